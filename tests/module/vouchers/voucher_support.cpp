/*
 * Reads test data, compares output bytes and prepares the surroundings of a voucher test. A
 * comparison goes from MatchesGolden to SameBytes, which splits both sides into lines and escapes
 * those that differ. The fixture puts its recording print service and port into process-wide slots
 * before a test and takes them out afterwards. The printer and the voucher engine are shared
 * objects too, so they are released at both ends.
 */
#include "voucher_support.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "system/files.h"
#include "text/gbk.h"

namespace vt {

std::string DataFile(const std::string& name) {
  std::string bytes;
  std::string path = std::string(RIMO_SOURCE_DIR) + "/tests/module/vouchers/data/" + name;
  if (!sys::ReadFileBytes(path, bytes)) ADD_FAILURE() << "cannot read " << path;
  return bytes;
}

std::string Gbk(const std::string& utf8) { return gbk::FromUtf8(utf8); }

std::string Escape(const std::string& b) {
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (gbk::IsLeadByte(c) && i + 1 < b.size()) {
      std::string pair = b.substr(i, 2);
      std::string text = gbk::ToUtf8(pair);
      // A pair counts as a character only if it converts to something other than the replacement
      // character and back to the same bytes. Otherwise just the lead byte is escaped, and the
      // next byte is looked at on its own.
      if (text != "\xEF\xBF\xBD" && gbk::FromUtf8(text) == pair) {
        out += text;
        // The second byte must be skipped: in GBK it can be an ASCII value such as a backslash,
        // which would be printed again.
        ++i;
        continue;
      }
    }
    // A backslash is doubled so that the text \x0C in the output cannot be mistaken for an escaped
    // form feed byte.
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

namespace {

// Each line keeps its newline, so a missing last newline counts as a difference. "a\nb" gives
// "a\n" and "b", and empty input gives no lines.
std::vector<std::string> LinesOf(const std::string& b) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < b.size()) {
    std::size_t nl = b.find('\n', start);
    std::size_t end = nl == std::string::npos ? b.size() : nl + 1;
    lines.push_back(b.substr(start, end - start));
    start = end;
  }
  return lines;
}

}  // namespace

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::ostringstream os;
  os << "output differs: expected " << expected.size() << " bytes, got " << actual.size() << "\n";
  std::vector<std::string> e = LinesOf(expected), a = LinesOf(actual);
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    // A line from LinesOf has at least one byte, so the empty string standing for a missing line
    // never equals a present one.
    std::string x = i < e.size() ? e[i] : std::string(), y = i < a.size() ? a[i] : std::string();
    if (x == y) continue;
    os << "line " << i + 1 << ":\n  expected: " << (i < e.size() ? Escape(x) : "(none)")
       << "\n  actual:   " << (i < a.size() ? Escape(y) : "(none)") << "\n";
  }
  return ::testing::AssertionFailure() << os.str();
}

::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& goldenName) {
  std::string path = std::string(RIMO_SOURCE_DIR) + "/tests/module/vouchers/data/" + goldenName;
  // Just the value "1" rewrites the file, and nothing is compared then.
  if (sys::GetEnv("RIMO_UPDATE_GOLDEN").value_or("") == "1") {
    sys::WriteFileBytes(path, actual);
    return ::testing::AssertionSuccess();
  }
  std::string expected;
  if (!sys::ReadFileBytes(path, expected)) return ::testing::AssertionFailure() << "no golden file " << path;
  return SameBytes(expected, actual) << " (golden file " << goldenName << ")";
}

void VoucherTest::SetUp() {
  FreeVoucherObjects();
  SetPrintService(&print);
  SetPortDevice(&port);
  sys::UnsetEnv("RIMO_OS_FAMILY");
}

void VoucherTest::TearDown() {
  FreeVoucherObjects();
  // The fakes are members of the fixture and die with it, so the slots must not keep pointing at
  // them.
  SetPrintService(nullptr);
  SetPortDevice(nullptr);
  sys::UnsetEnv("RIMO_OS_FAMILY");
}

void VoucherTest::WriteConfig(const std::string& utf8Text) {
  t.dir.Write("Trade\\uservouc.ini", gbk::FromUtf8(utf8Text));
}

void VoucherTest::InstallFixture() { t.dir.Write("Trade\\uservouc.ini", DataFile("uservouc.ini")); }

void VoucherTest::SetValues(const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values) AutoPrt().SetValue(name, value);
}

void VoucherTest::InstallReportModule(const std::string& reports, const std::string& setting) {
  std::string lib;
  // A failed ASSERT leaves this method only; the calling test goes on.
  ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/c_printdesk.so", lib));
  t.dir.Write("Trade\\Biz\\c_printdesk.so", lib);
  t.dir.Write("Trade\\Biz\\c_printdesk.cfg", reports);
  t.dir.Write("Trade\\Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\nFASTREPORT_PRINT=" + setting + "\r\n");
}

std::string VoucherTest::ReportLog() {
  std::string log;
  // Unlike ReadFile, a log that cannot be read is not reported as a failure.
  sys::ReadFileBytes(t.dir.File("Trade\\Biz\\c_printdesk.log"), log);
  return log;
}

std::string VoucherTest::ReadFile(const std::string& path) {
  std::string bytes;
  if (!sys::ReadFileBytes(path, bytes)) ADD_FAILURE() << "cannot read " << path;
  return bytes;
}

std::string VoucherTest::PrintToFile(const std::string& section) {
  std::string out = t.dir.File("out/voucher.txt");
  // The answer has to be queued before BeginDoc, which asks for the file name and takes the answer
  // in place of the name set below.
  t.ui.AnswerInput(out);
  TYPrinter& p = YPrinter();
  p.SetPrintMode("2");
  p.SetFileName("C:\\HELLO.TXT");
  p.BeginDoc();
  p.NewPage();
  AutoPrt().PrintVoucher(section);
  p.EndPage();
  p.EndDoc();
  return ReadFile(out);
}

}  // namespace vt
