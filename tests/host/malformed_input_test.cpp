// Malformed scenes and command lines: the scene loader and scriveline-host
// refuse each with a message naming the problem (the runner exits 2), change
// nothing and never crash.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Sv.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "host/model/Json.h"
#include "host/scene/Scene.h"
#include "support/RunHost.h"

namespace {

// One case of MalformedScene: the scene text is written to a file and loaded, and the refusal must
// contain `named` as a substring. `name` is also the gtest instance name and part of the temporary
// file's name, so each case needs its own name, made of letters, digits and underscores only.
struct tBadScene {
  const char* name;   // the test's name
  std::string text;   // the scene file
  std::string named;  // what the message must name
};

// Without this, gtest would print a failing parameter as raw bytes; with it, a failure shows the
// case's name.
std::ostream& operator<<(std::ostream& out, const tBadScene& c) { return out << c.name; }

// A composition holding one layer, `layer` being the layer's fields.
std::string withLayer(const std::string& layer) { return R"({"items": [{"layers": [{)" + layer + "}]}]}"; }
// A shape layer holding one path group, `path` being its "path".
std::string withPath(const std::string& path) {
  // withPath("[]") gives {"items": [{"layers": [{"contents": [{"matchName": "ADBE Vector Shape -
  // Group", "path": []}]}]}]}, so only the path's own checks can fail.
  return withLayer(R"("contents": [{"matchName": "ADBE Vector Shape - Group", "path": )" + path + "}]");
}
// A layer whose kind is camera, with `camera` as its "camera" entry.
std::string withCamera(const std::string& camera) { return withLayer(R"("kind": "camera", "camera": )" + camera); }
// `node` may be a bare value ("50", null, 1e999) or an object with value, keys, expression or
// separated, as the cases use it.
std::string withOpacity(const std::string& node) { return withLayer(R"("transform": {"ADBE Opacity": )" + node + "}"); }
// `entry` is pasted into the selection array as it stands, so it can hold several comma-separated
// entries. The layer holds one shape group, so [0, 1, 0] names an existing property and [0, 9]
// does not.
std::string withSelection(const std::string& entry) {
  return R"({"items": [{"layers": [{"contents": [{"matchName": "ADBE Vector Shape - Group"}]}], "selection": [)" +
         entry + "]}]}";
}
// nested(2) gives {"items": [[]]}. DeepArrays uses 100000, so the refusal must come from a depth
// check and not from the checks on items.
std::string nested(int depth) { return R"({"items": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }
// Each level is a well-formed folder item, unlike the bare arrays of nested(). nestedFolders(1)
// traces to {"items": [{"kind": "folder", "items": []}]}: first the opening part, then "]}" to
// close the folder, then "]}" to close the top level.
std::string nestedFolders(int depth) {
  std::string s = R"({"items": [)";
  for (int i = 0; i < depth; ++i) s += R"({"kind": "folder", "items": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// The cases are built on the first call and kept in a function-local static, so the helper strings
// above are made only once.
const std::vector<tBadScene>& badScenes() {
  // Worked numbers behind some cases: CurrentTimePastTheEnd expects a last frame at 9.96667 s,
  // which is 10 - 1/30, so an item with no frameRate is taken at 30 frames per second.
  // CurrentTimeAtTheEnd refuses a time equal to the duration, because the last frame at 25 fps
  // starts at 9.96 s. In TwoKeysAtOneTime, [30, 30] is 30/30 = 1 s, the same as the plain 1.
  // PreferenceTooLong gives 256 characters, and the message must name the limit of 255.
  static const std::vector<tBadScene> cases = {
      // Not a scene at all
      {"Empty", "", "parse error"},
      {"NotJson", R"({"items": [)", "parse error"},
      {"TrailingText", R"({} x)", "parse error"},
      {"TopLevelArray", "[]", "object"},
      {"NumberTooLarge", withOpacity("1e999"), "number overflow"},
      {"NegativeNumberTooLarge", withOpacity("-1e999"), "number overflow"},
      {"DeepArrays", nested(100000), "nested deeper"},
      {"DeepFolders", nestedFolders(300), "nested deeper"},
      // A key given twice: the parser alone would keep the last
      {"CommandsTwice", R"({"commands": ["An_Make"], "commands": []})", "\"commands\" is given twice"},
      {"LayerNameTwice", withLayer(R"("name": "a", "name": "b")"), "\"name\" is given twice"},
      {"PreferenceTwice", R"({"preferences": {"S": {"k": "1", "k": "2"}}})", "\"k\" is given twice"},
      // The project's own fields
      {"UnknownTopLevelKey", R"({"itmes": []})", "\"itmes\""},
      {"BitDepthText", R"({"bitDepth": "8"})", "\"bitDepth\""},
      {"BitDepthFraction", R"({"bitDepth": 8.5})", "\"bitDepth\""},
      {"BitDepthOther", R"({"bitDepth": 12})", "bitDepth"},
      {"ItemsNotAList", R"({"items": {}})", "\"items\" must be an array"},
      {"ItemNotAnObject", R"({"items": [5]})", "items[0]: an item must be an object"},
      {"ViewerItemMissing", R"({"items": [{}], "viewerItem": 99})", "no item 99"},
      {"ViewerItemText", R"({"items": [{}], "viewerItem": "1"})", "viewerItem"},
      {"ViewerItemFolder", R"({"items": [{"kind": "folder"}], "viewerItem": 1})", "not a composition"},
      {"ViewerActiveText", R"({"viewerActive": "yes"})", "\"viewerActive\""},
      {"RootSelectedNumber", R"({"rootSelected": 1})", "\"rootSelected\""},
      // Items
      {"KindNumber", R"({"items": [{"kind": 3}]})", "\"kind\""},
      {"KindUnknown", R"({"items": [{"kind": "tape"}]})", "tape"},
      {"NameList", R"({"items": [{"name": ["x"]}]})", "\"name\""},
      {"SelectedText", R"({"items": [{"selected": "no"}]})", "\"selected\""},
      {"UnknownItemKey", R"({"items": [{"widht": 10}]})", "\"widht\""},
      {"FolderWithLayers", R"({"items": [{"kind": "folder", "layers": []}]})", "\"layers\""},
      {"WidthNegative", R"({"items": [{"width": -5}]})", "items[0].width"},
      {"WidthHuge", R"({"items": [{"width": 1e308}]})", "items[0].width"},
      {"WidthFraction", R"({"items": [{"width": 10.5}]})", "items[0].width"},
      {"WidthText", R"({"items": [{"width": "wide"}]})", "items[0].width"},
      {"HeightZero", R"({"items": [{"height": 0}]})", "items[0].height"},
      {"HeightPastTheHostsLimit", R"({"items": [{"height": 30001}]})", "items[0].height"},
      {"FrameRateZero", R"({"items": [{"frameRate": 0}]})", "frameRate"},
      {"FrameRateFraction", R"({"items": [{"frameRate": 29.97}]})", "frameRate"},
      {"FrameDurationScaleZero", R"({"items": [{"frameDuration": [1, 0]}]})", "scale"},
      {"FrameDurationNegative", R"({"items": [{"frameDuration": [-1, 30]}]})", "frameDuration"},
      {"DurationNegative", R"({"items": [{"duration": -1}]})", "duration"},
      {"DurationHuge", R"({"items": [{"duration": 1e300}]})", "items[0].duration"},
      {"TimeOfThreeNumbers", R"({"items": [{"currentTime": [1, 30, 5]}]})", "items[0].currentTime"},
      {"TimeValueFraction", R"({"items": [{"currentTime": [1.5, 30]}]})", "items[0].currentTime"},
      {"TimeText", R"({"items": [{"workAreaStart": "now"}]})", "items[0].workAreaStart"},
      {"CurrentTimePastTheEnd", R"({"items": [{"name": "C", "duration": 10, "currentTime": 1000}]})",
       "items[0].currentTime: 1000 lies past the end of the composition \"C\" (10 s, its last frame at 9.96667 s)"},
      {"CurrentTimeAtTheEnd", R"({"items": [{"frameRate": 25, "duration": 10, "currentTime": 10}]})",
       "items[0].currentTime: 10 lies past the end"},
      {"CurrentTimeNegative", R"({"items": [{"currentTime": -1}]})", "items[0].currentTime: a time of seconds >= 0"},
      {"BackgroundText", R"({"items": [{"background": "grey"}]})", "items[0].background: a colour is [a, r, g, b]"},
      {"BackgroundOfThreeNumbers", R"({"items": [{"background": [0.2, 0.2, 0.2]}]})", "items[0].background"},
      {"BackgroundWithText", R"({"items": [{"background": [1, 0.2, "dark", 0.2]}]})", "items[0].background"},
      // Each number from 0 to 1: 0-255 or any number out of range would draw some other colour
      {"BackgroundOf0To255", R"({"items": [{"background": [255, 51, 51, 51]}]})",
       "items[0].background: a colour's alpha is from 0 to 1, not 255"},
      {"BackgroundBelowZero", R"({"items": [{"background": [1, -1, -0.5, -2]}]})",
       "items[0].background: a colour's red is from 0 to 1, not -1"},
      {"BackgroundHuge", R"({"items": [{"background": [1, 0, 1e308, 0]}]})",
       "items[0].background: a colour's green is from 0 to 1, not 1e+308"},
      {"BackgroundBlueAboveOne", R"({"items": [{"background": [1, 0, 0, 1.5]}]})",
       "items[0].background: a colour's blue is from 0 to 1"},
      {"BackgroundOfAFolder", R"({"items": [{"kind": "folder", "background": [1, 0, 0, 0]}]})", "\"background\""},
      {"PixelAspectZero", R"({"items": [{"pixelAspect": [1, 0]}]})", "pixelAspect"},
      {"PixelAspectNumber", R"({"items": [{"pixelAspect": 1}]})", "pixelAspect"},
      {"SolidWidthNegative", R"({"items": [{"kind": "solid", "width": -1}]})", "width"},
      {"SolidColourShort", R"({"items": [{"kind": "solid", "color": [1, 2]}]})", "color"},
      {"NullWithColour", R"({"items": [{"kind": "null", "color": [1, 1, 1, 1]}]})", "\"color\""},
      {"LayersNotAList", R"({"items": [{"layers": 3}]})", "\"layers\" must be an array"},
      // Layers
      {"LayerNotAnObject", R"({"items": [{"layers": [7]}]})", "layers[0]"},
      {"UnknownLayerKey", withLayer(R"("colour": 1)"), "\"colour\""},
      {"LayerKindAvWithoutSource", withLayer(R"("kind": "av")"), "needs a source"},
      {"LabelTooLarge", withLayer(R"("label": 99)"), "label"},
      {"TransferModeUnknown", withLayer(R"("transferMode": {"mode": 64})"), "mode"},
      {"TransferModeUnknownKey", withLayer(R"("transferMode": {"matte": 1})"), "\"matte\""},
      {"FlagsText", withLayer(R"("flags": "threeD")"), "flags"},
      {"FlagUnknown", withLayer(R"("flags": ["flying"])"), "flying"},
      {"ThreeDText", withLayer(R"("threeD": "yes")"), "\"threeD\""},
      {"OffsetText", withLayer(R"("offset": "soon")"), "layers[0].offset"},
      {"LayerDurationNegative", withLayer(R"("duration": [-1, 30])"), "duration"},
      {"SourceMissing", withLayer(R"("kind": "av", "source": 7)"), "no item 7"},
      {"SourceItself", withLayer(R"("kind": "av", "source": 1)"), "bad source"},
      {"SourceFolder", R"({"items": [{"kind": "folder"}, {"layers": [{"kind": "av", "source": 1}]}]})", "bad source"},
      {"ParentMissing", withLayer(R"("parent": 5)"), "no layer 5"},
      {"ParentItself", withLayer(R"("parent": 0)"), "parent"},
      {"ParentCycle",
       R"({"items": [{"layers": [{"name": "a", "parent": 1}, {"name": "b", "parent": 0}]}]})", "parent"},
      {"FontWithoutText", withLayer(R"("font": "x")"), "belong with"},
      {"TextNumber", withLayer(R"("kind": "text", "text": 5)"), "\"text\""},
      {"TextOfNumber", withLayer(R"("kind": "text", "text": {"text": 5})"), "\"text\""},
      {"TextSizeNegative", withLayer(R"("kind": "text", "text": "Hi", "size": -3)"), "font size"},
      {"TextStyleCountNegative", withLayer(R"("kind": "text", "text": {"text": "Hi", "styles": [{"count": -1}]})"),
       "count"},
      {"TextStyleUnknownKey", withLayer(R"("kind": "text", "text": {"text": "Hi", "styles": [{"colour": 1}]})"),
       "\"colour\""},
      {"GlyphsWithoutText", withLayer(R"("glyphsOf": {"size": 10})"), "\"text\""},
      {"GlyphsSizeZero", withLayer(R"("glyphsOf": {"text": "a", "size": 0})"), "size"},
      {"TextFontMissing", withLayer(R"("kind": "text", "text": "Hi", "font": "/no/such/font.ttf")"), "/no/such/font.ttf"},
      {"TextFontNotAFont", withLayer(R"("kind": "text", "text": "Hi", "font": "/etc/passwd")"), "/etc/passwd"},
      {"TextFontNameUnknown", withLayer(R"("kind": "text", "text": "Hi", "font": "NoSuchFont")"), "NoSuchFont"},
      {"TextStyleFontMissing",
       withLayer(R"("kind": "text", "text": {"text": "Hi", "styles": [{"count": 1}, {"count": 1, "font": "NoSuchFont"}]})"),
       "NoSuchFont"},
      {"GlyphsFontUnknown", withLayer(R"("glyphsOf": {"text": "a", "font": "NoSuchFont"})"), "NoSuchFont"},
      {"TextOnAShapeLayer", withLayer(R"("kind": "shape", "text": "Hi")"), "ADBE Text Properties"},
      // Properties
      {"ContentsNotAList", withLayer(R"("contents": {})"), "must be an array"},
      {"ChildCannotBeAdded", withLayer(R"("contents": [{"matchName": "ADBE Slider Control"}])"), "cannot be added"},
      {"EffectsOfShapes", withLayer(R"("effects": [{"matchName": "ADBE Vector Group"}])"), "cannot be added"},
      {"UnknownChildKey", withLayer(R"("transform": {"ADBE Opacityy": 5})"), "\"ADBE Opacityy\""},
      {"UnknownLeafKey", withOpacity(R"({"value": 5, "vaule": 6})"), "\"vaule\""},
      {"MatchNameMismatch", withOpacity(R"({"matchName": "ADBE Scale", "value": 5})"), "ADBE Scale"},
      {"ValueText", withOpacity(R"("50")"), "a value"},
      {"ValueNull", withOpacity("null"), "a value"},
      {"PositionOfOne", withLayer(R"("transform": {"ADBE Position": [1]})"), "ADBE Position"},
      {"PositionOfFour", withLayer(R"("transform": {"ADBE Position": [1, 2, 3, 4]})"), "ADBE Position"},
      {"ExpressionNumber", withOpacity(R"({"expression": 5})"), "\"expression\""},
      {"EyeballText", withLayer(R"("transform": {"eyeball": "on"})"), "\"eyeball\""},
      {"SeparatedWithoutDimensions", withOpacity(R"({"separated": true})"), "separate"},
      {"KeysNotAList", withOpacity(R"({"keys": 5})"), "\"keys\""},
      {"KeysNull", withOpacity(R"({"keys": null})"), "\"keys\""},
      {"LayersNull", R"({"items": [{"layers": null}]})", "\"layers\""},
      {"KeyWithoutTime", withOpacity(R"({"keys": [{"value": 5}]})"), "keys[0]"},
      {"KeyUnknownKey", withOpacity(R"({"keys": [{"time": 0, "value": 5, "tiem": 1}]})"), "\"tiem\""},
      {"KeyEaseShort", withOpacity(R"({"keys": [{"time": 0, "value": 5, "inEase": [[1]]}]})"), "ease"},
      {"KeyEasesTooMany", withOpacity(R"({"keys": [{"time": 0, "value": 5, "inEase": [[1, 2], [3, 4]]}]})"), "ease"},
      {"KeyInterpolationUnknown", withOpacity(R"({"keys": [{"time": 0, "value": 5, "inInterp": "cubic"}]})"),
       "cubic"},
      {"TwoKeysAtOneTime", withOpacity(R"({"keys": [{"time": 1, "value": 0}, {"time": [30, 30], "value": 1}]})"),
       "two keys"},
      {"PathNotAnObject", withPath("[]"), "a path must be an object"},
      {"PathWithoutVertices", withPath(R"({"open": true})"), "vertices"},
      {"PathOpenNumber", withPath(R"({"open": 1, "vertices": []})"), "\"open\""},
      {"PathUnknownKey", withPath(R"({"vertices": [], "closed": true})"), "\"closed\""},
      {"VertexOfThree", withPath(R"({"vertices": [[0, 0, 1]]})"), "vertex"},
      {"VertexOfFive", withPath(R"({"vertices": [[0, 0], [0, 0, 1, 1, 1]]})"), "vertex"},
      {"VertexText", withPath(R"({"vertices": [["x", 0]]})"), "vertex coordinate"},
      {"VerticesNotAList", withPath(R"({"vertices": 4})"), "\"vertices\""},
      // Selection
      {"SelectionNotAList", R"({"items": [{"layers": [{}], "selection": 1}]})", "\"selection\""},
      {"SelectionLayerAndProperty", withSelection(R"({"layer": 0, "property": [0, 1, 0]})"), "selection[0]"},
      {"SelectionNeither", withSelection(R"({})"), "selection[0]"},
      {"SelectionLayerMissing", withSelection(R"({"layer": 3})"), "no layer"},
      {"SelectionLayerHuge", withSelection(R"({"layer": 1e308})"), "no layer"},
      {"SelectionPropertyMissing", withSelection(R"({"property": [0, 9]})"), "no property"},
      {"SelectionPropertyFraction", withSelection(R"({"property": [0, 1.5]})"), "index"},
      {"SelectionPropertyNumber", withSelection(R"({"property": 0})"), "index path"},
      {"SelectionVerticesOfALayer", withSelection(R"({"layer": 0, "vertices": [0]})"), "\"vertices\""},
      {"SelectionVertexNegative", withSelection(R"({"property": [0, 1, 0], "vertices": [-1]})"), "vertex index"},
      {"SelectionLayerTwice", withSelection(R"({"layer": 0}, {"layer": 0})"), "twice"},
      {"SelectionPropertyTwice", withSelection(R"({"property": [0, 1, 0]}, {"property": [0, 1, 0], "vertices": [0]})"),
       "twice"},
      {"SelectionVertexHuge", withSelection(R"({"property": [0, 1, 0], "vertices": [1e10]})"), "vertex index"},
      // Ids kept from a dump
      {"IdNegative", R"({"rootFolder": 1, "items": [{"id": -0.5, "kind": "folder"}]})", "id must be"},
      {"IdPastTheCounter", R"({"rootFolder": 1, "items": [{"id": 4294967295, "kind": "folder"}]})", "id must be"},
      {"NextIdPastTheCounter", R"({"rootFolder": 1, "nextId": 18446744073709551615})", "id must be"},
      {"IdOfAnItemAndALayer",
       R"({"rootFolder": 1, "items": [{"id": 2, "layers": [{"id": 2}]}]})", "used twice"},
      {"IdOfTwoItems", R"({"rootFolder": 1, "items": [{"id": 5, "kind": "folder"}, {"id": 5, "kind": "folder"}]})",
       "used twice"},
      // Camera layers
      {"CameraNotAnObject", withCamera("5"), "\"camera\" must be an object"},
      {"CameraUnknownKey", withCamera(R"({"zom": 5})"), "\"zom\""},
      {"CameraPointOfInterestShort", withCamera(R"({"pointOfInterest": [1]})"), "camera.pointOfInterest"},
      {"CameraRotationText", withCamera(R"({"zRotation": "ten"})"), "camera.zRotation"},
      {"CameraAutoOrientNumber", withCamera(R"({"autoOrient": 1})"), "\"autoOrient\""},
      {"CameraZoomZero", withCamera(R"({"zoom": 0})"), "zoom must be above 0"},
      {"CameraZoomKeyNegative", withCamera(R"({"zoom": {"keys": [{"time": 0, "value": 9}, {"time": 1, "value": -5}]}})"),
       "zoom must be above 0"},
      {"CameraWithContents", withLayer(R"("kind": "camera", "contents": [])"), "ADBE Root Vectors Group"},
      {"CameraWithEffects", withLayer(R"("kind": "camera", "effects": [])"), "ADBE Effect Parade"},
      {"CameraWithSource", R"({"items": [{"kind": "solid"}, {"layers": [{"kind": "camera", "source": 1}]}]})",
       "bad source"},
      {"CameraEntryOnAShapeLayer", withLayer(R"("camera": {})"), "only a camera layer"},
      // The scene's own parts
      {"PreferencesList", R"({"preferences": []})", "\"preferences\""},
      {"PreferenceNumber", R"({"preferences": {"S": {"k": 1}}})", "\"k\""},
      {"PreferenceTooLong", R"({"preferences": {"S": {"k": ")" + std::string(256, 'x') + R"("}}})", "255"},
      {"CommandsText", R"({"commands": "An_Make"})", "\"commands\""},
      {"CommandsNumber", R"({"commands": [5]})", "\"commands\""},
      {"CommandsUnknownStep", R"({"commands": [{"redo": 1}]})", "\"commands\""},
      {"OutputWithAnUnknownKey", R"({"project": {}, "history": []})", "\"history\""},
      {"OutputProjectNumber", R"({"project": 5})", "object"},
  };
  // ValuesIn copies the elements when the suite is instantiated; the reference stays valid because
  // the vector is static.
  return cases;
}

// Gives each case a fresh host and its own scene file on disk. The loader test and the runner test
// read that same file.
class MalformedScene : public ::testing::TestWithParam<tBadScene> {
 protected:
  void SetUp() override {
    // Resets before the scene file is written, so the loader test starts from a host with no
    // project or preferences left by an earlier test.
    host::resetHost();
    // The case name goes into the file name, so the cases' files never overwrite one another.
    path = tempPath(std::string("bad_") + GetParam().name + ".json");
    // The temporary stream is flushed and closed at the end of this statement, before the test
    // opens the file. Binary mode writes the text byte for byte, including the empty scene of the
    // Empty case.
    std::ofstream(path, std::ios::binary) << GetParam().text;
  }
  // Removes the "Kept" preference and any loaded state, so later tests in the binary do not see
  // them.
  void TearDown() override { host::resetHost(); }
  // The scene file's path, set in SetUp and read by both tests.
  std::string path;
};

// Through the loader: refused by a std::runtime_error naming the problem, the
// host's project and preferences untouched.
TEST_P(MalformedScene, TheLoaderRefusesItByName) {
  host::Host& h = host::theHost();
  // A preference that exists before the load. If a refused load cleared or replaced the
  // preferences, the check at the end would fail.
  h.preferences["Kept"]["k"] = "v";
  // The project as dump text. Comparing it afterwards shows that a refused scene left no partial
  // load behind.
  const std::string before = host::dumpProject(h.project);
  try {
    host::loadScene(path, h);
    // Reached only if loadScene returned. ADD_FAILURE does not stop the test, so the checks on the
    // host still run. Any exception that is not a std::runtime_error escapes the catch and gtest
    // reports it as a failure.
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    // A substring match, so a case's `named` can be as short as a key name or as long as a whole
    // message.
    EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    // The loader's own words: its prefix, not the JSON library's tag.
    EXPECT_EQ(std::string(e.what()).rfind("scene: ", 0), 0u) << e.what();
    EXPECT_EQ(std::string(e.what()).find("json.exception"), std::string::npos) << e.what();
  }
  // The project must equal the dump taken before the load.
  EXPECT_EQ(host::dumpProject(h.project), before);
  // at() throws if "Kept" or "k" was erased, so this check fails on removal as well as on a
  // changed value.
  EXPECT_EQ(h.preferences.at("Kept").at("k"), "v");
}

// Through the runner: exit status 2, the reason on the error output, no crash
// and no report of the sanitizers.
TEST_P(MalformedScene, TheRunnerRefusesItByName) {
  // Both paths are single-quoted so that a path with spaces stays one argument. SV_MODULE_PATH
  // names the plug-in module the runner loads.
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + path + "'");
  // Status 2 is the runner's refusal of input, kept apart from the status 1 of a plug-in that does
  // not load (tested at the end of this file).
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("scriveline-host: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(GetParam().named), std::string::npos) << r.output;
  // Sanitizer reports contain "Sanitizer", and undefined-behaviour reports contain "runtime
  // error"; either would mean the run misbehaved even though it exited 2.
  EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
}

// Test names come from the case names. gtest rejects duplicate or invalid names when the suite is
// instantiated.
INSTANTIATE_TEST_SUITE_P(Scenes, MalformedScene, ::testing::ValuesIn(badScenes()),
                         [](const ::testing::TestParamInfo<tBadScene>& info) { return info.param.name; });

// One case of MalformedCommandLine: the runner's arguments and a substring its error output must
// contain.
struct tBadCommandLine {
  const char* name;
  std::string args;   // after the program's name
  std::string named;  // what the message must name
};

// Prints a failing case by its name, as for tBadScene.
std::ostream& operator<<(std::ostream& out, const tBadCommandLine& c) { return out << c.name; }

// No per-test setup, because the runner starts a fresh process for each case.
class MalformedCommandLine : public ::testing::TestWithParam<tBadCommandLine> {
 protected:
  // The scene of the last case: a typo among its commands.
  static void SetUpTestSuite() {
    // Written once, before any test of the suite runs; only UnknownCommandInTheScene reads it. The
    // first command is valid and the second is not, so the scene's commands must be checked one by
    // one.
    std::ofstream(tempPath("typo.json")) << R"({"commands": ["An_Make", "Se_TipsOff"]})";
  }
};

// Both strings are defined above the instantiation that reads them. kPlugin has no leading space
// because it comes first on a command line.
const std::string kPlugin = std::string("--plugin '") + SV_MODULE_PATH + "'";
// The leading space lets kScene follow kPlugin, or another kScene, directly.
const std::string kScene = std::string(" --scene '") + SV_SAMPLES_DIR + "/hello.json'";

// Each refused with exit status 2 and a message naming the problem; no output
// file is written.
TEST_P(MalformedCommandLine, IsRefusedByName) {
  // A per-case output path, so one case's file can never satisfy another case's check.
  const std::string out = tempPath(std::string("cmdline_") + GetParam().name + ".json");
  // Removes any file left by an earlier run, so the final check sees only what this run wrote.
  // std::remove fails harmlessly when the file is absent.
  std::remove(out.c_str());
  // --out goes last on every command line. In the NoArguments case the command is therefore only
  // the --out option, and the runner must still name the missing --plugin.
  const HostRun r = runHost(GetParam().args + " --out '" + out + "'");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().named), std::string::npos) << r.output;
  // The stream is not good when the file does not exist, which is the expected result.
  EXPECT_FALSE(std::ifstream(out).good()) << "nothing runs, nothing is written";
}

// EmptyValue passes '' as a real but empty argument and must be refused with the same words as a
// --scene that has no value at all. SceneTwice repeats kScene. SceneIsADirectory gives a path that
// exists but is no file. UnknownCommand misspells a command given by --run.
// UnknownCommandInTheScene has the same kind of typo inside the scene file.
INSTANTIATE_TEST_SUITE_P(
    Runner, MalformedCommandLine,
    ::testing::Values(tBadCommandLine{"NoArguments", "", "no --plugin"},
                      tBadCommandLine{"UnknownOption", kPlugin + kScene + " --verbose", "unknown option --verbose"},
                      tBadCommandLine{"OptionWithoutValue", kPlugin + " --scene", "--scene needs a value"},
                      tBadCommandLine{"EmptyValue", kPlugin + " --scene ''", "--scene needs a value"},
                      tBadCommandLine{"SceneTwice", kPlugin + kScene + kScene, "--scene given twice"},
                      tBadCommandLine{"NoScene", kPlugin, "no --scene"},
                      tBadCommandLine{"MissingScene", kPlugin + " --scene /nonexistent/scene.json",
                                      "/nonexistent/scene.json"},
                      tBadCommandLine{"SceneIsADirectory", kPlugin + " --scene /tmp", "/tmp"},
                      tBadCommandLine{"UnknownCommand", kPlugin + kScene + " --run An_Mkae", "unknown command \"An_Mkae\""},
                      tBadCommandLine{"UnknownCommandInTheScene",
                                      kPlugin + " --scene '" + tempPath("typo.json") + "'",
                                      "unknown command \"Se_TipsOff\""}),
    [](const ::testing::TestParamInfo<tBadCommandLine>& info) { return info.param.name; });

// The runner refuses a name that is none of the panel's; the panel's names are
// the dispatcher's, and "None".
TEST(PanelCommands, AreTheDispatchersNames) {
  // "None" is a panel name that has no entry in the dispatcher's table.
  std::vector<std::string> dispatcher = {"None"};
  for (const tSvCmd& c : fSvCmds()) dispatcher.push_back(c.name);
  std::vector<std::string> panel = host::panelCommands();
  // Both lists are sorted so the comparison ignores order. It still counts duplicates, so a name
  // listed twice on one side fails the check.
  std::sort(dispatcher.begin(), dispatcher.end());
  std::sort(panel.begin(), panel.end());
  EXPECT_EQ(panel, dispatcher);
  // A misspelling and the empty string are both refused, while a real dispatcher name is accepted.
  EXPECT_FALSE(host::isPanelCommand("An_Mkae"));
  EXPECT_FALSE(host::isPanelCommand(""));
  EXPECT_TRUE(host::isPanelCommand("Pa_Cut"));
}

// A missing plug-in is no malformed input of the user's scene, but it is
// refused the same way: a message and a non-zero exit.
TEST(MalformedCommandLineRest, AMissingPlugInIsNamed) {
  // The plug-in path is unquoted and kScene supplies its own leading space. The scene is a valid
  // sample, so the only fault is the plug-in.
  const HostRun r = runHost("--plugin /nonexistent/scriveline.so" + kScene);
  // Status 1, not 2: a plug-in that fails to load is a separate failure from malformed input.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("did not load"), std::string::npos) << r.output;
}

}  // namespace
