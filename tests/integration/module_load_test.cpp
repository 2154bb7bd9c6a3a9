// Loads the built module as a host does and takes one window through its start.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "forms/application.h"
#include "host.h"
#include "scripted_backend.h"
#include "system/clock.h"

// The names are compared as a whole set, so an extra exported symbol fails the test just as a
// missing one does. It needs nm on the path.
TEST(ModuleLibrary, ExportsTheSevenEntryPointsAndNothingElse) {
  std::string cmd = std::string("nm -D --defined-only ") + RIMO_MODULE_SO;
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == ' ')) l.pop_back();
    // The name is what follows the last blank of an nm line: an address, a type letter and BizInit
    // give BizInit.
    std::size_t sp = l.rfind(' ');
    if (sp != std::string::npos) names.insert(l.substr(sp + 1));
  }
  // Without this check a failing nm would look like a module that exports nothing.
  ASSERT_EQ(::pclose(p), 0) << "nm failed";
  EXPECT_EQ(names, (std::set<std::string>{"BizInit", "BizUninit", "BizGetDevInfo", "BizGetCategory",
                                          "BizGetAllEntry", "BizGetLayout", "BizEntry"}));
}

TEST(ModuleLibrary, InitEntryEmbedNotifyFillsTheCommonRecord) {
  sys::ManualClock clock;
  sys::SetClock(&clock);
  {
    // The inner block ends the module, host and back end while the manual clock is still set; only
    // then is the clock taken away.
    host::ScriptedBackEnd backend;
    host::Host h(backend);
    h.ApplyProfile(host::HostProfile::Sample());
    host::ModuleLibrary module;
    ASSERT_TRUE(module.Load(RIMO_MODULE_SO)) << module.Error();
    module.Init(0, "", &h.Services(), 0);
    host::LayoutWindow* layout = h.OpenLayout(830303);
    TCustomForm* form = module.Entry("frmRiMo_ETFUStockReport", layout);
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(form->ClassName(), "TfrmRiMo_ETFUStockReport");
    // Nothing host-related happens before the window is embedded.
    EXPECT_EQ(form->GetProperty("MenuId").ToInt(), 0);
    // Embedding is the step that fills the record: MenuId is 0 before it and the layout's 830303
    // after it.
    IBizForm* biz = layout->Embed(form);
    ASSERT_NE(biz, nullptr);
    EXPECT_EQ(biz->GetForm(), form);
    EXPECT_EQ(form->GetProperty("MenuId").ToInt(), 830303);
    EXPECT_EQ(form->GetProperty("BranchNo").ToInt(), 8);
    EXPECT_EQ(form->GetProperty("OperCode").ToStr(), "1001");
    EXPECT_EQ(form->GetProperty("SysID").ToInt(), 2);
    EXPECT_TRUE(form->GetProperty("HasDictionary").ToBool());
    EXPECT_TRUE(form->GetProperty("Password").IsEmpty());  // never exposed
    ASSERT_FALSE(layout->HotKeys().empty());
    EXPECT_EQ(layout->HotKeys()[0].commandId, 830303);
    h.CloseLayout(layout);
    // Closing the layout must bring the pool's count back to zero, checked before the module is
    // shut down.
    EXPECT_EQ(h.pool.Outstanding(), 0);
    module.Uninit();
  }
  sys::SetClock(nullptr);
}
