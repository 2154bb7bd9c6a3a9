/*
 * Checks how the window base class turns messages into virtual hook calls, who frees the blocks
 * those messages carry, and what a window tells its layout when it goes. A probe window writes
 * each hook call to a log, and the tests send messages to its handle and compare the log, the
 * returned value and the dialogs shown. Hooks that raise on code 99 show that cleanup and error
 * display do not depend on the hook returning normally.
 */
#include <gtest/gtest.h>

#include "frame/busiform.h"
#include "runtime/exceptions.h"
#include "test_host.h"

namespace {

// A window that records its hooks.
class TfrmProbe : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmProbe"; }
  // The call is logged before the raise, so the log proves that the hook was reached even for code
  // 99. lastObj is only for comparing addresses, as the object may be freed right after the call.
  int DoLinkage(int code, WPARAM w, int param, const std::string& text, TLinkObject* obj, rt::Variant value) override {
    log.push_back("linkage " + std::to_string(code) + " " + std::to_string(w) + " " + std::to_string(param) + " " +
                  text + " " + value.ToStr());
    lastObj = obj;
    if (code == 99) throw rt::Exception("linkage failed");
    return 5;
  }
  int DoBizData(WPARAM w, int kind, void* buffer, int size) override {
    log.push_back("data " + std::to_string(w) + " " + std::to_string(kind) + " " +
                  std::string(static_cast<char*>(buffer), size));
    if (kind == 99) throw rt::Exception("data failed");
    return 6;
  }
  void OnBizInit() override {
    log.push_back("init");
    TBusiForm::OnBizInit();
  }
  void OnActivatePage() override {
    TBusiForm::OnActivatePage();
    log.push_back("page");
  }
  // The base class runs first, so an entry here also tells that its own handling returned without
  // raising.
  void OnHotKey(int id) override {
    TBusiForm::OnHotKey(id);
    log.push_back("hotkey " + std::to_string(id));
  }
  void OnNotifyFlag(bool f) override { log.push_back(f ? "flag 1" : "flag 0"); }
  void OnNotify10() override { log.push_back("n10"); }
  void OnNotify11() override { log.push_back("n11"); }
  std::vector<std::string> log;
  TLinkObject* lastObj = nullptr;
};

// Reports its own destruction through the flag, which must outlive the object.
struct Tracked : TLinkObject {
  explicit Tracked(bool* gone) : gone_(gone) {}
  ~Tracked() override { *gone_ = true; }
  bool* gone_;
};

}  // namespace

// The probe's layout comes from a test bundle-free path: it borrows TfrmRimofc's
// shape by loading its own one-line layout.
namespace {
// The order matters: the layout text is loaded before the window is embedded, and the pump then
// handles what embedding posted, so that tests start with no messages pending.
TfrmProbe* OpenProbe(th::TestHost& t) {
  auto* f = new TfrmProbe(t.Layout());
  f->LoadLayout(ParseLayout("object frmProbe: TfrmProbe\nend\n", "probe"), TClassRegistry::Standard());
  t.Layout()->Embed(f);
  t.Pump();
  return f;
}
}  // namespace

TEST(BizFormBase, NotificationCodesBecomeHooks) {
  th::TestHost t;
  TfrmProbe* f = OpenProbe(t);
  f->log.clear();
  // Five of the eight codes reach a hook, and code 2 passes the 7 on as the hot key id. Codes 4,
  // 12 and -1 are ignored without an entry or a dialog.
  for (int code : {1, 2, 3, 4, 10, 11, 12, -1}) Application().SendMessage(f->Handle(), WM_BIZNOTIFY, code, 7);
  EXPECT_EQ(f->log, (std::vector<std::string>{"page", "hotkey 7", "flag 1", "n10", "n11"}));
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST(BizFormBase, LinkageAndDataBlocksAreReleasedEvenWhenTheHookRaises) {
  th::TestHost t;
  TfrmProbe* f = OpenProbe(t);
  for (int code : {1, 99}) {
    bool gone = false;
    // The leading true hands the block and its object over to the receiving window, which has to
    // free both whether the hook returns or raises.
    auto* block = new TLinkageParam{true, code, 3, "text", new Tracked(&gone), rt::Variant(2.5)};
    LRESULT r = Application().SendMessage(f->Handle(), WM_BIZLINKAGE, 8, reinterpret_cast<LPARAM>(block));
    EXPECT_TRUE(gone) << code;
    if (code == 1) {
      EXPECT_EQ(r, 5);
    }
  }
  EXPECT_EQ(f->log[f->log.size() - 2], "linkage 1 8 3 text 2.5");
  // The exception does not travel back through SendMessage; it ends as one dialog, and the sender
  // carries on.
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "linkage failed");
  // Not owned: the sender keeps the block and its object.
  bool gone = false;
  Tracked obj(&gone);
  // This block and its object live on the stack, so the leading false is essential: a receiver
  // that freed them would corrupt memory.
  TLinkageParam kept{false, 2, 0, "", &obj, rt::Variant()};
  Application().SendMessage(f->Handle(), WM_BIZLINKAGE, 0, reinterpret_cast<LPARAM>(&kept));
  EXPECT_FALSE(gone);
  EXPECT_EQ(f->lastObj, &obj);

  for (int kind : {4, 99}) {
    TBizDataBlock* d = NewBizDataBlock(kind, "abc", 3);
    LRESULT r = Application().SendMessage(f->Handle(), WM_BIZDATA, 1, reinterpret_cast<LPARAM>(d));
    if (kind == 4) {
      EXPECT_EQ(r, 6);
    }
  }
  EXPECT_EQ(f->log.back(), "data 1 99 abc");  // both blocks freed: ASan would say otherwise
}

TEST(BizFormBase, ActivePageAndHostText) {
  th::TestHost t;
  TfrmProbe* a = OpenProbe(t);
  TfrmProbe* b = OpenProbe(t);
  // IsActivePage answers -1 for yes and 0 for no. The page embedded last is the active one.
  EXPECT_EQ(b->IsActivePage(), -1);
  EXPECT_EQ(a->IsActivePage(), 0);
  t.Layout()->ActivatePage(0);
  EXPECT_EQ(a->IsActivePage(), -1);
  a->SetHostText("宿主");
  EXPECT_EQ(a->GetHostText(), "宿主");
  EXPECT_EQ(a->GetLayoutInfoA().ToStr(), "M830303.A0");
  EXPECT_EQ(b->GetLayoutInfoB().ToStr(), "M830303.B1");
  EXPECT_EQ(a->GetBizServices(), &t.host->Services());
  a->NotifyContainer();
  EXPECT_EQ(t.Layout()->HostContainer()->notifies, 1);
  EXPECT_EQ(a->PostFormMessage(WM_USER, 0, 0), 1);
}

TEST(BizFormBase, DestructionWithdrawsAllCommandsBeforeTellingTheLayout) {
  th::TestHost t;
  TfrmProbe* f = OpenProbe(t);
  host::LayoutWindow* l = t.Layout();
  l->log.clear();
  TComponent::Free(f);
  ASSERT_GE(l->log.size(), 2u);
  // The -1 withdraws whatever is still registered, and it must come before closed, while the
  // layout still knows the window.
  EXPECT_EQ(l->log[l->log.size() - 2], "unregister -1");
  EXPECT_EQ(l->log.back(), "closed");
  EXPECT_EQ(l->FormCount(), 0);
  EXPECT_TRUE(l->HotKeys().empty());
}

TEST(BizFormBase, AWindowNeverEmbeddedGoesQuietly) {
  th::TestHost t;
  auto* f = new TfrmProbe(nullptr);
  // Without a layout there is no container and asking for it raises, so the destructor has to
  // manage without one.
  EXPECT_THROW(f->GetBizContainer(), rt::EIntfCastError);
  EXPECT_NO_THROW(TComponent::Free(f));
  EXPECT_TRUE(t.ui.dialogs.empty());
}
