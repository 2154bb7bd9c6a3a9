#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/menufunc.h"

TEST(MenuToFunctionId, MenusTheTableLacksGiveZero) {
  int rows = 0;
  for (std::int32_t menu = 100000; menu < 400000; ++menu) rows += MenuToFunctionId(menu, '1', " ") != 0;
  EXPECT_EQ(rows, 83);
  for (std::int32_t menu : {300703, 0, -1, 300104, 830303, 301236})
    EXPECT_EQ(MenuToFunctionId(menu, '1', " "), 0) << menu;
}

TEST(MenuToFunctionId, FixedRows) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> rows = {
      {101311, 210652}, {101321, 210648}, {300001, 250003}, {300513, 250003}, {300105, 250032}, {300125, 250032},
      {300118, 250020}, {300504, 250103}, {300709, 250211}, {300712, 250215}, {300713, 250216}, {300714, 250217},
      {301004, 213009}, {301102, 213009}, {301229, 210031}, {301230, 210031}, {301235, 210105}};
  for (auto [menu, function] : rows) {
    // Flag and text matter to two menus only.
    EXPECT_EQ(MenuToFunctionId(menu, '1', " "), function) << menu;
    EXPECT_EQ(MenuToFunctionId(menu, '0', "5"), function) << menu;
  }
}

TEST(MenuToFunctionId, Menu300103ByFlag) {
  EXPECT_EQ(MenuToFunctionId(300103, '1', " "), 250010);
  for (char flag : {'0', ' ', '\0', '2'}) EXPECT_EQ(MenuToFunctionId(300103, flag, " "), 250011) << int(flag);
}

TEST(MenuToFunctionId, Menu300114ByText) {
  for (const char* text : {"", " ", "0", " 0 ", "\t0\r\n"})
    EXPECT_EQ(MenuToFunctionId(300114, '1', text), 250017) << text;
  for (const char* text : {"5", "00", " 0 0 ", "x"}) EXPECT_EQ(MenuToFunctionId(300114, '1', text), 210111) << text;
}

TEST(MenuToFunctionId, FunctionsOfTheTradeRangeAreCataloguedExcept250020) {
  // Every menu whose function lies in the trade range reaches a builder, but
  // for 300118, whose 250020 no catalogue has.
  for (std::int32_t menu = 300000; menu < 302000; ++menu) {
    std::int32_t f = MenuToFunctionId(menu, '1', " ");
    if (f < 250001 || f > 250230) continue;
    EXPECT_EQ(TradeCatalogue().Find(f) != nullptr, menu != 300118) << menu << " " << f;
  }
  EXPECT_EQ(MenuToFunctionId(300103, '0', " "), 250011);
  EXPECT_NE(TradeCatalogue().Find(250011), nullptr);
}
