// Every business window is freed when it is closed, and its working objects
// with it.
#include <gtest/gtest.h>

#include "test_host.h"

namespace {

TEST(ClosingWindows, EachWindowClosedIsGoneWithItsWorkingObjects) {
  struct Case {
    const char* entry;
    const char* closeButton;
  } cases[] = {
      {"rimofc", "btnCancel"},
      {"rimohb", "btnCancel"},
      {"rimocd", "btnCancel"},
      {"rimozh", "btnCancel"},
      {"rimosearch", "btnCancel"},
      {"rimoreplay", "btnCancel"},
      {"frmRiMo_ETFUStockEntrust", "QdBitBtn2"},
      {"frmRiMo_ETFUStockReport", "hbtWt"},
      {"frmRiMo_ETFUStockInfoRate", "qdbtnClose"},
      {"frmRiMo_ETFSg", "btnCancel"},
      {"frmRiMo_ETFSh", "btnCancel"},
      {"frmRiMo_ETFCz", "btnCancel"},
      {"frmRimoappredeem", "btnCancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    th::TestHost t;
    TCustomForm* w = t.OpenEntry(c.entry);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(t.Layout()->FormCount(), 1);
    bool destroyed = false;
    TNotifyEvent ownDestroy = w->OnDestroy;
    w->OnDestroy = [&destroyed, ownDestroy](TComponent* sender) {
      destroyed = true;
      if (ownDestroy) ownDestroy(sender);
    };
    th::Click(w, c.closeButton);
    t.Pump();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
    EXPECT_EQ(t.Layout()->FormCount(), 0);
    // What it borrowed from the host's pool went back with it.
    EXPECT_EQ(t.host->pool.Outstanding(), 0);
  }
}

}  // namespace
