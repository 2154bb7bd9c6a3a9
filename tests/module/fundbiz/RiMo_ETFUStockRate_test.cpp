// The fee-rate window, its filter dialog and its rate dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../services/service_window.h"
#include "account_fixture.h"
#include "fundbiz/RiMo_ETFSetUStockRate.h"
#include "fundbiz/RiMo_ETFUStockRate.h"
#include "fundbiz/RiMo_ETFUStockRateCond.h"

namespace {

using af::Reply;
using af::RowsOf;

// `count` subscriptions of a page, numbered from `first`; prev_status "2" for
// every third.
host::Packet Subscriptions(int first, int count) {
  // A row's number shows up in its accounts, amount, entrust number and position, so a test can
  // tell which row it got. Row 1 is fund account 20001, amount 1001 and position "pos1".
  std::vector<std::vector<rt::Variant>> rows;
  for (int i = first; i < first + count; ++i)
    rows.push_back({12, "2000" + std::to_string(i), "0099000" + std::to_string(i), "2", "159901", "深证ETF", "000001",
                    "平安银行", "", 1000 + i, "0", "123456", 0.003, 20261225, 93000, i, "1001", "", "",
                    i % 3 == 0 ? "2" : (i % 3 == 1 ? "0" : "1"), "pos" + std::to_string(i)});
  return RowsOf({"branch_no", "fund_account", "stock_account", "exchange_type", "stock_code", "stock_name",
                 "component_code", "component_name", "bank_no", "entrust_amount", "entrust_status", "seat_no",
                 "fare_rate", "entrust_date", "entrust_time", "entrust_no", "entrust_operator", "holder_name", "id_no",
                 "prev_status", "position_str"},
                rows);
}

// Starts a test with an open window that has loaded nothing yet. The helpers script the back end
// first and then click, because the click runs the dialog and its requests before it returns.
struct FeeRate : ::testing::Test {
  th::TestHost t;
  // Set by the constructor and not deleted here. After the window has been closed and the messages
  // pumped, it must not be used again.
  TfrmRiMo_ETFUStockInfoRate* w = nullptr;

  // The state is reset before the window opens and again in the destructor, so nothing a test
  // leaves in it reaches the next one.
  FeeRate() {
    ResetQPassState();
    w = t.Open<TfrmRiMo_ETFUStockInfoRate>();
  }
  ~FeeRate() override { ResetQPassState(); }

  void AnswerTradeCentres() {
    // The order matters to the tests: index 0 in the dialog's combo is node 2 and index 1 is node
    // 3.
    t.backend.On(110131, Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, {{2, "深圳交易中心"}, {3, "上海交易中心"}})));
  }
  // Opens the filter dialog, lets `fill` work in it and presses OK.
  void Filter(std::function<void(TCustomForm&)> fill) {
    // Scripted anew for each opening of the dialog, which asks for the trade centres itself.
    AnswerTradeCentres();
    // The handler must be in place before the button is clicked. It returns mrNone so that the
    // result set by the dialog's own OK button decides, and a refused OK stays refused.
    t.ui.OnModal("TfrmRiMo_ETFUStockRateCond", [fill](TCustomForm& f) {
      fill(f);
      th::Click(&f, "btnOK");
      return mrNone;
    });
    th::Click(w, "qdbtnCont");
  }
  // Loads `count` rows through a filter on trade centre 3.
  void Load(int count) {
    // `first == 0` lets a count of 0 still script one empty page. For 65 the pages hold 30, 30 and
    // 5 rows; for 60 they are two full ones, with no short page scripted after them.
    for (int first = 0; first < count || first == 0; first += 30) {
      t.backend.On(250105, Reply::Rows(Subscriptions(first, std::min(30, count - first))));
      // A short page is the last one, so a further reply would be left over for a later load.
      if (count - first < 30) break;
    }
    Filter([](TCustomForm& f) { th::Choose(&f, "hcmbTradeCenter", 1); });
  }
  // The caption comes first and the sub-items after it, so the index is the column's: 0 is the
  // fund account, 8 the fee rate, 9 the status.
  std::vector<std::string> Row(int i) const {
    TListItem* item = w->lvShowInfo->Items(i);
    std::vector<std::string> cells{item->Caption};
    for (const std::string& s : item->SubItems.Lines()) cells.push_back(s);
    return cells;
  }
};

TEST_F(FeeRate, OpensEmptyWithTheWholeFilter) {
  EXPECT_EQ(w->lvShowInfo->ItemCount(), 0);
  EXPECT_EQ(w->lvShowInfo->Columns.size(), 10u);
  EXPECT_EQ(w->lvShowInfo->Columns[8].Caption, "认购费率");
  // Accounts, dates, amounts and rates are right-aligned.
  std::string right;
  for (const auto& c : w->lvShowInfo->Columns)
    if (c.Alignment == TAlignment::taRightJustify) right += c.Caption + " ";
  EXPECT_EQ(right, "证券账号 委托日期 认购数量 认购费率 ");
  EXPECT_EQ(w->Filter.FundAccount, "");
  // An unset exchange type is one space here, not an empty string.
  EXPECT_EQ(w->Filter.ExchangeType, " ");
  EXPECT_EQ(w->Filter.BeginAmount, 0);
  EXPECT_EQ(w->Filter.EndAmount, 999999999);
  EXPECT_EQ(w->Filter.TradeCenter, 0);
  // Opening the window asks for no page; the list stays empty until a filter is accepted.
  EXPECT_EQ(t.backend.Count(250105), 0);
}

TEST_F(FeeRate, TheFilterDialogListsTradeCentresAndTheirBranches) {
  AnswerTradeCentres();
  // The answer to the ETF code entered in the dialog. Its exchange_type "2" is where the exchange
  // in the filter and in the page request comes from.
  t.backend.On(112029, Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"}, {{"159901", "深证ETF", "2"}})));
  t.backend.On(250105, Reply::Rows(Subscriptions(0, 2)));
  t.ui.OnModal("TfrmRiMo_ETFUStockRateCond", [&](TCustomForm& f) {
    auto& d = dynamic_cast<TfrmRiMo_ETFUStockRateCond&>(f);
    EXPECT_EQ(d.RateWindow(), w);
    EXPECT_EQ(d.hcmbTradeCenter->Items.Lines(), (std::vector<std::string>{"2|深圳交易中心", "3|上海交易中心"}));
    // The branch list follows the trade centre and is replaced, not added to: node 3 gives branch
    // 12, then node 2 gives branches 8 and 9 without it.
    th::Choose(&f, "hcmbTradeCenter", 1);
    EXPECT_EQ(d.hccbEnBranchNo->Items.Lines(), std::vector<std::string>{"12|西城营业部"});
    th::Choose(&f, "hcmbTradeCenter", 0);
    EXPECT_EQ(d.hccbEnBranchNo->Items.Lines(), (std::vector<std::string>{"8|总部营业部", "9|东城营业部"}));
    // Branches and statuses are confirmed with no text, and the page request then carries "8,9",
    // the branches of node 2, and "0,2" for the statuses.
    th::Enter(&f, "hccbEnBranchNo", "");
    th::Enter(&f, "hccbEnStatus", "");
    th::Enter(&f, "edtFStockCode", "159901");
    // Typed without being confirmed, unlike the code above, so the values checked below also
    // depend on OK taking them over.
    th::Type(&f, "edtCompStock", "000001");
    // The fraction is dropped on the way to the filter: 100.5 becomes 100.
    th::Type(&f, "edtBeginAmount", "100.5");
    th::Type(&f, "edtEndAmount", "");
    th::Click(&f, "btnOK");
    return mrNone;
  });
  th::Click(w, "qdbtnCont");

  // The trade centres of subsystem 3: twelve columns declared, only the node
  // and the subsystem set; no operator and no password go with them.
  const host::Request& centres = t.backend.Last(110131);
  // Names, types, widths and order of the columns are all compared, so a column added, moved or
  // resized in the request fails here.
  EXPECT_EQ(svc::ColumnsOf(centres),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "function_id:I menu_id:I branch_no:I audit_action:S1 sysnode_id_t:I subsys_id:I");
  EXPECT_EQ(centres.Str("sysnode_id_t"), "0");
  EXPECT_EQ(centres.Str("subsys_id"), "3");
  for (const char* unset : {"operator_no", "user_type", "op_password", "op_station", "op_entrust_way", "audit_action"})
    EXPECT_EQ(centres.Str(unset), "") << unset;
  for (const char* unset : {"op_branch_no", "function_id", "menu_id", "branch_no"})
    EXPECT_EQ(centres.Str(unset), "0") << unset;
  EXPECT_EQ(centres.sysNode, 2);

  EXPECT_EQ(w->Filter.StockCode, "159901");
  EXPECT_EQ(w->Filter.ExchangeType, "2");
  EXPECT_EQ(w->Filter.BeginAmount, 100);
  EXPECT_EQ(w->Filter.EndAmount, 999999999);  // left empty: no bound
  EXPECT_EQ(w->Filter.TradeCenter, 2);
  const host::Request& page = t.backend.Last(250105);
  // A table of expected fields; the name is streamed so that a failure tells which field differs.
  for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"fund_account", ""}, {"stock_account", ""}, {"exchange_type", "2"}, {"stock_code", "159901"},
           {"component_code", "000001"}, {"begin_entrust_amount", "100"}, {"end_entrust_amount", "999999999"},
           {"en_entrust_status", "0,2"}, {"en_branch_no", "8,9"}, {"request_num", "30"}, {"position_str", "0"}})
    EXPECT_EQ(page.Str(name), value) << name;
  EXPECT_EQ(page.sysNode, 2);
  // An ASSERT, because reading row 1 below needs two rows to be there.
  ASSERT_EQ(w->lvShowInfo->ItemCount(), 2);
  // Row 1 has prev_status "0", hence the last cell. The fare rate appears as 0.003 in the list,
  // without the padding to four decimals that the rate dialog uses.
  EXPECT_EQ(Row(1), (std::vector<std::string>{"20001", "00990001", "20261225", "159901", "深证ETF", "000001", "平安银行",
                                              "1001", "0.003", "未报"}));
}

// A full page cannot tell whether more rows follow, so 60 rows take a third request that brings
// nothing, while 29 rows or none are done after one.
TEST_F(FeeRate, PagesOfThirtyAreLoadedUntilOneComesShort) {
  struct Case {
    int rows;
    int requests;
  } cases[] = {{65, 3}, {60, 3}, {29, 1}, {0, 1}};
  for (const Case& c : cases) {
    // Clears the requests of the previous case, so that the counts below and pages[0] belong to
    // this case alone.
    t.backend.Clear();
    Load(c.rows);
    EXPECT_EQ(t.backend.Count(250105), c.requests) << c.rows;
    EXPECT_EQ(w->lvShowInfo->ItemCount(), c.rows);
    // Each page goes on from the last row of the one before.
    auto pages = t.backend.RequestsOf(250105);
    EXPECT_EQ(pages[0].Str("position_str"), "0");
    // The first page holds rows 0 to 29, so the second request carries "pos29"; the third carries
    // "pos59" by the same rule.
    if (c.requests > 1) {
      EXPECT_EQ(pages[1].Str("position_str"), "pos29");
    }
    if (c.requests > 2) {
      EXPECT_EQ(pages[2].Str("position_str"), "pos59");
    }
    // The node is that of the trade centre Load chose at index 1.
    EXPECT_EQ(pages[0].sysNode, 3);
  }
}

TEST_F(FeeRate, AFullPageThatDoesNotMoveOnEndsTheLoading) {
  // Every page the same thirty rows, ending at the same position.
  t.backend.Always(250105, Reply::Rows(Subscriptions(0, 30)));
  Load(30);
  auto pages = t.backend.RequestsOf(250105);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].Str("position_str"), "pos29");
  // The repeated page is still added to the list, 30 and 30 rows; what it prevents is a third
  // request.
  EXPECT_EQ(w->lvShowInfo->ItemCount(), 60);
}

// A back end whose full pages bring the position back to one asked for
// before (pages going round): the list stops there.
TEST_F(FeeRate, PagesGoingRoundEndAtAPositionAskedForBefore) {
  // Position "0" gives rows 0 to 29, "pos29" gives rows 30 to 59, and "pos59" gives rows 0 to 29
  // again, ending at "pos29". Comparing with the last position alone would miss this, since
  // "pos29" differs from "pos59"; the earlier ones have to be remembered too.
  const std::map<std::string, int> firstRowOfPage{{"0", 0}, {"pos29", 30}, {"pos59", 0}};
  t.backend.Compute(250105, [&firstRowOfPage](const host::Request& r) {
    return Reply::Rows(Subscriptions(firstRowOfPage.at(r.Str("position_str")), 30));
  });
  // Filter is called directly, as Load would script pages of its own beside the computed ones.
  Filter([](TCustomForm& f) { th::Choose(&f, "hcmbTradeCenter", 1); });
  EXPECT_EQ(t.backend.Count(250105), 3);
  EXPECT_EQ(w->lvShowInfo->ItemCount(), 90);
}

TEST_F(FeeRate, TheStatusColumnShowsDeclaredOnlyForStatusTwo) {
  // Three rows are enough to bring the three prev_status values that Subscriptions hands out: "2",
  // "0" and "1".
  Load(3);
  EXPECT_EQ(Row(0).back(), "已申报");  // prev_status "2"
  EXPECT_EQ(Row(1).back(), "未报");    // "0"
  EXPECT_EQ(Row(2).back(), "未报");    // "1"
}

TEST_F(FeeRate, AnAccountDecidesTheNodeAndDisablesTheTradeCentre) {
  // Leaves trade centre 3 in the window's filter, the value expected to survive the account filter
  // below.
  Load(1);
  af::Client client;  // located on node 3
  // A node different from those of both trade centres, so the page's sysNode proves that the
  // account decided it.
  client.sysnode = 5;
  af::AnswerClient(t.backend, client);
  t.backend.On(250105, Reply::Rows(Subscriptions(0, 1)));
  Filter([](TCustomForm& f) {
    auto& d = dynamic_cast<TfrmRiMo_ETFUStockRateCond&>(f);
    // Node 2 is chosen before the account is entered. Once the account has disabled the combo,
    // this choice is not carried over and the filter keeps 3.
    th::Choose(&f, "hcmbTradeCenter", 0);
    EXPECT_TRUE(th::Enter(&f, "qdIDedt", "10001"));
    EXPECT_FALSE(d.hcmbTradeCenter->Enabled());
    EXPECT_FALSE(d.hccbEnBranchNo->Enabled());
  });
  EXPECT_EQ(w->Filter.FundAccount, "10001");
  EXPECT_EQ(w->Filter.StockAccount, "");
  EXPECT_EQ(w->Filter.TradeCenter, 3);  // the previous trade centre stays
  EXPECT_EQ(t.backend.Last(250105).Str("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(250105).sysNode, 5);
  // Only the location: no client, no password.
  EXPECT_EQ(t.backend.Count(143011), 0);
  EXPECT_EQ(t.backend.Count(120000), 0);

  // A stock account filters by itself and its fund account.
  client.contentType = "2";
  client.accountContent = "0123456789";
  af::AnswerClient(t.backend, client);
  t.backend.On(250105, Reply::Empty());
  Filter([](TCustomForm& f) {
    dynamic_cast<TfrmRiMo_ETFUStockRateCond&>(f).qdIDedt->SetInputKind(1);
    th::Enter(&f, "qdIDedt", "0123456789");
  });
  // The fund account comes from the location's answer, although just the stock account was
  // entered.
  EXPECT_EQ(w->Filter.FundAccount, "10001");
  EXPECT_EQ(w->Filter.StockAccount, "0123456789");
}

TEST_F(FeeRate, AnAccountNotFoundOrEmptiedFiltersNothing) {
  af::Client client;
  af::AnswerClient(t.backend, client);
  t.backend.On(250105, Reply::Empty());
  Filter([&](TCustomForm& f) {
    auto& d = dynamic_cast<TfrmRiMo_ETFUStockRateCond&>(f);
    th::Choose(&f, "hcmbTradeCenter", 1);
    EXPECT_TRUE(th::Enter(&f, "qdIDedt", "10001"));
    // Emptied again: the trade centre applies again, the located account is forgotten.
    EXPECT_TRUE(th::Enter(&f, "qdIDedt", ""));
    EXPECT_TRUE(d.hcmbTradeCenter->Enabled());
    EXPECT_TRUE(d.hccbEnBranchNo->Enabled());
  });
  EXPECT_EQ(w->Filter.FundAccount, "");
  EXPECT_EQ(w->Filter.TradeCenter, 3);
  EXPECT_EQ(t.backend.Last(250105).sysNode, 3);

  // Fails however often the location is asked, so a second attempt would show up as a second
  // dialog in the count below.
  t.backend.Always(144029, Reply::Fail(-1, "客户不存在"));
  t.backend.On(250105, Reply::Empty());
  Filter([](TCustomForm& f) {
    EXPECT_TRUE(th::Enter(&f, "qdIDedt", "99999"));  // never refused: emptied
    EXPECT_EQ(th::Text(&f, "qdIDedt"), "");
  });
  EXPECT_EQ(w->Filter.FundAccount, "");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);  // the location's own error, once
}

TEST_F(FeeRate, CancellingTheFilterLeavesTheList) {
  Load(2);
  // Taken after the load, so the check after the cancel compares with the requests already made.
  const int pages = t.backend.Count(250105);
  AnswerTradeCentres();
  t.ui.OnModal("TfrmRiMo_ETFUStockRateCond", [](TCustomForm& f) {
    // A choice that differs from the filter in force (node 3), so a cancel that wrote it back
    // would be noticed.
    th::Choose(&f, "hcmbTradeCenter", 0);
    th::Click(&f, "btnCancle");
    return mrNone;
  });
  th::Click(w, "qdbtnCont");
  EXPECT_EQ(t.backend.Count(250105), pages);
  EXPECT_EQ(w->lvShowInfo->ItemCount(), 2);
  EXPECT_EQ(w->Filter.TradeCenter, 3);
}

TEST_F(FeeRate, ARateChangeIsSavedOnTheBranchsNodeAndShown) {
  Load(2);
  // Row 1 and not row 0, so that a dialog or a save that always took the first row would fail.
  w->lvShowInfo->SelectItem(1);
  t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [](TCustomForm& f) {
    auto& d = dynamic_cast<TfrmRiMo_ETFSetUStockRate&>(f);
    EXPECT_EQ(d.edtFundAccount->Text(), "20001");
    EXPECT_EQ(d.edtStockAccount->Text(), "00990001");
    EXPECT_EQ(d.edtFStockCode->Text(), "159901");
    EXPECT_EQ(d.edtCompCode->Text(), "000001");
    EXPECT_EQ(d.edtAmount->Text(), "1001");
    EXPECT_EQ(d.edtRate->Text(), "0.0030");  // four decimals
    EXPECT_FALSE(d.edtAmount->Enabled());
    EXPECT_TRUE(d.edtRate->Enabled());
    th::Enter(&f, "edtRate", "0.0025");
    th::Click(&f, "btnOK");
    return mrNone;
  });
  th::Click(w, "qdbtnUpDate");
  const host::Request& r = t.backend.Last(250214);
  for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"audit_action", "0"}, {"action_in", "0"}, {"entrust_date", "20261225"}, {"branch_no", "12"},
           {"fund_account", "20001"}, {"exchange_type", "2"}, {"stock_account", "00990001"},
           {"stock_code", "159901"}, {"component_code", "000001"}})
    EXPECT_EQ(r.Str(name), value) << name;
  EXPECT_DOUBLE_EQ(r.body.Get(0, "fare_rate").ToFloat(), 0.0025);
  EXPECT_EQ(r.sysNode, 3);  // branch 12's node
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"认购费用比例修改成功！"});
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, 0);
  // The cell's text and the record behind the row are separate and both must change; a record left
  // old would give the next dialog the old rate.
  EXPECT_EQ(Row(1)[8], "0.0025");
  EXPECT_DOUBLE_EQ(TfrmRiMo_ETFUStockInfoRate::RecordOf(w->lvShowInfo->Items(1))->fare_rate, 0.0025);
}

// The edit's text is a rounded copy of the rate, so the save has to tell an untouched edit from a
// typed one. Untouched, 0.00125 is sent in full although the edit reads 0.0013; typed, 0.0012 is
// sent as typed.
TEST_F(FeeRate, ARateLeftAsShownIsSavedAsItWas) {
  // The dialog shows 0.00125 with four decimals; an OK that changed nothing
  // must not make the back office's rate 0.0013.
  struct Case {
    const char* typed;  // nullptr: left as shown
    double saved;
    const char* cell;
  } cases[] = {{nullptr, 0.00125, "0.00125"}, {"0.0012", 0.0012, "0.0012"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "left as shown");
    t.ui.Clear();
    host::Packet page = Subscriptions(0, 1);
    // Overwrites the one field in the scripted page, looked up by name so that the column order
    // does not matter.
    page.rows[0][page.IndexOf("fare_rate")] = 0.00125;
    t.backend.On(250105, Reply::Rows(page));
    Filter([](TCustomForm& f) { th::Choose(&f, "hcmbTradeCenter", 1); });
    w->lvShowInfo->SelectItem(0);
    t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [&c](TCustomForm& f) {
      EXPECT_EQ(th::Text(&f, "edtRate"), "0.0013");
      if (c.typed) th::Enter(&f, "edtRate", c.typed);
      th::Click(&f, "btnOK");
      return mrNone;
    });
    th::Click(w, "qdbtnUpDate");
    EXPECT_DOUBLE_EQ(t.backend.Last(250214).body.Get(0, "fare_rate").ToFloat(), c.saved);
    EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"认购费用比例修改成功！"});
    EXPECT_EQ(Row(0)[8], c.cell);
    EXPECT_DOUBLE_EQ(TfrmRiMo_ETFUStockInfoRate::RecordOf(w->lvShowInfo->Items(0))->fare_rate, c.saved);
  }
}

TEST_F(FeeRate, AFailedOrCancelledChangeKeepsTheOldRate) {
  Load(1);
  w->lvShowInfo->SelectItem(0);
  t.backend.On(250214, Reply::Fail(-7, "已申报,不能修改"));
  // Leaves the dialog by returning mrOk without clicking its button, so the request goes out and
  // the back end's refusal is what is tested.
  t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [](TCustomForm& f) {
    th::Enter(&f, "edtRate", "0.004");
    return mrOk;
  });
  // The double click opens the same dialog.
  w->lvShowInfo->OnDblClick(w->lvShowInfo);
  EXPECT_EQ(t.backend.Count(250214), 1);
  // The cell and the record are changed after a successful answer, not when the request is sent,
  // so a refused change leaves both at 0.003.
  EXPECT_EQ(Row(0)[8], "0.003");
  EXPECT_DOUBLE_EQ(TfrmRiMo_ETFUStockInfoRate::RecordOf(w->lvShowInfo->Items(0))->fare_rate, 0.003);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find("已申报,不能修改"), std::string::npos);

  t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [](TCustomForm& f) {
    th::Enter(&f, "edtRate", "0.004");
    th::Click(&f, "btnCancel");
    return mrNone;
  });
  th::Click(w, "qdbtnUpDate");
  // Still the one request of the failed attempt: cancelling sends nothing, even with a valid new
  // rate confirmed in the edit.
  EXPECT_EQ(t.backend.Count(250214), 1);
}

// The rate dialog's OK confirms the rate typed: one outside 0..1 or with more
// than four decimals (or none) keeps the dialog open, as typed, with the
// focus on it, and says nothing; a dialog left with OK some other way (a
// driver's OK) saves only a rate its edit takes.
TEST_F(FeeRate, TheRateDialogTakesRatesFromZeroToOneWithFourDecimals) {
  Load(1);
  w->lvShowInfo->SelectItem(0);
  struct Case {
    // Both ends, 0 and 1, are valid. 0.12345 lies within the range and is refused for its fifth
    // decimal; "abc" and the empty text are no rates at all.
    const char* rate;
    bool valid;
  } cases[] = {{"0", true}, {"1", true}, {"0.1234", true}, {"0.12345", false}, {"1.5", false}, {"-0.1", false},
               {"abc", false}, {"", false}};
  for (const Case& c : cases) {
    for (bool button : {true, false}) {
      SCOPED_TRACE(std::string(c.rate) + (button ? " OK clicked" : " a driver's OK"));
      t.ui.Clear();
      // The count is compared with 1 or 0 in each round, so requests of earlier rounds must be
      // gone.
      t.backend.Clear();
      t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [&](TCustomForm& f) {
        auto& d = dynamic_cast<TfrmRiMo_ETFSetUStockRate&>(f);
        th::Type(&f, "edtRate", c.rate);
        // Returning mrOk passes by the button and its check, so the refusal has to come from the
        // code that saves as well.
        if (!button) return mrOk;
        th::Click(&f, "btnOK");
        // mrNone means that the dialog is still open after the click.
        EXPECT_EQ(f.ModalResult(), c.valid ? mrOk : mrNone);
        if (!c.valid) {
          EXPECT_TRUE(d.edtRate->Focused());
          EXPECT_EQ(d.edtRate->Text(), c.rate);
        }
        // Ends the round; after a refused rate the dialog is left without OK and no change may be
        // sent.
        return mrNone;
      });
      th::Click(w, "qdbtnUpDate");
      EXPECT_EQ(t.backend.Count(250214), c.valid ? 1 : 0);
      EXPECT_EQ(t.ui.Texts(), c.valid ? std::vector<std::string>{"认购费用比例修改成功！"} : std::vector<std::string>{});
    }
  }
}

TEST_F(FeeRate, NothingSelectedOpensNoDialog) {
  Load(1);
  th::Click(w, "qdbtnUpDate");
  // Load has already run the filter dialog, so the list of modals need not be empty; what counts
  // is that the rate dialog is not the last one.
  EXPECT_TRUE(t.ui.modals.empty() || t.ui.modals.back() != "TfrmRiMo_ETFSetUStockRate");
}

TEST_F(FeeRate, CloseClosesTheWindow) {
  bool destroyed = false;
  // The window's own handler is kept and called from the replacement, so that its work on
  // destruction is still done.
  TNotifyEvent ownDestroy = w->OnDestroy;
  w->OnDestroy = [&destroyed, ownDestroy](TComponent* sender) {
    destroyed = true;
    if (ownDestroy) ownDestroy(sender);
  };
  th::Click(w, "qdbtnClose");
  // The window may be destroyed later than the click, when messages are handled, so they are
  // pumped before the check. From here on `w` is not touched.
  t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
}

// The filter dialog writes only what it accepted now: an input typed or
// chosen and not confirmed is confirmed when OK is clicked, as leaving it
// would; one refused, or an account whose fund account is yet to be chosen,
// keeps the dialog open with the focus on it and loads nothing.
TEST(FeeRateAccepted, TheFilterCarriesOnlyWhatTheDialogAcceptedNow) {
  struct Window : FeeRate {
    // The fixture inherits a pure virtual TestBody and could not be created by hand without this
    // override.
    void TestBody() override {}
  };
  // The members with defaults may be left out of a case: no account, no exchange type and no input
  // checked for the focus.
  struct Case {
    const char* sequence;
    std::function<void(Window&, TfrmRiMo_ETFUStockRateCond&)> steps;
    bool loads;
    const char* fundAccount = "";
    const char* exchangeType = "";  // the code's, from the chooser
    const char* focused = "";
  };
  const std::vector<Case> cases = {
      {"an account entered",
       [](Window&, TfrmRiMo_ETFUStockRateCond& d) { EXPECT_TRUE(th::Enter(&d, "qdIDedt", "10001")); }, true,
       "10001"},
      {"an account typed and not confirmed: OK locates it",
       [](Window&, TfrmRiMo_ETFUStockRateCond& d) { th::Type(&d, "qdIDedt", "10001"); }, true, "10001"},
      {"an account entered, then another typed over it",
       [](Window& x, TfrmRiMo_ETFUStockRateCond& d) {
         EXPECT_TRUE(th::Enter(&d, "qdIDedt", "10001"));
         af::Client other;
         other.fundAccount = "10002";
         // The second client is on node 5, the node the page request is expected to use for a case
         // with an account.
         other.sysnode = 5;
         af::AnswerClient(x.t.backend, other);
         th::Type(&d, "qdIDedt", "10002");
       },
       true, "10002"},
      {"a client id whose fund account is yet to be chosen",
       [](Window& x, TfrmRiMo_ETFUStockRateCond& d) {
         af::Client two;
         // Two fund accounts for one client id leave the location without a definite account, so
         // OK has nothing it could accept yet.
         two.fundAccounts = {"10001", "10002"};
         af::AnswerClient(x.t.backend, two);
         d.qdIDedt->SetInputKind(5);
         th::Enter(&d, "qdIDedt", "C001");
       },
       false, "", "", "qdIDedt"},
      {"the ETF code typed and not confirmed: OK asks the chooser",
       [](Window& x, TfrmRiMo_ETFUStockRateCond& d) {
         x.t.backend.On(112029,
                        Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"}, {{"159901", "深证ETF", "2"}})));
         th::Type(&d, "edtFStockCode", "159901");
       },
       true, "", "2"},
      {"an amount that is no number",
       [](Window&, TfrmRiMo_ETFUStockRateCond& d) { th::Type(&d, "edtBeginAmount", "abc"); }, false, "", "",
       "edtBeginAmount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    // A fresh window per case, so that no filter, scripted answer or counter carries over from the
    // case before.
    auto x = std::make_unique<Window>();
    af::Client client;
    client.sysnode = 5;
    af::AnswerClient(x->t.backend, client);
    x->t.backend.On(250105, Reply::Rows(Subscriptions(0, 1)));
    x->AnswerTradeCentres();
    int result = mrNone;
    x->t.ui.OnModal("TfrmRiMo_ETFUStockRateCond", [&](TCustomForm& f) {
      auto& d = dynamic_cast<TfrmRiMo_ETFUStockRateCond&>(f);
      th::Choose(&f, "hcmbTradeCenter", 1);
      c.steps(*x, d);
      // Forgets what the steps brought up, so that the dialogs checked after the click are those
      // of OK itself.
      x->t.ui.Clear();
      th::Click(&f, "btnOK");
      result = f.ModalResult();
      // An empty name means that the case does not check the focus.
      if (*c.focused) {
        EXPECT_TRUE(th::Get<TWinControl>(&f, c.focused).Focused());
      }
      return mrNone;
    });
    th::Click(x->w, "qdbtnCont");
    EXPECT_EQ(result, c.loads ? mrOk : mrNone);
    EXPECT_EQ(x->t.backend.Count(250105), c.loads ? 1 : 0);
    if (!c.loads) {
      // A refused OK is silent. The streamed text is evaluated on failure alone, when there is at
      // least one dialog, so front() has an element to return.
      EXPECT_TRUE(x->t.ui.dialogs.empty()) << x->t.ui.Texts().front();
      continue;
    }
    const host::Request& page = x->t.backend.Last(250105);
    EXPECT_EQ(page.Str("fund_account"), c.fundAccount);
    EXPECT_EQ(page.Str("exchange_type"), c.exchangeType);
    // With an account the request goes to the account's node, 5; without one it goes to the chosen
    // trade centre's, 3.
    EXPECT_EQ(page.sysNode, *c.fundAccount ? 5 : 3);
  }
}

// The filter dialog's OK and 取消 pressed, and a code typed, while its
// account's location waits are not taken: the dialog goes on and loads only
// when OK is clicked after.
TEST_F(FeeRate, TheFilterDialogsButtonsAreNotTakenWhileItWaits) {
  af::Client client;
  af::AnswerClient(t.backend, client);
  AnswerTradeCentres();
  t.backend.On(250105, Reply::Rows(Subscriptions(0, 1)));
  host::Reply late = Reply::Rows(af::LocationRows(client));
  // Makes the location's answer come late, which opens a wait in which the queued input below can
  // run.
  late.lateAttempts = 1;
  t.backend.On(144029, late);
  t.ui.OnModal("TfrmRiMo_ETFUStockRateCond", [&](TCustomForm& f) {
    th::Choose(&f, "hcmbTradeCenter", 1);
    // Queued before the account is entered, because Enter returns after the wait is over; clicks
    // placed behind it would come too late to meet it.
    t.Later([&] {
      th::Click(&f, "btnOK");
      th::Click(&f, "btnCancle");
      th::Type(&f, "edtFStockCode", "510050");
    });
    EXPECT_TRUE(th::Enter(&f, "qdIDedt", "10001"));
    // Neither OK nor 取消 pressed during the wait is kept for afterwards: the dialog has no result
    // yet, and the code typed meanwhile is gone.
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(th::Text(&f, "edtFStockCode"), "");
    EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"当前窗口正在等待上一笔请求的应答,请稍后再试!"});
    EXPECT_EQ(t.backend.Count(250105), 0);
    // With the answer in, the same button works, and the page is asked for the account located
    // during the wait.
    th::Click(&f, "btnOK");
    return mrNone;
  });
  th::Click(w, "qdbtnCont");
  ASSERT_EQ(t.backend.Count(250105), 1);
  EXPECT_EQ(t.backend.Last(250105).Str("fund_account"), "10001");
}

// While the rate change waits, another row chosen, 修改, 条件 and 关闭 are
// not taken: the change is the row's the dialog showed, and its cell shows it.
TEST_F(FeeRate, WhileTheRateChangeWaitsNothingElseIsTaken) {
  Load(2);
  w->lvShowInfo->SelectItem(1);
  bool destroyed = false;
  TNotifyEvent ownDestroy = w->OnDestroy;
  w->OnDestroy = [&destroyed, ownDestroy](TComponent* sender) {
    destroyed = true;
    if (ownDestroy) ownDestroy(sender);
  };
  host::Reply late = Reply::Empty();
  late.lateAttempts = 1;
  t.backend.On(250214, late);
  // Runs while the save waits for its answer. Row 0 is chosen first, so a window that went by the
  // current selection would write the new rate into the wrong row.
  t.Later([&] {
    w->lvShowInfo->SelectItem(0);
    th::Click(w, "qdbtnUpDate");
    th::Click(w, "qdbtnCont");
    th::Click(w, "qdbtnClose");
  });
  t.ui.Clear();
  t.ui.OnModal("TfrmRiMo_ETFSetUStockRate", [](TCustomForm& f) {
    th::Type(&f, "edtRate", "0.0025");
    th::Click(&f, "btnOK");
    return mrNone;
  });
  // Counted before the change is sent, so that a filter opened by the queued 条件 click would show
  // as extra page requests.
  const int pages = t.backend.Count(250105);
  th::Click(w, "qdbtnUpDate");
  // Gives a close that was merely put off the chance to happen, so that `destroyed` being false
  // means something.
  t.Pump();
  ASSERT_EQ(t.backend.Count(250214), 1);
  EXPECT_EQ(t.backend.Last(250214).Str("fund_account"), "20001");
  EXPECT_EQ(t.backend.Count(250105), pages);
  EXPECT_EQ(w->lvShowInfo->Selected(), w->lvShowInfo->Items(1));
  EXPECT_EQ(Row(1)[8], "0.0025");
  EXPECT_EQ(Row(0)[8], "0.003");
  const std::string busy = "当前窗口正在等待上一笔请求的应答,请稍后再试!";
  // One message for each of the three buttons; the row chosen meanwhile is turned down without
  // one. The success text comes last, once the late answer has arrived.
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{busy, busy, busy, "认购费用比例修改成功！"}));
  EXPECT_FALSE(destroyed);
}

}  // namespace
