#pragma once
// The identity-card reader. TIDCardReader holds the last card read and the
// reader's settings; TTermBDevice reads second-generation identity cards
// through the reader's library (idcardlib.h), loaded for each operation only.
// A good read is sent to the back end (function 143053) and, when the settings
// ask for it, written with the card's pictures and their MD5 digests into a
// one-record DBF file for other programs (the card-information file).
// UploadIdCardInfo sends the same request for a card the account edit read.
#include <cstdint>
#include <memory>
#include <string>

#include "system/dynlib.h"
#include "system/ini.h"

class TBusiForm;
class TQd08IDEdit;

// The reader's settings: "Trade\Data\qdtrade20.ini" under the host folder,
// section "SUBSYS_ASSET": "idcard_reader_com" (the port kind, "USB" or
// "COM1"; default "USB"), "LHKH_AUTOUPLOAD_PERSON_IDIMG" ("1": write the
// card-information file after each read) and "LHKH_IDINFOFILE_PATH" (the
// sub-folder of "Trade\" under the host folder that holds the files).
extern const char* const kCardReaderSettingsFile;
extern const char* const kCardReaderSettingsSection;
// The reader's library beside the host program.
extern const char* const kCardReaderLibrary;

// The end date of a card valid without end.
constexpr std::int32_t kLongTermEndDate = 30001231;

// The gender code of a card's gender text: '0' for "男", else '1'.
char IdCardGenderCode(const std::string& genderText);
// A date text of the account edit's card data as a YYYYMMDD number: eight
// digits, or a ten-character date with separators ("2020.01.31"); 0 for
// anything else.
std::int32_t IdCardDateToInt(const std::string& text);
// An end date text: a text that does not begin with a digit ("长期") is a
// long-term card, 30001231; an empty text gives 0.
std::int32_t IdCardEndDateToInt(const std::string& text);

// The photo of a card: the file it was loaded from and its bytes.
class TCardPhoto {
 public:
  // False (and nothing kept) when the file cannot be read.
  bool LoadFromFile(const std::string& fileName);
  std::string FileName;
  std::string Bytes;
};

class TIDCardReader {
 public:
  // Clear, enabled, the settings file and the upload settings.
  explicit TIDCardReader(TBusiForm* owner);
  virtual ~TIDCardReader();
  TIDCardReader(const TIDCardReader&) = delete;
  TIDCardReader& operator=(const TIDCardReader&) = delete;
  TBusiForm* OwnerForm() const { return owner_; }

  virtual bool InitComm() = 0;
  virtual void CloseComm() = 0;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // True when a card lies on the reader.
  virtual bool Authenticate() = 0;
  // Reads the card on the reader into the fields and uploads it for the client.
  virtual bool ReadBaseInfos(const std::string& clientId) = 0;

  // Forgets the card (texts empty, gender the zero character, dates 0, no
  // photo, not long-term) and reads the port kind again.
  void Clear();
  // The photo, created when there is none.
  TCardPhoto* GetPhoto();
  bool NoPhoto() const { return !photo_; }
  // 30001231 for a long-term card, else EndDate.
  std::int32_t GetEndDate() const;
  // Sends the card for the client (function 143053); true when the back end
  // accepts.
  bool UploadIdInfo(const std::string& clientId);

  // The card last read; the cross-branch check also stores a card here that
  // the account edit read.
  std::string Name;
  std::string IdNo;
  char Gender = '\0';  // '0' male, '1' otherwise
  std::int32_t Birthday = 0;
  std::string Address;
  std::string Nation;
  std::int32_t BeginDate = 0;
  std::int32_t EndDate = 0;
  std::string Issuer;
  bool LongTerm = false;

  // The reader polls and closes only while enabled.
  bool Enabled = true;
  std::string PortKind = "USB";
  bool AutoUpload = false;
  std::string IdInfoFilePath;

 private:
  TBusiForm* owner_;
  std::unique_ptr<TCardPhoto> photo_;
  sys::IniFile settings_;
};

class TTermBDevice : public TIDCardReader {
 public:
  using TIDCardReader::TIDCardReader;
  ~TTermBDevice() override;

  bool InitComm() override { return Open(); }
  void CloseComm() override { Close(); }
  // Loads the library and connects on the first port of the port kind that
  // answers ("USB": 1001 to 1016, "COM1": 1 to 4). The library stays loaded
  // whenever it could be loaded, also when no port answered.
  bool Open() override;
  // While enabled: ends the connection and unloads the library.
  void Close() override;
  bool Authenticate() override;
  // Clear, Open, read; a good read writes the card-information file (when
  // AutoUpload) and is uploaded; a failed read shows its error. Close follows.
  bool ReadBaseInfos(const std::string& clientId) override;

  // The folder of the card's information file: "Trade\" + IdInfoFilePath +
  // IdNo + "\" under the host folder.
  std::string InfoFileDir() const;
  // Copies the pictures beside the file and writes the one-record file; true
  // when written. Every failure is swallowed. A card whose identity number is
  // not made of letters and digits only is not written: it names the folder.
  bool WriteIdInfoFile();

  bool LibraryLoaded() const { return LibraryHandle.Loaded(); }

 private:
  sys::DynLib LibraryHandle;
};

// Sends the card the account edit holds for the client (function 143053):
// true when the edit holds no 18-character identity number (nothing is sent)
// or the back end accepts.
bool UploadIdCardInfo(TBusiForm* form, TQd08IDEdit* accountEdit, const std::string& clientId);
