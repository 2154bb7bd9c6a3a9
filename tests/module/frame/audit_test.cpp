/*
 * Drives RunAuditCheck of an open business window against a scripted back end and checks which
 * requests go out, what the operator sees and which code comes back. A submission is request
 * 121000: the answer 120183 opens the counter-audit dialog, whose accepted check (121042) leads to
 * a new submission, while 120182 leads to a registration under the business function and then a
 * final submission. Replies queued with On are used up in order per function, so a test queues
 * them in the order the flow will ask. The dialog lives inside RunAuditCheck, and the OnModal
 * handler plays the auditor there. A few tests create the dialog directly to check its layout and
 * edits.
 */
#include <gtest/gtest.h>

#include "busiform_probe.h"
#include "frame/faceaudit.h"
#include "fundbiz/rimofc.h"
#include "runtime/exceptions.h"
#include "system/files.h"

namespace {

constexpr int kSplit = 250201;

// kSplit has to be on the audit list, because RunAuditCheck lets a function that is not listed go
// ahead without sending anything. The store holds one split of 1000 units, which the tests then
// look for in the request bodies.
struct Audit : ::testing::Test {
  th::TestHost t;
  TBusiForm* w = nullptr;
  void SetUp() override {
    t.host->auditList.Add(kSplit);
    w = probe::OpenPlain(t);
    w->ResetFields();
    w->SetField("function_id", kSplit);
    w->SetField("fund_account", "100200");
    w->SetField("client_id", "C0001");
    w->SetField("occur_amount", 1000.0);
    w->SetField("op_content", "基金分拆 1000份");
  }
  // The last six arguments are two verification entries, each a caption, the expected value and a
  // character, in the order SetAuditParams takes them. Left blank, the dialog asks only for the
  // auditor and the password.
  int Run(bool showError = true, bool showLevel = true) {
    return w->RunAuditCheck(kSplit, showError, showLevel, "", "", ' ', "", "", ' ');
  }
  std::vector<host::Request> Audits() const { return t.backend.RequestsOf(121000); }
  // Gives the window a one-column body so that a plain SendRequest can go out before the audit
  // check; the transport test uses it to leave an old error behind.
  void DeclareOld() {
    IBizPacker* p = w->GetBizPacker();
    p->BeginPack();
    p->AddIntField("op_branch_no");
    p->EndPack();
  }
  // The auditor types a password and presses OK; the dialog's own result stands.
  void SignIn(const std::string& password, int* modalResult = nullptr) {
    // The handler runs later, when RunAuditCheck opens the dialog and SignIn has long returned, so
    // it captures by copy. A caller that passes modalResult must keep that int alive until then.
    t.ui.OnModal("TfrmFaceAudit", [=](TCustomForm& f) {
      th::Type(&f, "hedPassword", password);
      th::Click(&f, "hbtnOK");
      if (modalResult) *modalResult = f.ModalResult();
      return mrNone;
    });
  }
};

// The answer's error text carries data for the dialog: the number after 流程号= up to the comma
// becomes process_id, 4711 here, and the text after 复核柜员= up to the bracket is prefilled as the
// auditor, 1002.
const char kCounterInfo[] = "需临柜复核:流程号=4711,复核柜员=1002]";

}  // namespace

// 0 means the operation may go ahead. AuditConfirmed stays false all the same: the flag tells that
// an auditor signed in, not that the operation is allowed.
TEST_F(Audit, AFunctionNotInTheListGoesAheadWithoutARequest) {
  EXPECT_EQ(w->RunAuditCheck(250300, true, true, "", "", ' ', "", "", ' '), 0);
  EXPECT_TRUE(t.backend.Requests().empty());
  EXPECT_FALSE(w->AuditConfirmed);
}

TEST_F(Audit, TheSubmissionCarriesThePackedStoreAndOpContentApart) {
  t.backend.On(121000, host::Reply::Empty());
  // The branch is set on the window and in the store with the same value, so the destBranch check
  // below holds whichever of the two it is taken from.
  w->SetClientBranchNo(12);
  w->SetField("branch_no", 12);
  EXPECT_EQ(Run(), 0);
  // The assertion has to stop the test here when nothing was sent, because the next line indexes
  // the first request.
  ASSERT_EQ(Audits().size(), 1u);
  const host::Request r = Audits()[0];
  // The names are compared as a sequence, so moving a column fails the test just as adding or
  // dropping one does.
  EXPECT_EQ(probe::ColumnNames(r.body),
            (std::vector<std::string>{"op_branch_no", "operator_no", "user_type", "menu_id", "function_id",
                                      "branch_no", "money_type", "risk_level", "audit_action", "fund_account",
                                      "client_id", "client_group", "room_code", "stock_account", "exchange_type",
                                      "stock_code", "stock_price", "occur_amount", "occur_balance", "pre_serial_no",
                                      "asset", "market_value", "audit_check", "dll_name", "op_content",
                                      "business_data"}));
  EXPECT_EQ(probe::ColumnOf(r.body, "stock_price").width, 3);
  EXPECT_EQ(probe::ColumnOf(r.body, "op_content").width, 2000);
  EXPECT_EQ(probe::ColumnOf(r.body, "business_data").type, host::ColType::Raw);
  EXPECT_EQ(r.Str("function_id"), "250201");
  EXPECT_EQ(r.Str("fund_account"), "100200");
  // No step set money_type; a field without a value still travels as a column, with empty text.
  EXPECT_EQ(r.Str("money_type"), "");
  EXPECT_EQ(r.body.Get(0, "occur_amount"), rt::Variant(1000.0));
  EXPECT_EQ(r.Str("audit_action"), "0");
  EXPECT_EQ(r.Str("audit_check"), "0");
  // The expected name is worked out from the running program, since the name of the test binary is
  // not fixed. The path is dropped and the rest cut to 32 bytes.
  EXPECT_EQ(r.Str("dll_name"), sys::ExtractFileName(sys::ProgramFileName()).substr(0, 32));
  EXPECT_EQ(r.Str("op_content"), "基金分拆 1000份");
  EXPECT_EQ(r.functionId, 121000);
  EXPECT_EQ(r.destBranch, 12);
  EXPECT_EQ(r.sysNode, 2);
  // business_data: the store as text columns, without op_content.
  std::vector<std::uint8_t> data = r.body.Get(0, "business_data").ToBytes();
  // The raw column is declared exactly as wide as the bytes it carries, so its width changes with
  // the number of fields in the store.
  EXPECT_EQ(static_cast<int>(data.size()), probe::ColumnOf(r.body, "business_data").width);
  // business_data is itself a complete packet inside the body, and can be decoded on its own.
  auto store = host::Packet::Decode(data.data(), data.size());
  ASSERT_TRUE(store.has_value());
  std::vector<std::string> names;
  // The expected names come from the live store, so a new field needs no change here as long as
  // op_content remains the only one left out.
  for (const auto& f : w->Fields)
    if (f.Name != "op_content") names.push_back(f.Name);
  EXPECT_EQ(probe::ColumnNames(*store), names);
  for (const auto& c : store->columns) EXPECT_EQ(c.width, 256);
  EXPECT_EQ(store->Str("fund_account"), "100200");
}

TEST_F(Audit, CounterAuditAcceptedResubmitsAsAudited) {
  // Both replies to 121000 are queued up front: the first submission takes the 120183 refusal, and
  // the one sent after the sign-in takes the empty, accepting answer.
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  t.backend.On(121042, host::Reply::Empty());
  t.backend.On(121000, host::Reply::Empty());
  std::string prefilled;
  t.ui.OnModal("TfrmFaceAudit", [&](TCustomForm& f) {
    // The prefilled auditor is read before anything is typed and kept outside the handler, because
    // the dialog no longer exists when Run returns.
    prefilled = th::Text(&f, "hedOperator");
    EXPECT_EQ(f.Caption(), "临柜复核");
    th::Type(&f, "hedPassword", "654321");
    th::Click(&f, "hbtnOK");
    return mrNone;
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prefilled, "1002");
  EXPECT_TRUE(w->AuditConfirmed);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000, 121042, 121000}));
  // The second submission differs in audit_action, which goes from 0 to 2 once the counter audit
  // is accepted. audit_check stays 0, as it turns to 1 only after a registration.
  EXPECT_EQ(Audits()[1].Str("audit_action"), "2");
  EXPECT_EQ(Audits()[1].Str("audit_check"), "0");
  const host::Request& check = t.backend.Last(121042);
  EXPECT_EQ(probe::ColumnNames(check.body),
            (std::vector<std::string>{"op_branch_no", "operator_no", "user_type", "op_station", "op_entrust_way",
                                      "menu_id", "function_id", "op_password", "audit_branch_no",
                                      "audit_operator_no", "auditop_password", "process_id", "audit_level",
                                      "occur_date", "task_serial_no", "audit_remark", "risk_level", "fund_account",
                                      "client_id", "client_name", "dll_name", "op_content"}));
  EXPECT_EQ(check.Str("audit_operator_no"), "1002");
  EXPECT_EQ(check.Str("auditop_password"), "654321");
  EXPECT_EQ(check.Str("process_id"), "4711");
  EXPECT_EQ(check.Str("audit_level"), "1");
  // The remark is a single zero byte, not empty text. It is built with a length because a plain
  // literal would end at that byte and compare as empty.
  EXPECT_EQ(check.Str("audit_remark"), std::string(1, '\0'));
  // This password was not typed in the dialog; the body carries it next to the auditor's, so a
  // trace of the request has two values to hide.
  EXPECT_EQ(check.Str("op_password"), "112233");
  EXPECT_EQ(check.Str("fund_account"), "100200");
  EXPECT_EQ(check.sysNode, 1);
  EXPECT_TRUE(t.ui.dialogs.empty());
  // The dialog went with the check.
  EXPECT_EQ(FindAs<TfrmFaceAudit>(w, "frmFaceAudit"), nullptr);
}

TEST_F(Audit, CancelReturnsTheCounterAuditCodeAndSendsNothingMore) {
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  t.ui.OnModal("TfrmFaceAudit", [](TCustomForm& f) {
    f.PressKey(VK_ESCAPE);
    return mrNone;
  });
  // A cancelled dialog hands back the very code that opened it, so the caller sees a non-zero
  // result and must not carry on.
  EXPECT_EQ(Run(), 120183);
  EXPECT_FALSE(w->AuditConfirmed);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000}));
  EXPECT_TRUE(t.ui.dialogs.empty());  // no back-end box for the audit codes
}

// The answer 120182 makes the check send the business function itself with audit_action 4 as a
// registration, then submit once more with audit_check 1. That last submission carries the
// audit_action from before the registration, or 2 if a counter audit was accepted on the way.
TEST_F(Audit, RegistrationThenFinalSubmission) {
  struct Case {
    std::string prior;
    bool counterAudit;
    std::string finalAction;
  } cases[] = {{"0", false, "0"}, {"2", false, "2"}, {"0", true, "2"}};
  for (const Case& c : cases) {
    // Last looks at the recorded requests, so those of the previous case must go first.
    t.backend.Clear();
    // The cases share one window and its store. Without this line the third case would start from
    // what the second left there instead of from 0.
    w->SetField("audit_action", c.prior);
    // These replies must be queued ahead of the 120182 below. The third case then runs 121000
    // (120183), 121042, 121000 (120182), 250201, 121000, and ends with audit_action 2.
    if (c.counterAudit) {
      t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
      t.backend.On(121042, host::Reply::Empty());
      SignIn("654321");
    }
    t.backend.On(121000, host::Reply::Fail(120182, "需要多级复核:级别=2]"));
    t.backend.On(kSplit, host::Reply::Empty());
    t.backend.On(121000, host::Reply::Empty());
    EXPECT_EQ(Run(), 0) << c.prior;
    const host::Request& reg = t.backend.Last(kSplit);
    EXPECT_EQ(reg.Str("audit_action"), "4");
    EXPECT_EQ(reg.body.columns.size(), w->Fields.size());  // the whole store, op_content too
    EXPECT_EQ(reg.Str("op_content"), "基金分拆 1000份");
    const host::Request& last = t.backend.Last(121000);
    EXPECT_EQ(last.Str("audit_check"), "1");
    EXPECT_EQ(last.Str("audit_action"), c.finalAction) << c.prior << c.counterAudit;
  }
}

// When the final submission is again answered with 120182, the level is read from its text: 级别=3]
// gives 3, while a missing marker or nothing before the bracket gives -1. With showLevel off the
// plain back-end error is shown instead.
TEST_F(Audit, AFurtherLevelIsAnnounced) {
  struct Case {
    std::string info;
    bool showLevel;
    std::string text;
  } cases[] = {
      {"需要多级复核:级别=3]", true, "本操作需要第3级复核后才能执行！"},
      {"需要多级复核", true, "本操作需要第-1级复核后才能执行！"},
      {"级别=]", true, "本操作需要第-1级复核后才能执行！"},
      {"需要多级复核:级别=3]", false, "错  误  号:120182\n\r错误信息:需要多级复核:级别=3]"},
  };
  for (const Case& c : cases) {
    t.backend.Clear();
    t.ui.Clear();
    // The first 120182 only triggers the registration, and its text, which names no level, is not
    // shown. The announcement comes from the answer to the final submission.
    t.backend.On(121000, host::Reply::Fail(120182, "登记"));
    t.backend.On(kSplit, host::Reply::Empty());
    t.backend.On(121000, host::Reply::Fail(120182, c.info));
    // The result is still 120182 although the registration succeeded: the operation has to wait
    // for the next level.
    EXPECT_EQ(Run(true, c.showLevel), 120182);
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{c.text})) << c.info;
    EXPECT_EQ(t.ui.Last().caption, "警告!");
    EXPECT_EQ(t.ui.Last().flags, 64);
  }
}

TEST_F(Audit, AFailedRegistrationStopsThere) {
  t.backend.On(121000, host::Reply::Fail(120182, "登记"));
  t.backend.On(kSplit, host::Reply::Fail(999, "登记失败"));
  // The caller gets the registration's own code, not the 120182 that asked for it, and no final
  // submission follows.
  EXPECT_EQ(Run(), 999);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000, kSplit}));
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"错  误  号:999\n\r错误信息:登记失败"}));
}

// The back end's error is shown only from an answer the submission read: a
// submission that failed in transport shows its transport message alone, never
// the error an older request left in the reader.
TEST_F(Audit, ASubmissionWithoutAnAnswerShowsOnlyItsTransportMessage) {
  struct Case {
    const char* name;
    bool registrationFirst;  // the final submission fails, after a registration
    host::Reply reply;
    std::string text;
  } cases[] = {
      {"send failure", false, host::Reply::SendFails(-5, "网络连接已断开"),
       "数据包发送失败\n\r错  误  号:-5\n\r错误信息:网络连接已断开"},
      {"time-out", false, host::Reply::Silent(), "数据包接收失败\n\r错  误  号:-103\n\r错误信息:接收应答超时"},
      {"unreadable frame", false, host::Reply::Garbled(), "-201:应答数据包格式错误"},
      {"final submission times out", true, host::Reply::Silent(),
       "数据包接收失败\n\r错  误  号:-103\n\r错误信息:接收应答超时"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An older request's error stays in the reader.
    t.backend.On(250300, host::Reply::Fail(-77, "上一笔请求的错误"));
    DeclareOld();
    // The old error has to be in place before the audit check runs, otherwise the cases would pass
    // without showing that it is kept out of the message.
    ASSERT_EQ(w->SendRequest(250300, 0, false, false, 0), -77);
    // Texts gathers the text of each dialog since the last Clear, and the comparison below wants
    // those of the audit check alone.
    t.ui.Clear();
    if (c.registrationFirst) {
      t.backend.On(121000, host::Reply::Fail(120182, "登记"));
      t.backend.On(kSplit, host::Reply::Empty());
    }
    t.backend.On(121000, c.reply);
    // The cases fail with different codes, so only a non-zero result is asked for; the exact code
    // is checked through the text.
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{c.text}));
  }
}

TEST_F(Audit, OtherAnswersShowTheBackEndErrorWhenAsked) {
  // showError decides about the box alone. The code -12 comes back either way, so a caller that
  // asks for silence still learns of the failure.
  for (bool show : {true, false}) {
    t.ui.Clear();
    t.backend.On(121000, host::Reply::Fail(-12, "复核流程未配置"));
    EXPECT_EQ(Run(show), -12);
    EXPECT_EQ(t.ui.dialogs.size(), show ? 1u : 0u);
  }
}

TEST_F(Audit, AProcessIdThatIsNoNumberEndsTheOperation) {
  t.backend.On(121000, host::Reply::Fail(120183, "流程号=abc,复核柜员=1002]"));
  // The process id is converted before the dialog is created, so abc raises with no modal shown
  // and only the first request sent. Callers get an exception here, not a result code.
  EXPECT_THROW(Run(), rt::EConvertError);
  EXPECT_TRUE(t.ui.modals.empty());
  EXPECT_EQ(t.backend.Requests().size(), 1u);
}

TEST_F(Audit, TheClientEvaluationFunctionIsRemembered) {
  struct Case {
    int functionId;
    int remembered;
  } cases[] = {{250203, 250203}, {kSplit, 250203}, {999999, 250203}};
  // The cases depend on their order: the first must replace this -1 with 250203, and the two after
  // it must leave that value alone.
  w->EvaluationFunctionId = -1;
  // Always answers however many submissions the cases make, so the test need not know which of the
  // ids are on the audit list.
  t.backend.Always(121000, host::Reply::Empty());
  for (const Case& c : cases) {
    w->RunAuditCheck(c.functionId, true, true, "", "", ' ', "", "", ' ');
    EXPECT_EQ(w->EvaluationFunctionId, c.remembered) << c.functionId;
  }
}

// ---- the counter-audit dialog

TEST_F(Audit, TheDialogShowsOnlyTheGivenVerificationEntries) {
  struct Case {
    std::string caption1, caption2;
    bool group, entry1, entry2;
    int height;
  } cases[] = {
      {"", "", false, false, false, 222 - 80},
      {"证件号码", "", true, true, false, 222},
      {"", "客户姓名", true, false, true, 222},
  };
  for (const Case& c : cases) {
    // Each case needs a new dialog, as SetAuditParams shrinks the one it is called on. The button
    // position is also taken before that call, to have something to measure against.
    TfrmFaceAudit* d = CreateModuleForm<TfrmFaceAudit>(w);
    EXPECT_EQ(d->Height, 222);
    int buttonTop = d->hbtnOK->Top;
    // The values are filled in for all cases, even where the caption is empty, so the test shows
    // that the caption alone decides whether an entry is visible.
    d->SetAuditParams(c.caption1, "1", '1', c.caption2, "2", '2');
    EXPECT_EQ(d->gbxAuditParams->Visible(), c.group) << c.caption1 << c.caption2;
    EXPECT_EQ(d->hedValue1->Visible(), c.entry1);
    EXPECT_EQ(d->lbName1->Visible(), c.entry1);
    EXPECT_EQ(d->hedValue2->Visible(), c.entry2);
    EXPECT_EQ(d->Height, c.height);
    EXPECT_EQ(d->pnlBase->Height, c.height);
    EXPECT_EQ(d->hbtnOK->Top, buttonTop - (222 - c.height));
    if (c.entry1) {
      EXPECT_EQ(d->lbName1->Caption(), c.caption1);
    }
    if (c.entry2) {
      EXPECT_EQ(d->lbName2->Caption(), c.caption2);
    }
    TComponent::Free(d);
  }
}

// A password belongs to the operator it was typed for. Any step that changes both must therefore
// type the operator first and the password second.
TEST_F(Audit, ChangingTheOperatorEmptiesThePassword) {
  TfrmFaceAudit* d = CreateModuleForm<TfrmFaceAudit>(w);
  th::Type(d, "hedPassword", "654321");
  th::Type(d, "hedOperator", "1003");
  EXPECT_EQ(th::Text(d, "hedPassword"), "");
  TComponent::Free(d);
}

// OK closes the dialog only for an auditor the back end accepted, with the
// operator and password now in the edits, and matching verification values.
// What is missing takes the focus; nothing is shown but the back end's refusal.
TEST_F(Audit, OkRefusesAnAuditorNobodyChecked) {
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  t.backend.On(121042, host::Reply::Fail(-61, "复核柜员密码错误"));
  t.backend.On(121042, host::Reply::Empty());
  t.backend.On(121000, host::Reply::Empty());
  std::vector<int> results;
  t.ui.OnModal("TfrmFaceAudit", [&](TCustomForm& f) {
    auto& d = static_cast<TfrmFaceAudit&>(f);
    // An empty password is stopped in the dialog itself: no 121042 goes out for this click, which
    // is why only three checks are counted at the end.
    th::Click(&f, "hbtnOK");  // nothing typed
    results.push_back(f.ModalResult());
    EXPECT_TRUE(d.hedPassword->Focused());
    th::Type(&f, "hedPassword", "000000");
    th::Click(&f, "hbtnOK");  // checked now, and refused
    results.push_back(f.ModalResult());
    th::Type(&f, "hedPassword", "654321");
    EXPECT_TRUE(th::Validate(&f, "hedPassword"));  // accepted for 1002/654321
    th::Type(&f, "hedOperator", "1003");           // ... which is no longer what the edits hold
    // Typing the operator emptied the password, so it has to be typed again before the next check.
    th::Type(&f, "hedPassword", "654321");
    EXPECT_FALSE(d.Accepted());
    th::Click(&f, "hbtnOK");  // checks 1003/654321 now
    results.push_back(f.ModalResult());
    return mrNone;
  });
  // Queued after the handler was set but still in time, since the handler runs only inside Run.
  // This third answer accepts 1003.
  t.backend.On(121042, host::Reply::Empty());
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(results, (std::vector<int>{mrNone, mrNone, mrOk}));
  std::vector<host::Request> checks = t.backend.RequestsOf(121042);
  // The three checks are the refused one, the one sent by validating the password for 1002, and
  // the one OK sent for 1003.
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0].Str("auditop_password"), "000000");
  EXPECT_EQ(checks[2].Str("audit_operator_no"), "1003");
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"错  误  号:-61\n\r错误信息:复核柜员密码错误"}));
}

TEST_F(Audit, OkRefusesVerificationValuesThatDoNotMatch) {
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  // Always leaves room for a repeated check to succeed, so that asking twice would show up in the
  // count at the end.
  t.backend.Always(121042, host::Reply::Empty());
  t.backend.On(121000, host::Reply::Empty());
  std::vector<int> results;
  t.ui.OnModal("TfrmFaceAudit", [&](TCustomForm& f) {
    th::Type(&f, "hedPassword", "654321");
    // The value lacks the last digit of the expected one; a matching beginning is not enough. The
    // auditor is accepted on this click, but the dialog stays open and the focus goes to the
    // entry.
    th::Type(&f, "hedValue1", "11010119900101123");
    th::Click(&f, "hbtnOK");
    results.push_back(f.ModalResult());
    EXPECT_TRUE(th::Get<TQd08Edit>(&f, "hedValue1").Focused());
    th::Type(&f, "hedValue1", "110101199001011234");
    th::Click(&f, "hbtnOK");
    results.push_back(f.ModalResult());
    return mrNone;
  });
  EXPECT_EQ(w->RunAuditCheck(kSplit, true, true, "身份证号", "110101199001011234", '1', "", "", ' '), 0);
  EXPECT_EQ(results, (std::vector<int>{mrNone, mrOk}));
  EXPECT_TRUE(t.ui.Texts().empty());
  EXPECT_EQ(t.backend.Count(121042), 1);  // the accepted check was not asked again
}

// While the auditor's check waits for the back end the dialog takes no input
// (a second Enter and OK are refused, typing is not taken); 取消 pressed then
// ends it cancelled whatever the check answers; OK confirms a password typed
// and not confirmed.
TEST(CounterAuditDuringTheCheck, TakesNoInputAndEndsAsTheOperatorPressed) {
  using Step = std::function<void(TCustomForm&)>;
  const char kBusy[] = "当前窗口正在等待上一笔请求的应答,请稍后再试!";
  // Enter in the password edit confirms it and sends the check at once. With typeAndOk the
  // password is still unconfirmed when OK is clicked, and the click has to do both.
  const Step enter = [](TCustomForm& f) { th::Enter(&f, "hedPassword", "654321"); };
  const Step typeAndOk = [](TCustomForm& f) {
    th::Type(&f, "hedPassword", "654321");
    th::Click(&f, "hbtnOK");
  };
  struct Case {
    const char* sequence;
    // duringTheCheck runs while the answer to 121042 is still awaited; null means that nothing
    // happens in that time.
    Step operatorSteps, duringTheCheck;
    int result;  // of the audit check
    std::vector<std::string> shown;
  };
  // Only a second Enter and OK bring up the busy message, while typing is dropped without one. 取消
  // shows nothing either, but turns the result into 120183 even though the check is accepted.
  const Case cases[] = {
      {"a second Enter", enter, [](TCustomForm& f) { th::Enter(&f, "hedPassword", "999999"); }, 0, {kBusy}},
      {"the password typed over", enter, [](TCustomForm& f) { th::Type(&f, "hedPassword", "999999"); }, 0, {}},
      {"the auditor typed over", enter, [](TCustomForm& f) { th::Type(&f, "hedOperator", "1003"); }, 0, {}},
      {"OK", enter, [](TCustomForm& f) { th::Click(&f, "hbtnOK"); }, 0, {kBusy}},
      {"取消", enter, [](TCustomForm& f) { th::Click(&f, "hbtnCancel"); }, 120183, {}},
      {"nothing, after a password typed and OK clicked (the click confirms it)", typeAndOk, nullptr, 0, {}},
      {"取消, after a password typed and OK clicked", typeAndOk, [](TCustomForm& f) { th::Click(&f, "hbtnCancel"); },
       120183, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    th::TestHost t;
    t.host->auditList.Add(kSplit);
    TBusiForm* w = probe::OpenPlain(t);
    w->ResetFields();
    w->SetField("function_id", kSplit);
    t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
    host::Reply late = host::Reply::Empty();
    // The answer has to come late, otherwise there would be no waiting time for the scheduled step
    // to fall into.
    late.lateAttempts = 1;
    t.backend.On(121042, late);
    t.backend.On(121000, host::Reply::Empty());
    bool during = false;
    std::string auditor, password;
    t.ui.OnModal("TfrmFaceAudit", [&](TCustomForm& f) {
      if (c.duringTheCheck) {
        t.Later([&] {
          // The step acts only while the window really waits. The flag is compared after the run,
          // so a case whose step never met the waiting state fails instead of passing unnoticed.
          during = w->Waiting();
          if (during) c.duringTheCheck(f);
        });
      }
      c.operatorSteps(f);
      // After an accepted Enter the dialog is still open and needs OK. After 取消 the result is
      // already set, and another click must not touch it.
      if (f.ModalResult() == mrNone) th::Click(&f, "hbtnOK");
      // The edits are read after the step, to show that text typed during the wait was not taken.
      auditor = th::Text(&f, "hedOperator");
      password = th::Text(&f, "hedPassword");
      return mrNone;
    });
    EXPECT_EQ(w->RunAuditCheck(kSplit, true, true, "", "", ' ', "", "", ' '), c.result);
    EXPECT_EQ(during, c.duringTheCheck != nullptr);
    EXPECT_EQ(w->AuditConfirmed, c.result == 0);
    const std::vector<host::Request> checks = t.backend.RequestsOf(121042);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Str("audit_operator_no"), "1002");
    EXPECT_EQ(checks[0].Str("auditop_password"), "654321");
    // Accepted means two submissions, before and after the sign-in. Cancelled leaves the second
    // reply queued and unused.
    EXPECT_EQ(t.backend.Count(121000), c.result == 0 ? 2 : 1);
    EXPECT_EQ(t.ui.Texts(), c.shown);
    EXPECT_EQ(auditor, "1002");
    EXPECT_EQ(password, "654321");
  }
}

TEST_F(Audit, AnOkTheDialogDidNotGiveCountsAsCancel) {
  // A driver that closes the dialog with OK without anybody signing in.
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  // This time the handler's own value stands in for the dialog's result. mrOk alone must not
  // count, because no auditor was accepted.
  t.ui.OnModal("TfrmFaceAudit", [](TCustomForm&) { return mrOk; });
  EXPECT_EQ(Run(), 120183);
  EXPECT_FALSE(w->AuditConfirmed);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000}));
}

TEST_F(Audit, PasswordsAndBusinessDataNeverShow) {
  t.backend.On(121000, host::Reply::Fail(120183, kCounterInfo));
  t.backend.On(121042, host::Reply::Fail(-61, "复核柜员密码错误"));
  t.ui.OnModal("TfrmFaceAudit", [&](TCustomForm& f) {
    th::Type(&f, "hedPassword", "654321");
    th::Click(&f, "hbtnOK");
    // This has to be checked inside the handler, while the dialog still exists and its edit holds
    // the password.
    EXPECT_EQ(DescribeTree(f).find("654321"), std::string::npos);
    return mrNone;
  });
  // The check was refused and the dialog closed without a result, so the run ends like a cancelled
  // one.
  EXPECT_EQ(Run(), 120183);
  for (const std::string& text : t.ui.Texts()) {
    EXPECT_EQ(text.find("654321"), std::string::npos);
    EXPECT_EQ(text.find("112233"), std::string::npos);
  }
  // The requests themselves do carry both passwords; it is their description for the trace that
  // must leave them out.
  for (const host::Request& r : t.backend.Requests()) {
    std::string trace = host::DescribeRequest(r);
    EXPECT_EQ(trace.find("654321"), std::string::npos);
    EXPECT_EQ(trace.find("112233"), std::string::npos);
  }
}
