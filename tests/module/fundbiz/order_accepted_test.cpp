// The order windows send a cancellation, a status run or a re-send only for
// what they accepted now: the client their account edit accepted, the filters
// and trade centre the orders were listed with, and the order chosen or ticked
// from that list. An input typed or chosen and not confirmed is confirmed when
// the business button is clicked, as leaving it would; a query never asks for
// a client whose account the edit no longer shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/stdctrls.h"
#include "fundbiz/rimocd.h"
#include "fundbiz/rimoreplay.h"
#include "fundbiz/rimosearch.h"
#include "order_fixture.h"

namespace {

using of::Reply;
using of::RowsOf;

// The client of the sequences and another one, of another node.
af::Client First() { return af::Client{}; }
af::Client Second() {
  af::Client c;
  c.fundAccount = "10002";
  c.sysnode = 7;
  c.clientId = "C002";
  c.name = "李四";
  c.stockAccounts = {"0223456789"};
  return c;
}

// Answers 250204 from `orders` as a back end would: those of the fund account
// asked for (every one for none), of the code and entrust number asked for.
template <typename O, typename Rows>
void AnswerOrders(host::ScriptedBackEnd& backend, std::vector<O> orders, Rows rows) {
  backend.Compute(of::kOrders, [orders, rows](const host::Request& r) {
    const std::string account = rt::Trim(r.Str("fund_account"));
    const std::string code = r.Str("stock_code");
    const std::string stockAccount = r.Has("stock_account") ? r.Str("stock_account") : "";
    const int entrustNo = rt::StrToIntDef(r.Str("entrust_no"), 0);
    std::vector<O> kept;
    for (const O& o : orders) {
      if (!account.empty() && account != "0" && o.fundAccount != account) continue;
      if (!code.empty() && o.code != code) continue;
      if (entrustNo != 0 && o.entrustNo != entrustNo) continue;
      if constexpr (std::is_same_v<O, of::CancelOrder>)
        if (!stockAccount.empty() && o.stockAccount != stockAccount) continue;
      kept.push_back(o);
    }
    return Reply::Rows(rows(kept));
  });
}

std::vector<int> EntrustNumbers(const std::vector<host::Request>& requests) {
  std::vector<int> out;
  for (const host::Request& r : requests) out.push_back(rt::StrToIntDef(r.Str("entrust_no"), -1));
  return out;
}

// A reply the wait finds only at its second attempt: the window pumps once.
host::Reply Late(host::Reply r) {
  r.lateAttempts = 1;
  return r;
}

// ---- the cancel window

struct CancelWindow {
  CancelWindow() : t(of::CancelProfile()) {
    ResetQPassState();
    of::AnswerClients(t.backend, {First(), Second()});
    af::NoPassword(t, TfrmRimocd::kCancelFunction);
    AnswerOrders(t.backend,
                 std::vector<of::CancelOrder>{{1, 85, "0", "150001", "0123456789"},
                                              {2, 85, "0", "150002", "0123456790"},
                                              {3, 86, "0", "150003", "0123456789"},
                                              {4, 86, "0", "150001", "0123456789"},
                                              {7, 85, "0", "150001", "0223456789", "2", 1000, 0, "10002"}},
                 of::CancelOrderRows);
    t.backend.Always(TfrmRimocd::kCancelFunction, Reply::Rows(RowsOf({"entrust_no"}, {{5002}})));
    w = t.Open<TfrmRimocd>();
  }
  ~CancelWindow() { ResetQPassState(); }

  // The client accepted, the first stock account's orders (1, 3 and 4) listed
  // and order 1 chosen.
  void Ready() {
    ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
    th::Validate(w, "hcbStkAcco");
    th::Choose(w, "hlbDeputy", 0);
    ASSERT_EQ(th::Text(w, "HedEntrustNo"), "1");
    t.ui.dialogs.clear();
  }

  th::TestHost t;
  TfrmRimocd* w = nullptr;
};

TEST(CancelWindowAccepted, OKCancelsOnlyTheOrderChosenForWhatIsAcceptedNow) {
  using X = CancelWindow;
  struct Case {
    const char* sequence;
    std::function<void(X&)> steps;
    int cancelled;  // the order cancelled; 0: none
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"an order chosen", [](X& x) { x.Ready(); }, 1, {}},
      {"the chosen order's code typed again", [](X& x) {
         x.Ready();
         th::Type(x.w, "hedStockCode", "150001");
       }, 1, {}},
      // The filter is confirmed as leaving it would: the list is loaded for
      // it, and its single order taken.
      {"another code typed and not confirmed", [](X& x) {
         x.Ready();
         th::Type(x.w, "hedStockCode", "150003");
       }, 3, {}},
      {"another entrust number typed and not confirmed", [](X& x) {
         x.Ready();
         th::Type(x.w, "HedEntrustNo", "4");
       }, 4, {}},
      {"another stock account chosen and not confirmed", [](X& x) {
         x.Ready();
         x.w->hcbStkAcco->Select(1);
       }, 2, {}},
      {"another exchange type chosen", [](X& x) {
         x.Ready();
         x.w->hcmbExchangeType->Select(1);
       }, 1, {}},
      // The account is confirmed: another client, whose orders are not listed.
      {"the account typed over", [](X& x) {
         x.Ready();
         th::Type(x.w, "sedAccount", "10002");
       }, 0, {"当前没有撤单记录被选中!"}},
      {"the account typed over with one nobody has", [](X& x) {
         x.Ready();
         th::Type(x.w, "sedAccount", "10009");
       }, 0, {"错  误  号:-1\n\r错误信息:账号不存在"}},
      {"a code typed before any client", [](X& x) { th::Type(x.w, "hedStockCode", "150001"); }, 0,
       {"当前没有撤单记录被选中!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<X>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    th::Click(x->w, "btnOK");
    const std::vector<host::Request> sent = x->t.backend.RequestsOf(TfrmRimocd::kCancelFunction);
    if (c.cancelled) {
      ASSERT_EQ(EntrustNumbers(sent), (std::vector<int>{c.cancelled}));
      EXPECT_EQ(sent[0].Str("fund_account"), "10001");
      EXPECT_EQ(x->t.ui.Texts(), (std::vector<std::string>{"操作成功！委托编号:5002"}));
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(x->t.ui.Texts(), c.shown);
    }
  }
}

// Cancel pressed (twice) while the cancellation waits only clears the window,
// which had an account then; pressed on the empty window it closes it.
TEST(CancelWindowAccepted, CancelDuringTheCancellationOnlyClears) {
  CancelWindow x;
  x.Ready();
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  x.t.backend.On(TfrmRimocd::kCancelFunction, Late(Reply::Rows(RowsOf({"entrust_no"}, {{5002}}))));
  x.t.Later([&] {
    x.w->hlbDeputy->Select(1);
    th::Click(x.w, "btnCancel");
    th::Click(x.w, "btnCancel");
  });
  th::Click(x.w, "btnOK");
  x.t.Pump();
  // The choice made during the wait was not taken.
  EXPECT_EQ(EntrustNumbers(x.t.backend.RequestsOf(TfrmRimocd::kCancelFunction)), (std::vector<int>{1}));
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(th::Text(x.w, "sedAccount"), "");
  EXPECT_EQ(x.t.Layout()->bizFormClosedCalls, 0);
  th::Click(x.w, "btnCancel");
  x.t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t.Layout()->bizFormClosedCalls, 1);
}

// ---- the order query and re-send windows

template <typename T>
constexpr bool kResend = std::is_same_v<T, TfrmRimoreplay>;

template <typename T>
struct OrderWindow {
  static constexpr int kRun = kResend<T> ? TfrmRimoreplay::kResendFunction : TfrmRimosearch::kStatusFunction;

  OrderWindow() : t(of::Profile()) {
    ResetQPassState();
    of::AnswerClients(t.backend, {First(), Second()});
    af::NoPassword(t, of::kReturns);
    t.backend.Always(TfrmRimoreplay::kTradeCentreFunction,
                     Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, {{5, "深圳中心"}, {6, "上海中心"}})));
    of::Order second{21};
    second.fundAccount = "10002";
    of::Order other{12};
    other.code = "150002";
    AnswerOrders(t.backend, std::vector<of::Order>{of::Order{11}, other, second}, of::OrderRows);
    t.backend.Always(kRun, Reply::Rows(RowsOf({"entrust_no"}, {{901}})));
    t.backend.Always(of::kReturns, Reply::Rows(of::ReturnRows({{}})));
    w = t.Open<T>();
  }
  ~OrderWindow() { ResetQPassState(); }

  // The orders of the account listed: the query window lists them with the
  // client, the re-send window at its query button.
  void Load(const std::string& account = "10001") {
    ASSERT_TRUE(th::Enter(w, "hedFundAccount", account));
    if constexpr (kResend<T>) th::Click(w, "hbtQry");
  }
  // The orders listed again with a code: validated in the query window, typed
  // and queried in the re-send window.
  void LoadWithCode(const std::string& code) {
    if constexpr (kResend<T>) {
      th::Type(w, "hedStockCode", code);
      th::Click(w, "hbtQry");
    } else {
      th::Enter(w, "hedStockCode", code);
    }
  }
  void Tick(std::vector<int> rows) {
    for (int i : rows) w->ListView1->Tick(i);
  }
  void Run() { th::Click(w, kResend<T> ? "btnRepaly" : "btnSearch"); }
  const char* ReturnsButton() const { return kResend<T> ? "btnSearch" : "btnSearch2"; }
  std::vector<int> Sent() const { return EntrustNumbers(t.backend.RequestsOf(kRun)); }
  // The fund accounts the queries asked for since request `from`.
  std::vector<std::string> AskedFor(std::size_t from) const {
    std::vector<std::string> out;
    const std::vector<host::Request>& all = t.backend.Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].functionId == of::kOrders || all[i].functionId == of::kReturns)
        out.push_back(all[i].Str("fund_account"));
    return out;
  }

  th::TestHost t;
  T* w = nullptr;
};

template <typename T>
struct OrderWindowAccepted : ::testing::Test {};

using OrderWindows = ::testing::Types<TfrmRimosearch, TfrmRimoreplay>;
TYPED_TEST_SUITE(OrderWindowAccepted, OrderWindows);

TYPED_TEST(OrderWindowAccepted, TheRunSendsOnlyTheOrdersListedForWhatIsAcceptedNow) {
  using X = OrderWindow<TypeParam>;
  struct Case {
    const char* sequence;
    std::function<void(X&)> steps;
    std::vector<int> query, resend;  // what the status run, the re-send sends
  };
  const std::vector<Case> cases = {
      {"the client's orders ticked", [](X& x) {
         x.Load();
         x.Tick({0, 1});
       }, {11, 12}, {11, 12}},
      // Confirmed at the click: another client, none of whose orders was ticked.
      {"the account typed over", [](X& x) {
         x.Load();
         x.Tick({0, 1});
         th::Type(x.w, "hedFundAccount", "10002");
       }, {}, {}},
      {"the account typed over, then the orders loaded again", [](X& x) {
         x.Load();
         x.Tick({0});
         th::Type(x.w, "hedFundAccount", "10002");
         x.LoadWithCode("150001");
       }, {}, {}},
      {"another exchange type chosen", [](X& x) {
         x.Load();
         x.Tick({0});
         x.w->hcmbExchangeType->Select(1);
       }, {}, {}},
      // The query window's code loads the orders when it is confirmed (the
      // ticked one still listed stays ticked); the re-send window's loads
      // nothing, its orders are not of that code.
      {"a code typed and not confirmed", [](X& x) {
         x.Load();
         x.Tick({0, 1});
         th::Type(x.w, "hedStockCode", "150001");
       }, {11}, {}},
      {"the code of the orders listed emptied", [](X& x) {
         x.Load();
         x.LoadWithCode("150001");
         x.Tick({0});
         th::Type(x.w, "hedStockCode", "");
       }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<X>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    const std::size_t before = x->t.backend.Requests().size();
    x->Run();
    EXPECT_EQ(x->Sent(), kResend<TypeParam> ? c.resend : c.query);
    for (const host::Request& r : x->t.backend.RequestsOf(X::kRun)) EXPECT_EQ(r.sysNode, First().sysnode);
    // Nothing is said: the focus is on what was not accepted.
    EXPECT_TRUE(x->t.ui.Texts().empty()) << x->t.ui.Texts()[0];
    // No query after the click is of a client the edit does not show.
    const std::string shown = rt::Trim(th::Text(x->w, "hedFundAccount"));
    for (const std::string& account : x->AskedFor(before)) EXPECT_EQ(account, shown);
  }
}

// A client accepted before is never asked for once another account is typed
// over his, in either tab.
TYPED_TEST(OrderWindowAccepted, AQueryIsForTheAccountTheEditShows) {
  for (const char* edit : {"hedFundAccount", "hed2FundAccount"}) {
    SCOPED_TRACE(edit);
    OrderWindow<TypeParam> x;
    ASSERT_TRUE(th::Enter(x.w, edit, "10001"));
    th::Type(x.w, edit, "10002");
    const std::size_t before = x.t.backend.Requests().size();
    if (std::string(edit) == "hed2FundAccount") th::Click(x.w, x.ReturnsButton());
    else x.LoadWithCode("150001");
    for (const std::string& account : x.AskedFor(before)) EXPECT_EQ(account, "10002");
  }
}

// Cancel pressed while the run waits closes the window once the run is over.
TYPED_TEST(OrderWindowAccepted, CancelDuringTheRunClosesTheWindowAfterIt) {
  OrderWindow<TypeParam> x;
  x.Load();
  x.Tick({0});
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  x.t.backend.On(OrderWindow<TypeParam>::kRun, Late(Reply::Rows(RowsOf({"entrust_no"}, {{901}}))));
  bool ranToItsEnd = false;
  x.t.Later([&] {
    th::Click(x.w, "btnCancel");
    th::Click(x.w, "btnCancel");
  });
  x.Run();
  ranToItsEnd = !destroyed && !x.w->MemoMsg->Lines.Lines().empty();
  EXPECT_TRUE(ranToItsEnd);
  EXPECT_EQ(x.Sent(), (std::vector<int>{11}));
  EXPECT_TRUE(x.t.ui.Texts().empty());
  x.t.Pump();
  x.t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t.Layout()->bizFormClosedCalls, 1);
}

// The re-send window through a trade centre: the orders listed from the centre
// chosen now, with the empty account accepted.
TEST(ResendWindowAccepted, TheResendGoesOnlyForTheCentreTheOrdersWereListedFrom) {
  using X = OrderWindow<TfrmRimoreplay>;
  struct Case {
    const char* sequence;
    std::function<void(X&)> steps;
    std::vector<int> sent;
  };
  auto listed = [](X& x) {
    ASSERT_TRUE(th::Enter(x.w, "hedFundAccount", ""));
    th::Choose(x.w, "hcmbTradeCenter", 0);
    th::Click(x.w, "hbtQry");
    x.Tick({0, 2});
  };
  const std::vector<Case> cases = {
      {"the centre's orders ticked", listed, {11, 21}},
      {"another centre chosen", [&](X& x) {
         listed(x);
         th::Choose(x.w, "hcmbTradeCenter", 1);
       }, {}},
      {"an account typed", [&](X& x) {
         listed(x);
         th::Type(x.w, "hedFundAccount", "10001");
       }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<X>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    x->Run();
    EXPECT_EQ(x->Sent(), c.sent);
    for (const host::Request& r : x->t.backend.RequestsOf(X::kRun)) EXPECT_EQ(r.sysNode, 5);
    EXPECT_TRUE(x->t.ui.Texts().empty());
  }
}

}  // namespace
