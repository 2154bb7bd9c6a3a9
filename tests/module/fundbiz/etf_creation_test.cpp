// The ETF creation window through its components: the layout, the ETF code
// (information, price, menu checks, basket), the basket computation and the
// cash checks of a number of baskets, OK with its order, entrust list and
// voucher, Cancel.
#include "etf_fixture.h"

#include "runtime/strings.h"

namespace {

using etf::Component;
using etf::Reply;
using etf::RowsOf;
using CreationTest = etf::EtfWindowTest<TfrmRiMo_ETFSg>;

// The same window class serves both menus: opened with this menu id it has other columns, other
// labels and another order function, so the fixture's helpers work here unchanged.
struct RedemptionMenuTest : etf::EtfWindowTest<TfrmRiMo_ETFSg> {
  RedemptionMenuTest() : EtfWindowTest(kEtfRedemptionMenu) {}
};
// The menu id is neither the creation's nor the redemption's, which leaves the window without a
// stock type check and without an order function.
struct OtherMenuTest : etf::EtfWindowTest<TfrmRiMo_ETFSg> {
  OtherMenuTest() : EtfWindowTest(830303) {}
};

// Joins caption and width of each column in list order, so that one vector comparison covers the
// texts, the widths, the order and the number of columns.
std::vector<std::string> Captions(const TQd08ListView& list) {
  std::vector<std::string> out;
  for (const TListColumn& c : list.Columns) out.push_back(c.Caption + ":" + std::to_string(c.Width));
  return out;
}

TEST_F(CreationTest, LaysOutTheWindowForItsMenu) {
  EXPECT_EQ(w->Caption(), "盘后ETF申购");
  EXPECT_TRUE(w->KeyPreview);
  auto& list = th::Get<TQd08ListView>(w, "lvCompStock");
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"成份代码:72", "成份名称:72", "单位数量:72", "替代标志:72",
                                                      "溢价比例:72", "替代金额:72", "可申购数:72", "本次申购数:88",
                                                      "本次替代额:88", "昨收盘价:72"}));
  EXPECT_EQ(list.Columns[1].Alignment, TAlignment::taLeftJustify);
  EXPECT_EQ(list.Columns[2].Alignment, TAlignment::taRightJustify);
  // The entrust list's header, and the deputies' five sections.
  const auto& sections = th::Get<TQd08HeaderControl>(w, "HeaderControl1").Sections;
  // An ASSERT, since the lines below index up to section 5 and must not run on a shorter vector.
  ASSERT_EQ(sections.size(), 8u);
  EXPECT_EQ(sections[0].Text, "委托号");
  EXPECT_EQ(sections[0].Alignment, TAlignment::taRightJustify);
  EXPECT_EQ(sections[5].Width, 82);
  EXPECT_EQ(sections[5].Alignment, TAlignment::taCenter);
  EXPECT_EQ(th::Get<TQd08HeaderControl>(w, "hdcDeputy").Sections.size(), 5u);
  // The deputies' panel shown, OK disabled, the account edit offering the
  // Shanghai and Shenzhen exchange types.
  EXPECT_TRUE(th::Get<TPanel>(w, "pnlDeputy").Visible());
  EXPECT_FALSE(th::Get<TPanel>(w, "pnlEntrustList").Visible());
  EXPECT_FALSE(th::Get<TPanel>(w, "pnlETFcomponent").Visible());
  // OK is disabled only until a code is accepted. The number of baskets does not decide it at
  // first: a code alone enables the button, and a click then leads to the number.
  EXPECT_FALSE(OkEnabled());
  EXPECT_EQ(th::Get<TQd08IDEdit>(w, "sedAccount").Items.Count(), 2);
  EXPECT_EQ(th::Get<TLabel>(w, "lbMaxBuyNum").Font.Color, clRed);
  EXPECT_EQ(Caption("lblStockCode"), "申购代码");
  auto& baskets = th::Get<TQd08Edit>(w, "hedEntrustNum");
  EXPECT_EQ(baskets.Style, TQd08EditStyle::esInteger);
  EXPECT_EQ(baskets.Max, 100000000);
  EXPECT_EQ(baskets.MaxLength, 10);
}

TEST_F(RedemptionMenuTest, ListsTheRedemptionColumns) {
  EXPECT_EQ(Captions(th::Get<TQd08ListView>(w, "lvCompStock")),
            (std::vector<std::string>{"成份代码:72", "成份名称:72", "单位数量:72", "替代标志:72", "溢价比例:72",
                                      "替代金额:72", "可用数量:72", "本次赎回数:88", "昨收盘价:72"}));
}

TEST_F(CreationTest, TheCodeLoadsTheEtfItsPriceAndItsBasket) {
  etf.codeType = "3";  // a Shenzhen ETF of this code type is asked again on channel 2
  stock.account = "0099887766";
  Answer();
  ASSERT_TRUE(EnterCode());

  // The whole sequence is compared, so an additional, missing or moved request fails the test. The
  // second 112123 follows the stock and price requests, and the basket, 250109, is asked for last.
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<int>{110006, 112029, 112123, 250002, 400, 112123, 201044, 250109}));
  const auto etfQueries = t.backend.RequestsOf(112123);
  EXPECT_EQ(etfQueries[0].Str("channel_type"), " ");
  EXPECT_EQ(etfQueries[0].Str("stock_code"), "159901");
  EXPECT_EQ(etfQueries[0].Str("exchange_type"), "2");
  EXPECT_EQ(etfQueries[1].Str("channel_type"), "2");
  EXPECT_EQ(t.backend.Last(250002).Str("stock_code"), "159901");

  const host::Request& b = t.backend.Last(250109);
  EXPECT_EQ(b.Str("branch_no"), "8");
  EXPECT_EQ(b.Str("fund_account"), "1001");
  EXPECT_EQ(b.Str("exchange_type"), "2");
  EXPECT_EQ(b.Str("stock_account"), "0099887766");
  EXPECT_EQ(b.Str("stock_code"), "159901");
  EXPECT_EQ(b.sysNode, 5);
  EXPECT_EQ(t.backend.Last(201044).Str("fund_account"), "1001");

  EXPECT_EQ(Caption("lbStockAccount"), "0099887766");
  EXPECT_EQ(Caption("lbExchangeType"), "深圳A股");
  EXPECT_EQ(Caption("lbStockName"), "深100ETF");
  EXPECT_EQ(Caption("lbReportUnit"), "1000股");
  EXPECT_EQ(Caption("lbCashBala"), "120.50");
  EXPECT_EQ(Caption("lbLastPrice"), "2.00000");
  // The ratio keeps its leading zero and eight decimals, while the money label below drops the
  // zero: 0.5 is shown as .50.
  EXPECT_EQ(Caption("lbMaxCashRatio"), "0.50000000");
  EXPECT_EQ(Caption("lbEnableMoney"), ".50");
  EXPECT_EQ(Caption("lbBeginDate"), "0");
  EXPECT_DOUBLE_EQ(w->Entrust->EntrustPrice, 2.0);
  EXPECT_DOUBLE_EQ(w->Entrust->EnableBalance, 0.5);
  // Two rows in the list view and two records in Basket: the view and the data behind it are
  // filled together and must agree.
  EXPECT_EQ(BasketCells().size(), 2u);
  EXPECT_EQ(w->Basket->Count(), 2);
  EXPECT_TRUE(OkEnabled());
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(CreationTest, AQuotedPriceBelowHalfACentIsReplacedByTheStocksLastPrice) {
  // 0.004 lies below half a cent (0.005), so the quote is not used and 112028 is asked for the
  // stock's last price.
  quoteClose = 0.004;
  Answer();
  t.backend.Always(112028, Reply::Rows(RowsOf({"exchange_type", "stock_code", "stock_name", "last_price"},
                                              {{"2", "159901", "深100ETF", 1.2346}})));
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(t.backend.Last(112028).Str("stock_code"), "159901");
  EXPECT_EQ(t.backend.Last(112028).Str("exchange_type"), "2");
  // The replacement price is shown with three decimals, 1.2346 as 1.235, where a quoted price has
  // five. The order keeps the unrounded value, as the next check shows.
  EXPECT_EQ(Caption("lbLastPrice"), "1.235");
  EXPECT_DOUBLE_EQ(w->Entrust->EntrustPrice, 1.2346);
}

// Codes the window refuses, each before its basket is loaded.
TEST_F(CreationTest, RefusesCodesTheMenuDoesNotTake) {
  // The first case keeps a stock type and exchange that the menu takes, so only code type 4
  // refuses it. The Shanghai case changes type and exchange together; type N with the exchange
  // left alone is refused in OkAgainWithoutANewNumberOfBasketsSendsNothing.
  struct Case {
    const char* name;
    std::string stockType, exchangeType, codeType;
    std::vector<std::string> shown;
  } cases[] = {
      {"a real-time money fund", "T", "2", "4", {"该菜单不允许做时实申赎货币基金委托！"}},
      {"a Shanghai ETF", "N", "1", "1", {"该类股票不允许在该菜单中委托！"}},
      {"a stock", "0", "2", "1", {"该类股票不允许在该菜单中委托！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.backend.Clear();
    t.ui.Clear();
    stock.type = c.stockType;
    stock.exchangeType = c.exchangeType;
    etf.codeType = c.codeType;
    // Answer comes after the fields of stock and etf are set, here as in the other tests that
    // change them; keep that order when adding a case.
    Answer();
    EXPECT_FALSE(EnterCode());
    EXPECT_EQ(t.ui.Texts(), c.shown);
    EXPECT_EQ(t.ui.Last().caption, "警告");
    EXPECT_EQ(t.ui.Last().flags, 48);
    EXPECT_EQ(t.backend.Count(250109), 0);
    ExpectNothingToOrder();
  }
}

TEST_F(CreationTest, AnEmptyCodeOrAnUnknownEtfEndsTheValidationWithoutTheMenusMessages) {
  // Two blanks count as an empty code: the validation fails silently, before the ETF table is
  // asked.
  EXPECT_FALSE(th::Enter(w, "hedStockCode", "  "));
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(t.backend.Count(112123), 0);

  // A code that the ETF table does not hold: no stock query, no basket.
  t.backend.Always(112123, Reply::Empty());
  // The one message comes from the ETF lookup. The validation stops there, so the menu's own
  // refusal text must not follow it.
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"取ETF代码信息失败,请确认该代码是否在ETF代码信息表中存在"}));
  EXPECT_EQ(t.backend.Count(250002), 0);
  EXPECT_EQ(t.backend.Count(250109), 0);
  EXPECT_FALSE(OkEnabled());
  ExpectNothingToOrder();
}

TEST_F(CreationTest, AFailedBasketQueryRefusesTheCodeWithTheSendsMessageOnly) {
  t.backend.Always(250109, Reply::Fail(-61, "成份股查询失败"));
  EXPECT_FALSE(EnterCode());
  // The failed send has already shown its message, so a second dialog from the window would tell
  // the operator the same thing twice. The ASSERT also guards the index on the next line.
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Texts()[0].find("成份股查询失败"), std::string::npos);
  EXPECT_EQ(w->Basket->Count(), 0);
  EXPECT_FALSE(OkEnabled());
}

TEST_F(CreationTest, ComputesEachComponentsDeliveryAndCashAndSortsByTheReplaceFlag) {
  // The fields are code, name, quantity per basket, replace flag, premium ratio, replacement cash,
  // available quantity and close price. The flags are given out of order so that the sorting
  // shows, and each known flag from 0 to 4 occurs, plus the unknown X.
  basket = {{"000003", "必须替代", 10, "2", 0.2, 300.0, 0, 30.0},
            {"000001", "足额", 100, "1", 0.1, 0, 300, 10.0},
            {"000004", "退补", 10, "3", 0.1, 200.0, 0, 20.0},
            {"000002", "不足", 100, "1", 0.1, 0, 250, 4.0},
            {"000005", "现金", 10, "4", 0, 50.0, 0, 5.0},
            {"000006", "不可替代", 20, "0", 0, 0, 1000, 8.0},
            {"000007", "未知", 10, "X", 0, 0, 0, 1.0}};
  etf.maxRatio = 1;
  Answer();
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("3"));

  using Row = std::vector<std::string>;
  // For 3 baskets, flag 0 delivers 20 x 3 = 60. 000001 needs exactly its 300 available and so
  // costs no cash. Flag 2 takes 300 x 3 = 900 without its premium ratio, flag 3 takes 200 x 3 x
  // 1.1 = 660, and flag 4 takes 50 x 3 = 150. An unknown flag is shown as it came, with no
  // delivery and no cash.
  EXPECT_EQ(BasketCells(),
            (std::vector<Row>{
                {"000006", "不可替代", "20", "0不可替代", "0.00000", "0.00", "1000", "60", "0.00", "8.000"},
                {"000001", "足额", "100", "1可以替代", "0.10000", "0.00", "300", "300", "0.00", "10.000"},
                // short by 50: 50 x 4 x 1.1
                {"000002", "不足", "100", "1可以替代", "0.10000", "0.00", "250", "300", "220.00", "4.000"},
                {"000003", "必须替代", "10", "2必须替代", "0.20000", "300.00", "0", "0", "900.00", "30.000"},
                {"000004", "退补", "10", "3非沪市退补现金替代", "0.10000", "200.00", "0", "0", "660.00", "20.000"},
                {"000005", "现金", "10", "4非沪市必须现金替代", "0.00000", "50.00", "0", "0", "150.00", "5.000"},
                {"000007", "未知", "10", "X", "0.00000", "0.00", "0", "0", "0.00", "1.000"}}));
  // Only the list view is sorted; Basket keeps the order of loading, so Items(3) is still 000002.
  // Its record holds the 250 shares really delivered, while the row shows the 300 needed. The cash
  // of 50 x 4 = 200 and the premium of 200 x 0.1 = 20 are kept apart and only added up for the
  // row's 220.00.
  const TCompStock& shortOne = *w->Basket->Items(3);
  EXPECT_EQ(shortOne.DeliveredAmount, 250);
  EXPECT_DOUBLE_EQ(shortOne.ReplaceCash, 200.0);
  EXPECT_DOUBLE_EQ(shortOne.Premium, 20.0);
  EXPECT_EQ(w->Basket->Items(1)->DeliveredAmount, 300);
  EXPECT_DOUBLE_EQ(w->Basket->Items(1)->ReplaceCash, 0);
  // With flag 3 the premium is already inside ReplaceCash: 600 x 1.1 = 660. Only the allowed
  // replacement of flag 1 has its premium counted separately.
  EXPECT_DOUBLE_EQ(w->Basket->Items(2)->ReplaceCash, 660.0);
  // The rows carry their records.
  EXPECT_EQ(th::Get<TQd08ListView>(w, "lvCompStock").Items(0)->Data.get(), w->Basket->Items(5));

  // Totals: allowed 200 + required 900 + 660 + 150 + premium 20; the cash
  // difference 3 x 120.5, which the total cash amount starts with.
  EXPECT_EQ(Caption("lbSumReplB"), "1930.00");
  EXPECT_EQ(Caption("lbSumCashBala"), "361.50");
  // 361.50 + 1930.00 = 2291.50.
  EXPECT_EQ(Caption("lbMaxBuyNum"), "总现金发生额：2291.50");
  // The order's amount is in shares, not baskets: 3 baskets x 1000 shares per basket.
  EXPECT_EQ(w->Entrust->EntrustAmount, 3000);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(OkEnabled());
}

TEST_F(CreationTest, EnteringTheNumberOfBasketsShowsTheBasket) {
  // Focus alone switches the panels; no code has been accepted and no number typed yet.
  th::Get<TQd08Edit>(w, "hedEntrustNum").SetFocus();
  EXPECT_TRUE(th::Get<TPanel>(w, "pnlETFcomponent").Visible());
  EXPECT_FALSE(th::Get<TPanel>(w, "pnlDeputy").Visible());
  // State 2 goes with the component panel. After an accepted order the state is 1, and focusing
  // the account edit then shows the entrust list instead.
  EXPECT_EQ(w->PanelState, 2);
  // The account edit changes nothing then.
  th::Get<TQd08IDEdit>(w, "sedAccount").SetFocus();
  EXPECT_TRUE(th::Get<TPanel>(w, "pnlETFcomponent").Visible());
}

TEST_F(CreationTest, ManyBasketsDoNotOverflowTheDelivery) {
  // 500000 x 100000000 baskets, the largest number the edit takes, is 50000000000000, far beyond a
  // 32-bit integer. The available 2000000000 still fits into one, so the component must come out
  // short and not as covered by a wrapped product.
  basket = {{"000001", "平安银行", 500000, "0", 0, 0, 2000000000, 10.0}};
  Answer();
  ASSERT_TRUE(EnterCode());
  t.ui.Answer(IDNO);
  EXPECT_FALSE(EnterBaskets("100000000"));
  // A component that cannot be replaced keeps its full need as delivered amount even when it is
  // short; only flag 1 is cut down to what is available.
  EXPECT_EQ(w->Basket->Items(0)->DeliveredAmount, 50000000000000LL);
  EXPECT_EQ(BasketCells()[0][7], "50000000000000");
  EXPECT_EQ(t.ui.Texts()[0], " 成份股: 平安银行 余额不足！\r是否确认委托");
}

TEST_F(CreationTest, ShortComponentsAreListedThreeToALineAndTheOperatorDecides) {
  basket.clear();
  // Each of the four components has 99 of the 100 shares needed, so each is short by one. Four are
  // needed to see the line break after the third.
  for (const char* name : {"甲", "乙", "丙", "丁"})
    basket.push_back({"00000" + std::to_string(basket.size()), name, 100, "0", 0, 0, 99, 1.0});
  Answer();
  ASSERT_TRUE(EnterCode());

  t.ui.Answer(IDNO);
  EXPECT_FALSE(EnterBaskets("1"));
  EXPECT_EQ(t.ui.Texts().back(),
            " 成份股: 甲 余额不足！ 成份股: 乙 余额不足！ 成份股: 丙 余额不足！\r 成份股: 丁 余额不足！\r是否确认委托");
  EXPECT_EQ(t.ui.Last().caption, "确认");
  EXPECT_EQ(t.ui.Last().flags, 36);
  EXPECT_FALSE(OkEnabled());
  // Answering No refuses the number, yet the total is already computed. Shares short under flag 0
  // add no cash, so it is just the cash difference of one basket.
  EXPECT_EQ(Caption("lbMaxBuyNum"), "总现金发生额：120.50");

  t.ui.Answer(IDYES);
  // The same number is validated anew when it is entered again; the earlier No does not stick.
  EXPECT_TRUE(EnterBaskets("1"));
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(w->Entrust->EntrustAmount, 1000);
}

// Base = 2 baskets x close price 2.0 x 1000 shares = 4000; the allowed
// replacement's cash is the shortage (d shares x close price).
TEST_F(CreationTest, TheCashRatioIsTruncatedToEightDecimalsAfterAddingHalfAStep) {
  // The limit is 0.5 and half a step is 0.000000005. 2000.00001 / 4000 = 0.5000000025 becomes
  // 0.5000000075 and is cut to 0.50000000, which passes because equal is allowed. 2000.00004 /
  // 4000 = 0.50000001 becomes 0.500000015 and is cut to 0.50000001, which exceeds the limit.
  struct Case {
    double shortCash;  // allowed-replacement cash
    bool passes;
  } cases[] = {{2000.0, true}, {2000.00001, true}, {2000.00004, false}, {2000.01, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortCash);
    t.ui.Clear();
    // 1 share per basket, none available: 2 shares short at shortCash / 2.
    basket = {{"000001", "平安银行", 1, "1", 0, 0, 0, c.shortCash / 2}};
    Answer();
    ASSERT_TRUE(EnterCode());
    // The No turns a failed check into a refused number. When the check passes no question is
    // asked, which the empty list of texts confirms.
    t.ui.Answer(IDNO);
    EXPECT_EQ(EnterBaskets("2"), c.passes);
    EXPECT_EQ(t.ui.Texts(),
              c.passes ? std::vector<std::string>{}
                       : std::vector<std::string>{"\r替代金额超过最大替代金额！\r\r是否确认委托"});
  }
}

TEST_F(CreationTest, AZeroBaseFailsTheChecksAndKeepsTheTotals) {
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("1"));
  EXPECT_EQ(Caption("lbSumCashBala"), "120.50");
  // Without a close price the base of the ratio is 2 x 0 x 1000 = 0 and no ratio can be formed.
  // The check then counts as failed and asks the operator, who may still go on.
  stock.closePrice = 0;
  Answer();
  ASSERT_TRUE(EnterCode());
  t.ui.Answer(IDYES);
  EXPECT_TRUE(EnterBaskets("2"));
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"总IOPV值为零，计算现金替代比例错\r是否确认委托"}));
  // Still the figure for the one basket entered before; the cash difference of two would be
  // 241.00.
  EXPECT_EQ(Caption("lbMaxBuyNum"), "总现金发生额：120.50");
}

// The totals shown are of the basket the window holds: a reload that failed
// leaves none of the basket before.
TEST_F(CreationTest, AFailedBasketReloadShowsNoEarlierTotal) {
  basket = {{"000001", "平安银行", 100, "1", 0.1, 0, 0, 10.0}};
  Answer();
  ASSERT_TRUE(EnterCode());
  t.ui.Answer(IDYES);
  ASSERT_TRUE(EnterBaskets("1"));
  // These three checks make sure that there are totals to lose. With zeros here already, the zeros
  // expected after the failed reload would prove nothing.
  ASSERT_NE(Caption("lbMaxBuyNum"), "总现金发生额：0.00");
  // 100 shares short x 10.0 = 1000, plus the premium of 10 percent.
  ASSERT_EQ(Caption("lbSumReplB"), "1100.00");
  ASSERT_EQ(Caption("lbSumCashBala"), "120.50");
  t.backend.Always(250109, Reply::Fail(-61, "成份股查询失败"));
  t.ui.Clear();
  // No code is entered again: validating the number itself asks for the basket once more, so the
  // failing 250109 refuses the number too.
  EXPECT_FALSE(EnterBaskets("2"));
  EXPECT_EQ(Caption("lbMaxBuyNum"), "总现金发生额：0.00");
  EXPECT_EQ(Caption("lbSumReplB"), "0.00");
  EXPECT_EQ(Caption("lbSumCashBala"), "0.00");
  EXPECT_FALSE(OkEnabled());
}

TEST_F(CreationTest, OkSendsTheCreationListsItAndPrintsItsVoucher) {
  const std::string voucher = VoucherToFile();
  t.backend.On(250215, Reply::Rows(RowsOf({"entrust_no", "entrust_time"}, {{77, 153001}})));
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("2"));
  th::Click(w, "btnOK");

  const host::Request& r = t.backend.Last(250215);
  EXPECT_EQ(r.Str("fund_account"), "1001");
  EXPECT_EQ(r.Str("password"), "135790");
  EXPECT_EQ(r.Str("stock_code"), "159901");
  EXPECT_EQ(r.Str("exchange_type"), "2");
  EXPECT_EQ(r.Str("stock_account"), "0012345678");
  EXPECT_EQ(r.Str("entrust_amount"), "2000");
  EXPECT_EQ(r.Str("entrust_price"), "2");
  // 1 stands for the creation here; the redemption menu sends 2 in the same field.
  EXPECT_EQ(r.Str("entrust_bs"), "1");
  EXPECT_EQ(r.Str("entrust_prop"), "N");
  EXPECT_EQ(r.Str("id_kind"), "0");
  EXPECT_EQ(r.Str("id_no"), "110101199001011234");
  EXPECT_EQ(r.sysNode, 5);

  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"委托成功！\r您的委托号： 77"}));
  EXPECT_EQ(t.ui.Last().flags, 64);
  const auto& lines = th::Get<TQd08ListBox>(w, "hlbEntrustList").Items;
  // One order already makes eleven lines: blank ones fill the list from the top, and the newest
  // order stands at index 10. A reader of the list must expect empty lines.
  ASSERT_EQ(lines.Count(), 11);
  EXPECT_EQ(lines[9], "");
  // The last number is the 2 baskets, not the 2000 shares that were sent.
  EXPECT_EQ(lines[10], "77|深圳A股|0012345678|ETF申购|159901|深100ETF|2|");
  EXPECT_NE(FileText(voucher).find("77|159901|1001\r\n"), std::string::npos) << FileText(voucher);
  EXPECT_EQ(w->Entrust->OperCode, "1001");
  // Cleared for the next order; the entrust list shows when the account edit
  // takes the focus.
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  // The cleared order holds -1 as its entrust number, so the 77 just received cannot pass for that
  // of the next order.
  EXPECT_EQ(w->Entrust->EntrustNo, -1);
  EXPECT_TRUE(th::Get<TQd08IDEdit>(w, "sedAccount").Focused());
  EXPECT_TRUE(th::Get<TPanel>(w, "pnlEntrustList").Visible());
  EXPECT_EQ(w->PanelState, 1);
}

// OK moves the focus to the first input that is not accepted: the number when only that is
// lacking, the account after an order has cleared the window, the code after a refused one. In
// none of these cases is there a message or a request.
TEST_F(CreationTest, OkAgainWithoutANewNumberOfBasketsSendsNothing) {
  t.backend.Always(250215, Reply::Rows(RowsOf({"entrust_no"}, {{77}})));
  ASSERT_TRUE(EnterCode());
  // OK before the number of baskets: nothing is sent or shown, the number
  // takes the focus.
  th::Click(w, "btnOK");
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_TRUE(th::Get<TQd08Edit>(w, "hedEntrustNum").Focused());
  // OK again after an order: the window is cleared, its client is nobody's.
  ASSERT_TRUE(EnterBaskets("2"));
  th::Click(w, "btnOK");
  t.ui.Clear();
  th::Click(w, "btnOK");
  // Still the one request of the first order, although OK was clicked twice since the number was
  // entered.
  EXPECT_EQ(t.backend.Count(250215), 1);
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_TRUE(th::Get<TQd08IDEdit>(w, "sedAccount").Focused());

  // A new code takes back what was accepted for the last one.
  PutClient();
  // The client had to be put back first, because an order that went out takes it away together
  // with the code and the number.
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("1"));
  stock.type = "N";
  Answer();
  EXPECT_FALSE(EnterCode());
  // The refused code withdraws the number accepted for the code before it. Otherwise OK could send
  // the old number of baskets with a code the menu does not take.
  EXPECT_FALSE(w->NumberAccepted());
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Count(250215), 1);
  EXPECT_TRUE(th::Get<TQd08Edit>(w, "hedStockCode").Focused());
}

TEST_F(CreationTest, TheEntrustListKeepsTheLastElevenOrders) {
  // Twelve orders get the numbers 100 to 111. The list holds eleven, so 100 drops out at the top
  // and 101 becomes the first line.
  int next = 100;
  t.backend.Compute(250215, [&next](const host::Request&) {
    return Reply::Rows(RowsOf({"entrust_no"}, {{next++}}));
  });
  for (int i = 0; i < 12; ++i) {
    // Needed in each round, since the order of the round before has cleared the client.
    PutClient();
    ASSERT_TRUE(EnterCode());
    ASSERT_TRUE(EnterBaskets("1"));
    th::Click(w, "btnOK");
  }
  const auto& lines = th::Get<TQd08ListBox>(w, "hlbEntrustList").Items;
  ASSERT_EQ(lines.Count(), 11);
  EXPECT_EQ(rt::SplitString(lines[0], '|')[0], "101");
  EXPECT_EQ(rt::SplitString(lines[10], '|')[0], "111");
}

TEST_F(CreationTest, TheEtfsStatusDecidesWhetherOkSends) {
  struct Case {
    const char* status;
    bool sends;
  } cases[] = {{"1", true}, {"2", true}, {"3", false}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    t.ui.Clear();
    etf.status = c.status;
    Answer();
    t.backend.Always(250215, Reply::Rows(RowsOf({"entrust_no"}, {{5}})));
    // The requests are not cleared between the cases, so each one counts only what it adds itself.
    const int before = t.backend.Count(250215);
    PutClient();
    // The code and the number are accepted whatever the status is; it is tested only when OK is
    // clicked.
    ASSERT_TRUE(EnterCode());
    ASSERT_TRUE(EnterBaskets("1"));
    th::Click(w, "btnOK");
    EXPECT_EQ(t.backend.Count(250215) - before, c.sends ? 1 : 0);
    if (!c.sends) {
      EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"该阶段不允许申购委托！"}));
      EXPECT_EQ(t.ui.Last().caption, "错误");
      EXPECT_EQ(t.ui.Last().flags, 16);
      // Left as it was, OK enabled again.
      EXPECT_EQ(th::Text(w, "hedStockCode"), "159901");
      EXPECT_TRUE(OkEnabled());
    }
  }
}

TEST_F(CreationTest, AFailedCreationLeavesNoVoucherAndClearsTheWindow) {
  const std::string voucher = VoucherToFile();
  t.backend.On(250215, Reply::Fail(-20, "可用资金不足"));
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("1"));
  // Set by hand, so that the 0 expected below can only come from the failed order resetting it.
  w->PanelState = 1;
  th::Click(w, "btnOK");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Texts()[0].find("可用资金不足"), std::string::npos);
  EXPECT_FALSE(sys::FileExists(voucher));
  // A failed order does not touch the list at all, not even with the blank lines that a first
  // successful one adds.
  EXPECT_TRUE(th::Get<TQd08ListBox>(w, "hlbEntrustList").Items.Empty());
  EXPECT_EQ(w->PanelState, 0);
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  EXPECT_TRUE(OkEnabled());
}

TEST_F(RedemptionMenuTest, RedeemsFundsOnlyAndShowsTheRedeemableBaskets) {
  stock.type = "N";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"该菜单只允许做基金赎回委托！"}));
  // The label stays empty because the refusal comes before the redeemable quantity is shown.
  EXPECT_EQ(Caption("lbSumReplB"), "");

  stock.type = "T";
  stock.enableAmount = 2999;
  Answer();
  ASSERT_TRUE(EnterCode());
  // On this menu the two labels of the cash totals serve another purpose: the redeemable shares,
  // and the whole baskets in them. 2999 shares at 1000 per basket make 2, rounded down.
  EXPECT_EQ(Caption("lbSumReplB"), "2999股");
  EXPECT_EQ(Caption("lbSumCashBala"), "2篮");
  // No cash checks for a redemption; the basket shows what is redeemed.
  t.ui.Clear();
  ASSERT_TRUE(EnterBaskets("2"));
  EXPECT_TRUE(t.ui.dialogs.empty());
  // Nine cells instead of ten, as this menu has no column for the replacement amount of the order.
  // The quantity redeemed is 200 x 2 = 400, whatever the replace flag allows.
  EXPECT_EQ(BasketCells()[1], (std::vector<std::string>{"000002", "万科A", "200", "1可以替代", "0.10000", "0.00",
                                                        "1000", "400", "5.000"}));

  t.backend.On(250216, Reply::Rows(RowsOf({"entrust_no"}, {{9}})));
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Last(250216).Str("entrust_bs"), "2");
  EXPECT_EQ(t.backend.Last(250216).Str("entrust_amount"), "2000");
  EXPECT_EQ(th::Get<TQd08ListBox>(w, "hlbEntrustList").Items[10], "9|深圳A股|0012345678|ETF赎回|159901|深100ETF|2|");
}

TEST_F(RedemptionMenuTest, AnEtfWithoutCreationUnitShowsNoWholeBasket) {
  // A unit of 0 must not be divided by: the baskets are shown as 0 while the shares remain
  // visible, and the code is still accepted.
  etf.unit = 0;
  Answer();
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(Caption("lbSumCashBala"), "0篮");
  EXPECT_EQ(Caption("lbSumReplB"), "3000股");
}

TEST_F(OtherMenuTest, ChecksNoStockTypeAndSendsNothing) {
  // The other two menus refuse type N. Here the code and the number go through, and OK then clears
  // the window without an order or a message.
  stock.type = "N";
  Answer();
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("1"));
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Count(250215) + t.backend.Count(250216), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
}

TEST_F(CreationTest, CancelClosesAnIdleWindowAndOtherwiseClearsIt) {
  ASSERT_TRUE(EnterCode());
  ASSERT_TRUE(EnterBaskets("1"));
  // In the account flow it is typing an account that ends the idle state. This test types none, so
  // the flag is set by hand to reach the branch that clears instead of closing.
  w->Idle = false;
  th::Get<TQd08ListBox>(w, "hlbDeputyDisp").Items.Add("代理人");
  th::Click(w, "btnCancel");
  EXPECT_TRUE(w->Idle);
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  EXPECT_EQ(Caption("lbStockName"), "");
  EXPECT_TRUE(BasketCells().empty());
  EXPECT_TRUE(th::Get<TQd08ListBox>(w, "hlbDeputyDisp").Items.Empty());
  EXPECT_TRUE(th::Get<TQd08IDEdit>(w, "sedAccount").Focused());
  // The form must still be there: the first Cancel only clears the window and makes it idle, and
  // it takes a second one to close it.
  EXPECT_EQ(t.Layout(menu)->FormCount(), 1);

  th::Click(w, "btnCancel");
  // The forms are counted only after Pump, so that a close carried out later than the click itself
  // is seen too.
  t.Pump();
  EXPECT_EQ(t.Layout(menu)->FormCount(), 0);
}

}  // namespace
