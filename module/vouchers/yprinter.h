#pragma once
// TYPrinter: the text printer. It prints text lines, given as GBK bytes, over
// one of three channels:
//   "0" the system's printer driver: the text becomes a print job of the
//       current printer (IPrintService), whose pages end at form feeds;
//   "1" the printer port, written byte by byte with its status checked before
//       every byte (IPortDevice), with the printer model's control codes;
//   "2" a text file whose name the operator types.
// One instance serves the module (YPrinter()).
//
// The port channel is only offered outside the "NT family" of systems, as
// the programs this module works beside expect: the environment variable
// RIMO_OS_FAMILY decides. "9X" offers the port channel; anything else, or no
// value, is the NT family, where callers refuse the port channel (IsNtFamily).
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A paper size in tenths of a millimetre; 0 for a side that is not known.
struct TPaperSize {
  int Length = 0;
  int Width = 0;
};

// The paper settings of a printer's device, in tenths of a millimetre; a
// length or width of 0 is not known (the job then says nothing of its paper).
struct TDevicePaper {
  int PaperSize = 0;  // 256: user-defined
  int PaperLength = 0;
  int PaperWidth = 0;
  // The fields marked as set by the last change.
  bool SizeSet = false, LengthSet = false, WidthSet = false;
  // The length holds the jiggle's extra 20 (see TYPrinter::SetPaperSize).
  bool Jiggled = false;
};

// A print job of the driver channel.
struct TPrintJob {
  std::string Printer;  // the printer's name
  std::string Title;
  std::string Bytes;  // what was written, GBK
  std::string FontName;
  int FontSize = 0;  // points; 0 leaves the service's own size
  bool Landscape = false;
  TDevicePaper Paper;
};

// The system's print service.
class IPrintService {
 public:
  virtual ~IPrintService();
  // The installed printers' names, and the default one ("" when none).
  virtual std::vector<std::string> Printers() = 0;
  virtual std::string DefaultPrinter() = 0;
  // The printer's current paper (its default media); 0 for a side the
  // service cannot tell, as a service that knows nothing of paper says.
  virtual TPaperSize CurrentPaper(const std::string& printer);
  // Hands a job to the printer; false with a reason when it was refused
  // (the document that ends the job raises it as an I/O error).
  virtual bool Print(const TPrintJob& job, std::string& error) = 0;
};

// The printer port.
class IPortDevice {
 public:
  virtual ~IPortDevice();
  // The port's status byte as the machine's printer service reports it: bit 0
  // time-out, 3 I/O error, 4 selected, 5 out of paper, 6 acknowledge, 7 not busy.
  virtual std::uint8_t Status() = 0;
  virtual void Write(std::uint8_t byte) = 0;
};

// The service and the port in use (the system's own unless one was installed);
// nullptr puts the system's back. The caller keeps ownership.
IPrintService& PrintService();
void SetPrintService(IPrintService* service);
IPortDevice& PortDevice();
void SetPortDevice(IPortDevice* device);

// True on the NT family of systems (see above): the port channel is refused.
bool IsNtFamily();

class TYPrinter {
 public:
  TYPrinter();
  ~TYPrinter();
  TYPrinter(const TYPrinter&) = delete;
  TYPrinter& operator=(const TYPrinter&) = delete;

  // These end an open document first, then store the value.
  void SetPrintMode(const std::string& mode);
  void SetHighSpeed(bool on);
  void SetInitPrint(bool on);
  void SetFileName(const std::string& name);
  // Landscape when true; on the driver channel the driver's orientation too.
  void SetOrientation(bool landscape);
  // Stored and applied to the driver's font at once.
  void SetFontName(const std::string& name);
  void SetFontSize(int size);
  // Stores a changed code and derives the port's control codes.
  void SetPrinterType(const std::string& code);
  // Marks the document open (1) or closed (0) without closing anything.
  void SetState(int state) { state_ = state; }

  void BeginDoc();
  void NewPage() { ++page_; }
  void EndPage();
  // Closes the document. On the driver channel this hands the job to the
  // print service and raises an I/O error when the service refuses it (so
  // does anything that ends an open document: BeginDoc and the setters).
  void EndDoc();
  // GBK bytes, written as they are.
  void Write(const std::string& text);
  void WriteLn(const std::string& text);

  void SendInit();
  // Changes the current printer's paper when a size is above 0.
  void SetPaperSize(int length, int width);
  // The page-end code followed by the feed amount (TinyFormFeed).
  std::string PageEndFeed() const;

  const std::string& PrintMode() const { return mode_; }
  const std::string& PrinterType() const { return typeCode_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& InitCode() const { return initCode_; }
  const std::string& PageEndCode() const { return pageEndCode_; }
  const std::string& FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  bool HighSpeed() const { return highSpeed_; }
  bool InitPrint() const { return initPrint_; }
  bool Landscape() const { return landscape_; }
  int State() const { return state_; }
  int CurrentLine() const { return line_; }
  int Page() const { return page_; }

  int LinesPerPage = 40;
  int PaperLength = 0;  // tenths of a millimetre
  int PaperWidth = 0;
  int TinyFormFeed = 0;
  bool Jiggle = false;

  // The printer the driver channel prints on: its index among the service's
  // printers (-1 when there is none); selecting -1 selects the default printer.
  int PrinterIndex() const;
  void SetPrinterIndex(int index);
  std::string CurrentPrinter() const;
  // The current printer's device paper settings, first taken from the print
  // service's current paper of that printer.
  TDevicePaper& DevicePaper();
  // The driver's own orientation and font, as the next job gets them.
  bool DriverLandscape() const { return driverLandscape_; }
  const std::string& DriverFontName() const { return driverFontName_; }
  int DriverFontSize() const { return driverFontSize_; }

 private:
  void DeriveCodes();
  void AskFileName();
  void CloseOutput(bool raise);
  void WriteOutput(const std::string& bytes);

  std::string mode_;
  std::string typeCode_ = "0";
  std::string fileName_;
  std::string initCode_, pageEndCode_;
  std::string fontName_;
  int fontSize_ = 0;
  bool highSpeed_ = false;
  bool initPrint_ = true;
  bool landscape_ = false;
  int state_ = 0;
  int line_ = 0;
  int page_ = 0;

  // The output text file: a file of channel "2" or the job of channel "0".
  std::FILE* file_ = nullptr;
  std::string openName_;
  bool jobOpen_ = false;
  TPrintJob job_;

  std::string printer_;  // the selected printer; "" the default
  std::map<std::string, TDevicePaper> devices_;
  bool driverLandscape_ = false;
  std::string driverFontName_;
  int driverFontSize_ = 0;
};

// The module's text printer, made on first use.
TYPrinter& YPrinter();
// Frees it (ending an open document); the next YPrinter() makes a new one.
void FreeYPrinter();

// The port: CheckPortStatus waits up to a second for the port to be ready (a
// port still busy then is not) and then asks whether to go on trying (No
// raises rt::EAbort with the status message); PortWriteChar sends a byte once
// the port is ready.
bool CheckPortStatus();
void PortWriteChar(std::uint8_t byte);
void PortWrite(const std::string& text);
void PortWriteLn(const std::string& text);
