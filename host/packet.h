#pragma once
// The host's packet format: typed columns in declared order and rows of values.
//
//   "QBP1"  u16 column count
//           per column: u8 type ('I' integer, 'F' float, 'S' text, 'R' raw bytes),
//                       u8 name length, name, i32 width (text), decimals (float)
//                       or size (raw)
//           u32 row count
//           per row, per column: I i64 | F f64 | S,R u32 length + bytes
//
// All numbers little-endian. Texts travel as the UTF-8 the module holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/variant.h"

namespace host {

enum class ColType : char { Int = 'I', Float = 'F', Str = 'S', Raw = 'R' };

struct Column {
  std::string name;
  ColType type = ColType::Str;
  std::int32_t width = 0;  // text width, float decimals or raw size
};

struct Packet {
  std::vector<Column> columns;
  std::vector<std::vector<rt::Variant>> rows;

  int IndexOf(const std::string& name) const;
  // The value of a column in a row; Empty when the column is missing.
  rt::Variant Get(int row, const std::string& name) const;
  // A column's value of row 0 as text ("" when missing).
  std::string Str(const std::string& name) const;

  std::string Encode() const;
  static std::optional<Packet> Decode(const std::uint8_t* bytes, std::size_t length);
};

// The value a column holds when nobody set it, and a value made to fit its
// column (texts cut to the column's width in GBK bytes, numbers converted).
rt::Variant DefaultValue(const Column& c);
rt::Variant FitValue(const Column& c, const rt::Variant& v);

// Builds answer packets: Packet p = AnswerBuilder().Str("entrust_no").Row({"1"})...
class AnswerBuilder {
 public:
  AnswerBuilder& Int(const std::string& name);
  AnswerBuilder& Float(const std::string& name, int decimals = 2);
  AnswerBuilder& Str(const std::string& name, int width = 255);
  AnswerBuilder& Row(std::vector<rt::Variant> values);
  Packet Build() const { return p_; }

 private:
  Packet p_;
};

// A packet of text columns from name/value pairs, one row: what the back end
// answers in the simple case.
Packet RowsOf(const std::vector<std::string>& names, const std::vector<std::vector<rt::Variant>>& rows);

}  // namespace host
