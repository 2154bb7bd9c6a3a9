// Back-end answers as every window reads them: the project's operator sessions
// (host/sessions, played by the host's session runner on the built module)
// against the simulated back office, each answer changed as these bytes say
// (answers.h: errors, lost or unreadable answers, rows left out or repeated,
// columns left out, of another type, empty or over-long). Byte 0 chooses the
// session. What the operator is shown does not matter here; a crash, a
// sanitizer report, a leak or a hang does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "answers.h"
#include "host.h"
#include "session.h"
#include "sim_backoffice.h"
#include "system/clock.h"

namespace {

const std::string kSessions = std::string(RIMO_SOURCE_DIR) + "/host/sessions";

// One module load with its host, back office, clock and host folder, for the
// whole run.
struct Bench {
  Bench() {
    sys::SetClock(&clock);
    host = std::make_unique<host::Host>(office);
    host->ApplyProfile(host::SessionProfile());
    folder = (std::filesystem::temp_directory_path() / "rimofuzz-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    static std::string removed = folder;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    for (const std::string& file : host::SessionFiles(kSessions)) sessions.push_back(host::Session::Load(file));
    templates = host::LoadSessionTemplates(kSessions);
    if (sessions.empty() || !module.Load(RIMO_MODULE_SO)) std::abort();
    module.Init(0, "", &host->Services(), 0);
  }
  sys::ManualClock clock;
  host::SimBackOffice office;
  std::unique_ptr<host::Host> host;
  host::ModuleLibrary module;
  std::string folder;
  std::string templates;
  std::vector<host::Session> sessions;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bench* bench = new Bench();
  if (size == 0) return 0;
  const host::Session& session = bench->sessions[data[0] % bench->sessions.size()];
  fz::ByteSource bytes(data + 1, size - 1);
  bench->office.Reset();
  fz::FuzzedBackEnd backend(bench->office, bytes);
  host::SessionEnv env{bench->module, *bench->host, bench->folder, bench->templates, nullptr};
  host::PlaySession(session, env, backend);
  return 0;
}
