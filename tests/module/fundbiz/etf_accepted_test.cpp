// The ETF creation and redemption windows send an order only for what they
// accepted now: the client their account flow accepted, the code accepted for
// that client and the number of baskets validated since that code; an input
// typed or chosen and not confirmed is confirmed when OK is clicked. Each
// sequence runs on each window under each of its menus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "etf_fixture.h"
#include "fundbiz/RiMo_ETFSh.h"

namespace {

using etf::Reply;
using etf::RowsOf;

template <typename W, int Menu>
struct Kind {
  using Window = W;
  static constexpr int menu = Menu;
};

// One window on its own host, its client entered through the account flow.
template <typename K>
struct Window : etf::EtfWindowTest<typename K::Window> {
  Window() : etf::EtfWindowTest<typename K::Window>(K::menu, false) {
    ResetQPassState();
    this->t.host->dictionary.Add("fundacct_status", "1", "冻结");
    af::AnswerClient(this->t.backend, client);
  }
  ~Window() override { ResetQPassState(); }
  void TestBody() override {}

  bool EnterClient(const std::string& account = "10001", int kind = 0) {
    this->w->sedAccount->SetInputKind(kind);
    return th::Enter(this->w, "sedAccount", account);
  }
  // A client, a code and three baskets accepted.
  void Ready() {
    ASSERT_TRUE(EnterClient());
    ASSERT_TRUE(this->EnterCode());
    ASSERT_TRUE(this->EnterBaskets("3"));
  }
  // The order of either menu answered with its entrust number.
  void AnswerOrders(int entrustNo) {
    for (int id : {250215, 250216}) this->t.backend.Always(id, Reply::Rows(RowsOf({"entrust_no"}, {{entrustNo}})));
  }
  const host::Request& LastOrder() { return this->t.backend.Last(K::menu == kEtfCreationMenu ? 250215 : 250216); }
  void Order() {
    AnswerOrders(77);
    th::Click(this->w, "btnOK");
    ASSERT_EQ(this->Orders(), 1);
  }
  // Other clients, refused at their account status.
  void RefuseClients() {
    af::Client refused = client;
    refused.accountStatus = "1";
    af::AnswerClient(this->t.backend, refused);
  }
  // A client id of two fund accounts, the first chosen; the second answered
  // from now on, with a stock account of its own.
  void TwoFundAccounts() {
    client.fundAccounts = {"10001", "10002"};
    af::AnswerClient(this->t.backend, client);
    ASSERT_TRUE(EnterClient("C001", 5));
    ASSERT_TRUE(this->w->sedAccount->ChooseSubAccount(0));
    ASSERT_TRUE(this->EnterCode());
    ASSERT_TRUE(this->EnterBaskets("3"));
    client.fundAccount = "10002";
    af::AnswerClient(this->t.backend, client);
    this->stock.account = "0022222222";
    this->Answer();
    ASSERT_TRUE(this->w->sedAccount->ChooseSubAccount(1));
  }
  int ClientQueries() { return this->t.backend.Count(250002) + this->t.backend.Count(250109); }

  af::Client client;
};

template <typename K>
struct EtfAcceptedTest : ::testing::Test {};

using EtfWindows = ::testing::Types<Kind<TfrmRiMo_ETFSg, kEtfCreationMenu>, Kind<TfrmRiMo_ETFSg, kEtfRedemptionMenu>,
                                    Kind<TfrmRiMo_ETFSh, kEtfCreationMenu>, Kind<TfrmRiMo_ETFSh, kEtfRedemptionMenu>>;
TYPED_TEST_SUITE(EtfAcceptedTest, EtfWindows);

TYPED_TEST(EtfAcceptedTest, OKSendsOnlyWhatIsAcceptedNow) {
  using W = Window<TypeParam>;
  struct Case {
    const char* sequence;
    std::function<void(W&)> steps;
    const char* amount;  // the order's entrust_amount; null: nothing sent
  };
  const std::vector<Case> cases = {
      {"client, code and number accepted", [](W& x) { x.Ready(); }, "3000"},
      {"a number typed and OK clicked at once (the click leaves the edit)",
       [](W& x) {
         ASSERT_TRUE(x.EnterClient());
         ASSERT_TRUE(x.EnterCode());
         th::Type(x.w, "hedEntrustNum", "3");
       },
       "3000"},
      {"a number typed over and not confirmed",
       [](W& x) {
         x.Ready();
         th::Type(x.w, "hedEntrustNum", "2");
       },
       "2000"},
      {"after an order, a code and a number",
       [](W& x) {
         x.Ready();
         x.Order();
         EXPECT_FALSE(x.EnterCode());
         EXPECT_FALSE(x.EnterBaskets("3"));
       },
       nullptr},
      {"after an order, a number",
       [](W& x) {
         x.Ready();
         x.Order();
         th::Type(x.w, "hedEntrustNum", "3");
       },
       nullptr},
      {"after Cancel, a number",
       [](W& x) {
         x.Ready();
         th::Click(x.w, "btnCancel");
         EXPECT_FALSE(x.EnterBaskets("3"));
       },
       nullptr},
      {"after Cancel, a code and a number",
       [](W& x) {
         x.Ready();
         th::Click(x.w, "btnCancel");
         EXPECT_FALSE(x.EnterCode());
         th::Type(x.w, "hedEntrustNum", "3");
       },
       nullptr},
      {"a refused client, then a code and a number",
       [](W& x) {
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient());
         EXPECT_FALSE(x.EnterCode());
         EXPECT_FALSE(x.EnterBaskets("3"));
         // Nothing of a client nobody accepted is asked for either.
         EXPECT_EQ(x.ClientQueries(), 0);
       },
       nullptr},
      {"an accepted client, then another account refused",
       [](W& x) {
         x.Ready();
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient("10002"));
       },
       nullptr},
      {"an accepted client whose account is typed over",
       [](W& x) {
         x.Ready();
         th::Type(x.w, "sedAccount", "10002");
       },
       nullptr},
      // OK confirms the code as leaving the edit would: the code's validation
      // resets the number.
      {"the code typed again and not confirmed",
       [](W& x) {
         x.Ready();
         th::Type(x.w, "hedStockCode", x.etf.code);
       },
       nullptr},
      {"a new code after the number",
       [](W& x) {
         x.Ready();
         ASSERT_TRUE(x.EnterCode());
       },
       nullptr},
      {"a refused code after an accepted one",
       [](W& x) {
         x.Ready();
         x.stock.type = "0";
         x.Answer();
         ASSERT_FALSE(x.EnterCode());
         th::Type(x.w, "hedEntrustNum", "3");
       },
       nullptr},
      {"a number refused after an accepted one",
       [](W& x) {
         x.Ready();
         ASSERT_FALSE(x.EnterBaskets("200000000"));
       },
       nullptr},
      {"the second fund account of a client id chosen after the first's order",
       [](W& x) { x.TwoFundAccounts(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<W>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    const int before = x->Orders();
    x->AnswerOrders(88);
    x->t.ui.Clear();
    // Pressed even where the window left OK disabled.
    x->ForceOk();
    const int orders = x->Orders() - before;
    if (c.amount) {
      EXPECT_EQ(orders, 1);
      if (orders != 1) continue;
      const host::Request& order = x->LastOrder();
      EXPECT_EQ(order.Str("fund_account"), "10001");
      EXPECT_EQ(order.Str("stock_code"), "159901");
      EXPECT_EQ(order.Str("stock_account"), "0012345678");
      EXPECT_EQ(order.Str("entrust_amount"), c.amount);
    } else {
      EXPECT_EQ(orders, 0);
      // Nothing is shown: the window waits for what it lacks, with the focus
      // on the first input not accepted.
      EXPECT_TRUE(x->t.ui.Texts().empty()) << (x->t.ui.Texts().empty() ? "" : x->t.ui.Texts()[0]);
      EXPECT_TRUE(x->w->sedAccount->Focused() || x->w->hedStockCode->Focused() || x->w->hedEntrustNum->Focused());
    }
  }
}

// A client id of two fund accounts: the order of the second goes out only
// once its code and number were accepted for it, with its own stock account
// and basket.
TYPED_TEST(EtfAcceptedTest, TheSecondFundAccountsOrderIsOfItsOwnStockAccountAndBasket) {
  Window<TypeParam> x;
  x.TwoFundAccounts();
  if (::testing::Test::HasFatalFailure()) return;
  const int baskets = x.t.backend.Count(250109);
  x.ForceOk();
  EXPECT_EQ(x.Orders(), 0);
  // OK asked for the code again for the second account, which empties the
  // number; the number entered again is of that basket.
  EXPECT_EQ(x.t.backend.Last(250109).Str("fund_account"), "10002");
  EXPECT_EQ(x.t.backend.Last(250109).Str("stock_account"), "0022222222");
  EXPECT_EQ(th::Text(x.w, "hedEntrustNum"), "");
  ASSERT_TRUE(x.EnterBaskets("2"));
  EXPECT_GT(x.t.backend.Count(250109), baskets + 1);
  x.Order();
  const host::Request& order = x.LastOrder();
  EXPECT_EQ(order.Str("fund_account"), "10002");
  EXPECT_EQ(order.Str("stock_account"), "0022222222");
  EXPECT_EQ(order.Str("entrust_amount"), "2000");
}

// A code typed before any client goes through the chooser and the ETF's own
// information, which need no client; what is of a client's holding and money
// waits for one, silently.
TYPED_TEST(EtfAcceptedTest, ACodeBeforeAnyClientGoesThroughWhatNeedsNoClient) {
  Window<TypeParam> x;
  EXPECT_FALSE(x.EnterCode());
  EXPECT_TRUE(x.t.ui.Texts().empty());
  EXPECT_EQ(x.t.backend.Count(112029), 1);
  EXPECT_EQ(x.t.backend.Count(112123), 1);
  EXPECT_EQ(x.ClientQueries() + x.t.backend.Count(201044), 0);
  EXPECT_TRUE(x.w->hedStockCode->Focused());
  // An ETF the table does not hold is told so before any client.
  x.t.backend.Always(112123, Reply::Empty());
  EXPECT_FALSE(x.EnterCode());
  EXPECT_EQ(x.t.ui.Texts(), (std::vector<std::string>{"取ETF代码信息失败,请确认该代码是否在ETF代码信息表中存在"}));
}

// Cancel pressed while OK's order waits only clears the window (it was not
// idle then), however often it was pressed; pressed on the idle window it
// closes it.
TYPED_TEST(EtfAcceptedTest, CancelDuringTheOrderOnlyClears) {
  Window<TypeParam> x;
  x.Ready();
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  host::Reply late = Reply::Rows(RowsOf({"entrust_no"}, {{77}}));
  late.lateAttempts = 1;
  x.t.backend.On(250215, late);
  x.t.backend.On(250216, late);
  x.t.Later([&] {
    th::Click(x.w, "btnCancel");
    th::Click(x.w, "btnCancel");
  });
  th::Click(x.w, "btnOK");
  x.t.Pump();
  EXPECT_EQ(x.Orders(), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(x.t.Layout(TypeParam::menu)->bizFormClosedCalls, 0);
  EXPECT_TRUE(x.w->Idle);
  th::Click(x.w, "btnCancel");
  x.t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t.Layout(TypeParam::menu)->bizFormClosedCalls, 1);
}

// While the code's basket query waits, the number of baskets typed and the
// code typed over are not taken: the number is entered for the code accepted.
TYPED_TEST(EtfAcceptedTest, WhatIsTypedWhileTheCodeWaitsIsNotTaken) {
  Window<TypeParam> x;
  ASSERT_TRUE(x.EnterClient());
  host::Reply late = Reply::Rows(etf::BasketRows(x.basket));
  late.lateAttempts = 1;
  x.t.backend.On(250109, late);
  bool typed = true;
  x.t.Later([&] {
    typed = x.w->hedEntrustNum->TypeIn("5") || x.w->hedStockCode->TypeIn("510300");
  });
  ASSERT_TRUE(x.EnterCode());
  EXPECT_FALSE(typed);
  EXPECT_EQ(th::Text(x.w, "hedEntrustNum"), "");
  EXPECT_EQ(th::Text(x.w, "hedStockCode"), "159901");
  ASSERT_TRUE(x.EnterBaskets("3"));
  x.Order();
  EXPECT_EQ(x.LastOrder().Str("stock_code"), "159901");
}

}  // namespace
