// Table files and file digests at the sizes the module meets: the off-exchange
// subscription export's eleven fields, 100 000 records appended and read back,
// and the digest of a 256 MiB file. Everything is written to a temporary folder
// that is removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/qddbf.h"
#include "runtime/strings.h"
#include "services/filemd5.h"
#include "system/files.h"

namespace {

constexpr int kRecords = 100000;
constexpr std::size_t kDigestBytes = std::size_t{256} << 20;

std::string& Folder() {
  static std::string folder;
  return folder;
}

const rt::TStringList& ExportFields() {
  static const rt::TStringList fields{"WTBH|C|10", "ZQZH|C|10", "GPDM|C|6",  "GPJC|C|8",
                                      "ZDXW|C|6",  "SL|C|17",   "FYBL|N|5|4", "ZHMC|C|60",
                                      "SFZH|C|30", "XGWD|C|6",  "XGZH|C|10"};
  return fields;
}

// Writes the export's records as the export window does: append, the eleven
// field setters, post.
void WriteExport(const std::string& path) {
  sys::DeleteFile(path);
  if (!CreateDBFFile(path, ExportFields())) throw std::runtime_error("cannot create " + path);
  TQdDBF t;
  t.SetFileName(path);
  t.Open();
  t.Zap();
  for (int i = 1; i <= kRecords; ++i) {
    t.Append();
    t.FieldByName("GPDM")->SetAsString("600000");
    t.FieldByName("GPJC")->SetAsString("浦发银行");
    t.FieldByName("SL")->SetAsString(rt::IntToStr(1000 + i % 900000));
    t.FieldByName("FYBL")->SetAsString(".0012");
    t.FieldByName("WTBH")->SetAsInteger(i);
    t.FieldByName("ZHMC")->SetAsString("张三丰有限责任公司");
    t.FieldByName("SFZH")->SetAsString("110101199001011234");
    t.FieldByName("ZQZH")->SetAsString("A123456789");
    t.FieldByName("ZDXW")->SetAsString("12345");
    t.FieldByName("XGZH")->SetAsString("A987654321");
    t.FieldByName("XGWD")->SetAsString("23456");
    t.Post();
  }
  t.Close();
}

void BM_DbfAppendExportRecords(benchmark::State& state) {
  std::string path = Folder() + "/append.dbf";
  try {
    for (auto _ : state) WriteExport(path);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["file_MiB"] = static_cast<double>(sys::FileSize(path)) / (1 << 20);
}
BENCHMARK(BM_DbfAppendExportRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DbfReadExportRecords(benchmark::State& state) {
  std::string path = Folder() + "/read.dbf";
  try {
    if (!sys::FileExists(path)) WriteExport(path);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    TQdDBF t;
    t.SetFileName(path);
    t.Open();
    const int fields = t.FieldCount();
    const auto records = static_cast<int>(t.RecordCount());
    for (int n = 1; n <= records; ++n) {
      t.Go(n);
      for (int f = 0; f < fields; ++f) bytes += t.GetField(f)->AsString().size();
    }
    t.Close();
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DbfReadExportRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MD5File256MiB(benchmark::State& state) {
  std::string path = Folder() + "/digest.bin";
  if (!sys::FileExists(path)) {
    std::string bytes(kDigestBytes, '\0');
    std::mt19937_64 rng(123);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t v = rng();
      std::memcpy(bytes.data() + i, &v, 8);
    }
    if (!sys::WriteFileBytes(path, bytes)) {
      state.SkipWithError(("cannot write " + path).c_str());
      return;
    }
  }
  MD5Digest digest{};
  for (auto _ : state) {
    MD5File(path, digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kDigestBytes));
}
BENCHMARK(BM_MD5File256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string tmpl = (std::filesystem::temp_directory_path() / "rimo-bench-XXXXXX").string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return 1;
  Folder() = name.data();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
