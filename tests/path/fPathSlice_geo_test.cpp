// The slice's geometry without the stand-in: the crossing search along the
// ray and the slice of a group's outlines in the composition, whose way the
// matrix sets.
#include <gtest/gtest.h>

#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "path/fPathSlice.h"
#include "support/OutlineChecks.h"

namespace {

// ---- the crossing search

TEST(PathSliceGeo, CrossingPieceStraddlesTheRay) {
  // A straight segment from (5, -3) to (5, 7) crosses the ray at (5, 0).
  // Control points at the thirds: y runs linearly in t, 0 at t = 0.3.
  const tBzr seg(tPt{5, -3}, tPt{5, 1.0 / 3}, tPt{5, 11.0 / 3}, tPt{5, 7}, 0, 1, 2, 3);
  EXPECT_EQ(seg.box.t, -3);
  EXPECT_EQ(seg.box.b, 7);
  const tBzr hit = fGetHzCrsBzr(seg);
  ASSERT_EQ(hit.pathIdx, 2);
  EXPECT_EQ(hit.segIdx, 3);
  EXPECT_LT(fGetLen(hit.end - hit.start), 0.1);
  EXPECT_NEAR((hit.start.y + hit.end.y) / 2, 0.0, 0.1);
  EXPECT_NEAR((hit.t0 + hit.t1) / 2, 0.3, 0.01);

  // Behind the ray's start, or wholly above it: no crossing.
  for (const tBzr& miss : {tBzr(tPt{-5, -3}, tPt{-5, -3}, tPt{-5, 7}, tPt{-5, 7}, 0, 1, 0, 0),
                           tBzr(tPt{5, -3}, tPt{5, -3}, tPt{9, -1}, tPt{9, -1}, 0, 1, 0, 0)}) {
    const tBzr none = fGetHzCrsBzr(miss);
    EXPECT_EQ(none.pathIdx, -1);
    EXPECT_EQ(none.segIdx, 0);
    EXPECT_EQ(none.t1, 0.0);
  }
}

TEST(PathSliceGeo, HalvesMeetAtTheMiddle) {
  const tBzr b(tPt{0, 0}, tPt{0, 10}, tPt{10, 10}, tPt{10, 0}, 0.25, 0.75, 1, 4);
  const auto [h0, h1] = b.fDiv();
  EXPECT_EQ(h0.end.x, h1.start.x);
  EXPECT_EQ(h0.end.y, 7.5);
  EXPECT_EQ(h0.t1, 0.5);
  EXPECT_EQ(h1.t0, 0.5);
  EXPECT_EQ(h1.t1, 0.75);
  EXPECT_EQ(h1.pathIdx, 1);
  EXPECT_EQ(h1.segIdx, 4);
  EXPECT_EQ(h0.box.b, 7.5);
}

// ---- the slice in the composition (no host): the matrix takes the group's
// outlines there

std::vector<tVio> fRing(const std::vector<tPt>& pts) {
  std::vector<tVio> out;
  for (const tPt& p : pts) out.push_back(tVio{p, {}, {}, static_cast<int32_t>(out.size())});
  return out;
}

A_Matrix4 fScaleMtx(double sx, double sy) {
  A_Matrix4 m = fGetIdtMtx();
  m.mat[0][0] = sx;
  m.mat[1][1] = sy;
  return m;
}

// A vertex within 0.1 of p: an inserted vertex lies where the crossing
// search stopped, on the ray within its last piece.
bool fHasPt(const tVioss& outlines, tPt p) {
  for (const std::vector<tVio>& o : outlines) {
    for (const tVio& v : o) {
      if (fGetLen(v.pt - p) < 0.1) return true;
    }
  }
  return false;
}

// A 30 x 30 fill with a vertex on its top edge at x 19, and a 10 x 10 hole
// whose top edge has a vertex in its middle, (15, 10): the slice starts there.
TEST(PathSliceGeo, TheMatrixSetsTheRaysWayAndTheSnapDistance) {
  const tVioss outlines{fRing({{0, 0}, {19, 0}, {30, 0}, {30, 30}, {0, 30}}),
                        fRing({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {15, 10}})};
  const tVio start = outlines.at(1).at(4);
  struct Case {
    const char* name;
    A_Matrix4 toComp;
    double angle;
    std::vector<int> used;
    std::size_t pieces;
    std::vector<tPt> has, hasNot;  // vertices of the pieces
  };
  const Case cases[] = {
      {"up: the fill's top edge is met 4 from its vertex, a vertex is inserted, fill and hole are joined",
       fGetIdtMtx(), 0.0, {0, 1}, 1, {{15, 0}, {19, 0}}, {}},
      {"scaled to a tenth, the vertex lies 0.4 away in the composition and is used", fScaleMtx(0.1, 0.1), 0.0,
       {0, 1}, 1, {{19, 0}}, {{15, 0}}},
      {"down: the ray crosses the hole, which is divided", fGetIdtMtx(), 180.0, {1}, 2, {{15, 20}}, {}},
      {"mirrored, up in the composition is down in the group", fScaleMtx(1, -1), 0.0, {1}, 2, {{15, 20}}, {}},
      {"from the fill's corner up: nothing is met", fGetIdtMtx(), 0.0, {}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool fromCorner = c.used.empty();
    const tSliceDt slice = fromCorner ? fGetSlice(c.toComp, outlines, 0, outlines.at(0).at(0), false, c.angle)
                                      : fGetSlice(c.toComp, outlines, 1, start, false, c.angle);
    EXPECT_EQ(slice.usedIdxs, c.used);
    ASSERT_EQ(slice.pieces.size(), c.pieces);
    for (const tPt& p : c.has) EXPECT_TRUE(fHasPt(slice.pieces, p)) << p.x << ", " << p.y;
    for (const tPt& p : c.hasNot) EXPECT_FALSE(fHasPt(slice.pieces, p)) << p.x << ", " << p.y;
    // The pieces cover what the outlines they replace covered.
    double was = 0.0;
    for (int k : c.used) was += path_fixture::SignedArea(outlines.at(static_cast<std::size_t>(k)));
    EXPECT_NEAR(path_fixture::SumSigned(slice.pieces), was, 1e-9);
    for (const std::vector<tVio>& o : slice.pieces) path_fixture::ExpectClosedOutline(o);
  }
}

}  // namespace
