#pragma once
// What the voucher tests share: a print service and a printer port that record
// what they are given, a test host whose voucher objects are fresh for every
// test, the GBK fixture and the comparison of output bytes with golden files.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "system/env.h"
#include "test_host.h"
#include "vouchers/autoprt.h"
#include "vouchers/mshow.h"
#include "vouchers/yprinter.h"

namespace vt {

class FakePrintService : public IPrintService {
 public:
  std::vector<std::string> Printers() override { return printers; }
  std::string DefaultPrinter() override { return defaultPrinter; }
  TPaperSize CurrentPaper(const std::string& printer) override {
    auto it = paper.find(printer);
    return it == paper.end() ? TPaperSize() : it->second;
  }
  bool Print(const TPrintJob& job, std::string& error) override {
    jobs.push_back(job);
    error = refusal;
    return refusal.empty();
  }
  std::vector<std::string> printers;
  std::string refusal;  // not empty: every job is refused for this reason
  std::string defaultPrinter;
  std::map<std::string, TPaperSize> paper;  // a printer's current paper
  std::vector<TPrintJob> jobs;
};

class FakePort : public IPortDevice {
 public:
  // The next reads take their status from `script`, then `status`.
  std::uint8_t Status() override {
    ++reads;
    if (script.empty()) return status;
    std::uint8_t s = script.front();
    script.pop_front();
    return s;
  }
  void Write(std::uint8_t byte) override { written += static_cast<char>(byte); }
  std::uint8_t status = 0x90;  // not busy, selected
  std::deque<std::uint8_t> script;
  std::string written;
  int reads = 0;
};

// The fixture's bytes, and a golden file's.
std::string DataFile(const std::string& name);
// Readable form of output bytes: GBK characters as text, control bytes and
// other bytes as \xNN, CR and LF as \r and \n.
std::string Escape(const std::string& bytes);
// Compares output bytes with a golden file of the data folder, line by line on
// a mismatch. RIMO_UPDATE_GOLDEN=1 writes the output as the golden file instead.
::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& goldenName);
// Compares bytes; a mismatch lists the differing lines, escaped.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);

std::string Gbk(const std::string& utf8);

class VoucherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts an ini text (UTF-8, written as GBK) or the fixture in place.
  void WriteConfig(const std::string& utf8Text);
  void InstallFixture();
  void SetValues(const std::vector<std::pair<std::string, std::string>>& values);
  // Puts the stand-in report module where the engine looks for it, with the
  // reports it has (its c_printdesk.cfg) and the report setting; what it was
  // called with, from its log.
  void InstallReportModule(const std::string& reports, const std::string& setting);
  std::string ReportLog();
  // Prints a section the way a business voucher is printed: the text printer's
  // file channel, one document, the engine's lines. Returns the file's bytes.
  std::string PrintToFile(const std::string& section);
  std::string ReadFile(const std::string& path);

  th::TestHost t;
  FakePrintService print;
  FakePort port;
};

}  // namespace vt
