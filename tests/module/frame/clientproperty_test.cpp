// The client viewer of F5 and F6: its pages, its three requests and the image
// module it shows the client's images with (the project's stand-in).
#include "frame/clientproperty.h"

#include <gtest/gtest.h>

#include <functional>

#include "../services/service_window.h"
#include "busiform_probe.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "system/files.h"

namespace {

using host::Reply;
using host::RowsOf;

// Opens an account window that already has a client, a fund account and a client branch, which are
// the values the viewer's requests are built from. Press runs the viewer through a hot key, and
// the tests then read the recorded requests, dialogs and image log.
struct ClientViewerTest : ::testing::Test {
  ClientViewerTest() {
    w = probe::OpenAccountProbe(t);
    w->SetClientInfoFlag(1);
    w->SetClientId("C001");
    w->SetFundAccount("100200");
    w->SetClientBranchNo(12);
  }
  // Replaces the whole settings file, so nothing carries over from an earlier call; an empty
  // argument leaves just the section header.
  void Settings(const std::string& lines) { t.dir.Write("Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\n" + lines); }
  // The library is always stored under the name the viewer loads, so passing another file puts a
  // library with different entries in its place.
  void InstallImageModule(const std::string& file = "c_imagedesk.so") {
    std::string lib;
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/" + file, lib));
    t.dir.Write("Biz\\c_imagedesk.so", lib);
  }
  // The read's result is ignored on purpose: without a log file the text stays empty, which the
  // tests take as "the module was not called".
  std::string ImageLog() const {
    std::string log;
    sys::ReadFileBytes(t.dir.File("Biz\\c_imagedesk.log"), log);
    return log;
  }
  // Presses the key; `look` sees the viewer while it is shown.
  void Press(std::uint16_t key, std::function<void(TfrmClientProperty&)> look) {
    // The handler keeps its own copy of `look`. Checks on the viewer belong inside it, because the
    // form is only handed over while it is shown.
    t.ui.OnModal("TfrmClientProperty", [look](TCustomForm& f) {
      look(dynamic_cast<TfrmClientProperty&>(f));
      th::Click(&f, "hbtOK");
      return mrNone;
    });
    ASSERT_TRUE(t.PressHotKey(key));
    // Expects a single modal since the last clear, so a test that presses keys in a loop has to
    // call t.ui.Clear() first.
    ASSERT_EQ(t.ui.modals, std::vector<std::string>{"TfrmClientProperty"});
  }

  th::TestHost t;
  probe::TfrmAccountProbe* w = nullptr;
};

// Two accounts of one client, so a successful account query leads to two deputy queries.
host::Packet Accounts() {
  return RowsOf({"branch_no", "client_id", "fund_account", "fundacct_status"},
                {{12, "C001", "100200", "0"}, {12, "C001", "100201", "3"}});
}

host::Packet Deputies(const std::string& account, const std::string& name, const std::string& rights) {
  return RowsOf({"fund_account", "branch_no", "id_kind", "id_no", "deputy_name", "deputy_rights", "deputy_status",
                 "address", "fax", "zipcode", "phonecode", "e_mail", "beeppager", "end_date", "remark"},
                {{account, 12, "0", "110101198001011111", name, rights, "0", "北京", "", "100000", "010-5555", "",
                  "", 20301231, ""}});
}

// The full name is the only part that varies; the tests pass a blank one to reach the fallback to
// client_name.
host::Packet ClientFile(const std::string& fullName) {
  return RowsOf({"client_id", "full_name", "client_name", "organ_flag", "client_status", "id_kind", "id_no",
                 "id_begindate", "id_enddate"},
                {{"C001", fullName, "张三", "0", "0", "0", "110101199001011234", 20100101, 20300101}});
}

TEST_F(ClientViewerTest, TheModuleInstallsTheViewerForF5AndF6) {
  EXPECT_EQ(ClientViewerFactory(), &CreateClientPropertyViewer);
}

TEST_F(ClientViewerTest, F5ListsTheDeputiesOfTheClientsAccounts) {
  t.host->dictionary.Add("id_kind", "0", "身份证");
  // The rights are codes of one character each. "12" is looked up as "1" and "2" and shown as
  // 委托,取款.
  t.host->dictionary.Add("deputy_rights", "1", "委托");
  t.host->dictionary.Add("deputy_rights", "2", "取款");
  t.backend.On(143014, Reply::Rows(Accounts()));
  // The two replies for 141004 are used in the order they are queued, the first for account 100200
  // and the second for 100201. Swapping them would attach the names to the wrong accounts.
  t.backend.On(141004, Reply::Rows(Deputies("100200", "李四", "12")));
  t.backend.On(141004, Reply::Rows(Deputies("100201", "王五", "2")));
  InstallImageModule();
  Press(VK_F5, [](TfrmClientProperty& f) {
    EXPECT_EQ(f.Caption(), "客户信息查看");
    EXPECT_EQ(f.Width, 553);
    EXPECT_EQ(f.Height, 312);
    EXPECT_TRUE(f.rztsDeputy->TabVisible);
    EXPECT_FALSE(f.rztsFile->TabVisible);
    EXPECT_EQ(f.rzpgcProperty->ActivePage(), f.rztsDeputy);
    // Each entry joins the account and the deputy's name, so deputies of different accounts stay
    // distinguishable in one list.
    EXPECT_EQ(f.HcbbDeputy->Items.Lines(), (std::vector<std::string>{"100200|代理人:李四", "100201|代理人:王五"}));
    EXPECT_EQ(f.HcbbDeputy->ItemIndex(), 0);
    const std::vector<std::string> shown = {th::Text(&f, "lblFund_acct"),      th::Text(&f, "lblDeputy_name"),
                                            th::Text(&f, "lblDeputy_id_kind"), th::Text(&f, "lblDeputy_id_no"),
                                            th::Text(&f, "lblDeputy_rights"),  th::Text(&f, "lblend_date"),
                                            th::Text(&f, "lblDeputy_phonecode")};
    EXPECT_EQ(shown, (std::vector<std::string>{"100200", "李四", "身份证", "110101198001011111", "委托,取款",
                                               "20301231", "010-5555"}));
    // Choosing the other entry refills the labels from deputies already read; the list of function
    // ids below shows no further query.
    th::Choose(&f, "HcbbDeputy", 1);
    EXPECT_EQ(th::Text(&f, "lblDeputy_name"), "王五");
    EXPECT_EQ(th::Text(&f, "lblDeputy_rights"), "取款");
    ASSERT_EQ(f.FundAccounts().size(), 2u);
    EXPECT_EQ(f.FundAccounts()[1].FundacctStatus, '3');
    // The page is loaded once.
    f.rzpgcPropertyChange(f.rzpgcProperty);
    // The module is installed in this test, so it is F5 that leaves it unloaded and not a missing
    // file.
    EXPECT_FALSE(f.ImageModuleLoaded());
  });
  // One account query, then one deputy query per account. The list would be longer if the choice
  // or the repeated page change had asked again.
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{143014, 141004, 141004}));

  const host::Request& accounts = t.backend.Last(143014);
  EXPECT_EQ(svc::ColumnsOf(accounts),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I audit_action:S1 client_id:S18");
  EXPECT_EQ(accounts.Str("client_id"), "C001");
  // The window's client branch is 12, but the account query sends 0 and so does not narrow the
  // search to that branch.
  EXPECT_EQ(accounts.Str("branch_no"), "0");
  EXPECT_EQ(accounts.Str("audit_action"), "0");
  EXPECT_EQ(accounts.Str("op_password"), "112233");
  EXPECT_EQ(accounts.Str("function_id"), "143014");
  EXPECT_EQ(accounts.sysNode, w->GetCommonInfo().SysID);

  const auto deputies = t.backend.RequestsOf(141004);
  EXPECT_EQ(svc::ColumnsOf(deputies[0]),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 "
            "menu_id:I function_id:I branch_no:I fund_account:S18 deputy_status:S1 id_kind:S1 id_no:S32");
  EXPECT_EQ(deputies[0].Str("fund_account"), "100200");
  EXPECT_EQ(deputies[1].Str("fund_account"), "100201");
  // The deputy query declares the password column but leaves it empty, unlike the account query
  // above.
  EXPECT_EQ(deputies[0].Str("op_password"), "");
  // A single space, not an empty text, is what goes out for the criteria left open.
  EXPECT_EQ(deputies[0].Str("deputy_status"), " ");
  EXPECT_EQ(deputies[0].Str("id_kind"), " ");
  EXPECT_EQ(deputies[0].Str("function_id"), "141004");
  // F5 hands the viewer to the host's look; nothing of the image module runs.
  EXPECT_EQ(t.host->uiManage.forms.size(), 1u);
  EXPECT_EQ(ImageLog(), "");
}

TEST_F(ClientViewerTest, F5WithOnlyAFundAccountAsksForItsDeputies) {
  // A blank client id counts as none. The account query is then skipped and the window's own fund
  // account is the only one listed.
  w->SetClientId(" ");
  t.backend.On(141004, Reply::Rows(Deputies("100200", "李四", "1")));
  Press(VK_F5, [](TfrmClientProperty& f) {
    ASSERT_EQ(f.FundAccounts().size(), 1u);
    EXPECT_EQ(f.FundAccounts()[0].FundAccount, "100200");
    EXPECT_EQ(f.Deputies().size(), 1u);
  });
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{141004}));
}

TEST_F(ClientViewerTest, AClientWithoutDeputiesLeavesTheComboEmpty) {
  t.backend.On(143014, Reply::Rows(Accounts()));
  // One empty answer for each of the two accounts: an account without deputies does not stop the
  // loop, and it is no error to report.
  t.backend.On(141004, Reply::Empty());
  t.backend.On(141004, Reply::Empty());
  Press(VK_F5, [](TfrmClientProperty& f) {
    EXPECT_EQ(f.HcbbDeputy->Items.Count(), 0);
    // With no entries nothing may be selected, so the index is -1 and the labels stay blank.
    EXPECT_EQ(f.HcbbDeputy->ItemIndex(), -1);
    EXPECT_EQ(th::Text(&f, "lblDeputy_name"), "");
  });
  EXPECT_EQ(t.backend.Count(141004), 2);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(ClientViewerTest, AFailedDeputyQueryLeavesThePageEmptyAndLoaded) {
  struct Case {
    const char* what;
    std::vector<Reply> deputies;  // the answers of 141004, account by account
  };
  // In the second case 李四 was already read for the first account, yet the list must end up empty:
  // a failure discards the partial result as well.
  const Case cases[] = {
      {"the first account's query fails", {Reply::Fail(-1, "查询失败")}},
      {"the second account's query fails", {Reply::Rows(Deputies("100200", "李四", "1")), Reply::Fail(-1, "查询失败")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    t.ui.Clear();
    t.backend.On(143014, Reply::Rows(Accounts()));
    for (const Reply& r : c.deputies) t.backend.On(141004, r);
    Press(VK_F5, [](TfrmClientProperty& f) {
      EXPECT_TRUE(f.Deputies().empty());
      EXPECT_EQ(f.HcbbDeputy->Items.Count(), 0);
      EXPECT_EQ(th::Text(&f, "lblDeputy_name"), "");
      // Loaded: another page change asks nothing again.
      f.rzpgcPropertyChange(f.rzpgcProperty);
    });
    // No account is asked after the failure.
    EXPECT_EQ(t.backend.Count(141004), static_cast<int>(c.deputies.size()));
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_NE(t.ui.Last().text.find("查询失败"), std::string::npos);
  }
}

TEST_F(ClientViewerTest, TheSettingsDecideWhichPageIsOffered) {
  struct Case {
    const char* what;
    std::uint16_t key;
    std::string settings;
    bool deputyPage, filePage;
    std::vector<std::int32_t> requests;
  };
  // The deputy page is on unless set to 0, while the file page needs CLIENT_PROPERTY_FILE=1 and
  // file type 0. Each key offers only its own page, whatever the other page's setting says. A
  // hidden page must not query, hence the empty request lists.
  const Case cases[] = {
      {"F5 without the deputy page", VK_F5, "CLIENT_PROPERTY_DEPUTY=0\r\n", false, false, {}},
      {"F5 never offers the file", VK_F5, "CLIENT_PROPERTY_FILE=1\r\n", true, false, {143014}},
      {"F6 offers no file by default", VK_F6, "", false, false, {}},
      {"F6 with the file", VK_F6, "CLIENT_PROPERTY_FILE=1\r\n", false, true, {143011}},
      {"F6, a file type other than 0", VK_F6, "CLIENT_PROPERTY_FILE=1\r\nCLIENT_PROPERTY_FILE_TYPE=1\r\n", false,
       false, {}},
      {"F6 never offers the deputies", VK_F6, "CLIENT_PROPERTY_DEPUTY=1\r\n", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    t.ui.Clear();
    // The settings have to be in place before the key is pressed, since they decide the pages of
    // the viewer that the key opens.
    Settings(c.settings);
    Press(c.key, [&c](TfrmClientProperty& f) {
      EXPECT_EQ(f.rztsDeputy->TabVisible, c.deputyPage);
      EXPECT_EQ(f.rztsFile->TabVisible, c.filePage);
      TTabSheet* active = f.rzpgcProperty->ActivePage();
      // With both pages hidden there may be no active page at all; if there is one, it must be
      // visible.
      EXPECT_TRUE(!active || active->TabVisible);
    });
    EXPECT_EQ(t.backend.FunctionIds(), c.requests);
  }
}

TEST_F(ClientViewerTest, F6ShowsTheClientsFileAndImages) {
  Settings("CLIENT_PROPERTY_FILE=1\r\n");
  t.host->dictionary.Add("organ_flag", "0", "个人");
  // The client's status text comes from the dictionary's holder_status entries, although the
  // column in the answer is called client_status.
  t.host->dictionary.Add("holder_status", "0", "正常");
  t.host->dictionary.Add("id_kind", "0", "身份证");
  t.backend.On(143011, Reply::Rows(ClientFile("张三全称")));
  InstallImageModule();
  Press(VK_F6, [this](TfrmClientProperty& f) {
    EXPECT_EQ(f.rzpgcProperty->ActivePage(), f.rztsFile);
    const std::vector<std::string> shown = {
        th::Text(&f, "lb2"),     th::Text(&f, "lbFullName"),    th::Text(&f, "lbClientID"),
        th::Text(&f, "lbOrganFlag"), th::Text(&f, "lbStatus"),  th::Text(&f, "lbIdKind"),
        th::Text(&f, "lbIDNo"),  th::Text(&f, "lbIDBeginDate"), th::Text(&f, "lbIDEndDate")};
    EXPECT_EQ(shown, (std::vector<std::string>{"客户全称:", "张三全称", "C001", "个人", "正常", "身份证",
                                               "110101199001011234", "20100101", "20300101"}));
    EXPECT_TRUE(f.ImageModuleLoaded());
    // Read while the viewer is still shown: the images have been requested but not released. The
    // module gets the operator's branch 8, whereas the query below sends the client's 12.
    EXPECT_EQ(ImageLog(),
              "ShowClientImage client=C001 fund=100200 branch=8 operator=1001 menu=830303 appdir=set window=set "
              "panel=set\n");
  });
  // The release is logged only once the viewer is done. The panel given to the module belongs to
  // the viewer, so this pairing matters.
  EXPECT_EQ(ImageLog(),
            "ShowClientImage client=C001 fund=100200 branch=8 operator=1001 menu=830303 appdir=set window=set "
            "panel=set\nFreeClientImage\n");
  const host::Request& r = t.backend.Last(143011);
  // This header is not the one of the F5 queries: op_password is 10 wide instead of 15,
  // function_id comes before menu_id, and there is no audit_action.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_password:S10 op_station:S64 op_entrust_way:S1 "
            "function_id:I menu_id:I fund_account:S18 client_id:S18 branch_no:I");
  EXPECT_EQ(r.Str("fund_account"), "100200");
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("branch_no"), "12");
  EXPECT_EQ(r.Str("function_id"), "143011");
  // F6 does not hand the viewer to the host's look.
  EXPECT_TRUE(t.host->uiManage.forms.empty());
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(ClientViewerTest, AClientWithoutFullNameShowsItsName) {
  Settings("CLIENT_PROPERTY_FILE=1\r\n");
  // A full name of one space counts as missing, so both the caption and the value switch to the
  // client's name.
  t.backend.On(143011, Reply::Rows(ClientFile(" ")));
  Press(VK_F6, [](TfrmClientProperty& f) {
    EXPECT_EQ(th::Text(&f, "lb2"), "客户名称:");
    EXPECT_EQ(th::Text(&f, "lbFullName"), "张三");
  });
}

TEST_F(ClientViewerTest, ARejectedClientFileLeavesThePageEmpty) {
  Settings("CLIENT_PROPERTY_FILE=1\r\n");
  t.backend.On(143011, Reply::Fail(-1, "客户不存在"));
  Press(VK_F6, [](TfrmClientProperty& f) {
    EXPECT_EQ(th::Text(&f, "lbClientID"), "");
    EXPECT_EQ(th::Text(&f, "lbFullName"), "");
    // As with the deputies, a rejected query still marks the page as loaded; the count of 1 below
    // proves that this call asks nothing.
    f.rzpgcPropertyChange(f.rzpgcProperty);
  });
  EXPECT_EQ(t.backend.Count(143011), 1);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find("客户不存在"), std::string::npos);
}

TEST_F(ClientViewerTest, AnImageModuleThatCannotServeIsReported) {
  struct Case {
    const char* what;
    std::function<void()> install;
    std::string message;
  };
  // The order matters: nothing removes an installed file, so the case without a module has to come
  // first. Each later case overwrites the file of the one before.
  const Case cases[] = {
      {"no module: silent", [] {}, ""},
      {"not a library", [this] { t.dir.Write("Biz\\c_imagedesk.so", "garbage"); },
       "载入c_imagedesk.dll组件(c_imagedesk.dll)失败!"},
      {"no display entry", [this] { InstallImageModule("sdtapi.so"); }, "读取图像显示接口失败!"},
  };
  Settings("CLIENT_PROPERTY_FILE=1\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.ui.Clear();
    c.install();
    // Queued for every case, because each newly opened viewer asks for the client's file again.
    t.backend.On(143011, Reply::Rows(ClientFile("张三全称")));
    Press(VK_F6, [](TfrmClientProperty& f) {
      EXPECT_FALSE(f.ImageModuleLoaded());
      // The dialog goes on without images.
      EXPECT_EQ(th::Text(&f, "lbFullName"), "张三全称");
    });
    // A missing module is normal and stays silent; only a file that is there but unusable is
    // reported.
    if (c.message.empty()) {
      EXPECT_TRUE(t.ui.dialogs.empty());
    } else {
      ASSERT_EQ(t.ui.dialogs.size(), 1u);
      EXPECT_EQ(t.ui.Last().text, c.message);
      EXPECT_EQ(t.ui.Last().caption, "警告");
      EXPECT_EQ(t.ui.Last().flags, MB_OK);
    }
  }
}

}  // namespace

// F5 begins an operation of the window: a close that comes while its viewer is
// shown, even through a message the viewer's loop handles, waits for the
// viewer to be done and does not free the window under it.
TEST_F(ClientViewerTest, ACloseWhileTheViewerIsShownComesAfterIt) {
  // These flags live in the test and not in the window, so they can still be read after the window
  // is freed.
  bool destroyed = false;
  bool aliveUnderTheViewer = false;
  w->OnDestroy = [&](TComponent*) { destroyed = true; };
  t.ui.OnModal("TfrmClientProperty", [&](TCustomForm& f) {
    Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0);
    w->Release();
    // Plays the part of the viewer's message loop: it delivers the close and the release while the
    // viewer is still shown.
    t.Pump();
    // Sampled before the click that ends the viewer, otherwise it would say nothing about the time
    // under it.
    aliveUnderTheViewer = !destroyed;
    th::Click(&f, "hbtOK");
    return mrNone;
  });
  ASSERT_TRUE(t.PressHotKey(VK_F5));
  EXPECT_TRUE(aliveUnderTheViewer);
  // With the viewer done, the release that was held back goes through.
  t.Pump();
  EXPECT_TRUE(destroyed);
}

// What reaches the viewer and its window while the viewer is shown, or while
// its query waits: the viewer takes no input then and a close of the window
// waits for the viewer to be done; 关闭 pressed while a page loads closes the
// viewer once the answer is in.
TEST(ClientViewerWhileShown, KeepsTheWindowAndTakesNothingWhileItWaits) {
  const char kBusy[] = "当前窗口正在等待上一笔请求的应答,请稍后再试!";
  using Step = std::function<void(th::TestHost&, TBusiForm*, TCustomForm&)>;
  const Step close = [](th::TestHost&, TBusiForm*, TCustomForm& f) { th::Click(&f, "hbtOK"); };
  // The second press meets a viewer that is already due to close and must change nothing.
  const Step closeTwice = [](th::TestHost&, TBusiForm*, TCustomForm& f) {
    th::Click(&f, "hbtOK");
    th::Click(&f, "hbtOK");
  };
  const Step esc = [](th::TestHost& t, TBusiForm*, TCustomForm&) { t.PressHotKey(VK_ESCAPE); };
  const Step f6 = [](th::TestHost& t, TBusiForm*, TCustomForm&) { t.PressHotKey(VK_F6); };
  // Both a close and a release, pumped at once, so the window has to withstand them at this very
  // point and not at some later pump.
  const Step closeMessages = [](th::TestHost& t, TBusiForm* w, TCustomForm&) {
    Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0);
    w->Release();
    t.Pump();
  };
  struct Case {
    const char* what;
    std::uint16_t key;
    Step duringTheLoad, whileShown;
    bool endedAtOnce;  // the viewer was closed by then
    int closed;        // the window after the viewer: 0 open, 1 closed and the host told, 2 freed
    std::vector<std::string> shown;
  };
  // A step either runs during the load or once the viewer is shown, and the other one is null. Esc
  // leaves the window closed but alive (1), and a close with a release frees it (2). F6 during
  // F5's load is refused with the busy message and leaves the window open (0).
  const Case cases[] = {
      {"F5, 关闭 while the deputies load", VK_F5, close, nullptr, true, 0, {}},
      {"F5, 关闭 twice while the deputies load", VK_F5, closeTwice, nullptr, true, 0, {}},
      {"F6, 关闭 while the file loads", VK_F6, close, nullptr, true, 0, {}},
      {"F5, F6 while the deputies load", VK_F5, f6, nullptr, false, 0, {kBusy}},
      {"F5, Esc while the deputies load", VK_F5, esc, nullptr, false, 1, {}},
      {"F6, Esc while the file loads", VK_F6, esc, nullptr, false, 1, {}},
      {"F5, a close and a release while the deputies load", VK_F5, closeMessages, nullptr, false, 2, {}},
      {"F5, Esc while it is shown", VK_F5, nullptr, esc, false, 1, {}},
      {"F6, Esc while it is shown", VK_F6, nullptr, esc, false, 1, {}},
      {"F6, a close and a release while it is shown", VK_F6, nullptr, closeMessages, false, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, since a case may close or free its window.
    th::TestHost t;
    t.dir.Write("Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\nCLIENT_PROPERTY_FILE=1\r\n");
    TBusiForm* w = probe::OpenAccountProbe(t);
    w->SetClientInfoFlag(1);
    w->SetClientId("C001");
    w->SetFundAccount("100200");
    bool destroyed = false;
    w->OnDestroy = [&](TComponent*) { destroyed = true; };
    Reply first = c.key == VK_F5 ? Reply::Rows(Accounts()) : Reply::Rows(ClientFile("张三全称"));
    // The answer misses the first attempt, so the wait runs the message loop once and the
    // scheduled step gets its turn during the load.
    first.lateAttempts = 1;
    t.backend.On(c.key == VK_F5 ? 143014 : 143011, first);
    // A standing answer, because F5 asks 141004 once for each of the two accounts; F6 does not use
    // it.
    t.backend.Always(141004, Reply::Empty());
    bool during = false, endedAtOnce = false, aliveUnderTheViewer = false;
    t.ui.OnModal("TfrmClientProperty", [&](TCustomForm& f) {
      // Already mrCancel on entry means that 关闭, pressed during the load, was remembered until the
      // answer was in.
      endedAtOnce = f.ModalResult() == mrCancel;
      if (c.whileShown) c.whileShown(t, w, f);
      // Testing `destroyed` first keeps a freed window from being touched. The host must not have
      // been told of a close yet either.
      aliveUnderTheViewer = !destroyed && w->Visible() && t.Layout()->bizFormClosedCalls == 0;
      // Ends the viewer only if nothing else has, so a result set during the load is not
      // overwritten.
      if (f.ModalResult() == mrNone) th::Click(&f, "hbtOK");
      return mrNone;
    });
    if (c.duringTheLoad) {
      t.Later([&] {
        during = w->Waiting();
        // The step runs only if the window is really waiting; otherwise `during` stays false and
        // the check below fails. The viewer is found through the window, under its component name.
        if (during) c.duringTheLoad(t, w, *FindAs<TCustomForm>(w, "frmClientProperty"));
      });
    }
    ASSERT_TRUE(t.PressHotKey(c.key));
    // Delivers the closes that were put off until the viewer was done.
    t.Pump();
    EXPECT_EQ(during, c.duringTheLoad != nullptr);
    EXPECT_EQ(endedAtOnce, c.endedAtOnce);
    EXPECT_TRUE(aliveUnderTheViewer);
    EXPECT_EQ(t.ui.modals, std::vector<std::string>{"TfrmClientProperty"});
    // The order of the tests matters: `destroyed` comes first because w may no longer be used
    // after the window is freed.
    EXPECT_EQ(destroyed ? 2 : w->Visible() ? 0 : 1, c.closed);
    // Only Esc tells the host. A window closed and freed by messages leaves the counter at 0.
    EXPECT_EQ(t.Layout()->bizFormClosedCalls, c.closed == 1 ? 1 : 0);
    EXPECT_EQ(t.ui.Texts(), c.shown);
  }
}

// A hot key's viewer is no operation of its own while another of the
// window's waits: it is refused, and nothing is asked.
TEST_F(ClientViewerTest, AHotKeyWhileAnotherRequestOfTheWindowWaitsIsRefused) {
  // The file page is switched on so that F6 would have something to ask; without it, a missing
  // 143011 would prove nothing.
  Settings("CLIENT_PROPERTY_FILE=1\r\n");
  for (std::uint16_t key : {VK_F5, VK_F6}) {
    SCOPED_TRACE(key);
    t.backend.Clear();
    t.ui.Clear();
    Reply late = Reply::Empty();
    late.lateAttempts = 1;
    t.backend.On(250300, late);
    bool pressed = false;
    // Scheduled before the request is started, because SendMessage below returns only after the
    // window has its answer.
    t.Later([&] { pressed = t.PressHotKey(key); });
    Application().SendMessage(w->Handle(), probe::TfrmAccountProbe::kMsgRequest, 0, 0);
    // The key counts as handled although the viewer is refused.
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(t.ui.modals.empty());
    // Only the outer request went out, so the refusal comes before the viewer asks anything.
    EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{250300}));
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"当前窗口正在等待上一笔请求的应答,请稍后再试!"}));
  }
}
