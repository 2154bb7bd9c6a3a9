// The fund split window, driven through its components.
#include "fundbiz/rimofc.h"

#include <gtest/gtest.h>

#include "fund_window.h"
#include "system/files.h"
#include "text/gbk.h"

namespace {

using af::Reply;
using af::RowsOf;

// Types into the split window's components and clicks its buttons against a scripted back end and
// scripted dialogs, then reads back labels, message boxes and the recorded requests. A test
// changes the client or fund data and calls Answer() to put them into the replies before it enters
// anything. Account, code and amount are entered in that order, because the code's queries need
// the client and stock account already accepted. Boxes() and Shown() also drop what they return,
// so a call whose result is ignored clears earlier messages before the step under test.
struct SplitTest : fw::FundWindowTest<TfrmRimofc> {
  // Set in the constructor's body, so the base's constructor has already run without it. The split
  // request carries the same number in its function_id column.
  SplitTest() { function = 250201; }
  // Account, code and amount, ready for OK.
  void Prepare(const std::string& amount = "1000") {
    // A failed ASSERT_ leaves only Prepare, not the test that called it, so the test goes on with
    // whatever was entered up to then.
    ASSERT_TRUE(EnterClient());
    ASSERT_TRUE(EnterCode());
    ASSERT_TRUE(th::Enter(w, "hedAmount", amount));
  }
};

TEST_F(SplitTest, TheLayoutCarriesTheComponentsOfTheSplit) {
  EXPECT_EQ(w->Caption(), "基金盘后业务分拆");
  struct Expected {
    const char* name;
    const char* cls;
    int tabOrder;
  };
  // The range's element type is deduced from the first entry alone, which is why that one names
  // Expected; the bare braces after it convert to it.
  for (const Expected& e : {Expected{"hcmbExchangeType", "TQd08ComboBox", 0}, {"sedAccount", "TQd08IDEdit", 1},
                            {"hcbStkAcco", "TQd08ComboBox", 2}, {"hedStockCode", "TQd08Edit", 3},
                            {"hedAmount", "TQd08Edit", 4}, {"btnOK", "TQd08BitBtn", -2},
                            {"btnCancel", "TQd08BitBtn", -2}, {"qdslbID", "TQd08SwitchLabel", -2}}) {
    SCOPED_TRACE(e.name);
    TControl& c = th::Get<TControl>(w, e.name);
    EXPECT_STREQ(c.ClassName(), e.cls);
    // Entries with -2 carry no expectation about the tab order; only 0 to 4 are compared.
    if (e.tabOrder >= 0) {
      EXPECT_EQ(c.TabOrder, e.tabOrder);
    }
  }
  const TQd08IDEdit& account = *w->sedAccount;
  EXPECT_EQ(account.MaxLength, 18);
  EXPECT_EQ(account.Way(), "1");
  // The empty fifth caption counts: it keeps 客户编号 at index 5 and 身份证号 at index 6, and the switch
  // label must hold the very same list.
  EXPECT_EQ(account.Captions.Lines(),
            (std::vector<std::string>{"资产账号", "股东账号", "资金卡号", "银行卡号", "", "客户编号", "身份证号"}));
  EXPECT_EQ(w->qdslbID->Items.Lines(), account.Captions.Lines());
  EXPECT_EQ(th::Text(w, "qdslbID"), "资产账号");
  EXPECT_EQ(w->hedStockCode->MaxLength, 8);
  EXPECT_EQ(w->hedAmount->Style, TQd08EditStyle::esNumeric);
  // The largest amount has ten digits, so this value bounds the input long before the length limit
  // of 20 does.
  EXPECT_EQ(w->hedAmount->Max, 1000000000);
  EXPECT_EQ(w->hedAmount->MaxLength, 20);
  EXPECT_EQ(w->hedAmount->Scale, 0);
  EXPECT_EQ(th::Text(w, "lbhc"), "分拆数量");
  EXPECT_EQ(th::Text(w, "lbUnit"), "股");
  EXPECT_EQ(th::Text(w, "btnOK"), "确定");
  EXPECT_EQ(th::Text(w, "btnCancel"), "取消");
  // This property is what lets Esc press the button, on which the closing test below relies.
  EXPECT_TRUE(th::Get<TButton>(w, "btnCancel").Cancel);
  EXPECT_EQ(th::Get<TLabel>(w, "lbStockAccount").Font.Color, clMaroon);
  // The exchange types of the after-hours business, the first chosen.
  EXPECT_EQ(w->hcmbExchangeType->Items.Lines(),
            (std::vector<std::string>{"2|深圳A股", "9|特转A", "A|特转B", "H|沪港通"}));
  EXPECT_EQ(w->hcmbExchangeType->Value(), "2");
  EXPECT_TRUE(w->Idle());
  EXPECT_TRUE(w->sedAccount->Focused());
  // Only the order holder's configuration item was asked.
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{110006}));
}

TEST_F(SplitTest, OneSplitFromTheAccountToTheVoucher) {
  // The file name and the password are scripted up front, because the prompt and the password
  // frame open inside the Enter and Click calls further down.
  const std::string voucher = UseVoucherFile();
  ui.AnswerInput(voucher);
  ui.OnModal("TframeQPASS", af::TypePassword("246810"));
  t.backend.Always(250201, Reply::Rows(RowsOf({"entrust_no"}, {{"4711"}})));

  w->sedAccount->SetInputKind(0);
  ASSERT_TRUE(th::Enter(w, "sedAccount", "10001"));
  // An accepted client ends the idle state, and that state decides whether Cancel clears the
  // window or closes it.
  EXPECT_FALSE(w->Idle());
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
  EXPECT_EQ(th::Text(w, "lbIdKind"), "身份证");
  EXPECT_EQ(th::Text(w, "lbIdNo"), "110101199001011234");
  EXPECT_EQ(w->hcbStkAcco->Text(), "0123456789");
  EXPECT_EQ(w->PassResult().PasswordText, "246810");

  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(th::Text(w, "lbStockName"), "示例分级");  // the fund-code information's name
  EXPECT_EQ(th::Text(w, "lbStockAccount"), "0123456789");
  EXPECT_EQ(th::Text(w, "lbExchangeType"), "深圳A股");
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "5000.00");
  EXPECT_EQ(th::Text(w, "lbMergeAmount"), "3000.00");
  EXPECT_EQ(th::Text(w, "lbSplitAmount"), "2000.00");
  EXPECT_EQ(th::Text(w, "lbUnit"), "股");
  // The main code goes to the operator's own node, the amounts to the client's.
  const host::Request& main = t.backend.Last(112303);
  EXPECT_EQ(main.Str("exchange_type"), "2");
  EXPECT_EQ(main.Str("stock_code"), "150001");
  EXPECT_EQ(main.sysNode, 2);
  const host::Request& amounts = t.backend.Last(250202);
  EXPECT_EQ(amounts.sysNode, 3);
  for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
           {"branch_no", "8"}, {"fund_account", "10001"}, {"exchange_type", "2"},
           {"stock_account", "0123456789"}, {"stock_code", "150001"}, {"action_in", "0"}})
    EXPECT_EQ(amounts.Str(column), value) << column;

  ASSERT_TRUE(th::Enter(w, "hedAmount", "1000"));
  // The split clears lbSerialNo before Click returns, so the label can only be read while a dialog
  // is up. The probe stores its text at each dialog, and the last entry belongs to the success
  // message.
  std::vector<std::string> serialWhileShown;
  ui.probe = [&](const TDialogRequest&) { serialWhileShown.push_back(th::Text(w, "lbSerialNo")); };
  th::Click(w, "btnOK");
  ui.probe = nullptr;

  const host::Request& split = t.backend.Last(250201);
  EXPECT_EQ(split.sysNode, 3);
  std::vector<std::string> columns;
  for (const host::Column& c : split.body.columns) columns.push_back(c.name);
  // Names are compared as a whole and in order, so a column added, dropped or moved fails here.
  // The loop after it checks just the values that come from the inputs and the client.
  EXPECT_EQ(columns, (std::vector<std::string>{"op_branch_no", "operator_no", "user_type", "op_password",
                                               "op_station", "op_entrust_way", "menu_id", "function_id",
                                               "branch_no", "audit_action", "client_id", "fund_account",
                                               "exchange_type", "stock_account", "stock_code", "entrust_amount",
                                               "id_kind", "id_no"}));
  for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
           {"function_id", "250201"}, {"branch_no", "8"}, {"client_id", "C001"}, {"fund_account", "10001"},
           {"exchange_type", "2"}, {"stock_account", "0123456789"}, {"stock_code", "150001"},
           {"entrust_amount", "1000"}, {"id_kind", "0"}, {"id_no", "110101199001011234"}})
    EXPECT_EQ(split.Str(column), value) << column;

  // The voucher, then the success message, with the entrust number shown.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"操作成功!|提示|0"}));
  EXPECT_EQ(serialWhileShown.back(), "4711");
  std::string printed;
  ASSERT_TRUE(sys::ReadFileBytes(voucher, printed));
  // The voucher is written in GBK while the literals here are UTF-8, so a search in the raw bytes
  // would miss the Chinese text.
  const std::string text = gbk::ToUtf8(printed);
  EXPECT_NE(text.find("客户:张三"), std::string::npos) << text;
  EXPECT_NE(text.find("委托号:4711"), std::string::npos) << text;
  EXPECT_NE(text.find("证券:150001"), std::string::npos) << text;
  EXPECT_NE(text.find("股东账号:0123456789"), std::string::npos) << text;
  // The entrust record outlives the clearing of the labels: it still holds the finished order,
  // with the number as an integer.
  EXPECT_EQ(w->Entrust()->EntrustNo, 4711);
  EXPECT_EQ(w->Entrust()->EntrustAmount, 1000);
  EXPECT_EQ(w->Entrust()->StockName, "示例分级");

  // Cleared right after, ready for the next client.
  for (const char* name : {"lbSerialNo", "lbClientName", "lbStockName", "sedAccount", "hedStockCode", "hedAmount"})
    EXPECT_EQ(th::Text(w, name), "") << name;
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  EXPECT_TRUE(w->Idle());
  EXPECT_TRUE(w->btnOK->Enabled());
  EXPECT_TRUE(w->sedAccount->Focused());
}

TEST_F(SplitTest, CodesThatCannotBeSplitAreRefused) {
  ASSERT_TRUE(EnterClient());
  struct Case {
    const char* name;
    std::function<void(fw::Fund&)> change;
    std::string box;
    // True where the refusal leaves the three amount labels at 0.00, false where it comes before
    // the fund-code query 250002 is sent.
    bool zeroes;
  };
  const Case cases[] = {
      {"another market", [](fw::Fund& f) { f.exchangeType = "1"; }, "该证券代码不是指定证券账户市场代码！|警告|0",
       false},
      {"a class code", [](fw::Fund& f) { f.mainCode = "150000"; }, "该代码不是主基金代码，不能分拆。|提示|0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a default fund. Without this the class-code case would keep exchange
    // type 1 from the case before and be refused for its market instead.
    fund = fw::Fund{};
    c.change(fund);
    Answer();
    t.backend.Clear();
    // Answer() has to follow Clear(), so that the replies are in place whatever Clear() removed.
    Answer();
    Shown();
    EXPECT_FALSE(EnterCode());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{c.box}));
    EXPECT_TRUE(w->hedStockCode->Focused());
    if (c.zeroes) {
      for (const char* l : {"lbEnableAmount", "lbMergeAmount", "lbSplitAmount"}) EXPECT_EQ(th::Text(w, l), "0.00") << l;
    } else {
      EXPECT_EQ(t.backend.Count(250002), 0);  // refused before any request
    }
    // Holds for both cases: the amounts are not queried for a code that was refused.
    EXPECT_EQ(t.backend.Count(250202), 0);
  }
  // A code the after-hours quotation does not know.
  t.backend.Always(112303, Reply::Empty());
  // Answer() is left out on purpose here: it would give 112303 a row again and undo the empty
  // reply, which is just what the next step uses it for.
  fund = fw::Fund{};
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该代码在基金盘后行情中不存在。|提示|0"}));
  EXPECT_EQ(th::Text(w, "lbSplitAmount"), "0.00");
  // The main code is compared exactly.
  fund.mainCode = "150001 ";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"该代码不是主基金代码，不能分拆。"}));
  // A failed amounts query refuses the code without a word of the window's.
  fund = fw::Fund{};
  Answer();
  // Set after Answer(), whose regular amounts would otherwise replace the empty reply.
  t.backend.Always(250202, Reply::Empty());
  EXPECT_FALSE(EnterCode());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SplitTest, AClientRefusalKeepsTheFocusOnTheAccount) {
  client.stockAccounts.clear();
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该资产账户下不存证券账户!|提示|0"}));
  EXPECT_TRUE(w->sedAccount->Focused());
  // A default client has its stock accounts back, so the status is the only reason left for the
  // second refusal.
  client = af::Client{};
  client.clientStatus = "1";
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该客户客户号状态为  冻结!!|提示|0"}));
}

TEST_F(SplitTest, CancelClosesAnIdleWindowAndOtherwiseClearsIt) {
  ASSERT_TRUE(EnterClient());
  th::Enter(w, "hedAmount", "500");
  // The accepted client keeps the window from being idle, so this first Cancel only clears it and
  // the form count stays at 1.
  th::Click(w, "btnCancel");
  EXPECT_EQ(t.Layout()->FormCount(), 1);
  EXPECT_TRUE(w->Idle());
  EXPECT_EQ(th::Text(w, "lbClientName"), "");
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_EQ(th::Text(w, "hedAmount"), "");
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  EXPECT_TRUE(w->sedAccount->Focused());
  // Esc presses Cancel; idle, it closes the window, which frees its objects.
  w->PressKey(VK_ESCAPE);
  // The form is gone once the messages are pumped. From here w points to a freed window, so the
  // remaining checks go through t.
  t.Pump();
  EXPECT_EQ(t.Layout()->FormCount(), 0);
  EXPECT_EQ(t.host->pool.Outstanding(), 0);
}

TEST_F(SplitTest, AFailedSplitPrintsNothingAndClearsTheWindow) {
  // Voucher output is set up although none is expected; otherwise the missing prompt at the end
  // would prove nothing about the failure.
  UseVoucherFile();
  t.backend.Always(250201, Reply::Fail(-61, "可拆数量不足"));
  // The edit takes 99999 although only 2000.00 can be split: this window leaves that limit to the
  // back end, whereas the merge window checks its own.
  Prepare("99999");
  Shown();
  th::Click(w, "btnOK");
  const std::vector<std::string> shown = Shown();
  // Fatal, because the next line reads shown[0].
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("可拆数量不足"), std::string::npos);
  EXPECT_TRUE(ui.prompts.empty());  // no output file asked
  EXPECT_EQ(th::Text(w, "lbClientName"), "");
  EXPECT_TRUE(w->btnOK->Enabled());
  EXPECT_TRUE(w->Idle());
}

TEST_F(SplitTest, AnEntrustNumberThatIsNoWholeNumberStillEndsTheOperation) {
  const std::string voucher = UseVoucherFile();
  // The voucher's line of the entrust number, as a text field.
  std::string templates;
  ASSERT_TRUE(sys::ReadFileBytes(t.dir.File("Trade\\uservouc.ini"), templates));
  const std::string decimal = "&entrust_no(-D,8)";
  // Must be fatal: with npos as the position, replace would throw std::out_of_range.
  ASSERT_NE(templates.find(decimal), std::string::npos);
  templates.replace(templates.find(decimal), decimal.size(), "&entrust_no(-S,8)");
  t.dir.Write("Trade\\uservouc.ini", templates);
  ui.AnswerInput(voucher);
  t.backend.Always(250201, Reply::Rows(RowsOf({"entrust_no"}, {{"47A1"}})));
  Prepare();
  std::string serial;
  ui.probe = [&](const TDialogRequest&) { serial = th::Text(w, "lbSerialNo"); };
  th::Click(w, "btnOK");
  EXPECT_EQ(Shown().back(), "操作成功!");
  EXPECT_EQ(serial, "47A1");
  // The text is converted as a whole or not at all: 47A1 gives -1, not the leading 47, while the
  // label keeps it unchanged.
  EXPECT_EQ(w->Entrust()->EntrustNo, -1);
  // The voucher shows the number as the back end gave it.
  std::string printed;
  ASSERT_TRUE(sys::ReadFileBytes(voucher, printed));
  EXPECT_NE(gbk::ToUtf8(printed).find("委托号:47A1"), std::string::npos) << gbk::ToUtf8(printed);
  EXPECT_TRUE(w->btnOK->Enabled());
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
}

TEST_F(SplitTest, AnotherExchangeTypeOrStockAccountAsksForTheClientOrCodeAgain) {
  Prepare();
  w->hcbStkAcco->Select(1);
  // The amounts query carries the stock account, so a code accepted for the first account cannot
  // stand for the second and has to be entered again.
  th::Validate(w, "hcbStkAcco");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "");
  EXPECT_FALSE(w->hedStockCode->Validated());
  th::Choose(w, "hcmbExchangeType", 1);
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  // The amount depends on neither choice and survives both changes.
  EXPECT_EQ(th::Text(w, "hedAmount"), "1000");
}

TEST_F(SplitTest, ATypedStockAccountIsPreselected) {
  client.contentType = "2";
  client.accountContent = "0123456790";
  Answer();
  w->sedAccount->ExchangeType = "2";
  // Typed without the leading zero; the account selected is the ten-digit one from the client's
  // reply.
  ASSERT_TRUE(EnterClient("123456790", 1));
  // The ordinary entry selects 0123456789, so this one shows that the reply's account content
  // decided the choice.
  EXPECT_EQ(w->hcbStkAcco->Text(), "0123456790");
  EXPECT_EQ(w->Entrust()->QueryMode, '5');
  EXPECT_EQ(w->Entrust()->ExchangeType, '2');
}

}  // namespace
