// The automatic cut through the stand-in: "Pa_Cut" (and "None") without a
// vertex selection on glyph layers of DejaVu Sans.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PathCmdFixture.h"
#include "PathCutRow.h"
#include "geometry/GlyphFixture.h"
#include "kwLib/kwLib_Math1.h"
#include "path/fPathAutoCutLn.h"
#include "path/fPathAutoSqr.h"

namespace {

struct PathCutAuto : pathcmd::PathCmdFixture {
  pathcmd::PathCutRow row;

  static double signedArea(const std::vector<host::Vertex>& v) {
    double s = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const host::Vertex& a = v[i];
      const host::Vertex& b = v[(i + 1) % v.size()];
      s += a.x * b.y - b.x * a.y;
    }
    return s / 2.0;
  }
  std::vector<host::Id> glyphPaths(host::Id layer) const { return pathGroups(glyphContents(layer)); }
  double areaSum(host::Id layer) const {
    double s = 0.0;
    for (host::Id p : glyphPaths(layer)) s += signedArea(vertices(p));
    return s;
  }
  // Outlines running against the fills (positive on screen): holes.
  int holes(host::Id layer) const {
    int n = 0;
    for (host::Id p : glyphPaths(layer)) n += signedArea(vertices(p)) < 0;
    return n;
  }
  // The strokes of an X cut both run through the crossing: the total area grows
  // by the area of each 4-ring square the analysis finds.
  double squaresArea(const std::u16string& ch) {
    std::vector<std::vector<tVio>> os = geo_fixture::Glyphs(ch).at(0);
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), host::kPluginId, os, A_Time{0, 1}, false, nullptr, dts);
    double sum = 0.0;
    for (const auto& g : fGetFHPdvss(fGetPdvs(os.size(), false), dts)) {
      if (!g.at(0).isValid) continue;
      std::vector<tChainSeg> segs = fGetChainSegs(g, dts, os);
      std::vector<tChain> chains = fGetChains(segs);
      for (const std::vector<tPt>& sq : fGetSqrs(segs, chains).sqr4s) {
        double a = 0.0;
        bool ccw = false;
        fGetAreaAndIsCcw(sq, a, ccw);
        sum += a;
      }
    }
    return sum;
  }
  host::Id cutGlyph(const std::u16string& ch, const std::string& command = "Pa_Cut") {
    const host::Id layer = addGlyph(ch);
    select({layer});
    run(command);
    return layer;
  }
};

// Worked out from the rules before running: where two inward corners face each
// other across a stroke there is a cut line; four around a crossing make an X
// cut; cut lines between a fill and its hole join them and then divide; a ring
// no cut line reached is sliced open from its hole.
TEST_F(PathCutAuto, PiecesOfGlyphs) {
  struct Case {
    const char16_t* ch;
    std::size_t pieces;
    const char* why;
  };
  const Case cases[] = {
      {u"H", 3, "two cut lines close the bar off from both stems: two single cuts"},
      {u"T", 2, "one cut line across the stem top under the bar"},
      {u"L", 1, "one inward corner only: no cut line, left as it is"},
      {u"x", 2, "four cut lines ring the crossing: one X cut, two strokes"},
      {u"+", 2, "four cut lines ring the crossing: one X cut, two strokes"},
      {u"A", 2, "two cut lines fill-to-hole: the first joins the hole to the fill, the second divides"},
      {u"k", 2, "one cut line on the stem between the arms"},
      {u"E", 2, "only the middle bar's corners face each other: the bar comes off"},
      {u"O", 1, "no cut line: the ring is sliced open from its hole"},
      {u"o", 1, "no cut line: the ring is sliced open from its hole"},
      {u"D", 1, "no cut line: the ring is sliced open from its hole"},
      {u"e", 1, "no cut line: the ring is sliced open from its hole"},
      {u"B", 1, "no cut line: the slice from the first hole runs through the second"},
      {u"8", 2, "the waist's two cut lines meet the upper hole: a traverse cut, then the lower ring is sliced"},
      {u"i", 2, "two fills without a cut line: left as they are"},
      {u"4", 1, "the crossing's four cut lines include a hole corner: the X cut joins the hole in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why));
    nextCase();
    const host::Id layer = addGlyph(c.ch);
    const double area = areaSum(layer) + squaresArea(c.ch);
    select({layer});
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(glyphPaths(layer).size(), c.pieces);
    EXPECT_NEAR(areaSum(layer), area, std::fabs(area) * 1e-6);
    EXPECT_EQ(holes(layer), 0);
    for (host::Id p : glyphPaths(layer)) EXPECT_FALSE(pathAt(p).open);
    EXPECT_EQ(host::theHost().hookLeaks, 0);
    EXPECT_EQ(host::theHost().hookEscapes, 0);
  }
}

// Every letter and digit: closed outlines, area kept with straight cut edges,
// no hole left unless the glyph had two, never a failure.
TEST_F(PathCutAuto, WholeAlphabet) {
  std::u16string all;
  for (char16_t c = u'A'; c <= u'Z'; ++c) all += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) all += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) all += c;
  std::string counts;
  for (char16_t ch : all) {
    SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
    nextCase();
    const host::Id layer = addGlyph(std::u16string(1, ch));
    const double area = areaSum(layer) + squaresArea(std::u16string(1, ch));
    const int holesBefore = holes(layer);
    select({layer});
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    for (host::Id p : glyphPaths(layer)) EXPECT_FALSE(pathAt(p).open);
    EXPECT_NEAR(areaSum(layer), area, std::fabs(area) * 1e-6);
    if (holesBefore < 2) {
      EXPECT_EQ(holes(layer), 0);
    } else {
      EXPECT_LT(holes(layer), holesBefore);
    }
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
    counts += std::string(1, static_cast<char>(ch)) + std::to_string(glyphPaths(layer).size()) + " ";
  }
  RecordProperty("pieces", counts);
}

// With smooth edges the new cut edges get handles; the outlines stay closed.
TEST_F(PathCutAuto, SmoothEdges) {
  setOption("Pa_SmoothEdges", "true");
  const host::Id layer = cutGlyph(u"T");
  ASSERT_EQ(glyphPaths(layer).size(), 2u);
  int curved = 0;
  for (host::Id p : glyphPaths(layer)) {
    for (const host::Vertex& v : vertices(p)) curved += v.inX != 0 || v.inY != 0 || v.outX != 0 || v.outY != 0;
  }
  EXPECT_GT(curved, 0);
}

// "Pa_Cut" and the plug-in's own menu item ("None") run the automatic cut
// without chosen vertices: one entry "SV_Path_Cut", Undo gives back the project.
TEST_F(PathCutAuto, OneUndoEntryForPaCutAndNone) {
  for (const char* command : {"Pa_Cut", "None"}) {
    SCOPED_TRACE(command);
    nextCase();
    expectOneUndoEntry([&] { select({addGlyph(u"H")}); }, command, "SV_Path_Cut", false);
  }
}

// With chosen vertices "None" cuts by hand, as "Pa_Cut" does.
TEST_F(PathCutAuto, NoneWithChosenVerticesCutsByHand) {
  const host::Id layer = addGlyph(u"+");
  const std::vector<host::Id> ps = glyphPaths(layer);
  selectVertices({{ps.at(0), {1, 4}}});
  run("None");
  EXPECT_TRUE(dialogs().empty());
  // Two vertices on one path divide it there: not the automatic X cut.
  EXPECT_EQ(glyphPaths(layer).size(), 2u);
  const std::vector<host::Vertex> a = vertices(glyphPaths(layer).at(0)), b = vertices(glyphPaths(layer).at(1));
  EXPECT_NE(a.size(), 8u);
  EXPECT_EQ(history().back(), "SV_Path_Cut");
}

TEST_F(PathCutAuto, NothingToCutLeavesNoTrace) {
  struct Case {
    const char* name;
    std::function<void()> scene;
  };
  const std::vector<Case> cases{
      {"no composition", [&] {
         select({addGlyph(u"H")});
         project().viewerActive = false;
         project().viewerItem = host::kNoId;
       }},
      {"no layer selected", [&] { addGlyph(u"H"); }},
      {"a glyph without a cut line", [&] { select({addGlyph(u"L")}); }},
      {"paths in two groups", [&] {
         const host::Id l = host::addShapeLayer(project(), comp, u"Two");
         for (int k = 0; k < 2; ++k) {
           const host::Id g = addGroup(contentsOf(l), u"G");
           addPath(groupContents(g), poly({{0, 0}, {10, 0}, {10, 2}, {6, 2}, {6, 10}, {4, 10}, {4, 2}, {0, 2}}));
         }
         select({l});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    c.scene();
    expectNothingDone("Pa_Cut", false);
  }
}

// Selected layers with no shape layer among them: nothing is cut, no message,
// and the layer selection ends empty.
TEST_F(PathCutAuto, NoShapeLayerEmptiesTheLayerSelection) {
  const host::Id solid = host::addNullLayer(project(), comp, u"Null");
  select({solid});
  host::Project want = project();
  host::findComp(want, comp)->selection.clear();
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_TRUE(sameDump(dump(), host::dumpProject(want)));
}

// A hole beside the fill is in no fill: it keeps its path, moved behind the fill.
TEST_F(PathCutAuto, StrayHoleMovesLast) {
  host::Id layer = host::kNoId;
  const host::PathShape hole = poly({{200, 0}, {200, 10}, {210, 10}, {210, 0}});
  const host::PathShape l = poly({{0, 0}, {10, 0}, {10, 50}, {40, 50}, {40, 60}, {0, 60}});
  const std::vector<host::Id> ps = addShapes(layer, {hole, l});
  select({layer});
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(pathAt(ps.at(0)), l);
  EXPECT_EQ(pathAt(ps.at(1)), hole);
}

}  // namespace

namespace {

// A host failure at any call of a good run, each on a fresh scene: the layer
// (here the only one) is left exactly as before, no group or quiet-error mode
// stays open, no handle is held, and the code is what the user is shown.
TEST_F(PathCutAuto, HostFailureAtEveryCallLeavesTheLayerAsItWas) {
  const auto scene = [&] { select({addGlyph(u"H")}); };
  nextCase();
  scene();
  setOption("CommandType", "Pa_Cut");
  ASSERT_EQ(host::invokeCommand(host::findMenuCommand("Scriveline")), A_Err_NONE);
  const std::size_t from = host::theHost().calls.size();
  host::runIdle();
  ASSERT_TRUE(dialogs().empty());
  const std::string good = dump();
  std::vector<std::pair<std::string, int>> calls;
  std::map<std::string, int> seen;
  for (std::size_t i = from; i < host::theHost().calls.size(); ++i) {
    const std::string& name = host::theHost().calls.at(i).name;
    const int nth = ++seen[name];
    // Like a release, an end of quiet errors the host refuses cannot be made good.
    if (name.find("Dispose") != std::string::npos || name == "AEGP_FreeMemHandle" || name == "ReleaseSuite" ||
        name == "AEGP_EndQuietErrors") {
      continue;
    }
    calls.emplace_back(name, nth);
  }
  ASSERT_GT(calls.size(), 20u);
  for (const auto& [name, nth] : calls) {
    SCOPED_TRACE(name + " #" + std::to_string(nth));
    nextCase();
    scene();
    const std::string before = dump();
    const std::vector<std::string> names = history();
    setOption("CommandType", "Pa_Cut");
    ASSERT_EQ(host::invokeCommand(host::findMenuCommand("Scriveline")), A_Err_NONE);
    host::failCall(name, nth, 77);
    host::runIdle();
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
    EXPECT_EQ(host::theHost().hookLeaks, 0);
    EXPECT_EQ(host::theHost().hookEscapes, 0);
    if (dialogs().empty()) {
      EXPECT_TRUE(sameDump(dump(), good));
      continue;
    }
    const std::string code = name == "AcquireSuite" ? "516" : "77";
    for (const std::string& d : dialogs()) EXPECT_EQ(d.rfind("AEGP Error No" + code, 0), 0u) << d;
    EXPECT_TRUE(sameDump(dump(), before));
    // A layer taken back inside the command leaves the command's own entry,
    // whose Undo changes nothing.
    std::vector<std::string> after = history();
    if (after.size() == names.size() + 1 && after.back() == "SV_Path_Cut") after.pop_back();
    EXPECT_EQ(after, names);
  }
}

}  // namespace
