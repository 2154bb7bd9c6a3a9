/*
 * Checks when a client's long-term information is fetched and when its window opens. Configuration
 * items 5185 and 5186 decide whether request 143302 is sent; its answer then opens the window if
 * paperwork is pending or the last confirmation lies more than 1000 days away. The value of 5185
 * is kept for the whole process, so the tests reset it to stay independent of each other. Show
 * tells from the number of modal windows whether one came up, and handlers set with OnModal look
 * at the window while it is open.
 */
#include <gtest/gtest.h>

#include "forms/stdctrls.h"
#include "service_window.h"
#include "services/longinfo.h"
#include "system/clock.h"

namespace {

using host::Reply;
using host::RowsOf;

// An answer with one row. Only the two values that decide about the window vary: accountData is a
// list of codes separated by blanks, and a confirmDate of 0 stands for no confirmation.
host::Packet LongInfo(const std::string& accountData, int confirmDate) {
  return RowsOf({"client_name", "full_name", "client_gender", "id_kind", "id_no", "id_enddate", "confirm_date",
                 "account_data", "home_tel", "mobile_tel", "address"},
                {{"张三", "张三", "0", "0", "110101199001011234", 20300101, confirmDate, accountData, "010-1234",
                  "13800000000", "北京市东城区"}});
}

// Today (the test clock's 2026-12-26) moved by some days, as YYYYMMDD.
int DaysFromToday(int days) { return rt::DateToInt(rt::IncDay(sys::Today(), days)); }

// Resets before and after each test, since a kept 5185 would otherwise change which items the next
// test sees asked.
struct LongInfoTest : ::testing::Test {
  LongInfoTest() { ResetClientLongInfoSettings(); }
  ~LongInfoTest() override { ResetClientLongInfoSettings(); }
  // Shows the information of client C001; true when the window came up.
  bool Show(const std::string& clientId = "C001") {
    // The list of modals grows over a test, so only the difference tells whether this call opened
    // a window.
    const std::size_t before = t.ui.modals.size();
    ShowClientLongInfo(w, clientId);
    return t.ui.modals.size() > before;
  }
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
};

TEST_F(LongInfoTest, ShowsTheClientAndThePendingPaperwork) {
  // Code 2 of account_data is left out on purpose of the list check: it has no text and must
  // appear as 2|2, while code 1 shows its text.
  t.host->dictionary.Add("client_gender", "0", "男");
  t.host->dictionary.Add("account_data", "1", "身份证复印件");
  w->SetClientBranchNo(12);
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  t.backend.On(143302, Reply::Rows(LongInfo("1 2", 0)));
  std::vector<std::string> shown;
  t.ui.OnModal("TfrmLongInfo", [&](TCustomForm& f) {
    shown.push_back(f.Caption());
    for (const char* name : {"hedclient_id", "lblCustName", "lblClientGender", "lblIdKind", "lblIDNo",
                             "lblIDEndDate", "lblUpdateDate", "lblAddress", "lblMobile", "lblHomeTel"})
      shown.push_back(th::Text(&f, name));
    shown.push_back(th::Get<TLabel>(&f, "lblTIps").Visible() ? "tip" : "no tip");
    for (const std::string& item : th::Get<TQd08CheckListBox>(&f, "lstAccountData").Items.Lines())
      shown.push_back(item);
    // The key goes through the window's own cancel button, so the handler returns mrNone and
    // leaves the result to the window.
    f.PressKey(VK_ESCAPE);  // presses 取消
    EXPECT_EQ(f.ModalResult(), mrCancel);
    return mrNone;
  });
  EXPECT_TRUE(Show());
  // The confirmation date 0 is shown as it came, yet there is no tip. The window is open because
  // of the paperwork alone.
  EXPECT_EQ(shown, (std::vector<std::string>{"客户长效信息查询", "C001", "张三", "男", "身份证",
                                             "110101199001011234", "20300101", "0", "北京市东城区", "13800000000",
                                             "010-1234", "no tip", "1|身份证复印件", "2|2"}));
  const host::Request& r = t.backend.Last(143302);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I fund_account:S18 client_id:S18");
  // The search goes by client number; the account is sent as one blank, not left out.
  EXPECT_EQ(r.Str("fund_account"), " ");
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("branch_no"), "12");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{5185, 5186}));
}

TEST_F(LongInfoTest, ShowsOnlyWhatNeedsAttention) {
  struct Case {
    const char* what;
    std::string accountData;
    int confirmDate;
    bool shown;
    bool tip;
  };
  // The distance counts in both directions and the limit itself is still fine: 1000 days opens
  // nothing, 1001 days opens the window with the tip. Pending paperwork opens it without the tip.
  // 20261341 has month 13 and is treated like today.
  const Case cases[] = {
      {"confirmed exactly 1000 days ago", "", DaysFromToday(-1000), false, false},
      {"confirmed 1001 days ago", "", DaysFromToday(-1001), true, true},
      {"a confirmation 1001 days ahead", "", DaysFromToday(1001), true, true},
      {"a confirmation 1000 days ahead", "", DaysFromToday(1000), false, false},
      {"no confirmation date counts as today", " ", 0, false, false},
      {"a date that is no date counts as today", "", 20261341, false, false},
      {"pending paperwork, recently confirmed", "3", DaysFromToday(-10), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    svc::AnswerConfigs(t.backend, {{5185, "1"}});
    t.backend.On(143302, Reply::Rows(LongInfo(c.accountData, c.confirmDate)));
    bool tip = false;
    t.ui.OnModal("TfrmLongInfo", [&](TCustomForm& f) {
      tip = th::Get<TLabel>(&f, "lblTIps").Visible();
      return mrCancel;
    });
    EXPECT_EQ(Show(), c.shown);
    EXPECT_EQ(tip, c.tip);
    t.ui = th::ScriptedUI();  // drop a handler that was not used
  }
}

TEST_F(LongInfoTest, TheSwitchesDecideWhetherToAsk) {
  struct Case {
    const char* what;
    std::map<int, std::string> items;
    bool asks;
  };
  const Case cases[] = {
      {"5185 on, 5186 missing", {{5185, "1"}}, true},
      {"5185 off, 5186 non-blank", {{5185, "0"}, {5186, "A"}}, true},
      {"5185 off, 5186 blank", {{5185, "0"}, {5186, " "}}, false},
      {"both missing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the 5185 value of the first case would be kept for the others.
    ResetClientLongInfoSettings();
    t.backend.Clear();
    svc::AnswerConfigs(t.backend, c.items);
    // No paperwork and no confirmation date, so no window opens and only the request is counted.
    t.backend.On(143302, Reply::Rows(LongInfo("", 0)));
    Show();
    EXPECT_EQ(t.backend.Count(143302), c.asks ? 1 : 0);
  }
}

TEST_F(LongInfoTest, Item5185IsReadOncePerProcessAnd5186AtEveryClient) {
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  Show("C001");
  Show("C002");
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{5185, 5186, 5186}));
  EXPECT_EQ(t.backend.Count(143302), 2);
}

TEST_F(LongInfoTest, AFailedFirstReadOf5185DoesNotSwitchTheCheckOff) {
  // Uses up the first configuration request, so the answers prepared below start with the second
  // one.
  t.backend.On(110006, Reply::Silent());  // 5185, the first time
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  // Always keeps answering, whereas On serves a single request.
  t.backend.Always(143302, Reply::Rows(LongInfo("1", 0)));
  t.ui.OnModal("TfrmLongInfo", [](TCustomForm&) { return mrCancel; });
  EXPECT_FALSE(Show("C001"));
  EXPECT_EQ(t.backend.Count(143302), 0);
  EXPECT_TRUE(Show("C002"));  // asked again, and now it is on
  // The failed read is not kept, so 5185 appears again for the second client.
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{5185, 5186, 5185, 5186}));
}

TEST_F(LongInfoTest, AnEmptyOrMissing5185) {
  svc::AnswerConfigs(t.backend, {{5185, ""}});
  Show("C001");
  Show("C002");  // an empty value is read again
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{5185, 5186, 5185, 5186}));
  ResetClientLongInfoSettings();
  t.backend.Clear();
  svc::AnswerConfigs(t.backend, {});
  Show("C001");
  Show("C002");  // not found is "0", and kept
  // The second client asks only for 5186, which shows that the "0" was remembered.
  EXPECT_EQ(svc::ConfigsAsked(t.backend), (std::vector<int>{5185, 5186, 5186}));
}

TEST_F(LongInfoTest, AnErrorAnswerIsSilent) {
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  t.backend.On(143302, Reply::Fail(-30, "客户不存在"));
  EXPECT_FALSE(Show());
  EXPECT_TRUE(t.ui.dialogs.empty());
}

// Both calls must return before the configuration is asked, so not even 5185 is requested. A
// client number of blanks counts as empty.
TEST(LongInfo, Menu110405AndAnEmptyClientAskNothing) {
  ResetClientLongInfoSettings();
  th::TestHost t;
  svc::AnswerConfigs(t.backend, {{5185, "1"}});
  ShowClientLongInfo(svc::OpenWindow(t, 110405), "C001");
  ShowClientLongInfo(svc::OpenWindow(t), "  ");
  EXPECT_TRUE(t.backend.Requests().empty());
  ResetClientLongInfoSettings();
}

}  // namespace
