// The client verification procedures: the card account, the cross-branch
// rules and the password box, and the verification the module keeps.
#include "services/passwdpop.h"

#include <gtest/gtest.h>

#include "verify_fixture.h"

namespace {

using host::Reply;
using host::RowsOf;
using vf::VerifyTest;

// Types a password into the box and confirms it.
std::function<int(TCustomForm&)> TypePassword(const std::string& password, std::string* caption = nullptr) {
  // The password is captured by value because the handler runs later, when the box opens. The
  // caption pointer has to stay valid until then. The handler returns mrNone even after the entry
  // has closed the box, so the result the form set itself is what counts.
  return [password, caption](TCustomForm& f) {
    if (caption) *caption = f.Caption();
    th::Enter(&f, "hedPassword", password);
    return mrNone;
  };
}

// Serves as a handler by itself, and as the last step of handlers that first note something about
// the open form.
int PressCancel(TCustomForm& f) {
  th::Click(&f, "btnCancel");
  return mrNone;
}

TEST_F(VerifyTest, AClientOfTheOperatorsOwnBranchPassesAndTheFunctionsPasswordIsAsked) {
  // Branch 9 counts as the operator's own, although the requests carry op_branch_no 8. The
  // cross-branch checks and their dialog are then skipped.
  client.branch = 9;
  Answer(client);
  EXPECT_TRUE(CrossBranch());
  EXPECT_TRUE(t.ui.modals.empty());
  EXPECT_TRUE(t.ui.dialogs.empty());
  // Only the location was asked: no configuration item, no client.
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{144029}));

  std::string caption, label;
  int width = 0, height = 0;
  std::vector<std::string> inView;
  // The form is only at hand while Verify() is inside the box, so the handler copies what it sees
  // into the locals, which are compared after the call.
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    caption = f.Caption();
    label = th::Text(&f, "lbPassword");
    width = f.Width;
    height = f.Height;
    // inView keeps the order of this list. The controls for the identity card and the client's
    // data have to be absent, as this is the plain password box and not the identity dialog.
    for (const char* name : {"lbJudgeType", "hcmbjudgetype", "hedidno", "lbPassword", "hedPassword", "gbIdCard",
                             "gbClient", "lblCheck_Message", "btnOk", "btnCancel"})
      if (th::Get<TControl>(&f, name).Showing()) inView.push_back(name);
    EXPECT_TRUE(th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled());
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    // A good password closes the box.
    EXPECT_EQ(f.ModalResult(), mrOk);
    return mrNone;
  });
  const TQPassResult r = Verify();
  EXPECT_EQ(caption, "请输资产账号20001的交易密码:  ");
  EXPECT_EQ(label, "交易密码：  ");
  EXPECT_EQ(width, 270);
  EXPECT_EQ(height, 100);
  EXPECT_EQ(inView, (std::vector<std::string>{"lbPassword", "hedPassword", "btnOk", "btnCancel"}));
  // CheckResult is '0' for a verified password, '1' for none verified and '2' for a function that
  // needs none. NoPasswordRight turns '0' only when the operator uses the right to go on without a
  // password.
  EXPECT_EQ(r.CheckResult, '0');
  EXPECT_EQ(r.NoPasswordRight, '1');
  EXPECT_EQ(r.PasswordText, "123456");
  EXPECT_EQ(r.Cancelled, 0);

  const host::Request& check = t.backend.Last(120000);
  EXPECT_EQ(svc::ColumnsOf(check),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 function_id:I menu_id:I "
            "branch_no:I user_id:S18 op_station_name:S20 fund_account:S18 password:S15 password_type:S1");
  // The values are compared as text, numbers included. The password is in the form in which it was
  // typed, as this test writes no shift table.
  const std::map<std::string, std::string> sent = {
      {"op_branch_no", "8"},    {"operator_no", "1001"},   {"user_type", "0"},       {"op_station", "00-16-3E-12-34-56"},
      {"op_entrust_way", "4"},  {"function_id", "120000"}, {"menu_id", "830303"},    {"branch_no", "9"},
      {"user_id", "C020"},      {"op_station_name", ""},   {"fund_account", "20001"}, {"password", "123456"},
      {"password_type", "2"}};
  for (const auto& [column, value] : sent) EXPECT_EQ(check.Str(column), value) << column;
  EXPECT_EQ(check.sysNode, 2);
}

TEST_F(VerifyTest, AFunctionWithoutPasswordNeedsNoBox) {
  const TQPassResult r = Verify(vf::kNoPassword);
  EXPECT_EQ(r.CheckResult, '2');
  EXPECT_EQ(r.NoPasswordRight, '1');
  EXPECT_TRUE(t.ui.modals.empty());
  // Not even the account is located: the kind of password is settled before anything is sent.
  EXPECT_TRUE(t.backend.Requests().empty());
  // The kind was asked for the function, the operator and the window's branch.
  ASSERT_FALSE(t.host->functions.passwordCalls.empty());
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, vf::kNoPassword);
  EXPECT_EQ(t.host->functions.passwordCalls.back().operCode, "1001");
}

TEST_F(VerifyTest, ARefusedPasswordMayGoOnWithTheNoPasswordRight) {
  struct Case {
    const char* what;
    std::string rights;
    int answer;  // to the question; 0: none is asked
    char noPasswordRight;
    bool closed;
  };
  // The letter b in the rights brings up the question; "Z" alone does not. Both answers close the
  // box, but only Yes sets NoPasswordRight to '0'. Without the right the box stays open for
  // another try.
  const Case cases[] = {
      {"the right taken", "Zb", IDYES, '0', true},
      {"the right declined", "Zb", IDNO, '1', true},
      {"no such right", "Z", 0, '1', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The verification state outlives a single Verify() call, so it is reset here. Otherwise one
    // case could be answered with what the case before left.
    ResetQPassState();
    t.ui.Clear();
    t.backend.On(120000, Reply::Fail(-51, "密码错误"));
    t.backend.On(120038, Reply::Rows(RowsOf({"operator_rights"}, {{c.rights}})));
    // Answers are used in the order in which the dialogs appear: the error message first, then the
    // question about the right, if it comes.
    t.ui.Answer(IDOK);  // the back end's error
    if (c.answer) t.ui.Answer(c.answer);
    bool accepted = false;
    int modalResult = mrNone;
    std::string left;
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      accepted = th::Enter(&f, "hedPassword", "999999");
      modalResult = f.ModalResult();
      left = th::Text(&f, "hedPassword");
      // With no right to fall back on the box is still open, and the handler has to close it. That
      // is why this case alone ends with Cancelled 1.
      if (modalResult == mrNone) th::Click(&f, "btnCancel");
      return mrNone;
    });
    const TQPassResult r = Verify();
    EXPECT_EQ(accepted, c.closed);
    EXPECT_EQ(modalResult, c.closed ? mrOk : mrNone);
    EXPECT_EQ(r.CheckResult, '1');
    EXPECT_EQ(r.NoPasswordRight, c.noPasswordRight);
    EXPECT_EQ(r.Cancelled, c.closed ? 0 : 1);
    EXPECT_TRUE(r.PasswordText.empty());
    if (!c.closed) {
      EXPECT_EQ(left, "");  // a refused password is cleared
    }
    // The windows' rule: only the right taken lets the client through.
    EXPECT_EQ(!(r.CheckResult == '1' && r.NoPasswordRight != '0'), c.answer == IDYES);
    const std::vector<std::string> texts = t.ui.Texts();
    // Fatal, because texts[0] is read next.
    ASSERT_GE(texts.size(), 1u);
    EXPECT_NE(texts[0].find("密码错误"), std::string::npos);
    if (c.answer) {
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(t.ui.Last().text, "您有无密码操作权限，要使用吗?");
      EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
      EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtConfirmation);
      EXPECT_EQ(t.ui.Last().buttons, mbYes | mbNo);
    } else {
      EXPECT_EQ(texts.size(), 1u);
    }
    const host::Request& rights = t.backend.Last(120038);
    EXPECT_EQ(svc::ColumnsOf(rights),
              "op_branch_no:I operator_no:S18 user_type:S1 op_password:S10 op_station:S64 op_entrust_way:S1 "
              "function_id:I menu_id:I branch_no:I user_id:S18");
    EXPECT_EQ(rights.Str("user_type"), "0");
    EXPECT_EQ(rights.Str("user_id"), "1001");
    EXPECT_EQ(rights.Str("op_password"), "112233");
  }
}

// Opens the window under menu 142702 and sets up a shift table that would raise each digit by one,
// so that a password sent unshifted is seen to come from the menu and not from missing settings.
struct PlainPasswordMenu : VerifyTest {
  PlainPasswordMenu() : VerifyTest(142702) {
    t.dir.Write("Trade\\Data\\qdtrade20.ini", "[SUB_PASSWORD]\r\nShiftValues=1,1,1,1,1,1,1,1,1,1\r\n");
  }
};

TEST_F(PlainPasswordMenu, SendsThePasswordAsTypedWithoutLocatingTheAccount) {
  std::string caption;
  t.ui.OnModal("TframeQPASS", TypePassword("123456", &caption));
  TQPassResult r;
  VerifyClientPassword(w, vf::kFunction, "C020", "20001", 0, "王五", r);
  EXPECT_EQ(caption, "请输资产账号20001 王五的交易密码:  ");
  EXPECT_EQ(t.backend.Count(144029), 0);
  // Unchanged despite the shift table, and no 144029 was sent to find the account's node.
  EXPECT_EQ(t.backend.Last(120000).Str("password"), "123456");
  EXPECT_EQ(r.CheckResult, '0');
  EXPECT_EQ(r.PasswordText, "123456");
}

TEST_F(VerifyTest, TheUsualCheckSendsThePasswordInTheFormTheAccountsNodeNeeds) {
  t.dir.Write("Trade\\Data\\qdtrade20.ini", "[SUB_PASSWORD]\r\nShiftValues=1,1,1,1,1,1,1,1,1,1\r\n");
  std::string caption;
  t.ui.OnModal("TframeQPASS", TypePassword("123456", &caption));
  TQPassResult r;
  VerifyClientPassword(w, vf::kFunction, "C020", "20001", 0, "王五", r);
  // The text is shown on menu 142702 only.
  EXPECT_EQ(caption, "请输资产账号20001的交易密码:  ");
  EXPECT_EQ(t.backend.Last(144029).Str("account_content"), "20001");
  // Every shift value is 1, so each digit goes up by one and 123456 becomes 234567. PasswordText
  // keeps this sent form, not what was typed.
  EXPECT_EQ(t.backend.Last(120000).Str("password"), "234567");
  EXPECT_EQ(r.PasswordText, "234567");
}

TEST_F(VerifyTest, ThePasswordBoxNamesTheKindAndKeepsAtMostElevenBytes) {
  t.backend.Always(120000, Reply::Empty());
  std::string caption;
  t.ui.OnModal("TframeQPASS", TypePassword("12345678", &caption));
  EXPECT_EQ(Verify(vf::kFundFunction).PasswordText, "12345678");
  EXPECT_EQ(caption, "请输资产账号20001的资金密码:  ");
  // The fund password is sent as type 1, the trade password as type 2.
  EXPECT_EQ(t.backend.Last(120000).Str("password_type"), "1");
  // The edit takes eight characters.
  t.ui.OnModal("TframeQPASS", TypePassword("1234567890123"));
  // Thirteen characters are typed, and the first eight remain.
  EXPECT_EQ(Verify(vf::kFundFunction).PasswordText, "12345678");
}

TEST_F(VerifyTest, CancellingTheBoxLeavesTheClientUnverified) {
  t.ui.OnModal("TframeQPASS", PressCancel);
  const TQPassResult r = Verify();
  // Cancelled tells a cancelled box from one closed by OK with nothing typed. CheckResult is '1'
  // in both cases, so a caller that looks only at Cancelled would miss the second.
  EXPECT_EQ(r.Cancelled, 1);
  EXPECT_EQ(r.CheckResult, '1');
  EXPECT_EQ(r.NoPasswordRight, '1');
  EXPECT_EQ(t.backend.Count(120000), 0);
  // OK without a password closes the box unverified as well.
  t.ui.OnModal("TframeQPASS", [](TCustomForm& f) {
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrOk);
    return mrNone;
  });
  const TQPassResult again = Verify();
  EXPECT_EQ(again.Cancelled, 0);
  EXPECT_EQ(again.CheckResult, '1');
}

// ---- the cross-branch rules

// The identity dialog, verified by the trade password.
int VerifyByPassword(TCustomForm& f) {
  // The kind of verification has to be chosen first: the password edit is disabled until then.
  // Entry 0 is the password check.
  th::Choose(&f, "hcmbjudgetype", 0);
  th::Enter(&f, "hedPassword", "123456");
  th::Click(&f, "btnOk");
  return mrNone;
}

TEST_F(VerifyTest, TheIdentityDialogVerifiesThePasswordForTheNextVerificationOfTheSameKindAndClient) {
  std::vector<std::string> items;
  bool passwordEnabled = true;
  std::vector<std::string> client;
  int modalResult = mrNone;
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    items = th::Get<TQd08ComboBox>(&f, "hcmbjudgetype").Items.Lines();
    // Read before the choice below, to show that the edit starts out disabled.
    passwordEnabled = th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled();
    th::Choose(&f, "hcmbjudgetype", 0);
    EXPECT_TRUE(th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled());
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    // The client's data is read after the password was accepted and before OK closes the dialog.
    for (const char* name : {"lblBranchName", "lblClient_Id", "lblClientName", "lblId_No"})
      client.push_back(th::Text(&f, name));
    EXPECT_TRUE(th::Get<TImage>(&f, "imgClientTmpRead").Visible());
    th::Click(&f, "btnOk");
    modalResult = f.ModalResult();
    return mrNone;
  });
  EXPECT_TRUE(CrossBranch());
  EXPECT_EQ(t.ui.modals, (std::vector<std::string>{"TframeQPASS"}));
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(items, (std::vector<std::string>{"0|密码校验", "1|第二代身份证读卡"}));
  EXPECT_FALSE(passwordEnabled);
  EXPECT_EQ(client, (std::vector<std::string>{"异地营业部", "C020", "王五", vf::kIdNo}));
  EXPECT_EQ(modalResult, mrOk);
  // The menu and the kind are kept with the result, and the client id and fund account beside
  // them. A later Verify() may reuse the result only when all of these agree.
  EXPECT_EQ(QPassResult().MenuId, vf::kMenu);
  EXPECT_EQ(QPassResult().PasswordKind, '2');
  EXPECT_EQ(t.backend.Last(120000).Str("password_type"), "2");

  // The checks of the rules, each as the back end got it.
  const host::Request& zone = t.backend.Last(110103);
  EXPECT_EQ(svc::ColumnsOf(zone),
            "operator_no:S18 op_branch_no:I user_type:S1 op_password:S15 op_station:S255 op_entrust_way:S1 "
            "branch_no:I menu_id:I function_id:I action_in:I");
  // The zone is asked twice, first for the operator's branch 8 and then for the client's branch
  // 20. The order matters to tests that queue two different answers.
  const std::vector<host::Request> zones = t.backend.RequestsOf(110103);
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].Str("branch_no"), "8");
  EXPECT_EQ(zones[1].Str("branch_no"), "20");
  EXPECT_EQ(zone.waitTimeout, 10000);
  // The password check 120000 sends user_type 0 for the same operator, so the two requests do not
  // share this value.
  EXPECT_EQ(zone.Str("user_type"), "1");  // the login type
  EXPECT_EQ(svc::ColumnsOf(t.backend.Last(120150)), svc::ColumnsOf(zone));
  EXPECT_EQ(t.backend.Last(120150).Str("branch_no"), "8");
  EXPECT_EQ(t.backend.Last(120150).Str("menu_id"), "830303");
  const host::Request& rights = t.backend.Last(120038);
  EXPECT_EQ(svc::ColumnsOf(rights),
            "operator_no:S18 op_branch_no:I user_type:S1 op_password:S15 op_station:S255 op_entrust_way:S1 "
            "branch_no:I menu_id:I function_id:I audit_action:S1 user_id:S18");
  EXPECT_EQ(rights.Str("function_id"), "0");
  EXPECT_EQ(rights.Str("branch_no"), "8");
  const host::Request& agreement = t.backend.Last(143322);
  EXPECT_EQ(svc::ColumnsOf(agreement),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S255 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I audit_action:S1 client_id:S18");
  EXPECT_EQ(agreement.Str("client_id"), "C020");
  EXPECT_EQ(agreement.Str("function_id"), "143322");
  EXPECT_EQ(agreement.waitTimeout, 5000);
  EXPECT_EQ(t.backend.Last(144032).Str("fund_account"), "20001");

  // The same menu, kind and client: nothing is asked again.
  const std::size_t checks = t.backend.Count(120000);
  TQPassResult r = Verify();
  EXPECT_EQ(t.ui.modals.size(), 1u);
  EXPECT_EQ(t.backend.Count(120000), checks);
  EXPECT_EQ(r.CheckResult, '0');
  EXPECT_EQ(r.PasswordText, "123456");

  // Another kind opens the password box.
  std::string caption;
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    caption = f.Caption();
    return PressCancel(f);
  });
  // Asking for the fund password does more than miss the kept trade password: it resets the kept
  // result, even though the box is then cancelled.
  r = Verify(vf::kFundFunction);
  EXPECT_EQ(caption, "请输资产账号20001的资金密码:  ");
  EXPECT_EQ(r.CheckResult, '1');
  EXPECT_TRUE(r.PasswordText.empty());
  // What the dialog verified is gone with that reset: the trade password is asked again.
  t.ui.OnModal("TframeQPASS", PressCancel);
  r = Verify();
  // The identity dialog, the cancelled fund box and now the trade box make three.
  EXPECT_EQ(t.ui.modals.size(), 3u);
  EXPECT_EQ(r.CheckResult, '1');
}

TEST_F(VerifyTest, AVerificationIsNeverHandedToAnotherClient) {
  t.ui.OnModal("TframeQPASS", VerifyByPassword);
  ASSERT_TRUE(CrossBranch());
  ASSERT_EQ(QPassResult().PasswordKind, '2');

  struct Case {
    const char* what;
    std::string clientId, fundAccount;
  };
  // The first case changes both client and account, the second only the account. A match of the
  // client id alone is therefore not enough to reuse a verification.
  for (const Case& c : {Case{"another client", "C021", "20002"}, Case{"another fund account", "C020", "20009"}}) {
    SCOPED_TRACE(c.what);
    const std::size_t shown = t.ui.modals.size();
    std::string caption;
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      caption = f.Caption();
      return PressCancel(f);
    });
    const TQPassResult r = Verify(vf::kFunction, c.fundAccount, c.clientId);
    // Exactly one more box: the kept result was not used.
    EXPECT_EQ(t.ui.modals.size(), shown + 1);
    EXPECT_EQ(caption, "请输资产账号" + c.fundAccount + "的交易密码:  ");
    EXPECT_EQ(r.CheckResult, '1');
    EXPECT_TRUE(r.PasswordText.empty());
    // Start again with the client the dialog verified.
    ResetQPassState();
    t.ui.OnModal("TframeQPASS", VerifyByPassword);
    ASSERT_TRUE(CrossBranch());
  }

  // A new verification forgets the earlier client's password at once.
  client.branch = 9;
  Answer(client);
  // Passes as the operator's own branch and shows no dialog, so nothing new is verified. The
  // password kept from the dialog must be gone all the same, and a blank kind marks that none is
  // held.
  ASSERT_TRUE(CrossBranch());
  EXPECT_TRUE(QPassResult().PasswordText.empty());
  EXPECT_EQ(QPassResult().PasswordKind, ' ');
}

TEST_F(VerifyTest, AFunctionWithoutPasswordIsNeverRefusedOverAnEarlierFailure) {
  // A failed check of the menu's dialog, as a password box leaves it.
  TQPassResult& kept = QPassResult();
  // Built by hand for the menu, client and account that Verify() uses by default, so that the
  // earlier '1' lies ready to be taken over. The function without a password has to answer '2'
  // regardless.
  kept.MenuId = vf::kMenu;
  kept.PasswordKind = '0';
  kept.CheckResult = '1';
  kept.NoPasswordRight = '1';
  QPassState().CheckedClientId = "C020";
  QPassState().CheckedFundAccount = "20001";
  const TQPassResult r = Verify(vf::kNoPassword);
  EXPECT_EQ(r.CheckResult, '2');
}

TEST_F(VerifyTest, EveryRuleRefusesWithItsMessage) {
  // Each setup spoils one answer or file, and shown lists every text expected, in order. An empty
  // list means a refusal without a message.
  struct Case {
    const char* what;
    std::function<void()> setup;
    int functionId;
    std::vector<std::string> shown;
  };
  // Each function ends with "\n\r", the last one too, so the message ends with a line break as
  // well.
  const std::string functions = "250201:基金分拆\n\r250202:查询\n\r";
  const Case cases[] = {
      {"a function not allowed across branches", [] {}, vf::kOwnBranchOnly,
       {"该业务[function_id:250217]不允许全务台！"}},
      {"functions of the menu not enabled",
       [&] {
         t.backend.On(120150, Reply::Rows(RowsOf({"function_id", "function_name"},
                                                 {{250201, "基金分拆"}, {250202, "查询"}})));
       },
       vf::kFunction, {"该菜单下存在未启用全务台的功能:\n\r" + functions}},
      {"another zone",
       [&] {
         // Two queued answers: zone 1 for the operator's branch, then zone 2 for the client's.
         t.backend.On(110103, Reply::Rows(RowsOf({"branch_zone"}, {{1}})))
             .On(110103, Reply::Rows(RowsOf({"branch_zone"}, {{2}})));
       },
       vf::kFunction, {"客户与操作员所属营业部不在一个区域，不允许全务台！"}},
      {"agreement not signed, the operator stops",
       [&] {
         // Neither "x" nor " a" counts as the signed agreement, so having rows is not enough and
         // the operator is asked.
         t.backend.On(143322, Reply::Rows(RowsOf({"agree_type"}, {{"x"}, {" a"}})));
         t.ui.Answer(IDNO);
       },
       vf::kFunction,
       {"该客户未签署《全务台业务约定书》，是否继续操作？", "未启用通办密码框校验，不允许通办！"}},
      {"no settings file", [&] { sys::DeleteFile(t.dir.File("Data\\qdtrade20.ini")); }, vf::kFunction,
       {"未启用通办密码框校验，不允许通办！"}},
      {"no counter-service right",
       [&] { t.backend.Always(120038, Reply::Rows(RowsOf({"operator_rights"}, {{"ab"}}))); }, vf::kFunction,
       {"该操作员没有全务台权限！"}},
      {"the account record fails", [&] { t.backend.On(144032, Reply::Fail(-7, "账户不存在")); }, vf::kFunction,
       {"错  误  号:-7\n\r错误信息:账户不存在"}},
      {"a barred client",
       [&] {
         // The letter Z among the restrictions bars the client, wherever it stands in the text. In
         // the operator's rights the same letter is what grants the counter service.
         t.backend.Always(144032, Reply::Rows(RowsOf({"client_id", "branch_no", "restriction"}, {{"C020", 20, "aZ"}})));
       },
       vf::kFunction, {"该客户禁止全务台！"}},
      {"no image cache", [&] { InstallImageModule(""); }, vf::kFunction, {}},
      {"the client cannot be loaded", [&] { t.backend.On(143011, Reply::Fail(-3, "无此客户")); }, vf::kFunction,
       {"客户信息获取失败！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetQPassState();
    t.ui.Clear();
    t.backend.Clear();
    // The settings file and the image module are put back for every case, because some cases
    // delete or replace them.
    t.dir.Write("Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\nCLIENT_TRANSBRANCH_AGREEMENT_SIGNED=1\r\n");
    InstallImageModule("cache=K020\n");
    Answer(client);
    // Runs last, so that the defaults set up above do not undo what the case changes.
    c.setup();
    EXPECT_FALSE(CrossBranch(c.functionId));
    EXPECT_TRUE(t.ui.modals.empty());
    EXPECT_EQ(t.ui.Texts(), c.shown);
    EXPECT_EQ(QPassResult().CheckResult, '1');
    // The check for dialogs has to come first: for a case that shows nothing, back() would be
    // called on an empty list. Back-end errors are left out because the caption and icon below
    // belong to the rules' own messages.
    if (!t.ui.dialogs.empty() && c.shown.back().find("错  误") == std::string::npos) {
      EXPECT_EQ(t.ui.Last().caption, "警告");
      EXPECT_EQ(t.ui.Last().flags, MB_ICONEXCLAMATION);
    }
  }
  // The agreement question, and the default of its No button.
  ResetQPassState();
  t.ui.Clear();
  // No agreement row at all also leads to the question. No answer is queued for it here, and the
  // check ends in a refusal, so two dialogs are shown: the question and the refusal.
  t.backend.On(143322, Reply::Empty());
  EXPECT_FALSE(CrossBranch());
  ASSERT_EQ(t.ui.dialogs.size(), 2u);
  EXPECT_EQ(t.ui.dialogs[0].caption, "提示!");
  EXPECT_EQ(t.ui.dialogs[0].flags, MB_YESNO | MB_DEFBUTTON2);
  // Yes goes on to the dialog.
  ResetQPassState();
  t.backend.On(143322, Reply::Empty());
  t.ui.Answer(IDYES).OnModal("TframeQPASS", VerifyByPassword);
  EXPECT_TRUE(CrossBranch());
}

TEST_F(VerifyTest, AZoneThatCannotBeAskedIsNoZoneInCommon) {
  struct Case {
    const char* what;
    Reply own, clients;
    bool allowed;
  };
  // A failed request differs from an answer without rows. Two empty answers count as the same
  // zone, two failures do not. In the second case the operator's zone is 0, so a failure taken for
  // zone 0 would wrongly pass.
  const Case cases[] = {
      {"both fail", Reply::Fail(-1, "x"), Reply::Fail(-1, "x"), false},
      {"the client's fails", Reply::Rows(RowsOf({"branch_zone"}, {{0}})), Reply::Fail(-1, "x"), false},
      {"neither has a row", Reply::Empty(), Reply::Empty(), true},
      {"the same zone", Reply::Rows(RowsOf({"branch_zone"}, {{3}})), Reply::Rows(RowsOf({"branch_zone"}, {{3}})), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetQPassState();
    t.ui.Clear();
    // Used in the order in which the zones are asked: the operator's first, then the client's.
    t.backend.On(110103, c.own).On(110103, c.clients);
    if (c.allowed) t.ui.OnModal("TframeQPASS", VerifyByPassword);
    EXPECT_EQ(CrossBranch(), c.allowed);
    const std::vector<std::string> texts = t.ui.Texts();
    // Searched for among all the texts, because a failed request may show an error of its own
    // before the refusal.
    const bool refused = std::find(texts.begin(), texts.end(),
                                   "客户与操作员所属营业部不在一个区域，不允许全务台！") != texts.end();
    EXPECT_EQ(refused, !c.allowed);
  }
}

TEST_F(VerifyTest, TheCounterServiceNameFollowsItem1400) {
  Configs({{1400, "通办柜台"}});
  EXPECT_FALSE(CrossBranch(vf::kOwnBranchOnly));
  // Each comparison expects a single text although several refusals follow one another, so Shown()
  // has to give only what appeared since it was last called.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该业务[function_id:250217]不允许通办柜台！"}));
  // Read once: the name stays when the item changes.
  Configs({{1400, "别名"}});
  EXPECT_FALSE(CrossBranch(vf::kOwnBranchOnly));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该业务[function_id:250217]不允许通办柜台！"}));
  // A blank item is the default name.
  ResetQPassState();
  Configs({{1400, "  "}});
  EXPECT_FALSE(CrossBranch(vf::kOwnBranchOnly));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该业务[function_id:250217]不允许全务台！"}));
}

TEST_F(VerifyTest, TheItemsAreReadOnceAndAFailedReadIsAskedAgain) {
  // 1403 cannot be read: this check takes its default, the next one asks again.
  t.backend.Compute(110006, [](const host::Request& r) {
    if (r.Str("config_no") == "1403") return Reply::Fail(-9, "读配置失败");
    return Reply::Empty();
  });
  t.ui.Answer(IDOK);
  char idCardRequired = ' ';
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    idCardRequired = Dialog(f).IdCardRequired;
    return PressCancel(f);
  });
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(idCardRequired, '0');
  std::vector<int> asked = svc::ConfigsAsked(t.backend);
  // Only the first three are compared, as further items may be asked later on. The failed 1403
  // does not stop the check, which goes on to the dialog.
  EXPECT_EQ(std::vector<int>(asked.begin(), asked.begin() + 3), (std::vector<int>{1400, 1402, 1403}));

  Configs({{1403, "1"}});
  // Clears the requests recorded so far, so that front() below is the first item asked by the new
  // check. The value of 1403 set just before is expected to survive this and Answer().
  t.backend.Clear();
  Answer(client);
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    idCardRequired = Dialog(f).IdCardRequired;
    return PressCancel(f);
  });
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(idCardRequired, '1');
  asked = svc::ConfigsAsked(t.backend);
  EXPECT_EQ(asked.front(), 1403);  // 1400 and 1402 were kept
  // Now all three are kept.
  t.backend.Clear();
  Answer(client);
  t.ui.OnModal("TframeQPASS", PressCancel);
  EXPECT_FALSE(CrossBranch());
  asked = svc::ConfigsAsked(t.backend);
  // Counted over all the requests, since other items may still be asked in this check.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), 1403), 0);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), 1400), 0);
}

TEST_F(VerifyTest, WithItem1402OnlyTheCounterServiceRightDecides) {
  Configs({{1402, "1"}, {1400, "通办"}});
  t.backend.On(120038, Reply::Rows(RowsOf({"operator_rights"}, {{"Z"}})));
  // No dialog is shown and the client is not loaded (143011): with this item set, the right Z
  // settles the matter.
  EXPECT_TRUE(CrossBranch());
  EXPECT_TRUE(t.ui.modals.empty());
  EXPECT_EQ(t.backend.Count(143011), 0);
  EXPECT_EQ(t.backend.Last(120038).waitTimeout, 10000);
  EXPECT_EQ(t.backend.Last(120038).sysNode, 2);
  // The rights are kept: no second request.
  EXPECT_TRUE(CrossBranch());
  EXPECT_EQ(t.backend.Count(120038), 1);

  // An answer without rows is kept as no right at all.
  ResetQPassState();
  t.ui.Clear();
  // The column is there but no row. The next check has to refuse without asking again, so the
  // count goes from 1 to 2 and not to 3.
  t.backend.On(120038, Reply::Rows(RowsOf({"operator_rights"}, {})));
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该操作员没有通办权限！"}));
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(t.backend.Count(120038), 2);

  // A failed request is asked again.
  ResetQPassState();
  // Only one failure is queued. The second check asks again and gets the usual answer, so the
  // count goes from 2 to 4. A failure is not kept, unlike an empty answer.
  t.backend.On(120038, Reply::Fail(-4, "柜员不存在"));
  t.ui.Answer(IDOK);
  EXPECT_FALSE(CrossBranch());
  EXPECT_TRUE(CrossBranch());
  EXPECT_EQ(t.backend.Count(120038), 4);
}

TEST_F(VerifyTest, TheAccountComesFromTheWindowsEditAndFund) {
  auto* edit = new TQd08IDEdit(w);
  TFund fund(w);
  // A located fund account: no second location.
  ASSERT_TRUE(fund.LocateAccount('1', "1", " ", "20001", true));
  // The direct location above has already sent a request, so the check is measured against this
  // count and not against zero.
  const int located = t.backend.Count(144029);
  edit->SetInputKind(0);
  t.ui.OnModal("TframeQPASS", PressCancel);
  // The account argument is blank, which makes the check take the account from the edit and the
  // fund.
  EXPECT_FALSE(CheckCrossBranchBusiness(w, edit, vf::kFunction, &fund, " ", 0));
  EXPECT_EQ(t.backend.Count(144029), located);
  EXPECT_EQ(QPassState().CheckedFundAccount, "20001");

  // A client id: the account the edit settled on is located again.
  ResetQPassState();
  edit->SetInputKind(5);
  edit->ExchangeType = "1";
  rt::TStringList accounts;
  accounts.Add("20001");
  accounts.Add("20003");
  edit->SetSubAccounts(accounts);
  // The index starts at 0, so 1 chooses 20003. The fund still holds 20001, and the request below
  // shows that the edit's choice wins.
  edit->ChooseSubAccount(1);
  t.ui.OnModal("TframeQPASS", PressCancel);
  EXPECT_FALSE(CheckCrossBranchBusiness(w, edit, vf::kFunction, &fund, " ", 0));
  EXPECT_EQ(t.backend.Last(144029).Str("account_content"), "20003");
  EXPECT_EQ(t.backend.Last(144029).Str("input_content"), "1");

  // Without account the check stops before asking anything.
  ResetQPassState();
  t.backend.Clear();
  Answer(client);
  // Blank text, no edit and no fund leave no source for an account.
  EXPECT_FALSE(CheckCrossBranchBusiness(w, nullptr, vf::kFunction, nullptr, "  ", 0));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"未取到客户资产账号，不允许操作！"}));
  EXPECT_TRUE(t.backend.Requests().empty());
  // A branch given is taken as the client's.
  EXPECT_TRUE(CheckCrossBranchBusiness(w, nullptr, vf::kFunction, nullptr, "20001", 12));
  EXPECT_TRUE(t.backend.Requests().empty());
}

TEST_F(VerifyTest, ThePasswordKindOfTheDialog) {
  struct Case {
    const char* what;
    std::string item1403;
    int functionId;
    std::string label;
    bool functionNeedsPassword;
  };
  // The dialog needs some password to ask for. It falls back to the trade password when the
  // function has none and when item 1403 demands identity cards. FunctionNeedsPassword still
  // records what the function itself needs, so it is false only in the second case.
  const Case cases[] = {
      {"the function's own kind", "0", vf::kFundFunction, "资金密码：  ", true},
      {"no password of its own: the trade password", "0", vf::kNoPassword, "交易密码：  ", false},
      {"identity cards required: the trade password", "1", vf::kFundFunction, "交易密码：  ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Item 1403 is kept once read, so without the reset a later case would run with the value of
    // an earlier one.
    ResetQPassState();
    Configs({{1403, c.item1403}});
    std::string label;
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      label = th::Text(&f, "lbPassword");
      return PressCancel(f);
    });
    EXPECT_FALSE(CrossBranch(c.functionId));
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(QPassState().FunctionNeedsPassword, c.functionNeedsPassword);
  }
}

TEST_F(VerifyTest, CheckCardAccountCompletesAnAccountReadFromAnIdentityCard) {
  auto* edit = new TQd08IDEdit(w);
  TFund fund(w);
  fund.FundAccount = "20001";
  fund.AccountInfo.client_id = "C020";
  // With input kind 0 the account did not come from an identity card. There is nothing to
  // complete, and the check succeeds without a request.
  edit->SetInputKind(0);
  EXPECT_TRUE(CheckCardAccount(w, edit, &fund));
  EXPECT_TRUE(t.backend.Requests().empty());

  edit->SetInputKind(6);
  edit->CardData.IdNo = vf::kIdNo;
  edit->CardData.Name = "王五";
  t.backend.Always(143014, Reply::Rows(RowsOf({"fund_account"}, {{"20001"}, {"20003"}})));
  EXPECT_TRUE(CheckCardAccount(w, edit, &fund));
  // The order is part of the rule: 143053, then the account record 144032, then the client's
  // accounts 143014. Each step is sent only if the one before succeeded.
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{143053, 144032, 143014}));
  EXPECT_EQ(t.backend.Last(143053).Str("client_id"), "C020");
  EXPECT_EQ(t.backend.Last(143014).Str("client_id"), "C020");
  // Both accounts of the last answer end up in the edit, to choose from.
  EXPECT_EQ(edit->SubAccounts().Count(), 2);

  // The first failure stops it.
  t.backend.Clear();
  t.backend.On(143053, Reply::Fail(-6, "登记失败"));
  EXPECT_FALSE(CheckCardAccount(w, edit, &fund));
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{143053}));
  t.backend.Clear();
  // The first step runs again and succeeds. The failure of the second keeps 143014 from being
  // sent.
  t.backend.On(144032, Reply::Fail(-6, "无此账户"));
  EXPECT_FALSE(CheckCardAccount(w, edit, &fund));
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{143053, 144032}));
}

// Opens the window under menu 140216, which the check treats as a password menu.
struct PasswordMenu : VerifyTest {
  PasswordMenu() : VerifyTest(140216) {}
};

TEST_F(PasswordMenu, AnIndividualWithoutIdentityCardIsRefusedFirst) {
  client.idKind = "1";
  Answer(client);
  // This function would be refused by a rule of its own, with another message. Getting the
  // identity card message alone shows that this rule is applied before that one.
  EXPECT_FALSE(CrossBranch(vf::kOwnBranchOnly));
  EXPECT_TRUE(t.ui.modals.empty());
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "个人户非身份证开户，密码类菜单不允许全务台！");
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, MB_ICONASTERISK);
  // The check for functions of the menu that are not enabled was never reached.
  EXPECT_EQ(t.backend.Count(120150), 0);
}

}  // namespace
