#pragma once
// Text and number conversions with the semantics the module relies on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Trim removes every character up to and including the blank (codes 0..32) at
// both ends; TrimLeft and TrimRight at one end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ASCII case mapping and comparison (bytes above 127 are left alone).
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);

// Integers: leading blanks, a sign, decimal digits or $/0x hexadecimal; nothing
// after. StrToInt raises EConvertError ("'x' is not a valid integer value").
std::optional<std::int64_t> TryStrToInt64(std::string_view s);
std::optional<int> TryStrToInt(std::string_view s);
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
std::string IntToStr(std::int64_t v);

// Floating point: blanks around, '.' as decimal point, optional exponent.
std::optional<double> TryStrToFloat(std::string_view s);
double StrToFloat(std::string_view s);
double StrToFloatDef(std::string_view s, double def);

// FloatToStr: general format with 15 significant digits ("0.1", "1E15", "1.5E-5").
std::string FloatToStr(double v);
// FormatFloat with the placeholders 0 # . , , literal characters, quoted texts and
// up to three sections (positive;negative;zero). Rounds half away from zero on the
// value's 15-digit decimal form, so 2.675 with "0.00" gives "2.68".
std::string FormatFloat(std::string_view format, double v);

// Round half away from zero (the money rounding of the module; see the callers).
double RoundHalfUp(double v, int decimals);

// Split at every occurrence of sep; "a,,b" gives three parts, "" one empty part.
std::vector<std::string> SplitString(std::string_view s, char sep);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
// Cut before the first character code 0.
std::string CutAtZero(std::string_view s);

}  // namespace rt
