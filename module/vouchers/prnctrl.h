#pragma once
// TPrnCtrl: the printer settings of section "PRINTER" of the voucher
// configuration file "Trade\uservouc.ini" under the host folder, read once when
// the object is made.
#include <string>

namespace sys {
class IniFile;
}

// The voucher configuration file: "Trade\uservouc.ini" under the host folder.
std::string VoucherConfigPath();

class TPrnCtrl {
 public:
  // Reads the settings of the voucher configuration file.
  TPrnCtrl();
  explicit TPrnCtrl(const sys::IniFile& ini);

  // The printer type code of a model name (exact, case-sensitive): "EPSON" "3",
  // "OKIBJ" "2", "OKI" "1", anything else "0".
  static std::string TypeCode(const std::string& model);

  bool HighSpeed = true;        // "highspeed"
  bool InitPrint = true;        // "INITPRINT"
  std::string PrinterType;      // the type code of "PRINTTYPE" (default "EPSON")
  std::string PrintMode = "2";  // "PRINTMODE": "0" printer driver, "1" port, "2" text file
  int PageLength = 0;           // "PAGELENGTH", tenths of a millimetre
  int PageWidth = 0;            // "PAGEWIDTH", tenths of a millimetre
  int TinyFormFeed = 0;         // "TINYFORMFEED": page-end feed on the port
  int FontSize = 0;             // "FONTSIZE"
  std::string FontName;         // "FONTNAME"
  bool Jiggle = true;           // "JIGGLE"

 private:
  void Read(const sys::IniFile& ini);
};
