// The stand-in report module. Beside its own file it reads c_printdesk.cfg,
// lines "<business number>=values" (a report whose values are set through the
// second interface) or "<business number>=bare" (a report without it); other
// numbers have no report. Every call is appended to c_printdesk.log beside it:
//   InitReport <no> -> <0|1>
//   SetValue <name>=<value>
//   PrintReport <no>
//   FreeReport
#include <string>

#include "standin_files.h"
#include "vouchers/printdesk.h"

namespace {

void Log(const std::string& line) { standin::AppendLine("c_printdesk.log", line); }

std::string ReportKind(const std::string& bizNo) {
  const auto reports = standin::ReadValues("c_printdesk.cfg");
  auto it = reports.find(bizNo);
  return it == reports.end() ? "" : it->second;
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
