/*
 * Implements the engine's Env and File on POSIX descriptors, mapping errno to Status kinds through
 * errnoStatus. PosixEnv::open turns OpenOptions into open(2) flags and gives each PosixFile a copy
 * of the env's network test. PosixFile does positioned reads and writes that loop over short
 * transfers and EINTR, byte-range locks as open-file-description locks, and a whole-file flock
 * open mark that is skipped where the network test says the descriptor is on a network file
 * system. posixEnv gives one process-wide env using isOnNetworkFileSystem; makePosixEnv takes a
 * caller's own test, and renameDurably and readExact work over any Env or File.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/db/env.h"
#include "platform/sys/file_system.h"

namespace zel::db {

namespace {

std::string describe(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// Only ENOENT, EEXIST and EROFS get their own kinds; every other errno, EACCES included, becomes
// IOError, so callers testing isNotFound see only a missing path.
Status errnoStatus(const std::string& what, int err) {
  switch (err) {
    case ENOENT: return Status::NotFound(describe(what, err));
    case EEXIST: return Status::Exists(describe(what, err));
    case EROFS: return Status::ReadOnly(describe(what, err));
    default: return Status::IOError(describe(what, err));
  }
}

using NetworkTest = std::function<bool(int fd)>;

class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path, NetworkTest onNetwork)
      : fd_(fd), path_(std::move(path)), onNetwork_(std::move(onNetwork)) {}
  ~PosixFile() override { ::close(fd_); }

  // A short count with an OK status means the file ended: reading 100 bytes at offset 950 of a
  // 1000-byte file gives got = 50. On an error, got holds what was read before it.
  Status read(uint64_t off, size_t n, char* buf, size_t* got) override {
    size_t done = 0;
    while (done < n) {
      ssize_t r = ::pread(fd_, buf + done, n - done, static_cast<off_t>(off + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return errnoStatus("reading " + path_, errno);
      }
      // pread returns 0 only at end of file, which stops the loop without an error.
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return Status::OK();
  }

  Status write(uint64_t off, std::string_view data) override {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t w = ::pwrite(fd_, data.data() + done, data.size() - done,
                           static_cast<off_t>(off + done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errnoStatus("writing " + path_, errno);
      }
      done += static_cast<size_t>(w);
    }
    return Status::OK();
  }

  Result<uint64_t> size() override {
    struct stat st{};
    if (::fstat(fd_, &st) != 0) return errnoStatus("stat " + path_, errno);
    return static_cast<uint64_t>(st.st_size);
  }

  Status truncate(uint64_t len) override {
    while (::ftruncate(fd_, static_cast<off_t>(len)) != 0) {
      if (errno != EINTR) return errnoStatus("truncating " + path_, errno);
    }
    return Status::OK();
  }

  Status sync() override {
    if (::fsync(fd_) != 0) return errnoStatus("syncing " + path_, errno);
    return Status::OK();
  }

  Status lock(uint64_t off, uint64_t len, LockKind kind) override {
    return setLock(off, len, kind == LockKind::kShared ? F_RDLCK : F_WRLCK);
  }

  Status unlock(uint64_t off, uint64_t len) override { return setLock(off, len, F_UNLCK); }

  // F_OFD_GETLK reports only a lock held through another open file description, so this handle's
  // own locks read as free; l_type comes back F_UNLCK when nothing conflicts.
  Result<bool> isLockedByOther(uint64_t off, uint64_t len, LockKind kind) override {
    struct flock fl{};
    fl.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(off);
    fl.l_len = static_cast<off_t>(len);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return errnoStatus("testing a lock on " + path_, errno);
    return fl.l_type != F_UNLCK;
  }

  // The mark is flock, as the other programs take it, but only on local file
  // systems: on NFS Linux turns flock into a byte-range lock over the whole
  // file, which would refuse every record lock of another workstation (and
  // be refused by them), and SMB/CIFS maps it to whole-file locks on the
  // server. There the engine's own open-mode range alone tells who has the
  // file open, and other programs' opens go unseen.
  Status markOpen(LockKind kind) override {
    // One mark per handle; on a network file system marked_ is set though no flock is taken, so
    // the mark can still be given only once.
    if (marked_) return Status::InvalidArgument(path_ + " is already marked open");
    if (!onNetwork_(fd_)) ZEL_RETURN_IF_ERROR(setMark(kind));
    marked_ = true;
    return Status::OK();
  }

  Result<bool> isMarkedOpenByOther(LockKind kind) override {
    // A flock through this descriptor while it holds a mark would convert that mark rather than
    // test for another's.
    if (marked_) return Status::InvalidArgument(path_ + " holds an open mark of its own");
    if (onNetwork_(fd_)) return false;
    Status s = setMark(kind);
    if (s.isLocked()) return true;
    ZEL_RETURN_IF_ERROR(s);
    (void)::flock(fd_, LOCK_UN);
    return false;
  }

 private:
  Status setMark(LockKind kind) {
    // LOCK_NB makes a held mark fail at once with EWOULDBLOCK, which becomes Locked, instead of
    // waiting.
    int op = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(fd_, op) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return Status::Locked(path_ + " is open elsewhere");
      return errnoStatus("marking " + path_ + " open", errno);
    }
    return Status::OK();
  }

  // A length of 0 reaches to the end of the file and beyond, as fcntl defines it.
  Status setLock(uint64_t off, uint64_t len, short type) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(off);
    fl.l_len = static_cast<off_t>(len);
    fl.l_pid = 0;  // required for open-file-description locks
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      if (errno == EINTR) continue;
      // A conflicting lock is reported as either EAGAIN or EACCES; both become Locked so callers
      // need only isLocked.
      if (errno == EAGAIN || errno == EACCES) return Status::Locked(path_ + " is locked");
      return errnoStatus("locking " + path_, errno);
    }
    return Status::OK();
  }

  int fd_;
  std::string path_;
  NetworkTest onNetwork_;  // a copy: a file may outlive its env
  bool marked_ = false;
};

class PosixEnv : public Env {
 public:
  explicit PosixEnv(NetworkTest onNetwork) : onNetwork_(std::move(onNetwork)) {}

  Result<std::unique_ptr<File>> open(const std::string& path, const OpenOptions& o) override {
    // O_CLOEXEC keeps a spawned program from inheriting the open description, and with it the
    // locks.
    int flags = O_CLOEXEC | (o.readOnly ? O_RDONLY : O_RDWR);
    if (o.create || o.mustNotExist) flags |= O_CREAT;
    if (o.mustNotExist) flags |= O_EXCL;
    // mustNotExist implies creation; truncation is dropped for read-only opens.
    if (o.truncate && !o.readOnly) flags |= O_TRUNC;
    int fd;
    do {
      // Mode 0666 is further narrowed by the process umask.
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errnoStatus("opening " + path, errno);
    return std::unique_ptr<File>(new PosixFile(fd, path, onNetwork_));
  }

  // Any stat failure, a permission error included, reads as absent.
  bool exists(const std::string& path) override {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
  }

  bool isDirectory(const std::string& path) override {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  Status remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return errnoStatus("removing " + path, errno);
    return Status::OK();
  }

  Status rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return errnoStatus("renaming " + from + " to " + to, errno);
    return Status::OK();
  }

  Status createDirectory(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) != 0) return errnoStatus("creating " + path, errno);
    return Status::OK();
  }

  Result<std::vector<std::string>> list(const std::string& dir) override {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errnoStatus("listing " + dir, errno);
    std::vector<std::string> names;
    // readdir gives names in no set order, and "." and ".." are dropped; a readdir error ends the
    // list like its end.
    while (struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    return names;
  }

  Status syncDirectory(const std::string& dir) override {
    int fd;
    do {
      // An empty name means the current directory.
      fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errnoStatus("opening directory " + dir, errno);
    int rc;
    do {
      rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // errno is saved before close, which may overwrite it.
    const int err = errno;
    ::close(fd);
    // Some network file systems cannot sync a directory; their server
    // orders the rename itself.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) return errnoStatus("syncing directory " + dir, err);
    return Status::OK();
  }

 private:
  NetworkTest onNetwork_;
};

}  // namespace

Env& posixEnv() {
  // A function-local static: built on the first call, kept until the process exits.
  static PosixEnv env([](int fd) { return isOnNetworkFileSystem(fd); });
  return env;
}

std::unique_ptr<Env> makePosixEnv(std::function<bool(int fd)> onNetwork) {
  return std::make_unique<PosixEnv>(std::move(onNetwork));
}

Status renameDurably(Env& env, const std::string& from, const std::string& to) {
  ZEL_RETURN_IF_ERROR(env.rename(from, to));
  // The parent of `to`: "a/b/t.dbf" gives "a/b", "/t.dbf" gives "/", and "t.dbf" gives ".".
  // Syncing it makes the new name durable.
  const size_t slash = to.find_last_of('/');
  return env.syncDirectory(slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash));
}

Status readExact(File& f, uint64_t off, size_t n, char* buf, const std::string& what) {
  size_t got = 0;
  ZEL_RETURN_IF_ERROR(f.read(off, n, buf, &got));
  // Bytes missing past the end of the file become Corruption naming `what`, not a short count.
  if (got != n) return Status::Corruption(what + " is cut short");
  return Status::OK();
}

}  // namespace zel::db
