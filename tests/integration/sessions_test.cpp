// The project's operator sessions (host/sessions) played on the built module,
// loaded through its entry points, against the simulated back office: each as
// written, then each with every one of its requests failing in each way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/application.h"
#include "host.h"
#include "session.h"
#include "sim_backoffice.h"
#include "system/clock.h"

namespace {

const std::string kSessions = std::string(RIMO_SOURCE_DIR) + "/host/sessions";

// One module load with its host, back office, clock and host folder.
struct SessionBench : ::testing::Test {
  SessionBench() {
    sys::SetClock(&clock);
    host = std::make_unique<host::Host>(office);
    host->ApplyProfile(host::SessionProfile());
    folder = (std::filesystem::temp_directory_path() / "rimosessions-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) folder.clear();
    for (const std::string& file : host::SessionFiles(kSessions)) sessions.push_back(host::Session::Load(file));
    templates = host::LoadSessionTemplates(kSessions);
  }
  void SetUp() override {
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(sessions.empty()) << kSessions;
    ASSERT_TRUE(module.Load(RIMO_MODULE_SO)) << module.Error();
    module.Init(0, "", &host->Services(), 0);
  }
  ~SessionBench() override {
    if (module.Loaded()) module.Uninit();
    host.reset();
    Application().ProcessMessages();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    sys::SetClock(nullptr);
  }

  host::SessionResult Play(const host::Session& s, host::Fault fault = {}) {
    office.Reset();
    host::SessionEnv env{module, *host, folder, templates, nullptr};
    return host::PlaySession(s, env, office, fault);
  }
  static std::string Seen(const host::SessionResult& r) {
    std::string out;
    for (const std::string& line : r.seen) out += line + "\n";
    return out;
  }

  sys::ManualClock clock;
  host::SimBackOffice office;
  std::unique_ptr<host::Host> host;
  host::ModuleLibrary module;
  std::string folder;
  std::string templates;
  std::vector<host::Session> sessions;
};

TEST_F(SessionBench, EverySessionEndsInItsBusinessAsWritten) {
  for (const host::Session& s : sessions) {
    SCOPED_TRACE(s.name);
    const host::SessionResult r = Play(s);
    EXPECT_TRUE(r.failures.empty()) << Seen(r);
    EXPECT_NE(s.business, 0) << "a session names the function of its business";
    EXPECT_TRUE(r.performed) << Seen(r);
    EXPECT_TRUE(r.successShown) << Seen(r);
  }
}

// What the operator did and saw before the failed request: a run plays as
// written up to there.
std::vector<std::string> BeforeTheFault(const host::SessionResult& r) {
  std::vector<std::string> lines;
  for (const std::string& line : r.seen) {
    if (line.rfind("  (request ", 0) == 0) break;
    lines.push_back(line);
  }
  return lines;
}

TEST_F(SessionBench, EveryRequestFailingInEachWayShowsSuccessOnlyForABusinessDone) {
  const host::Fault::Kind kinds[] = {host::Fault::Kind::Transport, host::Fault::Kind::Timeout,
                                     host::Fault::Kind::ErrorAnswer};
  int runs = 0, shown = 0;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const host::Session& s = sessions[i];
    const host::SessionResult clean = Play(s);
    ASSERT_TRUE(clean.failures.empty()) << s.name << "\n" << Seen(clean);
    for (int k = 1; k <= clean.requests; ++k)
      for (host::Fault::Kind kind : kinds) {
        SCOPED_TRACE(s.name + ": request " + std::to_string(k) + " " + host::FaultName(kind));
        const host::SessionResult r = Play(s, {k, kind});
        ++runs;
        // Whatever the failure before it left, the module served this run as
        // it served the one as written, up to the failed request.
        const std::vector<std::string> before = BeforeTheFault(r);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), clean.seen.begin(),
                               clean.seen.begin() + std::min(before.size(), clean.seen.size())))
            << Seen(r);
        if (!r.faulted) {
          // The road asked less this time (what the module keeps for the
          // process was read before): a run as written.
          EXPECT_TRUE(r.failures.empty()) << Seen(r);
        } else if (r.successShown) {
          EXPECT_TRUE(r.performed) << Seen(r);
          // The voucher is the business's. Only a query for it that failed
          // after the business, which the operator was shown, leaves its data
          // out.
          EXPECT_EQ(r.voucherPrinted, clean.voucherPrinted) << Seen(r);
          EXPECT_TRUE(r.voucher == clean.voucher || (k > r.performedAt && r.boxesAfterFault > 0))
              << "the voucher differs\n" << Seen(r);
        } else {
          // A failure the operator was not told of is one nobody can act on,
          // but for an error answer the window's own rule leaves unshown.
          const bool quiet = kind == host::Fault::Kind::ErrorAnswer &&
                             std::count(s.quietErrors.begin(), s.quietErrors.end(), r.faultedFunction) > 0;
          if (!quiet) {
            EXPECT_GT(r.boxesAfterFault, 0) << Seen(r);
          }
          if (r.boxesAfterFault > 0) ++shown;
        }
        if (!r.performed) {
          EXPECT_FALSE(r.voucherPrinted) << Seen(r);
        }
        if (!r.successShown) {
          EXPECT_FALSE(r.performed) << "a business done, not told\n" << Seen(r);
        }
      }
    // After the last failure the next session goes as written.
    const host::Session& next = sessions[(i + 1) % sessions.size()];
    const host::SessionResult after = Play(next);
    EXPECT_TRUE(after.failures.empty()) << next.name << " after the failures of " << s.name << "\n" << Seen(after);
  }
  std::printf("sessions %zu, runs %d, failures shown %d\n", sessions.size(), runs, shown);
}

}  // namespace
