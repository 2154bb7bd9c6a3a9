/*
 * Drives the shared TYPrinter through its three channels and checks what comes out: print mode "0"
 * hands one job to the print service, "1" sends bytes to the printer port and "2" writes a file. A
 * test picks the channel, makes its settings, then runs BeginDoc, some writes and EndDoc, and
 * reads the result from the fixture's fakes or from the file. State is 1 while a document is open
 * and 0 otherwise. The later tests call the port functions and the system family check directly.
 */
#include "vouchers/yprinter.h"

#include <algorithm>

#include "forms/application.h"
#include "runtime/exceptions.h"
#include "system/files.h"
#include "voucher_support.h"

using vt::FakePort;
using vt::SameBytes;
using vt::VoucherTest;

namespace {

// Building from numbers allows zero bytes, at which a plain string literal would end: B({27, 74,
// 0, 13}) has four bytes.
std::string B(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST_F(VoucherTest, FileChannelAsksForANameUntilItsFolderExistsAndWritesTheBytes) {
  Application().Title = "柜台";
  std::string folder = t.dir.File("sub/");
  sys::ForceDirectories(folder);
  std::string out = folder + "v.txt";
  // The first answer is a folder, the second lies in a folder that does not exist, and the third
  // can be used, so three prompts are expected, the last two with the error text.
  t.ui.AnswerInput(folder).AnswerInput(t.dir.Path() + "/none/v.txt").AnswerInput(out);
  TYPrinter& p = YPrinter();
  p.SetPrintMode("2");
  p.SetFileName("C:\\HELLO.TXT");
  p.BeginDoc();
  EXPECT_EQ(t.ui.prompts, (std::vector<std::string>{"柜台: 输出到文件:", "柜台: 文件名错误，请重新输入:",
                                                    "柜台: 文件名错误，请重新输入:"}));
  EXPECT_EQ(p.FileName(), out);
  EXPECT_EQ(p.State(), 1);
  p.Write("\x1B@");
  // The leading bytes 27 64 27 14 are cut from the text, while the 27 64 written alone just before
  // stays. The file therefore has one ESC @ in front of "init cut".
  p.WriteLn(B({27, 64, 27, 14}) + "init cut");
  p.WriteLn(vt::Gbk("中文") + "\x0C");
  p.EndDoc();
  EXPECT_TRUE(SameBytes("\x1B@init cut\r\n" + vt::Gbk("中文") + "\x0C\r\n", ReadFile(out)));
  EXPECT_EQ(p.State(), 0);
  // The application object outlives the test, so its title would otherwise appear in the prompts
  // of later tests.
  Application().Title.clear();
}

TEST_F(VoucherTest, FileChannelCancelledIsASilentStop) {
  // An empty answer stands for a cancelled prompt. BeginDoc then throws EAbort, which carries a
  // message but opens no dialog, and no document stays open.
  t.ui.AnswerInput("");
  TYPrinter& p = YPrinter();
  p.SetPrintMode("2");
  try {
    p.BeginDoc();
    FAIL() << "no abort";
  } catch (const rt::EAbort& e) {
    EXPECT_EQ(e.Message(), "用户取消输出！");
  }
  EXPECT_EQ(p.State(), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(VoucherTest, ControlCodesFollowTheTypeCodeOnThePortChannelOnly) {
  // High speed adds 27 68 to the init code of types 1 and 2 but not to that of type 0. The page
  // end code depends on the type alone.
  struct Case {
    const char* code;
    bool highSpeed, initPrint;
    std::string init, pageEnd;
  } cases[] = {
      {"1", false, true, B({27, 36, 64, 27, 107, 27, 53}), B({12, 27, 37, 53})},
      {"1", true, true, B({27, 36, 64, 27, 107, 27, 53, 27, 68}), B({12, 27, 37, 53})},
      {"2", false, false, B({27, 37, 56, 210, 27, 37, 56, 255}), B({27, 37, 53})},
      {"2", true, true, B({27, 37, 56, 210, 27, 37, 56, 255, 27, 68}), B({27, 37, 53})},
      {"0", true, true, B({27, 64, 28, 38}), B({27, 74})},
      {"3", false, false, B({28, 38}), B({27, 74})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.highSpeed ? " fast" : "") + (c.initPrint ? " init" : ""));
    // The printer is shared, so it is released to start each row without the codes of the one
    // before.
    FreeYPrinter();
    TYPrinter& p = YPrinter();
    p.SetPrintMode("1");
    p.SetHighSpeed(c.highSpeed);
    p.SetInitPrint(c.initPrint);
    // A different type is set first, so that the next call is a real change of type in each row.
    p.SetPrinterType(c.code == std::string("0") ? "3" : "0");
    p.SetPrinterType(c.code);
    EXPECT_EQ(p.InitCode(), c.init);
    EXPECT_EQ(p.PageEndCode(), c.pageEnd);
  }
  FreeYPrinter();
  TYPrinter& p = YPrinter();
  p.SetPrintMode("2");
  p.SetPrinterType("1");
  EXPECT_EQ(p.InitCode(), "");
  // Going back to the port does not bring up the code of type 1 chosen before: the init code is
  // still empty.
  p.SetPrintMode("1");
  p.SetPrinterType("7");  // an unknown code leaves the codes
  EXPECT_EQ(p.InitCode(), "");
}

TEST_F(VoucherTest, PageEndFeedOnThePort) {
  // The amount after 27 74 is one byte, so a long feed takes several commands: 255 for each full
  // 256, then the remainder. 300 is 256 + 44 and gives 255 and 44; 512 gives 255, 255 and 0. A
  // feed of zero or less sends just the carriage return.
  const std::pair<int, std::string> cases[] = {
      {0, B({13})},
      {-5, B({13})},
      {44, B({27, 74, 44, 13})},
      {300, B({27, 74, 255, 27, 74, 44, 13})},
      {512, B({27, 74, 255, 27, 74, 255, 27, 74, 0, 13})},
  };
  for (const auto& [feed, sent] : cases) {
    SCOPED_TRACE(feed);
    FreeYPrinter();
    port.written.clear();
    TYPrinter& p = YPrinter();
    p.SetPrintMode("1");
    // With init printing off, BeginDoc sends nothing, so the port holds the page end alone.
    p.SetInitPrint(false);
    p.SetPrinterType("3");
    p.TinyFormFeed = feed;
    p.BeginDoc();
    p.EndPage();
    EXPECT_TRUE(SameBytes(sent, port.written));
    EXPECT_EQ(p.CurrentLine(), 0);
  }
}

TEST_F(VoucherTest, PortDocumentSendsTheInitCodeAndBreaksPagesAfterFortyLines) {
  TYPrinter& p = YPrinter();
  p.SetPrintMode("1");
  p.SetPrinterType("3");
  p.TinyFormFeed = 2;
  p.BeginDoc();
  // BeginDoc sends the init code followed by CR LF.
  EXPECT_TRUE(SameBytes(B({27, 64, 28, 38, 13, 10}), port.written));
  port.written.clear();
  for (int i = 0; i < 40; ++i) p.Write("w");  // Write never moves to the next line
  EXPECT_EQ(p.CurrentLine(), 1);
  for (int i = 1; i <= 39; ++i) p.WriteLn("x");
  EXPECT_EQ(p.CurrentLine(), 40);
  EXPECT_EQ(p.Page(), 1);
  port.written.clear();
  p.WriteLn("y");
  EXPECT_TRUE(SameBytes(B({27, 74, 2, 13}) + "y\r\n", port.written));
  EXPECT_EQ(p.Page(), 2);
  EXPECT_EQ(p.CurrentLine(), 1);
}

TEST_F(VoucherTest, PaperSizeIsRaisedToTheMinimumAndAlternatesWithTheJiggle) {
  print.printers = {"LQ", "Narrow", "Unknown", "Unknown too"};
  print.paper["LQ"] = {2970, 2100};
  print.paper["Narrow"] = {0, 300};
  TYPrinter& p = YPrinter();
  p.Jiggle = true;
  // The length 400 is raised to 500, and the jiggle adds 20 on every other call. The width 0 is
  // filled from the printer's paper, 2100.
  p.SetPaperSize(400, 0);
  int first = p.DevicePaper().PaperLength;
  EXPECT_EQ(p.DevicePaper().PaperWidth, 2100);
  EXPECT_EQ(p.DevicePaper().PaperSize, 256);
  EXPECT_TRUE(p.DevicePaper().LengthSet && p.DevicePaper().WidthSet && p.DevicePaper().SizeSet);
  p.SetPaperSize(400, 0);
  int second = p.DevicePaper().PaperLength;
  p.SetPaperSize(400, 0);
  EXPECT_EQ(p.DevicePaper().PaperLength, first);
  // The test does not say which of the two lengths comes first, just that they are 500 and 520.
  EXPECT_EQ(std::min(first, second), 500);
  EXPECT_EQ(std::max(first, second), 520);

  // No size asked: the device is left alone and the toggle does not move.
  p.SetPaperSize(0, 0);
  // The calls that asked for a size gave first, second and first again, so this one must give the
  // second.
  p.SetPaperSize(400, 0);
  EXPECT_EQ(p.DevicePaper().PaperLength, second);

  // A width of 0 keeps the device's width, raised to 500; without jiggle the
  // length stays.
  p.SetPrinterIndex(1);
  p.Jiggle = false;
  p.SetPaperSize(400, 0);
  EXPECT_EQ(p.DevicePaper().PaperWidth, 500);
  EXPECT_EQ(p.DevicePaper().PaperLength, 500);
  p.SetPaperSize(400, 0);
  EXPECT_EQ(p.DevicePaper().PaperLength, 500);

  // A side neither the settings nor the service tell stays unknown, jiggle or not.
  p.Jiggle = true;
  p.SetPrinterIndex(2);
  // Two rounds cover both positions of the jiggle: an unknown length must not become 20.
  for (int i = 0; i < 2; ++i) {
    p.SetPaperSize(0, 2410);
    EXPECT_EQ(p.DevicePaper().PaperLength, 0);
  }
  p.SetPrinterIndex(3);
  p.SetPaperSize(1400, 0);
  EXPECT_EQ(p.DevicePaper().PaperWidth, 0);
}

TEST_F(VoucherTest, AKeptPaperLengthAlternatesInsteadOfGrowing) {
  print.printers = {"LQ"};
  print.paper["LQ"] = {1000, 2100};
  TYPrinter& p = YPrinter();
  p.Jiggle = true;
  std::vector<int> lengths;
  for (int i = 0; i < 6; ++i) {
    // A length of 0 keeps the printer's 1000. Each call has to start from that length and not from
    // its own last result, or the series would run 1000, 1020, 1040 and on.
    p.SetPaperSize(0, 2100);
    lengths.push_back(p.DevicePaper().PaperLength);
  }
  for (int l : lengths) EXPECT_TRUE(l == 1000 || l == 1020) << l;
  EXPECT_NE(lengths[0], lengths[1]);
  EXPECT_EQ(lengths[0], lengths[2]);
}

TEST_F(VoucherTest, DriverChannelWithoutPrinterShowsTheErrorAndWritesFail) {
  TYPrinter& p = YPrinter();
  p.SetPrintMode("0");
  // The missing printer is reported in a dialog and BeginDoc returns normally. The first write is
  // what throws, and EndDoc then sends no job.
  p.BeginDoc();
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "没有安装打印机驱动程序!");
  EXPECT_EQ(t.ui.Last().caption, "错误");
  EXPECT_EQ(t.ui.Last().flags, MB_ICONHAND);
  EXPECT_THROW(p.WriteLn("x"), rt::Exception);
  p.EndDoc();
  EXPECT_TRUE(print.jobs.empty());
}

TEST_F(VoucherTest, DriverChannelPrintsOneJobOnTheCurrentPrinter) {
  print.printers = {"LQ-1600K", "Office"};
  print.defaultPrinter = "Office";
  TYPrinter& p = YPrinter();
  p.SetPrintMode("0");
  p.SetOrientation(true);
  p.SetFontName("宋体");
  p.SetFontSize(12);
  p.PaperLength = 1400;
  p.PaperWidth = 2410;
  // No index was set, so the current printer is the service's default, found at place 1 of the
  // list.
  EXPECT_EQ(p.PrinterIndex(), 1);
  p.BeginDoc();
  p.Write(vt::Gbk("凭条") + "\r\n ");
  p.WriteLn(B({27, 64, 27, 14}) + "x");
  p.EndDoc();
  ASSERT_EQ(print.jobs.size(), 1u);
  const TPrintJob& job = print.jobs[0];
  EXPECT_EQ(job.Printer, "Office");
  // Write and WriteLn add to the same job, and the bytes 27 64 27 14 are cut here as on the file
  // channel.
  EXPECT_TRUE(SameBytes(vt::Gbk("凭条") + "\r\n x\r\n", job.Bytes));
  EXPECT_TRUE(job.Landscape);
  EXPECT_EQ(job.FontName, "宋体");
  EXPECT_EQ(job.FontSize, 12);
  EXPECT_EQ(job.Paper.PaperSize, 256);
  EXPECT_EQ(job.Paper.PaperWidth, 2410);

  p.SetPrinterIndex(0);
  EXPECT_EQ(p.CurrentPrinter(), "LQ-1600K");
  // An index of -1 goes back to the default printer.
  p.SetPrinterIndex(-1);
  EXPECT_EQ(p.CurrentPrinter(), "Office");
}

// A form feed ends the driver's page: nothing after the last one starts
// another sheet, unless it is text to print.
TEST_F(VoucherTest, DriverChannelJobsEndAtTheirLastFormFeed) {
  // Just blanks, tabs and line ends after the last form feed are dropped. Those between two form
  // feeds stay, as does the whole tail when it holds a letter, and a job without a form feed is
  // left as written.
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\n \x0C\r\n ", "a\r\n \x0C"},
      {"a\x0C\r\n \x0C\t\r\n \r\n", "a\x0C\r\n \x0C"},
      {"a\x0C\r\n b\r\n ", "a\x0C\r\n b\r\n "},
      {"a\r\n ", "a\r\n "},
  };
  print.printers = {"LQ"};
  TYPrinter& p = YPrinter();
  p.SetPrintMode("0");
  for (const auto& [written, job] : cases) {
    SCOPED_TRACE(vt::Escape(written));
    print.jobs.clear();
    p.BeginDoc();
    p.Write(written);
    p.EndDoc();
    ASSERT_EQ(print.jobs.size(), 1u);
    EXPECT_TRUE(SameBytes(job, print.jobs[0].Bytes));
  }
}

TEST_F(VoucherTest, ARefusedJobIsTheDocumentsError) {
  print.printers = {"LQ"};
  print.refusal = "stopped";
  TYPrinter& p = YPrinter();
  p.SetPrintMode("0");
  p.BeginDoc();
  p.WriteLn("a");
  try {
    p.EndDoc();
    FAIL() << "no error";
  } catch (const rt::EAbort&) {
    FAIL() << "a silent stop";
  } catch (const rt::Exception& e) {
    EXPECT_EQ(e.Message(), "I/O error: cannot print on LQ (stopped)");
  }
  // The document counts as closed although the job was refused, so a second EndDoc does not send
  // it again. The fake records refused jobs too, which is why one is expected.
  EXPECT_EQ(p.State(), 0);
  p.EndDoc();  // the job went once
  EXPECT_EQ(print.jobs.size(), 1u);
}

TEST_F(VoucherTest, SettersEndAnOpenDocument) {
  print.printers = {"LQ"};
  TYPrinter& p = YPrinter();
  p.SetPrintMode("0");
  p.BeginDoc();
  p.WriteLn("a");
  // The setter itself ends the document, so the job reaches the service without a call of EndDoc.
  p.SetHighSpeed(true);
  EXPECT_EQ(p.State(), 0);
  EXPECT_EQ(print.jobs.size(), 1u);
  p.SetState(1);  // marking it open opens nothing
  p.SetState(0);
  p.SetFontSize(9);  // the font goes on without ending anything
  EXPECT_EQ(print.jobs.size(), 1u);
}

TEST_F(VoucherTest, PortStatusMessagesAndTheQuestion) {
  // The number in the brackets is the status byte read from the port, as two hex digits.
  const std::pair<std::uint8_t, std::string> cases[] = {
      {0x01, "打印机超时！（01）"},     {0xB9, "打印机超时！（B9）"},     {0x38, "打印机缺纸！（38）"},
      {0x30, "打印机没有联机！（30）"}, {0x08, "打印机没有联机！（08）"}, {0x88, "打印机没有联机！（88）"},
      {0x50, "打印机忙！（50）"},
  };
  for (const auto& [status, message] : cases) {
    SCOPED_TRACE(message);
    t.ui.Clear();
    port.status = status;
    port.reads = 0;
    // The answer No turns the question into an EAbort with the same message, without the retry
    // line.
    t.ui.Answer(IDNO);
    std::uint32_t start = t.clock.Ticks();
    try {
      CheckPortStatus();
      FAIL() << "no abort";
    } catch (const rt::EAbort& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_GE(t.clock.Ticks() - start, 1000u);  // it tried for a second first
    EXPECT_GT(port.reads, 1);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(t.ui.Last().text, message + "\r\n继续重试？");
    EXPECT_EQ(t.ui.Last().caption, "提示");
    EXPECT_EQ(t.ui.Last().flags, MB_YESNO | MB_ICONQUESTION);
  }
}

TEST_F(VoucherTest, PortWriteRetriesAfterYesUntilThePortIsReady) {
  // Not ready for two and a half seconds, then ready.
  struct TimedPort : FakePort {
    // Time is read from the test's own clock. Ready after 2500 ms means that the tries of the
    // first and second second fail and the third succeeds, hence two questions.
    explicit TimedPort(sys::ManualClock& c) : clock(c), readyAt(c.Ticks() + 2500) {}
    std::uint8_t Status() override { return clock.Ticks() >= readyAt ? 0x90 : 0x08; }
    sys::ManualClock& clock;
    std::uint32_t readyAt;
  } timed(t.clock);
  SetPortDevice(&timed);
  t.ui.Answer(IDYES).Answer(IDYES);
  PortWriteChar('A');
  EXPECT_EQ(timed.written, "A");
  EXPECT_EQ(t.ui.dialogs.size(), 2u);  // asked after the first and the second second
  // The slot must not keep pointing at the local port once the test returns, because TearDown
  // releases the voucher objects before it clears the slot.
  SetPortDevice(&port);
}

TEST_F(VoucherTest, ABusyPortIsWaitedForASecondAndThenAskedAbout) {
  // Busy for a while, then ready: no question.
  port.script.assign(50, 0x50);  // busy, acknowledging, selected
  EXPECT_TRUE(CheckPortStatus());
  EXPECT_TRUE(t.ui.dialogs.empty());

  // Stuck busy: asked after the second; Yes tries again.
  port.status = 0x50;
  t.ui.Answer(IDYES);
  std::uint32_t start = t.clock.Ticks();
  // False means that the user chose to go on and the caller has to check again; true means that
  // the port is ready.
  EXPECT_FALSE(CheckPortStatus());
  EXPECT_GE(t.clock.Ticks() - start, 1000u);
  EXPECT_LE(t.clock.Ticks() - start, 1100u);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "打印机忙！（50）\r\n继续重试？");
  EXPECT_TRUE(port.written.empty());
}

TEST_F(VoucherTest, TheNtFamilyIsTheDefault) {
  // SetUp removed the variable, so this sees the default and not the setting of the machine.
  EXPECT_TRUE(IsNtFamily());
  sys::SetEnv("RIMO_OS_FAMILY", "9x");
  EXPECT_FALSE(IsNtFamily());
  sys::SetEnv("RIMO_OS_FAMILY", "NT");
  EXPECT_TRUE(IsNtFamily());
}
