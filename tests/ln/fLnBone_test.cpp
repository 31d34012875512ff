// Centre line and trim tables: the bar worked through, rung adjustment and
// Lock pins, corners, merging, the space move and the stroke loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "LnFixtures.h"
#include "ln/fLnBone.h"

using lnfix::fCond;
using lnfix::fPolygon;
using lnfix::fRungs;
using tRungList = std::vector<std::pair<int, int>>;

namespace {

const tRect kBarRect{0, 0, 100, 20};

std::vector<tVioEx> fBar() { return fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}}); }

// Rungs, ends and records of the bar; nothing of the centre line yet.
lnfix::tRun fBarEnds(bool twoPointEnds) {
  lnfix::tRun r;
  r.outline = fBar();
  lnfix::fFindEnds(r, kBarRect, fCond(twoPointEnds, false, true, true, true));
  fGetSelDts(r.ends, r.ring, r.sels);
  return r;
}

void fExpectPts(const std::vector<tVioEx>& list, const std::vector<tPt>& pts) {
  ASSERT_EQ(list.size(), pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(list[i].pt.x, pts[i].x, 1e-12) << i;
    EXPECT_NEAR(list[i].pt.y, pts[i].y, 1e-12) << i;
  }
}

void fExpectNums(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

void fExpectMutual(const std::vector<tVioEx>& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i].buddy >= 0) {
      EXPECT_EQ(fLnAt(ring, ring[i].buddy).buddy, static_cast<int>(i)) << i;
    }
  }
}

}  // namespace

// One-vertex ends at (0, 0) and (100, 20), the one rung between (50, 20) and
// (50, 0). Side A runs 0 -> 3 -> 4 (70, then 50 along the outline), side B
// 0 <- 7 <- 4 (50, then 70).
TEST(LnBone, BarWithOneVertexEnds) {
  lnfix::tRun r = fBarEnds(false);
  fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
  fLnGetVtLn(r.sels, r.ring, r.vt);
  EXPECT_EQ(r.vt.sideA, (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(r.vt.sideB, (std::vector<int32_t>{0, 7, 4}));
  fExpectPts(r.vt.bone, {{0, 0}, {50, 10}, {100, 20}});
  fExpectNums(r.vt.parsA, {0, 70.0 / 120 * 100, 100});
  fExpectNums(r.vt.parsB, {0, 50.0 / 120 * 100, 100});
  fExpectNums(r.vt.midPars, {0, 50, 100});
  // One stroke width (20) in percent of the centre line (2 x |(50, 10)|).
  EXPECT_NEAR(r.vt.decay, 20 / (2 * std::sqrt(2600.0)) * 100, 1e-9);

  fLnGetBone(r.ring, kBarRect, lnfix::fIdentity(), r.vt);
  fExpectPts(r.vt.bone, {{0, 0}, {50, 10}, {100, 20}});
  const double h = std::sqrt(2600.0) * 0.33;
  const tPt u{50 / std::sqrt(2600.0), 10 / std::sqrt(2600.0)};
  EXPECT_NEAR(r.vt.bone[1].tanIn.x, -u.x * h, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanIn.y, -u.y * h, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanOut.x, u.x * h, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanOut.y, u.y * h, 1e-9);
  for (int i : {0, 2}) {  // the ends keep the ring's (straight: zero) handles
    EXPECT_TRUE(fGetIsZeroPt(r.vt.bone[i].tanIn));
    EXPECT_TRUE(fGetIsZeroPt(r.vt.bone[i].tanOut));
  }

  fLnGetGeoLn(r.ring, r.sels, r.geo);
  EXPECT_NEAR(r.geo.lenA, 120, 1e-9);
  EXPECT_NEAR(r.geo.lenB, 120, 1e-9);
  EXPECT_EQ(r.geo.capStart, 0.0);
  EXPECT_EQ(r.geo.capEnd, 0.0);
  fExpectPts(r.geo.loop, {{100, 20}, {100, 0}, {0, 0}, {0, 20}, {100, 20}});
}

// Two-vertex ends on the short edges, both flat: the rungs across the end
// edges stand first and last, and each cap is half an end edge.
TEST(LnBone, BarWithFlatTwoVertexEnds) {
  lnfix::tRun r = fBarEnds(true);
  fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
  fLnGetVtLn(r.sels, r.ring, r.vt);
  EXPECT_EQ(fRungs(r.ring), (tRungList{{0, 2}, {3, 7}, {4, 6}}));
  EXPECT_EQ(r.vt.sideA, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(r.vt.sideB, (std::vector<int32_t>{0, 7, 6}));
  fExpectPts(r.vt.bone, {{0, 10}, {50, 10}, {100, 10}});
  fExpectNums(r.vt.parsA, {0, 50, 100});
  fExpectNums(r.vt.parsB, {0, 50, 100});
  fExpectNums(r.vt.midPars, {0, 50, 100});
  EXPECT_NEAR(r.vt.decay, 20, 1e-9);

  fLnGetBone(r.ring, kBarRect, lnfix::fIdentity(), r.vt);
  EXPECT_NEAR(r.vt.bone[1].tanIn.x, -16.5, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanOut.x, 16.5, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanIn.y, 0, 1e-12);

  fLnGetGeoLn(r.ring, r.sels, r.geo);
  EXPECT_NEAR(r.geo.lenA, 120, 1e-9);
  EXPECT_NEAR(r.geo.lenB, 120, 1e-9);
  EXPECT_NEAR(r.geo.capStart, 10, 1e-12);
  EXPECT_NEAR(r.geo.capEnd, 10, 1e-12);
  fExpectPts(r.geo.loop, {{100, 10}, {100, 0}, {0, 0}, {0, 10}, {0, 20}, {100, 20}, {100, 10}});
  // The loop's ends are the split end edges' mid points with their halved handles.
  EXPECT_EQ(r.geo.loop.front().tanOut.y, -5.0);
  EXPECT_EQ(r.geo.loop.back().tanIn.y, 5.0);
}

TEST(LnBone, NoInteriorRung) {
  tPinDt pins;
  pins.mute = {3};  // the bar's only rung
  lnfix::tRun r = lnfix::fRun(fBar(), kBarRect, fCond(false, false, true, true, true), pins);
  ASSERT_TRUE(r.ends.found);
  EXPECT_EQ(r.vt.sideA, (std::vector<int32_t>{0, 6}));  // the extreme vertices (0, 0) and (100, 0)
  fExpectNums(r.rawParsA, {0, 100});
  fExpectNums(r.rawParsB, {0, 100});
  fExpectNums(r.vt.midPars, {0, 100});
  EXPECT_EQ(r.vt.decay, 50.0);
}

// A stroke of no length has no stroke width either; its decay is 50, not
// 0 / 0.
TEST(LnBone, DecayOfAZeroLengthCentreLine) {
  std::vector<tVioEx> ring = fPolygon({{5, 5}, {5, 5}});
  for (int i = 0; i < 2; ++i) {
    ring[i].ringIdx = i;
    ring[i].prev = ring[i].next = 1 - i;
  }
  tVtLnDt vt;
  fLnGetVtLn({tSelDt{0, 0, 0.0}, tSelDt{1, 0, 0.0}}, ring, vt);
  EXPECT_EQ(vt.decay, 50.0);
  EXPECT_TRUE(std::isnan(vt.midPars.back()));  // refused later, by the expressions
}

TEST(LnBone, LockPins) {
  struct Case {
    std::vector<std::vector<int32_t>> locks;
    tRungList rungs;
  };
  const Case cases[] = {
      {{{2, 6}}, {{2, 6}, {3, 7}}},      // across the stroke: a new rung
      {{{6, 2}}, {{2, 6}, {3, 7}}},
      {{{1, 3}}, {{3, 7}}},              // both on side A: nothing
      {{{0, 6}}, {{3, 7}}},              // touching an end: ignored
      {{{2, 6, 5}}, {{3, 7}}},           // not a pair: ignored
      {{{3, 5}}, {{3, 5}}},              // takes 3 from its old rung
      {{}, {{3, 7}}},
  };
  for (const Case& c : cases) {
    lnfix::tRun r = fBarEnds(false);
    tPinDt pins;
    pins.lockPairs = c.locks;
    fLnAdjustHzLns(r.sels, pins, r.ring);
    EXPECT_EQ(fRungs(r.ring), c.rungs);
    fExpectMutual(r.ring);
  }
  lnfix::tRun r = fBarEnds(false);
  tPinDt pins;
  pins.lockPairs = {{2, 8}};
  EXPECT_THROW(fLnAdjustHzLns(r.sels, pins, r.ring), std::out_of_range);
  EXPECT_THROW(fLnAdjustHzLns({r.sels[0]}, tPinDt{}, r.ring), std::out_of_range);
}

// Rungs with both entries on one side go; a cut rung comes back across the
// stroke, but never by taking a partner that holds a rung of its own.
TEST(LnBone, SameSideAndCutRungs) {
  {
    lnfix::tRun r = fBarEnds(false);
    r.ring[1].buddy = 2;
    r.ring[2].buddy = 1;
    fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
    EXPECT_EQ(fRungs(r.ring), (tRungList{{3, 7}}));
  }
  {
    lnfix::tRun r = fBarEnds(false);
    fDelBuddy(r.ring, 3);
    r.ring[1].cutBuddy = 5;
    fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
    EXPECT_EQ(fRungs(r.ring), (tRungList{{1, 5}}));
    EXPECT_EQ(r.ring[1].rungLen, 100.0);
    EXPECT_EQ(r.ring[5].rungBox.r, 100.0);
  }
  {
    lnfix::tRun r = fBarEnds(false);
    r.ring[1].cutBuddy = 7;  // 7 holds the rung to 3
    fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
    EXPECT_EQ(fRungs(r.ring), (tRungList{{3, 7}}));
    fExpectMutual(r.ring);
  }
}

TEST(LnBone, SeparationPoint) {
  struct Case {
    tPt from, to;
    double dist;
    tPt pt, dir;
    double rest;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, 4, {4, 0}, {1, 0}, 6},
      {{0, 0}, {10, 0}, 12, {10, 0}, {1, 0}, -2},  // beyond: the end point itself
      {{0, 0}, {0, -8}, 8, {0, -8}, {0, -1}, 0},
      {{3, 3}, {3, 3}, 1, {3, 3}, {0, 0}, -1},     // no length: no direction
  };
  for (const Case& c : cases) {
    tPt pt, dir;
    double rest = 0;
    fGetSepPt(c.from, c.to, c.dist, pt, dir, rest);
    EXPECT_EQ(pt.x, c.pt.x);
    EXPECT_EQ(pt.y, c.pt.y);
    EXPECT_EQ(dir.x, c.dir.x);
    EXPECT_EQ(dir.y, c.dir.y);
    EXPECT_EQ(rest, c.rest);
  }
}

// An L of straight edges: the rung at the outer and inner corner makes the
// centre line turn sharply there; the corner becomes a short curve whose
// inner handles point at it.
TEST(LnBone, CornerBetweenStraightSegmentsIsSplit) {
  const std::vector<tVioEx> ell = fPolygon({{0, 0}, {0, 100}, {60, 100}, {60, 80}, {20, 80}, {20, 0}});
  ASSERT_TRUE(lnfix::fIsCcw(ell));
  const tRect rect{0, 0, 60, 100};
  lnfix::tRun r;
  r.outline = ell;
  lnfix::fFindEnds(r, rect, fCond(false));
  ASSERT_TRUE(r.ends.found);
  fGetSelDts(r.ends, r.ring, r.sels);
  fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
  fLnGetVtLn(r.sels, r.ring, r.vt);
  const std::vector<tVioEx> before = r.vt.bone;
  fLnGetBone(r.ring, rect, lnfix::fIdentity(), r.vt);

  std::size_t split = 0;
  for (std::size_t i = 0; i + 1 < r.vt.bone.size(); ++i) {
    if (r.vt.bone[i].isCornerSplit && r.vt.bone[i + 1].isCornerSplit) split = i;
  }
  ASSERT_GT(split, 0u) << "no corner was split";
  EXPECT_EQ(r.vt.bone.size(), before.size() + 1);
  const tVioEx& p1 = r.vt.bone[split];
  const tVioEx& p2 = r.vt.bone[split + 1];
  const tPt corner = before[split].pt;  // the centre-line vertex the two replace
  EXPECT_NEAR(corner.x, 10, 1e-9);
  EXPECT_NEAR(corner.y, 90, 1e-9);
  // Both inner handles point at the corner and reach a third of the way across.
  const tPt out = p1.pt + p1.tanOut, in = p2.pt + p2.tanIn;
  EXPECT_LT(fGetLen(out - corner), fGetLen(p1.pt - corner));
  EXPECT_LT(fGetLen(in - corner), fGetLen(p2.pt - corner));
  EXPECT_NEAR(fGetLen(p1.tanOut), fGetLen(p2.pt - p1.pt) * 0.33, 1e-9);
}

TEST(LnBone, CloseVerticesMerge) {
  // Three entries with handles, so no corner is split.
  std::vector<tVioEx> ring = fPolygon({{0, 0}, {1, 0}, {2, 0}});
  for (tVioEx& v : ring) v.tanIn = v.tanOut = tPt{1, 0};
  struct Case {
    std::vector<tPt> bone;
    tRect rect;
    std::vector<tPt> kept;
  };
  const Case cases[] = {
      {{{0, 0}, {0.5, 0.5}}, {0, 0, 100, 100}, {{0, 0}}},                  // 1 % of 141.4
      {{{0, 0}, {1.5, 0}}, {0, 0, 100, 100}, {{0, 0}, {1.5, 0}}},
      // each measured against the last vertex kept, so a chain of close
      // vertices thins out instead of collapsing
      {{{0, 0}, {0.9, 0}, {1.8, 0}, {50, 0}}, {0, 0, 100, 0}, {{0, 0}, {1.8, 0}, {50, 0}}},
      {{{0, 0}, {0.6, 0}, {1.2, 0}, {1.8, 0}, {2.4, 0}}, {0, 0, 100, 0}, {{0, 0}, {1.2, 0}, {2.4, 0}}},
      {{{0, 0}, {0.1, 0}, {0.2, 0}}, {0, 0, 100, 0}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    tVtLnDt vt;
    for (std::size_t i = 0; i < c.bone.size(); ++i) {
      tVioEx v;
      v.pt = c.bone[i];
      v.tanOut = tPt{static_cast<double>(i), 0};
      vt.bone.push_back(v);
      vt.sideA.push_back(static_cast<int32_t>(i % 3));
      vt.sideB.push_back(static_cast<int32_t>(i % 3));
    }
    fLnGetBone(ring, c.rect, lnfix::fIdentity(), vt);
    fExpectPts(vt.bone, c.kept);
    if (c.kept.size() == 1 && c.bone.size() == 2) {
      EXPECT_EQ(vt.bone[0].tanOut.x, 1.0);  // the last merged vertex's out handle
    }
  }
}

TEST(LnBone, MovedIntoLayerSpace) {
  lnfix::tRun r = fBarEnds(true);
  fLnAdjustHzLns(r.sels, tPinDt{}, r.ring);
  fLnGetVtLn(r.sels, r.ring, r.vt);
  A_Matrix4 m = lnfix::fIdentity();
  m.mat[0][0] = 2;
  m.mat[1][1] = 3;
  m.mat[3][0] = 5;
  m.mat[3][1] = 7;
  fLnGetBone(r.ring, kBarRect, m, r.vt);
  fExpectPts(r.vt.bone, {{5, 37}, {105, 37}, {205, 37}});
  EXPECT_NEAR(r.vt.bone[1].tanOut.x, 33, 1e-9);
  EXPECT_NEAR(r.vt.bone[1].tanIn.x, -33, 1e-9);
}

TEST(LnBone, LengthTables) {
  EXPECT_THROW(fGetLens(std::vector<tVioEx>{}), std::out_of_range);
  std::vector<tVioEx> ring = fBarEnds(false).ring;
  EXPECT_THROW(fGetLens(std::vector<int32_t>{}, ring, false), std::out_of_range);
  EXPECT_EQ(fGetLens(std::vector<int32_t>{5}, ring, false), std::vector<double>{0.0});
  // Forward 6 -> 1 wraps through 7 and 0; backward walks 1 -> 6.
  EXPECT_EQ(fGetLens(std::vector<int32_t>{6, 1}, ring, false), (std::vector<double>{0, 110}));
  EXPECT_EQ(fGetLens(std::vector<int32_t>{6, 1}, ring, true), (std::vector<double>{0, 130}));
  std::vector<double> pars{0, 25, 50};
  fConvertToPars(pars);
  EXPECT_EQ(pars, (std::vector<double>{0, 50, 100}));
  std::vector<double> empty;
  EXPECT_THROW(fConvertToPars(empty), std::out_of_range);
}

namespace {

// A band of 300 degrees round (100, 100) between radii 30 and 60, each arc
// drawn with `segments` straight segments, as a tracer would draw it.
std::vector<tVioEx> fBand(int segments) {
  const double pi = 3.14159265358979323846;
  std::vector<tPt> pts;
  for (int k = 0; k <= segments; ++k) {
    const double a = 300.0 * pi / 180.0 * k / segments;
    pts.push_back({100 + 60 * std::cos(a), 100 + 60 * std::sin(a)});
  }
  for (int k = segments; k >= 0; --k) {
    const double a = 300.0 * pi / 180.0 * k / segments;
    pts.push_back({100 + 30 * std::cos(a), 100 + 30 * std::sin(a)});
  }
  std::vector<tVioEx> outline = fPolygon(pts);
  if (!lnfix::fIsCcw(outline)) lnfix::fReverse(outline);
  return outline;
}

// A wedge curving half round (100, 100) about radius 50, 2 wide at its thin
// end and 24 at its thick one, each side drawn with `perSide` points: its
// sides are not parallel.
std::vector<tVioEx> fWedge(int perSide) {
  const double pi = 3.14159265358979323846;
  std::vector<tPt> pts;
  for (int side : {1, -1}) {
    for (int k = 0; k < perSide; ++k) {
      const double t = side > 0 ? double(k) / (perSide - 1) : double(perSide - 1 - k) / (perSide - 1);
      const double r = 50 + side * (1 + 11 * t);
      pts.push_back({100 + r * std::cos(pi * t), 100 + r * std::sin(pi * t)});
    }
  }
  std::vector<tVioEx> outline = fPolygon(pts);
  if (!lnfix::fIsCcw(outline)) lnfix::fReverse(outline);
  return outline;
}

// Distance from p to the polyline through the points of `line`.
double fDistToLine(tPt p, const std::vector<tVioEx>& line) {
  double best = fGetLen(p - line.at(0).pt);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const tPt a = line[i].pt, d = line[i + 1].pt - a;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, fGetLen(p - (a + d * t)));
  }
  return best;
}

// The centre line's curve, sampled.
std::vector<tPt> fBoneSamples(const std::vector<tVioEx>& bone) {
  std::vector<tPt> out;
  for (std::size_t i = 0; i + 1 < bone.size(); ++i) {
    for (int k = 0; k < 8; ++k) {
      out.push_back(fGetBzrPt(bone[i].pt, bone[i].tanOut, bone[i + 1].tanIn, bone[i + 1].pt, k / 8.0));
    }
  }
  out.push_back(bone.back().pt);
  return out;
}

}  // namespace

// However finely the band is drawn, its centre line runs round it, halfway
// between the two arcs, and not across the opening.
TEST(LnBone, DenseOutlinesKeepTheCourseOfTheCentreLine) {
  const lnfix::tRun coarse = lnfix::fRun(fBand(40), tRect{40, 40, 160, 160}, fCond(false));
  ASSERT_TRUE(coarse.ends.found);
  for (int segments : {40, 200, 400}) {
    SCOPED_TRACE(segments);
    const lnfix::tRun r = lnfix::fRun(fBand(segments), tRect{40, 40, 160, 160}, fCond(false));
    ASSERT_TRUE(r.ends.found);
    ASSERT_GE(r.vt.bone.size(), 10u);
    // The ends are corners of the band; everything else keeps to its middle.
    for (const tPt& p : fBoneSamples(r.vt.bone)) {
      const double radius = fGetLen(p - tPt{100, 100});
      EXPECT_GT(radius, 30.0) << p.x << ", " << p.y;
      EXPECT_LT(radius, 60.0 + 1e-9) << p.x << ", " << p.y;
    }
    for (std::size_t i = 2; i + 2 < r.vt.bone.size(); ++i) {
      EXPECT_NEAR(fGetLen(r.vt.bone[i].pt - tPt{100, 100}), 45.0, 3.0) << i;
    }
    for (const tVioEx& v : r.vt.bone) EXPECT_LT(fDistToLine(v.pt, coarse.vt.bone), 3.0);
    for (const tVioEx& v : coarse.vt.bone) EXPECT_LT(fDistToLine(v.pt, r.vt.bone), 3.0);
  }
}

// A wedge of 1,000 vertices: so finely drawn, with sides that are not
// parallel, almost no entry is chosen back by the entry it chose, and the
// pairs that chose each other alone would leave a straight centre line from
// end to end, across the wedge's empty middle, and a trim table of three
// entries. Its other choices are kept:
// the centre line runs round the wedge, inside it, and the stroke draws on to
// the whole outline. The band, as finely drawn but with parallel sides, has
// enough pairs that chose each other and keeps exactly them.
TEST(LnBone, DenseWedgeAndBandGetAWholeCentreLine) {
  struct Case {
    const char* name;
    std::vector<tVioEx> outline;
    bool plainRuleFails;
  };
  const Case cases[] = {{"wedge", fWedge(500), true}, {"band", fBand(400), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.outline.size(), 800u);
    const tRect rect = lnfix::fBox(c.outline);
    const lnfix::tRun r = lnfix::fRun(c.outline, rect, fCond(false));
    const lnfix::tRun plain = lnfix::fRun(c.outline, rect, fCond(false), tPinDt{}, true);
    ASSERT_TRUE(r.ends.found);
    ASSERT_TRUE(plain.ends.found);
    const std::size_t plainTable = lnfix::fParseTrim(lnfix::fAscii(plain.expr.trimStart)).mid.size();
    if (c.plainRuleFails) {
      EXPECT_LE(plain.vt.bone.size(), 2u);
      EXPECT_LE(plainTable, 3u);
    } else {
      EXPECT_EQ(fRungs(r.ring), fRungs(plain.ring));
      EXPECT_EQ(r.expr.trimStart, plain.expr.trimStart);
    }
    ASSERT_GE(r.vt.bone.size(), 10u);
    EXPECT_GE(lnfix::fParseTrim(lnfix::fAscii(r.expr.trimStart)).mid.size(), 10u);
    std::vector<tPt> pts;
    for (const tVioEx& v : c.outline) pts.push_back(v.pt);
    for (std::size_t i = 1; i + 1 < r.vt.bone.size(); ++i) {
      const tPt p = r.vt.bone[i].pt;
      EXPECT_TRUE(fGetIsInsideShape(p, pts)) << p.x << ", " << p.y;
    }
    // From one end to the other.
    const double near = 0.02 * fGetLen(tPt{rect.r - rect.l, rect.b - rect.t});
    EXPECT_LT(fGetLen(r.vt.bone.front().pt - r.ring.at(r.sels.at(0).vio).pt), near);
    EXPECT_LT(fGetLen(r.vt.bone.back().pt - r.ring.at(r.sels.at(1).vio).pt), near);
    lnfix::fExpectTrimGrows(r.expr);
  }
}

namespace {

// A tapered arc three quarters round (100, 100) about radius 100, 2 wide at
// its thin end and 40 at its thick one, each side drawn with `perSide`
// points.
std::vector<tVioEx> fTaperedArc(int perSide) {
  const double pi = 3.14159265358979323846;
  std::vector<tPt> pts;
  for (int side : {1, -1}) {
    for (int k = 0; k < perSide; ++k) {
      const double t = side > 0 ? double(k) / (perSide - 1) : double(perSide - 1 - k) / (perSide - 1);
      const double r = 100 + side * (1 + 19 * t);
      pts.push_back({100 + r * std::cos(1.5 * pi * t), 100 + r * std::sin(1.5 * pi * t)});
    }
  }
  std::vector<tVioEx> outline = fPolygon(pts);
  if (!lnfix::fIsCcw(outline)) lnfix::fReverse(outline);
  return outline;
}

// The share of the centre line's length that lies outside the outline.
double fShareOutside(const std::vector<tVioEx>& bone, const std::vector<tPt>& outline) {
  double in = 0, out = 0;
  for (std::size_t i = 1; i < bone.size(); ++i) {
    const tPt step = (bone[i].pt - bone[i - 1].pt) * 0.05;
    for (int k = 0; k < 20; ++k) {
      (fGetIsInsideShape(bone[i - 1].pt + step * (k + 0.5), outline) ? in : out) += fGetLen(step);
    }
  }
  return in + out > 0 ? out / (in + out) : 0;
}

}  // namespace

// Tapered arcs drawn with 100 and 150 points a side: many entries are still
// chosen back by the entry they chose, but none in long stretches of the
// arc, and the pairs that chose each other alone leave a centre line that
// cuts straight across the empty middle of the arc, a fifth of it or more
// outside. There the other choices are kept: the centre line runs round the
// arc, inside it.
TEST(LnBone, TaperedArcsGetACentreLineInsideThem) {
  for (int perSide : {100, 150}) {
    SCOPED_TRACE(perSide);
    const std::vector<tVioEx> outline = fTaperedArc(perSide);
    const tRect rect = lnfix::fBox(outline);
    const lnfix::tRun r = lnfix::fRun(outline, rect, fCond(false));
    const lnfix::tRun plain = lnfix::fRun(outline, rect, fCond(false), tPinDt{}, true);
    ASSERT_TRUE(r.ends.found);
    ASSERT_TRUE(plain.ends.found);
    std::vector<tPt> pts;
    for (const tVioEx& v : outline) pts.push_back(v.pt);
    EXPECT_GT(fShareOutside(plain.vt.bone, pts), 0.2) << "the plain rule cuts across the arc";
    EXPECT_LT(fShareOutside(r.vt.bone, pts), 0.01);
    ASSERT_GE(r.vt.bone.size(), 10u);
    for (std::size_t i = 1; i + 1 < r.vt.bone.size(); ++i) {
      const tPt p = r.vt.bone[i].pt;
      EXPECT_TRUE(fGetIsInsideShape(p, pts)) << p.x << ", " << p.y;
    }
    lnfix::fExpectTrimGrows(r.expr);
  }
}

// A glyph as a tracer leaves it: thousands of short straight segments. Its
// centre line stays inside the glyph and follows the drawn glyph's.
TEST(LnBone, TracedGlyphFollowsTheDrawnOne) {
  const std::vector<tVioEx> drawn = lnfix::fGlyph(u'S');
  std::vector<tPt> pts;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const tVioEx& a = drawn[i];
    const tVioEx& b = drawn[(i + 1) % drawn.size()];
    // About one vertex per 0.3 units of outline, as evenly as a tracer spaces them.
    const double len = fGetBzrLen(a.pt, a.tanOut, b.tanIn, b.pt, 100);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.3)));
    for (int k = 0; k < steps; ++k) pts.push_back(fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, double(k) / steps));
  }
  ASSERT_GT(pts.size(), 1000u);
  std::vector<tVioEx> traced = fPolygon(pts);
  if (!lnfix::fIsCcw(traced)) lnfix::fReverse(traced);
  const tRect rect = lnfix::fBox(drawn);
  const lnfix::tRun a = lnfix::fRun(drawn, rect, fCond(false));
  const lnfix::tRun b = lnfix::fRun(traced, rect, fCond(false));
  ASSERT_TRUE(a.ends.found);
  ASSERT_TRUE(b.ends.found);
  ASSERT_GE(b.vt.bone.size(), 10u);
  for (const tPt& p : fBoneSamples(b.vt.bone)) EXPECT_TRUE(fGetIsInsideShape(p, pts)) << p.x << ", " << p.y;
  const double near = 0.05 * fGetLen(tPt{rect.r - rect.l, rect.b - rect.t});
  for (const tVioEx& v : a.vt.bone) EXPECT_LT(fDistToLine(v.pt, b.vt.bone), near) << v.pt.x << ", " << v.pt.y;
}
