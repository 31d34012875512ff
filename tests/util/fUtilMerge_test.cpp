#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"
#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "util/fUtilMerge.h"

namespace {

std::vector<tVio> Path(const std::vector<tPt>& pts) {
  std::vector<tVio> p;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    tVio v;
    v.pt = pts[i];
    v.tanIn = tPt{-static_cast<double>(i) - 1, 0};   // recognisable tangents
    v.tanOut = tPt{static_cast<double>(i) + 1, 0};
    v.idx = static_cast<int32_t>(i);
    p.push_back(v);
  }
  return p;
}

void MergeDist(std::vector<tVio>& p, double d) { fUtilMergeByDist(p, fGetVtxs(p), d); }

void ExpectNumbered(const std::vector<tVio>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].idx, static_cast<int32_t>(i));
}

TEST(GeoMerge, ExtraVertexAfterACorner) {
  std::vector<tVio> p = Path({{0, 0}, {0.00005, 0}, {10, 0}, {10, 10}, {0, 10}});
  MergeDist(p, 0.0001);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_DOUBLE_EQ(p[0].pt.x, 0.000025);
  EXPECT_EQ(p[0].tanIn.x, -1);  // the corner keeps its in tangent
  EXPECT_EQ(p[0].tanOut.x, 2);  // and takes the extra vertex's out tangent
  EXPECT_EQ(p[1].pt.x, 10);
  ExpectNumbered(p);
}

TEST(GeoMerge, OnlyTheLastTwoClose) {
  std::vector<tVio> p = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10.00001}});
  MergeDist(p, 0.001);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].pt.x, 0);
  EXPECT_EQ(p[0].pt.y, 0);      // vertex 0 untouched
  EXPECT_EQ(p[0].tanOut.x, 1);
  EXPECT_DOUBLE_EQ(p[3].pt.y, 10.000005);
  EXPECT_EQ(p[3].tanOut.x, 5);
}

TEST(GeoMerge, RunAcrossTheEndOfTheList) {
  // Vertices 4, 0 and 1 are close to each other; no other pair is.
  std::vector<tVio> p = Path({{0, 0}, {0.0001, 0}, {10, 5}, {5, 10}, {-0.0001, 0}});
  MergeDist(p, 0.001);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].pt.x, 10);  // the path now starts at the old vertex 2
  EXPECT_NEAR(p[2].pt.x, 0, 1e-15);  // the merged vertex is the old last one
  EXPECT_EQ(p[2].tanIn.x, -5);
  EXPECT_EQ(p[2].tanOut.x, 2);  // out tangent of old vertex 1
  ExpectNumbered(p);
}

TEST(GeoMerge, ALongEdgeBetweenShortOnesKeepsItsEnds) {
  // 0-1 close, 1-2 far apart, 2-3 close: two merges, the long edge stays.
  std::vector<tVio> p = Path({{0, 0}, {0.5, 0}, {100, 0}, {100.5, 0}, {50, 80}});
  MergeDist(p, 1.0);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[0].pt.x, 0.25);
  EXPECT_DOUBLE_EQ(p[1].pt.x, 100.25);
  EXPECT_EQ(p[2].pt.y, 80);
  // The same across the end of the list: the closing edge is long.
  std::vector<tVio> q = Path({{0.5, 0}, {50, 80}, {100, 0}, {100.5, 0}, {0, 0}});
  MergeDist(q, 1.0);
  ASSERT_EQ(q.size(), 3u);  // 4 and 0 merge into 4; 2 and 3 merge into 2
  EXPECT_EQ(q[0].pt.y, 80);
  EXPECT_DOUBLE_EQ(q[1].pt.x, 100.25);
  EXPECT_DOUBLE_EQ(q[2].pt.x, 0.25);
}

TEST(GeoMerge, ShortEdgesOnBothSidesOfTheEndButALongClosingEdge) {
  // Vertices 0-1 close and 3-4 close, but the closing edge 4-0 is long:
  // the two runs must not be joined into one.
  std::vector<tVio> p = Path({{0, 0}, {0.5, 0}, {50, 50}, {0, 100}, {0, 100.5}});
  MergeDist(p, 1.0);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[0].pt.x, 0.25);
  EXPECT_DOUBLE_EQ(p[2].pt.y, 100.25);
}

TEST(GeoMerge, DistanceModeEdgeCases) {
  std::vector<tVio> far = Path({{0, 0}, {10, 0}, {10, 10}});
  std::vector<tVio> before = far;
  MergeDist(far, 1.0);
  ASSERT_EQ(far.size(), 3u);
  EXPECT_EQ(far[1].tanOut.x, before[1].tanOut.x);
  // Every edge short: one vertex remains.
  std::vector<tVio> tiny = Path({{0, 0}, {0.1, 0}, {0.1, 0.1}});
  MergeDist(tiny, 1.0);
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_NEAR(tiny[0].pt.x, 0.2 / 3, 1e-15);
  EXPECT_EQ(tiny[0].tanOut.x, 3);
  // A distance is strict.
  std::vector<tVio> exact = Path({{0, 0}, {1, 0}, {1, 5}});
  MergeDist(exact, 1.0);
  EXPECT_EQ(exact.size(), 3u);
  // Measured points stand in for the positions (composition space).
  std::vector<tVio> p = Path({{0, 0}, {1, 0}, {1, 5}});
  fUtilMergeByDist(p, {{0, 0}, {0.01, 0}, {100, 100}}, 1.0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0].pt.x, 0.5);  // own positions are averaged
  std::vector<tVio> empty;
  EXPECT_THROW(MergeDist(empty, 1.0), std::out_of_range);
  EXPECT_THROW(fUtilMergeByDist(p, {{0, 0}}, 1.0), std::out_of_range);
}

TEST(GeoMerge, BySelection) {
  struct Case {
    std::vector<int> sel;
    std::size_t size;
    std::vector<int> newSel;
    double mergedX;  // x of the merged vertex at newSel[0]
  };
  // Six vertices on a line at x = 0, 10, ..., 50.
  const Case cases[] = {
      {{0, 1, 5}, 4, {3}, 20.0},  // 5, 0, 1 across the end: merged into vertex 5
      {{2}, 6, {2}, 20.0},        // a lone vertex: nothing changes
      {{1, 3}, 6, {1, 3}, 10.0},  // not neighbours
      {{1, 2, 3}, 4, {1}, 20.0},
      {{0, 5}, 5, {4}, 25.0},
      {{}, 6, {}, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<tVio> p = Path({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}});
    std::vector<int> sel = c.sel;
    fUtilMergeBySel(p, sel);
    EXPECT_EQ(p.size(), c.size);
    EXPECT_EQ(sel, c.newSel);
    if (!sel.empty()) {
      EXPECT_DOUBLE_EQ(p.at(static_cast<std::size_t>(sel[0])).pt.x, c.mergedX);
    }
    ExpectNumbered(p);
  }
  std::vector<tVio> p = Path({{0, 0}, {10, 0}, {20, 0}});
  std::vector<int> bad{1, 3};
  EXPECT_THROW(fUtilMergeBySel(p, bad), std::out_of_range);
  EXPECT_EQ(p.size(), 3u);
  std::vector<int> neg{-1, 0};
  EXPECT_THROW(fUtilMergeBySel(p, neg), std::out_of_range);
  std::vector<tVio> empty;
  std::vector<int> none;
  EXPECT_THROW(fUtilMergeBySel(empty, none), std::out_of_range);
}

TEST(GeoMerge, SelectionMergeTakesTheLastOutTangent) {
  std::vector<tVio> p = Path({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  std::vector<int> sel{1, 2};
  fUtilMergeBySel(p, sel);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].tanIn.x, -2);
  EXPECT_EQ(p[1].tanOut.x, 3);
  EXPECT_DOUBLE_EQ(p[1].pt.x, 15);
}

TEST(GeoMergeGlyph, GlyphOutlinesMergeOnlyTheirShortEdges) {
  for (const auto& outlines : geo_fixture::Glyphs(u"aeg")) {
    for (const auto& o : outlines) {
      // The tolerance: a glyph has no repeated vertices, so nothing merges.
      std::vector<tVio> same = o;
      MergeDist(same, 0.0001);
      EXPECT_EQ(same.size(), o.size());
      // With a real limit, each edge below it costs exactly one vertex.
      const double limit = 4.0;
      std::size_t shortEdges = 0;
      bool allShort = true;
      for (std::size_t i = 0; i < o.size(); ++i) {
        const bool s = fGetLen(o[(i + 1) % o.size()].pt - o[i].pt) < limit;
        shortEdges += s;
        allShort = allShort && s;
      }
      std::vector<tVio> merged = o;
      MergeDist(merged, limit);
      EXPECT_EQ(merged.size(), allShort ? 1u : o.size() - shortEdges);
      ExpectNumbered(merged);
      // The outline keeps its extent to within the limit.
      const tRect a = fGetBdBox(fGetVtxs(o)), b = fGetBdBox(fGetVtxs(merged));
      EXPECT_NEAR(a.l, b.l, limit);
      EXPECT_NEAR(a.r, b.r, limit);
    }
  }
}

}  // namespace
