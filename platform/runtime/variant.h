#pragma once
// A variant of the kinds the module exchanges: integers, floating-point numbers,
// texts (UTF-8), booleans and byte arrays; Empty and Null as in the runtime it ports.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

enum class VarType : std::uint8_t { Empty, Null, Bool, Int, Float, Str, Bytes };

class Variant {
 public:
  Variant() = default;
  Variant(bool v) : type_(VarType::Bool), i_(v ? 1 : 0) {}
  Variant(int v) : type_(VarType::Int), i_(v) {}
  Variant(long v) : type_(VarType::Int), i_(v) {}
  Variant(long long v) : type_(VarType::Int), i_(v) {}
  Variant(unsigned v) : type_(VarType::Int), i_(v) {}
  Variant(double v) : type_(VarType::Float), f_(v) {}
  Variant(const char* v) : type_(VarType::Str), s_(v ? v : "") {}
  Variant(std::string v) : type_(VarType::Str), s_(std::move(v)) {}
  Variant(std::vector<std::uint8_t> v) : type_(VarType::Bytes), b_(std::move(v)) {}
  static Variant Null();

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
  bool IsStr() const { return type_ == VarType::Str; }
  bool IsInt() const { return type_ == VarType::Int; }
  bool IsFloat() const { return type_ == VarType::Float; }
  bool IsNumber() const { return IsInt() || IsFloat(); }
  bool IsBytes() const { return type_ == VarType::Bytes; }

  // Text of the value: Empty and Null give "", booleans "True"/"False", numbers
  // their decimal text (FloatToStr), byte arrays their bytes.
  std::string ToStr() const;
  // Integer of the value; a text is converted as StrToInt would, a float is rounded
  // half to even. Raises EVariantError when the value cannot be an integer.
  std::int64_t ToInt64() const;
  int ToInt() const;
  double ToFloat() const;
  bool ToBool() const;
  std::vector<std::uint8_t> ToBytes() const;

  // Same kind and value; texts compare byte by byte.
  bool operator==(const Variant& other) const;

 private:
  VarType type_ = VarType::Empty;
  std::int64_t i_ = 0;
  double f_ = 0;
  std::string s_;
  std::vector<std::uint8_t> b_;
};

}  // namespace rt
