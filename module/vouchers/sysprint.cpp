#include "vouchers/sysprint.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

#include "runtime/strings.h"
#include "text/gbk.h"

extern char** environ;

int RunProgram(const std::vector<std::string>& argv, std::string* out, std::string* err) {
  if (argv.empty()) return -1;
  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return -1;
  if (err && ::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  if (err) posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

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
  ::close(outPipe[1]);
  if (err) ::close(errPipe[1]);
  if (rc != 0) {
    ::close(outPipe[0]);
    if (err) ::close(errPipe[0]);
    return -1;
  }
  // Both outputs are read as they come, so that neither fills its pipe.
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {err ? errPipe[0] : -1, POLLIN, 0}};
  std::string* sinks[2] = {out, err};
  int open = err ? 2 : 1;
  char buf[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        if (sinks[i]) sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

// A positive decimal number, the whole text.
bool PositiveNumber(std::string_view s, double& v) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && v > 0;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && rt::SameText(s.substr(s.size() - tail.size()), tail);
}

// "<width>x<length><unit>" with the unit "mm", "cm", "in" or "pt";
// `defaultMm` is the millimetres of a unit left out (0: a unit is needed).
bool Dimensions(std::string_view s, double defaultMm, TPaperSize& size) {
  std::size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  std::string_view w = s.substr(0, x), l = s.substr(x + 1);
  double mm = defaultMm;
  static const std::pair<std::string_view, double> kUnits[] = {
      {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", kMmPerPoint}};
  for (const auto& [unit, unitMm] : kUnits)
    if (EndsWithNoCase(l, unit)) {
      mm = unitMm;
      l.remove_suffix(unit.size());
      break;
    }
  double wv = 0, lv = 0;
  if (mm <= 0 || !PositiveNumber(w, wv) || !PositiveNumber(l, lv)) return false;
  size.Width = static_cast<int>(std::lround(wv * mm * 10));
  size.Length = static_cast<int>(std::lround(lv * mm * 10));
  return true;
}

// Two decimals at most, with a point whatever the locale ("7.5", "12").
std::string Decimal(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// The words of an option listing: blanks separate them, quotes and
// backslashes keep blanks inside a word.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
      inWord = true;
    } else if (quote) {
      if (c == quote) quote = '\0';
      else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The system's temporary folder (TMPDIR), as every temporary file takes it.
std::string TemporaryFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  return ec || folder.empty() ? std::string("/tmp") : folder;
}

// The first of a list of media names ("A4,Upper") whose size is known.
bool FirstKnownMedia(const std::string& list, TPaperSize& size) {
  for (const std::string& name : rt::SplitString(list, ','))
    if (MediaNameSize(name, size)) return true;
  return false;
}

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
  // The printer's default media: its "media" or "PageSize" option, else the
  // marked choice of its PageSize (or media) option among its driver's.
  TPaperSize CurrentPaper(const std::string& printer) override {
    TPaperSize size;
    std::string out;
    if (RunProgram({"lpoptions", "-p", printer}, &out) == 0) {
      for (const char* key : {"media", "PageSize"})
        for (const std::string& word : WordsOf(out)) {
          std::size_t eq = word.find('=');
          if (eq != std::string::npos && rt::SameText(word.substr(0, eq), key) &&
              FirstKnownMedia(word.substr(eq + 1), size))
            return size;
        }
    }
    out.clear();
    if (RunProgram({"lpoptions", "-p", printer, "-l"}, &out) == 0) {
      for (const char* key : {"PageSize", "media"})
        for (const std::string& line : LinesOf(out)) {
          std::size_t colon = line.find(':');
          if (colon == std::string::npos) continue;
          std::string name = line.substr(0, std::min(colon, line.find('/')));
          if (!rt::SameText(name, key)) continue;
          for (const std::string& choice : WordsOf(line.substr(colon + 1)))
            if (choice.size() > 1 && choice[0] == '*' && MediaNameSize(choice.substr(1), size)) return size;
        }
    }
    return TPaperSize();
  }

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
    std::string pathText = TemporaryFolder() + "/rimo-print-XXXXXX";
    std::vector<char> path(pathText.begin(), pathText.end());
    path.push_back('\0');
    int fd = ::mkstemp(path.data());
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    std::string text = gbk::ToUtf8(job.Bytes);
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    int rc = -1;
    std::string said;
    if (written) {
      std::vector<std::string> argv = {"lp", "-s", "-d", job.Printer, "-t", job.Title.empty() ? "voucher" : job.Title,
                                       "-o", job.Landscape ? "orientation-requested=4" : "orientation-requested=3"};
      if (job.Paper.PaperSize == 256 && job.Paper.PaperLength > 0 && job.Paper.PaperWidth > 0) {
        argv.push_back("-o");
        // The settings' tenths of a millimetre, as they are.
        argv.push_back("media=Custom." + Decimal(job.Paper.PaperWidth / 10.0) + "x" +
                       Decimal(job.Paper.PaperLength / 10.0) + "mm");
      }
      if (job.FontSize > 0) {
        // The text filter's characters and lines per inch from the point
        // size: the vouchers are laid out in the half-width columns of their
        // font, half the point size wide, and lines the point size high.
        argv.push_back("-o");
        argv.push_back("cpi=" + Decimal(144.0 / job.FontSize));
        argv.push_back("-o");
        argv.push_back("lpi=" + Decimal(72.0 / job.FontSize));
      }
      argv.push_back("--");
      argv.push_back(path.data());
      rc = RunProgram(argv, nullptr, &said);
    }
    ::unlink(path.data());
    if (rc != 0) {
      // What lp said ("lp: Destination ... is not accepting jobs."), else its status.
      std::string reason = rt::Trim(said);
      if (!written) reason = "cannot write the job file";
      else if (reason.empty()) reason = rc < 0 ? "lp cannot be run" : "lp exited with " + std::to_string(rc);
      error = reason;
    }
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

bool MediaNameSize(const std::string& name, TPaperSize& size) {
  const std::string n = rt::Trim(name);
  if (n.empty()) return false;
  // "Custom.<width>x<length>", in points unless a unit follows.
  if (n.size() > 7 && rt::SameText(n.substr(0, 7), "Custom.")) return Dimensions(n.substr(7), kMmPerPoint, size);
  // Self-describing names: "<class>_<name>_<width>x<length><unit>".
  std::size_t last = n.rfind('_');
  if (last != std::string::npos) return Dimensions(n.substr(last + 1), 0, size);
  // "w<width>h<length>" in points.
  std::size_t h = n.find('h');
  double w = 0, l = 0;
  if ((n[0] == 'w' || n[0] == 'W') && h != std::string::npos &&
      PositiveNumber(std::string_view(n).substr(1, h - 1), w) &&
      PositiveNumber(std::string_view(n).substr(h + 1), l)) {
    size.Width = static_cast<int>(std::lround(w * kMmPerPoint * 10));
    size.Length = static_cast<int>(std::lround(l * kMmPerPoint * 10));
    return true;
  }
  // The names of the common sizes, a variant (".Transverse") as its size.
  static const struct {
    const char* name;
    int width, length;  // tenths of a millimetre
  } kSizes[] = {
      {"A3", 2970, 4200},     {"A4", 2100, 2970},     {"A5", 1480, 2100},      {"A6", 1050, 1480},
      {"B4", 2570, 3640},     {"B5", 1820, 2570},     {"Letter", 2159, 2794},  {"Legal", 2159, 3556},
      {"Executive", 1842, 2667}, {"Tabloid", 2794, 4318},
      // Continuous forms, as the print service's drivers name them.
      {"FanFoldUS", 3778, 2794}, {"FanFoldGerman", 2159, 3048}, {"FanFoldGermanLegal", 2159, 3302},
  };
  const std::string base = n.substr(0, n.find('.'));
  for (const auto& k : kSizes)
    if (rt::SameText(base, k.name)) {
      size.Width = k.width;
      size.Length = k.length;
      return true;
    }
  return false;
}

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
