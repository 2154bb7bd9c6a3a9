// The identity-card reader over the project's stand-in reader library, the
// upload of a card (143053) and the card-information file.
#include "services/idcardreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "forms/stdctrls.h"
#include "frame/qddbf.h"
#include "service_window.h"
#include "services/filemd5.h"
#include "system/files.h"
#include "text/gbk.h"

namespace {

using host::Reply;

// Each settings file begins with this header and the caller's lines follow directly, so every
// added line has to carry its own line end.
constexpr const char* kSection = "[SUBSYS_ASSET]\r\n";

// A card as the stand-in delivers it; the texts are written in GBK.
std::map<std::string, std::string> Card() {
  // The texts are UTF-8 here and become GBK only in InstallLibrary. Name, address and issuer carry
  // a blank on both sides, and the good read expects them trimmed. No picture key is set, so a
  // card made from this comes without photo, front or back unless a test adds them.
  return {{"result", "1"},          {"port", "1001"},           {"name", " 张三 "},
          {"gender", "男"},         {"nation", "汉"},           {"birthday", "19900101"},
          {"id", "110101199001011234"}, {"address", " 北京市东城区一号 "}, {"issuer", " 北京市公安局东城分局 "},
          {"begin", "20100101"},    {"end", "20300101"}};
}

// Fixture with a host, an open window and an empty settings section. Members are built before the
// constructor body runs, so the window is already open when the settings are written. A test that
// needs other settings must therefore write them before it makes its TTermBDevice, which reads
// them on construction.
struct CardReaderTest : ::testing::Test {
  CardReaderTest() : cwd(std::filesystem::current_path()) { Settings(""); }
  // A read changes the current folder of the process; the next test gets it back.
  ~CardReaderTest() override { std::filesystem::current_path(cwd); }

  // Takes the lines of the whole section, not additions to it: "" leaves just the header, so the
  // defaults apply.
  void Settings(const std::string& lines) { t.dir.Write("Trade\\Data\\qdtrade20.ini", kSection + lines); }
  // Puts the stand-in library beside the host program, answering as given.
  void InstallLibrary(const std::map<std::string, std::string>& cfg, const std::string& file = "sdtapi.so") {
    std::string lib;
    // A fatal assertion leaves only the function it stands in, and that function must return void.
    // If the library cannot be read, the test is marked as failed but still goes on behind the
    // call.
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/sdtapi.so", lib));
    t.dir.Write(file, lib);
    std::string text;
    // One line per entry, for example port=1001. Only the value is converted, so keys have to stay
    // plain ASCII.
    for (const auto& [k, v] : cfg) text += k + "=" + gbk::FromUtf8(v) + "\r\n";
    // The name of the answer file is fixed and does not follow the file parameter.
    t.dir.Write("sdtapi.cfg", text);
  }
  // The result of the read is ignored on purpose of comparison: a log that is not there shows up
  // as a mismatch in the calling test.
  std::string Log() const {
    std::string log;
    sys::ReadFileBytes(t.dir.File("sdtapi.log"), log);
    return log;
  }
  // The loops that compare the whole log call this before making each reader, so that a comparison
  // covers the calls of one case.
  void ClearLog() const { sys::DeleteFile(t.dir.File("sdtapi.log")); }
  std::string TradeFolder() const { return t.dir.Path() + "/Trade"; }

  // The order of these members matters: cwd must be taken before the host exists, and w is opened
  // on t, so t has to be declared before it.
  std::filesystem::path cwd;
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
};

// "InitComm 1001 -> 0\n..." for the ports from..to, the last one answering.
std::string Attempts(int from, int to, bool lastAnswers) {
  // Attempts(1001, 1003, true) gives 1001 -> 0, 1002 -> 0 and 1003 -> 1, one per line; with false
  // the last line ends in 0 as well. The port numbers must match those the reader tries, in rising
  // order.
  std::string s;
  for (int p = from; p <= to; ++p)
    s += "InitComm " + std::to_string(p) + " -> " + (p == to && lastAnswers ? "1" : "0") + "\n";
  return s;
}

TEST_F(CardReaderTest, OpenTriesThePortsOfThePortKind) {
  struct Case {
    const char* what;
    std::string portKind;  // "" leaves the setting out
    std::string port;
    bool opened;
    std::string attempts;
  };
  // With the port at 1003 the USB search logs two failures and one success. With COM1 the same
  // kind of answer on 1001 is out of reach, so the log holds the four failures for 1 to 4.
  const Case cases[] = {
      {"the default is USB", "", "1003", true, Attempts(1001, 1003, true)},
      {"USB stops at the first answer", "USB", "1001", true, Attempts(1001, 1001, true)},
      {"USB, no port answers", "USB", "7", false, Attempts(1001, 1016, false)},
      {"the last USB port", "USB", "1016", true, Attempts(1001, 1016, true)},
      {"COM1", "COM1", "3", true, Attempts(1, 3, true)},
      {"COM1, no port answers", "COM1", "1001", false, Attempts(1, 4, false)},
      {"another port kind tries nothing", "COM2", "1", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty kind writes no line at all, which is how the default is reached. The key is in
    // capitals here and in small letters in other tests; the reader has to find both.
    Settings(c.portKind.empty() ? "" : "IDCARD_READER_COM=" + c.portKind + "\r\n");
    InstallLibrary({{"port", c.port}});
    ClearLog();
    TTermBDevice reader(w);
    EXPECT_EQ(reader.PortKind, c.portKind.empty() ? "USB" : c.portKind);
    EXPECT_EQ(reader.Open(), c.opened);
    // The library stays loaded whenever it could be loaded.
    EXPECT_TRUE(reader.LibraryLoaded());
    reader.Close();
    EXPECT_FALSE(reader.LibraryLoaded());
    // CloseComm is expected in every case, also where no port answered or none was tried: Close
    // calls it whenever the library is loaded, not only after a successful connection.
    EXPECT_EQ(Log(), c.attempts + "CloseComm\n");
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
}

// One reader goes through three states of the library file, so a failed Open must not keep it from
// trying again with the file that is there next.
TEST_F(CardReaderTest, OpenWithoutAUsableLibrary) {
  TTermBDevice reader(w);
  // No library: no message.
  EXPECT_FALSE(reader.Open());
  EXPECT_FALSE(reader.LibraryLoaded());
  EXPECT_TRUE(t.ui.dialogs.empty());

  // A library that cannot be loaded: its path in a box without icon.
  const std::string path = t.dir.Write("sdtapi.so", "not a library");
  // The file exists but its content is plain text, so loading fails. That is told to the user,
  // unlike the missing file above.
  EXPECT_FALSE(reader.Open());
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, path);
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, MB_OK);

  // A library without InitComm (the image module's stand-in): loaded, no connection.
  std::string other;
  ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/c_imagedesk.so", other));
  t.dir.Write("sdtapi.so", other);
  // Open fails here with the library loaded, so LibraryLoaded says nothing about a connection;
  // callers have to go by the result of Open.
  EXPECT_FALSE(reader.Open());
  EXPECT_TRUE(reader.LibraryLoaded());
  reader.Close();
  EXPECT_FALSE(reader.Authenticate());
  EXPECT_FALSE(reader.LibraryLoaded());
  // The one dialog is still that of the file that could not be loaded; the library without
  // InitComm added none.
  EXPECT_EQ(t.ui.dialogs.size(), 1u);
}

// Authenticate is a complete round: it loads the library, tries the ports, asks for a card and
// closes again. The result of the connection does not end the round, and the answer of the library
// counts for USB and the unknown kind but not for COM1.
TEST_F(CardReaderTest, AuthenticateAsksForACardAndCloses) {
  struct Case {
    const char* what;
    std::string portKind, port, answer;
    bool found;
    std::string log;
  };
  const Case cases[] = {
      {"USB, a card", "USB", "1001", "1", true, "InitComm 1001 -> 1\nAuthenticate -> 1\nCloseComm\n"},
      {"USB, no card", "USB", "1001", "0", false, "InitComm 1001 -> 1\nAuthenticate -> 0\nCloseComm\n"},
      {"COM1 does not look at the answer", "COM1", "1", "0", true, "InitComm 1 -> 1\nAuthenticate -> 0\nCloseComm\n"},
      {"no connection, the library still asked", "COM2", "1", "1", true, "Authenticate -> 1\nCloseComm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings("idcard_reader_com=" + c.portKind + "\r\n");
    InstallLibrary({{"port", c.port}, {"authenticate", c.answer}});
    ClearLog();
    TTermBDevice reader(w);
    EXPECT_EQ(reader.Authenticate(), c.found);
    // Unlike Open, which leaves the library loaded for the caller, Authenticate must have unloaded
    // it by the time it returns.
    EXPECT_FALSE(reader.LibraryLoaded());
    EXPECT_EQ(Log(), c.log);
  }
}

// Close does nothing while Enabled is false, so the library and the connection outlive it. The log
// proves this: two calls of Close leave a single CloseComm, the one made after Enabled was set
// again.
TEST_F(CardReaderTest, ADisabledReaderKeepsItsLibraryUntilEnabled) {
  InstallLibrary({{"port", "1001"}});
  TTermBDevice reader(w);
  reader.Enabled = false;
  EXPECT_TRUE(reader.Open());
  reader.Close();
  EXPECT_TRUE(reader.LibraryLoaded());
  reader.Enabled = true;
  // This second call is what releases the library; a caller that disables the reader has to enable
  // it before closing.
  reader.Close();
  EXPECT_FALSE(reader.LibraryLoaded());
  EXPECT_EQ(Log(), "InitComm 1001 -> 1\nCloseComm\n");
}

// Follows one read from end to end: connect, read in the trade folder, close the library, keep the
// trimmed fields and the photo, then send request 143053 with the same values.
TEST_F(CardReaderTest, AGoodReadTakesTheCardAndUploadsIt) {
  t.dir.Write("card_photo.bmp", "BM photo of the card");
  auto card = Card();
  card["photo"] = "card_photo.bmp";
  InstallLibrary(card);
  TTermBDevice reader(w);
  // The flag is off and the request is still sent below. It governs the card-information file on
  // disk, not request 143053.
  EXPECT_FALSE(reader.AutoUpload);
  ASSERT_TRUE(reader.ReadBaseInfos("C001"));

  EXPECT_EQ(reader.Name, "张三");
  // The gender is kept as a code: 男 becomes '0', and the same character goes out as client_gender.
  EXPECT_EQ(reader.Gender, '0');
  EXPECT_EQ(reader.Nation, "汉");
  EXPECT_EQ(reader.Birthday, 19900101);
  EXPECT_EQ(reader.IdNo, "110101199001011234");
  EXPECT_EQ(reader.Address, "北京市东城区一号");
  EXPECT_EQ(reader.Issuer, "北京市公安局东城分局");
  EXPECT_EQ(reader.BeginDate, 20100101);
  EXPECT_EQ(reader.EndDate, 20300101);
  EXPECT_EQ(reader.GetEndDate(), 20300101);
  EXPECT_FALSE(reader.LongTerm);
  // The library left the photo in the host's trade folder, made current for the read.
  ASSERT_FALSE(reader.NoPhoto());
  EXPECT_EQ(reader.GetPhoto()->Bytes, "BM photo of the card");
  EXPECT_EQ(reader.GetPhoto()->FileName, TradeFolder() + "/photo.bmp");
  // The log carries the folder the library was called in. The read depends on the current folder
  // of the whole process, which is why the fixture has to restore it.
  EXPECT_EQ(Log(), "InitComm 1001 -> 1\nReadBaseInfos in " + TradeFolder() + " -> 1\nCloseComm\n");
  EXPECT_FALSE(reader.LibraryLoaded());
  EXPECT_TRUE(t.ui.dialogs.empty());

  const host::Request& r = t.backend.Last(143053);
  // Names, types and order are compared as one text, so moving a column or changing a length fails
  // here even when the values are right.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I op_password:S15 audit_action:S1 id_auth_type:S1 client_id:S18 client_name:S60 "
            "client_gender:S1 id_nation:S18 id_kind:S1 id_no:S32 id_begindate:I id_enddate:I birthday:I "
            "id_address:S120 remark:S2000 up_flag:S1 issued_depart:S64");
  // Only the columns that come from the card, the client or a constant are checked by value. Dates
  // travel as eight-digit numbers, and C001 is the argument given to ReadBaseInfos.
  const std::map<std::string, std::string> sent = {
      {"function_id", "143053"},  {"id_auth_type", "0"},         {"client_id", "C001"},
      {"client_name", "张三"},    {"client_gender", "0"},        {"id_nation", "汉"},
      {"id_kind", "0"},           {"id_no", "110101199001011234"}, {"id_begindate", "20100101"},
      {"id_enddate", "20300101"}, {"birthday", "19900101"},      {"id_address", "北京市东城区一号"},
      {"remark", "证件信息由二代证读卡器获取"}, {"up_flag", "0"}, {"issued_depart", "北京市公安局东城分局"}};
  for (const auto& [column, value] : sent) EXPECT_EQ(r.Str(column), value) << column;
  EXPECT_EQ(r.sysNode, w->GetCommonInfo().SysID);
  // Without the upload setting nothing is written to disk.
  EXPECT_FALSE(sys::DirectoryExists(TradeFolder() + "/110101199001011234"));
}

// Each case replaces some texts of the standard card and checks the fields and the request alike,
// so a conversion that reached only one of them would show.
TEST_F(CardReaderTest, TheCardsTextsAreTakenAsTheReaderGivesThem) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    char gender;
    std::int32_t birthday, endDate;
    bool longTerm;
  };
  // The end date is judged by its beginning: 长期 starts with no digit and becomes the long-term
  // date, while 2030.01.01 starts with one, is no plain number and becomes 0. This differs from
  // IdCardEndDateToInt, tested further down, which accepts dates with dots.
  const Case cases[] = {
      {"a long-term card", {{"end", "长期"}}, '0', 19900101, kLongTermEndDate, true},
      {"a woman", {{"gender", "女"}}, '1', 19900101, 20300101, false},
      {"any other gender text", {{"gender", "未知"}}, '1', 19900101, 20300101, false},
      {"a birthday that is no number", {{"birthday", "1990-1-1"}}, '0', 0, 20300101, false},
      {"an end date beginning with a digit but no number", {{"end", "2030.01.01"}}, '0', 19900101, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto card = Card();
    for (const auto& [k, v] : c.changes) card[k] = v;
    InstallLibrary(card);
    TTermBDevice reader(w);
    ASSERT_TRUE(reader.ReadBaseInfos("C001"));
    EXPECT_EQ(reader.Gender, c.gender);
    EXPECT_EQ(reader.Birthday, c.birthday);
    EXPECT_EQ(reader.GetEndDate(), c.endDate);
    EXPECT_EQ(reader.LongTerm, c.longTerm);
    // GetEndDate, not EndDate, is what the request must carry; for a long-term card that is
    // kLongTermEndDate.
    EXPECT_EQ(t.backend.Last(143053).Str("id_enddate"), std::to_string(c.endDate));
    EXPECT_EQ(t.backend.Last(143053).Str("client_gender"), std::string(1, c.gender));
  }
}

// The library fills fixed buffers, and a text as long as its buffer has no terminating zero. The
// reader must stop at the size of the buffer, or it would run on into the next field.
TEST_F(CardReaderTest, TextsThatFillTheirBuffersAreReadWithinThem) {
  auto card = Card();
  // 36 characters are 72 GBK bytes: the library leaves no zero behind them.
  std::string address;
  for (int i = 0; i < 36; ++i) address += "路";
  card["address"] = address;
  card["id"] = "11010119900101123400000";  // longer than its 20 bytes
  InstallLibrary(card);
  TTermBDevice reader(w);
  ASSERT_TRUE(reader.ReadBaseInfos("C001"));
  EXPECT_EQ(reader.Address, address);
  // The 23 digits given are cut to the first 20. The read itself still succeeds, so the length of
  // a number is not checked at this point.
  EXPECT_EQ(reader.IdNo, "11010119900101123400");
  // The library left no photo: the card is read without one.
  EXPECT_TRUE(reader.NoPhoto());
}

// A result other than 1 fails the read. Codes with a known text show one error box, others fail
// without a message; in both cases the fields stay empty, the library is closed and nothing is
// uploaded.
TEST_F(CardReaderTest, AFailedReadShowsTheTextOfItsCode) {
  struct Case {
    const char* what;
    std::string code;
    std::string message;  // "" for no dialog
  };
  const Case cases[] = {
      {"time-out", "2", "接收数据超时"},     {"photo", "-1", "相片解码错误"},
      {"suffix", "-2", "wlt文件后缀错误"},  {"open", "-3", "wlt文件打开错误"},
      {"format", "-4", "wlt文件格式错误"},  {"device", "-6", "设备连接错误"},
      {"storing", "-8", "文件存储失败"},    {"port", "-10", "端口操作失败"},
      {"decoding", "-11", "解码失败"},      {"a code without text", "-5", ""},
      {"code 0", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's dialogs pile up over the loop; without this the count of one would fail from
    // the second case on.
    t.ui.Clear();
    auto card = Card();
    card["result"] = c.code;
    InstallLibrary(card);
    ClearLog();
    TTermBDevice reader(w);
    EXPECT_FALSE(reader.ReadBaseInfos("C001"));
    EXPECT_TRUE(reader.IdNo.empty());
    EXPECT_FALSE(reader.LibraryLoaded());
    EXPECT_EQ(Log(), "InitComm 1001 -> 1\nReadBaseInfos in " + TradeFolder() + " -> " + c.code + "\nCloseComm\n");
    if (c.message.empty()) {
      EXPECT_TRUE(t.ui.dialogs.empty());
    } else {
      ASSERT_EQ(t.ui.dialogs.size(), 1u);
      EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
      EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtError);
      EXPECT_EQ(t.ui.Last().buttons, mbOK);
      EXPECT_EQ(t.ui.Last().text, c.message);
    }
  }
  // Checked once after the loop, so it covers all the codes together.
  EXPECT_EQ(t.backend.Count(143053), 0);
}

// Port 5 lies outside the USB range, so all sixteen ports fail. The log then goes straight to
// CloseComm: without a connection the card is never read.
TEST_F(CardReaderTest, AReadThatCannotConnectIsSilent) {
  auto card = Card();
  card["port"] = "5";
  InstallLibrary(card);
  TTermBDevice reader(w);
  EXPECT_FALSE(reader.ReadBaseInfos("C001"));
  EXPECT_EQ(Log(), Attempts(1001, 1016, false) + "CloseComm\n");
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(t.backend.Count(143053), 0);
}

TEST_F(CardReaderTest, ARejectedUploadStillCountsAsARead) {
  InstallLibrary(Card());
  // An answer set with On serves one request. This one is used up by the upload inside
  // ReadBaseInfos, which reports the error but still returns true because the card was read.
  t.backend.On(143053, Reply::Fail(-61, "证件信息登记失败"));
  TTermBDevice reader(w);
  EXPECT_TRUE(reader.ReadBaseInfos("C001"));
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find("证件信息登记失败"), std::string::npos);
  t.backend.On(143053, Reply::Fail(-61, "证件信息登记失败"));
  // Called directly, the upload does return its failure. The second call finds no prepared
  // rejection and succeeds, with the card fields still in place.
  EXPECT_FALSE(reader.UploadIdInfo("C001"));
  EXPECT_TRUE(reader.UploadIdInfo("C001"));
}

TEST_F(CardReaderTest, ClearForgetsTheCardAndReadsThePortKindAgain) {
  // The blanks around the 1 belong to the test: the switch has to count as on all the same.
  Settings("idcard_reader_com=COM1\r\nLHKH_AUTOUPLOAD_PERSON_IDIMG= 1 \r\nLHKH_IDINFOFILE_PATH=IdInfo\\\r\n");
  TTermBDevice reader(w);
  EXPECT_EQ(reader.PortKind, "COM1");
  EXPECT_TRUE(reader.AutoUpload);
  EXPECT_EQ(reader.IdInfoFilePath, "IdInfo\\");
  EXPECT_TRUE(reader.Enabled);
  reader.Name = "张三";
  reader.IdNo = "110101199001011234";
  reader.Gender = '1';
  // The values only need to differ from the cleared state; they are not meant to be valid dates.
  reader.Birthday = reader.BeginDate = reader.EndDate = 1;
  reader.Address = reader.Nation = reader.Issuer = "x";
  reader.LongTerm = true;
  reader.GetPhoto()->Bytes = "photo";
  // EndDate is 1 here, so LongTerm takes precedence over the stored date.
  EXPECT_EQ(reader.GetEndDate(), kLongTermEndDate);
  Settings("idcard_reader_com=USB\r\n");
  // Clear empties the fields and reads the port kind from the changed settings, while the upload
  // settings keep the values from construction.
  reader.Clear();
  EXPECT_EQ(reader.PortKind, "USB");
  EXPECT_TRUE(reader.Name.empty() && reader.IdNo.empty() && reader.Address.empty() && reader.Nation.empty() &&
              reader.Issuer.empty());
  EXPECT_EQ(reader.Gender, '\0');
  EXPECT_EQ(reader.Birthday + reader.BeginDate + reader.EndDate, 0);
  EXPECT_FALSE(reader.LongTerm);
  EXPECT_TRUE(reader.NoPhoto());
  // The upload settings are read once, when the reader is made.
  EXPECT_TRUE(reader.AutoUpload);
}

// ---- the card-information file

struct CardFileTest : CardReaderTest {
  // Runs after the base constructor and so takes the place of the empty settings written there. It
  // has to happen before a reader is made, since the upload settings are read just once.
  CardFileTest() { Settings("LHKH_AUTOUPLOAD_PERSON_IDIMG=1\r\nLHKH_IDINFOFILE_PATH=IdInfo\\\r\n"); }
  // The relative folder from the settings lies below the trade folder, and each card has a folder
  // of its own named by its number.
  std::string Folder(const std::string& id = "110101199001011234") const {
    return TradeFolder() + "/IdInfo/" + id + "/";
  }
  // The records of a card's file: field name to text, per record.
  std::vector<std::map<std::string, std::string>> Records(const std::string& id = "110101199001011234") const {
    std::vector<std::map<std::string, std::string>> out;
    TQdDBF dbf;
    dbf.SetFileName(Folder(id) + id + ".dbf");
    dbf.Open();
    // Records are counted from 1 and fields from 0, so the two loops have different bounds.
    for (std::uint32_t i = 1; i <= dbf.RecordCount(); ++i) {
      dbf.Go(static_cast<int>(i));
      std::map<std::string, std::string> record;
      for (int f = 0; f < dbf.FieldCount(); ++f) record[dbf.GetField(f)->FieldName()] = dbf.GetField(f)->AsString();
      out.push_back(record);
    }
    dbf.Close();
    return out;
  }
  // The card with the three pictures the library leaves for it.
  std::map<std::string, std::string> CardWithPictures() const {
    // Only puts the source files beside the library and names them in the card; nothing reaches
    // the card's folder until a reader has read it.
    t.dir.Write("card_photo.bmp", "BM photo");
    t.dir.Write("card_front.jpg", "front side");
    t.dir.Write("card_back.jpg", "back side");
    auto card = Card();
    card["photo"] = "card_photo.bmp";
    card["front"] = "card_front.jpg";
    card["back"] = "card_back.jpg";
    return card;
  }
  // Reads the card and gives the one record of its file.
  std::map<std::string, std::string> ReadIntoFile(const std::map<std::string, std::string>& card) {
    InstallLibrary(card);
    // The reader lives only for this call, so a second ReadIntoFile starts without any state of
    // the first and can find only what is on disk.
    TTermBDevice reader(w);
    EXPECT_TRUE(reader.ReadBaseInfos("C001"));
    EXPECT_EQ(reader.InfoFileDir(), Folder());
    const auto records = Records();
    // An ASSERT cannot be used in a function that returns a value. The test goes on after a
    // failure, so the line below has to guard against an empty list.
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? std::map<std::string, std::string>{} : records[0];
  }
};

// Uses the project's own MD5 functions. The comparisons therefore show which bytes were digested
// and how the digest is written, not that the algorithm is right.
std::string Md5Of(const std::string& bytes) {
  MD5Context c;
  MD5Init(c);
  MD5Update(c, bytes.data(), bytes.size());
  MD5Digest d{};
  MD5Final(c, d);
  return MD5DigestToHex(d);
}

// With the upload switch on, a read also copies the pictures into the card's folder under names
// built from the number, and writes one record with the paths and the digests.
TEST_F(CardFileTest, AReadWritesTheCardWithItsPictures) {
  auto card = CardWithPictures();
  // Stored as 30001231, the long-term date, instead of the text on the card.
  card["end"] = "长期";
  const auto record = ReadIntoFile(card);
  const std::string id = "110101199001011234";
  const std::map<std::string, std::string> expected = {
      {"name", "张三"},
      {"id_no", id},
      {"gender", "男"},
      {"birthday", "19900101"},
      {"id_addr", "北京市东城区一号"},
      {"national", "汉"},
      {"id_begin", "20100101"},
      {"id_end", "30001231"},
      {"police", "北京市公安局东城分局"},
      {"photo", Folder() + id + "_photo.bmp"},
      {"front", Folder() + id + "_1.jpg"},
      {"back", Folder() + id + "_2.jpg"},
      {"photomd5", Md5Of("BM photo")},
      {"frontmd5", Md5Of("front side")},
      {"backmd5", Md5Of("back side")},
  };
  // The maps are compared as a whole, so a field that is added to the file or dropped from it
  // fails too.
  EXPECT_EQ(record, expected);
  std::string copy;
  ASSERT_TRUE(sys::ReadFileBytes(Folder() + id + "_2.jpg", copy));
  EXPECT_EQ(copy, "back side");
  // The file is written before the upload.
  EXPECT_EQ(t.backend.Last(143053).Str("id_enddate"), "30001231");
}

// The paths of front and back are written whether or not the copies exist; only the empty digest
// tells that a picture is missing.
TEST_F(CardFileTest, PicturesThatAreMissingHaveNoDigest) {
  t.dir.Write("card_photo.bmp", "BM photo");
  auto card = Card();
  card["photo"] = "card_photo.bmp";
  card["gender"] = "女";
  auto record = ReadIntoFile(card);
  const std::string id = "110101199001011234";
  EXPECT_EQ(record["gender"], "女");
  EXPECT_EQ(record["front"], Folder() + id + "_1.jpg");
  EXPECT_EQ(record["back"], Folder() + id + "_2.jpg");
  EXPECT_EQ(record["photomd5"], Md5Of("BM photo"));
  // The blank digest of a missing copy reads back without its padding.
  EXPECT_EQ(record["frontmd5"], "");
  EXPECT_EQ(record["backmd5"], "");
  EXPECT_FALSE(sys::FileExists(Folder() + id + "_1.jpg"));
}

// Both rounds first read a card with all pictures, then one without. Pictures left in the trade
// folder must not pass to another client, and copies in the card's own folder must go when the
// same number is read again.
TEST_F(CardFileTest, AReadThatLeavesNoPicturesTakesNoneOfTheLastCard) {
  // The next card comes without pictures: another client's, or the same
  // number again (a renewed card), whose folder holds the last read's copies.
  for (const char* id : {"110101198001011111", "110101199001011234"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ReadIntoFile(CardWithPictures())["photomd5"], Md5Of("BM photo"));
    auto second = Card();
    second["id"] = id;
    second["name"] = "李四";
    InstallLibrary(second);
    TTermBDevice reader(w);
    ASSERT_TRUE(reader.ReadBaseInfos("C002"));
    EXPECT_TRUE(reader.NoPhoto());
    const auto records = Records(id);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("name"), "李四");
    // Old digests beside a new name would tie the earlier pictures to this card, so the record and
    // the folder are both checked.
    for (const char* digest : {"photomd5", "frontmd5", "backmd5"}) EXPECT_EQ(records[0].at(digest), "") << digest;
    for (const char* copy : {"_photo.bmp", "_1.jpg", "_2.jpg"})
      EXPECT_FALSE(sys::FileExists(Folder(id) + id + copy)) << copy;
  }
}

// ReadIntoFile expects exactly one record each time, so the second read must replace the first
// record, not add to it.
TEST_F(CardFileTest, TheFileOfTheSameCardIsReplaced) {
  EXPECT_EQ(ReadIntoFile(Card())["name"], "张三");
  auto card = Card();
  card["name"] = "张三丰";
  EXPECT_EQ(ReadIntoFile(card)["name"], "张三丰");
}

// The number becomes part of a path, so one with separators, or an empty one, writes no file. From
// Trade/IdInfo, ../../outside would lead to a folder beside Trade. The read and the upload are not
// affected, and the number is sent as it was read.
TEST_F(CardFileTest, ANumberThatIsNoPlainNameWritesNothing) {
  for (const char* id : {"../../outside", "11010119900101123/", "", "..\\..\\outside"}) {
    SCOPED_TRACE(id);
    auto card = Card();
    card["id"] = id;
    InstallLibrary(card);
    TTermBDevice reader(w);
    ASSERT_TRUE(reader.ReadBaseInfos("C001"));
    // The read has already tried to write the file and ignored the failure; the direct call makes
    // the result visible.
    EXPECT_FALSE(reader.WriteIdInfoFile());
    EXPECT_EQ(t.backend.Last(143053).Str("id_no"), id);
  }
  EXPECT_FALSE(sys::DirectoryExists(t.dir.Path() + "/outside"));
  EXPECT_FALSE(sys::DirectoryExists(TradeFolder() + "/IdInfo"));
}

// No library is installed: the file is made from the public fields alone, so a caller may fill
// them from another source.
TEST_F(CardFileTest, WriteIdInfoFileTakesTheFieldsAsSet) {
  // The cross-branch check stores a card the account edit read.
  TTermBDevice reader(w);
  reader.Name = "李四";
  reader.IdNo = "11010119900101123X";
  // No gender read gives an empty field, not one of the two texts.
  reader.Gender = '\0';
  reader.Birthday = 19900101;
  EXPECT_TRUE(reader.WriteIdInfoFile());
  TQdDBF dbf;
  dbf.SetFileName(TradeFolder() + "/IdInfo/11010119900101123X/11010119900101123X.dbf");
  dbf.Open();
  ASSERT_EQ(dbf.RecordCount(), 1u);
  dbf.Go(1);
  EXPECT_EQ(dbf.FieldByName("name")->AsString(), "李四");
  EXPECT_EQ(dbf.FieldByName("gender")->AsString(), "");
  // EndDate was never set and LongTerm is off, so a plain 0 is stored.
  EXPECT_EQ(dbf.FieldByName("id_end")->AsString(), "0");
  EXPECT_EQ(dbf.FieldByName("photomd5")->AsString(), "");
  // Closed before the next call, which works on the same file again.
  dbf.Close();
  // A birthday that does not fit its field fails the file, and says so.
  reader.Birthday = 123456789;
  EXPECT_FALSE(reader.WriteIdInfoFile());
}

// ---- the card the account edit read

TEST(IdCardTexts, DatesAndGenderOfTheAccountEditsCard) {
  struct Case {
    const char* text;
    std::int32_t date, endDate;
  } cases[] = {
      {"20200131", 20200131, 20200131},   {"2020.01.31", 20200131, 20200131},
      {"2020-01-31", 20200131, 20200131}, {" 2020.01.31 ", 20200131, 20200131},
      {"长期", 0, kLongTermEndDate},      {"", 0, 0},
      {"2020131", 0, 0},                  {"2020.1.31", 0, 0},
      {"abcd.ef.gh", 0, kLongTermEndDate},
  };
  // Both functions trim and accept eight digits, with or without dots or dashes between the parts.
  // They differ for text that starts with no digit: 长期 is 0 as a date but the long-term date as an
  // end date. Empty text is 0 in both, and so is 2020.1.31, whose month has one digit.
  for (const Case& c : cases) {
    EXPECT_EQ(IdCardDateToInt(c.text), c.date) << c.text;
    EXPECT_EQ(IdCardEndDateToInt(c.text), c.endDate) << c.text;
  }
  EXPECT_EQ(IdCardGenderCode("男"), '0');
  EXPECT_EQ(IdCardGenderCode("女"), '1');
  // Everything except 男 gives '1', an empty text included.
  EXPECT_EQ(IdCardGenderCode(""), '1');
}

TEST_F(CardReaderTest, UploadIdCardInfoSendsTheEditsCard) {
  auto* edit = new TQd08IDEdit(w);
  // No 18-character number: nothing to send.
  edit->CardData.IdNo = "11010119900101123";
  // True here means that nothing failed, not that something was sent: a 17-character number and a
  // missing edit both return it without a request.
  EXPECT_TRUE(UploadIdCardInfo(w, edit, "C001"));
  EXPECT_TRUE(UploadIdCardInfo(w, nullptr, "C001"));
  EXPECT_EQ(t.backend.Count(143053), 0);

  // The dates are in the dotted form of the card and must arrive as numbers, 1985.06.07 as
  // 19850607; 长期 goes out as 30001231.
  edit->CardData = TIdCardData{"王五", "女", "回", "1985.06.07", "上海市", "310101198506071234", "上海市公安局",
                               "2015.03.04", "长期"};
  EXPECT_TRUE(UploadIdCardInfo(w, edit, "C002"));
  const host::Request& r = t.backend.Last(143053);
  const std::map<std::string, std::string> sent = {
      {"client_id", "C002"},      {"client_name", "王五"},         {"client_gender", "1"},
      {"id_nation", "回"},        {"id_no", "310101198506071234"}, {"id_begindate", "20150304"},
      {"id_enddate", "30001231"}, {"birthday", "19850607"},        {"id_address", "上海市"},
      {"issued_depart", "上海市公安局"}, {"id_kind", "0"},         {"remark", "证件信息由二代证读卡器获取"}};
  for (const auto& [column, value] : sent) EXPECT_EQ(r.Str(column), value) << column;

  // Prepared for the next request only; here the rejection is the function's result.
  t.backend.On(143053, Reply::Fail(-1, "refused"));
  EXPECT_FALSE(UploadIdCardInfo(w, edit, "C002"));
}

}  // namespace
