/*
 * Converts between text and numbers and offers small text helpers that are independent of case
 * tables. Number output rests on one step: SignificantDigits turns a double into 15 decimal digits
 * and an exponent, from which FloatToStr builds its text and RoundedParts rounds. FormatFloat
 * splits its format into sections, picks one and lets FormatSection lay out the rounded digits.
 * Parsing is built around the Try functions, which return no value on bad text; the plain forms
 * turn that into EConvertError and the Def forms into a default.
 */
#include "runtime/strings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/exceptions.h"

namespace rt {

namespace {

// The cast matters where char is signed: bytes from 128 up would be negative and get trimmed,
// damaging UTF-8 text.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// |v| as 15 significant decimal digits: digits "d1..d15" and the exponent of d1.
void SignificantDigits(double v, std::string& digits, int& exp10) {
  char buf[64];
  // One digit before the point and 14 after make 15: 2.675 gives the digits 267500000000000 and
  // exponent 0, hiding the binary error further down.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// Rounds |v| half away from zero at `decimals` places on its 15-digit form.
// Gives the integer digits (no leading zeros, "" for zero) and exactly
// `decimals` fraction digits.
void RoundedParts(double v, int decimals, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  fracPart.assign(decimals, '0');
  // Zero, infinities and NaN all leave here with no integer digits and an all-zero fraction.
  if (v == 0 || !std::isfinite(v)) return;
  std::string d;
  int e;
  SignificantDigits(v, d, e);
  // Digit d[i] has the place value 10^(e-i). The buffer holds the integer
  // digits, then decimals+1 fraction digits (one extra to round on).
  int totalInt = e >= 0 ? e + 1 : 0;
  // For 2.675 at two decimals the buffer becomes "2675"; the last digit is dropped and rounds the
  // rest up to "268", split as 2 and 68.
  std::string all(totalInt + decimals + 1, '0');
  for (int i = 0; i < static_cast<int>(d.size()); ++i) {
    // Below 1 the first digit moves right past the zeros: 0.05 has e = -2, so its 5 lands at index
    // 1, the second decimal.
    int pos = e >= 0 ? i : i - e - 1;
    if (pos < static_cast<int>(all.size())) all[pos] = d[i];
  }
  bool roundUp = all.back() >= '5';
  all.pop_back();
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0) {
      if (all[i] == '9') {
        all[i] = '0';
        --i;
      } else {
        ++all[i];
        break;
      }
    }
    // The carry ran off the front, so the number gains an integer digit: 9.99 at one decimal goes
    // from "99" to "100", read as 10.0.
    if (i < 0) {
      all.insert(all.begin(), '1');
      ++totalInt;
    }
  }
  intPart = all.substr(0, totalInt);
  fracPart = all.substr(totalInt);
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Cuts at semicolons outside quotes and gives at least one section. The quotes stay in the text
// because FormatSection has to recognise the literals again.
std::vector<std::string> SplitSections(std::string_view fmt) {
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : fmt) {
    if (quote) {
      if (c == quote) quote = 0;
      out.back().push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
      out.back().push_back(c);
    } else if (c == ';') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// Works in two passes over the format: the first counts placeholders, as the number of decimals
// must be known before rounding, and the second writes the digits and literals in format order.
std::string FormatSection(const std::string& fmt, double v, bool withSign) {
  // Survey the placeholders.
  int intPh = 0, intZeros = 0, fracPh = 0, fracRequired = 0;
  bool point = false, thousands = false;
  char quote = 0;
  for (char c : fmt) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '.') {
      if (!point) point = true;
    } else if (c == ',') {
      if (!point) thousands = true;
    } else if (c == '0' || c == '#') {
      if (point) {
        ++fracPh;
        // Remembers the position of the last 0, so a # to its left is required too: "0.#0" always
        // shows two decimals.
        if (c == '0') fracRequired = fracPh;
      } else {
        ++intPh;
        if (c == '0') ++intZeros;
      }
    }
  }
  std::string ip, fp;
  RoundedParts(v, fracPh, ip, fp);
  // Tested after rounding, so -0.001 with "0.00" prints "0.00" without a minus.
  bool zero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;
  while (static_cast<int>(ip.size()) < intZeros) ip.insert(ip.begin(), '0');
  if (thousands && ip.size() > 3) {
    std::string t;
    int n = static_cast<int>(ip.size());
    for (int i = 0; i < n; ++i) {
      t.push_back(ip[i]);
      // A comma follows whenever the number of digits still to come is a multiple of three:
      // 1234567 gets one after the 1 and one after the 4.
      if ((n - i - 1) % 3 == 0 && i != n - 1) t.push_back(',');
    }
    ip = t;
  }
  // Optional decimals are kept only up to the last nonzero one: with "0.##", 1.5 gives "1.5", and
  // 2 gives "2" with the point left out as well.
  int fracLen = fracRequired;
  for (int i = fracPh - 1; i >= fracRequired; --i)
    if (fp[i] != '0') {
      fracLen = i + 1;
      break;
    }

  std::string out;
  if (withSign && v < 0 && !zero) out.push_back('-');
  bool intDone = false, seenPoint = false;
  int fracIdx = 0;
  quote = 0;
  for (char c : fmt) {
    if (quote) {
      if (c == quote) quote = 0;
      else out.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (!seenPoint && (c == '0' || c == '#' || c == ',')) {
      // The first integer placeholder writes the whole integer part, so 1234 with "0" loses no
      // digits; later ones write nothing.
      if (c != ',' && !intDone) {
        out += ip;
        intDone = true;
      }
      continue;
    }
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      // A format such as ".00" has no integer placeholder, so the integer digits go out just
      // before the point.
      if (!intDone) {
        out += ip;
        intDone = true;
      }
      if (fracLen > 0) out.push_back('.');
      continue;
    }
    if (seenPoint && (c == '0' || c == '#')) {
      if (fracIdx < fracLen) out.push_back(fp[fracIdx]);
      ++fracIdx;
      continue;
    }
    if (seenPoint && c == ',') continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::optional<std::int64_t> TryStrToInt64(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a hexadecimal prefix with no digit after it is not a number, nor is blank text.
  if (i >= s.size()) return std::nullopt;
  unsigned long long v = 0;
  for (; i < s.size(); ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    // Checks before multiplying, since unsigned arithmetic would wrap silently and leave nothing
    // to detect afterwards.
    if (v > (~0ULL - d) / base) return std::nullopt;
    v = v * base + d;
  }
  // Decimal text has to fit the signed range, while hexadecimal may use all 64 bits:
  // $FFFFFFFFFFFFFFFF becomes -1.
  if (base == 10 && v > static_cast<unsigned long long>(INT64_MAX) + (neg ? 1 : 0)) return std::nullopt;
  std::int64_t r = static_cast<std::int64_t>(v);
  return neg ? -r : r;
}

std::optional<int> TryStrToInt(std::string_view s) {
  auto v = TryStrToInt64(s);
  if (!v) return std::nullopt;
  // $FFFFFFFF gives -1 here, but the same value in decimal, 4294967295, gives no result.
  if (*v < INT32_MIN || *v > INT32_MAX) {
    // Hexadecimal texts of 32 bits wrap as the runtime's do.
    if (*v > 0 && *v <= 0xFFFFFFFFLL && s.find_first_of("$xX") != std::string_view::npos)
      return static_cast<int>(static_cast<std::uint32_t>(*v));
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

int StrToInt(std::string_view s) {
  if (auto v = TryStrToInt(s)) return *v;
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

std::int64_t StrToInt64(std::string_view s) {
  if (auto v = TryStrToInt64(s)) return *v;
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

int StrToIntDef(std::string_view s, int def) {
  auto v = TryStrToInt(s);
  return v ? *v : def;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::optional<double> TryStrToFloat(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  // Only digits, one point, sign and an exponent are taken (no hex, no inf/nan).
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !point) point = true;
    else break;
  }
  if (!digits) return std::nullopt;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) expDigits = true;
    if (!expDigits || i != t.size()) return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // A number too large for a double, such as 1e999, sets ERANGE and gives no value; errno is
  // cleared beforehand so that an older error is not mistaken for this one.
  if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
  return v;
}

double StrToFloat(std::string_view s) {
  if (auto v = TryStrToFloat(s)) return *v;
  throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
}

double StrToFloatDef(std::string_view s, double def) {
  auto v = TryStrToFloat(s);
  return v ? *v : def;
}

std::string FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  std::string d;
  int e;
  SignificantDigits(v, d, e);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string out = v < 0 ? "-" : "";
  // Exponents -4 to 14 are written in plain notation, which is as far as 15 digits reach without
  // padding beyond them.
  if (e >= 15 || e < -4) {
    out.push_back(d[0]);
    if (d.size() > 1) out += "." + d.substr(1);
    out += "E" + std::to_string(e);
    return out;
  }
  if (e < 0) {
    // 0.05 has e = -2 and the digit 5, so one zero goes between the point and the digit.
    out += "0." + std::string(-e - 1, '0') + d;
    return out;
  }
  // Puts back zeros trimmed from the integer part: 1200 is held as "12" with e = 3 and needs two.
  if (static_cast<int>(d.size()) <= e + 1) {
    out += d + std::string(e + 1 - d.size(), '0');
  } else {
    out += d.substr(0, e + 1) + "." + d.substr(e + 1);
  }
  return out;
}

std::string FormatFloat(std::string_view format, double v) {
  auto sections = SplitSections(format);
  if (sections.size() == 1 && sections[0].empty()) return FloatToStr(v);
  const std::string* sec = &sections[0];
  bool withSign = true;
  // The section is chosen by the value as rounded by the first section.
  std::string probe = FormatSection(sections[0], std::fabs(v), false);
  bool isZero = probe.find_first_of("123456789") == std::string::npos;
  if (isZero && sections.size() >= 3 && !sections[2].empty()) {
    sec = &sections[2];
  } else if (v < 0 && sections.size() >= 2 && !sections[1].empty()) {
    // The negative section brings its own sign, so it gets the absolute value: -5 with
    // "0.00;(0.00)" gives "(5.00)". If that section is empty, the first one is used with a minus.
    sec = &sections[1];
    withSign = false;
  }
  return FormatSection(*sec, withSign ? v : std::fabs(v), withSign);
}

double RoundHalfUp(double v, int decimals) {
  std::string ip, fp;
  RoundedParts(v, decimals, ip, fp);
  // Parses the rounded decimal text rather than scaling by a power of ten, so the result is the
  // double nearest to that text. The sign is put back afterwards: -2.5 at zero decimals gives -3.
  double r = StrToFloat((ip.empty() ? "0" : ip) + (decimals > 0 ? "." + fp : ""));
  return v < 0 ? -r : r;
}

std::vector<std::string> SplitString(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      // The rest after the last separator is a part even when empty, so "a," gives two.
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test has to come first, because the subtraction would wrap for a suffix longer than
  // the text.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string CutAtZero(std::string_view s) {
  std::size_t p = s.find('\0');
  return std::string(p == std::string_view::npos ? s : s.substr(0, p));
}

}  // namespace rt
