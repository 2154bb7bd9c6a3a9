/*
 * Drives the module through its exported C functions: the texts it announces, the window made for
 * an entry name, and the counting of BizInit against BizUninit. The use count and the registered
 * layout bundle are module-wide state, and BizEntry consults them on each call: with a bundle
 * registered its layout decides the window, otherwise the built-in one does. The tests therefore
 * pair their calls with care and check failures through the dialogs the test host records.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "frame/entry.h"
#include "frame/resources.h"
#include "fundbiz/rimofc.h"
#include "hostapi/entry.h"
#include "system/files.h"
#include "test_host.h"

extern "C" {
// C linkage keeps parameter types out of the symbol names, so a declaration here that differs from
// the definition can still link; change both together.
void BizGetDevInfo(char*, std::int32_t*, std::int32_t*);
void BizInit(std::int32_t, const char*, void*, std::int32_t);
void BizUninit();
const char* BizGetCategory();
const char* BizGetAllEntry();
const char* BizGetLayout(std::int32_t);
TCustomForm* BizEntry(const char*, TComponent*);
}

namespace {

struct Entry : ::testing::Test {
  th::TestHost t;
  // Runs while the test host still exists. The loop covers tests that end with a BizInit
  // outstanding, or leave early through an ASSERT, so the next one starts at count 0.
  void TearDown() override {
    while (ModuleUseCount() > 0) BizUninit();
  }
};

}  // namespace

TEST_F(Entry, AnnouncedTexts) {
  // Room for 32 characters and the terminating zero, the limit checked below.
  char name[33];
  std::int32_t v1 = 0, v2 = 0;
  BizGetDevInfo(name, &v1, &v2);
  EXPECT_LE(std::strlen(name), 32u);
  EXPECT_EQ(v1, 393216);
  EXPECT_EQ(v2, 393456);
  EXPECT_STREQ(BizGetCategory(), "C_RimoTradeEntry=基金盘后业务");
  EXPECT_STREQ(BizGetAllEntry(), "frmRiMo_ETFUStockReport=盘后ETF网下股份申报");
  EXPECT_STREQ(BizGetLayout(0), "M830303=c_kestarimotrade.frmRiMo_ETFUStockReport(Tag=)");
}

TEST_F(Entry, ThirteenExactNamesEachMakeTheirWindow) {
  struct Case {
    const char* entry;
    const char* cls;
    const char* caption;
  } cases[] = {
      {"rimofc", "TfrmRimofc", "基金盘后业务分拆"},
      {"rimohb", "TfrmRimohb", "基金盘后业务合并"},
      {"rimocd", "TfrmRimocd", "基金盘后业务撤单"},
      {"rimozh", "TfrmRimozh", "基金盘后业务转换"},
      {"rimosearch", "TfrmRimosearch", "基金盘后查询业务"},
      {"rimoreplay", "TfrmRimoreplay", "基金盘后业务重发"},
      {"frmRiMo_ETFUStockEntrust", "TfrmRiMo_ETFUStockEntrust", "盘后网下股份认购"},
      {"frmRiMo_ETFUStockReport", "TfrmRiMo_ETFUStockReport", "盘后ETF组合证券认购导出"},
      {"frmRiMo_ETFUStockInfoRate", "TfrmRiMo_ETFUStockInfoRate", "盘后网下股票认购费率修改"},
      {"frmRiMo_ETFSg", "TfrmRiMo_ETFSg", "盘后ETF申购"},
      {"frmRiMo_ETFSh", "TfrmRiMo_ETFSh", "盘后ETF赎回"},
      {"frmRiMo_ETFCz", "TfrmRiMo_ETFCz", "盘后ETF冲账"},
      {"frmRimoappredeem", "TfrmRimoappredeem", "基金盘后申赎"},
  };
  // Ties the table to the module's own list: an entry added there without a row here fails.
  ASSERT_EQ(EntryNames().size(), 13u);
  for (const auto& c : cases) {
    TCustomForm* f = BizEntry(c.entry, t.Layout());
    ASSERT_NE(f, nullptr) << c.entry;
    EXPECT_STREQ(f->ClassName(), c.cls);
    EXPECT_EQ(f->Caption(), c.caption);
    EXPECT_EQ(f->Owner(), t.Layout());
    EXPECT_NE(f->QueryInterface(IID_IBizForm), nullptr);
    EXPECT_EQ(f->DragKind, "dkDock");
    TComponent::Free(f);
  }
  // Names match exactly: case and surrounding blanks count, and the last one differs from a real
  // entry only by the missing "Info".
  for (const char* bad : {"RIMOFC", "rimofc ", " rimofc", "", "Rimofc", "frmRiMo_ETFUStockRate"})
    EXPECT_EQ(BizEntry(bad, t.Layout()), nullptr) << bad;
  EXPECT_EQ(BizEntry(nullptr, t.Layout()), nullptr);
  EXPECT_TRUE(t.ui.dialogs.empty());  // an unknown name shows nothing
}

TEST_F(Entry, UseCountingAndTheResourceBundle) {
  // The window's own layout with another caption.
  std::string layout;
  ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_SOURCE_DIR) + "/module/forms/TfrmRimofc.layout", layout));
  // Searching with the quotes included hits the caption literal alone. Positions and strlen both
  // count bytes, so the multibyte text is replaced whole; a layout without this caption would make
  // replace throw.
  layout.replace(layout.find("'基金盘后业务分拆'"), std::strlen("'基金盘后业务分拆'"), "'分拆(资源)'");
  std::string bundle = t.dir.Write("res/rimo.layouts", layout);
  BizInit(0, bundle.c_str(), nullptr, 0);
  BizInit(0, "/nonexistent", nullptr, 0);  // the bundle stays; nothing is loaded again
  EXPECT_EQ(ModuleUseCount(), 2);
  // Builds a fresh window on each call, so the result shows which layout is in force at that
  // moment. The text is copied before the window is freed.
  auto caption = [&] {
    TCustomForm* f = BizEntry("rimofc", nullptr);
    std::string c = f->Caption();
    TComponent::Free(f);
    return c;
  };
  EXPECT_EQ(caption(), "分拆(资源)");
  // Count 2 to 1: the bundle stays for the remaining user. Only the next call, 1 to 0, drops it.
  BizUninit();
  EXPECT_TRUE(ResourceBundleRegistered());
  EXPECT_EQ(caption(), "分拆(资源)");
  BizUninit();
  EXPECT_FALSE(ResourceBundleRegistered());
  EXPECT_EQ(caption(), "基金盘后业务分拆");
  BizUninit();  // unmatched: the count stays at 0
  EXPECT_EQ(ModuleUseCount(), 0);
  // A missing bundle still counts; the built-in layouts are used.
  BizInit(0, "/nonexistent/rimo.layouts", nullptr, 0);
  EXPECT_EQ(ModuleUseCount(), 1);
  EXPECT_FALSE(ResourceBundleRegistered());
  EXPECT_EQ(caption(), "基金盘后业务分拆");
  BizUninit();
  // After the count returned to 0 a bundle is loaded again.
  BizInit(0, bundle.c_str(), nullptr, 0);
  EXPECT_EQ(caption(), "分拆(资源)");
}

TEST_F(Entry, ABundleLayoutThatDoesNotFitIsReported) {
  std::string bundle = t.dir.Write("res/bad.layouts", "object frmRimofc: TfrmRimofc\n  NoSuch = 1\nend\n");
  BizInit(0, bundle.c_str(), nullptr, 0);
  // There is no fallback to the built-in layout of this class: the caller gets null and the
  // operator one dialog.
  EXPECT_EQ(BizEntry("rimofc", nullptr), nullptr);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find("no such property"), std::string::npos);
}

// A bundle layout that breaks off part-way (its last component of a class
// nobody knows): the window's fields after it were never bound, so none of its
// hooks may run while the half-built window is freed.
TEST_F(Entry, EveryWindowOfABundleLayoutThatBreaksOffIsFreedUnbuilt) {
  for (const std::string& entry : EntryNames()) {
    SCOPED_TRACE(entry);
    // No bundle is registered at this point of a pass, so the built-in layout makes this window;
    // it serves only to learn the class name, which names the layout file.
    TCustomForm* built = BizEntry(entry.c_str(), t.Layout());
    ASSERT_NE(built, nullptr);
    const std::string cls = built->ClassName();
    TComponent::Free(built);
    std::string layout;
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_SOURCE_DIR) + "/module/forms/" + cls + ".layout", layout));
    const std::size_t last = layout.rfind(": T");
    ASSERT_NE(last, std::string::npos);
    // Swaps the class name up to the line end. For a line "object btnOK: TButton" the colon is at
    // 12 and the line end at 21, so 21 - 12 - 2 = 7 characters go, from position 14.
    layout.replace(last + 2, layout.find('\n', last) - last - 2, "TNoSuchControl");
    BizInit(0, t.dir.Write("res/" + entry + ".layouts", layout).c_str(), nullptr, 0);
    t.ui.Clear();
    EXPECT_EQ(BizEntry(entry.c_str(), t.Layout()), nullptr);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_NE(t.ui.Last().text.find("unknown component class TNoSuchControl"), std::string::npos);
    // Back to count 0; otherwise the first bundle would stay and those of later passes would not
    // be loaded.
    BizUninit();
  }
}

TEST(BuiltInLayouts, EveryWindowClassHasOne) {
  auto classes = BuiltInLayoutClasses();
  for (const char* cls : {"TfrmRimofc", "TfrmRimohb", "TfrmRimocd", "TfrmRimozh", "TfrmRimosearch",
                          "TfrmRimoreplay", "TfrmRiMo_ETFUStockEntrust", "TfrmRiMo_ETFUStockReport",
                          "TfrmRiMo_ETFUStockInfoRate", "TfrmRiMo_ETFSg", "TfrmRiMo_ETFSh", "TfrmRiMo_ETFCz",
                          "TfrmRimoappredeem"})
    EXPECT_NE(std::find(classes.begin(), classes.end(), cls), classes.end()) << cls;
}
