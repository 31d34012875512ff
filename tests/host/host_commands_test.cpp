// The host's own editing commands, run the way the plug-in runs them: through
// the Command Suite, on a project loaded from a scene, compared by dump.
#include <gtest/gtest.h>

#include <string>

#include "host/Driver.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/scene/ProjectLoader.h"
#include "support/HostTest.h"
#include "suites/Command.h"
#include "suites/Utility.h"

using namespace host;

namespace {

// A composition (selected, so it is the active one) with a glyph layer "Ob"
// on top of a plain shape layer holding a stroked group.
const char* kGlyphScene = R"({
  "items": [{
    "kind": "composition", "name": "Main", "selected": true, "frameRate": 30, "currentTime": [10, 30],
    "layers": [
      {"kind": "shape", "name": "Glyphs", "glyphsOf": {"text": "Ob", "size": 100}},
      {"kind": "shape", "name": "Plain", "contents": [
        {"matchName": "ADBE Vector Group", "name": "G", "contents": [
          {"matchName": "ADBE Vector Shape - Group", "name": "Tri",
           "path": {"vertices": [[0, 0], [10, 0], [0, 10]]}},
          {"matchName": "ADBE Vector Graphic - Stroke", "name": "Mine", "eyeball": false,
           "ADBE Vector Stroke Width": 9}
        ]}
      ]}
    ]
  }]
})";

// Every helper reads the project held in the host state h(), so after load() each lookup resolves
// against the freshly parsed scene, and comp() follows whichever composition that scene marks as
// selected.
class HostCommands : public HostTest {
 protected:
  // Replaces the host's project wholesale, so ids looked up before the call refer to the old
  // project.
  void load(const std::string& scene) { h().project = projectFromText(scene); }
  Project& p() { return h().project; }
  Id comp() { return activeItem(p()); }
  Composition& compRef() { return *findComp(p(), comp()); }
  Id layer(int index) { return layerAt(p(), comp(), index); }
  // Index paths start at the layer index, e.g. kOuterO {0, 1, 0, 1, 0} is layer 0, its child 1,
  // that child's group 0, the group's child 1, then path 0.
  Id prop(const std::vector<int>& path) { return propFromIndexPath(p(), comp(), path); }
  std::string dump() { return dumpProject(p()); }
  std::vector<std::string> history() { return h().undo.names(); }

  // Goes through the Command Suite taken from the suite table, the same entry point the plug-in
  // uses, and returns its error code untouched so tests can compare it with A_Err_NONE or an
  // injected code.
  A_Err run(AEGP_Command command) { return suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(command); }
  // An ASSERT inside this helper returns only from the helper, so a refused selection records a
  // fatal failure but the calling test keeps running.
  void select(std::vector<SelectionEntry> entries) { ASSERT_TRUE(setSelection(p(), comp(), entries)); }
  // SelectionEntry is built as {layer, property, vertices}: vertices() picks vertex indices of a
  // path, property() a property with no vertices, layerEntry() a whole layer.
  static SelectionEntry vertices(Id path, std::set<int> v) { return SelectionEntry{kNoId, path, std::move(v)}; }
  static SelectionEntry property(Id id) { return SelectionEntry{kNoId, id, {}}; }
  static SelectionEntry layerEntry(Id id) { return SelectionEntry{id, kNoId, {}}; }

  // Reads only the static value's vertices of the path stream under a path group; keys are not
  // looked at.
  std::vector<Vertex> pathOf(Id pathGroup) { return p().props.at(pathStreamOf(p(), pathGroup)).value.path.vertices; }
  // Gives a path two keys, the second with the path moved right by 5.
  void keyPath(Id pathGroup) {
    const Id s = pathStreamOf(p(), pathGroup);
    ASSERT_GE(insertKey(p(), s, Time{0, 30}), 0);
    ASSERT_GE(insertKey(p(), s, Time{30, 30}), 0);
    // Key 1 is copied, every vertex moved by x + 5 and written back, so the two keys differ and a
    // test can tell whether each key was edited on its own.
    Value moved = p().props.at(s).keys.at(1).value;
    for (Vertex& v : moved.path.vertices) v.x += 5;
    ASSERT_TRUE(setKeyValue(p(), s, 1, moved));
  }
};

// Keeps the entries whose index is not in gone, in their old order; five vertices with gone {0, 3,
// 4} leave entries 1 and 2, and indices past the end are ignored.
std::vector<Vertex> without(const std::vector<Vertex>& v, const std::set<int>& gone) {
  std::vector<Vertex> out;
  for (size_t i = 0; i < v.size(); ++i)
    if (!gone.count(static_cast<int>(i))) out.push_back(v.at(i));
  return out;
}

// Index paths in the glyph layer: [layer, contents, group, contents, path].
const std::vector<int> kOuterO{0, 1, 0, 1, 0}, kHoleO{0, 1, 0, 1, 1}, kOuterB{0, 1, 1, 1, 0};

TEST_F(HostCommands, ClearDeletesSelectedVerticesFromValueAndEveryKey) {
  load(kGlyphScene);
  const Id outer = prop(kOuterO), hole = prop(kHoleO), b = prop(kOuterB);
  keyPath(outer);
  const Id s = pathStreamOf(p(), outer);
  // A full copy of the stream, value and keys, taken before Clear, since the reference into props
  // is read again after the edit.
  const Property before = p().props.at(s);
  const auto holeBefore = pathOf(hole), bBefore = pathOf(b);
  // Vertices on the O's outline and its hole; b selected without vertices.
  select({vertices(outer, {0, 3, 4}), vertices(hole, {1}), property(b)});
  // Taken after selecting, so Undo must also bring back the selection for the dumps to match.
  const std::string dumpBefore = dump();

  ASSERT_EQ(run(SV_HOST_CMD_CLEAR), A_Err_NONE);
  const Property& after = p().props.at(s);
  EXPECT_EQ(after.value.path.vertices, without(before.value.path.vertices, {0, 3, 4}));
  ASSERT_EQ(after.keys.size(), 2u);
  for (size_t k = 0; k < 2; ++k)
    EXPECT_EQ(after.keys.at(k).value.path.vertices, without(before.keys.at(k).value.path.vertices, {0, 3, 4}));
  EXPECT_EQ(pathOf(hole), without(holeBefore, {1}));
  EXPECT_EQ(pathOf(b), bBefore) << "a path without selected vertices keeps them all while others lose some";
  // With vertices selected, Clear removes vertices only and does not fall back to deleting the
  // selected property b.
  ASSERT_NE(findProp(p(), b), nullptr);
  EXPECT_EQ(history(), std::vector<std::string>{"Clear"});

  // One Undo through the same suite must restore the dump exactly, the selection included.
  ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE);
  EXPECT_EQ(dump(), dumpBefore);
  EXPECT_EQ(compRef().selection.at(0).vertices, (std::set<int>{0, 3, 4})) << "Undo brings the vertex selection back";
}

TEST_F(HostCommands, ClearWithoutVerticesDeletesPropertiesElseLayers) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> properties;  // index paths
    std::vector<int> layers;
    int layersAfter;
    std::vector<std::vector<int>> gone;  // index paths that must not resolve to the same id afterwards
    bool changes;
  };
  // The transform case and the empty case must leave dump and history alone; the group-and-path
  // case checks only the group, since the path goes with it.
  const Case cases[] = {
      {"a path group", {kOuterB}, {}, 2, {kOuterB}, true},
      {"a group and a path inside it", {{0, 1, 0}, kOuterO}, {}, 2, {{0, 1, 0}}, true},
      {"a transform property cannot go", {{0, 4, 1}}, {}, 2, {}, false},
      {"layers", {}, {0, 1}, 0, {}, true},
      {"nothing", {}, {}, 2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from resetHost and a fresh load, so an earlier case's "Clear" cannot appear
    // in this case's history.
    resetHost();
    load(kGlyphScene);
    std::vector<SelectionEntry> sel;
    std::vector<Id> goneIds;
    for (const auto& path : c.properties) sel.push_back(property(prop(path)));
    // Gone ids are resolved before Clear, because afterwards the same index path may lead to
    // another property.
    for (const auto& path : c.gone) goneIds.push_back(prop(path));
    for (int l : c.layers) sel.push_back(layerEntry(layer(l)));
    select(sel);
    const std::string before = dump();

    ASSERT_EQ(run(SV_HOST_CMD_CLEAR), A_Err_NONE);
    EXPECT_EQ(compRef().layers.size(), static_cast<size_t>(c.layersAfter));
    for (Id id : goneIds) EXPECT_EQ(findProp(p(), id), nullptr);
    // A command that changes nothing must add no history entry, not even an empty "Clear".
    if (!c.changes) {
      EXPECT_EQ(dump(), before);
      EXPECT_TRUE(history().empty());
      continue;
    }
    EXPECT_EQ(history(), std::vector<std::string>{"Clear"});
    ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE);
    EXPECT_EQ(dump(), before);
  }
}

TEST_F(HostCommands, ClearAndUndoInsideAGroupLeaveTheProjectAsItWas) {
  // The shape of the plug-in's vertex probe: key the path, move the layer,
  // Clear, read, close the group, Undo.
  load(kGlyphScene);
  const Id outer = prop(kOuterO);
  // An expression is set and enabled here so the final dump also checks that its text and enabled
  // flag come back after Undo.
  p().props.at(pathStreamOf(p(), outer)).expression = u"content(\"O\").path";
  p().props.at(pathStreamOf(p(), outer)).expressionEnabled = true;
  select({vertices(outer, {2})});
  const std::string before = dump();
  const size_t n = pathOf(outer).size();
  auto util = suites().Get<AEGP_UtilitySuite13>();

  // The order copies the plug-in probe: open a group, mark a change, drop the expression, key the
  // path at the layer time of the comp's current time, Clear, read, close, Undo.
  ASSERT_EQ(util->AEGP_StartUndoGroup("GetSelIdxsPre"), A_Err_NONE);
  ASSERT_EQ(markChange("test edit"), A_Err_NONE);
  ASSERT_TRUE(setExpression(p(), pathStreamOf(p(), outer), u""));
  ASSERT_GE(insertKey(p(), pathStreamOf(p(), outer), toLayerTime(p(), layer(0), compRef().currentTime)), 0);
  ASSERT_EQ(run(SV_HOST_CMD_CLEAR), A_Err_NONE);
  // The inserted key is the only one, and it has lost exactly the one selected vertex, 2.
  EXPECT_EQ(p().props.at(pathStreamOf(p(), outer)).keys.at(0).value.path.vertices.size(), n - 1);
  ASSERT_EQ(util->AEGP_EndUndoGroup(), A_Err_NONE);
  // One Undo both restores the dump and empties the history, so the Clear run inside the open
  // group joined it instead of standing as its own entry.
  ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE);

  EXPECT_EQ(dump(), before);
  EXPECT_TRUE(history().empty());
  // No undo group may be left open once the group is closed and undone.
  EXPECT_TRUE(h().undo.open.empty());
}

TEST_F(HostCommands, ARefusedChangeLeavesNoTrace) {
  load(kGlyphScene);
  select({vertices(prop(kOuterO), {0}), property(prop(kOuterB))});
  const std::string before = dump();
  // failChange(1, 1234) makes the first change mark fail with 1234; Clear must return that code
  // and leave dump and history as they were, though both vertices and a property were selected.
  failChange(1, 1234);
  EXPECT_EQ(run(SV_HOST_CMD_CLEAR), 1234);
  EXPECT_EQ(dump(), before);
  EXPECT_TRUE(history().empty());
}

TEST_F(HostCommands, PasteGroupIntoContentsCopiesTheSubtree) {
  load(kGlyphScene);
  const Id o = prop({0, 1, 0});
  const Id path = pathStreamOf(p(), prop(kOuterO));
  keyPath(prop(kOuterO));
  ASSERT_TRUE(setExpression(p(), path, u"value"));
  ASSERT_TRUE(setExpressionEnabled(p(), path, false));
  ASSERT_TRUE(setEyeball(p(), prop(kHoleO), false));
  select({property(o)});
  ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
  EXPECT_TRUE(history().empty()) << "Copy changes nothing";
  // It keeps the group and what lies below it, not the whole project.
  std::size_t below = 0;
  // Depth-first walk from o; below grows once per visited node, so it ends as the size of the
  // subtree, o included.
  for (std::vector<Id> todo{o}; !todo.empty(); ++below) {
    const Id at = todo.back();
    todo.pop_back();
    for (Id c : p().props.at(at).children) todo.push_back(c);
  }
  EXPECT_EQ(h().clipboard.source.props.size(), below);
  EXPECT_TRUE(h().clipboard.source.layers.empty());

  // Edits after the copy do not reach the clipboard.
  const Property original = p().props.at(path);
  ASSERT_TRUE(renameProperty(p(), o, u"changed"));
  const Id plainContents = prop({1, 1});
  select({property(plainContents)});
  ASSERT_EQ(run(SV_HOST_CMD_PASTE), A_Err_NONE);

  const Property& contents = p().props.at(plainContents);
  ASSERT_EQ(contents.children.size(), 2u);
  // The pasted group lands first in the target contents, ahead of the existing group G, so there
  // are now two children.
  const Id pasted = contents.children.at(0);
  EXPECT_EQ(p().props.at(pasted).name, u"O");
  EXPECT_EQ(compRef().selection.at(0).property, pasted);
  // {1, 1, 0, 1, 0} is layer 1, its contents, the pasted group at 0, the group's contents, the
  // first path.
  const Id pastedPath = pathStreamOf(p(), propFromIndexPath(p(), comp(), {1, 1, 0, 1, 0}));
  const Property& copy = p().props.at(pastedPath);
  EXPECT_EQ(copy.value, original.value);
  ASSERT_EQ(copy.keys.size(), original.keys.size());
  EXPECT_EQ(copy.keys.at(1).value, original.keys.at(1).value);
  EXPECT_EQ(copy.expression, u"value");
  EXPECT_FALSE(copy.expressionEnabled);
  EXPECT_FALSE(p().props.at(propFromIndexPath(p(), comp(), {1, 1, 0, 1, 1})).eyeball);
  // The copied stream's layer field is rewritten to the layer it was pasted into.
  EXPECT_EQ(copy.layer, layer(1));
  EXPECT_EQ(history(), std::vector<std::string>{"Paste"});
}

TEST_F(HostCommands, PasteStrokeOntoStrokeCopiesValuesKeepingNameAndEyeball) {
  load(kGlyphScene);
  const Id mine = prop({1, 1, 0, 1, 1});
  // The target stroke is added next to "Mine"; pasting onto a property of the same kind copies the
  // width 9 but keeps the target's own name and visible eyeball, not "Mine" with its eyeball off.
  const Id fresh = addProperty(p(), prop({1, 1, 0, 1}), "ADBE Vector Graphic - Stroke");
  ASSERT_NE(fresh, kNoId);
  select({property(mine)});
  ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
  select({property(fresh)});
  ASSERT_EQ(run(SV_HOST_CMD_PASTE), A_Err_NONE);
  const Id width = childByMatchName(p(), fresh, "ADBE Vector Stroke Width");
  EXPECT_EQ(p().props.at(width).value.num.at(0), 9);
  EXPECT_EQ(p().props.at(fresh).name, u"Stroke 2");
  EXPECT_TRUE(p().props.at(fresh).eyeball);
}

TEST_F(HostCommands, PasteLayersIntoAnotherCompositionAboveTheSelectedLayer) {
  // In Inner, Child and Orphan are both parented to layer 1 (Parent); offsets are given in
  // thirtieths of a second.
  load(R"({"items": [
    {"kind": "composition", "name": "Outer", "layers": [
      {"kind": "shape", "name": "Top"}, {"kind": "shape", "name": "Below"}]},
    {"kind": "composition", "name": "Inner", "selected": true, "frameRate": 30, "layers": [
      {"kind": "shape", "name": "Child", "parent": 1, "offset": [12, 30]},
      {"kind": "null", "name": "Parent", "offset": [3, 30]},
      {"kind": "shape", "name": "Orphan", "parent": 1}],
     "selection": [{"layer": 0}, {"layer": 1}, {"layer": 2}]}
  ]})");
  const Id inner = comp();
  Id outer = kNoId;
  // Outer is not the active composition, so it is found by scanning the items by kind and name.
  for (const auto& [id, item] : p().items)
    if (item.kind == ItemKind::Composition && item.name == u"Outer") outer = id;
  // Copies layers of Inner, then pastes into Outer with its layer 1 selected.
  auto copyPaste = [&](const std::vector<int>& copied) {
    std::vector<SelectionEntry> sel;
    for (int i : copied) sel.push_back(layerEntry(layerAt(p(), inner, i)));
    // The selected flags are flipped so that Copy acts on Inner and Paste acts on Outer.
    p().items.at(outer).selected = false;
    p().items.at(inner).selected = true;
    ASSERT_TRUE(setSelection(p(), inner, sel));
    ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
    p().items.at(inner).selected = false;
    p().items.at(outer).selected = true;
    ASSERT_TRUE(setSelection(p(), outer, {layerEntry(layerAt(p(), outer, 1))}));
    ASSERT_EQ(run(SV_HOST_CMD_PASTE), A_Err_NONE);
  };

  // Orphan's parent stays behind: the copy has none.
  copyPaste({2});
  // Pasted above the selected layer 1 ("Below"), the copy sits at index 1 between Top and Below.
  const std::vector<Id> ls = findComp(p(), outer)->layers;
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(layerName(p(), ls.at(1)), u"Orphan");
  EXPECT_EQ(p().layers.at(ls.at(1)).parent, kNoId);
  // Undo before the second round puts Outer back to its two layers.
  ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE);

  // Child and its parent copied together stay linked.
  copyPaste({0, 1});
  const std::vector<Id> ls2 = findComp(p(), outer)->layers;
  ASSERT_EQ(ls2.size(), 4u);
  std::vector<std::u16string> names;
  for (Id l : ls2) names.push_back(layerName(p(), l));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Top", u"Child", u"Parent", u"Below"}));
  const Layer& child = p().layers.at(ls2.at(1));
  // Both copied layers are pasted in their old order, the link between them is kept, and each
  // keeps its own offset.
  EXPECT_EQ(child.parent, ls2.at(2)) << "the parent copied along is the copy's parent";
  EXPECT_EQ(child.offset, (Time{12, 30}));
  EXPECT_EQ(p().layers.at(ls2.at(2)).offset, (Time{3, 30}));
  // After the paste the selection is the pasted layers, in stack order.
  const auto& sel = findComp(p(), outer)->selection;
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel.at(0).layer, ls2.at(1));
  EXPECT_EQ(sel.at(1).layer, ls2.at(2));
}

// Paste with an empty clipboard is a no-op, and a Copy with nothing selected leaves the clipboard
// empty here and, later, still holding Plain.
TEST_F(HostCommands, CopyOfNothingKeepsTheClipboardAndPasteOfNothingDoesNothing) {
  load(kGlyphScene);
  select({});
  ASSERT_EQ(run(SV_HOST_CMD_PASTE), A_Err_NONE);
  ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
  EXPECT_TRUE(h().clipboard.empty());
  select({layerEntry(layer(1))});
  ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
  select({});
  ASSERT_EQ(run(SV_HOST_CMD_COPY), A_Err_NONE);
  ASSERT_EQ(h().clipboard.layers.size(), 1u);
  EXPECT_EQ(h().clipboard.source.layers.size(), 1u) << "the copied layer alone";
  // With no layer selected the paste goes to the top, so the new Plain is layer 0 and the layer
  // count goes from 2 to 3.
  ASSERT_EQ(run(SV_HOST_CMD_PASTE), A_Err_NONE);
  EXPECT_EQ(compRef().layers.size(), 3u) << "pasted at the top without a selected layer";
  EXPECT_EQ(layerName(p(), layer(0)), u"Plain");
}

// ---- Create Shapes from Text

const char* kTextScene = R"({"items": [{
  "kind": "composition", "name": "Main", "selected": true, "frameRate": 30, "currentTime": [5, 30],
  "layers": [
    {"kind": "shape", "name": "Above"},
    {"kind": "text", "name": "Title", "text": "Ab c", "size": 80, "fill": [1, 0, 0.5, 1],
     "parent": 2, "threeD": true, "offset": [6, 30], "inPoint": [2, 30], "duration": [40, 30],
     "transform": {"ADBE Position": [100, 200, 5], "ADBE Rotate Z": 30,
                   "ADBE Scale": {"keys": [{"time": [0, 30], "value": [100, 100, 100]},
                                           {"time": [30, 30], "value": [50, 50, 100]}]}}},
    {"kind": "null", "name": "Boss"}
  ],
  "selection": [{"layer": 1}]
}]})";

// The command must insert "<name> Outlines" right above the text layer, give it the text's parent,
// timing, 3D flag and transform keys, turn the text layer's video off, select the new layer, and
// undo in one step.
TEST_F(HostCommands, ShapesFromTextBuildsOneGroupPerCharacter) {
  load(kTextScene);
  const Id text = layer(1);
  const std::string before = dump();
  ASSERT_EQ(run(SV_HOST_CMD_SHAPES_FROM_TEXT), A_Err_NONE);
  EXPECT_EQ(history(), std::vector<std::string>{"Create Shapes from Text"});

  ASSERT_EQ(compRef().layers.size(), 4u);
  const Id s = layer(1);
  EXPECT_EQ(layer(2), text) << "the outlines sit directly above the text";
  const Layer& shape = p().layers.at(s);
  EXPECT_EQ(shape.kind, LayerKind::Shape);
  EXPECT_EQ(shape.name, u"Title Outlines");
  // After the insertion Boss has moved from index 2 to index 3.
  EXPECT_EQ(shape.parent, layer(3));
  EXPECT_EQ(shape.offset, (Time{6, 30}));
  EXPECT_EQ(shape.inPoint, (Time{2, 30}));
  EXPECT_EQ(shape.duration, (Time{40, 30}));
  EXPECT_TRUE(shape.flags & LayerFlag::ThreeD);
  EXPECT_TRUE(shape.flags & LayerFlag::VideoActive);
  EXPECT_FALSE(p().layers.at(text).flags & LayerFlag::VideoActive);
  ASSERT_EQ(compRef().selection.size(), 1u);
  EXPECT_EQ(compRef().selection.at(0).layer, s);

  // The same transform, keys included.
  const Id tt = childByMatchName(p(), p().layers.at(text).root, "ADBE Transform Group");
  const Id st = childByMatchName(p(), shape.root, "ADBE Transform Group");
  for (const char* mn : {"ADBE Position", "ADBE Rotate Z", "ADBE Scale"}) {
    const Property& a = p().props.at(childByMatchName(p(), tt, mn));
    const Property& b = p().props.at(childByMatchName(p(), st, mn));
    EXPECT_EQ(a.value, b.value) << mn;
    EXPECT_EQ(a.keys.size(), b.keys.size()) << mn;
  }

  // Groups A, b, c (the blank makes none), each: outlines as laid out, then a fill.
  const auto layout = layoutGlyphs(u"Ab c", "", 80).chars;
  const Property& contents = p().props.at(childByMatchName(p(), shape.root, "ADBE Root Vectors Group"));
  ASSERT_EQ(contents.children.size(), 3u);
  const std::u16string names[] = {u"A", u"b", u"c"};
  const int charIndex[] = {0, 1, 3};
  for (int g = 0; g < 3; ++g) {
    const Property& group = p().props.at(contents.children.at(g));
    EXPECT_EQ(group.matchName, "ADBE Vector Group");
    EXPECT_EQ(group.name, names[g]);
    const Property& inner = p().props.at(childByMatchName(p(), group.id, "ADBE Vectors Group"));
    const auto& outlines = layout.at(charIndex[g]).outlines;
    // Each group holds one path per outline and then one fill, hence the + 1.
    ASSERT_EQ(inner.children.size(), outlines.size() + 1);
    for (size_t k = 0; k < outlines.size(); ++k) {
      const auto& v = pathOf(inner.children.at(k));
      ASSERT_EQ(v.size(), outlines.at(k).vertices.size());
      // The first vertex's x and inY are compared as they are, checking that the outlines are
      // copied in layer space and not moved.
      EXPECT_EQ(v.at(0).x, outlines.at(k).vertices.at(0).x);
      EXPECT_EQ(v.at(0).inY, outlines.at(k).vertices.at(0).inY);
      EXPECT_FALSE(p().props.at(pathStreamOf(p(), inner.children.at(k))).value.path.open);
    }
    const Property& fill = p().props.at(inner.children.back());
    EXPECT_EQ(fill.matchName, "ADBE Vector Graphic - Fill");
    // The fill takes the text layer's fill color [1, 0, 0.5, 1].
    EXPECT_EQ(p().props.at(childByMatchName(p(), fill.id, "ADBE Vector Fill Color")).value.color, (Color{1, 0, 0.5, 1}));
  }
  // Group transforms stay at rest: the outlines are in layer space already.
  const Id gt = childByMatchName(p(), contents.children.at(0), "ADBE Vector Transform Group");
  EXPECT_EQ(p().props.at(childByMatchName(p(), gt, "ADBE Vector Position")).value.num, (std::array<double, 3>{{0, 0, 0}}));

  ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE);
  EXPECT_EQ(dump(), before);
}

// Counting only path groups leaves out each group's fill; a no-break space still makes a group
// with no paths, while CR, LF, space and tab make none.
TEST_F(HostCommands, ShapesFromTextCharacters) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> groups;
    std::vector<size_t> paths;  // path groups per group
  };
  const Case cases[] = {
      {u"a\u00a0b", {u"a", u"\u00a0", u"b"}, {2, 0, 2}},  // a no-break space makes an empty group
      {u"x\U0001D400", {u"x", u"\U0001D400"}, {1, 2}},     // a surrogate pair is one character
      {u"i\r\n j\t", {u"i", u"j"}, {2, 2}},
      {u"   ", {}, {}},
  };
  for (const Case& c : cases) {
    resetHost();
    load(kTextScene);
    // The text document lies under the text layer's "ADBE Text Properties" group; replacing its
    // value sets the text for the case.
    const Id doc = childByMatchName(p(), childByMatchName(p(), p().layers.at(layer(1)).root, "ADBE Text Properties"),
                                    "ADBE Text Document");
    p().props.at(doc).value.text = makeText(c.text, CharStyle{});
    ASSERT_EQ(run(SV_HOST_CMD_SHAPES_FROM_TEXT), A_Err_NONE);
    // The new shape layer is at index 1, directly above the text layer.
    const Property& contents =
        p().props.at(childByMatchName(p(), p().layers.at(layer(1)).root, "ADBE Root Vectors Group"));
    ASSERT_EQ(contents.children.size(), c.groups.size());
    for (size_t g = 0; g < c.groups.size(); ++g) {
      const Property& group = p().props.at(contents.children.at(g));
      EXPECT_EQ(group.name, c.groups.at(g));
      const Property& inner = p().props.at(childByMatchName(p(), group.id, "ADBE Vectors Group"));
      size_t paths = 0;
      for (Id child : inner.children) paths += p().props.at(child).matchName == "ADBE Vector Shape - Group";
      EXPECT_EQ(paths, c.paths.at(g));
    }
  }
}

TEST_F(HostCommands, ShapesFromTextNeedsATextLayer) {
  load(kTextScene);
  select({layerEntry(layer(0))});
  const std::string before = dump();
  // With a non-text layer selected the command still succeeds, but it changes nothing and records
  // no history.
  ASSERT_EQ(run(SV_HOST_CMD_SHAPES_FROM_TEXT), A_Err_NONE);
  EXPECT_EQ(dump(), before);
  EXPECT_TRUE(history().empty());

  // An unknown font fails the command and changes nothing.
  select({layerEntry(layer(1))});
  const Id doc = childByMatchName(p(), childByMatchName(p(), p().layers.at(layer(1)).root, "ADBE Text Properties"),
                                  "ADBE Text Document");
  p().props.at(doc).value.text = makeText(u"A", CharStyle{"NoSuchFont", 50, Color{}});
  // Taken after the font edit, so the failing command must leave the project exactly as edited.
  const std::string withFont = dump();
  EXPECT_NE(run(SV_HOST_CMD_SHAPES_FROM_TEXT), A_Err_NONE);
  EXPECT_EQ(dump(), withFont);
}

}  // namespace
