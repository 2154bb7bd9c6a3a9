#include "vouchers/sysprint.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/strings.h"
#include "text/gbk.h"

extern char** environ;

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
  if (argv.empty()) return -1;
  int pipeFd[2] = {-1, -1};
  if (::pipe(pipeFd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFd[1]);

  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANG=", 5) != 0) env.emplace_back(*e);
  env.emplace_back("LC_ALL=C");
  std::vector<char*> envp, args;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFd[1]);
  if (rc != 0) {
    ::close(pipeFd[0]);
    return -1;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
    if (n > 0) {
      if (out) out->append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFd[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& l : rt::SplitString(text, '\n')) {
    std::string t = rt::Trim(l);
    if (!t.empty()) lines.push_back(t);
  }
  return lines;
}

class TCupsPrintService : public IPrintService {
 public:
  std::vector<std::string> Printers() override {
    std::string out;
    if (RunProgram({"lpstat", "-e"}, &out) != 0) return {};
    return LinesOf(out);
  }

  std::string DefaultPrinter() override {
    std::string out;
    if (RunProgram({"lpstat", "-d"}, &out) != 0) return {};
    const std::string marker = "system default destination:";
    std::size_t p = out.find(marker);
    if (p == std::string::npos) return {};
    std::string rest = out.substr(p + marker.size());
    return rt::Trim(rest.substr(0, rest.find('\n')));
  }

  bool Print(const TPrintJob& job, std::string& error) override {
    char path[] = "/tmp/rimo-print-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    std::string text = gbk::ToUtf8(job.Bytes);
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    int rc = -1;
    if (written) {
      std::vector<std::string> argv = {"lp", "-s", "-d", job.Printer, "-t", job.Title.empty() ? "voucher" : job.Title,
                                       "-o", job.Landscape ? "orientation-requested=4" : "orientation-requested=3"};
      if (job.Paper.PaperSize == 256 && job.Paper.PaperLength > 0 && job.Paper.PaperWidth > 0) {
        argv.push_back("-o");
        argv.push_back("media=Custom." + std::to_string(job.Paper.PaperWidth / 10) + "x" +
                       std::to_string(job.Paper.PaperLength / 10) + "mm");
      }
      argv.push_back("--");
      argv.push_back(path);
      rc = RunProgram(argv, nullptr);
    }
    ::unlink(path);
    if (rc != 0) error = written ? "lp failed" : "cannot write the job file";
    return rc == 0;
  }
};

class TLinePrinterPort : public IPortDevice {
 public:
  ~TLinePrinterPort() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::uint8_t Status() override {
    if (!Open()) return 0x08;
    int reg = 0;
    if (::ioctl(fd_, LPGETSTATUS, &reg) != 0) return 0x08;
    // Acknowledge and error are active low on the port, set in the service's form.
    return static_cast<std::uint8_t>((reg & 0xF8) ^ 0x48);
  }
  void Write(std::uint8_t byte) override {
    if (!Open()) return;
    while (::write(fd_, &byte, 1) < 0 && errno == EINTR) {
    }
  }

 private:
  bool Open() {
    if (fd_ < 0) fd_ = ::open("/dev/lp0", O_WRONLY | O_CLOEXEC);
    return fd_ >= 0;
  }
  int fd_ = -1;
};

}  // namespace

// Never destroyed: the text printer may still end a job while the module goes.
// They live in the module's own storage, not on the heap, so that a host that
// unloads the module leaves nothing allocated behind.
IPrintService& SystemPrintService() {
  alignas(TCupsPrintService) static unsigned char storage[sizeof(TCupsPrintService)];
  static auto* service = new (storage) TCupsPrintService();
  return *service;
}

IPortDevice& SystemPortDevice() {
  alignas(TLinePrinterPort) static unsigned char storage[sizeof(TLinePrinterPort)];
  static auto* port = new (storage) TLinePrinterPort();
  return *port;
}
