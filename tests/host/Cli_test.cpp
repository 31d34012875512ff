// scriveline-host end to end: a scene in, the dump and picture out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunHost.h"

namespace {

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
  // Shown once, in plain words naming the layer.
  EXPECT_NE(r.output.find("\"empty\": The layer has no path to write on."), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("out_of_range"), std::string::npos) << r.output;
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

// A command with nothing to do leaves no undo entry and shows nothing: the
// runner says "nothing changed".
TEST(HostCli, SaysWhenNothingChanged) {
  const std::string scene = tempPath("nothing.json");
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 300, "height": 300,
                 "frameRate": 30, "duration": [30, 30],
                 "layers": [ { "kind": "shape", "name": "l", "glyphsOf": { "text": "l", "size": 100 } } ],
                 "selection": [ { "layer": 0 } ] } ],
    "viewerItem": 1, "viewerActive": true,
    "commands": ["Se_Off", "Se_Sequence", "An_Make"] })";
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("command Se_Off: nothing changed"), std::string::npos) << r.output;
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

  // A step naming one layer twice is refused as the scene's own selection is.
  std::ofstream(scene) << R"({
    "items": [ { "kind": "composition", "name": "C", "width": 300, "height": 300, "frameRate": 30,
                 "layers": [ { "kind": "shape", "name": "l", "glyphsOf": { "text": "l", "size": 100 } } ] } ],
    "viewerItem": 1, "viewerActive": true, "commands": [{"select": [{"layer": 0}, {"layer": 0}]}] })";
  const HostRun twice = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(twice.exitCode, 1) << twice.output;
  EXPECT_NE(twice.output.find("names one layer or property twice"), std::string::npos) << twice.output;
}

// Frames: the write-on sample drawn at several times after its command, as
// the README's first run shows it. Nothing is written at 0; part of the word
// a second in; every stroke once all have run.
TEST(HostCli, FramesOfTheWriteOnSample) {
  const std::string at0 = tempPath("writeon-0.svg"), at1 = tempPath("writeon-1.svg"), end = tempPath("writeon-9.svg");
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR +
                            "/writeon.json' --frame 0 '" + at0 + "' --frame 1 '" + at1 + "' --frame 9 '" + end + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("host step {\"time\":9"), std::string::npos) << r.output;
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  const std::string first = read(at0), second = read(at1), last = read(end);
  // One mask (the glyph's outline) per stroke being drawn or drawn.
  EXPECT_EQ(count(first, "<path "), 0u) << first;
  const std::size_t started = count(second, "<mask "), all = count(last, "<mask ");
  EXPECT_GT(started, 0u) << second;
  EXPECT_LT(started, all);
  // Finished strokes have no tip: the outline and the drawn loop only.
  EXPECT_EQ(count(last, "<path "), 2 * all) << last;

  // A time that is not a number of seconds is a bad argument.
  for (const char* bad : {"x", "-1", "1e999", "[1]"}) {
    EXPECT_EQ(runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR +
                      "/writeon.json' --frame '" + bad + "' '" + end + "'")
                  .exitCode,
              2)
        << bad;
  }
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
