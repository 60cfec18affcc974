/*
 * Runs an external program through posix_spawnp, optionally feeding it text on stdin and
 * collecting its stdout through pipes, then waits for it to exit. The pipes are close-on-exec, so
 * only the ends duplicated onto standard descriptors reach the child. Right after spawning, the
 * parent closes its copies of the child's ends, writes all input, reads the output to end of file
 * and finally reaps the child.
 */
#include "platform/sys/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zel {
namespace {

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<ProcessOutput> runProcess(const std::vector<std::string>& args,
                                        const ProcessOptions& options) {
  if (args.empty()) return std::nullopt;
  int out[2] = {-1, -1};
  int in[2] = {-1, -1};
  if (options.captureOutput && ::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  if (options.input && ::pipe2(in, O_CLOEXEC) != 0) {
    closeFd(out[0]);
    closeFd(out[1]);
    return std::nullopt;
  }

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (options.captureOutput) posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  // Standard error goes to /dev/null unless errors are kept or the run is interactive, in which
  // cases the child keeps the caller's stderr.
  if (!options.keepErrors && !options.interactive)
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Without input, a non-interactive child reads /dev/null, so it sees end of file instead of
  // waiting on the terminal.
  if (options.input) posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
  else if (!options.interactive)
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v = *e;
    // With cLocale, any inherited LC_ALL and LANG are dropped and replaced by C, so the child's
    // messages and number formats do not follow the user's locale.
    if (options.cLocale && (v.starts_with("LC_ALL=") || v.starts_with("LANG="))) continue;
    env.emplace_back(v);
  }
  if (options.cLocale) {
    env.emplace_back("LC_ALL=C");
    env.emplace_back("LANG=C");
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // Closing the parent's copy of the output pipe's write end lets the read loop see end of file
  // once the child exits.
  closeFd(out[1]);
  closeFd(in[0]);
  if (rc != 0) {
    closeFd(out[0]);
    closeFd(in[1]);
    return std::nullopt;
  }

  ProcessOutput result;
  if (options.input) {
    // A program that stops reading must not kill us with SIGPIPE.
    struct sigaction ignore {}, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    // Closing in[1] right after the write gives the child end of file on its input.
    bool fed = writeAll(in[1], *options.input);
    closeFd(in[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
    (void)fed;  // a short read shows in the program's exit status
  }
  if (options.captureOutput) {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n > 0) result.text.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR) break;
    }
    closeFd(out[0]);
  }
  int status = 0;
  // waitpid is retried only when a signal interrupted it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that did not exit normally, such as one killed by a signal, reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace zel
