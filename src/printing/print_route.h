// Where a print run goes, decided before it starts from the terminal's
// printer settings: the helper's file, a text file in the work directory,
// the system's printer, or a parallel or serial port.
#pragma once

#include <string>

#include "platform/sys/status.h"

namespace zel::printing {

// The printer settings a route is chosen from (the terminal's CONFIMP row).
struct PrinterSettings {
  std::string NOMEIMP;   // model; "NAO DOS" prints through the helper
  std::string LOCIMPR;   // "L" local, "R" the system's printer
  int NROLPT = 0;        // parallel port 1..9, 0 none
  int NROCOM = 0;        // serial port 1..4, 0 none
  std::string SAIDAPR;   // print file name without extension
  std::string NOMEREDE;  // the system's printer
  std::string LOCTRAB;   // work directory (DOS form, with the final backslash)
};

enum class RouteKind {
  kHelperFile,     // LOCTRAB + NAO-DOS.TXT, handed to the helper afterwards
  kFile,           // LOCTRAB + SAIDAPR.TXT or RELATOR.TXT
  kSystemPrinter,  // one raw job through lp when the run is finished
  kParallel,       // LPTn
  kSerial,         // COMn
};

struct Route {
  RouteKind kind = RouteKind::kFile;
  // DOS path of the file, the printer's name, or "LPT1" / "COM2".
  std::string target;
  int port = 0;
};

bool isHelperModel(const std::string& NOMEIMP);

// The first rule that applies. Refused: a print file name with a path or
// control bytes in it (the name must stay inside the work directory).
Result<Route> chooseRoute(const PrinterSettings& s);

// Host device of a port: ZEL_LPTn / ZEL_COMn, else /dev/usb/lp{n-1} when
// it exists, /dev/lp{n-1}, and /dev/ttyS{n-1}.
std::string portDevice(RouteKind kind, int port);

}  // namespace zel::printing
