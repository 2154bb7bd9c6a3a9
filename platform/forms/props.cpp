#include "forms/props.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

TPropValue TPropValue::Int(long long v) {
  TPropValue p;
  p.kind = Kind::Int;
  p.i = v;
  return p;
}

TPropValue TPropValue::Str(std::string v) {
  TPropValue p;
  p.kind = Kind::Str;
  p.s = std::move(v);
  return p;
}

TPropValue TPropValue::Ident(std::string v) {
  TPropValue p;
  p.kind = Kind::Ident;
  p.s = std::move(v);
  return p;
}

long long TPropValue::AsInt(const std::string& what) const {
  if (kind == Kind::Int) return i;
  if (kind == Kind::Ident || kind == Kind::Str)
    if (auto v = rt::TryStrToInt64(s)) return *v;
  throw rt::Exception(what + ": an integer was expected");
}

double TPropValue::AsFloat(const std::string& what) const {
  if (kind == Kind::Float) return f;
  if (kind == Kind::Int) return static_cast<double>(i);
  throw rt::Exception(what + ": a number was expected");
}

std::string TPropValue::AsStr(const std::string& what) const {
  switch (kind) {
    case Kind::Str:
    case Kind::Ident: return s;
    case Kind::Int: return std::to_string(i);
    case Kind::Float: return rt::FloatToStr(f);
    default: throw rt::Exception(what + ": a text was expected");
  }
}

bool TPropValue::AsBool(const std::string& what) const {
  if (kind == Kind::Ident) {
    if (rt::SameText(s, "True")) return true;
    if (rt::SameText(s, "False")) return false;
  }
  throw rt::Exception(what + ": True or False was expected");
}

std::string TPropValue::AsIdent(const std::string& what) const {
  if (kind == Kind::Ident) return s;
  throw rt::Exception(what + ": a name was expected");
}

std::vector<std::string> TPropValue::AsList(const std::string& what) const {
  if (kind == Kind::List || kind == Kind::Set) return items;
  if (kind == Kind::Str) return {s};
  throw rt::Exception(what + ": a list was expected");
}
