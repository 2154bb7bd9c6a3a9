// The account flow of the three ETF windows, as each of them runs it: the
// functions they check the client for, what they show and refuse, what goes
// into their order; and one creation from the account to the voucher.
#include "../services/verify_fixture.h"
#include "account_fixture.h"
#include "etf_fixture.h"
#include "fundbiz/RiMo_ETFCz.h"
#include "fundbiz/RiMo_ETFSh.h"

namespace {

using af::Reply;
using af::RowsOf;

// ---- the functions of the cross-branch check and the password

// None of the three functions may be done across branches: the refusal names
// the function the window checked.
host::HostProfile OwnBranchOnly() {
  host::HostProfile p = vf::Profile();
  for (auto& f : p.functions)
    if (f.item.FunctionId >= 250215 && f.item.FunctionId <= 250217) f.item.Flags = "00";
  return p;
}

struct EtfCrossBranchTest : vf::VerifyTest {
  EtfCrossBranchTest() : VerifyTest(vf::kMenu, OwnBranchOnly()) {}
  template <typename Window>
  std::vector<std::string> Refusal(int menu) {
    auto* window = t.Open<Window>(menu);
    Shown();
    EXPECT_FALSE(th::Enter(window, "sedAccount", "20001"));
    return Shown();
  }
};

TEST_F(EtfCrossBranchTest, EachWindowChecksTheClientForItsOwnFunction) {
  EXPECT_EQ(Refusal<TfrmRiMo_ETFSg>(kEtfCreationMenu),
            (std::vector<std::string>{"该业务[function_id:250215]不允许全务台！"}));
  EXPECT_EQ(Refusal<TfrmRiMo_ETFSg>(kEtfRedemptionMenu),
            (std::vector<std::string>{"该业务[function_id:250215]不允许全务台！"}));
  EXPECT_EQ(Refusal<TfrmRiMo_ETFSh>(kEtfCreationMenu),
            (std::vector<std::string>{"该业务[function_id:250216]不允许全务台！"}));
  EXPECT_EQ(Refusal<TfrmRiMo_ETFCz>(300714), (std::vector<std::string>{"该业务[function_id:250217]不允许全务台！"}));
}

// ---- the creation window

struct EtfClientTest : etf::EtfWindowTest<TfrmRiMo_ETFSg> {
  explicit EtfClientTest(int menuId = kEtfCreationMenu) : EtfWindowTest(menuId) {
    ResetQPassState();
    t.host->dictionary.Add("client_group", "1", "普通客户");
    t.host->dictionary.Add("fundacct_status", "1", "冻结");
    af::AnswerClient(t.backend, client);
  }
  ~EtfClientTest() override { ResetQPassState(); }
  bool EnterClient(const std::string& account = "10001", int kind = 0) {
    w->sedAccount->SetInputKind(kind);
    return th::Enter(w, "sedAccount", account);
  }
  af::Client client;
};

struct EtfRedemptionClientTest : EtfClientTest {
  EtfRedemptionClientTest() : EtfClientTest(kEtfRedemptionMenu) {}
};

TEST_F(EtfClientTest, OneCreationFromTheAccountToTheVoucher) {
  t.host->functions.Add(TFunctionItem{250215, "ETF申购", "01"}, '1');
  t.backend.Always(120000, Reply::Empty());
  t.ui.OnModal("TframeQPASS", af::TypePassword("246810"));
  ASSERT_TRUE(EnterClient());
  EXPECT_FALSE(w->Idle);
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250215);
  EXPECT_EQ(w->PassResult.PasswordText, "246810");
  EXPECT_EQ(Caption("lbClientName"), "张三");
  EXPECT_EQ(Caption("lbIdType"), "身份证");
  EXPECT_EQ(Caption("lbIdNo"), "110101199001011234");
  EXPECT_EQ(Caption("lbCustomGroup"), "普通客户");
  // The account record is read for a fund account too.
  EXPECT_EQ(t.backend.Count(144032), 2);
  const TEntrust& e = *w->Entrust;
  EXPECT_EQ(e.BranchNo, 8);
  EXPECT_EQ(e.FundAccount, "10001");
  EXPECT_EQ(e.Password, "246810");
  EXPECT_EQ(e.ClientId, "C001");
  EXPECT_EQ(e.ClientName, "张三");
  EXPECT_EQ(e.IdNo, "110101199001011234");
  EXPECT_EQ(e.LocatedStockAccount, "10001");
  EXPECT_EQ(e.QueryMode, '\0');

  const std::string voucher = VoucherToFile();
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(t.backend.Last(201044).Str("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(250109).Str("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(250109).sysNode, 3);
  ASSERT_TRUE(EnterBaskets("3"));
  t.backend.On(250215, Reply::Rows(RowsOf({"entrust_no"}, {{42}})));
  th::Click(w, "btnOK");
  const host::Request& r = t.backend.Last(250215);
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("password"), "246810");
  EXPECT_EQ(r.Str("entrust_amount"), "3000");
  EXPECT_EQ(r.Str("id_no"), "110101199001011234");
  EXPECT_EQ(r.sysNode, 3);
  EXPECT_EQ(t.ui.Texts().back(), "委托成功！\r您的委托号： 42");
  EXPECT_NE(FileText(voucher).find("42|159901|1000"), std::string::npos) << FileText(voucher);
}

TEST_F(EtfRedemptionClientTest, ThePasswordIsThatOfTheMenusFunction) {
  ASSERT_TRUE(EnterClient());
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250216);
}

TEST_F(EtfClientTest, ATypedStockAccountIsTheOrdersAccount) {
  client.contentType = "2";
  client.accountContent = "0123456789";
  af::AnswerClient(t.backend, client);
  ASSERT_TRUE(EnterClient("0123456789", 1));
  const TEntrust& e = *w->Entrust;
  EXPECT_EQ(e.ExchangeType, '2');
  EXPECT_EQ(e.QueryStockAccount, "0123456789");
  EXPECT_EQ(e.QueryMode, '5');
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(t.backend.Last(250002).Str("stock_account"), "0123456789");
}

TEST_F(EtfClientTest, StatusesAndCreditAccountsAreRefusedOnceTheClientIsShown) {
  struct Case {
    const char* what;
    std::function<void(af::Client&)> change;
    std::string shown, caption;
    int flags;
  } cases[] = {
      {"client status", [](af::Client& c) { c.clientStatus = "1"; }, "该客户客户号状态为  冻结!!", "警告", 48},
      {"account status", [](af::Client& c) { c.accountStatus = "1"; }, "该客户资金账号状态为  冻结!!", "警告", 48},
      {"credit account", [](af::Client& c) { c.assetProp = "7"; }, "信用账户不允许做盘后ETF申赎业务", "提示", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.ui.Clear();
    af::Client refused;
    c.change(refused);
    af::AnswerClient(t.backend, refused);
    EXPECT_FALSE(EnterClient());
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{c.shown}));
    EXPECT_EQ(t.ui.Last().caption, c.caption);
    EXPECT_EQ(t.ui.Last().flags, c.flags);
    EXPECT_EQ(Caption("lbClientName"), "张三");
  }
}

// Another account, accepted or refused, withdraws the code, the number of
// baskets and the client of the order before it: nothing of them goes out.
// The number stays shown, as the account flow leaves it; it is of no code
// accepted now.
TEST_F(EtfClientTest, AnotherAccountWithdrawsTheOrderBeforeIt) {
  t.host->dictionary.Add("fundacct_status", "1", "冻结");
  struct Case {
    const char* what;
    std::function<void(af::Client&)> second;
    bool accepted;
  } cases[] = {
      {"another client accepted", [](af::Client& c) { c.fundAccount = "10002"; c.clientId = "C002"; }, true},
      {"another client refused at the status", [](af::Client& c) { c.accountStatus = "1"; }, false},
      {"another client refused as a credit account", [](af::Client& c) { c.assetProp = "7"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    af::AnswerClient(t.backend, client);
    ASSERT_TRUE(EnterClient());
    ASSERT_TRUE(EnterCode());
    ASSERT_TRUE(EnterBaskets("3"));
    ASSERT_TRUE(OkEnabled());
    af::Client second;
    c.second(second);
    af::AnswerClient(t.backend, second);
    EXPECT_EQ(EnterClient(second.fundAccount), c.accepted);
    EXPECT_EQ(th::Text(w, "hedEntrustNum"), "3");
    EXPECT_FALSE(w->CodeAccepted());
    EXPECT_FALSE(w->NumberAccepted());
    EXPECT_EQ(w->Entrust->FundAccount, c.accepted ? second.fundAccount : "");
    th::Click(w, "btnOK");
    EXPECT_EQ(Orders(), 0);
    // The number typed again is of no code accepted for this account.
    EXPECT_FALSE(EnterBaskets("3"));
    ForceOk();
    EXPECT_EQ(Orders(), 0);
  }
}

TEST_F(EtfClientTest, CancelAfterAnAccountWasTypedOnlyClearsTheWindow) {
  ASSERT_TRUE(EnterClient());
  th::Click(w, "btnCancel");
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_EQ(Caption("lbClientName"), "");
  EXPECT_TRUE(w->Idle);
  EXPECT_EQ(t.Layout(menu)->FormCount(), 1);
}

// ---- the reversal window

struct EtfReversalClientTest : ::testing::Test {
  EtfReversalClientTest() {
    ResetQPassState();
    FreeVoucherObjects();
    af::AnswerClient(t.backend, client);
    af::NoPassword(t, 250217);
    w = t.Open<TfrmRiMo_ETFCz>(300714);
    t.backend.Always(250218, Reply::Rows(RowsOf({"init_date", "entrust_no", "exchange_type", "stock_code",
                                                 "business_flag", "clear_flag", "ta_serialno"},
                                                {{20261225, 31, "2", "159901", 82, "0", "TA31"}})));
  }
  ~EtfReversalClientTest() override {
    ResetQPassState();
    FreeVoucherObjects();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const TDialogRequest& d : t.ui.dialogs)
      out.push_back(d.text + (d.kind == TDialogRequest::Kind::MessageDlg && d.dlgType == TMsgDlgType::mtInformation
                                  ? "|information"
                                  : "|other"));
    t.ui.dialogs.clear();
    return out;
  }
  std::string Caption(const std::string& label) { return th::Get<TLabel>(w, label).Caption(); }

  th::TestHost t;
  af::Client client;
  TfrmRiMo_ETFCz* w = nullptr;
};

TEST_F(EtfReversalClientTest, AnAcceptedClientShowsItsRecordsAndStockAccounts) {
  ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(w->CurrentFundAccount, "10001");
  EXPECT_EQ(Caption("lbFundaccount"), "10001");
  EXPECT_EQ(Caption("lbCustName"), "张三");
  EXPECT_EQ(Caption("lbIDKind"), "身份证");
  EXPECT_EQ(w->Entrust->ClientId, "C001");
  EXPECT_EQ(th::Get<TQd08ComboBox>(w, "hcbStkAcco").Items.Count(), 2);
  EXPECT_EQ(t.backend.Last(150050).Str("stock_account"), "");
  EXPECT_EQ(t.backend.Last(150050).Str("exchange_type"), "2");
  EXPECT_EQ(t.backend.Last(250218).Str("fund_account"), "10001");
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "31");

  // Without stock accounts the client is refused, and its records listed all
  // the same.
  client.stockAccounts.clear();
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该资产账户下不存证券账户!|information"}));
  EXPECT_EQ(t.backend.Count(250218), 2);
}

TEST_F(EtfReversalClientTest, StatusRefusalsAreInformationAndListNothing) {
  t.host->dictionary.Add("fundacct_status", "1", "冻结");
  client.accountStatus = "1";
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该客户资产账号状态为  冻结!!|information"}));
  EXPECT_EQ(Caption("lbCustName"), "张三");
  EXPECT_EQ(t.backend.Count(250218), 0);
}

// A second client refused at the status, the password or the client step:
// the first client's records are gone and OK reverses nothing for anybody
// (the refused account keeps the focus; the click ends there).
TEST_F(EtfReversalClientTest, ARefusedSecondClientHasNoRecordsToReverse) {
  t.host->dictionary.Add("fundacct_status", "1", "冻结");
  struct Case {
    const char* what;
    std::function<void(EtfReversalClientTest&)> refuse;
  } cases[] = {
      {"status",
       [](EtfReversalClientTest& x) {
         af::Client c = x.client;
         c.accountStatus = "1";
         af::AnswerClient(x.t.backend, c);
       }},
      {"password",
       [](EtfReversalClientTest& x) {
         x.t.host->functions.Add(TFunctionItem{250217, "ETF冲账", "01"}, '1');
         x.t.ui.OnModal("TframeQPASS", af::CancelPassword);
       }},
      {"client", [](EtfReversalClientTest& x) { x.t.backend.Always(143011, Reply::Fail(-1, "客户不存在")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    af::AnswerClient(t.backend, client);
    af::NoPassword(t, 250217);
    ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
    ASSERT_EQ(th::Get<TQd08ListBox>(w, "hlbDeputy").Items.Count(), 1);
    c.refuse(*this);
    EXPECT_FALSE(th::Enter(w, "sedAccount", "10001"));
    EXPECT_FALSE(w->AccountAccepted());
    EXPECT_EQ(th::Get<TQd08ListBox>(w, "hlbDeputy").Items.Count(), 0);
    EXPECT_EQ(w->Orders().Count(), 0);
    t.ui.Clear();
    th::Click(w, "btnOK");
    EXPECT_EQ(t.backend.Count(250217), 0);
    EXPECT_TRUE(t.ui.Texts().empty());
    EXPECT_TRUE(w->sedAccount->Focused());
    // A code typed now lists nobody's records.
    const int queries = t.backend.Count(250218);
    th::Enter(w, "hedStockCode", "159901");
    EXPECT_EQ(t.backend.Count(250218), queries);
    EXPECT_EQ(w->Orders().Count(), 0);
  }
}

// After Cancel the client is nobody's: a code lists none of his records, and
// OK confirms the account Cancel emptied as leaving it would (every client,
// the code reset by the account's validation): nothing is listed, nothing
// reversed, nothing of him kept.
TEST_F(EtfReversalClientTest, CancelWithAnAccountForgetsTheClient) {
  ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
  th::Click(w, "btnCancel");
  EXPECT_FALSE(w->AccountAccepted());
  const int queries = t.backend.Count(250218);
  th::Enter(w, "hedStockCode", "159901");
  EXPECT_EQ(t.backend.Count(250218), queries);
  EXPECT_EQ(th::Get<TQd08ListBox>(w, "hlbDeputy").Items.Count(), 0);
  t.ui.Clear();
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Count(250218), queries);
  EXPECT_EQ(t.backend.Count(250217), 0);
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"当前没有撤单记录被选中!"}));
  EXPECT_EQ(w->CurrentFundAccount, " ");
  EXPECT_EQ(w->Entrust->ClientId, "");
}

TEST_F(EtfReversalClientTest, AnEmptyAccountServesNoClient) {
  ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
  ASSERT_TRUE(th::Enter(w, "sedAccount", ""));
  EXPECT_EQ(w->CurrentFundAccount, " ");
  EXPECT_EQ(t.backend.Count(250218), 1);  // nothing listed by itself
  // Nothing of the client before stays on screen or in the order.
  EXPECT_EQ(Caption("lbCustName"), "");
  EXPECT_EQ(w->Entrust->ClientId, "");

  ASSERT_TRUE(th::Enter(w, "hedStockCode", "159902"));
  EXPECT_EQ(t.backend.Last(250218).Str("fund_account"), " ");
  t.backend.On(250217, Reply::Rows(RowsOf({"entrust_no"}, {{90}})));
  th::Click(w, "btnOK");
  EXPECT_EQ(t.backend.Last(250217).Str("fund_account"), " ");
  EXPECT_EQ(t.backend.Last(250217).Str("id_no"), "");
  EXPECT_EQ(w->Entrust->ClientName, "");
}

}  // namespace
