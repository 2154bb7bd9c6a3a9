// The after-hours cancel window: the client's cancellable orders, the filters
// that reload them, the cancellation with its voucher, and Cancel.
#include "fundbiz/rimocd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "order_fixture.h"
#include "forms/stdctrls.h"
#include "frame/waitquery.h"
#include "services/entrust.h"
#include "system/files.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"

namespace {

using af::Reply;
using af::RowsOf;

using Order = of::CancelOrder;
using of::CancelOrderRows;

// Opens the cancel window on a scripted back end that knows one client. Tests usually go through
// Serve, which answers the list query and enters the account, then ListOrders, then a choice in
// hlbDeputy and a click on OK. Orders() holds what was loaded; hlbDeputy shows the part of it that
// Listed() reads back.
struct CancelWindowTest : ::testing::Test {
  // The voucher objects live for the process: each test has fresh ones, for
  // its own host folder, and leaves none behind.
  CancelWindowTest() : t(of::CancelProfile()) {
    FreeVoucherObjects();
    // The password state is also shared by the whole process. It is reset before the window opens
    // and again at the end, so no test depends on the one before.
    ResetQPassState();
    af::AnswerClient(t.backend, client);
    // Entering the account asks for the password of the cancel function; with this it passes
    // without the dialog. The password test overrides it with a function entry of its own.
    af::NoPassword(t, TfrmRimocd::kCancelFunction);
    w = t.Open<TfrmRimocd>();
  }
  ~CancelWindowTest() override {
    // A destructor's body runs before the members are destroyed, so the voucher objects are freed
    // while the host and its folder still exist.
    ResetQPassState();
    FreeVoucherObjects();
  }

  // The client accepted; every list query answers these orders.
  void Serve(const std::vector<Order>& orders) {
    // A standing reply: every reload gets the same rows whatever filters were sent. An order
    // absent from Listed() was therefore left out by the window, not by the back end.
    t.backend.Always(TfrmRimocd::kListFunction, Reply::Rows(CancelOrderRows(orders)));
    ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
    // Lets a test compare the dialogs with exactly what its own steps bring up.
    t.ui.dialogs.clear();
  }
  // The stock account confirmed: its orders are listed.
  void ListOrders() { th::Validate(w, "hcbStkAcco"); }
  // The entrust numbers listed, in order.
  std::vector<int> Listed() const {
    std::vector<int> out;
    // Fields count from 1: in "20261226|1|10001|..." field 2 is the entrust number 1.
    for (int i = 0; i < w->hlbDeputy->Items.Count(); ++i)
      out.push_back(std::stoi(GetDelimitedField(w->hlbDeputy->Items[i], '|', 2)));
    return out;
  }

  th::TestHost t;
  af::Client client;
  TfrmRimocd* w = nullptr;
};

TEST_F(CancelWindowTest, OpensWithTheBusinessExchangeTypesAndNoOrders) {
  EXPECT_EQ(w->Caption(), "基金盘后业务撤单");
  // Each item is the code, a bar and the caption; Value() of the box gives the code alone, such as
  // 2.
  EXPECT_EQ(w->hcmbExchangeType->Items.Lines(), (std::vector<std::string>{"2|深圳A股", "9|特转A", "A|特转B", "H|沪港通"}));
  EXPECT_EQ(w->hcmbExchangeType->ItemIndex(), 0);
  std::vector<std::string> sections;
  for (const THeaderSection& s : w->HeaderControl1->Sections) {
    sections.push_back(s.Text);
    EXPECT_EQ(s.Width, 80);
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"委托日期", "委托编号", "资金账号", "交易类别", "基金代码", "业务标志",
                                                "委托份额", "委托金额", "委托状态"}));
  // The fifth entry is empty but keeps its place, so the two after it stay at index 5 and 6.
  EXPECT_EQ(w->sedAccount->Captions.Lines(),
            (std::vector<std::string>{"资产账号", "股东账号", "资金卡号", "银行卡号", "", "客户编号", "身份证号"}));
  // The largest 32-bit int, as the entrust number is kept in an int.
  EXPECT_EQ(w->HedEntrustNo->Max, 2147483647.0);
  EXPECT_TRUE(w->sedAccount->Focused());
  EXPECT_EQ(w->Orders()->Count(), 0);
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), 0);
}

TEST_F(CancelWindowTest, AnAcceptedClientIsShownAndListsOnlyTheOrdersThatMayBeCancelled) {
  // Each entry is number, business flag, status. Orders 2 and 9 drop out by flag 99 and order 8 by
  // status 1. Flag 222 stays with status 0 (order 6) but goes with status 2 (order 4), so flag and
  // status have to be judged together, not one after the other.
  Serve({{1, 85, "0"}, {2, 99, "0"}, {3, 86, "2"}, {4, 222, "2"}, {5, 224, "V"}, {6, 222, "0"}, {7, 36, "V"},
         {8, 85, "1"}, {9, 99, "2"}});
  EXPECT_EQ(w->lbFundaccount->Caption(), "10001");
  EXPECT_EQ(w->lbCustName->Caption(), "张三");
  EXPECT_EQ(w->lbIDKind->Caption(), "身份证");
  EXPECT_EQ(w->lbID->Caption(), "110101199001011234");
  EXPECT_EQ(w->Entrust()->ClientId, "C001");
  EXPECT_EQ(w->hcbStkAcco->Items.Lines(), (std::vector<std::string>{"0123456789", "0123456790"}));
  // Accepting the client loads nothing yet; the list query waits until the stock account is
  // confirmed.
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), 0);

  ListOrders();
  EXPECT_EQ(Listed(), (std::vector<int>{1, 3, 6, 7}));
  // Codes are turned into captions by the host's lists: market 2, flag 85 and status 0. The amount
  // of 1000 comes before the balance of 0, in the order of the header sections.
  EXPECT_EQ(w->hlbDeputy->Items[0], "20261226|1|10001|深圳A股|150001|基金分拆|1000.00|0.00|未报");
  for (int i = 0; i < w->Orders()->Count(); ++i) EXPECT_EQ(w->Orders()->Items(i)->SequenceNo, i);

  const host::Request& r = t.backend.Last(TfrmRimocd::kListFunction);
  EXPECT_EQ(r.sysNode, client.sysnode);
  // A filter that is not set goes out as an empty string, or as 0 for the entrust number.
  of::ExpectColumns(r, {{"fund_account", "10001"}, {"branch_no", "8"}, {"exchange_type", ""}, {"stock_account", ""},
                        {"stock_code", ""}, {"entrust_no", "0"}, {"action_in", "1"}});
  // The wait box went with the query.
  EXPECT_EQ(WaitQuery(), nullptr);
}

TEST_F(CancelWindowTest, TheListShowsTheChosenStockAccountsOrders) {
  // Order 3 names no stock account and takes the struct's default 0123456789, so it belongs to the
  // first account's list.
  Serve({{1, 85, "0", "150001", "0123456789"}, {2, 85, "0", "150002", "0123456790"}, {3, 86, "0"}});
  th::Choose(w, "hcbStkAcco", 1);
  ListOrders();
  EXPECT_EQ(Listed(), (std::vector<int>{2}));
  // The reload asks for every order of the client; the list shows the account's.
  EXPECT_EQ(t.backend.Last(TfrmRimocd::kListFunction).Str("stock_account"), "");
  th::Choose(w, "hcbStkAcco", 0);
  ListOrders();
  EXPECT_EQ(Listed(), (std::vector<int>{1, 3}));
}

TEST_F(CancelWindowTest, ASingleOrderIsSelectedAtOnceAndOKCancelsIt) {
  Serve({{4711, 86, "2", "150001", "0123456790", "2", 3000, 12.5}});
  t.backend.On(TfrmRimocd::kCancelFunction, Reply::Rows(RowsOf({"entrust_no"}, {{5002}})));
  t.backend.On(250002, Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name"},
                                          {{"2", "0123456790", "150001", "分级A"}})));
  // The order belongs to the second stock account; with the first one chosen it would not be
  // listed.
  th::Choose(w, "hcbStkAcco", 1);
  ListOrders();
  // A list of one row is selected without a click and fills the inputs. With two rows nothing is
  // selected, and OK refuses.
  EXPECT_EQ(w->hlbDeputy->ItemIndex(), 0);
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "4711");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "150001");
  EXPECT_EQ(w->hcmbExchangeType->Value(), "2");
  EXPECT_EQ(w->hcbStkAcco->Value(), "0123456790");

  th::Click(w, "btnOK");
  const host::Request& r = t.backend.Last(TfrmRimocd::kCancelFunction);
  EXPECT_EQ(r.sysNode, client.sysnode);
  of::ExpectColumns(r, {{"branch_no", "8"}, {"fund_account", "10001"}, {"exchange_type", "2"}, {"entrust_no", "4711"},
                        {"stock_code", "150001"}, {"stock_account", "0123456790"}});
  ASSERT_FALSE(t.ui.dialogs.empty());
  // The cancellation is an entrustment with a number of its own: the message and the record carry
  // 5002 from the reply, not the 4711 that was cancelled.
  EXPECT_EQ(t.ui.Last().text, "操作成功！委托编号:5002");
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, 0);

  // The order for the voucher: the stock information of the order's code on its market.
  of::ExpectColumns(t.backend.Last(250002),
                    {{"stock_code", "150001"}, {"exchange_type", "2"}, {"fund_account", "10001"}, {"branch_no", "8"}});
  // The record is put together from three sources: the number from the cancel reply, the stock
  // name from 250002, and the rest from the chosen order and the client.
  const TEntrust& e = *w->Entrust();
  EXPECT_EQ(e.StockName, "分级A");
  EXPECT_EQ(e.StockCode, "150001");
  EXPECT_EQ(e.ExchangeType, '2');
  EXPECT_EQ(e.EntrustNo, 5002);
  EXPECT_EQ(e.FundAccount, "10001");
  EXPECT_EQ(e.StockAccount, "0123456790");
  EXPECT_EQ(e.ClientName, "张三");
  EXPECT_EQ(e.EntrustAmount, 3000);
  EXPECT_EQ(e.EntrustBalance, 12.5);
  EXPECT_EQ(e.BranchNo, 8);
  // The cancelled order is listed no more; the inputs are empty for the next.
  EXPECT_EQ(w->Orders()->Items(0)->Cancelled, '1');
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  EXPECT_TRUE(w->hcmbExchangeType->Focused());
}

TEST_F(CancelWindowTest, TheCancellationPrintsItsVoucherBeforeTheSuccessMessage) {
  // L1 lays out the printed line by field and width. 10001 in 6 places, 0123456789 in 11 and
  // 150001 in 7 each leave one blank, and 5002 fills its 4, which gives the text looked for below.
  t.dir.Write("Trade\\uservouc.ini",
              gbk::FromUtf8("[PRINTER]\r\nPRINTMODE=2\r\n[YYB_]\r\n22099=CD\r\n[CD]\r\nSHOW=0\r\nDefaultEnd=0\r\n"
                            "count=1\r\nL1=&fund_account(-S,6)&stock_account(-S,11)&stock_code(-S,7)&entrust_no(D,4)\r\n"));
  const std::string out = t.dir.File("out/cd.txt");
  // Printing asks once for a file to write to. The answer has to be in place before OK, because
  // the prompt comes up during that click.
  t.ui.AnswerInput(out);
  Serve({{4711, 86, "2", "150001"}});
  ListOrders();
  t.backend.On(TfrmRimocd::kCancelFunction, Reply::Rows(RowsOf({"entrust_no"}, {{5002}})));
  th::Click(w, "btnOK");
  std::string printed;
  ASSERT_TRUE(sys::ReadFileBytes(out, printed));
  EXPECT_NE(printed.find("10001 0123456789 150001 5002"), std::string::npos) << printed;
  ASSERT_EQ(t.ui.prompts.size(), 1u);
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"操作成功！委托编号:5002"}));
}

TEST_F(CancelWindowTest, TheVoucherShowsTheCancelledOrderWhateverTheStockQueryAnswers) {
  Serve({{1, 85, "0", "150001", "0123456789"}, {2, 86, "0", "160002", "0123456790", "9"}});
  ListOrders();
  t.backend.Always(TfrmRimocd::kCancelFunction, Reply::Rows(RowsOf({"entrust_no"}, {{5002}})));
  t.backend.On(250002, Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name"},
                                          {{"2", "0123456789", "150001", "分级A"}})));
  th::Choose(w, "hlbDeputy", 0);
  th::Click(w, "btnOK");
  ASSERT_EQ(w->Entrust()->StockName, "分级A");
  // The stock query of the second order fails: nothing of the first stays.
  t.backend.On(250002, Reply::Fail(-5, "无此证券"));
  // Order 1 has left the list, so index 0 now means order 2.
  th::Choose(w, "hlbDeputy", 0);
  th::Click(w, "btnOK");
  const TEntrust& e = *w->Entrust();
  EXPECT_EQ(t.backend.Last(250002).Str("exchange_type"), "9");
  EXPECT_EQ(e.StockName, "");
  // Code, stock account and market are those of the cancelled order itself; only the name depends
  // on the stock query, and it is emptied when that fails.
  EXPECT_EQ(e.StockCode, "160002");
  EXPECT_EQ(e.StockAccount, "0123456790");
  EXPECT_EQ(e.ExchangeType, '9');
  EXPECT_EQ(t.ui.Texts().back(), "操作成功！委托编号:5002");
}

TEST_F(CancelWindowTest, OKWithoutAChosenOrderSaysSoAndSendsNothing) {
  // Nothing listed, then two orders and none chosen.
  for (bool listed : {false, true}) {
    SCOPED_TRACE(listed);
    // Entering the account again also clears the dialogs, so each pass sees just its own warning.
    // The count of cancel requests runs on over both passes.
    Serve({{1}, {2}});
    if (listed) ListOrders();
    // Guards the second pass: a single row would be selected at once, and OK would then cancel it.
    ASSERT_EQ(Listed().size(), listed ? 2u : 0u);
    th::Click(w, "btnOK");
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"当前没有撤单记录被选中!"}));
    EXPECT_EQ(t.ui.Last().caption, "警告");
    EXPECT_EQ(t.backend.Count(TfrmRimocd::kCancelFunction), 0);
  }
  // One chosen: it is cancelled.
  th::Choose(w, "hlbDeputy", 1);
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Last(TfrmRimocd::kCancelFunction).Str("entrust_no"), "2");
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
}

TEST_F(CancelWindowTest, AFailedCancellationSaysSoAfterTheBackEndsErrorAndKeepsTheOrder) {
  Serve({{4711}});
  ListOrders();
  t.backend.On(TfrmRimocd::kCancelFunction, Reply::Fail(-61, "委托已成交"));
  th::Click(w, "btnOK");
  // Two boxes in a fixed order: first the back end's number and text, then the window's own
  // warning.
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"错  误  号:-61\n\r错误信息:委托已成交", "警告：撤销委托失败！"}));
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(Listed(), (std::vector<int>{4711}));
  // Nothing is marked and the inputs stay filled, so the same order is still chosen after the
  // failure.
  EXPECT_EQ(w->Orders()->Items(0)->Cancelled, '0');
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "4711");
}

TEST_F(CancelWindowTest, AnOrderWithoutNumberOrCodeIsNotSent) {
  // The only row is selected at once, so the click on OK does reach an order, one whose number is
  // 0. The second round does the same with an empty code.
  Serve({{0}});
  ListOrders();
  th::Click(w, "btnOK");
  Serve({{5, 85, "0", ""}});
  ListOrders();
  th::Click(w, "btnOK");
  // The count covers both clicks; the dialogs cover only the second, as Serve empties them.
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kCancelFunction), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(CancelWindowTest, TheCodeAndEntrustNumberOfTheChosenOrderReloadNothing) {
  Serve({{1, 85, "0", "150001"}, {2, 85, "0", "150002"}});
  ListOrders();
  th::Choose(w, "hlbDeputy", 0);
  EXPECT_EQ(th::Text(w, "hedStockCode"), "150001");
  const int loads = t.backend.Count(TfrmRimocd::kListFunction);
  // Confirming the values that the choice has just filled in is no change of filter, so it must
  // not cost a query.
  th::Enter(w, "hedStockCode", "150001");
  th::Enter(w, "HedEntrustNo", "1");
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), loads);

  // Another code reloads with the filters.
  th::Enter(w, "hedStockCode", "150002");
  // The number of the order chosen before is not sent along with the new code: entrust_no is back
  // to 0, while market and stock account stay as filters.
  of::ExpectColumns(t.backend.Last(TfrmRimocd::kListFunction), {{"exchange_type", "2"},
                                                                 {"stock_account", "0123456789"},
                                                                 {"stock_code", "150002"},
                                                                 {"entrust_no", "0"}});
  // Another entrust number likewise.
  th::Choose(w, "hlbDeputy", 0);
  th::Enter(w, "HedEntrustNo", "2");
  EXPECT_EQ(t.backend.Last(TfrmRimocd::kListFunction).Str("entrust_no"), "2");
  // One query for each changed filter; choosing a row in between added none.
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), loads + 2);
}

TEST_F(CancelWindowTest, EnteringTheStockAccountEmptiesTheFilters) {
  Serve({{1}});
  ListOrders();
  ASSERT_EQ(th::Text(w, "hedStockCode"), "150001");
  // Focus alone does it, before any account is chosen: the code and number taken from the selected
  // order are dropped.
  w->hcbStkAcco->SetFocus();
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "");
  EXPECT_EQ(w->hcbStkAcco->ItemIndex(), -1);
}

TEST_F(CancelWindowTest, PageDownReloadsEveryOrderAndEnterTakesTheChosenOne) {
  Serve({{1, 85, "0", "150001", "0123456789"}, {2, 85, "0", "150002", "0123456790"}});
  th::Choose(w, "hcbStkAcco", 1);
  ListOrders();
  ASSERT_EQ(Listed(), (std::vector<int>{2}));
  w->hlbDeputy->SetFocus();
  const int loads = t.backend.Count(TfrmRimocd::kListFunction);
  // 34 is the virtual key of Page Down. The reload also drops the choice of stock account, so the
  // list grows from order 2 to both orders.
  w->PressKey(34);
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), loads + 1);
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));

  // Setting the index only moves the selection. The inputs change when Enter takes the row, which
  // is why they still show order 2 after the refused Enter below.
  w->hlbDeputy->SetItemIndex(1);
  w->PressKey(VK_RETURN);
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "2");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "150002");
  EXPECT_TRUE(w->hlbDeputy->Focused());
  // Enter with a shift key takes nothing.
  w->hlbDeputy->SetItemIndex(0);
  w->PressKey(VK_RETURN, TShiftState{true, false, false});
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "2");
  // A key the list turned into nothing moves down.
  std::uint16_t key = 0;
  // The handler changes the key through its reference, so it is called directly to read the
  // result: 0 becomes 40, the Down key.
  w->hlbDeputyKeyDown(w->hlbDeputy, key, {});
  EXPECT_EQ(key, 40);
}

TEST_F(CancelWindowTest, TheWaitBoxCoversTheListQuery) {
  ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
  bool covered = false;
  // The reply is computed while the query is running, the one moment when the box can be seen.
  // Before and after it WaitQuery() is null, hence the check before the label is read.
  t.backend.Compute(TfrmRimocd::kListFunction, [&](const host::Request&) {
    covered = WaitQuery() != nullptr && WaitQuery()->Label1->Caption() == "正在读取数据，请等待...";
    return Reply::Fail(-1, "超时");
  });
  ListOrders();
  EXPECT_TRUE(covered);
  // Hidden again after a failed query, which leaves the list empty.
  EXPECT_EQ(WaitQuery(), nullptr);
  EXPECT_TRUE(Listed().empty());
}

TEST_F(CancelWindowTest, ARefusedClientHasNoOrdersListedOrCancelled) {
  // The orders of the client before stay out as well.
  Serve({{1}});
  ListOrders();
  ASSERT_EQ(Listed(), (std::vector<int>{1}));
  // Account status 1 is refused as 冻结. The client has to be answered again for the back end to
  // report the change.
  client.accountStatus = "1";
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(t.ui.Texts().back(), "该客户资产账号状态为  冻结!!");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  // With no current account every route is closed. The steps below try confirming the stock
  // account, Page Down, a new code and OK, and none of them may send a request.
  EXPECT_EQ(w->CurrentFundAccount(), "");
  EXPECT_TRUE(Listed().empty());

  const int loads = t.backend.Count(TfrmRimocd::kListFunction);
  ListOrders();
  w->hlbDeputy->SetFocus();
  w->PressKey(34);
  th::Enter(w, "hedStockCode", "150001");
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), loads);
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Count(TfrmRimocd::kCancelFunction), 0);
}

TEST_F(CancelWindowTest, AnotherAccountLeavesNoOrderOfTheClientBefore) {
  struct Case {
    const char* sequence;
    std::function<void()> another;
    bool listed;  // the orders stay listed (but are not cancelled)
  };
  const std::vector<Case> cases = {
      {"another account that is not located",
       [this] {
         // Used once only, so the next case finds the client again through the standing reply.
         t.backend.On(144029, Reply::Fail(-1, "账号不存在"));
         EXPECT_FALSE(th::Enter(w, "sedAccount", "10009"));
       },
       false},
      {"the account typed over", [this] { th::Type(w, "sedAccount", "10009"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    Serve({{4711}});
    ListOrders();
    ASSERT_EQ(Listed(), (std::vector<int>{4711}));
    c.another();
    // An account that is not located empties the list. Typing over the account leaves the old rows
    // in view, yet neither Page Down nor OK may act on them.
    EXPECT_EQ(Listed().empty(), !c.listed);
    const int loads = t.backend.Count(TfrmRimocd::kListFunction);
    w->hlbDeputy->SetFocus();
    w->PressKey(34);
    EXPECT_EQ(t.backend.Count(TfrmRimocd::kListFunction), loads);
    th::Click(w, "btnOK");
    EXPECT_EQ(t.backend.Count(TfrmRimocd::kCancelFunction), 0);
    // The account box still holds text, so this clears the window for the next case and does not
    // close it.
    th::Click(w, "btnCancel");
  }
}

TEST_F(CancelWindowTest, RefusalsOfTheAccountFlowHaveTheirCaptions) {
  client.stockAccounts.clear();
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"该资产账户下不存证券账户!"}));
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(w->CurrentFundAccount(), "");

  t.ui.dialogs.clear();
  // The stock accounts are restored so that the client's status is the only thing left to refuse.
  client.stockAccounts = {"0123456789"};
  client.clientStatus = "2";
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"该客户客户号状态为  挂失!!"}));
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 0);
}

TEST_F(CancelWindowTest, ThePasswordOfTheCancellationIsAsked) {
  // This entry brings back the password check that the fixture had switched off for the cancel
  // function.
  t.host->functions.Add(TFunctionItem{TfrmRimocd::kCancelFunction, "撤单", "0"}, '2');
  t.ui.OnModal("TframeQPASS", af::CancelPassword);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(t.ui.modals, (std::vector<std::string>{"TframeQPASS"}));
  // A dismissed dialog leaves CheckResult at 1 and the account is not accepted; entering the
  // account again opens the dialog anew.
  EXPECT_EQ(w->PassResult().CheckResult, '1');
  EXPECT_EQ(w->CurrentFundAccount(), "");
  t.ui.OnModal("TframeQPASS", af::TypePassword("135790"));
  EXPECT_TRUE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(w->CurrentFundAccount(), "10001");
}

TEST_F(CancelWindowTest, CancelClearsAWindowWithAnAccountAndClosesAnEmptyOne) {
  Serve({{1}});
  ListOrders();
  th::Click(w, "btnCancel");
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  // No exchange type is chosen after clearing, unlike a newly opened window, which starts on the
  // first entry.
  EXPECT_EQ(w->hcmbExchangeType->ItemIndex(), -1);
  EXPECT_EQ(w->lbCustName->Caption(), "");
  EXPECT_EQ(w->lbFundaccount->Caption(), "");
  EXPECT_EQ(w->CurrentFundAccount(), "");
  // The first click only clears. It is the second, on a window without an account, that closes.
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 0);

  th::Click(w, "btnCancel");
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
  // The close is reported during the click, but the last log entry is compared only after the
  // pending messages have run.
  t.Pump();
  EXPECT_EQ(t.Layout()->log.back(), "closed");
}

}  // namespace
