#include "frame/utils.h"

#include <algorithm>
#include <array>
#include <optional>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/strings.h"
#include "system/clock.h"
#include "system/files.h"
#include "system/ini.h"
#include "text/gbk.h"

// ---- texts

std::string TrimLeftSpaces(std::string_view S) {
  std::size_t p = S.find_first_not_of(' ');
  return p == std::string_view::npos ? std::string() : std::string(S.substr(p));
}

std::string StrBefore(std::string_view S, std::string_view Ch) {
  std::size_t p = Ch.empty() ? std::string_view::npos : S.find(Ch);
  return p == std::string_view::npos ? std::string() : std::string(S.substr(0, p));
}

std::string StrAfter(std::string_view S, std::string_view Ch) {
  std::size_t p = Ch.empty() ? std::string_view::npos : S.find(Ch);
  return p == std::string_view::npos ? std::string() : std::string(S.substr(p + Ch.size()));
}

std::string StrBeforeBar(std::string_view S) { return StrBefore(S, "|"); }

std::string GetDelimitedField(std::string_view S, char Sep, std::uint8_t N) {
  if (N == 0) return {};
  std::string all(S);
  all.push_back(Sep);
  std::string_view rest = all;
  for (int i = 1; i < N; ++i) {
    std::size_t p = rest.find(Sep);
    if (p == std::string_view::npos) return {};
    rest.remove_prefix(p + 1);
  }
  std::size_t p = rest.find(Sep);
  return p == std::string_view::npos ? std::string() : std::string(rest.substr(0, p));
}

std::string PadLeftChar(std::string_view S, char Ch, int Width) {
  if (Width <= 0) return {};
  std::size_t w = gbk::Width(S);
  std::size_t want = static_cast<std::size_t>(Width);
  return w < want ? std::string(want - w, Ch) + std::string(S) : gbk::Cut(S, want);
}

std::string PadRightChar(std::string_view S, char Ch, int Width) {
  if (Width <= 0) return {};
  std::size_t w = gbk::Width(S);
  std::size_t want = static_cast<std::size_t>(Width);
  return w < want ? std::string(S) + std::string(want - w, Ch) : gbk::Cut(S, want);
}

std::string PadLeftStr(std::string_view S, std::string_view Pad, int Width) {
  int count = Width - static_cast<int>(gbk::Width(rt::Trim(S)));
  return DupeStr(count, Pad) + std::string(S);
}

std::string DupeStr(int Count, std::string_view S) {
  std::string out;
  for (int i = 0; i < Count; ++i) out += S;
  return out;
}

char FirstChar(std::string_view S) { return S.empty() ? '\0' : S[0]; }

bool IsPlainName(std::string_view S) {
  return !S.empty() && std::all_of(S.begin(), S.end(), [](char C) {
    return IsDigitChar(C) || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
  });
}

std::string VarToStrZ(const rt::Variant& V) { return rt::CutAtZero(V.ToStr()); }

// ---- numbers, dates and times

double StrToFloatDefault(std::string_view S, double Default) { return rt::StrToFloatDef(S, Default); }

int CurrentDateInt() { return rt::DateToInt(sys::Today()); }

int CurrentTimeInt() {
  rt::TDateTime now = sys::Now();
  return now.Hour * 10000 + now.Minute * 100 + now.Second;
}

std::string AmountToCapital(double Amount) {
  static const std::array<const char*, 10> kDigits = {"零", "壹", "贰", "叁", "肆",
                                                      "伍", "陆", "柒", "捌", "玖"};
  // From the highest position to the lowest; the last three are 元, 角, 分.
  static const std::array<const char*, 15> kUnits = {"万", "仟", "佰", "拾", "亿", "仟", "佰", "拾",
                                                     "万", "仟", "佰", "拾", "元", "角", "分"};
  constexpr int kYi = 4, kWan = 8, kYuan = 12;

  double a = Amount < 0 ? -Amount : Amount;
  if (a < 0.01) return "零";
  if (!(a <= 100000000000.0)) return "**";  // also what is not a finite number

  // The amount in fen, rounded half up (away from zero) on the amount's
  // decimal form: 0.125 is 13 fen, and 2.675 is 268 fen as written, whatever
  // the nearest binary value is.
  std::string fen = rt::FormatFloat("0.00", a);
  fen.erase(std::remove(fen.begin(), fen.end(), '.'), fen.end());
  fen.erase(0, std::min(fen.find_first_not_of('0'), fen.size()));
  const int len = static_cast<int>(fen.size());  // 1 to 14 digits

  std::string out = Amount < 0 ? "负" : "";
  const int first = 15 - len;
  for (int p = first; p < 15; ++p) {
    int d = fen[p - first] - '0';
    if (d != 0) {
      if (p != first && fen[p - first - 1] == '0') out += "零";
      out += kDigits[d];
      out += kUnits[p];
    } else if (p == kYi || p == kYuan) {
      out += kUnits[p];
    } else if (p == kWan) {
      // Below one hundred million yuan the ten-thousands always close with 万;
      // from there on only when one of the three digits above it is not 0.
      if (len < 11 || fen.compare(kWan - 3 - first, 3, "000") != 0) out += kUnits[p];
    }
  }
  if (fen.back() == '0') out += "整";
  return out;
}

// ---- accounts and identity numbers

std::string FormatStockAccount(int Length, const std::string& Account, const std::string& ExchangeType,
                               char InputKind) {
  if (gbk::Width(Account) >= 8) return Account;
  if (InputKind == '5') {
    if (ExchangeType == "1") return "A" + PadLeftStr(Account, "0", 9);
    if (ExchangeType == "2") return PadLeftStr(Account, "0", 10);
    if (ExchangeType == "D") return "C" + PadLeftStr(Account, "0", 9);
    if (ExchangeType == "H") return PadLeftStr(Account, "0", 8);
    return Account;
  }
  if (InputKind == '2' && Length > 7) return PadLeftStr(rt::Trim(Account), "0", Length);
  return Account;
}

std::string IdNo15To18(const std::string& S) {
  if (gbk::Width(S) != 15) return S;
  if (!std::all_of(S.begin(), S.end(), IsDigitChar)) return {};
  std::string id = S.substr(0, 6) + "19" + S.substr(6);
  // The check character of the 18-digit citizen number.
  static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += (id[i] - '0') * kWeights[i];
  id.push_back("10X98765432"[sum % 11]);
  return id;
}

// ---- lists

void ClearStringsObjects(rt::TStringList& List) { List.Clear(); }

// ---- operator dialogue and passwords

int MsgBox(const std::string& Text, const std::string& Caption, int Flags) {
  return Application().MessageBox(Text, Caption, Flags);
}

const char* const kPasswordSettingsFile = "Trade\\Data\\qdtrade20.ini";
const char* const kPasswordSettingsSection = "SUB_PASSWORD";

namespace {

sys::IniFile PasswordSettings() {
  return sys::IniFile(sys::JoinPath(sys::HostFolder(), kPasswordSettingsFile));
}

// The ten shift values, each reduced to 0..9; none unless the setting holds
// exactly ten integers.
std::optional<std::array<int, 10>> ShiftValues() {
  std::string text = PasswordSettings().ReadString(kPasswordSettingsSection, "ShiftValues", "");
  std::vector<std::string> parts = rt::SplitString(text, ',');
  if (parts.size() != 10) return std::nullopt;
  std::array<int, 10> k{};
  for (int i = 0; i < 10; ++i) {
    std::optional<int> v = rt::TryStrToInt(rt::Trim(parts[i]));
    if (!v) return std::nullopt;
    k[i] = (*v % 10 + 10) % 10;
  }
  return k;
}

// Bytes of the UTF-8 character that starts with c.
std::size_t Utf8Length(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

}  // namespace

std::string ShiftPasswordDigits(const std::string& S) {
  if (S.empty()) return PasswordSettings().ReadString(kPasswordSettingsSection, "DefaultPassword", "");
  std::optional<std::array<int, 10>> k = ShiftValues();
  if (!k) return S;
  std::string out = S;
  // Positions count the 8-bit string's characters: a Chinese character takes two.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < out.size() && pos < 10;) {
    std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(out[i])), out.size() - i);
    if (n == 1 && IsDigitChar(out[i])) out[i] = static_cast<char>('0' + (out[i] - '0' + (*k)[pos]) % 10);
    pos += n == 1 ? 1 : gbk::Width(std::string_view(out).substr(i, n));
    i += n;
  }
  return out;
}

std::string GetPasswordText(const std::string& InputKind, const TQd08PassEdit& Edit) {
  static const std::array<const char*, 8> kOwnPasswordKinds = {"0", "10", "11", "12", "13", "14", "15", "16"};
  std::string kind = rt::Trim(InputKind);
  for (const char* k : kOwnPasswordKinds)
    if (kind == k) return Edit.Password();
  return ShiftPasswordDigits(Edit.Text());
}
