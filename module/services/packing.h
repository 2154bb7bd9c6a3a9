#pragma once
// How the client and account services pack the requests they build themselves
// and read the window's answer reader. A column the answer does not carry is
// told apart from one that carries an empty text: the reader gives no column
// for it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "frame/appform.h"
#include "hostapi/services.h"
#include "runtime/date.h"
#include "runtime/variant.h"

// One declared column: 'I' integer, 'S' text of `width`, 'F' float with
// `width` decimals.
struct TColumnDecl {
  const char* name;
  char type;
  int width = 0;
};

// Begins a packet on the packer and declares the columns in their order; adds
// columns to a packet begun; ends it. A host without a packer gets nothing
// here, and the common send says what is missing.
void BeginColumns(IBizPacker* packer, std::initializer_list<TColumnDecl> columns);
void AddColumns(IBizPacker* packer, std::initializer_list<TColumnDecl> columns);
void EndColumns(IBizPacker* packer);
// Sets those operator header columns that were declared, from the common
// record: op_branch_no, operator_no, user_type, op_password (unless
// withPassword is false), op_station, op_entrust_way "4", menu_id, function_id.
void PackOperatorHeader(IBizPacker* packer, const TRCommonInfo& info, int functionId, bool withPassword = true);

// The column's value in the reader's current row; nothing when the answer has
// no such column.
std::optional<rt::Variant> AnswerValue(IBizUnpacker* reader, const std::string& name);
// The value as text cut before its first zero character; nothing when absent.
std::optional<std::string> AnswerText(IBizUnpacker* reader, const std::string& name);
// The same, "" for a missing column.
std::string AnswerStr(IBizUnpacker* reader, const std::string& name);
// The first character of the text; the zero character when empty or missing.
char AnswerChar(IBizUnpacker* reader, const std::string& name);
// The value as an integer; 0 when missing or not a number.
std::int32_t AnswerInt(IBizUnpacker* reader, const std::string& name);
// The value as a 64-bit integer (amounts): a number or numeric text, a
// fraction rounded half away from zero; 0 when missing or no number.
std::int64_t AnswerInt64(IBizUnpacker* reader, const std::string& name);
// The value as a floating-point number; 0 when missing or not a number.
double AnswerFloat(IBizUnpacker* reader, const std::string& name);

// Conversions of one value as the readers above make them.
std::int32_t IntOf(const rt::Variant& v);
std::int64_t Int64Of(const rt::Variant& v);
double FloatOf(const rt::Variant& v);
char CharOf(const rt::Variant& v);

// The calendar date of a YYYYMMDD number; nothing when it is no date.
std::optional<rt::TDate> DateOf(int yyyymmdd);

// A text as a zero-terminated field of `fieldWidth` bytes holds it: cut before a
// zero character, then to fieldWidth - 1 GBK bytes on a character boundary.
std::string FitField(std::string_view text, std::size_t fieldWidth);

// Sets a declared column of the packer; a column that was not declared is left
// alone.
void PackValue(IBizPacker* packer, const std::string& name, const rt::Variant& value);
// A one-character text column's value: the character (nothing for the zero
// character).
std::string CharText(char c);
