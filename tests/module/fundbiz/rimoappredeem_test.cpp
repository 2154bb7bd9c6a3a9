// The subscription and redemption window, on its two menus.
#include "fundbiz/rimoappredeem.h"

#include <gtest/gtest.h>

#include "fund_window.h"

namespace {

using af::Reply;
using af::RowsOf;

// The menu id decides the window's mode. 300703 subscribes by money and orders with 250209; 300704
// redeems shares and orders with 250210.
constexpr int kSubscribe = 300703;
constexpr int kRedeem = 300704;

struct AppRedeemTest : fw::FundWindowTest<TfrmRimoappredeem> {
  explicit AppRedeemTest(int menuId) : fw::FundWindowTest<TfrmRimoappredeem>(menuId) {
    // Must follow the menu: the tests expect the password check and the order itself to go out
    // under this number.
    function = menuId == kSubscribe ? 250209 : 250210;
    // The refusal boxes quote these captions. Status z has no entry here, so a box about it shows
    // the bare letter.
    t.host->dictionary.Add("ofund_fundcode_status", "2", "暂停赎回");
    t.host->dictionary.Add("ofund_fundcode_status", "3", "暂停申购");
    t.backend.Always(201044, Reply::Rows(RowsOf({"enable_balance"}, {{12345.5}})));
  }
};
// TEST_F default-constructs its fixture, so the menu id has to be bound in a subclass; the test's
// fixture name thereby picks the mode.
struct SubscriptionTest : AppRedeemTest {
  SubscriptionTest() : AppRedeemTest(kSubscribe) {}
};
struct RedemptionTest : AppRedeemTest {
  RedemptionTest() : AppRedeemTest(kRedeem) {}
};

TEST_F(SubscriptionTest, TheMenuMakesItASubscriptionByMoney) {
  EXPECT_EQ(w->Caption(), "基金盘后申赎");
  EXPECT_EQ(th::Text(w, "lbhc"), "申购金额");
  EXPECT_FALSE(w->lbUnit->Visible());
  EXPECT_EQ(w->hedAmount->Width, 121);
  EXPECT_EQ(w->hedStockCode->MaxLength, 6);
  t.backend.Always(250209, Reply::Rows(RowsOf({"entrust_no"}, {{"66"}})));
  ASSERT_TRUE(EnterClient());
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250209);
  ASSERT_TRUE(EnterCode());
  // The holding, the client's money, the fund's status and the code's kind.
  const host::Request& holding = t.backend.Last(250062);
  EXPECT_EQ(holding.sysNode, 3);
  for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
           {"branch_no", "8"}, {"fund_account", "10001"}, {"exchange_type", "2"},
           {"stock_account", "0123456789"}, {"stock_code", "150001"}})
    EXPECT_EQ(holding.Str(column), value) << column;
  EXPECT_EQ(t.backend.Last(201044).Str("money_type"), "0");
  // One entered code asks 112303 twice, so a test that scripts single replies has to supply two of
  // them per entry.
  EXPECT_EQ(t.backend.Count(112303), 2);
  EXPECT_EQ(t.backend.Last(112028).Str("stock_code"), "150001");
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "5000.00");
  EXPECT_EQ(th::Text(w, "lbEnableBalance"), "12345.5");
  EXPECT_EQ(th::Text(w, "lbStockName"), "示例分级");

  ASSERT_TRUE(th::Enter(w, "hedAmount", "20000"));
  th::Click(w, "btnOK");
  const host::Request& order = t.backend.Last(250209);
  // A subscription sends its 20000 as money and a share amount of 0. The window's own record
  // differs from the request: it holds 20000 in both fields.
  EXPECT_EQ(order.Str("entrust_balance"), "20000");
  EXPECT_EQ(order.Str("entrust_amount"), "0");
  EXPECT_EQ(order.Str("stock_account"), "0123456789");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"操作成功!|提示|0"}));
  EXPECT_EQ(w->Entrust()->EntrustBalance, 20000);
  EXPECT_EQ(w->Entrust()->EntrustAmount, 20000);
  EXPECT_EQ(w->Entrust()->StockAccount, "0123456789");
  EXPECT_EQ(w->Entrust()->EntrustNo, 66);
  // Success empties the client's labels, while Entrust() still holds the finished order.
  EXPECT_EQ(th::Text(w, "lbClientName"), "");
  EXPECT_EQ(th::Text(w, "lbSerialNo"), "");
  EXPECT_TRUE(w->btnOK->Enabled());
}

TEST_F(RedemptionTest, OtherMenusRedeemShares) {
  EXPECT_EQ(th::Text(w, "lbhc"), "赎回数量");
  EXPECT_TRUE(w->lbUnit->Visible());
  ASSERT_TRUE(EnterClient());
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(th::Enter(w, "hedAmount", "300"));
  th::Click(w, "btnOK");
  const host::Request& order = t.backend.Last(250210);
  EXPECT_EQ(order.Str("entrust_amount"), "300");
  // A redemption leaves the money column out altogether, where a subscription sends both columns.
  EXPECT_FALSE(order.Has("entrust_balance"));
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250210);
}

TEST_F(SubscriptionTest, AFundsStatusDecidesWhetherItCanBeSubscribedTo) {
  ASSERT_TRUE(EnterClient());
  // Status 2 suspends redemption only, so a subscription passes with it as it does with 0.
  for (const char* status : {"0", "2"}) {
    fund.fundStatus = status;
    Answer();
    EXPECT_TRUE(EnterCode()) << status;
  }
  // Called for its effect: Boxes() also empties what it returns, so the next comparison sees the
  // coming refusal alone.
  Boxes();
  fund.fundStatus = "3";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该基金处于暂停申购，不能申购！|警告|64"}));
  // The code's kind is checked after the status.
  fund.fundStatus = "0";
  // The status went back to 0 first; with 3 still set, the code would be refused before its kind
  // is looked at.
  fund.stockType = "L";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"基金盘后业务申赎只能委托资管份额转让代码|警告|64"}));
}

TEST_F(RedemptionTest, AFundsStatusDecidesWhetherItCanBeRedeemed) {
  ASSERT_TRUE(EnterClient());
  // The mirror of the subscription: 3 suspends subscribing only, so redeeming passes with 0 and 3.
  for (const char* status : {"0", "3"}) {
    fund.fundStatus = status;
    Answer();
    EXPECT_TRUE(EnterCode()) << status;
  }
  Boxes();
  fund.fundStatus = "2";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该基金处于暂停赎回，不能赎回！|警告|64"}));
  // A status the dictionary does not name is shown as it is.
  fund.fundStatus = "z";
  Answer();
  // Refusing z shows that redemption lets through known statuses, not simply everything except 2.
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该基金处于z，不能赎回！|警告|64"}));
}

TEST_F(SubscriptionTest, AmountsAreWholeMultiplesOfTheSubscriptionUnit) {
  // Without a fund-status answer every amount passes.
  EXPECT_TRUE(th::Enter(w, "hedAmount", "2500"));
  ASSERT_TRUE(EnterClient());
  fund.appUnit = 1000;
  fund.redemptionUnit = 300;
  Answer();
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(w->SubscriptionUnit(), 1000);
  // The same 2500 passed before the code was entered. Now the unit is 1000, and 2500 / 1000 leaves
  // 500 over.
  EXPECT_FALSE(th::Enter(w, "hedAmount", "2500"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"申购金额必须为申购单位的整数倍！  申购最小单位：1000|警告|0"}));
  EXPECT_TRUE(th::Enter(w, "hedAmount", "3000"));
  // A unit that is no whole number divides without a false remainder.
  fund.appUnit = 0.1;
  Answer();
  ASSERT_TRUE(EnterCode());
  // 0.1 has no exact binary form: a plain fmod(3, 0.1) gives nearly 0.1 instead of 0, which would
  // refuse these 30 whole units.
  EXPECT_TRUE(th::Enter(w, "hedAmount", "3"));
}

TEST_F(RedemptionTest, AmountsAreWholeMultiplesOfTheRedemptionUnit) {
  ASSERT_TRUE(EnterClient());
  fund.appUnit = 1000;
  fund.redemptionUnit = 300;
  Answer();
  ASSERT_TRUE(EnterCode());
  // The two units are told apart by the amounts: 1000 fits the subscription unit of 1000 but not
  // 300, and 900 fits 300 but not 1000.
  EXPECT_FALSE(th::Enter(w, "hedAmount", "1000"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"赎回数量必须为赎回单位的整数倍！  赎回最小单位：300|警告|0"}));
  EXPECT_TRUE(th::Enter(w, "hedAmount", "900"));
}

TEST_F(RedemptionTest, AWholeMultipleIsCountedExactly) {
  // The large amounts catch a tolerance that grows with the amount. 1000000000 / 3 leaves 1 over,
  // a tiny share of the whole, and must still be refused, while 999999999 is exactly 333333333
  // units. The fractional units check the other side: 7 is 14 times 0.5, but 1 is no multiple of
  // 0.3.
  struct Case {
    double unit;
    const char* amount;
    bool accepted;
  } cases[] = {
      {3, "1000000000", false}, {7, "1000000000", false}, {9, "1000000000", false}, {13, "1000000000", false},
      {3, "999999999", true},   {4, "1000000000", true},  {0.5, "7", true},         {0.3, "1", false},
  };
  ASSERT_TRUE(EnterClient());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " " + c.amount);
    fund.redemptionUnit = c.unit;
    // The unit arrives with the fund's answer to an entered code, so each case answers anew and
    // enters the code again before trying its amount.
    Answer();
    ASSERT_TRUE(EnterCode());
    Boxes();
    EXPECT_EQ(th::Enter(w, "hedAmount", c.amount), c.accepted);
    EXPECT_EQ(Boxes().size(), c.accepted ? 0u : 1u);
  }
}

TEST_F(SubscriptionTest, WithoutAHoldingTheFundStatusMustHaveBeenCheckedAndPassed) {
  ASSERT_TRUE(EnterClient());
  t.backend.Always(250062, Reply::Empty());
  // The first 112303 finds the main code; the second is the status check.
  for (const Reply& status : {Reply::Fail(-1, "查询失败"), Reply::Empty()}) {
    // Replies given with On are used once, in order, ahead of the standing Always reply. The pair
    // covers both queries of one entry, so the entry after the loop meets the standing answers
    // again.
    t.backend.On(112303, Reply::Rows(fw::FundCodeRows(fund)));
    t.backend.On(112303, status);
    EXPECT_FALSE(EnterCode());
  }
  EXPECT_TRUE(EnterCode());  // with the status answered and passed
}

TEST_F(SubscriptionTest, ASubscriptionNeedsNoHoldingButARedemptionDoes) {
  ASSERT_TRUE(EnterClient());
  t.backend.Always(250062, Reply::Empty());
  EXPECT_TRUE(EnterCode());
  // An empty holding answer is shown as 0, not left blank or refused.
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "0");
  // A failed stock query refuses the code, after the fund's checks have run.
  t.backend.Always(250002, Reply::Fail(-1, "证券代码不存在"));
  EXPECT_FALSE(EnterCode());
  // The count is cumulative: the one query belongs to the first entry, and the refused entry never
  // reached the holding.
  EXPECT_EQ(t.backend.Count(250062), 1);
}

TEST_F(RedemptionTest, ARedemptionWithoutHoldingIsRefused) {
  ASSERT_TRUE(EnterClient());
  t.backend.Always(250062, Reply::Empty());
  // The same empty answer that a subscription accepts: shares that are not held cannot be
  // redeemed.
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(t.backend.Count(112028), 1);  // the fund's checks ran all the same
}

TEST_F(SubscriptionTest, AnUnknownCodeStopsAfterTheStockQuery) {
  ASSERT_TRUE(EnterClient());
  Boxes();
  t.backend.Always(112303, Reply::Empty());
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该代码在基金盘后行情中不存在。|提示|0"}));
  // Here the holding was not asked for at all, hence 0.00 and not the 0 that an empty holding
  // answer gives.
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "0.00");
  EXPECT_EQ(t.backend.Count(250062), 0);
  EXPECT_EQ(t.backend.Count(112028), 0);
}

TEST_F(RedemptionTest, CreditAccountsAndAccountsWithoutStockAccountsAreRefused) {
  client.assetProp = "7";
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(t.backend.Count(150050), 1);  // after the listing
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"信用账户不允许做基金盘后业务|提示|0"}));
  // The client starts afresh for each case, so that only one property is wrong at a time and the
  // box can be put down to it.
  client = af::Client{};
  client.stockAccounts.clear();
  Answer();
  // The refusal names the chosen exchange type, so the second entry is chosen to show that its
  // caption gets into the text.
  th::Choose(w, "hcmbExchangeType", 1);
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该资产账户下不存特转A的证券账户!|提示|0"}));
  client = af::Client{};
  client.clientStatus = "2";
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该客户客户号状态为  挂失!!|提示|0"}));
}

}  // namespace
