/*
 * Checks how a business window starts, which hot keys it registers and withdraws, and what F5, F6,
 * F7 and the branch tip do. Opening depends on the host's audit list: without one the window
 * warns, closes and skips its own initialisation. The client keys are tested with a stub viewer
 * put in through the process-wide factory and with a receiver window that copies the block F7
 * sends. Services are removed from the host to show what the window falls back on.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "busiform_probe.h"
#include "fundbiz/rimofc.h"
#include "system/files.h"

namespace {

// A host profile without an audit list, or with an empty one.
host::HostProfile WithAuditList(std::optional<std::vector<int>> list) {
  // Everything but the list comes from the sample profile, so a refused window can only be due to
  // the list.
  host::HostProfile p = host::HostProfile::Sample();
  p.auditList = std::move(list);
  return p;
}

// ---- a client viewer that records how it was asked for

struct ViewerLog {
  std::vector<char> pages;
  // The viewers are freed soon after they are shown, so these pointers serve for comparing
  // addresses and must not be followed.
  std::vector<TCustomForm*> made;
  int freed = 0;
};
// The factory is a plain function without room for context, so the stub finds its log here. It
// must be set whenever a viewer is made or destroyed, since the destructor writes to it too.
ViewerLog* g_viewers = nullptr;

class TfrmViewerStub : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmViewerStub"; }
  ~TfrmViewerStub() override { ++g_viewers->freed; }
};

TCustomForm* MakeViewer(TBusiForm* owner, char page) {
  g_viewers->pages.push_back(page);
  auto* f = new TfrmViewerStub(owner);
  g_viewers->made.push_back(f);
  return f;
}

// The viewer factory is shared by the whole process, so the installed one is saved before the stub
// replaces it and put back afterwards; otherwise later tests would open stubs. Viewers must be
// gone before TearDown clears the log pointer.
struct ClientKeys : ::testing::Test {
  th::TestHost t;
  ViewerLog viewers;
  probe::TfrmAccountProbe* w = nullptr;
  TClientViewerFactory installed = nullptr;
  void SetUp() override {
    g_viewers = &viewers;
    installed = ClientViewerFactory();
    SetClientViewerFactory(MakeViewer);
    w = probe::OpenAccountProbe(t);
  }
  void TearDown() override {
    SetClientViewerFactory(installed);
    g_viewers = nullptr;
  }
};

// ---- the receiver of layout 4200

struct Received {
  std::vector<std::uint8_t> bytes;
};

class TfrmClientReceiver : public TBizFormBase {
 public:
  TfrmClientReceiver(TComponent* owner, Received* log) : TBizFormBase(owner), log_(log) {}
  const char* ClassName() const override { return "TfrmClientReceiver"; }
  // The bytes are copied before the block is deleted, and the method returns at once so that the
  // base class never sees a message whose block is gone.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_OPENCLIENT) {
      auto* block = reinterpret_cast<TOpenClientBlock*>(m.WParam);
      log_->bytes.assign(block->Bytes, block->Bytes + sizeof block->Bytes);
      delete block;  // the block is the receiver's
      return;
    }
    TBizFormBase::WndProc(m);
  }

 private:
  Received* log_;
};

}  // namespace

// ---- initialisation

TEST(BusiFormInit, NoAuditListRefusesTheWindowBeforeItsOwnInitialisation) {
  // A missing list and a list without entries are treated alike.
  for (auto list : {std::optional<std::vector<int>>{}, std::optional<std::vector<int>>{std::vector<int>{}}}) {
    th::TestHost t(WithAuditList(list));
    auto* w = probe::OpenAccountProbe(t);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(t.ui.Last().text, "FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块");
    EXPECT_EQ(t.ui.Last().caption, "警告!");
    EXPECT_EQ(t.ui.Last().flags, 64);
    // Closed: WM_CLOSE hid it and the layout was told.
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
    // Nothing of its own ran: no working objects, no requests, only F1 registered.
    EXPECT_FALSE(w->ownInitRan);
    EXPECT_EQ(t.host->pool.Outstanding(), 0);
    ASSERT_EQ(t.Layout()->HotKeys().size(), 1u);
    EXPECT_EQ(t.Layout()->HotKeys()[0].key, VK_F1);
    // A refused window answers -1 to a send, without a request and without a second warning.
    EXPECT_EQ(w->SendAndWait(0, true), -1);
    EXPECT_TRUE(t.backend.Requests().empty());
    EXPECT_EQ(t.ui.dialogs.size(), 1u);
  }
}

TEST(BusiFormInit, AWindowWithAnAuditListRegistersItsKeysInOrder) {
  th::TestHost t;
  auto* w = probe::OpenAccountProbe(t);
  EXPECT_TRUE(w->ownInitRan);
  EXPECT_TRUE(t.ui.dialogs.empty());
  // The keys are F1 (112), Esc (27), F5, F6 and F7 (116 to 118). The whole log is compared, so
  // both the order and the ids are fixed.
  EXPECT_EQ(t.Layout()->log,
            (std::vector<std::string>{"register 830303 key 112 mode 2", "register 27 key 27 mode 0",
                                      "register 1000 key 116 mode 2", "register 1001 key 117 mode 2",
                                      "register 1002 key 118 mode 0"}));
  EXPECT_EQ(w->ModuleName, sys::ExtractFileName(sys::ProgramFileName()));
  EXPECT_EQ(w->GetModuleName(), w->ModuleName);
  EXPECT_EQ(w->ClientTipMessage, Application().RegisterWindowMessage("锦石桥ABC"));
  EXPECT_EQ(w->ClientInfoFlag, 0);
  EXPECT_EQ(w->Fields.size(), 10u);
  EXPECT_EQ(w->PopupMsg, &t.host->popups);
  EXPECT_EQ(w->AuditList, &t.host->auditList);

  t.Layout()->log.clear();
  TComponent::Free(w);
  // The keys are withdrawn before the layout hears that the window has closed. The late unregister
  // -1 takes whatever is still registered, here 1002.
  EXPECT_EQ(t.Layout()->log, (std::vector<std::string>{"unregister 27", "unregister 1000", "unregister 1001",
                                                       "unregister 830303", "unregister -1", "closed"}));
  EXPECT_TRUE(t.Layout()->HotKeys().empty());
}

TEST(BusiFormInit, EscClosesTheWindow) {
  th::TestHost t;
  auto* w = probe::OpenPlain(t);
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(t.PressHotKey(VK_ESCAPE));
  // Closing hides the window and tells the layout but does not destroy it, so the pointer can
  // still be read here.
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(t.Layout()->log.back(), "BizFormClosed");
}

// ---- the branch tip

TEST(BusiFormTip, TheFirstAccountEditOfEachKindGetsTheBranch) {
  for (bool branchList : {true, false}) {
    th::TestHost t;
    // The service is removed before the window opens. Without it the tip keeps the number and
    // loses the name: 8(总部营业部) becomes 8.
    if (!branchList) t.host->Services().Remove("BranchList");
    auto* w = probe::OpenAccountProbe(t);
    w->SetClientBranchNo(8);
    EXPECT_EQ(w->GetCommonInfo().ClientBranchNo, 8);
    std::string tip = branchList ? "当前客户所在的网点:8(总部营业部)" : "当前客户所在的网点:8";
    auto& account = th::Get<TQd08IDEdit>(w, "hedAccount");
    auto& cert = th::Get<TQd08IDRZEdit>(w, "hedCert");
    auto& second = th::Get<TQd08IDEdit>(w, "hedSecond");
    EXPECT_EQ(account.Hint(), tip);
    EXPECT_EQ(cert.Hint(), tip);
    // hedSecond is of the same class as hedAccount and comes after it, so it gets no hint; hedCert
    // is the first of its own class and does.
    EXPECT_EQ(second.Hint(), "");
    EXPECT_FALSE(account.TipShown);  // posted: shown once handled
    t.Pump();
    EXPECT_TRUE(account.TipShown);
    EXPECT_EQ(account.TipTimeout, 6000);
    EXPECT_TRUE(cert.TipShown);
    EXPECT_FALSE(second.TipShown);
  }
}

TEST(BusiFormTip, ADialogTheOperatorWorksInGetsTheTip) {
  th::TestHost t;
  auto* w = probe::OpenAccountProbe(t);
  auto* dialog = new TCustomForm(w);
  auto* edit = new TQd08IDEdit(dialog);
  // The tip follows the active form: while the dialog is shown its edit gets the hint and the
  // window's own edits stay untouched.
  dialog->Show();  // the active form now
  w->SetClientBranchNo(9);
  EXPECT_EQ(edit->Hint(), "当前客户所在的网点:9(东城营业部)");
  EXPECT_EQ(th::Get<TQd08IDEdit>(w, "hedAccount").Hint(), "");
  dialog->Hide();
  w->SetClientBranchNo(12);
  EXPECT_EQ(th::Get<TQd08IDEdit>(w, "hedAccount").Hint(), "当前客户所在的网点:12(西城营业部)");
  // Setting a new branch does not go back to the hidden dialog, whose edit keeps the old text.
  EXPECT_EQ(edit->Hint(), "当前客户所在的网点:9(东城营业部)");
}

// ---- F5, F6

TEST_F(ClientKeys, ClientViewerNeedsAClientAnAccountEditAndForF5TheFlag) {
  // F5 needs the flag and a client, F6 only a client. Either number is enough, and one made of
  // blanks counts as missing. The factory is asked for page 0 by F5 and page 1 by F6.
  struct Case {
    std::string what;
    std::uint16_t key;
    int flag;
    std::string fundAccount, clientId;
    std::vector<char> pages;
  } cases[] = {
      {"F5 flag 0", VK_F5, 0, "100200", "C0001", {}},
      {"F5", VK_F5, 1, "100200", "", {'0'}},
      {"F5 no client", VK_F5, 1, "  ", " ", {}},
      {"F6 without the flag", VK_F6, 0, "", "C0001", {'1'}},
      {"F6 no client", VK_F6, 0, "", "", {}},
  };
  for (const Case& c : cases) {
    // The log is emptied in place, so g_viewers goes on pointing at the same object.
    viewers = ViewerLog{};
    t.host->uiManage.forms.clear();
    w->SetClientInfoFlag(c.flag);
    w->SetFundAccount(c.fundAccount);
    w->SetClientId(c.clientId);
    // The key counts as handled even when no viewer opens.
    EXPECT_TRUE(t.PressHotKey(c.key));
    EXPECT_EQ(viewers.pages, c.pages) << c.what;
    // As many viewers are freed as were made: each is gone by the time the key press returns.
    EXPECT_EQ(viewers.freed, static_cast<int>(c.pages.size())) << c.what;
    // Only F5 hands the viewer to the host's look.
    bool f5 = c.key == VK_F5 && !c.pages.empty();
    EXPECT_EQ(t.host->uiManage.forms, f5 ? viewers.made : std::vector<TCustomForm*>{}) << c.what;
  }
  // The list of modals is not cleared in the loop, so it covers all five cases: one viewer for F5
  // and one for F6.
  EXPECT_EQ(t.ui.modals, (std::vector<std::string>{"TfrmViewerStub", "TfrmViewerStub"}));
  // Looking for an account edit does not validate it: its handler sends requests.
  EXPECT_EQ(w->validations, 0);
}

TEST_F(ClientKeys, AWindowWithoutAccountInputOpensNoViewer) {
  auto* plain = probe::OpenPlain(t);
  // The client and the flag are both set, so only the missing account edit can keep the viewers
  // from opening.
  plain->SetClientId("C0001");
  plain->SetClientInfoFlag(1);
  plain->ShowClientInfo();
  plain->ShowClientFileInfo();
  EXPECT_TRUE(viewers.pages.empty());
}

TEST_F(ClientKeys, HasIdInputAsksTheEditsOwnState) {
  auto& account = th::Get<TQd08IDEdit>(w, "hedAccount");
  // Nullable is cleared on all three account edits, so that only text in one of them can make
  // HasIdInput true.
  for (const char* name : {"hedAccount", "hedSecond", "hedCert"}) th::Get<TQd08IDEdit>(w, name).Nullable = false;
  EXPECT_FALSE(w->HasIdInput(w));
  account.SetText("100200");
  EXPECT_TRUE(w->HasIdInput(w));
  account.SetText("");
  // An edit of a dialog the window owns counts too.
  auto* dialog = new TCustomForm(w);
  auto* inner = new TQd08IDEdit(dialog);
  inner->SetText("C0001");
  EXPECT_TRUE(w->HasIdInput(w));
  EXPECT_EQ(w->validations, 0);
}

// ---- F7

TEST_F(ClientKeys, F7OpensTheClientLayoutWithAZeroFilledBlock) {
  Received received;
  host::LayoutWindow* clients = t.host->OpenLayout(4200);
  auto* receiver = new TfrmClientReceiver(clients, &received);
  clients->Embed(receiver);
  host::OpenLayoutService open([&](std::int32_t id) -> ILayoutForm* { return id == 4200 ? clients : nullptr; });
  // Registered under this name, the service is the one F7 calls from here on, which is why its own
  // list of opened ids can be checked.
  t.host->Services().Add("OpenBizLayOutFormByID", &open);

  // A fund account that is not blank wins and is marked 1; otherwise the client id goes, marked 6.
  struct Case {
    std::string fundAccount, clientId;
    char kind;
    std::string text;
  } cases[] = {
      {"100200 ", "C0001", '1', "100200 "},  // the fund account first, untrimmed
      {" ", "C0001", '6', "C0001"},
      {std::string(300, '7'), "", '1', std::string(255, '7')},
  };
  for (const Case& c : cases) {
    received = Received{};
    w->SetFundAccount(c.fundAccount);
    w->SetClientId(c.clientId);
    EXPECT_TRUE(t.PressHotKey(VK_F7));
    ASSERT_EQ(received.bytes.size(), 363u);
    // Byte 0 holds the kind, byte 6 the length, and the text starts at byte 7. For "100200 " the
    // length is 7 and the text fills bytes 7 to 13.
    const auto& b = received.bytes;
    EXPECT_EQ(b[0], c.kind);
    EXPECT_EQ(b[6], c.text.size());
    EXPECT_EQ(std::string(b.begin() + 7, b.begin() + 7 + c.text.size()), c.text);
    // Every byte outside the kind, the length and the text must be zero, both the gap from 1 to 5
    // and the tail, so nothing left over in memory reaches the receiver.
    for (std::size_t i = 1; i < 363; ++i) {
      if (i < 6 || i >= 7 + c.text.size()) {
        EXPECT_EQ(b[i], 0) << "byte " << i;
      }
    }
  }
  EXPECT_EQ(open.opened, (std::vector<std::int32_t>{4200, 4200, 4200}));

  // No client: nothing is opened.
  w->SetFundAccount("");
  w->SetClientId("");
  EXPECT_TRUE(t.PressHotKey(VK_F7));
  EXPECT_EQ(open.opened.size(), 3u);
}

TEST_F(ClientKeys, F7WithoutAReceiverReleasesTheBlock) {
  w->SetFundAccount("100200");
  // A layout without a business window, then a host that opens nothing: the
  // block goes (the leak checker of the sanitizer build would say otherwise).
  t.PressHotKey(VK_F7);
  ASSERT_EQ(t.host->openLayout->opened, (std::vector<std::int32_t>{4200}));
  t.host->Services().Remove("OpenBizLayOutFormByID");
  t.PressHotKey(VK_F7);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST(BusiFormEvaluation, TheCatalogueFlagDecides) {
  th::TestHost t;
  auto* w = t.Open<TfrmRimofc>();
  struct Case {
    int functionId;
    bool needs;
  } cases[] = {{250203, true}, {250201, false}, {999999, false}};
  for (const Case& c : cases) EXPECT_EQ(w->NeedsClientEvaluation(c.functionId), c.needs) << c.functionId;
  // Without the catalogue service the answer is no, even for 250203, which needed the evaluation a
  // moment ago.
  t.host->Services().Remove("Functions");
  auto* without = t.Open<TfrmRimofc>();
  EXPECT_FALSE(without->NeedsClientEvaluation(250203));
}
