#include "frame/qddbf.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "child_process.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/filemd5.h"
#include "system/clock.h"
#include "system/filelock.h"
#include "system/files.h"
#include "test_host.h"
#include "text/gbk.h"

namespace {

// A temporary folder and a clock that only moves when somebody waits on it.
struct DbfTest : ::testing::Test {
  th::TempDir dir;
  sys::ManualClock clock{rt::TDateTime{rt::TDate{2026, 3, 1}, 10, 0, 0, 0}};
  void SetUp() override { sys::SetClock(&clock); }
  void TearDown() override { sys::SetClock(nullptr); }

  std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }
  // A new table of two fields, CODE C 8 and QTY N 6, holding these records.
  std::string MakeTable(const std::string& name = "t.dbf",
                        std::initializer_list<std::pair<const char*, int>> records = {}) const;
};

std::string Bytes(const std::string& path) {
  std::string b;
  EXPECT_TRUE(sys::ReadFileBytes(path, b)) << path;
  return b;
}

unsigned U8(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b.at(i)); }
unsigned U16(const std::string& b, std::size_t i) { return U8(b, i) | U8(b, i + 1) << 8; }
unsigned U32(const std::string& b, std::size_t i) { return U16(b, i) | U16(b, i + 2) << 16; }

// The text of the rt::Exception that fn raises ("" when it raises none).
std::string Raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const rt::Exception& e) {
    return e.Message();
  }
  return "";
}

// A table opened on a file.
struct OpenTable : TQdDBF {
  explicit OpenTable(const std::string& path) {
    SetFileName(path);
    Open();
  }
};

void AppendRecord(TQdDBF& t, const std::string& code, int qty) {
  t.Append();
  t.FieldByName("CODE")->SetAsString(code);
  t.FieldByName("QTY")->SetAsInteger(qty);
  t.Post();
}

// Another handle on the same file, holding a lock on a byte range as a second
// writer would.
struct LockHolder {
  int fd;
  std::int64_t start, length;
  explicit LockHolder(const std::string& path, std::int64_t s = TQdDBF::LockStart,
                      std::int64_t l = TQdDBF::LockLength)
      : fd(::open(path.c_str(), O_RDWR)), start(s), length(l) {
    EXPECT_EQ(sys::TryLockRange(fd, start, length), sys::TLockResult::Locked);
  }
  void Release() { sys::UnlockRange(fd, start, length); }
  ~LockHolder() { ::close(fd); }
};

std::string DbfTest::MakeTable(const std::string& name,
                               std::initializer_list<std::pair<const char*, int>> records) const {
  std::string path = Path(name);
  EXPECT_TRUE(CreateDBFFile(path, {"CODE|C|8", "QTY|N|6"}));
  OpenTable t(path);
  for (const auto& [code, qty] : records) AppendRecord(t, code, qty);
  return path;
}

}  // namespace

TEST_F(DbfTest, CreatesTheHeaderDescriptorsAndTerminator) {
  std::string path = Path("a.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"CODE|C|8", "NAME|C|20", "FYBL|N|5|4"}));
  std::string b = Bytes(path);
  ASSERT_EQ(b.size(), 32u * 3 + 33);
  EXPECT_EQ(U8(b, 0), 3u);
  EXPECT_EQ(U8(b, 1), 26u);  // the year within its century
  EXPECT_EQ(U8(b, 2), 3u);
  EXPECT_EQ(U8(b, 3), 1u);
  EXPECT_EQ(U32(b, 4), 0u);
  EXPECT_EQ(U16(b, 8), 129u);
  EXPECT_EQ(U16(b, 10), 1u + 8 + 20 + 5);
  EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
  struct Expected {
    const char* name;
    char type;
    unsigned offset, length, decimals;
  } fields[] = {{"CODE", 'C', 1, 8, 0}, {"NAME", 'C', 9, 20, 0}, {"FYBL", 'N', 29, 5, 4}};
  for (int i = 0; i < 3; ++i) {
    std::size_t d = 32 + 32 * i;
    std::string name = fields[i].name;
    EXPECT_EQ(b.substr(d, 11), name + std::string(11 - name.size(), '\0'));
    EXPECT_EQ(b[d + 11], fields[i].type);
    EXPECT_EQ(U32(b, d + 12), fields[i].offset);
    EXPECT_EQ(U8(b, d + 16), fields[i].length);
    EXPECT_EQ(U8(b, d + 17), fields[i].decimals);
    EXPECT_EQ(b.substr(d + 18, 14), std::string(14, '\0'));
  }
  EXPECT_EQ(U8(b, 128), 0x0Du);

  // An existing file is left exactly as it is, whatever the definitions say.
  ASSERT_TRUE(sys::WriteFileBytes(path, b + "extra"));
  EXPECT_TRUE(CreateDBFFile(path, {"OTHER|C|1"}));
  EXPECT_EQ(Bytes(path), b + "extra");
}

// The bytes written for one small table, fixed by their digest: the export's
// eleven fields, records with cut, padded, right-aligned and Chinese values, an
// emptying and records appended by a second handle. A change to how tables are
// written must leave these files exactly as they are.
TEST_F(DbfTest, WritesTheSameBytesAsEver) {
  std::string path = Path("golden.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"WTBH|C|10", "ZQZH|C|10", "GPDM|C|6", "GPJC|C|8", "ZDXW|C|6", "SL|C|17",
                                   "FYBL|N|5|4", "ZHMC|C|60", "SFZH|C|30", "XGWD|C|6", "XGZH|C|10"}));
  auto digest = [&] {
    std::string b = Bytes(path);
    MD5Context c;
    MD5Init(c);
    MD5Update(c, b.data(), b.size());
    MD5Digest d;
    MD5Final(c, d);
    return std::to_string(b.size()) + " " + MD5DigestToHex(d);
  };
  struct Row {
    const char *wtbh, *zqzh, *gpdm, *gpjc, *sl, *fybl, *zhmc, *sfzh;
  } rows[] = {
      {"1", "A123456789", "600000", "浦发银行", "1000", ".0012", "张三", "110101199001011234"},
      {"2", "B12345678901", "60001", "中国石油天然气", "999999999", ".5", "Li Si 有限公司", "31010119851231567X"},
      {"3", "", "", "ABCDEFGHIJ", "0", "", "", ""},
  };
  auto write = [&](TQdDBF& t, const Row& r) {
    t.Append();
    t.FieldByName("GPDM")->SetAsString(r.gpdm);
    t.FieldByName("GPJC")->SetAsString(r.gpjc);
    t.FieldByName("SL")->SetAsString(r.sl);
    t.FieldByName("FYBL")->SetAsString(r.fybl);
    t.FieldByName("WTBH")->SetAsInteger(rt::StrToIntDef(r.wtbh, 0));
    t.FieldByName("ZHMC")->SetAsString(r.zhmc);
    t.FieldByName("SFZH")->SetAsString(r.sfzh);
    t.FieldByName("ZQZH")->SetAsString(r.zqzh);
    t.FieldByName("zdxw")->SetAsString("12345");
    t.FieldByName("XGZH")->SetAsString(r.zqzh);
    t.FieldByName("XGWD")->SetAsString("中");
    t.Post();
  };
  OpenTable t(path);
  EXPECT_EQ(digest(), "385 d32c9fe8d96819b2a521d73772c70905");
  for (const Row& r : rows) write(t, r);
  EXPECT_EQ(digest(), "893 6d889196a081dbf8b26d9c8c49e50fb9");
  clock.SetNow(rt::TDateTime{rt::TDate{2031, 12, 24}, 9, 0, 0, 0});
  t.Zap();
  write(t, rows[1]);
  OpenTable other(path);
  write(other, rows[0]);
  write(t, rows[2]);
  EXPECT_EQ(digest(), "893 a5da54e353d3176d482b48eb20f8745d");
}

TEST_F(DbfTest, LengthsEightAndTwentyGiveTheRecordLayout) {
  std::string path = Path("b.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"A|C|8", "B|C|20"}));
  OpenTable t(path);
  ASSERT_EQ(t.FieldCount(), 2);
  EXPECT_EQ(t.GetField(0)->Offset(), 1);
  EXPECT_EQ(t.GetField(1)->Offset(), 9);
  std::string b = Bytes(path);
  EXPECT_EQ(U16(b, 8), 97u);
  EXPECT_EQ(U16(b, 10), 29u);
}

TEST_F(DbfTest, NamesAreCutToTenBytesWithoutSplittingACharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGHIJKL", "ABCDEFGHIJ"},  // twelve characters keep ten
      {"ABCDEFGHI中", "ABCDEFGHI"},    // the tenth byte would be half a character
      {"营业部代码号", "营业部代码"},  // five characters are exactly ten bytes
      {"abcdefgh中x", "abcdefgh中"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& [given, kept] = cases[i];
    std::string path = Path("n" + std::to_string(i) + ".dbf");
    ASSERT_TRUE(CreateDBFFile(path, {std::string(given) + "|C|4"}));
    std::string name = gbk::FromUtf8(kept);
    EXPECT_EQ(Bytes(path).substr(32, 11), name + std::string(11 - name.size(), '\0')) << given;
    OpenTable t(path);
    EXPECT_EQ(t.GetField(0)->FieldName(), kept);
    EXPECT_EQ(t.FieldByName(kept), t.GetField(0));
  }
}

// Names are found ignoring the case of ASCII letters, the first field of a
// name wins, and a name that is no field is refused, among many fields.
TEST_F(DbfTest, FieldsAreFoundByNameIgnoringCase) {
  rt::TStringList defs{"code|C|4", "CODE|C|4", "名称|C|4", "Qty|N|4"};
  for (int i = 0; i < 60; ++i) defs.Add("F" + std::to_string(i) + "|C|1");
  std::string path = Path("names.dbf");
  ASSERT_TRUE(CreateDBFFile(path, defs));
  OpenTable t(path);
  const std::pair<std::string, int> found[] = {
      {"code", 0}, {"CODE", 0}, {"Code", 0}, {"名称", 2}, {"QTY", 3}, {"qty", 3}, {"f0", 4}, {"F59", 63},
  };
  for (const auto& [name, index] : found) EXPECT_EQ(t.FieldByName(name), t.GetField(index)) << name;
  for (const char* missing : {"COD", "CODES", "名", "F60", ""})
    EXPECT_EQ(Raised([&] { t.FieldByName(missing); }), path + "找不到字段" + missing);
}

TEST_F(DbfTest, DefinitionPartsAndRefusedDefinitions) {
  // A missing or unreadable part counts as zero.
  std::string path = Path("parts.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"A|C|x", "B|N", "C", "D|C|3|y"}));
  std::string b = Bytes(path);
  EXPECT_EQ(U8(b, 32 + 16), 0u);
  EXPECT_EQ(b[64 + 11], 'N');
  EXPECT_EQ(U8(b, 64 + 16), 0u);
  EXPECT_EQ(U8(b, 96 + 11), 0u);
  EXPECT_EQ(U8(b, 128 + 16), 3u);
  EXPECT_EQ(U8(b, 128 + 17), 0u);
  EXPECT_EQ(U16(b, 10), 4u);

  // What no descriptor can hold is refused, and no file is left behind.
  rt::TStringList many;
  for (int i = 0; i < 255; ++i) many.Add("F" + std::to_string(i) + "|C|1");
  const std::pair<const char*, rt::TStringList> refused[] = {
      {"none", {}},
      {"255 fields", many},
      {"length 256", {"A|C|256"}},
      {"negative length", {"A|C|-1"}},
      {"decimals 256", {"A|N|5|256"}},
  };
  for (const auto& [what, defs] : refused) {
    std::string p = Path(std::string(what) + ".dbf");
    EXPECT_FALSE(CreateDBFFile(p, defs)) << what;
    EXPECT_FALSE(sys::FileExists(p)) << what;
  }
  EXPECT_FALSE(CreateDBFFile(Path("no/such/folder/x.dbf"), {"A|C|1"}));
  EXPECT_FALSE(CreateDBFFile(dir.Path(), {"A|C|1"}));  // a folder of that name is no table
}

TEST_F(DbfTest, AppendPostAndZapWriteTheRecordsAndEndMarker) {
  std::string path = MakeTable();
  OpenTable t(path);
  EXPECT_TRUE(t.Active());
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 0);

  t.Append();
  EXPECT_EQ(t.State(), TDBFState::dsAppend);
  t.FieldByName("code")->SetAsString("510050");
  t.FieldByName("Qty")->SetAsInteger(1200);
  t.Post();
  EXPECT_EQ(t.State(), TDBFState::dsBrowse);
  EXPECT_EQ(t.RecNo(), 1);
  std::string b = Bytes(path);
  ASSERT_EQ(b.size(), 97u + 15 + 1);
  EXPECT_EQ(U32(b, 4), 1u);
  EXPECT_EQ(b.substr(97, 15), " 510050    1200");
  EXPECT_EQ(U8(b, 112), 0x1Au);

  AppendRecord(t, "中文", -5);
  b = Bytes(path);
  ASSERT_EQ(b.size(), 97u + 30 + 1);
  EXPECT_EQ(U32(b, 4), 2u);
  EXPECT_EQ(b.substr(112, 15), " " + gbk::FromUtf8("中文") + "        -5");  // GBK in the file
  EXPECT_EQ(U8(b, 127), 0x1Au);
  t.Post();  // nothing pending: nothing written
  EXPECT_EQ(Bytes(path), b);

  // Emptying goes back to the header, without an end marker, and dates it.
  clock.SetNow(rt::TDateTime{rt::TDate{2031, 12, 24}, 9, 0, 0, 0});
  t.Zap();
  b = Bytes(path);
  ASSERT_EQ(b.size(), 97u);
  EXPECT_EQ(U32(b, 4), 0u);
  EXPECT_EQ(U8(b, 1), 31u);
  EXPECT_EQ(U8(b, 2), 12u);
  EXPECT_EQ(U8(b, 3), 24u);
  EXPECT_EQ(U8(b, 96), 0x0Du);
  EXPECT_EQ(t.RecNo(), 0);
  EXPECT_TRUE(t.Bof() && t.Eof());

  // Emptying also drops a record that waits: it would be posted blank.
  t.Append();
  t.FieldByName("CODE")->SetAsString("GONE");
  t.Zap();
  EXPECT_EQ(t.State(), TDBFState::dsBrowse);
  t.Post();
  EXPECT_EQ(Bytes(path).size(), 97u);

  // Appending after the zap starts again behind the header.
  AppendRecord(t, "X", 1);
  EXPECT_EQ(Bytes(path).size(), 97u + 15 + 1);
  // Posting keeps the header's date.
  EXPECT_EQ(U8(Bytes(path), 1), 31u);
}

TEST_F(DbfTest, FieldValuesArePaddedAlignedAndCut) {
  std::string path = Path("v.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"C5|C|5", "N5|N|5", "F5|F|5|2", "D8|D|8"}));
  OpenTable t(path);
  struct Case {
    const char* field;
    std::string text;
    std::string stored;  // GBK bytes; empty when the value is refused
  } cases[] = {
      {"N5", "123", "  123"},
      {"C5", "123", "123  "},
      {"C5", "1234567", "12345"},
      {"C5", "中文字", gbk::FromUtf8("中文") + " "},  // the cut falls inside the third character
      {"C5", "", "     "},
      {"N5", "12345", "12345"},
      {"F5", "1.5", "  1.5"},
      {"D8", "20260301", "20260301"},
      // Decimal places that do not fit are cut; the integer part and sign never are.
      {"N5", "1.0000", "1.000"},
      {"F5", "12.345", "12.34"},
      {"N5", "-1.2345", "-1.23"},
      {"N5", ".00125", ".0012"},
      {"N5", "1234.5", "1234."},
      {"N5", "12345.6", "12345"},
      {"N5", "123456", ""},  // a number cut short would be another number
      {"N5", "-12345", ""},
      {"F5", "123456.7", ""},
      {"N5", "-12345.1", ""},
      // A number with an exponent that does not fit is written out first.
      {"N5", "1.5E+2", "  150"},
      {"F5", "-2.5e-1", "-0.25"},
      {"N5", "1.5E-3", "0.001"},
      {"N5", " 1.23456E4 ", "12345"},
      {"N5", "0.0000E+99", "    0"},
      {"N5", "1.5E+10", ""},
      {"N5", "-1.0E+4", ""},
      {"F5", "1E999999999999", ""},
  };
  for (const Case& c : cases) {
    t.Append();
    TField* f = t.FieldByName(c.field);
    if (c.stored.empty()) f->SetAsString("1");
    std::string error = Raised([&] { f->SetAsString(c.text); });
    if (c.stored.empty()) {
      EXPECT_NE(error.find(path), std::string::npos) << c.text;
      EXPECT_NE(error.find(c.field), std::string::npos) << error;
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
      EXPECT_EQ(f->AsString(), "1") << c.text;  // the field is left as it was
      continue;
    }
    ASSERT_EQ(error, "") << c.text;
    t.Post();
    std::string b = Bytes(path);
    std::size_t rec = 32 * 4 + 33 + static_cast<std::size_t>(t.RecNo() - 1) * 24;
    EXPECT_EQ(b.substr(rec + f->Offset(), f->Size()), c.stored) << c.field << " " << c.text;
  }
  t.Append();
  t.FieldByName("N5")->SetAsInteger(-1234);
  EXPECT_EQ(t.FieldByName("N5")->AsString(), "-1234");
  EXPECT_NE(Raised([&] { t.FieldByName("N5")->SetAsInteger(123456); }), "");
}

TEST_F(DbfTest, ReadsRecordsBackAndSeesWhatOthersAppend) {
  std::string path = MakeTable("t.dbf", {{"A1", 1}, {"营业部", 2}, {"A3", 3}});
  OpenTable r(path);  // moves to the first record
  EXPECT_EQ(r.RecNo(), 1);
  EXPECT_FALSE(r.Bof() || r.Eof());
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "A1");
  r.Go(2);
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "营业部");
  EXPECT_EQ(r.FieldByName("QTY")->AsString(), "2");
  r.Go(0);
  EXPECT_TRUE(r.Bof());
  EXPECT_EQ(r.RecNo(), 1);
  r.Go(4);
  EXPECT_TRUE(r.Eof());
  EXPECT_FALSE(r.Bof());
  EXPECT_EQ(r.RecNo(), 4);
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "");

  // Another handle appends; the reader sees it.
  OpenTable w(path);
  AppendRecord(w, "B4", 4);
  r.Go(4);
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "B4");
  EXPECT_EQ(r.RecordCount(), 4u);

  // Moving while a record waits drops it instead of posting a copy of the
  // record read.
  r.Append();
  r.FieldByName("CODE")->SetAsString("LOST");
  r.Go(1);
  EXPECT_EQ(r.State(), TDBFState::dsBrowse);
  r.Post();
  EXPECT_EQ(r.RecordCount(), 4u);
}

// Every move reads the file: records in order, records appended meanwhile by
// another handle, and a record changed in place by another program just before
// the reader steps onto it.
TEST_F(DbfTest, ReadingForwardShowsWhatTheFileHolds) {
  std::string path = Path("wide.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"TEXT|C|250", "QTY|N|6"}));
  constexpr int kRecords = 600;
  OpenTable w(path);
  auto append = [&](const std::string& text, int qty) {
    w.Append();
    w.FieldByName("TEXT")->SetAsString(text);
    w.FieldByName("QTY")->SetAsInteger(qty);
    w.Post();
  };
  for (int i = 1; i <= kRecords; ++i) append(i % 2 ? "营业部" + std::to_string(i) : std::string(250, 'x'), i);
  OpenTable r(path);
  for (int n = 1; n <= kRecords + 1; ++n) {
    if (n == kRecords / 2) append("LATE", kRecords + 1);
    r.Go(n);
    ASSERT_EQ(r.FieldByName("QTY")->AsString(), std::to_string(n));
    ASSERT_EQ(r.FieldByName("TEXT")->AsString(), n > kRecords  ? "LATE"
                                                 : n % 2 ? "营业部" + std::to_string(n)
                                                          : std::string(250, 'x'));
  }
  r.Go(kRecords + 2);
  EXPECT_TRUE(r.Eof());

  r.Go(1);
  r.Go(2);
  std::string b = Bytes(path);
  b.replace(32 * 2 + 33 + 2 * 257 + 1, 7, "CHANGED");
  ASSERT_TRUE(sys::WriteFileBytes(path, b));
  r.Go(3);
  EXPECT_EQ(r.FieldByName("TEXT")->AsString().substr(0, 7), "CHANGED");
}

// A reader steps forward while a second table on the file empties it and
// appends other records, or another program cuts it: each step shows the
// file's record at that moment, and the count and the end follow the file.
TEST_F(DbfTest, AStepForwardShowsTheRecordTheFileHoldsThen) {
  std::string path = MakeTable("t.dbf", {{"OLD1", 1}, {"OLD2", 2}, {"OLD3", 3}, {"OLD4", 4}, {"OLD5", 5}, {"OLD6", 6}});
  OpenTable r(path), w(path);
  struct Step {
    std::function<void()> meanwhile;
    int go;
    std::string code;  // empty: at the end
    std::uint32_t count;
  } steps[] = {
      {nullptr, 1, "OLD1", 6},
      {nullptr, 2, "OLD2", 6},
      {[&] {
         w.Zap();
         AppendRecord(w, "NEW1", 11);
         AppendRecord(w, "NEW2", 12);
         AppendRecord(w, "NEW3", 13);
         AppendRecord(w, "NEW4", 14);
       },
       3, "NEW3", 4},
      {nullptr, 4, "NEW4", 4},
      {nullptr, 5, "", 4},
      {[&] {
         w.Zap();
         AppendRecord(w, "ONE", 21);
       },
       2, "", 1},
      {[&] { AppendRecord(w, "TWO", 22); }, 2, "TWO", 2},
      {[&] { w.Zap(); }, 3, "", 0},
      {nullptr, 0, "", 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("Go(" + std::to_string(s.go) + ") " + s.code);
    if (s.meanwhile) s.meanwhile();
    r.Go(s.go);
    EXPECT_EQ(r.FieldByName("CODE")->AsString(), s.code);
    EXPECT_EQ(r.Eof(), s.code.empty());
    EXPECT_EQ(r.RecordCount(), s.count);
  }

  // Another program cuts the file inside its second record and leaves the
  // count: the first stays readable, the second is refused.
  AppendRecord(w, "R1", 1);
  AppendRecord(w, "R2", 2);
  ASSERT_EQ(::truncate(path.c_str(), 97 + 15 + 5), 0);
  r.Go(1);
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "R1");
  EXPECT_EQ(Raised([&] { r.Go(2); }), path + "记录号超出范围(2) 位置112，预计读取长度15，实际读取长度5");
  EXPECT_EQ(r.FieldByName("CODE")->AsString(), "R1");
}

// Another program cuts an open table to nothing, or inside its header: every
// operation on it raises the table's error and writes nothing, and no signal
// ends the process. Run in a child process, which such a signal would end.
TEST_F(DbfTest, ATableCutBelowItsHeaderRaisesAndNeverEndsTheProcess) {
  const std::string invalid = "不是有效的DBF文件";
  struct Case {
    long cut;
    std::string open;      // what opening the cut file again raises
    std::string go1, go2;  // what moving to the first and the second record raises
  } cases[] = {
      {0, invalid, invalid, invalid},
      {20, invalid, invalid, invalid},  // inside the first 32 bytes
      // Inside the descriptors: the first 32 bytes still count two records.
      {60, "的字段个数错误", "记录号超出范围(1) 位置97，预计读取长度15，实际读取长度0",
       "记录号超出范围(2) 位置112，预计读取长度15，实际读取长度0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    std::string path = MakeTable("cut" + std::to_string(c.cut) + ".dbf", {{"R1", 1}, {"R2", 2}});
    // The child reports each operation's error on a line of its own.
    th::ChildResult child = th::InChild([&] {
      OpenTable t(path), pending(path);
      pending.Append();
      pending.FieldByName("CODE")->SetAsString("NEW");
      if (::truncate(path.c_str(), c.cut) != 0) return std::string("not cut");
      std::string cutBytes = Bytes(path);
      TQdDBF again;
      again.SetFileName(path);
      const std::function<void()> ops[] = {
          [&] { pending.Post(); }, [&] { t.Go(1); }, [&] { t.Go(2); },
          [&] { t.Go(0); },        [&] { t.Zap(); }, [&] { again.Open(); },
      };
      std::string report;
      for (const auto& op : ops) report += Raised(op) + "\n";
      return report + (Bytes(path) == cutBytes ? "unchanged" : "written");
    });
    ASSERT_EQ(child.signal, 0) << "ended by signal " << child.signal;
    EXPECT_TRUE(child.EndedNormally());
    std::string expected;
    for (const std::string& e : {invalid, c.go1, c.go2, c.go1, invalid, c.open}) expected += path + e + "\n";
    EXPECT_EQ(child.text, expected + "unchanged");
  }
}

TEST_F(DbfTest, AShortRecordIsRefusedAndTheCurrentOneKept) {
  std::string path = MakeTable("t.dbf", {{"R1", 1}, {"R2", 2}, {"R3", 3}});
  OpenTable t(path);
  // Cut the file inside the third record: 10 of its 15 bytes remain.
  ASSERT_EQ(::truncate(path.c_str(), 97 + 15 * 2 + 10), 0);
  t.Go(1);
  EXPECT_EQ(Raised([&] { t.Go(3); }),
            path + "记录号超出范围(3) 位置127，预计读取长度15，实际读取长度10");
  EXPECT_EQ(t.FieldByName("CODE")->AsString(), "R1");
  EXPECT_EQ(t.RecNo(), 1);
  // The lock was given back after the error.
  LockHolder other(path);
}

TEST_F(DbfTest, ErrorsNameTheFileAndTheCause) {
  std::string path = MakeTable();
  TQdDBF t;
  t.SetFileName(path);
  const std::function<void()> closedOps[] = {
      [&] { t.Go(1); }, [&] { t.Append(); }, [&] { t.Post(); }, [&] { t.Zap(); },
      [&] { t.FieldByName("CODE"); }, [&] { t.GetField(0); },
  };
  for (const auto& op : closedOps) EXPECT_EQ(Raised(op), path + "文件尚未打开");
  t.SetActive(true);
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(Raised([&] { t.SetFileName(Path("other.dbf")); }), path + "文件已经打开");
  EXPECT_EQ(Raised([&] { t.FieldByName("NOPE"); }), path + "找不到字段NOPE");
  EXPECT_NE(Raised([&] { t.GetField(2); }), "");
  t.SetActive(false);
  EXPECT_FALSE(t.Active());
  t.Close();  // closing twice is nothing

  // Files that are no table of this kind are refused before they are used.
  auto header = [](unsigned headerLength, unsigned recordLength) {
    std::string h(32, '\0');
    h[0] = 3;
    h[8] = static_cast<char>(headerLength & 0xFF);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = static_cast<char>(recordLength & 0xFF);
    h[11] = static_cast<char>(recordLength >> 8);
    return h;
  };
  std::string oneField = std::string("A") + std::string(10, '\0') + "C" + std::string(4, '\0') +
                         std::string(1, '\x08') + std::string(15, '\0');
  const std::pair<std::string, std::string> invalid[] = {
      {"short header", std::string(31, '\x03')},
      {"no field", header(33, 1) + "\r"},
      {"255 fields", header(32 * 255 + 33, 1)},
      {"header length below 32", header(0, 1)},
      {"descriptors missing", header(32 * 3 + 33, 25) + oneField + "\r"},
      {"fields beyond the record", header(65, 8) + oneField + "\r"},
  };
  const char* expected[] = {"不是有效的DBF文件", "的字段个数无效", "的字段个数无效",
                            "的字段个数无效", "的字段个数错误", "不是有效的DBF文件"};
  for (std::size_t i = 0; i < std::size(invalid); ++i) {
    std::string p = dir.Write("bad" + std::to_string(i) + ".dbf", invalid[i].second);
    TQdDBF bad;
    bad.SetFileName(p);
    EXPECT_EQ(Raised([&] { bad.Open(); }), p + expected[i]) << invalid[i].first;
    EXPECT_FALSE(bad.Active());
    EXPECT_EQ(bad.FieldCount(), 0);
    EXPECT_EQ(bad.Fields().Count(), 0);
  }
  // A missing file is reported at once, without waiting for a lock.
  TQdDBF missing;
  missing.SetFileName(Path("missing.dbf"));
  EXPECT_EQ(Raised([&] { missing.Open(); }), Path("missing.dbf") + "打开文件失败");
  EXPECT_EQ(clock.TotalWaited(), 0u);
}

// A header that counts more records than the file holds is refused before
// anything is written: appending behind such a count would write far past the
// end of the file, and the largest count would wrap to 0 and overwrite the first
// record.
TEST_F(DbfTest, ACountBeyondTheFileIsRefusedByPost) {
  const std::pair<std::uint32_t, const char*> counts[] = {
      {3, "one record more than held"},
      {1000, "far beyond the end"},
      {0x7FFFFFFFu, "the largest record number"},
      {0xFFFFFFFFu, "the largest count"},
  };
  for (const auto& [count, what] : counts) {
    SCOPED_TRACE(what);
    std::string path = MakeTable(std::string("count") + std::to_string(count) + ".dbf", {{"R1", 1}, {"R2", 2}});
    OpenTable t(path);
    std::string b = Bytes(path);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(count >> (8 * i));
    ASSERT_TRUE(sys::WriteFileBytes(path, b));
    t.Append();
    t.FieldByName("CODE")->SetAsString("NEW");
    EXPECT_EQ(Raised([&] { t.Post(); }), path + "不是有效的DBF文件");
    ASSERT_EQ(sys::FileSize(path), static_cast<long long>(b.size()));
    EXPECT_EQ(Bytes(path), b);
    EXPECT_EQ(t.State(), TDBFState::dsAppend);
  }
  // The file is asked at every post, also for a count this table itself
  // posted: another program cut a record and left the count.
  {
    std::string path = MakeTable("cut-after-post.dbf");
    OpenTable t(path);
    AppendRecord(t, "R1", 1);
    AppendRecord(t, "R2", 2);
    ASSERT_EQ(::truncate(path.c_str(), 97 + 15), 0);
    std::string b = Bytes(path);
    t.Append();
    EXPECT_EQ(Raised([&] { t.Post(); }), path + "不是有效的DBF文件");
    EXPECT_EQ(Bytes(path), b);
  }
  // A count the file holds, also when another handle appended meanwhile or the
  // end marker is missing, is appended behind.
  std::string path = MakeTable("held.dbf", {{"R1", 1}});
  OpenTable t(path), other(path);
  AppendRecord(other, "R2", 2);
  ASSERT_EQ(::truncate(path.c_str(), 97 + 2 * 15), 0);
  AppendRecord(t, "R3", 3);
  std::string b = Bytes(path);
  EXPECT_EQ(U32(b, 4), 3u);
  EXPECT_EQ(b.substr(97 + 2 * 15), " R3           3\x1A");
}

TEST_F(DbfTest, ClosingEmptiesTheFieldList) {
  std::string two = MakeTable("two.dbf");
  std::string three = Path("three.dbf");
  ASSERT_TRUE(CreateDBFFile(three, {"X|C|3", "Y|C|3", "Z|N|3"}));
  OpenTable t(two);
  EXPECT_EQ(t.Fields().Count(), 2);
  t.Close();
  EXPECT_EQ(t.Fields().Count(), 0);
  EXPECT_EQ(t.FieldCount(), 0);
  EXPECT_EQ(t.RecNo(), 0);
  EXPECT_TRUE(t.Bof() && t.Eof());
  t.SetFileName(three);
  t.Open();
  ASSERT_EQ(t.Fields().Count(), 3);
  EXPECT_EQ(t.GetField(0)->FieldName(), "X");
  EXPECT_EQ(t.GetField(2)->Offset(), 7);
  t.Append();
  t.FieldByName("Z")->SetAsString("7");
  t.Post();
  EXPECT_EQ(Bytes(three).substr(129, 10), std::string(7, ' ') + "  7");
}

TEST_F(DbfTest, ALayoutRewrittenByAnotherProgramIsNotReadOrWrittenWithTheOldOne) {
  std::string path = MakeTable();
  OpenTable t(path);
  t.Append();
  t.FieldByName("CODE")->SetAsString("KEEP");
  // Another program rewrites the header with a longer record.
  std::string b = Bytes(path);
  b[10] = 40;
  ASSERT_TRUE(sys::WriteFileBytes(path, b));
  EXPECT_EQ(Raised([&] { t.Post(); }), path + "不是有效的DBF文件");
  EXPECT_EQ(t.State(), TDBFState::dsAppend);
  EXPECT_EQ(Raised([&] { t.Go(1); }), path + "不是有效的DBF文件");
  EXPECT_EQ(Raised([&] { t.Zap(); }), path + "不是有效的DBF文件");
  EXPECT_EQ(Bytes(path), b);
}

// The lock: the same range for every writer, tried until the time-out on the
// tick counter (also across its wrap-around) with messages handled meanwhile;
// a post that could not be made keeps its record for the next try.
TEST_F(DbfTest, ALockHeldTooLongFailsAndThePendingRecordSurvives) {
  for (std::uint32_t startTicks : {1000u, 0xFFFFFFFFu - 1500u}) {
    SCOPED_TRACE(startTicks);
    std::string path = MakeTable("lock" + std::to_string(startTicks) + ".dbf");
    OpenTable t(path);
    t.Append();
    t.FieldByName("CODE")->SetAsString("PENDING");
    t.FieldByName("QTY")->SetAsInteger(42);

    LockHolder other(path);
    clock.SetTicks(startTicks);
    TTimer timer(nullptr);
    int fired = 0;
    timer.OnTimer = [&](TComponent*) { ++fired; };
    timer.SetInterval(1000);
    timer.SetEnabled(true);
    std::uint64_t waitedBefore = clock.TotalWaited();
    EXPECT_EQ(Raised([&] { t.Post(); }), path + "加锁失败");
    std::uint64_t waited = clock.TotalWaited() - waitedBefore;
    EXPECT_GE(waited, 4000u);
    EXPECT_LE(waited, 4000u + TQdDBF::LockRetryInterval);
    EXPECT_GE(fired, 3);  // the user interface was kept alive
    EXPECT_EQ(t.State(), TDBFState::dsAppend);
    EXPECT_EQ(U32(Bytes(path), 4), 0u);

    // Once the other writer lets go, the retried post writes the same record.
    other.Release();
    t.Post();
    OpenTable r(path);
    EXPECT_EQ(r.RecordCount(), 1u);
    EXPECT_EQ(r.FieldByName("CODE")->AsString(), "PENDING");
    EXPECT_EQ(r.FieldByName("QTY")->AsString(), "42");
  }
}

TEST_F(DbfTest, TheWaitEndsWhenTheOtherWriterLetsGo) {
  std::string path = MakeTable();
  OpenTable t(path);
  LockHolder other(path);
  // A second handle of the same process is excluded like another process.
  TTimer timer(nullptr);
  timer.OnTimer = [&](TComponent*) { other.Release(); };
  timer.SetInterval(1500);
  timer.SetEnabled(true);
  AppendRecord(t, "LATE", 1);
  EXPECT_GE(clock.TotalWaited(), 1500u);
  EXPECT_LT(clock.TotalWaited(), 1600u);
  EXPECT_EQ(U32(Bytes(path), 4), 1u);
}

TEST_F(DbfTest, OnlyTheLockRangeBeyondTheDataExcludes) {
  std::string path = MakeTable();
  OpenTable t(path);
  {
    LockHolder onData(path, 0, 0x40000000);  // somebody locking the data itself
    AppendRecord(t, "A", 1);
    EXPECT_EQ(clock.TotalWaited(), 0u);
  }
  {
    LockHolder lastByte(path, 0xFFFFFFFF, 1);  // the last byte of the writers' range
    EXPECT_EQ(Raised([&] { t.Post(); }), "");  // nothing pending: no lock needed
    t.Append();
    EXPECT_EQ(Raised([&] { t.Post(); }), path + "加锁失败");
  }
}

// Two processes append to one table at once, 1000 records each: every record
// of both is in the file, once.
TEST_F(DbfTest, TwoProcessesAppendingLoseNoRecord) {
  std::string path = Path("shared.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"WHO|C|1", "SEQ|N|6"}));
  constexpr int kEach = 1000;
  auto appendAll = [&](const char* who) {
    TQdDBF t;
    t.SetFileName(path);
    // The clock moves only by the waits themselves, so the time-out counts tries;
    // give the other process all the time it needs.
    t.LockTimeout = 100000000;
    t.Open();
    for (int i = 1; i <= kEach; ++i) {
      t.Append();
      t.FieldByName("WHO")->SetAsString(who);
      t.FieldByName("SEQ")->SetAsInteger(i);
      t.Post();
    }
  };
  // Two writer processes that start together: each waits for the go signal.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      ::close(go[1]);
      char c;
      int rc = 0;
      try {
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        appendAll(w == 0 ? "A" : "B");
      } catch (...) {
        rc = 1;
      }
      ::_exit(rc);
    }
  }
  ::close(go[0]);
  ASSERT_EQ(::write(go[1], "xx", 2), 2);
  ::close(go[1]);
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }

  OpenTable r(path);
  ASSERT_EQ(r.RecordCount(), 2u * kEach);
  std::set<std::string> seen;
  for (int n = 1; n <= 2 * kEach; ++n) {
    r.Go(n);
    seen.insert(r.FieldByName("WHO")->AsString() + r.FieldByName("SEQ")->AsString());
  }
  std::set<std::string> expected;
  for (int i = 1; i <= kEach; ++i) {
    expected.insert("A" + std::to_string(i));
    expected.insert("B" + std::to_string(i));
  }
  EXPECT_EQ(seen, expected);
  std::string b = Bytes(path);
  EXPECT_EQ(b.size(), 97u + 2u * kEach * 8 + 1);
  EXPECT_EQ(U8(b, b.size() - 1), 0x1Au);
}

// What this class writes is a standard dBASE III table: an independent reader
// (python3-dbf, for the system's own Python) reads it back field by field.
TEST_F(DbfTest, AnIndependentReaderReadsTheTableBack) {
  const std::string python = "/usr/bin/python3";
  if (std::system((python + " -c 'import dbf' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "no independent DBF reader: python3-dbf for " << python
                 << " is not installed (scripts/setup.sh installs it)";

  std::string path = Path("card.dbf");
  ASSERT_TRUE(CreateDBFFile(path, {"name|C|32", "id_no|C|32", "gender|C|2", "birthday|N|8", "id_addr|C|64",
                                   "fybl|N|5|4", "police|C|9", "photomd5|C|32"}));
  OpenTable t(path);
  t.Zap();
  struct Row {
    const char* name;
    const char* idNo;
    const char* gender;
    int birthday;
    const char* address;
    const char* rate;
    const char* police;
  } rows[] = {
      {"张三", "110101199001011234", "男", 19900101, "北京市东城区某街道1号", ".0012", "北京市公安局东城分局"},
      {"Li Si", "31010119851231567X", "女", 19851231, "", ".5000", "SH"},
  };
  for (const Row& row : rows) {
    t.Append();
    t.FieldByName("NAME")->SetAsString(row.name);
    t.FieldByName("id_no")->SetAsString(row.idNo);
    t.FieldByName("gender")->SetAsString(row.gender);
    t.FieldByName("birthday")->SetAsInteger(row.birthday);
    t.FieldByName("id_addr")->SetAsString(row.address);
    t.FieldByName("fybl")->SetAsString(row.rate);
    t.FieldByName("police")->SetAsString(row.police);  // cut to 9 bytes: four characters
    t.FieldByName("photomd5")->SetAsString("d41d8cd98f00b204e9800998ecf8427e");
    t.Post();
  }
  t.Append();  // a blank record
  t.Post();
  t.Close();

  // The reader is told the code page; the header carries none.
  std::string script = dir.Write("read.py",
                                 "import sys, dbf\n"
                                 "t = dbf.Table(sys.argv[1], codepage='cp936')\n"
                                 "t.open(dbf.READ_ONLY)\n"
                                 "print('records', len(t))\n"
                                 "for f in t.field_names:\n"
                                 "    info = t.field_info(f)\n"
                                 "    print('field', f, chr(info[0]), info[1], info[2])\n"
                                 "for r in t:\n"
                                 "    print('|'.join(repr(v.strip() if isinstance(v, str) else v) for v in r))\n");
  std::string command = "PYTHONIOENCODING=utf-8 " + python + " " + script + " " + path + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ASSERT_EQ(::pclose(p), 0) << out;
  EXPECT_EQ(out,
            "records 3\n"
            "field name C 32 0\n"
            "field id_no C 32 0\n"
            "field gender C 2 0\n"
            "field birthday N 8 0\n"
            "field id_addr C 64 0\n"
            "field fybl N 5 4\n"
            "field police C 9 0\n"
            "field photomd5 C 32 0\n"
            "'张三'|'110101199001011234'|'男'|19900101|'北京市东城区某街道1号'|0.0012|'北京市公'|"
            "'d41d8cd98f00b204e9800998ecf8427e'\n"
            "'Li Si'|'31010119851231567X'|'女'|19851231|''|0.5|'SH'|'d41d8cd98f00b204e9800998ecf8427e'\n"
            "''|''|''|None|''|None|''|''\n");
}
