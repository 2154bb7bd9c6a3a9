#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "../services/service_window.h"
#include "fundbiz/exchof.h"

namespace {

using host::Reply;
using host::RowsOf;
using namespace std::string_literals;

host::Packet CompanyTas(std::vector<std::vector<rt::Variant>> rows) {
  return RowsOf({"fund_company", "company_name", "ta_code"}, std::move(rows));
}

host::Packet FundCompanies(std::vector<std::vector<rt::Variant>> rows) {
  return RowsOf({"fund_company", "company_name", "companysimple_name", "agency_no", "account_len", "init_date",
                 "dividend_flag", "exchange_status", "subscribe_type", "ofexcharg_flag", "address", "phone",
                 "en_settle_flag"},
                std::move(rows));
}

const std::string kNul(1, '\0');

TEST(ExchArgOf, SendsTheThreeLoadsInOrderWithTheirOwnHeaders) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TExchArgOf arg(w);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{113003, 113054, 113076}));

  const std::string head = "op_branch_no:I operator_no:S18 op_password:S10 op_station:S64 op_entrust_way:S1 ";
  struct Case {
    int id;
    std::string columns;
    std::vector<std::pair<std::string, std::string>> values;
  } cases[] = {
      {113003, head + "function_id:I menu_id:I fund_company:S4", {{"fund_company", ""}}},
      {113054, head + "menu_id:I function_id:I fund_company:S4 company_name:S64 ta_code:S24",
       {{"fund_company", ""}, {"company_name", ""}, {"ta_code", ""}}},
      {113076, head + "function_id:I menu_id:I fund_company:S4 fund_code:S6 fund_status:S1",
       {{"fund_company", ""}, {"fund_code", ""}, {"fund_status", kNul}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const host::Request& r = t.backend.Last(c.id);
    EXPECT_EQ(svc::ColumnsOf(r), c.columns);
    EXPECT_EQ(r.Str("op_branch_no"), "8");
    EXPECT_EQ(r.Str("operator_no"), "1001");
    EXPECT_EQ(r.Str("op_password"), "112233");
    EXPECT_EQ(r.Str("op_station"), "00-16-3E-12-34-56");
    EXPECT_EQ(r.Str("op_entrust_way"), "4");
    EXPECT_EQ(r.Str("function_id"), std::to_string(c.id));
    EXPECT_EQ(r.Str("menu_id"), "830303");
    for (const auto& [name, value] : c.values) EXPECT_EQ(r.Str(name), value) << name;
    EXPECT_EQ(r.sysNode, 2);
  }
}

TEST(ExchArgOf, TheSkipFlagLeavesOutOnlyTheConfiguration) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TExchArgOf arg(w, true);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{113003, 113054}));
  EXPECT_EQ(arg.OfstkConfigCount(), 0);
}

TEST(ExchArgOf, GivesTheCompanyNameOfTheTrimmedCodeOrTheCodeItself) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(113054, Reply::Rows(CompanyTas({{" 01 ", " 华夏基金 ", " 98 "},
                                               {"02", "南方基金", "99"},
                                               {"02", "另一家", "97"},
                                               {"ab", "小写公司", "96"},
                                               {"03\0x"s, "博时\0垃圾"s, "95"}})));
  TExchArgOf arg(w);
  ASSERT_EQ(arg.CompanyTaCount(), 5);
  EXPECT_EQ(arg.CompanyTas(0).fund_company, "01");
  EXPECT_EQ(arg.CompanyTas(0).ta_code, "98");
  struct Case {
    std::string code, name;
  } cases[] = {
      {"01", "华夏基金"},   // answer texts trimmed
      {"  01  ", "华夏基金"},  // the code trimmed
      {"02", "南方基金"},   // the first row that carries it
      {"AB", "AB"},         // case-sensitive
      {"ab", "小写公司"},
      {"03", "博时"},       // cut at the zero character
      {" 04 ", " 04 "},     // unknown: the code as given, blanks and all
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(arg.GetCompanyName(c.code), c.name) << "[" << c.code << "]";
}

TEST(ExchArgOf, AFailedLoadShowsItsErrorAndLeavesItsTableEmpty) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(113003, Reply::Rows(FundCompanies({{"01", "华夏基金", "华夏", "A01", 10, 20200101, "1", "0", "1",
                                                   "1", "北京", "010", "0"}})));
  t.backend.On(113054, Reply::Fail(-113, "查询基金公司失败"));
  t.backend.On(113076, Reply::Silent());
  TExchArgOf arg(w);
  EXPECT_EQ(arg.FundCompanyCount(), 1);
  EXPECT_EQ(arg.CompanyTaCount(), 0);
  EXPECT_EQ(arg.OfstkConfigCount(), 0);
  EXPECT_EQ(arg.OfstkConfigs().Count(), 0);
  EXPECT_EQ(t.ui.dialogs.size(), 2u);  // the error and the missing answer
  EXPECT_NE(t.ui.Texts().front().find("查询基金公司失败"), std::string::npos);
  for (const char* code : {"01", " 01", "02", ""}) EXPECT_EQ(arg.GetCompanyName(code), code);
  EXPECT_THROW(arg.CompanyTas(0), std::out_of_range);
}

TEST(ExchArgOf, ReadsTheFundCompaniesFieldByField) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(113003, Reply::Rows(FundCompanies(
                           {{" 01 ", "华夏基金\0管理"s, " 华夏 ", "基金代理人", 10, 20200101, "1x",
                             "0", "", "12", " 北京 ", "010", "0"},
                            {"02", "南方基金", "南方", "123456789AB", 300, 20210202, "", "", "", "", "", "", ""},
                            {"03", "", "", "", -1, 0, "", "", "", "", "", "", ""}})));
  TExchArgOf arg(w);
  ASSERT_EQ(arg.FundCompanyCount(), 3);
  const TExcharg1& a = arg.FundCompanies(0);
  EXPECT_EQ(a.fund_company, "01");        // trimmed
  EXPECT_EQ(a.company_name, "华夏基金");  // cut at the zero character
  EXPECT_EQ(a.companysimple_name, " 华夏 ");  // not trimmed
  EXPECT_EQ(a.agency_no, "基金代理");     // 9 GBK bytes, no half character
  EXPECT_EQ(a.account_len, 10);
  EXPECT_EQ(a.init_date, 20200101);
  EXPECT_EQ(a.dividend_flag, '1');
  EXPECT_EQ(a.exchange_status, '0');
  EXPECT_EQ(a.subscribe_type, '\0');
  EXPECT_EQ(a.ofexcharg_flag, "12");
  EXPECT_EQ(a.address, " 北京 ");
  EXPECT_EQ(a.phone, "010");
  EXPECT_EQ(a.en_settle_flag, "0");
  EXPECT_EQ(arg.FundCompanies(1).agency_no, "123456789");
  // A length the 8-bit field cannot hold is none.
  EXPECT_EQ(arg.FundCompanies(1).account_len, 0);
  EXPECT_EQ(arg.FundCompanies(2).account_len, 0);
  EXPECT_THROW(arg.FundCompanies(3), std::out_of_range);
}

TEST(ExchArgOf, KeepsAtMostTheTableSlotsAndTheWholeConfiguration) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  std::vector<std::vector<rt::Variant>> companies, tas, configs;
  for (int i = 0; i < 310; ++i) {
    const std::string code = std::to_string(1000 + i);
    companies.push_back({code, "公司" + code});
    tas.push_back({code, "公司" + code, "TA"});
    configs.push_back({code, "F" + code, "0", "022,024"});
  }
  t.backend.On(113003, Reply::Rows(RowsOf({"fund_company", "company_name"}, companies)));
  t.backend.On(113054, Reply::Rows(CompanyTas(tas)));
  t.backend.On(113076, Reply::Rows(RowsOf({"fund_company", "fund_code", "fund_status", "en_allow_busin"}, configs)));
  TExchArgOf arg(w);
  EXPECT_EQ(arg.FundCompanyCount(), TExchArgOf::kTableSlots);
  EXPECT_EQ(arg.CompanyTaCount(), TExchArgOf::kTableSlots);
  EXPECT_EQ(arg.FundCompanies(300).fund_company, "1300");
  EXPECT_EQ(arg.GetCompanyName("1300"), "公司1300");
  EXPECT_EQ(arg.GetCompanyName("1301"), "1301");  // beyond the table
  ASSERT_EQ(arg.OfstkConfigCount(), 310);
  EXPECT_EQ(arg.OfstkConfigs().Count(), 310);
  const TOfstkConfig& last = arg.OfstkConfigs().Items(309);
  EXPECT_EQ(last.fund_company, "1309");
  EXPECT_EQ(last.fund_code, "F1309");
  EXPECT_EQ(last.fund_status, '0');
  EXPECT_EQ(last.en_allow_busin, "022,024");
}

TEST(ExchArgOf, ReadsTheConfigurationWithMissingColumnsAsEmpty) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(113076, Reply::Rows(RowsOf({"fund_code", "fund_status"}, {{"519\0" "001"s, ""}})));
  TExchArgOf arg(w);
  ASSERT_EQ(arg.OfstkConfigCount(), 1);
  const TOfstkConfig& c = arg.OfstkConfigs().Items(0);
  EXPECT_EQ(c.fund_company, "");
  EXPECT_EQ(c.fund_code, "519");
  EXPECT_EQ(c.fund_status, '\0');
  EXPECT_EQ(c.en_allow_busin, "");
}

// The records hold texts: deleting, clearing and freeing the list free them
// with their texts (the leak checker of the sanitizer build sees any left).
TEST(OfstkConfigList, IsAListOfPlainRecordsThatFreesThemWithTheirTexts) {
  const std::string longText(200, 'x');
  auto* list = new TOfstkConfigList;
  EXPECT_EQ(list->ItemKind(), '1');
  EXPECT_TRUE(list->OwnsItems());
  // No untyped operation of the base list reaches the records.
  static_assert(!std::is_convertible_v<TOfstkConfigList*, TSafeList*>);
  for (int i = 0; i < 4; ++i) list->Add(TOfstkConfig{longText + std::to_string(i), longText, '1', longText});
  list->Delete(1);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Items(1).fund_company, longText + "2");
  EXPECT_THROW(list->Items(3), std::out_of_range);
  EXPECT_THROW(list->Delete(-1), std::out_of_range);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  list->Add(TOfstkConfig{longText, longText, '0', longText});
  delete list;  // frees the record still held
}

}  // namespace
