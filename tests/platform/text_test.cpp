#include <gtest/gtest.h>

#include "text/gbk.h"

TEST(Gbk, RoundTripAndWidth) {
  std::string utf8 = "营业部A1";
  std::string g = gbk::FromUtf8(utf8);
  EXPECT_EQ(g.size(), 8u);
  EXPECT_EQ(gbk::ToUtf8(g), utf8);
  EXPECT_EQ(gbk::Width(utf8), 8u);
  EXPECT_EQ(gbk::Width("abc"), 3u);
  // What GBK cannot hold becomes one '?'.
  EXPECT_EQ(gbk::FromUtf8("a😀b"), "a?b");
  EXPECT_EQ(gbk::Width("a😀b"), 3u);
}

TEST(Gbk, CutNeverSplitsACharacter) {
  EXPECT_EQ(gbk::Cut("营业部", 5), "营业");
  EXPECT_EQ(gbk::Cut("营业部", 6), "营业部");
  EXPECT_EQ(gbk::Cut("a营", 2), "a");
  EXPECT_EQ(gbk::Cut("abc", 0), "");
  EXPECT_EQ(gbk::PadRight("营", 3), "营 ");
  EXPECT_EQ(gbk::PadLeft("ab", 4), "  ab");
  EXPECT_EQ(gbk::PadRight("营业", 3), "营 ");
}

TEST(Gbk, ByteLevelHelpers) {
  std::string g = gbk::FromUtf8("a营b");  // 61 D3 AA 62
  EXPECT_FALSE(gbk::IsLeadByteAt(g, 0));
  EXPECT_TRUE(gbk::IsLeadByteAt(g, 1));
  EXPECT_FALSE(gbk::IsLeadByteAt(g, 2));  // a trail byte
  EXPECT_EQ(gbk::CutLength(g, 2), 1u);
  EXPECT_EQ(gbk::CutLength(g, 3), 3u);
  // A trail byte can be '|' (0x7C): the split helpers must not be fooled.
  std::string bar = gbk::FromUtf8("珅");
  ASSERT_EQ(bar.size(), 2u);
}

TEST(Gbk, MalformedInput) {
  // A lone lead byte at the end is dropped; a stray high byte becomes U+FFFD.
  EXPECT_EQ(gbk::ToUtf8(std::string("ab\xD3", 3)), "ab");
  EXPECT_EQ(gbk::ToUtf8(std::string("\xFF", 1)), "\xEF\xBF\xBD");
  EXPECT_FALSE(gbk::IsValidUtf8("\xC3"));
  EXPECT_TRUE(gbk::IsValidUtf8("中"));
}

// What is not UTF-8 has the width of what the conversion makes of it: one '?'
// per byte it cannot read.
TEST(Gbk, MalformedUtf8IsMeasuredAsItIsConverted) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"overlong form of a character GBK has", "plain\xE0\x8E\xBCxt"},
      {"overlong form of a letter", "\xC1\x81"},
      {"overlong form of zero", "\xC0\x80"},
      {"four-byte overlong form of a Chinese character", "\xF0\x8E\xB8\x80"},
      {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead byte without its continuation", "a\xE4\xB8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(gbk::IsValidUtf8(c.bytes));
    const std::string converted = gbk::FromUtf8(c.bytes);
    EXPECT_EQ(gbk::Width(c.bytes), converted.size());
    EXPECT_EQ(gbk::FromUtf8(gbk::PadRight(c.bytes, 12)).size(), 12u);
  }
  // The largest code point and the characters around the surrogates still count.
  EXPECT_TRUE(gbk::IsValidUtf8("\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80"));
}
