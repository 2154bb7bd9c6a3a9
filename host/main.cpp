// The reference host program: loads the business module, reads what it
// announces, opens its thirteen windows and plays operator sessions on them
// against the simulated back office (host/session.h): every session of the
// "sessions" folder beside the program, in order, or the ones named; with
// --disorders each one's disorder runs (host/disorder.h) instead, and with
// --only TEXT just the runs whose description holds TEXT, shown in full. The
// exit status is 1 when a session (or a disorder run) is not as expected.
//
//   rimohost [--session FILE]... [--fail K:KIND] [--disorders [--only TEXT]] [--tree] [--profile FILE]
//            [--module FILE] [--bundle FILE] [--script FILE] [--trace]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console_ui.h"
#include "disorder.h"
#include "forms/application.h"
#include "forms/layout.h"
#include "host.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "session.h"
#include "sim_backoffice.h"
#include "system/clock.h"
#include "system/files.h"
namespace {

// These names are passed to the module's Entry in this order, all with the same layout window as
// host.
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
  // In the example '=' is at index 7, so the six characters after 'M' are converted. Without '='
  // the whole rest is tried, and text that is not a number gives 0.
  if (layout.size() < 2 || layout[0] != 'M') return 0;
  std::size_t eq = layout.find('=');
  return rt::StrToIntDef(layout.substr(1, eq == std::string::npos ? std::string::npos : eq - 1), 0);
}

}  // namespace

const char* const kUsage =
    "usage: rimohost [--session FILE]... [--fail K:KIND] [--disorders [--only TEXT]] [--tree] [--profile FILE] "
    "[--module FILE] [--bundle FILE] [--script FILE] [--trace]\n"
    "  KIND: transport, timeout or error\n";

int main(int argc, char** argv) {
  std::string profilePath, modulePath = sys::ProgramFolder() + "c_kestarimotrade.so", bundle, script;
  std::vector<std::string> sessionFiles;
  host::Fault fault;
  bool trace = false, tree = false, disorders = false;
  host::DisorderOptions disorderOptions;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop does not
    // read it as an option. At the end of the arguments it gives an empty string.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--profile") profilePath = next();
    else if (a == "--module") modulePath = next();
    else if (a == "--bundle") bundle = next();
    else if (a == "--script") script = next();
    else if (a == "--trace") trace = true;
    else if (a == "--tree") tree = true;
    else if (a == "--session") sessionFiles.push_back(next());
    else if (a == "--disorders") disorders = true;
    else if (a == "--only") disorderOptions.only = next();
    else if (a == "--fail" && host::ParseFault(next(), fault)) continue;
    else {
      // An unknown option ends here, and so does --fail with a value that ParseFault refuses,
      // because its condition is then false.
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }

  // The disorder runs make answers come late: the time they wait passes on a
  // clock of their own.
  sys::ManualClock clock;
  if (disorders) sys::SetClock(&clock);

  host::ConsoleUI ui;
  if (!script.empty()) ui.LoadScript(script);
  Application().SetUIDriver(&ui);
  Application().Title = "营业部柜台";

  host::HostProfile profile;
  try {
    // Without --profile the host runs on the profile that the sessions bring.
    profile = profilePath.empty() ? host::SessionProfile() : host::HostProfile::Load(profilePath);
  } catch (const rt::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  // The dictionary names the host's branches when the profile does not.
  bool branchNames = false;
  // A single branch_no entry turns the filling below off, so the profile's own names are never
  // mixed with names taken from its branch list.
  for (const auto& entry : profile.dictionary) branchNames = branchNames || entry.name == "branch_no";
  if (!branchNames)
    for (const TBranchItem& b : profile.branches)
      profile.dictionary.push_back({"branch_no", std::to_string(b.BranchNo), b.BranchName});

  host::SimBackOffice backOffice;
  backOffice.echo = trace;
  int status = 0;
  {
    // The inner block ends the host and its windows before the UI driver and the clock are taken
    // away below. The back office is declared outside it because the host's channel holds on to
    // it.
    host::Host h(backOffice);
    h.ApplyProfile(profile);

    host::ModuleLibrary module;
    if (!module.Load(modulePath)) {
      std::fprintf(stderr, "cannot load %s: %s\n", modulePath.c_str(), module.Error().c_str());
      return 1;
    }
    // The zeroed 33rd byte still ends the text when the module fills 32 characters without a
    // terminator.
    char devName[33] = {0};
    std::int32_t v1 = 0, v2 = 0;
    module.GetDevInfo(devName, &v1, &v2);
    // The module gets the service directory here, before it is asked for any window. Uninit below
    // is the counterpart, called once the sessions are over.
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
        // A missing window makes the exit status 1, but the remaining entries are still tried.
        status = 1;
        continue;
      }
      IBizForm* biz = layout->Embed(form);
      Application().ProcessMessages();
      std::printf("%s%s: %s \"%s\"%s\n", tree ? "\n" : "", name, form->ClassName(), form->Caption().c_str(),
                  biz ? "" : " (no IBizForm)");
      // The layout is searched after the messages were handled. An index below zero is taken to
      // mean that the window closed itself, and its tree is then not described.
      if (layout->IndexOfBizForm(biz) < 0) std::printf("  (closed itself)\n");
      else if (tree) std::printf("%s", DescribeTree(*form).c_str());
    }
    std::printf("\nhot keys of %s: %zu\n", layout->Name().c_str(), layout->HotKeys().size());
    // The windows opened for the listing are closed before any session is played.
    h.CloseLayout(layout);

    // The sessions: the ones named, else those beside the program.
    if (sessionFiles.empty()) sessionFiles = host::SessionFiles(sys::ProgramFolder() + "sessions");
    // Their host folder: a fresh one, removed afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "rimohost-XXXXXX").string();
    // mkdtemp writes the real name over the six X in place, so from here on folder holds the path
    // of the folder just made.
    if (::mkdtemp(folder.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a session folder\n");
      status = 1;
    } else {
      std::printf("\nsessions in the host folder %s\n", folder.c_str());
      int passed = 0;
      for (const std::string& file : sessionFiles) {
        host::SessionEnv env{module, h, folder, {}, stdout};
        host::SessionResult result;
        try {
          host::Session session = host::Session::Load(file);
          // Templates come from the folder of the session file itself, so sessions named from
          // different folders each use their own.
          env.templates = host::LoadSessionTemplates(std::filesystem::path(file).parent_path().string());
          if (disorders) {
            // Hundreds of runs would flood the output, so they are shown only when --only picks
            // some; otherwise a null stream keeps them quiet.
            env.out = disorderOptions.only.empty() ? nullptr : stdout;
            std::printf("\nsession %s\n", session.name.c_str());
            const host::DisorderReport r =
                host::PlayDisorders(session, env, backOffice, [&backOffice] { backOffice.Reset(); }, disorderOptions);
            std::printf("  disorder runs %d, business requests sent %d, disorders not played %d (inputs no wait "
                        "could take: %d, orderly plays: %d)\n",
                        r.runs, r.sent, r.notPlayed, r.noInput, r.orderly);
            for (const std::string& u : r.unplayed) std::printf("  not played: %s\n", u.c_str());
            result.failures = r.failures;
            // Disorders that could not be played fail the session too: with no other failure and
            // r.notPlayed at 2, it ends with "disorders not played: 2". Those counted in r.noInput
            // do not.
            if (r.notPlayed > 0) result.failures.push_back("disorders not played: " + std::to_string(r.notPlayed));
          } else {
            // Every session starts from the same data, so its outcome does not hang on the
            // sessions played before it.
            backOffice.Reset();
            result = host::PlaySession(session, env, backOffice, fault);
          }
        } catch (const rt::Exception& e) {
          // An error while loading or playing becomes a failure of this session alone, and the
          // loop goes on with the next file.
          result.failures.push_back(e.what());
        }
        if (fault.kind != host::Fault::Kind::None)
          std::printf("  (request %d of %d failed: %s)\n", fault.at, result.requests, host::FaultName(fault.kind));
        if (result.failures.empty()) {
          ++passed;
          if (!disorders) std::printf("  ok (%d requests)\n", result.requests);
        } else {
          for (const std::string& f : result.failures) std::printf("  FAILED %s\n", f.c_str());
        }
      }
      std::printf("\nsessions: %zu, as expected: %d\n", sessionFiles.size(), passed);
      // With 5 sessions and 4 passed the status becomes 1. With no session files 0 equals 0, and a
      // status set earlier is kept.
      if (passed != static_cast<int>(sessionFiles.size())) status = 1;
      std::error_code ignored;
      // The form with an error code does not throw, so a folder that cannot be removed does not
      // change the result.
      std::filesystem::remove_all(folder, ignored);
    }
    module.Uninit();
    std::printf("pool: borrowed %d, returned %d\n", h.pool.Borrowed(), h.pool.Returned());
    // Read after Uninit, so objects the module gives back while shutting down count as returned.
    // One still out makes the status 1.
    if (h.pool.Outstanding() != 0) status = 1;
    std::printf("requests: %d\n", backOffice.requests);
  }
  // ui and clock are locals of main, so the application and the clock functions let go of them
  // here, before they end.
  Application().SetUIDriver(nullptr);
  sys::SetClock(nullptr);
  return status;
}
