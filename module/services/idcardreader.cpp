/*
 * Reads an identity card through the reader's library and passes its data on to the back end and,
 * if so set, to a record folder on disk. TTermBDevice loads the library, probes the ports and
 * fills the fields; ReadBaseInfos ties this together, opening, reading, writing the record,
 * uploading and closing again. The fields belong to one card at a time, as each read begins with
 * Clear. UploadIdCardInfo takes card data that an account edit already holds and sends it over the
 * same SendCardValues.
 */
#include "services/idcardreader.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/qddbf.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/filemd5.h"
#include "services/idcardlib.h"
#include "services/packing.h"
#include "system/files.h"
#include "text/gbk.h"

const char* const kCardReaderSettingsFile = "Trade\\Data\\qdtrade20.ini";
const char* const kCardReaderSettingsSection = "SUBSYS_ASSET";
const char* const kCardReaderLibrary = "sdtapi.dll";

namespace {

constexpr int kUploadFunction = 143053;
constexpr const char* kUploadRemark = "证件信息由二代证读卡器获取";
constexpr const char* kMale = "男";
constexpr const char* kFemale = "女";
// The pictures the reader's library leaves in the host's trade folder: the
// photo, the front and the back of the card.
constexpr const char* kCardPictures[] = {"photo.bmp", "1.jpg", "2.jpg"};

std::string SettingsPath() { return sys::JoinPath(sys::HostFolder(), kCardReaderSettingsFile); }

// What one upload sends besides the header.
struct TCardValues {
  std::string name;
  char gender = '\0';
  std::string nation;
  std::string idNo;
  std::int32_t beginDate = 0;
  std::int32_t endDate = 0;
  std::int32_t birthday = 0;
  std::string address;
  std::string issuer;
};

// function_id is not among the columns added here, so BeginRequestPacket has to run before it is
// packed. The result is true only when SendRequest answers 0; without a form nothing is sent.
bool SendCardValues(TBusiForm* form, const std::string& clientId, const TCardValues& v) {
  if (!form) return false;
  form->BeginRequestPacket();
  IBizPacker* p = form->GetBizPacker();
  AddColumns(p, {{"id_auth_type", 'S', 1}, {"client_id", 'S', 18}, {"client_name", 'S', 60},
                 {"client_gender", 'S', 1}, {"id_nation", 'S', 18}, {"id_kind", 'S', 1}, {"id_no", 'S', 32},
                 {"id_begindate", 'I'}, {"id_enddate", 'I'}, {"birthday", 'I'}, {"id_address", 'S', 120},
                 {"remark", 'S', 2000}, {"up_flag", 'S', 1}, {"issued_depart", 'S', 64}});
  PackValue(p, "function_id", kUploadFunction);
  PackValue(p, "id_auth_type", "0");
  PackValue(p, "client_id", clientId);
  PackValue(p, "client_name", v.name);
  PackValue(p, "client_gender", CharText(v.gender));
  PackValue(p, "id_nation", v.nation);
  PackValue(p, "id_kind", "0");
  PackValue(p, "id_no", v.idNo);
  PackValue(p, "id_begindate", v.beginDate);
  PackValue(p, "id_enddate", v.endDate);
  PackValue(p, "birthday", v.birthday);
  PackValue(p, "id_address", v.address);
  PackValue(p, "remark", kUploadRemark);
  PackValue(p, "up_flag", "0");
  PackValue(p, "issued_depart", v.issuer);
  EndColumns(p);
  return form->SendRequest(kUploadFunction, form->GetCommonInfo().SysID, true, false, 0) == 0;
}

int ShowBox(TBusiForm* owner, const std::string& text, const std::string& caption, int flags) {
  if (owner) return owner->MsgBox(text, caption, flags);
  return Application().MessageBox(text, caption, flags);
}

// The text the library wrote into a buffer of `size` bytes (it may leave the
// buffer unterminated), as UTF-8.
std::string BufferText(const char* buffer, std::size_t size) {
  return gbk::ToUtf8(std::string_view(buffer, ::strnlen(buffer, size)));
}

// A buffer for the library: the bytes it may write and a terminating zero of
// our own behind them.
template <int Size>
struct TCardBuffer {
  // The bytes start as zeros, so a buffer the library does not touch reads as empty text. For the
  // gender, Size is 4: five bytes exist, and Text() looks at the first four at most.
  std::array<char, Size + 1> bytes{};
  char* data() { return bytes.data(); }
  std::string Text() const { return BufferText(bytes.data(), Size); }
};

// Codes 0 and 1 do not get here, as ReadBaseInfos handles them itself. An unlisted code gives an
// empty text, for which no message box is shown.
std::string ReadErrorText(int code) {
  switch (code) {
    case 2: return "接收数据超时";
    case -1: return "相片解码错误";
    case -2: return "wlt文件后缀错误";
    case -3: return "wlt文件打开错误";
    case -4: return "wlt文件格式错误";
    case -6: return "设备连接错误";
    case -8: return "文件存储失败";
    case -10: return "端口操作失败";
    case -11: return "解码失败";
    default: return "";
  }
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return sys::ReadFileBytes(from, bytes) && sys::WriteFileBytes(to, bytes);
}

std::string DigestText(const std::string& file) {
  // A blank rather than a digest stands for a missing file; MD5File alone would give the digest of
  // empty input, which looks like a real one.
  if (!sys::FileExists(file)) return " ";
  MD5Digest digest{};
  MD5File(file, digest);
  return MD5DigestToHex(digest);
}

}  // namespace

// Only the text kMale, apart from surrounding blanks, gives '0'. Everything else gives '1', empty
// text included.
char IdCardGenderCode(const std::string& genderText) { return rt::Trim(genderText) == kMale ? '0' : '1'; }

// Accepts "20240131" and ten-character forms such as "2024.01.31", both giving 20240131; the two
// separators may be any byte. Other lengths, such as "2024-1-31", give 0. Only digits are checked,
// not whether the month and day exist.
std::int32_t IdCardDateToInt(const std::string& text) {
  const std::string t = rt::Trim(text);
  const auto digits = [&t](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    return true;
  };
  if (t.size() == 8 && digits(0, 8)) return rt::StrToInt(t);
  if (t.size() == 10 && digits(0, 4) && digits(5, 2) && digits(8, 2))
    return rt::StrToInt(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2));
  return 0;
}

std::int32_t IdCardEndDateToInt(const std::string& text) {
  const std::string t = rt::Trim(text);
  if (t.empty()) return 0;
  // A text starting with something other than a digit, such as "长期", means no end date and maps to
  // kLongTermEndDate. Empty text is sorted out before, as t[0] needs a character.
  if (t[0] < '0' || t[0] > '9') return kLongTermEndDate;
  return IdCardDateToInt(t);
}

bool TCardPhoto::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // Read into a local first, so a failed read leaves the previous name and bytes in place.
  if (!sys::ReadFileBytes(fileName, bytes)) return false;
  FileName = fileName;
  Bytes = std::move(bytes);
  return true;
}

// ---- TIDCardReader

TIDCardReader::TIDCardReader(TBusiForm* owner) : owner_(owner), settings_(SettingsPath()) {
  Clear();
  Enabled = true;
  // Despite its name this switch governs the record folder written by WriteIdInfoFile; the upload
  // to the back end runs after every successful read whatever it says.
  AutoUpload = rt::Trim(settings_.ReadString(kCardReaderSettingsSection, "LHKH_AUTOUPLOAD_PERSON_IDIMG", "0")) == "1";
  IdInfoFilePath = settings_.ReadString(kCardReaderSettingsSection, "LHKH_IDINFOFILE_PATH", "");
}

TIDCardReader::~TIDCardReader() = default;

void TIDCardReader::Clear() {
  Name.clear();
  IdNo.clear();
  Address.clear();
  Nation.clear();
  Issuer.clear();
  Gender = '\0';
  Birthday = 0;
  BeginDate = 0;
  EndDate = 0;
  // Read from the file anew at each Clear, so a changed port setting counts from the next read.
  // AutoUpload and IdInfoFilePath are read once, in the constructor.
  PortKind = sys::IniFile(SettingsPath()).ReadString(kCardReaderSettingsSection, "idcard_reader_com", "USB");
  photo_.reset();
  LongTerm = false;
}

// Creates the photo on first use, so the result is never null. The reader owns it, and the pointer
// is void after the next Clear.
TCardPhoto* TIDCardReader::GetPhoto() {
  if (!photo_) photo_ = std::make_unique<TCardPhoto>();
  return photo_.get();
}

std::int32_t TIDCardReader::GetEndDate() const { return LongTerm ? kLongTermEndDate : EndDate; }

bool TIDCardReader::UploadIdInfo(const std::string& clientId) {
  TCardValues v;
  v.name = Name;
  v.gender = Gender;
  v.nation = Nation;
  v.idNo = IdNo;
  v.beginDate = BeginDate;
  v.endDate = GetEndDate();
  v.birthday = Birthday;
  v.address = Address;
  v.issuer = Issuer;
  return SendCardValues(owner_, clientId, v);
}

// No edit, or a number that is not 18 characters long after trimming, means there is no card to
// send, and that counts as success. False is left for a missing form or a request that failed.
bool UploadIdCardInfo(TBusiForm* form, TQd08IDEdit* accountEdit, const std::string& clientId) {
  if (!accountEdit) return true;
  const TIdCardData& card = accountEdit->CardData;
  if (rt::Trim(card.IdNo).size() != 18) return true;
  TCardValues v;
  v.name = card.Name;
  v.gender = IdCardGenderCode(card.Sex);
  v.nation = card.Nation;
  v.idNo = card.IdNo;
  v.beginDate = IdCardDateToInt(card.BeginDate);
  v.endDate = IdCardEndDateToInt(card.EndDate);
  v.birthday = IdCardDateToInt(card.Birthday);
  v.address = card.Address;
  v.issuer = card.Department;
  return SendCardValues(form, clientId, v);
}

// ---- TTermBDevice

TTermBDevice::~TTermBDevice() { Close(); }

// A false result can leave the library loaded, for instance when no port answered, so callers
// close in either case.
bool TTermBDevice::Open() {
  if (LibraryHandle.Loaded()) Close();
  const std::string path =
      sys::ResolveExisting(sys::SharedLibraryName(sys::JoinPath(sys::HostFolder(), kCardReaderLibrary)));
  if (!sys::FileExists(path)) return false;
  if (!LibraryHandle.Load(path)) {
    ShowBox(OwnerForm(), path, "警告", MB_OK);
    return false;
  }
  auto initComm = LibraryHandle.Function<CardInitCommFn>("InitComm");
  if (!initComm) return false;
  // An empty range to begin with: a PortKind other than "USB" and "COM1" probes nothing and
  // returns false. The first port whose InitComm gives 1 is kept.
  int first = 0, last = -1;
  if (PortKind == "USB") {
    first = 1001;
    last = 1016;
  } else if (PortKind == "COM1") {
    first = 1;
    last = 4;
  }
  for (int port = first; port <= last; ++port)
    if (initComm(port) == 1) return true;
  return false;
}

void TTermBDevice::Close() {
  if (!Enabled || !LibraryHandle.Loaded()) return;
  if (auto closeComm = LibraryHandle.Function<CardCloseCommFn>("CloseComm")) closeComm();
  LibraryHandle.Unload();
}

bool TTermBDevice::Authenticate() {
  Open();
  bool found = false;
  if (LibraryHandle.Loaded())
    if (auto authenticate = LibraryHandle.Function<CardAuthenticateFn>("Authenticate")) {
      const int answer = authenticate();
      found = PortKind == "USB" ? answer == 1 : true;
    }
  Close();
  return found;
}

bool TTermBDevice::ReadBaseInfos(const std::string& clientId) {
  // Comes before Open, which uses the PortKind that Clear has just read.
  Clear();
  if (!Open()) {
    Close();
    return false;
  }
  // The library leaves the pictures in the current folder. Those of an
  // earlier read go first: a read that leaves none must not pass the last
  // client's pictures off as this card's.
  std::error_code ec;
  // Changes the current folder of the whole process, and it stays so after the read; the relative
  // "photo.bmp" below depends on it. A failure only lands in ec.
  std::filesystem::current_path(sys::JoinPath(sys::HostFolder(), "trade"), ec);
  const std::string hostPhoto = sys::JoinPath(sys::HostFolder(), "photo.bmp");
  if (sys::FileExists(hostPhoto)) sys::DeleteFile(hostPhoto);
  for (const char* picture : kCardPictures) {
    const std::string left = sys::JoinPath(sys::JoinPath(sys::HostFolder(), "Trade"), picture);
    if (sys::FileExists(left)) sys::DeleteFile(left);
  }

  TCardBuffer<kCardNameSize> name;
  TCardBuffer<kCardGenderSize> gender;
  TCardBuffer<kCardNationSize> nation;
  TCardBuffer<kCardBirthdaySize> birthday;
  TCardBuffer<kCardIdNoSize> idNo;
  TCardBuffer<kCardAddressSize> address;
  TCardBuffer<kCardIssuerSize> issuer;
  TCardBuffer<kCardBeginDateSize> beginDate;
  TCardBuffer<kCardEndDateSize> endDate;
  int code = 0;
  if (auto readCard = LibraryHandle.Function<CardReadBaseInfosFn>("ReadBaseInfos")) {
    try {
      code = readCard(name.data(), gender.data(), nation.data(), birthday.data(), idNo.data(), address.data(),
                  issuer.data(), beginDate.data(), endDate.data());
    } catch (...) {
      code = 0;
    }
  }
  // 0 stands for a missing entry, an exception or the library's own 0; these end without a
  // message, unlike the error codes below.
  if (code == 0) {
    Close();
    return false;
  }

  bool read = false;
  std::string message;
  if (code == 1) {
    Name = rt::Trim(name.Text());
    Gender = IdCardGenderCode(gender.Text());
    Nation = nation.Text();
    Birthday = rt::StrToIntDef(birthday.Text(), 0);
    IdNo = idNo.Text();
    Address = rt::Trim(address.Text());
    Issuer = rt::Trim(issuer.Text());
    BeginDate = rt::StrToIntDef(beginDate.Text(), 0);
    const std::string end = endDate.Text();
    // Differs from IdCardEndDateToInt for empty text: that gives 0, while here it means
    // kLongTermEndDate.
    EndDate = !end.empty() && end[0] >= '0' && end[0] <= '9' ? rt::StrToIntDef(end, 0) : kLongTermEndDate;
    LongTerm = GetEndDate() == kLongTermEndDate;
    std::string photoFile = hostPhoto;
    if (!sys::FileExists(photoFile)) photoFile = std::filesystem::absolute("photo.bmp", ec).string();
    if (sys::FileExists(photoFile)) GetPhoto()->LoadFromFile(photoFile);
    read = true;
  } else {
    message = ReadErrorText(code);
  }

  // The return value speaks only of the card: neither a failed record nor a failed upload changes
  // it.
  if (read && AutoUpload) WriteIdInfoFile();
  if (!read && !rt::Trim(message).empty()) Application().MessageDlg(message, TMsgDlgType::mtError, mbOK);
  if (read) UploadIdInfo(clientId);
  Close();
  return read;
}

// IdInfoFilePath is joined on without a separator, so the setting has to end in one: "ID\" with
// the number 123 gives "Trade\ID\123\", but "ID" gives "Trade\ID123\".
std::string TTermBDevice::InfoFileDir() const {
  return sys::JoinPath(sys::HostFolder(), "Trade\\" + IdInfoFilePath + IdNo + "\\");
}

bool TTermBDevice::WriteIdInfoFile() {
  // The identity number names the folder and the files of the card.
  if (!IsPlainName(IdNo)) return false;
  const std::string dir = InfoFileDir();
  const std::string dbfFile = sys::JoinPath(dir, IdNo + ".dbf");
  const std::string photoCopy = sys::JoinPath(dir, IdNo + "_photo.bmp");
  const std::string frontCopy = sys::JoinPath(dir, IdNo + "_1.jpg");
  const std::string backCopy = sys::JoinPath(dir, IdNo + "_2.jpg");
  if (!sys::DirectoryExists(dir) && !sys::ForceDirectories(dir)) return false;

  // The record takes the pictures this read left, and no copy of an earlier
  // read of the same card: a picture the read did not leave (or that could
  // not be copied) has no copy and no digest.
  const std::string trade = sys::JoinPath(sys::HostFolder(), "Trade");
  const std::pair<const char*, const std::string*> pictures[] = {
      {kCardPictures[0], &photoCopy}, {kCardPictures[1], &frontCopy}, {kCardPictures[2], &backCopy}};
  bool copied[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    const std::string from = sys::JoinPath(trade, pictures[i].first);
    const std::string& copy = *pictures[i].second;
    copied[i] = sys::FileExists(from) && CopyFile(from, copy);
    if (!copied[i] && sys::FileExists(copy)) sys::DeleteFile(copy);
  }

  // Starting from a new table keeps a single row in the file, however often the same card is read.
  if (sys::FileExists(dbfFile) && !sys::DeleteFile(dbfFile)) return false;
  rt::TStringList defs;
  // Each line is name, type and width. The dates are numbers of 8 digits, such as 20240131, and
  // the digest columns are 32 wide to fit MD5DigestToHex.
  for (const char* line : {"name|C|32", "id_no|C|32", "gender|C|2", "birthday|N|8", "id_addr|C|64",
                           "national|C|10", "id_begin|N|8", "id_end|N|8", "police|C|32", "photo|C|128",
                           "front|C|128", "back|C|128", "photomd5|C|32", "frontmd5|C|32", "backmd5|C|32"})
    defs.Add(line);
  if (!CreateDBFFile(dbfFile, defs)) return false;

  try {
    TQdDBF dbf;
    dbf.SetFileName(dbfFile);
    dbf.Open();
    dbf.Append();
    dbf.FieldByName("name")->SetAsString(Name);
    dbf.FieldByName("id_no")->SetAsString(IdNo);
    // A gender that was never set stays empty in the record instead of counting as female.
    dbf.FieldByName("gender")->SetAsString(Gender == '0' ? kMale : Gender == '1' ? kFemale : "");
    dbf.FieldByName("birthday")->SetAsInteger(Birthday);
    dbf.FieldByName("id_addr")->SetAsString(Address);
    dbf.FieldByName("national")->SetAsString(Nation);
    dbf.FieldByName("id_begin")->SetAsInteger(BeginDate);
    dbf.FieldByName("id_end")->SetAsInteger(GetEndDate());
    dbf.FieldByName("police")->SetAsString(Issuer);
    // The three paths are written even when a copy is missing; the blank digest is what tells
    // that.
    dbf.FieldByName("photo")->SetAsString(photoCopy);
    dbf.FieldByName("front")->SetAsString(frontCopy);
    dbf.FieldByName("back")->SetAsString(backCopy);
    dbf.FieldByName("photomd5")->SetAsString(copied[0] ? DigestText(photoCopy) : " ");
    dbf.FieldByName("frontmd5")->SetAsString(copied[1] ? DigestText(frontCopy) : " ");
    dbf.FieldByName("backmd5")->SetAsString(copied[2] ? DigestText(backCopy) : " ");
    dbf.Post();
    dbf.Close();
  } catch (...) {
    return false;
  }
  return true;
}
