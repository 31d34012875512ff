/*
 * These tests check the 4x4 matrix helpers against worked numbers. Points are row vectors, so
 * fGetMulMtx(A, B) applies B first. ToWorld and FromWorld build a chain by pre-multiplying onto an
 * identity matrix. ToWorld takes the topmost transform first, while FromWorld takes the layer
 * itself first and must pass its transforms through fConvertToRecipro before fPreMulFromWldChain.
 * Later tests cover group skew chains, flattening of 3D ancestors above a 2D member, angles toward
 * a point of interest, division by depth, and finding a plane point back from a camera view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kwLib/geo/kwLib_Matrix1.h"

namespace {

void ExpectPt3(tPt3 p, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
  EXPECT_NEAR(p.z, z, eps);
}

// fGetPt3FromMtx ignores the fourth output coordinate, as the test that sets mat[3][3] = 5 shows.
tPt3 Apply(const A_Matrix4& m, tPt3 p) { return fGetPt3FromMtx(m, p); }

// Layer to world and back through the chain arithmetic, as the host-reading
// builders will use it.
tPt3 ToWorld(const std::vector<tTfm>& topFirst, tPt3 p) {
  A_Matrix4 m = fGetIdtMtx();
  fPreMulToWldChain(topFirst, m);
  return Apply(m, p);
}
// The vector is taken by value because fConvertToRecipro rewrites each transform in place.
tPt3 FromWorld(std::vector<tTfm> selfFirst, tPt3 p) {
  fConvertToRecipro(selfFirst);
  A_Matrix4 m = fGetIdtMtx();
  fPreMulFromWldChain(selfFirst, m);
  return Apply(m, p);
}

TEST(GeoMatrixConvention, MulMtxAppliesTheSecondArgumentFirst) {
  // Row vectors: fGetMulMtx(A, B) = B·A, so B acts first.
  struct Case {
    A_Matrix4 a, b;
    tPt3 in, out;
  };
  // The first case traces as (1 + 10) * 2 = 22, while swapping the arguments gives 1 * 2 + 10 =
  // 12.
  const Case cases[] = {
      // Scale by 2 after a move by 10: (1 + 10) * 2.
      {fGetScMtx({2, 2, 1}), fGetPosMtx({10, 0, 0}), {1, 0, 0}, {22, 0, 0}},
      // Move by 10 after the scale: 1 * 2 + 10.
      {fGetPosMtx({10, 0, 0}), fGetScMtx({2, 2, 1}), {1, 0, 0}, {12, 0, 0}},
      // Turn 90 (clockwise on screen) after the move.
      {fGetRotZMtx(90), fGetPosMtx({1, 0, 0}), {0, 0, 0}, {0, 1, 0}},
      {fGetPosMtx({1, 0, 0}), fGetRotZMtx(90), {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    tPt3 r = Apply(fGetMulMtx(c.a, c.b), c.in);
    ExpectPt3(r, c.out.x, c.out.y, c.out.z);
    // Equal to applying b, then a.
    tPt3 r2 = Apply(c.a, Apply(c.b, c.in));
    ExpectPt3(r, r2.x, r2.y, r2.z);
  }
}

TEST(GeoMatrixConvention, ElementaryMatrices) {
  struct Case {
    A_Matrix4 m;
    tPt3 in, out;
  };
  const double r2 = std::sqrt(0.5);
  // fGetApMtx subtracts the anchor, so the anchor itself maps to the origin. For fGetSkMtx(45),
  // (0, 10) gives x = 0 - 1 * 10 = -10. fGetAxMtx and fGetAxPreMtx turn the same vector in
  // opposite directions.
  const Case cases[] = {
      {fGetIdtMtx(), {1, 2, 3}, {1, 2, 3}},
      {fGetApMtx({1, 2, 3}), {1, 2, 3}, {0, 0, 0}},
      {fGetPosMtx({1, 2, 3}), {0, 0, 0}, {1, 2, 3}},
      {fGetScMtx({2, 3, 4}), {1, 1, 1}, {2, 3, 4}},
      {fGetRotZMtx(90), {1, 0, 0}, {0, 1, 0}},  // clockwise on screen: points down
      {fGetRotZMtx(45), {1, 0, 0}, {r2, r2, 0}},
      {fGetRotXMtx(90), {0, 1, 0}, {0, 0, 1}},
      {fGetRotYMtx(90), {1, 0, 0}, {0, 0, -1}},
      {fGetSkMtx(45), {0, 10, 0}, {-10, 10, 0}},  // x' = x - tan·y
      {fGetAxMtx(90), {1, 0, 0}, {0, -1, 0}},
      {fGetAxPreMtx(90), {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    tPt3 r = Apply(c.m, c.in);
    ExpectPt3(r, c.out.x, c.out.y, c.out.z);
  }
  // No division by the fourth coordinate.
  A_Matrix4 w = fGetIdtMtx();
  // Only the fourth-coordinate term changes, and the returned point is still (1, 2, 3).
  w.mat[3][3] = 5;
  ExpectPt3(Apply(w, tPt3{1, 2, 3}), 1, 2, 3);
}

TEST(GeoMatrix, ScaleRatiosAndReciprocals) {
  // Percentages become ratios: 200 gives 2 and 50 gives 0.5. A zero scale has the finite
  // reciprocal 99999.99999999999, not infinity.
  AEGP_ThreeDVal r = fGetScRto({200, 50, 100});
  EXPECT_DOUBLE_EQ(r.x, 2);
  EXPECT_DOUBLE_EQ(r.y, 0.5);
  AEGP_ThreeDVal inv = fGetReciproSc({2, 0, -4});
  EXPECT_DOUBLE_EQ(inv.x, 0.5);
  EXPECT_EQ(inv.y, 99999.99999999999);
  EXPECT_LT(inv.y, 100000.0);
  EXPECT_DOUBLE_EQ(inv.z, -0.25);
  std::vector<tTfm> ts(1);
  ts[0].anchor = {1, 2, 3};
  ts[0].scale = {2, 0, 1};
  ts[0].zRotation = 30;
  ts[0].skew = 10;
  ts[0].skewAxis = 20;
  ts[0].orientation = {4, 5, 6};
  // Anchor, rotations, skew, skew axis and orientation are negated, and each scale component is
  // replaced by its reciprocal, with SV_RECIPRO_OF_ZERO for 0.
  fConvertToRecipro(ts);
  EXPECT_EQ(ts[0].anchor.y, -2);
  EXPECT_EQ(ts[0].scale.x, 0.5);
  EXPECT_EQ(ts[0].scale.y, SV_RECIPRO_OF_ZERO);
  EXPECT_EQ(ts[0].zRotation, -30);
  EXPECT_EQ(ts[0].skew, -10);
  EXPECT_EQ(ts[0].skewAxis, -20);
  EXPECT_EQ(ts[0].orientation.z, -6);
}

TEST(GeoMatrix, LayerToWorldWorkedNumbers) {
  tTfm rot;
  rot.position = {100, 50, 0};
  rot.zRotation = 90;
  // (10, 0) turned 90 degrees clockwise is (0, 10), and adding the position (100, 50) gives (100,
  // 60).
  ExpectPt3(ToWorld({rot}, {10, 0, 0}), 100, 60, 0);
  ExpectPt3(FromWorld({rot}, {100, 60, 0}), 10, 0, 0);

  tTfm sc;
  sc.anchor = {10, 10, 0};
  sc.position = {300, 200, 0};
  sc.scale = fGetScRto({200, 200, 100});
  // The anchor lands on the position. One unit to its right, scaled by 2, lands 2 units right of
  // (300, 200).
  ExpectPt3(ToWorld({sc}, {10, 10, 0}), 300, 200, 0);
  ExpectPt3(ToWorld({sc}, {11, 10, 0}), 302, 200, 0);

  // Zero scale in x: the inverse scales x by 99999.99999999999.
  tTfm flat;
  flat.scale = {0, 1, 1};
  // The looser tolerance suits a result near 1e5.
  ExpectPt3(FromWorld({flat}, {1, 1, 0}), SV_RECIPRO_OF_ZERO, 1, 0, 1e-6);
}

TEST(GeoMatrix, ParentChainRoundTrips) {
  tTfm parent, child;
  parent.position = {50, 40, 0};
  parent.zRotation = 30;
  parent.scale = {1.5, 0.5, 1};
  parent.anchor = {5, 6, 0};
  child.position = {-7, 9, 0};
  child.zRotation = -75;
  child.scale = {0.8, 1.25, 1};
  child.anchor = {2, -3, 0};
  const tPt3 p{12.5, -4, 0};
  // Child first, then the parent.
  tPt3 viaSteps = ToWorld({parent}, ToWorld({child}, p));
  // ToWorld lists the parent first here, while FromWorld below lists the child first.
  tPt3 viaChain = ToWorld({parent, child}, p);
  ExpectPt3(viaChain, viaSteps.x, viaSteps.y, viaSteps.z);
  tPt3 back = FromWorld({child, parent}, viaChain);
  ExpectPt3(back, p.x, p.y, p.z);
}

TEST(GeoMatrix, ThreeDLayerRoundTrips) {
  tTfm t;
  t.anchor = {3, 4, 5};
  t.position = {100, 200, 300};
  t.scale = {1.2, 0.7, 2};
  t.xRotation = 20;
  t.yRotation = -35;
  t.zRotation = 50;
  t.orientation = {10, 20, 30};
  const tPt3 p{1, -2, 3};
  // Three rotations, orientation and unequal scales together must still invert exactly through the
  // reciprocal chain.
  ExpectPt3(FromWorld({t}, ToWorld({t}, p)), p.x, p.y, p.z);
}

TEST(GeoMatrix, GroupSkewAndItsInverse) {
  tTfm g;
  g.skew = 45;
  A_Matrix4 toLayer = fGetIdtMtx();
  // The group skew alone maps (0, 10) to (-10, 10), the same as fGetSkMtx(45). The reciprocal
  // chain built through fPreMulToGpChain maps it back.
  fPreMulFromGpChain({g}, toLayer);
  ExpectPt3(Apply(toLayer, {0, 10, 0}), -10, 10, 0);
  std::vector<tTfm> rec{g};
  fConvertToRecipro(rec);
  A_Matrix4 toGroup = fGetIdtMtx();
  fPreMulToGpChain(rec, toGroup);
  ExpectPt3(Apply(toGroup, {-10, 10, 0}), 0, 10, 0);

  // A full group transform inside another one, outer first.
  tTfm inner, outer;
  inner.anchor = {1, 2, 0};
  inner.position = {30, -5, 0};
  inner.scale = {2, 0.5, 1};
  inner.zRotation = 15;
  inner.skew = 20;
  inner.skewAxis = 35;
  outer.position = {-4, 8, 0};
  outer.zRotation = -60;
  outer.skew = -10;
  outer.skewAxis = 80;
  A_Matrix4 fwd = fGetIdtMtx();
  // The forward chain lists the outer group first, and the inverse takes the reciprocals in
  // reversed order, inner first.
  fPreMulFromGpChain({outer, inner}, fwd);
  std::vector<tTfm> recs{inner, outer};
  fConvertToRecipro(recs);
  A_Matrix4 inv = fGetIdtMtx();
  fPreMulToGpChain(recs, inv);
  const tPt3 p{7, -3, 0};
  ExpectPt3(Apply(inv, Apply(fwd, p)), p.x, p.y, p.z);
  // The inner group acts first.
  A_Matrix4 innerOnly = fGetIdtMtx(), outerOnly = fGetIdtMtx();
  fPreMulGpMtx(inner, innerOnly);
  fPreMulGpMtx(outer, outerOnly);
  tPt3 steps = Apply(outerOnly, Apply(innerOnly, p));
  tPt3 chain = Apply(fwd, p);
  ExpectPt3(chain, steps.x, steps.y, steps.z);
}

TEST(GeoMatrix, GroupToWorldChainsTwoBuilders) {
  // fGetToWldMtx on the identity, then the group chain on its result.
  tTfm layer, group;
  layer.position = {100, 0, 0};
  group.position = {0, 10, 0};
  A_Matrix4 m = fGetIdtMtx();
  fPreMulToWldChain({layer}, m);
  fPreMulFromGpChain({group}, m);
  // The layer moves x by 100 and the group moves y by 10, so (1, 1) goes to (101, 11).
  ExpectPt3(Apply(m, {1, 1, 0}), 101, 11, 0);
}

TEST(GeoMatrix, ThreeDAncestorsAboveA2DMemberAreFlattened) {
  tTfm t3;
  t3.yRotation = 30;
  t3.position = {5, 6, 500};
  t3.zRotation = 10;
  t3.orientation = {1, 2, 3};
  t3.scale = {1, 1, 3};
  struct Case {
    std::vector<bool> is3D;
    std::vector<bool> flattened;
  };
  // Index 0 is the layer itself. The cases show that a 3D entry is flattened only when a 2D entry
  // sits below it in the chain.
  const Case cases[] = {
      {{false, true}, {false, true}},               // 2D child of a 3D parent
      {{true, true, true}, {false, false, false}},  // all 3D
      {{true, false, true, true}, {false, false, true, true}},
  };
  for (const Case& c : cases) {
    std::vector<tTfm> chain(c.is3D.size(), t3);
    fFlattenTfms(chain, c.is3D);
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const tTfm& t = chain[i];
      // Flattening zeroes y rotation, depth and orientation x and sets scale z to 1, but keeps z
      // rotation and orientation z.
      if (c.flattened[i]) {
        EXPECT_EQ(t.yRotation, 0);
        EXPECT_EQ(t.position.z, 0);
        EXPECT_EQ(t.scale.z, 1);
        EXPECT_EQ(t.orientation.x, 0);
        EXPECT_EQ(t.orientation.z, 3);  // stays
        EXPECT_EQ(t.zRotation, 10);     // stays
      } else {
        EXPECT_EQ(t.yRotation, 30);
        EXPECT_EQ(t.position.z, 500);
      }
    }
  }
  // The flattened parent's Y rotation and depth no longer move the child.
  tTfm child;
  std::vector<tTfm> chain{child, t3};
  fFlattenTfms(chain, {false, true});
  // ToWorld wants the top first, so the self-first chain is reversed here.
  tPt3 w = ToWorld({chain[1], chain[0]}, {10, 0, 0});
  EXPECT_NEAR(w.z, 0, 1e-9);
  std::vector<tTfm> bad(2);
  // An is3D list shorter than the chain throws std::out_of_range.
  EXPECT_THROW(fFlattenTfms(bad, {true}), std::out_of_range);
}

TEST(GeoCamView, RotationsTowardsAPointOfInterest) {
  struct Case {
    const char* name;
    AEGP_ThreeDVal position, poi;
    double xRot, yRot;
  };
  // Angles are reported in [0, 360), so a turn to the left comes back as 315 and not -45. With y
  // pointing down, looking down by 30 gives 330.
  const Case cases[] = {
      {"straight ahead", {500, 500, -1000}, {500, 500, 0}, 0, 0},
      {"the same point", {5, 5, 5}, {5, 5, 5}, 0, 0},
      {"right, 45", {0, 0, 0}, {100, 0, 100}, 0, 45},
      {"left, 45", {0, 0, 0}, {-100, 0, 100}, 0, 315},
      {"behind", {0, 0, 0}, {0, 0, -100}, 0, 180},
      {"up (y down), 45", {0, 0, 0}, {0, -100, 100}, 45, 0},
      {"down, 30", {0, 0, 0}, {0, 50, 50 * std::sqrt(3.0)}, 330, 0},
      {"right and up", {0, 0, 0}, {100, -100 * std::sqrt(2.0), 100}, 45, 45},
      // Noise below 11 decimals is gone before the angles are taken.
      {"rounded first", {1e-12, -1e-12, 0}, {0, 0, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x = -1, y = -1;
    fGetXYRotFromPoi(c.position, c.poi, x, y);
    EXPECT_NEAR(x, c.xRot, 1e-9);
    EXPECT_NEAR(y, c.yRot, 1e-9);
    EXPECT_TRUE(0 <= x && x < 360 && 0 <= y && y < 360);
  }
  EXPECT_EQ(fGetPoiRot(0, 0), 0);
  EXPECT_EQ(fGetPoiRot(-1e-300, 1), 0);  // a hair below 0 stays below 360
  // -1 wraps to 270, within [0, 360).
  EXPECT_NEAR(fGetPoiRot(-1, 0), 270, 1e-12);
}

TEST(GeoCamView, DividingByDepth) {
  A_Matrix4 m = fGetIdtMtx();
  // Depth becomes z + 2. With division, (4, 6) over 2 gives (2, 3) and z is reported as 0. At
  // depth 0, x and y become infinite.
  m.mat[3][2] = 2;  // z + 2
  ExpectPt3(fGetPt3FromMtxForToCmp(m, {4, 6, 0}, false), 4, 6, 2);
  ExpectPt3(fGetPt3FromMtxForToCmp(m, {4, 6, 0}, true), 2, 3, 0);
  const tPt3 none = fGetPt3FromMtxForToCmp(m, {4, 6, -2}, true);
  EXPECT_EQ(none.x, std::numeric_limits<double>::infinity());
  EXPECT_EQ(none.y, std::numeric_limits<double>::infinity());
  EXPECT_EQ(none.z, 0);
}

TEST(GeoCamView, TheWayBackFromTheViewFindsThePlanePoint) {
  tCamTfm cam;
  cam.position = {200, 300, -900};
  cam.poi = {600, 400, 100};
  cam.orientation = {5, 10, 0};
  cam.zRotation = 10;
  cam.zoom = 1200;
  cam.autoOrient = 1;
  tTfm layer;
  layer.position = {450, 520, 150};
  layer.xRotation = 30;
  layer.yRotation = -20;
  A_Matrix4 view = fGetIdtMtx();
  // The matrix is built as camera view then layer. fGetPlaneInvMtx fills back, and feeding it the
  // seen x and y with any z (here 77) returns the point on the layer plane.
  fPreMulCamViewMtx(cam, 500, 500, view);
  fPreMulLyrMtx(layer, view);
  A_Matrix4 back{};
  ASSERT_TRUE(fGetPlaneInvMtx(view, back));
  for (const tPt3& p : {tPt3{0, 0, 0}, tPt3{10, -4, 0}, tPt3{-250.5, 73.25, 0}}) {
    const tPt3 seen = fGetPt3FromMtxForToCmp(view, p, true);
    ExpectPt3(fGetPt3FromMtxForToCmp(back, {seen.x, seen.y, 77}, true), p.x, p.y, 0, 1e-6);
  }
  // Seen edge-on (turned 90 degrees about Y, no camera) the plane has no way back.
  tTfm edgeOn;
  edgeOn.yRotation = 90;
  A_Matrix4 flat = fGetIdtMtx();
  fPreMulFlatViewMtx(flat);
  fPreMulLyrMtx(edgeOn, flat);
  A_Matrix4 untouched = fGetIdtMtx();
  // When there is no inverse the call returns false and leaves its output matrix as it was.
  EXPECT_FALSE(fGetPlaneInvMtx(flat, untouched));
  ExpectPt3(Apply(untouched, {1, 2, 3}), 1, 2, 3);
}

TEST(GeoMatrix, CoutWritesOneColumnPerLine) {
  ::testing::internal::CaptureStdout();
  fCoutMtx(fGetPosMtx({10, 20.5, -30}));
  // Each printed line is one column j, read as mat[0][j] to mat[3][j], so the translation ends
  // each of the first three lines. A blank line closes the matrix.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "1 0 0 10\n0 1 0 20.5\n0 0 1 -30\n0 0 0 1\n\n");
}

}  // namespace
