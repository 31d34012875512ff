// scriveline-host end to end: a scene in, the dump and picture out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <vector>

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

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HostCli, RunsTheHelloSample) {
  const std::string out = tempPath("hello.json"), svg = tempPath("hello.svg");
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" +
                        SV_SAMPLES_DIR + "/hello.json' --out '" + out + "' --svg '" + svg + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("menu item \"Scriveline\" in menu 14 at position -2"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("command An_Make: done"), std::string::npos) << r.output;
  std::ifstream in(out);
  ASSERT_TRUE(in) << out;
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump.at("preferences").at("Settings_Scriveline").at("CommandType"), "None");  // reset once the command was taken over
  EXPECT_EQ(dump.at("preferences").at("Settings_Scriveline").at("An_EtDuration"), "2.5");
  EXPECT_EQ(dump.at("undo"), nlohmann::json({"SV_Animation_Make"}));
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
  // Shown once, by the batch, as the error it is.
  EXPECT_NE(r.output.find("out_of_range"), std::string::npos) << r.output;
  const std::size_t first = r.output.find("dialog:");
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("dialog:", first + 1), std::string::npos) << r.output;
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

// Every sample through the runner: each of its commands does its work (an
// undo entry, no dialog), and what the runner writes (project, undo entries,
// preferences, dialogs) is the reviewed dump tests/host/golden/NAME.json.
// After a reviewed change of behaviour, write them afresh and review the diff:
//   SV_UPDATE_GOLDEN=1 build/dev/sv_tests --gtest_filter='HostCli.EverySample*'
TEST(HostCli, EverySampleGivesItsReviewedDump) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(SV_SAMPLES_DIR).parent_path() / "tests" / "host" / "golden";
  const bool update = std::getenv("SV_UPDATE_GOLDEN") != nullptr;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SV_SAMPLES_DIR)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string scene = std::string(SV_SAMPLES_DIR) + "/" + name + ".json";
    std::vector<std::string> commands;
    for (const nlohmann::json& step : nlohmann::json::parse(readText(scene)).value("commands", nlohmann::json::array())) {
      if (step.is_string()) commands.push_back(step.get<std::string>());
    }
    EXPECT_FALSE(commands.empty()) << "a sample runs at least one command";
    const std::string out = tempPath("sample-" + name + ".json");
    const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "' --out '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& c : commands) {
      EXPECT_NE(r.output.find("command " + c + ": done"), std::string::npos) << r.output;
    }
    const std::string got = readText(out);
    ASSERT_FALSE(got.empty()) << r.output;
    EXPECT_TRUE(nlohmann::json::parse(got).at("dialogs").empty());
    const fs::path want = golden / (name + ".json");
    if (update) {
      fs::create_directories(golden);
      std::ofstream(want, std::ios::binary) << got;
      continue;
    }
    const std::string expected = readText(want.string());
    ASSERT_FALSE(expected.empty()) << "no reviewed dump " << want << " (SV_UPDATE_GOLDEN=1 writes it)";
    if (got == expected) continue;
    // The first line where they part, to start the review from.
    std::istringstream a(got), b(expected);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << out << " differs from " << want << " at line " << line << ":\n  got:  " << la
                  << "\n  want: " << lb;
  }
  // No reviewed dump is left without its sample.
  for (const auto& entry : fs::directory_iterator(golden)) {
    EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().string()), names.end()) << entry.path();
  }
}

}  // namespace
