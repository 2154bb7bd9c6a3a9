#pragma once
// The report module "Trade\Biz\c_printdesk.dll" (the ".so" of the same stem):
// it prints a voucher as a report of its own from the voucher's named values.
// Three entries with C linkage, and the interfaces InitReport hands out. Texts
// are UTF-8.
//
//   InitReport(bizNo, &first, &second): nonzero when the module has a report
//       for the business number (in decimal); the caller then sets the values
//       through `second` (when given), releases both interfaces and, after
//       PrintReport or not, calls FreeReport.
//   PrintReport(bizNo): prints the report prepared since InitReport.
//   FreeReport(): releases what InitReport prepared.

// The operations every interface of the module has.
class IReportObject {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  ~IReportObject() = default;
};

// The value setter: its second own operation takes a value name and a value.
class IReportValues : public IReportObject {
 public:
  virtual void ClearValues() = 0;
  virtual int SetValue(const char* name, const char* value) = 0;

 protected:
  ~IReportValues() = default;
};

extern "C" {
using InitReportFn = int (*)(const char* bizNo, IReportObject** first, IReportValues** second);
using PrintReportFn = void (*)(const char* bizNo);
using FreeReportFn = void (*)();
}
