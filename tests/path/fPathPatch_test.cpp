// Patch: glyph outlines divided by hand come back whole, the automatic form
// on every group of the selected shape layers, the manual form at the
// selected vertices; what cannot be stitched stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "PathCmdFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathCutUtil.h"
#include "path/fPathPatch.h"

namespace {

using namespace pathcmd;

// A cut as the cut tools make it: the outline holding both points is divided
// there, each piece closed across the cut by a straight or smooth edge.
void cutAt(tOutlines& outlines, const tPt& p, const tPt& q, bool smooth) {
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    const int i = indexOf(outlines[k], p), j = indexOf(outlines[k], q);
    if (i < 0 || j < 0) continue;
    std::vector<tVio> a, b;
    fDivideVios(outlines[k], i, j, a, b);
    fSmoothOne(a, smooth);
    fSmoothOne(b, smooth);
    outlines.erase(outlines.begin() + static_cast<long>(k));
    outlines.push_back(a);
    outlines.push_back(b);
    fRefreshViosIdxs(outlines);
    return;
  }
  FAIL() << "no outline holds both cut points";
}

// The outer outline and its hole joined into one by a cut there and back.
tOutlines keyhole(const tOutlines& o) {
  const std::vector<tVio>& outer = o.at(0);
  const std::vector<tVio>& hole = o.at(1);
  std::size_t q = 0;
  for (std::size_t i = 1; i < hole.size(); ++i) {
    if (fGetLen(hole[i].pt - outer[0].pt) < fGetLen(hole[q].pt - outer[0].pt)) q = i;
  }
  std::vector<tVio> a, b;
  fRearrangeVios(outer, 0, a);
  fRearrangeVios(hole, static_cast<int>(q), b);
  fSmoothTwo(a, b, 0);
  a.insert(a.end(), b.begin(), b.end());
  tOutlines out{a};
  fRefreshViosIdxs(out);
  return out;
}

// The positions of the vertices of pieces[k] that lie on another piece, or twice on pieces[k].
std::set<int> sharedVertices(const tOutlines& pieces, std::size_t k) {
  std::set<int> out;
  for (std::size_t i = 0; i < pieces.at(k).size(); ++i) {
    for (std::size_t m = 0; m < pieces.size(); ++m) {
      for (std::size_t j = 0; j < pieces[m].size(); ++j) {
        if ((m != k || j != i) && fGetIsAlmostEqualPt(pieces[k][i].pt, pieces[m][j].pt)) out.insert(static_cast<int>(i));
      }
    }
  }
  return out;
}

// The outlines are the glyph's again: its vertices, its tangents, its area.
void expectGlyphBack(const tOutlines& got, const tOutlines& original) {
  ASSERT_EQ(got.size(), original.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_TRUE(sameRing(got[k], original[k])) << k;
    EXPECT_NEAR(area(got[k]), area(original[k]), 1e-6 * area(original[k]));
  }
}

struct PathPatchTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  host::Id group = host::kNoId;
  std::vector<host::Id> paths;

  void addPieces(const tOutlines& pieces) {
    std::vector<host::PathShape> shapes;
    for (const std::vector<tVio>& p : pieces) shapes.push_back(toShape(p));
    paths = addShapes(layer, shapes);
    group = host::childAt(project(), contentsOf(layer), 0);
  }
  tOutlines outlines() const {
    tOutlines out;
    for (host::Id p : pathGroups(groupContents(group))) out.push_back(toVios(pathAt(p)));
    return out;
  }
  // Two 10 x 10 squares sharing the edge x = 10.
  static tOutlines twoSquares() {
    return {toVios(poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), toVios(poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}}))};
  }
};

// The H's stems cut off its bar where they meet it.
tOutlines cutH(const tOutlines& o, bool smooth) {
  tOutlines out = o;
  const std::vector<tPt> left = innerCorners(o.at(0), true, 1), right = innerCorners(o.at(0), true, 2);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(right.size(), 2u);
  cutAt(out, left.at(0), left.at(1), smooth);
  cutAt(out, right.at(0), right.at(1), smooth);
  return out;
}

struct RoundTrip {
  const char* name;
  char16_t ch;
  std::function<tOutlines(const tOutlines&)> divide;
};

const std::vector<RoundTrip>& roundTrips() {
  static const std::vector<RoundTrip> trips = {
      {"O keyhole", u'O', keyhole},
      {"H cut into three", u'H', [](const tOutlines& o) { return cutH(o, false); }},
      // The two copies of a curved cut edge enclose an area of their own.
      {"H cut into three with smooth edges", u'H', [](const tOutlines& o) { return cutH(o, true); }},
      {"T cut into two", u'T',
       [](const tOutlines& o) {
         tOutlines out = o;
         const std::vector<tPt> bar = innerCorners(o.at(0), false, 1);
         EXPECT_EQ(bar.size(), 2u);
         cutAt(out, bar.at(0), bar.at(1), false);
         return out;
       }},
  };
  return trips;
}

TEST_F(PathPatchTest, AutomaticPatchUndoesHandDivisionsOfGlyphs) {
  for (const RoundTrip& t : roundTrips()) {
    SCOPED_TRACE(t.name);
    nextCase();
    const tOutlines original = glyph(t.ch);
    const tOutlines pieces = t.divide(original);
    ASSERT_NE(pieces.size(), original.size());
    addPieces(pieces);
    const std::u16string firstName = prop(paths.at(0)).name;
    select({layer});
    run("Pa_Patch");
    EXPECT_TRUE(dialogs().empty());
    expectGlyphBack(outlines(), original);
    const std::vector<host::Id> now = pathGroups(groupContents(group));
    for (host::Id p : now) {
      EXPECT_FALSE(pathAt(p).open);
      EXPECT_EQ(prop(p).name, firstName);
    }
    EXPECT_EQ(host::findComp(project(), comp)->selection.size(), 1u);  // the layer, selected again
    EXPECT_EQ(history().back(), "SV_Path_Patch");
  }
}

TEST_F(PathPatchTest, ManualPatchStitchesAtTheSelectedVertices) {
  for (const RoundTrip& t : roundTrips()) {
    SCOPED_TRACE(t.name);
    nextCase();
    const tOutlines original = glyph(t.ch);
    const tOutlines pieces = t.divide(original);
    addPieces(pieces);
    const std::set<int> selected = sharedVertices(pieces, 0);
    ASSERT_GE(selected.size(), 2u);
    selectVertices({{paths.at(0), selected}});
    run("Pa_Patch");
    EXPECT_TRUE(dialogs().empty());
    const tOutlines got = outlines();
    // The first piece is whole again with every piece it met at those vertices.
    ASSERT_NE(got.size(), pieces.size());
    if (t.ch != u'H') expectGlyphBack(got, original);  // the H's first piece meets only the bar
    // The new paths are what is selected.
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      EXPECT_EQ(prop(e.property).matchName, "ADBE Vector Shape - Group");
    }
  }
}

TEST_F(PathPatchTest, SelfTouchingOutlineSplitsIntoItsLoops) {
  // A figure eight: two squares joined at (10, 10), visited once each.
  addPieces({toVios(poly({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}))});
  select({layer});
  run("Pa_Patch");
  const tOutlines got = outlines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(sameRing(got[0], toVios(poly({{10, 10}, {20, 10}, {20, 20}, {10, 20}}))));
  EXPECT_TRUE(sameRing(got[1], toVios(poly({{10, 10}, {0, 10}, {0, 0}, {10, 0}}))));
}

// A frame cut into four trapezoids: the inner loop is made of shared vertices
// only, but it lies in an outline of the other turn, so it is the hole.
TEST_F(PathPatchTest, ALoopOfSharedVerticesInsideAFillIsAHole) {
  addPieces({toVios(poly({{0, 0}, {30, 0}, {20, 10}, {10, 10}})), toVios(poly({{30, 0}, {30, 30}, {20, 20}, {20, 10}})),
             toVios(poly({{30, 30}, {0, 30}, {10, 20}, {20, 20}})), toVios(poly({{0, 30}, {0, 0}, {10, 10}, {10, 20}}))});
  select({layer});
  run("Pa_Patch");
  const tOutlines got = outlines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(sameRing(got[0], toVios(poly({{0, 0}, {30, 0}, {30, 30}, {0, 30}}))));
  EXPECT_TRUE(sameRing(got[1], toVios(poly({{20, 10}, {10, 10}, {10, 20}, {20, 20}}))));
}

// What cannot be stitched, or must not be, stays exactly as it was.
TEST_F(PathPatchTest, WhatCannotBeStitchedStays) {
  struct Case {
    const char* name;
    std::function<void(PathPatchTest&)> scene;
  };
  const std::vector<Case> cases = {
      {"a selected vertex that meets nothing",
       [](PathPatchTest& f) {
         f.addPieces(twoSquares());
         f.selectVertices({{f.paths.at(0), {0}}});
       }},
      {"two outlines touching at one point",
       [](PathPatchTest& f) {
         f.addPieces({toVios(poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}})),
                      toVios(poly({{10, 10}, {20, 10}, {20, 20}, {10, 20}}))});
         f.select({f.layer});
       }},
      {"the same outline in two groups",
       [](PathPatchTest& f) {
         const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
         f.addPieces({toVios(sq)});
         const host::Id g2 = f.addGroup(f.contentsOf(f.layer), u"G2");
         f.addPath(f.groupContents(g2), poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}}));
         f.select({f.layer});
       }},
      {"the write-on's outline and its backup",
       [](PathPatchTest& f) {
         const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
         f.paths = f.addShapes(f.layer, {sq, sq});
         f.group = host::childAt(f.project(), f.contentsOf(f.layer), 0);
         host::renameProperty(f.project(), f.paths.at(0), u"SV_Original");
         host::renameProperty(f.project(), f.paths.at(1), u"SV_Information");
         f.select({f.layer});
       }},
      {"an open path on a shared edge",
       [](PathPatchTest& f) {
         f.paths = f.addShapes(f.layer, {poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                         poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}}, true)});
         f.group = host::childAt(f.project(), f.contentsOf(f.layer), 0);
         f.select({f.layer});
       }},
      {"no shared vertex", [](PathPatchTest& f) {
         f.addPieces({toVios(poly({{0, 0}, {10, 0}, {10, 10}}))});
         f.select({f.layer});
       }},
      {"a text layer", [](PathPatchTest& f) {
         f.select({host::addTextLayer(f.project(), f.comp, host::TextDocument{}, u"T")});
       }},
      {"nothing selected", [](PathPatchTest& f) {
         f.addPieces(twoSquares());
         f.select({});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    c.scene(*this);
    const bool probes = !host::findComp(project(), comp)->selection.empty() &&
                        host::findComp(project(), comp)->selection.at(0).property != host::kNoId;
    // Chosen vertices that meet nothing say so, and so do layers with
    // nothing to stitch, or nothing chosen.
    const std::string need = "choose shape layers whose outlines share vertices, or the vertices where outlines meet.";
    const std::string layerName = std::string(c.name) == "a text layer" ? "T" : "Shape";
    std::string said =
        "Nothing patched in \"" + layerName + "\": no two closed outlines of one group share a vertex; " + need;
    if (std::string(c.name) == "a selected vertex that meets nothing") {
      said =
          "Not patched, left as it was (no chosen vertex lies on another of the group's outlines where their pieces "
          "close again): Shape / Path 1";
    } else if (std::string(c.name) == "nothing selected") {
      said = "Nothing patched: " + need;
    }
    expectNothingDone("Pa_Patch", probes, said);
  }
}

// A lone selected vertex, or an outline touching at one point, does not keep
// the rest from being stitched, and is not lost.
TEST_F(PathPatchTest, ALoneSharedPointDoesNotSpoilTheRest) {
  tOutlines pieces = twoSquares();
  pieces.push_back(toVios(poly({{20, 10}, {30, 10}, {30, 20}})));  // touches the right square at a corner
  addPieces(pieces);
  select({layer});
  run("Pa_Patch");
  tOutlines got = outlines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(sameRing(got[0], toVios(poly({{10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {20, 10}}))));
  EXPECT_TRUE(sameRing(got[1], pieces[2]));

  nextCase();
  addPieces(twoSquares());
  selectVertices({{paths.at(0), {0, 1, 2}}});  // (0, 0) meets nothing
  run("Pa_Patch");
  got = outlines();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 6u);
}

TEST_F(PathPatchTest, AutomaticPatchSkipsOtherLayersAndSelectsTheLayersAgain) {
  addPieces(twoSquares());
  const host::Id text = host::addTextLayer(project(), comp, host::TextDocument{}, u"T");
  host::Id other = host::kNoId;
  addShapes(other, {poly({{0, 0}, {10, 0}, {10, 10}}),
                   poly({{10, 0}, {20, 0}, {10, 10}})}, u"Other");
  select({text, layer, other});
  const std::vector<host::SelectionEntry> selection = host::findComp(project(), comp)->selection;
  run("Pa_Patch");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(outlines().size(), 1u);
  EXPECT_EQ(pathGroups(groupContents(host::childAt(project(), contentsOf(other), 0))).size(), 1u);
  EXPECT_EQ(host::findComp(project(), comp)->selection, selection);
}

TEST_F(PathPatchTest, SharedPointsAreFoundBySortingWithTheTolerance) {
  const tOutlines o = {toVios(poly({{0, 0}, {10, 0}, {10, 10}})), toVios(poly({{10.00009, 10}, {10, 0.0001}, {5, 5}}))};
  std::vector<std::vector<int>> shared;
  std::vector<tPt> pts;
  fGetAllEqIdxss(o, shared, pts);
  // (10, 10) meets (10.00009, 10); (10, 0) is 0.0001 from (10, 0.0001): apart.
  EXPECT_EQ(shared, (std::vector<std::vector<int>>{{2}, {0}}));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].x, 10);
  EXPECT_EQ(fGetSelEqIdxss(o, {tPt{10, 0}}), (std::vector<std::vector<int>>{{1}, {}}));
  EXPECT_EQ(fGetPatchDivOneLnVioPss(o[0], {0, 2}), (std::vector<std::vector<int>>{{0, 1, 2}, {2, 0}}));
  EXPECT_THROW(fGetPatchDivOneLnVioPss(o[0], {0, 3}), std::out_of_range);
}

TEST_F(PathPatchTest, OneUndoEntryAndNoTraceOnFailure) {
  const auto autoScene = [&] {
    addPieces(twoSquares());
    select({layer});
  };
  const auto manualScene = [&] {
    addPieces(twoSquares());
    selectVertices({{paths.at(0), {1, 2}}});
  };
  expectContract(autoScene, "Pa_Patch", "SV_Path_Patch", false);
  expectContract(manualScene, "Pa_Patch", "SV_Path_Patch", true);
}

}  // namespace

#include "PathCutRow.h"

namespace {

using namespace pathcmd;

// The manual cut run from the panel, then the patch: the glyph comes back.
struct PathPatchAfterCutTest : PathCmdFixture {
  PathCutRow row;
  host::Id layer = host::kNoId;

  std::vector<host::Id> paths() const { return pathGroups(glyphContents(layer)); }
  tOutlines outlines() const {
    tOutlines out;
    for (host::Id p : paths()) out.push_back(toVios(pathAt(p)));
    return out;
  }
  // Chooses the vertices at these points, on whichever paths hold them, and cuts.
  void cut(const std::vector<tPt>& at) {
    std::vector<std::pair<host::Id, std::set<int>>> sel;
    for (host::Id p : paths()) {
      std::set<int> vs;
      for (const tPt& q : at) {
        const int i = indexOf(toVios(pathAt(p)), q);
        if (i >= 0) vs.insert(i);
      }
      if (!vs.empty()) sel.emplace_back(p, vs);
    }
    selectVertices(sel);
    run("Pa_Cut");
    ASSERT_TRUE(dialogs().empty());
  }
};

TEST_F(PathPatchAfterCutTest, GlyphsCutByHandArePatchedBack) {
  struct Case {
    const char* name;
    char16_t ch;
    std::function<std::vector<std::vector<tPt>>(const tOutlines&)> cuts;
    std::size_t pieces;
  };
  const std::vector<Case> cases = {
      {"O keyhole", u'O', [](const tOutlines& o) { return std::vector<std::vector<tPt>>{{o[0][6].pt, o[1][2].pt}}; }, 1},
      {"H cut into three", u'H',
       [](const tOutlines& o) {
         return std::vector<std::vector<tPt>>{innerCorners(o[0], true, 1), innerCorners(o[0], true, 2)};
       },
       3},
      {"T into two", u'T', [](const tOutlines& o) { return std::vector<std::vector<tPt>>{innerCorners(o[0], false, 1)}; },
       2},
  };
  for (const bool manual : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (manual ? ", manual patch" : ", automatic patch"));
      nextCase();
      layer = addGlyph(std::u16string(1, c.ch));
      const tOutlines original = outlines();
      for (const std::vector<tPt>& at : c.cuts(original)) cut(at);
      ASSERT_EQ(paths().size(), c.pieces);
      if (manual) {
        const tOutlines pieces = outlines();
        std::vector<std::pair<host::Id, std::set<int>>> sel;
        for (std::size_t k = 0; k < pieces.size(); ++k) sel.emplace_back(paths().at(k), sharedVertices(pieces, k));
        selectVertices(sel);
      } else {
        select({layer});
      }
      run("Pa_Patch");
      EXPECT_TRUE(dialogs().empty());
      expectGlyphBack(outlines(), original);
    }
  }
}

}  // namespace
