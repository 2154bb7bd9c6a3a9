/*
 * Tests the voucher preview window and what its buttons do with the lines it holds. With preview
 * on, ShowLine and ShowText fill the window; with it off they write to the open document of
 * YPrinter. Print sends the held lines to a file, the print service or the port, for PRINTMODE 2,
 * 0 and 1, and the file button saves them as text. Window and printer are shared by the module, so
 * a test sets up the configuration, the installed printers and the dialog answers before it
 * clicks.
 */
#include "vouchers/mshow.h"

#include <filesystem>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "voucher_support.h"

using vt::Gbk;
using vt::SameBytes;
using vt::VoucherTest;

namespace {

class PreviewTest : public VoucherTest {
 protected:
  // A preview holding two voucher lines; the second has a byte that is no
  // GBK character.
  TfrmShow* Filled() {
    // Preview goes on before the first line: with it off, ShowLine writes to the printer and the
    // window stays empty.
    AutoPrt().SetPreview(true);
    ClearShow();
    ShowLine(Gbk("客户:王五"));
    ShowLine("x\xFF" "y");
    return frmShow();
  }
};

}  // namespace

TEST_F(PreviewTest, TheWindowComesFromItsLayout) {
  TfrmShow* f = frmShow();
  EXPECT_EQ(f->Caption(), "模拟显示");
  EXPECT_EQ(f->BorderStyle, TBorderStyle::bsDialog);
  EXPECT_EQ(f->Position, TPosition::poScreenCenter);
  EXPECT_EQ(f->WindowState, "wsMaximized");
  EXPECT_EQ(f->Owner(), nullptr);
  EXPECT_TRUE(f->rtfShow->ReadOnly);
  EXPECT_FALSE(f->rtfShow->WordWrap);
  EXPECT_EQ(f->rtfShow->Font.Name, "宋体");
  EXPECT_EQ(f->rtfShow->Font.Height, -12);
  EXPECT_EQ(f->btnPrintToFile->Caption(), "文件");
  EXPECT_EQ(f->btnPrint->Caption(), "打印");
  EXPECT_EQ(f->btnCancel->Caption(), "取消");
  EXPECT_TRUE(f->btnCancel->Cancel);
  EXPECT_EQ(f->dlgSave->DefaultExt, "txt");
  EXPECT_EQ(f->dlgSave->FileName, "temp.txt");
  EXPECT_EQ(f->dlgSave->Filter, "文本文件|*.txt");
  EXPECT_EQ(frmShow(), f);  // one window for the module
}

TEST_F(PreviewTest, LinesKeepTheirBytesAndShowAsText) {
  TfrmShow* f = Filled();
  // ShowLine ends its text with CR LF and opens the next line with a blank. Two calls therefore
  // leave three lines: the first without a blank, the second with one, and an open last line that
  // is the blank alone.
  EXPECT_EQ(f->Lines(), (std::vector<std::string>{Gbk("客户:王五"), " x\xFFy", " "}));
  EXPECT_EQ(f->rtfShow->Lines.Count(), 3);
  EXPECT_EQ(f->rtfShow->Lines[0], "客户:王五");
  // ShowText continues the open line and adds no blanks. A lone CR and a lone LF each break the
  // line, so the three lines become five: " a" closes the third, then come "b" and "c".
  ShowText("a\rb\nc");
  EXPECT_EQ(f->Lines().size(), 5u);
  EXPECT_EQ(f->Lines()[2], " a");
  EXPECT_EQ(f->rtfShow->Lines[4], "c");
  f->VoucherName = "S";
  ClearShow();
  EXPECT_TRUE(f->Lines().empty());
  EXPECT_EQ(f->rtfShow->Lines.Count(), 0);
  EXPECT_EQ(f->VoucherName, "");
}

TEST_F(PreviewTest, WithoutPreviewLinesGoToThePrinter) {
  std::string out = t.dir.File("direct.txt");
  t.ui.AnswerInput(out);
  TYPrinter& p = YPrinter();
  p.SetPrintMode("2");
  p.BeginDoc();
  ShowLine(Gbk("王五"));
  EXPECT_TRUE(ShowText("!"));
  p.EndDoc();
  // The blank that ShowLine puts after its CR LF goes to the printer too, so the "!" follows it.
  EXPECT_TRUE(SameBytes(Gbk("王五") + "\r\n !", ReadFile(out)));
  EXPECT_TRUE(frmShow()->Lines().empty());
}

TEST_F(PreviewTest, PrintingFromTheWindowWritesItsLinesToTheFile) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=2\r\n");
  print.printers = {"LQ"};
  TfrmShow* f = Filled();
  std::string out = t.dir.File("printed.txt");
  t.ui.AnswerInput(out);
  f->btnPrint->Click();
  // Printing ends all three held lines with CR LF, also the open last one, which gives the closing
  // line of a single blank.
  EXPECT_TRUE(SameBytes(Gbk("客户:王五") + "\r\n x\xFFy\r\n \r\n", ReadFile(out)));
  EXPECT_EQ(YPrinter().State(), 0);
  EXPECT_EQ(YPrinter().FileName(), out);
}

TEST_F(PreviewTest, CancellingTheFileNameStopsQuietly) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=2\r\n");
  print.printers = {"LQ"};
  TfrmShow* f = Filled();
  t.ui.AnswerInput("");
  f->btnPrint->Click();
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(YPrinter().State(), 0);
}

TEST_F(PreviewTest, OtherErrorsOfTheDocumentAreRaisedAgain) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=2\r\n");
  print.printers = {"LQ"};
  TfrmShow* f = Filled();
  // Linux file systems commonly end a name at 255 bytes, so this create fails for root too, which
  // a missing permission would not ensure.
  t.ui.AnswerInput(t.dir.Path() + "/" + std::string(300, 'n'));  // a name too long to create
  try {
    f->btnPrint->Click();
    FAIL() << "no error";
  } catch (const rt::EAbort&) {
    // EAbort is the quiet end of a cancelled prompt. It has a handler of its own, ahead of the
    // general one, so that a failed create cannot pass for a cancel.
    FAIL() << "a silent stop";
  } catch (const rt::Exception& e) {
    EXPECT_TRUE(rt::StartsWith(e.Message(), "I/O error")) << e.Message();
  }
}

TEST_F(PreviewTest, AJobThePrintServiceRefusesIsRaisedAndThePrinterGoesBack) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=0\r\nPROOFGENERAL=Office\r\n");
  print.printers = {"Laser", "Office"};
  print.refusal = "stopped";
  TfrmShow* f = Filled();
  // Index 0 is Laser. The click moves to Office, the PROOFGENERAL printer, and has to come back
  // here although the job fails.
  YPrinter().SetPrinterIndex(0);
  try {
    f->btnPrint->Click();
    FAIL() << "no error";
  } catch (const rt::Exception& e) {
    EXPECT_EQ(e.Message(), "I/O error: cannot print on Office (stopped)");
  }
  // The test's print service records a job even when it refuses it, which shows where the job was
  // sent.
  ASSERT_EQ(print.jobs.size(), 1u);
  EXPECT_EQ(print.jobs[0].Printer, "Office");
  EXPECT_EQ(YPrinter().CurrentPrinter(), "Laser");
  EXPECT_EQ(YPrinter().State(), 0);
}

TEST_F(PreviewTest, ThePortChannelOnTheNtFamilyAsksToUseTheDriver) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=1\r\n");
  print.printers = {"LQ"};
  TfrmShow* f = Filled();
  const std::string question =
      "WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式,\r您要使用Windows驱动模式打印吗？";
  // No leaves the voucher unprinted: neither a job nor a byte on the port.
  t.ui.Answer(IDNO);
  f->btnPrint->Click();
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, question);
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(print.jobs.empty());
  EXPECT_TRUE(port.written.empty());

  // Yes turns the shared printer to mode 0, and the same lines go out as one job, still with
  // nothing on the port.
  t.ui.Answer(IDYES);
  f->btnPrint->Click();
  EXPECT_EQ(YPrinter().PrintMode(), "0");
  ASSERT_EQ(print.jobs.size(), 1u);
  EXPECT_TRUE(SameBytes(Gbk("客户:王五") + "\r\n x\xFFy\r\n \r\n", print.jobs[0].Bytes));
  EXPECT_TRUE(port.written.empty());
}

TEST_F(PreviewTest, OutsideTheNtFamilyThePortPrintsAndEndsPagesAfterFortyLines) {
  sys::SetEnv("RIMO_OS_FAMILY", "9X");
  WriteConfig("[PRINTER]\r\nPRINTMODE=1\r\n");
  print.printers = {"LQ"};
  AutoPrt().SetPreview(true);
  ClearShow();
  // 44 calls leave 45 lines, counting the open blank one: 39 on the first page, then five more and
  // the blank, so the page end comes twice.
  for (int i = 0; i < 44; ++i) ShowLine("l");
  TYPrinter& p = YPrinter();
  p.SetPrintMode("1");
  // Without the init code the port's bytes begin with the first voucher line.
  p.SetInitPrint(false);
  p.SetPrinterType("1");  // OKI: page end 12 27 37 53
  p.TinyFormFeed = 3;
  frmShow()->btnPrint->Click();
  EXPECT_TRUE(t.ui.dialogs.empty());
  // The four OKI bytes are followed by TinyFormFeed as one raw byte, here 3, and a CR.
  const std::string feed = "\x0C\x1B%5\x03\r";
  std::string expected = "l\r\n";
  for (int i = 1; i < 39; ++i) expected += " l\r\n";  // lines 2 to 39 fill the first page
  expected += feed;
  for (int i = 39; i < 44; ++i) expected += " l\r\n";
  expected += " \r\n" + feed;
  EXPECT_TRUE(SameBytes(expected, port.written));
}

TEST_F(PreviewTest, SavingToAFileWritesTheLines) {
  TfrmShow* f = Filled();
  std::string out = t.dir.File("saves/saved");
  // Two answers are queued, one for each click below: a name without extension, to which the
  // dialog's txt is added, and an empty one, which cancels.
  t.ui.AnswerPath(out).AnswerPath("");
  f->btnPrintToFile->Click();
  const std::string saved = Gbk("客户:王五") + "\r\n x\xFFy\r\n \r\n";
  EXPECT_TRUE(SameBytes(saved, ReadFile(out + ".txt")));
  EXPECT_EQ(f->dlgSave->FileName, out + ".txt");

  // Cancelled: the dialog was asked, and no file is written, not even the
  // one chosen before, though the window holds more now.
  ShowLine("more");
  f->btnPrintToFile->Click();
  EXPECT_EQ(t.ui.prompts.size(), 2u);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(SameBytes(saved, ReadFile(out + ".txt")));
  // Listing the folder also catches a file written under some other name.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir.File("saves")))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"saved.txt"});
}

TEST_F(PreviewTest, CancelClosesTheModalWindow) {
  TfrmShow* f = Filled();
  // The handler plays the operator. It returns mrNone, so the mrCancel below can only come from
  // the button's click.
  t.ui.OnModal("TfrmShow", [](TCustomForm& form) {
    static_cast<TfrmShow&>(form).btnCancel->Click();
    return mrNone;
  });
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(frmShow(), f);  // kept for the next voucher
}

TEST_F(PreviewTest, TheSectionChoosesThePrinterAndFontForItsVoucher) {
  WriteConfig(
      "[PRINTER]\r\nPRINTMODE=0\r\nFontName=黑体\r\nFontSize=10\r\nPROOFNESTED=lq-1600k\r\nPROOFGENERAL=Office\r\n"
      "[NESTED]\r\nPrinterType=1\r\nFontSize=14\r\n[PLAIN]\r\n");
  print.printers = {"Office", "LQ-1600K", "Laser"};
  print.defaultPrinter = "Laser";
  TfrmShow* f = frmShow();
  TYPrinter& p = YPrinter();
  // NESTED has a printer entry of its own, found although the file writes lq-1600k in small
  // letters. Its FontSize 14 wins over the general 10, and the font name its section lacks comes
  // from [PRINTER].
  EXPECT_TRUE(f->SelectVoucherPrinter("NESTED"));
  EXPECT_EQ(p.PrintMode(), "0");
  EXPECT_EQ(p.CurrentPrinter(), "LQ-1600K");
  EXPECT_EQ(p.FontName(), "黑体");
  EXPECT_EQ(p.FontSize(), 14);
  f->RestorePrinter();
  EXPECT_EQ(p.CurrentPrinter(), "Laser");

  // PLAIN sets nothing itself, so the general printer and font size apply.
  EXPECT_TRUE(f->SelectVoucherPrinter("PLAIN"));
  EXPECT_EQ(p.CurrentPrinter(), "Office");
  EXPECT_EQ(p.FontSize(), 10);
  f->RestorePrinter();
  EXPECT_EQ(p.CurrentPrinter(), "Laser");

  // A name that is not installed selects the default printer.
  WriteConfig("[PRINTER]\r\nPRINTMODE=0\r\nPROOFGENERAL=gone\r\n");
  // Starting from Office, index 0, the Laser below has to come from the default printer and not
  // from an unchanged choice.
  p.SetPrinterIndex(0);
  f->SelectVoucherPrinter(" ");
  EXPECT_EQ(p.CurrentPrinter(), "Laser");
  // The rewritten file names no font, so the built-in font and size replace the 黑体 and 10 of the
  // voucher before.
  EXPECT_EQ(p.FontName(), "宋体");
  EXPECT_EQ(p.FontSize(), 12);
}

TEST_F(PreviewTest, WithoutPrintersTheChoiceChangesNothing) {
  WriteConfig("[PRINTER]\r\nPRINTMODE=0\r\nPROOFGENERAL=Office\r\n");
  TYPrinter& p = YPrinter();
  // Mode 2 and size 7 differ from the file's mode 0 and from the default size 12, so any setting
  // taken over would show.
  p.SetPrintMode("2");
  p.SetFontSize(7);
  frmShow()->SelectVoucherPrinter("X");
  frmShow()->RestorePrinter();
  EXPECT_EQ(p.PrintMode(), "2");
  EXPECT_EQ(p.FontSize(), 7);
}
