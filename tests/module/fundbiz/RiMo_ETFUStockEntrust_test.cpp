// The off-exchange ETF subscription window: the client, the ETF code, the
// component stock and its amount, the order and its voucher.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "fundbiz/RiMo_ETFUStockEntrust.h"
#include "services/entrust.h"
#include "system/files.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"

namespace {

using af::Reply;
using af::RowsOf;

constexpr int kMenu = 300709;  // the menu of 250211

host::HostProfile Profile() {
  host::HostProfile p = host::HostProfile::Sample();
  p.dictionary.push_back({"open_sh_exchange_type", "1", "上海A股"});
  p.dictionary.push_back({"open_sh_exchange_type", "2", "深圳A股"});
  return p;
}

struct Subscribe : ::testing::Test {
  th::TestHost t{Profile()};
  af::Client client;
  TfrmRiMo_ETFUStockEntrust* w = nullptr;

  Subscribe() {
    ResetQPassState();
    FreeVoucherObjects();
    w = t.Open<TfrmRiMo_ETFUStockEntrust>(kMenu);
    af::NoPassword(t, 250211);
    af::AnswerClient(t.backend, client);
    AnswerMainAccounts("A000000001", "0012345678");
  }
  ~Subscribe() override {
    FreeVoucherObjects();
    ResetQPassState();
  }

  void AnswerMainAccounts(const std::string& shanghai, const std::string& shenzhen) {
    t.backend.Compute(250064, [shanghai, shenzhen](const host::Request& r) {
      return Reply::Rows(RowsOf({"stock_account"}, {{r.Str("exchange_type") == "1" ? shanghai : shenzhen}}));
    });
  }
  // The ETF 159901: a security of type `type`, in the ETF table, subscribed
  // from 20261220 to 20261231 when `useable` is "1".
  void AnswerEtf(const std::string& type = "K", const std::string& useable = "1", bool inTable = true) {
    t.backend.On(112028, Reply::Rows(RowsOf({"exchange_type", "stock_type", "stock_code", "stock_name"},
                                            {{"2", type, "159901", "深证ETF"}})));
    t.backend.On(112123, inTable ? Reply::Rows(RowsOf({"stock_code", "exchange_type", "stock_code_3", "status"},
                                                      {{"159901", "2", "159901", "1"}}))
                                 : Reply::Empty());
    t.backend.On(112132, Reply::Rows(RowsOf({"useable", "begin_date", "end_date"}, {{useable, 20261220, 20261231}})));
  }
  // The component 000001 with `enable` shares available.
  void AnswerComponent(std::int64_t enable, bool component = true) {
    t.backend.On(112127, component ? Reply::Rows(RowsOf({"component_code"}, {{"000001"}})) : Reply::Empty());
    t.backend.On(250002, Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name",
                                             "enable_amount", "store_unit"},
                                            {{"2", "0012345678", "000001", "平安银行", enable, 1}})));
  }
  bool EnterClient() { return th::Enter(w, "sedAccount", "10001"); }
  bool EnterEtf() { return th::Enter(w, "hedfStockCode", "159901"); }
  bool EnterComponent() { return th::Enter(w, "hedStockCode", "000001"); }
};

TEST_F(Subscribe, OpensClearedWithTheExchangeTypesOfTheAccountEdit) {
  EXPECT_EQ(w->sedAccount->Items.Lines(), (std::vector<std::string>{"1|上海A股", "2|深圳A股"}));
  EXPECT_EQ(th::Text(w, "hedEntrustNum"), "0");
  EXPECT_EQ(th::Text(w, "hedfStockCode"), "");
  EXPECT_EQ(w->hcmbBs->Items.Lines(), (std::vector<std::string>{"1|登记", "2|撤销"}));
  EXPECT_EQ(w->hlbEntrustList->Items.Count(), 0);
  std::string centred;
  for (const auto& sec : w->HeaderControl1->Sections)
    if (sec.Alignment == TAlignment::taCenter) centred += sec.Text + " ";
  EXPECT_EQ(centred, "深圳帐号 认购代码 代码名称 股票代码 ");
  EXPECT_EQ(w->Flow()->Options.PasswordFunction, 250211);  // the menu's function
  EXPECT_TRUE(w->KeyPreview);
}

TEST_F(Subscribe, AnAcceptedClientShowsItselfAndItsMainAccounts) {
  EXPECT_TRUE(EnterClient());
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
  EXPECT_EQ(th::Text(w, "lbIdType"), "身份证");
  EXPECT_EQ(th::Text(w, "lbIdNo"), "110101199001011234");
  EXPECT_EQ(th::Text(w, "lbJoinStockAccount"), "A000000001");
  EXPECT_EQ(th::Text(w, "lbStockAccount"), "0012345678");
  auto mains = t.backend.RequestsOf(250064);
  ASSERT_EQ(mains.size(), 2u);
  EXPECT_EQ(mains[0].Str("exchange_type"), "1");
  EXPECT_EQ(mains[1].Str("exchange_type"), "2");
  EXPECT_EQ(mains[1].Str("fund_account"), "10001");
  EXPECT_EQ(mains[1].Str("main_flag"), "1");
  EXPECT_EQ(mains[1].sysNode, 3);  // the client's node
  // The account record for every kind, then for the client.
  EXPECT_EQ(t.backend.Count(144032), 2);
  EXPECT_EQ(t.backend.Count(120000), 0);  // no password asked
  const TEntrust& e = *w->Entrust();
  EXPECT_EQ(e.FundAccount, "10001");
  EXPECT_EQ(e.ClientName, "张三");
  EXPECT_EQ(e.BranchNo, 8);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(Subscribe, AFailedMainAccountQueryLeavesOneBlank) {
  t.backend.Compute(250064, [](const host::Request&) { return Reply::Fail(-1, "无主账户"); });
  EXPECT_TRUE(EnterClient());
  EXPECT_EQ(th::Text(w, "lbStockAccount"), " ");
  t.backend.Compute(250064, [](const host::Request&) { return Reply::Empty(); });
  EXPECT_TRUE(EnterClient());
  EXPECT_EQ(th::Text(w, "lbStockAccount"), "");
}

TEST_F(Subscribe, AStatusRefusalNamesTheStatusAsAWarning) {
  client.accountStatus = "1";
  af::AnswerClient(t.backend, client);
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"该客户资金账号状态为  冻结!!"});
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);
  EXPECT_EQ(t.backend.Count(250064), 0);
}

TEST_F(Subscribe, TheEtfCodeIsCheckedAndItsPeriodShown) {
  EnterClient();
  AnswerEtf();
  w->hcmbBs->SetText("");
  EXPECT_TRUE(EnterEtf());
  const host::Request stock = t.backend.Last(112028);
  EXPECT_EQ(stock.Str("exchange_type"), "2");
  EXPECT_EQ(stock.Str("stock_code"), "159901");
  EXPECT_EQ(t.backend.Last(112123).Str("stock_code_3"), "159901");
  EXPECT_EQ(t.backend.Last(112123).Str("stock_code"), "");
  const host::Request period = t.backend.Last(112132);
  EXPECT_EQ(period.Str("exchange_type"), "2");
  EXPECT_EQ(period.Str("stock_code"), "159901");
  EXPECT_EQ(period.Str("stage_kind"), "2");
  EXPECT_EQ(period.sysNode, 2);  // the operator's node
  EXPECT_EQ(th::Text(w, "lbStockName"), "深证ETF");
  EXPECT_EQ(th::Text(w, "lbPerstartdate"), "20261220");
  EXPECT_EQ(th::Text(w, "lbPerenddate"), "20261231");
  EXPECT_EQ(w->hcmbBs->Value(), "1");  // registration proposed
  EXPECT_TRUE(w->btnOk->Enabled());
  EXPECT_EQ(w->Entrust()->EntrustType, '0');
  EXPECT_EQ(w->Entrust()->EntrustProp, "3");
}

TEST_F(Subscribe, EtfCodesThatCannotBeSubscribedAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Subscribe&)> answer;
    std::string message;
  } cases[] = {
      {"unknown security", [](Subscribe& s) { s.t.backend.On(112028, Reply::Empty()); },
       "取股票信息失败,请确认该股票是否在系统中存在"},
      {"not in the ETF table", [](Subscribe& s) { s.AnswerEtf("K", "1", false); },
       "取ETF代码信息失败,请确认该代码是否在ETF代码信息表中存在"},
      {"not of the ETF kind", [](Subscribe& s) { s.AnswerEtf("M"); }, "该类股票不能做网下股票认购!"},
      {"outside the period", [](Subscribe& s) { s.AnswerEtf("K", "0"); }, "非网下股票认购日,不允许做网下股票认购!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    t.ui.Clear();
    th::Type(w, "hedStockCode", "000001");
    c.answer(*this);
    EXPECT_FALSE(EnterEtf());
    EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(t.ui.Last().caption, "错误");
    EXPECT_EQ(t.ui.Last().flags, 16);
    EXPECT_EQ(th::Text(w, "hedStockCode"), "");
    EXPECT_EQ(th::Text(w, "hcmbBs"), "");
  }
  // An empty code asks nothing.
  t.backend.Clear();
  EXPECT_FALSE(th::Enter(w, "hedfStockCode", ""));
  EXPECT_TRUE(t.backend.Requests().empty());
}

TEST_F(Subscribe, ARegistrationProposesTheAvailableShares) {
  EnterClient();
  AnswerEtf();
  EnterEtf();
  AnswerComponent(5000);
  EXPECT_TRUE(EnterComponent());
  const host::Request component = t.backend.Last(112127);
  EXPECT_EQ(component.Str("stock_code"), "159901");  // the ETF's code from the table
  EXPECT_EQ(component.Str("component_code"), "000001");
  EXPECT_EQ(component.Str("exchange_type"), "2");
  EXPECT_EQ(th::Text(w, "lbMaxBuyNum"), "5000");
  EXPECT_EQ(w->MaxAmount(), 5000);
  // The component stays for the order; an amount entered is checked again
  // against the new maximum.
  EXPECT_EQ(th::Text(w, "hedStockCode"), "000001");
  EXPECT_TRUE(th::Enter(w, "hedEntrustNum", "4000"));
  AnswerComponent(3000);
  EXPECT_TRUE(EnterComponent());
  EXPECT_EQ(th::Text(w, "hedEntrustNum"), "4000");
  EXPECT_FALSE(w->hedEntrustNum->Validated());

  // Not a component.
  t.ui.Clear();
  AnswerComponent(5000, false);
  EXPECT_FALSE(th::Enter(w, "hedStockCode", "000002"));
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"000002不属于159901的成分股!"});
}

TEST_F(Subscribe, ACancellationProposesThePendingRegistration) {
  EnterClient();
  AnswerEtf();
  EnterEtf();
  th::Choose(w, "hcmbBs", 1);
  EXPECT_TRUE(th::Validate(w, "hcmbBs"));
  struct Case {
    Reply answer;
    bool accepted;
    std::string message;
  } cases[] = {
      {Reply::Rows(RowsOf({"prev_status", "entrust_amount"}, {{"0", 800}})), true, ""},
      {Reply::Empty(), false, "没有发现该股东账号上以该代码认购的记录"},
      {Reply::Rows(RowsOf({"prev_status", "entrust_amount"}, {{"2", 800}})), false, "网下股票认购部分处于非待报状态"},
  };
  for (const Case& c : cases) {
    t.ui.Clear();
    AnswerComponent(5000);
    t.backend.On(250105, c.answer);
    EXPECT_EQ(EnterComponent(), c.accepted) << c.message;
    if (c.accepted) {
      EXPECT_EQ(th::Text(w, "lbMaxBuyNum"), "800");
      EXPECT_TRUE(t.ui.dialogs.empty());
    } else {
      EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{c.message});
    }
  }
  // No component check for a cancellation; the query is the client's.
  const host::Request q = t.backend.Last(250105);
  for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"branch_no", "8"}, {"fund_account", "10001"}, {"exchange_type", "2"}, {"stock_code", "159901"},
           {"component_code", "000001"}, {"en_entrust_status", ""}, {"request_num", "0"}})
    EXPECT_EQ(q.Str(name), value) << name;
  EXPECT_EQ(q.sysNode, 3);
  EXPECT_EQ(t.backend.Count(112127), 0);
}

TEST_F(Subscribe, AnAmountAboveTheMaximumAsksFirst) {
  EnterClient();
  AnswerEtf();
  EnterEtf();
  AnswerComponent(1000);
  EnterComponent();
  EXPECT_TRUE(th::Enter(w, "hedEntrustNum", "1000"));
  EXPECT_TRUE(t.ui.dialogs.empty());
  t.ui.Answer(IDCANCEL);
  EXPECT_FALSE(th::Enter(w, "hedEntrustNum", "1001"));
  EXPECT_EQ(t.ui.Last().text, "委托数量大于最大可用,继续请按确认");
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, 1);
  t.ui.Answer(IDOK);
  EXPECT_TRUE(th::Enter(w, "hedEntrustNum", "1001"));
}

std::string VoucherTemplates() {
  return gbk::FromUtf8(
      "[PRINTER]\r\nPRINTMODE=2\r\n[YYB_]\r\n15011=网下股票认购凭条\r\n[网下股票认购凭条]\r\nSHOW=0\r\ncount=2\r\n"
      "L1=资金账号:&fund_account(-S,12)\r\nL2=认购:&stock_code(-S,6) 委托号:&entrust_no(-D,8)\r\n");
}

TEST_F(Subscribe, AnOrderIsSentListedAndPrintedThenTheWindowIsCleared) {
  t.dir.Write("Trade\\uservouc.ini", VoucherTemplates());
  const std::string voucher = t.dir.File("voucher.txt");
  t.ui.AnswerInput(voucher);
  EnterClient();
  AnswerEtf();
  EnterEtf();
  AnswerComponent(5000);
  EnterComponent();
  th::Enter(w, "hedEntrustNum", "3000");
  t.backend.On(250211, Reply::Rows(RowsOf({"entrust_no", "entrust_bs", "entrust_amount", "entrust_time"},
                                          {{4711, "1", 3000, 150501}})));
  th::Click(w, "btnOk");

  const host::Request& order = t.backend.Last(250211);
  for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"fund_account", "10001"}, {"stock_code", "159901"}, {"component_code", "000001"}, {"branch_no", "8"},
           {"exchange_type", "2"}, {"stock_account", "0012345678"}, {"entrust_type", "0"}, {"entrust_prop", "3"},
           {"entrust_amount", "3000"}, {"entrust_bs", "1"}})
    EXPECT_EQ(order.Str(name), value) << name;
  EXPECT_DOUBLE_EQ(order.body.Get(0, "entrust_price").ToFloat(), 1.0);
  EXPECT_EQ(order.sysNode, 3);

  const TEntrust& e = *w->Entrust();
  EXPECT_EQ(e.EntrustNo, 4711);
  EXPECT_EQ(e.EntrustBs, '1');
  EXPECT_EQ(e.EntrustAmount, 3000);
  EXPECT_EQ(e.EntrustTime, 150501);
  EXPECT_EQ(e.OperCode, "1001");
  EXPECT_EQ(e.ComponentCode, "000001");
  EXPECT_EQ(e.ComponentName, "平安银行");
  EXPECT_EQ(e.StockCode, "159901");
  EXPECT_EQ(e.StockName, "深证ETF");
  EXPECT_EQ(w->hlbEntrustList->Items.Lines(),
            std::vector<std::string>{"0012345678|A000000001|159901|深证ETF|000001|3000"});

  std::string printed;
  ASSERT_TRUE(sys::ReadFileBytes(voucher, printed));
  EXPECT_NE(gbk::ToUtf8(printed).find("资金账号:10001"), std::string::npos);
  EXPECT_NE(gbk::ToUtf8(printed).find("委托号:4711"), std::string::npos);
  // No success message; the window is ready for the next client.
  EXPECT_TRUE(t.ui.dialogs.empty()) << t.ui.Texts().front();
  for (const char* name : {"sedAccount", "hedfStockCode", "hedStockCode", "lbClientName", "lbStockAccount",
                           "lbJoinStockAccount", "lbStockName", "lbPerstartdate", "lbMaxBuyNum"})
    EXPECT_EQ(th::Text(w, name), "") << name;
  EXPECT_EQ(th::Text(w, "hedEntrustNum"), "0");
  EXPECT_TRUE(w->sedAccount->Focused());
}

TEST_F(Subscribe, ACancellationIsListedWithAMinusAndOrdersAccumulate) {
  for (int bs : {0, 1}) {
    EnterClient();
    AnswerEtf();
    EnterEtf();
    th::Choose(w, "hcmbBs", bs);
    AnswerComponent(5000);
    t.backend.On(250105, Reply::Rows(RowsOf({"prev_status", "entrust_amount"}, {{"0", 800}})));
    EnterComponent();
    th::Enter(w, "hedEntrustNum", "800");
    t.backend.On(250211, Reply::Rows(RowsOf({"entrust_no"}, {{100 + bs}})));
    th::Click(w, "btnOk");
    EXPECT_EQ(t.backend.Last(250211).Str("entrust_bs"), bs ? "2" : "1");
  }
  EXPECT_EQ(w->hlbEntrustList->Items.Lines(),
            (std::vector<std::string>{"0012345678|A000000001|159901|深证ETF|000001|800",
                                      "0012345678|A000000001|159901|深证ETF|000001|-800"}));
}

TEST_F(Subscribe, AFailedOrderKeepsTheWindow) {
  EnterClient();
  AnswerEtf();
  EnterEtf();
  AnswerComponent(5000);
  EnterComponent();
  th::Enter(w, "hedEntrustNum", "100");
  t.backend.On(250211, Reply::Fail(-60, "不在认购期"));
  th::Click(w, "btnOk");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find("不在认购期"), std::string::npos);
  EXPECT_EQ(th::Text(w, "hedfStockCode"), "159901");
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
  EXPECT_EQ(w->hlbEntrustList->Items.Count(), 0);
  EXPECT_TRUE(w->btnOk->Focused());
}

TEST_F(Subscribe, CancelAndEscCloseAtOnceWhateverIsTyped) {
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "Cancel");
    if (esc) w = t.Open<TfrmRiMo_ETFUStockEntrust>(kMenu);
    bool destroyed = false;
    w->OnDestroy = [&](TComponent*) { destroyed = true; };
    af::AnswerClient(t.backend, client);
    ASSERT_TRUE(EnterClient());
    th::Type(w, "hedfStockCode", "159901");
    if (esc) w->PressKey(VK_ESCAPE);
    else th::Click(w, "QdBitBtn2");
    t.Pump();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(t.Layout(kMenu)->bizFormClosedCalls, esc ? 2 : 1);
    EXPECT_EQ(t.Layout(kMenu)->FormCount(), 0);
    EXPECT_EQ(t.host->pool.Outstanding(), 0);
  }
}

// An amount kept from the component before is checked against the new one's
// maximum when OK takes it; refused there, nothing goes out.
TEST_F(Subscribe, OKChecksAnAmountKeptFromTheComponentBefore) {
  EnterClient();
  AnswerEtf();
  EnterEtf();
  AnswerComponent(5000);
  EnterComponent();
  ASSERT_TRUE(th::Enter(w, "hedEntrustNum", "800"));
  AnswerComponent(500);
  ASSERT_TRUE(EnterComponent());
  t.ui.Clear();
  t.ui.Answer(IDCANCEL);
  th::Click(w, "btnOk");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "委托数量大于最大可用,继续请按确认");
  EXPECT_EQ(t.backend.Count(250211), 0);
}

// What the window accepted now, as the operator enters it.
struct Entered : Subscribe {
  void TestBody() override {}
  bool Etf() {
    AnswerEtf();
    return EnterEtf();
  }
  bool Component(std::int64_t enable = 5000) {
    AnswerComponent(enable);
    return EnterComponent();
  }
  bool Amount(const std::string& amount = "100") { return th::Enter(w, "hedEntrustNum", amount); }
  // A client, an ETF, a component and an amount accepted.
  void Ready() {
    ASSERT_TRUE(EnterClient());
    ASSERT_TRUE(Etf());
    ASSERT_TRUE(Component());
    ASSERT_TRUE(Amount());
  }
  void RefuseClients() {
    client.accountStatus = "1";
    af::AnswerClient(t.backend, client);
  }
  void AnswerOrder() {
    t.backend.On(250211, Reply::Rows(RowsOf({"entrust_no", "entrust_bs", "entrust_amount", "entrust_time"},
                                            {{4711, "1", 100, 150501}})));
  }
};

// OK sends the order only for what the window accepted now: the client, the
// ETF code after that client, the registration or cancellation chosen for it,
// the component for them and the amount after that component. An input typed
// or chosen and not confirmed is confirmed when OK is clicked, as leaving it
// would.
TEST(SubscribeAccepted, OKSendsOnlyWhatIsAcceptedNow) {
  using Window = Entered;
  struct Case {
    const char* sequence;
    std::function<void(Window&)> steps;
    bool sent;
    const char* component = "000001";
  };
  const std::vector<Case> cases = {
      {"client, ETF, component and amount accepted", [](Window& x) { x.Ready(); }, true},
      {"a refused client, then the codes and an amount",
       [](Window& x) {
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient());
         x.Etf();
         EXPECT_FALSE(x.Component());
         x.Amount();
         // Nobody's available shares are asked for.
         EXPECT_EQ(x.t.backend.Count(250002), 0);
       },
       false},
      {"an accepted client, then another account refused",
       [](Window& x) {
         x.Ready();
         x.RefuseClients();
         ASSERT_FALSE(x.EnterClient());
         x.Etf();
         EXPECT_FALSE(x.Component());
         x.Amount();
       },
       false},
      // OK confirms the account typed over: the new client empties the codes.
      {"an accepted client whose account is typed over",
       [](Window& x) {
         x.Ready();
         th::Type(x.w, "sedAccount", "10002");
       },
       false},
      {"a refused ETF code",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.AnswerEtf("M");
         ASSERT_FALSE(x.EnterEtf());
         EXPECT_FALSE(x.Component());
         x.Amount();
       },
       false},
      // OK confirms the ETF code typed over: a new code empties the component.
      {"the ETF code typed over and not confirmed",
       [](Window& x) {
         x.Ready();
         x.AnswerEtf();
         th::Type(x.w, "hedfStockCode", "159901");
       },
       false},
      {"a refused component after an accepted one",
       [](Window& x) {
         x.Ready();
         x.AnswerComponent(5000, false);
         ASSERT_FALSE(x.EnterComponent());
       },
       false},
      {"a new component after the amount: OK checks the amount shown again",
       [](Window& x) {
         x.Ready();
         ASSERT_TRUE(x.Component());
         EXPECT_FALSE(x.w->AmountAccepted());
       },
       true},
      // OK confirms the component typed over, then the amount for it.
      {"another component typed and not confirmed",
       [](Window& x) {
         x.Ready();
         x.t.backend.On(112127, Reply::Rows(RowsOf({"component_code"}, {{"000002"}})));
         x.t.backend.On(250002, Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name",
                                                    "enable_amount", "store_unit"},
                                                   {{"2", "0012345678", "000002", "万科A", 5000, 1}})));
         th::Type(x.w, "hedStockCode", "000002");
       },
       true, "000002"},
      {"an amount typed and OK clicked at once (the click leaves the edit)",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.Etf();
         ASSERT_TRUE(x.Component());
         th::Type(x.w, "hedEntrustNum", "100");
       },
       true},
      {"the amount the window left",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.Etf();
         ASSERT_TRUE(x.Component());
         EXPECT_EQ(th::Text(x.w, "hedEntrustNum"), "0");
       },
       false},
      {"a new component, then its amount",
       [](Window& x) {
         ASSERT_TRUE(x.EnterClient());
         x.Etf();
         ASSERT_TRUE(x.Component());
         ASSERT_TRUE(x.Amount("200"));
         ASSERT_TRUE(x.Component());
         ASSERT_TRUE(x.Amount());
       },
       true},
      // OK confirms the choice as leaving the combo would: the component and
      // the amount are emptied for the new choice.
      {"a cancellation chosen after a registration's component",
       [](Window& x) {
         x.Ready();
         th::Choose(x.w, "hcmbBs", 1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<Window>();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    x->t.ui.Clear();
    x->AnswerOrder();
    th::Click(x->w, "btnOk");
    if (c.sent) {
      ASSERT_EQ(x->t.backend.Count(250211), 1);
      const host::Request& order = x->t.backend.Last(250211);
      EXPECT_EQ(order.Str("fund_account"), "10001");
      EXPECT_EQ(order.Str("stock_code"), "159901");
      EXPECT_EQ(order.Str("component_code"), c.component);
      EXPECT_EQ(order.Str("entrust_amount"), "100");
      EXPECT_EQ(order.Str("entrust_bs"), "1");
    } else {
      EXPECT_EQ(x->t.backend.Count(250211), 0);
      // Nothing is said and nothing typed is lost: the window waits for what
      // it lacks.
      EXPECT_TRUE(x->t.ui.dialogs.empty()) << x->t.ui.Texts().front();
      EXPECT_EQ(x->w->hlbEntrustList->Items.Count(), 0);
    }
  }
}

// A component typed before any client still goes through the chooser, which
// needs no client; the component check and the client's shares wait for a
// client and an ETF code accepted now, and the refusal says nothing.
TEST_F(Subscribe, AComponentBeforeAnyClientGoesThroughTheChooserOnly) {
  AnswerComponent(5000);
  EXPECT_FALSE(EnterComponent());
  EXPECT_EQ(t.backend.Count(112029), 1);
  EXPECT_EQ(t.backend.Count(112127) + t.backend.Count(250002) + t.backend.Count(250105), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(th::Text(w, "hedStockCode"), "000001");
}

// A refused component leaves what was accepted before it as it is: OK sends
// once the component is entered again.
TEST_F(Subscribe, ARefusedComponentKeepsTheClientAndTheEtf) {
  ASSERT_TRUE(EnterClient());
  AnswerEtf();
  ASSERT_TRUE(EnterEtf());
  AnswerComponent(5000, false);
  EXPECT_FALSE(EnterComponent());
  EXPECT_EQ(th::Text(w, "hedfStockCode"), "159901");
  EXPECT_EQ(th::Text(w, "lbStockName"), "深证ETF");
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
  EXPECT_TRUE(w->EtfAccepted());
  AnswerComponent(5000);
  ASSERT_TRUE(EnterComponent());
  ASSERT_TRUE(th::Enter(w, "hedEntrustNum", "100"));
  t.backend.On(250211, Reply::Rows(RowsOf({"entrust_no"}, {{1}})));
  th::Click(w, "btnOk");
  EXPECT_EQ(t.backend.Count(250211), 1);
}

// While the component's query waits, what the operator types or chooses is
// not taken: the order goes out with what the component was accepted for.
TEST(SubscribeWaits, WhatIsEnteredWhileTheComponentWaitsIsNotTaken) {
  Entered x;
  ASSERT_TRUE(x.EnterClient());
  ASSERT_TRUE(x.Etf());
  x.t.backend.On(112127, Reply::Rows(RowsOf({"component_code"}, {{"000001"}})));
  host::Reply late = Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name",
                                         "enable_amount", "store_unit"},
                                        {{"2", "0012345678", "000001", "平安银行", 5000, 1}}));
  late.lateAttempts = 1;
  x.t.backend.On(250002, late);
  x.t.Later([&] {
    th::Type(x.w, "hedfStockCode", "510050");
    th::Type(x.w, "sedAccount", "10002");
    th::Choose(x.w, "hcmbBs", 1);
    th::Type(x.w, "hedEntrustNum", "999");
  });
  ASSERT_TRUE(x.EnterComponent());
  EXPECT_EQ(th::Text(x.w, "hedfStockCode"), "159901");
  EXPECT_EQ(th::Text(x.w, "sedAccount"), "10001");
  EXPECT_EQ(x.w->hcmbBs->Value(), "1");
  EXPECT_EQ(th::Text(x.w, "hedEntrustNum"), "0");
  ASSERT_TRUE(x.Amount());
  x.AnswerOrder();
  th::Click(x.w, "btnOk");
  ASSERT_EQ(x.t.backend.Count(250211), 1);
  const host::Request& order = x.t.backend.Last(250211);
  EXPECT_EQ(order.Str("fund_account"), "10001");
  EXPECT_EQ(order.Str("stock_code"), "159901");
  EXPECT_EQ(order.Str("entrust_bs"), "1");
  EXPECT_EQ(order.Str("entrust_amount"), "100");
}

// Cancel closes this window whatever is entered: pressed while OK's order
// waits, it closes it once the order is done, once however often it was
// pressed; a second OK meanwhile is refused and sends nothing more.
TEST(SubscribeWaits, CancelDuringTheOrderClosesOnceAfterIt) {
  Entered x;
  x.Ready();
  bool destroyed = false;
  x.w->OnDestroy = [&](TComponent*) { destroyed = true; };
  host::Reply late = Reply::Rows(RowsOf({"entrust_no"}, {{77}}));
  late.lateAttempts = 1;
  x.t.backend.On(250211, late);
  x.t.Later([&] {
    th::Click(x.w, "btnOk");
    th::Click(x.w, "QdBitBtn2");
    th::Click(x.w, "QdBitBtn2");
    EXPECT_FALSE(destroyed);
  });
  th::Click(x.w, "btnOk");
  x.t.Pump();
  x.t.Pump();
  EXPECT_EQ(x.t.backend.Count(250211), 1);
  EXPECT_EQ(x.t.ui.Texts(), std::vector<std::string>{"当前窗口正在等待上一笔请求的应答,请稍后再试!"});
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(x.t.Layout(kMenu)->bizFormClosedCalls, 1);
}

}  // namespace
