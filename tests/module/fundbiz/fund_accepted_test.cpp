// The four fund windows send an order only for what they accepted now: the
// client their account flow accepted, the code accepted for that client and
// the amount validated since that code; an input typed or chosen and not
// confirmed is confirmed when OK is clicked. Each sequence runs on each window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fund_window.h"
#include "fundbiz/rimoappredeem.h"
#include "fundbiz/rimofc.h"
#include "fundbiz/rimohb.h"
#include "fundbiz/rimozh.h"

namespace {

using af::Reply;
using af::RowsOf;

// The menu and business function of each window.
template <typename T>
struct Business;
template <>
struct Business<TfrmRimofc> {
  static constexpr int menu = 830303, function = 250201;
};
template <>
struct Business<TfrmRimohb> {
  static constexpr int menu = 830303, function = 250200;
};
template <>
struct Business<TfrmRimozh> {
  static constexpr int menu = 830303, function = 250203;
};
template <>
struct Business<TfrmRimoappredeem> {
  static constexpr int menu = TfrmRimoappredeem::kSubscriptionMenu, function = 250209;
};

// One window on its own host, for one sequence.
template <typename T>
struct Window : fw::FundWindowTest<T> {
  Window() : fw::FundWindowTest<T>(Business<T>::menu) {
    this->function = Business<T>::function;
    this->t.backend.Always(201044, Reply::Rows(RowsOf({"enable_balance"}, {{100000.0}})));
  }
  void TestBody() override {}

  bool Amount(const std::string& amount = "1000") { return th::Enter(this->w, "hedAmount", amount); }
  // A client, a code and an amount accepted.
  void Ready() {
    ASSERT_TRUE(this->EnterClient());
    ASSERT_TRUE(this->EnterCode());
    ASSERT_TRUE(Amount());
  }
  // Another client, refused at his account status.
  void RefuseClients() {
    this->client.accountStatus = "1";
    this->Answer();
  }
  // The code's security is of another market than the one chosen.
  void CodeOfAnotherMarket() {
    this->fund.exchangeType = "1";
    this->Answer();
  }
  int Holdings() const { return this->t.backend.Count(250202) + this->t.backend.Count(250062); }
};

template <typename T>
struct FundAcceptedTest : ::testing::Test {};

using FundWindows = ::testing::Types<TfrmRimofc, TfrmRimohb, TfrmRimozh, TfrmRimoappredeem>;
TYPED_TEST_SUITE(FundAcceptedTest, FundWindows);

TYPED_TEST(FundAcceptedTest, OKSendsOnlyWhatIsAcceptedNow) {
  using W = Window<TypeParam>;
  struct Case {
    const char* sequence;
    std::function<void(W&)> steps;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"client, code and amount accepted", [](W& x) { x.Ready(); }, true},
      {"a refused client, then a code and an amount",
       [](W& x) {
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient());
         EXPECT_FALSE(x.EnterCode());
         x.Amount();
         // Nothing of a client nobody accepted is asked for either.
         EXPECT_EQ(x.Holdings(), 0);
       },
       false},
      {"an accepted client, then another account refused",
       [](W& x) {
         x.Ready();
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient("10002"));
         EXPECT_FALSE(x.EnterCode());
         x.Amount();
       },
       false},
      {"an accepted client whose account is typed over",
       [](W& x) {
         x.Ready();
         th::Type(x.w, "sedAccount", "10002");
       },
       false},
      {"an accepted code, then a refused one",
       [](W& x) {
         x.Ready();
         x.CodeOfAnotherMarket();
         ASSERT_FALSE(x.EnterCode());
         x.Amount();
       },
       false},
      {"a new code after the amount",
       [](W& x) {
         x.Ready();
         ASSERT_TRUE(x.EnterCode());
         // The amount stays; it is not accepted for the new code until OK
         // confirms it again.
         EXPECT_EQ(th::Text(x.w, "hedAmount"), "1000");
         EXPECT_FALSE(x.w->AmountAccepted());
       },
       true},
      {"an amount typed and OK clicked at once (the click leaves the edit)",
       [](W& x) {
         ASSERT_TRUE(x.EnterClient());
         ASSERT_TRUE(x.EnterCode());
         th::Type(x.w, "hedAmount", "1000");
       },
       true},
      {"a new code, then its amount",
       [](W& x) {
         ASSERT_TRUE(x.EnterClient());
         ASSERT_TRUE(x.EnterCode());
         ASSERT_TRUE(x.Amount("500"));
         ASSERT_TRUE(x.EnterCode());
         ASSERT_TRUE(x.Amount());
       },
       true},
      {"another stock account chosen after the code",
       [](W& x) {
         x.Ready();
         x.w->hcbStkAcco->Select(1);
         th::Validate(x.w, "hcbStkAcco");
       },
       false},
      // OK confirms the choice as leaving the combo would: the code is asked
      // for again.
      {"another stock account chosen and not confirmed",
       [](W& x) {
         x.Ready();
         x.w->hcbStkAcco->Select(1);
       },
       false},
      {"another exchange type chosen and not confirmed",
       [](W& x) {
         x.Ready();
         x.w->hcmbExchangeType->Select(1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<W>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    x->Shown();
    th::Click(x->w, "btnOK");
    const int orders = x->t.backend.Count(Business<TypeParam>::function);
    if (c.sent) {
      ASSERT_EQ(orders, 1);
      const host::Request& order = x->t.backend.Last(Business<TypeParam>::function);
      EXPECT_EQ(order.Str("fund_account"), "10001");
      EXPECT_EQ(order.Str("client_id"), "C001");
      EXPECT_EQ(order.Str("stock_code"), "150001");
    } else {
      EXPECT_EQ(orders, 0);
      // Nothing is shown and nothing typed is lost: the window waits for what
      // it lacks.
      const auto shownAtOk = x->Shown();
      EXPECT_TRUE(shownAtOk.empty()) << (shownAtOk.empty() ? "" : shownAtOk[0]);
      EXPECT_TRUE(x->w->btnOK->Enabled());
      EXPECT_FALSE(x->w->Idle());
    }
  }
}

// A code typed before any client still goes through the chooser and the
// market check, which need no client; the rest of the code flow waits for one.
TYPED_TEST(FundAcceptedTest, ACodeBeforeAnyClientIsCheckedForItsMarket) {
  Window<TypeParam> x;
  x.CodeOfAnotherMarket();
  EXPECT_FALSE(x.EnterCode());
  EXPECT_EQ(x.Shown(), (std::vector<std::string>{"该证券代码不是指定证券账户市场代码！"}));
  x.fund.exchangeType = "2";
  x.Answer();
  EXPECT_FALSE(x.EnterCode());
  EXPECT_TRUE(x.Shown().empty());
  EXPECT_EQ(x.t.backend.Count(112029), 2);
  EXPECT_EQ(x.t.backend.Count(250002) + x.Holdings(), 0);
}

// While the code's query waits, the exchange type and the stock account the
// operator picks are not taken: the order goes out with what the code was
// accepted for.
TYPED_TEST(FundAcceptedTest, WhatIsPickedWhileTheCodeWaitsIsNotTaken) {
  Window<TypeParam> x;
  ASSERT_TRUE(x.EnterClient());
  host::Reply late = Reply::Rows(fw::StockRows(x.fund));
  late.lateAttempts = 1;
  x.t.backend.On(250002, late);
  x.t.Later([&] {
    x.w->hcmbExchangeType->Select(1);
    x.w->hcbStkAcco->Select(1);
  });
  ASSERT_TRUE(x.EnterCode());
  EXPECT_EQ(x.w->hcmbExchangeType->Value(), "2");
  EXPECT_EQ(x.w->hcbStkAcco->ItemIndex(), 0);
  ASSERT_TRUE(x.Amount());
  th::Click(x.w, "btnOK");
  ASSERT_EQ(x.t.backend.Count(Business<TypeParam>::function), 1);
  const host::Request& order = x.t.backend.Last(Business<TypeParam>::function);
  EXPECT_EQ(order.Str("exchange_type"), "2");
  EXPECT_EQ(order.Str("stock_account"), "0123456789");
}

// Cancel pressed while OK's order waits only clears the window (it was not
// idle then), however often it was pressed; pressed on the idle window it
// closes it.
TYPED_TEST(FundAcceptedTest, CancelDuringTheOrderOnlyClears) {
  Window<TypeParam> x;
  x.Ready();
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  host::Reply late = Reply::Rows(RowsOf({"entrust_no"}, {{"77"}}));
  late.lateAttempts = 1;
  x.t.backend.On(Business<TypeParam>::function, late);
  x.t.Later([&] {
    th::Click(x.w, "btnCancel");
    th::Click(x.w, "btnCancel");
  });
  th::Click(x.w, "btnOK");
  x.t.Pump();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(x.t.Layout(Business<TypeParam>::menu)->bizFormClosedCalls, 0);
  th::Click(x.w, "btnCancel");
  x.t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t.Layout(Business<TypeParam>::menu)->bizFormClosedCalls, 1);
}

}  // namespace
