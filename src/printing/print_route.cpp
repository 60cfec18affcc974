/*
 * Turns a terminal's printer settings into a Route and a port number into a host device.
 * chooseRoute checks its rules in a fixed order: the helper model beats any port, a file is used
 * only when no port is set, and "R" in LOCIMPR picks the system's printer over the ports.
 */
#include "printing/print_route.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::printing {
namespace {

// Refuses separators, "..", drive colons and control bytes, so the name joined to LOCTRAB stays
// one file in the work directory; an empty name passes and later becomes RELATOR.
bool safeFileName(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find(':') != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool isHelperModel(const std::string& NOMEIMP) { return trim(NOMEIMP) == "NAO DOS"; }

Result<Route> chooseRoute(const PrinterSettings& s) {
  Route r;
  if (isHelperModel(s.NOMEIMP)) {
    r.kind = RouteKind::kHelperFile;
    r.target = s.LOCTRAB + "NAO-DOS.TXT";
    return r;
  }
  // A zero or negative number counts as no port.
  if (s.NROLPT <= 0 && s.NROCOM <= 0) {
    std::string name(trim(s.SAIDAPR));
    if (!safeFileName(name))
      return Status::InvalidArgument(std::string("Nome de arquivo inválido: "_cp) + name);
    r.kind = RouteKind::kFile;
    r.target = s.LOCTRAB + (name.empty() ? std::string("RELATOR") : name) + ".TXT";
    return r;
  }
  if (trim(s.LOCIMPR) == "R") {
    r.kind = RouteKind::kSystemPrinter;
    r.target = std::string(trim(s.NOMEREDE));
    return r;
  }
  if (s.NROLPT > 0) {
    r.kind = RouteKind::kParallel;
    r.port = s.NROLPT;
    r.target = "LPT" + std::to_string(s.NROLPT);
  } else {
    r.kind = RouteKind::kSerial;
    r.port = s.NROCOM;
    r.target = "COM" + std::to_string(s.NROCOM);
  }
  return r;
}

std::string portDevice(RouteKind kind, int port) {
  bool parallel = kind == RouteKind::kParallel;
  std::string var = std::string(parallel ? "ZEL_LPT" : "ZEL_COM") + std::to_string(port);
  if (const char* v = std::getenv(var.c_str()); v && *v) return v;
  // Port n maps to device index n-1, e.g. port 2 with ZEL_LPT2 unset gives /dev/usb/lp1 when it
  // exists, else /dev/lp1.
  std::string n = std::to_string(port - 1);
  if (!parallel) return "/dev/ttyS" + n;
  std::string usb = "/dev/usb/lp" + n;
  return exists(usb) ? usb : "/dev/lp" + n;
}

}  // namespace zel::printing
