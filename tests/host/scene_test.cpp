/*
 * Loads JSON scenes into projects with projectFromText, then checks their layer kinds, names,
 * selections and generated glyph outlines. Bad scenes must be refused with a message naming the
 * reason. Dumping, reloading and dumping again must give identical text, with ids and without. The
 * last tests go through applyScene and the global host from theHost(); each calls resetHost before
 * and after, so none of them sees another's state. Sample files are read from the SV_SAMPLES_DIR
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/scene/ProjectLoader.h"
#include "host/scene/Scene.h"

using namespace host;

namespace {

// Opened in binary mode so the file's bytes reach the parser unchanged.
std::string readSample(const std::string& name) {
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HostScene, SampleLoadsWithTextAndShape) {
  const Project p = projectFromText(readSample("text-and-shape.json"));
  // The sample itself determines which item is active.
  const Id comp = activeItem(p);
  ASSERT_NE(findComp(p, comp), nullptr);
  const Id text = layerAt(p, comp, 0), shape = layerAt(p, comp, 1);
  EXPECT_EQ(findLayer(p, text)->kind, LayerKind::Text);
  EXPECT_EQ(findLayer(p, shape)->kind, LayerKind::Shape);
  EXPECT_EQ(layerName(p, shape), u"Box");
  // The sample's second selection entry selects a path group together with its vertices 0 and 2.
  const Id selected = findComp(p, comp)->selection.at(1).property;
  EXPECT_EQ(findProp(p, selected)->matchName, "ADBE Vector Shape - Group");
  EXPECT_EQ(findComp(p, comp)->selection.at(1).vertices, (std::set<int>{0, 2}));
}

TEST(HostScene, DumpLoadDumpIsStable) {
  const Project p = projectFromText(readSample("text-and-shape.json"));
  // Both dump forms must be fixed points of load then dump.
  for (bool ids : {true, false}) {
    const std::string first = dumpProject(p, DumpOptions{ids});
    EXPECT_EQ(dumpProject(projectFromText(first), DumpOptions{ids}), first) << (ids ? "with ids" : "without ids");
  }
}

TEST(HostScene, GlyphsOfATextMakeOneGroupPerCharacter) {
  // The text is "a", a space, "b" and "é"; each non-blank character gets a group named after it.
  const Project p = projectFromText(R"({"items": [{"kind": "composition", "layers": [
    {"kind": "shape", "name": "Outlines", "glyphsOf": {"text": "a b\u00e9", "size": 80}}]}]})");
  const Id comp = itemWalk(p).at(1);
  const Id contents = childAt(p, findLayer(p, layerAt(p, comp, 0))->root, 1);
  const std::vector<Id>& groups = findProp(p, contents)->children;
  ASSERT_EQ(groups.size(), 3u) << "the blank makes no group";
  const std::vector<std::u16string> names = {u"a", u"b", u"\u00e9"};
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(findProp(p, groups[i])->name, names[i]);
    // Child 1 of each glyph group is its contents: closed paths of at least three vertices,
    // followed by one fill as the last item.
    const Id inner = childAt(p, groups[i], 1);
    const std::vector<Id>& items = findProp(p, inner)->children;
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(findProp(p, items.back())->matchName, "ADBE Vector Graphic - Fill");
    for (size_t k = 0; k + 1 < items.size(); ++k) {
      const Value v = *valueAt(p, pathStreamOf(p, items[k]), Time{});
      EXPECT_FALSE(v.path.open);
      EXPECT_GE(v.path.vertices.size(), 3u);
    }
  }
  // "a" has an outer outline and a hole; "b" too; "é" an extra accent.
  EXPECT_EQ(findProp(p, childAt(p, groups[0], 1))->children.size(), 3u);
}

TEST(HostScene, BadScenesAreRefusedWithAReason) {
  // Each pair is a scene and a substring its error message must contain. Wrong JSON types and
  // malformed JSON fail with only the "scene: " prefix checked.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"bitDepth": 12})", "bitDepth"},
      {R"({"items": [{"kind": "tape"}]})", "tape"},
      {R"({"items": [{"layers": [{"kind": "shape", "contents": [{"matchName": "ADBE Slider Control"}]}]}]})",
       "cannot be added"},
      {R"({"items": [{"layers": [{"kind": "shape"}], "selection": [{"layer": 3}]}]})", "no layer"},
      {R"({"items": [{"layers": [{"kind": "shape"}], "selection": [{"property": [0, 9]}]}]})", "no property"},
      {R"({"items": [{"layers": [{"kind": "shape", "parent": 0}]}]})", "parent"},
      {R"({"rootFolder": 1, "items": [{"id": 5, "kind": "folder"}, {"id": 5, "kind": "folder"}]})", "used twice"},
      {R"({"items": [{"layers": [{"kind": "shape", "transform": {"ADBE Opacity": {"keys": [
          {"time": 1, "value": 0}, {"time": [30, 30], "value": 1}]}}}]}]})", "two keys"},
      // A negative count would wrap to a size no memory holds.
      {R"({"items": [{"layers": [{"kind": "text", "text": {"text": "Hi", "styles": [{"count": -1}]}}]}]})",
       "count"},
      {R"({"items": [{"layers": [{"kind": "text", "text": {"text": "Hi", "styles": [{"count": 1.5}]}}]}]})",
       "count"},
      // Wrong JSON types and text that is no JSON are refused the same way.
      {R"({"items": [{"kind": "composition", "width": "wide"}]})", "scene: "},
      {R"({"items": [{"layers": [{"kind": "shape", "transform": {"ADBE Opacity": null}}]}]})", "scene: "},
      {R"({"items": [)", "scene: "},
      // Ids are whole numbers from 1 up that fit the counter; references too.
      {R"({"rootFolder": 1, "items": [{"id": -0.5, "kind": "folder"}]})", "id must be"},
      {R"({"rootFolder": 1, "items": [{"id": 1e308, "kind": "folder"}]})", "id must be"},
      {R"({"rootFolder": 1, "items": [{"id": 99999999999, "kind": "folder"}]})", "id must be"},
      {R"({"rootFolder": 0})", "id must be"},
      {R"({"items": [{"layers": [{"kind": "shape"}], "selection": [{"layer": 1e308}]}]})", "no layer"},
  };
  // A scene that loads counts as a failure; only std::runtime_error is caught, so any other
  // exception ends the test.
  for (const auto& [text, reason] : cases) {
    try {
      projectFromText(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

TEST(HostScene, EditedProjectsRoundTripToo) {
  Project p = projectFromText(readSample("text-and-shape.json"));
  const Id comp = itemWalk(p).at(1);
  const Id shape = layerAt(p, comp, 1);
  const Id copy = duplicateLayer(p, shape);
  // Root child 4 is the transform group and its child 1 is the position, so this separates the
  // copy's position.
  setDimensionsSeparated(p, childAt(p, childAt(p, findLayer(p, copy)->root, 4), 1), true);
  const Id n = addNullLayer(p, comp);
  setLayerParent(p, copy, n);
  p.viewerItem = comp;
  p.viewerActive = true;
  const std::string first = dumpProject(p);
  EXPECT_EQ(dumpProject(projectFromText(first)), first);
  const std::string withoutIds = dumpProject(p, DumpOptions{false});
  EXPECT_EQ(dumpProject(projectFromText(withoutIds), DumpOptions{false}), withoutIds);
}

TEST(HostScene, EverySampleLoadsAndRoundTrips) {
  int samples = 0;
  // Files other than .json in the directory are skipped.
  for (const auto& entry : std::filesystem::directory_iterator(SV_SAMPLES_DIR)) {
    if (entry.path().extension() != ".json") continue;
    ++samples;
    const std::string name = entry.path().filename().string();
    Project p;
    ASSERT_NO_THROW(p = projectFromText(readSample(name))) << name;
    const std::string first = dumpProject(p);
    EXPECT_EQ(dumpProject(projectFromText(first)), first) << name;
  }
  // An empty samples directory fails here instead of passing with nothing checked.
  EXPECT_GE(samples, 1);
}

TEST(HostScene, LayersOfEveryKindWithSourcesAndParents) {
  // Items by position: 0 root, 1 folder, 2 inner composition, 3 solid, 4 main composition.
  const Project p = projectFromText(R"({"items": [
    {"kind": "folder", "name": "Parts", "items": [{"kind": "composition", "name": "Inner", "width": 50, "height": 40}]},
    {"kind": "solid", "name": "Red", "width": 10, "height": 10, "color": [1, 1, 0, 0]},
    {"kind": "composition", "name": "Main", "layers": [
      {"kind": "av", "source": 2, "parent": 3, "offset": 1.5, "threeD": true, "label": 4},
      {"kind": "solid", "source": 3},
      {"kind": "solid", "name": "Blue", "color": [1, 0, 0, 1]},
      {"kind": "null", "name": "Rig"},
      {"kind": "text", "text": "T"}]}]})");
  const Id main = itemWalk(p).at(4);
  const std::vector<LayerKind> kinds = {LayerKind::AV, LayerKind::Solid, LayerKind::Solid, LayerKind::Null,
                                        LayerKind::Text};
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(findLayer(p, layerAt(p, main, int(i)))->kind, kinds[i]);
  const Layer& av = *findLayer(p, layerAt(p, main, 0));
  // Layers without a name take one from their source item or, for text, from the text itself.
  EXPECT_EQ(layerName(p, av.id), u"Inner");
  EXPECT_EQ(av.parent, layerAt(p, main, 3));
  EXPECT_EQ(av.offset, (Time{45, 30}));
  EXPECT_TRUE(av.flags & LayerFlag::ThreeD);
  EXPECT_EQ(av.label, 4);
  EXPECT_EQ(layerName(p, layerAt(p, main, 1)), u"Red");
  EXPECT_EQ(layerName(p, layerAt(p, main, 4)), u"T");
  EXPECT_TRUE(findLayer(p, layerAt(p, main, 3))->flags & LayerFlag::Null);
  for (bool ids : {true, false}) {
    const std::string first = dumpProject(p, DumpOptions{ids});
    EXPECT_EQ(dumpProject(projectFromText(first), DumpOptions{ids}), first);
  }
}

// The runner writes {"project", "undo", "preferences", "dialogs"}: loaded as a
// scene it gives back that project and those preferences. Any other key the
// loader does not know is refused by name, not loaded as nothing.
TEST(HostScene, TheRunnersOutputIsASceneAndUnknownKeysAreRefused) {
  // The host is global, so it is reset here and again at the end.
  resetHost();
  Host& h = theHost();
  const Project p = projectFromText(readSample("text-and-shape.json"));
  nlohmann::ordered_json output;
  // Round-tripping through the dump makes the runner's "project" value exactly what the loader
  // writes.
  output["project"] = nlohmann::ordered_json::parse(dumpProject(p));
  output["undo"] = {"SV_Animation_Make"};
  output["preferences"] = {{"Settings_Scriveline", {{"CommandType", "None"}}}};
  output["dialogs"] = {"done"};
  // The ordered JSON is reparsed as plain nlohmann::json, which is what applyScene takes; the
  // scene has no commands, so it has no steps.
  const Scene sc = applyScene(nlohmann::json::parse(output.dump()), h);
  EXPECT_EQ(dumpProject(h.project), dumpProject(p));
  EXPECT_EQ(h.preferences.at("Settings_Scriveline").at("CommandType"), "None");
  EXPECT_TRUE(sc.steps.empty());

  struct Case {
    const char* scene;
    const char* named;
  };
  // Misspelled keys, at the top level and inside "project", must each be named in quotes in the
  // error.
  const Case cases[] = {
      {R"({"itmes": []})", "\"itmes\""},
      {R"({"items": [], "preference": {}})", "\"preference\""},
      {R"({"project": {}, "undos": []})", "\"undos\""},
      {R"({"project": {"items": [], "colour": 1}})", "\"colour\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::string before = dumpProject(h.project);
    try {
      applyScene(nlohmann::json::parse(c.scene), h);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    EXPECT_EQ(dumpProject(h.project), before) << "a refused scene leaves the host as it was";
    // The single preference set from the runner output is still all there after the refusal.
    EXPECT_EQ(h.preferences.size(), 1u);
  }
  resetHost();
}

// A step's time lies within the active composition, from 0 up to its last
// frame: a negative one refuses the scene (as `--frame` refuses it), one at or
// past the composition's duration fails the step, naming the composition and
// its last frame, and leaves the current time. A time in seconds is rounded
// to the composition's frame scale first; one short of the end that rounds
// onto it is the last tick before it.
TEST(HostScene, AStepTimeOutsideTheCompositionIsRefused) {
  resetHost();
  Host& h = theHost();
  // Builds a 10 s composition named "Ten" with the given frame setting, shows it in an active
  // viewer, and gives it the one command.
  const auto scene = [](const std::string& frame, const char* step) {
    return nlohmann::json::parse(R"({"items": [{"kind": "composition", "name": "Ten", )" + frame +
                                 R"(, "duration": 10}], "viewerItem": 1, "viewerActive": true, "commands": [)" + step +
                                 "]}");
  };
  // Negative times are refused while applyScene loads the scene, before any step runs.
  for (const char* step : {R"({"time": -1})", R"({"time": [-1, 25]})", R"({"time": -1e-9})"}) {
    SCOPED_TRACE(step);
    try {
      applyScene(scene(R"("frameRate": 25)", step), h);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("time: a time of seconds >= 0, not "), std::string::npos) << e.what();
    }
  }
  struct Case {
    const char* frame;  // the composition's frame rate or duration
    const char* step;
    Time now;  // the current time after it; none when refused
    const char* refusal;
  };
  const char* const fps25 = R"("frameRate": 25)";
  const char* const fps30 = R"("frameRate": 30)";
  const char* const fps2997 = R"("frameDuration": [1001, 30000])";
  const char* const fps23976 = R"("frameDuration": [1001, 24000])";
  // Times are rounded to the frame scale's ticks. At 25 fps, 9.99 s is 249.75 and rounds onto the
  // end, 250, so it becomes the last tick, 249. At 1001/30000, 9.99999 s is 299999.7 ticks, which
  // rounds to 300000, so it becomes 299999. The last frame there is 299 × 1001 / 30000 = 9.97663
  // s.
  const Case cases[] = {
      {fps25, R"({"time": 0})", {0, 25}, ""},
      {fps25, R"({"time": 9.96})", {249, 25}, ""},
      {fps25, R"({"time": 9.99})", {249, 25}, ""},
      {fps25, R"({"time": 10})", {}, "time: 10 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96 s)"},
      {fps25, R"({"time": [250, 25]})", {}, "time: [250,25] lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96 s)"},
      {fps25, R"({"time": [251, 25]})", {}, "time: [251,25] lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96 s)"},
      {fps25, R"({"time": 1e6})", {}, "time: 1000000.0 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96 s)"},
      {fps30, R"({"time": [299, 30]})", {299, 30}, ""},
      {fps30, R"({"time": 10})", {}, "time: 10 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96667 s)"},
      {fps30, R"({"time": 10.016})", {}, "time: 10.016 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96667 s)"},
      {fps30, R"({"time": 10.017})", {}, "time: 10.017 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96667 s)"},
      {fps2997, R"({"time": [299, 30]})", {299, 30}, ""},
      {fps2997, R"({"time": 9.99999})", {299999, 30000}, ""},
      {fps2997, R"({"time": 10})", {}, "time: 10 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.97663 s)"},
      {fps23976, R"({"time": [2392390, 240000]})", {2392390, 240000}, ""},
      {fps23976, R"({"time": 10})", {}, "time: 10 lies past the end of the composition \"Ten\" (10 s, its last frame at 9.96829 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " " + c.step);
    const Scene s = applyScene(scene(c.frame, c.step), h);
    ASSERT_EQ(s.steps.size(), 1u);
    Composition* comp = findComp(h.project, activeItem(h.project));
    ASSERT_NE(comp, nullptr);
    // The current time is set to 5 s before each step, so a refused step can be seen to leave it
    // unchanged.
    comp->currentTime = Time{5, 1};
    try {
      // The step's time is checked only when the step runs, not when applyScene loads it.
      applyHostStep(s.steps.at(0).hostStep, h);
      EXPECT_STREQ(c.refusal, "");
      EXPECT_EQ(comp->currentTime, c.now);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
      EXPECT_EQ(comp->currentTime, (Time{5, 1}));
    }
  }
  resetHost();
}

// A scene's composition whose own current time lies outside it is refused
// as a step's time is, before anything reaches the host; its last frame loads.
TEST(HostScene, ACompositionsCurrentTimeOutsideItIsRefused) {
  struct Case {
    const char* currentTime;
    const char* refusal;  // empty: it loads
  };
  // Messages carry a "scene: items[0].currentTime: " prefix and give 9.96667 s as the last frame.
  // The accepted 9.99 s is 299.7 frames, which rounds onto the end at 300, so it loads as 299/30,
  // the same as [299, 30].
  const Case cases[] = {
      {"1000", "scene: items[0].currentTime: 1000 lies past the end of the composition \"Comp\" (10 s, its last frame at 9.96667 s)"},
      {"10", "scene: items[0].currentTime: 10 lies past the end of the composition \"Comp\" (10 s, its last frame at 9.96667 s)"},
      {"[300, 30]", "scene: items[0].currentTime: [300,30] lies past the end of the composition \"Comp\" (10 s, its last frame at 9.96667 s)"},
      {"-1", "scene: items[0].currentTime: a time of seconds >= 0, not -1"},
      {"[299, 30]", ""},
      {"9.99", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currentTime);
    const std::string text = std::string(R"({"items": [{"kind": "composition", "name": "Comp", "duration": 10,
      "currentTime": )") + c.currentTime + "}]}";
    try {
      const Project p = projectFromText(text);
      EXPECT_STREQ(c.refusal, "");
      EXPECT_EQ(findComp(p, itemWalk(p).at(1))->currentTime, (Time{299, 30}));
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
  }
}
