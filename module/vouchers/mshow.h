#pragma once
// The voucher preview window TfrmShow, and the line output the voucher engine
// uses for every voucher line: into the text printer, or into this window when
// the engine's preview choice is on. The window keeps its lines as the GBK
// bytes it was given, so that printing from it sends what printing directly
// would; its text box shows them as text.
#include <string>
#include <vector>

#include "forms/form.h"

class TButton;
class TPanel;
class TRichEdit;
class TSaveDialog;

class TfrmShow : public TForm {
 public:
  explicit TfrmShow(TComponent* owner);
  const char* ClassName() const override { return "TfrmShow"; }
  void DeclareLayout(THandlerTable& t) override;

  // Chooses the printer and font of a voucher section for the driver channel;
  // always true.
  bool SelectVoucherPrinter(const std::string& section);
  // Selects again the printer that SelectVoucherPrinter found.
  void RestorePrinter();

  void btnPrintToFileClick(TComponent* sender);
  void btnPrintClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);

  // GBK text appended to the last line; line breaks in it start new lines.
  void AppendText(const std::string& gbkText);
  void Clear();
  // The lines, GBK.
  const std::vector<std::string>& Lines() const { return lines_; }

  std::string VoucherName;  // the section of the voucher shown

  TPanel* pnlButtons = nullptr;
  TButton* btnPrintToFile = nullptr;
  TButton* btnPrint = nullptr;
  TButton* btnCancel = nullptr;
  TRichEdit* rtfShow = nullptr;
  TSaveDialog* dlgSave = nullptr;

 private:
  std::vector<std::string> lines_;
  int savedPrinterIndex_ = -1;
};

// The module's preview window, made on first use.
TfrmShow* frmShow();
// Frees it; the next frmShow() makes a new one.
void FreeShow();

// Text (GBK) to the printer, or to the preview window when the preview choice
// is on; always true.
bool ShowText(const std::string& text);
// ShowText of the text, CR LF and one space.
void ShowLine(const std::string& text);
// Empties the preview window and its voucher name.
void ClearShow();
