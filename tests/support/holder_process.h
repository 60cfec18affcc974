// Another workstation in a test: a second process that opens a table, takes
// what `grab` takes, says so, and when told does `atRelease` (an append, a
// change) before it closes the table and ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/db/table.h"

namespace zel::test_support {

class Holder {
 public:
  using Action = std::function<bool(db::Table&)>;

  Holder(const std::string& path, db::OpenMode mode, Action grab, Action atRelease = nullptr) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      auto t = db::Table::open(db::posixEnv(), path, mode);
      char ok = t.ok() && grab(**t) ? 'R' : 'E';
      (void)!::write(up[1], &ok, 1);
      char go;
      (void)!::read(down[0], &go, 1);
      char done = t.ok() && (!atRelease || atRelease(**t)) ? 'D' : 'F';
      if (t.ok() && !(*t)->close().ok()) done = 'F';
      (void)!::write(up[1], &done, 1);
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    from_ = up[0];
    to_ = down[1];
    char c = 0;
    ready_ = ::read(from_, &c, 1) == 1 && c == 'R';
  }
  ~Holder() {
    release();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    if (from_ >= 0) ::close(from_);
    if (to_ >= 0) ::close(to_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool ready() const { return ready_; }
  // Lets go; true when the release action and the close succeeded.
  bool release() {
    if (released_ || to_ < 0) return releasedOk_;
    released_ = true;
    (void)!::write(to_, "G", 1);
    char c = 0;
    releasedOk_ = ::read(from_, &c, 1) == 1 && c == 'D';
    return releasedOk_;
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1, to_ = -1;
  bool ready_ = false, released_ = false, releasedOk_ = false;
};

// Runs `body` in a child process and returns its exit code (128 + signal
// when killed).
inline int inChildProcess(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

}  // namespace zel::test_support
