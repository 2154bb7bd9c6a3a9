#include "services/packing.h"

#include <cmath>

#include "frame/utils.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "text/gbk.h"

std::optional<rt::Variant> AnswerValue(IBizUnpacker* reader, const std::string& name) {
  if (!reader) return std::nullopt;
  IUnpackColumn* column = reader->FieldOf(rt::Variant(name));
  if (!column) return std::nullopt;
  return column->Value();
}

std::optional<std::string> AnswerText(IBizUnpacker* reader, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(reader, name);
  if (!v) return std::nullopt;
  return VarToStrZ(*v);
}

std::string AnswerStr(IBizUnpacker* reader, const std::string& name) {
  return AnswerText(reader, name).value_or(std::string());
}

std::int32_t IntOf(const rt::Variant& v) {
  if (v.IsNumber()) {
    try {
      return v.ToInt();
    } catch (const std::exception&) {
      return 0;
    }
  }
  return rt::TryStrToInt(rt::Trim(VarToStrZ(v))).value_or(0);
}

std::int64_t Int64Of(const rt::Variant& v) {
  if (v.IsInt()) return v.ToInt64();
  std::optional<double> f;
  if (v.IsFloat()) {
    f = v.ToFloat();
  } else {
    const std::string text = rt::Trim(VarToStrZ(v));
    if (std::optional<std::int64_t> i = rt::TryStrToInt64(text)) return *i;
    f = rt::TryStrToFloat(text);
  }
  // Beyond what 64 bits hold is no amount either.
  if (!f || !std::isfinite(*f) || std::fabs(*f) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::llround(*f));
}

double FloatOf(const rt::Variant& v) {
  if (v.IsNumber()) return v.ToFloat();
  return rt::TryStrToFloat(rt::Trim(VarToStrZ(v))).value_or(0.0);
}

char CharOf(const rt::Variant& v) { return FirstChar(VarToStrZ(v)); }

char AnswerChar(IBizUnpacker* reader, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(reader, name);
  return v ? CharOf(*v) : '\0';
}

std::int32_t AnswerInt(IBizUnpacker* reader, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(reader, name);
  return v ? IntOf(*v) : 0;
}

std::int64_t AnswerInt64(IBizUnpacker* reader, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(reader, name);
  return v ? Int64Of(*v) : 0;
}

double AnswerFloat(IBizUnpacker* reader, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(reader, name);
  return v ? FloatOf(*v) : 0.0;
}

std::optional<rt::TDate> DateOf(int yyyymmdd) {
  try {
    return IntToDate(yyyymmdd);
  } catch (const rt::EConvertError&) {
    return std::nullopt;
  }
}

std::string FitField(std::string_view text, std::size_t fieldWidth) {
  if (fieldWidth == 0) return {};
  return gbk::Cut(rt::CutAtZero(text), fieldWidth - 1);
}

void PackValue(IBizPacker* packer, const std::string& name, const rt::Variant& value) {
  if (!packer) return;
  if (IPackColumn* column = packer->FieldByName(rt::Variant(name))) column->SetValue(value);
}

void BeginColumns(IBizPacker* packer, std::initializer_list<TColumnDecl> columns) {
  if (!packer) return;
  packer->BeginPack();
  AddColumns(packer, columns);
}

void AddColumns(IBizPacker* packer, std::initializer_list<TColumnDecl> columns) {
  if (!packer) return;
  for (const TColumnDecl& c : columns) {
    if (c.type == 'I') packer->AddIntField(c.name);
    else if (c.type == 'F') packer->AddFloatField(c.name, static_cast<std::uint8_t>(c.width));
    else packer->AddStrField(c.name, c.width);
  }
}

void EndColumns(IBizPacker* packer) {
  if (packer) packer->EndPack();
}

void PackOperatorHeader(IBizPacker* packer, const TRCommonInfo& info, int functionId, bool withPassword) {
  PackValue(packer, "op_branch_no", info.BranchNo);
  PackValue(packer, "operator_no", info.OperCode);
  PackValue(packer, "user_type", CharText(info.LoginType));
  if (withPassword) PackValue(packer, "op_password", info.Password);
  PackValue(packer, "op_station", info.Mac);
  PackValue(packer, "op_entrust_way", "4");
  PackValue(packer, "menu_id", info.MenuId);
  PackValue(packer, "function_id", functionId);
}

std::string CharText(char c) { return c == '\0' ? std::string() : std::string(1, c); }
