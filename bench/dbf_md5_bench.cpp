// Table files and file digests at the sizes the module meets, side by side with
// the best standalone tools: the off-exchange subscription export's eleven
// fields, 100 000 records appended and read back field by field, beside
// shapelib's DBF writer and reader over the same fields and values; and the
// digest of a 256 MiB file beside md5sum, started as a process. Each side runs
// several times, the runs of all benchmarks interleaved in random order; the
// last lines give the ratio of the medians. Everything is written to a
// temporary folder that is removed afterwards.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/qddbf.h"
#include "services/filemd5.h"
#include "system/filelock.h"
#include "system/files.h"
#include "text/gbk.h"

#ifdef RIMO_HAVE_SHAPELIB
#include <shapefil.h>
#endif

extern char** environ;

namespace {

constexpr int kRecords = 100000;
constexpr std::size_t kDigestBytes = std::size_t{256} << 20;
constexpr int kRepetitions = 7;

std::string& Folder() {
  static std::string folder;
  return folder;
}

// The export's fields, in file order, and the values every record gets (the
// record number and the amount change from record to record).
struct FieldDef {
  const char* name;
  char type;
  int length, decimals;
  const char* value;  // UTF-8; nullptr for the record number and the amount
};
const FieldDef kFields[] = {
    {"WTBH", 'C', 10, 0, nullptr},         {"ZQZH", 'C', 10, 0, "A123456789"},
    {"GPDM", 'C', 6, 0, "600000"},         {"GPJC", 'C', 8, 0, "浦发银行"},
    {"ZDXW", 'C', 6, 0, "12345"},          {"SL", 'C', 17, 0, nullptr},
    {"FYBL", 'N', 5, 4, ".0012"},          {"ZHMC", 'C', 60, 0, "张三丰有限责任公司"},
    {"SFZH", 'C', 30, 0, "110101199001011234"}, {"XGWD", 'C', 6, 0, "23456"},
    {"XGZH", 'C', 10, 0, "A987654321"},
};
constexpr int kWTBH = 0, kSL = 5, kFYBL = 6;
constexpr int kFieldCount = static_cast<int>(std::size(kFields));
int Amount(int recNo) { return 1000 + recNo % 900000; }

const rt::TStringList& ExportFields() {
  static const rt::TStringList fields = [] {
    rt::TStringList l;
    for (const FieldDef& f : kFields)
      l.Add(std::string(f.name) + "|" + f.type + "|" + std::to_string(f.length) +
            (f.decimals ? "|" + std::to_string(f.decimals) : ""));
    return l;
  }();
  return fields;
}

// Appends the records as the export window does: append, the eleven field
// setters by name in the window's order, post (each under the table's lock).
void WriteExport(const std::string& path) {
  sys::DeleteFile(path);
  if (!CreateDBFFile(path, ExportFields())) throw std::runtime_error("cannot create " + path);
  TQdDBF t;
  t.SetFileName(path);
  t.Open();
  t.Zap();
  for (int i = 1; i <= kRecords; ++i) {
    t.Append();
    t.FieldByName("GPDM")->SetAsString(kFields[2].value);
    t.FieldByName("GPJC")->SetAsString(kFields[3].value);
    t.FieldByName("SL")->SetAsInteger(Amount(i));
    t.FieldByName("FYBL")->SetAsString(kFields[kFYBL].value);
    t.FieldByName("WTBH")->SetAsInteger(i);
    t.FieldByName("ZHMC")->SetAsString(kFields[7].value);
    t.FieldByName("SFZH")->SetAsString(kFields[8].value);
    t.FieldByName("ZQZH")->SetAsString(kFields[1].value);
    t.FieldByName("ZDXW")->SetAsString(kFields[4].value);
    t.FieldByName("XGZH")->SetAsString(kFields[10].value);
    t.FieldByName("XGWD")->SetAsString(kFields[9].value);
    t.Post();
  }
  t.Close();
}

// The file both readers read: written once by the project's writer.
const std::string& ReadFile() {
  static const std::string path = [] {
    std::string p = Folder() + "/read.dbf";
    WriteExport(p);
    return p;
  }();
  return path;
}

void BM_Append_Project(benchmark::State& state) {
  std::string path = Folder() + "/append-project.dbf";
  try {
    for (auto _ : state) WriteExport(path);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Append_Project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

// The layout of a table of the export's fields: header length and record length.
struct Layout {
  std::size_t header, record;
};
Layout ReadLayout(const std::string& path, std::string& header) {
  if (!sys::ReadFileBytes(path, header) || header.size() < 32) throw std::runtime_error("cannot read " + path);
  auto u16 = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(header[i]) | static_cast<unsigned char>(header[i + 1]) << 8);
  };
  return {u16(8), u16(10)};
}

// What the lock protocol of one append costs by itself, on a file of the
// export's layout with no field set: the system calls of each Post alone (lock,
// read the header, ask for the file's length, write the record and end marker,
// write the date and count, unlock), and the lock alone (lock, unlock). The
// floors under BM_Append_Project on this machine.
template <bool kWholePost>
void AppendLockedCalls(benchmark::State& state, const char* name) {
  std::string path = Folder() + "/" + name + ".dbf";
  std::string header, record;
  Layout layout{};
  try {
    WriteExport(path);  // any table of the export's layout
    layout = ReadLayout(path, header);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  header.resize(layout.header);
  std::fill(header.begin() + 4, header.begin() + 8, '\0');  // no records yet
  record.assign(layout.record, ' ');
  record.push_back('\x1A');
  for (auto _ : state) {
    if (!sys::WriteFileBytes(path, header)) {
      state.SkipWithError(("cannot write " + path).c_str());
      return;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool ok = fd >= 0;
    for (std::uint32_t i = 0; ok && i < kRecords; ++i) {
      ok = sys::TryLockRange(fd, TQdDBF::LockStart, TQdDBF::LockLength) == sys::TLockResult::Locked;
      if (kWholePost) {
        unsigned char h[32];
        ok = ok && ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
        std::uint32_t records;
        std::memcpy(&records, h + 4, 4);
        const auto at = static_cast<off_t>(layout.header + layout.record * records);
        ok = ok && ::lseek(fd, 0, SEEK_END) >= at;
        ok = ok && ::pwrite(fd, record.data(), record.size(), at) == static_cast<ssize_t>(record.size());
        ++records;
        std::memcpy(h + 4, &records, 4);
        ok = ok && ::pwrite(fd, h + 1, 7, 1) == 7;
      }
      ok = ok && sys::UnlockRange(fd, TQdDBF::LockStart, TQdDBF::LockLength);
    }
    if (fd >= 0) ::close(fd);
    if (!ok) {
      state.SkipWithError(("cannot append to " + path).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
void BM_Append_LockedCallsOnly(benchmark::State& state) { AppendLockedCalls<true>(state, "append-calls"); }
void BM_Append_LockOnly(benchmark::State& state) { AppendLockedCalls<false>(state, "append-lock"); }
BENCHMARK(BM_Append_LockedCallsOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK(BM_Append_LockOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

// The system calls of each Go alone over the file the readers read (lock, read
// the header, read the record, unlock), no field read: the floor under
// BM_Read_Project.
void BM_Read_LockedCallsOnly(benchmark::State& state) {
  std::size_t bytes = 0;
  try {
    std::string header;
    const std::string& path = ReadFile();
    const Layout layout = ReadLayout(path, header);
    std::vector<char> record(layout.record);
    for (auto _ : state) {
      int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      bool ok = fd >= 0;
      for (std::size_t n = 0; ok && n < kRecords; ++n) {
        ok = sys::TryLockRange(fd, TQdDBF::LockStart, TQdDBF::LockLength) == sys::TLockResult::Locked;
        unsigned char h[32];
        ok = ok && ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
        ok = ok && ::pread(fd, record.data(), record.size(), static_cast<off_t>(layout.header + layout.record * n)) ==
                       static_cast<ssize_t>(record.size());
        bytes += static_cast<unsigned char>(record[1]);
        ok = ok && sys::UnlockRange(fd, TQdDBF::LockStart, TQdDBF::LockLength);
      }
      if (fd >= 0) ::close(fd);
      if (!ok) throw std::runtime_error("cannot read " + path);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Read_LockedCallsOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

void BM_Read_Project(benchmark::State& state) {
  std::size_t bytes = 0;
  try {
    const std::string& path = ReadFile();
    for (auto _ : state) {
      TQdDBF t;
      t.SetFileName(path);
      t.Open();
      const auto records = static_cast<int>(t.RecordCount());
      for (int n = 1; n <= records; ++n) {
        t.Go(n);
        for (int f = 0; f < kFieldCount; ++f) bytes += t.GetField(f)->AsString().size();
      }
      t.Close();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Read_Project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

#ifdef RIMO_HAVE_SHAPELIB
// shapelib takes the file's bytes: the values in GBK, converted beforehand.
const std::vector<std::string>& GbkValues() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> v;
    for (const FieldDef& f : kFields) v.push_back(f.value ? gbk::FromUtf8(f.value) : std::string());
    return v;
  }();
  return values;
}

void BM_Append_Shapelib(benchmark::State& state) {
  std::string path = Folder() + "/append-shapelib.dbf";
  const std::vector<std::string>& values = GbkValues();
  for (auto _ : state) {
    sys::DeleteFile(path);
    DBFHandle h = DBFCreate(path.c_str());
    if (!h) {
      state.SkipWithError(("cannot create " + path).c_str());
      return;
    }
    for (const FieldDef& f : kFields)
      DBFAddField(h, f.name, f.type == 'N' ? FTDouble : FTString, f.length, f.decimals);
    char number[16];
    for (int i = 0; i < kRecords; ++i) {
      for (int f = 0; f < kFieldCount; ++f) {
        if (f == kWTBH || f == kSL) {
          std::snprintf(number, sizeof number, "%d", f == kWTBH ? i + 1 : Amount(i + 1));
          DBFWriteStringAttribute(h, i, f, number);
        } else if (f == kFYBL) {
          // The rate as the same text, stored as it is.
          DBFWriteAttributeDirectly(h, i, f, const_cast<char*>(values[f].c_str()));
        } else {
          DBFWriteStringAttribute(h, i, f, values[f].c_str());
        }
      }
    }
    DBFClose(h);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Append_Shapelib)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

void BM_Read_Shapelib(benchmark::State& state) {
  std::size_t bytes = 0;
  try {
    const std::string& path = ReadFile();
    for (auto _ : state) {
      DBFHandle h = DBFOpen(path.c_str(), "rb");
      if (!h) throw std::runtime_error("shapelib cannot open " + path);
      const int records = DBFGetRecordCount(h);
      for (int i = 0; i < records; ++i)
        for (int f = 0; f < kFieldCount; ++f) bytes += std::strlen(DBFReadStringAttribute(h, i, f));
      DBFClose(h);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Read_Shapelib)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);
#endif

const std::string& DigestFile() {
  static const std::string path = [] {
    std::string p = Folder() + "/digest.bin";
    std::string bytes(kDigestBytes, '\0');
    std::mt19937_64 rng(123);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t v = rng();
      std::memcpy(bytes.data() + i, &v, 8);
    }
    if (!sys::WriteFileBytes(p, bytes)) throw std::runtime_error("cannot write " + p);
    return p;
  }();
  return path;
}

// md5sum over the file, as a process of its own; its digest, "" when it could
// not be run.
std::string Md5sum(const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>("md5sum"), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  int rc = posix_spawnp(&pid, "md5sum", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return text.substr(0, 32);
}

void BM_MD5File_Project(benchmark::State& state) {
  MD5Digest digest{};
  try {
    const std::string& path = DigestFile();
    for (auto _ : state) {
      MD5File(path, digest);
      benchmark::DoNotOptimize(digest);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kDigestBytes));
}
BENCHMARK(BM_MD5File_Project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

void BM_MD5File_md5sum(benchmark::State& state) {
  std::string expected;
  try {
    MD5Digest digest{};
    MD5File(DigestFile(), digest);
    expected = MD5DigestToHex(digest);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    if (Md5sum(DigestFile()) != expected) {
      state.SkipWithError("md5sum could not be run or gave another digest");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kDigestBytes));
}
BENCHMARK(BM_MD5File_md5sum)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

// The console report, keeping the median of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }

  void PrintRatio(const char* what, const std::string& ours, const std::string& theirs, const char* peer) const {
    auto o = medians_.find(ours), t = medians_.find(theirs);
    if (o == medians_.end() || t == medians_.end() || t->second <= 0) {
      std::printf("ratio %s: not measured (%s)\n", what, o == medians_.end() ? ours.c_str() : theirs.c_str());
      return;
    }
    std::printf("ratio %s: %.1f ms / %s %.1f ms = %.2f\n", what, o->second, peer, t->second, o->second / t->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Runs of the benchmarks interleaved in random order unless told otherwise,
  // so that both sides of a ratio meet the same state of the machine.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  std::string tmpl = (std::filesystem::temp_directory_path() / "rimo-bench-XXXXXX").string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return 1;
  Folder() = name.data();
  // Colours only on a terminal and unless --benchmark_color says otherwise.
  bool color = ::isatty(STDOUT_FILENO) != 0;
  for (int i = 1; i < argc; ++i)
    for (const char* off : {"--benchmark_color=false", "--benchmark_color=no", "--benchmark_color=0"})
      if (std::strcmp(argv[i], off) == 0) color = false;
  RatioReporter reporter(color);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  std::printf("\nSide by side (medians of %d runs each, on this machine):\n", kRepetitions);
#ifdef RIMO_HAVE_SHAPELIB
  reporter.PrintRatio("append 100000 export records, TQdDBF / shapelib", "BM_Append_Project", "BM_Append_Shapelib",
                      "shapelib");
  reporter.PrintRatio("append 100000 records, the six calls of each post alone / shapelib",
                      "BM_Append_LockedCallsOnly", "BM_Append_Shapelib", "shapelib");
  reporter.PrintRatio("append 100000 records, the lock of each alone / shapelib", "BM_Append_LockOnly",
                      "BM_Append_Shapelib", "shapelib");
  reporter.PrintRatio("read 100000 export records, every field, TQdDBF / shapelib", "BM_Read_Project",
                      "BM_Read_Shapelib", "shapelib");
  reporter.PrintRatio("read 100000 records, the four calls of each go alone / shapelib", "BM_Read_LockedCallsOnly",
                      "BM_Read_Shapelib", "shapelib");
#else
  std::printf("shapelib (libshp-dev) was not found when this program was built: no DBF ratios\n");
#endif
  reporter.PrintRatio("digest of 256 MiB, MD5File / md5sum", "BM_MD5File_Project", "BM_MD5File_md5sum", "md5sum");
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
