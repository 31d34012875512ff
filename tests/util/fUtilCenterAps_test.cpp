// Anchor centring: anchor to the origin, position to the content's centre,
// paths rewritten, nothing moved on screen.
#include "util/fUtilCenterAps.h"

#include <functional>

#include "host/model/Values.h"
#include "host/text/Glyphs.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "shp/ShpFixture.h"
#include "support/PictureMarks.h"
#include "support/SeenAtTimes.h"

namespace {

using shptest::ShpFixture;

// Builds shape layers on ShpFixture and hands them to fCenterAps with the fixture's comp and
// current time. Each test takes a snapshot (dump, world or seen-at-times) before the call and
// compares it with one taken after.
struct CenterApsTest : ShpFixture {
  // A shape layer with one group holding the rectangle l, t, r, b.
  host::Id addRectLayer(const std::u16string& name, double l, double t, double r, double b,
                        host::Id* groupOut = nullptr) {
    // The group is the first child of the layer's contents, and the path is the first child of the
    // group's contents. This is the layout firstPath reads back.
    const host::Id layer = host::addShapeLayer(project(), comp, name);
    const host::Id g = addGroup(contentsOf(layer), u"G");
    addPath(groupContents(g), shapeOf({{l, t}, {r, t}, {r, b}, {l, b}}));
    // The group is handed out only on request, for callers that need to set or key its transform.
    if (groupOut) *groupOut = g;
    return layer;
  }
  // Reads child 0 at both levels, so it assumes the first group and path added by addRectLayer are
  // still first after centring.
  host::PathShape firstPath(host::Id layer) {
    const host::Id g = host::childAt(project(), contentsOf(layer), 0);
    return pathAt(host::childAt(project(), groupContents(g), 0));
  }
  // All layers go in one fCenterAps call, as handles made from their ids, at the fixture's current
  // time.
  void center(const std::vector<host::Id>& ls) {
    std::vector<AEGP_LayerH> handles;
    for (host::Id l : ls) handles.push_back(layerH(l));
    AEGP_CompH c = compH();
    const A_Time now = nowTime();
    fCenterAps(suites(), pluginId(), handles, c, now);
  }
};

// The size check is an ASSERT, so a length mismatch stops before any indexing. Components are then
// compared with an absolute tolerance of 1e-9.
void ExpectVec(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "component " << i;
}

// The rectangle spans -20..20 by -10..10, so its centre is already the layer origin and the anchor
// is 0, 0. The project dump must match, so centring writes nothing here.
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
  // Group G2 is given its own anchor, position, non-uniform scale and rotation, so its path
  // reaches the world through a different chain than G's path.
  setGpTfm(g2, {10, 5}, {20, -15}, {80, 120}, 30);
  setLyrTfm(l, {100, 50}, {500, 400});
  const auto before = world();
  // Counts AEGP_GetStreamDepth calls made during centring only, by subtracting the count taken
  // before.
  const int depth0 = host::countCalls("AEGP_GetStreamDepth");
  center({l});
  // There are two paths, the rectangle in G and the triangle in G2.
  EXPECT_EQ(host::countCalls("AEGP_GetStreamDepth") - depth0, 2);  // one per path
  EXPECT_TRUE(sameWorld(world(), before));
}

// Worked numbers: the rectangle 0..40 by 0..20 has centre (20, 10). With anchor (100, 50) and
// position (500, 400), the new position is 500 - 100 + 20 = 420 and 400 - 50 + 10 = 360, and the
// anchor goes to 0, 0.
TEST_F(CenterApsTest, AnchorToOriginPositionToTheShownCentre) {
  const host::Id l = addRectLayer(u"A", 0, 0, 40, 20);
  setLyrTfm(l, {100, 50}, {500, 400});
  const auto before = world();
  center({l});
  ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
  ExpectVec(lyrVal(l, "ADBE Position"), {420, 360, 0});
  // The path is shifted by minus the centre: corner (0, 0) becomes (-20, -10) and corner (40, 20)
  // becomes (20, 10).
  const host::PathShape s = firstPath(l);
  ASSERT_EQ(s.vertices.size(), 4u);
  EXPECT_NEAR(s.vertices[0].x, -20, 1e-9);
  EXPECT_NEAR(s.vertices[0].y, -10, 1e-9);
  EXPECT_NEAR(s.vertices[2].x, 20, 1e-9);
  EXPECT_NEAR(s.vertices[2].y, 10, 1e-9);
  EXPECT_TRUE(sameWorld(world(), before));
}

// Each case varies the layer's scale and rotation, the group's scale and rotation, and whether a
// parent null is added. These cases check that only the anchor, the position and the paths change.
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
    // Replaces the rectangle's path value with the curved shape through the path stream of the
    // group's first child.
    host::setValue(project(), pathStream(host::childAt(project(), groupContents(g), 0)), host::Value{{}, {}, s, {}});
    setLyrTfm(l, {30, 40}, {400, 300}, c.scale, c.rotation);
    setGpTfm(g, {5, 5}, {20, -10}, c.gpScale, c.gpRotation);
    // The parent gets a non-uniform scale and a rotation of its own, so the layer's position lives
    // in a space that is not the comp's.
    if (c.parented) {
      const host::Id parent = host::addNullLayer(project(), comp, u"P");
      setLyrTfm(parent, {10, 10}, {200, 100}, {50, 200}, -20);
      ASSERT_TRUE(host::setLayerParent(project(), l, parent));
    }
    // Only layer l is snapshotted, because the parent null is not expected to be touched.
    const auto before = world({l});
    center({l});
    EXPECT_TRUE(sameWorld(world({l}), before));
    ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
    // Scale keeps its third component at 100 and rotation keeps its value, so centring must leave
    // both streams untouched.
    ExpectVec(lyrVal(l, "ADBE Scale"), {c.scale[0], c.scale[1], 100});
    EXPECT_NEAR(lyrVal(l, "ADBE Rotate Z")[0], c.rotation, 1e-12);
    // Every handle acquired during the call must have been released by the time it returns.
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
  }
}

// Paths sit at different depths, under three groups with different transforms. Each path's shift
// has to be carried through its own chain of group transforms for the layer to stay put.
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

// Worked numbers: the parent has anchor 0, position (100, 100) and 200% scale. The expected
// position (30, 20) therefore shows at 100 + 2 * 30 = 160 and 100 + 2 * 20 = 140 in the comp.
// Writing comp coordinates into Position would move the layer.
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

// Position keyed over time: every key moves by the one offset, no key is
// added, and the content stays in place at every time, not only now.
TEST_F(CenterApsTest, KeyedPositionMovesAtEveryKey) {
  struct Case {
    const char* what;
    bool separated;
    bool parented;
    bool threeD;
  };
  const Case cases[] = {
      {"rotated and scaled, Position keyed", false, false, false},
      {"dimensions separated, X keyed and Y not", true, false, false},
      {"under a parent that turns and moves", false, true, false},
      {"a 3D layer keyed in depth too", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id g = host::kNoId;
    const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
    // Position starts at 0, 0 here; keyMoving below replaces it with keys.
    setLyrTfm(l, {30, 40}, {0, 0}, {120, 80}, 30);
    setGpTfm(g, {5, 5}, {20, -10}, {90, 110}, 15);
    // The group may move: that moves the whole path, shifted or not.
    const host::Id gp = host::childByMatchName(project(), groupTransform(g), "ADBE Vector Position");
    for (int f : {0, 90}) {
      const int k = host::insertKey(project(), gp, host::Time{f, 30});
      host::Value v;
      v.num = {{20.0 + f, -10.0, 0}};
      ASSERT_TRUE(host::setKeyValue(project(), gp, k, v));
    }
    const host::Id position = lyrTfm(l, "ADBE Position");
    // The 3D flag is set directly on the layer record before Position is keyed, so the depth
    // values given to keyMoving apply.
    if (c.threeD) layerRec(l).flags |= host::LayerFlag::ThreeD;
    svtest::keyMoving(project(), l, {100, 100, c.threeD ? 50.0 : 0.0}, {300, 200, c.threeD ? -80.0 : 0.0});
    // Separating the dimensions and deleting every key on the Y and Z followers leaves only X
    // keyed.
    if (c.separated) {
      ASSERT_TRUE(host::setDimensionsSeparated(project(), position, true));
      const std::vector<host::Id> yz = {host::findProp(project(), position)->followers.at(1),
                                        host::findProp(project(), position)->followers.at(2)};
      for (host::Id f : yz) {
        while (host::keyCount(project(), f) > 0) ASSERT_TRUE(host::deleteKey(project(), f, 0));
      }
    }
    if (c.parented) {
      const host::Id parent = host::addNullLayer(project(), comp, u"P");
      setLyrTfm(parent, {10, 10}, {200, 100}, {50, 200}, -20);
      const host::Id turn = lyrTfm(parent, "ADBE Rotate Z");
      for (int f : {0, 120}) {
        const int k = host::insertKey(project(), turn, host::Time{f, 30});
        host::Value v;
        v.num = {{f / 2.0, 0, 0}};
        ASSERT_TRUE(host::setKeyValue(project(), turn, k, v));
      }
      ASSERT_TRUE(host::setLayerParent(project(), l, parent));
    }
    // Frame 15 at 30 fps is half a second, which is not a key time. Centring computed at "now"
    // must still hold at the keys.
    compRec().currentTime = host::Time{15, 30};
    const auto seen = svtest::seenAtTimes(project(), comp);
    const int keys = host::keyCount(project(), position);
    center({l});
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
    // The offset is applied to existing keys, never by keying the current time.
    EXPECT_EQ(host::keyCount(project(), position), keys) << "no key added";
    if (c.separated) {
      for (host::Id f : host::findProp(project(), position)->followers) {
        // After centring, X (follower 0) still has the two keys keyMoving set, and the other
        // followers still have none.
        EXPECT_EQ(host::keyCount(project(), f), f == host::findProp(project(), position)->followers.at(0) ? 2 : 0);
      }
    }
  }
}

// Where one offset of Position cannot keep the content in place at every
// time, the layer is left as it was: centring the anchor changes nothing
// the user sees, so leaving it is the only way nothing moves.
TEST_F(CenterApsTest, ContentThatWouldMoveAtAnotherTimeKeepsItsAnchor) {
  struct Case {
    const char* what;
    std::function<void(CenterApsTest&, host::Id layer, host::Id group)> animate;
  };
  // Keys frames 0 and 120 at 30 fps. Only component 0 is replaced in the value sampled at each
  // time, so the other components keep what they had.
  const auto key2 = [](host::Id prop, double a, double b) {
    for (const auto& [f, v] : {std::make_pair(0, a), std::make_pair(120, b)}) {
      const int k = host::insertKey(project(), prop, host::Time{f, 30});
      host::Value val = *host::valueAt(project(), prop, host::Time{f, 30});
      val.num[0] = v;
      ASSERT_TRUE(host::setKeyValue(project(), prop, k, val));
    }
  };
  // Looks up a property of the group's own transform by its match name.
  const auto gpProp = [](host::Id group, const char* mn) {
    return host::childByMatchName(project(), groupTransform(group), mn);
  };
  const Case cases[] = {
      {"Anchor Point keyed", [&](CenterApsTest& t, host::Id l, host::Id) { key2(t.lyrTfm(l, "ADBE Anchor Point"), 30, 60); }},
      {"Scale keyed", [&](CenterApsTest& t, host::Id l, host::Id) { key2(t.lyrTfm(l, "ADBE Scale"), 100, 200); }},
      {"Rotation keyed", [&](CenterApsTest& t, host::Id l, host::Id) { key2(t.lyrTfm(l, "ADBE Rotate Z"), 0, 90); }},
      {"X Rotation keyed", [&](CenterApsTest& t, host::Id l, host::Id) { key2(t.lyrTfm(l, "ADBE Rotate X"), 0, 45); }},
      {"Orientation keyed", [&](CenterApsTest& t, host::Id l, host::Id) { key2(t.lyrTfm(l, "ADBE Orientation"), 0, 45); }},
      {"Scale by expression",
       [](CenterApsTest& t, host::Id l, host::Id) {
         ASSERT_TRUE(host::setExpression(project(), t.lyrTfm(l, "ADBE Scale"), u"[100 + time * 50, 100]"));
       }},
      {"Position by expression",
       [](CenterApsTest& t, host::Id l, host::Id) {
         ASSERT_TRUE(host::setExpression(project(), t.lyrTfm(l, "ADBE Position"), u"wiggle(2, 30)"));
       }},
      {"a separated Position dimension by expression",
       [](CenterApsTest& t, host::Id l, host::Id) {
         const host::Id position = t.lyrTfm(l, "ADBE Position");
         ASSERT_TRUE(host::setDimensionsSeparated(project(), position, true));
         ASSERT_TRUE(host::setExpression(project(), host::findProp(project(), position)->followers.at(1), u"time * 9"));
       }},
      {"the path keyed",
       [](CenterApsTest&, host::Id, host::Id g) {
         const host::Id path = pathStream(host::childAt(project(), groupContents(g), 0));
         // The key at frame 0 keeps the current rectangle, while the key at frame 60 gets a
         // triangle. This changes the path's bounds over time.
         ASSERT_GE(host::insertKey(project(), path, host::Time{0, 30}), 0);
         const int k = host::insertKey(project(), path, host::Time{60, 30});
         host::Value v;
         v.path = shapeOf({{0, 0}, {50, 0}, {50, 80}});
         ASSERT_TRUE(host::setKeyValue(project(), path, k, v));
       }},
      {"the group's rotation keyed", [&](CenterApsTest&, host::Id, host::Id g) { key2(gpProp(g, "ADBE Vector Rotation"), 0, 90); }},
      {"the group's skew by expression",
       [&](CenterApsTest&, host::Id, host::Id g) {
         ASSERT_TRUE(host::setExpression(project(), gpProp(g, "ADBE Vector Skew"), u"time * 10"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id g = host::kNoId;
    const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
    setLyrTfm(l, {30, 40}, {400, 300}, {120, 80}, 30);
    // Every case runs on a 3D layer whose Position is keyed. Only the listed animation differs
    // between cases, so it is what must stop the centring.
    layerRec(l).flags |= host::LayerFlag::ThreeD;
    svtest::keyMoving(project(), l, {100, 100}, {300, 200});
    c.animate(*this, l, g);
    compRec().currentTime = host::Time{15, 30};
    // Position could be offset to keep the content in place at the current time alone. The whole
    // dump must still come back unchanged.
    const std::string before = dump();
    center({l});
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// Covers a text layer, a shape layer whose only group has no path, and an empty layer list. None
// of them may change anything.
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

// Worked numbers for b: rectangle 100..110 by 100..140 with anchor and position 0, so its new
// position is its centre (105, 120). Layer a is turned 90 degrees and is checked only through the
// world snapshot.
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

// failCall makes each listed host call return 42 in turn. fCenterAps must throw that A_Err value
// unchanged and still release every handle it took.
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
      // Reaching this line means the call returned normally.
      ADD_FAILURE() << "no throw";
    } catch (A_Err e) {
      EXPECT_EQ(e, 42);
    }
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
  }
}

}  // namespace

namespace {

// Points the layer holds beside its paths' vertices, each in its own or its
// group's space: a gradient's ends, a mask, a rectangle's centre. Centring
// moves the paths; these must stay where the picture shows them, at every
// time, keys included.
struct CenterApsPaintTest : CenterApsTest {
  // Adds a property with the given match name under contents and returns its id.
  static host::Id addItem(host::Id contents, const char* matchName) {
    return host::addProperty(project(), contents, matchName);
  }
  // Sets the x, y value of the named child of the item.
  static void setPoint(host::Id item, const char* matchName, double x, double y) {
    setNum(host::childByMatchName(project(), item, matchName), x, y);
  }
  // Keys at 0 s and 4 s.
  static void keyTwo(host::Id stream, const host::Value& at0, const host::Value& at4) {
    for (const auto& [t, v] : {std::make_pair(host::Time{0, 1}, at0), std::make_pair(host::Time{4, 1}, at4)}) {
      // Each insert must give a valid key index before its value is set.
      const int k = host::insertKey(project(), stream, t);
      ASSERT_GE(k, 0);
      ASSERT_TRUE(host::setKeyValue(project(), stream, k, v));
    }
  }
  // Two-dimensional points are stored with a zero third component.
  static host::Value pointValue(double x, double y) {
    host::Value v;
    v.num = {{x, y, 0}};
    return v;
  }
  // Adds a mask atom under the layer's "ADBE Mask Parade" and sets its shape. It returns the mask
  // so callers can key or drive it.
  host::Id addMask(host::Id layer, const host::PathShape& shape) {
    const host::Id m = host::addProperty(project(), host::childByMatchName(project(), layerRec(layer).root,
                                                                            "ADBE Mask Parade"),
                                         "ADBE Mask Atom");
    host::Value v;
    v.path = shape;
    host::setValue(project(), host::childByMatchName(project(), m, "ADBE Mask Shape"), v);
    return m;
  }
  // Returns one picture-marks record per time from svtest::seenTimes(), in that order.
  // expectSameMarks pairs the records by index.
  std::vector<svtest::tPictureMarks> marksAtTimes() {
    std::vector<svtest::tPictureMarks> out;
    for (const host::Time& t : svtest::seenTimes()) out.push_back(svtest::pictureMarksAt(project(), comp, t));
    return out;
  }
  // Only the gradients and masks fields are compared. The time index is traced so a failure names
  // which sampled time differs.
  static void expectSameMarks(const std::vector<svtest::tPictureMarks>& got,
                              const std::vector<svtest::tPictureMarks>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("time " + std::to_string(i));
      EXPECT_EQ(got[i].gradients, want[i].gradients);
      EXPECT_EQ(got[i].masks, want[i].masks);
    }
  }
};

TEST_F(CenterApsPaintTest, GradientsMasksAndRectanglesStayWhereTheyAreShown) {
  struct Case {
    const char* what;
    std::function<void(CenterApsPaintTest&, host::Id layer, host::Id group)> add;
  };
  // Type 1 and type 2 are the values used for the linear and radial cases. Start (10, 20) and end
  // (90, 50) are the rectangle's own corners.
  const auto gradient = [](host::Id g, const char* kind, int type) {
    const host::Id item = addItem(groupContents(g), kind);
    setNum(host::childByMatchName(project(), item, "ADBE Vector Grad Type"), type);
    setPoint(item, "ADBE Vector Grad Start Pt", 10, 20);
    setPoint(item, "ADBE Vector Grad End Pt", 90, 50);
    return item;
  };
  const host::PathShape box = shapeOf({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
  const Case cases[] = {
      {"a linear gradient fill", [&](CenterApsPaintTest&, host::Id, host::Id g) { gradient(g, "ADBE Vector Graphic - G-Fill", 1); }},
      {"a radial gradient stroke in a turned, scaled group",
       [&](CenterApsPaintTest&, host::Id, host::Id g) {
         gradient(g, "ADBE Vector Graphic - G-Stroke", 2);
         setGpTfm(g, {5, 5}, {30, -10}, {150, 80}, 35);
       }},
      {"a gradient whose start point is keyed",
       [&](CenterApsPaintTest&, host::Id, host::Id g) {
         const host::Id item = gradient(g, "ADBE Vector Graphic - G-Fill", 1);
         keyTwo(host::childByMatchName(project(), item, "ADBE Vector Grad Start Pt"), pointValue(0, 0),
                pointValue(40, 60));
       }},
      {"a gradient in a group inside a group",
       [&](CenterApsPaintTest& t, host::Id, host::Id g) {
         const host::Id inner = addGroup(groupContents(g), u"inner");
         t.setGpTfm(inner, {0, 0}, {12, 7}, {50, 50}, -20);
         addPath(groupContents(inner), shapeOf({{0, 0}, {30, 0}, {30, 30}}));
         gradient(inner, "ADBE Vector Graphic - G-Fill", 1);
       }},
      {"a mask", [&](CenterApsPaintTest& t, host::Id l, host::Id) { t.addMask(l, box); }},
      {"two masks, the second keyed",
       [&](CenterApsPaintTest& t, host::Id l, host::Id) {
         t.addMask(l, box);
         const host::Id m = t.addMask(l, box);
         host::Value a, b;
         a.path = shapeOf({{20, 0}, {90, 0}, {90, 50}});
         b.path = shapeOf({{40, 10}, {100, 10}, {100, 70}});
         keyTwo(host::childByMatchName(project(), m, "ADBE Mask Shape"), a, b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id g = host::kNoId;
    const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
    // A plain fill is present in every case, beside whatever the case adds.
    addItem(groupContents(g), "ADBE Vector Graphic - Fill");
    setLyrTfm(l, {30, 40}, {400, 300}, {120, 80}, 30);
    svtest::keyMoving(project(), l, {100, 100}, {300, 200});
    c.add(*this, l, g);
    compRec().currentTime = host::Time{15, 30};
    const auto marks = marksAtTimes();
    const auto seen = svtest::seenAtTimes(project(), comp);
    // Checks that the first sampled time shows at least one gradient or mask, so the comparison
    // after centring tests something.
    ASSERT_FALSE(marks.at(0).gradients.empty() && marks.at(0).masks.empty());
    center({l});
    ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    expectSameMarks(marksAtTimes(), marks);
  }
}

// A rectangle is a path of the layer too: its centre moves with the rest.
TEST_F(CenterApsPaintTest, ARectangleBesideAPathStaysInPlace) {
  host::Id g = host::kNoId;
  const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
  // A rectangle item whose centre (150, 60) lies outside the path's 10..90 by 20..50 box.
  const host::Id rect = addItem(groupContents(g), "ADBE Vector Shape - Rect");
  setPoint(rect, "ADBE Vector Rect Position", 150, 60);
  setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Size"), 40, 30);
  setLyrTfm(l, {30, 40}, {400, 300}, {120, 80}, 30);
  const auto before = world();
  center({l});
  ExpectVec(lyrVal(l, "ADBE Anchor Point"), {0, 0, 0});
  EXPECT_TRUE(sameWorld(world(), before));
}

// A point an expression drives cannot be moved by an offset: the layer
// keeps its anchor, and everything stays as it was.
TEST_F(CenterApsPaintTest, APointDrivenByAnExpressionKeepsTheAnchor) {
  for (const char* item : {"ADBE Vector Graphic - G-Fill", "ADBE Mask Atom"}) {
    SCOPED_TRACE(item);
    nextCase();
    host::Id g = host::kNoId;
    const host::Id l = addRectLayer(u"A", 10, 20, 90, 50, &g);
    setLyrTfm(l, {30, 40}, {400, 300});
    // The match name picks the branch. The mask case drives the mask shape with an expression,
    // while the fill case drives the gradient end point.
    if (std::string(item) == "ADBE Mask Atom") {
      const host::Id m = addMask(l, shapeOf({{0, 0}, {60, 0}, {60, 40}}));
      ASSERT_TRUE(host::setExpression(project(), host::childByMatchName(project(), m, "ADBE Mask Shape"), u"value"));
    } else {
      const host::Id f = addItem(groupContents(g), item);
      ASSERT_TRUE(host::setExpression(project(), host::childByMatchName(project(), f, "ADBE Vector Grad End Pt"),
                                      u"[time * 10, 0]"));
    }
    const std::string before = dump();
    center({l});
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// Every command that makes or changes shape layers ends by centring their
// anchors: the gradients and masks of what it leaves show where they did.
TEST_F(CenterApsPaintTest, CommandsThatCentreKeepGradientsAndMasksInPlace) {
  struct Case {
    const char* what;
    bool gradient, mask;
    std::vector<const char*> commands;  // the last one is checked for its one undo entry
    const char* undoName;
  };
  const Case cases[] = {
      {"La_Divide, a \"%\" with a gradient fill", true, false, {"La_Divide"}, "SV_Layer_Divide"},
      {"La_Divide, a masked \"%\"", false, true, {"La_Divide"}, "SV_Layer_Divide"},
      {"La_Unify, a \"%\" with a gradient fill alone (centred, nothing to join)", true, false, {"La_Unify"},
       "SV_Layer_Unify"},
      {"La_Unify, a masked \"%\" alone", false, true, {"La_Unify"}, "SV_Layer_Unify"},
      {"La_Extract, a \"%\" with a gradient fill and a mask", true, true, {"La_Extract"}, "SV_Layer_Extract"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    std::vector<std::pair<std::u16string, host::PathShape>> paths;
    // Each outline of the first glyph becomes one piece, named P0, P1 and so on. Each name is
    // built from the character '0' plus the piece's index.
    const std::vector<host::GlyphChar> chars = host::glyphOutlines(u"%");
    for (const host::GlyphOutline& o : chars.at(0).outlines) {
      paths.emplace_back(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + paths.size())), glyphShape(o));
    }
    const host::Id l = addPiecesLayer(u"Pct", paths);
    const host::Id g = host::childAt(project(), contentsOf(l), 0);
    if (c.gradient) {
      const host::Id fill = addItem(groupContents(g), "ADBE Vector Graphic - G-Fill");
      setPoint(fill, "ADBE Vector Grad Start Pt", 0, -70);
      setPoint(fill, "ADBE Vector Grad End Pt", 60, 0);
    } else {
      addItem(groupContents(g), "ADBE Vector Graphic - Fill");
    }
    if (c.mask) addMask(l, shapeOf({{-10, -80}, {40, -80}, {40, 10}, {-10, 10}}));
    setLyrTfm(l, {0, 0}, {300, 300});
    // La_Extract is given the group's second item as the selected property. The other commands get
    // the layer alone.
    if (std::string(c.commands.front()) == "La_Extract") {
      selectLayersAndProps({l}, {host::childAt(project(), groupContents(g), 1)});
    } else {
      selectLayers({l});
    }
    const svtest::tPictureMarks marks = svtest::pictureMarksAt(project(), comp, compRec().currentTime);
    const auto seen = svtest::seenAt(project(), comp, compRec().currentTime);
    // Checks the baseline shows exactly the gradients and masks the case added.
    ASSERT_EQ(marks.gradients.size() + marks.masks.size(), (c.gradient ? 1u : 0u) + (c.mask ? 1u : 0u));
    // Runs every command but the last, so the undo check covers only the last command's entry.
    for (std::size_t k = 0; k + 1 < c.commands.size(); ++k) ASSERT_EQ(run(c.commands.at(k)), A_Err_NONE);
    const std::string before = dump();
    ASSERT_EQ(run(c.commands.back()), A_Err_NONE);
    const svtest::tPictureMarks after = svtest::pictureMarksAt(project(), comp, compRec().currentTime);
    EXPECT_EQ(after.gradients, marks.gradients);
    EXPECT_EQ(after.masks, marks.masks);
    EXPECT_TRUE(svtest::sameSeen(svtest::seenAt(project(), comp, compRec().currentTime), seen));
    // The last command must leave exactly its own named undo entry and open no dialog.
    EXPECT_EQ(history().back(), c.undoName);
    EXPECT_TRUE(host::theHost().dialogs.empty());
    // One undo must restore the dump taken just before the last command.
    ASSERT_EQ(undo(), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// La_Unify keeps masked layers apart and centres them: each mask must go
// with its layer's paths, or the second layer, its mask left at x 100 to
// 130 in layer space while its paths go to -30 to 30, shows nothing.
TEST_F(CenterApsPaintTest, UnifyKeepsAMaskedLayerApartWithItsMaskOverItsContent) {
  std::vector<host::Id> ls;
  for (double x : {0.0, 200.0}) {
    // Both layers hold the same rectangle, 100..160, with a mask at x 100..130. They differ only
    // in position x, 0 and 200.
    const host::Id l = addRectLayer(u"M", 100, 100, 160, 160);
    addItem(groupContents(host::childAt(project(), contentsOf(l), 0)), "ADBE Vector Graphic - Fill");
    addMask(l, shapeOf({{100, 90}, {130, 90}, {130, 170}, {100, 170}}));
    setLyrTfm(l, {0, 0}, {x, 0});
    ls.push_back(l);
  }
  selectLayers(ls);
  const svtest::tPictureMarks marks = svtest::pictureMarksAt(project(), comp, compRec().currentTime);
  ASSERT_EQ(marks.masks.size(), 2u);
  const std::string before = dump();
  run("La_Unify");
  // La_Unify must leave two layers, so the masked layers are not joined.
  EXPECT_EQ(layers().size(), 2u);
  EXPECT_EQ(svtest::pictureMarksAt(project(), comp, compRec().currentTime).masks, marks.masks);
  ASSERT_EQ(undo(), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), before));
}

}  // namespace
