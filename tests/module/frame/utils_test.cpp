#include "frame/utils.h"

#include <gtest/gtest.h>

#include <limits>

#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "test_host.h"
#include "text/gbk.h"

namespace {

struct AmountCase {
  double amount;
  const char* words;
};

TEST(AmountToCapital, Cases) {
  const AmountCase cases[] = {
      {100000000, "壹亿元整"},
      {100005000, "壹亿零伍仟元整"},
      {10000.5, "壹万元零伍角整"},
      {100000000000.0, "壹仟亿元整"},
      {0.009, "零"},
      {0, "零"},
      {-3, "负叁元整"},
      {10.05, "壹拾元零伍分"},
      {0.01, "壹分"},
      {0.5, "伍角整"},
      {1234567.89, "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
      {200000, "贰拾万元整"},
      // From one hundred million on, the ten-thousands need a digit of their own.
      {100050000, "壹亿零伍万元整"},
      {1200000000, "壹拾贰亿元整"},
      {1000000001, "壹拾亿零壹元整"},
      {100000000000.01, "**"},
      {-0.5, "负伍角整"},
      // The fen is rounded half up, on the amount as written.
      {0.125, "壹角叁分"},
      {2.675, "贰元陆角捌分"},
      {0.004999, "零"},
      {0.995, "壹元整"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountToCapital(c.amount), c.words) << c.amount;
  EXPECT_EQ(AmountToCapital(std::numeric_limits<double>::infinity()), "**");
  EXPECT_EQ(AmountToCapital(std::numeric_limits<double>::quiet_NaN()), "**");
}

TEST(IdNo15To18, Cases) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"110105491231002", "11010519491231002X"},  // check character X
      {"310104790215041", "310104197902150418"},
      {"320102651103002", "320102196511030026"},
      {"1101054912310021", "1101054912310021"},  // 16 characters: unchanged
      {"11010519491231002X", "11010519491231002X"},
      {"", ""},
      {"11010549123100A", ""},  // a non-digit
      {"1101054912310 2", ""},
      // 15 characters of the 8-bit string: a Chinese character counts two.
      {"证件1234567890A", ""},
      {"证件123456789012", "证件123456789012"},
  };
  for (const auto& c : cases) EXPECT_EQ(IdNo15To18(c.in), c.out) << c.in;
}

TEST(FormatStockAccount, ByExchangeTypeAndInputKind) {
  struct {
    int length;
    const char* account;
    const char* exchangeType;
    char kind;
    const char* out;
  } cases[] = {
      {0, "123", "1", '5', "A000000123"},
      {0, "123", "2", '5', "0000000123"},
      {0, "123", "D", '5', "C000000123"},
      {0, "123", "H", '5', "00000123"},
      {0, "123", "9", '5', "123"},
      {0, "1234567", "1", '5', "A001234567"},
      {0, "12345678", "1", '5', "12345678"},  // 8 characters: unchanged
      {10, "123", "1", '2', "0000000123"},
      {10, " 123 ", "1", '2', "0000000123"},  // trimmed, then padded
      {8, "123", "", '2', "00000123"},
      {7, "123", "1", '2', "123"},  // length 7 or less: unpadded
      {0, "123", "1", '2', "123"},
      {10, "12345678", "1", '2', "12345678"},
      {10, "123", "1", '1', "123"},  // other kinds: unchanged
      {10, "123", "1", '0', "123"},
      {10, "证券账", "1", '2', "0000证券账"},  // the width counts GBK bytes
      {10, "证券账户", "1", '2', "证券账户"},   // 8 bytes: unchanged
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatStockAccount(c.length, c.account, c.exchangeType, c.kind), c.out)
        << c.account << " " << c.exchangeType << " " << c.kind;
}

TEST(GetDelimitedField, Fields) {
  struct {
    const char* text;
    char sep;
    std::uint8_t n;
    const char* field;
  } cases[] = {
      {"a|b|c", '|', 0, ""},
      {"a|b|c", '|', 1, "a"},
      {"a|b|c", '|', 2, "b"},
      {"a|b|c", '|', 3, "c"},
      {"a|b|c", '|', 4, ""},  // beyond the last field
      {"a|b|c", '|', 255, ""},
      {"a||c", '|', 2, ""},
      {"a||c", '|', 3, "c"},
      {"", '|', 1, ""},
      {"深圳,上海", ',', 2, "上海"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDelimitedField(c.text, c.sep, c.n), c.field) << c.text << " " << int(c.n);
}

TEST(StrBeforeAfter, GbkTrailBytesThatAreBarsDoNotSplit) {
  // 億 and 墊 are 83 7C and 89 7C in GBK: their second byte is "|".
  ASSERT_EQ(gbk::FromUtf8("億墊"), "\x83|\x89|");
  EXPECT_EQ(StrBefore("億墊|深圳", "|"), "億墊");
  EXPECT_EQ(StrAfter("億墊|深圳", "|"), "深圳");
  EXPECT_EQ(StrBeforeBar("2|億墊A股"), "2");
  EXPECT_EQ(StrAfter("2|億墊A股", "|"), "億墊A股");
  EXPECT_EQ(StrBefore("億墊", "|"), "");  // no bar at all
  EXPECT_EQ(StrAfter("億墊", "|"), "");
  EXPECT_EQ(StrBefore("a|b|c", "|"), "a");
  EXPECT_EQ(StrAfter("a|b|c", "|"), "b|c");
  EXPECT_EQ(StrAfter("a|", "|"), "");
  EXPECT_EQ(StrBefore("账户:123", ":"), "账户");
  EXPECT_EQ(StrAfter("深圳－上海", "－"), "上海");  // a separator of two bytes
  EXPECT_EQ(StrBefore("abc", ""), "");
}

TEST(Pads, CountGbkBytesAndNeverSplit) {
  EXPECT_EQ(PadLeftChar("12", '0', 5), "00012");
  EXPECT_EQ(PadRightChar("12", '0', 5), "12000");
  EXPECT_EQ(PadLeftChar("12345", '0', 3), "123");
  EXPECT_EQ(PadRightChar("12345", '0', 5), "12345");
  EXPECT_EQ(PadLeftChar("营业", ' ', 6), "  营业");
  EXPECT_EQ(PadRightChar("营业", '*', 5), "营业*");
  EXPECT_EQ(PadLeftChar("营业部", '0', 5), "营业");  // cut before a character would split
  EXPECT_EQ(PadRightChar("a营业", '0', 4), "a营");
  EXPECT_EQ(PadLeftChar("abc", '0', 0), "");
  EXPECT_EQ(PadLeftChar("abc", '0', -1), "");
  EXPECT_EQ(PadLeftChar("", '0', 300), std::string(300, '0'));

  EXPECT_EQ(PadLeftStr("123", "0", 6), "000123");
  EXPECT_EQ(PadLeftStr(" 12 ", "0", 4), "00 12 ");  // counted trimmed, kept untrimmed
  EXPECT_EQ(PadLeftStr("123456", "0", 4), "123456");
  EXPECT_EQ(PadLeftStr("12", "ab", 4), "abab12");
  EXPECT_EQ(PadLeftStr("营", "-", 4), "--营");

  EXPECT_EQ(DupeStr(3, "ab"), "ababab");
  EXPECT_EQ(DupeStr(0, "ab"), "");
  EXPECT_EQ(DupeStr(-2, "ab"), "");
}

TEST(SmallRoutines, TextsAndNumbers) {
  EXPECT_EQ(TrimLeftSpaces("  a b "), "a b ");
  EXPECT_EQ(TrimLeftSpaces("\t a"), "\t a");  // the blank only
  EXPECT_EQ(TrimLeftSpaces("   "), "");
  EXPECT_EQ(IfThenStr(true, "股", "手"), "股");
  EXPECT_EQ(IfThenStr(false, "股", "手"), "手");
  EXPECT_EQ(FirstChar("2|深圳"), '2');
  EXPECT_EQ(FirstChar(""), '\0');
  EXPECT_TRUE(IsDigitChar('0'));
  EXPECT_TRUE(IsDigitChar('9'));
  EXPECT_FALSE(IsDigitChar('a'));
  EXPECT_FALSE(IsDigitChar('/'));
  EXPECT_EQ(VarToStrZ(rt::Variant(std::string("510050\0\0\0", 9))), "510050");
  EXPECT_EQ(VarToStrZ(rt::Variant(12)), "12");
  EXPECT_EQ(VarToStrZ(rt::Variant::Null()), "");
  EXPECT_DOUBLE_EQ(StrToFloatDefault("1.25", -1), 1.25);
  EXPECT_DOUBLE_EQ(StrToFloatDefault("1.2x", -1), -1);
  EXPECT_DOUBLE_EQ(StrToFloatDefault("", 7), 7);
}

TEST(DatesAndTimes, FromTheClock) {
  sys::ManualClock clock(rt::TDateTime{rt::TDate{2026, 12, 31}, 23, 59, 58, 0});
  sys::SetClock(&clock);
  EXPECT_EQ(CurrentDateInt(), 20261231);
  EXPECT_EQ(CurrentTimeInt(), 235958);
  clock.Advance(7000);  // just after midnight
  EXPECT_EQ(CurrentDateInt(), 20270101);
  EXPECT_EQ(CurrentTimeInt(), 5);
  clock.SetNow(rt::TDateTime{rt::TDate{2026, 3, 2}, 9, 30, 15, 999});
  EXPECT_EQ(CurrentTimeInt(), 93015);
  sys::SetClock(nullptr);

  EXPECT_EQ(DateToInt(rt::TDate{2024, 2, 29}), 20240229);
  EXPECT_EQ(IntToDate(20240229), (rt::TDate{2024, 2, 29}));
  for (int impossible : {20230229, 20241301, 20240100, 0, -20240101})
    EXPECT_THROW(IntToDate(impossible), rt::EConvertError) << impossible;
}

TEST(MyList, FreesItsRecords) {
  struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    Probe(Probe&& o) noexcept : alive(o.alive) { o.alive = nullptr; }
    ~Probe() {
      if (alive) --*alive;
    }
  };
  int alive = 0;
  {
    TMyList<Probe> list;
    for (int i = 0; i < 4; ++i) list.Add(std::make_unique<Probe>(&alive));
    list.Add(Probe(&alive));
    EXPECT_EQ(alive, 5);
    Probe* third = list[2];
    list.Delete(1);
    EXPECT_EQ(alive, 4);
    EXPECT_EQ(list.IndexOf(third), 1);
    EXPECT_THROW(list.Delete(4), std::out_of_range);
    list.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(list.Empty());
    list.Add(std::make_unique<Probe>(&alive));
  }
  EXPECT_EQ(alive, 0);  // freed with the list
}

TEST(ClearStringsObjects, FreesTheObjectsAndEmptiesTheList) {
  auto obj = std::make_shared<int>(7);
  std::weak_ptr<int> watch = obj;
  rt::TStringList list;
  list.AddObject("a", obj);
  list.AddObject("b", std::make_shared<int>(8));
  obj.reset();
  ClearStringsObjects(list);
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(watch.expired());
}

TEST(MsgBox, IsTheApplicationsModalBox) {
  th::TestHost t;
  t.ui.Answer(IDNO);
  EXPECT_EQ(MsgBox("需要模拟显示吗？", "确认", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "需要模拟显示吗？");
  EXPECT_EQ(t.ui.Last().caption, "确认");
  EXPECT_EQ(t.ui.Last().flags, 36);
}

class PasswordSettings : public ::testing::Test {
 protected:
  void Settings(const std::string& body) {
    t.dir.Write("Trade\\Data\\qdtrade20.ini", gbk::FromUtf8("[SUB_PUBLIC]\r\nX=1\r\n[SUB_PASSWORD]\r\n" + body));
  }
  th::TestHost t;
};

TEST_F(PasswordSettings, ShiftsTheFirstTenDigitsByPosition) {
  Settings("DefaultPassword=888888\r\nShiftValues=1,2,3,4,5,6,7,8,9,10\r\n");
  EXPECT_EQ(ShiftPasswordDigits("000000"), "123456");
  EXPECT_EQ(ShiftPasswordDigits("999999999999"), "012345678999");  // after the tenth: kept
  EXPECT_EQ(ShiftPasswordDigits("a0b0"), "a2b4");                  // others kept, positions counted
  EXPECT_EQ(ShiftPasswordDigits("密0"), "密3");                     // a Chinese character takes two
  EXPECT_EQ(ShiftPasswordDigits(""), "888888");
}

TEST_F(PasswordSettings, ShiftValuesAreTakenModuloTen) {
  Settings("ShiftValues= 11, -1, 0, 0, 0, 0, 0, 0, 0, 25 \r\n");
  EXPECT_EQ(ShiftPasswordDigits("0000000000"), "1900000005");
  EXPECT_EQ(ShiftPasswordDigits(""), "");  // no default configured
}

TEST_F(PasswordSettings, WithoutAWholeTableNothingIsShifted) {
  for (const char* body : {"", "ShiftValues=\r\n", "ShiftValues=1,2,3\r\n", "ShiftValues=1,2,3,4,5,6,7,8,9,x\r\n",
                           "ShiftValues=1,2,3,4,5,6,7,8,9,10,11\r\n"}) {
    Settings(body);
    EXPECT_EQ(ShiftPasswordDigits("123456"), "123456") << body;
    EXPECT_EQ(ShiftPasswordDigits(""), "") << body;
  }
}

TEST_F(PasswordSettings, MissingFileGivesNoShiftAndAnEmptyDefault) {
  EXPECT_EQ(ShiftPasswordDigits("123456"), "123456");
  EXPECT_EQ(ShiftPasswordDigits(""), "");
}

TEST_F(PasswordSettings, PasswordTextByKind) {
  Settings("ShiftValues=1,1,1,1,1,1,1,1,1,1\r\n");
  TQd08PassEdit edit(nullptr);
  edit.SetText("123456");
  for (const char* own : {"0", "10", "11", "12", "13", "14", "15", "16", " 10 "})
    EXPECT_EQ(GetPasswordText(own, edit), "123456") << own;
  for (const char* shifted : {"1", "2", "9", "17", "", "01"})
    EXPECT_EQ(GetPasswordText(shifted, edit), "234567") << shifted;
}

}  // namespace
