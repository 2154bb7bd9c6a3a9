#include "vouchers/autoprt.h"

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "voucher_support.h"

using vt::Gbk;
using vt::MatchesGolden;
using vt::SameBytes;
using vt::VoucherTest;

namespace {

// The values the fixture's templates read.
const std::vector<std::pair<std::string, std::string>> kValues = {
    {"space", " "},       {"fund_account", "20260001"}, {"amt", "1234.5"}, {"empty", ""},
    {"n", "42"},          {"f", "3.14159"},             {"code", "ABCDEF"}, {"z", "12"},
    {"name", "王五"},      {"w0", "ab"},                 {"w1", "中a"},      {"odd", "中文X"},
    {"memo", "摘要很长的说明"}, {"w8", "abcdefgh"},          {"w4", "xyz1"},
};

}  // namespace

// ---- golden files: the file channel's bytes

TEST_F(VoucherTest, VouchersOfTheFixtureMatchTheirGoldenFiles) {
  struct Case {
    const char* section;
    const char* clientName;
    const char* golden;
  } cases[] = {
      // #027#064, ##, &&, a -S wrap across a double-byte character with its
      // continuation line, F and B, a missing name and empty values; top 0,
      // left margin 2, the form-feed line.
      {"基金分拆凭条", "ABC中文名字很长", "voucher_main.out"},
      // Every field type and its "-" form; top -1, no end line.
      {"TYPES", "", "voucher_types.out"},
      // Bar mode: the continuation line blanks the label cells.
      {"BARS", "张三李四王五赵六", "voucher_bars.out"},
      // Labels blanked at their own place; a field without label stays a field.
      {"LABELS", "ABCDEFGH", "voucher_labels.out"},
      // Wrapping always moves forward; a one-byte remainder is printed.
      {"WRAP", "", "voucher_wrap.out"},
      // Counterfoil and client copy in one section: each copy prints the whole
      // name; a later line's continuation line gives a name that fitted blanks.
      {"TWOCOPY", "ABCDEFGHIJKL", "voucher_twocopy.out"},
      // Two wrapping fields of different lengths: the shorter one, printed to
      // its end, gives blanks while the longer one goes on.
      {"WRAP2", "", "voucher_wrap2.out"},
      // Z cut inside a double-byte character keeps its width with a blank.
      {"ZCUT", "", "voucher_zcut.out"},
      // Bar bytes across two characters are no bar: the labels are blanked.
      {"BARPAIR", "ABCDEFGH", "voucher_barpair.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    FreeVoucherObjects();
    InstallFixture();
    SetValues(kValues);
    AutoPrt().SetValue("client_name", c.clientName);
    EXPECT_TRUE(MatchesGolden(PrintToFile(c.section), c.golden));
    EXPECT_TRUE(t.ui.dialogs.empty()) << t.ui.Last().text;
  }
}

TEST_F(VoucherTest, TheMainVoucherBytesAreWhatTheTemplatesSay) {
  // The golden file spelt out once, so that its bytes are checked by reading.
  InstallFixture();
  SetValues(kValues);
  AutoPrt().SetValue("client_name", "ABC中文名字很长");
  std::string expected = "\r\n ";
  for (const char* line : {"\x1B@#&#",
                           "客户姓名:ABC中文名  资金账号:    20260001",
                           "        :字很长             :            ",
                           "金额:   1234.50 大写:  壹仟贰佰叁拾肆元伍角整",
                           "[][    ][   ]",
                           "# end #1",
                           "\x0C"})
    expected += "  " + Gbk(line) + "\r\n ";
  EXPECT_TRUE(SameBytes(expected, PrintToFile("基金分拆凭条")));
}

// ---- values

TEST_F(VoucherTest, ValuesAreSetByTrimmedNameAndReadByExactName) {
  WriteConfig("[PRINTER]\r\n");
  TAutoPrt& e = AutoPrt();
  e.SetValue("  client_name\t", "王五");
  std::string text = "unchanged";
  e.GetValue(" client_name", text);
  EXPECT_EQ(text, "unchanged");
  e.GetValue("Client_Name", text);
  EXPECT_EQ(text, "unchanged");
  e.GetValue("client_name", text);
  EXPECT_EQ(text, "王五");
  e.SetValue("client_name", "赵六");
  EXPECT_EQ(e.ValueCount(), 1);
  e.ClearValue("client_name");
  e.GetValue("client_name", text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(e.ValueCount(), 1);
  e.ClearValue("");
  EXPECT_EQ(e.ValueCount(), 0);
}

TEST_F(VoucherTest, TheValueTableHoldsFiveHundredValues) {
  WriteConfig("[PRINTER]\r\n");
  TAutoPrt& e = AutoPrt();
  for (int i = 0; i < 500; ++i) e.SetValue("v" + rt::IntToStr(i), "x");
  e.SetValue("late", "dropped");
  e.SetValue("v7", "replaced");
  EXPECT_EQ(e.ValueCount(), 500);
  std::string text;
  e.GetValue("late", text);
  EXPECT_EQ(text, "");
  e.GetValue("v7", text);
  EXPECT_EQ(text, "replaced");
}

TEST_F(VoucherTest, ValuesBecomeGbkAndFieldsCountGbkBytes) {
  WriteConfig("[PRINTER]\r\n");
  TAutoPrt& e = AutoPrt();
  e.SetValue("name", "王五");
  bool fits = false;
  std::string text;
  e.FormatField(" name ", "C", "6", "", fits, text);
  EXPECT_TRUE(fits);
  EXPECT_TRUE(SameBytes("  " + Gbk("王五"), text));
  e.FormatField("missing", "C", "6", "", fits, text);
  EXPECT_EQ(text, "");
}

TEST_F(VoucherTest, FieldTypesFromTheirEdgeCases) {
  WriteConfig("[PRINTER]\r\n");
  TAutoPrt& e = AutoPrt();
  struct Case {
    const char* value;
    const char* type;
    const char* width;
    const char* decimals;
    const char* text;
  } cases[] = {
      {"12", "Z", "6", "", "000012"},          {"12", "-Z", "6", "", "120000"},
      {"1234567", "Z", "3", "", "123"},         {"ABCDEF", "I", "3", "2", "CD"},
      {"ABCDEF", "-I", "5", "4", "EF  "},       {"中文字", "I", "2", "4", "  文"},
      {"x", "D", "4", "", "   0"},              {"-7", "-N", "4", "", "-7  "},
      {"2.675", "F", "0", "2", "2.68"},         {"abc", "F", "5", "1", "  0.0"},
      {"0.009", "B", "4", "", "  零"},          {"-3", "-B", "10", "", "负叁元整  "},
      {"1234.5", "B", "5", "", "壹仟 "},        {" 王五 ", "S", "0", "", "王五"},
      {"王五", "Q", "6", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    e.SetValue("v", c.value);
    bool fits = false;
    std::string text;
    e.FormatField("v", c.type, c.width, c.decimals, fits, text);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(SameBytes(Gbk(c.text), text));
  }
}

TEST_F(VoucherTest, ATemplateErrorShowsTheLineAndKeepsWhatWasBuilt) {
  WriteConfig(
      "[YYB_]\r\n1=S\r\n[S]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=2\r\n"
      "L1=  金额:&amt(B,10)尾\r\nL2=next\r\n");
  AutoPrt().SetValue("amt", "abc");
  std::string out = PrintToFile("S");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(t.ui.Last().buttons, mbOK);
  EXPECT_EQ(t.ui.Last().text, "凭条配置格式错误：\r\n金额:&amt(B,10)尾");
  EXPECT_TRUE(SameBytes(Gbk("金额:") + "\r\n next\r\n ", out));
}

// Widths and margins no paper holds: a template error, and the voucher
// prints what fits instead of lines without end.
TEST_F(VoucherTest, WidthsAndMarginsBeyondThePaperAreTemplateErrors) {
  // The text file as the printer writes these lines.
  const auto printed = [](const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n ";
    return s;
  };
  struct Case {
    const char* what;
    std::string section;
    std::string warning;  // after "凭条配置格式错误：\r\n"
    std::vector<std::string> lines;
  } cases[] = {
      {"a field width", "count=1\r\nL1=a&n(D,999999999)b\r\n", "a&n(D,999999999)b", {"a"}},
      {"a wrapped field width", "count=1\r\nL1=&n(-S,2000000000)\r\n", "&n(-S,2000000000)", {""}},
      {"decimals", "count=1\r\nL1=&n(F,4,1001)|\r\n", "&n(F,4,1001)|", {""}},
      {"the widest field", "count=1\r\nL1=&n(-D,1000)|\r\n", "", {"42" + std::string(998, ' ') + "|"}},
      // An "I" field is as wide as its count; its width says where it starts.
      {"the count of an I field", "count=1\r\nL1=&n(I,1,1001)|\r\n", "&n(I,1,1001)|", {""}},
      {"the start of an I field", "count=1\r\nL1=&n(I,1200,3)|\r\n", "", {"   |"}},
      {"decimals of a type without them", "count=1\r\nL1=&n(S,5,5000)|&n(D,2,5000)|\r\n", "",
       {"   42|42|"}},
      {"a left margin", "DefaultLeft=999999999\r\ncount=1\r\nL1=x\r\n", "DefaultLeft=999999999",
       {std::string(1000, ' ') + "x"}},
      {"a top margin", "DefaultTop=2147483647\r\ncount=0\r\n", "DefaultTop=2147483647",
       std::vector<std::string>(TAutoPrt::kMaxLines + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.ui.Clear();
    const bool top = c.section.find("DefaultTop") != std::string::npos;
    WriteConfig("[S]\r\nDefaultEnd=0\r\n" + std::string(top ? "" : "DefaultTop=-1\r\n") + c.section);
    FreeVoucherObjects();
    AutoPrt().SetValue("n", "42");
    const std::string out = PrintToFile("S");
    if (c.warning.empty()) {
      EXPECT_TRUE(t.ui.dialogs.empty());
    } else {
      ASSERT_EQ(t.ui.dialogs.size(), 1u);
      EXPECT_EQ(t.ui.Last().text, "凭条配置格式错误：\r\n" + c.warning);
    }
    EXPECT_TRUE(SameBytes(printed(c.lines), out));
  }
}

// ---- continuation lines

TEST_F(VoucherTest, BlankingLabelsOfContinuationLines) {
  const std::pair<const char*, const char*> cases[] = {
      // Labels lose all but their last character; the character after a
      // field's ")" is kept.
      {"姓名:&a(S,2) 账号:&b(S,3)", "    :&a(S,2)     :&b(S,3)"},
      // A one-character label is blanked; a field without label is left whole.
      {"&a(S,2)x&b(S,2) y&c(S,1)", "&a(S,2)x&b(S,2)  &c(S,1)"},
      // The label is blanked where it stands, not where its text first occurs.
      {"&ab(S,2) ab:&c(S,4)", "&ab(S,2)   :&c(S,4)"},
      // Bar mode: cells without a field are blanked, in their own place.
      {"┃姓名┃&name(S,4)┃名┃", "┃    ┃&name(S,4)┃  ┃"},
      {"│&名(S,2)│名│x", "│&名(S,2)│  │x"},
      {"no fields", "no fields"},
  };
  for (auto [tmpl, blanked] : cases) {
    SCOPED_TRACE(tmpl);
    std::string text;
    BlankBarFields(Gbk(tmpl), text);
    EXPECT_TRUE(SameBytes(Gbk(blanked), text));
  }
  std::string spaces;
  SpacesOfLength(Gbk("中a"), spaces);
  EXPECT_EQ(spaces, "   ");
}

// Every field of a line wraps on its own, and the lines that go on with a
// template line (its continuation lines and the lines right after it that
// repeat it) give blanks of the field's width where it has nothing left.
TEST_F(VoucherTest, EachFieldOfALineWrapsOnItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::string> templates;
    std::vector<std::string> lines;
  } cases[] = {
      {"a counterfoil and a client copy side by side",
       {"&v(-S,4)|&v(-S,4)|"},
       {"ABCD|ABCD|", "EFGH|EFGH|"}},
      {"the blanks of an I field are as wide as its count",
       {"&c(I,3,2)|&v(-S,4)|"},
       {"CD|ABCD|", "  |EFGH|"}},
      {"repeated lines go on with a long value and then give blanks",
       {"备注:&v(-S,3)|", "备注:&v(-S,3)|", "备注:&v(-S,3)|", "备注:&v(-S,3)|"},
       {"备注:ABC|", "备注:DEF|", "备注:GH |", "备注:   |"}},
      {"repeated lines print a short value once", {"备注:&s(-S,4)|", "备注:&s(-S,4)|", "备注:&s(-s,4)|"},
       {"备注:ab  |", "备注:    |", "备注:    |"}},
      {"the last repeated line wraps the rest onto a continuation line",
       {"备注:&v(-S,3)|", "备注:&v(-S,3)|", "end"},
       {"备注:ABC|", "备注:DEF|", "    :GH |", "end"}},
      {"other types print on every repeated line", {"&c(I,1,2)&s(-S,4)|", "&c(I,1,2)&s(-S,4)|"},
       {"ABab  |", "AB    |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string ini = "[S]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=" + rt::IntToStr(c.templates.size()) + "\r\n";
    for (std::size_t i = 0; i < c.templates.size(); ++i) ini += "L" + rt::IntToStr(i + 1) + "=" + c.templates[i] + "\r\n";
    WriteConfig(ini);
    FreeVoucherObjects();
    SetValues({{"space", " "}, {"v", "ABCDEFGH"}, {"c", "ABCDEF"}, {"s", "ab"}});
    std::string expected;
    for (const std::string& l : c.lines) expected += Gbk(l) + "\r\n ";
    EXPECT_TRUE(SameBytes(expected, PrintToFile("S")));
    std::string v = "(none)";
    AutoPrt().GetValue("v", v);
    EXPECT_EQ(v, "ABCDEFGH");
  }
}

TEST_F(VoucherTest, ALineEqualToTheNextOneGetsNoContinuationLine) {
  WriteConfig(
      "[YYB_]\r\n1=S\r\n[S]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=2\r\n"
      "L1=&v(-S,3)|\r\nL2=&v(-s,3)|\r\n");
  AutoPrt().SetValue("v", "abcdef");
  EXPECT_TRUE(SameBytes("abc|\r\n def|\r\n ", PrintToFile("S")));
}

TEST_F(VoucherTest, TheLastLineIsNeverComparedWithALineOfAnotherSection) {
  WriteConfig(
      "[YYB_]\r\n1=S\r\n[A]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=2\r\nL1=first\r\nL2=&v(-S,3)\r\n"
      "[B]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=1\r\nL1=&v(-S,3)\r\n");
  AutoPrt().SetValue("v", "abcdef");
  EXPECT_TRUE(SameBytes("first\r\n abc\r\n def\r\n ", PrintToFile("A")));
  AutoPrt().SetValue("v", "ghijkl");
  EXPECT_TRUE(SameBytes("ghi\r\n jkl\r\n ", PrintToFile("B")));
}

TEST_F(VoucherTest, ContinuationLinesAreRemovedAfterThePrint) {
  InstallFixture();
  SetValues(kValues);
  AutoPrt().SetValue("client_name", "ABC中文名字很长");
  PrintToFile("基金分拆凭条");
  TAutoPrt& e = AutoPrt();
  ASSERT_EQ(e.FormatCount(), 1);
  EXPECT_EQ(e.Format(1).LastLine, 5);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(e.Line(i).Added);
  EXPECT_TRUE(SameBytes(Gbk("金额:&amt(F,10,2) 大写:&amt(B,24)"), e.Line(3).Template));
}

TEST_F(VoucherTest, ContinuationLinesStopAtTheLineTable) {
  // 499 template lines, the last one wrapping a long value a byte a line.
  std::string ini = "[YYB_]\r\n1=S\r\n[S]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=499\r\n";
  for (int i = 1; i < 499; ++i) ini += "L" + rt::IntToStr(i) + "=.\r\n";
  ini += "L499=&v(-S,1)\r\n";
  WriteConfig(ini);
  AutoPrt().SetValue("v", std::string(20, 'x'));
  std::string out = PrintToFile("S");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "凭条配置格式错误：\r\n&v(-S,1)");
  EXPECT_EQ(AutoPrt().Format(1).LastLine, 499);
  EXPECT_TRUE(rt::EndsWith(out, ".\r\n x\r\n x\r\n "));  // line 499 and the one line left
}

// ---- tables of one voucher

TEST_F(VoucherTest, PrintingNeverStopsAfterManyVouchersOrLargeSections) {
  std::string ini = "[YYB_]\r\n1=BIG\r\n[SMALL]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=1\r\nL1=&v(S,1)\r\n";
  ini += "[BIG]\r\nDefaultTop=-1\r\nDefaultEnd=0\r\ncount=300\r\n";
  for (int i = 1; i <= 300; ++i) ini += "L" + rt::IntToStr(i) + "=b\r\n";
  WriteConfig(ini);
  AutoPrt().SetPreview(true);
  for (int i = 0; i < 501; ++i) {
    ClearShow();
    AutoPrt().SetValue("v", rt::IntToStr(i % 10));
    AutoPrt().PrintVoucher("SMALL");
  }
  EXPECT_EQ(frmShow()->Lines(), (std::vector<std::string>{"0", " "}));
  for (int round = 0; round < 2; ++round) {
    ClearShow();
    AutoPrt().PrintVoucher("BIG");
    EXPECT_EQ(frmShow()->Lines().size(), 301u) << round;
  }
}

// ---- which voucher a business number prints

TEST_F(VoucherTest, TheShowSettingDecidesBetweenPrinterPreviewAndNoVoucher) {
  struct Case {
    const char* show;
    int answer;
    bool configured;
    bool preview;
    bool asked;
  } cases[] = {
      {"0", 0, true, false, false},     {"2", 0, true, true, false},   {"1", IDYES, true, true, true},
      {"1", IDNO, true, false, true},   {"3", 0, false, true, false},  {"4", 0, true, true, false},
      {nullptr, IDNO, true, false, true},
  };
  AutoPrt().SetPreview(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show ? c.show : "(none)");
    std::string ini = "[PRINTER]\r\nPRINTMODE=0x\r\n[YYB_]\r\n22085=凭条\r\n22086=0\r\n[凭条]\r\ncount=1\r\n";
    if (c.show) ini += std::string("SHOW=") + c.show + "\r\n";
    WriteConfig(ini);
    t.ui.Clear();
    if (c.answer) t.ui.Answer(c.answer);
    bool before = AutoPrt().Preview();
    EXPECT_EQ(AutoPrt().VoucherConfigured(22085), c.configured);
    bool keeps = c.show && (std::string(c.show) == "3" || std::string(c.show) == "4");
    EXPECT_EQ(AutoPrt().Preview(), keeps ? before : c.preview);
    ASSERT_EQ(t.ui.dialogs.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(t.ui.Last().text, "需要模拟显示吗？");
      EXPECT_EQ(t.ui.Last().caption, "确认");
      EXPECT_EQ(t.ui.Last().flags, MB_YESNO | MB_ICONQUESTION);
    }
    EXPECT_EQ(AutoPrt().PrintModeChar(), '2');  // read when the engine was made
  }
  EXPECT_FALSE(AutoPrt().VoucherConfigured(22086));
  EXPECT_FALSE(AutoPrt().VoucherConfigured(1));
  std::string section;
  EXPECT_TRUE(AutoPrt().GetVoucherSection(22085, section));
  EXPECT_EQ(section, "凭条");
  EXPECT_FALSE(AutoPrt().GetVoucherSection(1, section));
}

TEST_F(VoucherTest, ThePrintModeCharacterIsTheFirstOfPrintMode) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=0x\r\n[YYB_]\r\n5=S\r\n[S]\r\nSHOW=0\r\n");
  EXPECT_EQ(AutoPrt().PrintModeChar(), '\0');
  EXPECT_TRUE(AutoPrt().VoucherConfigured(5));
  EXPECT_EQ(AutoPrt().PrintModeChar(), '0');
}

TEST_F(VoucherTest, PreviewVouchersGoIntoTheWindowAsGbkBytes) {
  InstallFixture();
  SetValues(kValues);
  AutoPrt().SetValue("client_name", "ABC中文名字很长");
  AutoPrt().SetPreview(true);
  ClearShow();
  AutoPrt().PrintVoucher("基金分拆凭条");
  TfrmShow* f = frmShow();
  EXPECT_EQ(f->VoucherName, "基金分拆凭条");
  ASSERT_EQ(f->Lines().size(), 9u);
  EXPECT_EQ(f->Lines()[0], "");
  EXPECT_EQ(f->Lines()[1], "   \x1B@#&#");
  EXPECT_EQ(f->Lines()[2], "   " + Gbk("客户姓名:ABC中文名  资金账号:    20260001"));
  EXPECT_EQ(f->Lines()[7], "   \x0C");
  EXPECT_EQ(f->Lines()[8], " ");
  EXPECT_EQ(f->rtfShow->Lines[2], "   客户姓名:ABC中文名  资金账号:    20260001");
  EXPECT_TRUE(port.written.empty());
}
