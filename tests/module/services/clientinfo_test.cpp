/*
 * Runs TClientInfo against a scripted back end and checks which requests it sends, which fields it
 * fills and what it leaves in the window's client data. Each test scripts the node version
 * (144067) and the answers it needs before the load: the version picks 143011 or 160208, and the
 * status rule, risk check and notice then depend on the row that comes back. Organisation data
 * needs a second call, which relies on the organ flag of an earlier load. Cases looped inside one
 * test share the host, the window and the client object, so each iteration clears the recorded
 * traffic and scripts its answers again.
 */
#include <gtest/gtest.h>

#include "service_window.h"
#include "services/clientinfo.h"
#include "services/longinfo.h"

namespace {

using host::Reply;
using host::RowsOf;

// Builds a one-row answer whose branch defaults to 12, so it can be told from the operator's
// branch 8. The explicit length 10 keeps the bytes behind the zero character in client_name (6 + 1
// + 3 in UTF-8); without it the literal would end at the zero and the cut would go untested. The
// value of aml_risk_level is text on purpose of the number conversion check.
host::Packet Client143011(const std::string& status, int branch = 12, const std::string& organFlag = "0") {
  return RowsOf({"client_id", "branch_no", "dev_branch_no", "client_card", "client_name", "full_name",
                 "corp_client_group", "corp_risk_level", "asset_level", "client_gender", "nationality", "organ_flag",
                 "id_kind", "id_no", "id_begindate", "id_enddate", "open_date", "cancel_date", "confirm_date",
                 "client_status", "aml_risk_level", "corp_begin_date", "corp_end_date"},
                {{"C001", branch, 9, "K1", std::string("张三\0尾", 10), "张三全称", 2, 3, "1", "0", "CHN", organFlag,
                  "0", "110101199001011234", 20100101, 20300101, 20150101, 0, 20250101, status, "高", 20240101,
                  20251201}});
}

// Unlike the 143011 row this one carries fund_account and fundacct_status and no risk columns. Its
// id C002 and organ flag "1" also differ, so a field left over from the other answer would show.
host::Packet Client160208(const std::string& status) {
  return RowsOf({"client_id", "client_name", "organ_flag", "branch_no", "id_kind", "id_no", "fund_account",
                 "client_status", "open_date", "cancel_date", "fundacct_status"},
                {{"C002", "李四", "1", 9, "0", "220101199001011234", "10002", status, 20160101, 0, "0"}});
}

// The long info settings are reset through a free function before and after each test, because
// they are not held by the fixture and could carry over to the next test. Members are built in the
// order written: the window needs the host, and the client needs the window.
struct ClientInfoTest : ::testing::Test {
  ClientInfoTest() { ResetClientLongInfoSettings(); }
  ~ClientInfoTest() override { ResetClientLongInfoSettings(); }
  void NodeVersion(const std::string& v) {
    // Registered with Always, since a test may load more than once after a single call, as
    // EveryLoadStartsFromEmptyFields does.
    t.backend.Always(144067, Reply::Rows(RowsOf({"sysnode_version"}, {{v}})));
  }
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TClientInfo client{w};
};

TEST_F(ClientInfoTest, ReadsTheClientWith143011AndMakesItTheWindowsClient) {
  NodeVersion("30");
  // Gives the window's client branch 12 before the load; the request is built before any row is
  // read, so this is where its branch_no comes from.
  w->SetClientBranchNo(12);
  svc::AnswerConfigs(t.backend, {});
  t.backend.On(143011, Reply::Rows(Client143011("0")));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
  const host::Request& r = t.backend.Last(143011);
  // Compares the whole column list as one string, so a change in order, type letter or width fails
  // here even when the values still match.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S10 op_station:S64 op_entrust_way:S1 "
            "function_id:I menu_id:I fund_account:S18 client_id:S18 branch_no:I");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("client_id"), "");
  EXPECT_EQ(r.Str("branch_no"), "12");  // the current client's branch
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(t.backend.Last(144067).Str("branch_no"), "8");  // the operator's branch
  EXPECT_EQ(client.client_id, "C001");
  EXPECT_EQ(client.branch_no, 12);
  EXPECT_EQ(client.client_name, "张三");  // cut at the zero character
  EXPECT_EQ(client.corp_risk_level, 3);
  EXPECT_EQ(client.corp_end_date, 20251201);
  EXPECT_EQ(client.organ_flag, '0');
  EXPECT_EQ(client.id_no, "110101199001011234");
  EXPECT_EQ(client.aml_risk_level, 0);  // not a number
  EXPECT_EQ(client.status, '0');
  EXPECT_EQ(w->GetCommonInfo().ClientId, "C001");
  EXPECT_EQ(w->GetCommonInfo().ClientBranchNo, 12);
  // Item 1113 is asked for the client's branch; without check_risk item 1100 is not asked.
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{1113}));
  EXPECT_EQ(t.backend.Last(110006).Str("branch_no"), "12");
}

TEST_F(ClientInfoTest, Version40ReadsWith160208AndSkipsOnlyTheRiskCheck) {
  NodeVersion("40");
  // Branch 12 is set here as well, so the "8" found in the 160208 request shows that this path
  // ignores the window's client branch.
  w->SetClientBranchNo(12);
  // Item 1100 is on and the load asks for the risk check, so the missing 148024 request below is
  // due to the node version and not to the configuration.
  svc::AnswerConfigs(t.backend, {{1100, "1"}});
  t.backend.On(160208, Reply::Rows(Client160208("0")));
  ASSERT_TRUE(client.GetClientInfo("10002", "", true, false, true));
  EXPECT_EQ(t.backend.Count(143011), 0);
  EXPECT_EQ(t.backend.Last(160208).Str("branch_no"), "8");  // the operator's branch
  EXPECT_EQ(t.backend.Last(160208).Str("function_id"), "160208");
  EXPECT_EQ(client.client_id, "C002");
  EXPECT_EQ(client.fund_account, "10002");
  EXPECT_EQ(client.organ_flag, '1');
  EXPECT_EQ(client.fundacct_status, '0');
  EXPECT_EQ(t.backend.Count(148024), 0);
  EXPECT_EQ(t.host->ackNotice.calls.back(), "ShowNotice C002 60");
}

// Separates client_status, which keeps the answered character, from status, which is the effective
// one. With item 1113 at "1" an answered "F" becomes '0'; with the item at "0" or missing it stays
// 'F', and an answered "3" passes through either way.
TEST_F(ClientInfoTest, StatusRuleOfItem1113) {
  struct Case {
    std::map<int, std::string> items;
    std::string answered;
    char status;
  };
  for (const Case& c : {Case{{{1113, "1"}}, "F", '0'}, Case{{{1113, "0"}}, "F", 'F'}, Case{{}, "F", 'F'},
                        Case{{{1113, "1"}}, "3", '3'}}) {
    // The lookup with at() is evaluated just when the map has entries; on the case without items
    // it would throw.
    SCOPED_TRACE(c.answered + (c.items.empty() ? " without 1113" : " with 1113 " + c.items.at(1113)));
    t.backend.Clear();
    NodeVersion("30");
    svc::AnswerConfigs(t.backend, c.items);
    t.backend.On(143011, Reply::Rows(Client143011(c.answered)));
    ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
    EXPECT_EQ(client.client_status, c.answered[0]);
    EXPECT_EQ(client.status, c.status);
  }
}

// The fifth argument requests the check in all four cases, so the outcome depends on item 1100 and
// the effective status: it takes "1" for the item, and status 3 suppresses the check even then.
TEST_F(ClientInfoTest, WhenTheRiskCheckRuns) {
  struct Case {
    const char* what;
    std::map<int, std::string> items;
    std::string status;
    bool checks;
  };
  const Case cases[] = {
      {"item 1100 on", {{1100, "1"}}, "0", true},
      {"item 1100 off", {{1100, "0"}}, "0", false},
      {"item 1100 missing", {}, "0", false},
      {"effective status 3", {{1100, "1"}}, "3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    // The notice list lives outside the back end and is not emptied by its Clear. Left alone, the
    // test of the last notice below could pass on an entry of the previous case.
    t.host->ackNotice.calls.clear();
    NodeVersion("30");
    svc::AnswerConfigs(t.backend, c.items);
    t.backend.On(143011, Reply::Rows(Client143011(c.status)));
    t.backend.Always(148024, Reply::Empty());
    ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, true));
    EXPECT_EQ(t.backend.Count(148024), c.checks ? 1 : 0);
    if (c.checks) {
      EXPECT_EQ(t.backend.Last(148024).Str("corp_risk_level"), "3");
      EXPECT_EQ(t.backend.Last(148024).Str("paper_type"), "1");
      EXPECT_EQ(t.backend.Last(148024).Str("organ_flag"), "0");
    }
    EXPECT_EQ(t.host->ackNotice.calls.back(), "ShowNotice C001 60");  // in every case
    // This holds for the status 3 case too, so the item is looked up even where the status rules
    // the check out.
    EXPECT_EQ(t.backend.Last(110006).Str("branch_no"), "8");  // 1100 is the operator's branch
  }
}

TEST_F(ClientInfoTest, AnEmptyClientIdRunsNeitherCheckNorNotice) {
  NodeVersion("30");
  svc::AnswerConfigs(t.backend, {{1100, "1"}});
  // The id is a single blank, which counts as empty. The load still succeeds, although item 1100
  // is on and the check was requested.
  t.backend.On(143011, Reply::Rows(RowsOf({"client_id", "branch_no"}, {{" ", 8}})));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, true));
  EXPECT_EQ(t.backend.Count(148024), 0);
  EXPECT_TRUE(t.host->ackNotice.calls.empty());
}

TEST_F(ClientInfoTest, LongInfoIsShownOnRequest) {
  NodeVersion("30");
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  // Two loads follow with the same answers and settings; just the fourth argument changes, so it
  // alone accounts for the 143302 request after the second.
  t.backend.Always(143011, Reply::Rows(Client143011("0")));
  t.backend.Always(143302, Reply::Rows(RowsOf({"account_data", "confirm_date"}, {{"", 0}})));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
  EXPECT_EQ(t.backend.Count(143302), 0);
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, true, false));
  EXPECT_EQ(t.backend.Last(143302).Str("client_id"), "C001");
}

TEST_F(ClientInfoTest, AFailedNodeQueryReadsWith143011AndAFailedReadClearsTheWindowsClient) {
  t.backend.On(144067, Reply::Fail(-1, "节点查询失败"));
  // A client id set beforehand makes the clearing visible: a failed read must not leave C009
  // standing as the window's client.
  w->SetClientId("C009");
  t.backend.On(143011, Reply::Fail(-20, "客户不存在"));
  EXPECT_FALSE(client.GetClientInfo("10001", "", true, true, true));
  EXPECT_EQ(t.backend.Count(143011), 1);
  EXPECT_EQ(w->GetCommonInfo().ClientId, "");
  // Both optional steps were requested, yet no configuration item is asked once the read has
  // failed.
  EXPECT_EQ(t.backend.Count(110006), 0);
}

TEST_F(ClientInfoTest, EveryLoadStartsFromEmptyFields) {
  NodeVersion("30");
  svc::AnswerConfigs(t.backend, {});
  t.backend.On(143011, Reply::Rows(Client143011("0")));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
  // GetClientInfo's answers have no address column; the field is filled by LoadOrganInfo. It is
  // set by hand to prove that a new load empties it as well.
  client.address = "from an earlier organisation record";
  // With three columns in the answer, every field checked below except client_id has no source, so
  // a value kept from C001 would be found.
  t.backend.On(143011, Reply::Rows(RowsOf({"client_id", "branch_no", "client_status"}, {{"C003", 8, "0"}})));
  ASSERT_TRUE(client.GetClientInfo("10003", "", true, false, false));
  EXPECT_EQ(client.client_id, "C003");
  EXPECT_EQ(client.client_name, "");
  EXPECT_EQ(client.nationality, "");
  EXPECT_EQ(client.corp_end_date, 0);
  EXPECT_EQ(client.organ_flag, '\0');
  EXPECT_EQ(client.address, "");
}

TEST_F(ClientInfoTest, AnIndividualHasNoOrganisationRecord) {
  NodeVersion("30");
  svc::AnswerConfigs(t.backend, {});
  t.backend.On(143011, Reply::Rows(Client143011("0")));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
  // Comparing the count before and after shows that the refusal comes from the organ flag "0"
  // already loaded, without asking the back end.
  const std::size_t before = t.backend.Requests().size();
  EXPECT_FALSE(client.LoadOrganInfo("10001", "", true));
  EXPECT_EQ(t.backend.Requests().size(), before);
}

TEST_F(ClientInfoTest, OrganisationRecordAndItsContacts) {
  NodeVersion("30");
  svc::AnswerConfigs(t.backend, {});
  // The organ flag "1" is what lets LoadOrganInfo send its request; the default "0" would make it
  // return false at once.
  t.backend.On(143011, Reply::Rows(Client143011("0", 12, "1")));
  ASSERT_TRUE(client.GetClientInfo("10001", "", true, false, false));
  // No en_contact_type; mobile_tel missing ends the last group before office_tel.
  t.backend.On(143022, Reply::Rows(RowsOf({"client_id", "branch_no", "organ_code", "register_fund",
                                           "register_money_type", "address", "zipcode", "contact_tel",
                                           "instrepr_name", "instrepr_id_kind", "control_holder", "duty_tel",
                                           "relation_tel", "remark", "market_prop", "market_place", "office_tel"},
                                          {{"C001", 12, "91110000", 5000000.0, "CNYX", "北京市西城区", "100032",
                                            "010-5555", "王五", "0", "某集团", "010-6666", "010-7777", "备注", "2",
                                            "上海", "010-8888"}})));
  ASSERT_TRUE(client.LoadOrganInfo("10001", "", true));
  const host::Request& r = t.backend.Last(143022);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S10 op_station:S64 op_entrust_way:S1 "
            "function_id:I menu_id:I audit_action:S1 fund_account:S18 client_id:S18 branch_no:I");
  // The client's branch is 12, but this request goes out with 0.
  EXPECT_EQ(r.Str("branch_no"), "0");
  EXPECT_EQ(r.Str("audit_action"), "0");
  // One answer row feeds two places: the organisation's own data goes to OrganInfo, while address,
  // telephone, remark and market_prop land in the client's fields. The currency "CNYX" is cut to
  // three characters on the way.
  const TOrganInfo& o = client.OrganInfo;
  EXPECT_EQ(o.organ_code, "91110000");
  EXPECT_DOUBLE_EQ(o.register_fund, 5000000.0);
  EXPECT_EQ(o.register_money_type, "CNY");
  EXPECT_EQ(o.instrepr.name, "王五");
  EXPECT_EQ(o.instrepr.id_kind, '0');
  EXPECT_EQ(o.control.name, "某集团");
  EXPECT_EQ(o.duty.tel, "010-6666");
  EXPECT_EQ(o.market_place, "上海");
  EXPECT_EQ(o.office_tel, "");  // after the missing mobile_tel
  EXPECT_EQ(client.address, "北京市西城区");
  EXPECT_EQ(client.zipcode, "100032");
  EXPECT_EQ(client.contact_tel, "010-5555");
  EXPECT_EQ(client.relation_tel, "010-7777");
  EXPECT_EQ(client.remark, "备注");
  EXPECT_EQ(client.market_prop, '2');
  EXPECT_EQ(client.en_contact_type, "");

  t.backend.On(143022, Reply::Fail(-8, "无机构信息"));
  // With the third argument false a failure is reported by the return value alone, without a
  // dialog.
  EXPECT_FALSE(client.LoadOrganInfo("10001", "", false));
  EXPECT_TRUE(t.ui.dialogs.empty());
}

}  // namespace
