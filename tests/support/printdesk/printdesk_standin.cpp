// The stand-in report module. Beside its own file it reads c_printdesk.cfg,
// lines "<business number>=values" (a report whose values are set through the
// second interface) or "<business number>=bare" (a report without it); other
// numbers have no report. Every call is appended to c_printdesk.log beside it:
//   InitReport <no> -> <0|1>
//   SetValue <name>=<value>
//   PrintReport <no>
//   FreeReport
#include <dlfcn.h>

#include <fstream>
#include <string>

#include "vouchers/printdesk.h"

namespace {

std::string Folder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&Folder), &info) || !info.dli_fname) return ".";
  std::string path = info.dli_fname;
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void Log(const std::string& line) {
  std::ofstream out(Folder() + "/c_printdesk.log", std::ios::app | std::ios::binary);
  out << line << "\n";
}

std::string ReportKind(const std::string& bizNo) {
  std::ifstream in(Folder() + "/c_printdesk.cfg", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == bizNo) return line.substr(eq + 1);
  }
  return "";
}

class TReport : public IReportObject {
 public:
  virtual ~TReport() = default;
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }

 private:
  int refs_ = 1;
};

class TValues : public IReportValues {
 public:
  virtual ~TValues() = default;
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }
  void ClearValues() override { Log("ClearValues"); }
  int SetValue(const char* name, const char* value) override {
    Log(std::string("SetValue ") + (name ? name : "") + "=" + (value ? value : ""));
    return 0;
  }

 private:
  int refs_ = 1;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int InitReport(const char* bizNo, IReportObject** first,
                                                                 IReportValues** second) {
  std::string no = bizNo ? bizNo : "";
  std::string kind = ReportKind(no);
  bool has = kind == "values" || kind == "bare";
  Log("InitReport " + no + " -> " + (has ? "1" : "0"));
  if (first) *first = has ? new TReport() : nullptr;
  if (second) *second = kind == "values" ? new TValues() : nullptr;
  return has ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void PrintReport(const char* bizNo) {
  Log(std::string("PrintReport ") + (bizNo ? bizNo : ""));
}

extern "C" __attribute__((visibility("default"))) void FreeReport() { Log("FreeReport"); }
