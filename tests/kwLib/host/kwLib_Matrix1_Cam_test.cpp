// The composition view through the active camera, read from the stand-in.
#include <cmath>
#include <limits>
#include <string>

#include "support/PathsFixture.h"
#include "host/scripts/Scripts.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Cam.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"

namespace {

using svtest::ExpectNearPt3;
using svtest::PathsFixture;

constexpr double kTol = 0.0001;

bool sameMtx(const A_Matrix4& a, const A_Matrix4& b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (a.mat[i][j] != b.mat[i][j]) return false;
    }
  }
  return true;
}

// The composition is 1000 x 1000: its centre is (500, 500).
struct CamViewTest : PathsFixture {
  host::Id camOptions(host::Id camera) const {
    return host::childByMatchName(project(), host::findLayer(project(), camera)->root, "ADBE Camera Options Group");
  }
  void setZoom(host::Id camera, double zoom) { setNum(host::childAt(project(), camOptions(camera), 0), zoom); }
  // A camera at `position` looking at `poi` (turned towards it).
  host::Id addCamera(tPt3 position, tPt3 poi, double zoom) {
    const host::Id cam = host::addCameraLayer(project(), comp);
    setNum(lyrTfm(cam, "ADBE Position"), position.x, position.y, position.z);
    setNum(lyrTfm(cam, "ADBE Anchor Point"), poi.x, poi.y, poi.z);
    setZoom(cam, zoom);
    return cam;
  }
  host::Id add3DLayer(const std::u16string& name) {
    const host::Id l = host::addShapeLayer(project(), comp, name);
    host::findLayer(project(), l)->flags |= host::LayerFlag::ThreeD;
    return l;
  }

  tPt3 toComp(host::Id layer, tPt3 p) {
    tPt3 out;
    EXPECT_EQ(fToComp(suites(), pluginId(), compH(), layerH(layer), p, out), A_Err_NONE);
    return out;
  }
  tPt3 fromComp(host::Id layer, tPt3 p) {
    tPt3 out;
    EXPECT_EQ(fFromComp(suites(), pluginId(), compH(), layerH(layer), p, out), A_Err_NONE);
    return out;
  }
  tPt3 toWorld(host::Id layer, tPt3 p) {
    tPt3 out;
    EXPECT_EQ(fToWorld(suites(), pluginId(), compH(), layerH(layer), p, out), A_Err_NONE);
    return out;
  }
};

TEST_F(CamViewTest, ACameraAtRestShowsLayersAsTheCompositionDoes) {
  // A new camera looks straight at the centre from zoom pixels in front.
  host::addCameraLayer(project(), comp);
  const host::Id parent = host::addNullLayer(project(), comp, u"Parent");
  setNum(lyrTfm(parent, "ADBE Position"), 300, 200, 0);
  setNum(lyrTfm(parent, "ADBE Rotate Z"), 30);
  const host::Id flat = add3DLayer(u"In the composition's plane");
  setNum(lyrTfm(flat, "ADBE Anchor Point"), 20, 10, 0);
  setNum(lyrTfm(flat, "ADBE Position"), 100, 50, 0);
  setNum(lyrTfm(flat, "ADBE Scale"), 80, 120, 100);
  setNum(lyrTfm(flat, "ADBE Rotate Z"), -25);
  ASSERT_TRUE(host::setLayerParent(project(), flat, parent));
  const host::Id twoD = host::addShapeLayer(project(), comp, u"2D");
  setNum(lyrTfm(twoD, "ADBE Position"), 640, 360, 0);
  setNum(lyrTfm(twoD, "ADBE Rotate Z"), 45);

  const std::string before = dump();
  for (host::Id layer : {flat, twoD}) {
    for (const tPt3& p : {tPt3{0, 0, 0}, tPt3{10, -4, 0}, tPt3{-250.5, 73.25, 0}, tPt3{900, 1000, 0}}) {
      const tPt3 world = toWorld(layer, p);
      ExpectNearPt3(toComp(layer, p), tPt3{world.x, world.y, 0});
    }
  }
  // Only read: nothing changed, nothing to undo, no script left a trace.
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_TRUE(host::theHost().undo.entries.empty());
}

TEST_F(CamViewTest, TwoDLayersAndAViewWithoutCameraLieFlat) {
  // A camera far off to the side does not move a 2D layer.
  addCamera({-2000, 300, -500}, {500, 500, 0}, 800);
  const host::Id twoD = host::addShapeLayer(project(), comp, u"2D");
  setNum(lyrTfm(twoD, "ADBE Position"), 640, 360, 0);
  setNum(lyrTfm(twoD, "ADBE Rotate Z"), 45);
  const tPt3 p{12, 34, 0};
  const tPt3 w = toWorld(twoD, p);
  ExpectNearPt3(toComp(twoD, p), tPt3{w.x, w.y, 0});
  ExpectNearPt3(fromComp(twoD, tPt3{w.x, w.y, 0}), p);

  // Without a camera a 3D layer tilted about X shows its x and y in world
  // space, no perspective; the way back finds the point on its plane.
  nextCase();
  const host::Id tilted = add3DLayer(u"Tilted");
  setNum(lyrTfm(tilted, "ADBE Position"), 500, 500, 200);
  setNum(lyrTfm(tilted, "ADBE Rotate X"), 60);
  const tPt3 q{40, 80, 0};
  const tPt3 wq = toWorld(tilted, q);
  EXPECT_NEAR(wq.y, 540, kTol);  // 80 shortened by cos 60
  ExpectNearPt3(toComp(tilted, q), tPt3{wq.x, wq.y, 0});
  ExpectNearPt3(fromComp(tilted, toComp(tilted, q)), q);
}

TEST_F(CamViewTest, KnownRotationAndZoomGiveHandComputedPoints) {
  struct Case {
    const char* name;
    tPt3 position, poi;
    double zoom, zRotation;
    bool autoOrient;
    tPt3 layerPosition;  // of a 3D layer at rest otherwise
    tPt3 in, want;
  };
  const double s = 100 / std::sqrt(2.0);
  const Case cases[] = {
      // Zoom 500 at 1000 px: distances from the centre halve; turned 90
      // degrees clockwise, the camera sees a point right of its axis above it.
      {"zoom and roll", {500, 500, -1000}, {500, 500, 0}, 500, 90, true, {0, 0, 0}, {600, 500, 0}, {500, 450, 0}},
      // A layer twice as far as the zoom shows at half size.
      {"depth", {500, 500, -1000}, {500, 500, 0}, 1000, 0, true, {0, 0, 1000}, {700, 500, 0}, {600, 500, 0}},
      // Turned 45 degrees about Y towards its point of interest, which lands in
      // the centre; 100 px below it is 100 px at 1414.2 px of depth.
      {"point of interest", {500, 500, -1000}, {1500, 500, 0}, 1000, 0, true, {0, 0, 0}, {1500, 500, 0},
       {500, 500, 0}},
      {"below the point of interest", {500, 500, -1000}, {1500, 500, 0}, 1000, 0, true, {0, 0, 0},
       {1500, 600, 0}, {500, 500 + s, 0}},
      // Not turned towards it, the point of interest plays no part.
      {"no auto-orient", {500, 500, -1000}, {1500, 500, 0}, 1000, 0, false, {0, 0, 0}, {600, 450, 0},
       {600, 450, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::Id cam = addCamera(c.position, c.poi, c.zoom);
    setNum(lyrTfm(cam, "ADBE Rotate Z"), c.zRotation);
    if (!c.autoOrient) host::findLayer(project(), cam)->flags &= ~host::LayerFlag::LookAtPoi;
    const host::Id layer = add3DLayer(u"L");
    setNum(lyrTfm(layer, "ADBE Position"), c.layerPosition.x, c.layerPosition.y, c.layerPosition.z);
    ExpectNearPt3(toComp(layer, c.in), c.want);
    ExpectNearPt3(fromComp(layer, c.want), c.in);
    nextCase();
  }
}

TEST_F(CamViewTest, PointsOfTheLayerPlaneComeBack) {
  const host::Id camParent = host::addNullLayer(project(), comp, u"Rig");
  host::findLayer(project(), camParent)->flags |= host::LayerFlag::ThreeD;
  setNum(lyrTfm(camParent, "ADBE Position"), 40, -30, 20);
  setNum(lyrTfm(camParent, "ADBE Rotate Y"), 8);
  const host::Id cam = addCamera({200, 300, -900}, {600, 400, 100}, 1200);
  setNum(lyrTfm(cam, "ADBE Rotate Z"), 10);
  setNum(lyrTfm(cam, "ADBE Orientation"), 5, 10, 0);
  ASSERT_TRUE(host::setLayerParent(project(), cam, camParent));
  const host::Id parent = add3DLayer(u"Parent");
  setNum(lyrTfm(parent, "ADBE Position"), 450, 520, 150);
  setNum(lyrTfm(parent, "ADBE Rotate X"), 12);
  const host::Id layer = add3DLayer(u"Layer");
  setNum(lyrTfm(layer, "ADBE Anchor Point"), 20, 10, 0);
  setNum(lyrTfm(layer, "ADBE Position"), 30, -20, 300);
  setNum(lyrTfm(layer, "ADBE Scale"), 80, 120, 100);
  setNum(lyrTfm(layer, "ADBE Rotate X"), 30);
  setNum(lyrTfm(layer, "ADBE Rotate Y"), -20);
  ASSERT_TRUE(host::setLayerParent(project(), layer, parent));

  for (const tPt3& p : {tPt3{0, 0, 0}, tPt3{10, -4, 0}, tPt3{-250.5, 73.25, 0}, tPt3{300, 200, 0}}) {
    const tPt3 seen = toComp(layer, p);
    EXPECT_EQ(seen.z, 0.0);
    ExpectNearPt3(fromComp(layer, seen), p);
  }
}

TEST_F(CamViewTest, TheCameraParentMovesTheView) {
  // A camera at rest, its rig moved 100 px to the right: the composition
  // seems to move 100 px to the left.
  const host::Id rig = host::addNullLayer(project(), comp, u"Rig");
  host::findLayer(project(), rig)->flags |= host::LayerFlag::ThreeD;
  setNum(lyrTfm(rig, "ADBE Position"), 100, 0, 0);
  const host::Id cam = host::addCameraLayer(project(), comp);
  ASSERT_TRUE(host::setLayerParent(project(), cam, rig));
  const host::Id layer = add3DLayer(u"L");
  ExpectNearPt3(toComp(layer, {700, 500, 0}), tPt3{600, 500, 0});
}

TEST_F(CamViewTest, TheScriptReadsTheActiveCameraOrNotFound) {
  tCamTfm cam;
  cam.found = true;
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  EXPECT_FALSE(cam.found);  // "NotFound": no camera at all

  const host::Id rig = host::addNullLayer(project(), comp, u"Rig");
  const host::Id c = addCamera({1, 2, -3}, {4, 5, 6}, 777);
  setNum(lyrTfm(c, "ADBE Orientation"), 7, 8, 9);
  setNum(lyrTfm(c, "ADBE Rotate X"), 10);
  setNum(lyrTfm(c, "ADBE Rotate Y"), 11);
  setNum(lyrTfm(c, "ADBE Rotate Z"), 12.5);
  ASSERT_TRUE(host::setLayerParent(project(), c, rig));  // rig is layer 2 below the camera
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  ASSERT_TRUE(cam.found);
  const double got[] = {cam.poi.x,         cam.poi.y,         cam.poi.z,         cam.position.x,  cam.position.y,
                        cam.position.z,    cam.orientation.x, cam.orientation.y, cam.orientation.z, cam.xRotation,
                        cam.yRotation,     cam.zRotation,     cam.zoom,          cam.autoOrient,    cam.parent};
  const double want[] = {4, 5, 6, 1, 2, -3, 7, 8, 9, 10, 11, 12.5, 777, 1, 2};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(got[i], want[i]) << "number " << i;
  EXPECT_TRUE(fGetIsUsableCam(cam));

  // A camera whose video is off, or that starts after the current time, is
  // not active; one further down the stack is.
  host::findLayer(project(), c)->flags &= ~host::LayerFlag::VideoActive;
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  EXPECT_FALSE(cam.found);
  const host::Id lower = host::addCameraLayer(project(), comp, u"Lower");
  ASSERT_TRUE(host::reorderLayer(project(), lower, 2));
  const host::Id later = host::addCameraLayer(project(), comp, u"Later");
  host::findLayer(project(), later)->offset = host::Time{30, 30};
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  ASSERT_TRUE(cam.found);
  EXPECT_EQ(cam.zoom, 1000 * 25.0 / 18.0);
  EXPECT_EQ(cam.parent, 0);

  // The active item is no composition: "NotFound".
  project().viewerActive = false;
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  EXPECT_FALSE(cam.found);
}

TEST_F(CamViewTest, UnreadableCameraNumbersMakeNoView) {
  const host::Id layer = add3DLayer(u"L");
  host::addCameraLayer(project(), comp);
  host::forceScriptAnswer("activeCamera", "1,2,x");
  tCamTfm cam;
  ASSERT_EQ(fGetActCamTfm(suites(), pluginId(), cam), A_Err_NONE);
  ASSERT_TRUE(cam.found);
  EXPECT_EQ(cam.poi.x, 1);
  EXPECT_EQ(cam.poi.y, 2);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(cam.poi.z, inf);  // unreadable
  EXPECT_EQ(cam.parent, inf);  // missing
  EXPECT_FALSE(fGetIsUsableCam(cam));

  A_Matrix4 m = fGetIdtMtx();
  EXPECT_EQ(fGetToCmpMtx(suites(), pluginId(), compH(), layerH(layer), m), A_Err_GENERIC);
  EXPECT_TRUE(sameMtx(m, fGetIdtMtx()));

  // A zoom of 0 or a parent that is no layer number makes no view either.
  for (const char* answer : {"0,0,0,0,0,-1,0,0,0,0,0,0,0,1,0", "0,0,0,0,0,-1,0,0,0,0,0,0,100,1,1.5",
                             "0,0,0,0,0,-1,0,0,0,0,0,0,100,2,0", "0,0,0,0,0,-1,0,0,0,0,0,0,100,1,1e300"}) {
    SCOPED_TRACE(answer);
    host::forceScriptAnswer("activeCamera", answer);
    EXPECT_EQ(fGetToCmpMtx(suites(), pluginId(), compH(), layerH(layer), m), A_Err_GENERIC);
  }
  // A whole camera in the answer's form makes one.
  host::forceScriptAnswer("activeCamera", "500,500,0,500,500,-1000,0,0,0,0,0,0,1000,1,0");
  EXPECT_EQ(fGetToCmpMtx(suites(), pluginId(), compH(), layerH(layer), m), A_Err_NONE);
}

TEST_F(CamViewTest, HostFailuresAreReturnedAndLeaveTheMatrix) {
  const host::Id layer = add3DLayer(u"L");
  host::addCameraLayer(project(), comp);
  for (const char* call : {"AEGP_IsLayer3D", "AEGP_ExecuteScript", "AEGP_GetItemDimensions", "AEGP_GetLayerParent"}) {
    SCOPED_TRACE(call);
    AEGP_CompH c = compH();
    AEGP_LayerH l = layerH(layer);
    A_Matrix4 m = fGetIdtMtx();
    host::failCall(call, 1, 7);
    EXPECT_EQ(fGetToCmpMtx(suites(), pluginId(), c, l, m), 7);
    EXPECT_TRUE(sameMtx(m, fGetIdtMtx()));
    host::failCall(call, 1, 7);
    EXPECT_EQ(fGetFromCmpMtx(suites(), pluginId(), c, l, m), 7);
    EXPECT_TRUE(sameMtx(m, fGetIdtMtx()));
  }
}

TEST_F(CamViewTest, ALayerSeenEdgeOnHasNoWayBack) {
  const host::Id layer = add3DLayer(u"Edge-on");
  setNum(lyrTfm(layer, "ADBE Rotate Y"), 90);
  A_Matrix4 m = fGetIdtMtx();
  EXPECT_EQ(fGetFromCmpMtx(suites(), pluginId(), compH(), layerH(layer), m), A_Err_GENERIC);
  EXPECT_TRUE(sameMtx(m, fGetIdtMtx()));
}

// The camera at z = -1000 looks towards +z: a point at its depth lies in its
// own plane, one nearer the viewer lies behind it. Neither shows in the view.
TEST_F(CamViewTest, PointsTheCameraDoesNotSeeHaveNoPlaceInTheView) {
  addCamera({500, 500, -1000}, {500, 500, 0}, 1000);
  const host::Id layer = add3DLayer(u"L");
  struct Case {
    const char* what;
    double z;
    A_Err want;
  };
  const Case cases[] = {{"in front", -500, A_Err_NONE},
                        {"in the camera's plane", -1000, A_Err_GENERIC},
                        {"behind the camera", -1500, A_Err_GENERIC},
                        {"far behind", -1e6, A_Err_GENERIC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setNum(lyrTfm(layer, "ADBE Position"), 0, 0, c.z);
    const tPt3 untouched{-7, -7, -7};
    tPt3 out = untouched;
    EXPECT_EQ(fToComp(suites(), pluginId(), compH(), layerH(layer), tPt3{600, 500, 0}, out), c.want);
    if (c.want == A_Err_NONE) {
      EXPECT_TRUE(std::isfinite(out.x) && out.x > 500);  // right of the centre, as the point is
    } else {
      ExpectNearPt3(out, untouched);
    }
  }
}

TEST_F(CamViewTest, OnlyCamerasAreCameras) {
  const host::Id kinds[] = {host::addCameraLayer(project(), comp), host::addShapeLayer(project(), comp),
                            host::addTextLayer(project(), comp, host::TextDocument{}),
                            host::addNullLayer(project(), comp)};
  for (host::Id layer : kinds) {
    bool yes = layer != kinds[0];
    EXPECT_EQ(fGetIsCam(suites(), pluginId(), layerH(layer), yes), A_Err_NONE);
    EXPECT_EQ(yes, layer == kinds[0]) << host::layerIndex(project(), layer);
  }
  bool yes = true;
  AEGP_LayerH l = layerH(kinds[0]);
  host::failCall("AEGP_GetLayerObjectType", 1, 9);
  EXPECT_EQ(fGetIsCam(suites(), pluginId(), l, yes), 9);
  EXPECT_FALSE(yes);
}

}  // namespace
