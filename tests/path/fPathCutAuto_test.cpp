// The automatic cut through the stand-in: "Pa_Cut" (and "None") without a
// vertex selection on glyph layers of DejaVu Sans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "PathCmdFixture.h"
#include "PathCutRow.h"
#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathAutoCutLn.h"
#include "path/fPathAutoSqr.h"
#include "path/fPathCutAuto.h"

namespace {

// What the cut says with nothing chosen at all.
const std::string kNothingChosen =
    "Nothing cut: choose the shape layers to cut into strokes, or two vertices of one path, one on each of two paths, "
    "two on one path and one on another, or four.";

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
  // by the area of each square (4-ring or reap) the analysis finds.
  double squaresArea(const std::u16string& ch) { return squaresArea(geo_fixture::Glyphs(ch).at(0)); }
  // The finders that give reap squares, in the order they run, on the outlines.
  std::vector<int> reapFinders(const std::vector<std::vector<tVio>>& os) {
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), host::kPluginId, os, A_Time{0, 1}, false, nullptr, dts);
    std::vector<int> out;
    for (const auto& g : fGetFHPdvss(fGetPdvs(os.size(), false), dts)) {
      if (!g.at(0).isValid) continue;
      std::vector<tChainSeg> segs = fGetChainSegs(g, dts, os);
      std::vector<tChain> chains = fGetChains(segs);
      tSqrs sqrs;
      for (tChainType t : {SV_SQR_RING4, SV_SQR_REAP4, SV_SQR_REAP31, SV_SQR_REAP22, SV_SQR_REAP211, SV_SQR_REAP1111,
                           SV_SQR_TRVS3}) {
        const std::size_t had = sqrs.reaps.size();
        fGetSqrsAc(segs, chains, sqrs, t);
        for (std::size_t k = had; k < sqrs.reaps.size(); ++k) out.push_back(t);
      }
    }
    return out;
  }
  double squaresArea(const std::vector<std::vector<tVio>>& os) {
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), host::kPluginId, os, A_Time{0, 1}, false, nullptr, dts);
    double sum = 0.0;
    for (const auto& g : fGetFHPdvss(fGetPdvs(os.size(), false), dts)) {
      if (!g.at(0).isValid) continue;
      std::vector<tChainSeg> segs = fGetChainSegs(g, dts, os);
      std::vector<tChain> chains = fGetChains(segs);
      const tSqrs sqrs = fGetSqrs(segs, chains);
      std::vector<std::vector<tPt>> squares = sqrs.sqr4s;
      for (const tReapSqrDt& r : sqrs.reaps) squares.push_back(r.sqrPts);
      for (const std::vector<tPt>& sq : squares) {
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
// no cut line reached is sliced open from its hole. Poor by the rules, kept:
// L (one inward corner, no cut line), B (joined into one outline, not stem
// and bowls), 4 (the X cut joins the hole in), e and E (one cut only).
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
      {u"e", 1, "one cut line, bar end to the hole: the join opens the ring, nothing left to slice"},
      {u"B", 1, "two cut lines, fill to one hole and across the waist to the other: both joins make one outline"},
      {u"8", 2, "the waist's two cut lines run fill-hole-fill: a traverse cut, then the other ring is sliced"},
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

// Nothing to cut changes nothing; with nothing chosen at all the cut says
// what to choose.
TEST_F(PathCutAuto, NothingToCutLeavesNoTrace) {
  enum class tAfter { same, selectionOnly, cut };  // cut: one undo entry, which Undo takes back
  struct Case {
    const char* name;
    std::function<void()> scene;
    std::string said = "";  // with nothing chosen at all
  };
  const std::vector<Case> cases{
      {"no composition",
       [&] {
         select({addGlyph(u"H")});
         project().viewerActive = false;
         project().viewerItem = host::kNoId;
       },
       kNothingChosen},
      {"no layer selected", [&] { addGlyph(u"H"); }, kNothingChosen},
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
    expectNothingDone("Pa_Cut", false, c.said);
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

// A hole beside the fill is in no fill: its path group keeps its path, moved
// behind the fill's.
TEST_F(PathCutAuto, StrayHoleMovesLast) {
  host::Id layer = host::kNoId;
  const host::PathShape hole = poly({{200, 0}, {200, 10}, {210, 10}, {210, 0}});
  const host::PathShape l = poly({{0, 0}, {10, 0}, {10, 50}, {40, 50}, {40, 60}, {0, 60}});
  const std::vector<host::Id> ps = addShapes(layer, {hole, l});
  select({layer});
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(glyphPaths(layer), (std::vector<host::Id>{ps.at(1), ps.at(0)}));
  EXPECT_EQ(pathAt(ps.at(0)), hole);
  EXPECT_EQ(pathAt(ps.at(1)), l);
}

// A stray open stroke drawn inside the stem of "E", either way round, before or
// after the glyph: the glyph is cut as without it (the middle bar comes off)
// and the open path stays exactly as drawn, open, in its place.
TEST_F(PathCutAuto, AnOpenPathInAGlyphStaysAsDrawn) {
  struct Case {
    const char* name;
    bool reversed;
    bool first;
  };
  const Case cases[] = {{"after the glyph", false, false},
                        {"after the glyph, the other way round", true, false},
                        {"before the glyph", false, true},
                        {"before the glyph, the other way round", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::Id layer = addGlyph(u"E");
    const host::Id contents = glyphContents(layer);
    const host::PathShape glyph = pathAt(glyphPaths(layer).at(0));
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (const host::Vertex& v : glyph.vertices) {
      l = std::min(l, v.x), r = std::max(r, v.x), t = std::min(t, v.y), b = std::max(b, v.y);
    }
    // A V inside the stem, between the top bar and the middle bar.
    const double w = r - l, h = b - t;
    std::vector<std::pair<double, double>> v{
        {l + 0.06 * w, t + 0.3 * h}, {l + 0.1 * w, t + 0.4 * h}, {l + 0.14 * w, t + 0.3 * h}};
    if (c.reversed) std::reverse(v.begin(), v.end());
    const host::PathShape stroke = poly(v, true);
    const host::Id open = addPath(contents, stroke, u"Stroke");
    if (c.first) {
      ASSERT_TRUE(host::reorderProperty(project(), open, 0));
    }
    select({layer});
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Id> after = glyphPaths(layer);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at(c.first ? 0 : 2), open);
    EXPECT_EQ(pathAt(open), stroke);
    int closed = 0;
    for (host::Id p : after) closed += !pathAt(p).open;
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(history().back(), "SV_Path_Cut");
  }
}

}  // namespace

namespace {

// A host failure at any call of a good run, each on a fresh scene: the layer
// (here the only one) is left exactly as before, no group or quiet-error mode
// stays open, no handle is held, and the code is what the user is shown.
TEST_F(PathCutAuto, HostFailureAtEveryCallLeavesTheLayerAsItWas) {
  expectNoTraceAtEveryCall([&] { select({addGlyph(u"H")}); }, "Pa_Cut", "SV_Path_Cut", 20);
}

}  // namespace

namespace {

struct PathCutAutoBatch : PathCutAuto {
  std::vector<host::Id> layers;
  std::vector<std::vector<host::PathShape>> shapes;  // of `layers`, before the run

  std::vector<host::PathShape> shapesOf(host::Id layer) const {
    std::vector<host::PathShape> out;
    for (host::Id p : glyphPaths(layer)) out.push_back(pathAt(p));
    return out;
  }
  std::vector<host::Id> selectedLayers() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      if (e.property == host::kNoId) out.push_back(e.layer);
    }
    return out;
  }
  // The write-back's host calls in the cut of one "H": its new paths are all
  // added before the old ones are deleted.
  std::pair<int, int> addsAndDeletesOfH() {
    SetUp();
    select({addGlyph(u"H")});
    run("Pa_Cut");
    return {host::countCalls("AEGP_AddStream"), host::countCalls("AEGP_DeleteStream")};
  }
};

// The batch behaviour of the automatic cut, each case twice from a fresh
// scene: the action called directly (its result) and "Pa_Cut" as the panel
// runs it (what the user sees, each failure once, and what Undo gives back).
TEST_F(PathCutAutoBatch, Cases) {
  const auto [adds, deletes] = addsAndDeletesOfH();
  ASSERT_GT(adds, 1);
  ASSERT_GT(deletes, 0);
  const std::string raised = "\n" + std::string(host::kRaisedText) + "\n" + typeid(std::runtime_error).name() + "\n";
  const auto threeH = [&] {
    layers = {addGlyph(u"H"), addGlyph(u"H"), addGlyph(u"H")};
    select(layers);
  };
  // The first "H" cut into its three strokes, the two failing layers exactly as before.
  const auto firstCutOthersAsBefore = [&] {
    EXPECT_EQ(glyphPaths(layers.at(0)).size(), 3u);
    EXPECT_EQ(shapesOf(layers.at(1)), shapes.at(1));
    EXPECT_EQ(shapesOf(layers.at(2)), shapes.at(2));
    EXPECT_TRUE(selectedLayers().empty());
  };
  enum class tAfter { same, selectionOnly, cut };  // cut: one undo entry, which Undo takes back
  struct Case {
    const char* name;
    std::function<void()> scene;
    std::function<void()> arm;
    A_Err result;
    std::vector<std::string> shown;
    tAfter after;
    std::function<void()> check;  // the project after the panel's run
    bool unchosen = false;        // nothing chosen at all: the panel's run says so
  };
  const std::vector<Case> cases{
      {"no composition",
       [&] {
         select({addGlyph(u"H")});
         project().viewerActive = false;
         project().viewerItem = host::kNoId;
       },
       [] {}, A_Err_NONE, {}, tAfter::same, [] {}, true},
      {"no layer selected", [&] { addGlyph(u"H"); }, [] {}, A_Err_NONE, {}, tAfter::same, [] {}, true},
      {"no shape layer among the selected: the layer selection ends empty",
       [&] { select({host::addNullLayer(project(), comp, u"Null")}); }, [] {}, A_Err_NONE, {}, tAfter::selectionOnly,
       [&] { EXPECT_TRUE(host::findComp(project(), comp)->selection.empty()); }},
      {"several shape groups: left as it is",
       [&] {
         const host::Id l = host::addShapeLayer(project(), comp, u"Two");
         for (int k = 0; k < 2; ++k) {
           const host::Id g = addGroup(contentsOf(l), u"G");
           addPath(groupContents(g), poly({{0, 0}, {10, 0}, {10, 2}, {6, 2}, {6, 10}, {4, 10}, {4, 2}, {0, 2}}));
         }
         select({l});
       },
       [] {}, A_Err_NONE, {}, tAfter::same, [] {}},
      {"a stray hole keeps its path, behind the fill",
       [&] {
         host::Id l = host::kNoId;
         addShapes(l, {poly({{200, 0}, {200, 10}, {210, 10}, {210, 0}}),
                       poly({{0, 0}, {10, 0}, {10, 50}, {40, 50}, {40, 60}, {0, 60}})});
         layers = {l};
         select(layers);
       },
       [] {}, A_Err_NONE, {}, tAfter::cut,
       [&] {
         const std::vector<host::PathShape> now = shapesOf(layers.at(0));
         ASSERT_EQ(now.size(), 2u);
         EXPECT_EQ(now.at(0), shapes.at(0).at(1));
         EXPECT_EQ(now.at(1), shapes.at(0).at(0));
       }},
      {"codes 5 then 7: one report of the last, the first layer keeps its cut, selection left alone", threeH,
       [&] {
         host::failCall("AEGP_DeleteStream", 2 * deletes, 5);  // the second layer, all its new paths added
         host::failCall("AEGP_AddStream", 3 * adds, 7);        // the third, its last new path
       },
       7, {"AEGP Error No7\n"}, tAfter::cut,
       firstCutOthersAsBefore},
      {"a host code, then a standard exception: two reports, host's first; result 1", threeH,
       [&] {
         host::failCall("AEGP_DeleteStream", 2 * deletes, 5);
         host::raiseAtCall("AEGP_AddStream", 3 * adds);
       },
       1, {"AEGP Error No5\n", raised}, tAfter::cut,
       firstCutOthersAsBefore},
      {"every layer failed: the last code shown once, no entry, the project as before", threeH,
       [&] {
         // Each layer's first; a fault counts the calls after the one before it fired.
         for (int k = 1; k <= 3; ++k) host::failCall("AEGP_DeleteStream", 1, 4 + k);
       },
       7, {"AEGP Error No7\n"}, tAfter::same, [] {}},
      {"every layer failed, a code then an exception: both shown, no entry", threeH,
       [&] {
         host::failCall("AEGP_DeleteStream", 1, 5);
         host::failCall("AEGP_DeleteStream", 1, 6);
         host::raiseAtCall("AEGP_AddStream", 2 * adds + 1);
       },
       1, {"AEGP Error No6\n", raised}, tAfter::same, [] {}},
      {"every layer cut: the layers selected again", threeH, [] {}, A_Err_NONE, {}, tAfter::cut,
       [&] {
         for (host::Id l : layers) EXPECT_EQ(glyphPaths(l).size(), 3u);
         EXPECT_EQ(selectedLayers(), layers);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fresh = [&] {
      SetUp();
      layers.clear();
      c.scene();
      shapes.clear();
      for (host::Id l : layers) shapes.push_back(shapesOf(l));
      c.arm();
    };
    fresh();
    EXPECT_EQ(fPathCutAuto(suites(), host::kPluginId), c.result);
    EXPECT_EQ(dialogs(), c.shown);
    for (const host::Fault& f : host::theHost().faults) EXPECT_TRUE(f.fired);

    fresh();
    host::Project unselected = project();
    host::findComp(unselected, comp)->selection.clear();
    const std::string before = dump();
    std::vector<std::string> want = history();
    if (c.after == tAfter::cut) want.push_back("SV_Path_Cut");
    run("Pa_Cut");
    EXPECT_EQ(dialogs(), c.unchosen ? std::vector<std::string>{kNothingChosen} : c.shown);
    EXPECT_EQ(history(), want);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
    c.check();
    if (c.after == tAfter::selectionOnly) {
      EXPECT_TRUE(sameDump(dump(), host::dumpProject(unselected)));
    }
    if (c.after != tAfter::cut) {
      if (c.after == tAfter::same) {
        EXPECT_TRUE(sameDump(dump(), before));
      }
      continue;
    }
    EXPECT_FALSE(sameDump(dump(), before));
    ASSERT_TRUE(host::theHost().undo.undo(project()));
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

}  // namespace

namespace {

// A plus of strokes 10 wide crossing on [0,10] x [0,10]; an inner corner given
// a chamfer (a, b) is cut off from a along the one arm to b along the other,
// so that the cut lines meeting there overshoot to the missing corner.
host::PathShape chamferedPlus(const std::vector<std::pair<double, double>>& chamfers) {
  const auto at = [&](std::size_t k) { return k < chamfers.size() ? chamfers[k] : std::pair<double, double>{0, 0}; };
  std::vector<std::pair<double, double>> v{{-30, 0}};
  const auto corner = [&](std::size_t k, std::pair<double, double> c, std::pair<double, double> da,
                          std::pair<double, double> db) {
    const auto [a, b] = at(k);
    if (a == 0 && b == 0) {
      v.push_back(c);
    } else {
      v.push_back({c.first + da.first * a, c.second + da.second * a});
      v.push_back({c.first + db.first * b, c.second + db.second * b});
    }
  };
  corner(0, {0, 0}, {-1, 0}, {0, -1});
  v.push_back({0, -30});
  v.push_back({10, -30});
  corner(1, {10, 0}, {0, -1}, {1, 0});
  v.push_back({40, 0});
  v.push_back({40, 10});
  corner(2, {10, 10}, {1, 0}, {0, 1});
  v.push_back({10, 40});
  v.push_back({0, 40});
  corner(3, {0, 10}, {0, 1}, {-1, 0});
  v.push_back({-30, 10});
  return pathcmd::PathCmdFixture::poly(v);
}

// Hand-drawn crossings whose cut lines make reap squares (no DejaVu glyph
// does), cut through the stand-in. Each reap divides the outline through the
// missing corner, so the chamfer's triangle comes off as a piece of its own
// beside the two strokes of the X cut.
TEST_F(PathCutAuto, ReapSquaresOfHandDrawnCrossings) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> chamfers;  // per inner corner (0,0), (10,0), (10,10), (0,10)
    std::vector<int> finders;
    std::size_t pieces;
  };
  const std::vector<Case> cases{
      {"one chamfered corner: four cut lines in a row, first and last crossing (reap 4)", {{3, 3}}, {SV_SQR_REAP4}, 3},
      {"another corner: the same, turned", {{0, 0}, {0, 0}, {3, 3}}, {SV_SQR_REAP4}, 3},
      {"two opposite corners: two chains of two cut lines (reap 2+2)", {{3, 3}, {0, 0}, {3, 3}}, {SV_SQR_REAP22}, 4},
      {"two neighbouring corners, unequal: three in a row and one across (reap 3+1)", {{3, 3}, {6, 3}},
       {SV_SQR_REAP31}, 4},
      {"no chamfer: a 4-ring and an X cut, no reap", {}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const host::PathShape plus = chamferedPlus(c.chamfers);
    const std::vector<std::vector<tVio>> outlines{pathcmd::toVios(plus)};
    EXPECT_EQ(reapFinders(outlines), c.finders);
    host::Id layer = host::kNoId;
    addShapes(layer, {plus});
    const double area = signedArea(plus.vertices) + squaresArea(outlines);
    select({layer});
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Id> paths = glyphPaths(layer);
    EXPECT_EQ(paths.size(), c.pieces);
    double now = 0.0;
    for (host::Id p : paths) {
      EXPECT_FALSE(pathAt(p).open);
      EXPECT_GE(vertices(p).size(), 3u);
      // Every piece runs the way the plus did: no hole, no piece turned inside out.
      EXPECT_GT(signedArea(vertices(p)) * signedArea(plus.vertices), 0.0);
      now += signedArea(vertices(p));
    }
    EXPECT_NEAR(now, area, std::fabs(area) * 1e-6);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
  }
}

}  // namespace

namespace {

// Glyph layers of other DejaVu faces and sizes, turned or moved by the layer.
struct PathCutAutoPlaced : PathCutAuto {
  // A glyph layer as addGlyph makes it, of the given font and size.
  host::Id addFontGlyph(const std::u16string& ch, const std::string& font, double size) {
    return addGlyphLayerOf(ch, ch, font, size, true);
  }
  // The vertex count of each piece after "Pa_Cut", in path order.
  std::vector<std::size_t> cutSizes(host::Id layer) {
    select({layer});
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    std::vector<std::size_t> out;
    for (host::Id p : glyphPaths(layer)) out.push_back(vertices(p).size());
    return out;
  }
};

// The ring and figure-eight steps read a layer turned by a right angle as
// upright: each glyph is cut into the same pieces at every right angle (a
// turned O keeps one stroke instead of its ring and two halves of its hole,
// a turned Omega one stroke instead of an outline taking in its empty inside
// and a piece running as holes run).
TEST_F(PathCutAutoPlaced, SamePiecesAtEveryRightAngle) {
  struct Case {
    const char16_t* chars;
    const char* font;  // "": DejaVu Sans
  };
  const Case cases[] = {{u"Oo0DebpqdgAR8B%", ""},
                        {u"\u03A9", "DejaVuSansMono"},
                        {u"\u03A9", "DejaVuSansMono-Oblique"},
                        {u"\u03A9", "DejaVuSansCondensed"},
                        {u"\u03A9", "DejaVuSansCondensed-Oblique"}};
  for (const Case& c : cases) {
    for (const char16_t ch : std::u16string(c.chars)) {
      std::vector<std::size_t> upright;
      for (const double angle : {0.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<int>(ch)) + " at " +
                     std::to_string(angle));
        nextCase();
        const host::Id layer = addFontGlyph(std::u16string(1, ch), c.font, 100);
        setNum(lyrTfm(layer, "ADBE Rotate Z"), angle);
        setNum(lyrTfm(layer, "ADBE Position"), 500, 500, 0);
        const std::vector<std::size_t> sizes = cutSizes(layer);
        if (angle == 0.0) upright = sizes;
        EXPECT_EQ(sizes, upright);
        EXPECT_EQ(holes(layer), 0);
      }
    }
  }
}

// Where the layer stands does not change the pieces, in layer space: the
// slice's start is chosen, and its ray runs, without the layer's position, so
// rounding at a far place cannot pick another vertex (the ring of an "a with
// ring" was slit elsewhere) nor move a vertex off the ray.
TEST_F(PathCutAutoPlaced, SamePiecesWhereverTheLayerStands) {
  struct Case {
    const char16_t* ch;
    const char* font;
    double size, angle;
  };
  const Case cases[] = {{u"\u0424", "DejaVuSans-Bold", 300, 0},
                        {u"\u00F8", "DejaVuSansMono-BoldOblique", 300, 0},
                        {u"\u00E5", "DejaVuSans-Bold", 100, 90},
                        {u"\u00E5", "DejaVuMathTeXGyre", 100, 0}};
  const std::vector<std::pair<double, double>> places{{0, 0},     {0, 100},       {100, 100},   {200, 100},
                                                      {300, 100}, {400, 0},       {500, 500},   {437.25, 61.5},
                                                      {123.4, 567.8}, {3000, 3000}, {-20000, 45000}};
  for (const Case& c : cases) {
    std::vector<std::vector<host::Vertex>> first;
    for (const auto& [x, y] : places) {
      SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<int>(c.ch[0])) + " turned " +
                   std::to_string(c.angle) + " at " + std::to_string(x) + ", " + std::to_string(y));
      nextCase();
      const host::Id layer = addFontGlyph(c.ch, c.font, c.size);
      setNum(lyrTfm(layer, "ADBE Rotate Z"), c.angle);
      setNum(lyrTfm(layer, "ADBE Position"), x, y, 0);
      cutSizes(layer);
      std::vector<std::vector<host::Vertex>> pieces;
      for (host::Id p : glyphPaths(layer)) pieces.push_back(vertices(p));
      if (first.empty()) first = pieces;
      ASSERT_EQ(pieces.size(), first.size());
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        ASSERT_EQ(pieces[k].size(), first[k].size()) << "piece " << k;
        for (std::size_t v = 0; v < pieces[k].size(); ++v) {
          EXPECT_NEAR(pieces[k][v].x, first[k][v].x, 1e-6) << "piece " << k << " vertex " << v;
          EXPECT_NEAR(pieces[k][v].y, first[k][v].y, 1e-6) << "piece " << k << " vertex " << v;
        }
      }
    }
  }
}

// A cut line may not run along the outline's own straight edge: it would cut
// off nothing but a flat outline of two vertices. The oblique "s" stays whole
// as the upright one does, and no glyph gets a piece without area.
TEST_F(PathCutAutoPlaced, NoCutAlongTheOutlinesOwnEdge) {
  struct Case {
    const char16_t* ch;
    const char* font;
  };
  const Case cases[] = {{u"s", "DejaVuSans"}, {u"s", "DejaVuSans-Oblique"}, {u"\u265E", "DejaVuSans"},
                        {u"\u265C", "DejaVuSans"}, {u"\u2658", "DejaVuSans"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(static_cast<int>(c.ch[0])));
    nextCase();
    const host::Id layer = addFontGlyph(c.ch, c.font, 100);
    const double before = areaSum(layer);
    std::vector<std::size_t> was;
    for (host::Id p : glyphPaths(layer)) was.push_back(vertices(p).size());
    const std::vector<std::size_t> sizes = cutSizes(layer);
    // No slit: the s has no hole, and nothing else to cut.
    if (std::u16string(c.ch) == u"s") {
      EXPECT_EQ(sizes, was);
    }
    for (host::Id p : glyphPaths(layer)) {
      EXPECT_GE(vertices(p).size(), 3u);
      EXPECT_GT(std::fabs(signedArea(vertices(p))), 1e-6 * std::fabs(before));
    }
  }
}

// A keyed path that no cut touches keeps its keys: the fills and holes are put
// in order by moving their path groups, not by writing one's outline into
// another's.
TEST_F(PathCutAutoPlaced, APathNotCutKeepsItsKeys) {
  const std::vector<std::vector<tVio>> o = pathcmd::glyph(u'o');
  ASSERT_EQ(o.size(), 2u);
  host::Id layer = host::kNoId;
  const host::PathShape square = poly({{300, -60}, {360, -60}, {360, 0}, {300, 0}});
  const std::vector<host::Id> ps = addShapes(layer, {pathcmd::toShape(o.at(0)), square, pathcmd::toShape(o.at(1))});
  host::renameProperty(project(), ps.at(1), u"Keyed");
  const host::Id keyed = pathStream(ps.at(1));
  ASSERT_GE(host::insertKey(project(), keyed, host::Time{0, 30}), 0);
  ASSERT_GE(host::insertKey(project(), keyed, host::Time{30, 30}), 0);
  host::Value moved;
  moved.path = poly({{400, -60}, {460, -60}, {460, 0}, {400, 0}});
  ASSERT_TRUE(host::setKeyValue(project(), keyed, 1, moved));
  select({layer});
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> after = glyphPaths(layer);
  // The o is one stroke; the square's path group is the same one, keys and all.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NE(std::find(after.begin(), after.end(), ps.at(1)), after.end());
  EXPECT_EQ(host::keyCount(project(), keyed), 2);
  EXPECT_EQ(prop(ps.at(1)).name, u"Keyed");
  EXPECT_EQ(host::keyAt(project(), keyed, 0)->value.path, square);
  EXPECT_EQ(host::keyAt(project(), keyed, 1)->value.path, moved.path);
  EXPECT_EQ(history().back(), "SV_Path_Cut");
}

}  // namespace

namespace {

// How a row turns its glyph: the layer, a parent it hangs on, or the glyph's
// shape group.
enum class TurnBy { Layer, Parent, Group };

struct PathCutAutoTurned : PathCutAutoPlaced {
  // The pieces, in layer space, of the glyph cut on a layer standing at
  // (x, y) and turned `angle` degrees by `by`.
  std::vector<std::vector<host::Vertex>> cutTurned(char16_t ch, const std::string& font, double angle, double x,
                                                   double y, TurnBy by, const char* order) {
    nextCase();
    setOption("Gl_AutoHorizontalVertical", std::string(1, order[0]));
    setOption("Gl_LeftRight", std::string(1, order[1]));
    setOption("Gl_TopBottom", std::string(1, order[2]));
    const host::Id layer = addFontGlyph(std::u16string(1, ch), font, 100);
    setNum(lyrTfm(layer, "ADBE Position"), x, y, 0);
    if (by == TurnBy::Layer) setNum(lyrTfm(layer, "ADBE Rotate Z"), angle);
    if (by == TurnBy::Parent) {
      const host::Id parent = host::addNullLayer(project(), comp, u"P");
      setNum(lyrTfm(parent, "ADBE Position"), 40, 30, 0);
      setNum(lyrTfm(parent, "ADBE Rotate Z"), angle);
      EXPECT_TRUE(host::setLayerParent(project(), layer, parent));
    }
    if (by == TurnBy::Group) {
      const host::Id group = children(contentsOf(layer)).at(0);
      setNum(host::childByMatchName(project(), groupTransform(group), "ADBE Vector Rotation"), angle);
    }
    cutSizes(layer);
    std::vector<std::vector<host::Vertex>> pieces;
    for (host::Id p : glyphPaths(layer)) pieces.push_back(vertices(p));
    return pieces;
  }
};

// The ring and figure-eight steps read the glyph in its own frame, its whole
// turn taken back: a layer turned by any angle, by itself, its parent or its
// group, is cut into the upright layer's very pieces (an Omega turned 30 or
// 300 degrees came apart into a piece running as holes run and another), and
// the reading order (axis, left-right, top-bottom as the panel sets them) is
// the text's own.
TEST_F(PathCutAutoTurned, SamePiecesAtEveryAngle) {
  struct Case {
    char16_t ch;
    const char* font;
    double angle, x, y;
    TurnBy by;
    const char* order = "000";
  };
  const Case cases[] = {
      {u'\u03A9', "DejaVuSansMono-Oblique", 30, 500, 500, TurnBy::Layer},
      {u'\u03A9', "DejaVuSansMono-Oblique", 300, 500, 500, TurnBy::Layer},
      {u'\u03A9', "DejaVuSansCondensed-Oblique", 30, 123.4, 567.8, TurnBy::Layer},
      {u'\u03A9', "DejaVuSansCondensed-Oblique", 300, -20000, 45000, TurnBy::Layer},
      {u'\u03A9', "DejaVuSansMono-Oblique", 44, 437.25, 61.5, TurnBy::Layer},
      {u'\u03A9', "DejaVuSansMono-Oblique", 300, 500, 500, TurnBy::Parent},
      {u'\u03A9', "DejaVuSansCondensed-Oblique", 30, 500, 500, TurnBy::Group},
      {u'\u03A6', "DejaVuSansMono-Bold", 44, 500, 500, TurnBy::Layer},
      {u'\u03A6', "DejaVuSansCondensed-Bold", 225, 500, 500, TurnBy::Parent},
      {u'\u00F8', "DejaVuSans-BoldOblique", 150, 500, 500, TurnBy::Layer},
      {u'\u00E6', "DejaVuSans-BoldOblique", 30, 500, 500, TurnBy::Layer},
      {u'O', "DejaVuSans", 100, 500, 500, TurnBy::Layer},
      {u'O', "DejaVuSans", 150, 500, 500, TurnBy::Layer, "111"},
      {u'o', "DejaVuSans", 225, 500, 500, TurnBy::Parent},
      {u'o', "DejaVuSans", 44, 500, 500, TurnBy::Group, "211"},
      {u'8', "DejaVuSans", 150, 500, 500, TurnBy::Layer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<int>(c.ch)) + " turned " +
                 std::to_string(c.angle) + " by " + std::to_string(static_cast<int>(c.by)) + " at " +
                 std::to_string(c.x) + ", " + std::to_string(c.y) + ", order " + c.order);
    const auto upright = cutTurned(c.ch, c.font, 0, c.x, c.y, c.by, c.order);
    const auto turned = cutTurned(c.ch, c.font, c.angle, c.x, c.y, c.by, c.order);
    EXPECT_EQ(turned.size(), upright.size());
    if (turned.size() != upright.size()) continue;
    for (std::size_t k = 0; k < turned.size(); ++k) {
      EXPECT_EQ(turned[k].size(), upright[k].size()) << "piece " << k;
      if (turned[k].size() != upright[k].size()) continue;
      EXPECT_GT(signedArea(turned[k]), 0.0) << "piece " << k << " runs as holes run";
      for (std::size_t v = 0; v < turned[k].size(); ++v) {
        EXPECT_NEAR(turned[k][v].x, upright[k][v].x, 1e-6) << "piece " << k << " vertex " << v;
        EXPECT_NEAR(turned[k][v].y, upright[k][v].y, 1e-6) << "piece " << k << " vertex " << v;
      }
    }
  }
}

}  // namespace

namespace {

// No piece runs as holes run. A cut line that runs outside the fill (across
// the gap between the feet of an Omega) would cut off the empty pocket as a
// piece running as holes run (or, where the ring step joined the two again,
// an outline with the cut line twice over, whose stroke ran across the gap):
// the outline stays whole, as read. A bold slash through a ring is cut out
// as its own stroke holding the ring's hole by its box centre; the hole is
// opened into the ring, which holds it, instead of staying a hole beside a
// filled disc.
TEST_F(PathCutAutoPlaced, NoPieceRunsAsHolesRun) {
  struct Case {
    char16_t ch;
    const char* font;
    std::size_t pieces;
    bool whole;  // the one piece is the outline as read
  };
  const Case cases[] = {{u'\u03A9', "DejaVuSans-Oblique", 1, true},
                        {u'\u03A9', "DejaVuSansMono", 1, true},
                        {u'\u03A9', "DejaVuSansCondensed", 1, true},
                        {u'\u00F8', "DejaVuSansCondensed-BoldOblique", 2, false},
                        {u'\u00D8', "DejaVuSansMono-Bold", 2, false},
                        {u'\u00F8', "DejaVuSansMono-Bold", 2, false},
                        {u'\u00D8', "DejaVuSansMono-BoldOblique", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<int>(c.ch)));
    nextCase();
    const host::Id layer = addFontGlyph(std::u16string(1, c.ch), c.font, 100);
    const double before = areaSum(layer);
    std::vector<std::vector<host::Vertex>> read;
    for (host::Id p : glyphPaths(layer)) read.push_back(vertices(p));
    EXPECT_EQ(cutSizes(layer).size(), c.pieces);
    EXPECT_EQ(holes(layer), 0);
    if (c.whole) {
      std::vector<std::vector<host::Vertex>> now;
      for (host::Id p : glyphPaths(layer)) now.push_back(vertices(p));
      EXPECT_TRUE(now == read) << "not the outline as read: " << now.size() << " piece(s), the first of "
                               << (now.empty() ? 0 : now.front().size()) << " vertices, the outline "
                               << read.front().size();
    }
    // What is filled stays filled: the pieces cover the glyph and no more
    // than the squares their crossings share.
    EXPECT_GE(areaSum(layer), before * (1.0 - 1e-9));
  }
}

}  // namespace
