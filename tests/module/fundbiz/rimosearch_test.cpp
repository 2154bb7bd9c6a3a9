// The order query window: the reported orders of a client or of every client,
// the status query of the ticked ones, and the returns tab.
#include "fundbiz/rimosearch.h"

#include <gtest/gtest.h>

#include "forms/stdctrls.h"
#include "order_fixture.h"
#include "services/entrust.h"

namespace {

using of::Order;
using of::Reply;
using of::RowsOf;

constexpr int kStatus = TfrmRimosearch::kStatusFunction;

// The answers for the client, the password and the fund-company table are scripted before the
// window opens, since opening it already queries that table. The password state outlives a host,
// so it is reset both before and after a test; otherwise one test's password answer could reach
// the next.
struct QueryWindowTest : ::testing::Test {
  QueryWindowTest() : t(of::Profile()) {
    ResetQPassState();
    af::AnswerClient(t.backend, client);
    af::NoPassword(t, of::kReturns);
    // This single row gives exchange type 9 its name: an order with that type is listed under 九号基金
    // rather than under the bare code.
    t.backend.On(113054, Reply::Rows(RowsOf({"fund_company", "company_name", "ta_code"}, {{"9", "九号基金", "98"}})));
    w = t.Open<TfrmRimosearch>();
  }
  ~QueryWindowTest() override { ResetQPassState(); }

  // The answer is a standing one, not used up by a query, so the reload after a status run gets
  // the same orders as the first load.
  void Answer(const std::vector<Order>& orders) {
    t.backend.Always(of::kOrders, Reply::Rows(of::OrderRows(orders)));
  }
  std::vector<std::string> Memo() const { return w->MemoMsg->Lines.Lines(); }

  th::TestHost t;
  af::Client client;
  TfrmRimosearch* w = nullptr;
};

TEST_F(QueryWindowTest, OpensOnTheFirstTabWithTheAllItems) {
  EXPECT_EQ(w->Caption(), "基金盘后查询业务");
  EXPECT_EQ(w->PageControl1->ActivePage(), w->TabSheet1);
  EXPECT_EQ(w->TabSheet1->Caption(), "查询发送");
  EXPECT_EQ(w->TabSheet2->Caption(), "查询回报");
  // Both tabs offer the same exchange types. The item "!" stands for no filter: while it is
  // selected, requests carry an empty exchange_type, not the exclamation mark.
  for (TQd08ComboBox* combo : {w->hcmbExchangeType, w->QdExchangeType}) {
    EXPECT_EQ(combo->Items.Lines(), (std::vector<std::string>{"!|全部", "2|深圳A股", "9|特转A", "A|特转B", "H|沪港通"}));
    EXPECT_EQ(combo->ItemIndex(), 0);
  }
  EXPECT_EQ(w->QdBusinessFlag->Items.Lines(),
            (std::vector<std::string>{"0|全部", "36|基金转换", "85|基金分拆", "86|基金合并", "99|基金撤单"}));
  EXPECT_EQ(w->QdBusinessFlag->ItemIndex(), 0);
  EXPECT_EQ(w->ListView1->Columns.size(), 12u);
  EXPECT_TRUE(w->ListView1->CheckBoxes);
  EXPECT_TRUE(w->MemoMsg->ReadOnly);
  EXPECT_EQ(w->HeaderControl1->Sections.size(), 11u);
  EXPECT_TRUE(w->btnSearch->Enabled());
  // The fund-company tables are loaded once, with the window.
  EXPECT_EQ(t.backend.Count(113003), 1);
  EXPECT_EQ(t.backend.Count(113054), 1);
  EXPECT_EQ(t.backend.Count(113076), 1);
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
}

TEST_F(QueryWindowTest, AnAcceptedClientListsHisReportedOrders) {
  // Each order gives its number, status and business flag, then optionally the branch and exchange
  // type. Only 1 and 5 pass: 2 has status "0" and 4 has "V", while 3 and 6 have the right status
  // "2" but the flags 0 and -1.
  Answer({{1, "2", 85}, {2, "0", 85}, {3, "2", 0}, {4, "V", 86}, {5, "2", 36, 9, "9"}, {6, "2", -1}});
  ASSERT_TRUE(th::Enter(w, "hedFundAccount", "10001"));
  EXPECT_EQ(of::Rows(w->ListView1), (std::vector<int>{1, 5}));
  const TListItem* row = w->ListView1->Items(0);
  EXPECT_EQ(row->Caption, "8");
  // The last column is the order number, by which the tests recognise a row; the row's caption,
  // checked above, is the branch.
  EXPECT_EQ(row->SubItems.Lines(), (std::vector<std::string>{"93015", "10001", "2", "0123456789", "150001", "基金分拆",
                                                             "1", "1234.50", "1000.00", "已报", "1"}));
  // The exchange type as the fund-company table names its code.
  EXPECT_EQ(w->ListView1->Items(1)->SubItems[2], "九号基金");
  EXPECT_TRUE(w->btnSearch->Enabled());

  const host::Request& r = t.backend.Last(of::kOrders);
  EXPECT_EQ(r.sysNode, client.sysnode);
  // With only the account given, the other filters go out neutral: an empty type, an empty code
  // and order number "0".
  of::ExpectColumns(r, {{"fund_account", "10001"}, {"exchange_type", ""}, {"stock_code", ""}, {"entrust_no", "0"},
                        {"action_in", "1"}});
  // The order holds the client.
  EXPECT_EQ(w->Entrust()->FundAccount, "10001");
  EXPECT_EQ(w->Entrust()->ClientName, "张三");

  // A load without rows disables the status query.
  Answer({{7, "0"}});
  // Order 7 is in the answer but its status "0" keeps it off the list, so the button follows the
  // rows shown and not the rows received.
  th::Enter(w, "hedStockCode", "150001");
  EXPECT_EQ(w->ListView1->ItemCount(), 0);
  EXPECT_FALSE(w->btnSearch->Enabled());
}

TEST_F(QueryWindowTest, WithoutAnAccountTheFiltersQueryEveryClient) {
  Answer({{1}});
  // A code of blanks counts as no filter at all and sends nothing; without this an empty window
  // would query every client by accident.
  th::Enter(w, "hedStockCode", "   ");
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
  th::Choose(w, "hcmbExchangeType", 1);
  th::Enter(w, "hedStockCode", "150001");
  // Account "0" asks for every client. The chosen exchange type, item 1, goes out as its code "2".
  of::ExpectColumns(t.backend.Last(of::kOrders),
                    {{"fund_account", "0"}, {"exchange_type", "2"}, {"stock_code", "150001"}});
  th::Enter(w, "hedEntrustNo", "12");
  EXPECT_EQ(t.backend.Last(of::kOrders).Str("entrust_no"), "12");
  // Two loads, one for the stock code and one for the order number: choosing the exchange type
  // above sent none by itself.
  EXPECT_EQ(t.backend.Count(of::kOrders), 2);
  EXPECT_EQ(of::Rows(w->ListView1), (std::vector<int>{1}));
}

TEST_F(QueryWindowTest, TheStatusQueryLogsEachSuccessAndLeavesTheFailedOrderTicked) {
  Answer({{11}, {12, "2", 86, 9, "9"}, {13}, {14}});
  ASSERT_TRUE(th::Enter(w, "hedFundAccount", "10001"));
  // Rows 0 to 2 are orders 11, 12 and 13. Order 14 stays unticked and must not be sent.
  of::Tick(w->ListView1, {0, 1, 2});
  // The scripted replies are used in the order they are queued: 901 for order 11, the failure for
  // 12 and 903 for 13. The failure stands in the middle to show that the run goes on after it.
  t.backend.On(kStatus, Reply::Rows(RowsOf({"entrust_no"}, {{901}})));
  t.backend.On(kStatus, Reply::Fail(-7, "交易所未响应"));
  t.backend.On(kStatus, Reply::Rows(RowsOf({"entrust_no"}, {{903}})));
  th::Click(w, "btnSearch");

  const std::vector<host::Request> sent = t.backend.RequestsOf(kStatus);
  ASSERT_EQ(sent.size(), 3u);
  // Branch and exchange type come from the order's own row, here 9 and 9, not from the client,
  // whose branch is 8.
  of::ExpectColumns(sent[1], {{"branch_no", "9"}, {"exchange_type", "9"}, {"entrust_no", "12"}});
  EXPECT_EQ(sent[1].sysNode, client.sysnode);
  // A success writes two lines, the order and its query number; the failed order 12 writes none
  // and shows only in the totals, 3 handled and 2 succeeded.
  EXPECT_EQ(Memo(), (std::vector<std::string>{"成功！营业部号：8 交易类别：2 委托编号：11", " 查询编号:901",
                                              "成功！营业部号：8 交易类别：2 委托编号：13", " 查询编号:903",
                                              "本次查询完成！共处理:3笔,其中成功2笔"}));
  // The orders were loaded again; the failed one is still ticked.
  EXPECT_EQ(t.backend.Count(of::kOrders), 2);
  EXPECT_EQ(of::Rows(w->ListView1, true), (std::vector<int>{12}));

  th::Click(w, "btnAll");
  EXPECT_EQ(of::Rows(w->ListView1, true), (std::vector<int>{11, 12, 13, 14}));
  // One row is unticked first so that the next button can be told apart from one that clears: it
  // inverts the ticks, leaving 11 ticked and the other three not.
  w->ListView1->Items(0)->Checked = false;
  th::Click(w, "btnFall");
  EXPECT_EQ(of::Rows(w->ListView1, true), (std::vector<int>{11}));
}

// With nothing ticked the run sends nothing and the orders are listed: at
// the window's start, those of every client.
TEST_F(QueryWindowTest, TheStatusQueryWithNothingTickedListsTheOrders) {
  Answer({{11}, {12}});
  th::Click(w, "btnSearch");
  EXPECT_EQ(t.backend.Count(kStatus), 0);
  // The closing line is written even for an empty run, with both counts at 0.
  EXPECT_EQ(Memo(), (std::vector<std::string>{"本次查询完成！共处理:0笔,其中成功0笔"}));
  EXPECT_EQ(t.backend.Last(of::kOrders).Str("fund_account"), "0");
  EXPECT_EQ(of::Rows(w->ListView1), (std::vector<int>{11, 12}));
}

TEST_F(QueryWindowTest, TheStatusRunGoesWhereTheOrdersCameFrom) {
  Answer({{11}});
  ASSERT_TRUE(th::Enter(w, "hedFundAccount", "10001"));
  // The returns tab locates a client of another node meanwhile.
  af::Client other = client;
  other.fundAccount = "10002";
  other.sysnode = 7;
  af::AnswerClient(t.backend, other);
  ASSERT_TRUE(th::Enter(w, "hed2FundAccount", "10002"));
  // Both tabs share this common info, so locating the second client has moved its node to 7. The
  // status run must therefore use the node kept from the loading of the orders; reading the shared
  // value here would send order 11 to the wrong node.
  ASSERT_EQ(w->GetCommonInfo().ClientSysNode, 7);
  of::Tick(w->ListView1, {0});
  t.backend.On(kStatus, Reply::Rows(RowsOf({"entrust_no"}, {{901}})));
  th::Click(w, "btnSearch");
  EXPECT_EQ(t.backend.Last(kStatus).sysNode, client.sysnode);
}

TEST_F(QueryWindowTest, ARefusedClientHasNoOrdersLoaded) {
  Answer({{1}});
  client.clientStatus = "1";
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "hedFundAccount", "10001"));
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"该客户客户号状态为  冻结!!"}));
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
  // Nor by a code typed afterwards: nothing is said, the account edit has the
  // focus.
  t.ui.dialogs.clear();
  // A refused account still stands in the edit, so the code must not fall back to the query over
  // every client, as it does when no account was typed.
  th::Enter(w, "hedStockCode", "150001");
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_TRUE(w->hedFundAccount->Focused());
  EXPECT_EQ(w->ListView1->ItemCount(), 0);
}

TEST_F(QueryWindowTest, TheReturnsPasswordIsAskedOnBothTabs) {
  // The fixture had switched the password off for the returns function; registering the function
  // here brings the dialog back.
  t.host->functions.Add(TFunctionItem{of::kReturns, "回报查询", "0"}, '3');
  Answer({{1}});
  t.ui.OnModal("TframeQPASS", af::CancelPassword);
  EXPECT_FALSE(th::Enter(w, "hedFundAccount", "10001"));
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
  t.ui.OnModal("TframeQPASS", af::CancelPassword);
  EXPECT_FALSE(th::Enter(w, "hed2FundAccount", "10001"));
  // Two dialogs for two attempts: a cancelled password is not remembered, and the second tab asks
  // again for the same account.
  EXPECT_EQ(t.ui.modals.size(), 2u);
  EXPECT_EQ(w->ReturnsAccount(), nullptr);
}

TEST_F(QueryWindowTest, TheReturnsTabQueriesTheClientItAccepted) {
  // Six rows come in and four are listed: those with an empty or blank first value are dropped.
  // The second value becomes the last column, with 0, 1 and 2 put into words and the unknown 3
  // shown as it is.
  t.backend.Always(of::kReturns, Reply::Rows(of::ReturnRows({{"S1", "0"}, {"", "1"}, {" ", "1"}, {"S4", "1"},
                                                             {"S5", "2"}, {"S6", "3"}})));
  // Not before its own account was accepted, even with the first tab's client.
  ASSERT_TRUE(th::Enter(w, "hedFundAccount", "10001"));
  th::Click(w, "btnSearch2");
  EXPECT_EQ(t.backend.Count(of::kReturns), 0);
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_TRUE(w->hed2FundAccount->Focused());
  // A click that was turned down leaves the button usable, so the operator can enter the account
  // and click again.
  EXPECT_TRUE(w->btnSearch2->Enabled());

  ASSERT_TRUE(th::Enter(w, "hed2FundAccount", "10001"));
  // Item 2 is "85|基金分拆", hence business_flag 85 in the request below. Neither this choice nor the
  // typed code needs to be confirmed; the click reads them.
  th::Choose(w, "QdBusinessFlag", 2);
  th::Type(w, "QdStockCode", "150001");
  th::Click(w, "btnSearch2");
  const host::Request& r = t.backend.Last(of::kReturns);
  EXPECT_EQ(r.sysNode, client.sysnode);
  of::ExpectColumns(r, {{"branch_no", "8"}, {"fund_account", "10001"}, {"exchange_type", ""}, {"stock_code", "150001"},
                        {"business_flag", "85"}});
  EXPECT_EQ(w->hlbDeputy->Items.Lines(),
            (std::vector<std::string>{"8|150000|10001|深市|0123456789|150001|基金分拆|1000|12.50|已处理|未收到",
                                      "8|150000|10001|深市|0123456789|150001|基金分拆|1000|12.50|已处理|已收到未确认",
                                      "8|150000|10001|深市|0123456789|150001|基金分拆|1000|12.50|已处理|已收到已确认",
                                      "8|150000|10001|深市|0123456789|150001|基金分拆|1000|12.50|已处理|3"}));
  EXPECT_TRUE(w->btnSearch2->Enabled());
  // Another exchange type goes out as chosen.
  th::Choose(w, "QdExchangeType", 2);
  th::Click(w, "btnSearch2");
  EXPECT_EQ(t.backend.Last(of::kReturns).Str("exchange_type"), "9");
}

TEST_F(QueryWindowTest, EachCancelClosesTheWindow) {
  for (const char* button : {"btnCancel", "btnCancel2"}) {
    SCOPED_TRACE(button);
    // Each button gets a host and window of its own, because the click closes the window it
    // belongs to.
    th::TestHost host(of::Profile());
    auto* window = host.Open<TfrmRimosearch>();
    th::Click(window, button);
    // The layout is notified once within the click itself; the log is read only after the pending
    // messages have been pumped.
    EXPECT_EQ(host.Layout()->bizFormClosedCalls, 1);
    host.Pump();
    EXPECT_EQ(host.Layout()->log.back(), "closed");
  }
}

}  // namespace
