// The order re-send window: the orders of a client or, through a chosen trade
// centre, of every client page by page; the re-send of the ticked ones; the
// returns tab.
#include "fundbiz/rimoreplay.h"

#include <gtest/gtest.h>

#include "forms/stdctrls.h"
#include "order_fixture.h"

namespace {

using of::Order;
using of::Reply;
using of::RowsOf;

constexpr int kResend = TfrmRimoreplay::kResendFunction;
constexpr int kCentres = TfrmRimoreplay::kTradeCentreFunction;

// A page of n orders numbered from `first`, the last one not listed; the
// position of each row is "p" + its number.
std::vector<Order> Page(int first, int n) {
  std::vector<Order> page;
  for (int i = first; i < first + n; ++i) {
    Order o{i};
    o.position = "p" + std::to_string(i);
    page.push_back(o);
  }
  page.back().status = "0";
  return page;
}

struct ResendWindowTest : ::testing::Test {
  ResendWindowTest() : t(of::Profile()) {
    ResetQPassState();
    af::AnswerClient(t.backend, client);
    af::NoPassword(t, of::kReturns);
    t.backend.Always(kCentres, Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, {{5, "深圳中心"}, {6, "上海中心"}})));
    w = t.Open<TfrmRimoreplay>();
  }
  ~ResendWindowTest() override { ResetQPassState(); }

  // The empty account validated (the trade centres loaded) and a centre chosen.
  void ChooseCentre(int index) {
    ASSERT_TRUE(th::Enter(w, "hedFundAccount", ""));
    th::Choose(w, "hcmbTradeCenter", index);
  }
  void Answer(const std::vector<Order>& orders) {
    t.backend.Always(of::kOrders, Reply::Rows(of::OrderRows(orders)));
  }
  std::vector<std::string> Memo() const { return w->MemoMsg->Lines.Lines(); }

  th::TestHost t;
  af::Client client;
  TfrmRimoreplay* w = nullptr;
};

TEST_F(ResendWindowTest, OpensOnTheFirstTabWithoutTradeCentres) {
  EXPECT_EQ(w->Caption(), "基金盘后业务重发");
  EXPECT_EQ(w->PageControl1->ActivePage(), w->TabSheet1);
  EXPECT_EQ(w->TabSheet1->Caption(), "委托发送");
  EXPECT_EQ(w->TabSheet2->Caption(), "委托回报");
  EXPECT_EQ(w->lbltradecenter->Caption(), "交易中心");
  EXPECT_EQ(w->hcmbTradeCenter->Items.Count(), 0);
  EXPECT_FALSE(w->hbtNext->Enabled());
  EXPECT_EQ(w->HeaderControl1->Sections.size(), 10u);
  EXPECT_EQ(w->HeaderControl1->Sections.back().Text, "回报信息");
  EXPECT_EQ(w->hcmbExchangeType->Items[0], "!|全部");
  EXPECT_EQ(w->QdBusinessFlag->Items.Count(), 5);
  EXPECT_EQ(t.backend.Count(kCentres), 0);
  EXPECT_EQ(t.backend.Count(113054), 0);
}

TEST_F(ResendWindowTest, TheEmptyAccountLoadsTheTradeCentresAndNoneIsChosen) {
  ASSERT_TRUE(th::Enter(w, "hedFundAccount", " "));
  const host::Request& r = t.backend.Last(kCentres);
  EXPECT_EQ(r.Str("sysnode_id_t"), "0");
  EXPECT_EQ(r.Str("subsys_id"), "3");
  EXPECT_EQ(w->hcmbTradeCenter->Items.Lines(), (std::vector<std::string>{"5|深圳中心", "6|上海中心"}));
  EXPECT_EQ(w->hcmbTradeCenter->ItemIndex(), -1);
  EXPECT_EQ(t.backend.Count(144029), 0);

  // Without a chosen centre nothing is asked of any node: nothing is said,
  // the centres have the focus.
  Answer(Page(1, 3));
  th::Click(w, "hbtQry");
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_TRUE(w->hcmbTradeCenter->Focused());
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
}

TEST_F(ResendWindowTest, AChosenCentreIsReadPageByPage) {
  ChooseCentre(1);
  Answer(Page(1, 500));
  th::Click(w, "hbtQry");
  const host::Request first = t.backend.Last(of::kOrders);
  EXPECT_EQ(first.sysNode, 6);
  of::ExpectColumns(first, {{"fund_account", ""}, {"position_str", ""}, {"action_in", "1"}});
  EXPECT_EQ(w->ListView1->ItemCount(), 499);
  EXPECT_EQ(w->PositionStr(), "p500");
  EXPECT_TRUE(w->hbtNext->Enabled());
  EXPECT_TRUE(w->btnRepaly->Enabled());

  // The next page starts after the last row, though it was not listed; the
  // rows of the first page keep their ticks.
  of::Tick(w->ListView1, {0});
  Answer(Page(501, 499));
  th::Click(w, "hbtNext");
  EXPECT_EQ(t.backend.Last(of::kOrders).Str("position_str"), "p500");
  EXPECT_EQ(w->ListView1->ItemCount(), 499 + 498);
  EXPECT_EQ(of::Rows(w->ListView1, true), (std::vector<int>{1}));
  EXPECT_FALSE(w->hbtNext->Enabled());

  // The first page again starts the list again.
  Answer(Page(1, 2));
  th::Click(w, "hbtQry");
  EXPECT_EQ(t.backend.Last(of::kOrders).Str("position_str"), "");
  EXPECT_EQ(of::Rows(w->ListView1), (std::vector<int>{1}));
}

TEST_F(ResendWindowTest, ATypedAccountTakesTheClientsNodeInsteadOfACentre) {
  ChooseCentre(0);
  th::Type(w, "hedFundAccount", "10001");
  EXPECT_FALSE(w->hcmbTradeCenter->Enabled());
  EXPECT_EQ(w->hcmbTradeCenter->Items.Count(), 0);

  // The query confirms the account typed, as leaving the edit would: it loads
  // the trade centres, whose choice it keeps disabled (it decides the node
  // itself), and the orders are those of its client.
  Answer({{1}, {2}});
  const int centresAsked = t.backend.Count(kCentres);
  th::Click(w, "hbtQry");
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_FALSE(w->hcmbTradeCenter->Enabled());
  EXPECT_EQ(w->hcmbTradeCenter->Items.Lines(), (std::vector<std::string>{"5|深圳中心", "6|上海中心"}));
  EXPECT_EQ(t.backend.Count(kCentres), centresAsked + 1);
  ASSERT_EQ(t.backend.Count(of::kOrders), 1);
  const host::Request& r = t.backend.Last(of::kOrders);
  EXPECT_EQ(r.sysNode, client.sysnode);
  of::ExpectColumns(r, {{"fund_account", "10001"}, {"position_str", ""}});
  EXPECT_FALSE(w->hbtNext->Enabled());
  EXPECT_EQ(of::Rows(w->ListView1), (std::vector<int>{1, 2}));

  // Emptying the account offers the centres again and forgets the orders.
  th::Type(w, "hedFundAccount", "");
  EXPECT_TRUE(w->hcmbTradeCenter->Enabled());
  EXPECT_EQ(w->Orders()->Count(), 0);
  EXPECT_EQ(w->ListView1->ItemCount(), 2);
}

TEST_F(ResendWindowTest, AClientWhoFailsThePasswordCannotBeUsed) {
  t.host->functions.Add(TFunctionItem{of::kReturns, "回报查询", "0"}, '3');
  t.ui.OnModal("TframeQPASS", af::CancelPassword);
  EXPECT_FALSE(th::Enter(w, "hedFundAccount", "10001"));
  EXPECT_EQ(w->OrdersAccount(), nullptr);
  t.ui.dialogs.clear();
  Answer({{1}});
  // The account refused as it stands is not asked again: nothing is said,
  // nothing sent.
  th::Click(w, "hbtQry");
  th::Click(w, "btnRepaly");
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_EQ(t.ui.modals.size(), 1u);
  EXPECT_EQ(t.backend.Count(of::kOrders), 0);
  EXPECT_EQ(t.backend.Count(kResend), 0);
}

TEST_F(ResendWindowTest, TheResendLogsEachFailureWithTheBackEndsError) {
  ChooseCentre(0);
  Answer({{11}, {12, "2", 86, 9, "9"}, {13}, {14}});
  th::Click(w, "hbtQry");
  of::Tick(w->ListView1, {0, 1, 2});
  t.backend.On(kResend, Reply::Rows(RowsOf({"entrust_no"}, {{901}})));
  t.backend.On(kResend, Reply::Fail(-52, "委托已撤销"));
  t.backend.On(kResend, Reply::Rows(RowsOf({"entrust_no"}, {{903}})));
  th::Click(w, "btnRepaly");

  const std::vector<host::Request> sent = t.backend.RequestsOf(kResend);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].sysNode, 5);
  of::ExpectColumns(sent[1], {{"branch_no", "9"}, {"exchange_type", "9"}, {"entrust_no", "12"}});
  EXPECT_EQ(Memo(), (std::vector<std::string>{"失败！营业部号：9。 交易类别：特转。 委托编号：12", "错  误  号:-52",
                                              "错误信息:委托已撤销", "本次重发完成！共处理：3笔, 其中成功2笔"}));
  EXPECT_EQ(t.backend.Last(of::kOrders).Str("position_str"), "");
  EXPECT_EQ(of::Rows(w->ListView1, true), (std::vector<int>{12}));
}

TEST_F(ResendWindowTest, EachOrderIsSentAgainToTheNodeItWasLoadedFrom) {
  // A first page from centre 5, the next from centre 6: each order goes back
  // to the node that holds it.
  ChooseCentre(0);
  Answer(Page(1, 500));
  th::Click(w, "hbtQry");
  th::Choose(w, "hcmbTradeCenter", 1);
  Answer(Page(501, 3));
  th::Click(w, "hbtNext");
  ASSERT_EQ(t.backend.Last(of::kOrders).sysNode, 6);
  of::Tick(w->ListView1, {0, 499, 500});
  th::Click(w, "btnRepaly");

  std::vector<std::pair<std::string, int>> sent;
  for (const host::Request& r : t.backend.RequestsOf(kResend)) sent.emplace_back(r.Str("entrust_no"), r.sysNode);
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, int>>{{"1", 5}, {"501", 6}, {"502", 6}}));
  // The list is loaded again from the first page of the centre chosen now.
  EXPECT_EQ(t.backend.Last(of::kOrders).sysNode, 6);
}

TEST_F(ResendWindowTest, AResendWithoutAnswerLogsItsOwnResultNotAnEarlierAnswer) {
  ChooseCentre(0);
  Answer({{11}, {12}});
  th::Click(w, "hbtQry");
  of::Tick(w->ListView1, {0, 1});
  t.backend.On(kResend, Reply::Fail(-52, "委托已撤销"));
  t.backend.On(kResend, Reply::SendFails(-3, "连接中断"));
  th::Click(w, "btnRepaly");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"失败！营业部号：8。 交易类别：深圳。 委托编号：11", "错  误  号:-52",
                                              "错误信息:委托已撤销", "失败！营业部号：8。 交易类别：深圳。 委托编号：12",
                                              "错  误  号:-1", "错误信息:", "本次重发完成！共处理：2笔, 其中成功0笔"}));
}

TEST_F(ResendWindowTest, TheReturnsTabListsEveryReturnOfTheClientItAccepted) {
  t.backend.Always(of::kReturns, Reply::Rows(of::ReturnRows({{"S1", "0"}, {"", "1"}})));
  th::Click(w, "btnSearch");
  EXPECT_EQ(t.backend.Count(of::kReturns), 0);
  EXPECT_TRUE(t.ui.Texts().empty());

  ASSERT_TRUE(th::Enter(w, "hed2FundAccount", "10001"));
  th::Click(w, "btnSearch");
  EXPECT_EQ(t.backend.Last(of::kReturns).Str("fund_account"), "10001");
  EXPECT_EQ(w->hlbDeputy->Items.Lines(),
            (std::vector<std::string>{"8|150000|10001|深圳A股|0123456789|150001|基金分拆|1000|12.50|已处理",
                                      "8|150000|10001|深圳A股|0123456789|150001|基金分拆|1000|12.50|已处理"}));
  EXPECT_TRUE(w->btnSearch->Enabled());
}

TEST_F(ResendWindowTest, ClosingFreesTheWorkingObjects) {
  th::Click(w, "btnCancel2");
  EXPECT_EQ(w->Entrust(), nullptr);
  // Validations still on their way find nothing to work with and send nothing.
  const std::size_t sent = t.backend.Requests().size();
  for (const char* edit : {"hedFundAccount", "hed2FundAccount"})
    for (const char* account : {"10001", ""}) EXPECT_FALSE(th::Enter(w, edit, account)) << edit << account;
  EXPECT_EQ(t.backend.Requests().size(), sent);
  EXPECT_NE(w->Orders(), nullptr);
  t.Pump();
  EXPECT_EQ(t.Layout()->log.back(), "closed");
}

}  // namespace
