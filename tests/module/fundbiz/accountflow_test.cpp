// The account flow the after-hours windows share, on a window with nothing but
// an account edit, an exchange-type combo and a stock-account combo.
#include "fundbiz/accountflow.h"

#include <gtest/gtest.h>

#include <memory>

#include "../services/verify_fixture.h"
#include "account_fixture.h"
#include "forms/layout.h"
#include "frame/resources.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"

namespace {

using af::Reply;
using af::RowsOf;

// One number serves both the cross-branch check and the password check, so a test drops the
// password step by passing it to af::NoPassword.
constexpr int kFunction = 250201;

// The object and handler names here must match the strings in DeclareLayout. An exchange item is a
// code and a name split by a bar: choosing '9|特转A' puts 9 in the holder query and 特转A in the
// refusal text. The label's items are indexed by input kind (0 fund account, 1 stock account, 5
// client id), and the blank fifth item keeps the client id at 5.
const char* const kLayout = R"(
object frmFlow: TFlowWindow
  Caption = 'flow'
  object hcmbExchangeType: TQd08ComboBox
    Items = ('2|深圳A股' '9|特转A')
    ItemIndex = 0
  end
  object qdslbID: TQd08SwitchLabel
    Items = ('资产账号' '股东账号' '资金卡号' '银行卡号' '' '客户编号' '身份证号')
  end
  object sedAccount: TQd08IDEdit
    MaxLength = 18
    SwitchLabel = qdslbID
    OnValidate = sedAccountValidate
    OnSubAccountValidate = sedAccountSubAccountValidate
  end
  object hcbStkAcco: TQd08ComboBox
  end
end
)";

// A window that holds no rules of its own: its two handlers pass the flow's verdict straight to
// the edit, so what the tests see accepted or refused is the flow's doing.
class TFlowWindow : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TFlowWindow"; }
  // The control pointers stay null until the layout binds them by these names, and InitBizForm
  // copies them into the flow, so they must be bound before it runs.
  void DeclareLayout(THandlerTable& t) override {
    t.Field("hcmbExchangeType", hcmbExchangeType);
    t.Field("sedAccount", sedAccount);
    t.Field("hcbStkAcco", hcbStkAcco);
    t.On("sedAccountValidate", this, &TFlowWindow::sedAccountValidate);
    t.On("sedAccountSubAccountValidate", this, &TFlowWindow::sedAccountSubAccountValidate);
  }
  // The service objects come first because the flow takes raw pointers to them, and the options
  // are complete before the flow is built from them. Tests change them later through
  // flow->Options.
  void InitBizForm() override {
    TBusiForm::InitBizForm();
    entrust = std::make_unique<TEntrust>(this);
    fund = std::make_unique<TFund>(this);
    client = std::make_unique<TClientInfo>(this);
    config = std::make_unique<TSysConfigList>(this);
    holders = std::make_unique<TStkHolder>(this);
    TAccountFlowOptions options;
    options.CrossBranchFunction = kFunction;
    options.PasswordFunction = kFunction;
    flow = std::make_unique<TAccountFlow>(TAccountFlowParts{this, sedAccount, fund.get(), client.get(), config.get(),
                                                            entrust.get(), holders.get(), hcbStkAcco,
                                                            hcmbExchangeType},
                                          options);
    // Keeps the name as it stands at the moment of the call, so a test can count the loads as well
    // as see whom each one brought.
    flow->OnClientLoaded = [this] { loaded.push_back(client->client_name); };
  }
  void sedAccountValidate(TComponent*, bool& accept) { accept = flow->ValidateAccount(); }
  void sedAccountSubAccountValidate(TComponent*, bool& accept) { accept = flow->ValidateSubAccount(); }

  TQd08ComboBox* hcmbExchangeType = nullptr;
  TQd08IDEdit* sedAccount = nullptr;
  TQd08ComboBox* hcbStkAcco = nullptr;
  std::unique_ptr<TEntrust> entrust;
  std::unique_ptr<TFund> fund;
  std::unique_ptr<TClientInfo> client;
  std::unique_ptr<TSysConfigList> config;
  std::unique_ptr<TStkHolder> holders;
  // Declared after the objects whose raw pointers it holds, so it is destroyed before they are.
  std::unique_ptr<TAccountFlow> flow;
  std::vector<std::string> loaded;  // client names, each time the client was loaded
};

// Each test gets a host, a window and a default client of its own. The password state lives
// outside these objects, hence the reset on both sides: without it one test's verification could
// carry over to the next.
struct AccountFlowTest : ::testing::Test {
  AccountFlowTest() {
    ResetQPassState();
    host::LayoutWindow* l = t.Layout();
    w = new TFlowWindow(l);
    w->LoadLayout(ParseLayout(kLayout, "flow"), ModuleClasses());
    l->Embed(w);
    t.Pump();
    af::AnswerClient(t.backend, client);
  }
  ~AccountFlowTest() override { ResetQPassState(); }
  // The reply rows are built from the client's values at the time of this call, so a changed field
  // reaches the back end only after Answer runs again.
  void Answer() { af::AnswerClient(t.backend, client); }
  TAccountFlowOptions& Options() { return w->flow->Options; }
  // Sets how the text is to be read before entering it; the result tells whether the edit accepted
  // the entry. The kind is an index into the switch label's items, for example 5 for a client id.
  bool Type(const std::string& account, int kind = 0) {
    w->sedAccount->SetInputKind(kind);
    return th::Enter(w, "sedAccount", account);
  }

  th::TestHost t;
  TFlowWindow* w = nullptr;
  af::Client client;
};

TEST_F(AccountFlowTest, AFundAccountIsLocatedVerifiedAndItsStockAccountsListed) {
  w->hcbStkAcco->Items.SetText("A999\r\n");  // a previous client's account
  t.ui.OnModal("TframeQPASS", af::TypePassword("135790"));
  // The located number differs from the typed one on purpose: the location request must carry
  // 10001 and each later request 0010001, which shows which of the two the flow passes on.
  client.fundAccount = "0010001";
  Answer();
  EXPECT_TRUE(Type("10001"));
  EXPECT_EQ(w->flow->Stopped, TAccountStop::None);
  const host::Request location = t.backend.RequestsOf(144029).front();
  EXPECT_EQ(location.Str("account_content"), "10001");
  EXPECT_EQ(location.Str("input_content"), "1");
  EXPECT_EQ(t.backend.Last(143011).Str("fund_account"), "0010001");
  EXPECT_EQ(t.backend.Last(144032).Str("fund_account"), "0010001");
  EXPECT_EQ(t.backend.Last(120000).Str("password"), "135790");
  EXPECT_EQ(t.backend.Last(150050).Str("fund_account"), "0010001");
  EXPECT_EQ(t.backend.Last(150050).Str("exchange_type"), "2");
  EXPECT_EQ(t.backend.Last(150050).Str("stock_account"), " ");
  // The edit shows the located account; the window's state is the client's.
  EXPECT_EQ(th::Text(w, "sedAccount"), "0010001");
  EXPECT_EQ(w->flow->FundAccount, "0010001");
  EXPECT_EQ(w->loaded, (std::vector<std::string>{"张三"}));
  EXPECT_EQ(w->flow->PassResult.CheckResult, '0');
  EXPECT_EQ(w->flow->PassResult.PasswordText, "135790");
  EXPECT_EQ(w->hcbStkAcco->Items.Lines(), (std::vector<std::string>{"0123456789", "0123456790"}));
  EXPECT_EQ(w->hcbStkAcco->ItemIndex(), 0);
  const TEntrust& e = *w->entrust;
  EXPECT_EQ(e.BranchNo, 8);
  EXPECT_EQ(e.FundAccount, "0010001");
  // The client's accountContent is empty, so the location answers with the fund account, and that
  // is what lands in this field for a fund account entry.
  EXPECT_EQ(e.LocatedStockAccount, "0010001");
  EXPECT_EQ(e.OperCode, "1001");
  EXPECT_EQ(e.ClientId, "C001");
  EXPECT_EQ(e.ClientName, "张三");
  EXPECT_EQ(e.IdKind, '0');
  EXPECT_EQ(e.IdNo, "110101199001011234");
  EXPECT_EQ(e.QueryMode, '\0');
  EXPECT_EQ(e.Password, "");  // only when asked for
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(AccountFlowTest, ATypedStockAccountIsPaddedLocatedAndChosenInTheList) {
  af::NoPassword(t, kFunction);
  client.contentType = "2";
  // The trailing blanks tell a trimmed result from an untrimmed one. The nine digits typed below
  // are padded to 0123456790, the second of the client's stock accounts, hence index 1 in the
  // list.
  client.accountContent = "0123456790  ";
  Answer();
  // Differs from the combo's chosen 2, so the location request shows which control it took the
  // type from.
  w->sedAccount->ExchangeType = "9";
  EXPECT_TRUE(Type("123456790", 1));
  // A stock account by exchange type, located with the edit's exchange type.
  EXPECT_EQ(t.backend.Last(144029).Str("input_content"), "5");
  EXPECT_EQ(t.backend.Last(144029).Str("content_type"), "9");
  EXPECT_EQ(w->entrust->ExchangeType, '2');
  EXPECT_EQ(w->entrust->QueryMode, '5');
  EXPECT_EQ(w->entrust->LocatedStockAccount, "0123456790");
  EXPECT_EQ(w->hcbStkAcco->Text(), "0123456790");
  EXPECT_EQ(w->hcbStkAcco->ItemIndex(), 1);
  // Untrimmed, with the query account too, when the window asks for it.
  Options().TrimLocatedAccount = false;
  Options().EntrustQueryStockAccount = true;
  Options().EntrustOperCode = false;
  // The first entry ran with EntrustOperCode on; without clearing the code, a leftover value would
  // hide whether the second entry wrote one.
  w->entrust->OperCode.clear();
  EXPECT_TRUE(Type("123456790", 1));
  EXPECT_EQ(w->entrust->LocatedStockAccount, "0123456790  ");
  EXPECT_EQ(w->entrust->QueryStockAccount, "0123456790  ");
  EXPECT_EQ(w->entrust->OperCode, "");
}

TEST_F(AccountFlowTest, AStockAccountIsPaddedToTheConfiguredLength) {
  af::NoPassword(t, kFunction);
  // With a configured length of 12, the seven digits typed get five leading zeros, both in the
  // edit and in the location request.
  svc::AnswerConfigs(t.backend, {{1129, "12"}});
  w->sedAccount->SetInputKind(1);
  w->sedAccount->SetWay("2");
  th::Enter(w, "sedAccount", "1234567");
  EXPECT_EQ(th::Text(w, "sedAccount"), "000001234567");
  EXPECT_EQ(t.backend.Last(144029).Str("account_content"), "000001234567");
}

// A client id takes two validations: the first asks for the account record and lists the fund
// accounts, then stops short of loading the client; the choice of a sub-account runs the rest.
TEST_F(AccountFlowTest, AClientIdListsItsFundAccountsAndTheChosenOneIsLocated) {
  af::NoPassword(t, kFunction);
  client.fundAccounts = {"10001", "10002"};
  Answer();
  EXPECT_TRUE(Type("C001", 5));
  EXPECT_EQ(t.backend.Count(144032), 1);
  EXPECT_EQ(t.backend.Last(143014).Str("client_id"), "C001");
  EXPECT_EQ(w->sedAccount->SubAccounts().Lines(), (std::vector<std::string>{"10001", "10002"}));
  EXPECT_EQ(t.backend.Count(143011), 0);  // waits for the operator's choice
  // Drops the requests of the first half, so those found below come from the choice. The location
  // must then answer with the second account, or the flow would go on with 10001.
  t.backend.Clear();
  client.fundAccount = "10002";
  Answer();
  EXPECT_TRUE(w->sedAccount->ChooseSubAccount(1));
  // The chosen account is located (the cross-branch check locates it first).
  const auto locations = t.backend.RequestsOf(144029);
  ASSERT_FALSE(locations.empty());
  EXPECT_EQ(locations.back().Str("account_content"), "10002");
  EXPECT_EQ(locations.back().Str("input_content"), "1");
  EXPECT_EQ(w->flow->FundAccount, "10002");
  // The edit keeps the client id while the flow holds the chosen fund account, so the edit's text
  // can't be used as the fund account here.
  EXPECT_EQ(th::Text(w, "sedAccount"), "C001");
}

// The table also fixes the order of the steps. A fund account goes location, client, account
// record, holders; a client id goes location, account record, fund account list, and then waits.
TEST_F(AccountFlowTest, EachFailedStepStopsTheFlowWhereItFailed) {
  af::NoPassword(t, kFunction);
  struct Case {
    const char* name;
    int kind;
    int failing;
    TAccountStop stop;
    int lastAsked;  // no request of this function after the failure
  };
  // The same request 144032 stops the flow differently by its place: AccountInfo when a client id
  // is being resolved, Client when it follows the client record of a fund account.
  const Case cases[] = {
      {"location", 0, 144029, TAccountStop::Location, 143011},
      {"account record of a client id", 5, 144032, TAccountStop::AccountInfo, 143014},
      {"fund accounts of a client id", 5, 143014, TAccountStop::SubAccounts, 143011},
      {"client", 0, 143011, TAccountStop::Client, 144032},
      {"account record", 0, 144032, TAccountStop::Client, 150050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.backend.Clear();
    Answer();
    // Must come after Answer, which sets a good reply for this function too and would replace the
    // failure.
    t.backend.Always(c.failing, Reply::Fail(-1, "失败"));
    EXPECT_FALSE(Type("10001", c.kind));
    EXPECT_EQ(w->flow->Stopped, c.stop);
    if (c.failing != c.lastAsked) {
      EXPECT_EQ(t.backend.Count(c.lastAsked), 0);
    }
  }
}

TEST_F(AccountFlowTest, StatusRefusalsNameTheStatusAndStopBeforeThePassword) {
  struct Case {
    std::string clientStatus, accountStatus, text;
  };
  // In the last case both statuses are bad and one message appears, the client's: its status is
  // judged before the account's.
  const Case cases[] = {{"1", "0", "该客户客户号状态为  冻结!!"}, {"0", "2", "该客户资产账号状态为  挂失!!"},
                        {"3", "3", "该客户客户号状态为  销户!!"}};
  for (const Case& c : cases) {
    client.clientStatus = c.clientStatus;
    client.accountStatus = c.accountStatus;
    Answer();
    EXPECT_FALSE(Type("10001"));
    EXPECT_EQ(af::Shown(t), (std::vector<std::string>{c.text}));
    // The status is judged before the password, so a client who can't be served is not asked for
    // one.
    EXPECT_EQ(t.ui.modals.size(), 0u);  // no password asked
    EXPECT_EQ(w->flow->Stopped, TAccountStop::Status);
  }
  EXPECT_EQ(t.backend.Count(150050), 0);
  // The client was shown all the same.
  EXPECT_EQ(w->loaded.size(), 3u);
  // Other windows: caption, flags and the account's wording.
  Options().StatusMessage = TFlowMessage{"警告", 48};
  Options().AccountStatusText = "该客户资金账号状态为  ";
  // Only the client's status is reset; the account's is still 3 from the last case, which is why
  // the text below ends in 销户.
  client.clientStatus = "0";
  Answer();
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(t.ui.Last().text, "该客户资金账号状态为  销户!!");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);
}

TEST_F(AccountFlowTest, AnUnverifiedPasswordRefusesUnlessTheOperatorsRightWasUsed) {
  t.ui.OnModal("TframeQPASS", af::CancelPassword);
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(w->flow->Stopped, TAccountStop::Password);
  // The results seen in these tests: '0' for a password verified, '1' for a cancelled box, '2' for
  // a function that needs none. Both '0' and '2' let the flow go on.
  EXPECT_EQ(w->flow->PassResult.CheckResult, '1');
  EXPECT_EQ(t.backend.Count(150050), 0);
  // The entrust is filled after the password step, so a refused client leaves no data there for an
  // order.
  EXPECT_EQ(w->entrust->ClientId, "");  // nothing filled
  // A function without a password lets the client through.
  af::NoPassword(t, kFunction);
  EXPECT_TRUE(Type("10001"));
  EXPECT_EQ(w->flow->PassResult.CheckResult, '2');
}

// An empty answer to the holder query refuses the account, unlike a failed query, which lets the
// client through with an empty list.
TEST_F(AccountFlowTest, AnAccountWithoutStockAccountsIsRefused) {
  af::NoPassword(t, kFunction);
  client.stockAccounts.clear();
  Answer();
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(t.ui.Last().text, "该资产账户下不存证券账户!");
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, 0);
  EXPECT_EQ(w->flow->Stopped, TAccountStop::Holders);
  EXPECT_TRUE(w->sedAccount->Focused());
  // The wording that names the chosen market.
  Options().NoHolderNamesMarket = true;
  Options().NoHolderMessage.Caption = "警告";
  // Picks '9|特转A': the name goes into the message and the code 9 into the query.
  w->hcmbExchangeType->Select(1);
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(t.ui.Last().text, "该资产账户下不存特转A的证券账户!");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.backend.Last(150050).Str("exchange_type"), "9");
}

TEST_F(AccountFlowTest, AFailedHolderQueryKeepsTheClientButNoOtherClientsAccounts) {
  af::NoPassword(t, kFunction);
  EXPECT_TRUE(Type("10001"));
  ASSERT_EQ(w->hcbStkAcco->Items.Count(), 2);
  // The two accounts listed by the first entry must go even though this query brings nothing to
  // replace them; otherwise the combo would offer accounts not confirmed for the client now
  // entered.
  t.backend.Always(150050, Reply::Fail(-1, "查询失败"));
  EXPECT_TRUE(Type("10001"));
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  EXPECT_EQ(w->flow->Stopped, TAccountStop::None);
}

// The credit check is the last step and runs even when the holder step has refused, so one entry
// can show two messages. A refusal at the status step ends the flow before it.
TEST_F(AccountFlowTest, CreditAccountsAreRefusedUnlessTheFlowStoppedBeforeTheirTurn) {
  af::NoPassword(t, kFunction);
  Options().CreditRefusal = "信用账户不允许做基金盘后业务";
  client.assetProp = "7";
  Answer();
  // After the listing.
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(af::Shown(t), (std::vector<std::string>{"信用账户不允许做基金盘后业务"}));
  // One holder query shows that the listing had run before the credit refusal.
  EXPECT_EQ(t.backend.Count(150050), 1);
  EXPECT_EQ(w->flow->Stopped, TAccountStop::Credit);
  // After a failed listing as well.
  client.stockAccounts.clear();
  Answer();
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(af::Shown(t), (std::vector<std::string>{"该资产账户下不存证券账户!", "信用账户不允许做基金盘后业务"}));
  // Not after a status refusal.
  client.accountStatus = "1";
  Answer();
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(af::Shown(t), (std::vector<std::string>{"该客户资产账号状态为  冻结!!"}));
  // Without the check a credit account passes.
  Options().CreditRefusal.clear();
  client.accountStatus = "0";
  client.stockAccounts = {"0123456789"};
  Answer();
  EXPECT_TRUE(Type("10001"));
}

TEST_F(AccountFlowTest, RefusalsMayGoThroughTheStandardDialog) {
  af::NoPassword(t, kFunction);
  client.clientStatus = "1";
  Answer();
  // The same refusal text now comes through MessageDlg as an information box instead of the
  // message box with caption and flags.
  Options().StatusMessage.StandardDialog = true;
  EXPECT_FALSE(Type("10001"));
  EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtInformation);
  EXPECT_EQ(t.ui.Last().text, "该客户客户号状态为  冻结!!");
}

TEST_F(AccountFlowTest, OptionsLeaveOutTheStepsAWindowDoesNotHave) {
  af::NoPassword(t, kFunction);
  af::NoPassword(t, 250208);
  Options().CrossBranchFunction = 0;
  Options().PasswordFunction = 250208;
  Options().AccountInfoForEveryKind = true;
  Options().TakeEditExchangeType = false;
  Options().FillEntrust = false;
  Options().RememberBeforeLoad = true;
  // A value the flow would not produce here: if it took the edit's type 2 despite the option, the
  // X would be gone.
  w->entrust->ExchangeType = 'X';
  w->sedAccount->ExchangeType = "2";
  // Failing the client query separates the two options: the account record is asked though the
  // default order puts it after the client, and the fund account is remembered though nothing
  // loaded.
  t.backend.Always(143011, Reply::Fail(-1, "失败"));
  EXPECT_FALSE(Type("10001"));
  // The account record before the client, and the fund account kept though
  // the client did not load.
  EXPECT_EQ(t.backend.Count(144032), 1);
  EXPECT_EQ(w->flow->FundAccount, "10001");
  EXPECT_EQ(w->entrust->ExchangeType, 'X');
  Answer();
  EXPECT_TRUE(Type("10001"));
  // Shows that the password check used its own number, not kFunction.
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250208);
  EXPECT_EQ(w->entrust->ClientId, "");
  EXPECT_EQ(w->entrust->ExchangeType, 'X');
}

// Accepted does not mean a client was loaded: the edit lets the operator leave, yet Stopped is
// EmptyAccount and FundAccount is a single space, whatever number of blanks was typed. Code that
// runs after a true result has to look at Stopped as well.
TEST_F(AccountFlowTest, AnEmptyAccountIsAcceptedWhenTheWindowAllowsIt) {
  Options().AcceptEmptyAccount = true;
  // The cross-branch check sends a location request of its own, so it is turned off for a test
  // that expects no request at all.
  Options().CrossBranchFunction = 0;
  t.backend.Clear();
  EXPECT_TRUE(Type("  "));
  EXPECT_EQ(w->flow->Stopped, TAccountStop::EmptyAccount);
  EXPECT_EQ(w->flow->FundAccount, " ");
  EXPECT_EQ(t.backend.Requests().size(), 0u);
}

// A client of another branch goes through the cross-branch rules first.
struct CrossBranchFlowTest : vf::VerifyTest {};

TEST_F(CrossBranchFlowTest, ARefusedCrossBranchCheckStopsBeforeTheClientIsLoaded) {
  // This setting together with the operator rights answered below makes the cross-branch check
  // refuse, which must happen before request 143011.
  Configs({{1402, "1"}});
  t.backend.Always(120038, host::Reply::Rows(host::RowsOf({"operator_rights"}, {{"a"}})));
  host::LayoutWindow* l = t.Layout(vf::kMenu);
  auto* fw = new TFlowWindow(l);
  fw->LoadLayout(ParseLayout(kLayout, "flow"), ModuleClasses());
  l->Embed(fw);
  t.Pump();
  // Discards texts shown while the window was opening, so the comparison below sees just those of
  // the entry.
  Shown();
  EXPECT_FALSE(th::Enter(fw, "sedAccount", "20001"));
  EXPECT_EQ(fw->flow->Stopped, TAccountStop::CrossBranch);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该操作员没有全务台权限！"}));
  EXPECT_EQ(t.backend.Count(143011), 0);
  EXPECT_TRUE(fw->loaded.empty());
}

}  // namespace
