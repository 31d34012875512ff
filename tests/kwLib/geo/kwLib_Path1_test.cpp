/*
 * Tests the path helpers on vertex records, each a point with its in and out handles stored
 * relative to it plus an index. They cover conversion to and from host path vertices, Bezier
 * lengths and points, splitting a segment, reversal, ring index arithmetic and picking vertices.
 * The ring record type, tVioEx, is checked for its fresh defaults, its midpoint split and its
 * rotated copy. The last test runs the length helpers on a real glyph outline from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"

namespace {

tVio V(double x, double y, tPt in = {}, tPt out = {}, int idx = 0) { return tVio{tPt{x, y}, in, out, idx}; }

void ExpectPt(tPt p, double x, double y, double eps = 1e-12) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

TEST(GeoPath, HostVerticesRoundTrip) {
  // Host vertex fields run x, y, tan_in_x, tan_in_y, tan_out_x, tan_out_y, as the checks on tanIn
  // (3, 4) and tanOut (5, 6) show.
  std::vector<PF_PathVertex> mvs{{1, 2, 3, 4, 5, 6}, {7, 8, 0, 0, -1, -2}};
  std::vector<tVio> vios{V(9, 9)};
  fGetViosFromMvs(mvs, vios);
  ASSERT_EQ(vios.size(), 3u);  // appended
  // The index is the vertex's position in the host list, not in the output, so the first appended
  // record gets 0 even though it lands at slot 1.
  EXPECT_EQ(vios[1].idx, 0);
  EXPECT_EQ(vios[2].idx, 1);
  ExpectPt(vios[1].tanIn, 3, 4);
  ExpectPt(vios[1].tanOut, 5, 6);
  std::vector<tVio> tail(vios.begin() + 1, vios.end());
  std::vector<PF_PathVertex> back = fViosToMvs(tail);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].tan_out_y, -2);
  EXPECT_EQ(back[0].x, 1);
}

TEST(GeoPath, VertexThroughAMatrix) {
  A_Matrix4 m = fGetPosMtx(AEGP_ThreeDVal{10, 5, 0});
  tVio v = fGetVioFromMtx(m, PF_PathVertex{1, 1, -2, 0, 2, 3});
  // A translation by (10, 5) moves the point from (1, 1) to (11, 6) but leaves the relative
  // handles unchanged.
  ExpectPt(v.pt, 11, 6);
  ExpectPt(v.tanIn, -2, 0);
  ExpectPt(v.tanOut, 2, 3);
  // A rotation turns the tangents too.
  tVio r = fGetVioFromMtx(fGetRotZMtx(90), PF_PathVertex{1, 0, 1, 0, 0, 0});
  ExpectPt(r.pt, 0, 1);
  ExpectPt(r.tanIn, 0, 1);
}

TEST(GeoPath, BezierLengths) {
  for (int samples : {1, 2, 10, 100}) {
    // Both control handles are zero and the curve runs straight from (0, 0) to (3, 4), so summed
    // chords give exactly 5 for any sample count.
    EXPECT_NEAR(fGetBzrLen(tPt{0, 0}, tPt{0, 0}, tPt{0, 0}, tPt{3, 4}, samples), 5.0, 1e-12) << samples;
  }
  // A sample count of zero or below gives length 0, not an error.
  EXPECT_EQ(fGetBzrLen(tPt{0, 0}, tPt{0, 0}, tPt{0, 0}, tPt{3, 4}, 0), 0.0);
  EXPECT_EQ(fGetBzrLen(tPt{0, 0}, tPt{0, 0}, tPt{0, 0}, tPt{3, 4}, -3), 0.0);
  // A quarter circle of radius 100 as one cubic (handle 55.23): about 157.08.
  const double k = 100 * 0.5522847498;
  // Handles are relative: the start (100, 0) with out-handle (0, k) and the end (0, 100) with
  // in-handle (k, 0) give the usual quarter-circle controls.
  EXPECT_NEAR(fGetBzrLen(tPt{100, 0}, tPt{0, k}, tPt{k, 0}, tPt{0, 100}, 100), 157.08, 0.05);
  // The end points are the curve's.
  ExpectPt(fGetBzrPt(tPt{1, 2}, tPt{5, 5}, tPt{-5, 5}, tPt{9, 9}, 0.0), 1, 2);
  ExpectPt(fGetBzrPt(tPt{1, 2}, tPt{5, 5}, tPt{-5, 5}, tPt{9, 9}, 1.0), 9, 9);
  // The Absl variant takes absolute control points. At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8,
  // so y = 3/8·10 + 3/8·10 = 7.5.
  ExpectPt(fGetBzrPtAbsl(tPt{0, 0}, tPt{0, 10}, tPt{10, 10}, tPt{10, 0}, 0.5), 5, 7.5);
  ExpectPt(fGetDivPt(tPt{0, 0}, tPt{10, 20}, 0.25), 2.5, 5);
}

TEST(GeoPath, PathLengthIsOpen) {
  std::vector<tVio> line{V(0, 0), V(1, 0), V(3, 0)};
  EXPECT_NEAR(fGetPathLen(line, 10), 3.0, 1e-12);  // the closing segment does not count
  EXPECT_EQ(fGetPathLen(std::vector<tVio>{V(5, 5)}, 10), 0.0);
  EXPECT_THROW(fGetPathLen(std::vector<tVio>{}, 10), std::out_of_range);
  // Works on ring records too.
  std::vector<tVioEx> ex(2);
  ex[1].pt = tPt{3, 4};
  EXPECT_NEAR(fGetPathLen(ex, 100), 5.0, 1e-12);
}

TEST(GeoPath, SplittingASegment) {
  // In absolute terms this is the curve of the previous test: (0,0), (0,10), (10,10), (10,0).
  tVio a = V(0, 0, {}, tPt{0, 10}, 4), b = V(10, 0, tPt{0, 10});
  tVio v, w;
  tPt aOut, bIn, aOut2, bIn2;
  fGetBzrTVio(a, b, 0.5, v, aOut, bIn);
  fGetMidVio(a, b, w, aOut2, bIn2);
  // By de Casteljau at 0.5 the first level is (0,5), (5,10), (10,5), the second is (2.5,7.5),
  // (7.5,7.5), and the point is (5,7.5). The new handles are (2.5,7.5) − (5,7.5) and (7.5,7.5) −
  // (5,7.5).
  ExpectPt(v.pt, 5, 7.5);
  ExpectPt(v.tanIn, -2.5, 0);
  ExpectPt(v.tanOut, 2.5, 0);
  ExpectPt(aOut, 0, 5);
  ExpectPt(bIn, 0, 5);
  // The split vertex takes a.idx + 1. fGetMidVio gives it 0 here.
  EXPECT_EQ(v.idx, 5);
  EXPECT_EQ(w.idx, 0);
  ExpectPt(w.pt, v.pt.x, v.pt.y);
  ExpectPt(w.tanIn, v.tanIn.x, v.tanIn.y);
  ExpectPt(aOut2, aOut.x, aOut.y);
  // The two halves trace the original curve.
  for (double t : {0.1, 0.3, 0.45}) {
    // Dividing by 0.5 maps t in [0, 0.5] onto the whole left half built from a.pt, the shortened
    // aOut and the new vertex.
    tPt half = fGetBzrPt(a.pt, aOut, v.tanIn, v.pt, t / 0.5);
    tPt whole = fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, t);
    ExpectPt(half, whole.x, whole.y, 1e-9);
  }
  // Splitting at an uneven t.
  fGetBzrTVio(a, b, 0.25, v, aOut, bIn);
  tPt at = fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, 0.25);
  ExpectPt(v.pt, at.x, at.y, 1e-12);
}

TEST(GeoPath, ReversingAPath) {
  std::vector<tVio> p{V(0, 0, tPt{1, 0}, tPt{2, 0}, 7), V(1, 0, tPt{3, 0}, tPt{4, 0}, 8), V(2, 0, tPt{5, 0}, tPt{6, 0}, 9)};
  // Reversal flips the order, swaps each vertex's in and out handles and renumbers idx by new
  // position.
  fRevVios(p);
  ExpectPt(p[0].pt, 2, 0);
  ExpectPt(p[0].tanIn, 6, 0);
  ExpectPt(p[0].tanOut, 5, 0);
  ExpectPt(p[2].pt, 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[static_cast<std::size_t>(i)].idx, i);
}

TEST(GeoPath, RingIndexArithmetic) {
  // The walk goes from the first index forward to the second, inclusive, wrapping past n − 1 to 0.
  EXPECT_EQ(fGetRingIdxs(4, 1, 6), (std::vector<int>{4, 5, 0, 1}));
  EXPECT_EQ(fGetRingIdxs(2, 2, 6), (std::vector<int>{2}));
  EXPECT_EQ(fGetRingIdxs(1, 3, 6), (std::vector<int>{1, 2, 3}));
  // A start outside [0, n) or a negative end throws instead of wrapping.
  EXPECT_THROW(fGetRingIdxs(6, 1, 6), std::out_of_range);
  EXPECT_THROW(fGetRingIdxs(0, -1, 6), std::out_of_range);
  EXPECT_EQ(fGetRevActIdxs({0, 3}, 4), (std::vector<int>{6, 4}));
  // Each index i maps to n − 1 − i, so 0, 2, 4 of five become 4, 2, 0, as fGetRevIdx(1, 5) = 3
  // shows.
  EXPECT_EQ(fGetRevIdxs({0, 2, 4}, 5), (std::vector<int>{4, 2, 0}));
  EXPECT_EQ(fGetRevIdx(1, 5), 3);
  // A neighbour is only the next index along the ring, wrapping 4 to 0. The reverse direction is
  // false.
  EXPECT_TRUE(fGetIsNeighbor(2, 3, 5));
  EXPECT_TRUE(fGetIsNeighbor(4, 0, 5));
  EXPECT_FALSE(fGetIsNeighbor(3, 2, 5));
  EXPECT_FALSE(fGetIsNeighbor(0, 4, 5));
}

TEST(GeoPath, PickingVertices) {
  std::vector<tVio> p{V(0, 0, {}, {}, 0), V(1, 0, {}, {}, 1), V(2, 0, {}, {}, 2)};
  std::vector<tVio> out;
  // Output follows the order of the index list, not the path order.
  fGetSelVios(p, {2, 0}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].idx, 2);
  EXPECT_EQ(out[1].idx, 0);
  EXPECT_THROW(fGetSelVios(p, {3}, out), std::out_of_range);
  EXPECT_THROW(fGetSelVios(p, {-1}, out), std::out_of_range);
  std::vector<std::vector<tVio>> outs;
  fGetSelVioss({p}, {{1}}, outs);
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].at(0).idx, 1);
  // The index lists outnumber the paths, so looking up a second path throws.
  EXPECT_THROW(fGetSelVioss({p}, {{1}, {0}}, outs), std::out_of_range);  // fewer paths than index lists
}

TEST(GeoPath, PointListsAndDirections) {
  std::vector<tVio> p{V(0, 0, tPt{-1, 0}, tPt{1, 0}), V(10, 0, tPt{0, -2}, tPt{})};
  std::vector<tPt> vtx = fGetVtxs(p);
  ASSERT_EQ(vtx.size(), 2u);
  ExpectPt(vtx[1], 10, 0);
  // Each vertex gives three absolute points: in-handle end, vertex, out-handle end. Vertex (10,0)
  // with in-handle (0,−2) gives (10,−2).
  std::vector<tPt> pts = fGetVioPts(p);
  ASSERT_EQ(pts.size(), 6u);
  ExpectPt(pts[0], -1, 0);
  ExpectPt(pts[1], 0, 0);
  ExpectPt(pts[2], 1, 0);
  ExpectPt(pts[3], 10, -2);
  // Zero out tangent: toward the next vertex's in-handle end.
  ExpectPt(fGetVioDirVecOut(p[1], p[0]), -1 - 10, 0);
  ExpectPt(fGetVioDirVecOut(p[0], p[1]), 1, 0);
  tVio corner = V(5, 5);
  tVio next = V(10, 5, tPt{-2, 3});
  // The corner has no out-handle: (10,5) + (−2,3) = (8,8), minus (5,5), gives (3,3).
  ExpectPt(fGetVioDirVecOut(corner, next), 3, 3);
  // With no in-handle it points to the previous vertex's out-handle end: (0,5) + (1,1) − (5,5) =
  // (−4,1).
  ExpectPt(fGetVioDirVecIn(corner, V(0, 5, {}, tPt{1, 1})), -4, 1);
  ExpectPt(fGetVioDirVecIn(p[1], p[0]), 0, -2);
}

TEST(GeoPath, InsideByVertexPositions) {
  std::vector<tVio> sq{V(0, 0), V(10, 0), V(10, 10), V(0, 10)};
  EXPECT_TRUE(fGetIsInsideShape(V(5, 5), sq));
  EXPECT_FALSE(fGetIsInsideShape(V(15, 5), sq));
  // An empty shape contains nothing.
  EXPECT_FALSE(fGetIsInsideShape(V(5, 5), std::vector<tVio>{}));
}

// ---- ring records

TEST(GeoVioEx, FreshRecords) {
  std::vector<tVioEx> ex;
  fGetVioExsFromMvs({{1, 2, 3, 4, 5, 6}, {7, 8, 0, 0, 0, 0}}, ex);
  ASSERT_EQ(ex.size(), 2u);
  const tVioEx& v = ex[1];
  EXPECT_EQ(v.idx, 1);
  // Link fields start at −1 and canRung at 1, so a fresh record belongs to no ring and may take a
  // rung.
  EXPECT_EQ(v.ringIdx, -1);
  EXPECT_EQ(v.prev, -1);
  EXPECT_EQ(v.next, -1);
  EXPECT_EQ(v.buddy, -1);
  EXPECT_EQ(v.cutBuddy, -1);
  EXPECT_EQ(v.canRung, 1);
  EXPECT_EQ(v.isTouch + v.isMid + v.visited + v.isEnd + v.isCornerSplit, 0);
  EXPECT_EQ(v.rungLen, 0.0);
  ExpectPt(ex[0].orgTanIn, 3, 4);
  ExpectPt(ex[0].orgTanOut, 5, 6);
  std::vector<PF_PathVertex> back = fViosToMvs(ex);
  EXPECT_EQ(back[0].tan_out_y, 6);
}

TEST(GeoVioEx, MidPointCopiesTheVertexBefore) {
  struct Case {
    bool aTouch, bTouch, aCanRung;
    int canRung;
  };
  const Case cases[] = {
      {false, false, true, 1}, {true, false, true, 1}, {false, true, true, 1}, {true, true, true, 0}, {false, false, false, 0},
  };
  // canRung on the midpoint is 0 when both ends touch or when a cannot rung, and 1 otherwise.
  for (const Case& c : cases) {
    tVioEx a, b;
    a.pt = tPt{0, 0};
    a.tanOut = tPt{0, 10};
    a.idx = 3;
    a.ringIdx = 6;
    a.isTouch = c.aTouch;
    a.canRung = c.aCanRung;
    b.pt = tPt{10, 0};
    b.tanIn = tPt{0, 10};
    b.isTouch = c.bTouch;
    tVioEx v;
    tPt aOut, bIn;
    fGetMidVioEx(a, b, v, aOut, bIn);
    // The midpoint copies idx and ringIdx from a, the vertex before it, and is marked isMid.
    EXPECT_EQ(v.idx, 3);
    EXPECT_EQ(v.ringIdx, 6);
    EXPECT_EQ(v.isMid, 1);
    EXPECT_EQ(v.canRung, c.canRung);
    ExpectPt(v.pt, 5, 7.5);
    ExpectPt(aOut, 0, 5);
    ExpectPt(bIn, 0, 5);
  }
}

TEST(GeoVioEx, RotatedCopy) {
  std::vector<tVioEx> ring(4);
  for (int i = 0; i < 4; ++i) ring[static_cast<std::size_t>(i)].ringIdx = i;
  // The copy starts at element 1 and wraps, so the old first element ends up last.
  std::vector<tVioEx> r = fGetRvlvVios(ring, 1, 0);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].ringIdx, 1);
  EXPECT_EQ(r[3].ringIdx, 0);
  EXPECT_EQ(fGetRvlvVios(ring, 0, 10).size(), 4u);
  // A start outside [0, n) throws. A large second argument still yields a full-size copy.
  EXPECT_THROW(fGetRvlvVios(ring, 4, 0), std::out_of_range);
  EXPECT_THROW(fGetRvlvVios(ring, -1, 0), std::out_of_range);
}

}  // namespace


namespace {

TEST(GeoPathGlyph, LengthsOfARealOutline) {
  auto glyphs = geo_fixture::Glyphs(u"O");
  // Takes the first path of the first glyph for "O".
  const std::vector<tVio>& fill = glyphs.at(0).at(0);
  // Closed length = open length + closing segment; more samples never shorten it.
  const tVio& last = fill.back();
  const tVio& first = fill.front();
  const double open100 = fGetPathLen(fill, 100);
  // fGetPathLen leaves out the closing segment, so it is measured separately from the last vertex
  // back to the first.
  const double closing = fGetBzrLen(last.pt, last.tanOut, first.tanIn, first.pt, 100);
  const double open10 = fGetPathLen(fill, 10);
  EXPECT_LE(open10, open100);
  EXPECT_NEAR(open10, open100, open100 * 1e-3);
  // About the perimeter of the box's inscribed ellipse (Ramanujan).
  const tRect b = fGetBdBox(fGetVtxs(fill));
  // The half-axes come from the bounding box: a from left/right, c from top/bottom.
  const double a = (b.r - b.l) / 2, c = (b.b - b.t) / 2;
  const double ellipse = 3.14159265358979 * (3 * (a + c) - std::sqrt((3 * a + c) * (a + 3 * c)));
  EXPECT_NEAR(open100 + closing, ellipse, ellipse * 0.03);
  // Reversing keeps the length and flips the orientation.
  std::vector<tVio> rev = fill;
  fRevVios(rev);
  // Both paths get their first vertex appended so the closing segment counts in each comparison.
  rev.push_back(rev.front());
  std::vector<tVio> closedFill = fill;
  closedFill.push_back(closedFill.front());
  EXPECT_NEAR(fGetPathLen(rev, 100), fGetPathLen(closedFill, 100), 1e-6);
}

}  // namespace
