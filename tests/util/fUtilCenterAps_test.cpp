// Anchor centring: anchor to the origin, position to the content's centre,
// paths rewritten, nothing moved on screen.
#include "util/fUtilCenterAps.h"

#include "host/model/Values.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "shp/ShpFixture.h"

namespace {

using shptest::ShpFixture;

struct CenterApsTest : ShpFixture {
  // A shape layer with one group holding the rectangle l, t, r, b.
  host::Id addRectLayer(const std::u16string& name, double l, double t, double r, double b,
                        host::Id* groupOut = nullptr) {
    const host::Id layer = host::addShapeLayer(project(), comp, name);
    const host::Id g = addGroup(contentsOf(layer), u"G");
    addPath(groupContents(g), shapeOf({{l, t}, {r, t}, {r, b}, {l, b}}));
    if (groupOut) *groupOut = g;
    return layer;
  }
  host::PathShape firstPath(host::Id layer) {
    const host::Id g = host::childAt(project(), contentsOf(layer), 0);
    return pathAt(host::childAt(project(), groupContents(g), 0));
  }
  void center(const std::vector<host::Id>& ls) {
    std::vector<AEGP_LayerH> handles;
    for (host::Id l : ls) handles.push_back(layerH(l));
    AEGP_CompH c = compH();
    const A_Time now = nowTime();
    fCenterAps(suites(), pluginId(), handles, c, now);
  }
};

void ExpectVec(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "component " << i;
}

TEST_F(CenterApsTest, ContentCentredOnTheAnchorKeepsEveryValue) {
  const host::Id l = addRectLayer(u"A", -20, -10, 20, 10);
  setLyrTfm(l, {0, 0}, {300, 200});
  const std::string before = dump();
  center({l});
  EXPECT_TRUE(sameDump(dump(), before));
}

// Each group's transforms are read once, for the way out to the world and
// the way back in; the layer still stays where it was on screen.
TEST_F(CenterApsTest, EachGroupsTransformsAreReadOnce) {
  host::Id g1 = host::kNoId;
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20, &g1);
  const host::Id g2 = addGroup(contentsOf(l), u"G2");
  addPath(groupContents(g2), shapeOf({{50, 0}, {90, 0}, {90, 30}}));
  setGpTfm(g2, {10, 5}, {20, -15}, {80, 120}, 30);
  setLyrTfm(l, {100, 50}, {500, 400});
  const auto before = world();
  const int depth0 = host::countCalls("AEGP_GetStreamDepth");
  center({l});
  EXPECT_EQ(host::countCalls("AEGP_GetStreamDepth") - depth0, 2);  // one per path
  EXPECT_TRUE(sameWorld(world(), before));
}

TEST_F(CenterApsTest, AnchorToOriginPositionToTheShownCentre) {
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20);
  setLyrTfm(l, {100, 50}, {500, 400});
  const auto before = world();
  center({l});
  ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
  ExpectVec(lyrVal(l, "ADBE Position"), {420, 360, 0});
  const host::PathShape s = firstPath(l);
  ASSERT_EQ(s.vertices.size(), 4u);
  EXPECT_NEAR(s.vertices[0].x, -20, 1e-9);
  EXPECT_NEAR(s.vertices[0].y, -10, 1e-9);
  EXPECT_NEAR(s.vertices[2].x, 20, 1e-9);
  EXPECT_NEAR(s.vertices[2].y, 10, 1e-9);
  EXPECT_TRUE(sameWorld(world(), before));
}

TEST_F(CenterApsTest, TransformedLayersAndGroupsDoNotMove) {
  struct Case {
    const char* what;
    std::vector<double> scale;
    double rotation;
    std::vector<double> gpScale;
    double gpRotation;
    bool parented;
  };
  const Case cases[] = {
      {"rotated layer", {100, 100}, 30, {100, 100}, 0, false},
      {"scaled layer", {150, 60}, 0, {100, 100}, 0, false},
      {"rotated, scaled group", {100, 100}, 0, {80, 120}, -45, false},
      {"all of it, parented", {120, 90}, 15, {70, 110}, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id g = host::kNoId;
    const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
    // A curved vertex: the handles must turn with the rest.
    host::PathShape s = shapeOf({{10, 20, 0, 0, 10, -10}, {90, 20, -5, -5, 0, 0}, {90, 50}, {10, 50}});
    host::setValue(project(), pathStream(host::childAt(project(), groupContents(g), 0)), host::Value{{}, {}, s, {}});
    setLyrTfm(l, {30, 40}, {400, 300}, c.scale, c.rotation);
    setGpTfm(g, {5, 5}, {20, -10}, c.gpScale, c.gpRotation);
    if (c.parented) {
      const host::Id parent = host::addNullLayer(project(), comp, u"P");
      setLyrTfm(parent, {10, 10}, {200, 100}, {50, 200}, -20);
      ASSERT_TRUE(host::setLayerParent(project(), l, parent));
    }
    const auto before = world({l});
    center({l});
    EXPECT_TRUE(sameWorld(world({l}), before));
    ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
    ExpectVec(lyrVal(l, "ADBE Scale"), {c.scale[0], c.scale[1], 100});
    EXPECT_NEAR(lyrVal(l, "ADBE Rotate Z")[0], c.rotation, 1e-12);
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
  }
}

TEST_F(CenterApsTest, PathsInGroupsWithDifferentTransformsStayInPlace) {
  host::Id g1 = host::kNoId;
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20, &g1);
  const host::Id g2 = addGroup(contentsOf(l), u"G2");
  const host::Id inner = addGroup(groupContents(g2), u"inner");
  addPath(groupContents(inner), shapeOf({{100, 0, 5, 5, -5, -5}, {150, 30}, {120, 60}}));
  setGpTfm(g1, {0, 0}, {10, 10}, {100, 100}, 0);
  setGpTfm(g2, {20, 20}, {-30, 40}, {150, 50}, 70);
  setGpTfm(inner, {5, 0}, {0, 5}, {80, 80}, -10);
  setLyrTfm(l, {50, 50}, {300, 300}, {110, 90}, 20);
  const auto before = world({l});
  center({l});
  EXPECT_TRUE(sameWorld(world({l}), before));
}

TEST_F(CenterApsTest, ParentedPositionIsInTheParentsSpace) {
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20);
  const host::Id parent = host::addNullLayer(project(), comp, u"P");
  setLyrTfm(parent, {0, 0}, {100, 100}, {200, 200}, 0);
  setLyrTfm(l, {0, 0}, {10, 10});
  ASSERT_TRUE(host::setLayerParent(project(), l, parent));
  const auto before = world({l});
  center({l});
  // The centre (20, 10) lies at (30, 20) in the parent's space.
  ExpectVec(lyrVal(l, "ADBE Position"), {30, 20, 0});
  EXPECT_TRUE(sameWorld(world({l}), before));
}

TEST_F(CenterApsTest, KeyedAnchorAndPositionGetAKeyAtTheCurrentTime) {
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20);
  setLyrTfm(l, {0, 0}, {100, 100});
  const host::Id anchor = lyrTfm(l, "ADBE Anchor Point");
  const host::Id position = lyrTfm(l, "ADBE Position");
  for (host::Id prop : {anchor, position}) {
    for (int f : {0, 30}) {
      const int k = host::insertKey(project(), prop, host::Time{f, 30});
      host::Value v;
      v.num = {{5.0 + f, 5.0, 0}};
      ASSERT_TRUE(host::setKeyValue(project(), prop, k, v));
    }
  }
  compRec().currentTime = host::Time{15, 30};
  const auto before = world({l});
  center({l});
  EXPECT_TRUE(sameWorld(world({l}), before));
  for (host::Id prop : {anchor, position}) {
    ASSERT_EQ(host::keyCount(project(), prop), 3);
    EXPECT_EQ(host::keyAt(project(), prop, 0)->value.num[0], 5.0);
    EXPECT_EQ(host::keyAt(project(), prop, 2)->value.num[0], 35.0);
  }
  ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
}

TEST_F(CenterApsTest, LayersWithoutPathsAndEmptyListsStay) {
  const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"T");
  const host::Id empty = host::addShapeLayer(project(), comp, u"E");
  addGroup(contentsOf(empty), u"no paths");
  setLyrTfm(text, {3, 4}, {50, 60});
  setLyrTfm(empty, {3, 4}, {50, 60});
  const std::string before = dump();
  center({});
  center({text, empty});
  EXPECT_TRUE(sameDump(dump(), before));
}

TEST_F(CenterApsTest, SeveralLayersInOneCall) {
  const host::Id a = addRectLayer(u"A", 0, 0, 40, 20);
  const host::Id b = addRectLayer(u"B", 100, 100, 110, 140);
  setLyrTfm(a, {7, 7}, {300, 300}, {100, 100}, 90);
  setLyrTfm(b, {0, 0}, {0, 0});
  const auto before = world();
  center({a, b});
  EXPECT_TRUE(sameWorld(world(), before));
  ExpectVec(lyrVal(b, "ADBE Position"), {105, 120, 0});
}

TEST_F(CenterApsTest, AHostFailureIsThrownAsItsCode) {
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20);
  for (const char* call : {"AEGP_GetNewParentStreamRef", "AEGP_GetLayerParent", "AEGP_ExecuteScript"}) {
    SCOPED_TRACE(call);
    host::failCall(call, 1, 42);
    std::vector<AEGP_LayerH> handles{layerH(l)};
    AEGP_CompH c = compH();
    const A_Time now = nowTime();
    try {
      fCenterAps(suites(), pluginId(), handles, c, now);
      ADD_FAILURE() << "no throw";
    } catch (A_Err e) {
      EXPECT_EQ(e, 42);
    }
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
  }
}

}  // namespace
