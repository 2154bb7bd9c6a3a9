// The ETF reversal window reverses a record only for what it accepted now:
// the account its flow accepted (a client, or every client for the empty
// account), the filters as they are shown, and a record chosen among those
// listed for that account; an input typed or chosen and not confirmed is
// confirmed when OK is clicked, as leaving it would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "fundbiz/RiMo_ETFCz.h"
#include "runtime/strings.h"
#include "vouchers/autoprt.h"

namespace {

using af::Reply;
using af::RowsOf;

// One reversible record of the simulated back office.
struct Record {
  int entrustNo;
  std::string fundAccount, code;
  std::string serial() const { return "TA" + std::to_string(entrustNo); }
};

const std::vector<Record> kRecords = {
    {31, "10001", "159901"}, {32, "10001", "159902"}, {33, "10001", "159901"},
    {41, "10002", "159901"}, {51, "10003", "159903"}};

// 250218 as the back office answers it: the records of the fund account (" ":
// every client's), filtered by entrust number and code.
host::Reply Records(const host::Request& q) {
  const std::string account = q.Str("fund_account");
  const int number = rt::StrToIntDef(q.Str("entrust_no"), 0);
  const std::string code = q.Str("stock_code");
  std::vector<std::vector<rt::Variant>> rows;
  for (const Record& r : kRecords) {
    if (account != " " && r.fundAccount != account) continue;
    if (number != 0 && r.entrustNo != number) continue;
    if (!code.empty() && r.code != code) continue;
    rows.push_back({20261225, r.entrustNo, r.fundAccount, "2", "0012345678", r.code, "深100ETF", 82, "0", 1000, 1720.5,
                    r.serial()});
  }
  return Reply::Rows(RowsOf({"init_date", "entrust_no", "fund_account", "exchange_type", "stock_account", "stock_code",
                             "stock_name", "business_flag", "clear_flag", "entrust_amount", "entrust_balance",
                             "ta_serialno"},
                            rows));
}

struct Window {
  Window() {
    host::HostProfile p = host::HostProfile::Sample();
    p.businesses.emplace_back(82, "ETF申购");
    p.dictionary.push_back({"open_sz_exchange_type", "2", "深A"});
    p.dictionary.push_back({"fundacct_status", "1", "冻结"});
    t = std::make_unique<th::TestHost>(p);
    ResetQPassState();
    FreeVoucherObjects();
    af::AnswerClient(t->backend, client);
    af::NoPassword(*t, 250217);
    t->backend.Compute(250218, Records);
    t->backend.Always(250217, Reply::Rows(RowsOf({"entrust_no"}, {{90}})));
    w = t->Open<TfrmRiMo_ETFCz>(300714);
  }
  ~Window() {
    ResetQPassState();
    FreeVoucherObjects();
  }

  bool EnterClient(const std::string& account = "10001", int kind = 0) {
    w->sedAccount->SetInputKind(kind);
    return th::Enter(w, "sedAccount", account);
  }
  // Another client answered from now on.
  void AnswerSecond() {
    af::Client second = client;
    second.fundAccount = "10002";
    second.clientId = "C002";
    af::AnswerClient(t->backend, second);
  }
  void RefuseClients() {
    af::Client refused = client;
    refused.accountStatus = "1";
    af::AnswerClient(t->backend, refused);
  }
  void Reverse() {
    th::Click(w, "btnOK");
    ASSERT_EQ(t->backend.Count(250217), 1);
  }

  std::unique_ptr<th::TestHost> t;
  af::Client client;
  TfrmRiMo_ETFCz* w = nullptr;
};

TEST(EtfReversalAcceptedTest, OKReversesOnlyWhatIsAcceptedNow) {
  struct Case {
    const char* sequence;
    std::function<void(Window&)> steps;
    const char* serial;  // the record reversed; null: nothing
    const char* fundAccount;
    std::vector<std::string> shown;  // at OK
  };
  const std::vector<Case> cases = {
      {"a client accepted: his first record chosen", [](Window& x) { ASSERT_TRUE(x.EnterClient()); }, "TA31",
       "10001", {}},
      {"another record chosen",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Choose(x.w, "hlbDeputy", 1);
       },
       "TA32", "10001", {}},
      {"after a reversal, OK again: the client's next record",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.Reverse();
       },
       "TA32", "10001", {}},
      // OK confirms the account as leaving it would: the other client's
      // records listed, the first chosen.
      {"the account typed over with another client's",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Choose(x.w, "hlbDeputy", 1);
         x.AnswerSecond();
         th::Type(x.w, "sedAccount", "10002");
       },
       "TA41", "10002", {}},
      {"the account typed over with one refused",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.RefuseClients();
         th::Type(x.w, "sedAccount", "10002");
       },
       nullptr, nullptr, {"该客户资产账号状态为  冻结!!"}},
      {"a second client refused",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.RefuseClients();
         EXPECT_FALSE(x.EnterClient("10002"));
       },
       nullptr, nullptr, {}},
      {"the second fund account of a client id chosen",
       [](Window& x) {
         x.client.fundAccounts = {"10001", "10002"};
         af::AnswerClient(x.t->backend, x.client);
         ASSERT_TRUE(x.EnterClient("C001", 5));
         ASSERT_TRUE(x.w->sedAccount->ChooseSubAccount(0));
         x.AnswerSecond();
         ASSERT_TRUE(x.w->sedAccount->ChooseSubAccount(1));
       },
       "TA41", "10002", {}},
      // The filters typed and not confirmed list the records again (the
      // number with the code shown), the first chosen.
      {"an entrust number typed",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Type(x.w, "HedEntrustNo", "33");
       },
       "TA33", "10001", {}},
      {"a code typed",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Type(x.w, "hedStockCode", "159902");
       },
       "TA32", "10001", {}},
      {"an entrust number of none of his records typed",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Type(x.w, "HedEntrustNo", "41");
       },
       nullptr, nullptr, {"当前没有撤单记录被选中!"}},
      // Leaving the stock account resets the code; the record chosen stays.
      {"another stock account chosen",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Choose(x.w, "hlbDeputy", 1);
         th::Choose(x.w, "hcbStkAcco", 1);
       },
       "TA32", "10001", {}},
      // Cancel empties the account; OK confirms it as every client's: the
      // record of that number, nothing of the client before.
      {"after Cancel, an entrust number",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         th::Click(x.w, "btnCancel");
         th::Enter(x.w, "HedEntrustNo", "41");
         EXPECT_EQ(th::Get<TQd08ListBox>(x.w, "hlbDeputy").Items.Count(), 0);
       },
       "TA41", " ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<Window>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    const int before = x->t->backend.Count(250217);
    x->t->ui.Clear();
    th::Click(x->w, "btnOK");
    const int reversals = x->t->backend.Count(250217) - before;
    if (c.serial) {
      EXPECT_EQ(reversals, 1);
      if (reversals != 1) continue;
      const host::Request& r = x->t->backend.Last(250217);
      EXPECT_EQ(r.Str("original_serialno"), c.serial);
      EXPECT_EQ(r.Str("fund_account"), c.fundAccount);
      EXPECT_EQ(r.Str("id_no"), std::string(c.fundAccount) == " " ? "" : x->client.idNo);
    } else {
      EXPECT_EQ(reversals, 0);
      EXPECT_EQ(x->t->ui.Texts(), c.shown);
    }
  }
}

// At window open the empty account is refused by the cross-branch rules
// (nobody located yet), and still serves every client: the records of every
// client are filtered with fund account " " and reversed without anybody's
// identity.
TEST(EtfReversalAcceptedTest, TheEmptyAccountAtWindowOpenServesEveryClient) {
  Window x;
  EXPECT_FALSE(x.EnterClient(""));
  EXPECT_EQ(x.t->ui.Texts(), (std::vector<std::string>{"未取到客户资产账号，不允许操作！"}));
  EXPECT_EQ(x.w->CurrentFundAccount, " ");
  EXPECT_TRUE(x.w->AccountAccepted());
  EXPECT_EQ(x.t->backend.Count(250218), 0);
  EXPECT_TRUE(th::Enter(x.w, "hedStockCode", "159903"));
  ASSERT_EQ(x.t->backend.Count(250218), 1);
  EXPECT_EQ(x.t->backend.Last(250218).Str("fund_account"), " ");
  EXPECT_EQ(th::Text(x.w, "HedEntrustNo"), "51");
  x.t->ui.Clear();
  x.Reverse();
  const host::Request& r = x.t->backend.Last(250217);
  EXPECT_EQ(r.Str("original_serialno"), "TA51");
  EXPECT_EQ(r.Str("fund_account"), " ");
  EXPECT_EQ(r.Str("id_no"), "");
  EXPECT_EQ(x.t->ui.Texts(), (std::vector<std::string>{"操作成功！委托编号:90"}));
}

// Cancel pressed while the reversal waits only clears the window (its account
// was not empty then), however often it was pressed; pressed on the empty
// window it closes it.
TEST(EtfReversalAcceptedTest, CancelDuringTheReversalOnlyClears) {
  Window x;
  ASSERT_TRUE(x.EnterClient());
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  host::Reply late = Reply::Rows(RowsOf({"entrust_no"}, {{90}}));
  late.lateAttempts = 1;
  x.t->backend.On(250217, late);
  x.t->Later([&] {
    th::Click(x.w, "btnCancel");
    th::Click(x.w, "btnCancel");
  });
  th::Click(x.w, "btnOK");
  x.t->Pump();
  EXPECT_EQ(x.t->backend.Count(250217), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(x.t->Layout(300714)->bizFormClosedCalls, 0);
  EXPECT_EQ(th::Text(x.w, "sedAccount"), "");
  th::Click(x.w, "btnCancel");
  x.t->Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t->Layout(300714)->bizFormClosedCalls, 1);
}

// While the reversal waits, another record chosen and a number typed are not
// taken: the reversal is of the record chosen when OK was clicked, and the
// window lists what it left.
TEST(EtfReversalAcceptedTest, WhatIsChosenWhileTheReversalWaitsIsNotTaken) {
  Window x;
  ASSERT_TRUE(x.EnterClient());
  host::Reply late = Reply::Rows(RowsOf({"entrust_no"}, {{90}}));
  late.lateAttempts = 1;
  x.t->backend.On(250217, late);
  int chosen = -1;
  bool typed = true;
  x.t->Later([&] {
    th::Choose(x.w, "hlbDeputy", 1);
    chosen = x.w->hlbDeputy->ItemIndex();
    typed = x.w->HedEntrustNo->TypeIn("32");
  });
  th::Click(x.w, "btnOK");
  EXPECT_EQ(chosen, 0);
  EXPECT_FALSE(typed);
  ASSERT_EQ(x.t->backend.Count(250217), 1);
  EXPECT_EQ(x.t->backend.Last(250217).Str("original_serialno"), "TA31");
  EXPECT_EQ(th::Text(x.w, "HedEntrustNo"), "32");
}

}  // namespace
