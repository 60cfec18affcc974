// A second process that holds a table the way another terminal would: it
// opens the table, takes what `grab` takes (a record lock, the file lock,
// or nothing in an exclusive open), says so, and lets go when told or when
// the holder goes away.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/db/env.h"
#include "platform/db/table.h"

namespace zel::test_support {

class Holder {
 public:
  Holder(const std::string& path, db::OpenMode mode, std::function<bool(db::Table&)> grab) {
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
      if (t.ok()) (void)(*t)->close();
      (void)!::write(up[1], "D", 1);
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
  bool ready() const { return ready_; }
  void release() {
    if (released_ || to_ < 0) return;
    released_ = true;
    (void)!::write(to_, "G", 1);
    char c;
    (void)!::read(from_, &c, 1);
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1, to_ = -1;
  bool ready_ = false, released_ = false;
};

}  // namespace zel::test_support
