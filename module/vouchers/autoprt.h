#pragma once
// TAutoPrt: the voucher engine. It holds the named values of the voucher being
// printed, reads the voucher configuration file "Trade\uservouc.ini" under the
// host folder, decides for a business number whether and how a voucher is
// printed, expands the templates of a voucher section into lines and sends
// them to the text printer or the preview window (ShowLine). It also drives the
// optional report module (printdesk.h).
//
// Inside, the engine works on GBK bytes: templates are read as GBK, values are
// turned into GBK when they are set, "#DDD" gives that raw byte, and every
// width, cut and character test counts GBK bytes. The value setters and
// readers take and give UTF-8 texts; templates, line texts and the field
// names and values handed to FormatLine and FormatField are GBK.
//
// Template language (one line "Ln" of a section):
//   #DDD     the byte DDD (three decimal digits, modulo 256)
//   ##       "#" (a "#" not followed by three digits is itself)
//   &&       "&"
//   &name(type,width,decimals)   a field: the value of that name formatted by
//            type B C S D N F I Z, or -B -C -S -D -N -F -I -Z (left-aligned;
//            -C and -S wrap a long value onto continuation lines; the
//            value itself stays whole for the rest of the voucher)
//
// Wrapping is kept per field of a template line, by the field's place on the
// line: two fields of one name (a counterfoil and a client copy side by side)
// each print the whole value. The lines right after a template line that
// repeat it (ignoring case) go on with its fields as its continuation lines
// do: a value wrapped there prints its next part, a -C or -S field printed to
// its end gives blanks.
//
// Every voucher has a value, format and line table of its own: PrintVoucher
// starts them afresh (the value table is filled for each voucher by its data).
#include <map>
#include <string>
#include <vector>

#include "system/dynlib.h"
#include "system/ini.h"
#include "vouchers/printdesk.h"
#include "vouchers/prnctrl.h"

// One loaded voucher section.
struct TVoucFmt {
  std::string Name;
  std::string Init;
  std::string End;  // a form feed when DefaultEnd, else empty
  std::string CR;
  bool DefaultInit = true, DefaultEnd = true, DefaultCR = true;
  int FirstLine = 1, LastLine = 0, Left = 0, Top = 0;
};

// One template line.
struct TVoucData {
  std::string Template;  // GBK
  std::string Text;      // the formatted text, GBK
  bool Added = false;    // a continuation line inserted while formatting
};

class TAutoPrt {
 public:
  static constexpr int kMaxValues = 500;
  static constexpr int kMaxFormats = 500;
  static constexpr int kMaxLines = 500;
  // The widest field and left margin a template may ask for; a wider one is a
  // template error (DefaultTop is bounded by kMaxLines the same way). What
  // makes a field wide is its width, the count of characters of an "I" field
  // (whose width says where they start) and the decimals of an "F" field.
  static constexpr int kMaxColumns = 1000;

  TAutoPrt();
  ~TAutoPrt();
  TAutoPrt(const TAutoPrt&) = delete;
  TAutoPrt& operator=(const TAutoPrt&) = delete;

  // Values (UTF-8 names and texts).
  void SetValue(const std::string& name, const std::string& value);
  // Text is left as it was when no value has the name.
  void GetValue(const std::string& name, std::string& text) const;
  // An empty name empties the table; another name empties that value.
  void ClearValue(const std::string& name);
  int ValueCount() const { return static_cast<int>(values_.size()); }
  std::string ValueName(int index) const;
  std::string ValueText(int index) const;
  void SetValueText(int index, const std::string& value);

  // Whether the business number prints a voucher; sets the preview choice
  // (asking the operator when the section says so) and the print-mode character.
  bool VoucherConfigured(int bizNo);
  bool GetVoucherSection(int bizNo, std::string& section) const;
  // Loads, formats and outputs one voucher section.
  void PrintVoucher(const std::string& section);

  // The steps of PrintVoucher.
  int LoadFormat(const std::string& section);
  void FormatLines(int k);
  void FormatLine(const std::string& tmpl, int k, int i, std::string& text);
  // One field on its own: a -C or -S value that does not fit reports it, and
  // no wrap state is kept.
  void FormatField(const std::string& name, const std::string& type, const std::string& widthText,
                   const std::string& decimalsText, bool& fits, std::string& text);
  void RemoveContinuationLines(int k);

  // The report module's entries, loading it when the report setting asks for
  // it; null when unavailable.
  InitReportFn InitReportProc();
  PrintReportFn PrintReportProc();
  FreeReportFn FreeReportProc();

  bool Preview() const { return preview_; }
  void SetPreview(bool on) { preview_ = on; }
  // The first character of PRINTMODE, set when a voucher section is found.
  char PrintModeChar() const { return printMode_; }
  // The first character of [SUB_PUBLIC] FASTREPORT_PRINT of qdtrade20.ini.
  char ReportSetting() const { return report_; }
  TPrnCtrl& PrnCtrl() { return prnCtrl_; }
  const sys::IniFile& Config() const { return ini_; }

  int FormatCount() const { return static_cast<int>(formats_.size()); }
  const TVoucFmt& Format(int k) const { return formats_.at(k - 1); }
  const TVoucData& Line(int i) const { return lines_.at(i); }

 private:
  // The wrap state of one field of a template line, shared by its
  // continuation lines and the lines right after it that repeat it.
  struct TFieldWrap {
    std::string Rest;    // GBK: what is left of the value to print
    bool Ended = false;  // a -C or -S field printed to its end
  };

  int FindValue(const std::string& gbkName) const;
  // FormatField for the field at `place` on the line being formatted (its
  // wrap state), or on its own (place -1).
  void FormatFieldAt(int place, const std::string& name, const std::string& type, const std::string& widthText,
                     const std::string& decimalsText, bool& fits, std::string& text);
  void ReportTemplateError(const std::string& gbkTemplate);
  void* ReportEntry(void*& slot, const char* name);
  bool AskReport(int bizNo);

  struct TValue {
    std::string Name, Text;  // GBK
  };
  std::vector<TValue> values_;
  std::vector<TVoucFmt> formats_;
  std::vector<TVoucData> lines_;  // numbered from 1
  // The wrap state of the fields of the template line being formatted, by
  // their place on the line (0 the first field); only -C and -S fields have one.
  std::map<int, TFieldWrap> wraps_;
  int lastCount_ = 0;             // lines of the section loaded last
  bool boundShown_ = false;

  TPrnCtrl prnCtrl_;
  sys::IniFile ini_;
  char printMode_ = '\0';
  bool preview_ = false;
  char report_ = '0';

  sys::DynLib reportLib_;
  void* initReport_ = nullptr;
  void* printReport_ = nullptr;
  void* freeReport_ = nullptr;
};

// The module's engine, made on first use.
TAutoPrt& AutoPrt();
void FreeAutoPrt();

// Continuation lines: the labels and bar cells of a template blanked (GBK).
void BlankBarFields(const std::string& tmpl, std::string& text);
// As many blanks as the text has bytes.
void SpacesOfLength(const std::string& text, std::string& spaces);

// Frees the voucher objects as the module goes: the engine, then the preview
// window, then the text printer. Their makers arrange for this to run when the
// module is unloaded.
void FreeVoucherObjects();
void RegisterVoucherUnload();
