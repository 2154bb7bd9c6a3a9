// The ETF reversal window through its components: the reversible records and
// their filters, the reversal with its voucher, Cancel.
#include <gtest/gtest.h>

#include "forms/stdctrls.h"
#include "frame/waitquery.h"
#include "fundbiz/RiMo_ETFCz.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "system/files.h"
#include "test_host.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"

namespace {

using host::Reply;
using host::RowsOf;
using Record = TfrmRiMo_ETFCz::TRimoCX;

// One row of 250218.
struct Row {
  int entrustNo;
  std::string code;
  int flag = 82;
  std::string clear = "0";
  std::string serial = "TA0001";
};

host::Packet RecordRows(const std::vector<Row>& rows) {
  std::vector<std::vector<rt::Variant>> out;
  for (const Row& r : rows)
    out.push_back({20261225, r.entrustNo, "1001", "2", "0012345678", r.code, "深100ETF", r.flag, r.clear, 3000.0,
                   1234.5, r.serial});
  return RowsOf({"init_date", "entrust_no", "fund_account", "exchange_type", "stock_account", "stock_code",
                 "stock_name", "business_flag", "clear_flag", "entrust_amount", "entrust_balance", "ta_serialno"},
                out);
}

struct ReversalTest : ::testing::Test {
  ReversalTest() {
    host::HostProfile p = host::HostProfile::Sample();
    p.businesses.emplace_back(82, "ETF申购");
    p.businesses.emplace_back(84, "ETF赎回");
    p.dictionary.push_back({"open_sz_exchange_type", "2", "深A"});
    t = std::make_unique<th::TestHost>(p);
    FreeVoucherObjects();
    w = t->Open<TfrmRiMo_ETFCz>(300714);
    w->SetClientSysNode(5);
    w->SetAssetProp('0');
    PutAccount("1001");
    w->ClientInfo->id_kind = '0';
    w->ClientInfo->id_no = "110101199001011234";
    th::Get<TLabel>(w, "lbCustName").SetCaption("王五");
  }
  ~ReversalTest() override { FreeVoucherObjects(); }

  // The account as the account flow leaves it once accepted: shown and
  // accepted, its fund account current (an empty account: every client's,
  // fund account " ").
  void PutAccount(const std::string& account) {
    w->sedAccount->SetText(account);
    w->CurrentFundAccount = account.empty() ? " " : account;
    w->Inputs.Of(w->sedAccount)->Accept();
  }

  void Load(const std::vector<Row>& rows) {
    t->backend.On(250218, Reply::Rows(RecordRows(rows)));
    w->QueryOrders("", "", 0, "");
    w->ShowOrders();
  }
  const rt::TStringList& Listed() { return th::Get<TQd08ListBox>(w, "hlbDeputy").Items; }
  std::vector<int> ListedNumbers() {
    std::vector<int> out;
    for (const std::string& line : Listed().Lines()) out.push_back(rt::StrToInt(rt::SplitString(line, '|')[1]));
    return out;
  }

  std::unique_ptr<th::TestHost> t;
  TfrmRiMo_ETFCz* w = nullptr;
};

TEST_F(ReversalTest, LaysOutTheWindow) {
  EXPECT_EQ(w->Caption(), "盘后ETF冲账");
  EXPECT_EQ(w->BorderIcons, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  auto& market = th::Get<TQd08ComboBox>(w, "hcmbExchangeType");
  ASSERT_EQ(market.Items.Count(), 1);
  EXPECT_EQ(market.Value(), "2");
  const auto& sections = th::Get<TQd08HeaderControl>(w, "HeaderControl1").Sections;
  ASSERT_EQ(sections.size(), 9u);
  EXPECT_EQ(sections[8].Text, "TA确认流水号");
  EXPECT_EQ(sections[8].Width, 110);
  EXPECT_TRUE(th::Get<TQd08IDEdit>(w, "sedAccount").Nullable);
  auto& number = th::Get<TQd08Edit>(w, "HedEntrustNo");
  EXPECT_EQ(number.Style, TQd08EditStyle::esInteger);
  EXPECT_EQ(number.Max, 2147483647);
  number.SetText("-1");
  EXPECT_FALSE(number.PassesOwnChecks());
}

TEST_F(ReversalTest, ListsOnlyUnclearedCreationsAndRedemptions) {
  Load({{11, "159901"}, {12, "159901", 83}, {13, "159902", 84}, {14, "159901", 82, "1"}, {15, "159903", 84}});
  const host::Request& q = t->backend.Last(250218);
  EXPECT_EQ(q.Str("branch_no"), "0");
  EXPECT_EQ(q.Str("fund_account"), "1001");
  EXPECT_EQ(q.Str("entrust_no"), "0");
  EXPECT_EQ(q.sysNode, 5);
  EXPECT_EQ(ListedNumbers(), (std::vector<int>{11, 13, 15}));
  EXPECT_EQ(Listed()[1], "20261225|13|1001|深A|159902|ETF赎回|3000|1234.50|TA0001");
  ASSERT_EQ(w->Orders().Count(), 3);
  EXPECT_EQ(w->Orders()[2]->SequenceNo, 2);
  EXPECT_EQ(w->FindOrder(1)->entrust_no, 13);
  EXPECT_EQ(w->FindOrder(3), nullptr);
  // The first record is chosen; the wait box is gone.
  EXPECT_EQ(th::Get<TQd08ListBox>(w, "hlbDeputy").ItemIndex(), 0);
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "11");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "159901");
  EXPECT_EQ(WaitQuery(), nullptr);

  // Choosing a record by click or Enter.
  th::Choose(w, "hlbDeputy", 2);
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "15");
  EXPECT_EQ(th::Text(w, "hedStockCode"), "159903");
  auto& list = th::Get<TQd08ListBox>(w, "hlbDeputy");
  list.SetItemIndex(1);
  list.SetFocus();
  std::uint16_t key = VK_RETURN;
  list.KeyDown(key, TShiftState{});
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "13");
  EXPECT_TRUE(list.Focused());
}

TEST_F(ReversalTest, TheFiltersQueryOnlyForAnotherRecord) {
  Load({{11, "159901"}, {13, "159902", 84}});
  // The selected record's own number and code send nothing.
  EXPECT_TRUE(th::Enter(w, "HedEntrustNo", "11"));
  EXPECT_TRUE(th::Enter(w, "hedStockCode", "159901"));
  EXPECT_EQ(t->backend.Count(250218), 1);

  t->backend.On(250218, Reply::Rows(RecordRows({{13, "159902", 84}})));
  EXPECT_TRUE(th::Enter(w, "HedEntrustNo", "13"));
  const host::Request& byNumber = t->backend.Last(250218);
  EXPECT_EQ(byNumber.Str("entrust_no"), "13");
  EXPECT_EQ(byNumber.Str("exchange_type"), "2");
  EXPECT_EQ(byNumber.Str("stock_code"), "159901");
  EXPECT_EQ(ListedNumbers(), (std::vector<int>{13}));

  t->backend.On(250218, Reply::Empty());
  EXPECT_TRUE(th::Enter(w, "hedStockCode", "159909"));
  EXPECT_EQ(t->backend.Last(250218).Str("stock_code"), "159909");
  EXPECT_EQ(t->backend.Last(250218).Str("entrust_no"), "0");
  EXPECT_TRUE(Listed().Empty());
  EXPECT_EQ(w->Orders().Count(), 0);
}

TEST_F(ReversalTest, OkReversesTheChosenRecordAndKeepsTheOthers) {
  const std::string out = t->dir.File("out/voucher.txt");
  t->dir.Write("Trade\\uservouc.ini",
               gbk::FromUtf8("[PRINTER]\r\nPRINTMODE=2\r\n[YYB_]\r\n22089=冲账凭条\r\n[冲账凭条]\r\nSHOW=0\r\n"
                             "count=1\r\nL1=&entrust_no(-S,2)|&stock_name(-S,8)|&client_name(-S,4)\r\n"));
  t->ui.AnswerInput(out);
  Load({{11, "159901"}, {13, "159902", 84, "0", "TA0013"}, {15, "159903", 84}});
  t->backend.On(250217, Reply::Rows(RowsOf({"entrust_no"}, {{88}})));
  t->backend.Always(250002, Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name"},
                                               {{"2", "0012345678", "159902", "答复的名称"}})));
  th::Choose(w, "hlbDeputy", 1);
  th::Click(w, "btnOK");

  const host::Request& r = t->backend.Last(250217);
  EXPECT_EQ(r.Str("original_serialno"), "TA0013");
  EXPECT_EQ(r.Str("fund_account"), "1001");
  EXPECT_EQ(r.Str("exchange_type"), "2");
  EXPECT_EQ(r.Str("id_kind"), "0");
  EXPECT_EQ(r.Str("id_no"), "110101199001011234");
  EXPECT_EQ(r.sysNode, 5);
  EXPECT_EQ(t->backend.Last(250002).Str("stock_code"), "159902");

  ASSERT_EQ(t->ui.dialogs.size(), 1u);
  EXPECT_EQ(t->ui.Last().text, "操作成功！委托编号:88");
  EXPECT_EQ(t->ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(t->ui.Last().dlgType, TMsgDlgType::mtInformation);
  const TEntrust& e = *w->Entrust;
  EXPECT_EQ(e.EntrustNo, 88);
  EXPECT_EQ(e.StockName, "深100ETF");
  EXPECT_EQ(e.EntrustAmount, 3000);
  EXPECT_EQ(e.ClientName, "王五");
  std::string bytes;
  ASSERT_TRUE(sys::ReadFileBytes(out, bytes));
  EXPECT_NE(gbk::ToUtf8(bytes).find("88|深100ETF|王五"), std::string::npos);

  // Gone from the list without a new query; the others in their order, the
  // first chosen.
  EXPECT_EQ(t->backend.Count(250218), 1);
  EXPECT_EQ(ListedNumbers(), (std::vector<int>{11, 15}));
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "11");
  EXPECT_EQ(w->FindOrder(1)->Reversed, "1");
  EXPECT_TRUE(th::Get<TQd08ComboBox>(w, "hcmbExchangeType").Focused());
}

TEST_F(ReversalTest, OkWithoutAChosenRecordWarns) {
  th::Click(w, "btnOK");
  Load({{11, "159901"}});
  th::Get<TQd08ListBox>(w, "hlbDeputy").SetItemIndex(-1);
  th::Click(w, "btnOK");
  ASSERT_EQ(t->ui.dialogs.size(), 2u);
  for (const TDialogRequest& d : t->ui.dialogs) {
    EXPECT_EQ(d.text, "当前没有撤单记录被选中!");
    EXPECT_EQ(d.dlgType, TMsgDlgType::mtWarning);
  }
  EXPECT_EQ(t->backend.Count(250217), 0);

  // A record without number or code sends nothing, silently.
  Load({{0, "159901"}});
  th::Click(w, "btnOK");
  EXPECT_EQ(t->ui.dialogs.size(), 2u);
  EXPECT_EQ(t->backend.Count(250217), 0);
}

TEST_F(ReversalTest, AFailedReversalSaysSoAfterTheBackEnd) {
  Load({{11, "159901"}});
  t->backend.On(250217, Reply::Fail(-51, "TA已确认"));
  th::Click(w, "btnOK");
  ASSERT_EQ(t->ui.dialogs.size(), 2u);
  EXPECT_NE(t->ui.dialogs[0].text.find("TA已确认"), std::string::npos);
  EXPECT_EQ(t->ui.dialogs[1].text, "警告：撤销委托失败！");
  EXPECT_EQ(t->ui.dialogs[1].dlgType, TMsgDlgType::mtError);
  EXPECT_EQ(ListedNumbers(), (std::vector<int>{11}));
  EXPECT_EQ(w->FindOrder(0)->Reversed, "0");
}

TEST_F(ReversalTest, WithoutAClientNoIdentityGoesWithTheReversal) {
  PutAccount("");
  Load({{11, "159901"}});
  EXPECT_EQ(t->backend.Last(250218).Str("fund_account"), " ");
  t->backend.On(250217, Reply::Rows(RowsOf({"entrust_no"}, {{89}})));
  th::Click(w, "btnOK");
  const host::Request& r = t->backend.Last(250217);
  EXPECT_EQ(r.Str("fund_account"), " ");
  EXPECT_EQ(r.Str("id_kind"), "");
  EXPECT_EQ(r.Str("id_no"), "");
}

TEST_F(ReversalTest, CancelClearsAnAccountAndClosesAnEmptyWindow) {
  Load({{11, "159901"}});
  th::Type(w, "sedAccount", "1001");
  th::Click(w, "btnCancel");
  EXPECT_TRUE(Listed().Empty());
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_EQ(th::Text(w, "HedEntrustNo"), "");
  EXPECT_EQ(th::Get<TLabel>(w, "lbCustName").Caption(), "");
  EXPECT_EQ(th::Get<TQd08ComboBox>(w, "hcmbExchangeType").ItemIndex(), -1);
  EXPECT_TRUE(th::Get<TQd08IDEdit>(w, "sedAccount").Focused());
  EXPECT_EQ(t->Layout(300714)->FormCount(), 1);

  th::Click(w, "btnCancel");
  t->Pump();
  EXPECT_EQ(t->Layout(300714)->FormCount(), 0);
}

}  // namespace
