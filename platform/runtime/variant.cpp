/*
 * Converts a tagged value to the type a caller asks for. The type tag decides which member holds
 * the value, and booleans share the integer member. Text goes through the parsers of the strings
 * unit, and ToBool and ToBytes fall back on ToInt64 and ToStr for kinds they don't treat
 * themselves. Empty converts to zero, while Null raises an error when a number is wanted.
 */
#include "runtime/variant.h"

#include <cmath>

#include "runtime/exceptions.h"
#include "runtime/strings.h"

namespace rt {

Variant Variant::Null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

std::string Variant::ToStr() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Bool: return i_ ? "True" : "False";
    case VarType::Int: return IntToStr(i_);
    case VarType::Float: return FloatToStr(f_);
    case VarType::Str: return s_;
    case VarType::Bytes: return std::string(b_.begin(), b_.end());
  }
  return {};
}

std::int64_t Variant::ToInt64() const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: throw EVariantError("Could not convert variant of type (Null) into type (Integer)");
    // True is stored as 1 but converts to -1 as a number.
    case VarType::Bool: return i_ ? -1 : 0;
    case VarType::Int: return i_;
    case VarType::Float:
      if (!std::isfinite(f_)) throw EVariantError("Invalid variant operation");
      return static_cast<std::int64_t>(std::nearbyint(f_));
    case VarType::Str: {
      // The integer parse goes first: it takes hexadecimal and keeps large values exact, which a
      // double cannot do beyond 2^53. Text such as "2.5" then falls through to the float parse and
      // rounds to 2.
      if (auto v = TryStrToInt64(Trim(s_))) return *v;
      if (auto f = TryStrToFloat(s_)) return static_cast<std::int64_t>(std::nearbyint(*f));
      throw EVariantError("Could not convert variant of type (String) into type (Integer)");
    }
    case VarType::Bytes: throw EVariantError("Could not convert variant of type (Array Byte) into type (Integer)");
  }
  return 0;
}

int Variant::ToInt() const { return static_cast<int>(ToInt64()); }

double Variant::ToFloat() const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: throw EVariantError("Could not convert variant of type (Null) into type (Double)");
    case VarType::Bool: return i_ ? -1 : 0;
    case VarType::Int: return static_cast<double>(i_);
    case VarType::Float: return f_;
    case VarType::Str: {
      if (auto f = TryStrToFloat(s_)) return *f;
      throw EVariantError("Could not convert variant of type (String) into type (Double)");
    }
    case VarType::Bytes: throw EVariantError("Could not convert variant of type (Array Byte) into type (Double)");
  }
  return 0;
}

bool Variant::ToBool() const {
  switch (type_) {
    case VarType::Str: {
      if (SameText(Trim(s_), "true")) return true;
      if (SameText(Trim(s_), "false")) return false;
      // Other text counts as a number, so "0" is false and "abc" raises EVariantError.
      return ToInt64() != 0;
    }
    // Compared directly, because rounding through ToInt64 would make 0.4 false.
    case VarType::Float: return f_ != 0;
    default: return ToInt64() != 0;
  }
}

std::vector<std::uint8_t> Variant::ToBytes() const {
  if (type_ == VarType::Bytes) return b_;
  // Other kinds give the bytes of their text: the integer 12 becomes the characters 1 and 2.
  std::string s = ToStr();
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

bool Variant::operator==(const Variant& o) const {
  // No conversion takes place, so the integer 1 and the float 1.0 differ; two Nulls are equal.
  if (type_ != o.type_) return false;
  switch (type_) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Bool:
    case VarType::Int: return i_ == o.i_;
    case VarType::Float: return f_ == o.f_;
    case VarType::Str: return s_ == o.s_;
    case VarType::Bytes: return b_ == o.b_;
  }
  return false;
}

}  // namespace rt
