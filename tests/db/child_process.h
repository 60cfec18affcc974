// Child processes for the sharing tests: a body run in a fork, its exit
// code, a one-way byte channel to pace parent and child, and retries of
// calls another process's lock refuses.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/sys/status.h"

namespace zel::db::test {

// A one-way byte channel between parent and child.
struct Channel {
  int fd[2] = {-1, -1};
  Channel() { EXPECT_EQ(pipe(fd), 0); }
  ~Channel() {
    for (int f : fd)
      if (f >= 0) close(f);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  void send(char c) { (void)!write(fd[1], &c, 1); }
  // The next byte, or 0 when the writer is gone.
  char receive() {
    char c = 0;
    return read(fd[0], &c, 1) == 1 ? c : 0;
  }
};

// Runs `body` in a child process that exits with its result.
inline pid_t spawn(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The child's exit code, or 128 + the signal that ended it.
inline int exitCode(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Retries a call refused by another process's lock, as the program's
// bounded waits do.
inline Status retry(const std::function<Status()>& call) {
  for (int i = 0; i < 20000; ++i) {
    Status s = call();
    if (!s.isLocked()) return s;
    usleep(100);
  }
  return Status::Locked("gave up");
}

}  // namespace zel::db::test
