// The reference host program: loads the business module, reads what it
// announces, shows its windows and runs an operator session on them: one
// split on "rimofc" against the simulated back office (host/session.h).
//
//   rimohost [--profile FILE] [--module FILE] [--bundle FILE] [--script FILE] [--trace]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "console_ui.h"
#include "forms/application.h"
#include "forms/layout.h"
#include "host.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "session.h"
#include "sim_backoffice.h"
#include "system/files.h"

namespace {

const char* const kEntries[] = {"rimofc",
                                "rimohb",
                                "rimocd",
                                "rimozh",
                                "rimosearch",
                                "rimoreplay",
                                "frmRiMo_ETFUStockEntrust",
                                "frmRiMo_ETFUStockReport",
                                "frmRiMo_ETFUStockInfoRate",
                                "frmRiMo_ETFSg",
                                "frmRiMo_ETFSh",
                                "frmRiMo_ETFCz",
                                "frmRimoappredeem"};

// "M830303=module.form(Tag=)" gives 830303.
int LayoutMenuId(const std::string& layout) {
  if (layout.size() < 2 || layout[0] != 'M') return 0;
  std::size_t eq = layout.find('=');
  return rt::StrToIntDef(layout.substr(1, eq == std::string::npos ? std::string::npos : eq - 1), 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string profilePath, modulePath = sys::ProgramFolder() + "c_kestarimotrade.so", bundle, script;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--profile") profilePath = next();
    else if (a == "--module") modulePath = next();
    else if (a == "--bundle") bundle = next();
    else if (a == "--script") script = next();
    else if (a == "--trace") trace = true;
    else {
      std::fprintf(stderr, "usage: rimohost [--profile FILE] [--module FILE] [--bundle FILE] [--script FILE] [--trace]\n");
      return 2;
    }
  }

  host::ConsoleUI ui;
  if (!script.empty()) ui.LoadScript(script);
  Application().SetUIDriver(&ui);
  Application().Title = "营业部柜台";

  host::HostProfile profile;
  try {
    profile = profilePath.empty() ? host::HostProfile::Sample() : host::HostProfile::Load(profilePath);
  } catch (const rt::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  // The dictionary names the host's branches when the profile does not.
  bool branchNames = false;
  for (const auto& entry : profile.dictionary) branchNames = branchNames || entry.name == "branch_no";
  if (!branchNames)
    for (const TBranchItem& b : profile.branches)
      profile.dictionary.push_back({"branch_no", std::to_string(b.BranchNo), b.BranchName});

  host::SimBackOffice backOffice;
  backOffice.echo = trace;
  int status = 0;
  {
    host::Host h(backOffice);
    h.ApplyProfile(profile);

    host::ModuleLibrary module;
    if (!module.Load(modulePath)) {
      std::fprintf(stderr, "cannot load %s: %s\n", modulePath.c_str(), module.Error().c_str());
      return 1;
    }
    char devName[33] = {0};
    std::int32_t v1 = 0, v2 = 0;
    module.GetDevInfo(devName, &v1, &v2);
    module.Init(0, bundle.c_str(), &h.Services(), 0);
    std::printf("module     %s\n", modulePath.c_str());
    std::printf("dev info   %s %08X %08X\n", devName, static_cast<unsigned>(v1), static_cast<unsigned>(v2));
    std::printf("category   %s\n", module.GetCategory());
    std::printf("entries    %s\n", module.GetAllEntry());
    std::string layoutText = module.GetLayout(0);
    std::printf("layout     %s\n", layoutText.c_str());

    int menuId = LayoutMenuId(layoutText);
    host::LayoutWindow* layout = h.OpenLayout(menuId);
    std::printf("\nlayout window %s\n", layout->Name().c_str());
    for (const char* name : kEntries) {
      TCustomForm* form = module.Entry(name, layout);
      if (!form) {
        std::printf("\n%s: no window\n", name);
        status = 1;
        continue;
      }
      IBizForm* biz = layout->Embed(form);
      Application().ProcessMessages();
      std::printf("\n%s: %s \"%s\"%s\n", name, form->ClassName(), form->Caption().c_str(),
                  biz ? "" : " (no IBizForm)");
      if (layout->IndexOfBizForm(biz) >= 0) std::printf("%s", DescribeTree(*form).c_str());
      else std::printf("  (closed itself)\n");
    }
    std::printf("\nhot keys of %s: %zu\n", layout->Name().c_str(), layout->HotKeys().size());

    // The session's host folder: a fresh one, removed afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "rimohost-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a session folder\n");
      status = 1;
    } else {
      if (host::RunSplitSession(module, layout, backOffice, ui, folder) != 0) status = 1;
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    h.CloseLayout(layout);
    module.Uninit();
    std::printf("pool: borrowed %d, returned %d\n", h.pool.Borrowed(), h.pool.Returned());
    if (h.pool.Outstanding() != 0) status = 1;
    std::printf("requests: %zu\n", backOffice.trace.size());
  }
  Application().SetUIDriver(nullptr);
  return status;
}
