/*
 * Drives GetSysnodeVersion, CheckRiskLevel and ShowAckNotice against a simulated host and checks
 * what they send, return and show. A case builds its own TestHost, opens a window on it, queues
 * replies by function number and then makes the call, because the reply has to be waiting when the
 * request goes out. Requests are read back from t.backend, message boxes from t.ui and the calls
 * on the notice service from t.host. The risk results also depend on the host's clock, so the
 * table cases set it before the window opens.
 */
#include <gtest/gtest.h>

#include "service_window.h"
#include "services/pubbusifunc.h"
#include "system/env.h"

namespace {

using host::Reply;
using host::RowsOf;

void SetToday(th::TestHost& t, int y, int m, int d) { t.clock.SetNow(rt::TDateTime{rt::TDate{y, m, d}, 10, 0, 0, 0}); }

TEST(SysnodeVersion, AsksWithoutOperatorHeaderAndWaitsFiveSeconds) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(144067, Reply::Rows(RowsOf({"sysnode_version", "sysnode_id"}, {{"40", 3}})));
  // Starts with a value that neither call may leave behind, so "40" and later "" both prove a
  // write by the function.
  std::string version = "old";
  GetSysnodeVersion(w, 8, ' ', version);
  EXPECT_EQ(version, "40");
  const host::Request& r = t.backend.Last(144067);
  // The comparison covers the complete column list, so an operator column such as op_branch_no
  // slipping in would fail it.
  EXPECT_EQ(svc::ColumnsOf(r), "branch_no:I fund_account:S18 asset_prop:S1");
  EXPECT_EQ(r.Str("branch_no"), "8");
  EXPECT_EQ(r.Str("asset_prop"), " ");
  EXPECT_EQ(r.Str("fund_account"), "");
  EXPECT_EQ(r.waitTimeout, 5000);
  EXPECT_EQ(r.sysNode, 2);

  // The failure comes after a success on purpose: the "40" of the first call has to be cleared,
  // not kept as a stale version.
  t.backend.On(144067, Reply::Fail(-4, "节点不存在"));
  GetSysnodeVersion(w, 8, ' ', version);
  EXPECT_EQ(version, "");
  EXPECT_EQ(t.ui.dialogs.size(), 1u);  // errors are shown
}

// advance_month and the end date against today (2026-12-26 unless said).
struct RiskCase {
  const char* what;
  int endDate;
  int advanceMonth;
  int result;
  const char* closing;  // the message's end, "" for no message
  rt::TDate today = {2026, 12, 26};
};

// The warning day is the end date minus advance_month, and that day itself already counts:
// 20270226 less two months is 2026-12-26, today, so rlExpiring, while 20270227 gives the 27th and
// stays rlValid. An end date equal to today is already expired.
TEST(RiskLevel, ResultsAndMessages) {
  const RiskCase cases[] = {
      {"never rated", 0, 5, rlNotRated, "该客户未进行风险评级"},
      {"a negative end date", -1, 0, rlNotRated, "该客户未进行风险评级"},
      {"an end date that is no calendar date", 20271301, 1, rlNotRated, "该客户未进行风险评级"},
      {"a 30th of February", 20270230, 1, rlNotRated, "该客户未进行风险评级"},
      {"expires today", 20261226, 0, rlExpired, "该客户风险等级已到期"},
      {"expired last year", 20251226, 2, rlExpired, "该客户风险等级已到期"},
      {"three months ahead, warned two before", 20270326, 2, rlValid, ""},
      {"two months ahead, warned two before", 20270226, 2, rlExpiring, "该客户风险等级即将到期"},
      {"a day before the warning", 20270227, 2, rlValid, ""},
      {"no warning months, tomorrow", 20261227, 0, rlValid, ""},
      // 2024-03-31 back one month is 2024-02-29, not an impossible 02-31.
      {"month end, on the warning day", 20240331, 1, rlExpiring, "该客户风险等级即将到期", {2024, 2, 29}},
      {"month end, a day before", 20240331, 1, rlValid, "", {2024, 2, 28}},
      {"back across a year", 20250131, 2, rlExpiring, "该客户风险等级即将到期", {2024, 11, 30}},
      {"more months than years exist", 20270101, 100000, rlExpiring, "该客户风险等级即将到期"},
  };
  // A fresh host for each row keeps the dialog count at one or zero; a shared one would add up the
  // boxes of earlier rows.
  for (const RiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    th::TestHost t;
    SetToday(t, c.today.Year, c.today.Month, c.today.Day);
    TBusiForm* w = svc::OpenWindow(t);
    t.backend.On(148024, Reply::Rows(RowsOf({"advance_month"}, {{c.advanceMonth}})));
    EXPECT_EQ(CheckRiskLevel(w, '1', '0', 3, c.endDate), c.result);
    if (*c.closing) {
      ASSERT_EQ(t.ui.dialogs.size(), 1u);
      // The end of the text is enough here, since the level and date before it are compared in
      // full by the next test.
      EXPECT_TRUE(t.ui.Last().text.ends_with(c.closing)) << t.ui.Last().text;
      EXPECT_EQ(t.ui.Last().caption, "提示");
      EXPECT_EQ(t.ui.Last().flags, 48);
    } else {
      EXPECT_TRUE(t.ui.dialogs.empty());
    }
  }
}

TEST(RiskLevel, TheExpiryMessageNamesTheLevelAndTheDate) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  // Level 3 gets a dictionary entry and level 4 none, so the second message falls back to the bare
  // code 4.
  t.host->dictionary.Add("corp_risk_level", "3", "稳健型");
  t.backend.On(148024, Reply::Rows(RowsOf({"advance_month"}, {{1}})));
  EXPECT_EQ(CheckRiskLevel(w, '1', '1', 3, 20261201), rlExpired);
  EXPECT_EQ(t.ui.Last().text, "客户风险等级：稳健型\n客户风险等级到期日期 20261201\r\n该客户风险等级已到期");
  t.backend.On(148024, Reply::Rows(RowsOf({"advance_month"}, {{1}})));
  // 20270110 less one month is 2026-12-10. No SetToday is made here, so both results need the
  // host's starting date to lie from that day to 2027-01-09.
  EXPECT_EQ(CheckRiskLevel(w, '1', '1', 4, 20270110), rlExpiring);
  EXPECT_EQ(t.ui.Last().text, "客户风险等级：4\n客户风险等级到期日期 20270110\r\n该客户风险等级即将到期");

  const host::Request& r = t.backend.Last(148024);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I paper_type:S1 organ_flag:S1 corp_risk_level:I");
  EXPECT_EQ(r.Str("paper_type"), "1");
  EXPECT_EQ(r.Str("organ_flag"), "1");
  EXPECT_EQ(r.Str("corp_risk_level"), "4");
  EXPECT_EQ(r.Str("op_password"), "112233");
}

TEST(RiskLevel, NoAnswerOrMenu110405GivesZeroSilently) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(148024, Reply::Empty());
  EXPECT_EQ(CheckRiskLevel(w, '1', '0', 3, 0), rlValid);  // no rows: not even the never-rated message
  EXPECT_TRUE(t.ui.dialogs.empty());
  t.backend.On(148024, Reply::Fail(-2, "查询失败"));
  EXPECT_EQ(CheckRiskLevel(w, '1', '0', 3, 0), rlValid);
  EXPECT_EQ(t.ui.dialogs.size(), 1u);  // only the common send's error box

  TBusiForm* w110405 = svc::OpenWindow(t, 110405);
  // The count is taken first because the two calls above already sent 148024 on this backend; an
  // unchanged count shows that menu 110405 asks nothing.
  const int before = t.backend.Count(148024);
  EXPECT_EQ(CheckRiskLevel(w110405, '1', '0', 3, 0), rlValid);
  EXPECT_EQ(t.backend.Count(148024), before);
}

TEST(AckNotice, HandsTheClientToTheHostsNamedService) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  // A number in the environment is never taken for the object.
  sys::SetEnv("QD_ACKNOTICE", "12345678");
  ShowAckNotice(w, "C001", 60);
  // The environment belongs to the process, so the variable is removed before it can reach later
  // tests.
  sys::UnsetEnv("QD_ACKNOTICE");
  // The order matters: the service is asked whether it is enabled before anything else, and it
  // gets its owner and is cleared before the notice is shown.
  EXPECT_EQ(t.host->ackNotice.calls,
            (std::vector<std::string>{"Enabled", "SetOwnerForm", "Clear", "ShowNotice C001 60"}));

  t.host->ackNotice.calls.clear();
  t.host->ackNotice.enabled = false;
  ShowAckNotice(w, "C001", 60);
  EXPECT_EQ(t.host->ackNotice.calls, (std::vector<std::string>{"Enabled"}));
}

TEST(AckNotice, NoServiceNoNotice) {
  th::TestHost t;
  // The recorder object itself still exists, so its empty call list shows that the service is
  // looked up by name and that a missing entry ends the call quietly.
  t.host->Services().Remove("QD_ACKNOTICE");
  TBusiForm* w = svc::OpenWindow(t);
  ShowAckNotice(w, "C001", 60);
  EXPECT_TRUE(t.host->ackNotice.calls.empty());
}

}  // namespace
