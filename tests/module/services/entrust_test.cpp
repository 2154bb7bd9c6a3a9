/*
 * Drives TEntrust through a window on a scripted host and checks both the requests it packs and
 * the order fields it changes. The stock query fills the order and may lead on to a quotation or,
 * for Hong Kong connect, to the quota; quotation and quota go straight on the channel with their
 * own addressing and timeouts, apart from the window's requests. ETF queries and orders, the
 * clearing by level and the menu table work on the same fields. Since the object keeps its state
 * between calls, many cases first set a field to an odd value, so that "reset", "left alone" and
 * "read from the answer" can be told apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "forms/application.h"
#include "service_window.h"
#include "services/entrust.h"

namespace {

using host::Reply;
using host::RowsOf;

// The stock query's answer for 600000 (with some extra value where asked).
host::Packet StockAnswer(const std::string& exchangeType = "1", const std::string& account = "A000000123") {
  // Neighbouring amounts differ (12000, 3400, 56, 13000), so a field read from the wrong column
  // fails its test. Some values are longer than their field, such as money_type "0AB", to exercise
  // the cut.
  return RowsOf({"exchange_type", "stock_account", "internal_account", "holder_status", "stock_code", "stock_name",
                 "notice_no", "notice_info", "stock_type", "enable_amount", "enable_amount2", "transmit_amount",
                 "current_amount", "last_price", "close_price", "up_price", "down_price", "price_step",
                 "defaultprice_type", "money_type", "store_unit", "report_unit", "fund_direction", "stock_direction",
                 "default_price", "par_value", "stkcode_status", "correct_amount", "stock_interest", "rowcount",
                 "nostdholder_flag", "delist_date", "delist_flag", "stbtrans_type", "stbtrans_status",
                 "sub_stock_type", "buy_exchange_rate", "sell_exchange_rate", "buy_unit", "sell_unit", "seat_no"},
                {{exchangeType, account, "IA01", "0", "600000", "浦发银行", 3, "停牌公告", "0", 12000.0, 3400.0, 56.0,
                  13000.0, 10.5, 10.2, 11.22, 9.18, 1, "3", "0AB", 100, 1000, "1", "2", 10.3, 1.0, "0", 7.0, 0.25, 1,
                  "N", "20991231", "0", "1", "2", "01", 0.91, 0.89, 100, 200, "12345"}});
}

// The quotation's answer: the five levels (level i carrying i in its values).
host::Packet QuoteAnswer(double last = 10.6, double close = 10.2, double open = 10.4) {
  // These names and the values in row are matched by position. The loop below must push one of
  // each per column, or every later value would shift.
  std::vector<std::string> names = {"exchange_index", "last_price", "open_price", "close_price", "high_price",
                                    "low_price",      "business_balance", "business_amount", "marketmaker_amount",
                                    "stock_interest"};
  std::vector<rt::Variant> row = {3050.5, last, open, close, 10.9, 10.1, 123456.78, 9876, 55, 0.5};
  // Level 3, for example, gives buy_price3 and sale_price3 the value 3.5 and both amounts 300, so
  // a mixed-up level shows in its number.
  for (int i = 1; i <= 5; ++i) {
    for (const char* n : {"buy_price", "sale_price"}) {
      names.push_back(n + std::to_string(i));
      row.push_back(i + 0.5);
    }
    for (const char* n : {"buy_amount", "sale_amount"}) {
      names.push_back(n + std::to_string(i));
      row.push_back(i * 100);
    }
  }
  return RowsOf(names, {row});
}

// The packet without one of its columns.
host::Packet Without(host::Packet p, const std::string& column) {
  // The index is taken before anything is erased and is then used for the names and for each row,
  // which keeps them aligned. An unknown column leaves the packet as it was. The packet is a copy,
  // so the caller's stays whole.
  const int i = p.IndexOf(column);
  if (i < 0) return p;
  p.columns.erase(p.columns.begin() + i);
  for (auto& row : p.rows) row.erase(row.begin() + i);
  return p;
}

// The operator header of the requests TEntrust packs itself (function_id
// goes out unset).
void ExpectOperatorHeader(const host::Request& r) {
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("user_type"), "1");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(r.Str("op_station"), "00-16-3E-12-34-56");
  EXPECT_EQ(r.Str("op_entrust_way"), "4");
  // This is the menu of the window the fixture opens. A test that opens its window with another
  // menu, such as 300009, has to check the header itself.
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.Str("function_id"), "0");
}

// The object under test is declared last and so is destroyed before the host it works on. It is
// created in SetUp and not as a plain member, because the asset property and the client's node are
// set on the window first.
struct EntrustTest : ::testing::Test {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  std::unique_ptr<TEntrust> e;

  void SetUp() override {
    w->SetAssetProp('0');
    // Node 5 for the client differs from the operator's node 2, so the sysNode of a request tells
    // whose node it was addressed to.
    w->SetClientSysNode(5);
    e = std::make_unique<TEntrust>(w);
  }
  // Function ids sent after the creation's configuration item.
  std::vector<std::int32_t> Sent() const {
    // Drops each 110006 request, not just the one sent at creation; a test about configuration
    // items has to look at the back end directly.
    std::vector<std::int32_t> ids;
    for (std::int32_t id : t.backend.FunctionIds())
      if (id != 110006) ids.push_back(id);
    return ids;
  }
};

TEST_F(EntrustTest, CreationReadsItem3116OfTheOperatorsBranch) {
  EXPECT_EQ(e->Config3116, '0');  // not found
  EXPECT_EQ(svc::ConfigsAsked(t.backend), std::vector<int>{3116});
  EXPECT_EQ(t.backend.Last(110006).Str("branch_no"), "8");
  // -1 stands for "no order number yet"; ClearFrom goes back to the same value.
  EXPECT_EQ(e->EntrustNo, -1);
  EXPECT_EQ(e->DefaultPriceType, '\0');
  EXPECT_EQ(e->HkquotaStatus, '\0');

  svc::AnswerConfigs(t.backend, {{3116, "1"}});
  // The item is read during construction, so a changed setting needs a new object; the fixture's
  // own was built before this answer was scripted. A failed lookup below gives '0' just as a
  // missing item does.
  EXPECT_EQ(TEntrust(w).Config3116, '1');
  t.backend.On(110006, Reply::Fail(-1, "无此配置"));
  EXPECT_EQ(TEntrust(w).Config3116, '0');
}

TEST_F(EntrustTest, StockQuerySendsTheOrderAndOperator) {
  e->BranchNo = 12;
  e->FundAccount = "10001";
  e->EntrustProp = "0";
  e->OtherCode = "OC";
  e->QueryStockAccount = "A000000123";
  e->ChannelType = '2';
  e->ExchangeType = '1';
  t.backend.On(250002, Reply::Rows(StockAnswer()));
  // The first flag asks for a quotation and the second keeps the order's exchange type. With "01"
  // no quotation follows, and the '1' of the order is sent even though the call passes '2'.
  ASSERT_TRUE(e->QueryStockInfo("600000", "01", '2'));
  const host::Request& r = t.backend.Last(250002);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I client_id:S18 fund_account:S18 entrust_prop:S3 other_code:S6 "
            "entrust_type:S1 exchange_type:S4 stock_account:S15 stock_code:S6 action_in:I channel_type:S1");
  ExpectOperatorHeader(r);
  EXPECT_EQ(r.Str("branch_no"), "12");
  EXPECT_EQ(r.Str("client_id"), "");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("entrust_prop"), "0");
  EXPECT_EQ(r.Str("other_code"), "OC");
  EXPECT_EQ(r.Str("entrust_type"), "");
  EXPECT_EQ(r.Str("exchange_type"), "1");  // kept: second flag '1'
  EXPECT_EQ(r.Str("stock_account"), "A000000123");
  EXPECT_EQ(r.Str("stock_code"), "600000");
  EXPECT_EQ(r.Str("action_in"), "0");
  EXPECT_EQ(r.Str("channel_type"), "2");
  EXPECT_EQ(r.sysNode, 5);  // the client's node
  EXPECT_EQ(Sent(), std::vector<std::int32_t>{250002});  // no quotation asked
}

TEST_F(EntrustTest, StockQueryAsksForActionOneOnMenu300009) {
  TBusiForm* menuWindow = svc::OpenWindow(t, 300009);
  menuWindow->SetAssetProp('0');
  TEntrust entrust(menuWindow);
  t.backend.On(250002, Reply::Rows(StockAnswer()));
  ASSERT_TRUE(entrust.QueryStockInfo("600000", "01", '2'));
  // The value comes from the menu the window was opened with; SetBusiness is not called here.
  EXPECT_EQ(t.backend.Last(250002).Str("action_in"), "1");
  EXPECT_EQ(t.backend.Last(250002).Str("menu_id"), "300009");
}

// A credit account (asset '7') uses 255002, a query mode leads to 210109, and the markets G and S
// lead to 251401 unless the account is a credit one. The Hong Kong path also wins over a query
// mode, as the G case with mode "1" shows.
TEST_F(EntrustTest, TheFunctionFollowsMarketModeAndAssetProperty) {
  struct Case {
    const char* what;
    char asset;
    std::string mode;
    char market;
    std::int32_t functionId;
    int sysNode;
    std::vector<std::int32_t> sent;
  };
  // The mode is read without its blanks: " 0 " counts as no mode and " 1" as a mode.
  const Case cases[] = {
      {"ordinary account", '0', "", '1', 250002, 5, {250002}},
      {"mode 0 is no mode", '0', " 0 ", '1', 250002, 5, {250002}},
      {"credit account", '7', "", '2', 255002, 5, {255002}},
      {"a query mode", '7', " 1", '1', 210109, 5, {210109}},
      {"Hong Kong connect G: the operator's node, then the quota", '0', "1", 'G', 251401, 2, {251401, 392}},
      {"Hong Kong connect S", '0', "", 'S', 251401, 2, {251401, 392}},
      {"a credit account takes no Hong Kong path", '7', "", 'G', 255002, 5, {255002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the record of requests, so that Sent() lists just those of this case, in the order
    // they went out.
    t.backend.Clear();
    w->SetAssetProp(c.asset);
    e->StockQueryMode = c.mode;
    e->EntrustProp = "0";
    // Only the stock function gets a scripted answer. In the two Hong Kong cases the quota request
    // 392 therefore has none, and the stock query still returns true and shows no dialog.
    t.backend.On(c.functionId, Reply::Rows(StockAnswer(std::string(1, c.market))));
    ASSERT_TRUE(e->QueryStockInfo("600000", "00", c.market));
    EXPECT_EQ(Sent(), c.sent);
    const host::Request& r = t.backend.Last(c.functionId);
    EXPECT_EQ(r.sysNode, c.sysNode);
    const bool hongKong = c.functionId == 251401;
    // The Hong Kong request carries "HKN" in place of the order's property "0" and names its
    // market. The other functions send an empty exchange type, because the second flag is '0'.
    EXPECT_EQ(r.Str("entrust_prop"), hongKong ? "HKN" : "0");
    EXPECT_EQ(r.Str("exchange_type"), hongKong ? std::string(1, c.market) : "");
  }
  // The quota asked for the market the query was for.
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(EntrustTest, AnAccountNoStockQueryServesIsRefusedWithoutARequest) {
  w->SetAssetProp('1');
  e->StockAccount = "A1";
  e->ExchangeType = '1';
  EXPECT_FALSE(e->QueryStockInfo("600000", "00", '1'));
  // The refusal must come before any request and before any order field is cleared, unlike a query
  // that fails at the back end, which empties the stock account.
  EXPECT_TRUE(Sent().empty());
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "该资产属性的账户不能查询证券信息!");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(e->StockAccount, "A1");  // nothing of the order changed
  EXPECT_EQ(e->ExchangeType, '1');
  // No client located at all: refused as quietly.
  t.ui.Clear();
  w->SetAssetProp('\0');
  EXPECT_FALSE(e->QueryStockInfo("600000", "00", '1'));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(EntrustTest, AnAccountTypedAsStockAccountKeepsItsExchangeType) {
  // Mode 5: the window's exchange type and stock account go out and stay.
  e->QueryMode = '5';
  e->ExchangeType = '2';
  e->StockAccount = "0000000456";
  e->QueryStockAccount = "0000000456";
  // The answer names market 1 while the order holds 2. So the test can see that mode 5 keeps
  // ExchangeType, while StockExchangeType takes the answer's market.
  t.backend.On(250002, Reply::Rows(StockAnswer("1", "0000000456")));
  ASSERT_TRUE(e->QueryStockInfo("600000", "00", '2'));
  EXPECT_EQ(t.backend.Last(250002).Str("exchange_type"), "2");
  EXPECT_EQ(t.backend.Last(250002).Str("stock_account"), "0000000456");
  EXPECT_EQ(e->ExchangeType, '2');
  EXPECT_EQ(e->StockExchangeType, '1');
  EXPECT_EQ(e->ShownStockAccount, "0000000456");

  // Any other mode with flags "00": no exchange type sent, the answer's taken.
  e->QueryMode = '\0';
  // A recognisable old account shows that in this mode the answer's account replaces the one in
  // the order.
  e->StockAccount = "old";
  t.backend.On(250002, Reply::Rows(StockAnswer("1", "A000000123")));
  ASSERT_TRUE(e->QueryStockInfo("600000", "00", '2'));
  EXPECT_EQ(t.backend.Last(250002).Str("exchange_type"), "");
  EXPECT_EQ(e->ExchangeType, '1');
  EXPECT_EQ(e->StockExchangeType, '1');
  EXPECT_EQ(e->StockAccount, "A000000123");
  EXPECT_EQ(e->ShownStockAccount, e->StockAccount);

  // A failed query: the error shown, the account and (by the keep switch) the
  // exchange type cleared, the rest of the last answer kept.
  t.backend.On(250002, Reply::Fail(-51, "证券代码不存在"));
  EXPECT_FALSE(e->QueryStockInfo("999999", "0", '2'));  // one flag: the keep switch is '0'
  EXPECT_EQ(t.ui.Last().text, "错  误  号:-51\n\r错误信息:证券代码不存在");
  EXPECT_EQ(e->StockAccount, "");
  EXPECT_EQ(e->ExchangeType, '\0');
  EXPECT_EQ(e->StockName, "浦发银行");
  // The shown account survives the failure although StockAccount was cleared, so the two are equal
  // after a successful query but not after a failed one.
  EXPECT_EQ(e->ShownStockAccount, "A000000123");
}

TEST_F(EntrustTest, StockQueryReadsTheAnswer) {
  // The length 15 covers ten characters, the zero and "tail"; without it the literal would end at
  // the zero.
  host::Packet answer = StockAnswer("1", std::string("A000000123\0tail", 15));
  t.backend.On(250002, Reply::Rows(answer));
  ASSERT_TRUE(e->QueryStockInfo("600000", "00", '1'));
  EXPECT_EQ(e->StockAccount, "A000000123");  // cut at the zero character
  EXPECT_EQ(e->InternalAccount, "IA01");
  EXPECT_EQ(e->HolderStatus, '0');
  EXPECT_EQ(e->StockCode, "600000");
  EXPECT_EQ(e->StockName, "浦发银行");
  EXPECT_EQ(e->NoticeNo, 3);
  EXPECT_EQ(e->NoticeInfo, "停牌公告");
  EXPECT_EQ(e->StockType, '0');
  // Amounts are kept twice, as a whole number and as a floating value; both forms must be filled
  // from the one column.
  EXPECT_EQ(e->EnableAmount, 12000);
  EXPECT_DOUBLE_EQ(e->EnableAmountValue, 12000);
  EXPECT_EQ(e->EnableAmount2, 3400);
  EXPECT_EQ(e->TransmitAmount, 56);
  EXPECT_EQ(e->CurrentAmount, 13000);
  EXPECT_DOUBLE_EQ(e->CurrentAmountValue, 13000);
  // PreAmount follows enable_amount (12000), not current_amount (13000); the answer has no column
  // of its own for it.
  EXPECT_EQ(e->PreAmount, 12000);
  EXPECT_DOUBLE_EQ(e->PreAmountValue, 12000);
  EXPECT_DOUBLE_EQ(e->LastPrice, 10.5);
  EXPECT_DOUBLE_EQ(e->ClosePrice, 10.2);
  EXPECT_DOUBLE_EQ(e->UpPrice, 11.22);
  EXPECT_DOUBLE_EQ(e->DownPrice, 9.18);
  EXPECT_EQ(e->PriceStep, 1);
  EXPECT_EQ(e->DefaultPriceType, '3');
  EXPECT_EQ(e->MoneyType, "0");  // one character
  EXPECT_EQ(e->StoreUnit, 100);
  EXPECT_EQ(e->ReportUnit, 1000);
  EXPECT_EQ(e->FundDirection, '1');
  EXPECT_EQ(e->StockDirection, '2');
  EXPECT_DOUBLE_EQ(e->StockDefaultPrice, 10.3);
  EXPECT_DOUBLE_EQ(e->ParValue, 1.0);
  EXPECT_EQ(e->StkcodeStatus, '0');
  EXPECT_EQ(e->CorrectAmount, 7);
  EXPECT_DOUBLE_EQ(e->StockInterest, 0.25);
  EXPECT_EQ(e->RowCount, 1);
  EXPECT_EQ(e->NostdholderFlag, "N");
  EXPECT_EQ(e->DelistDate, "20991231");
  EXPECT_EQ(e->DelistFlag, '0');
  // The operator's number is not in the answer; it is the one sent in the request header.
  EXPECT_EQ(e->OperCode, "1001");
  EXPECT_EQ(e->StbtransType, '1');
  EXPECT_EQ(e->StbtransStatus, '2');
  EXPECT_EQ(e->SubStockType, "01");
  EXPECT_EQ(e->SeatNo, "12345");
  // The Hong Kong connect rates only on that path.
  EXPECT_DOUBLE_EQ(e->BuyExchangeRate, 0);
  EXPECT_EQ(e->BuyUnit, 0);
  // Without a proposal the default price stays.
  EXPECT_DOUBLE_EQ(e->DefaultPrice, 0);

  // Missing columns: 0, empty and the zero character.
  t.backend.On(250002, Reply::Rows(Without(Without(StockAnswer(), "stock_interest"), "holder_status")));
  ASSERT_TRUE(e->QueryStockInfo("600000", "00", '1'));
  EXPECT_DOUBLE_EQ(e->StockInterest, 0);
  EXPECT_EQ(e->HolderStatus, '\0');
}

TEST_F(EntrustTest, HongKongConnectReadsRatesAndUnitsButNotTheSecondAmounts) {
  // The answer carries 3400 and 56 for these two. Finding 9 and 8 afterwards shows that the Hong
  // Kong path does not touch them, where a reset would give 0.
  e->EnableAmount2 = 9;
  e->TransmitAmount = 8;
  t.backend.On(251401, Reply::Rows(StockAnswer("G")));
  t.backend.On(392, Reply::Rows(RowsOf({"exchange_type", "total_quota", "surplus_quota", "hkquota_status",
                                        "hkmarket_status", "secumarket_ctrlstr", "valid_date"},
                                       {{"G", 52000000000.0, 41000000000.5, "1", "T", "0110", 20261228}})));
  ASSERT_TRUE(e->QueryStockInfo("00700", "00", 'G'));
  EXPECT_EQ(e->ExchangeType, 'G');
  EXPECT_DOUBLE_EQ(e->BuyExchangeRate, 0.91);
  EXPECT_DOUBLE_EQ(e->SellExchangeRate, 0.89);
  EXPECT_EQ(e->BuyUnit, 100);
  EXPECT_EQ(e->SellUnit, 200);
  EXPECT_EQ(e->EnableAmount2, 9);
  EXPECT_EQ(e->TransmitAmount, 8);
  // The quota of the market, asked on the channel.
  const host::Request& q = t.backend.Last(392);
  EXPECT_EQ(svc::ColumnsOf(q), "exchange_type:S4");
  EXPECT_EQ(q.Str("exchange_type"), "G");
  EXPECT_EQ(e->QuotaExchangeType, "G");
  // Quotas of this size do not fit in 32 bits and may have a fraction, as the surplus here, so
  // they are compared as floating values.
  EXPECT_DOUBLE_EQ(e->TotalQuota, 52000000000.0);
  EXPECT_DOUBLE_EQ(e->SurplusQuota, 41000000000.5);
  EXPECT_EQ(e->HkquotaStatus, '1');
  EXPECT_EQ(e->HkmarketStatus, "T");
  EXPECT_EQ(e->SecumarketCtrlstr, "0110");
  EXPECT_EQ(e->QuotaValidDate, 20261228);
}

// Property P takes the stock query's last price even when a quotation was asked. Property 8 does
// so on Shanghai alone; elsewhere the price comes from the quotation by the default price type,
// which the stock answer sets to '3', the last price.
TEST_F(EntrustTest, ThePriceProposedByTheEntrustProperty) {
  struct Case {
    const char* what;
    std::string prop;
    char exchange;
    std::string flags;
    double price;
  };
  // The stock answers 10.5 as its last price, the quotation 10.6, 10.2 closing.
  const Case cases[] = {
      {"property P, no quotation", "P", '2', "00", 10.5},
      {"property P after a quotation: still the stock's", "P", '2', "10", 10.5},
      {"property 8 on Shanghai", "8", '1', "00", 10.5},
      {"property 8 elsewhere: the quotation's proposal (type 3)", "8", '2', "10", 10.6},
      {"another property: nothing proposed", "0", '1', "00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must be reset per case: a property without a proposal leaves the old price standing, so the
    // 10.6 of the case before would remain in the last one.
    e->DefaultPrice = 0;
    e->EntrustProp = c.prop;
    // The market enters through the answer. The call passes '1' each time, but with the second
    // flag at '0' the order takes the answered exchange type, and the price rule goes by that.
    t.backend.On(250002, Reply::Rows(StockAnswer(std::string(1, c.exchange))));
    t.backend.On(400, Reply::Rows(QuoteAnswer()));
    ASSERT_TRUE(e->QueryStockInfo("600000", c.flags, '1'));
    EXPECT_DOUBLE_EQ(e->DefaultPrice, c.price);
  }
}

// The market picks the channel function: 391 for G, 389 for S and 400 for the two others tried.
TEST_F(EntrustTest, QuotationGoesStraightOnTheChannelAddressedInFull) {
  struct Case {
    char exchange;
    std::int32_t channelFunction;
  };
  for (const Case c : {Case{'G', 391}, Case{'S', 389}, Case{'1', 400}, Case{'2', 400}}) {
    SCOPED_TRACE(c.channelFunction);
    // The window's last request went to branch 12 on node 5.
    w->ResetFields();
    w->SetField("branch_no", 12);
    w->SetField("sysnode_id", 5);
    t.backend.On(250001, Reply::Empty());
    w->GetBizPacker()->BeginPack();
    w->GetBizPacker()->AddIntField("branch_no");
    w->GetBizPacker()->EndPack();
    // This request leaves branch 12, node 5 and a timeout of 30000 behind. The quotation must not
    // inherit them: it goes out with branch 0, node 0 and 10000 for both timeouts.
    ASSERT_EQ(w->SendRequest(250001, 0, true, true, 30000), 0);
    // Confirms that the earlier address really was in use; otherwise the zeros checked below would
    // prove nothing.
    ASSERT_EQ(t.backend.Last(250001).destBranch, 12);

    e->ExchangeType = c.exchange;
    e->StockCode = "600000";
    t.backend.On(c.channelFunction, Reply::Rows(QuoteAnswer()));
    ASSERT_TRUE(e->QueryQuotation());
    const host::Request& r = t.backend.Last(c.channelFunction);
    EXPECT_EQ(svc::ColumnsOf(r), "exchange_type:S4 stock_code:S6");
    EXPECT_EQ(r.Str("exchange_type"), std::string(1, c.exchange));
    EXPECT_EQ(r.Str("stock_code"), "600000");
    EXPECT_EQ(r.destBranch, 0);
    EXPECT_EQ(r.sysNode, 0);
    EXPECT_EQ(r.waitTimeout, 10000);
    EXPECT_EQ(r.sendTimeout, 10000);
  }
}

TEST_F(EntrustTest, QuotationReadsItsLevels) {
  e->ExchangeType = '1';
  e->StockCode = "600000";
  t.backend.On(400, Reply::Rows(QuoteAnswer()));
  ASSERT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->ExchangeIndex, 3050.5);
  EXPECT_DOUBLE_EQ(e->QuoteLastPrice, 10.6);
  EXPECT_DOUBLE_EQ(e->OpenPrice, 10.4);
  EXPECT_DOUBLE_EQ(e->QuoteClosePrice, 10.2);
  EXPECT_DOUBLE_EQ(e->HighPrice, 10.9);
  EXPECT_DOUBLE_EQ(e->LowPrice, 10.1);
  EXPECT_DOUBLE_EQ(e->QuoteBusinessBalance, 123456.78);
  EXPECT_EQ(e->QuoteBusinessAmount, 9876);
  // By the rule of QuoteAnswer a price is its level plus 0.5 and an amount the level times 100, so
  // BuyPrice1 is 1.5 and SaleAmount5 is 500.
  EXPECT_DOUBLE_EQ(e->BuyPrice1, 1.5);
  EXPECT_DOUBLE_EQ(e->SalePrice3, 3.5);
  EXPECT_DOUBLE_EQ(e->BuyPrice5, 5.5);
  EXPECT_EQ(e->BuyAmount2, 200);
  EXPECT_EQ(e->SaleAmount5, 500);
  EXPECT_EQ(e->MarketmakerAmount, 55);
  EXPECT_DOUBLE_EQ(e->QuoteStockInterest, 0.5);

  // A missing level column makes every level 0; the rest is read on.
  t.backend.On(400, Reply::Rows(Without(QuoteAnswer(), "sale_amount4")));
  ASSERT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->BuyPrice1, 0);
  EXPECT_EQ(e->BuyAmount3, 0);
  EXPECT_EQ(e->SaleAmount5, 0);
  EXPECT_EQ(e->MarketmakerAmount, 55);
  EXPECT_DOUBLE_EQ(e->QuoteLastPrice, 10.6);

  // Missing index, market-maker amount and interest are 0; a negative interest too.
  host::Packet sparse = Without(Without(Without(QuoteAnswer(), "exchange_index"), "marketmaker_amount"),
                                "stock_interest");
  t.backend.On(400, Reply::Rows(sparse));
  ASSERT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->ExchangeIndex, 0);
  EXPECT_EQ(e->MarketmakerAmount, 0);
  EXPECT_DOUBLE_EQ(e->QuoteStockInterest, 0);
  host::Packet negative = QuoteAnswer();
  // Overwrites one cell in place. IndexOf is used unchecked, because QuoteAnswer always has this
  // column.
  negative.rows[0][negative.IndexOf("stock_interest")] = -0.3;
  t.backend.On(400, Reply::Rows(negative));
  ASSERT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->QuoteStockInterest, 0);

  // Hong Kong connect: the first level only, and no interest read.
  e->QuoteStockInterest = 0.7;
  e->ExchangeType = 'G';
  // On function 400 a missing level column zeroes all levels; here BuyPrice1 is still read, as the
  // second level is not needed. SalePrice2 and the market-maker amount end at 0 although the
  // answer holds 2.5 and 55.
  t.backend.On(391, Reply::Rows(Without(QuoteAnswer(), "buy_price2")));
  ASSERT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->BuyPrice1, 1.5);
  EXPECT_DOUBLE_EQ(e->SalePrice2, 0);
  EXPECT_EQ(e->MarketmakerAmount, 0);
  EXPECT_DOUBLE_EQ(e->QuoteStockInterest, 0.7);
}

// Types '0' and '3' propose the last price, '1' the close and '2' the opening price, all from the
// quotation. Types '4' and '5' take StockDefaultPrice and ParValue, which an earlier stock query
// would supply and which are set by hand here. Other types propose 0.
TEST_F(EntrustTest, TheDefaultPriceByItsType) {
  struct Case {
    char type;
    double price;
  };
  e->StockDefaultPrice = 9.9;
  e->ParValue = 1.0;
  e->ExchangeType = '1';
  for (const Case c : {Case{'0', 10.6}, Case{'3', 10.6}, Case{'1', 10.2}, Case{'2', 10.4}, Case{'4', 9.9},
                       Case{'5', 1.0}, Case{'9', 0}, Case{'\0', 0}}) {
    SCOPED_TRACE(std::string(1, c.type));
    e->DefaultPriceType = c.type;
    // Starting from 77 separates a price set to 0, as for the unknown type '9', from one that was
    // not touched.
    e->DefaultPrice = 77;
    t.backend.On(400, Reply::Rows(QuoteAnswer(10.6, 10.2, 10.4)));
    // RefreshQuotation is the call that covers types '4' and '5' too; QueryQuotation proposes
    // prices from the quotation's own data.
    EXPECT_TRUE(e->RefreshQuotation());
    EXPECT_DOUBLE_EQ(e->DefaultPrice, c.price);
  }
  // QueryQuotation alone leaves types 4 and 5 without a proposal.
  e->DefaultPriceType = '4';
  t.backend.On(400, Reply::Rows(QuoteAnswer()));
  EXPECT_TRUE(e->QueryQuotation());
  EXPECT_DOUBLE_EQ(e->DefaultPrice, 0);
}

TEST_F(EntrustTest, NoQuotationForSubStockType02OnShanghaiOrShenzhen) {
  e->SubStockType = "02";
  e->StockCode = "600000";
  for (char exchange : {'1', '2'}) {
    e->ExchangeType = exchange;
    // The refusal clears the quotation and the proposed price, so no figures of the security shown
    // before stay beside the new one. The value 5 makes that visible.
    e->QuoteLastPrice = 5;
    e->BuyPrice4 = 5;
    e->DefaultPrice = 5;
    EXPECT_FALSE(e->QueryQuotation());
    EXPECT_DOUBLE_EQ(e->QuoteLastPrice, 0);
    EXPECT_DOUBLE_EQ(e->BuyPrice4, 0);
    EXPECT_DOUBLE_EQ(e->DefaultPrice, 0);
  }
  EXPECT_TRUE(Sent().empty());
  // The same security on another market is asked as usual, so both the sub type and the market
  // must match for the refusal.
  e->ExchangeType = '9';
  t.backend.On(400, Reply::Rows(QuoteAnswer()));
  EXPECT_TRUE(e->QueryQuotation());
}

// A failed send and a missing answer each show a message, with separate texts for quotation and
// quota. An unreadable answer and a back end error show none. All five return false and leave the
// figures cleared.
TEST_F(EntrustTest, ChannelFailuresAndTheirMessages) {
  struct Case {
    const char* what;
    Reply reply;
    std::string quoteMessage, quotaMessage;  // "" silent
  };
  Reply late = Reply::Rows(QuoteAnswer());
  // The answer misses the first receive and would be there for a second one. The query must not
  // try again, so the result equals that of no answer at all.
  late.lateAttempts = 1;
  const Case cases[] = {
      {"send fails", Reply::SendFails(-3, "通道断开"), "数据包发送失败", "额度信息数据包发送失败"},
      {"no answer", Reply::Silent(), "数据包接收失败", "额度信息数据包接收失败"},
      {"late answer: one receive only", late, "数据包接收失败", "额度信息数据包接收失败"},
      {"unreadable", Reply::Garbled(), "", ""},
      {"back end error", Reply::Fail(-9, "行情不可用"), "", ""},
  };
  e->ExchangeType = '1';
  e->StockCode = "600000";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.ui.Clear();
    e->QuoteLastPrice = 5;
    e->TotalQuota = 5;
    const std::uint64_t waited = t.clock.TotalWaited();
    t.backend.On(400, c.reply);
    t.backend.On(392, c.reply);
    EXPECT_FALSE(e->QueryQuotation());
    EXPECT_FALSE(e->QueryHKQuota());
    EXPECT_DOUBLE_EQ(e->QuoteLastPrice, 0);
    EXPECT_DOUBLE_EQ(e->TotalQuota, 0);
    // A failed quota query leaves a blank here, which differs from the zero character the field
    // has after creation.
    EXPECT_EQ(e->HkquotaStatus, ' ');
    std::vector<std::string> shown;
    // Both queries ran against the same kind of failure, so either two dialogs are expected, the
    // quotation's first, or none.
    if (!c.quoteMessage.empty()) shown = {c.quoteMessage, c.quotaMessage};
    EXPECT_EQ(t.ui.Texts(), shown);
    for (const TDialogRequest& d : t.ui.dialogs) {
      EXPECT_EQ(d.caption, "错误");
      EXPECT_EQ(d.flags, 0);
    }
    if (c.quoteMessage == "数据包接收失败") {
      // Two queries that each wait out one timeout of 10000 make 20000; a second receive attempt
      // would push the total higher.
      EXPECT_EQ(t.clock.TotalWaited() - waited, 20000u);
    }
  }
}

TEST_F(EntrustTest, ChannelQueriesWaitForTheWindowsOwnRequest) {
  // A quotation asked for while the window waits (from a message handled
  // during the wait) would use the packer and reader that request uses.
  e->ExchangeType = '1';
  std::vector<bool> results;
  // The callback runs while the window's own request is still open. QueryQuotation returns false,
  // so the || goes on to QueryHKQuota and both calls are tried; that is why one result but two
  // messages are expected.
  ASSERT_EQ(svc::WhileWaiting(t, w, [&] { results.push_back(e->QueryQuotation() || e->QueryHKQuota()); },
                              RowsOf({"entrust_no"}, {{77}})),
            0);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(t.backend.Count(400), 0);
  EXPECT_EQ(t.backend.Count(392), 0);
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>(2, "当前窗口正在等待上一笔请求的应答,请稍后再试!"));
  // The window's own answer is what its reader holds.
  w->GetBizUnpacker()->First();
  EXPECT_EQ(w->GetBizUnpacker()->FieldOf(rt::Variant("entrust_no"))->Value().ToInt(), 77);
}

TEST_F(EntrustTest, EtfInformation) {
  e->ExchangeType = '1';
  e->ChannelType = '2';
  // The first row fills the fields and the second just counts towards EtfRowCount. The codes try
  // the limits of six characters: "5100521" has seven, and the one for stock_code_3 holds a zero
  // after five, kept in the string by the length 7.
  t.backend.On(112123, Reply::Rows(RowsOf({"stock_code", "channel_type", "stock_code_0", "stock_code_2",
                                           "stock_code_3", "stock_code_4", "exchange_unit", "cash_balance",
                                           "max_cash_ratio", "status", "etfcode_type"},
                                          {{"510050", "1", "510051", "5100521", std::string("51005\0x", 7), "",
                                            1000000, 1234.56, 0.5, "12", "3"},
                                           {"510060", "", "", "", "", "", 1, 0.0, 0.0, "", ""}})));
  // The optional codes are passed in the order 0, 2, 3, 4 after the main one, so the fourth
  // argument ends up in stock_code_3.
  ASSERT_TRUE(e->QueryETFInfo("510050", "", "", "510053", ""));
  const host::Request& r = t.backend.Last(112123);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 op_password:S15 user_type:S1 op_station:S64 op_entrust_way:S1 "
            "function_id:I menu_id:I audit_action:S1 action_in:I exchange_type:S4 stock_code:S6 channel_type:S1 "
            "stock_code_0:S6 stock_code_2:S6 stock_code_3:S6 stock_code_4:S6 request_num:I position_str:S32");
  ExpectOperatorHeader(r);
  EXPECT_EQ(r.Str("audit_action"), "");
  EXPECT_EQ(r.Str("action_in"), "0");
  EXPECT_EQ(r.Str("exchange_type"), "1");
  EXPECT_EQ(r.Str("stock_code"), "510050");
  EXPECT_EQ(r.Str("channel_type"), "2");
  EXPECT_EQ(r.Str("stock_code_3"), "510053");
  EXPECT_EQ(r.Str("request_num"), "1");
  EXPECT_EQ(r.Str("position_str"), "");
  EXPECT_EQ(r.sysNode, 2);  // the operator's node, not the client's

  EXPECT_EQ(e->EtfCode, "510050");
  // The order's channel type '2' went out in the request and is then overwritten by the answer's
  // "1".
  EXPECT_EQ(e->ChannelType, '1');
  EXPECT_EQ(e->EtfCode0, "510051");
  EXPECT_EQ(e->EtfCode2, "510052");  // six characters
  EXPECT_EQ(e->EtfCode3, "51005");   // cut at the zero character
  EXPECT_EQ(e->EtfCode4, "");
  EXPECT_EQ(e->ExchangeUnit, 1000000);
  EXPECT_DOUBLE_EQ(e->CashBalance, 1234.56);
  EXPECT_DOUBLE_EQ(e->MaxCashRatio, 0.5);
  EXPECT_EQ(e->EtfStatus, '1');
  EXPECT_EQ(e->EtfcodeType, '3');
  EXPECT_EQ(e->EtfRowCount, 2);

  // A code the back end does not know: true, no row, the fields as they were.
  t.backend.On(112123, Reply::Empty());
  // True means that the query itself worked; a caller has to look at EtfRowCount to learn whether
  // the code was found, since the fields still show the previous fund.
  EXPECT_TRUE(e->QueryETFInfo("999999"));
  EXPECT_EQ(e->EtfRowCount, 0);
  EXPECT_EQ(e->EtfCode, "510050");
  EXPECT_EQ(e->ExchangeUnit, 1000000);

  t.backend.On(112123, Reply::Fail(-4, "无此ETF"));
  EXPECT_FALSE(e->QueryETFInfo("510050"));
  EXPECT_EQ(t.ui.Last().text, "错  误  号:-4\n\r错误信息:无此ETF");
  EXPECT_EQ(e->EtfRowCount, 0);
}

TEST_F(EntrustTest, EtfCodesAreCutOnCharacterBoundaries) {
  // The limit is counted in GBK bytes, two per Chinese character. "51证券码" has 8, and cutting at 6
  // gives "51证券". In "5证券代码" the sixth byte is the first half of 代, so the cut falls back to 5
  // bytes.
  t.backend.On(112123, Reply::Rows(RowsOf({"stock_code", "stock_code_0"}, {{"51证券码", "5证券代码"}})));
  ASSERT_TRUE(e->QueryETFInfo("510050"));
  EXPECT_EQ(e->EtfCode, "51证券");   // six GBK bytes
  EXPECT_EQ(e->EtfCode0, "5证券");   // never half a character
}

// Creation and redemption send the same columns and, with the arguments used here, the same
// values; the function id tells them apart.
TEST_F(EntrustTest, EtfOrders) {
  struct Case {
    const char* what;
    std::function<bool(TEntrust&)> send;
    std::int32_t functionId;
  };
  const Case cases[] = {
      {"creation", [](TEntrust& x) { return x.SendETFCreation('1', '0', "110101199001011234"); }, 250215},
      {"redemption", [](TEntrust& x) { return x.SendETFRedemption('1', '0', "110101199001011234"); }, 250216},
  };
  e->BranchNo = 12;
  e->FundAccount = "10001";
  e->ClientId = "C001";
  e->Password = "778899";
  e->StockCode = "510050";
  // The two exchange types differ on purpose of the check below: the order goes to the market the
  // stock query found, '1', and not to the '2' of the window.
  e->StockExchangeType = '1';
  e->ExchangeType = '2';
  e->StockAccount = "A000000123";
  e->SeatNo = "12345";
  // Sets type '0', property "N" and direction '1' for the ETF menu. It leaves the price alone, and
  // price and amount are filled in afterwards.
  e->SetBusiness(300712, "1", " ");
  e->EntrustPrice = 2.3456;
  e->EntrustAmount = 3000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to -1, so the 4321 expected below must come from this case's answer and not from the
    // one before.
    e->EntrustNo = -1;
    t.backend.On(c.functionId, Reply::Rows(RowsOf({"entrust_no", "entrust_time"}, {{4321, 93015}})));
    ASSERT_TRUE(c.send(*e));
    const host::Request& r = t.backend.Last(c.functionId);
    EXPECT_EQ(svc::ColumnsOf(r),
              "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
              "function_id:I menu_id:I audit_action:S1 action_in:I client_id:S18 fund_account:S18 password:S15 "
              "stock_code:S6 op_remark:S2000 branch_no:I exchange_type:S4 stock_account:S15 seat_no:S8 "
              "entrust_type:S1 entrust_prop:S3 entrust_price:F3 entrust_amount:F2 entrust_bs:S1 batch_no:I "
              "id_kind:S1 id_no:S32");
    ExpectOperatorHeader(r);
    EXPECT_EQ(r.Str("audit_action"), "0");
    // The client id and the seat number are set on the object, yet both columns go out empty; the
    // account is identified by fund_account.
    EXPECT_EQ(r.Str("client_id"), "");  // not sent
    EXPECT_EQ(r.Str("seat_no"), "");
    EXPECT_EQ(r.Str("fund_account"), "10001");
    EXPECT_EQ(r.Str("password"), "778899");
    EXPECT_EQ(r.Str("stock_code"), "510050");
    EXPECT_EQ(r.Str("branch_no"), "12");
    EXPECT_EQ(r.Str("exchange_type"), "1");  // the stock's own
    EXPECT_EQ(r.Str("stock_account"), "A000000123");
    EXPECT_EQ(r.Str("entrust_type"), "0");
    EXPECT_EQ(r.Str("entrust_prop"), "N");
    EXPECT_EQ(r.Str("entrust_bs"), "1");
    EXPECT_EQ(r.Str("id_kind"), "0");
    EXPECT_EQ(r.Str("id_no"), "110101199001011234");
    // The price column has three decimals, so 2.3456 is sent rounded as 2.346.
    EXPECT_DOUBLE_EQ(r.body.Get(0, "entrust_price").ToFloat(), 2.346);
    EXPECT_DOUBLE_EQ(r.body.Get(0, "entrust_amount").ToFloat(), 3000000);
    EXPECT_EQ(r.sysNode, 5);  // the client's node
    EXPECT_EQ(e->EntrustNo, 4321);
    EXPECT_EQ(e->EntrustTime, 93015);
  }
  t.backend.On(250215, Reply::Fail(-20, "可用资金不足"));
  EXPECT_FALSE(e->SendETFCreation('1', '0', "1"));
  EXPECT_EQ(t.ui.Last().text, "错  误  号:-20\n\r错误信息:可用资金不足");
  // A rejected order leaves the number of the last accepted one in place, so the return value must
  // be tested before EntrustNo is used.
  EXPECT_EQ(e->EntrustNo, 4321);
}

// The fields form groups in the order client, direction, security, amount, order number. Clearing
// from a level empties its group and those behind it: level 3 keeps client and direction, level 6
// clears just the number, and level 7 clears nothing. Levels 0 and 1 act alike, as do 4 and 5.
TEST_F(EntrustTest, ClearFromALevelDown) {
  auto fill = [](TEntrust& x) {
    x.BranchNo = 3;
    x.FundAccount = "10001";
    x.EntrustBs = '1';
    x.StockCode = "600000";
    x.StockName = "浦发银行";
    x.MoneyType = "0";
    x.EnableAmount = 5;
    x.TransmitAmount = 5;
    x.EntrustPrice = 5;
    x.StoreUnit = 5;
    x.EnableBalance = 5;
    x.EntrustAmount = 5;
    x.EntrustNo = 5;
    x.ClientId = "C001";
  };
  // Clearing the client group does not zero BranchNo but sets it to the branch of the window's
  // client, so that branch has to differ from the 3 used by fill.
  w->SetClientBranchNo(12);
  struct Case {
    int level;
    bool client, direction, security, amount, number;
  };
  for (const Case c : {Case{0, true, true, true, true, true}, Case{1, true, true, true, true, true},
                       Case{2, false, true, true, true, true}, Case{3, false, false, true, true, true},
                       Case{4, false, false, false, true, true}, Case{5, false, false, false, true, true},
                       Case{6, false, false, false, false, true}, Case{7, false, false, false, false, false}}) {
    SCOPED_TRACE(c.level);
    // Filled again for each level, because the fields cleared by the case before would otherwise
    // look cleared by this one too.
    fill(*e);
    e->ClearFrom(c.level);
    EXPECT_EQ(e->BranchNo, c.client ? 12 : 3);
    // The cleared fund account is a single blank, not an empty string; code that tests for "no
    // account" has to allow for it.
    EXPECT_EQ(e->FundAccount, c.client ? " " : "10001");
    EXPECT_EQ(e->EntrustBs, c.direction ? '\0' : '1');
    EXPECT_EQ(e->StockCode, c.security ? "" : "600000");
    EXPECT_EQ(e->StockName, c.security ? "" : "浦发银行");
    EXPECT_EQ(e->MoneyType, c.security ? "" : "0");
    // EntrustPrice belongs to the security group, not to the amount: level 4 keeps the price and
    // clears EntrustAmount.
    for (double v : {static_cast<double>(e->EnableAmount), static_cast<double>(e->TransmitAmount), e->EntrustPrice,
                     static_cast<double>(e->StoreUnit), e->EnableBalance})
      EXPECT_EQ(v, c.security ? 0 : 5);
    EXPECT_EQ(e->EntrustAmount, c.amount ? 0 : 5);
    EXPECT_EQ(e->EntrustNo, c.number ? -1 : 5);
    EXPECT_EQ(e->ClientId, "C001");  // no level clears the client's id
  }
}

// A blank property lets the menu supply its own, while a given one wins, as "Q" on 300101. The
// kind matters on some menus: on 300103 it changes property and function, on 300113 the function,
// and on 300409 the property alone.
TEST_F(EntrustTest, BusinessOfAMenu) {
  struct Case {
    int menu;
    std::string kind, prop;
    char type;
    std::string entrustProp;
    char bs;
    std::int32_t functionId;
  };
  // Starting from type 'x', property "old", direction 'z' and function 1.
  const Case cases[] = {
      {300001, "1", " ", '0', "0", 'z', 250003},     {300002, "1", " ", '0', "0", 'z', 250008},
      {300004, "1", " ", '0', "0", 'z', 250009},     {300009, "1", " ", '0', "0", 'z', 250063},
      {300101, "1", "Q", '0', "Q", 'z', 250040},     {300102, "1", " ", '0', "P", '2', 250033},
      {300101, "1", "QRST", '0', "QRS", 'z', 250040},  // a property given is cut to its three characters
      {300103, "1", " ", '0', "7", '2', 250010},     {300103, "2", " ", '0', "8", '2', 250011},
      {300105, "1", " ", '0', "4", 'z', 250032},     {300106, "1", " ", '0', "f", 'z', 250041},
      {300109, "1", " ", '0', "5", 'z', 250016},     {300113, "1", " ", '0', "6", 'z', 250014},
      {300113, "2", " ", '0', "6", 'z', 250012},     {300113, "3", " ", '0', "6", 'z', 250015},
      {300113, "4", " ", '0', "6", 'z', 250013},     {300113, "9", " ", '0', "6", 'z', 1},
      {300121, "1", " ", '5', "0", 'z', 250039},     {300123, "1", " ", '3', "0", 'z', 250038},
      {300124, "1", " ", '0', "old", 'z', 250039},   {300301, "1", " ", '0', "Y", '2', 250024},
      {300303, "1", " ", '0', "J", '1', 250026},     {300401, "1", " ", '0', "L", 'z', 250034},
      {300402, "1", " ", '0', "M", 'z', 250035},     {300403, "1", " ", '0', "K", 'z', 250036},
      {300404, "1", " ", '0', "W", 'z', 250037},     {300408, "1", " ", '0', "LFS", 'z', 212700},
      {300409, "1", " ", '0', "LFC", 'z', 212701},   {300409, "2", " ", '0', "LFR", 'z', 212701},
      {300410, "1", " ", '0', "LFT", 'z', 212702},   {300411, "1", " ", 'x', "old", 'z', 212703},
      {300501, "1", " ", '0', "3", '1', 250100},     {300510, "1", " ", '0', "N", '1', 250107},
      {300511, "1", " ", '0', "N", '2', 250108},     {300513, "1", " ", '0', "0", 'z', 250003},
      {300515, "1", " ", '0', "N", '1', 212300},     {300519, "1", " ", '0', "N", '1', 212300},
      {300516, "1", " ", '0', "N", '2', 212301},     {300520, "1", " ", '0', "N", '2', 212301},
      {300712, "1", " ", '0', "N", '1', 250215},     {300713, "1", " ", '0', "N", '2', 250216},
      {830303, "1", " ", 'x', "old", 'z', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + " kind " + c.kind);
    // None of these four start values is a result of the table, so finding one afterwards means
    // SetBusiness did not set that field. Menu 300411, for example, changes the function and
    // nothing else, and 300113 with the unknown kind "9" keeps function 1.
    e->EntrustType = 'x';
    e->EntrustProp = "old";
    e->EntrustBs = 'z';
    e->FunctionId = 1;
    e->EntrustPrice = 3;
    e->SetBusiness(c.menu, c.kind, c.prop);
    EXPECT_EQ(e->EntrustType, c.type);
    EXPECT_EQ(e->EntrustProp, c.entrustProp);
    EXPECT_EQ(e->EntrustBs, c.bs);
    EXPECT_EQ(e->FunctionId, c.functionId);
    // Menu 300103 is left out because it sets the price itself; the start value 3 must survive on
    // the others.
    if (c.menu != 300103) {
      EXPECT_DOUBLE_EQ(e->EntrustPrice, 3);
    }
  }
  // Menu 300103 also prices the order: 100 on Shanghai, else 0.
  e->ExchangeType = '1';
  // The exchange type has to be set before the call, since the price is worked out from it at that
  // moment.
  e->SetBusiness(300103, "1", " ");
  EXPECT_DOUBLE_EQ(e->EntrustPrice, 100);
  e->ExchangeType = '2';
  e->SetBusiness(300103, "1", " ");
  EXPECT_DOUBLE_EQ(e->EntrustPrice, 0);
}

}  // namespace
