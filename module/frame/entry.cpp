#include "frame/entry.h"

#include <cstring>

#include "forms/application.h"
#include "frame/busiform.h"
#include "frame/clientproperty.h"
#include "frame/resources.h"
#include "fundbiz/RiMo_ETFCz.h"
#include "fundbiz/RiMo_ETFSg.h"
#include "fundbiz/RiMo_ETFSh.h"
#include "fundbiz/RiMo_ETFUStockEntrust.h"
#include "fundbiz/RiMo_ETFUStockRate.h"
#include "fundbiz/RiMo_ETFUStockReport.h"
#include "fundbiz/rimoappredeem.h"
#include "fundbiz/rimocd.h"
#include "fundbiz/rimofc.h"
#include "fundbiz/rimohb.h"
#include "fundbiz/rimoreplay.h"
#include "fundbiz/rimosearch.h"
#include "fundbiz/rimozh.h"
#include "hostapi/entry.h"
#include "runtime/exceptions.h"

namespace {

struct Entry {
  const char* name;
  TCustomForm* (*create)(TComponent* owner);
};

template <typename T>
TCustomForm* Make(TComponent* owner) {
  return TAppForm::CreateForm<T>(owner);
}

const Entry kEntries[] = {
    {"rimofc", Make<TfrmRimofc>},
    {"rimohb", Make<TfrmRimohb>},
    {"rimocd", Make<TfrmRimocd>},
    {"rimozh", Make<TfrmRimozh>},
    {"rimosearch", Make<TfrmRimosearch>},
    {"rimoreplay", Make<TfrmRimoreplay>},
    {"frmRiMo_ETFUStockEntrust", Make<TfrmRiMo_ETFUStockEntrust>},
    {"frmRiMo_ETFUStockReport", Make<TfrmRiMo_ETFUStockReport>},
    {"frmRiMo_ETFUStockInfoRate", Make<TfrmRiMo_ETFUStockInfoRate>},
    {"frmRiMo_ETFSg", Make<TfrmRiMo_ETFSg>},
    {"frmRiMo_ETFSh", Make<TfrmRiMo_ETFSh>},
    {"frmRiMo_ETFCz", Make<TfrmRiMo_ETFCz>},
    {"frmRimoappredeem", Make<TfrmRimoappredeem>},
};

// Module-wide state, zero when the module is loaded.
int g_useCount = 0;

// The client viewer of F5 and F6, installed when the module is loaded. This
// unit is in every build that makes the module's windows: the shared library
// holds the whole module, and programs linking the static library link the
// entry table to make them (the test host does).
[[maybe_unused]] const bool g_clientViewerInstalled = (SetClientViewerFactory(CreateClientPropertyViewer), true);

}  // namespace

const std::vector<std::string>& EntryNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : kEntries) v.push_back(e.name);
    return v;
  }();
  return names;
}

TCustomForm* CreateBizWindow(const char* name, TComponent* owner) {
  if (!name) return nullptr;
  for (const Entry& e : kEntries) {
    if (std::strcmp(name, e.name) != 0) continue;
    try {
      return e.create(owner);
    } catch (const std::exception& ex) {
      // A layout that does not fit its window is the module's fault: say so.
      Application().MessageDlg(std::string(e.name) + ": " + ex.what(), TMsgDlgType::mtError, mbOK);
      return nullptr;
    }
  }
  return nullptr;
}

int ModuleUseCount() { return g_useCount; }

#define RIMO_EXPORT extern "C" __attribute__((visibility("default")))

RIMO_EXPORT void BizGetDevInfo(char* name, std::int32_t* version1, std::int32_t* version2) {
  static const char kDevTool[] = "C++20 business module";
  if (name) {
    std::strncpy(name, kDevTool, 32);
    name[32] = '\0';
  }
  if (version1) *version1 = 0x00060000;
  if (version2) *version2 = 0x000600F0;
}

RIMO_EXPORT void BizInit(std::int32_t, const char* resourceFile, void*, std::int32_t) {
  // A bundle is data only: loading it runs nothing of it. Only the call that
  // finds the count at 0 loads, so a failed load waits for the count to return
  // to 0.
  if (g_useCount == 0 && !ResourceBundleRegistered() && resourceFile && *resourceFile)
    RegisterResourceBundle(resourceFile);
  ++g_useCount;
}

RIMO_EXPORT void BizUninit() {
  --g_useCount;
  if (g_useCount < 0) {
    g_useCount = 0;
    return;
  }
  if (g_useCount == 0) UnregisterResourceBundle();
}

RIMO_EXPORT const char* BizGetCategory() { return "C_RimoTradeEntry=基金盘后业务"; }

RIMO_EXPORT const char* BizGetAllEntry() { return "frmRiMo_ETFUStockReport=盘后ETF网下股份申报"; }

RIMO_EXPORT const char* BizGetLayout(std::int32_t) {
  return "M830303=c_kestarimotrade.frmRiMo_ETFUStockReport(Tag=)";
}

RIMO_EXPORT TCustomForm* BizEntry(const char* name, TComponent* owner) { return CreateBizWindow(name, owner); }
