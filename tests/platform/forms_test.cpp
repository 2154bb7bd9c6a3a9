/*
 * Drives the form and control layer without a real screen. The UIFixture tests install a
 * ScriptedUI as the driver, so message boxes and modal forms are answered by the test and recorded
 * in it. Messages travel through Application, either sent at once or posted and then pumped, and
 * timers fire from that same pump. The control tests need no driver: they build a form on the
 * stack, hang controls on it and check their values, validation and events. Application, the
 * driver and the clock are shared by the whole process, so a test that replaces the driver or
 * clock puts it back.
 */
#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/layout.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "scripted_ui.h"
#include "system/clock.h"

namespace {

// A form that records the messages it handles.
class RecordingForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TRecordingForm"; }
  // Records each message from WM_USER up before acting on it, so even the one that throws is seen.
  // WM_USER + 1 posts a follow-up from inside the handler, WM_USER + 9 throws, and those that
  // return give 77. Lower messages go to the base class.
  void WndProc(TMessage& m) override {
    if (m.Msg >= WM_USER) {
      seen.push_back(m.Msg);
      if (m.Msg == WM_USER + 9) throw rt::Exception("handler failed");
      if (m.Msg == WM_USER + 1) Application().PostMessage(Handle(), WM_USER + 2, 0, 0);
      m.Result = 77;
      return;
    }
    TCustomForm::WndProc(m);
  }
  std::vector<std::uint32_t> seen;
};

struct UIFixture : ::testing::Test {
  th::ScriptedUI ui;
  void SetUp() override { Application().SetUIDriver(&ui); }
  // Drains the queue while the scripted driver is still installed, then removes it, because ui
  // dies with the fixture and Application holds its address.
  void TearDown() override {
    Application().ProcessMessages();
    Application().SetUIDriver(nullptr);
  }
};

}  // namespace

TEST_F(UIFixture, SendPostAndPump) {
  auto* f = new RecordingForm(nullptr);
  // SendMessage calls the handler at once and returns its Result, so no pump is needed to get 77.
  EXPECT_EQ(Application().SendMessage(f->Handle(), WM_USER + 3, 0, 0), 77);
  EXPECT_TRUE(Application().PostMessage(f->Handle(), WM_USER + 1, 0, 0));
  // Still 1: the posted message is queued and has not reached the form.
  EXPECT_EQ(f->seen.size(), 1u);
  // A message posted while pumping waits for the next round.
  Application().ProcessMessages();
  EXPECT_EQ(f->seen, (std::vector<std::uint32_t>{WM_USER + 3, WM_USER + 1}));
  // Takes the WM_USER + 2 that the handler posted; the second call finds nothing left and returns
  // false.
  EXPECT_TRUE(Application().HandleOneMessage(f->Handle()));
  EXPECT_FALSE(Application().HandleOneMessage(f->Handle()));
  EXPECT_EQ(f->seen.back(), WM_USER + 2);
  // Messages to a window that is gone are dropped; posting to none fails.
  HWND h = f->Handle();
  // h is a copy taken before the form is freed. The message is still in the queue when its window
  // goes, so the pump below has to cope with a dead target.
  Application().PostMessage(h, WM_USER + 4, 0, 0);
  TComponent::Free(f);
  Application().ProcessMessages();
  EXPECT_FALSE(Application().PostMessage(h, WM_USER, 0, 0));
}

TEST_F(UIFixture, AHandlerErrorIsShownNotPassedOn) {
  auto* f = new RecordingForm(nullptr);
  // The exception must not come out of SendMessage, which would fail the test here; its text ends
  // up in one error box instead.
  Application().SendMessage(f->Handle(), WM_USER + 9, 0, 0);
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.Last().text, "handler failed");
  EXPECT_EQ(ui.Last().flags, MB_OK | MB_ICONHAND);
  TComponent::Free(f);
}

TEST(Application, RegisteredMessageNames) {
  std::uint32_t a = Application().RegisterWindowMessage("锦石桥ABC");
  // 0xC000 is where the range of registered message numbers starts on Windows, above the WM_USER
  // numbers a window picks for itself.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(Application().RegisterWindowMessage("锦石桥ABC"), a);
  EXPECT_NE(Application().RegisterWindowMessage("other"), a);
}

TEST(Components, OwnersFreeWhatTheyOwnAndParentsTheirChildren) {
  auto* form = new TCustomForm(nullptr);
  auto* panel = new TPanel(form);
  panel->SetName("Panel1");
  panel->SetParent(form);
  auto* edit = new TQd08Edit(form);
  edit->SetName("hedX");
  edit->SetParent(panel);
  auto* loose = new TLabel(nullptr);  // parented but not owned
  loose->SetParent(panel);
  // Names are looked up without regard to case: "HEDX" finds "hedX".
  EXPECT_EQ(form->FindComponent("HEDX"), edit);
  EXPECT_EQ(edit->ParentForm(), form);
  // Freeing a control by itself has to take it out of both its owner's list and its parent's.
  // Otherwise freeing the form later would free it a second time. The one control left in the
  // panel is the loose label.
  TComponent::Free(edit);
  EXPECT_EQ(form->FindComponent("hedX"), nullptr);
  EXPECT_EQ(panel->ControlCount(), 1);
  TComponent::Free(form);  // frees the panel, which frees the loose label
}

TEST(Components, DestroyHooksRunWhileTheFormIsWhole) {
  std::vector<std::string> order;
  auto* form = new TCustomForm(nullptr);
  // The owner's hook comes first, while its owned child still exists; the child's runs when the
  // form frees it. The order list is declared before both forms because the hooks hold a reference
  // to it.
  form->OnDestroy = [&](TComponent*) { order.push_back("form"); };
  auto* child = new TCustomForm(form);
  child->OnDestroy = [&](TComponent*) { order.push_back("child"); };
  TComponent::Free(form);
  EXPECT_EQ(order, (std::vector<std::string>{"form", "child"}));
}

// A dialog whose guard takes no input while `waiting` (its window waits).
class GuardedDialog : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  THandlerGuard* HandlerGuard() override { return &guard; }
  // One flag closes both gates: while waiting is set, no handler may be entered and no control
  // takes input.
  struct Guard : THandlerGuard {
    bool waiting = false;
    bool EnterHandler(TComponent*, THandlerKind) override { return !waiting; }
    void LeaveHandler() override {}
    bool TakesInput(const TControl*) override { return !waiting; }
  } guard;
};

// A button gives its modal result before its click handler runs, which may
// take it back (a dialog that refuses to close); while its form takes no
// input the click gives no result.
TEST_F(UIFixture, AButtonsModalResultComesBeforeItsHandlerAndNotWhileItsFormWaits) {
  GuardedDialog dlg(nullptr);
  auto* ok = new TButton(&dlg);
  ok->SetParent(&dlg);
  ok->ModalResult = mrOk;
  bool refuse = true;
  int seenByHandler = mrNone;
  // Notes the result as it stands on entry, which shows that the button set it beforehand, and
  // then takes it back if told to.
  ok->OnClick = [&](TComponent*) {
    seenByHandler = dlg.ModalResult();
    if (refuse) dlg.SetModalResult(mrNone);
  };
  // The script runs inside ShowModal, where it plays the operator with three clicks: one refused
  // by the handler, one ignored while the form waits, and one that closes the dialog.
  ui.OnModal("", [&](TCustomForm&) {
    ok->Click();
    EXPECT_EQ(seenByHandler, mrOk);
    EXPECT_EQ(dlg.ModalResult(), mrNone);  // taken back: the dialog stays
    dlg.guard.waiting = true;
    // Cleared along with setting the guard, so that an unchanged mrNone after the next click can
    // be put down to the guard and not to the handler.
    refuse = false;
    ok->Click();
    EXPECT_EQ(dlg.ModalResult(), mrNone);  // not taken while it waits
    dlg.guard.waiting = false;
    ok->Click();
    // Returning mrNone leaves the button's own result standing, so ShowModal gives mrOk.
    return mrNone;
  });
  EXPECT_EQ(dlg.ShowModal(), mrOk);
}

TEST_F(UIFixture, ModalFormsAndBoxesGoThroughTheDriver) {
  TCustomForm dlg(nullptr);
  auto* ok = new TButton(&dlg);
  ok->SetParent(&dlg);
  ok->ModalResult = mrOk;
  bool shown = false;
  dlg.OnShow = [&](TComponent*) { shown = true; };
  // Taken beforehand so that the checks compare with the depth at the start and do not assume it
  // is zero.
  const int depth = Application().PumpDepth();
  ui.OnModal("TCustomForm", [&](TCustomForm& f) {
    EXPECT_TRUE(f.IsModal());
    EXPECT_EQ(Screen().ActiveForm(), &f);
    // What the operator does in a modal form comes through its loop, a pump.
    EXPECT_EQ(Application().PumpDepth(), depth + 1);
    ok->Click();
    return mrNone;
  });
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_EQ(Application().PumpDepth(), depth);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(dlg.Visible());
  // Nobody scripted: Cancel.
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  // Answers one box: the next MessageBox gets IDNO, and the one after it, with nothing queued,
  // gets IDOK.
  ui.Answer(IDNO);
  EXPECT_EQ(Application().MessageBox("继续?", "确认", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ui.Last().caption, "确认");
  EXPECT_EQ(Application().MessageBox("x", "y", 0), IDOK);
  Application().MessageDlg("warn", TMsgDlgType::mtWarning, mbOK);
  EXPECT_EQ(ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(ui.Last().dlgType, TMsgDlgType::mtWarning);
}

TEST_F(UIFixture, EscPressesTheCancelButton) {
  TCustomForm f(nullptr);
  auto* cancel = new TQd08BitBtn(&f);
  cancel->SetParent(&f);
  cancel->Cancel = true;
  int clicks = 0;
  cancel->OnClick = [&](TComponent*) { ++clicks; };
  f.Show();
  f.PressKey(VK_ESCAPE);
  EXPECT_EQ(clicks, 1);
  // A disabled Cancel button ignores Esc as it would a mouse click, so the count stays at 1.
  cancel->SetEnabled(false);
  f.PressKey(VK_ESCAPE);
  EXPECT_EQ(clicks, 1);
}

TEST(Timers, FireOnTheClockNotOnSleep) {
  sys::ManualClock clock;
  sys::SetClock(&clock);
  {
    // The timer lives in an inner block so that it is destroyed before the manual clock is taken
    // away.
    TTimer t(nullptr);
    int fired = 0;
    t.OnTimer = [&](TComponent*) { ++fired; };
    t.SetInterval(1000);
    t.SetEnabled(true);
    Application().ProcessMessages();
    EXPECT_EQ(fired, 0);
    // 999 ms is one short of the interval and the next single millisecond completes it, which pins
    // the firing to exactly 1000.
    clock.Advance(999);
    Application().ProcessMessages();
    EXPECT_EQ(fired, 0);
    clock.Advance(1);
    Application().ProcessMessages();
    EXPECT_EQ(fired, 1);
    t.SetEnabled(false);
    // Five intervals pass, but a timer that is switched off fires for none of them.
    clock.Advance(5000);
    Application().ProcessMessages();
    EXPECT_EQ(fired, 1);
  }
  sys::SetClock(nullptr);
}

TEST(Controls, ValidatingEditRules) {
  TCustomForm f(nullptr);
  auto* e = new TQd08Edit(&f);
  e->SetParent(&f);
  e->Style = TQd08EditStyle::esNumeric;
  e->Max = 100;
  // At most two decimals: "12.5" has one and passes, "12.555" has three and fails.
  e->Scale = 2;
  int handled = 0;
  // Runs after the built-in checks and has the last word through accept.
  e->OnValidate = [&](TComponent*, bool& accept) {
    ++handled;
    accept = e->Text() != "13";
  };
  // handlerCalls tells who refused: 0 means style, Max or Scale stopped the text before the
  // handler, 1 means the handler was asked. "13" is within all bounds and is refused by the
  // handler alone; empty text passes the bounds and still reaches it.
  struct Case {
    const char* text;
    bool valid;
    int handlerCalls;
  } cases[] = {{"12.5", true, 1}, {"12.555", false, 0}, {"101", false, 0}, {"abc", false, 0}, {"13", false, 1}, {"", true, 1}};
  for (const auto& c : cases) {
    handled = 0;
    e->SetText(c.text);
    EXPECT_EQ(e->Validate(), c.valid) << c.text;
    EXPECT_EQ(handled, c.handlerCalls) << c.text;
  }
  // MaxLength counts GBK bytes and never splits a character.
  e->Style = TQd08EditStyle::esString;
  e->MaxLength = 5;
  // Three characters of two bytes make 6, over the limit of 5. Two characters take 4, and the odd
  // fifth byte stays unused.
  e->SetText("营业部");
  EXPECT_EQ(e->Text(), "营业");
  e->Reset();
  EXPECT_EQ(e->Text(), "");
  EXPECT_FALSE(e->Validated());
}

TEST(Controls, ComboValuesAndCaptions) {
  TCustomForm f(nullptr);
  auto* cb = new TQd08ComboBox(&f);
  // Each line is "value|caption". A line without a bar, such as "plain", is its own value.
  cb->Items.SetText("2|深圳A股\r\n9|特转A\r\nplain\r\n");
  int changes = 0;
  cb->OnChange = [&](TComponent*) { ++changes; };
  cb->SetItemIndex(1);
  EXPECT_EQ(changes, 0);  // the program's choice raises nothing
  EXPECT_EQ(cb->Value(), "9");
  EXPECT_EQ(cb->Text(), "9|特转A");
  EXPECT_EQ(cb->ItemCaption(0), "深圳A股");
  // Select stands for the operator's choice, so unlike SetItemIndex it raises OnChange.
  cb->Select(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cb->Value(), "plain");
  // Matches the part before the bar, not the caption, and returns false when no item has it.
  EXPECT_TRUE(cb->SelectValue("2"));
  EXPECT_FALSE(cb->SelectValue("X"));
  cb->ClearItems();
  EXPECT_EQ(cb->ItemIndex(), -1);
  EXPECT_EQ(cb->Value(), "");
}

TEST(Controls, AccountEditSettlesOnASubAccount) {
  TCustomForm f(nullptr);
  auto* e = new TQd08IDEdit(&f);
  std::vector<std::string> settled;
  // For input kind 5 the handler supplies two sub-accounts, so the edit cannot settle on one by
  // itself.
  e->OnValidate = [&](TComponent*, bool&) {
    if (e->InputKind() == 5) e->SetSubAccounts(rt::TStringList{"1001", "1002"});
  };
  e->OnSubAccountValidate = [&](TComponent*, bool& accept) {
    settled.push_back(e->SubAccount());
    accept = e->SubAccount() != "bad";
  };
  // The blanks around the text are dropped before it settles: the handler sees "123".
  e->SetText(" 123 ");
  EXPECT_TRUE(e->Validate());
  EXPECT_EQ(settled, (std::vector<std::string>{"123"}));
  EXPECT_EQ(e->Way(), "1");
  e->SetInputKind(5);
  e->SetText("C01");
  EXPECT_TRUE(e->Validate());
  EXPECT_EQ(settled.size(), 1u);  // waits for the operator's choice
  // The index counts from 0, so 1 picks "1002", and it is this choice that calls
  // OnSubAccountValidate.
  EXPECT_TRUE(e->ChooseSubAccount(1));
  EXPECT_EQ(settled.back(), "1002");
  e->SetInputKind(1);
  // Changing the kind does not change Way by itself: it still tells how the last account was
  // settled.
  EXPECT_EQ(e->Way(), "5");
  e->SetText("bad");
  EXPECT_FALSE(e->Validate());
  EXPECT_FALSE(e->SubAccountValid());
}

TEST(Controls, CheckComboTextIsTheTickedValues) {
  TCustomForm f(nullptr);
  auto* cc = new TQd08CheckCombo(&f);
  cc->Items.SetText("0|尚未导出的部分\r\n2|已经导出的部分\r\n");
  EXPECT_EQ(cc->Text(), "");
  cc->CheckAll(true);
  EXPECT_EQ(cc->Text(), "0,2");
  // Setting the text replaces the ticks: the value it names stays ticked and "0", which it leaves
  // out, loses its tick.
  cc->SetText("2");
  EXPECT_FALSE(cc->Checked(0));
  EXPECT_TRUE(cc->Checked(1));
}

TEST(Controls, MaxableAndMinableBoundAtZeroToo) {
  // A bound of 0 bounds nothing unless the edit says it is one (Maxable,
  // Minable); a rate edit limited to 0..1 refuses a negative rate.
  TCustomForm f(nullptr);
  auto* e = new TQd08Edit(&f);
  e->SetParent(&f);
  e->Style = TQd08EditStyle::esNumeric;
  e->Scale = 4;
  e->Max = 1;
  // Max is 1 and Min is left unset. "-0.5" passes until Minable makes the zero count as a lower
  // bound; "1.0001" is above Max, and "0.12345" has five decimals where Scale allows four.
  struct Case {
    const char* text;
    bool minable, valid;
  } cases[] = {{"-0.5", false, true}, {"-0.5", true, false}, {"0", true, true},     {"1", true, true},
               {"1.0001", true, false}, {"0.12345", true, false}, {"0.1234", true, true}};
  for (const auto& c : cases) {
    e->Minable = c.minable;
    e->SetText(c.text);
    EXPECT_EQ(e->Validate(), c.valid) << c.text << " minable " << c.minable;
  }
  // With Maxable set, a Max of 0 is a real limit, so 0.5 is too large. Minable is off, leaving the
  // upper bound as the one under test.
  e->Max = 0;
  e->Maxable = true;
  e->Minable = false;
  e->SetText("0.5");
  EXPECT_FALSE(e->Validate());
}

TEST(Controls, ProgressBarStepsUpToItsMaximum) {
  TCustomForm f(nullptr);
  auto* pb = new TProgressBar(&f);
  pb->Max = 3;
  pb->Step = 2;
  pb->StepIt();
  EXPECT_EQ(pb->Position, 2);
  // 2 + 2 would be 4; the position stops at Max, 3.
  pb->StepIt();
  EXPECT_EQ(pb->Position, 3);
}

TEST(Controls, ListViewSortsByAColumnKeepingEqualRowsInOrder) {
  TCustomForm f(nullptr);
  auto* lv = new TQd08ListView(&f);
  for (auto [code, flag] : std::vector<std::pair<std::string, std::string>>{
           {"a", "2"}, {"b", "0"}, {"c", "2"}, {"d", "1"}, {"e", "0"}}) {
    TListItem* row = lv->AddItem();
    row->Caption = code;
    row->SubItems.Add("x");
    row->SubItems.Add(flag);
  }
  lv->AddItem()->Caption = "f";  // no sub-items: sorts as empty
  // Column 0 is the caption, so column 2 is the second sub-item, the flag. The order becomes empty
  // (f), 0 (b, e), 1 (d), 2 (a, c), with equal flags in the order they were added.
  lv->SortByColumn(2);
  std::string order;
  for (int i = 0; i < lv->ItemCount(); ++i) {
    order += lv->Items(i)->Caption;
    // Sorting must renumber the rows too, or Index would still point at the old places.
    EXPECT_EQ(lv->Items(i)->Index, i);
  }
  EXPECT_EQ(order, "fbedac");
  lv->SortByColumn(0);
  EXPECT_EQ(lv->Items(0)->Caption, "a");
}
