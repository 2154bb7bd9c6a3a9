#include <gtest/gtest.h>

#include <functional>

#include "forms/application.h"

#include "forms/stdctrls.h"
#include "service_window.h"
#include "services/fund.h"

namespace {

using host::Reply;
using host::RowsOf;

host::Packet Located(const std::string& infoStr, const std::string& clientId = "C001") {
  return RowsOf({"asset_prop", "fund_account", "content_type", "branch_no", "client_id", "sysnode_id",
                 "account_content", "sysnode_version", "info_str"},
                {{"0", "10001", "1", 12, clientId, 3, "A000000123-and-more-than-18", "30", infoStr}});
}

struct FundTest : ::testing::Test {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TFund fund{w};
};

TEST_F(FundTest, LocationSendsTheTypedAccountPaddedByWayAndExchangeType) {
  struct Case {
    const char* what;
    char way;
    std::string content, bank, typed;
    std::string inputContent, contentType, bankNo, account;
  };
  const Case cases[] = {
      {"way 5 pads by exchange type", '5', "1", "", "123", "5", "1", "0", "A000000123"},
      {"way 5 with F2 becomes way A", '5', "F2", "", "123", "A", "F2", "0", "123"},
      {"way 2 pads with zeros", '2', "2", "", " 456", "2", "2", "0", "0000000456"},
      {"way 1 leaves a fund account", '1', "0", "", "10001", "1", "0", "0", "10001"},
      {"way 4 carries the bank, no content type", '4', "1", "0102", "6222020", "4", "", "0102", "6222020"},
      {"another way sends content type 0", '6', "1", "", "C001", "6", "0", "0", "C001"},
      {"eight characters are left alone", '5', "1", "", "12345678", "5", "1", "0", "12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.On(144029, Reply::Rows(Located("")));
    EXPECT_TRUE(fund.LocateAccount(c.way, c.content, c.bank, c.typed, true));
    const host::Request& r = t.backend.Last(144029);
    EXPECT_EQ(r.Str("input_content"), c.inputContent);
    EXPECT_EQ(r.Str("content_type"), c.contentType);
    EXPECT_EQ(r.Str("bank_no"), c.bankNo);
    EXPECT_EQ(r.Str("account_content"), c.account);
    EXPECT_EQ(r.Str("fund_account"), c.account);
  }
  const host::Request& r = t.backend.Last(144029);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S10 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I action_in:I input_content:S1 check_type:S1 bank_no:S4 content_type:S6 "
            "account_content:S255 branch_no:I position_str:S32 request_num:I fund_account:S18");
  EXPECT_EQ(r.Str("op_password"), "");  // the location sends no password
  EXPECT_EQ(r.Str("action_in"), "0");
  EXPECT_EQ(r.Str("check_type"), "0");
  EXPECT_EQ(r.Str("branch_no"), "8");
  EXPECT_EQ(r.Str("position_str"), "0");
  EXPECT_EQ(r.Str("request_num"), "30");
  EXPECT_EQ(r.Str("user_type"), "1");
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.sysNode, 2);
}

TEST_F(FundTest, ALocatedAccountBecomesTheWindowsClient) {
  t.backend.On(144029, Reply::Rows(Located("1")));
  ASSERT_TRUE(fund.LocateAccount('5', "1", "", "123", true));
  EXPECT_EQ(fund.FundAccount, "10001");
  EXPECT_EQ(fund.ContentType, '1');
  EXPECT_EQ(fund.AccountContent, "A000000123-and-mor");  // 18
  EXPECT_EQ(fund.SysnodeVersion, "30");
  EXPECT_EQ(fund.AccountInfo.branch_no, 12);
  EXPECT_EQ(fund.AccountInfo.client_id, "C001");
  EXPECT_EQ(fund.AccountInfo.asset_prop, '0');
  const TRCommonInfo c = w->GetCommonInfo();
  EXPECT_EQ(c.FundAccount, "10001");
  EXPECT_EQ(c.ClientId, "C001");
  EXPECT_EQ(c.ClientBranchNo, 12);
  EXPECT_EQ(c.ClientSysNode, 3);
  EXPECT_EQ(c.AssetProp, '0');
  EXPECT_EQ(w->ClientInfoFlag, 1);
}

TEST_F(FundTest, AFailedLocationClearsTheWindowsClientAndTheLastAccount) {
  t.backend.On(144029, Reply::Rows(Located("1")));
  ASSERT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
  t.backend.On(144029, Reply::Fail(-51, "账户不存在"));
  EXPECT_FALSE(fund.LocateAccount('1', "0", "", "10009", true));
  EXPECT_EQ(t.ui.Texts().back(), "错  误  号:-51\n\r错误信息:账户不存在");
  const TRCommonInfo c = w->GetCommonInfo();
  EXPECT_EQ(c.FundAccount, "");
  EXPECT_EQ(c.ClientId, "");
  EXPECT_EQ(c.ClientBranchNo, 0);
  EXPECT_EQ(c.AssetProp, '0');
  EXPECT_EQ(w->ClientInfoFlag, 0);
  // Nothing of the previous client stays in the object either.
  EXPECT_EQ(fund.FundAccount, "");
  EXPECT_EQ(fund.AccountInfo.client_id, "");
  EXPECT_EQ(fund.SysnodeVersion, "");
}

TEST_F(FundTest, InfoStrDecidesTheClientFlagAndTheNoticeQuery) {
  struct Case {
    std::string infoStr;
    int flag;
    bool asks;
  };
  for (const Case& c : {Case{"12", 1, true}, Case{"1", 1, false}, Case{"", 0, false}, Case{"x3", 0, true},
                        Case{"20", 2, false}}) {
    SCOPED_TRACE(c.infoStr);
    t.backend.Clear();
    t.host->popups.popups.clear();
    t.backend.On(144029, Reply::Rows(Located(c.infoStr)));
    t.backend.On(143033, Reply::Rows(RowsOf({"message_notes", "criterion_prop"}, {{"请尽快更新证件", "1"}})));
    EXPECT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
    EXPECT_EQ(w->ClientInfoFlag, c.flag);
    EXPECT_EQ(t.backend.Count(143033), c.asks ? 1 : 0);
    EXPECT_EQ(t.host->popups.popups.size(), c.asks ? 1u : 0u);
  }
}

TEST_F(FundTest, NoticesAreCollectedAndShownThroughPopupMsg) {
  t.host->dictionary.Add("criterion_prop", "2", "风险提示");
  t.backend.On(144029, Reply::Rows(Located("12")));
  t.backend.On(143033, Reply::Rows(RowsOf({"message_notes", "criterion_prop"},
                                          {{"请尽快更新证件", "1"}, {"  ", "2"}, {"", "7"}, {"", ""}})));
  ASSERT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
  const host::Request& r = t.backend.Last(143033);
  EXPECT_EQ(svc::ColumnsOf(r), "client_id:S18 action_in:I");  // no operator header
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("action_in"), "1");
  ASSERT_EQ(t.host->popups.popups.size(), 1u);
  const auto& p = t.host->popups.popups[0];
  EXPECT_EQ(p.title, "客户公告信息");
  EXPECT_EQ(p.caption, "客户C001");
  // A blank note shows its criterion's caption (the code itself without one).
  EXPECT_EQ(p.text, "请尽快更新证件\r风险提示\r7\r \r");
}

TEST_F(FundTest, BlankNoticesAndFailedQueriesShowNothing) {
  t.backend.On(144029, Reply::Rows(Located("12")));
  // Blank notes without a criterion: only blanks and carriage returns collected.
  t.backend.On(143033, Reply::Rows(RowsOf({"message_notes", "criterion_prop"}, {{" ", ""}, {"", ""}})));
  EXPECT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
  t.backend.On(144029, Reply::Rows(Located("12")));
  t.backend.On(143033, Reply::Fail(-9, "无公告"));
  EXPECT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
  EXPECT_TRUE(t.host->popups.popups.empty());
  EXPECT_TRUE(t.ui.dialogs.empty());  // the notice query shows no error
}

TEST(Fund, AHostWithoutPopupMsgAsksNoNotices) {
  th::TestHost t;
  t.host->Services().Remove("PopupMsg");
  TBusiForm* w = svc::OpenWindow(t);
  TFund fund(w);
  t.backend.On(144029, Reply::Rows(Located("19")));
  EXPECT_TRUE(fund.LocateAccount('1', "0", "", "10001", true));
  EXPECT_EQ(t.backend.Count(143033), 0);
}

TEST_F(FundTest, AccountRecordIsReadWholeEachTime) {
  t.backend.On(144032, Reply::Rows(RowsOf({"client_id", "branch_no", "client_group", "room_code", "asset_prop",
                                           "en_entrust_way", "client_rights", "restriction", "fundacct_status",
                                           "discount_model"},
                                          {{"C001", 12, 3, 5, "0", "4F", "ab", "x", "0", 2}})));
  ASSERT_TRUE(fund.GetAccountInfo("10001", true));
  const host::Request& r = t.backend.Last(144032);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "fund_account:S18");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(fund.AccountInfo.client_group, 3);
  EXPECT_EQ(fund.AccountInfo.room_code, 5);
  EXPECT_EQ(fund.AccountInfo.en_entrust_way, "4F");
  EXPECT_EQ(fund.AccountInfo.restriction, "x");
  EXPECT_EQ(fund.AccountInfo.fundacct_status, '0');
  EXPECT_EQ(fund.AccountInfo.discount_model, 2);
  // An answer that lacks fields shows none of the previous account's.
  t.backend.On(144032, Reply::Rows(RowsOf({"client_id", "branch_no", "fundacct_status"}, {{"C002", 8, "1"}})));
  ASSERT_TRUE(fund.GetAccountInfo("10002", true));
  EXPECT_EQ(fund.AccountInfo.client_id, "C002");
  EXPECT_EQ(fund.AccountInfo.client_group, 0);
  EXPECT_EQ(fund.AccountInfo.restriction, "");
  t.backend.On(144032, Reply::Fail(-5, "无此账户"));
  EXPECT_FALSE(fund.GetAccountInfo("10003", false));
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(FundTest, SubAccountsGoToTheEdit) {
  auto* edit = new TQd08IDEdit(w);
  t.backend.On(143014, Reply::Rows(RowsOf({"fund_account"}, {{"10001"}, {"10002"}, {"10003"}})));
  ASSERT_TRUE(fund.FillSubAccounts(edit, "C001"));
  EXPECT_EQ(edit->SubAccounts().Lines(), (std::vector<std::string>{"10001", "10002", "10003"}));
  const host::Request& r = t.backend.Last(143014);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I audit_action:S1 client_id:S18");
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("branch_no"), "0");
  EXPECT_EQ(r.Str("audit_action"), "0");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(r.sendTimeout, 5000);
}

TEST_F(FundTest, SubAccountsAreAddressedLikeEveryRequest) {
  // Whatever the frame packer carried before, the list goes to the operator's
  // branch and system node.
  IW4Packer* frame = w->GetCommPacker();
  frame->SetDestBranch(99);
  frame->SetSysNode(77);
  frame->SetFunctionId(1);
  frame->SetWaitTimeout(1);
  t.backend.On(143014, Reply::Rows(RowsOf({"fund_account"}, {{"10001"}})));
  ASSERT_TRUE(fund.FillSubAccounts(new TQd08IDEdit(w), "C001"));
  const host::Request& r = t.backend.Last(143014);
  EXPECT_EQ(r.functionId, 143014);
  EXPECT_EQ(r.destBranch, 8);
  EXPECT_EQ(r.sysNode, 2);
  EXPECT_EQ(r.waitTimeout, 5000);
}

TEST_F(FundTest, SubAccountFailuresAndTheirMessages) {
  auto* edit = new TQd08IDEdit(w);
  t.backend.On(143014, Reply::Empty());
  EXPECT_FALSE(fund.FillSubAccounts(edit, "C001"));
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "该客户号无对应资产账户！");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);

  t.backend.On(143014, Reply::Fail(-7, "客户不存在", "svc.143014"));
  EXPECT_FALSE(fund.FillSubAccounts(edit, "C001"));
  EXPECT_EQ(t.ui.Last().text, "错  误  号:-7\n\r错误路径:svc.143014\n\r错误信息:客户不存在");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);

  // No answer: one receive attempt of 2000 ms, no message.
  t.ui.Clear();
  const std::uint64_t waited = t.clock.TotalWaited();
  const int attempts = t.host->channel.ReceiveAttempts();
  t.backend.On(143014, Reply::Silent());
  EXPECT_FALSE(fund.FillSubAccounts(edit, "C001"));
  EXPECT_EQ(t.host->channel.ReceiveAttempts() - attempts, 1);
  EXPECT_EQ(t.clock.TotalWaited() - waited, 2000u);
  t.backend.On(143014, Reply::SendFails(-3, "通道断开"));
  EXPECT_FALSE(fund.FillSubAccounts(edit, "C001"));
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(edit->SubAccounts().Empty());
}

TEST_F(FundTest, AnUnreadableSubAccountAnswerIsShownAsEverySendShowsIt) {
  auto* edit = new TQd08IDEdit(w);
  struct Case {
    Reply reply;
    std::string text;
  } cases[] = {
      {Reply::Garbled(), "-201:应答数据包格式错误"},
      {Reply::GarbledBody(), "数据包接收失败\n\r错  误  号:-1\n\r错误信息:应答数据无法读取"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t.ui.Clear();
    t.backend.On(143014, c.reply);
    EXPECT_FALSE(fund.FillSubAccounts(edit, "C001"));
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(t.ui.Last().text, c.text);
    EXPECT_EQ(t.ui.Last().caption, "警告!");
    EXPECT_EQ(t.ui.Last().flags, 64);
    EXPECT_TRUE(edit->SubAccounts().Empty());
  }
}

TEST_F(FundTest, SubAccountsWaitForTheWindowsOwnRequest) {
  // A list asked for while the window still waits for an answer (from a
  // message handled during the wait) would go out on the packer and reader
  // that request uses: it is refused instead.
  bool result = true;
  EXPECT_EQ(svc::WhileWaiting(t, w, [&] { result = fund.FillSubAccounts(new TQd08IDEdit(w), "C001"); }), 0);
  EXPECT_FALSE(result);
  EXPECT_EQ(t.backend.Count(143014), 0);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "当前窗口正在等待上一笔请求的应答,请稍后再试!");
}

TEST_F(FundTest, BalanceKeepsTheLastRow) {
  w->SetClientBranchNo(12);
  t.backend.On(201044, Reply::Rows(RowsOf({"enable_balance"}, {{1000.5}, {2345.67}})));
  ASSERT_TRUE(fund.QueryBalance("0", "10001", '0', "0000"));
  EXPECT_DOUBLE_EQ(fund.EnableBalance, 2345.67);
  const host::Request& r = t.backend.Last(201044);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I fund_account:S18 money_type:S3 action_str:S255");
  EXPECT_EQ(r.Str("branch_no"), "12");
  EXPECT_EQ(r.Str("money_type"), "0");
  EXPECT_EQ(r.Str("action_str"), "0000");

  t.backend.On(201044, Reply::Empty());
  EXPECT_FALSE(fund.QueryBalance("0", "10001", '0', ""));
  EXPECT_DOUBLE_EQ(fund.EnableBalance, 0);

  t.backend.On(201044, Reply::Fail(-3, "无资金"));
  EXPECT_FALSE(fund.QueryBalance("0", "10001", '1', ""));  // '1': no error box
  EXPECT_TRUE(t.ui.dialogs.empty());
  t.backend.On(201044, Reply::Fail(-3, "无资金"));
  EXPECT_FALSE(fund.QueryBalance("0", "10001", '0', ""));
  EXPECT_EQ(t.ui.dialogs.size(), 1u);
}

TEST(Fund, AHostWithoutPooledObjectsGetsRefusalsNotACrash) {
  th::TestHost t;
  t.host->Services().Remove("ObjectPool");
  TBusiForm* w = svc::OpenWindow(t);
  TFund fund(w);
  EXPECT_FALSE(fund.LocateAccount('1', "0", "", "10001", true));
  EXPECT_FALSE(fund.GetAccountInfo("10001", true));
  EXPECT_FALSE(fund.FillSubAccounts(nullptr, "C001"));
  EXPECT_FALSE(fund.QueryBalance("0", "10001", '0', ""));
  EXPECT_TRUE(t.backend.Requests().empty());
  EXPECT_FALSE(t.ui.dialogs.empty());  // the common send said why
}

}  // namespace
