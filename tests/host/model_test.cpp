// The stand-in's project model through its own C++ operations.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "host/UndoHistory.h"
#include "host/model/Catalog.h"
#include "host/model/Edit.h"
#include "host/model/Json.h"
#include "host/model/Project.h"
#include "host/model/Values.h"

using namespace host;

namespace {

// Each test starts from a fresh Project holding one 200 by 100 composition in the root folder,
// made with the times 1/30 s and 300/30 = 10 s; the helpers below reach into its layers by fixed
// child position or by match name.
struct ModelFixture : ::testing::Test {
  Project p;
  Id comp = addComposition(p, p.rootFolder, u"Comp", 200, 100, Time{1, 30}, Time{300, 30});

  // Child 1 of a layer's root is the kind-specific slot; for a shape layer that is "ADBE Root
  // Vectors Group", the group that shape items are added to.
  Id contents(Id layer) { return childAt(p, findLayer(p, layer)->root, 1); }
  // The transform group is found by match name, although the first test also pins it at root index
  // 4.
  Id transform(Id layer) { return childByMatchName(p, findLayer(p, layer)->root, "ADBE Transform Group"); }
  Id layerStream(Id layer, const char* mn) { return childByMatchName(p, transform(layer), mn); }
  // Returns the new path group, not its stream; the vertices become the path stream's static
  // value, so the path has no keys yet.
  Id addPathGroup(Id group, std::vector<Vertex> vs) {
    const Id g = addProperty(p, group, "ADBE Vector Shape - Group");
    Value v;
    v.path.vertices = std::move(vs);
    setValue(p, pathStreamOf(p, g), v);
    return g;
  }
  // Match names, not display names, in child order, so a tree's shape can be compared as one
  // vector.
  std::vector<std::string> childNames(Id group) {
    std::vector<std::string> out;
    for (Id c : findProp(p, group)->children) out.push_back(findProp(p, c)->matchName);
    return out;
  }
  // Unused trailing components stay 0, so number(40) is {40, 0, 0}; tests compare whole Values, so
  // those zeros matter.
  static Value number(double a, double b = 0, double c = 0) {
    Value v;
    v.num = {{a, b, c}};
    return v;
  }
  // The layer's dump without ids: what a copy must equal.
  std::string layerDump(Id layer) {
    // DumpOptions{false} leaves ids out, so a copy and its source can dump equal; the layer is
    // picked from the first dumped item by its current layer index.
    const Json j = Json::parse(dumpProject(p, DumpOptions{false}));
    return j.at("items").at(0).at("layers").at(static_cast<size_t>(layerIndex(p, layer))).dump();
  }
};

using HostModel = ModelFixture;

// Checks, for each layer kind, the root match name, the five fixed root children, the transform
// streams that hold values and a scale of 100, then the fixed children of the shape items added to
// a shape layer.
TEST_F(HostModel, LayerTreesHaveTheirFixedPositions) {
  struct Case {
    LayerKind kind;
    std::function<Id()> make;
    std::string root, child1;
  };
  // The kinds differ only in root child 1: vector contents for shape, text properties for text,
  // time remapping for null and solid, which share the "ADBE AV Layer" root.
  const std::vector<Case> cases = {
      {LayerKind::Shape, [&] { return addShapeLayer(p, comp); }, "ADBE Vector Layer", "ADBE Root Vectors Group"},
      {LayerKind::Text, [&] { return addTextLayer(p, comp, makeText(u"A", {})); }, "ADBE Text Layer",
       "ADBE Text Properties"},
      {LayerKind::Null, [&] { return addNullLayer(p, comp); }, "ADBE AV Layer", "ADBE Time Remapping"},
      {LayerKind::Solid, [&] { return addSolidLayer(p, comp, u"Red", Color{1, 1, 0, 0}); }, "ADBE AV Layer",
       "ADBE Time Remapping"},
  };
  // All cases add to the same composition; nothing is removed between them.
  for (const Case& c : cases) {
    const Id l = c.make();
    ASSERT_NE(l, kNoId);
    EXPECT_EQ(findLayer(p, l)->kind, c.kind);
    const Id root = findLayer(p, l)->root;
    EXPECT_EQ(findProp(p, root)->matchName, c.root);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"ADBE Marker", c.child1, "ADBE Mask Parade",
                                                          "ADBE Effect Parade", "ADBE Transform Group"}));
    for (const char* mn : {"ADBE Anchor Point", "ADBE Position", "ADBE Scale", "ADBE Rotate X", "ADBE Rotate Y",
                           "ADBE Rotate Z", "ADBE Orientation", "ADBE Opacity"}) {
      EXPECT_TRUE(hasValue(p, layerStream(l, mn))) << mn;
    }
    EXPECT_EQ(valueAt(p, layerStream(l, "ADBE Scale"), Time{})->num[0], 100);
  }
  // Each new layer goes in at index 0, so after four adds the shape layer, made first, is at index
  // 3.
  const Id shape = layerAt(p, comp, 3);
  // A vector group comes with three fixed children: blend mode at 0, its own contents at 1 and its
  // transform group at 2.
  const Id group = addProperty(p, contents(shape), "ADBE Vector Group");
  EXPECT_EQ(childNames(group),
            (std::vector<std::string>{"ADBE Vector Blend Mode", "ADBE Vectors Group", "ADBE Vector Transform Group"}));
  EXPECT_EQ(childNames(childAt(p, group, 2)),
            (std::vector<std::string>{"ADBE Vector Anchor", "ADBE Vector Position", "ADBE Vector Scale",
                                      "ADBE Vector Skew", "ADBE Vector Skew Axis", "ADBE Vector Rotation",
                                      "ADBE Vector Group Opacity"}));
  const Id path = addProperty(p, childAt(p, group, 1), "ADBE Vector Shape - Group");
  EXPECT_EQ(childNames(path), (std::vector<std::string>{"ADBE Vector Shape Direction", "ADBE Vector Shape"}));
  const Id slider = addProperty(p, childByMatchName(p, findLayer(p, shape)->root, "ADBE Effect Parade"),
                                "ADBE Slider Control");
  EXPECT_EQ(childNames(slider), (std::vector<std::string>{"ADBE Slider Control-0001"}));
  // A mask's path stream is its first child, as the next check shows.
  const Id mask = addProperty(p, childByMatchName(p, findLayer(p, shape)->root, "ADBE Mask Parade"), "ADBE Mask Atom");
  EXPECT_EQ(childAt(p, mask, 0), pathStreamOf(p, mask));
  // New masks and groups get numbered display names; the slider's name carries no number.
  EXPECT_EQ(findProp(p, mask)->name, u"Mask 1");
  EXPECT_EQ(findProp(p, group)->name, u"Group 1");
  EXPECT_EQ(findProp(p, slider)->name, u"Slider Control");
}

// After the deletions, every lookup and edit given a dead id returns its failure value (nullptr,
// -1, kNoId, an empty result, false or an empty name) rather than throwing; Id{999} was never
// issued at all.
TEST_F(HostModel, EveryLookupAndEditOfAMissingIdFailsQuietly) {
  const Id l = addShapeLayer(p, comp);
  const Id g = addProperty(p, contents(l), "ADBE Vector Group");
  const Id opacity = layerStream(l, "ADBE Opacity");
  // Project is copied by value, so this snapshot is independent of the edits that follow.
  Project before = p;
  // The group goes first: once its layer is deleted the group is gone too, and deleteProperty on
  // it would return false.
  ASSERT_TRUE(deleteProperty(p, g));
  ASSERT_TRUE(deleteLayer(p, l));
  for (Id gone : {l, g, opacity, Id{999}}) {
    EXPECT_EQ(findLayer(p, gone), nullptr);
    EXPECT_EQ(findProp(p, gone), nullptr);
    EXPECT_EQ(findItem(p, gone), nullptr);
    EXPECT_EQ(layerIndex(p, gone), -1);
    EXPECT_EQ(propIndex(p, gone), -1);
    EXPECT_EQ(propDepth(p, gone), -1);
    EXPECT_TRUE(indexPath(p, gone).empty());
    EXPECT_EQ(childAt(p, gone, 0), kNoId);
    EXPECT_EQ(childByMatchName(p, gone, "ADBE Vectors Group"), kNoId);
    EXPECT_EQ(pathStreamOf(p, gone), kNoId);
    EXPECT_FALSE(valueAt(p, gone, Time{}).has_value());
    EXPECT_EQ(keyCount(p, gone), -1);
    EXPECT_EQ(keyAt(p, gone, 0), nullptr);
    EXPECT_EQ(insertKey(p, gone, Time{}), -1);
    EXPECT_FALSE(setValue(p, gone, number(1)));
    EXPECT_FALSE(setExpression(p, gone, u"1"));
    EXPECT_FALSE(deleteLayer(p, gone));
    EXPECT_EQ(duplicateLayer(p, gone), kNoId);
    EXPECT_FALSE(reorderLayer(p, gone, 0));
    EXPECT_EQ(addProperty(p, gone, "ADBE Vector Group"), kNoId);
    EXPECT_FALSE(deleteProperty(p, gone));
    EXPECT_FALSE(renameProperty(p, gone, u"x"));
    EXPECT_EQ(duplicateProperty(p, gone), kNoId);
    EXPECT_FALSE(setDimensionsSeparated(p, gone, true));
    // One dead id in the list makes setSelection refuse the entire selection.
    EXPECT_FALSE(setSelection(p, comp, {SelectionEntry{gone, kNoId, {}}}));
    EXPECT_EQ(layerName(p, gone), u"");
  }
  // A snapshot taken before resolves them all again.
  p = before;
  EXPECT_NE(findLayer(p, l), nullptr);
  EXPECT_EQ(findProp(p, g)->layer, l);
  EXPECT_EQ(dumpProject(p), dumpProject(before));
}

// insertKey returns the key's index in time order: 10/30 goes in at 0, then 0/30 goes in before it
// at 0, moving 10/30 to index 1. Time{1, 3} is the same instant as 10/30, so the key at index 1 is
// replaced. The count stays 2, the value 80 survives, and the ease goes back to the default.
TEST_F(HostModel, KeyAtAnExistingTimeReplacesIt) {
  const Id l = addShapeLayer(p, comp);
  const Id opacity = layerStream(l, "ADBE Opacity");
  EXPECT_TRUE(setValue(p, opacity, number(40)));
  EXPECT_EQ(insertKey(p, opacity, Time{10, 30}), 0);
  EXPECT_EQ(insertKey(p, opacity, Time{0, 30}), 0);
  ASSERT_TRUE(setKeyValue(p, opacity, 1, number(80)));
  ASSERT_TRUE(setKeyEase(p, opacity, 1, 0, Ease{1, 50}, Ease{2, 60}));
  // The same instant in another scale: the key is replaced, not added.
  EXPECT_EQ(insertKey(p, opacity, Time{1, 3}), 1);
  EXPECT_EQ(keyCount(p, opacity), 2);
  EXPECT_EQ(keyAt(p, opacity, 1)->value.num[0], 80);
  EXPECT_EQ(keyAt(p, opacity, 1)->inEase.at(0).influence, Ease{}.influence);
  EXPECT_FALSE(setValue(p, opacity, number(5))) << "a keyed property takes keys, not a static value";
  // Dimension index 1 is out of range for opacity's single temporal dimension.
  EXPECT_FALSE(setKeyEase(p, opacity, 1, 1, Ease{}, Ease{})) << "opacity has one temporal dimension";
  // Index 2 is past the end of a two-key list.
  EXPECT_FALSE(setKeyValue(p, opacity, 2, number(1)));
}

// At 15/30, halfway between keys at 0/30 and 30/30, each component is the average. Position
// (0,0,0) to (100,50,10) gives (50,25,5). A path vertex (0,0) to (0,10,2,2,4,4) gives
// (0,5,1,1,2,2), so the components missing from the first vertex count as 0. Colour channels are
// averaged the same way.
TEST_F(HostModel, ReadingBetweenKeysInterpolatesLinearly) {
  const Id l = addShapeLayer(p, comp);
  const Id g = addProperty(p, contents(l), "ADBE Vector Group");
  const Id path = pathStreamOf(p, addPathGroup(childAt(p, g, 1), {{0, 0}, {10, 0}}));
  const Id fill = addProperty(p, childAt(p, g, 1), "ADBE Vector Graphic - Fill");
  const Id color = childByMatchName(p, fill, "ADBE Vector Fill Color");
  const Id position = layerStream(l, "ADBE Position");
  struct Case {
    Id prop;
    Value a, b, mid;
  };
  Value pa, pb, pm;
  pa.path.vertices = {{0, 0}, {10, 0}};
  pb.path.vertices = {{0, 10, 2, 2, 4, 4}, {20, 0}};
  pm.path.vertices = {{0, 5, 1, 1, 2, 2}, {15, 0}};
  Value ca, cb, cm;
  ca.color = {1, 0, 0, 0};
  cb.color = {1, 1, 0.5, 0};
  cm.color = {1, 0.5, 0.25, 0};
  const std::vector<Case> cases = {
      {position, number(0, 0, 0), number(100, 50, 10), number(50, 25, 5)},
      {path, pa, pb, pm},
      {color, ca, cb, cm},
  };
  for (const Case& c : cases) {
    // Each case keys a different stream, so k0 and k1 are always 0 and 1 here.
    const int k0 = insertKey(p, c.prop, Time{0, 30});
    const int k1 = insertKey(p, c.prop, Time{30, 30});
    ASSERT_TRUE(setKeyValue(p, c.prop, k0, c.a));
    ASSERT_TRUE(setKeyValue(p, c.prop, k1, c.b));
    EXPECT_EQ(*valueAt(p, c.prop, Time{15, 30}), c.mid);
    EXPECT_EQ(*valueAt(p, c.prop, Time{-5, 30}), c.a) << "before the first key";
    EXPECT_EQ(*valueAt(p, c.prop, Time{90, 30}), c.b) << "after the last key";
    // The Hold argument governs the span after k0, so at 15/30 the value stays at k0's until k1.
    ASSERT_TRUE(setKeyInterp(p, c.prop, k0, Interp::Linear, Interp::Hold));
    EXPECT_EQ(*valueAt(p, c.prop, Time{15, 30}), c.a) << "a hold key keeps its value";
  }
  // Paths of different vertex counts hold the earlier key.
  Value three = pa;
  three.path.vertices.push_back({5, 5});
  ASSERT_TRUE(setKeyInterp(p, path, 0, Interp::Linear, Interp::Linear));
  ASSERT_TRUE(setKeyValue(p, path, 1, three));
  EXPECT_EQ(*valueAt(p, path, Time{15, 30}), pa);
}

// The offset of 30/30 (1 s) is subtracted from composition time. Composition 45/30 is layer 15/30,
// halfway between 0 and 100, so 50. Composition 1 s is layer 0, returned in scale 30. Layer 1/2 s
// is composition 1.5 s, or 45/30.
TEST_F(HostModel, CompositionTimeGoesThroughTheLayerOffset) {
  const Id l = addShapeLayer(p, comp);
  findLayer(p, l)->offset = Time{30, 30};
  const Id opacity = layerStream(l, "ADBE Opacity");
  insertKey(p, opacity, Time{0, 30});
  insertKey(p, opacity, Time{30, 30});
  setKeyValue(p, opacity, 0, number(0));
  setKeyValue(p, opacity, 1, number(100));
  EXPECT_EQ(valueAtCompTime(p, opacity, Time{45, 30})->num[0], 50);
  EXPECT_EQ(toLayerTime(p, l, Time{1, 1}), (Time{0, 30}));
  EXPECT_EQ(toCompTime(p, l, Time{1, 2}), (Time{45, 30}));
}

// Separating splits (10, 20, 30) into followers, one per component. The leader then reads its
// value from them: follower x is keyed 10 then 110, so at 15/30 it gives 60, and y and z add their
// static 20 and 30. Joining the followers back moves x's two keys onto the leader and leaves x
// with none.
TEST_F(HostModel, SeparatedPositionLivesInItsFollowers) {
  const Id l = addShapeLayer(p, comp);
  const Id pos = layerStream(l, "ADBE Position");
  setValue(p, pos, number(10, 20, 30));
  ASSERT_TRUE(setDimensionsSeparated(p, pos, true));
  EXPECT_EQ(valueAt(p, follower(p, pos, 1), Time{})->num[0], 20);
  EXPECT_EQ(insertKey(p, pos, Time{}), -1) << "a separated leader takes no keys";
  const Id x = follower(p, pos, 0);
  insertKey(p, x, Time{0, 30});
  insertKey(p, x, Time{30, 30});
  setKeyValue(p, x, 1, number(110));
  EXPECT_EQ(*valueAt(p, pos, Time{15, 30}), number(60, 20, 30));
  ASSERT_TRUE(setDimensionsSeparated(p, pos, false));
  EXPECT_EQ(keyCount(p, pos), 2);
  EXPECT_EQ(*valueAt(p, pos, Time{30, 30}), number(110, 20, 30));
  EXPECT_EQ(keyCount(p, x), 0);
}

// Disabling an expression keeps its text; setting the empty expression removes it and disables it,
// after which enabling is refused because there is nothing to enable.
TEST_F(HostModel, EmptyExpressionRemovesIt) {
  const Id l = addShapeLayer(p, comp);
  const Id opacity = layerStream(l, "ADBE Opacity");
  ASSERT_TRUE(setExpression(p, opacity, u"value / 2"));
  EXPECT_TRUE(findProp(p, opacity)->expressionEnabled);
  ASSERT_TRUE(setExpressionEnabled(p, opacity, false));
  EXPECT_EQ(findProp(p, opacity)->expression, u"value / 2");
  ASSERT_TRUE(setExpression(p, opacity, u""));
  EXPECT_FALSE(findProp(p, opacity)->expressionEnabled);
  EXPECT_FALSE(setExpressionEnabled(p, opacity, true));
  EXPECT_FALSE(setExpression(p, transform(l), u"1")) << "groups hold no expression";
}

// The layers go in at index 0, so the order is other 0, l 1, parent 2. The duplicate goes in
// directly below its source at index 2, pushing the null to 3. Every edited part of the source
// (hidden group, key, expression, renamed slider, separated position, flags, label, transfer mode,
// offset and parent) must reappear in the copy's id-free dump.
TEST_F(HostModel, DuplicateLayerCopiesEverythingBelowItsSource) {
  const Id parent = addNullLayer(p, comp);
  const Id l = addShapeLayer(p, comp, u"Stroke");
  const Id other = addShapeLayer(p, comp);
  const Id g = addProperty(p, contents(l), "ADBE Vector Group");
  const Id path = pathStreamOf(p, addPathGroup(childAt(p, g, 1), {{0, 0}, {10, 0}, {0, 10}}));
  setEyeball(p, g, false);
  insertKey(p, path, Time{5, 30});
  setExpression(p, path, u"value");
  const Id slider = addProperty(p, childByMatchName(p, findLayer(p, l)->root, "ADBE Effect Parade"),
                                "ADBE Slider Control");
  renameProperty(p, slider, u"SV_Value");
  setDimensionsSeparated(p, layerStream(l, "ADBE Position"), true);
  Layer& src = *findLayer(p, l);
  src.flags |= LayerFlag::ThreeD | LayerFlag::Collapse;
  src.label = 5;
  src.transferMode.mode = 3;
  src.offset = Time{7, 30};
  ASSERT_TRUE(setLayerParent(p, l, parent));
  ASSERT_EQ(layerIndex(p, l), 1);

  const Id copy = duplicateLayer(p, l);
  ASSERT_NE(copy, kNoId);
  EXPECT_EQ(layerIndex(p, l), 1);
  EXPECT_EQ(layerIndex(p, copy), 2);
  EXPECT_EQ(layerIndex(p, other), 0);
  EXPECT_EQ(layerDump(copy), layerDump(l));
  // The copy is independent: its own ids, its own followers.
  const Id copyPath = propFromIndexPath(p, comp, {2, 1, 0, 1, 0, 1});
  ASSERT_NE(copyPath, kNoId);
  EXPECT_NE(copyPath, path);
  EXPECT_EQ(findProp(p, copyPath)->layer, copy);
  const Id copyPos = layerStream(copy, "ADBE Position");
  // The copy's follower points back to the copy's own position, not to the source's.
  EXPECT_EQ(findProp(p, follower(p, copyPos, 0))->leader, copyPos);
  // Clearing the copy's expression must leave the source's expression untouched.
  setExpression(p, copyPath, u"");
  EXPECT_EQ(findProp(p, path)->expression, u"value");
}

// Deleting the null clears its child's parent and drops its selection entry while keeping the
// other entry. The null's source item is removed with it, since no other layer uses that source.
TEST_F(HostModel, DeletingALayerUnparentsAndUnselects) {
  const Id n = addNullLayer(p, comp);
  const Id l = addShapeLayer(p, comp);
  setLayerParent(p, l, n);
  const Id nullSource = findLayer(p, n)->source;
  ASSERT_NE(findItem(p, nullSource), nullptr);
  ASSERT_TRUE(setSelection(p, comp, {SelectionEntry{n, kNoId, {}}, SelectionEntry{l, kNoId, {}}}));
  ASSERT_TRUE(deleteLayer(p, n));
  EXPECT_EQ(findLayer(p, l)->parent, kNoId);
  ASSERT_EQ(findComp(p, comp)->selection.size(), 1u);
  EXPECT_EQ(findComp(p, comp)->selection[0].layer, l);
  EXPECT_EQ(findItem(p, nullSource), nullptr) << "a null's hidden source goes with its last layer";
  EXPECT_FALSE(setLayerParent(p, l, l)) << "no layer parents itself";
}

// Contents accept only shape items, and a vector group's three children are fixed. Moving c to 0
// gives {c, a, b}; index 3 is out of range for three children. The duplicate goes in right after
// a, at 2. Depth counts levels below the layer root: contents 1, group 2, its transform 3,
// position 4. Index paths start with the layer index, e.g. {0, 1, 2, 2}.
TEST_F(HostModel, PropertyEditsRespectTheGroupKinds) {
  const Id l = addShapeLayer(p, comp);
  const Id root = contents(l);
  const Id a = addProperty(p, root, "ADBE Vector Group");
  const Id b = addProperty(p, root, "ADBE Vector Graphic - Fill");
  const Id c = addProperty(p, root, "ADBE Vector Filter - Trim");
  EXPECT_EQ(addProperty(p, root, "ADBE Slider Control"), kNoId) << "an effect is no shape item";
  EXPECT_EQ(addProperty(p, root, "ADBE Unknown"), kNoId);
  EXPECT_EQ(addProperty(p, a, "ADBE Vector Group"), kNoId) << "a named group's children are fixed";
  EXPECT_FALSE(deleteProperty(p, childAt(p, a, 1)));
  EXPECT_FALSE(renameProperty(p, transform(l), u"T"));
  ASSERT_TRUE(reorderProperty(p, c, 0));
  EXPECT_EQ(findProp(p, root)->children, (std::vector<Id>{c, a, b}));
  EXPECT_FALSE(reorderProperty(p, c, 3));
  const Id dup = duplicateProperty(p, a);
  EXPECT_EQ(propIndex(p, dup), 2);
  EXPECT_EQ(findProp(p, dup)->name, findProp(p, a)->name);
  EXPECT_EQ(propDepth(p, childAt(p, childAt(p, dup, 2), 1)), 4);
  EXPECT_EQ(indexPath(p, childAt(p, dup, 2)), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(propFromIndexPath(p, comp, {0, 1, 2, 2}), childAt(p, dup, 2));
  // Copying a group into its own contents would put it inside itself, so it is refused.
  EXPECT_EQ(copyPropertyInto(p, a, childAt(p, a, 1), 0), kNoId) << "not into itself";
  // An index of -1 appends the copy after the target's last child.
  const Id nested = copyPropertyInto(p, b, childAt(p, a, 1), -1);
  EXPECT_EQ(findProp(p, nested)->parent, childAt(p, a, 1));
  // Deleting a takes with it the copy nested inside it; dup and b keep their order.
  ASSERT_TRUE(deleteProperty(p, a));
  EXPECT_EQ(findProp(p, nested), nullptr);
  EXPECT_EQ(findProp(p, root)->children, (std::vector<Id>{c, dup, b}));
}

// Child stream values and expressions are copied, but the target keeps its own name and hidden
// state. A fill is a different kind from a stroke, so the copy is refused.
TEST_F(HostModel, CopyingValuesKeepsTheTargetsNameAndEyeball) {
  const Id l = addShapeLayer(p, comp);
  const Id from = addProperty(p, contents(l), "ADBE Vector Graphic - Stroke");
  const Id to = addProperty(p, contents(l), "ADBE Vector Graphic - Stroke");
  const Id width = childByMatchName(p, from, "ADBE Vector Stroke Width");
  setValue(p, width, number(9));
  setExpression(p, width, u"value");
  renameProperty(p, to, u"Mine");
  setEyeball(p, to, false);
  ASSERT_TRUE(copyPropertyValues(p, from, to));
  const Id copied = childByMatchName(p, to, "ADBE Vector Stroke Width");
  EXPECT_EQ(valueAt(p, copied, Time{})->num[0], 9);
  EXPECT_EQ(findProp(p, copied)->expression, u"value");
  EXPECT_EQ(findProp(p, to)->name, u"Mine");
  EXPECT_FALSE(findProp(p, to)->eyeball);
  EXPECT_FALSE(copyPropertyValues(p, from, addProperty(p, contents(l), "ADBE Vector Graphic - Fill")));
}

// The walk is depth-first from the root folder, each folder followed by its contents, so inner
// comes between folder and solid. The null's hidden source item never appears. With one item
// selected, that item is active; with two selected, none is, unless an active viewer supplies its
// item. Deleting a folder removes what it holds.
TEST_F(HostModel, ItemWalkAndActiveItem) {
  const Id folder = addFolder(p, p.rootFolder, u"F");
  const Id inner = addComposition(p, folder, u"Inner", 10, 10, Time{1, 25}, Time{25, 25});
  const Id solid = addSolidItem(p, p.rootFolder, u"S", 10, 10, Color{});
  addNullLayer(p, comp);  // its source stays out of the walk
  EXPECT_EQ(itemWalk(p), (std::vector<Id>{p.rootFolder, comp, folder, inner, solid}));
  EXPECT_EQ(activeItem(p), kNoId);
  setItemSelected(p, inner, true);
  EXPECT_EQ(activeItem(p), inner);
  setItemSelected(p, solid, true);
  EXPECT_EQ(activeItem(p), kNoId) << "two items selected";
  p.viewerItem = comp;
  p.viewerActive = true;
  EXPECT_EQ(activeItem(p), comp);
  setItemSelected(p, solid, false);
  setItemSelected(p, inner, false);
  p.viewerActive = false;
  EXPECT_EQ(activeItem(p), kNoId) << "an inactive viewer does not count";
  ASSERT_TRUE(deleteItem(p, folder));
  EXPECT_EQ(findItem(p, inner), nullptr);
}

// Each case replaces the whole selection. A selected property counts as its layer, so the layer a
// together with a's opacity is still one layer, while two distinct layers give none.
TEST_F(HostModel, ActiveLayerNeedsExactlyOneSelectedLayer) {
  p.viewerItem = comp;
  p.viewerActive = true;
  const Id a = addShapeLayer(p, comp);
  const Id b = addShapeLayer(p, comp);
  const Id opacity = layerStream(a, "ADBE Opacity");
  struct Case {
    std::vector<SelectionEntry> sel;
    Id active;
  };
  const std::vector<Case> cases = {
      {{}, kNoId},
      {{{a, kNoId, {}}}, a},
      {{{kNoId, opacity, {}}}, a},
      {{{a, kNoId, {}}, {kNoId, opacity, {}}}, a},
      {{{a, kNoId, {}}, {b, kNoId, {}}}, kNoId},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(setSelection(p, comp, c.sel));
    EXPECT_EQ(activeLayer(p), c.active);
  }
  // The order the selection was set in is kept, vertices with their path.
  const Id pathGroup = addPathGroup(contents(b), {{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(setSelection(p, comp, {{kNoId, pathGroup, {2, 0}}, {a, kNoId, {}}}));
  EXPECT_EQ(findComp(p, comp)->selection[0].vertices, (std::set<int>{0, 2}));
  EXPECT_EQ(findComp(p, comp)->selection[1].layer, a);
}

// A text layer with no name takes its text as its name. Styles are kept per UTF-16 unit: "Hi" plus
// the emoji, which is a surrogate pair, makes 4 units, and the added units take the existing
// style.
TEST_F(HostModel, TextDocumentsKeepAStylePerUnit) {
  CharStyle big{"DejaVu Sans", 120, Color{1, 0, 0, 1}};
  const Id t = addTextLayer(p, comp, makeText(u"Hi", big));
  EXPECT_EQ(layerName(p, t), u"Hi") << "an unnamed text layer shows its text";
  // Root child 1 of a text layer is its text properties; child 0 of that is the text document
  // stream.
  const Id doc = childAt(p, childAt(p, findLayer(p, t)->root, 1), 0);
  Value v = *valueAt(p, doc, Time{});
  v.text.text = u"Hi\U0001F600";
  ASSERT_TRUE(setValue(p, doc, v));
  const Value after = *valueAt(p, doc, Time{});
  ASSERT_EQ(after.text.styles.size(), 4u);
  EXPECT_EQ(after.text.styles[3], big);
}

}  // namespace

// The scales 4000000000000000000 and 3999999999999999999 are consecutive and so share no factor;
// their common scale would be their product, which overflows int64. The sum is therefore rounded
// into the first scale. In small cases the common scale is exact: 1/30 + 1/25 is 5/150 + 6/150 =
// 11/150, and 1/3 = 10/30 compares below 11/30.
TEST(HostModelTime, SumsOfFarApartScalesStayDefined) {
  const Time big{INT64_MAX / 2, 4000000000000000000LL};
  const Time odd{1, 3999999999999999999LL};
  const Time sum = big + odd;  // no common scale fits: rounded into the first one
  EXPECT_EQ(sum.scale, big.scale);
  EXPECT_NEAR(seconds(sum), seconds(big), 1e-9);
  EXPECT_EQ((Time{1, 30} + Time{1, 25}), (Time{11, 150}));
  EXPECT_TRUE((Time{1, 3}) < (Time{11, 30}));
}

// Known flags go through by name and an unnamed bit such as 1 << 30 as a numbered entry. Each
// malformed entry throws: a missing number, a bit past 31, a non-digit, a number too large to
// parse, or a name in the wrong case.
TEST(HostModelFlags, NamesAndNumberedBitsRoundTrip) {
  const std::uint32_t flags = LayerFlag::VideoActive | LayerFlag::ThreeD | LayerFlag::Null | (1u << 30);
  EXPECT_EQ(layerFlagsFromJson(layerFlagsToJson(flags)), flags);
  for (const char* bad : {"bit:", "bit:32", "bit:123", "bit:x", "bit:99999999999", "videoactive"}) {
    EXPECT_THROW(layerFlagsFromJson(Json::array({bad})), std::runtime_error) << bad;
  }
}

// Undo restores the project exactly, but an id it took away is never given
// to a later object, so a stale handle stays dead.
TEST_F(HostModel, UndoRestoresTheDumpAndNeverReusesIds) {
  const Id kept = addShapeLayer(p, comp);
  const std::string before = dumpProject(p);
  UndoHistory history;
  // The group is started and the change recorded before any edit, so the undo below returns the
  // project to the dump taken just above.
  history.startGroup("Make", p);
  history.recordChange("AEGP_CreateVectorLayerInComp", p);
  const Id made = addShapeLayer(p, comp);
  const Id group = addProperty(p, contents(made), "ADBE Vector Group");
  setExpression(p, layerStream(kept, "ADBE Opacity"), u"50");
  deleteLayer(p, kept);
  ASSERT_TRUE(history.endGroup());
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dumpProject(p), before);
  EXPECT_NE(findLayer(p, kept), nullptr);
  EXPECT_EQ(findLayer(p, made), nullptr);
  const Id later = addShapeLayer(p, comp);
  const Id laterGroup = addProperty(p, contents(later), "ADBE Vector Group");
  // The id counter is not rolled back by undo, so new ids come after every id handed out inside
  // the undone group.
  EXPECT_GT(later, group);
  EXPECT_EQ(findLayer(p, made), nullptr);
  EXPECT_EQ(findProp(p, group), nullptr);
  EXPECT_NE(laterGroup, group);
}

// A new shape item is numbered after the items of its kind in the group,
// whatever adds, copies, deletions and undos came before.
TEST_F(HostModel, NewItemsAreNumberedAfterTheirKind) {
  const Id l = addShapeLayer(p, comp);
  const Id root = contents(l);
  // Each call adds a vector group to the contents and returns its generated name.
  auto add = [&] { return findProp(p, addProperty(p, root, "ADBE Vector Group"))->name; };
  EXPECT_EQ(add(), u"Group 1");
  addProperty(p, root, "ADBE Vector Graphic - Fill");
  const Id second = addProperty(p, root, "ADBE Vector Group");
  EXPECT_EQ(findProp(p, second)->name, u"Group 2");
  ASSERT_NE(duplicateProperty(p, second), kNoId);
  // A new item's number is one more than the count of its kind in the parent. Group 1, Group 2 and
  // the duplicate (named Group 2) make three groups, so this one is Group 4; the fill does not
  // count.
  EXPECT_EQ(add(), u"Group 4");
  ASSERT_TRUE(deleteProperty(p, second));
  // Deleting Group 2 leaves three groups again, so the number 4 repeats: names are not kept
  // unique.
  EXPECT_EQ(add(), u"Group 4");
  UndoHistory history;
  history.startGroup("Add", p);
  history.recordChange("AEGP_AddStream", p);
  EXPECT_EQ(add(), u"Group 5");
  ASSERT_TRUE(history.endGroup());
  ASSERT_TRUE(history.undo(p));
  // Undo took the group count back to four, so the next name is Group 5 once more.
  EXPECT_EQ(add(), u"Group 5");
  // A copied group counts its own children by kind too.
  const Id inner = childByMatchName(p, childAt(p, root, 0), "ADBE Vectors Group");
  ASSERT_NE(inner, kNoId);
  addProperty(p, inner, "ADBE Vector Group");
  const Id copy = copyPropertyInto(p, childAt(p, root, 0), root, -1);
  // The copy's inner contents already hold the one copied group, so a group added there is Group
  // 2.
  EXPECT_EQ(findProp(p, addProperty(p, childByMatchName(p, copy, "ADBE Vectors Group"), "ADBE Vector Group"))->name,
            u"Group 2");
}

// Adding an item costs the same whatever the group already holds (a layer
// of thousands of glyph outlines loads as fast per glyph as a short word).
TEST_F(HostModel, AddingToALargeGroupCostsNoMore) {
  const Id root = contents(addShapeLayer(p, comp));
  const Id empty = contents(addShapeLayer(p, comp));
  // The group is filled to 6,000 items before any timing starts.
  for (int i = 0; i < 6000; ++i) addProperty(p, root, "ADBE Vector Graphic - Fill");
  auto timeAdds = [&](Id group) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) addProperty(p, group, "ADBE Vector Graphic - Fill");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The empty group is timed first; the allowance is three times its time plus 20 ms for timer
  // noise.
  const double small = timeAdds(empty), large = timeAdds(root);
  EXPECT_LT(large, 3 * small + 0.02) << "1,000 adds: " << small << " s to an empty group, " << large
                                     << " s to one of 6,000 items";
  // Root now holds 6,000 + 1,000 fills; the last, at index 6999, is numbered 6999 + 1 = 7000.
  EXPECT_EQ(findProp(p, childAt(p, root, 6999))->name, u"Fill 7000");
}
