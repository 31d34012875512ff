// The helper tests run commands with: what a command prints and its exit
// status come back, and the command does not outlive the test that ran it.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/RunHost.h"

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

// A test process killed by a signal takes the command it was running with
// it at once, instead of leaving it to write into the dead test's folder.
TEST(RunShell, TheCommandEndsWithItsParent) {
  const std::string pidFile = tempPath("runshell-child.pid");
  fs::remove(pidFile);
  // Killed, that process cannot remove its own temporary folder: it makes it
  // inside this process's, which goes when this one ends.
  const std::string tmp = tempPath("killed-tmp");
  fs::create_directories(tmp);
  const pid_t parent =
      startThisExe("RunShell.RunsOneCommand", {"SV_RUNSHELL_PID_FILE=" + pidFile, "TEST_TMPDIR=" + tmp, "TMPDIR=" + tmp});
  ASSERT_GT(parent, 0);
  const pid_t child = pidWrittenTo(pidFile);
  kill(parent, SIGKILL);
  int status = 0;
  waitpid(parent, &status, 0);
  ASSERT_GT(child, 0) << "the command never started";
  EXPECT_TRUE(endsWithin2s(child)) << "the command went on for 2 s after its parent was killed";
}

}  // namespace
