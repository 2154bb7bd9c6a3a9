// The operation guard: while an operation of a window waits, what the message
// loop delivers to that window cannot change or free what the operation uses.
#include <gtest/gtest.h>

#include "busiform_probe.h"
#include "forms/application.h"
#include "locked_file.h"

namespace {

const char kBusy[] = "当前窗口正在等待上一笔请求的应答,请稍后再试!";
constexpr int kSplit = 250201;

// An answer found only by the second receive attempt: the wait pumps once.
host::Reply Late(host::Reply r = host::Reply::Empty()) {
  r.lateAttempts = 1;
  return r;
}

struct OperationGuard : ::testing::Test {
  // OK pressed on a window that is not idle, and Cancel pressed twice while
  // its request waits.
  void CancelTwiceWhileOKWaits() {
    w->idle = false;
    w->afterSend = [&] { w->idle = true; };
    t.backend.On(kSplit, Late());
    t.Later([&] {
      th::Click(w, "btnCancel");
      th::Click(w, "btnCancel");
    });
    th::Click(w, "btnOK");
  }

  th::TestHost t;
  probe::TfrmOperationProbe* w = probe::OpenOperationProbe(t);
};

}  // namespace

TEST_F(OperationGuard, ASecondOkDuringTheAuditSendsNothingAndTheAuditedContentGoesOut) {
  t.host->auditList.Add(kSplit);
  t.backend.On(121000, Late());
  th::Type(w, "hedAmount", "1000");
  t.Later([&] {
    th::Type(w, "hedAmount", "2000");
    th::Click(w, "btnOK");
  });
  th::Click(w, "btnOK");

  EXPECT_EQ(w->results, (std::vector<int>{0}));
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000, kSplit}));
  const std::vector<std::uint8_t> audited = t.backend.Last(121000).body.Get(0, "business_data").ToBytes();
  auto store = host::Packet::Decode(audited.data(), audited.size());
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Str("entrust_amount"), "1000");
  EXPECT_EQ(t.backend.Last(kSplit).Str("entrust_amount"), "1000");
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{kBusy}));
}

// Each operator action that reaches the window while its OK waits for the
// answer: nothing of the window's own runs, nothing is sent, and only the
// operator's explicit commands are told why.
TEST(OperationGuardActions, AreRefusedWhileTheWindowWaits) {
  struct Case {
    const char* name;
    std::function<void(th::TestHost&, probe::TfrmOperationProbe*)> act;
    std::vector<std::string> shown;
  } cases[] = {
      {"a click", [](th::TestHost&, probe::TfrmOperationProbe* w) { th::Click(w, "btnOK"); }, {kBusy}},
      {"a click on a disabled button",
       [](th::TestHost&, probe::TfrmOperationProbe* w) {
         th::Get<TControl>(w, "btnOK").SetEnabled(false);
         th::Click(w, "btnOK");
       },
       {}},
      {"an Enter validation", [](th::TestHost&, probe::TfrmOperationProbe* w) { th::Enter(w, "hedAmount", "5"); },
       {kBusy}},
      {"typing", [](th::TestHost&, probe::TfrmOperationProbe* w) { th::Type(w, "hedAmount", "5"); }, {}},
      {"a hot key", [](th::TestHost& t, probe::TfrmOperationProbe*) { t.PressHotKey(VK_F5); }, {kBusy}},
      // The wait's receive attempt moves the clock past the timer's interval.
      {"the window's timer", [](th::TestHost&, probe::TfrmOperationProbe*) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    th::TestHost t;
    auto* w = probe::OpenOperationProbe(t);
    t.backend.On(kSplit, Late());
    t.Later([&] { c.act(t, w); });
    th::Click(w, "btnOK");
    EXPECT_EQ(w->results, (std::vector<int>{0}));
    EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{kSplit}));
    EXPECT_EQ(w->validations + w->changes + w->ticks, 0);
    EXPECT_EQ(t.ui.Texts(), c.shown);
  }
}

// A lock another handle holds makes the operation wait as an answer does: the
// window takes no action meanwhile and keeps its closes.
TEST_F(OperationGuard, AFileLockWaitIsAWaitOfTheRunningOperation) {
  const std::string file = th::LockedFile::MakeTable(t.dir.File("table.dbf"));
  th::LockedFile other(file);
  int closes = 0;
  w->OnClose = [&](TComponent*, TCloseAction&) { ++closes; };
  bool waited = false;
  t.Later([&] {
    waited = w->Waiting();
    th::Click(w, "btnOK");
    Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0);
  });
  t.Later([&] { other.Release(); });
  int closesDuringTheOperation = -1;
  w->afterSend = [&] {
    TQdDBF table;
    table.SetFileName(file);
    table.Open();
    t.Pump();
    closesDuringTheOperation = closes;
  };
  th::Click(w, "btnOK");
  EXPECT_TRUE(waited);
  EXPECT_EQ(t.backend.Count(kSplit), 1);
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{kBusy}));
  EXPECT_EQ(closesDuringTheOperation, 0);
  t.Pump();
  EXPECT_EQ(closes, 1);
}

TEST_F(OperationGuard, TheStoreIsTheOperationsWhileItWaits) {
  t.backend.On(kSplit, Late());
  std::string amountDuringTheWait;
  t.Later([&] {
    w->ResetFields();
    w->SetField("entrust_amount", "9");
    amountDuringTheWait = w->GetField("entrust_amount", 'S').ToStr();
  });
  th::Type(w, "hedAmount", "1000");
  th::Click(w, "btnOK");
  EXPECT_EQ(amountDuringTheWait, "1000");
  EXPECT_EQ(w->GetField("fund_account", 'S').ToStr(), "100200");
  w->SetField("entrust_amount", "7");  // no operation waits now
  EXPECT_EQ(w->GetField("entrust_amount", 'S').ToStr(), "7");
}

// A close asked for during the wait stays kept through the rest of the
// operation, even where it handles messages again (a dialog, say), and comes
// when the operation is over.
TEST(OperationGuardCloses, AreKeptUntilTheOperationEnds) {
  struct Case {
    const char* name;
    std::function<void(th::TestHost&, probe::TfrmOperationProbe*)> close;
  } cases[] = {
      {"WM_CLOSE",
       [](th::TestHost&, probe::TfrmOperationProbe* w) { Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0); }},
      {"Release", [](th::TestHost&, probe::TfrmOperationProbe* w) { w->Release(); }},
      {"CloseBizForm", [](th::TestHost&, probe::TfrmOperationProbe* w) { w->CloseBizForm(); }},
      {"Esc", [](th::TestHost& t, probe::TfrmOperationProbe*) { t.PressHotKey(VK_ESCAPE); }},
      {"Cancel", [](th::TestHost&, probe::TfrmOperationProbe* w) { th::Click(w, "btnCancel"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    th::TestHost t;
    auto* w = probe::OpenOperationProbe(t);
    bool destroyed = false;
    int closes = 0;
    w->OnClose = [&](TComponent*, TCloseAction&) { ++closes; };
    w->OnDestroy = [&](TComponent*) { destroyed = true; };
    std::vector<bool> openAfterTheWait;
    w->afterSend = [&] {
      t.Pump();
      openAfterTheWait.push_back(!destroyed && closes == 0 && w->Visible() && w->cancels == 0);
    };
    t.backend.On(kSplit, Late());
    t.Later([&] { c.close(t, w); });
    th::Click(w, "btnOK");
    EXPECT_EQ(openAfterTheWait, (std::vector<bool>{true}));
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(t.ui.Texts().empty());
    t.Pump();
    EXPECT_TRUE(destroyed || closes > 0);
  }
}

// What the operator types or chooses while the window waits is not taken: the
// controls keep what the running operation uses, and take input again after.
TEST_F(OperationGuard, InputDuringAWaitIsNotTakenByTheControls) {
  t.backend.On(kSplit, Late());
  th::Type(w, "hedAmount", "1000");
  bool typed = true;
  t.Later([&] { typed = th::Get<TControl>(w, "hedAmount").TypeIn("2000"); });
  th::Click(w, "btnOK");
  EXPECT_FALSE(typed);
  EXPECT_EQ(th::Text(w, "hedAmount"), "1000");
  EXPECT_EQ(t.backend.Last(kSplit).Str("entrust_amount"), "1000");
  EXPECT_TRUE(th::Get<TControl>(w, "hedAmount").TypeIn("3000"));
  EXPECT_EQ(th::Text(w, "hedAmount"), "3000");
}

// Cancel pressed (twice) while OK waits acts once, after OK, as it would have
// then: the window was not idle, so it is not closed.
TEST_F(OperationGuard, AHeldCancelActsOnceAsWhenItWasPressed) {
  CancelTwiceWhileOKWaits();
  EXPECT_EQ(w->cancels, 0);
  t.Pump();
  EXPECT_EQ(w->cancelIdle, (std::vector<bool>{false}));
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 0);
  // Pressed now, on an idle window, it closes it.
  th::Click(w, "btnCancel");
  EXPECT_EQ(w->cancelIdle, (std::vector<bool>{false, true}));
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
}

// A window may hold the click of a button of its own that closes it without
// being its Cancel button; any other button pressed during the wait is refused.
TEST_F(OperationGuard, AButtonTheWindowNamesIsHeldLikeCancel) {
  auto& cancel = th::Get<TButton>(w, "btnCancel");
  cancel.Cancel = false;
  for (bool named : {false, true}) {
    SCOPED_TRACE(named);
    t.ui.dialogs.clear();
    if (named) w->alsoHeld = {&cancel};
    CancelTwiceWhileOKWaits();
    t.Pump();
    EXPECT_EQ(w->cancelIdle, named ? std::vector<bool>{false} : std::vector<bool>());
    const std::vector<std::string> refused = {kBusy, kBusy};
    EXPECT_EQ(t.ui.Texts(), named ? std::vector<std::string>() : refused);
  }
}

TEST_F(OperationGuard, AWindowClosedTwiceTellsTheHostOnce) {
  w->CloseBizForm();
  w->CloseBizForm();
  t.Pump();
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
}

// Help touches nothing of the operation: F1 is let in during a wait.
TEST_F(OperationGuard, HelpIsShownDuringAWait) {
  t.backend.On(kSplit, Late());
  t.Later([&] { t.PressHotKey(VK_F1); });
  th::Click(w, "btnOK");
  EXPECT_EQ(t.host->help.shown, (std::vector<std::int32_t>{830303}));
  EXPECT_TRUE(t.ui.Texts().empty());
}
