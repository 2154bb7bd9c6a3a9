// The system print service over the print system's command-line clients,
// with stand-in clients on PATH that record how they were called.
#include "vouchers/sysprint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "system/env.h"
#include "system/files.h"
#include "test_host.h"
#include "text/gbk.h"

namespace {

class SystemPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = sys::GetEnv("PATH").value_or("");
    Script("lpstat",
           "case \"$1\" in\n"
           "  -e) printf 'LQ-1600K\\nOffice\\n' ;;\n"
           "  -d) echo \"system default destination: Office\" ;;\n"
           "esac\n");
    // Records its arguments one a line, then the job file.
    Script("lp", "for a in \"$@\"; do echo \"$a\"; done > \"" + dir_.Path() + "/lp.args\"\n" +
                     "for a in \"$@\"; do last=\"$a\"; done\ncat \"$last\" > \"" + dir_.Path() + "/lp.job\"\n");
    sys::SetEnv("PATH", dir_.Path() + "/bin:" + oldPath_);
  }
  void TearDown() override { sys::SetEnv("PATH", oldPath_); }
  void Script(const std::string& name, const std::string& body) {
    std::string path = dir_.Write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
  }
  std::string Read(const std::string& name) {
    std::string s;
    sys::ReadFileBytes(dir_.Path() + "/" + name, s);
    return s;
  }
  th::TempDir dir_;
  std::string oldPath_;
};

}  // namespace

TEST_F(SystemPrintTest, PrintersAndTheDefaultComeFromTheClients) {
  IPrintService& s = SystemPrintService();
  EXPECT_EQ(s.Printers(), (std::vector<std::string>{"LQ-1600K", "Office"}));
  EXPECT_EQ(s.DefaultPrinter(), "Office");
}

TEST_F(SystemPrintTest, AJobIsHandedToLpAsArgumentsWithItsTextAsUtf8) {
  TPrintJob job;
  job.Printer = "Office";
  job.Title = "柜台; rm -rf x";  // an argument like any other
  job.Bytes = gbk::FromUtf8("凭条\r\n 客户") + "\x0C";
  job.Landscape = true;
  job.Paper.PaperSize = 256;
  job.Paper.PaperLength = 1400;
  job.Paper.PaperWidth = 2410;
  std::string error;
  ASSERT_TRUE(SystemPrintService().Print(job, error)) << error;
  std::string args = Read("lp.args");
  EXPECT_EQ(args.substr(0, args.find("--")),
            "-s\n-d\nOffice\n-t\n柜台; rm -rf x\n-o\norientation-requested=4\n-o\nmedia=Custom.241x140mm\n");
  EXPECT_EQ(Read("lp.job"), "凭条\r\n 客户\x0C");
}

TEST_F(SystemPrintTest, WithoutTheClientsThereIsNoPrinter) {
  sys::SetEnv("PATH", dir_.Path() + "/none");
  EXPECT_TRUE(SystemPrintService().Printers().empty());
  EXPECT_EQ(SystemPrintService().DefaultPrinter(), "");
  std::string error;
  TPrintJob job;
  job.Printer = "Office";
  EXPECT_FALSE(SystemPrintService().Print(job, error));
  EXPECT_NE(RunProgram({"no-such-program-here"}, nullptr), 0);
}
