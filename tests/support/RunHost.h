// Runs scriveline-host as a user would, for tests of the runner end to end.
#pragma once
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// This test executable started again with `filter`, TEST_TMPDIR unset and the
// variables `vars` ("NAME=value") set, its standard output dropped and the
// signals that end a run at their defaults, whatever this process was started
// with; its process id, 0 when it did not start. Tests that signal or kill it
// on purpose use it.
inline pid_t startThisExe(const std::string& filter, const std::vector<std::string>& vars) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), gtest = "--gtest_filter=" + filter;
  std::vector<const char*> argv = {"env", "-u", "TEST_TMPDIR"};
  for (const std::string& v : vars) argv.push_back(v.c_str());
  argv.insert(argv.end(), {self.c_str(), gtest.c_str(), nullptr});
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "env", &quiet, &attr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&quiet);
  posix_spawnattr_destroy(&attr);
  return spawned == 0 ? pid : 0;
}

// The process id a command writes on a line into `file` once it runs
// (`echo $$ > FILE`), 0 when it has not within 20 s.
inline pid_t pidWrittenTo(const std::string& file) {
  for (int k = 0; k < 400; ++k) {
    std::ifstream in(file);
    std::string line;
    if (std::getline(in, line) && in.good()) return static_cast<pid_t>(std::atol(line.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// Whether the process has ended, or ends within 2 s (one no one has reaped
// yet counts as ended); one still running then is killed.
inline bool endsWithin2s(pid_t pid) {
  const auto running = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text.at(close + 2) != 'Z' &&
           text.at(close + 2) != 'X';
  };
  for (int k = 0; k < 40; ++k) {
    if (!running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  return false;
}
