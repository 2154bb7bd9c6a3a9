// The ETF redemption window: what it does differently from its twin, the
// creation window (whose behaviour its own tests cover).
#include "etf_fixture.h"

#include "fundbiz/RiMo_ETFSh.h"

namespace {

using etf::Reply;
using etf::RowsOf;

struct ShCreationTest : etf::EtfWindowTest<TfrmRiMo_ETFSh> {};
struct ShRedemptionTest : etf::EtfWindowTest<TfrmRiMo_ETFSh> {
  ShRedemptionTest() : EtfWindowTest(kEtfRedemptionMenu) {}
};

TEST_F(ShRedemptionTest, RelabelsTheTotalsForARedemption) {
  EXPECT_EQ(w->Caption(), "盘后ETF赎回");
  EXPECT_EQ(Caption("lblStockCode"), "赎回代码");
  EXPECT_EQ(Caption("lblSumReplB"), "可用数量");
  EXPECT_EQ(Caption("lblSumCashBala"), "可赎回篮数");
  auto& replB = th::Get<TLabel>(w, "lbSumReplB");
  auto& cashBala = th::Get<TLabel>(w, "lbSumCashBala");
  EXPECT_EQ(replB.Font.Color, clRed);
  EXPECT_EQ(cashBala.Font.Color, clRed);
  EXPECT_EQ(replB.Top, 44);
  EXPECT_EQ(th::Get<TLabel>(w, "lblSumReplB").Top, 44);
  EXPECT_EQ(cashBala.Top, 72);
  EXPECT_EQ(th::Get<TLabel>(w, "lblSumCashBala").Top, 72);
  // Cancel clears the window without moving them again.
  w->Idle = false;
  th::Click(w, "btnCancel");
  EXPECT_EQ(replB.Top, 44);
  EXPECT_EQ(th::Get<TQd08ListView>(w, "lvCompStock").Columns.back().Caption, "最新价");
}

TEST_F(ShRedemptionTest, ShowsTheSecondAmountInSharesAndWholeBaskets) {
  stock.enableAmount2 = 2999;
  etf.maxRatio = 0.123456789;
  Answer();
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(Caption("lbSumReplB"), "2999股");
  EXPECT_EQ(Caption("lbSumCashBala"), "2篮");
  EXPECT_EQ(Caption("lbMaxCashRatio"), "0.12346");
}

// Which securities a menu takes: (stock type, exchange type, ETF code type)
// and the refusal, if any.
struct MenuCase {
  std::string stockType, exchangeType, codeType;
  const char* refusal;  // nullptr: accepted
};

template <typename Fixture>
void ExpectMenuTakes(Fixture& x, const std::vector<MenuCase>& cases) {
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.stockType + c.exchangeType + c.codeType);
    x.t.ui.Clear();
    x.t.backend.Clear();
    x.stock.type = c.stockType;
    x.stock.exchangeType = c.exchangeType;
    x.etf.codeType = c.codeType;
    x.Answer();
    EXPECT_EQ(x.EnterCode(), c.refusal == nullptr);
    EXPECT_EQ(x.t.ui.Texts(), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
    EXPECT_EQ(x.t.backend.Count(250109), c.refusal ? 0 : 1);
    if (c.refusal) x.ExpectNothingToOrder();
  }
}

TEST_F(ShCreationTest, CreatesShanghaiAndShenzhenEtfs) {
  ExpectMenuTakes(*this, {{"N", "1", "1", nullptr},
                          {"T", "2", "1", nullptr},
                          {"T", "1", "1", "该类股票不允许在该菜单中委托！"},
                          {"N", "2", "1", "该类股票不允许在该菜单中委托！"}});
}

TEST_F(ShRedemptionTest, RedeemsShanghaiEtfsButNoShanghaiCrossBorderEtf) {
  ExpectMenuTakes(*this, {{"N", "1", "1", nullptr},
                          {"T", "2", "2", nullptr},
                          {"N", "1", "2", "该菜单不允许做上海跨境ETF委托！"},
                          {"N", "2", "1", "该菜单只允许做基金赎回委托！"},
                          {"T", "2", "4", "该菜单不允许做时实申赎货币基金委托！"}});
}

// Base = 2 baskets x the entrust price 2.5 x 1000 shares = 5000.
TEST_F(ShCreationTest, TheCashRatioIsOfTheEntrustPriceTruncatedToFiveDecimals) {
  quoteClose = 2.5;
  stock.closePrice = 7.0;  // not the base here
  struct Case {
    double ratio;
    bool passes;
  } cases[] = {{0.5, true}, {0.500009, true}, {0.50001, false}, {0.6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    t.ui.Clear();
    // 1 share per basket, none available: 2 shares short, cash = ratio x 5000.
    basket = {{"000001", "平安银行", 1, "1", 0, 0, 0, c.ratio * 5000 / 2}};
    Answer();
    ASSERT_TRUE(EnterCode());
    t.ui.Answer(IDNO);
    EXPECT_EQ(EnterBaskets("2"), c.passes);
    EXPECT_EQ(t.ui.Texts().empty(), c.passes);
  }
}

}  // namespace
