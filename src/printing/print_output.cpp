#include "printing/print_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/cp850.h"
#include "platform/sys/dos_path.h"
#include "platform/sys/process.h"

namespace zel::printing {
namespace {

std::string errnoText(int e) { return std::strerror(e); }

// A file or device written as the run goes on.
class FdOutput : public PrintOutput {
 public:
  FdOutput(int fd, std::string path, bool isFile) : fd_(fd), path_(std::move(path)), isFile_(isFile) {}
  ~FdOutput() override { close(); }

  Status write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return Status::IOError(path_ + ": " + errnoText(errno));
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return Status::OK();
  }
  // A file stays open, and locked, until the output is destroyed: the
  // hand-over to the helper happens in between.
  Status finish() override {
    if (isFile_) {
      if (::fsync(fd_) != 0) return Status::IOError(path_ + ": " + errnoText(errno));
      return Status::OK();
    }
    if (!close()) return Status::IOError(path_ + ": " + errnoText(errno));
    return Status::OK();
  }
  void abandon() override { close(); }
  std::string hostPath() const override { return isFile_ ? path_ : std::string(); }

 private:
  bool close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }
  int fd_;
  std::string path_;
  bool isFile_;
};

// The system's printer: the run is held and sent as one raw job at the end.
class SpoolOutput : public PrintOutput {
 public:
  explicit SpoolOutput(std::string printer) : printer_(std::move(printer)) {}
  Status write(std::string_view bytes) override {
    job_ += bytes;
    return Status::OK();
  }
  Status finish() override {
    if (job_.empty()) return Status::OK();
    std::vector<std::string> args{"lp", "-s", "-o", "raw"};
    if (!printer_.empty()) {
      args.push_back("-d");
      args.push_back(printer_);
    }
    ProcessOptions o;
    o.input = std::move(job_);
    job_.clear();
    auto r = runProcess(args, o);
    if (!r) return Status::IOError(std::string("lp: não pôde ser executado"_cp));
    if (r->exitCode != 0)
      return Status::IOError("lp: " + std::string("terminou com o código "_cp) +
                             std::to_string(r->exitCode));
    return Status::OK();
  }
  void abandon() override { job_.clear(); }

 private:
  std::string printer_;
  std::string job_;
};

// Locks the whole file for this open file description (so two runs in one
// process exclude each other too), then empties it.
Result<std::unique_ptr<PrintOutput>> openPrintFile(const std::string& dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return host.status();
  int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::IOError(dosPath + ": " + errnoText(errno));
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    int e = errno;
    ::close(fd);
    if (e == EAGAIN || e == EACCES)
      return Status::Locked(dosPath + std::string(" em uso por outro terminal"_cp));
    return Status::IOError(dosPath + ": " + errnoText(e));
  }
  if (::ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    return Status::IOError(dosPath + ": " + errnoText(e));
  }
  return std::unique_ptr<PrintOutput>(new FdOutput(fd, *host, true));
}

// A port: a device, a FIFO or a file standing in for it. Opening does not
// wait for a FIFO's reader: none means the printer is not there.
Result<std::unique_ptr<PrintOutput>> openDevice(const Route& route) {
  std::string path = portDevice(route.kind, route.port);
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Status::IOError(route.target + " (" + path + "): " + errnoText(errno));
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    return Status::IOError(path + ": " + errnoText(e));
  }
  return std::unique_ptr<PrintOutput>(new FdOutput(fd, path, false));
}

}  // namespace

Result<std::unique_ptr<PrintOutput>> openOutput(const Route& route) {
  switch (route.kind) {
    case RouteKind::kHelperFile:
    case RouteKind::kFile: return openPrintFile(route.target);
    case RouteKind::kSystemPrinter:
      return std::unique_ptr<PrintOutput>(new SpoolOutput(route.target));
    case RouteKind::kParallel:
    case RouteKind::kSerial: return openDevice(route);
  }
  return Status::InvalidArgument("route");
}

}  // namespace zel::printing
