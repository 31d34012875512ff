// Every dispatcher command against every host failure (the engine: Sweep.h).
//
// A new command joins with one row in kSweepRows below:
//   {"CommandType name", "undo-group name", scene, what a failure may leave},
// where the scene is one of the functions above the table (or a new one next
// to them) that builds a small project on which the command does real work,
// and what a failure may leave is tLeaves::nothing (the exact project and
// history), tLeaves::probe (commands that read the vertex selection) or
// tLeaves::finishedLayers (batches: each layer as before or finished) or
// tLeaves::rolledBackBatch (exactly as before, after a batch run inside).
// A fifth field names the scene where one command has two rows.
// SweepTable.AllDispatcherRowsAreSwept fails while a command has no row.
#include <chrono>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "Sv.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/text/Glyphs.h"
#include "sweep/Sweep.h"

namespace {

using sweep::Json;
using sweep::tLeaves;
using sweep::tSweepBuild;
using sweep::tSweepRow;

// ---- scenes

// The glyph "l": one outline of four vertices, the smallest real write-on.
void fSceneL(tSweepBuild& b) { b.load(sweep::fGlyphScene(u"l")); }

// A shape layer without any path, which the make command cannot make, above
// "l" (so that a failure in "l", the last one, is the one its report keeps).
void fSceneEmptyAndL(tSweepBuild& b) {
  Json scene = sweep::fGlyphScene(u"l");
  Json& comp = scene["items"][0];
  comp["layers"].insert(comp["layers"].begin(), Json{{"kind", "shape"}, {"name", "empty"}});
  comp["selection"] = Json::array({{{"layer", 0}}, {{"layer", 1}}});
  b.load(scene);
}

// "l" made into a write-on.
void fSceneMadeL(tSweepBuild& b) {
  fSceneL(b);
  b.run("An_Make");
}

// "l" made, its write-on keyed by hand: three Bezier keys, 0, 30 and 100.
void fSceneMadeLHandKeys(tSweepBuild& b) {
  fSceneMadeL(b);
  host::Project& p = host::theHost().project;
  const host::Id layer = host::layerAt(p, p.viewerItem, 0);
  const host::Id effects = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Effect Parade");
  const host::Id slider = host::childByMatchName(p, p.props.at(effects).children.at(0), "ADBE Slider Control-0001");
  const host::Time t0 = p.props.at(slider).keys.at(0).time;
  while (!p.props.at(slider).keys.empty()) host::deleteKey(p, slider, 0);
  for (const auto& [frame, value] : {std::pair<int, double>{0, 0}, {10, 30}, {20, 100}}) {
    const int k = host::insertKey(p, slider, t0 + host::Time{frame, 30});
    host::Value v;
    v.num.at(0) = value;
    host::setKeyValue(p, slider, k, v);
    host::setKeyInterp(p, slider, k, host::Interp::Bezier, host::Interp::Bezier);
  }
}

// "l" and "I" made into write-ons, both selected.
void fSceneMadeLI(tSweepBuild& b) {
  b.load(sweep::fGlyphScene(u"lI"));
  b.run("An_Make");
  b.option("Se_EtCharacterDelay", "5");
  b.option("Se_EtKeyDuration", "12");
}

// "l" and "I" made, both selected; the pins of "I" removed, so that reverse
// leaves it as it is and says so.
void fSceneMadeLUnpinnedI(tSweepBuild& b) {
  fSceneMadeLI(b);
  host::Project& p = host::theHost().project;
  const host::Id layer = host::layerAt(p, p.viewerItem, 1);
  const host::Id glyph = host::childAt(p, host::childAt(p, host::childAt(p, host::findLayer(p, layer)->root, 1), 0), 1);
  for (host::Id c : p.props.at(glyph).children) {
    if (p.props.at(c).name == u"SV_Pins") {
      host::deleteProperty(p, c);
      break;
    }
  }
}

// A made "l" with its tips switched off.
void fSceneTipsOff(tSweepBuild& b) {
  fSceneMadeL(b);
  b.run("Se_Off");
}

// Two made layers; the first's tip sliders copied after a change, the second selected.
void fScenePaste(tSweepBuild& b) {
  fSceneMadeLI(b);
  host::Project& p = host::theHost().project;
  const host::Id layer = host::layerAt(p, p.viewerItem, 0);
  const host::Id effects = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Effect Parade");
  for (host::Id fx : p.props.at(effects).children) {
    if (p.props.at(fx).name != u"SV_Tip_Scale") continue;
    host::Value v;
    v.num.at(0) = 60.0;
    host::setValue(p, host::childByMatchName(p, fx, "ADBE Slider Control-0001"), v);
  }
  b.selectLayers({0});
  b.run("Se_FxCopy");
  b.selectLayers({1});
}

// The glyph "l" with its vertex 1 selected.
void fSceneVertex(tSweepBuild& b) {
  fSceneL(b);
  b.selectVertices(0, {1});
}

// The glyph "l" with a Start pin on vertex 1, that vertex selected again.
void fScenePinned(tSweepBuild& b) {
  fSceneVertex(b);
  b.run("An_Start");
  b.selectVertices(0, {1});
}

// The glyph "l" with its path group selected.
void fScenePathSelected(tSweepBuild& b) {
  fSceneL(b);
  b.selectVertices(0, {});
}

// The glyph "l" with its path hidden, the layer selected.
void fSceneHidden(tSweepBuild& b) {
  fScenePathSelected(b);
  b.run("Pa_Hide");
  b.selectLayers({0});
}

// The glyph "l" with two adjacent vertices selected.
void fSceneTwoVertices(tSweepBuild& b) {
  fSceneL(b);
  b.selectVertices(0, {0, 1});
}

// A composition of the given layers, all selected.
void fSceneLayers(tSweepBuild& b, const Json& layers) {
  Json scene = sweep::fGlyphScene(u"");
  Json& comp = scene["items"][0];
  comp["layers"] = layers;
  comp["selection"] = Json::array();
  for (std::size_t i = 0; i < layers.size(); ++i) comp["selection"].push_back({{"layer", i}});
  b.load(scene);
}

// A text layer, selected.
void fSceneText(tSweepBuild& b, const std::string& text) {
  fSceneLayers(b, Json::array({{{"kind", "text"},
                                {"name", text},
                                {"text", text},
                                {"size", 100},
                                {"transform", {{"ADBE Position", {50, 200, 0}}}}}}));
}

// The same, its Position keyed from 0 s to 4 s.
void fSceneMovingText(tSweepBuild& b, const std::string& text) {
  fSceneLayers(b, Json::array({{{"kind", "text"},
                                {"name", text},
                                {"text", text},
                                {"size", 100},
                                {"transform",
                                 {{"ADBE Position",
                                   {{"keys",
                                     {{{"time", 0}, {"value", {50, 200, 0}}},
                                      {{"time", 4}, {"value", {150, 250, 0}}}}}}}}}}}));
}

Json fGlyphLayer(const std::string& name, const std::string& text) {
  return {{"kind", "shape"},
          {"name", name},
          {"glyphsOf", {{"text", text}, {"size", 100}}},
          {"transform", {{"ADBE Position", {50, 200, 0}}}}};
}

// The glyph "U" with one vertex selected, from which each slice cuts.
void fSceneU(tSweepBuild& b, int vertex) {
  b.load(sweep::fGlyphScene(u"U"));
  b.selectVertices(0, {vertex});
}

// "U" cut in two by the top slice, the layer selected.
void fSceneSliced(tSweepBuild& b) {
  fSceneU(b, 10);
  b.run("Pa_T");
  b.selectLayers({0});
}

// Two made layers with a trail.
void fSceneTrail(tSweepBuild& b) {
  fSceneMadeLI(b);
  b.run("Ex_MakeTrail");
}

// Two made layers with a trail whose guide path was pulled out of shape, the trail layer selected.
void fSceneEditedTrail(tSweepBuild& b) {
  fSceneTrail(b);
  host::Project& p = host::theHost().project;
  const host::Composition& comp = *host::findComp(p, p.viewerItem);
  for (std::size_t i = 0; i < comp.layers.size(); ++i) {
    if (host::findLayer(p, comp.layers.at(i))->name != u"SV_Trail") continue;
    const host::Id path = b.findPath(static_cast<int>(i), u"SV_Trail");
    const host::Id stream = host::childByMatchName(p, path, "ADBE Vector Shape");
    host::Value v = *host::valueAt(p, stream, host::Time{0, 30});
    v.path.vertices.at(1).y += 300;
    host::setValue(p, stream, v);
    b.selectLayers({static_cast<int>(i)});
  }
}

// Two made layers with their out-animation, both selected.
void fSceneAnimatedOut(tSweepBuild& b) {
  fSceneMadeLI(b);
  b.option("Ex_EtAdjustDuration", "10");
  b.run("Ex_AnimateOut");
  b.selectLayers({0, 1});
  b.option("Ex_EtAdjustDelay", "7");
  b.option("Ex_EtAdjustDuration", "15");
}

// Two made layers pre-composed, the pre-composition layer selected.
void fScenePreComposed(tSweepBuild& b) {
  fSceneMadeLI(b);
  b.run("Ex_Precomp");
  b.selectLayers({0});
}

// The glyph "k" with the stem corners where its arms meet selected.
void fSceneReap(tSweepBuild& b) {
  b.load(sweep::fGlyphScene(u"k"));
  b.selectVertices(0, {2, 8});
}

// One shape layer holding one closed polygon, selected.
void fScenePolygon(tSweepBuild& b, const std::string& name, const std::vector<std::pair<int, int>>& points) {
  Json vertices = Json::array();
  for (const auto& [x, y] : points) vertices.push_back({x, y});
  const Json path = {{"matchName", "ADBE Vector Shape - Group"}, {"path", {{"vertices", vertices}}}};
  const Json group = {{"matchName", "ADBE Vector Group"}, {"contents", Json::array({path})}};
  fSceneLayers(b, Json::array({{{"kind", "shape"}, {"name", name}, {"contents", Json::array({group})}}}));
}

// An octagon (a square with a vertex in the middle of each side) with two
// opposite edges selected, across which connect cuts it in two.
void fSceneConnect(tSweepBuild& b) {
  fScenePolygon(b, "octagon", {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 10}});
  b.selectVertices(0, {1, 2, 5, 6});
}

// The glyph "i" (two paths of one group), its layer and one of the paths selected.
void fSceneExtract(tSweepBuild& b) {
  b.load(sweep::fGlyphScene(u"i"));
  host::Project& p = host::theHost().project;
  host::SelectionEntry layer, path;
  layer.layer = host::layerAt(p, p.viewerItem, 0);
  path.property = b.findPath(0, u"");
  const host::Property& first = *host::findProp(p, path.property);
  const std::vector<host::Id>& siblings = host::findProp(p, first.parent)->children;
  path.property = siblings.at(1);
  ASSERT_TRUE(host::setSelection(p, p.viewerItem, {layer, path}));
}

// A solid whose masks are the outlines of "Bi" (a fill with two holes, a dot, a stem), selected.
void fSceneMasks(tSweepBuild& b) {
  Json masks = Json::array();
  for (const host::GlyphChar& c : host::glyphOutlines(u"Bi")) {
    for (const host::GlyphOutline& o : c.outlines) {
      Json vertices = Json::array();
      for (const host::GlyphVertex& v : o.vertices) vertices.push_back({v.x + 50, v.y + 200, v.inX, v.inY, v.outX, v.outY});
      masks.push_back({{"matchName", "ADBE Mask Atom"}, {"path", {{"vertices", vertices}}}});
    }
  }
  fSceneLayers(b, Json::array({{{"kind", "solid"}, {"name", "masks"}, {"masks", masks}}}));
}

// The glyph "i" divided into its two outlines and made into write-ons, both selected.
void fSceneMadePieces(tSweepBuild& b) {
  b.load(sweep::fGlyphScene(u"i"));
  b.run("La_Divide");
  b.run("An_Make");
}

// Three layers of one name: the upper still, the two below turning alike
// elsewhere: unify keeps the upper apart, names the middle one and joins
// the lowest into it.
void fSceneUnifyApart(tSweepBuild& b) {
  Json still = fGlyphLayer("l", "l"), middle = fGlyphLayer("l", "l"), lower = fGlyphLayer("l", "l");
  for (Json* turning : {&middle, &lower}) {
    (*turning)["transform"]["ADBE Position"] = {250, 200, 0};
    (*turning)["transform"]["ADBE Rotate Z"] = {
        {"keys", {{{"time", 0}, {"value", 0}}, {{"time", 4}, {"value", 90}}}}};
  }
  fSceneLayers(b, Json::array({still, middle, lower}));
}

// Two stroke layers of two occurrences of one character, both selected.
void fSceneOccurrences(tSweepBuild& b) {
  fSceneLayers(b, Json::array({fGlyphLayer("a (1)", "l"), fGlyphLayer("a (2)", "l")}));
}

// The same, both layers moving: the copy takes the target's keys.
void fSceneMovingOccurrences(tSweepBuild& b) {
  Json source = fGlyphLayer("a (1)", "l"), target = fGlyphLayer("a (2)", "l");
  source["transform"]["ADBE Position"] = {
      {"keys", {{{"time", 0}, {"value", {50, 200, 0}}}, {{"time", 4}, {"value", {150, 250, 0}}}}}};
  target["transform"]["ADBE Position"] = {
      {"keys", {{{"time", 1}, {"value", {300, 200, 0}}}, {{"time", 3}, {"value", {250, 100, 0}}}}}};
  fSceneLayers(b, Json::array({source, target}));
}

// A layer whose outline runs out and back along one slit; a vertex of the slit selected.
void fSceneSlit(tSweepBuild& b) {
  fScenePolygon(b, "slit", {{50, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 0},
                            {50, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}, {50, 30}});
  b.selectVertices(0, {6});
}

// ---- the table

const std::vector<tSweepRow>& fSweepRows() {
  static const std::vector<tSweepRow> rows = {
      {"An_Make", "SV_Animation_Make", fSceneL, tLeaves::finishedLayers},
      {"An_Make", "SV_Animation_Make", fSceneEmptyAndL, tLeaves::finishedLayers, "OneLayerFails"},
      {"An_Restore", "SV_Animation_Restore", fSceneMadeL, tLeaves::nothing},
      {"An_Reverse", "SV_Animation_Reverse", fSceneMadeL, tLeaves::rolledBackBatch},
      {"An_Reverse", "SV_Animation_Reverse", fSceneMadeLUnpinnedI, tLeaves::rolledBackBatch, "OneLayerUnpinned"},
      {"An_Reverse", "SV_Animation_Reverse", fSceneMadeLHandKeys, tLeaves::rolledBackBatch, "HandKeys"},
      {"An_Start", "SV_Animation_Start", fSceneVertex, tLeaves::probe},
      // A Lock takes two vertices: one alone locks nothing and changes nothing.
      {"An_Lock", "SV_Animation_Lock", fSceneTwoVertices, tLeaves::probe},
      {"An_End", "SV_Animation_End", fSceneVertex, tLeaves::probe},
      {"An_Mute", "SV_Animation_Mute", fSceneVertex, tLeaves::probe},
      {"An_Remove", "SV_Animation_Remove", fScenePinned, tLeaves::probe},
      {"Se_Sequence", "SV_Sequence_Layers", fSceneMadeLI, tLeaves::nothing},
      {"Se_AdjustKeys", "SV_Adjust_Keys", fSceneMadeLI, tLeaves::nothing},
      {"Se_TipsOn", "SV_Sequence_TipOn", fSceneTipsOff, tLeaves::nothing},
      {"Se_Off", "SV_Sequence_TipOff", fSceneMadeL, tLeaves::nothing},
      {"Se_FxCopy", "", fSceneMadeL, tLeaves::nothing},
      {"Se_Paste", "SV_Sequence_Paste", fScenePaste, tLeaves::nothing},
      {"Pa_Hide", "SV_Path_Hide", fScenePathSelected, tLeaves::nothing},
      {"Pa_Reveal", "SV_Path_Reveal", fSceneHidden, tLeaves::nothing},
      {"Pa_Merge", "SV_Path_Merge", fSceneTwoVertices, tLeaves::probe},
      {"Pa_T", "SV_Path_Slice", [](tSweepBuild& b) { fSceneU(b, 10); }, tLeaves::probe},
      {"Pa_R", "SV_Path_Slice", [](tSweepBuild& b) { fSceneU(b, 1); }, tLeaves::probe},
      {"Pa_B", "SV_Path_Slice", [](tSweepBuild& b) { fSceneU(b, 2); }, tLeaves::probe},
      {"Pa_L", "SV_Path_Slice", [](tSweepBuild& b) { fSceneU(b, 2); }, tLeaves::probe},
      {"Pa_Patch", "SV_Path_Patch", fSceneSliced, tLeaves::nothing},
      {"La_Divide", "SV_Layer_Divide", [](tSweepBuild& b) { fSceneLayers(b, Json::array({fGlyphLayer("lI", "lI")})); },
       tLeaves::nothing},
      {"La_Unify", "SV_Layer_Unify",
       [](tSweepBuild& b) { fSceneLayers(b, Json::array({fGlyphLayer("l", "l"), fGlyphLayer("l", "l")})); }, tLeaves::nothing},
      {"La_Unify", "SV_Layer_Unify", fSceneUnifyApart, tLeaves::nothing, "Apart"},
      {"Te_Rename", "SV_Text_Rename",
       [](tSweepBuild& b) {
         fSceneLayers(b, Json::array({{{"kind", "text"},
                           {"name", "l"},
                           {"text", "l"},
                           {"size", 100},
                           {"transform", {{"ADBE Position", {50, 200, 0}}}}},
                          fGlyphLayer("S0", "l")}));
       },
       tLeaves::nothing},
      {"Te_Split", "SV_Text_Split", [](tSweepBuild& b) { fSceneText(b, "l"); }, tLeaves::nothing},
      {"Te_TexttoCharacters", "SV_Text_SplitString", [](tSweepBuild& b) { fSceneText(b, "li"); }, tLeaves::nothing},
      {"Ex_MakeTrail", "SV_Extra_Trail", fSceneMadeLI, tLeaves::nothing},
      {"Ex_RemoveEx", "SV_Extra_Trail_Delete", fSceneTrail, tLeaves::nothing},
      {"Ex_Refresh", "SV_Extra_Trail_Refresh", fSceneEditedTrail, tLeaves::nothing},
      {"Ex_AnimateOut", "SV_Extra_AnimateOut", fSceneMadeLI, tLeaves::rolledBackBatch},
      {"Ex_Remove", "SV_Extra_AnimateOut_Delete", fSceneAnimatedOut, tLeaves::nothing},
      {"Ex_AdjustDelay", "SV_Extra_AnimateOut_Adjust", fSceneAnimatedOut, tLeaves::nothing},
      {"Ex_AdjustDuration", "SV_Extra_AnimateOut_Adjust", fSceneAnimatedOut, tLeaves::nothing},
      {"Ex_Precomp", "SV_Extra_Precomp", fSceneMadeLI, tLeaves::nothing},
      {"Ex_Decomp", "SV_Extra_Decomp", fScenePreComposed, tLeaves::nothing},
      {"Pa_Reap", "SV_Path_Reap", fSceneReap, tLeaves::probe},
      {"Pa_Connect", "SV_Path_Connect", fSceneConnect, tLeaves::probe},
      // "T" is cut, "l" has nothing to cut: a failure in "l" keeps the finished "T".
      {"Pa_Cut", "SV_Path_Cut", [](tSweepBuild& b) { b.load(sweep::fGlyphScene(u"Tl")); }, tLeaves::finishedLayers,
       "Automatic"},
      {"Pa_Cut", "SV_Path_Cut",
       [](tSweepBuild& b) {
         b.load(sweep::fGlyphScene(u"T"));
         b.selectVertices(0, {3, 6});
       },
       tLeaves::probe, "Manual"},
      {"La_Extract", "SV_Layer_Extract", fSceneExtract, tLeaves::nothing},
      {"Te_MaskstoShapes", "SV_Text_MaskToPath", fSceneMasks, tLeaves::nothing},
      {"Gl_Repair", "SV_Repair", fSceneMadePieces, tLeaves::nothing},
      {"Gl_SelectPaths", "", [](tSweepBuild& b) { b.load(sweep::fGlyphScene(u"i")); }, tLeaves::nothing},
      {"Gl_Replace", "SV_Replace", fSceneOccurrences, tLeaves::nothing},
      {"Gl_Replace", "SV_Replace", fSceneMovingOccurrences, tLeaves::nothing, "Moving"},
      {"An_SeparateOverlappingPoints", "SV_Animation_Separate", fSceneSlit, tLeaves::probe},
      {"Gl_Writeon", "SV_WriteOn", [](tSweepBuild& b) {
         fSceneText(b, "li");
         b.option("An_EtDuration", "30");
       }, tLeaves::rolledBackBatch},
      // A moving text with delays: the sequencing moves the strokes' write-ons and in-points.
      {"Gl_Writeon", "SV_WriteOn", [](tSweepBuild& b) {
         fSceneMovingText(b, "li");
         b.option("An_EtDuration", "30");
         b.option("Se_EtCharacterDelay", "5");
         b.option("Se_EtStrokeDelay", "2");
       }, tLeaves::rolledBackBatch, "Moving"},
      // Selected shape layers skip the split and the cut: "i" is divided, made and sequenced.
      {"Gl_Writeon", "SV_WriteOn", [](tSweepBuild& b) { b.load(sweep::fGlyphScene(u"i")); }, tLeaves::rolledBackBatch,
       "ShapeLayers"},
  };
  return rows;
}

std::string fRowName(const tSweepRow& row) {
  std::string name = row.command + row.sceneName;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace

namespace sweep {
// Test names say which row failed; gtest prints the row with it.
void PrintTo(const tSweepRow& row, std::ostream* os) { *os << row.command << row.sceneName; }
}  // namespace sweep

namespace {

class Sweep : public ::testing::TestWithParam<tSweepRow> {
 protected:
  void TearDown() override { host::resetHost(); }
};

// Every host call and every change of the command fails in turn.
TEST_P(Sweep, EveryFailureLeavesNoTrace) {
  const auto start = std::chrono::steady_clock::now();
  const sweep::tSweepStats stats = sweep::fSweepRow(GetParam());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(stats.calls, 0);
  RecordProperty("calls", stats.calls);
  RecordProperty("changes", stats.changes);
  RecordProperty("runs", stats.runs);
  std::printf("[ sweep    ] %s: %d calls, %d changes, %d failure runs (%d pending), %.1f s\n",
              fRowName(GetParam()).c_str(), stats.calls, stats.changes, stats.runs, stats.pending, seconds);
}

TEST_P(Sweep, UndoAfterSuccessGivesBackTheProject) { sweep::fCheckUndo(GetParam()); }

// Commands whose second run does new work on purpose.
const std::map<std::string, std::string> kSecondRunWorks = {
    {"An_Reverse", "turns the write-on round again"},
    {"Pa_Merge", "the same vertex numbers name the next vertices of the merged outline"},
    {"Ex_MakeTrail", "makes a second trail beside the first"},
};

// Commands a user runs again on the layers they chose the first time: the
// first run leaves another selection.
const std::set<std::string> kChosenAgain = {"Te_Rename", "Ex_AnimateOut"};

// Run again on its own result a command changes nothing and leaves no entry
// of its own.
TEST_P(Sweep, SecondRunLeavesNoEntry) {
  const auto works = kSecondRunWorks.find(GetParam().command);
  if (works != kSecondRunWorks.end()) GTEST_SKIP() << works->second;
  sweep::fCheckSecondRun(GetParam(), kChosenAgain.count(GetParam().command) != 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, Sweep, ::testing::ValuesIn(fSweepRows()),
                         [](const ::testing::TestParamInfo<tSweepRow>& info) { return fRowName(info.param); });

// Commands that joined the dispatcher before their row could be written;
// each leaves this list with its row.
const std::set<std::string> kAwaitingRow = {};

TEST(SweepTable, AllDispatcherRowsAreSwept) {
  std::set<std::string> swept;
  for (const tSweepRow& row : fSweepRows()) swept.insert(row.command);
  for (const tSvCmd& cmd : fSvCmds()) {
    if (kAwaitingRow.count(cmd.name)) {
      EXPECT_EQ(swept.count(cmd.name), 0u) << cmd.name << " has its row: take it off kAwaitingRow";
      continue;
    }
    EXPECT_EQ(swept.count(cmd.name), 1u) << cmd.name << " has no sweep row";
  }
}

}  // namespace
