/*
 * Small system queries used by the rest of the program. Current directory, network-drive,
 * existence and directory-creation checks go straight to the dos path helpers. Printer readiness
 * runs lpstat and reads its text output. ESPCIF checks a drive specification and alerts the user
 * when it lacks the colon.
 */
#include "helpers/system_helpers.h"

#include <sstream>
#include <vector>

#include "helpers/hooks.h"
#include "platform/sys/cp850.h"
#include "platform/sys/dos_path.h"
#include "platform/sys/process.h"

namespace zel {
namespace {

// Programs are asked in the C locale, so that their answers read the same
// everywhere; their standard error is dropped.
std::optional<ProcessOutput> runProgram(const std::vector<std::string>& args) {
  return runProcess(args);
}

// A trailing '\r' is also stripped, so lines ending in CRLF still compare equal.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::string GETDIR() { return dos::currentDirectory(); }

bool TA_NA_REDE() { return dos::isNetworkDrive(GETDIR()); }

bool LF_ISFILE(std::string_view path, bool isDirectory) {
  return isDirectory ? dos::directoryExists(path) : dos::fileExists(path);
}

bool CRIADIR(std::string_view path) { return dos::createDirectory(path); }

std::optional<std::string> systemDefaultPrinter() {
  auto out = runProgram({"lpstat", "-d"});
  if (!out || out->exitCode != 0) return std::nullopt;
  std::istringstream lines(out->text);
  std::string line;
  const std::string_view kLead = "system default destination:";
  // The first line with the lead and a non-empty name after it wins. With no such line the result
  // is nullopt.
  while (std::getline(lines, line)) {
    std::string_view l = trim(line);
    if (!l.starts_with(kLead)) continue;
    std::string_view name = trim(l.substr(kLead.size()));
    if (!name.empty()) return std::string(name);
  }
  return std::nullopt;
}

bool printerReady(std::string_view printer) {
  if (printer.empty()) return false;
  std::string name(printer);
  auto out = runProgram({"lpstat", "-p", name});
  if (!out || out->exitCode != 0) return false;
  std::istringstream lines(out->text);
  std::string line;
  // The trailing space keeps a printer named "lp" from matching a line about "lp2".
  const std::string lead = "printer " + name + " ";
  while (std::getline(lines, line)) {
    if (!line.starts_with(lead)) continue;
    std::string_view rest = std::string_view(line).substr(lead.size());
    // The first matching line decides. "disabled" anywhere in it means not ready; otherwise only
    // idle or printing counts as ready.
    if (rest.find("disabled") != std::string_view::npos) return false;
    return rest.starts_with("is idle") || rest.starts_with("now printing");
  }
  return false;
}

bool LPT_OK(int port, std::string_view printer) {
  // The port is only range-checked. An empty printer name falls back to the system default.
  if (port < 1 || port > 9) return false;
  if (!printer.empty()) return printerReady(printer);
  auto name = systemDefaultPrinter();
  return name && printerReady(*name);
}

std::string espcifMessage() { return std::string("Especifique o drive com ':' após a letra"_cp); }

bool espcifAccepts(std::string_view text) {
  std::string_view t = trim(text);
  // Only the second character is checked, after trimming. "  C:\X" and "A:" pass, while "C" fails.
  return t.size() >= 2 && t[1] == ':';
}

bool ESPCIF(std::string_view text) {
  if (espcifAccepts(text)) return true;
  helperAlert(espcifMessage());
  return false;
}

}  // namespace zel
