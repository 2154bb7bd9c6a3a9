// A voucher configuration file of these bytes: the engine made afresh over it
// (with its printer settings), a fixed table of values, every business number
// of its "YYB_" section asked for and every section of the file printed
// through the text printer's file channel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_host.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "system/ini.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"
#include "vouchers/mshow.h"
#include "vouchers/yprinter.h"

namespace {

// A print service and a port that take everything: whatever channel the file
// names, nothing leaves the program.
class NullPrintService : public IPrintService {
 public:
  std::vector<std::string> Printers() override { return {"fuzz"}; }
  std::string DefaultPrinter() override { return "fuzz"; }
  bool Print(const TPrintJob&, std::string&) override { return true; }
};
class NullPort : public IPortDevice {
 public:
  std::uint8_t Status() override { return 0x90; }
  void Write(std::uint8_t) override {}
};

// The section names of the file, as the ini reader would see them (UTF-8).
std::vector<std::string> Sections(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = rt::Trim(bytes.substr(start, end - start));
    if (line.size() > 2 && line.front() == '[') {
      std::size_t close = line.find(']');
      if (close != std::string::npos) out.push_back(gbk::ToUtf8(line.substr(1, close - 1)));
    }
    start = end + 1;
  }
  return out;
}

const std::pair<const char*, const char*> kValues[] = {
    {"client_name", "张三丰李四王五赵六"}, {"fund_account", "10000123"}, {"amt", "12345.67"},
    {"n", "-42"},   {"f", "3.14159"},     {"code", "ABCDEF"},          {"z", "12"},
    {"name", "基金分拆"}, {"w0", "x"},     {"w1", "长长长长长长长长长长长长"}, {"odd", "a中b文c字d"},
    {"empty", ""},  {"space", " "},       {"entrust_no", "99"},        {"business_name", "分拆"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullPrintService service;
  static NullPort port;
  th::TestHost& t = fz::Host();
  SetPrintService(&service);
  SetPortDevice(&port);
  const std::string bytes = fz::Bytes(data, size);
  t.dir.Write("Trade\\uservouc.ini", bytes);
  const std::string out = t.dir.File("out/voucher.txt");

  FreeVoucherObjects();
  TAutoPrt& engine = AutoPrt();
  for (const auto& [name, value] : kValues) engine.SetValue(name, value);

  sys::IniFile ini(t.dir.File("Trade\\uservouc.ini"));
  for (const std::string& key : ini.ReadSection("YYB_")) {
    const std::optional<int> bizNo = rt::TryStrToInt(key);
    if (!bizNo) continue;
    std::string section;
    engine.GetVoucherSection(*bizNo, section);
    engine.VoucherConfigured(*bizNo);
  }

  TYPrinter& printer = YPrinter();
  for (const std::string& section : Sections(bytes)) {
    engine.SetPreview(false);
    printer.SetPrintMode("2");
    t.ui.AnswerInput(out);
    try {
      printer.BeginDoc();
      printer.NewPage();
      engine.PrintVoucher(section);
      printer.EndPage();
      printer.EndDoc();
    } catch (const rt::Exception&) {
    }
    t.ui.Clear();
  }
  FreeVoucherObjects();
  sys::DeleteFile(out);
  SetPrintService(nullptr);
  SetPortDevice(nullptr);
  return 0;
}
