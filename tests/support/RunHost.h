// Runs scriveline-host as a user would, for tests of the runner end to end.
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

struct HostRun {
  int exitCode;        // -1 when the process did not exit by itself (a crash)
  std::string output;  // standard output and standard error together
};

inline HostRun runHost(const std::string& args) {
  const std::string command = std::string("'") + SV_HOST_EXE + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  HostRun r{-1, ""};
  if (!pipe) return r;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string tempPath(const std::string& name) { return ::testing::TempDir() + "sv_cli_" + name; }
