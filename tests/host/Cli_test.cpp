// scriveline-host end to end: a scene in, the dump and picture out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

  // A time outside the composition: a negative one refuses the scene before
  // the plug-in loads, as a negative `--frame` is refused; one past the end
  // fails the step, a `--frame` too, naming the composition.
  const std::string composition = R"({
    "items": [ { "kind": "composition", "name": "C", "frameRate": 30, "duration": [300, 30], "layers": [] } ],
    "viewerItem": 1, "viewerActive": true, "commands": [)";
  std::ofstream(scene) << composition << R"({"time": -1}] })";
  const HostRun early = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(early.exitCode, 2) << early.output;
  EXPECT_NE(early.output.find("time: a time of seconds >= 0, not -1"), std::string::npos) << early.output;
  std::ofstream(scene) << composition << R"({"time": 1e6}] })";
  const HostRun late = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(late.exitCode, 1) << late.output;
  EXPECT_NE(late.output.find("lies past the end of the composition \"C\" (10 s, "), std::string::npos) << late.output;
  // The composition's duration is past its last frame (9.967 s): a step or a
  // `--frame` there fails, however close a time rounds onto it.
  std::ofstream(scene) << composition << R"({"time": 10}] })";
  const HostRun atTheEnd = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "'");
  EXPECT_EQ(atTheEnd.exitCode, 1) << atTheEnd.output;
  EXPECT_NE(atTheEnd.output.find("time: 10 lies past the end of the composition \"C\" (10 s, its last frame at 9.96667 s)"),
            std::string::npos)
      << atTheEnd.output;
  std::ofstream(scene) << composition << R"({"time": 9.9}] })";
  for (const char* late : {"11", "10", "10.016"}) {
    SCOPED_TRACE(late);
    const std::string picture = tempPath("past-the-end.svg");
    std::filesystem::remove(picture);
    const HostRun frame = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "' --frame " +
                                  late + " '" + picture + "'");
    EXPECT_EQ(frame.exitCode, 1) << frame.output;
    EXPECT_NE(frame.output.find("host step {\"time\":9.9}: done"), std::string::npos) << frame.output;
    EXPECT_NE(frame.output.find(std::string("time: ") + late + (std::string(late).find('.') == std::string::npos ? ".0" : "") +
                                " lies past the end"),
              std::string::npos)
        << frame.output;
    EXPECT_FALSE(std::filesystem::exists(picture));
  }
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

// The picture shows the composition over its background colour, as the
// host's viewer does: the host's dark grey unless the scene sets one. The
// colour is the first thing drawn and covers the whole composition; a set
// colour is kept in the runner's output, which loads back to the same
// picture, and the default is not written, so older dumps read the same.
TEST(HostCli, ThePictureShowsTheCompositionBackground) {
  struct Case {
    const char* name;
    const char* background;  // the scene's "background" field, or empty
    const char* fill;        // the colour in the picture
  };
  const Case cases[] = {{"host default", "", "rgb(51,51,51)"},
                        {"set", R"("background": [1, 0.1, 0.5, 1],)", "rgb(26,128,255)"},
                        {"white", R"("background": [1, 1, 1, 1],)", "rgb(255,255,255)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string scene = tempPath("background.json"), out = tempPath("background-out.json");
    std::ofstream(scene) << R"({
      "items": [ { "kind": "composition", "name": "C", "width": 320, "height": 200, "frameRate": 25, )"
                         << c.background << R"(
                   "layers": [ { "kind": "text", "name": "T", "text": "Hi", "size": 50,
                                 "transform": { "ADBE Position": [20, 100, 0] } } ] } ],
      "viewerItem": 1, "viewerActive": true })";
    for (const char* pieces : {"", " --svg-pieces"}) {
      SCOPED_TRACE(pieces);
      const std::string svg = tempPath(std::string("background") + pieces + ".svg");
      const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + scene + "' --out '" +
                                out + "' --svg '" + svg + "'" + pieces);
      ASSERT_EQ(r.exitCode, 0) << r.output;
      const std::string picture = readText(svg);
      const std::string rect = "<rect width=\"320\" height=\"200\" fill=\"" + std::string(c.fill) + "\"/>";
      const std::size_t at = picture.find(rect);
      ASSERT_NE(at, std::string::npos) << picture;
      EXPECT_EQ(picture.find('<', picture.find('>') + 1), at) << "drawn first, under the layers:\n" << picture;
      EXPECT_NE(picture.find("data-layer=\"T\"", at), std::string::npos) << picture;
    }
    const nlohmann::json dump = nlohmann::json::parse(readText(out));
    const nlohmann::json& comp = dump.at("project").at("items").at(0);
    if (*c.background) {
      EXPECT_EQ(comp.at("background"), nlohmann::json::parse(std::string("{") + c.background + "\"x\": 0}").at("background"));
    } else {
      EXPECT_FALSE(comp.contains("background")) << comp.dump();
    }
    // The output is a scene again, and shows the same.
    const std::string again = tempPath("background-again.svg");
    ASSERT_EQ(runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + out + "' --svg '" + again + "'").exitCode,
              0);
    EXPECT_EQ(readText(again), readText(tempPath("background.svg")));
  }
}

// The samples that make write-ons end on a time after the last stroke has
// been drawn: their picture is the composition's last frame, with every made
// layer's stroke drawn in a colour other than the background's.
TEST(HostCli, EveryWriteOnSampleShowsItsStrokesDrawn) {
  namespace fs = std::filesystem;
  // A made layer: its SV_Value slider is keyed.
  std::function<bool(const nlohmann::json&)> keyedValue = [&](const nlohmann::json& node) {
    if (node.is_object() && node.value("name", "") == "SV_Value") return node.dump().find("\"keys\":[{") != std::string::npos;
    if (!node.is_structured()) return false;
    for (const nlohmann::json& child : node) {
      if (keyedValue(child)) return true;
    }
    return false;
  };
  std::size_t writeOns = 0;
  for (const auto& entry : fs::directory_iterator(SV_SAMPLES_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const std::string out = tempPath("drawn-" + name + ".json"), svg = tempPath("drawn-" + name + ".svg");
    const std::string run = std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + entry.path().string() + "'";
    HostRun r = runHost(run + " --out '" + out + "' --svg '" + svg + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json dump = nlohmann::json::parse(readText(out));
    const nlohmann::json* comp = nullptr;
    for (const nlohmann::json& item : dump.at("project").at("items")) {
      if (item.at("kind") == "composition") comp = &item;
    }
    ASSERT_NE(comp, nullptr);
    std::map<std::string, int> made;  // made layers by name
    for (const nlohmann::json& layer : comp->at("layers")) {
      if (keyedValue(layer)) ++made[layer.at("name").get<std::string>()];
    }
    if (made.empty()) continue;
    ++writeOns;
    const nlohmann::json& duration = comp->at("duration");
    const nlohmann::json& frame = comp->at("frameDuration");
    const double last = duration.at(0).get<double>() / duration.at(1).get<double>() -
                        frame.at(0).get<double>() / frame.at(1).get<double>();
    const std::string end = tempPath("drawn-" + name + "-end.svg");
    r = runHost(run + " --frame " + nlohmann::json(last).dump() + " '" + end + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string picture = readText(svg);
    EXPECT_EQ(picture, readText(end)) << "the write-on has not ended at the scene's time";

    const std::size_t rect = picture.find("<rect ");
    ASSERT_NE(rect, std::string::npos) << picture;
    const std::size_t colour = picture.find("fill=\"", rect) + 6;
    const std::string background = picture.substr(colour, picture.find('"', colour) - colour);
    // Each layer's own drawing, the masks (the glyph outline a stroke is drawn
    // within) left out: every made layer draws a path, in a colour that is not
    // the background's.
    for (std::size_t at = picture.find("<g data-layer=\""); at != std::string::npos;
         at = picture.find("<g data-layer=\"", at + 1)) {
      const std::size_t nameAt = at + 15;
      const std::string layer = picture.substr(nameAt, picture.find('"', nameAt) - nameAt);
      std::string group = picture.substr(at, picture.find("\n </g>", at) - at);
      for (std::size_t m = group.find("<mask "); m != std::string::npos; m = group.find("<mask ")) {
        group.erase(m, group.find("</mask>", m) + 7 - m);
      }
      if (group.find("<path d=\"M") == std::string::npos) continue;
      EXPECT_EQ(group.find("\"" + background + "\""), std::string::npos) << "painted in the background's colour:\n"
                                                                          << group;
      if (made.count(layer) && --made[layer] == 0) made.erase(layer);
    }
    EXPECT_TRUE(made.empty()) << "not drawn: " << made.begin()->first << "\n" << picture;
  }
  EXPECT_GE(writeOns, 4u) << "hello, make-animation, sequence and writeon make write-ons";
}

// The README's hand-run example as a reader runs it, its folders made this
// build's and this test's: the second run staggers what the first made, so
// at the scene's time its picture is another.
TEST(HostCli, TheReadmeHandRunExampleStaggers) {
  const std::string readme = readText(std::string(SV_SAMPLES_DIR) + "/../README.md");
  const std::size_t start = readme.find("Run one scene by hand");
  ASSERT_NE(start, std::string::npos);
  const std::size_t open = readme.find("```\n", start) + 4;
  std::string block = readme.substr(open, readme.find("```", open) - open);
  for (std::size_t at = block.find("\\\n"); at != std::string::npos; at = block.find("\\\n")) block.replace(at, 2, " ");
  const std::map<std::string, std::string> folders = {{"build/release/scriveline-host", SV_HOST_EXE},
                                                      {"build/release/scriveline.so", SV_MODULE_PATH},
                                                      {"samples/", std::string(SV_SAMPLES_DIR) + "/"},
                                                      {"out/", tempPath("")}};
  std::vector<HostRun> runs;
  std::vector<std::string> pictures;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command, word, last;
    for (; words >> word; last = word) {
      for (const auto& [from, to] : folders) {
        if (word.rfind(from, 0) == 0) word = to + word.substr(from.size());
      }
      if (last == "--svg") pictures.push_back(word);
      command += (command.empty() ? "'" : " '") + word + "'";
    }
    if (line.rfind("build/release/scriveline-host", 0) == 0) runs.push_back(runShell(command));
  }
  ASSERT_EQ(runs.size(), 2u) << block;
  ASSERT_EQ(pictures.size(), 2u) << block;
  EXPECT_NE(runs.at(0).output.find("command An_Make: done"), std::string::npos) << runs.at(0).output;
  EXPECT_NE(runs.at(1).output.find("command Se_Sequence: done"), std::string::npos) << runs.at(1).output;
  EXPECT_NE(readText(pictures.at(0)), readText(pictures.at(1))) << "the same picture before and after Se_Sequence";
}

// Every run prints the menu command the plug-in registered, and the README
// says what that line means.
TEST(HostCli, TheReadmeExplainsTheMenuLine) {
  const HostRun r =
      runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR + "/hello.json'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::size_t at = r.output.find("menu item ");
  ASSERT_NE(at, std::string::npos) << r.output;
  const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
  const std::string readme = readText(std::string(SV_SAMPLES_DIR) + "/../README.md");
  EXPECT_NE(readme.find(line), std::string::npos) << line;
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
