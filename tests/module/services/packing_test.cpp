/*
 * Checks how Int64Of() makes whole amounts of variants: fractions are rounded, texts are parsed,
 * and what is no number or does not fit 64 bits gives 0.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/variant.h"
#include "services/packing.h"

namespace {

TEST(Int64Of, AmountsAsTheyAreAnswered) {
  struct Case {
    const char* what;
    rt::Variant value;
    std::int64_t amount;
  };
  // The zero-character text is written as two literals because "\07" would be one octal escape.
  // The length 4 keeps the 7 behind the zero in the string.
  const Case cases[] = {
      {"an integer beyond 32 bits", rt::Variant(5000000000LL), 5000000000LL},
      {"a float", rt::Variant(12000.0), 12000},
      {"a float with a fraction is rounded", rt::Variant(2.6), 3},
      {"half away from zero", rt::Variant(-2.5), -3},
      {"a text", rt::Variant(" 6000000000 "), 6000000000LL},
      {"a text with decimals", rt::Variant("1000.00"), 1000},
      {"a text cut at its zero character", rt::Variant(std::string("42\0" "7", 4)), 42},
      {"no number", rt::Variant("abc"), 0},
      {"empty", rt::Variant(), 0},
      {"beyond 64 bits", rt::Variant(1e30), 0},
      {"beyond 64 bits as text", rt::Variant("-1e25"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Int64Of(c.value), c.amount);
  }
}

}  // namespace
