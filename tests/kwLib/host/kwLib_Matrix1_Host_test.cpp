// Transforms read from layers and shape groups in the stand-in.
#include <cmath>

#include "support/PathsFixture.h"
#include "host/model/Shapes.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"

namespace {

using svtest::ExpectNearPt3;
using svtest::PathsFixture;

// Holds the ids that buildChain fills in, so each test can look up the layer, both groups and the
// path it made; each starts as kNoId until buildChain runs.
struct PathsMatrixTest : PathsFixture {
  host::Id layer = host::kNoId;
  host::Id outer = host::kNoId;  // top-level group
  host::Id inner = host::kNoId;  // group inside it
  host::Id path = host::kNoId;   // path group inside the inner group

  // A layer with anchor, position, scale, rotation and a rotated, scaled
  // parent, holding a rotated group with a rotated, skewed group inside.
  void buildChain() {
    // The parent is rotated 30 degrees and scaled to 150%, and the shape layer adds its own
    // anchor, position, scale and rotation. A point in the inner group therefore passes through
    // two group transforms and two layer transforms before it reaches world space.
    host::Project& p = project();
    const host::Id parent = host::addNullLayer(p, comp, u"Parent");
    setNum(lyrTfm(parent, "ADBE Position"), 300, 200, 0);
    setNum(lyrTfm(parent, "ADBE Rotate Z"), 30);
    setNum(lyrTfm(parent, "ADBE Scale"), 150, 150, 100);

    layer = host::addShapeLayer(p, comp, u"Shape");
    setNum(lyrTfm(layer, "ADBE Anchor Point"), 20, 10, 0);
    setNum(lyrTfm(layer, "ADBE Position"), 100, 50, 0);
    setNum(lyrTfm(layer, "ADBE Scale"), 80, 120, 100);
    setNum(lyrTfm(layer, "ADBE Rotate Z"), -25);
    // The parent must be set before any matrix is read, since the layer-to-world chain asks the
    // host for the layer's parent.
    ASSERT_TRUE(host::setLayerParent(p, layer, parent));

    outer = addGroup(contentsOf(layer), u"Outer");
    // Child 1 of a group transform is its position and child 5 its rotation, as the inner group's
    // comments below show: the outer group is moved by (5, 5) and turned 15 degrees.
    setNum(host::childAt(p, groupTransform(outer), 1), 5, 5);
    setNum(host::childAt(p, groupTransform(outer), 5), 15);

    inner = addGroup(groupContents(outer), u"Inner");
    const host::Id t = groupTransform(inner);
    setNum(host::childAt(p, t, 0), 3, 4);      // anchor
    setNum(host::childAt(p, t, 1), 7, -2);     // position
    setNum(host::childAt(p, t, 2), 110, 90);   // scale
    setNum(host::childAt(p, t, 3), 20);        // skew
    setNum(host::childAt(p, t, 4), 30);        // skew axis
    setNum(host::childAt(p, t, 5), 40);        // rotation
    path = addPath(groupContents(inner), shapeOf({{0, 0}, {10, 0}, {10, 10}}));
  }
};

// toWld starts as the identity and takes the layer-to-world part and then the group part, so it
// maps inner-group coordinates to world. fromWld takes the two reverse parts in the opposite
// order.
TEST_F(PathsMatrixTest, GroupToWorldAndBackRoundTrips) {
  buildChain();
  AEGP_CompH c = compH();
  AEGP_LayerH l = layerH(layer);
  tSt gp = streamOf(inner);

  A_Matrix4 toWld = fGetIdtMtx();
  ASSERT_EQ(fGetToWldMtx(suites(), pluginId(), c, l, toWld), A_Err_NONE);
  ASSERT_EQ(fGetFromGpMtx(suites(), pluginId(), c, gp, toWld), A_Err_NONE);
  A_Matrix4 fromWld = fGetIdtMtx();
  ASSERT_EQ(fGetToGpMtx(suites(), pluginId(), c, gp, fromWld), A_Err_NONE);
  ASSERT_EQ(fGetFromWldMtx(suites(), pluginId(), c, l, fromWld), A_Err_NONE);

  // The points include the origin, negative and fractional values and a far point, so a wrong
  // translation or a wrong scale would both show.
  for (const tPt3& in : {tPt3{0, 0, 0}, tPt3{10, -4, 0}, tPt3{-250.5, 73.25, 0}, tPt3{1000, 1000, 0}}) {
    const tPt3 world = fGetPt3FromMtx(toWld, in);
    ExpectNearPt3(fGetPt3FromMtx(fromWld, world), in);

    // The same through the single-point conversions, one space at a time.
    tPt3 lyr, wld, lyrBack, gpBack;
    // The same conversion split into steps: group to layer, layer to world, and back. Each step
    // must agree with the composed matrices above.
    EXPECT_EQ(fToShp(suites(), pluginId(), c, gp, in, lyr), A_Err_NONE);
    EXPECT_EQ(fToWorld(suites(), pluginId(), c, l, lyr, wld), A_Err_NONE);
    ExpectNearPt3(wld, world);
    EXPECT_EQ(fFromWorld(suites(), pluginId(), c, l, wld, lyrBack), A_Err_NONE);
    ExpectNearPt3(lyrBack, lyr);
    EXPECT_EQ(fToGp(suites(), pluginId(), c, gp, lyrBack, gpBack), A_Err_NONE);
    ExpectNearPt3(gpBack, in);
  }
  // The stand-in draws the path where the plug-in's chain puts it.
  const host::Time now{0, 30};
  const auto drawn = host::visiblePaths(project(), layer, now);
  ASSERT_EQ(drawn.size(), 1u);
  const host::Affine toComp = host::layerToComp(project(), layer, now);
  const host::PathShape own = pathAt(path);
  ASSERT_EQ(drawn.at(0).shape.vertices.size(), own.vertices.size());
  for (size_t i = 0; i < own.vertices.size(); ++i) {
    const host::Vertex w = host::apply(toComp, drawn.at(0).shape.vertices.at(i));
    const host::Vertex& v = own.vertices.at(i);
    ExpectNearPt3(fGetPt3FromMtx(toWld, tPt3{v.x, v.y, 0}), tPt3{w.x, w.y, 0});
  }

  // The chain really moves points: the group's origin is not the world's.
  const tPt3 origin = fGetPt3FromMtx(toWld, tPt3{0, 0, 0});
  // If every transform were dropped, the group origin would map to (0, 0); a distance over 10
  // rules that out.
  EXPECT_GT(std::hypot(origin.x, origin.y), 10.0);
}

// Both group matrices from one reading of the chain are, digit for digit,
// the two matrices read apart, and the chain is read once instead of twice.
TEST_F(PathsMatrixTest, BothGroupMatricesFromOneReadingAreTheTwoReadApart) {
  buildChain();
  AEGP_CompH c = compH();
  tSt gp = streamOf(inner);
  A_Matrix4 to = fGetIdtMtx(), from = fGetIdtMtx();
  // fGetToGpMtx and fGetFromGpMtx each read the stream depth once, which makes two calls. The
  // combined form must make only one.
  const int depth0 = host::countCalls("AEGP_GetStreamDepth");
  ASSERT_EQ(fGetToGpMtx(suites(), pluginId(), c, gp, to), A_Err_NONE);
  ASSERT_EQ(fGetFromGpMtx(suites(), pluginId(), c, gp, from), A_Err_NONE);
  const int depth1 = host::countCalls("AEGP_GetStreamDepth");
  A_Matrix4 both[2] = {fGetIdtMtx(), fGetIdtMtx()};
  ASSERT_EQ(fGetToAndFromGpMtx(suites(), pluginId(), c, gp, both[0], both[1]), A_Err_NONE);
  EXPECT_EQ(depth1 - depth0, 2);
  EXPECT_EQ(host::countCalls("AEGP_GetStreamDepth") - depth1, 1);
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      // Exact equality, not nearness: the combined form must do the same arithmetic in the same
      // order.
      EXPECT_EQ(both[0].mat[r][k], to.mat[r][k]) << r << k;
      EXPECT_EQ(both[1].mat[r][k], from.mat[r][k]) << r << k;
    }
  }
  // The chain really turns and moves: the test is not one of identities.
  EXPECT_NE(to.mat[3][0], 0.0);
}

// Each case sets a fresh layer's transform and checks both directions. For the 90-degree case,
// (10, 0) turns to (0, 10) and moves by (100, 50) to (100, 60). For the scaled step, (11, 10) is
// one unit from the anchor, doubled to 2, giving (102, 50).
TEST_F(PathsMatrixTest, LayerTransformsPlacePointsWhereExpected) {
  struct Case {
    const char* what;
    double anchor[2], position[2], scale[2], rotation;
    tPt3 in, out;
  };
  const Case cases[] = {
      {"rotated 90", {0, 0}, {100, 50}, {100, 100}, 90, {10, 0, 0}, {100, 60, 0}},
      {"scaled about its anchor", {10, 10}, {100, 50}, {200, 200}, 0, {10, 10, 0}, {100, 50, 0}},
      {"scaled step", {10, 10}, {100, 50}, {200, 200}, 0, {11, 10, 0}, {102, 50, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // nextCase gives each case a fresh setup, so the layers of earlier cases do not change this
    // one.
    nextCase();
    const host::Id lyr = host::addShapeLayer(project(), comp, u"L");
    setNum(lyrTfm(lyr, "ADBE Anchor Point"), k.anchor[0], k.anchor[1], 0);
    setNum(lyrTfm(lyr, "ADBE Position"), k.position[0], k.position[1], 0);
    setNum(lyrTfm(lyr, "ADBE Scale"), k.scale[0], k.scale[1], 100);
    setNum(lyrTfm(lyr, "ADBE Rotate Z"), k.rotation);
    AEGP_CompH c = compH();
    AEGP_LayerH l = layerH(lyr);
    tPt3 out, back;
    EXPECT_EQ(fToWorld(suites(), pluginId(), c, l, k.in, out), A_Err_NONE);
    ExpectNearPt3(out, k.out);
    EXPECT_EQ(fFromWorld(suites(), pluginId(), c, l, k.out, back), A_Err_NONE);
    ExpectNearPt3(back, k.in);
  }
}

// Child 3 of the group transform is the skew, set to 45 degrees with the skew axis left as it is.
// With tan 45 = 1, the point (0, 10) shears by -10 in x to (-10, 10), and fToGp must undo that.
TEST_F(PathsMatrixTest, SkewedGroupShearsAlongItsAxis) {
  const host::Id lyr = host::addShapeLayer(project(), comp, u"L");
  const host::Id g = addGroup(contentsOf(lyr));
  setNum(host::childAt(project(), groupTransform(g), 3), 45);
  AEGP_CompH c = compH();
  tSt gp = streamOf(g);
  tPt3 out, back;
  EXPECT_EQ(fToShp(suites(), pluginId(), c, gp, tPt3{0, 10, 0}, out), A_Err_NONE);
  ExpectNearPt3(out, tPt3{-10, 10, 0});
  EXPECT_EQ(fToGp(suites(), pluginId(), c, gp, out, back), A_Err_NONE);
  ExpectNearPt3(back, tPt3{0, 10, 0});
}

// The 2D child of a 3D parent must ignore the parent's Y rotation and z position: the expected
// (60, 80) is the point (10, 20) shifted only by the parent's x and y.
TEST_F(PathsMatrixTest, ThreeDParentOfTwoDLayerActsFlat) {
  host::Project& p = project();
  const host::Id parent = host::addNullLayer(p, comp, u"Parent");
  host::findLayer(p, parent)->flags |= host::LayerFlag::ThreeD;
  setNum(lyrTfm(parent, "ADBE Position"), 50, 60, 500);
  setNum(lyrTfm(parent, "ADBE Rotate Y"), 30);
  const host::Id child = host::addShapeLayer(p, comp, u"Child");
  ASSERT_TRUE(host::setLayerParent(p, child, parent));
  AEGP_CompH c = compH();
  tPt3 out;
  EXPECT_EQ(fToWorld(suites(), pluginId(), c, layerH(child), tPt3{10, 20, 0}, out), A_Err_NONE);
  ExpectNearPt3(out, tPt3{60, 80, 0});
}

// A zero x scale makes the layer matrix singular. Inverting it still returns no error: the x entry
// becomes the large finite value checked below, and y keeps its plain scale of 1.
TEST_F(PathsMatrixTest, ZeroScaleInvertsToTheLargeReciprocal) {
  const host::Id lyr = host::addShapeLayer(project(), comp, u"L");
  setNum(lyrTfm(lyr, "ADBE Scale"), 0, 100, 100);
  A_Matrix4 m = fGetIdtMtx();
  ASSERT_EQ(fGetFromWldMtx(suites(), pluginId(), compH(), layerH(lyr), m), A_Err_NONE);
  EXPECT_DOUBLE_EQ(m.mat[0][0], 99999.99999999999);
  EXPECT_DOUBLE_EQ(m.mat[1][1], 1.0);
}

TEST_F(PathsMatrixTest, GroupChainsHoldOneRecordPerEnclosingGroup) {
  buildChain();
  A_Time t = nowTime();
  struct Case {
    host::Id prop;
    size_t records;
  };
  // The outer group has one enclosing record (itself) and the inner group two. The path group
  // counts as no group and gets none.
  for (const Case& k : {Case{outer, 1}, Case{inner, 2}, Case{path, 0}}) {
    tSt st = streamOf(k.prop);
    std::vector<tTfm> outerFirst, selfFirst;
    // false lists the outermost group first, true lists the group itself first. For the inner
    // group, that gives rotations 15 then 40, or the inner group's skew 20 and scale 110% (read
    // back as 1.1) first.
    EXPECT_EQ(fGetAllTfms(suites(), pluginId(), t, st, false, outerFirst), A_Err_NONE);
    EXPECT_EQ(fGetAllTfms(suites(), pluginId(), t, st, true, selfFirst), A_Err_NONE);
    ASSERT_EQ(outerFirst.size(), k.records);
    ASSERT_EQ(selfFirst.size(), k.records);
    if (k.records == 2) {
      EXPECT_DOUBLE_EQ(outerFirst.at(0).zRotation, 15);
      EXPECT_DOUBLE_EQ(outerFirst.at(1).zRotation, 40);
      EXPECT_DOUBLE_EQ(selfFirst.at(0).skew, 20);
      EXPECT_DOUBLE_EQ(selfFirst.at(0).scale.x, 1.1);
    }
  }
  // A path is no group: the matrix stays as it was.
  tSt pathSt = streamOf(path);
  // The matrix is preset with a translation of 7 so that any write to it would show. Given a path,
  // the call succeeds and changes nothing.
  A_Matrix4 m = fGetIdtMtx();
  m.mat[3][0] = 7;
  EXPECT_EQ(fGetFromGpMtx(suites(), pluginId(), compH(), pathSt, m), A_Err_NONE);
  EXPECT_DOUBLE_EQ(m.mat[3][0], 7);
  EXPECT_DOUBLE_EQ(m.mat[0][0], 1);
}

TEST_F(PathsMatrixTest, LayerChainListsParentsInTheAskedOrder) {
  buildChain();
  A_Time t = nowTime();
  std::vector<tTfm> topFirst;
  // With false, the layer chain lists the parent first: its rotation of 30 and its 150% scale
  // (1.5). The shape layer follows with its anchor x of 20 and its 120% y scale (1.2).
  ASSERT_EQ(fGetAllTfms(suites(), pluginId(), t, layerH(layer), false, topFirst), A_Err_NONE);
  ASSERT_EQ(topFirst.size(), 2u);
  EXPECT_DOUBLE_EQ(topFirst.at(0).zRotation, 30);
  EXPECT_DOUBLE_EQ(topFirst.at(0).scale.x, 1.5);
  EXPECT_DOUBLE_EQ(topFirst.at(1).anchor.x, 20);
  EXPECT_DOUBLE_EQ(topFirst.at(1).scale.y, 1.2);
}

TEST_F(PathsMatrixTest, HostFailureIsReturnedNotThrown) {
  buildChain();
  AEGP_CompH c = compH();
  AEGP_LayerH l = layerH(layer);
  // The first parent query fails with code 7. fToWorld must hand that code back to the caller
  // rather than throw or carry on.
  host::failCall("AEGP_GetLayerParent", 1, 7);
  tPt3 out;
  EXPECT_EQ(fToWorld(suites(), pluginId(), c, l, tPt3{1, 2, 0}, out), 7);
}

}  // namespace
