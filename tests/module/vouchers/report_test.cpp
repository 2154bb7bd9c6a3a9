// The report module path, with the project's stand-in report module.
#include "system/files.h"
#include "voucher_support.h"

using vt::VoucherTest;

namespace {

using ReportTest = VoucherTest;

}  // namespace

TEST_F(ReportTest, WithSettingOneAReportWithValuesDecides) {
  WriteConfig("[YYB_]\r\n22086=凭条\r\n[凭条]\r\nSHOW=0\r\n");
  InstallReportModule("22085=values\r\n22086=bare\r\n", "1");
  EXPECT_EQ(AutoPrt().ReportSetting(), '1');
  EXPECT_TRUE(AutoPrt().VoucherConfigured(22085));  // no template needed
  EXPECT_EQ(ReportLog(), "InitReport 22085 -> 1\nFreeReport\n");
  // A report without the value interface leaves it to the template.
  EXPECT_TRUE(AutoPrt().VoucherConfigured(22086));
  EXPECT_FALSE(AutoPrt().VoucherConfigured(22087));
  EXPECT_EQ(ReportLog(),
            "InitReport 22085 -> 1\nFreeReport\nInitReport 22086 -> 1\nFreeReport\nInitReport 22087 -> 0\n");
}

TEST_F(ReportTest, WithSettingTwoTheReportIsAskedOnlyWithoutTemplate) {
  WriteConfig("[YYB_]\r\n22086=凭条\r\n[凭条]\r\nSHOW=0\r\n");
  InstallReportModule("22085=values\r\n22086=values\r\n", "2");
  EXPECT_TRUE(AutoPrt().VoucherConfigured(22086));
  EXPECT_EQ(ReportLog(), "");
  EXPECT_TRUE(AutoPrt().VoucherConfigured(22085));
  EXPECT_EQ(ReportLog(), "InitReport 22085 -> 1\nFreeReport\n");
}

TEST_F(ReportTest, WithSettingZeroTheModuleIsNeverLoaded) {
  WriteConfig("[YYB_]\r\n");
  InstallReportModule("22085=values\r\n", "0");
  EXPECT_FALSE(AutoPrt().VoucherConfigured(22085));
  EXPECT_EQ(AutoPrt().InitReportProc(), nullptr);
  EXPECT_FALSE(sys::FileExists(t.dir.File("Trade\\Biz\\c_printdesk.log")));
}

TEST_F(ReportTest, TheEntriesReachTheModule) {
  WriteConfig("[YYB_]\r\n");
  InstallReportModule("15012=values\r\n", "1");
  TAutoPrt& e = AutoPrt();
  ASSERT_NE(e.InitReportProc(), nullptr);
  IReportObject* first = nullptr;
  IReportValues* second = nullptr;
  ASSERT_TRUE(e.InitReportProc()("15012", &first, &second));
  ASSERT_NE(second, nullptr);
  second->SetValue("client_name", "'王五'");
  first->Release();
  second->Release();
  e.PrintReportProc()("15012");
  e.FreeReportProc()();
  EXPECT_EQ(ReportLog(), "InitReport 15012 -> 1\nSetValue client_name='王五'\nPrintReport 15012\nFreeReport\n");
}

TEST_F(ReportTest, AMissingModuleLeavesItToTheTemplate) {
  WriteConfig("[YYB_]\r\n22085=凭条\r\n[凭条]\r\nSHOW=2\r\n");
  t.dir.Write("Trade\\Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\nFASTREPORT_PRINT=1\r\n");
  EXPECT_EQ(AutoPrt().InitReportProc(), nullptr);
  EXPECT_TRUE(AutoPrt().VoucherConfigured(22085));
  EXPECT_FALSE(AutoPrt().VoucherConfigured(22086));
}
