/*
 * Gets the print file ready for the helper program and runs it. prepareHelperFile checks the file
 * in place, helperArguments builds the command line from the file's host path and two yes/no
 * choices, and runHelper starts the program on the terminal and waits for it. The print command
 * calls them in that order, once the output is finished.
 */
#include "printing/helper_handover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/cp850.h"
#include "platform/sys/process.h"

namespace zel::printing {

Status prepareHelperFile(const std::string& hostPath) {
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Status::NotFound(hostPath + ": " + std::strerror(errno));
  struct stat st {};
  Status s;
  if (::fstat(fd, &st) != 0) s = Status::IOError(hostPath + ": " + std::strerror(errno));
  else if (st.st_size == 0) s = Status::NotFound(hostPath);
  else if (st.st_size >= 2) {
    char c = 0;
    // The byte before the last one: for a 100-byte file, offset 98.
    off_t at = st.st_size - 2;
    if (::pread(fd, &c, 1, at) != 1) s = Status::IOError(hostPath + ": " + std::strerror(errno));
    else if (c == '\f' && (::pwrite(fd, " ", 1, at) != 1 || ::fsync(fd) != 0))
      s = Status::IOError(hostPath + ": " + std::strerror(errno));
  }
  ::close(fd);
  return s;
}

std::vector<std::string> helperArguments(const std::string& hostPath, bool showFirst,
                                         bool choosePrinter) {
  std::vector<std::string> args{"vadovoro", hostPath, "80"};
  if (showFirst && choosePrinter) args.push_back("pre/sel");
  else if (showFirst) args.push_back("pre");
  else if (choosePrinter) args.push_back("sel");
  return args;
}

Status runHelper(const std::vector<std::string>& args) {
  ProcessOptions o;
  o.captureOutput = false;
  o.interactive = true;
  o.cLocale = false;
  auto r = runProcess(args, o);
  // An empty result means the process could not be started at all, as opposed to ending with an
  // error code.
  if (!r) return Status::NotFound(std::string("vadovoro não encontrado"_cp));
  if (r->exitCode != 0)
    return Status::IOError("vadovoro: " + std::string("terminou com o código "_cp) +
                           std::to_string(r->exitCode));
  return Status::OK();
}

}  // namespace zel::printing
