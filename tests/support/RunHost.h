// Runs scriveline-host as a user would, for tests of the runner end to end.
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/TempPath.h"

struct HostRun {
  int exitCode;        // -1 when the process did not exit by itself (a crash)
  std::string output;  // standard output and standard error together
};

// Runs a shell command line; its exit status and what it printed.
inline HostRun runShell(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  HostRun r{-1, ""};
  if (!pipe) return r;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline HostRun runHost(const std::string& args) { return runShell(std::string("'") + SV_HOST_EXE + "' " + args); }
