#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPt(tPt p, double x, double y, double eps = 1e-12) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

// ---- conventions, one table each

TEST(GeoMathConvention, ToleranceIsStrict) {
  struct Case {
    double a, b;
    bool almostEqual;
  };
  // Values chosen so that the difference is exactly representable.
  const Case cases[] = {
      {0.0, 0.0001, false},       {0.0, -0.0001, false},   {0.0, 0.00009999, true},
      {0.0, -0.00009999, true},   {1.0, 1.0, true},        {0.5, 0.50005, true},
      {-0.00005, 0.00005, false},  // 0.00005 * 2 is the tolerance exactly
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetIsAlmostEqual(c.a, c.b), c.almostEqual) << c.a << " vs " << c.b;
    if (c.a == 0.0) {
      EXPECT_EQ(fGetIsAlmostZero(c.b), c.almostEqual) << c.b;
    }
  }
  // Half the tolerance in x but exactly the tolerance in y: not equal.
  EXPECT_FALSE(fGetIsAlmostEqualPt(tPt{0.0, 0.0}, tPt{0.00005, 0.0001}));
  EXPECT_TRUE(fGetIsAlmostEqualPt(tPt{0.0, 0.0}, tPt{0.00005, 0.00005}));
  EXPECT_TRUE(fGetIsAlmostZeroPt(tPt{0.00005, -0.00005}));
  EXPECT_FALSE(fGetIsAlmostZeroPt(tPt{0.00005, -0.0001}));
  // Exact forms
  EXPECT_TRUE(fGetIsZeroPt(tPt{0.0, -0.0}));
  EXPECT_FALSE(fGetIsZeroPt(tPt{1e-300, 0.0}));
  EXPECT_FALSE(fGetIsEqualPt(tPt{1, 2}, tPt{1, 2.0000000001}));
  // Host vertices compare by position only.
  PF_PathVertex a{1, 2, 5, 5, 6, 6}, b{1.00005, 2, -9, -9, 0, 0};
  EXPECT_TRUE(fGetIsAlmostEqualPt(a, b));
}

TEST(GeoMathConvention, ScreenOrientationWithYDown) {
  struct Case {
    std::vector<tPt> outline;
    bool isCcw;
    double area;
  };
  const Case cases[] = {
      // Down, right, up on screen: counter-clockwise (shoelace sum negative).
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, 100},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, 100},
      {{{0, 0}, {10, 0}, {20, 0}}, true, 0},  // degenerate counts as counter-clockwise
      {{}, true, 0},
  };
  for (const Case& c : cases) {
    double area = -1;
    bool ccw = !c.isCcw;
    fGetAreaAndIsCcw(c.outline, area, ccw);
    EXPECT_EQ(ccw, c.isCcw);
    EXPECT_DOUBLE_EQ(area, c.area);
  }
  // Cross product positive when v points clockwise from u (towards +y).
  EXPECT_GT(fGetCrsZ(tPt{1, 0}, tPt{0, 1}), 0);
  EXPECT_LT(fGetCrsZ(tPt{1, 0}, tPt{0, -1}), 0);
  ExpectPt(fGetOdr90Vec(tPt{1, 0}), 0, 1);   // clockwise: points down
  ExpectPt(fGetRev90Vec(tPt{1, 0}), 0, -1);  // counter-clockwise: points up
  // A point left of a->b on screen gives a positive line sign.
  EXPECT_GT(fGetLnrEquSign(tPt{0, 0}, tPt{10, 0}, tPt{5, -1}), 0);
  EXPECT_LT(fGetLnrEquSign(tPt{0, 0}, tPt{10, 0}, tPt{5, 1}), 0);
  EXPECT_EQ(fGetLnrEquSign(tPt{0, 0}, tPt{10, 0}, tPt{5, 0}), 0);
}

TEST(GeoMathConvention, AnglesInDegreesTurnClockwise) {
  struct Case {
    tPt v;
    double deg;
    tPt expect;
  };
  const Case cases[] = {
      {{1, 0}, 90, {0, 1}},    {{1, 0}, -90, {0, -1}}, {{1, 0}, 180, {-1, 0}},
      {{0, 1}, 90, {-1, 0}},   {{2, 0}, 45, {std::sqrt(2.0), std::sqrt(2.0)}},
  };
  for (const Case& c : cases) {
    tPt r = fGetRotVec(c.v, c.deg);
    EXPECT_NEAR(r.x, c.expect.x, 1e-12);
    EXPECT_NEAR(r.y, c.expect.y, 1e-12);
  }
  EXPECT_EQ(fGetRd(tPt{0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(fGetRd(tPt{0, 1}), kPi / 2);  // pointing down
  EXPECT_DOUBLE_EQ(fGetRd(tPt{-1, 0}), kPi);
  ExpectPt(fGetUnitVecFromRd(kPi / 2), 0, 1);
  EXPECT_DOUBLE_EQ(fToRad(180), kPi);
  EXPECT_DOUBLE_EQ(fToRot(kPi), 180);
  EXPECT_NEAR(fGetCos(60), 0.5, 1e-15);

  struct RotCase {
    double in, out;
  };
  const RotCase rots[] = {{-90, 270}, {720, 0}, {-360, 0}, {359.5, 359.5}, {361, 1}, {-1, 359}};
  for (const RotCase& c : rots) EXPECT_EQ(fGet360Rot(c.in), c.out) << c.in;
}

TEST(GeoMathConvention, RoundingTakesHalvesAwayFromZero) {
  struct Case {
    double v;
    int n;
    double expect;
  };
  const Case cases[] = {
      {2.5, 1, 3}, {-2.5, 1, -3}, {1.25, 2, 1.3}, {-1.25, 2, -1.3}, {0.4, 1, 0}, {3.14159, 3, 3.14}, {-0.5, 1, -1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(fRoundDec(c.v, c.n), c.expect) << c.v << " n=" << c.n;
}

TEST(GeoMathConvention, RingIndicesWrap) {
  struct Case {
    int i;
    std::size_t n;
    int roop, pre, nex;
  };
  const Case cases[] = {
      {0, 5, 0, 4, 1}, {4, 5, 4, 3, 0}, {2, 5, 2, 1, 3}, {0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetRoopNum(c.i, c.n), c.roop);
    EXPECT_EQ(fGetPre(c.i, c.n), c.pre);
    EXPECT_EQ(fGetNex(c.i, c.n), c.nex);
  }
  struct RoopCase {
    int i;
    std::size_t n;
    int expect;
  };
  const RoopCase roops[] = {{-1, 5, 4}, {-5, 5, 0}, {7, 5, 2}, {-6, 5, 4}, {11, 5, 1}, {-11, 10, 9}};
  for (const RoopCase& c : roops) EXPECT_EQ(fGetRoopNum(c.i, c.n), c.expect) << c.i;
}

// ---- vectors and remapping

TEST(GeoMath, VectorsAndDegenerateCases) {
  ExpectPt(fGetUnitVec(tPt{3, 4}, 5), 0.6, 0.8);
  ExpectPt(fGetUnitVec(tPt{3, 4}, 0), 0, 0);
  EXPECT_EQ(fGetCosSim(tPt{1, 0}, tPt{0, 0}), -2.0);
  EXPECT_DOUBLE_EQ(fGetCosSim(tPt{1, 0}, tPt{-2, 0}), -1.0);
  EXPECT_DOUBLE_EQ(fGetSqrLen(tPt{1, 1}, tPt{4, 5}), 25);
  EXPECT_EQ(fGetSqrLen(tIntPt{1, 1}, tIntPt{4, 5}), 25);
  EXPECT_DOUBLE_EQ(fGetSqrLen(tPt{3, 4}), 25);
  EXPECT_DOUBLE_EQ(fGetLen(tPt{3, 4}), 5);
  ExpectPt(fGetVec(tPt{1, 1}, tPt{4, 5}), 3, 4);
  ExpectPt(fGetRevVec(tPt{1, -2}), -1, 2);
  EXPECT_DOUBLE_EQ(fGetDot(tPt{1, 2}, tPt{3, 4}), 11);
  EXPECT_DOUBLE_EQ(vLinear(5, 0, 10, 0, 100), 50);
  EXPECT_DOUBLE_EQ(vLinear(10, 0, 10, 0, 100), 100);
  EXPECT_DOUBLE_EQ(vLinear(11, 0, 10, 0, 100), 11);
  EXPECT_DOUBLE_EQ(vLinear(-1, 0, 10, 0, 100), -1);
}

// ---- plane geometry

TEST(GeoPlane, CrossingCodesAgainstAHorizontalLine) {
  struct Case {
    tPt p, q;
    int code;
  };
  const Case cases[] = {
      {{0, 0}, {0, 10}, 0}, {{0, 6}, {0, 10}, 1}, {{0, 5}, {0, 10}, 2},
      {{0, 0}, {0, 5}, 3},  {{3, 5}, {0, 5}, 4},  {{0, 4.99995}, {0, 10}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetIsCrsH(5, c.p, c.q), c.code) << c.p.y << "," << c.q.y;
    // The same geometry turned a quarter: the vertical test.
    EXPECT_EQ(fGetIsCrsV(5, tPt{c.p.y, c.p.x}, tPt{c.q.y, c.q.x}), c.code);
    // And the general test with a unit direction gives the same code.
    EXPECT_EQ(fGetIsCrs(tPt{1, 0}, tPt{0, 5}, c.p, c.q), c.code);
  }
  // A point exactly the tolerance off the line is not on it.
  EXPECT_EQ(fGetIsCrsH(0, tPt{0, 0.0001}, tPt{0, 10}), 1);
  EXPECT_EQ(fGetIsCrsV(0, tPt{-0.0001, 0}, tPt{10, 0}), 0);
  EXPECT_EQ(fGetIsCrs(tPt{1, 0}, tPt{0, 0}, tPt{0, 0.0001}, tPt{0, -1}), 0);
}

TEST(GeoPlane, SegmentCrossing) {
  struct Case {
    tPt a1, a2, b1, b2;
    bool proper, touching;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, true},  // X
      {{0, 0}, {10, 0}, {5, 0}, {5, 5}, false, true},    // T-junction
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, true},     // collinear, apart
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, false},  // parallel
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, false, false},   // short of the line
      {{0, 0}, {10, 0}, {10, 0}, {20, 5}, false, true},  // shared end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetIsCrsSegs(c.a1, c.a2, c.b1, c.b2, false), c.proper);
    EXPECT_EQ(fGetIsCrsSegs(c.a1, c.a2, c.b1, c.b2, true), c.touching);
  }
}

TEST(GeoPlane, LineIntersection) {
  bool failed = false;
  ExpectPt(fGetCrsPt(tPt{0, 0}, tPt{10, 0}, tPt{5, -5}, tPt{5, 5}, failed), 5, 0);
  EXPECT_FALSE(failed);
  ExpectPt(fGetCrsPt(tPt{0, 0}, tPt{10, 0}, tPt{0, 1}, tPt{10, 1}, failed), 0, 0);
  EXPECT_TRUE(failed);
  // Unbounded lines: the crossing may lie beyond both segments.
  ExpectPt(fGetCrsPt(tPt{0, 0}, tPt{1, 1}, tPt{10, 0}, tPt{9, 1}, failed), 5, 5);
  EXPECT_FALSE(failed);
}

TEST(GeoPlane, DistancesAndLines) {
  EXPECT_DOUBLE_EQ(fGetVtclLen(tPt{0, 0}, tPt{0, 0}, tPt{3, 4}), 5);
  EXPECT_DOUBLE_EQ(fGetVtclLen(tPt{0, 0}, tPt{10, 0}, tPt{5, 3}), 3);
  EXPECT_DOUBLE_EQ(fGetVtclLen(tPt{0, 0}, tPt{3, 4}), 5);
  ExpectPt(fGetVtclFootVec(tPt{2, 0}, tPt{3, 4}), 3, 0);
  ExpectPt(fGetVtclVec(tPt{2, 0}, tPt{3, 4}), 0, 4);
  ExpectPt(fGetVtclFootVec(tPt{0, 0}, tPt{3, 4}), 0, 0);
  ExpectPt(fGetVtclVec(tPt{0, 0}, tPt{3, 4}), 3, 4);
  EXPECT_TRUE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 0.00005}, false));
  EXPECT_FALSE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 0.00005}, true));
  EXPECT_TRUE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 0}, true));
  EXPECT_TRUE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 1}, 100.0, 1.5));  // 1 % of 100
  EXPECT_FALSE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 1}, 100.0, 1.0));
  EXPECT_FALSE(fGetIsOnLine(tPt{0, 0}, tPt{10, 0}, tPt{5, 0}, 0.0, 50.0));
  // Straight corner at c: cosine -1 is below any threshold above -1.
  EXPECT_TRUE(fGetIsOnLineCosSim(tPt{0, 0}, tPt{10, 0}, tPt{5, 0}, -0.993));
  EXPECT_FALSE(fGetIsOnLineCosSim(tPt{0, 0}, tPt{10, 0}, tPt{5, 5}, -0.9));
  EXPECT_TRUE(fGetIsOnLineCosSim(tPt{5, 0}, tPt{10, 0}, tPt{5, 0}, -1.5));  // degenerate counts as straight
  ExpectPt(fGetMidPt(tPt{0, 0}, tPt{4, 2}), 2, 1);
  ExpectPt(fGetCtrPt({{0, 0}, {4, 0}, {2, 3}}), 2, 1);
}

TEST(GeoPlane, StraightLines) {
  EXPECT_TRUE(fGetIsStraightLine({}, false, true));
  EXPECT_FALSE(fGetIsStraightLine({{1, 1}}, true, false));
  EXPECT_TRUE(fGetIsStraightLine({{0, 0}, {5, 9}}, true, false));
  std::vector<tPt> bent{{0, 0}, {5, 0.00005}, {10, 0}};
  EXPECT_TRUE(fGetIsStraightLine(bent, false, false));
  EXPECT_FALSE(fGetIsStraightLine(bent, true, false));
}

TEST(GeoPlane, ConvexCorners) {
  // A corner turning left on screen bulges outwards on a counter-clockwise outline.
  tPt a{0, 0}, b{10, 0}, left{10, -10}, right{10, 10}, straight{20, 0};
  EXPECT_TRUE(fGetIsConvex(a, b, left, true));
  EXPECT_FALSE(fGetIsConvex(a, b, right, true));
  EXPECT_TRUE(fGetIsConvex(a, b, right, false));
  EXPECT_FALSE(fGetIsConvex(a, b, straight, true));
  EXPECT_FALSE(fGetIsConvex(a, b, straight, false));
}

TEST(GeoPlane, Boxes) {
  tRect box = fGetBdBox({{3, -1}, {-2, 4}, {0, 0}});
  EXPECT_EQ(box.l, -2);
  EXPECT_EQ(box.t, -1);
  EXPECT_EQ(box.r, 3);
  EXPECT_EQ(box.b, 4);
  tRect two = fGetBdBox(tPt{5, 1}, tPt{2, 7});
  EXPECT_EQ(two.l, 2);
  EXPECT_EQ(two.b, 7);
  tRect u = fAddBdBoxs({{0, 0, 1, 1}, {-1, 2, 0, 5}});
  EXPECT_EQ(u.l, -1);
  EXPECT_EQ(u.t, 0);
  EXPECT_EQ(u.r, 1);
  EXPECT_EQ(u.b, 5);
  struct Case {
    tRect a, b;
    bool crosses;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true},   // shared edge
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
      {{0, 0, 10, 10}, {10, 10, 20, 20}, true},  // shared corner
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true},      // inside
      {{0, 0, 10, 10}, {0, 10.5, 10, 20}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fGetIsCrsBdBox(c.a, c.b), c.crosses);
}

TEST(GeoPlane, SelfIntersection) {
  std::vector<tPt> bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_EQ(fGetIsSelfIntersectNum(bowTie), 1);
  std::vector<tPt> bowTie2 = bowTie;
  EXPECT_TRUE(fGetIsSelfIntersect(bowTie2));
  std::vector<tPt> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(fGetIsSelfIntersectNum(square), 0);
  EXPECT_FALSE(fGetIsSelfIntersect(square));
  // A point repeated within the tolerance keeps one copy.
  std::vector<tPt> repeated{{0, 0}, {10, 0}, {10.00005, 0.00002}, {10, 10}, {0, 10}};
  EXPECT_EQ(fGetIsSelfIntersectNum(repeated), 0);
  EXPECT_EQ(repeated.size(), 4u);
  // Fewer than four points can not cross themselves.
  std::vector<tPt> tri{{0, 0}, {10, 0}, {5, 5}};
  EXPECT_EQ(fGetIsSelfIntersectNum(tri), 0);
}

TEST(GeoPlane, SelfIntersectionSurvivesChainsOfNearTies) {
  // Many points whose x values step by less than the tolerance: the order
  // used to find coincident points is then not a strict weak order.
  std::vector<tPt> zig;
  for (int i = 0; i < 300; ++i) zig.push_back(tPt{i * 0.00003, (i % 2) ? 1.0 : 0.0});
  for (int i = 299; i >= 0; --i) zig.push_back(tPt{i * 0.00003, (i % 2) ? 3.0 : 2.0});
  const int crossings = fGetIsSelfIntersectNum(zig);
  EXPECT_GE(crossings, 0);
  EXPECT_LE(zig.size(), 600u);
  EXPECT_GE(zig.size(), 4u);
}

TEST(GeoPlane, TangentAtACorner) {
  // From a toward the point at |a - b| from b on the ray to c.
  ExpectPt(fGetTanVec(tPt{0, 0}, tPt{10, 0}, tPt{10, 5}), 10, 10);
  ExpectPt(fGetTanVec(tPt{10, 0}, tPt{10, 0}, tPt{10, 5}), 0, 0);
  ExpectPt(fGetTanVec(tPt{0, 0}, tPt{10, 0}, tPt{10, 0}), 0, 0);
}

TEST(GeoPlane, PointInOutline) {
  std::vector<tPt> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::vector<tPt> rev(sq.rbegin(), sq.rend());
  for (const auto* o : {&sq, &rev}) {
    EXPECT_TRUE(fGetIsInsideShape(tPt{5, 5}, *o));
    EXPECT_FALSE(fGetIsInsideShape(tPt{15, 5}, *o));
  }
  EXPECT_FALSE(fGetIsInsideShape(tPt{0, 0}, std::vector<tPt>{}));
  // A loop wound twice around its centre.
  std::vector<tPt> twice;
  for (int k = 0; k < 16; ++k) twice.push_back(fGetRotVec(tPt{10, 0}, k * 45.0));
  EXPECT_TRUE(fGetIsInsideShape(tPt{0, 0}, twice));
}

TEST(GeoPlane, PointInCorner) {
  tPt a{0, 0}, b{10, 0}, c{10, 10};
  EXPECT_TRUE(fGetIsInside(a, b, c, tPt{5, 5}, false));
  EXPECT_FALSE(fGetIsInside(a, b, c, tPt{5, -5}, false));
  EXPECT_FALSE(fGetIsInside(a, b, c, tPt{5, 5}, true));
  EXPECT_TRUE(fGetIsInside(a, b, c, tPt{5, -5}, true));
  // On an edge line: outside for counter-clockwise, inside for clockwise.
  EXPECT_FALSE(fGetIsInside(a, b, c, tPt{5, 0}, true));
  EXPECT_TRUE(fGetIsInside(a, b, c, tPt{5, 0}, false));
}

}  // namespace

// ---- real glyphs

namespace {

TEST(GeoPlaneGlyph, RingOfOHasAFillAndAHole) {
  auto glyphs = geo_fixture::Glyphs(u"O");
  ASSERT_EQ(glyphs.size(), 1u);
  const auto& outlines = glyphs[0];
  ASSERT_EQ(outlines.size(), 2u);
  std::vector<tPt> fill = fGetVtxs(outlines[0]);
  std::vector<tPt> hole = fGetVtxs(outlines[1]);
  double fillArea = 0, holeArea = 0;
  bool fillCcw = true, holeCcw = false;
  fGetAreaAndIsCcw(fill, fillArea, fillCcw);
  fGetAreaAndIsCcw(hole, holeArea, holeCcw);
  EXPECT_FALSE(fillCcw);  // the stand-in gives fills clockwise on screen
  EXPECT_TRUE(holeCcw);
  EXPECT_GT(fillArea, holeArea);
  EXPECT_GT(holeArea, 0);
  // The hole lies inside the fill; the ring's centre is inside both outlines.
  const tRect fb = fGetBdBox(fill), hb = fGetBdBox(hole);
  EXPECT_LT(fb.l, hb.l);
  EXPECT_GT(fb.r, hb.r);
  const tPt centre = fGetMidPt(tPt{hb.l, hb.t}, tPt{hb.r, hb.b});
  EXPECT_TRUE(fGetIsInsideShape(centre, fill));
  EXPECT_TRUE(fGetIsInsideShape(centre, hole));
  EXPECT_FALSE(fGetIsInsideShape(tPt{fb.r + 1, centre.y}, fill));
  // A point on the ring itself, between the two outlines.
  const tPt onRing{(fb.l + hb.l) / 2, centre.y};
  EXPECT_TRUE(fGetIsInsideShape(onRing, fill));
  EXPECT_FALSE(fGetIsInsideShape(onRing, hole));
  // Neither outline crosses itself, and none loses a vertex on the way.
  const std::size_t n = fill.size();
  EXPECT_EQ(fGetIsSelfIntersectNum(fill), 0);
  EXPECT_EQ(fill.size(), n);
  EXPECT_FALSE(fGetIsSelfIntersect(hole));
}

TEST(GeoPlaneGlyph, FigureEightOutlinesDoNotCrossThemselves) {
  for (const auto& outlines : geo_fixture::Glyphs(u"S8&@")) {
    for (const auto& o : outlines) {
      std::vector<tPt> pts = fGetVtxs(o);
      EXPECT_EQ(fGetIsSelfIntersectNum(pts), 0);
    }
  }
}

}  // namespace

namespace {

TEST(GeoMathDebug, PointTextIsLocaleFree) {
  testing::internal::CaptureStdout();
  fCoutPt(tPt{1.5, -2.25});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1.5 -2.25\n");
}

}  // namespace
