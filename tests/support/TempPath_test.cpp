// The files tests write: each test process keeps them in a folder of its
// own under the temporary folder and removes it when it ends, so two test
// runs on one machine never read or overwrite each other's files.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunHost.h"

namespace {

namespace fs = std::filesystem;

// This test executable run again with `filter`, its temporary folder `tmp`
// and `extraEnv` ("NAME=value ..." or empty).
HostRun runThisExe(const std::string& tmp, const std::string& filter, const std::string& extraEnv = "") {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return runShell("env -u TEST_TMPDIR TMPDIR='" + tmp + "' " + extraEnv + " '" + self.string() +
                  "' --gtest_filter='" + filter + "'");
}

// A fresh, empty folder to be another process's temporary folder.
std::string emptyFolder(const std::string& name) {
  const std::string dir = tempPath(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  return out;
}

// The folder this process writes into, printed for the tests below; run on
// its own it checks that the folder lies inside the temporary folder.
TEST(TempFiles, OneFolderPerProcess) {
  const std::string file = tempPath("probe.txt");
  std::ofstream(file) << getpid();
  ASSERT_TRUE(fs::exists(file));
  const fs::path folder = fs::path(file).parent_path();
  std::cout << "folder: " << folder.string() << "\n";
  const fs::path tmp = fs::path(::testing::TempDir()).parent_path();
  EXPECT_EQ(folder.parent_path(), tmp) << "a folder directly inside " << tmp;
  EXPECT_NE(folder, tmp) << "not the temporary folder itself";
  if (std::getenv("SV_TEMP_PROBE_FAILS")) ADD_FAILURE() << "failing on purpose";
}

// Two processes in one temporary folder write into two folders of their own,
// and each removes its folder when it ends, a failing one too.
TEST(TempFiles, EachProcessGetsItsOwnFolderRemovedAtItsEnd) {
  const std::string tmp = emptyFolder("probe-tmp");
  std::vector<std::string> folders;
  for (const bool fails : {false, false, true}) {
    SCOPED_TRACE(fails ? "failing" : "passing");
    const HostRun r = runThisExe(tmp, "TempFiles.OneFolderPerProcess", fails ? "SV_TEMP_PROBE_FAILS=1" : "");
    EXPECT_EQ(r.exitCode, fails ? 1 : 0) << r.output;
    const std::size_t at = r.output.find("folder: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    folders.push_back(r.output.substr(at + 8, r.output.find('\n', at) - at - 8));
    EXPECT_EQ(fs::path(folders.back()).parent_path(), fs::path(tmp).lexically_normal()) << r.output;
    EXPECT_TRUE(entries(tmp).empty()) << "left behind: " << entries(tmp).front();
  }
  EXPECT_NE(folders.at(0), folders.at(1));
}

// A test that kills a process of this executable on purpose (one that has
// made its temporary folder) leaves nothing in the temporary folder either.
TEST(TempFiles, AProcessKilledOnPurposeLeavesNothingBehind) {
  const std::string tmp = emptyFolder("killed-tmp");
  const HostRun r = runThisExe(tmp, "RunShell.TheCommandEndsWithItsParent");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("[       OK ] RunShell.TheCommandEndsWithItsParent"), std::string::npos) << r.output;
  const std::vector<std::string> left = entries(tmp);
  EXPECT_TRUE(left.empty()) << left.size() << " left behind, the first " << left.front();
}

// A command a test runs writes into the test's folder. Run by the test below
// with SV_TEMP_PROBE_WAIT set, it leaves a file there and runs a command that
// writes its process id into that file and waits a minute, for the test to
// interrupt this process under it.
TEST(TempFiles, ACommandWritesIntoTheFolder) {
  if (const char* pidFile = std::getenv("SV_TEMP_PROBE_WAIT")) {
    std::ofstream(tempPath("probe.txt")) << getpid();
    runShell(std::string("sh -c 'echo $$ > \"") + pidFile + "\"; exec sleep 60'");
    return;
  }
  const std::string file = tempPath("from-a-command.txt");
  EXPECT_EQ(runShell("sh -c 'echo written > \"" + file + "\"'").exitCode, 0);
  std::ifstream in(file);
  std::string text;
  EXPECT_TRUE(std::getline(in, text) && text == "written") << text;
}

// A process interrupted (SIGINT, SIGTERM or SIGHUP) while a command it runs
// is working ends that command, removes its folder with what it holds and
// ends by that signal, as it would have without the folder.
TEST(TempFiles, AnInterruptedProcessRemovesItsFolder) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string tmp = emptyFolder("interrupted-tmp"), pidFile = tempPath("interrupted-child.pid");
    fs::remove(pidFile);
    const pid_t probe =
        startThisExe("TempFiles.ACommandWritesIntoTheFolder", {"TMPDIR=" + tmp, "SV_TEMP_PROBE_WAIT=" + pidFile});
    ASSERT_GT(probe, 0);
    const pid_t child = pidWrittenTo(pidFile);
    kill(probe, child > 0 ? sig : SIGKILL);
    int status = 0;
    waitpid(probe, &status, 0);
    ASSERT_GT(child, 0) << "the command never started";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    const std::vector<std::string> left = entries(tmp);
    EXPECT_TRUE(left.empty()) << left.size() << " left behind, the first " << left.front();
    EXPECT_TRUE(endsWithin2s(child)) << "the command went on for 2 s after the process was interrupted";
  }
}

// The tests that run scriveline-host write scenes, dumps and pictures; a run
// of them leaves nothing in the temporary folder.
TEST(TempFiles, TheRunnerTestsLeaveNothingBehind) {
  const std::string tmp = emptyFolder("runner-tmp");
  const std::vector<std::string> tests = {"HostCli.RunsTheHelloSample", "WriteOnCli.TheSampleBecomesKeyedStrokeLayers",
                                          "PathSamples.EachCutShowsItsPieces", "Runner/MalformedCommandLine.",
                                          "Scenes/MalformedScene.TheLoaderRefusesItByName/"};
  std::string filter;
  for (const std::string& t : tests) filter += (filter.empty() ? "" : ":") + t + (t.back() == '.' || t.back() == '/' ? "*" : "");
  const HostRun r = runThisExe(tmp, filter);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const std::string& t : tests) EXPECT_NE(r.output.find("[       OK ] " + t), std::string::npos) << t << " ran";
  const std::vector<std::string> left = entries(tmp);
  EXPECT_TRUE(left.empty()) << left.size() << " left behind, the first " << left.front();
}

}  // namespace
