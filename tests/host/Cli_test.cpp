// scriveline-host end to end: a scene in, the dump and picture out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct HostRun {
  int exitCode;
  std::string output;
};

HostRun runHost(const std::string& args) {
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

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "sv_cli_" + name;
}

TEST(HostCli, RunsTheHelloSample) {
  const std::string out = tempPath("hello.json"), svg = tempPath("hello.svg");
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" +
                        SV_SAMPLES_DIR + "/hello.json' --out '" + out + "' --svg '" + svg +
                        "' --run None");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("menu item \"Scriveline\" in menu 14 at position -2"), std::string::npos)
      << r.output;
  std::ifstream in(out);
  ASSERT_TRUE(in) << out;
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump.at("preferences").at("Settings_Scriveline").at("CommandType"), "None");
  EXPECT_EQ(dump.at("preferences").at("Settings_Scriveline").at("An_EtDuration"), "2.5");
  EXPECT_TRUE(dump.at("dialogs").empty());
  std::ifstream picture(svg);
  std::stringstream text;
  text << picture.rdbuf();
  EXPECT_NE(text.str().find("<svg"), std::string::npos);
}

TEST(HostCli, FailsOnBadInput) {
  const std::string scene = std::string(SV_SAMPLES_DIR) + "/hello.json";
  EXPECT_NE(runHost("--plugin /nonexistent.so --scene '" + scene + "'").exitCode, 0);
  EXPECT_NE(runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene /nonexistent.json")
                .exitCode,
            0);
  EXPECT_NE(runHost("--scene '" + scene + "'").exitCode, 0) << "no plug-in given";
}

// A command that shows a failure makes the runner exit non-zero, so a script
// driving it can tell; a layer without paths fails the make command.
TEST(HostCli, ExitsNonZeroWhenACommandReportsAFailure) {
  const std::string scene = tempPath("failing.json"), out = tempPath("failing-out.json");
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 100, "height": 100,
                 "frameRate": 30, "duration": [30, 30],
                 "layers": [ { "kind": "shape", "name": "empty" } ],
                 "selection": [ { "layer": 0 } ] } ],
    "viewerItem": 1, "viewerActive": true })";
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene +
                            "' --out '" + out + "' --run An_Make");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("AEGP Error No"), std::string::npos) << r.output;
}

}  // namespace
