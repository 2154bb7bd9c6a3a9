/*
 * Checks the static wrappers that turn host service entries into captions, joined lists and
 * "code|caption" item lines. The fixture fills the dictionary, branch and business services before
 * each test, and the wrappers get them by pointer. What happens to an unknown code differs by
 * method, and these tests pin that down: it may come back as itself, be dropped, or give an empty
 * text or -1.
 */
#include <gtest/gtest.h>

#include "frame/hostservices.h"
#include "services.h"

namespace {

struct Wrappers : ::testing::Test {
  host::DictionaryService dict;
  host::BranchListService branches;
  host::BusinessListService businesses;
  void SetUp() override {
    dict.Add("entrust_way", "1", "柜台");
    dict.Add("entrust_way", "7", "网上");
    dict.Add("id_kind", "0", "身份证");
    // A caption of one space, the case where a found entry still has to fall back to its code.
    dict.Add("id_kind", "1", " ");
    dict.Add("client_group", "12", "普通");
    dict.Add("exchange_type", "1", "上海");
    dict.Add("exchange_type", "2", "深圳");
    branches.Add(TBranchItem{8, "总部", 2, 0});
    branches.Add(TBranchItem{9, "东城", 2, 1});
    branches.Add(TBranchItem{12, "西城", 3, 0});
    businesses.Add(22085, "基金分拆");
  }
};

}  // namespace

TEST_F(Wrappers, CaptionsAreNeverBlank) {
  EXPECT_EQ(TDictService::GetCaption(&dict, "id_kind", '0'), "身份证");
  EXPECT_EQ(TDictService::GetCaption(&dict, "id_kind", '1'), "1");  // blank caption
  EXPECT_EQ(TDictService::GetCaption(&dict, "id_kind", '9'), "9");
  EXPECT_EQ(TDictService::GetCaption(nullptr, "id_kind", '9'), "9");
  EXPECT_EQ(TDictService::GetCaptionOfInt(&dict, "client_group", 12), "普通");
  EXPECT_EQ(TDictService::GetCaptionOfInt(&dict, "client_group", 3), "3");
}

TEST_F(Wrappers, FlagsCaptionPerCharacterForTheEightNames) {
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "entrust_way", "17", false), "柜台,网上");
  // Unknown 9 is dropped because 1 has a caption. In the next check nothing is found, so the text
  // itself comes back.
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "entrust_way", "19", false), "柜台");
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "entrust_way", "9", false), "9");
  // Other names caption the whole text unless asked per character.
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "exchange_type", "12", false), "12");
  // The last argument forces the split: "12" is no code of its own here, but 1 and 2 are.
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "exchange_type", "12", true), "上海,深圳");
  EXPECT_EQ(TDictService::GetFlagsCaption(&dict, "exchange_type", "2", false), "深圳");
  // Seven names, which with entrust_way above make the eight that are split without being asked.
  for (const char* name : {"en_entrust_way", "restriction", "client_rights", "holder_rights", "holder_restriction",
                           "ofholder_restriction", "deputy_rights"}) {
    dict.Add(name, "a", "甲");
    dict.Add(name, "b", "乙");
    EXPECT_EQ(TDictService::GetFlagsCaption(&dict, name, "ab", false), "甲,乙") << name;
  }
}

TEST_F(Wrappers, ListCaption) {
  EXPECT_EQ(TDictService::GetListCaption(&dict, "exchange_type", "1,2"), "上海,深圳");
  // The unknown 9 and the empty piece after the last comma leave no stray separators.
  EXPECT_EQ(TDictService::GetListCaption(&dict, "exchange_type", "1,9,2,"), "上海,深圳");
  EXPECT_EQ(TDictService::GetListCaption(&dict, "exchange_type", ""), "");
  // Unlike GetFlagsCaption, a list with no known code gives an empty text, not the code.
  EXPECT_EQ(TDictService::GetListCaption(&dict, "exchange_type", "9"), "");
}

TEST_F(Wrappers, FillItems) {
  rt::TStringList items;
  TDictService::FillItems(&dict, items, "exchange_type", "", 0);
  EXPECT_EQ(items.Count(), 2);
  // The earlier two lines are gone afterwards, so the fill replaces the items rather than
  // appending.
  TDictService::FillItems(&dict, items, "exchange_type", "2", 0);
  EXPECT_EQ(items.Lines(), (std::vector<std::string>{"2|深圳"}));
  // The service receives the codes in the form AllSubstrings produces: "2" becomes ",2".
  EXPECT_EQ(dict.calls.back().codes, ",2");
  TDictService::FillItemsEx(&dict, items, "exchange_type", "1,2", true);
  EXPECT_EQ(items.Count(), 2);
  // With false the listed codes are left out instead of kept, so excluding 1 leaves 2.
  TDictService::FillItemsEx(&dict, items, "exchange_type", "1", false);
  EXPECT_EQ(items.Lines(), (std::vector<std::string>{"2|深圳"}));
}

TEST_F(Wrappers, Branches) {
  rt::TStringList items;
  TBranchService::FillBranchItems(&branches, items, 2, 8888);
  EXPECT_EQ(items.Lines(), (std::vector<std::string>{"8|总部", "9|东城"}));
  items.Clear();
  // With 8888 both branches of node 2 came; 1 leaves just branch 9, whose last value is 1.
  TBranchService::FillBranchItems(&branches, items, 2, 1);
  EXPECT_EQ(items.Lines(), (std::vector<std::string>{"9|东城"}));
  EXPECT_EQ(TBranchService::GetBranchName(&branches, 12), "西城");
  EXPECT_EQ(TBranchService::GetBranchName(&branches, 5), "");
  EXPECT_EQ(TBranchService::GetBranchSysNode(&branches, 12), 3);
  EXPECT_EQ(TBranchService::GetBranchSysNode(&branches, 5), -1);
  EXPECT_EQ(TBranchService::GetBranchNoList(&branches), "8,9,12");
  EXPECT_EQ(TBusinessService::GetBusinessName(&businesses, 22085), "基金分拆");
}

TEST(AllSubstrings, EveryContiguousSubstring) {
  // Each substring follows a comma, grouped by start position: 3 + 2 + 1 = 6 for three characters.
  // Empty input gives no comma at all.
  EXPECT_EQ(AllSubstrings("abc"), ",a,ab,abc,b,bc,c");
  EXPECT_EQ(AllSubstrings(""), "");
  EXPECT_EQ(AllSubstrings("2"), ",2");
}
