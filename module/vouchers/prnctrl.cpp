/*
 * Locates the voucher configuration file and copies its printer section into the fields of
 * TPrnCtrl, with a default for each missing key.
 */
#include "vouchers/prnctrl.h"

#include "system/files.h"
#include "system/ini.h"

std::string VoucherConfigPath() { return sys::JoinPath(sys::HostFolder(), "Trade\\uservouc.ini"); }

TPrnCtrl::TPrnCtrl() { Read(sys::IniFile(VoucherConfigPath())); }

TPrnCtrl::TPrnCtrl(const sys::IniFile& ini) { Read(ini); }

std::string TPrnCtrl::TypeCode(const std::string& model) {
  if (model == "EPSON") return "3";
  if (model == "OKIBJ") return "2";
  if (model == "OKI") return "1";
  return "0";
}

void TPrnCtrl::Read(const sys::IniFile& ini) {
  const std::string s = "PRINTER";
  HighSpeed = ini.ReadBool(s, "highspeed", true);
  InitPrint = ini.ReadBool(s, "INITPRINT", true);
  // The default applies before the mapping: a missing PRINTTYPE reads as "EPSON" and gives "3",
  // while an unknown model such as "epson" gives "0".
  PrinterType = TypeCode(ini.ReadString(s, "PRINTTYPE", "EPSON"));
  PrintMode = ini.ReadString(s, "PRINTMODE", "2");
  PageLength = ini.ReadInteger(s, "PAGELENGTH", 0);
  PageWidth = ini.ReadInteger(s, "PAGEWIDTH", 0);
  TinyFormFeed = ini.ReadInteger(s, "TINYFORMFEED", 0);
  FontSize = ini.ReadInteger(s, "FONTSIZE", 0);
  FontName = ini.ReadString(s, "FONTNAME", "");
  Jiggle = ini.ReadBool(s, "JIGGLE", true);
}
