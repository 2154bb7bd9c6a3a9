#pragma once
// Property values as layouts write them, and property listings for inspection.
#include <string>
#include <utility>
#include <vector>

#include "runtime/variant.h"

// One value in a layout: a number, a text, an identifier (True, False, enum
// names, handler names), a list of texts ( 'a' 'b' ) or a set [a, b].
struct TPropValue {
  enum class Kind { Int, Float, Str, Ident, List, Set };
  Kind kind = Kind::Str;
  long long i = 0;
  double f = 0;
  std::string s;                    // text or identifier
  std::vector<std::string> items;   // list or set members

  static TPropValue Int(long long v);
  static TPropValue Str(std::string v);
  static TPropValue Ident(std::string v);

  // Raise rt::Exception naming `what` when the value has the wrong kind.
  long long AsInt(const std::string& what) const;
  double AsFloat(const std::string& what) const;
  std::string AsStr(const std::string& what) const;   // texts, numbers and identifiers
  bool AsBool(const std::string& what) const;         // True / False
  std::string AsIdent(const std::string& what) const;
  std::vector<std::string> AsList(const std::string& what) const;
};

// name -> value, as a component describes itself.
using TPropertyList = std::vector<std::pair<std::string, rt::Variant>>;
