// External programs, started without a shell: each argument reaches the
// program as it stands, whatever blanks or "$(...)" it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct ProcessOptions {
  // Bytes fed to the program's standard input (closed after them); none:
  // standard input is /dev/null.
  std::optional<std::string> input;
  // Capture standard output; otherwise it goes where the program's goes.
  bool captureOutput = true;
  // Keep standard error (a pager or a printer list speaks there); otherwise
  // it is dropped.
  bool keepErrors = false;
  // Run in the C locale, so that answers read the same everywhere.
  bool cLocale = true;
  // Hand the terminal to the program (standard input and output inherited).
  bool interactive = false;
};

struct ProcessOutput {
  int exitCode = -1;  // -1: ended by a signal
  std::string text;   // standard output when captured
};

// Runs args[0], found on PATH, and waits for it. nullopt when it could not
// be started (missing, not executable).
std::optional<ProcessOutput> runProcess(const std::vector<std::string>& args,
                                        const ProcessOptions& options = {});

}  // namespace zel
