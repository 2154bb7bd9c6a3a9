/*
 * Pins down the small runtime functions the rest of the program builds on: trimming, number and
 * text conversion, rounding, variants and dates. The tests share no state and mostly run tables of
 * inputs and expected results. Many conversions come in a form that returns no value, one that
 * throws and one that takes a default, and the borders between accepted and refused input matter
 * most here.
 */
#include <gtest/gtest.h>

#include "runtime/date.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant.h"

using namespace rt;

TEST(Trim, RemovesEveryCharacterUpToTheBlank) {
  // Control characters such as \x01 and \x1f go along with the blanks, while the blank inside "ab
  // c" stays.
  EXPECT_EQ(Trim(" \t\r\n\x01 ab c \x1f"), "ab c");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x02"), "  a");
  EXPECT_EQ(Trim(""), "");
  // Bytes above the blank stay, UTF-8 included.
  EXPECT_EQ(Trim(" 中文 "), "中文");
}

TEST(StrToInt, AcceptsWhatTheRuntimeAccepts) {
  // Leading blanks, a sign and hex with $ or 0x are read, but a trailing blank makes "12 "
  // invalid. 2147483648 is one past the largest int and gives no value instead of wrapping round.
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"12", 12},        {"  -7", -7},      {"+3", 3},           {"$1F", 31},
               {"0x10", 16},      {"12 ", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt},
               {"abc", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", -5), -5);
}

TEST(StrToFloat, DecimalPointAndExponent) {
  // Here a trailing blank is allowed, unlike for whole numbers.
  EXPECT_DOUBLE_EQ(*TryStrToFloat(" 1.25 "), 1.25);
  EXPECT_DOUBLE_EQ(*TryStrToFloat("-2e3"), -2000);
  EXPECT_DOUBLE_EQ(*TryStrToFloat(".5"), 0.5);
  EXPECT_FALSE(TryStrToFloat("1,5"));
  // The C library's strtod would read "inf" as a number; this must not.
  EXPECT_FALSE(TryStrToFloat("inf"));
  EXPECT_FALSE(TryStrToFloat(""));
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7), 7);
}

TEST(FloatToStr, GeneralFormatWith15Digits) {
  // 15 digits hide the binary error in 0.1. 1e15 would need 16 digits and so turns to exponent
  // form, as does 1.5e-5, while 0.0001 is still written out.
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0, "0"},         {0.1, "0.1"},         {1.5, "1.5"},     {-3, "-3"},
               {100, "100"},     {1e15, "1E15"},       {1.5e-5, "1.5E-5"}, {0.0001, "0.0001"},
               {123456.789, "123456.789"}, {1.0 / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
}

TEST(FormatFloat, Placeholders) {
  // 2.675 is stored as slightly less than that, so "2.68" shows that the decimal form is rounded,
  // not the binary one. -0.004 rounds to zero and loses its minus sign, and "#.##" prints nothing
  // for zero. After a semicolon comes the format for negative numbers.
  struct Case {
    const char* fmt;
    double v;
    const char* text;
  } cases[] = {
      {"0.00", 2.675, "2.68"},     {"0.00", 1, "1.00"},       {"0.00", -0.004, "0.00"},
      {"0.00", -1.5, "-1.50"},     {"#0.00", 0.5, "0.50"},    {".0000", 0.5, ".5000"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},               {"0", 2.5, "3"},
      {"0.##", 1, "1"},            {"0.##", 1.5, "1.5"},      {"#.##", 0, ""},
      {"000", 7, "007"},           {"0.00元", 3, "3.00元"},    {"0.00;(0.00)", -2, "(2.00)"},
      {"0.000", 1234.0005, "1234.001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.fmt, c.v), c.text) << c.fmt << " " << c.v;
}

TEST(RoundHalfUp, OnTheDecimalForm) {
  EXPECT_DOUBLE_EQ(RoundHalfUp(0.125, 2), 0.13);
  // Halves move away from zero, so -0.125 gives -0.13 and not -0.12.
  EXPECT_DOUBLE_EQ(RoundHalfUp(-0.125, 2), -0.13);
  EXPECT_DOUBLE_EQ(RoundHalfUp(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundHalfUp(10.05 * 100, 0), 1005);
}

TEST(Variant, Conversions) {
  EXPECT_EQ(Variant().ToStr(), "");
  EXPECT_EQ(Variant(12).ToStr(), "12");
  EXPECT_EQ(Variant(1.5).ToStr(), "1.5");
  EXPECT_EQ(Variant(" 42 ").ToInt(), 42);
  // 2.5 goes to 2 and 3.5 to 4; RoundHalfUp would give 3 for the first.
  EXPECT_EQ(Variant("2.5").ToInt(), 2);  // half to even
  EXPECT_EQ(Variant(3.5).ToInt(), 4);
  EXPECT_THROW(Variant("abc").ToInt(), EVariantError);
  EXPECT_THROW(Variant::Null().ToInt(), EVariantError);
  // An empty variant counts as 0, whereas Null above throws.
  EXPECT_EQ(Variant().ToInt(), 0);
  EXPECT_DOUBLE_EQ(Variant("1.25").ToFloat(), 1.25);
  // The zero byte is kept. The expected string needs its length, 3, since a plain literal would
  // end at that byte.
  EXPECT_EQ(Variant(std::vector<std::uint8_t>{'a', 0, 'b'}).ToStr(), std::string("a\0b", 3));
  EXPECT_TRUE(Variant("x") == Variant(std::string("x")));
  // Equality looks at the type as well: an integer 1 is not a floating 1.0.
  EXPECT_FALSE(Variant(1) == Variant(1.0));
}

TEST(Dates, CalendarArithmetic) {
  // A day the target month lacks becomes its last day: 31 March goes to 29 February in 2024 and to
  // 28 February in 2023.
  EXPECT_EQ(IncMonth(TDate{2024, 3, 31}, -1), (TDate{2024, 2, 29}));
  EXPECT_EQ(IncMonth(TDate{2023, 3, 31}, -1), (TDate{2023, 2, 28}));
  EXPECT_EQ(IncMonth(TDate{2024, 12, 15}, 1), (TDate{2025, 1, 15}));
  EXPECT_EQ(IncMonth(TDate{2024, 1, 31}, -13), (TDate{2022, 12, 31}));
  // Two days, because 29 February 2024 lies between them.
  EXPECT_EQ(DaysBetween(TDate{2024, 2, 28}, TDate{2024, 3, 1}), 2);
  EXPECT_EQ(DaysBetween(TDate{2000, 1, 1}, TDate{2001, 1, 1}), 366);
  EXPECT_EQ(SerialToDate(DateToSerial(TDate{1, 1, 1})), (TDate{1, 1, 1}));
  EXPECT_EQ(DateToSerial(TDate{1, 1, 1}), 0);
  EXPECT_EQ(IncDay(TDate{2026, 12, 31}, 1), (TDate{2027, 1, 1}));
  // The number is year * 10000 + month * 100 + day. Going back, a day or month that does not exist
  // throws.
  EXPECT_EQ(DateToInt(TDate{2026, 12, 26}), 20261226);
  EXPECT_EQ(IntToDate(20240229), (TDate{2024, 2, 29}));
  EXPECT_THROW(IntToDate(20230229), EConvertError);
  EXPECT_THROW(IntToDate(20241301), EConvertError);
  EXPECT_THROW(IntToDate(0), EConvertError);
}

TEST(SplitString, KeepsEmptyParts) {
  EXPECT_EQ(SplitString("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // Empty text gives one empty part, not an empty list.
  EXPECT_EQ(SplitString("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(CutAtZero(std::string("ab\0cd", 5)), "ab");
}
