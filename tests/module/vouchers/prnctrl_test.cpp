/*
 * Tests how TPrnCtrl turns the printer section of the voucher file into settings when it is made:
 * defaults for what is absent, converted values for the rest.
 */
#include "vouchers/prnctrl.h"

#include "system/ini.h"
#include "voucher_support.h"

using vt::VoucherTest;

TEST_F(VoucherTest, PrinterSettingsWithoutAPrinterSectionTakeTheDefaults) {
  WriteConfig("[YYB_]\r\n1=A\r\n");
  TPrnCtrl c;
  EXPECT_EQ(c.PrinterType, "3");
  EXPECT_EQ(c.PrintMode, "2");
  EXPECT_TRUE(c.HighSpeed);
  EXPECT_TRUE(c.InitPrint);
  EXPECT_TRUE(c.Jiggle);
  EXPECT_EQ(c.PageLength, 0);
  EXPECT_EQ(c.PageWidth, 0);
  EXPECT_EQ(c.TinyFormFeed, 0);
  EXPECT_EQ(c.FontSize, 0);
  EXPECT_EQ(c.FontName, "");
}

TEST_F(VoucherTest, PrinterSettingsAreReadFromTheVoucherFile) {
  // Section and key names are found in any case, here [printer] and highspeed. The flags are
  // numbers: 0 is false and JIGGLE=2 counts as true.
  WriteConfig(
      "[printer]\r\nPRINTTYPE=OKIBJ\r\nhighspeed=0\r\nINITPRINT=abc\r\nPRINTMODE=1\r\nPAGELENGTH=1400\r\n"
      "PAGEWIDTH=2100\r\nTINYFORMFEED=300\r\nFONTSIZE=10\r\nFontName=黑体\r\nJIGGLE=2\r\n");
  TPrnCtrl c;
  EXPECT_EQ(c.PrinterType, "2");
  EXPECT_FALSE(c.HighSpeed);
  EXPECT_TRUE(c.InitPrint);  // not a number: the default
  EXPECT_EQ(c.PrintMode, "1");
  EXPECT_EQ(c.PageLength, 1400);
  EXPECT_EQ(c.PageWidth, 2100);
  EXPECT_EQ(c.TinyFormFeed, 300);
  EXPECT_EQ(c.FontSize, 10);
  EXPECT_EQ(c.FontName, "黑体");
  EXPECT_TRUE(c.Jiggle);
}

TEST_F(VoucherTest, PrinterModelsGiveTheirTypeCodesCaseSensitively) {
  const std::pair<const char*, const char*> cases[] = {
      {"EPSON", "3"}, {"OKIBJ", "2"}, {"OKI", "1"}, {"oki", "0"}, {"Epson", "0"}, {"", "0"}};
  for (auto [model, code] : cases) {
    SCOPED_TRACE(model);
    // A model that is not known, or is empty, gives 0; this differs from a file without the
    // section, where the type is 3.
    EXPECT_EQ(TPrnCtrl::TypeCode(model), code);
    WriteConfig(std::string("[PRINTER]\r\nPRINTTYPE=") + model + "\r\n");
    // A new object is made for each model, because an existing one keeps what it read.
    EXPECT_EQ(TPrnCtrl().PrinterType, code);
  }
}

TEST_F(VoucherTest, PrinterSettingsAreReadOnceWhenMade) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=0\r\n");
  TPrnCtrl& c = AutoPrt().PrnCtrl();
  WriteConfig("[PRINTER]\r\nPRINTMODE=1\r\n");
  EXPECT_EQ(c.PrintMode, "0");
}
