// Reap: two chosen vertices joined through the pointed corner where the
// outline's tangent lines at them cross. Geometry on DejaVu glyphs and
// hand-made outlines, then the command through the stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "PathCmdFixture.h"
#include "path/PathGeoFixture.h"
#include "path/fPathReap.h"

namespace {

using namespace path_fixture;

std::vector<tVio> Poly(const std::vector<tPt>& pts) {
  std::vector<tVio> out;
  for (const tPt& p : pts) out.push_back(tVio{p, {}, {}, static_cast<int32_t>(out.size())});
  return out;
}

std::uint8_t MainCcw(const tVioss& g) { return SignedArea(g.at(0)) <= 0; }

// ---- geometry

TEST(PathReapGet, DividesOneOutlineThroughACorner) {
  struct Case {
    const char16_t* ch;
    int a, b;
    tPt corner;
    std::size_t side1, side2;
  };
  const Case cases[] = {
      // The arms of k off its stem, pointed inside the stem.
      {u"k", 2, 8, {15.73, -29.0}, 8, 7},
      // The stem of Y off its arms, pointed below the crotch.
      {u"Y", 5, 8, {30.54, -27.38}, 5, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.ch[0]));
    const tVioss g = Glyph(c.ch);
    tVioss result;
    fPathReapGet({g[0]}, Sel(g, {{c.a, c.b}}), 0, MainCcw(g), nullptr, result);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0].size(), c.side1);
    ASSERT_EQ(result[1].size(), c.side2);
    // Side 1 runs a .. b, then the corner; side 2 b .. a, then the corner.
    EXPECT_EQ(result[0].front().idx, c.a);
    EXPECT_EQ(result[0].at(c.side1 - 2).idx, c.b);
    EXPECT_EQ(result[1].front().idx, c.b);
    for (const auto& side : result) {
      const tVio& corner = side.back();
      EXPECT_EQ(corner.idx, -1);
      EXPECT_NEAR(corner.pt.x, c.corner.x, 0.05);
      EXPECT_NEAR(corner.pt.y, c.corner.y, 0.05);
      EXPECT_EQ(fGetLen(corner.tanIn) + fGetLen(corner.tanOut), 0.0);
      EXPECT_EQ(fGetLen(side.front().tanIn), 0.0);  // the cut ends leave straight
      // Both pieces keep the fill's orientation.
      EXPECT_GT(SignedArea(side) * SignedArea(g[0]), 0.0);
    }
    ExpectRelNear(SumSigned(result), SignedArea(g[0]));
  }
}

TEST(PathReapGet, JoinsTwoOutlinesThroughOneCorner) {
  for (const char16_t* ch : {u"A"}) {
    SCOPED_TRACE(testing::Message() << char(ch[0]));
    const tVioss g = Glyph(ch);
    const int a = 4;
    tVioss result;
    fPathReapGet(g, Sel(g, {{a}, {0}}), 0, MainCcw(g), nullptr, result);
    ASSERT_EQ(result.size(), 1u);
    const std::vector<tVio>& j = result[0];
    const std::size_t n0 = g[0].size(), n1 = g[1].size();
    ASSERT_EQ(j.size(), n0 + 2 + n1 + 2);
    // a .. a, corner, b .. b, corner: the corner twice.
    EXPECT_EQ(j.front().idx, a);
    EXPECT_EQ(j.at(n0).idx, a);
    EXPECT_EQ(j.at(n0 + 1).idx, -1);
    EXPECT_EQ(j.at(n0 + 2).idx, 0);
    EXPECT_EQ(j.back().idx, -1);
    EXPECT_TRUE(fGetIsAlmostEqualPt(j.at(n0 + 1).pt, j.back().pt));
    if (std::u16string(ch) == u"A") ExpectRelNear(SignedArea(j), SignedArea(g[0]) + SignedArea(g[1]));
  }
}

TEST(PathReapGet, NothingWhenNoCornerWorks) {
  // A square: opposite corners give parallel tangent lines both ways.
  const std::vector<tVio> square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case {
    const char* what;
    tVioss outlines;
    std::vector<std::vector<int>> sel;
  };
  const Case cases[] = {
      {"parallel tangents both ways", {square}, {{0, 2}}},
      {"three vertices chosen", {square}, {{0, 1, 2}}},
      {"one vertex chosen", {square}, {{1}}},
      {"an outline of two vertices", {Poly({{0, 0}, {10, 0}})}, {{0, 1}}},
      {"an outline of two vertices beside", {square, Poly({{0, 0}, {10, 0}})}, {{0}, {1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tVioss result;
    fPathReapGet(c.outlines, Sel(c.outlines, c.sel), 0, 1, nullptr, result);
    EXPECT_TRUE(result.empty());
  }
}

TEST(PathReapGet, CandidatesThatCutTheOutlineOrSitOnAVertexAreSkipped) {
  // L at 2 and 4: one candidate lands on vertex 3 and would close a flat
  // side; the other, the inner foot corner (19.68, 0), is reached along the
  // bottom edge and would fold it back: neither is used.
  const tVioss l = Glyph(u"L");
  tVioss result;
  fPathReapGet({l[0]}, Sel(l, {{2, 4}}), 0, MainCcw(l), nullptr, result);
  EXPECT_TRUE(result.empty());

  // Crossing test: a-c or b-c through an edge counts, and so does running
  // along one; touching does not.
  const std::vector<std::vector<tReapSegBdx>> edges{fGetReapSegBdxs(Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}))};
  EXPECT_TRUE(fGetIsReapCrsWithShp(tPt{5, 5}, tPt{6, 5}, tPt{5, 20}, edges));
  EXPECT_FALSE(fGetIsReapCrsWithShp(tPt{5, 5}, tPt{6, 5}, tPt{5, 9}, edges));
  EXPECT_FALSE(fGetIsReapCrsWithShp(tPt{5, 5}, tPt{6, 5}, tPt{5, 10}, edges));  // touching
  EXPECT_TRUE(fGetIsReapCrsWithShp(tPt{2, 10}, tPt{20, 5}, tPt{8, 10}, edges));  // along the top edge
  EXPECT_FALSE(fGetIsReapCrsWithShp(tPt{10, 10}, tPt{20, 5}, tPt{20, 10}, edges));  // on its line, one point shared
}

// A corner reached along an outline edge folds the outline back on itself;
// one outside the outline makes pieces that reach beyond it. Neither is used.
TEST(PathReapGet, CornersAlongAnEdgeOrOutsideTheOutlineAreUnusable) {
  struct Case {
    const char* what;
    tVioss outlines;
    std::vector<std::vector<int>> sel;
  };
  const tVioss v = Glyph(u"v"), o = Glyph(u"o");
  const Case cases[] = {
      // Below the crotch on the baseline, reached from vertex 5 along the bottom edge.
      {"v at its crotch and bottom right", {v[0]}, {{2, 5}}},
      // Both tangent crossings lie outside a convex outline.
      {"a hexagon at its side corners",
       {Poly({{0, 0}, {5, 10}, {15, 10}, {20, 0}, {15, -10}, {5, -10}})},
       {{0, 3}}},
      // The ring's right and the hole's top: the corner at the ring's box corner.
      {"o joined through a corner outside the ring", o, {{2}, {0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tVioss result;
    fPathReapGet(c.outlines, Sel(c.outlines, c.sel), 0, MainCcw(c.outlines), nullptr, result);
    EXPECT_TRUE(result.empty());
  }
}

TEST(PathReapGet, AGivenCornerIsUsedAsItIs) {
  // Even where a-c cuts through the outline: the caller has chosen it.
  const std::vector<tVio> square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const tPt corner{50, 50};
  tVioss result;
  fPathReapGet({square}, Sel({square}, {{0, 2}}), 0, 1, &corner, result);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].back().pt.x, 50);
  EXPECT_EQ(result[1].back().pt.y, 50);
}

TEST(PathReapGet, CornerCandidates) {
  // P's in direction and Q's out direction, as infinite lines.
  const std::vector<tVio> path = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  std::uint8_t failed = 9;
  const tPt c = fGetReapCrsPtAB(path[1], path[3], path, path, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(c.x, 0, 1e-12);  // through (10, 0) along y = 0, through (0, 10) along x = 0
  EXPECT_NEAR(c.y, 0, 1e-12);
  fGetReapCrsPtAB(path[1], path[2], path, path, failed);
  EXPECT_EQ(failed, 1);  // y = 0 and y = 10: parallel
  tVio far = path[0];
  far.idx = 7;
  EXPECT_THROW(fGetReapCrsPtAB(far, path[2], path, path, failed), std::out_of_range);
}

TEST(PathReapGet, SmoothReapRoundsWithTheSquaredRatio) {
  // Neighbours 1 and 2 units away at a right angle: the far vector becomes
  // length 0.5 and the handles follow the difference of the two vectors.
  std::vector<tVio> v = Poly({{1, 0}, {0, 0}, {0, 2}});
  fSmoothReap(v, 1);
  const tPt d = tPt{0, 0.5} - tPt{1, 0};
  const double len = fGetLen(d);
  const double h = len * 0.55228 * 0.5;
  EXPECT_NEAR(v[1].tanOut.x, d.x / len * h, 1e-12);
  EXPECT_NEAR(v[1].tanOut.y, d.y / len * h, 1e-12);
  EXPECT_NEAR(v[1].tanIn.x, -d.x / len * h, 1e-12);
  EXPECT_EQ(v[1].pt.x, 0.0);
  // Wrapping at both ends; outside the list throws.
  fSmoothReap(v, 0);
  fSmoothReap(v, 2);
  EXPECT_THROW(fSmoothReap(v, 3), std::out_of_range);
  EXPECT_THROW(fSmoothReap(v, -1), std::out_of_range);
}

TEST(PathReapGet, SmoothRoundsExactlyOneCorner) {
  for (const char16_t* ch : {u"k", u"Y"}) {
    SCOPED_TRACE(testing::Message() << char(ch[0]));
    const tVioss g = Glyph(ch);
    const std::vector<int> pair = std::u16string(ch) == u"k" ? std::vector<int>{2, 8} : std::vector<int>{5, 8};
    tVioss result;
    fPathReapGet({g[0]}, Sel(g, {pair}), 1, MainCcw(g), nullptr, result);
    ASSERT_EQ(result.size(), 2u);
    const int rounded = (fGetLen(result[0].back().tanOut) > 0 ? 1 : 0) + (fGetLen(result[1].back().tanOut) > 0 ? 1 : 0);
    EXPECT_EQ(rounded, 1);
  }
}

// ---- the command

struct PathReapTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  std::vector<host::Id> paths() const { return pathGroups(glyphContents(layer)); }
};

TEST_F(PathReapTest, ReapsGlyphsThroughTheStandIn) {
  struct Case {
    const char16_t* ch;
    std::vector<std::pair<int, std::set<int>>> sel;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {u"k", {{0, {2, 8}}}, {8, 7}},
      {u"Y", {{0, {5, 8}}}, {5, 8}},
      {u"A", {{0, {4}}, {1, {0}}}, {15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.ch[0]));
    nextCase();
    layer = addGlyph(c.ch);
    const std::u16string name = prop(paths().at(0)).name;
    std::vector<std::pair<host::Id, std::set<int>>> entries;
    for (const auto& [k, vs] : c.sel) entries.emplace_back(paths().at(k), vs);
    selectVertices(entries);
    run("Pa_Reap");
    EXPECT_TRUE(dialogs().empty());
    std::vector<std::size_t> sizes;
    for (host::Id p : paths()) {
      sizes.push_back(vertices(p).size());
      EXPECT_FALSE(pathAt(p).open);
      EXPECT_EQ(prop(p).name, name);
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(history().back(), "SV_Path_Reap");
  }
}

// An outline notched at (0, 0) and (20, 0), reaped at the notches, has two
// candidates inside it at equal distance, above and below; the one below
// wins the tie. A third outline of the group across the edge to it leaves
// the one above.
TEST_F(PathReapTest, ACornerEdgeMayNotRunThroughAnotherOutlineOfTheGroup) {
  const host::PathShape hexagon = poly({{0, 0},  {-10, -10}, {-10, -30}, {30, -30}, {30, -10},
                                        {20, 0}, {30, 10},   {30, 30},   {-10, 30}, {-10, 10}});
  const host::PathShape square = poly({{2, 4}, {6, 4}, {6, 8}, {2, 8}});
  struct Case {
    const char* what;
    std::vector<host::PathShape> shapes;
    double cornerY;
  };
  const Case cases[] = {
      {"the notched outline alone", {hexagon}, 10},
      {"a square across the edge to the corner below", {hexagon, square}, -10},
      {"the square before the notched outline", {square, hexagon}, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const std::vector<host::Id> ps = addShapes(layer, c.shapes);
    const host::Id hex = c.shapes.front() == hexagon ? ps.front() : ps.back();
    selectVertices({{hex, {0, 5}}});
    run("Pa_Reap");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Id> now = pathGroups(groupContents(host::childAt(project(), contentsOf(layer), 0)));
    ASSERT_EQ(now.size(), c.shapes.size() + 1);
    std::size_t sides = 0;
    for (host::Id p : now) {
      if (pathAt(p) == square) continue;
      const std::vector<host::Vertex> v = vertices(p);
      EXPECT_NEAR(v.back().x, 10, 1e-9);
      EXPECT_NEAR(v.back().y, c.cornerY, 1e-9);
      ++sides;
    }
    EXPECT_EQ(sides, 2u);
  }
}

TEST_F(PathReapTest, MergeInAdvanceMakesTwoOfFour) {
  for (const char* merge : {"true", "false"}) {
    SCOPED_TRACE(merge);
    nextCase();
    layer = addGlyph(u"k");
    setOption("Pa_MergePointsinAdvance", merge);
    // Two adjacent pairs: merged, two vertices remain and reap works.
    selectVertices({{paths().at(0), {2, 3, 5, 6}}});
    run("Pa_Reap");
    // Four left: not reaped, and said.
    EXPECT_EQ(dialogs().size(), std::string(merge) == "true" ? 0u : 1u);
    EXPECT_EQ(paths().size(), std::string(merge) == "true" ? 2u : 1u);
  }
}

TEST_F(PathReapTest, NothingToDoChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> scene;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"three vertices", [&] {
         layer = addGlyph(u"v");
         selectVertices({{paths().at(0), {1, 2, 5}}});
       }, "Not reaped, left as it was (a reap takes two vertices of one path, or one on each of two paths, of three "
          "vertices or more): v / Path 1"},
      {"parallel tangents", [&] {
         host::Id s = host::kNoId;
         const auto ps = addShapes(s, {poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}})});
         selectVertices({{ps.at(0), {0, 2}}});
       }, "Not reaped, left as it was (the outline's directions at the chosen vertices meet at no corner inside it "
          "that no edge crosses): Shape / Path 1"},
      {"open path", [&] {
         host::Id s = host::kNoId;
         const auto ps = addShapes(s, {poly({{0, 0}, {10, 0}, {20, 10}, {0, 10}}, true)});
         selectVertices({{ps.at(0), {1, 3}}});
       }, "Not reaped, left as it was (the path tools work on closed outlines; an open path, or one the write-on made, takes no part): Shape / Path 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.scene();
    expectNothingDone("Pa_Reap", true, c.said);
  }
}

TEST_F(PathReapTest, ReapIsOneUndoEntryAndLeavesNoTraceOnFailure) {
  const auto scene = [&] {
    layer = addGlyph(u"k");
    selectVertices({{paths().at(0), {2, 8}}});
  };
  expectOneUndoEntry(scene, "Pa_Reap", "SV_Path_Reap", true);
  expectNoTraceAtEveryCall(scene, "Pa_Reap");
}

}  // namespace
