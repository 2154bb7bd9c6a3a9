// The fund merge window, driven through its components.
#include "fundbiz/rimohb.h"

#include <gtest/gtest.h>

#include "fund_window.h"

namespace {

using af::Reply;
using af::RowsOf;

// Runs the merge window through the same base fixture as the split tests and concentrates on where
// the two differ. The merge checks the amount against the mergeable amount before anything is
// sent, reacts to the exchange type on validation, and keeps the client and entrust number on
// display after success. As with the split, changed client or fund data reach the replies only
// through Answer(), and a bare Boxes() drops earlier messages.
struct MergeTest : fw::FundWindowTest<TfrmRimohb> {
  MergeTest() { function = 250200; }
};

TEST_F(MergeTest, TheLayoutDiffersFromTheSplitsWhereTheMergeDoes) {
  EXPECT_EQ(w->Caption(), "基金盘后业务合并");
  EXPECT_EQ(w->hedStockCode->MaxLength, 6);
  EXPECT_EQ(th::Text(w, "lbhc"), "合并数量");
  EXPECT_EQ(w->hedAmount->Max, 1000000000);
  // The cast only asks whether a handler is assigned; what the handler does is tested further
  // down.
  EXPECT_TRUE(static_cast<bool>(w->hedAmount->OnValidate));
  EXPECT_TRUE(static_cast<bool>(w->hcmbExchangeType->OnValidate));
  EXPECT_FALSE(static_cast<bool>(w->hcmbExchangeType->OnChange));
  // Choosing another exchange type keeps the inputs; validating it empties them.
  ASSERT_TRUE(EnterClient());
  // Typed without validating: no code is accepted yet, so the mergeable amount is nothing and
  // Enter would refuse 100.
  th::Type(w, "hedAmount", "100");
  th::Choose(w, "hcmbExchangeType", 1);
  EXPECT_EQ(th::Text(w, "sedAccount"), "10001");
  th::Validate(w, "hcmbExchangeType");
  EXPECT_EQ(th::Text(w, "sedAccount"), "");
  EXPECT_EQ(th::Text(w, "hedAmount"), "");
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
}

TEST_F(MergeTest, AMergeLeavesTheClientAndTheEntrustNumberShown) {
  t.backend.Always(250200, Reply::Rows(RowsOf({"entrust_no"}, {{"815"}})));
  ASSERT_TRUE(EnterClient());
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(th::Text(w, "lbMergeAmount"), "3000.00");
  ASSERT_TRUE(th::Enter(w, "hedAmount", "3000"));  // all that is mergeable
  th::Click(w, "btnOK");

  const host::Request& merge = t.backend.Last(250200);
  EXPECT_EQ(merge.sysNode, 3);
  for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
           {"function_id", "250200"}, {"branch_no", "8"}, {"client_id", "C001"}, {"fund_account", "10001"},
           {"exchange_type", "2"}, {"stock_account", "0123456789"}, {"stock_code", "150001"},
           {"entrust_amount", "3000"}, {"id_kind", "0"}, {"id_no", "110101199001011234"}})
    EXPECT_EQ(merge.Str(column), value) << column;
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"操作成功!|提示|0"}));
  EXPECT_EQ(w->Entrust()->EntrustNo, 815);
  // Only the inputs are emptied.
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
  EXPECT_EQ(th::Text(w, "lbStockName"), "示例分级");
  // The number stays after the click, so it can be read directly, with no probe during the dialog
  // as the split needs.
  EXPECT_EQ(th::Text(w, "lbSerialNo"), "815");
  for (const char* name : {"sedAccount", "hedStockCode", "hedAmount"}) EXPECT_EQ(th::Text(w, name), "") << name;
  EXPECT_EQ(w->hcbStkAcco->Items.Count(), 0);
  EXPECT_TRUE(w->sedAccount->Focused());
  // Idle does not mean blank: the labels still show the finished merge.
  EXPECT_TRUE(w->Idle());
  // The next account empties the fund labels; Cancel then clears the rest.
  ASSERT_TRUE(EnterClient());
  EXPECT_EQ(th::Text(w, "lbSerialNo"), "");
  // A client is accepted again, so Cancel clears the window and leaves it open, and w may still be
  // read.
  th::Click(w, "btnCancel");
  EXPECT_EQ(th::Text(w, "lbClientName"), "");
}

TEST_F(MergeTest, TheAmountMayNotExceedTheMergeableAmount) {
  // Nothing is mergeable before a code is accepted; no amount is no excess.
  EXPECT_FALSE(th::Enter(w, "hedAmount", "1"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"合并数量不能大于可合数量！|提示|0"}));
  EXPECT_TRUE(th::Enter(w, "hedAmount", ""));
  ASSERT_TRUE(EnterClient());
  ASSERT_TRUE(EnterCode());
  Boxes();
  struct Case {
    const char* amount;
    bool accepted;
  };
  // The limit is inclusive: with 3000.00 mergeable, 3000 passes without a box, and 3001 is refused
  // with exactly one.
  for (const Case& c : {Case{"2999", true}, Case{"3000", true}, Case{"3001", false}}) {
    EXPECT_EQ(th::Enter(w, "hedAmount", c.amount), c.accepted) << c.amount;
    EXPECT_EQ(Boxes().size(), c.accepted ? 0u : 1u) << c.amount;
    if (!c.accepted) {
      // A refused amount holds the focus, so the user has to correct it first.
      EXPECT_TRUE(w->hedAmount->Focused());
    }
  }
}

TEST_F(MergeTest, CodesThatCannotBeMergedAreRefused) {
  ASSERT_TRUE(EnterClient());
  fund.mainCode = "150000";
  Answer();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该基金代码不是主基金代码，不能合并。|提示|0"}));
  EXPECT_EQ(th::Text(w, "lbMergeAmount"), "0.00");
  // An unknown code is told in the standard warning dialog.
  t.backend.Always(112303, Reply::Empty());
  EXPECT_FALSE(EnterCode());
  // Exactly one dialog, because the Boxes() call above emptied the list of the earlier refusal. It
  // is read raw here to check its kind, type and buttons too.
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(ui.dialogs[0].dlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(ui.dialogs[0].buttons, mbOK);
  EXPECT_EQ(ui.dialogs[0].text, "该代码在基金盘后行情中不存在。");
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "0.00");
  Boxes();
  // Before the amounts query the mergeable amount is the stock's current amount.
  fund = fw::Fund{};
  Answer();
  // Follows Answer(), which would otherwise put the regular amounts back.
  t.backend.Always(250202, Reply::Empty());
  EXPECT_FALSE(EnterCode());
  // The format tells the source: 4800 without decimals was there before the amounts query, which
  // would have shown 3000.00.
  EXPECT_EQ(th::Text(w, "lbMergeAmount"), "4800");
  EXPECT_EQ(th::Text(w, "lbEnableAmount"), "5000");
}

TEST_F(MergeTest, ClientRefusalsAreWarnings) {
  client.accountStatus = "2";
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该客户资产账号状态为  挂失!!|警告|0"}));
  // Restores the account status, so that the empty list of stock accounts alone causes the next
  // refusal.
  client = af::Client{};
  client.stockAccounts.clear();
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该资产账户下不存证券账户!|警告|0"}));
  // The latest password check ran under the merge's own function number.
  EXPECT_EQ(t.host->functions.passwordCalls.back().functionId, 250200);
}

}  // namespace
