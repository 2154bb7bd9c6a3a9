/*
 * Turns lines of text into a driver job, port bytes or a text file, depending on the print mode.
 * BeginDoc closes what is still open, derives the control codes and opens the output; the write
 * methods count lines and end full pages; EndDoc closes the output. Text for a driver job is only
 * gathered while the document is open, and font, orientation and paper are read when it closes.
 * Port output goes through a status check that repeats until the printer is ready or the user
 * gives up. The service and the port can be replaced through globals that do not own them.
 */
#include "vouchers/yprinter.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "forms/application.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/clock.h"
#include "system/env.h"
#include "system/files.h"
#include "vouchers/sysprint.h"

IPrintService::~IPrintService() = default;
TPaperSize IPrintService::CurrentPaper(const std::string&) { return TPaperSize(); }
IPortDevice::~IPortDevice() = default;

namespace {

IPrintService* g_service = nullptr;
IPortDevice* g_port = nullptr;
std::unique_ptr<TYPrinter> g_printer;
// Alternates on every paper-size change; false when the module is loaded.
bool g_paperToggle = false;

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// On the driver channel a form feed ends the page: the line end and blanks
// after the last one (the end of the voucher's last line) would start another
// sheet. GBK has no trail byte below 0x40, so these bytes are characters.
void DropAfterLastFormFeed(std::string& bytes) {
  std::size_t feed = bytes.rfind('\x0C');
  if (feed == std::string::npos) return;
  if (bytes.find_first_not_of(" \t\r\n", feed + 1) == std::string::npos) bytes.erase(feed + 1);
}

[[noreturn]] void RaiseIo(const std::string& what, const std::string& name, int err) {
  throw rt::Exception("I/O error: " + what + " " + name + " (" + std::strerror(err) + ")");
}

}  // namespace

IPrintService& PrintService() { return g_service ? *g_service : SystemPrintService(); }
void SetPrintService(IPrintService* service) { g_service = service; }
IPortDevice& PortDevice() { return g_port ? *g_port : SystemPortDevice(); }
void SetPortDevice(IPortDevice* device) { g_port = device; }

// The value is trimmed and compared without regard to case, so " 9x " also counts as "9X".
bool IsNtFamily() {
  auto v = sys::GetEnv("RIMO_OS_FAMILY");
  return !(v && rt::SameText(rt::Trim(*v), "9X"));
}

TYPrinter& YPrinter() {
  if (!g_printer) g_printer = std::make_unique<TYPrinter>();
  return *g_printer;
}

void FreeYPrinter() { g_printer.reset(); }

// ---- TYPrinter

TYPrinter::TYPrinter() = default;

TYPrinter::~TYPrinter() {
  // EndDoc can raise when the service refuses the job, and an exception leaving a destructor would
  // end the program.
  try {
    EndDoc();
  } catch (...) {
  }
}

void TYPrinter::SetPrintMode(const std::string& mode) {
  // Ending comes first because EndDoc chooses what to close by the old mode. If it raises, the old
  // mode stays.
  if (state_ == 1) EndDoc();
  mode_ = mode;
}

void TYPrinter::SetHighSpeed(bool on) {
  if (state_ == 1) EndDoc();
  highSpeed_ = on;
}

void TYPrinter::SetInitPrint(bool on) {
  if (state_ == 1) EndDoc();
  initPrint_ = on;
}

void TYPrinter::SetFileName(const std::string& name) {
  if (state_ == 1) EndDoc();
  fileName_ = name;
}

void TYPrinter::SetOrientation(bool landscape) {
  // The job takes its orientation when it closes, so the open one must end before the driver's
  // value changes.
  if (state_ == 1) EndDoc();
  landscape_ = landscape;
  if (mode_ == "0") driverLandscape_ = landscape;
}

// Does not end an open document. The job reads the font on closing, so the last name set before
// then holds for the whole job.
void TYPrinter::SetFontName(const std::string& name) {
  fontName_ = name;
  driverFontName_ = name;
}

void TYPrinter::SetFontSize(int size) {
  fontSize_ = size;
  driverFontSize_ = size;
}

void TYPrinter::SetPrinterType(const std::string& code) {
  if (code == typeCode_) return;
  typeCode_ = code;
  DeriveCodes();
}

// Works for the port channel only. An unlisted type code leaves the earlier codes in place, and
// types "0" and "3" take no account of the speed setting.
void TYPrinter::DeriveCodes() {
  if (mode_ != "1") return;
  const std::string speed = highSpeed_ ? Bytes({27, 68}) : std::string();
  if (typeCode_ == "1") {
    initCode_ = Bytes({27, 36, 64, 27, 107, 27, 53}) + speed;
    pageEndCode_ = Bytes({12, 27, 37, 53});
  } else if (typeCode_ == "2") {
    initCode_ = Bytes({27, 37, 56, 210, 27, 37, 56, 255}) + speed;
    pageEndCode_ = Bytes({27, 37, 53});
  } else if (typeCode_ == "0" || typeCode_ == "3") {
    initCode_ = initPrint_ ? Bytes({27, 64, 28, 38}) : Bytes({28, 38});
    pageEndCode_ = Bytes({27, 74});
  }
}

// Offers the last name first and asks again while the answer is empty, is a folder, or lies in a
// folder that does not exist. A bare name has no folder part and passes that last test. fileName_
// changes only once a name is accepted.
void TYPrinter::AskFileName() {
  std::string prompt = "输出到文件:";
  std::string name = fileName_;
  for (;;) {
    if (!Application().UI().InputQuery(Application().Title, prompt, name)) throw rt::EAbort("用户取消输出！");
    std::string folder = sys::ExtractFilePath(name);
    bool refused = name.empty() || sys::DirectoryExists(name) || (!folder.empty() && !sys::DirectoryExists(folder));
    if (!refused) break;
    prompt = "文件名错误，请重新输入:";
  }
  fileName_ = name;
}

void TYPrinter::BeginDoc() {
  if (state_ == 1) EndDoc();
  CloseOutput(false);  // whatever a document marked closed left open
  // The setters for mode, speed and initialisation do not derive the codes themselves, so it is
  // done here before any code is sent.
  DeriveCodes();
  if (mode_ == "2") {
    AskFileName();
    file_ = std::fopen(fileName_.c_str(), "wb");
    if (!file_) RaiseIo("cannot create", fileName_, errno);
    openName_ = fileName_;
  } else if (mode_ == "0") {
    if (PrintService().Printers().empty()) {
      Application().MessageBox("没有安装打印机驱动程序!", "错误", MB_ICONHAND);
    } else {
      // On this channel it sends nothing: it applies the configured paper size to the device
      // settings, which the job picks up when it closes.
      SendInit();
      job_ = TPrintJob();
      job_.Printer = CurrentPrinter();
      job_.Title = Application().Title;
      jobOpen_ = true;
    }
  } else if (mode_ == "1") {
    if (initPrint_) SendInit();
  }
  line_ = 1;
  page_ = 1;
  // Set last, so a cancelled file name or a failed open leaves the document closed.
  state_ = 1;
}

void TYPrinter::EndPage() {
  if (mode_ == "1") PortWrite(PageEndFeed() + "\r");
  line_ = 0;
}

void TYPrinter::EndDoc() {
  // Closed even when the job it ends is refused.
  state_ = 0;
  if (mode_ != "1") CloseOutput(false);
}

void TYPrinter::CloseOutput(bool raise) {
  if (file_) {
    bool failed = std::fclose(file_) != 0;
    // Saved at once, since later calls may overwrite errno.
    int err = errno;
    file_ = nullptr;
    if (failed && raise) RaiseIo("cannot close", openName_, err);
  }
  if (jobOpen_) {
    // Cleared, and the job moved out, before printing: if the service refuses, the exception
    // leaves no open job behind to be sent again.
    jobOpen_ = false;
    // The job ends when its text file is closed.
    TPrintJob job = std::move(job_);
    job_ = TPrintJob();
    job.FontName = driverFontName_;
    job.FontSize = driverFontSize_;
    job.Landscape = driverLandscape_;
    job.Paper = DevicePaper();
    DropAfterLastFormFeed(job.Bytes);
    // A job the service refused did not print: that is the channel's error.
    std::string error;
    if (!PrintService().Print(job, error))
      throw rt::Exception("I/O error: cannot print on " + job.Printer + " (" + error + ")");
  }
}

void TYPrinter::WriteOutput(const std::string& bytes) {
  if (file_) {
    // Flushing after each write makes a file error show at the write that caused it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
      RaiseIo("cannot write", openName_, errno);
  } else if (jobOpen_) {
    job_.Bytes += bytes;
  } else {
    // Reached when neither a file nor a job is open, as after a BeginDoc that found no printer.
    throw rt::Exception("I/O error: file not open");
  }
}

void TYPrinter::Write(const std::string& text) {
  if (state_ != 1) return;
  if (line_ >= LinesPerPage) EndPage();
  else if (line_ < 1) NewPage();
  if (mode_ == "1") PortWrite(text);
  else WriteOutput(text);
}

// At the line limit EndPage sets the line to 0, so the next test counts the new page before the
// text goes out. Does nothing while the document is closed.
void TYPrinter::WriteLn(const std::string& text) {
  if (state_ != 1) return;
  if (line_ >= LinesPerPage) EndPage();
  if (line_ <= 0) NewPage();
  if (mode_ == "1") {
    PortWriteLn(text);
  } else {
    // A line starting with these four bytes loses them here; only the port receives them.
    static const std::string kInitPrefix = Bytes({27, 64, 27, 14});
    WriteOutput((rt::StartsWith(text, kInitPrefix) ? text.substr(4) : text) + "\r\n");
  }
  ++line_;
}

void TYPrinter::SendInit() {
  if (mode_ == "1") PortWriteLn(initCode_);
  else SetPaperSize(PaperLength, PaperWidth);
}

// A side given as 0 keeps the device's value, and a known side below 500 is raised to 500. With
// Jiggle on, each change flips the toggle and every second one adds 20 to the length: a kept
// length of 2970 becomes 2990, then 2970 again.
void TYPrinter::SetPaperSize(int length, int width) {
  if (length <= 0 && width <= 0) return;
  g_paperToggle = !g_paperToggle;
  TDevicePaper& d = DevicePaper();
  d.SizeSet = d.LengthSet = d.WidthSet = true;
  d.PaperSize = 256;
  int w = width != 0 ? width : d.PaperWidth;
  // The device's length without the extra the jiggle put on it last time, so
  // that a kept length alternates instead of growing.
  int l = length != 0 ? length : d.PaperLength - (d.Jiggled ? 20 : 0);
  // A side neither the settings nor the device tell stays unknown: no size is
  // made up for it.
  auto raise = [](int v) { return v == 0 ? 0 : (v < 500 ? 500 : v); };
  d.PaperWidth = raise(w);
  d.PaperLength = raise(l);
  d.Jiggled = Jiggle && g_paperToggle && d.PaperLength > 0;
  if (d.Jiggled) d.PaperLength += 20;
}

// The amount travels as one byte after the page-end code, so 100 gives the code and byte 100. An
// amount of 0 or less gives an empty string, and EndPage then sends only its carriage return.
std::string TYPrinter::PageEndFeed() const {
  int n = TinyFormFeed;
  if (n <= 0) return std::string();
  if (n < 256) return pageEndCode_ + static_cast<char>(n);
  std::string s;
  for (int i = 0; i < n / 256; ++i) s += pageEndCode_ + static_cast<char>(255);
  return s + pageEndCode_ + static_cast<char>(n % 256);
}

// Takes the selected printer while it is still listed, then the default if listed, then the first
// name, and "" when there are none.
std::string TYPrinter::CurrentPrinter() const {
  std::vector<std::string> names = PrintService().Printers();
  auto has = [&](const std::string& n) {
    for (const auto& x : names)
      if (x == n) return true;
    return false;
  };
  if (!printer_.empty() && has(printer_)) return printer_;
  std::string def = PrintService().DefaultPrinter();
  if (!def.empty() && has(def)) return def;
  return names.empty() ? std::string() : names.front();
}

int TYPrinter::PrinterIndex() const {
  std::vector<std::string> names = PrintService().Printers();
  std::string current = CurrentPrinter();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == current) return static_cast<int>(i);
  return -1;
}

// Keeps the name rather than the index, so the choice survives a change in the list's order. An
// index out of range clears it.
void TYPrinter::SetPrinterIndex(int index) {
  std::vector<std::string> names = PrintService().Printers();
  printer_ = index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

// The service is asked about a printer's paper only the first time; later changes live in
// devices_. References stay valid when other printers are added, as std::map does not move its
// entries.
TDevicePaper& TYPrinter::DevicePaper() {
  const std::string name = CurrentPrinter();
  auto it = devices_.find(name);
  if (it == devices_.end()) {
    TDevicePaper d;
    if (!name.empty()) {
      TPaperSize current = PrintService().CurrentPaper(name);
      d.PaperLength = current.Length > 0 ? current.Length : 0;
      d.PaperWidth = current.Width > 0 ? current.Width : 0;
    }
    it = devices_.emplace(name, d).first;
  }
  return it->second;
}

// ---- the port

bool CheckPortStatus() {
  constexpr std::uint32_t kWindowMs = 1000;
  constexpr std::uint32_t kPollMs = 10;
  IPortDevice& port = PortDevice();
  const std::uint32_t start = sys::Ticks();
  std::string message;
  for (;;) {
    std::uint8_t st = port.Status();
    // Busy while it acknowledges: read again, but never past the window, so
    // that a printer stuck busy cannot hold the program for good.
    while (!(st & 0x80) && (st & 0x40) && sys::TicksSince(start) <= kWindowMs) {
      sys::Clock().Wait(kPollMs);
      st = port.Status();
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", st);
    // The order matters: 0x38 also satisfies the 0x30 and 0x08 tests, so out of paper must be
    // tested before them.
    if (st & 0x01) message = std::string("打印机超时！（") + hex + "）";
    else if ((st & 0x38) == 0x38) message = std::string("打印机缺纸！（") + hex + "）";
    else if ((st & 0x30) == 0x30) message = std::string("打印机没有联机！（") + hex + "）";
    else if (st & 0x08) message = std::string("打印机没有联机！（") + hex + "）";
    // Still busy after the window: not ready either, and asked about the same way.
    else if (!(st & 0x80) && (st & 0x40)) message = std::string("打印机忙！（") + hex + "）";
    else return true;
    if (sys::TicksSince(start) > kWindowMs) break;
    sys::Clock().Wait(kPollMs);
  }
  if (Application().MessageBox(message + "\r\n" + "继续重试？", "提示", MB_YESNO | MB_ICONQUESTION) == IDNO)
    throw rt::EAbort(message);
  return false;
}

// Blocks until the port is ready; the way out is the EAbort raised when the user answers No.
void PortWriteChar(std::uint8_t byte) {
  while (!CheckPortStatus()) {
  }
  PortDevice().Write(byte);
}

void PortWrite(const std::string& text) {
  // The cast keeps GBK bytes above 127 as 128 to 255 instead of negative values.
  for (char c : text) PortWriteChar(static_cast<std::uint8_t>(c));
}

void PortWriteLn(const std::string& text) { PortWrite(text + "\r\n"); }
