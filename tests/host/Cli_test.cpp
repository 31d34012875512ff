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


// What the runner writes is a scene again: run on its own output with no
// command, it writes the same project and preferences.
TEST(HostCli, ItsOwnOutputLoadsAsAScene) {
  const std::string first = tempPath("first-out.json"), second = tempPath("second-out.json");
  const HostRun a = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR +
                            "/text-and-shape.json' --out '" + first + "'");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  const HostRun b = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + first + "' --out '" +
                            second + "'");
  ASSERT_EQ(b.exitCode, 0) << b.output;
  std::ifstream in1(first), in2(second);
  const nlohmann::json one = nlohmann::json::parse(in1), two = nlohmann::json::parse(in2);
  EXPECT_FALSE(one.at("project").at("items").empty());
  EXPECT_EQ(two.at("project"), one.at("project"));
  EXPECT_EQ(two.at("preferences"), one.at("preferences"));
}

// A name the plug-in does not know, or a command with nothing to do, leaves
// no undo entry and shows nothing: the runner says "nothing changed".
TEST(HostCli, SaysWhenNothingChanged) {
  const std::string scene = tempPath("nothing.json");
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 300, "height": 300,
                 "frameRate": 30, "duration": [30, 30],
                 "layers": [ { "kind": "shape", "name": "l", "glyphsOf": { "text": "l", "size": 100 } } ],
                 "selection": [ { "layer": 0 } ] } ],
    "viewerItem": 1, "viewerActive": true,
    "commands": ["Se_TipsOff", "Se_Sequence", "An_Make"] })";
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("command Se_TipsOff: nothing changed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("command Se_Sequence: nothing changed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("command An_Make: done"), std::string::npos) << r.output;
}

// Between commands a scene can do what a user does in the host: select
// layers, properties or vertices, undo, move the current time.
TEST(HostCli, HostStepsBetweenCommands) {
  const std::string scene = tempPath("steps.json"), out = tempPath("steps-out.json");
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 300, "height": 300,
                 "frameRate": 30, "duration": [60, 30],
                 "layers": [ { "kind": "shape", "name": "l", "glyphsOf": { "text": "l", "size": 100 } } ],
                 "selection": [ { "layer": 0 } ] } ],
    "viewerItem": 1, "viewerActive": true,
    "commands": ["An_Make", {"undo": 1}, {"select": [{"property": [0, 1, 0, 1, 0], "vertices": [0]}]},
                 "An_Start", {"select": [{"layer": 0}]}, {"time": [15, 30]}, "An_Make"] })";
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "' --out '" + out +
                            "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("host step {\"undo\":1}: done"), std::string::npos) << r.output;
  std::ifstream in(out);
  ASSERT_TRUE(in) << out;
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump.at("undo"), nlohmann::json({"GetSelectedIndexes", "SV_Animation_Start", "SV_Animation_Make"}))
      << dump.at("undo").dump();
  EXPECT_EQ(dump.at("project").dump().find("\"SV_Value\"") != std::string::npos, true);

  // A step that names nothing fails the run, and says what it could not find.
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 300, "height": 300,
                 "frameRate": 30, "duration": [60, 30], "layers": [] } ],
    "viewerItem": 1, "viewerActive": true, "commands": [{"select": [{"layer": 3}]}, {"undo": 1}] })";
  const HostRun bad = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_NE(bad.output.find("no layer 3"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("nothing to undo"), std::string::npos) << bad.output;
}

}  // namespace
