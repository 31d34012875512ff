// Runs scriveline-host as a user would, for tests of the runner end to end.
#pragma once
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempPath.h"

struct HostRun {
  int exitCode;        // -1 when the process did not exit by itself (a crash)
  std::string output;  // standard output and standard error together
};

// Runs one command through the shell, which gives way to it (`exec`: no
// leading NAME=value, no list or pipeline); its exit status and what it
// printed. The command is killed when this process ends, so a test killed
// by a signal leaves no runner writing into its folder; an interrupted one
// ends it before removing its folder (TempPath.h).
inline HostRun runShell(const std::string& command) {
  HostRun r{-1, ""};
  const std::string line = "exec " + command + " 2>&1";  // made before the fork: the child only calls the system
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return r;
  const pid_t parent = getpid();
  // Interruptions held until the command is known to the handler.
  sigset_t interrupts, before;
  sigemptyset(&interrupts);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, s);
  pthread_sigmask(SIG_BLOCK, &interrupts, &before);
  const pid_t child = fork();
  if (child == 0) {
    // Asked for first, then checked: a parent gone before the ask is seen too.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(127);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) svtest::tInterruptCleanup::child = child;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return r;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      r.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  // Waited for without reaping, so that the handler never signals another
  // process given the same id.
  siginfo_t ended;
  while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  svtest::tInterruptCleanup::child = 0;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return r;
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline HostRun runHost(const std::string& args) { return runShell(std::string("'") + SV_HOST_EXE + "' " + args); }
