// The system print service over the print system's command-line clients,
// with stand-in clients on PATH that record how they were called.
#include "vouchers/sysprint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "runtime/strings.h"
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
           "  -e) printf 'LQ-1600K\\nOffice\\nPpd\\nFanfold\\n' ;;\n"
           "  -d) echo \"system default destination: Office\" ;;\n"
           "esac\n");
    // Records its arguments one a line, then the job file; refuses the jobs
    // of "Stopped" as lp does and fails without a word for "Mute".
    Script("lp", "for a in \"$@\"; do echo \"$a\"; done > \"" + dir_.Path() + "/lp.args\"\n" +
                     "for a in \"$@\"; do last=\"$a\"; done\ncat \"$last\" > \"" + dir_.Path() + "/lp.job\"\n" +
                     "case \"$3\" in\n"
                     "  Stopped) echo 'lp: Destination \"Stopped\" is not accepting jobs.' >&2; exit 1 ;;\n"
                     "  Mute) exit 3 ;;\n"
                     "esac\n");
    // Office's default media is A4, Ppd's driver marks A4 as its page size,
    // Fanfold's a continuous form, LQ-1600K has no default.
    Script("lpoptions",
           "case \"$2 $3\" in\n"
           "  'Office ') echo \"copies=1 media=iso_a4_210x297mm printer-info='Office A4'\" ;;\n"
           "  'Ppd -l') printf 'Resolution/Output Resolution: *360dpi\\nPageSize/Media Size: Letter *A4\\n' ;;\n"
           "  'Fanfold -l') printf 'PageSize/Media Size: Letter *FanFoldGerman FanFoldUS\\n' ;;\n"
           "  *' -l') printf 'Resolution/Output Resolution: *180dpi\\n' ;;\n"
           "  *) echo 'copies=1 printer-info=\"no media=A3 here\"' ;;\n"
           "esac\n");
    sys::SetEnv("PATH", dir_.Path() + "/bin:" + oldPath_);
  }
  void TearDown() override { sys::SetEnv("PATH", oldPath_); }
  // The script needs its execute bits, or it could not be started by name from PATH.
  void Script(const std::string& name, const std::string& body) {
    std::string path = dir_.Write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
  }
  // The outcome of the read is not checked here, so a record that was never written shows up in
  // the caller's comparison.
  std::string Read(const std::string& name) {
    std::string s;
    sys::ReadFileBytes(dir_.Path() + "/" + name, s);
    return s;
  }
  th::TempDir dir_;
  std::string oldPath_;
};

}  // namespace

// The printers keep the order in which lpstat -e prints them, and the default is the name after
// the colon of the lpstat -d line.
TEST_F(SystemPrintTest, PrintersAndTheDefaultComeFromTheClients) {
  IPrintService& s = SystemPrintService();
  EXPECT_EQ(s.Printers(), (std::vector<std::string>{"LQ-1600K", "Office", "Ppd", "Fanfold"}));
  EXPECT_EQ(s.DefaultPrinter(), "Office");
}

TEST_F(SystemPrintTest, AJobIsHandedToLpAsArgumentsWithItsTextAsUtf8) {
  TPrintJob job;
  job.Printer = "Office";
  job.Title = "柜台; rm -rf x";  // an argument like any other
  // The job's bytes are GBK, but the file lp receives is compared with UTF-8 text below, so the
  // service has to convert them and leave CR, LF and form feed as they are.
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

TEST_F(SystemPrintTest, TheJobFileIsMadeInTheSystemsTemporaryFolder) {
  // The optional keeps an unset TMPDIR apart from an empty one, so it can be put back exactly as
  // it was.
  const std::optional<std::string> old = sys::GetEnv("TMPDIR");
  const std::string folder = dir_.Path() + "/tmp";
  sys::ForceDirectories(folder);
  sys::SetEnv("TMPDIR", folder);
  TPrintJob job;
  job.Printer = "Office";
  job.Bytes = "x";
  std::string error;
  // The result is kept and only asserted after TMPDIR is restored: a failed ASSERT returns from
  // the test at once and would leave the variable set for later tests.
  const bool printed = SystemPrintService().Print(job, error);
  if (old) sys::SetEnv("TMPDIR", *old);
  else sys::UnsetEnv("TMPDIR");
  ASSERT_TRUE(printed) << error;
  std::string args = Read("lp.args");
  // The file name is the argument after the "--" line, so the search skips three characters, the
  // two dashes and the newline, and the next statement cuts at the following newline.
  std::string file = args.substr(args.find("--\n") + 3);
  file = file.substr(0, file.find('\n'));
  EXPECT_TRUE(rt::StartsWith(file, folder + "/rimo-print-")) << file;
  EXPECT_FALSE(sys::FileExists(file));  // gone once lp has it
  EXPECT_EQ(Read("lp.job"), "x");
}

TEST_F(SystemPrintTest, AJobLpRefusesIsRefusedWithWhatLpSaid) {
  const std::pair<const char*, const char*> cases[] = {
      {"Stopped", "lp: Destination \"Stopped\" is not accepting jobs."},
      {"Mute", "lp exited with 3"},
  };
  for (const auto& [printer, reason] : cases) {
    SCOPED_TRACE(printer);
    TPrintJob job;
    job.Printer = printer;
    job.Bytes = "x";
    std::string error;
    EXPECT_FALSE(SystemPrintService().Print(job, error));
    EXPECT_EQ(error, reason);
  }
  std::string out, err;
  // The two output streams are captured apart and keep their final newlines, and the exit code is
  // the return value.
  EXPECT_EQ(RunProgram({"sh", "-c", "echo out; echo err >&2; exit 4"}, &out, &err), 4);
  EXPECT_EQ(out, "out\n");
  EXPECT_EQ(err, "err\n");
}

TEST_F(SystemPrintTest, WithoutTheClientsThereIsNoPrinter) {
  // PATH is replaced, not extended, so clients installed on the machine cannot be found either.
  sys::SetEnv("PATH", dir_.Path() + "/none");
  EXPECT_TRUE(SystemPrintService().Printers().empty());
  EXPECT_EQ(SystemPrintService().DefaultPrinter(), "");
  std::string error;
  TPrintJob job;
  job.Printer = "Office";
  EXPECT_FALSE(SystemPrintService().Print(job, error));
  // A program that cannot be started must also give a nonzero result, or it would pass for one
  // that succeeded.
  EXPECT_NE(RunProgram({"no-such-program-here"}, nullptr), 0);
}

TEST_F(SystemPrintTest, TheDriverChannelPrintsOnThePrintersPaperInItsFontSize) {
  // The expected pitch follows from the font size: cpi is 144 / size and lpi is 72 / size, so size
  // 16 gives 9 and 4.5. Size 0 gives neither option.
  struct Case {
    const char* printer;
    int length, width, fontSize;
    const char* options;  // what follows the orientation
  } cases[] = {
      // Only the length set: the width is the printer's default media's.
      {"Office", 1400, 0, 12, "-o\nmedia=Custom.210x140mm\n-o\ncpi=12\n-o\nlpi=6\n"},
      {"Ppd", 1400, 0, 16, "-o\nmedia=Custom.210x140mm\n-o\ncpi=9\n-o\nlpi=4.5\n"},
      // A continuous form of the driver gives its width too.
      {"Fanfold", 1400, 0, 12, "-o\nmedia=Custom.215.9x140mm\n-o\ncpi=12\n-o\nlpi=6\n"},
      // The settings' tenths of a millimetre.
      {"Office", 1405, 2159, 12, "-o\nmedia=Custom.215.9x140.5mm\n-o\ncpi=12\n-o\nlpi=6\n"},
      // No default media: no size for a side the settings leave at 0.
      {"LQ-1600K", 1400, 0, 0, ""},
      {"LQ-1600K", 1400, 2410, 10, "-o\nmedia=Custom.241x140mm\n-o\ncpi=14.4\n-o\nlpi=7.2\n"},
      {"Office", 0, 0, 24, "-o\ncpi=6\n-o\nlpi=3\n"},
  };
  const std::vector<std::string> printers = SystemPrintService().Printers();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " " + std::to_string(c.fontSize));
    // A new printer for each row keeps the paper and font of one row out of the next.
    TYPrinter p;
    p.SetPrintMode("0");
    // The index is the printer's place in the service's list. A name not in the list would give an
    // index past the end, which the check of CurrentPrinter catches.
    p.SetPrinterIndex(static_cast<int>(std::find(printers.begin(), printers.end(), c.printer) - printers.begin()));
    ASSERT_EQ(p.CurrentPrinter(), c.printer);
    p.PaperLength = c.length;
    p.PaperWidth = c.width;
    p.SetFontSize(c.fontSize);
    p.BeginDoc();
    p.WriteLn("x");
    p.EndDoc();
    std::string args = Read("lp.args");
    std::size_t from = args.find("orientation-requested=3\n"), to = args.find("--\n");
    // Both marks must be found before the arithmetic below, because npos would turn the offsets
    // into meaningless ones.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    from += std::string("orientation-requested=3\n").size();
    EXPECT_EQ(args.substr(from, to - from), c.options);
    EXPECT_EQ(Read("lp.job"), "x\r\n");
  }
}

TEST_F(SystemPrintTest, MediaNamesGiveTheirSizes) {
  // Names give the width first, the result has the length first, in tenths of a millimetre.
  // Custom.612x792 is in points of 1/72 inch: 612 / 72 = 8.5 inches = 215.9 mm, so the width is
  // 2159. A name without two usable sides is unknown as a whole, as w0h792 shows.
  struct Case {
    const char* name;
    bool known;
    int length, width;
  } cases[] = {
      {"A4", true, 2970, 2100},
      {"a4.Transverse", true, 2970, 2100},
      {"Letter", true, 2794, 2159},
      {"iso_a4_210x297mm", true, 2970, 2100},
      {"na_letter_8.5x11in", true, 2794, 2159},
      {"Custom.241x140mm", true, 1400, 2410},
      {"Custom.612x792", true, 2794, 2159},  // points
      {"w612h792", true, 2794, 2159},
      {"Custom.2x3cm", true, 300, 200},
      {"FanFoldGerman", true, 3048, 2159},
      {"FanFoldGermanLegal", true, 3302, 2159},
      {"FanFoldUS", true, 2794, 3778},
      {"na_fanfold-eur_8.5x12in", true, 3048, 2159},
      {"iso_a4", false, 0, 0},
      {"Custom.x140mm", false, 0, 0},
      {"w0h792", false, 0, 0},
      {"Tray1", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new size for each row, so the zeros expected for an unknown name cannot be hidden by the
    // row before.
    TPaperSize size;
    EXPECT_EQ(MediaNameSize(c.name, size), c.known);
    EXPECT_EQ(size.Length, c.length);
    EXPECT_EQ(size.Width, c.width);
  }
}
