#pragma once
// The system's own print service and printer port behind IPrintService and
// IPortDevice (yprinter.h).
//
// Print service: the CUPS command-line clients. "lpstat -e" lists the printers,
// "lpstat -d" names the default; a job is written to a file of the system's
// temporary folder (TMPDIR) as UTF-8 text (the print system's text format) and
// handed to "lp" with the printer, the title, the orientation, a user-defined
// paper size (to the tenth of a millimetre) and the text filter's characters
// and lines per inch for the font size as options; a job lp refuses is refused
// with what lp said. A printer's current paper is its default media
// ("lpoptions"). The programs are started directly with their arguments, never
// through a shell. Without the clients the system knows no printer. The text
// filter draws Chinese with the AR PL UMing font (Debian's fonts-arphic-uming):
// without it every Chinese character prints as an empty box.
//
// Printer port: the first parallel port, /dev/lp0; its status register is
// given in the form of the machine's printer service (see IPortDevice). A port
// that cannot be opened reports an I/O error (status 08).
#include "vouchers/yprinter.h"

IPrintService& SystemPrintService();

// The size of a media name of the print system ("A4", "iso_a4_210x297mm",
// "Custom.210x140mm", "w595h842"); false when it tells none.
bool MediaNameSize(const std::string& name, TPaperSize& size);
IPortDevice& SystemPortDevice();

// Runs a program found on PATH with its arguments (no shell) and the C locale;
// its standard output goes to `out` and its standard error to `err` (each
// dropped when null). Returns the exit status, -1 when it could not be run.
int RunProgram(const std::vector<std::string>& argv, std::string* out, std::string* err = nullptr);
