/*
 * Checks TStkHolder, which asks function 150050 for the holder accounts of a fund account and
 * keeps the answer in a list read through Count and Items. Each test opens its own host and
 * window, scripts one reply per query, and then looks at the request sent or the rows kept.
 */
#include <gtest/gtest.h>

#include "service_window.h"
#include "services/stkholder.h"

namespace {

using host::Reply;
using host::RowsOf;

// Each row must give its values in the order of these nine columns. holder_kind is left out on
// purpose of the test below that reads it as the zero character.
host::Packet Holders(std::vector<std::vector<rt::Variant>> rows) {
  return RowsOf({"branch_no", "stock_account", "exchange_type", "fund_account", "main_flag", "holder_name",
                 "holder_status", "open_date", "seat_no"},
                std::move(rows));
}

// Blank filters go out as one space, not as empty text, and request_num is sent as 0.
TEST(StkHolder, SendsTheStandardHeaderAndTheFilters) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(150050, Reply::Empty());
  TStkHolder holders(w);
  EXPECT_TRUE(holders.QueryHolders("10001", '1', " ", ' ', " "));
  EXPECT_EQ(holders.Count(), 0);  // no holder accounts: true with an empty list
  const host::Request& r = t.backend.Last(150050);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I op_password:S15 audit_action:S1 fund_account:S18 exchange_type:S4 stock_account:S15 "
            "stock_code:S6 main_flag:S1 request_num:I");
  EXPECT_EQ(r.Str("function_id"), "150050");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("exchange_type"), "1");
  EXPECT_EQ(r.Str("stock_account"), " ");
  EXPECT_EQ(r.Str("stock_code"), " ");
  EXPECT_EQ(r.Str("main_flag"), " ");
  EXPECT_EQ(r.Str("request_num"), "0");
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.sysNode, 2);
}

TEST(StkHolder, KeepsTheAnswerOrderAndCutsTextsToTheirFields) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  std::string longName;  // 31 double-byte characters: 62 GBK bytes, the field holds 60
  for (int i = 0; i < 31; ++i) longName += "张";
  t.backend.On(150050, Reply::Rows(Holders({{8, "A000000123", "1", "10001", "1", longName, "0", 20200101, "12345"},
                                            {8, "0000000456", "2", "10001", "0", "李四", "0", 20210202,
                                             "1234567890"}})));
  TStkHolder holders(w);
  ASSERT_TRUE(holders.QueryHolders("10001", '\0', " ", ' ', " "));
  ASSERT_EQ(holders.Count(), 2);
  const TStkAccount& a = holders.Items(0);
  EXPECT_EQ(a.stock_account, "A000000123");
  EXPECT_EQ(a.exchange_type, '1');
  EXPECT_EQ(a.main_flag, '1');
  EXPECT_EQ(a.fund_account, "10001");
  // 60 GBK bytes hold 30 double-byte characters, which are 30 * 3 = 90 bytes of UTF-8 in this
  // string.
  EXPECT_EQ(a.holder_name, longName.substr(0, 30 * 3));
  EXPECT_EQ(a.open_date, 20200101);
  EXPECT_EQ(a.holder_kind, '\0');  // not in the answer
  EXPECT_EQ(holders.Items(1).stock_account, "0000000456");
  EXPECT_EQ(holders.Items(1).seat_no, "12345678");  // 9 with the terminator
  // An exchange of '\0' is sent as empty text, whereas a ' ' would be sent as a space, as
  // main_flag is above.
  EXPECT_EQ(t.backend.Last(150050).Str("exchange_type"), "");
}

TEST(StkHolder, AFailedQueryLeavesTheListEmpty) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TStkHolder holders(w);
  t.backend.On(150050, Reply::Rows(Holders({{8, "A000000123", "1", "10001", "1", "张三", "0", 20200101, ""}})));
  // Fills the list first; without a row in it, the empty list after the failure would prove
  // nothing.
  ASSERT_TRUE(holders.QueryHolders("10001", '1', " ", ' ', " "));
  ASSERT_EQ(holders.Count(), 1);
  t.backend.On(150050, Reply::Fail(-52, "资产账户不存在"));
  EXPECT_FALSE(holders.QueryHolders("10002", '1', " ", ' ', " "));
  EXPECT_EQ(holders.Count(), 0);
}

}  // namespace
