// The helper tests run commands with: what a command prints and its exit
// status come back, and the command does not outlive the test that ran it.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Alone: a command's output (both streams) and exit status. Run by the test
// below with SV_RUNSHELL_PID_FILE set, its command writes its process id
// there and waits a minute, for that test to kill this process under it.
TEST(RunShell, RunsOneCommand) {
  if (const char* file = std::getenv("SV_RUNSHELL_PID_FILE")) {
    runShell(std::string("sh -c 'echo $$ > \"") + file + "\"; exec sleep 60'");
    return;
  }
  const HostRun r = runShell("sh -c 'echo out; echo err >&2; exit 3'");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.output, "out\nerr\n");
}

// Whether the process is still running (a finished process no one has
// reaped yet is not).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text.at(close + 2) != 'Z' &&
         text.at(close + 2) != 'X';
}

// A test process killed by a signal takes the command it was running with
// it at once, instead of leaving it to write into the dead test's folder.
TEST(RunShell, TheCommandEndsWithItsParent) {
  const std::string pidFile = tempPath("runshell-child.pid");
  fs::remove(pidFile);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=RunShell.RunsOneCommand";
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  // Killed, that process cannot remove its own temporary folder: it makes it
  // inside this process's, which goes when this one ends.
  const std::string tmp = tempPath("killed-tmp");
  fs::create_directories(tmp);
  std::vector<std::string> vars = {"SV_RUNSHELL_PID_FILE=" + pidFile, "TEST_TMPDIR=" + tmp, "TMPDIR=" + tmp};
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (name != "SV_RUNSHELL_PID_FILE" && name != "TEST_TMPDIR" && name != "TMPDIR") vars.push_back(var);
  }
  std::vector<char*> env;
  for (std::string& var : vars) env.push_back(var.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t parent = 0;
  const int spawned = posix_spawn(&parent, self.c_str(), &quiet, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(spawned, 0);

  pid_t child = 0;
  for (int k = 0; k < 200 && child == 0; ++k) {
    std::ifstream in(pidFile);
    std::string line;
    if (std::getline(in, line) && in.good()) {
      child = static_cast<pid_t>(std::atol(line.c_str()));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  kill(parent, SIGKILL);
  int status = 0;
  waitpid(parent, &status, 0);
  ASSERT_GT(child, 0) << "the command never started";
  bool gone = false;
  for (int k = 0; k < 40 && !gone; ++k) {
    gone = !running(child);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!gone) kill(child, SIGKILL);
  EXPECT_TRUE(gone) << "the command went on for 2 s after its parent was killed";
}

}  // namespace
