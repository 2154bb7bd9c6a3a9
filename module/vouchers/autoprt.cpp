#include "vouchers/autoprt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "forms/application.h"
#include "frame/utils.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "text/gbk.h"
#include "vouchers/mshow.h"
#include "vouchers/yprinter.h"

namespace {

TAutoPrt* g_engine = nullptr;

constexpr int kPartLength = 30;  // a field's name, type, width and decimals keep at most this

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }
int Len(const std::string& s) { return static_cast<int>(s.size()); }

// Right-aligned in at least w columns.
std::string AlignRight(const std::string& s, int w) { return Blanks(w - Len(s)) + s; }
// Left-aligned in at least w columns.
std::string AlignLeft(const std::string& s, int w) { return s + Blanks(w - Len(s)); }
// At most w bytes; a double-byte character that would straddle the end is
// replaced by a blank, so that a cut text has exactly w bytes.
std::string CutTo(const std::string& s, int w) {
  if (w <= 0) return std::string();
  if (Len(s) <= w) return s;
  std::size_t n = gbk::CutLength(s, static_cast<std::size_t>(w));
  return s.substr(0, n) + Blanks(w - static_cast<int>(n));
}

// Does a character start at byte i of s (scanning from the start)?
bool AtBoundary(const std::string& s, std::size_t i) {
  std::size_t k = 0;
  while (k < i) k += (gbk::IsLeadByte(static_cast<unsigned char>(s[k])) && k + 1 < s.size()) ? 2 : 1;
  return k == i;
}

// Bytes [start, start + count) of s; a half character at either end becomes a blank.
std::string CopyBytes(const std::string& s, int start, int count) {
  if (count <= 0 || start >= Len(s)) return std::string();
  std::size_t b = static_cast<std::size_t>(start);
  std::size_t e = std::min(s.size(), b + static_cast<std::size_t>(count));
  std::string out = s.substr(b, e - b);
  if (!AtBoundary(s, b)) out.front() = ' ';
  if (e < s.size() && !AtBoundary(s, e)) out.back() = ' ';
  return out;
}

// Compares two GBK texts without regard to the case of their single-byte letters.
bool SameGbkText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (gbk::IsLeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (std::tolower(x) != std::tolower(y)) {
      return false;
    }
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field's type: left-aligned ("-" first) and its kind letter, upper case.
struct TFieldType {
  bool Left = false;
  char Kind = '\0';
};
TFieldType ParseType(const std::string& type) {
  auto upper = [&](std::size_t i) {
    return i < type.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(type[i]))) : '\0';
  };
  TFieldType t;
  t.Left = upper(0) == '-';
  t.Kind = t.Left ? upper(1) : upper(0);
  return t;
}

// The formats of fixed-point numbers with d decimals ("0", "0.00", ...).
std::string FixedPattern(int d) {
  if (d < 0) d = 0;
  if (d > 18) d = 18;
  return d == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(d), '0');
}

}  // namespace

// ---- the module's objects

TAutoPrt& AutoPrt() {
  if (!g_engine) {
    g_engine = new TAutoPrt();
    RegisterVoucherUnload();
  }
  return *g_engine;
}

void FreeAutoPrt() {
  TAutoPrt* e = g_engine;
  g_engine = nullptr;
  delete e;
}

void FreeVoucherObjects() {
  FreeAutoPrt();
  FreeShow();
  FreeYPrinter();
}

void RegisterVoucherUnload() {
  // Made after the application and the screen, so that it goes before them.
  Application();
  Screen();
  struct TUnload {
    ~TUnload() { FreeVoucherObjects(); }
  };
  static TUnload unload;
}

// ---- TAutoPrt

TAutoPrt::TAutoPrt() : ini_(VoucherConfigPath()) {
  lines_.resize(kMaxLines + 1);
  sys::IniFile qd(sys::JoinPath(sys::HostFolder(), "Trade\\Data\\qdtrade20.ini"));
  std::string r = qd.ReadString("SUB_PUBLIC", "FASTREPORT_PRINT", "0");
  report_ = r.empty() ? '\0' : r[0];
}

TAutoPrt::~TAutoPrt() = default;

int TAutoPrt::FindValue(const std::string& gbkName) const {
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (values_[i].Name == gbkName) return static_cast<int>(i);
  return -1;
}

void TAutoPrt::SetValue(const std::string& name, const std::string& value) {
  std::string n = gbk::FromUtf8(rt::Trim(name));
  int i = FindValue(n);
  if (i >= 0) values_[i].Text = gbk::FromUtf8(value);
  else if (ValueCount() < kMaxValues) values_.push_back({n, gbk::FromUtf8(value)});
}

void TAutoPrt::GetValue(const std::string& name, std::string& text) const {
  int i = FindValue(gbk::FromUtf8(name));
  if (i >= 0) text = gbk::ToUtf8(values_[i].Text);
}

void TAutoPrt::ClearValue(const std::string& name) {
  if (name.empty()) {
    values_.clear();
    return;
  }
  int i = FindValue(gbk::FromUtf8(name));
  if (i >= 0) values_[i].Text.clear();
}

std::string TAutoPrt::ValueName(int index) const { return gbk::ToUtf8(values_.at(index).Name); }
std::string TAutoPrt::ValueText(int index) const { return gbk::ToUtf8(values_.at(index).Text); }
void TAutoPrt::SetValueText(int index, const std::string& value) { values_.at(index).Text = gbk::FromUtf8(value); }

// ---- which voucher

bool TAutoPrt::AskReport(int bizNo) {
  auto init = InitReportProc();
  if (!init) return false;
  IReportObject* first = nullptr;
  IReportValues* second = nullptr;
  std::string no = rt::IntToStr(bizNo);
  if (!init(no.c_str(), &first, &second)) return false;
  bool result = second != nullptr;
  if (first) first->Release();
  if (second) second->Release();
  if (auto fr = FreeReportProc()) fr();
  return result;
}

bool TAutoPrt::VoucherConfigured(int bizNo) {
  bool result = false;
  if (report_ == '1') result = AskReport(bizNo);
  if (!result) {
    std::string section = ini_.ReadString("YYB_", rt::IntToStr(bizNo), "0");
    if (section != "0") {
      result = true;
      std::string show = ini_.ReadString(section, "SHOW", "1");
      if (show == "1") preview_ = MsgBox("需要模拟显示吗？", "确认", MB_YESNO | MB_ICONQUESTION) == IDYES;
      else if (show == "0") preview_ = false;
      else if (show == "2") preview_ = true;
      else if (show == "3") result = false;
      const std::string& mode = prnCtrl_.PrintMode;
      printMode_ = mode.empty() ? '\0' : mode[0];
    } else if (report_ == '2') {
      result = AskReport(bizNo);
    }
  }
  return result;
}

bool TAutoPrt::GetVoucherSection(int bizNo, std::string& section) const {
  section = ini_.ReadString("YYB_", rt::IntToStr(bizNo), "");
  return !section.empty();
}

// ---- printing a section

void TAutoPrt::PrintVoucher(const std::string& section) {
  if (preview_) frmShow()->VoucherName = section;
  // The tables belong to this voucher.
  formats_.clear();
  lastCount_ = 0;
  int k = LoadFormat(section);
  FormatLines(k);
  if (k < 1) return;
  const TVoucFmt& f = formats_[k - 1];
  for (int i = 0; i < f.Top + 1; ++i) ShowLine("");
  const std::string margin = Blanks(f.Left);
  for (int i = f.FirstLine; i <= f.LastLine; ++i) ShowLine(margin + lines_[i].Text);
  if (f.DefaultEnd) ShowLine(margin + f.End);
  RemoveContinuationLines(k);
}

int TAutoPrt::LoadFormat(const std::string& section) {
  std::string s = rt::Trim(section);
  if (FormatCount() >= kMaxFormats) return 0;
  int n = ini_.ReadInteger(s, "count", 0);
  if (n + lastCount_ >= kMaxLines) return 0;
  lastCount_ = n;
  TVoucFmt f;
  f.Name = s;
  f.FirstLine = 1;
  f.LastLine = n < 0 ? 0 : n;
  f.DefaultInit = ini_.ReadBool(s, "DefaultInit", true);
  f.DefaultEnd = ini_.ReadBool(s, "DefaultEnd", true);
  f.DefaultCR = ini_.ReadBool(s, "DefaultCR", true);
  f.Top = ini_.ReadInteger(s, "DefaultTop", 0);
  f.Left = ini_.ReadInteger(s, "DefaultLeft", 0);
  // Margins no paper holds would print lines without end: the widest there is.
  if (f.Top > kMaxLines) {
    ReportTemplateError("DefaultTop=" + rt::IntToStr(f.Top));
    f.Top = kMaxLines;
  }
  if (f.Left > kMaxColumns) {
    ReportTemplateError("DefaultLeft=" + rt::IntToStr(f.Left));
    f.Left = kMaxColumns;
  }
  f.End = f.DefaultEnd ? std::string("\x0C") : std::string();
  formats_.push_back(f);
  lines_.assign(kMaxLines + 1, TVoucData());
  for (int j = 1; j <= f.LastLine; ++j)
    lines_[j].Template = gbk::FromUtf8(ini_.ReadString(s, "L" + rt::IntToStr(j), ""));
  return FormatCount();
}

void TAutoPrt::FormatLines(int k) {
  if (k < 1 || k > FormatCount()) return;
  wraps_.clear();
  boundShown_ = false;
  for (int i = formats_[k - 1].FirstLine; i <= formats_[k - 1].LastLine; ++i) {
    std::string tmpl = lines_[i].Template;
    std::string text;
    FormatLine(tmpl, k, i, text);
    lines_[i].Text = text;
  }
  // The wrapped copies belong to the lines just formatted.
  wraps_.clear();
}

void TAutoPrt::ReportTemplateError(const std::string& t) {
  Application().MessageDlg("凭条配置格式错误：\r\n" + gbk::ToUtf8(t), TMsgDlgType::mtWarning, mbOK);
}

void TAutoPrt::FormatLine(const std::string& tmpl, int k, int i, std::string& text) {
  TVoucFmt& f = formats_.at(k - 1);
  std::string t = rt::Trim(tmpl);
  const bool added = lines_.at(i).Added;
  // A line right after one with the same template goes on with its fields.
  const bool repeated =
      !added && i > f.FirstLine && SameGbkText(lines_.at(i - 1).Template, lines_.at(i).Template);
  // Wrapping works on copies of the values that belong to one template line,
  // its continuation lines and the lines that repeat it: the table keeps
  // every value whole for the rest of the voucher.
  if (!added && !repeated) wraps_.clear();
  if (added) BlankBarFields(t, t);
  bool allFit = true;
  text.clear();
  try {
    std::size_t p = 0;
    const std::size_t n = t.size();
    int place = 0;  // of the next field on the line
    while (p < n) {
      char c = t[p];
      if (c == '#') {
        if (p + 3 < n && IsDigit(t[p + 1]) && IsDigit(t[p + 2]) && IsDigit(t[p + 3])) {
          int code = (t[p + 1] - '0') * 100 + (t[p + 2] - '0') * 10 + (t[p + 3] - '0');
          text += static_cast<char>(code % 256);
          p += 4;
        } else {
          text += '#';
          p += (p + 1 < n && t[p + 1] == '#') ? 2 : 1;
        }
      } else if (c == '&' && p + 1 < n && t[p + 1] == '&') {
        text += '&';
        p += 2;
      } else if (c == '&') {
        std::size_t close = t.find(')', p + 1);
        std::string spec = t.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
        p = close == std::string::npos ? n : close + 1;
        std::string parts[4];
        int part = 0;
        for (char ch : spec) {
          if (ch == '(' || ch == ',') ++part;
          else if (part < 4) parts[part] += ch;
        }
        for (std::string& s : parts) s = rt::Trim(s.substr(0, gbk::CutLength(s, kPartLength)));
        bool fits = true;
        std::string field;
        const int at = place++;
        auto state = wraps_.find(at);
        const bool wrapping = state != wraps_.end() && !state->second.Ended;
        const bool ended = state != wraps_.end() && state->second.Ended;
        if ((added && !wrapping) || (repeated && ended)) {
          // Blanks of the field's width (an "I" field is as wide as its count).
          const std::string& width = ParseType(parts[1]).Kind == 'I' ? parts[3] : parts[2];
          FormatFieldAt(-1, "space", "-S", width, parts[3], fits, field);
        } else {
          FormatFieldAt(at, parts[0], parts[1], parts[2], parts[3], fits, field);
        }
        text += field;
        if (!fits) allFit = false;
      } else {
        text += c;
        ++p;
      }
    }
  } catch (...) {
    ReportTemplateError(t);
  }
  if (allFit) return;
  // The line after this one repeats the template: it prints the rest itself.
  if (i < f.LastLine && SameGbkText(lines_[i + 1].Template, lines_[i].Template)) return;
  if (f.LastLine >= kMaxLines) {
    // No room for another continuation line: the rest of the value is not printed.
    if (!boundShown_) ReportTemplateError(t);
    boundShown_ = true;
    return;
  }
  TVoucData copy = lines_[i];
  copy.Text = text;
  copy.Added = true;
  lines_.insert(lines_.begin() + i + 1, copy);
  lines_.pop_back();
  ++f.LastLine;
}

void TAutoPrt::FormatField(const std::string& name, const std::string& type, const std::string& widthText,
                           const std::string& decimalsText, bool& fits, std::string& text) {
  FormatFieldAt(-1, name, type, widthText, decimalsText, fits, text);
}

void TAutoPrt::FormatFieldAt(int place, const std::string& name, const std::string& type,
                             const std::string& widthText, const std::string& decimalsText, bool& fits,
                             std::string& text) {
  fits = true;
  text.clear();
  const int w = rt::StrToIntDef(widthText, 0);
  const int d = rt::StrToIntDef(decimalsText, 0);
  const std::string key = rt::Trim(name);
  const int index = FindValue(key);
  if (index < 0) return;
  const TFieldType ft = ParseType(type);
  const bool left = ft.Left;
  const char kind = ft.Kind;
  // Only what widens the output is bounded: the start of an "I" field and
  // the decimals of the types that ignore them widen nothing.
  const int columns = kind == 'I' ? d : (kind == 'F' ? std::max(w, d) : w);
  if (kind != '\0' && std::strchr("BCDFINSZ", kind) && columns > kMaxColumns)
    throw rt::Exception("field wider than the paper");
  // What is left of a value this field wrapped on an earlier line, else the value.
  TFieldWrap* wrap = nullptr;
  if (place >= 0) {
    auto state = wraps_.find(place);
    if (state != wraps_.end()) wrap = &state->second;
  }
  const std::string v = wrap && !wrap->Ended ? wrap->Rest : values_[index].Text;
  // Keeps this field's wrap state, when it has a place on a line.
  auto keep = [&](const std::string& rest) {
    if (place < 0) return;
    TFieldWrap& state = wraps_[place];
    state.Rest = rest;
    state.Ended = rest.empty();
  };
  auto align = [&](const std::string& s, int width) { return left ? AlignLeft(s, width) : AlignRight(s, width); };
  bool textType = false;
  switch (kind) {
    case 'B':
      text = align(CutTo(gbk::FromUtf8(AmountToCapital(rt::StrToFloat(v))), w), w);
      break;
    case 'D':
    case 'N':
      text = align(rt::IntToStr(rt::StrToIntDef(v, 0)), w);
      break;
    case 'F':
      text = align(rt::FormatFloat(FixedPattern(d), rt::StrToFloatDef(v, 0)), w);
      break;
    case 'I':
      text = align(CutTo(rt::Trim(CopyBytes(v, (w < 1 ? 1 : w) - 1, d)), d), d);
      break;
    case 'Z':
      text = gbk::FromUtf8(left ? PadRightChar(gbk::ToUtf8(rt::Trim(v)), '0', w)
                                : PadLeftChar(gbk::ToUtf8(rt::Trim(v)), '0', w));
      // A cut inside a double-byte character is made up with a blank, so
      // that the columns after the field stay where they are.
      if (Len(text) < w) text += Blanks(w - Len(text));
      break;
    case 'C':
    case 'S':
      textType = true;
      if (!left) {
        text = AlignRight(rt::Trim(v), w);
        break;
      }
      {
        // The wrapping rule: what does not fit goes onto a continuation line.
        std::string s = rt::Trim(v);
        if (Len(s) <= w) {
          // Printed to its end: later lines of its template give it blanks.
          text = AlignLeft(s, w);
          keep(std::string());
          break;
        }
        std::size_t cut = w > 0 ? gbk::CutLength(s, static_cast<std::size_t>(w)) : 0;
        // Always forward: at least one character per line, even when the
        // width holds none.
        if (cut == 0) cut = (gbk::IsLeadByte(static_cast<unsigned char>(s[0])) && s.size() > 1) ? 2 : 1;
        text = AlignLeft(s.substr(0, cut), w);
        keep(s.substr(cut));
        if (cut < s.size()) fits = false;
      }
      break;
    default:
      break;
  }
  if (textType && Len(text) == w) {
    int run = 0;
    for (auto it = text.rbegin(); it != text.rend() && static_cast<unsigned char>(*it) > 128; ++it) ++run;
    if (run % 2 == 1) text.back() = ' ';
  }
}

void TAutoPrt::RemoveContinuationLines(int k) {
  if (k < 1 || k > FormatCount()) return;
  TVoucFmt& f = formats_[k - 1];
  int removed = 0;
  for (int i = f.LastLine; i >= f.FirstLine; --i) {
    if (!lines_[i].Added) continue;
    lines_.erase(lines_.begin() + i);
    lines_.emplace_back();
    ++removed;
  }
  f.LastLine -= removed;
}

// ---- the report module

void* TAutoPrt::ReportEntry(void*& slot, const char* name) {
  if (!slot && (report_ == '1' || report_ == '2')) {
    if (!reportLib_.Loaded()) reportLib_.Load(sys::JoinPath(sys::HostFolder(), "Trade\\Biz\\c_printdesk.dll"));
    if (reportLib_.Loaded()) slot = reportLib_.Symbol(name);
  }
  return slot;
}

InitReportFn TAutoPrt::InitReportProc() {
  return reinterpret_cast<InitReportFn>(ReportEntry(initReport_, "InitReport"));
}

PrintReportFn TAutoPrt::PrintReportProc() {
  return reinterpret_cast<PrintReportFn>(ReportEntry(printReport_, "PrintReport"));
}

FreeReportFn TAutoPrt::FreeReportProc() {
  return reinterpret_cast<FreeReportFn>(ReportEntry(freeReport_, "FreeReport"));
}

// ---- continuation lines

void SpacesOfLength(const std::string& text, std::string& spaces) { spaces.assign(text.size(), ' '); }

void BlankBarFields(const std::string& tmpl, std::string& text) {
  // The template as characters: each one or two GBK bytes.
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < tmpl.size();) {
    std::size_t n = (gbk::IsLeadByte(static_cast<unsigned char>(tmpl[i])) && i + 1 < tmpl.size()) ? 2 : 1;
    chars.push_back(tmpl.substr(i, n));
    i += n;
  }
  const int count = static_cast<int>(chars.size());
  // Ranges of characters [first, first + length) to blank, in their own place.
  std::vector<std::pair<int, int>> ranges;
  const std::string bar1 = gbk::FromUtf8("┃"), bar2 = gbk::FromUtf8("│");
  // Bars are looked for among the characters: the trail byte of one character
  // and the lead byte of the next may spell a bar's bytes.
  if (std::any_of(chars.begin(), chars.end(), [&](const std::string& c) { return c == bar1 || c == bar2; })) {
    // Bar mode: a cell between two bars without a field is a label.
    int previous = -1;
    bool pending = false;
    for (int j = 0; j < count; ++j) {
      if (chars[j] == bar1 || chars[j] == bar2) {
        if (previous >= 0 && pending && j - previous - 1 > 0) ranges.emplace_back(previous + 1, j - previous - 1);
        previous = j;
        pending = true;
      } else if (chars[j] == "&") {
        pending = false;
      }
    }
  } else {
    // The label before each field: from the character after the one that
    // follows the previous field's ")" (from the start for the first field)
    // up to the second character before the field's "&".
    int p = 0;  // 1-based position after which the next label starts
    int amp = 0;  // the position of the field's "&"
    bool inField = false, collected = false;
    for (int j = 1; j <= count; ++j) {
      const std::string& c = chars[static_cast<std::size_t>(j - 1)];
      if (!inField) {
        if (c == "&") {
          inField = true;
          collected = false;
          amp = j;
        }
      } else if (c == ")") {
        inField = false;
        p = j + 1;
      } else if (!collected && j - p - 3 > 0) {
        // Never past the label into the field itself.
        int length = std::min(j - p - 3, amp - 1 - p);
        if (length > 0) ranges.emplace_back(p, length);
        collected = true;
      }
    }
  }
  std::string out;
  std::vector<bool> blank(static_cast<std::size_t>(count), false);
  for (auto [first, length] : ranges)
    for (int j = first; j < first + length && j < count; ++j) blank[static_cast<std::size_t>(j)] = true;
  for (int j = 0; j < count; ++j) {
    if (blank[static_cast<std::size_t>(j)]) {
      std::string sp;
      SpacesOfLength(chars[static_cast<std::size_t>(j)], sp);
      out += sp;
    } else {
      out += chars[static_cast<std::size_t>(j)];
    }
  }
  text = out;
}
