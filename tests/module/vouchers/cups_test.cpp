// A voucher printed for real: a print scheduler of the test's own (cupsd with
// a private configuration, spool and socket) with a PDF printer (cups-pdf),
// the voucher of a business window through the driver channel and the
// system's print service, and the PDF read back: its pages, their size and,
// by OCR, its Chinese lines (the text filter's PDF holds no text to extract).
//
// The scheduler and its jobs run in real time: the test waits for what the
// scheduler logs (it listens, a job ended), never for a length of time. It
// needs root (the PDF printer's backend runs as root) and the packages
// scripts/setup.sh installs; without them, or when no scheduler can start, it
// says why and is skipped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "proof_support.h"
#include "runtime/strings.h"
#include "system/env.h"
#include "system/files.h"
#include "vouchers/sysprint.h"

extern char** environ;

using pt::BusinessVoucherTest;

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// What the test runs, and the packages that bring it.
struct TNeed {
  const char* path;
  const char* package;
};
constexpr TNeed kNeeds[] = {
    {"/usr/sbin/cupsd", "cups"},
    {"/usr/sbin/lpadmin", "cups-client"},
    {"/usr/bin/lp", "cups-client"},
    {"/usr/lib/cups/backend/cups-pdf", "printer-driver-cups-pdf"},
    {"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "printer-driver-cups-pdf"},
    {"/usr/bin/pdfinfo", "poppler-utils"},
    {"/usr/bin/pdftoppm", "poppler-utils"},
    {"/usr/bin/tesseract", "tesseract-ocr"},
};

// Empty when everything the test needs is there, else why not.
std::string Missing() {
  if (::geteuid() != 0) return "the PDF printer's backend runs only under a scheduler started as root";
  std::string missing;
  for (const TNeed& n : kNeeds)
    if (!sys::FileExists(n.path)) missing += std::string(" ") + n.path + " (" + n.package + ")";
  std::string langs;
  RunProgram({"tesseract", "--list-langs"}, &langs, &langs);
  if (langs.find("chi_sim") == std::string::npos) missing += " tesseract's chi_sim (tesseract-ocr-chi-sim)";
  return missing.empty() ? std::string() : "not installed (scripts/setup.sh installs them):" + missing;
}

// An environment variable set for the length of a scope.
class TEnvScope {
 public:
  TEnvScope(const std::string& name, const std::string& value) : name_(name), old_(sys::GetEnv(name)) {
    sys::SetEnv(name, value);
  }
  ~TEnvScope() {
    if (old_) sys::SetEnv(name_, *old_);
    else sys::UnsetEnv(name_);
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A scheduler of the test's own, in a folder of its own: its socket, spool,
// logs and the PDF printer's output. Its log (LogLevel info) is read from its
// standard error.
class TScheduler {
 public:
  TScheduler() : instance_("rimo" + std::to_string(::getpid())) {
    // The filters run as the scheduler's user (lp): they go through the folder.
    ::chmod(dir_.Path().c_str(), 0755);
    for (const char* sub : {"etc", "spool", "cache", "state", "out", "pdfspool", "home"})
      sys::ForceDirectories(dir_.File(sub));
    sys::ForceDirectories(dir_.File("tmp"));
    ::chmod(dir_.File("tmp").c_str(), 01777);
  }
  ~TScheduler() {
    Stop();
    if (!instanceConf_.empty()) sys::DeleteFile(instanceConf_);
  }

  std::string Socket() const { return dir_.Path() + "/cups.sock"; }
  std::string Home() const { return dir_.File("home"); }
  const std::string& Log() const { return log_; }

  // Starts cupsd and waits until it listens; false with the reason.
  bool Start(std::string& why) {
    const std::string d = dir_.Path();
    dir_.Write("etc/cupsd.conf",
               "Listen " + Socket() +
                   "\nLogLevel info\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                   "ErrorPolicy abort-job\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    dir_.Write("etc/cups-files.conf", "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                                          "/tmp\nCacheDir " + d + "/cache\nStateDir " + d +
                                          "/state\nErrorLog stderr\nAccessLog " + d +
                                          "/access_log\nPageLog " + d + "/page_log\nPrintcap " + d +
                                          "/printcap\n");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      why = "no pipe for the scheduler's log";
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<std::string> argv = {"/usr/sbin/cupsd",      "-f", "-c", d + "/etc/cupsd.conf", "-s",
                                     d + "/etc/cups-files.conf"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    logFd_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      why = "cupsd cannot be run";
      return false;
    }
    if (WaitForLog([](const std::string& log) { return log.find("Listening to ") != std::string::npos; }, 30))
      return true;
    why = "no scheduler could start; its log:\n" + log_;
    return false;
  }

  // A PDF printer whose files go to the folder's out/.
  bool AddPdfPrinter(const std::string& name, std::string& why) {
    // cups-pdf reads the configuration of its instance from the system's folder.
    instanceConf_ = "/etc/cups/cups-pdf-" + instance_ + ".conf";
    const std::string d = dir_.Path();
    if (!sys::WriteFileBytes(instanceConf_, "Out " + d + "/out\nAnonDirName " + d + "/out\nSpool " + d +
                                                "/pdfspool\nLog " + d + "\nLogType 3\n")) {
      why = "cannot write " + instanceConf_;
      instanceConf_.clear();
      return false;
    }
    std::string said;
    int rc = RunProgram({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", "cups-pdf:/" + instance_, "-P",
                         "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"},
                        &said, &said);
    if (rc == 0) return true;
    why = "lpadmin: " + said;
    return false;
  }

  // Waits until the scheduler says that job n ended; its PDF, or "" with why.
  std::string WaitForJob(int n, std::string& why) {
    const std::string job = "[Job " + std::to_string(n) + "] ";
    const std::string done = job + "Job completed.";
    // Completed, or an error of the job (a filter's or the scheduler's).
    auto ended = [&](const std::string& log) {
      std::istringstream lines(log);
      std::string line;
      while (std::getline(lines, line))
        if (line.find(done) != std::string::npos || (rt::StartsWith(line, "E ") && line.find(job) != std::string::npos))
          return true;
      return false;
    };
    if (!WaitForLog(ended, 120) || log_.find(done) == std::string::npos) {
      why = "job " + std::to_string(n) + " did not complete; the scheduler's log:\n" + log_;
      return std::string();
    }
    const std::string tail = "job_" + std::to_string(n) + ".pdf";
    for (const auto& e : std::filesystem::directory_iterator(dir_.File("out")))
      if (rt::EndsWith(e.path().filename().string(), tail)) return e.path().string();
    why = "job " + std::to_string(n) + " completed without a PDF in " + dir_.File("out");
    return std::string();
  }

  std::string Folder() const { return dir_.Path(); }

 private:
  // Reads the log until `enough` holds, the scheduler ends or the seconds pass.
  bool WaitForLog(const std::function<bool(const std::string&)>& enough, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!enough(log_)) {
      if (logFd_ < 0) return false;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      struct pollfd p = {logFd_, POLLIN, 0};
      int r = ::poll(&p, 1, static_cast<int>(left.count()));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      char buf[4096];
      ssize_t got = ::read(logFd_, buf, sizeof buf);
      if (got <= 0) {
        ::close(logFd_);
        logFd_ = -1;
      } else {
        log_.append(buf, static_cast<std::size_t>(got));
      }
    }
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      // Its log ends when it does; a scheduler that does not go is killed.
      WaitForLog([](const std::string&) { return false; }, 20);
      if (::waitpid(pid_, nullptr, WNOHANG) == 0) ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (logFd_ >= 0) ::close(logFd_);
    logFd_ = -1;
  }

  th::TempDir dir_;
  std::string instance_;
  std::string instanceConf_;
  pid_t pid_ = -1;
  int logFd_ = -1;
  std::string log_;
};

// The pages of a PDF and their sizes in points, from pdfinfo.
struct TPdfPages {
  int count = 0;
  std::vector<std::pair<double, double>> sizes;  // width, height
};
TPdfPages PagesOf(const std::string& pdf) {
  TPdfPages pages;
  std::string out;
  RunProgram({"pdfinfo", "-f", "1", "-l", "99", pdf}, &out);
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    double w = 0, h = 0;
    int page = 0;
    if (std::sscanf(line.c_str(), "Pages: %d", &page) == 1) pages.count = page;
    else if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3) pages.sizes.emplace_back(w, h);
  }
  return pages;
}

// What OCR reads on the first page, without blanks.
std::string ReadPage(const std::string& pdf, const std::string& folder) {
  const std::string image = folder + "/page";
  RunProgram({"pdftoppm", "-r", "300", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, image}, nullptr);
  std::string text;
  RunProgram({"tesseract", image + ".png", "stdout", "-l", "chi_sim", "--psm", "6"}, &text);
  std::string packed;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') packed += c;
  return packed;
}

class RealPrintServiceTest : public BusinessVoucherTest {
 protected:
  // The templates with the driver channel and these settings, the voucher
  // objects fresh, the system's print service.
  void PrintThroughTheDriver(const std::vector<std::pair<std::string, std::string>>& more = {}) {
    std::vector<std::pair<std::string, std::string>> r = {
        {"PRINTMODE=2", "PRINTMODE=0\r\nFONTSIZE=12\r\nPAGEWIDTH=2159\r\nPAGELENGTH=1405"}};
    r.insert(r.end(), more.begin(), more.end());
    UseTemplates(r);
    Reload();
    SetPrintService(nullptr);
    PrintVoucher(22085);
  }
};

}  // namespace

TEST_F(RealPrintServiceTest, AVoucherPrintsOnThePaperOfTheSettingsWithItsChineseLinesDrawn) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << "printing through a real scheduler: " << missing;
  TScheduler scheduler;
  std::string why;
  if (!scheduler.Start(why)) GTEST_SKIP() << "printing through a real scheduler: " << why;
  // The print system's clients ask this scheduler, and nobody's own options.
  TEnvScope server("CUPS_SERVER", scheduler.Socket());
  TEnvScope home("HOME", scheduler.Home());
  ASSERT_TRUE(scheduler.AddPdfPrinter("voucher-pdf", why)) << why;

  // One voucher page: one sheet, of the settings' paper.
  AuditRatedFunction(4);
  PrintThroughTheDriver();
  EXPECT_TRUE(t.ui.dialogs.empty()) << t.ui.Last().text;
  EXPECT_EQ(t.backend.Count(120127), 1);  // a printed voucher: the client rates it
  const std::string first = scheduler.WaitForJob(1, why);
  ASSERT_FALSE(first.empty()) << why;
  const TPdfPages one = PagesOf(first);
  EXPECT_EQ(one.count, 1);
  ASSERT_EQ(one.sizes.size(), 1u);

  // Its Chinese lines are drawn (the text filter's font for them is there).
  const std::string read = ReadPage(first, scheduler.Folder());
  std::string unread;
  for (const char* words : {"示例证券总部营业部", "基金分拆", "王五", "资金账号", "招商成长", "股东账号", "拆分份额",
                            "柜员"})
    if (read.find(words) == std::string::npos) unread += std::string(" ") + words;
  EXPECT_EQ(unread, "") << "not read on the page (is fonts-arphic-uming installed?); read: " << read;

  // A form feed inside the voucher: two sheets, no third.
  PrintThroughTheDriver({{"L5=委托号", "L5=#012委托号"}});
  EXPECT_TRUE(t.ui.dialogs.empty()) << t.ui.Last().text;
  const std::string second = scheduler.WaitForJob(2, why);
  ASSERT_FALSE(second.empty()) << why;
  const TPdfPages two = PagesOf(second);
  EXPECT_EQ(two.count, 2);
  ASSERT_EQ(two.sizes.size(), 2u);

  // The paper of the settings: 215.9 mm wide, 140.5 mm long and, on every
  // other voucher (the jiggle), 142.5 mm.
  for (const auto& [w, h] : {one.sizes[0], two.sizes[0], two.sizes[1]})
    EXPECT_NEAR(w, 215.9 * kPointsPerMm, 1.5);
  const double l1 = one.sizes[0].second / kPointsPerMm, l2 = two.sizes[0].second / kPointsPerMm;
  EXPECT_NEAR(std::min(l1, l2), 140.5, 0.5);
  EXPECT_NEAR(std::max(l1, l2), 142.5, 0.5);
  EXPECT_EQ(two.sizes[1].second, two.sizes[0].second);
}
