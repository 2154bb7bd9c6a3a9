/*
 * Takes the voucher text line by line and sends it either to the text printer or to a preview
 * form, as the engine's preview choice says at each call. ShowLine goes through ShowText, and
 * AppendText keeps the bytes in lines_ and mirrors them in the text box. The form's buttons print
 * or save from lines_, not from the box. SelectVoucherPrinter notes the current printer in
 * savedPrinterIndex_, so it has to run before RestorePrinter.
 */
#include "vouchers/mshow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/resources.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/ini.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"
#include "vouchers/prnctrl.h"
#include "vouchers/yprinter.h"

namespace {

TfrmShow* g_show = nullptr;

}  // namespace

TfrmShow* frmShow() {
  if (!g_show) {
    g_show = CreateModuleForm<TfrmShow>(nullptr);
    RegisterVoucherUnload();
  }
  return g_show;
}

void FreeShow() {
  // The pointer is cleared before the form is freed, so code reached from its destructor cannot
  // get the dying form through g_show.
  TfrmShow* f = g_show;
  g_show = nullptr;
  TComponent::Free(f);
}

// Printer errors reach the caller, so a voucher can fail; preview errors do not.
bool ShowText(const std::string& text) {
  if (!AutoPrt().Preview()) {
    YPrinter().Write(text);
    return true;
  }
  try {
    frmShow()->AppendText(text);
  } catch (...) {
    // The preview only shows: what goes wrong here is dropped.
  }
  return true;
}

// The space after the break opens the next line: showing "A" and then "B" leaves the preview lines
// "A", " B" and " ".
void ShowLine(const std::string& text) { ShowText(text + "\r\n "); }

void ClearShow() { frmShow()->Clear(); }

// ---- TfrmShow

TfrmShow::TfrmShow(TComponent* owner) : TForm(owner) {}

void TfrmShow::DeclareLayout(THandlerTable& t) {
  t.Field("pnlButtons", pnlButtons);
  t.Field("btnPrintToFile", btnPrintToFile);
  t.Field("btnPrint", btnPrint);
  t.Field("btnCancel", btnCancel);
  t.Field("rtfShow", rtfShow);
  t.Field("dlgSave", dlgSave);
  t.On("btnPrintToFileClick", this, &TfrmShow::btnPrintToFileClick);
  t.On("btnPrintClick", this, &TfrmShow::btnPrintClick);
  t.On("btnCancelClick", this, &TfrmShow::btnCancelClick);
}

void TfrmShow::AppendText(const std::string& text) {
  if (lines_.empty()) lines_.emplace_back();
  // New text continues the last line, so the box is rebuilt from that line on. CR LF counts as one
  // break just when both bytes come in the same call.
  std::size_t firstChanged = lines_.size() - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines_.emplace_back();
    } else {
      lines_.back() += c;
    }
  }
  // The box shows the changed lines as text.
  rt::TStringList& shown = rtfShow->Lines;
  while (shown.Count() > static_cast<int>(firstChanged)) shown.Delete(shown.Count() - 1);
  // Whole lines are converted, so a GBK character whose two bytes came in separate calls still
  // shows correctly.
  for (std::size_t i = firstChanged; i < lines_.size(); ++i) shown.Add(gbk::ToUtf8(lines_[i]));
}

void TfrmShow::Clear() {
  lines_.clear();
  rtfShow->Lines.Clear();
  VoucherName.clear();
}

bool TfrmShow::SelectVoucherPrinter(const std::string& section) {
  TYPrinter& p = YPrinter();
  std::vector<std::string> printers = PrintService().Printers();
  if (printers.empty()) return true;
  p.SetState(0);
  p.SetPrintMode(AutoPrt().PrnCtrl().PrintMode.substr(0, 1));
  savedPrinterIndex_ = p.PrinterIndex();
  sys::IniFile ini(VoucherConfigPath());
  int printerType = 0;
  if (p.PrintMode() == "0") {
    try {
      p.SetFontName(ini.ReadString("PRINTER", "FontName", "宋体"));
      p.SetFontSize(ini.ReadInteger("PRINTER", "FontSize", 12));
      std::string s = rt::Trim(section);
      if (!s.empty()) {
        // The section's size falls back to the one just set: with 12 under PRINTER and none in the
        // section, it stays 12.
        p.SetFontSize(ini.ReadInteger(s, "FontSize", p.FontSize()));
        printerType = ini.ReadInteger(s, "PrinterType", 0);
      }
    } catch (...) {
      p.SetFontName("宋体");
      p.SetFontSize(12);
      printerType = 0;
    }
  }
  // Outside driver mode "0" printerType is still 0, so PROOFGENERAL is the key read.
  std::string name = ini.ReadString("PRINTER", printerType == 1 ? "PROOFNESTED" : "PROOFGENERAL", "");
  if (!name.empty()) {
    int index = -1;
    for (std::size_t i = 0; i < printers.size(); ++i)
      if (rt::SameText(printers[i], name)) {
        index = static_cast<int>(i);
        break;
      }
    if (index != p.PrinterIndex()) p.SetPrinterIndex(index);
  }
  return true;
}

void TfrmShow::RestorePrinter() {
  TYPrinter& p = YPrinter();
  if (PrintService().Printers().empty()) return;
  if (p.PrinterIndex() != savedPrinterIndex_) p.SetPrinterIndex(savedPrinterIndex_);
}

void TfrmShow::btnPrintClick(TComponent*) {
  SelectVoucherPrinter(VoucherName);
  TYPrinter& p = YPrinter();
  if (IsNtFamily() && p.PrintMode() == "1") {
    int answer = Application().MessageBox(
        "WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式,\r您要使用Windows驱动模式打印吗？", "提示",
        MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    // This changes the printer object alone; the engine's settings keep mode "1".
    p.SetPrintMode("0");
  }
  p.SetFileName("C:\\HELLO.TXT");
  try {
    p.BeginDoc();
  } catch (const std::exception& e) {
    if (std::strcmp(e.what(), "用户取消输出！") == 0) return;
    throw rt::Exception(e.what());
  }
  try {
    p.NewPage();
    for (const std::string& line : lines_) p.WriteLn(line);
    p.EndPage();
    p.EndDoc();
  } catch (...) {
    // A job the print service refused, or a write that failed: the printer
    // goes back before the error is shown.
    RestorePrinter();
    throw;
  }
  RestorePrinter();
}

void TfrmShow::btnPrintToFileClick(TComponent*) {
  if (!dlgSave->Execute()) return;
  const std::string& name = dlgSave->FileName;
  // Binary mode keeps the C library from turning the LF of each CR LF into another CR LF.
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) throw rt::Exception("I/O error: cannot create " + name + " (" + std::strerror(errno) + ")");
  bool ok = true;
  for (const std::string& line : lines_) {
    std::string l = line + "\r\n";
    if (std::fwrite(l.data(), 1, l.size(), f) != l.size()) ok = false;
  }
  // errno is saved first because fclose may change it; fclose can fail itself when it flushes the
  // last bytes, and then its own error is reported.
  int err = errno;
  if (std::fclose(f) != 0) ok = false, err = errno;
  if (!ok) throw rt::Exception("I/O error: cannot write " + name + " (" + std::strerror(err) + ")");
}

void TfrmShow::btnCancelClick(TComponent*) { Close(); }
