// The project's operator sessions (host/sessions) played on the built module,
// loaded through its entry points, against the simulated back office: each as
// written, then each with every one of its requests failing in each way, then
// each with one disorder at each step (host/disorder.h), one test per session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "disorder.h"
#include "forms/application.h"
#include "host.h"
#include "session.h"
#include "sim_backoffice.h"
#include "system/clock.h"

namespace {

const std::string kSessions = std::string(RIMO_SOURCE_DIR) + "/host/sessions";

// The sessions' names, by file name.
std::vector<std::string> SessionNames() {
  std::vector<std::string> names;
  for (const std::string& file : host::SessionFiles(kSessions)) names.push_back(std::filesystem::path(file).stem());
  return names;
}

// One module load with its host, back office, clock and host folder; the
// disorder runs take the name of one session.
struct SessionBench : ::testing::TestWithParam<std::string> {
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
    EXPECT_TRUE(r.findings.empty()) << r.findings.front();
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

// The host program's exit status tells whether every session it played was as
// expected.
TEST(HostProgram, ExitsNonZeroWhenASessionIsNotAsExpected) {
  std::string made = (std::filesystem::temp_directory_path() / "rimohost-exit-XXXXXX").string();
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  const std::filesystem::path dir = made;
  auto write = [&dir](const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    FILE* f = std::fopen(path.c_str(), "w");
    if (f) std::fputs(text.c_str(), f), std::fclose(f);
    return path;
  };
  const struct {
    std::string session;
    bool expected;
    const char* says;
  } cases[] = {
      {kSessions + "/07-rimosearch.session", true, "sessions: 1, as expected: 1"},
      {(dir / "missing.session").string(), false, "FAILED cannot read"},
      {write("unknown.session", "window rimosearch\npress btnSearch\n"), false, "no step \"press\""},
      {write("unmet.session", "window rimosearch\nexpect text MemoMsg nothing like this\n"), false,
       "sessions: 1, as expected: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    FILE* p = ::popen((std::string(RIMO_HOST_EXE) + " --session '" + c.session + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 0, c.expected) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// The disorder runs of every session played in this process, told at its end
// (ctest plays each session in a process of its own; the test binary alone
// plays them all).
struct DisorderTotals {
  int sessions = 0, runs = 0, sent = 0, notPlayed = 0;
};
DisorderTotals& Totals() {
  static DisorderTotals totals;
  return totals;
}
class DisorderTotalsPrinter : public ::testing::Environment {
 public:
  void TearDown() override {
    const DisorderTotals& t = Totals();
    if (t.sessions > 1)
      std::printf("all sessions: sessions %d, disorder runs %d, business requests sent %d, disorders not played %d\n",
                  t.sessions, t.runs, t.sent, t.notPlayed);
  }
};
[[maybe_unused]] ::testing::Environment* const kDisorderTotals =
    ::testing::AddGlobalTestEnvironment(new DisorderTotalsPrinter);

// Each session again with one disorder at each step: every run sends none of
// the requests that change the back office, or exactly those an orderly
// operator's session with the run's final values sends; nothing stays busy,
// and the next session goes as written.
TEST_P(SessionBench, EveryDisorderSendsOnlyWhatAnOrderlyOperatorWould) {
  auto it = std::find_if(sessions.begin(), sessions.end(), [](const host::Session& s) { return s.name == GetParam(); });
  ASSERT_NE(it, sessions.end()) << GetParam();
  host::SessionEnv env{module, *host, folder, templates, nullptr};
  const host::DisorderReport r = host::PlayDisorders(*it, env, office, [this] { office.Reset(); });
  std::printf("%s: sessions 1, disorder runs %d, business requests sent %d, disorders not played %d "
              "(inputs no wait could take: %d, orderly plays: %d, failing runs: %zu)\n",
              it->name.c_str(), r.runs, r.sent, r.notPlayed, r.noInput, r.orderly, r.failures.size());
  DisorderTotals& totals = Totals();
  ++totals.sessions;
  totals.runs += r.runs;
  totals.sent += r.sent;
  totals.notPlayed += r.notPlayed;
  for (const std::string& f : r.failures) ADD_FAILURE() << f;
  std::string unplayed;
  for (const std::string& u : r.unplayed) unplayed += u + "\n";
  EXPECT_EQ(r.notPlayed, 0) << unplayed;
  EXPECT_GT(r.runs, 0);
  const host::Session& next = it + 1 == sessions.end() ? sessions.front() : *(it + 1);
  const host::SessionResult after = Play(next);
  EXPECT_TRUE(after.failures.empty() && after.findings.empty())
      << next.name << " after the disorders of " << it->name << "\n" << Seen(after);
}

INSTANTIATE_TEST_SUITE_P(, SessionBench, ::testing::ValuesIn(SessionNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
