// The command line of zel2009.
#include "shell/zel2009.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/directories.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "shell/shell_state.h"

namespace zel::shell {

namespace {

// This text is printed on stdout for --help and on stderr after an unknown option.
constexpr const char* kUsage =
    "Usage: zel2009 [TERMINAL]\n"
    "       zel2009 --init DIR\n"
    "       zel2009 --help | --version\n"
    "\n"
    "Starts the rural-activity workbook in the current directory (the program\n"
    "directory, unless DDO2009 names another one).\n"
    "\n"
    "  TERMINAL     this workstation's number, 0 to 99 (the environment\n"
    "               variable TERMINAL wins over it); without one, \"00\", or a\n"
    "               question on a network drive\n"
    "  --init DIR   makes DIR a program directory holding the delivered\n"
    "               reference tables (CODABENS, TABPAIS, STATUS), creating DIR\n"
    "               when missing and keeping tables that exist; the data come\n"
    "               from ZEL_DATA_DIR or the source tree's data folder\n"
    "  --help       this text\n"
    "  --version    the version\n";

// Lines of the program (CP850) on standard error, in UTF-8.
void printLines(const std::vector<std::string>& lines) {
  // The first line carries the "zel2009: " prefix and later lines are indented two spaces, so a
  // problem of several lines reads as one message.
  for (size_t i = 0; i < lines.size(); ++i)
    std::fprintf(stderr, "%s%s\n", i ? "  " : "zel2009: ", cp850ToUtf8(lines[i]).c_str());
}

// The DOS form of a program directory made with --init must fit the
// directory fields for the program to start there; a warning when not.
void warnIfTooLong(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(dir, ec);
  // When absolute() fails, the directory is checked as it was given rather than in its absolute
  // form.
  const data::DirectoryForm form = data::directoryForm(utf8ToCp850(ec ? dir : abs.string()));
  if (!form.fits()) printLines(form.problem);
}

}  // namespace

int MAIN(const std::vector<std::string>& args) {
  // With no arguments first is empty, which passes every option test and reaches the terminal
  // branch as an empty argument.
  const std::string first = args.empty() ? "" : args[0];
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--version") {
    // A default ShellState is built only to read the version it starts with.
    std::printf("zel2009 %s\n", ShellState{}.VERSAO.c_str());
    return 0;
  }
  if (first == "--init") {
    if (args.size() != 2 || args[1].empty()) {
      std::fputs("zel2009: --init needs one directory\n", stderr);
      return 2;
    }
    std::string log;
    // The log is printed whether or not the directory was made; exit status 1 on failure, 0 on
    // success.
    bool ok = initProgramDirectory(args[1], deliveredDataDir(), &log);
    std::fputs(log.c_str(), stderr);
    if (ok) warnIfTooLong(args[1]);
    return ok ? 0 : 1;
  }
  // A dash followed by a digit, such as "-5", is not an option: it goes on as a terminal number
  // and is refused there as outside 0 to 99. A lone "-" also goes on.
  if (first.size() > 1 && first[0] == '-' && (first[1] < '0' || first[1] > '9')) {
    std::fprintf(stderr, "zel2009: unknown option %s\n%s", first.c_str(), kUsage);
    return 2;
  }
  // Usage errors, including a bad terminal number, exit with 2 before anything is opened.
  const std::string terminal = terminalArgumentWithEnvironment(first);
  if (!terminalFromArgument(terminal)) {
    std::fprintf(stderr, "zel2009: terminal number %s does not fit two digits (0 to 99)\n",
                 terminal.c_str());
    return 2;
  }
  // A program directory that cannot be stored ends the start before the
  // terminal is taken over.
  const char* dirdef = std::getenv("DDO2009");
  // An unset DDO2009 is passed as an empty name.
  data::ProgramDirectory program = data::findProgramDirectory(utf8ToCp850(dirdef ? dirdef : ""));
  if (!program.problem.empty()) {
    printLines(program.problem);
    return 2;
  }
  // This runs after the directory check, so directory problems are reported even without a
  // terminal.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("zel2009: needs a terminal\n", stderr);
    return 1;
  }
  std::string error;
  auto backend = makeNcursesBackend(&error);
  if (!backend) {
    std::fprintf(stderr, "zel2009: %s\n", error.c_str());
    return 1;
  }
  setConsole(std::make_unique<Console>(std::move(backend)));
  int status = runProgram(terminal);
  // stopReason is printed only after the console has been released, so the lines land on the
  // ordinary terminal.
  setConsole(nullptr);  // gives the terminal back
  printLines(shellState().stopReason);
  return status;
}

}  // namespace zel::shell
