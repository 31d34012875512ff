// Layer unify: runs of neighbouring selected layers with equal names join
// their first layer; nothing moves on screen and no path is lost.
#include "shp/fShpUnite.h"

#include <ctime>
#include <functional>
#include <set>

#include "host/text/Glyphs.h"
#include "shp/ShpFixture.h"
#include "support/PictureMarks.h"
#include "support/SeenAtTimes.h"

namespace {

using shptest::ShpFixture;

// Fixture for the unify command. It builds shape layers whose paths carry names that show where
// each came from, and it reads back the dialogs the host has recorded. It also wraps the common
// two-layer setup, so each case only says how the two layers are animated. Layers built by
// addLayer stack in the order they are made, first on top, because each new one is moved to the
// bottom.
struct UnifyTest : ShpFixture {
  // A shape layer at the bottom of the stack with one group "G" holding the
  // named triangles, and a fill after them.
  host::Id addLayer(const std::u16string& name, const std::vector<std::u16string>& paths, double x = 0,
                    bool open = false) {
    const host::Id l = host::addShapeLayer(project(), comp, name);
    // Moving the new layer to the last index puts it at the bottom. Successive addLayer calls
    // therefore stack from top to bottom in call order, and the tables below rely on that when
    // they map stack index i to the i-th name.
    host::reorderLayer(project(), l, static_cast<int>(layers().size()) - 1);
    const host::Id g = addGroup(contentsOf(l), u"G");
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // Each triangle starts 30 px to the right of the one before it, counted from x. With x at 40
      // and i at 1, the triangle starts at 70. The paths of one layer never share a place, so the
      // picture snapshots can tell them apart.
      const double ox = x + 30.0 * static_cast<double>(i);
      // `open` goes to shapeOf for every path, so a layer built with it true holds only open
      // paths; TransformedSourcesKeepTheirPlaceOnScreen counts on that.
      addPath(groupContents(g), shapeOf({{ox, 0, -3, 2, 3, -2}, {ox + 20, 5}, {ox + 5, 25}}, open), paths[i]);
    }
    // The fill is added after the loop, so it is the last item of G and paints every path above
    // it. The tests expect carried paths to land before it.
    host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Fill");
    return l;
  }
  // Collects every dialog text the host has recorded, in order. An empty result means the command
  // told the user nothing.
  static std::vector<std::string> dialogs() {
    std::vector<std::string> out;
    for (const host::Dialog& d : host::theHost().dialogs) out.push_back(d.text);
    return out;
  }
  // Two "l" layers of one name, the upper at (200, 300), the lower at
  // (400, 300), animated, both selected and unified at 0.5 s; nothing may
  // move at any time (the stand-in draws in 2D: `flat` false leaves out
  // that check for layers turned in depth). Gives upper and lower.
  std::pair<host::Id, host::Id> unifyTwoLs(const std::function<void(host::Id, host::Id)>& animate, bool flat = true) {
    // Takes the first outline of the first glyph returned for "l", so both layers draw one
    // identical shape and only their transforms and what `animate` does set them apart.
    const host::GlyphOutline l = host::glyphOutlines(u"l").at(0).outlines.at(0);
    const host::Id upper = addPiecesLayer(u"l", {{u"upper", glyphShape(l)}});
    const host::Id lower = addPiecesLayer(u"l", {{u"lower", glyphShape(l)}});
    // Both layers are moved to the top explicitly, upper at index 0 and lower at 1. The "(layer
    // N)" messages and the stack checks then do not depend on where addPiecesLayer places a new
    // layer.
    host::reorderLayer(project(), upper, 0);
    host::reorderLayer(project(), lower, 1);
    // Both anchors are zero and the positions differ by 200 px in x. A case that wants the two at
    // one place overrides this inside `animate`, which runs afterwards.
    setLyrTfm(upper, {0, 0}, {200, 300});
    setLyrTfm(lower, {0, 0}, {400, 300});
    animate(upper, lower);
    // 15 frames at 30 per second is 0.5 s, a time between the keys of the cases keyed from 0 to 4
    // s. A command that matched the picture only at the current time would still fail the
    // every-time comparison.
    compRec().currentTime = host::Time{15, 30};
    selectLayers({upper, lower});
    // The snapshot of what the composition shows over time is taken after all setup and before the
    // command, so any change the command makes to the picture shows up in the comparison.
    const auto seen = svtest::seenAtTimes(project(), comp);
    EXPECT_EQ(run("La_Unify"), A_Err_NONE);
    // Callers pass flat false for layers switched to 3D. For those, only the joined-or-apart
    // outcome is judged, not the picture over time.
    if (flat) {
      EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    }
    return {upper, lower};
  }
  // After unifyTwoLs: joined, the lower outline in the upper layer and
  // nothing said; or, with `apart`, both kept whole and the lower one named
  // after that lead with its place in the stack.
  void expectTwoLs(host::Id upper, host::Id lower, const std::string& apart) {
    // An empty `apart` is the expectation that the two were joined.
    if (apart.empty()) {
      // The streamed message is evaluated only when the expectation fails, that is when the vector
      // is not empty, so front() is never called on an empty vector.
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(host::findLayer(project(), lower), nullptr);
      EXPECT_EQ(pathNamesOf(upper), (std::vector<std::string>{"upper", "lower"}));
      return;
    }
    // Checking that lower still exists first avoids asking layerIndex about a deleted layer. A
    // joined pair records one failure and skips the remaining checks.
    if (host::findLayer(project(), lower) == nullptr) {
      ADD_FAILURE() << "joined";
      return;
    }
    // The message is the lead, then the layer name and its 1-based place in the stack: lower at
    // index 1 gives "l (layer 2)". Exactly one dialog is expected, so any further message also
    // fails the check.
    EXPECT_EQ(dialogs(), std::vector<std::string>{apart + "l (layer " +
                                                  std::to_string(host::layerIndex(project(), lower) + 1) + ")"});
    EXPECT_EQ(pathNamesOf(upper), std::vector<std::string>{"upper"});
    EXPECT_EQ(pathNamesOf(lower), std::vector<std::string>{"lower"});
  }
  // Layer names from top to bottom, compared directly with the `after` column of the table.
  std::vector<std::u16string> names() {
    std::vector<std::u16string> out;
    for (host::Id l : layers()) out.push_back(nameOf(l));
    return out;
  }
};

// Each case builds one layer per name, selects some of them by stack index, runs the command once,
// then checks names, paths, selection, anchors and the picture. "A B A" stays as it was because
// its equal names are not neighbours. In "A (C) A" the unselected C does not break the run, and C
// moves up as the second A goes away.
TEST_F(UnifyTest, RunsOfEqualNamesJoinTheirFirstLayer) {
  struct Case {
    const char* what;
    std::vector<std::u16string> layerNames;  // top to bottom
    std::vector<int> selected;
    std::vector<std::u16string> after;  // names left, top to bottom
    std::vector<std::vector<std::string>> paths;  // paths of the layers left
    std::vector<int> selectedAfter;  // indices left, in selection order
  };
  // In "one layer", the single selected layer has nothing to join with, so nothing changes.
  // `selectedAfter` lists stack indices in the order selectedLayers returns them; in every case
  // here that runs from the lowest remaining layer up, as "A B A" giving {2, 1, 0} shows.
  const Case cases[] = {
      {"A A B", {u"A", u"A", u"B"}, {0, 1, 2}, {u"A", u"B"}, {{"a0", "b0"}, {"c0"}}, {1, 0}},
      {"A B A", {u"A", u"B", u"A"}, {0, 1, 2}, {u"A", u"B", u"A"}, {{"a0"}, {"b0"}, {"c0"}}, {2, 1, 0}},
      {"A (C) A: an unselected layer between", {u"A", u"C", u"A"}, {0, 2}, {u"A", u"C"}, {{"a0", "c0"}, {"b0"}},
       {0}},
      {"A A A, selected bottom up", {u"A", u"A", u"A"}, {2, 0, 1}, {u"A"}, {{"a0", "b0", "c0"}}, {0}},
      {"one layer", {u"A", u"A"}, {1}, {u"A", u"A"}, {{"a0"}, {"b0"}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    std::vector<host::Id> ls;
    // Path names come from the stack position, not from the layer name: the third layer's path is
    // "c0" whatever it is called. That lets the expected path lists show where each path came
    // from.
    const char16_t* letters = u"abc";
    for (std::size_t i = 0; i < c.layerNames.size(); ++i) {
      // The 40 px step per layer keeps each layer's single triangle at its own place: layer 2's
      // starts at x 80.
      ls.push_back(addLayer(c.layerNames[i], {std::u16string(1, letters[i]) + u"0"}, 40.0 * static_cast<double>(i)));
    }
    std::vector<host::Id> sel;
    // `selected` holds stack indices taken at build time, so selection follows the table's order.
    // "A A A, selected bottom up" checks that this order does not change which layer becomes the
    // target.
    for (int i : c.selected) sel.push_back(ls.at(i));
    selectLayers(sel);
    // The snapshot covers every path before the command. After joining, the same paths must appear
    // at the same places even though fewer layers hold them.
    const auto before = world();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_EQ(names(), c.after);
    // ASSERT rather than EXPECT, so the loop below never indexes past the layers that are left.
    ASSERT_EQ(layers().size(), c.paths.size());
    for (std::size_t i = 0; i < c.paths.size(); ++i) EXPECT_EQ(pathNamesOf(layers().at(i)), c.paths[i]) << i;
    std::vector<host::Id> want;
    // The indices in `selectedAfter` refer to the stack after the command, not to the layers as
    // built.
    for (int i : c.selectedAfter) want.push_back(layers().at(i));
    EXPECT_EQ(selectedLayers(), want);
    // Every layer left selected, target or not, must read a zero anchor after the command.
    // addLayer never sets an anchor, so a nonzero value here would come from the command.
    for (host::Id l : selectedLayers()) EXPECT_EQ(lyrVal(l, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(sameWorld(world(), before));
    // Run again, the command has nothing left to do: no entry.
    expectNothing("La_Unify");
  }
}

// Three layers of one name join into one target. The carried paths go after the target's own, keep
// the stack order of their layers (b's before c's), and all stand ahead of the target's fill.
TEST_F(UnifyTest, PathsLandAfterTheTargetsOwnInLayerOrder) {
  const host::Id a = addLayer(u"A", {u"a0", u"a1"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 100);
  const host::Id c = addLayer(u"A", {u"c0"}, 200);
  selectLayers({a, b, c});
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers(), std::vector<host::Id>{a});
  // Group G is the first child of the contents, as addLayer made it.
  const host::Id g = host::childAt(project(), contentsOf(a), 0);
  std::vector<std::string> children;
  for (host::Id child : host::findProp(project(), groupContents(g))->children) {
    const host::Property* p = host::findProp(project(), child);
    // Paint items are reduced to "fill" and paths to their names. Each name is narrowed one
    // character at a time, which is exact for the plain letters used here.
    children.push_back(p->matchName == "ADBE Vector Graphic - Fill" ? "fill" : std::string(p->name.begin(), p->name.end()));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"a0", "a1", "b0", "b1", "c0", "fill"}));
}

// The two layers differ in anchor, position, scale, rotation, group transform and parenting. To
// keep b's paths in place, the command must compose the whole chain from b's group up through b
// and its parent, then back down through a and a's group.
TEST_F(UnifyTest, TransformedSourcesKeepTheirPlaceOnScreen) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 50, true);
  const host::Id parent = host::addNullLayer(project(), comp, u"P");
  // The parent is scaled unevenly and turned 15 degrees, and b is turned 90 degrees with another
  // uneven scale, so b's paths reach the screen sheared, not just moved.
  setLyrTfm(parent, {3, 3}, {200, 100}, {120, 80}, 15);
  setLyrTfm(a, {10, 10}, {300, 300}, {100, 100}, 0);
  setLyrTfm(b, {-20, 5}, {100, 400}, {70, 140}, 90);
  ASSERT_TRUE(host::setLayerParent(project(), b, parent));
  // The two groups are turned as well, by -30 and 45 degrees, so the group transform on each side
  // is part of what has to be undone and redone.
  setGpTfm(host::childAt(project(), contentsOf(a), 0), {2, 2}, {5, 5}, {110, 90}, -30);
  setGpTfm(host::childAt(project(), contentsOf(b), 0), {0, 4}, {-5, 5}, {60, 60}, 45);
  selectLayers({a, b});
  // Only a and b are snapshotted, because the parent null draws no paths. Afterwards only a is,
  // since b has been removed.
  const auto before = world({a, b});
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_EQ(host::findLayer(project(), b), nullptr);
  const auto after = world({a});
  EXPECT_TRUE(sameWorld(after, before));
  // b's two open paths stay open.
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const shptest::tWorldPath& w) { return w.open; }), 2);
}

// Layers that move alike, as the pieces of one moving layer do: the target
// with what joins it moves with them at every time, not only at the
// current one.
TEST_F(UnifyTest, LayersThatMoveAlikeStayInPlaceAtEveryTime) {
  // Both layers get the same anchor, rotation and Position keys, so the transform from one to the
  // other is the same at every time even though each layer crosses the screen.
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 50);
  for (host::Id l : {a, b}) {
    setLyrTfm(l, {40, -30}, {0, 0}, {100, 100}, 30);
    svtest::keyMoving(project(), l, {100, 100}, {300, 200});
  }
  // 0.5 s lies between the Position keys, so the every-time comparison covers frames where the
  // layers are moving.
  compRec().currentTime = host::Time{15, 30};
  selectLayers({a, b});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers(), std::vector<host::Id>{a});
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  // a was given anchor (40, -30) and now reads zero, so the command moved the anchor while keeping
  // the picture in place at every time.
  EXPECT_EQ(lyrVal(a, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
  // The target still has exactly the two Position keys keyMoving gave it, so the command kept it
  // in place without adding a key.
  EXPECT_EQ(host::keyCount(project(), lyrTfm(a, "ADBE Position")), 2) << "no key added";
}

// Lead of the message for a layer kept apart because its transform relative to the layer above it
// changes over time. The layer name and its place in the stack follow.
constexpr const char* kApart =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";

// Keys on a stream: (seconds, value) pairs, each value one number per
// dimension; `eased` makes both sides Bezier with a slow start and end.
void keyStream(host::Id prop, const std::vector<std::pair<double, std::vector<double>>>& keys, bool eased = false) {
  // A free function outside the fixture, so it reaches the project through the host object instead
  // of project().
  host::Project& project = host::theHost().project;
  for (const auto& [seconds, v] : keys) {
    // Times are built in tenths of a second, truncated: 4 s becomes 40/10, while 0.25 s would land
    // on 0.2 s. A negative key index means insertKey failed.
    const int k = host::insertKey(project, prop, host::Time{static_cast<long long>(seconds * 10), 10});
    ASSERT_GE(k, 0);
    // The value at time zero serves as a template, so the value's type and any dimension not given
    // keep what the stream already had. Only the first v.size() numbers are overwritten, and an
    // empty v makes the key repeat the value at zero.
    host::Value value = *host::valueAt(project, prop, host::Time{0, 1});
    for (std::size_t i = 0; i < v.size(); ++i) value.num[i] = v[i];
    // ASSERT inside this void helper ends only the helper on failure. The calling test is marked
    // failed but carries on with the stream partly keyed.
    ASSERT_TRUE(host::setKeyValue(project, prop, k, value));
    // Keys that are not eased keep whatever interpolation insertKey gave them.
    if (!eased) continue;
    ASSERT_TRUE(host::setKeyInterp(project, prop, k, host::Interp::Bezier, host::Interp::Bezier));
    ASSERT_TRUE(host::setKeyEase(project, prop, k, 0, host::Ease{0, 80}, host::Ease{0, 80}));
  }
}

// Two "l" layers of one name: gathered into one layer, the lower one's
// outline moves with the upper one's transform. Where that would move it at
// some time the two stay apart, both named once, and nothing moves at any
// time; where the transform between them never changes they are joined.
TEST_F(UnifyTest, OnlyLayersThatMoveAlikeAreJoined) {
  // `joined` is the outcome each case expects. The loop below checks what expectTwoLs checks, plus
  // the selection left after a pair is kept apart.
  struct Case {
    const char* what;
    std::function<void(host::Id upper, host::Id lower)> animate;
    bool joined;
  };
  auto rotation = [&](host::Id l) { return lyrTfm(l, "ADBE Rotate Z"); };
  // A null at (300, 300) turns from 0 to 120 degrees over 4 s and carries both layers. Lower moves
  // from (100, 0) to (50, 150) in the null's space, a step of (-50, 150). With `alike`, upper
  // takes the same step from (0, 0), so the two stay (100, 0) apart in the parent's space and
  // their relative transform never changes.
  auto turning = [&](host::Id upper, host::Id lower, bool alike) {
    const host::Id parent = host::addNullLayer(project(), comp, u"P");
    setLyrTfm(parent, {0, 0}, {300, 300});
    keyStream(lyrTfm(parent, "ADBE Rotate Z"), {{0, {0}}, {4, {120}}});
    for (host::Id l : {upper, lower}) ASSERT_TRUE(host::setLayerParent(project(), l, parent));
    svtest::keyMoving(project(), lower, {100, 0}, {50, 150});
    if (alike) svtest::keyMoving(project(), upper, {0, 0}, {-50, 150});
  };
  // First case: each layer turns about its own anchor. Seen from the upper layer, the lower one
  // sits 200 px away in a direction turned back by the current angle, which runs from 10 to 100
  // degrees. No single fixed transform can carry it.
  const Case cases[] = {
      {"the same Rotation keys at different places",
       [&](host::Id u, host::Id l) { for (host::Id x : {u, l}) keyStream(rotation(x), {{0, {10}}, {4, {100}}}); },
       false},
      {"the same Scale keys at different places",
       [&](host::Id u, host::Id l) {
         // Scaled alike but 200 px apart, the lower one's distance in the upper layer's own space
         // is 200 divided by the X scale: 200 at 100 % and 80 at 250 %. That distance changes over
         // time.
         for (host::Id x : {u, l}) keyStream(lyrTfm(x, "ADBE Scale"), {{0, {100, 100, 100}}, {4, {250, 180, 100}}});
       },
       false},
      {"one still, one moving with eased keys",
       [&](host::Id, host::Id l) {
         // Only the lower layer moves and turns, with eased rotation. The upper one stands still,
         // so no fixed transform relates them.
         svtest::keyMoving(project(), l, {400, 300}, {100, 500});
         keyStream(rotation(l), {{0, {0}}, {4, {90}}}, true);
       },
       false},
      {"the same Rotation keys, one eased", [&](host::Id u, host::Id l) {
         // Both stand at (200, 300) with the same two rotation keys, but only the lower's are
         // eased. The angles agree at 0 s and 4 s and differ in between.
         keyStream(rotation(u), {{0, {0}}, {4, {90}}});
         setLyrTfm(l, {0, 0}, {200, 300});
         keyStream(rotation(l), {{0, {0}}, {4, {90}}}, true);
       },
       false},
      {"a turning parent, one still and one moving", [&](host::Id u, host::Id l) { turning(u, l, false); }, false},
      {"a keyed outline", [&](host::Id, host::Id l) {
         // The lower outline is keyed. The first key repeats the current shape, and the second,
         // set below, is that shape stretched 1.5 times in x. The case expects the pair to stay
         // apart although neither layer transform is animated.
         const host::Id path = host::childByMatchName(project(), pathGroupsOf(l).at(0), "ADBE Vector Shape");
         host::PathShape wider = host::findProp(project(), path)->value.path;
         for (host::Vertex& v : wider.vertices) v.x *= 1.5;
         // keyStream with no numbers makes both keys copies of the current shape; only key 1 is
         // replaced afterwards.
         keyStream(path, {{0, {}}, {4, {}}});
         host::Value value = host::findProp(project(), path)->keys.at(1).value;
         value.path = wider;
         ASSERT_TRUE(host::setKeyValue(project(), path, 1, value));
       },
       false},
      {"a group turning in one of them", [&](host::Id, host::Id l) {
         const host::Id g = host::childAt(project(), contentsOf(l), 0);
         // Only the lower layer's group turns, from 0 to 45 degrees, so a transform fixed at one
         // time cannot keep the lower outline in place at others.
         keyStream(host::childByMatchName(project(), groupTransform(g), "ADBE Vector Rotation"), {{0, {0}}, {4, {45}}});
       },
       false},
      {"a separated Position keyed, the other under a still parent", [&](host::Id u, host::Id l) {
         // The upper layer hangs on a null that never moves. The lower one's Position is split
         // into dimension streams and its first dimension is keyed from 400 to 100, so the two
         // drift apart along that axis.
         const host::Id parent = host::addNullLayer(project(), comp, u"P");
         ASSERT_TRUE(host::setLayerParent(project(), u, parent));
         ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(l, "ADBE Position"), true));
         keyStream(lyrTfm(l, "ADBE Position_0"), {{0, {400}}, {4, {100}}});
       },
       false},
      {"an expression on Rotation", [&](host::Id u, host::Id l) {
         // The same time-driven expression at two places turns each layer about its own anchor,
         // like the keyed rotation case above.
         for (host::Id x : {u, l}) ASSERT_TRUE(host::setExpression(project(), rotation(x), u"time * 10"));
       },
       false},
      // Moving alike: one place and the same keys; or only Position keyed,
      // by one offset; or one turning parent carrying both.
      {"the same Rotation keys at one place", [&](host::Id u, host::Id l) {
         // Anchor (20, 10) and position (300, 300) for both. With identical eased rotation keys,
         // the two transforms are equal at every time and the relative transform is the identity.
         for (host::Id x : {u, l}) {
           setLyrTfm(x, {20, 10}, {300, 300});
           keyStream(rotation(x), {{0, {10}}, {4, {100}}}, true);
         }
       },
       true},
      {"the same Position keys, shifted", [&](host::Id u, host::Id l) {
         // Both move between their keys by the same step, (200, 100), from starts 60 px apart in x
         // and 10 in y. The lower one is always (60, -10) from the upper one.
         svtest::keyMoving(project(), u, {100, 100}, {300, 200});
         svtest::keyMoving(project(), l, {160, 90}, {360, 190});
       },
       true},
      {"a turning parent, both moving alike", [&](host::Id u, host::Id l) { turning(u, l, true); }, true},
      {"a group turning alike in both, at one place", [&](host::Id u, host::Id l) {
         // Both layers stand at (300, 300) and their groups turn by the same keys, so the whole
         // chain of transforms is identical for the two.
         for (host::Id x : {u, l}) {
           setLyrTfm(x, {0, 0}, {300, 300});
           const host::Id g = host::childAt(project(), contentsOf(x), 0);
           keyStream(host::childByMatchName(project(), groupTransform(g), "ADBE Vector Rotation"), {{0, {0}}, {4, {45}}});
         }
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // unifyTwoLs builds, animates, runs the command at 0.5 s and compares the picture at every
    // time; this loop only judges the outcome.
    const auto [upper, lower] = unifyTwoLs(c.animate);
    if (c.joined) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(host::findLayer(project(), lower), nullptr);
      EXPECT_EQ(pathNamesOf(upper), (std::vector<std::string>{"upper", "lower"}));
    } else {
      if (host::findLayer(project(), lower) == nullptr) {
        ADD_FAILURE() << "joined";
        continue;
      }
      EXPECT_EQ(dialogs(), std::vector<std::string>{std::string(kApart) + "l (layer " +
                                                    std::to_string(host::layerIndex(project(), lower) + 1) + ")"});
      EXPECT_EQ(pathNamesOf(upper), std::vector<std::string>{"upper"});
      EXPECT_EQ(pathNamesOf(lower), std::vector<std::string>{"lower"});
      // When kept apart, both layers stay selected and are reported lower first.
      EXPECT_EQ(selectedLayers(), (std::vector<host::Id>{lower, upper}));
    }
  }
}

// The property that differs follows, then "): ".
constexpr const char* kShowsOtherwise =
    "Not unified with the layers above them, kept apart (joined, they would show otherwise: ";
// Lead for a source whose paths lie in a group the target has no match for.
// SourcesThatCannotJoinStayWhole expects it for paths nested one group deeper.
constexpr const char* kNoPlace =
    "Not unified with the layers above them, kept apart (their paths lie in a group the layer above does not have): ";
// Lead used where an expression drives a transform or paint stream, as in the cases with one on a
// single layer or one reading the layer's index.
constexpr const char* kExpression =
    "Not unified with the layers above them, kept apart (an expression places or shows them, and its result cannot be "
    "read here): ";
// Even identical masks or effects on both layers produce this lead, as the last cases of
// JoinsExactlyWhatShowsTheSameAtEveryTime expect.
constexpr const char* kMasked =
    "Not unified with the layers above them, kept apart (masks and effects are not joined, and they or the layers "
    "above them hold some): ";
constexpr const char* kMatte =
    "Not unified with the layers above them, kept apart (they or the layers above them use a track matte or serve as "
    "one): ";
// What would act on them together or paint them otherwise follows, then "): ".
constexpr const char* kTogether =
    "Not unified with the layers above them, kept apart (joined, their paths would be drawn together with the others: ";
// Builds a full lead from a property description. showsOtherwise("their opacity differs") gives
// kShowsOtherwise, then that text, then "): ", ready for the layer name and place.
std::string showsOtherwise(const std::string& what) { return kShowsOtherwise + what + "): "; }
// Same form as showsOtherwise, for items or overlaps that would act on all of a group's paths at
// once.
std::string together(const std::string& what) { return kTogether + what + "): "; }

// Two "l" layers of one name, as above: joined exactly when the lower
// one's outline, carried into the upper one, shows as before at every time
// (the whole transform between them and what else decides what a layer
// shows); else kept apart and named with its place in the stack.
TEST_F(UnifyTest, JoinsExactlyWhatShowsTheSameAtEveryTime) {
  struct Case {
    const char* what;
    std::function<void(host::Id upper, host::Id lower)> animate;
    std::string apart;  // the message's lead, or empty when joined
  };
  auto rotation = [&](host::Id l) { return lyrTfm(l, "ADBE Rotate Z"); };
  // Both layers move by the same (200, 100) step from places (60, -10) apart. This is the "moving
  // alike" setup the switch cases use.
  auto moving = [&](host::Id u, host::Id l) {
    svtest::keyMoving(project(), u, {100, 100}, {300, 200});
    svtest::keyMoving(project(), l, {160, 90}, {360, 190});
  };
  // Sets switch bits straight on each layer's record.
  auto flag = [&](std::vector<host::Id> ls, std::uint32_t f) {
    for (host::Id x : ls) layerRec(x).flags |= f;
  };
  // Returns the child of a layer's root property with that match name; the cases use it for the
  // effect and mask containers.
  auto parade = [&](host::Id l, const char* matchName) {
    return host::childByMatchName(project(), layerRec(l).root, matchName);
  };
  constexpr std::uint32_t MotionBlur = host::LayerFlag::MotionBlur, AutoOrient = host::LayerFlag::AutoOrient;
  // Splits Position into dimension streams and keys the first one from `from` to `to` over 4 s.
  // The other dimension keeps its value.
  auto separatedX = [&](host::Id l, double from, double to) {
    ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(l, "ADBE Position"), true));
    keyStream(lyrTfm(l, "ADBE Position_0"), {{0, {from}}, {4, {to}}});
  };
  const Case cases[] = {
      {"parented to the moving layer it would join",
       [&](host::Id u, host::Id l) {
         // The lower layer is made a child of the upper one, which turns and moves. As a child its
         // place in the upper layer's space is fixed, so its outline carried there stays in place
         // at every time and the pair is joined.
         keyStream(rotation(u), {{0, {0}}, {4, {90}}}, true);
         svtest::keyMoving(project(), u, {200, 300}, {300, 100});
         ASSERT_TRUE(host::setLayerParent(project(), l, u));
       },
       ""},
      {"on two nulls keyed alike",
       [&](host::Id u, host::Id l) {
         for (host::Id x : {u, l}) {
           // Each layer gets its own null at (300, 200) with the same eased rotation keys. The two
           // parents move identically, so the layers' relative transform stays constant.
           const host::Id null = host::addNullLayer(project(), comp, u"N");
           setLyrTfm(null, {0, 0}, {300, 200});
           keyStream(rotation(null), {{0, {0}}, {4, {120}}}, true);
           ASSERT_TRUE(host::setLayerParent(project(), x, null));
         }
       },
       ""},
      {"one Position key against a still layer of the same value",
       [&](host::Id u, host::Id) {
         // A single key holds its value at every time. At (200, 300, 0) it equals the position
         // unifyTwoLs gave the upper layer, so the keyed upper layer never moves and the still
         // lower one may join it.
         keyStream(lyrTfm(u, "ADBE Position"), {{1, {200, 300, 0}}});
       },
       ""},
      {"Rotation keys offset by a constant, at one place",
       [&](host::Id u, host::Id l) {
         // Same place and anchor. The rotations run 0 to 90 and 30 to 120 with the same easing, so
         // they differ by 30 degrees at every time, and one fixed rotation about the shared anchor
         // carries the lower outline.
         for (host::Id x : {u, l}) setLyrTfm(x, {20, 10}, {300, 300});
         keyStream(rotation(u), {{0, {0}}, {4, {90}}}, true);
         keyStream(rotation(l), {{0, {30}}, {4, {120}}}, true);
       },
       ""},
      {"Scale keys in a constant ratio, at one place",
       [&](host::Id u, host::Id l) {
         // X scales run 100 to 200 and 50 to 100, Y scales 100 to 150 and 50 to 75. With the same
         // interpolation fraction f on both, (100 + 100f) / (50 + 50f) is 2 for every f, and
         // likewise in Y, so one fixed scale maps lower onto upper.
         for (host::Id x : {u, l}) setLyrTfm(x, {20, 10}, {300, 300});
         keyStream(lyrTfm(u, "ADBE Scale"), {{0, {100, 100, 100}}, {4, {200, 150, 100}}});
         keyStream(lyrTfm(l, "ADBE Scale"), {{0, {50, 50, 100}}, {4, {100, 75, 100}}});
       },
       ""},
      {"the same Rotation expression, at one place",
       [&](host::Id u, host::Id l) {
         // An expression that depends only on time gives both layers the same rotation at every
         // time. At one place that makes their transforms equal.
         for (host::Id x : {u, l}) {
           setLyrTfm(x, {20, 10}, {300, 300});
           ASSERT_TRUE(host::setExpression(project(), rotation(x), u"time * 10"));
         }
       },
       ""},
      {"the same separated Position keys",
       [&](host::Id u, host::Id l) { separatedX(u, 200, 400), separatedX(l, 200, 400); }, ""},
      {"separated Position keys shifted",
       [&](host::Id u, host::Id l) { separatedX(u, 200, 400), separatedX(l, 260, 460); }, ""},
      {"an in point at 2 s against 0 s",
       [&](host::Id, host::Id l) {
         // The lower layer starts at 2 s while the upper starts at 0 s. Carried into the upper
         // layer, its outline would show from 0 s.
         layerRec(l).inPoint = host::Time{2, 1};
       },
       showsOtherwise("their time span differs")},
      {"Opacity 20 against 100", [&](host::Id, host::Id l) { setNum(lyrTfm(l, "ADBE Opacity"), 20); },
       showsOtherwise("their opacity differs")},
      {"one of them hidden", [&](host::Id, host::Id l) { layerRec(l).flags &= ~host::LayerFlag::VideoActive; },
       showsOtherwise("their visibility switch differs")},
      {"an expression on one of them",
       [&](host::Id, host::Id l) { ASSERT_TRUE(host::setExpression(project(), rotation(l), u"time * 10")); },
       kExpression},
      {"the same expression, reading the layer's index",
       [&](host::Id u, host::Id l) {
         // `index` differs between the two layers, so the same expression yields different
         // rotations.
         for (host::Id x : {u, l}) {
           setLyrTfm(x, {20, 10}, {300, 300});
           ASSERT_TRUE(host::setExpression(project(), rotation(x), u"index * 10"));
         }
       },
       kExpression},
      {"the same Rotation expression, at two places",
       [&](host::Id u, host::Id l) {
         // No placement is set here, so the layers stay 200 px apart and each turns about its own
         // place.
         for (host::Id x : {u, l}) ASSERT_TRUE(host::setExpression(project(), rotation(x), u"time * 10"));
       },
       kApart},
      // Switches: apart unless both are alike.
      {"motion blur on the moving lower one only", [&](host::Id u, host::Id l) { moving(u, l), flag({l}, MotionBlur); },
       showsOtherwise("their motion blur switch differs")},
      {"motion blur on both, moving alike",
       [&](host::Id u, host::Id l) {
         // Both layers blur and they move alike, so the switch agrees and the motion between them
         // is constant: joined.
         moving(u, l), flag({u, l}, MotionBlur);
       },
       ""},
      {"an adjustment layer", [&](host::Id, host::Id l) { flag({l}, host::LayerFlag::Adjustment); },
       showsOtherwise("their adjustment layer switch differs")},
      {"a guide layer", [&](host::Id, host::Id l) { flag({l}, host::LayerFlag::Guide); },
       showsOtherwise("their guide layer switch differs")},
      {"the lower one soloed", [&](host::Id, host::Id l) { flag({l}, host::LayerFlag::Solo); },
       showsOtherwise("their solo switch differs")},
      {"both soloed",
       [&](host::Id u, host::Id l) {
         // Both soloed, the switch agrees and does not keep them apart.
         flag({u, l}, host::LayerFlag::Solo);
       },
       ""},
      {"auto-orient on the moving lower one only", [&](host::Id u, host::Id l) { moving(u, l), flag({l}, AutoOrient); },
       showsOtherwise("their auto-orient setting differs")},
      {"auto-orient on both, moving alike at two places",
       [&](host::Id u, host::Id l) {
         // Auto-orient turns each layer along its own path. At two places each turns about its own
         // position, as in the rotation-at-two-places case, so the lead is the movement one, not a
         // switch mismatch.
         moving(u, l), flag({u, l}, AutoOrient);
       },
       kApart},
      {"auto-orient on both, moving alike at one place",
       [&](host::Id u, host::Id l) {
         // The same Position keys put both layers on one path, where auto-orient turns them alike.
         for (host::Id x : {u, l}) svtest::keyMoving(project(), x, {100, 100}, {300, 200});
         flag({u, l}, AutoOrient);
       },
       ""},
      {"the lower one the track matte of a layer below it",
       [&](host::Id, host::Id) {
         // A new layer M goes under the two, and its track matte field is set. The case label
         // reads this as the lower "l" serving as M's matte, which is enough to keep it apart.
         const host::Id below = host::addShapeLayer(project(), comp, u"M");
         host::reorderLayer(project(), below, static_cast<int>(layers().size()) - 1);
         layerRec(below).transferMode.trackMatte = 1;
       },
       kMatte},
      {"the upper one the lower one's track matte",
       [&](host::Id, host::Id l) { layerRec(l).transferMode.trackMatte = 1; }, kMatte},
      // Masks and effects are not carried, however alike.
      {"the same effect on both",
       [&](host::Id u, host::Id l) {
         // The same slider effect on both layers still keeps them apart.
         for (host::Id x : {u, l}) host::addProperty(project(), parade(x, "ADBE Effect Parade"), "ADBE Slider Control");
       },
       kMasked},
      {"the same mask on both",
       [&](host::Id u, host::Id l) {
         // An identical mask on each layer is not carried either.
         for (host::Id x : {u, l}) host::addProperty(project(), parade(x, "ADBE Mask Parade"), "ADBE Mask Atom");
       },
       kMasked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const auto [upper, lower] = unifyTwoLs(c.animate);
    expectTwoLs(upper, lower, c.apart);
  }
}

// Two "l" layers of one name, as above: the copy keeps x and y, so content
// is carried only where the transform between the two takes the lower
// layer's plane onto the upper one's. A 2D layer's depth, X and Y rotation
// and orientation do nothing in the host and nothing in the copy.
TEST_F(UnifyTest, JoinsOnlyWhereThePlanesMeet) {
  struct Case {
    const char* what;
    bool threeD;
    std::function<void(host::Id upper, host::Id lower)> set;  // both at (300, 300) before it
    std::string apart;
  };
  // Writes up to three numbers into one of a layer's transform streams.
  auto num = [&](host::Id l, const char* matchName, double a, double b = 0, double c = 0) {
    setNum(lyrTfm(l, matchName), a, b, c);
  };
  // A 3D null at (300, 300, 0), turned 30 degrees about Y, carries both layers at its origin.
  // lowerDepth puts the lower one that far along the parent's Z. At 0 the two lie in one plane and
  // join; at 100 they do not.
  auto sharedParent = [&](host::Id u, host::Id l, double lowerDepth) {
    const host::Id parent = host::addNullLayer(project(), comp, u"P");
    layerRec(parent).flags |= host::LayerFlag::ThreeD;
    setLyrTfm(parent, {0, 0}, {300, 300, 0});
    num(parent, "ADBE Rotate Y", 30);
    for (host::Id x : {u, l}) ASSERT_TRUE(host::setLayerParent(project(), x, parent));
    setLyrTfm(u, {0, 0}, {0, 0, 0});
    setLyrTfm(l, {0, 0}, {0, 0, lowerDepth});
  };
  // X and Y rotation, Orientation and a depth of 80: values that, as the comment above says, do
  // nothing on a 2D layer.
  auto leftovers = [&](host::Id l) {
    num(l, "ADBE Rotate X", 60);
    num(l, "ADBE Rotate Y", 25);
    num(l, "ADBE Orientation", 20, 30, 40);
    setLyrTfm(l, {0, 0}, {300, 300, 80});
  };
  const Case cases[] = {
      {"tilted 30 degrees about X, the lower one 90", true,
       [&](host::Id u, host::Id l) { num(u, "ADBE Rotate X", 30), num(l, "ADBE Rotate X", 90); }, kApart},
      {"both tilted 30 degrees about X", true,
       [&](host::Id u, host::Id l) { num(u, "ADBE Rotate X", 30), num(l, "ADBE Rotate X", 30); }, ""},
      {"a Y Rotation on the lower one", true, [&](host::Id, host::Id l) { num(l, "ADBE Rotate Y", 40); }, kApart},
      {"an Orientation on the lower one", true, [&](host::Id, host::Id l) { num(l, "ADBE Orientation", 0, 30, 0); },
       kApart},
      {"the lower one deeper", true,
       [&](host::Id, host::Id l) {
         // The lower one stands 100 deeper at the same x and y. A copy that keeps only x and y
         // would pull it onto the upper layer's plane.
         setLyrTfm(l, {0, 0}, {300, 300, 100});
       },
       kApart},
      {"a shared turned 3D parent, the two at two depths", true,
       [&](host::Id u, host::Id l) { sharedParent(u, l, 100); }, kApart},
      {"a shared turned 3D parent, one depth", true, [&](host::Id u, host::Id l) { sharedParent(u, l, 0); }, ""},
      {"2D, a depth, X and Y Rotation and Orientation left on the lower one", false,
       [&](host::Id, host::Id l) { leftovers(l); }, ""},
      {"2D, the same left on both", false, [&](host::Id u, host::Id l) { leftovers(u), leftovers(l); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // flat is the negation of threeD, so the every-time picture comparison runs only for the 2D
    // cases.
    const auto [upper, lower] = unifyTwoLs(
        [&](host::Id u, host::Id l) {
          for (host::Id x : {u, l}) {
            setLyrTfm(x, {0, 0}, {300, 300});
            // The 3D switch goes on before c.set runs, so the case's rotations and depths act on
            // 3D layers.
            if (c.threeD) layerRec(x).flags |= host::LayerFlag::ThreeD;
          }
          c.set(u, l);
        },
        !c.threeD);
    expectTwoLs(upper, lower, c.apart);
  }
}

// Two "l" layers of one name at one place, as above: the lower one's
// outline, carried into the upper one's group, takes the fills, strokes and
// other items of that group and of the groups around it. Joined exactly
// when those draw it as its own did; else kept apart and named.
TEST_F(UnifyTest, WhatDrawsTheOutlineMustStayTheSame) {
  struct Item {
    const char* matchName;
    const char* child;  // a stream of it set to `value`, or null
    std::vector<double> value;
  };
  struct Case {
    const char* what;
    std::vector<Item> upper, lower;  // appended to group G's contents, after the outline
    std::function<void(host::Id upper, host::Id lower)> more;
    std::string apart;  // the message's lead, or empty when joined
  };
  constexpr const char* kFill = "ADBE Vector Graphic - Fill";
  constexpr const char* kStroke = "ADBE Vector Graphic - Stroke";
  constexpr const char* kMerge = "ADBE Vector Filter - Merge";
  constexpr const char* kTrim = "ADBE Vector Filter - Trim";
  // The lower outline well away from the upper one.
  auto elsewhere = [&](host::Id, host::Id l) { setLyrTfm(l, {0, 0}, {420, 300}); };
  auto group = [&](host::Id l) { return host::childAt(project(), contentsOf(l), 0); };
  // Returns the k-th item of group G. The loop below appends items right after the outline, so
  // index 1 is the first item appended and the outline is at 0.
  auto itemOf = [&](host::Id l, int k) { return host::childAt(project(), groupContents(group(l)), k); };
  // Builds a colour value with red, green and blue in the last three fields of Color.
  auto colour = [](double r, double g, double b) {
    host::Value v;
    v.color = host::Color{1, r, g, b};
    return v;
  };
  // Keys the fill colour of item 1 at frames on a 30 fps clock: frame 60 is 2 s and frame 45 is
  // 1.5 s.
  auto keyColour = [&](host::Id l, const std::vector<std::pair<int, host::Value>>& keys) {
    const host::Id c = host::childByMatchName(project(), itemOf(l, 1), "ADBE Vector Fill Color");
    for (const auto& [frame, value] : keys) {
      const int k = host::insertKey(project(), c, host::Time{frame, 30});
      ASSERT_GE(k, 0);
      ASSERT_TRUE(host::setKeyValue(project(), c, k, value));
    }
  };
  auto red = colour(1, 0, 0), blue = colour(0, 0, 1);
  // Among the cases with no setup of their own, fill and stroke in swapped order, Trim or Merge
  // Paths on one side, and a different fill rule keep the pair apart. Merge Paths, or Trim Paths
  // in sequential mode, on both sides would act on the joined paths together, so those stay apart
  // too. Overlaps under even-odd or translucent paint join only when the outlines lie apart.
  const Case cases[] = {
      {"the same fill", {{kFill, nullptr, {}}}, {{kFill, nullptr, {}}}, nullptr, ""},
      {"the same fill and stroke",
       {{kFill, nullptr, {}}, {kStroke, "ADBE Vector Stroke Width", {4}}},
       {{kFill, nullptr, {}}, {kStroke, "ADBE Vector Stroke Width", {4}}},
       nullptr,
       ""},
      {"the fill colour keyed alike",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id u, host::Id l) {
         // Both fills change from red to blue at the same frames, so the carried outline takes the
         // same colour as its own at every time.
         for (host::Id x : {u, l}) keyColour(x, {{0, red}, {60, blue}});
       },
       ""},
      {"another fill colour",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) {
         // Only the lower fill is set to blue; the upper fill keeps its default colour.
         ASSERT_TRUE(host::setValue(project(), host::childByMatchName(project(), itemOf(l, 1), "ADBE Vector Fill Color"),
                                    blue));
       },
       showsOtherwise("their fill's colour differs")},
      {"the fill colour keyed otherwise",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id u, host::Id l) {
         // Both fills run from red to blue, but reach blue at 2 s and 1.5 s, so their colours
         // differ between those times.
         keyColour(u, {{0, red}, {60, blue}});
         keyColour(l, {{0, red}, {45, blue}});
       },
       showsOtherwise("their fill's colour differs")},
      {"a stroke on one only",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}, {kStroke, nullptr, {}}},
       nullptr,
       showsOtherwise("their stroke differs")},
      {"another stroke width",
       {{kStroke, "ADBE Vector Stroke Width", {4}}},
       {{kStroke, "ADBE Vector Stroke Width", {6}}},
       nullptr,
       showsOtherwise("their stroke's width differs")},
      {"another line join",
       {{kStroke, "ADBE Vector Stroke Line Join", {1}}},
       {{kStroke, "ADBE Vector Stroke Line Join", {2}}},
       nullptr,
       showsOtherwise("their stroke's line join differs")},
      {"another miter limit",
       {{kStroke, "ADBE Vector Stroke Miter Limit", {4}}},
       {{kStroke, "ADBE Vector Stroke Miter Limit", {9}}},
       nullptr,
       showsOtherwise("their stroke's miter limit differs")},
      {"another stroke colour",
       {{kStroke, nullptr, {}}},
       {{kStroke, nullptr, {}}},
       [&](host::Id, host::Id l) {
         // Only the lower stroke is set to blue, so the upper stroke would paint the carried
         // outline in another colour.
         ASSERT_TRUE(host::setValue(
             project(), host::childByMatchName(project(), itemOf(l, 1), "ADBE Vector Stroke Color"), blue));
       },
       showsOtherwise("their stroke's colour differs")},
      {"fill and stroke in another order",
       {{kFill, nullptr, {}}, {kStroke, nullptr, {}}},
       {{kStroke, nullptr, {}}, {kFill, nullptr, {}}},
       nullptr,
       showsOtherwise("their stroke differs")},
      {"trim paths on one only",
       {{kFill, nullptr, {}}},
       {{"ADBE Vector Filter - Trim", "ADBE Vector Trim End", {50}}, {kFill, nullptr, {}}},
       nullptr,
       showsOtherwise("their Trim Paths differs")},
      {"trim paths on the upper one only",
       {{"ADBE Vector Filter - Trim", "ADBE Vector Trim End", {50}}, {kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       nullptr,
       showsOtherwise("their Trim Paths differs")},
      {"merge paths on the upper one only",
       {{kMerge, "ADBE Vector Merge Type", {3}}, {kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       nullptr,
       showsOtherwise("their Merge Paths differs")},
      {"merge paths on the lower one only",
       {{kFill, nullptr, {}}},
       {{kMerge, "ADBE Vector Merge Type", {3}}, {kFill, nullptr, {}}},
       nullptr,
       showsOtherwise("their Merge Paths differs")},
      {"another fill rule",
       {{kFill, "ADBE Vector Fill Rule", {1}}},
       {{kFill, "ADBE Vector Fill Rule", {2}}},
       nullptr,
       showsOtherwise("their fill's fill rule differs")},
      {"the fill switched off in one",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) { ASSERT_TRUE(host::setEyeball(project(), itemOf(l, 1), false)); },
       showsOtherwise("their fill's switch differs")},
      {"the fill above the outline in one, drawing nothing",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) { ASSERT_TRUE(host::reorderProperty(project(), itemOf(l, 1), 0)); },
       showsOtherwise("the fills and strokes that reach their paths differ")},
      {"another blend mode of the group",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) { setNum(host::childAt(project(), group(l), 0), 3); },
       showsOtherwise("their group's blending mode differs")},
      {"a fill in the layer's contents of one only",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) { host::addProperty(project(), contentsOf(l), kFill); },
       showsOtherwise("their fill differs")},
      {"a fill colour by expression on one only",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) {
         // The expression gives the lower fill a fixed colour, and the case expects the expression
         // lead rather than a colour mismatch.
         ASSERT_TRUE(host::setExpression(
             project(), host::childByMatchName(project(), itemOf(l, 1), "ADBE Vector Fill Color"), u"[1, 0, 0, 1]"));
       },
       kExpression},
      // Items that act on the group's paths together, and overlaps a paint
      // shows otherwise when the paths are painted as one.
      {"Merge Paths subtracting in both",
       {{kMerge, "ADBE Vector Merge Type", {3}}, {kFill, nullptr, {}}},
       {{kMerge, "ADBE Vector Merge Type", {3}}, {kFill, nullptr, {}}},
       nullptr,
       together("merged as one by Merge Paths")},
      {"Trim Paths over the shapes one after another in both",
       {{kTrim, "ADBE Vector Trim Type", {2}}, {kStroke, nullptr, {}}},
       {{kTrim, "ADBE Vector Trim Type", {2}}, {kStroke, nullptr, {}}},
       nullptr,
       together("trimmed one after another by Trim Paths")},
      {"Trim Paths trimming each shape alike in both",
       {{kTrim, "ADBE Vector Trim End", {50}}, {kStroke, nullptr, {}}},
       {{kTrim, "ADBE Vector Trim End", {50}}, {kStroke, nullptr, {}}},
       nullptr,
       ""},
      {"overlapping under an even-odd fill",
       {{kFill, "ADBE Vector Fill Rule", {2}}},
       {{kFill, "ADBE Vector Fill Rule", {2}}},
       nullptr,
       together("their overlap would become a hole under the even-odd fill rule")},
      {"apart under an even-odd fill",
       {{kFill, "ADBE Vector Fill Rule", {2}}},
       {{kFill, "ADBE Vector Fill Rule", {2}}},
       elsewhere,
       ""},
      {"overlapping 50 % fills",
       {{kFill, "ADBE Vector Fill Opacity", {50}}},
       {{kFill, "ADBE Vector Fill Opacity", {50}}},
       nullptr,
       together("their overlap would be painted once by a translucent fill, not twice")},
      {"50 % fills apart",
       {{kFill, "ADBE Vector Fill Opacity", {50}}},
       {{kFill, "ADBE Vector Fill Opacity", {50}}},
       elsewhere,
       ""},
      {"overlapping fills that multiply",
       {{kFill, "ADBE Vector Blend Mode", {5}}},
       {{kFill, "ADBE Vector Blend Mode", {5}}},
       nullptr,
       together("their overlap would be painted once by a fill that blends, not twice")},
      {"overlapping 50 % strokes",
       {{kStroke, "ADBE Vector Stroke Opacity", {50}}},
       {{kStroke, "ADBE Vector Stroke Opacity", {50}}},
       nullptr,
       together("their overlap would be painted once by a translucent stroke, not twice")},
      {"overlapping fills, both layers at 50 % opacity",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id u, host::Id l) {
         // With both layers at 50 % opacity, each layer is faded on its own and the overlap is
         // covered twice. Joined into one layer, the overlap would be faded only once.
         for (host::Id x : {u, l}) setNum(lyrTfm(x, "ADBE Opacity"), 50);
       },
       together("their overlap would be painted once by the layer's opacity, not twice")},
      // Under a plain non-zero fill an outline turned the other way joins as
      // a hole, as a divided glyph's hole joins back.
      {"overlapping under a non-zero fill, the lower outline reversed",
       {{kFill, nullptr, {}}},
       {{kFill, nullptr, {}}},
       [&](host::Id, host::Id l) {
         // The lower path's direction stream is set to 3, which the case label calls reversed.
         // Under a plain non-zero fill the pair is still expected to join.
         setNum(host::childByMatchName(project(), pathGroupsOf(l).at(0), "ADBE Vector Shape Direction"), 3);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // For each side, the listed items are added after the outline in G and the first number of the
    // named stream is set. `more` runs last, once both layers are complete.
    const auto [upper, lower] = unifyTwoLs([&](host::Id u, host::Id l) {
      for (host::Id x : {u, l}) {
        setLyrTfm(x, {0, 0}, {300, 300});
        for (const Item& item : x == u ? c.upper : c.lower) {
          const host::Id made = host::addProperty(project(), groupContents(group(x)), item.matchName);
          // Only value.at(0) is written, so each Item here lists exactly one number.
          if (item.child) setNum(host::childByMatchName(project(), made, item.child), item.value.at(0));
        }
      }
      if (c.more) c.more(u, l);
    });
    expectTwoLs(upper, lower, c.apart);
  }
}

// Two box layers of one name, painted alike: joined only where one group's
// paint shows them as the two layers did. Opaque strokes and fills stacked
// in one group paint every stroke over every fill (or under); a stroke's
// width and a gradient's ramp lie in the group's space, so the copy must
// keep lengths and land the gradient's points where the other side's lie.
TEST_F(UnifyTest, JoinsOnlyWhatItsPaintShowsAlike) {
  constexpr const char* kFill = "ADBE Vector Graphic - Fill";
  constexpr const char* kStroke = "ADBE Vector Graphic - Stroke";
  constexpr const char* kGradient = "ADBE Vector Graphic - G-Fill";
  struct Item {
    const char* matchName;
    double width;  // a stroke's
  };
  // One layer's uniform scale, its position, and a gradient start point that is left empty for the
  // default.
  struct Side {
    std::vector<double> position;
    double scale;
    std::vector<double> gradientStart;  // a gradient's start point, when not the default
  };
  struct Case {
    const char* what;
    std::vector<Item> items;  // after the box, in both
    Side upper, lower;
    std::string apart;  // the message's lead, or empty when joined
  };
  // An Item listed earlier stands in front: strokeInFront puts the stroke above the fill.
  const std::vector<Item> strokeInFront{{kStroke, 8}, {kFill, 0}}, fillInFront{{kFill, 0}, {kStroke, 8}};
  // The boxes are 100 px squares around their layer's position. At 300 and 410 their edges are at
  // 350 and 360, a 10 px gap; a 30 px stroke reaches 15 px past an edge, 5 px into the other box.
  // A 4 px stroke reaches only 2 px and never crosses.
  const Case cases[] = {
      {"overlapping, the stroke in front of the fill", strokeInFront, {{300, 300}, 100, {}}, {{360, 330}, 100, {}},
       together("their stroke would be drawn over the fill where they meet")},
      {"overlapping, the fill in front of the stroke", fillInFront, {{300, 300}, 100, {}}, {{360, 330}, 100, {}},
       together("their fill would cover the stroke where they meet")},
      {"a 30 px stroke behind the fill over a 10 px gap", {{kFill, 0}, {kStroke, 30}}, {{300, 300}, 100, {}},
       {{410, 300}, 100, {}}, together("their fill would cover the stroke where they meet")},
      // The upper stroke covers all of the lower one's that reaches its fill.
      {"a 30 px stroke in front of the fill over a 10 px gap", {{kStroke, 30}, {kFill, 0}}, {{300, 300}, 100, {}},
       {{410, 300}, 100, {}}, ""},
      {"a 4 px stroke beside a 10 px gap", {{kStroke, 4}, {kFill, 0}}, {{300, 300}, 100, {}}, {{410, 300}, 100, {}},
       ""},
      {"the same box at one place, stroked and filled", fillInFront, {{300, 300}, 100, {}}, {{300, 300}, 100, {}}, ""},
      {"a stroke at 50 % joining one at 100 %", fillInFront, {{300, 300}, 100, {}}, {{500, 300}, 50, {}},
       showsOtherwise("their stroke's width on screen differs")},
      {"a stroke at 50 % joining one at 200 %", fillInFront, {{300, 300}, 200, {}}, {{600, 300}, 50, {}},
       showsOtherwise("their stroke's width on screen differs")},
      {"a fill alone at 50 % joining one at 100 %", {{kFill, 0}}, {{300, 300}, 100, {}}, {{500, 300}, 50, {}}, ""},
      {"gradients placed in two places", {{kGradient, 0}}, {{300, 300}, 100, {}}, {{500, 300}, 100, {}},
       showsOtherwise("their gradient's place on screen differs")},
      {"the same gradient layer twice at one place", {{kGradient, 0}}, {{300, 300}, 100, {}}, {{300, 300}, 100, {}},
       ""},
      {"gradients whose points lie at one place on screen", {{kGradient, 0}}, {{300, 300}, 100, {}},
       {{500, 300}, 100, {-200, 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    std::vector<host::Id> made;
    for (const Side* side : {&c.upper, &c.lower}) {
      const host::Id l = addPiecesLayer(u"b", {{side == &c.upper ? u"upper" : u"lower",
                                                 shapeOf({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})}});
      // Each new layer goes to the index equal to the number made so far: upper to 0, lower to 1.
      host::reorderLayer(project(), l, static_cast<int>(made.size()));
      // Scale is uniform per side, so a stroke's width on screen is its width times the scale. The
      // 8 px stroke shows 4 px at 50 % and 16 px at 200 %, while a fill has no width to change.
      setLyrTfm(l, {0, 0}, side->position, {side->scale, side->scale});
      const host::Id g = host::childAt(project(), contentsOf(l), 0);
      for (const Item& item : c.items) {
        const host::Id one = host::addProperty(project(), groupContents(g), item.matchName);
        // Only strokes have a width to set; fills and gradients use 0 in the table.
        if (std::string(item.matchName) == kStroke) {
          setNum(host::childByMatchName(project(), one, "ADBE Vector Stroke Width"), item.width);
        }
        // Only a gradient with an explicit start point is moved; the rest keep their defaults.
        if (std::string(item.matchName) != kGradient || side->gradientStart.empty()) continue;
        const std::vector<double>& from = side->gradientStart;
        setNum(host::childByMatchName(project(), one, "ADBE Vector Grad Start Pt"), from.at(0), from.at(1));
        // The end point is always 100 px right of the start. With start (-200, 0) on a layer at x
        // 500, the ramp runs from 300 to 400 on screen, where the upper layer's default points are
        // expected to land.
        setNum(host::childByMatchName(project(), one, "ADBE Vector Grad End Pt"), from.at(0) + 100, from.at(1));
      }
      made.push_back(l);
    }
    compRec().currentTime = host::Time{15, 30};
    selectLayers(made);
    // Nothing is animated here, so a single snapshot of the picture stands for every time.
    const auto seen = world();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_TRUE(sameWorld(world(), seen));
    if (!c.apart.empty()) {
      if (host::findLayer(project(), made.at(1)) == nullptr) {
        ADD_FAILURE() << "joined";
        continue;
      }
      // The lower box's layer is the second in the stack, so the message names "b (layer 2)".
      EXPECT_EQ(dialogs(), std::vector<std::string>{c.apart + "b (layer 2)"});
      continue;
    }
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_EQ(host::findLayer(project(), made.at(1)), nullptr);
    // Both boxes lie in the upper layer's group, before the paint they had:
    // each takes the upper one's.
    std::vector<std::string> children;
    for (host::Id child : host::findProp(project(), groupContents(host::childAt(project(), contentsOf(made.at(0)), 0)))
                              ->children) {
      const host::Property* p = host::findProp(project(), child);
      // rfind with position 0 is a prefix test. Paint items, whose match names begin with the
      // graphic prefix, are listed by match name, and paths by their own names.
      children.push_back(p->matchName.rfind("ADBE Vector Graphic", 0) == 0 ? p->matchName
                                                                          : std::string(p->name.begin(), p->name.end()));
    }
    std::vector<std::string> want{"upper", "lower"};
    for (const Item& item : c.items) want.push_back(item.matchName);
    // The lower box brings none of its own paint: the list is both boxes followed by one copy of
    // the items.
    EXPECT_EQ(children, want);
  }
}

// Gradient points keyed alike, landing at one place on screen at every key
// and time, are one place: the ramp shows as it did, joined.
TEST_F(UnifyTest, KeyedGradientPointsThatMeetAtEveryTimeAreOnePlace) {
  constexpr const char* kGradient = "ADBE Vector Graphic - G-Fill";
  using tKeys = std::vector<std::pair<int, std::vector<double>>>;
  // The gradient start point's keys, as frame and x, y pairs, and the end point, which is left
  // unkeyed.
  struct Side {
    double x;
    tKeys start;         // keys of the start point
    std::vector<double> end;  // the end point
  };
  struct Case {
    const char* what;
    Side upper, lower;
    std::string apart;
  };
  // The upper layer at 300 keys its start from (0, 0) to (40, 10); the lower at 500 keys it from
  // (-200, 0) to (-160, 10). Both land at screen x 300, then 340, and both ends at 400. Keyed at
  // frame 45 instead, or with a second key at (40, 10), lower lands elsewhere.
  const Case cases[] = {
      {"the same keyed ramp twice at one place", {300, {{0, {0, 0}}, {60, {40, 10}}}, {100, 0}},
       {300, {{0, {0, 0}}, {60, {40, 10}}}, {100, 0}}, ""},
      {"keyed ramps of two places meeting on screen", {300, {{0, {0, 0}}, {60, {40, 10}}}, {100, 0}},
       {500, {{0, {-200, 0}}, {60, {-160, 10}}}, {-100, 0}}, ""},
      {"keyed at another time", {300, {{0, {0, 0}}, {60, {40, 10}}}, {100, 0}},
       {300, {{0, {0, 0}}, {45, {40, 10}}}, {100, 0}}, showsOtherwise("their gradient's place on screen differs")},
      {"keyed to another place", {300, {{0, {0, 0}}, {60, {40, 10}}}, {100, 0}},
       {500, {{0, {-200, 0}}, {60, {40, 10}}}, {-100, 0}}, showsOtherwise("their gradient's place on screen differs")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    std::vector<host::Id> made;
    for (const Side* side : {&c.upper, &c.lower}) {
      const host::Id l = addPiecesLayer(u"b", {{side == &c.upper ? u"upper" : u"lower",
                                                 shapeOf({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})}});
      host::reorderLayer(project(), l, static_cast<int>(made.size()));
      setLyrTfm(l, {0, 0}, {side->x, 300});
      const host::Id g = host::childAt(project(), contentsOf(l), 0);
      const host::Id ramp = host::addProperty(project(), groupContents(g), kGradient);
      const host::Id start = host::childByMatchName(project(), ramp, "ADBE Vector Grad Start Pt");
      for (const auto& [frame, v] : side->start) {
        const int k = host::insertKey(project(), start, host::Time{frame, 30});
        ASSERT_GE(k, 0);
        // The current value is the template, so only x and y of the key are replaced.
        host::Value value = *host::valueAt(project(), start, host::Time{0, 1});
        value.num[0] = v.at(0), value.num[1] = v.at(1);
        ASSERT_TRUE(host::setKeyValue(project(), start, k, value));
      }
      setNum(host::childByMatchName(project(), ramp, "ADBE Vector Grad End Pt"), side->end.at(0), side->end.at(1));
      made.push_back(l);
    }
    compRec().currentTime = host::Time{15, 30};
    selectLayers(made);
    // 0 s sits at the first key, 1 s between the keys at frame 30, and 2.5 s after the last key at
    // frame 60.
    const std::vector<host::Time> times{host::Time{0, 1}, host::Time{1, 1}, host::Time{5, 2}};
    std::vector<std::set<std::string>> ramps;
    // The gradient marks are recorded per time before the command, so the ramp's placement is
    // compared separately from the picture snapshot.
    for (const host::Time& t : times) ramps.push_back(svtest::pictureMarksAt(project(), comp, t).gradients);
    const auto seen = svtest::seenAtTimes(project(), comp);
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    for (std::size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(svtest::pictureMarksAt(project(), comp, times[i]).gradients, ramps[i]) << i;
    }
    if (c.apart.empty()) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(layers(), std::vector<host::Id>{made.at(0)});
    } else {
      // Kept apart, both layers remain in build order.
      EXPECT_EQ(layers(), made);
      EXPECT_EQ(dialogs(), std::vector<std::string>{c.apart + "b (layer 2)"});
    }
  }
}

// One layer with two boxes under one gradient whose start point is keyed,
// divided and joined again: the pieces draw the source's picture, so they
// join back into one layer that draws it too.
TEST_F(UnifyTest, BoxesUnderAKeyedRampDividedJoinBack) {
  // Two 80 px squares with 20 px between them, from x -90 to -10 and from 10 to 90, under one
  // gradient.
  const host::Id l = addPiecesLayer(u"b", {{u"left", shapeOf({{-90, -40}, {-10, -40}, {-10, 40}, {-90, 40}})},
                                           {u"right", shapeOf({{10, -40}, {90, -40}, {90, 40}, {10, 40}})}});
  setLyrTfm(l, {0, 0}, {320, 240});
  const host::Id g = host::childAt(project(), contentsOf(l), 0);
  const host::Id ramp = host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - G-Fill");
  const host::Id start = host::childByMatchName(project(), ramp, "ADBE Vector Grad Start Pt");
  // The start point's x moves from -90 to -30 between frames 0 and 60, so the ramp moves across
  // the left box over time.
  for (const auto& [frame, x] : {std::make_pair(0, -90.0), std::make_pair(60, -30.0)}) {
    const int k = host::insertKey(project(), start, host::Time{frame, 30});
    ASSERT_GE(k, 0);
    host::Value value = *host::valueAt(project(), start, host::Time{0, 1});
    value.num[0] = x, value.num[1] = 0;
    ASSERT_TRUE(host::setKeyValue(project(), start, k, value));
  }
  compRec().currentTime = host::Time{15, 30};
  const std::vector<host::Time> times{host::Time{0, 1}, host::Time{1, 1}, host::Time{5, 2}};
  std::vector<std::set<std::string>> ramps;
  for (const host::Time& t : times) ramps.push_back(svtest::pictureMarksAt(project(), comp, t).gradients);
  const auto seen = svtest::seenAtTimes(project(), comp);
  selectLayers({l});
  // Dividing gives one layer per box, both carrying the keyed ramp.
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(svtest::pictureMarksAt(project(), comp, times[i]).gradients, ramps[i]) << i;
  }
}

// Pieces side by side, whose boxes meet, join as quickly as pieces in one
// row with gaps between, whose boxes never meet: under an opaque non-zero fill there is no
// overlap to look at, and under an even-odd fill only the pieces near each
// one are. Measured in processor time, so that a busy machine does not tell.
TEST_F(UnifyTest, PiecesSideBySideJoinAsQuicklyAsPiecesInARow) {
  // Eighty single-square layers per run, each with its own fill.
  constexpr int kPieces = 80;
  // Fill rule 1 and 2, which the trace labels non-zero and even-odd.
  for (const int rule : {1, 2}) {
    SCOPED_TRACE(rule == 1 ? "non-zero" : "even-odd");
    std::clock_t spent[2] = {0, 0};
    // perRow 80 puts all pieces in one row; perRow 10 makes eight rows of ten.
    for (const int perRow : {kPieces, 10}) {
      nextCase();
      std::vector<host::Id> made;
      for (int i = 0; i < kPieces; ++i) {
        // In a row with gaps between; else edge to edge.
        const double step = perRow == kPieces ? 30.0 : 20.0;
        // With 10 per row and a 20 px step, piece 23 sits at x 60, y 40, touching its neighbours.
        // In one row with a 30 px step it sits at x 690, 10 px from each neighbour.
        const double x = step * (i % perRow), y = step * (i / perRow);
        const host::Id l =
            addPiecesLayer(u"s", {{u"s", shapeOf({{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}})}});
        // Piece i goes to stack index i, so the pieces stack in the order made.
        host::reorderLayer(project(), l, i);
        const host::Id g = host::childAt(project(), contentsOf(l), 0);
        const host::Id fill = host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Fill");
        setNum(host::childByMatchName(project(), fill, "ADBE Vector Fill Rule"), rule);
        made.push_back(l);
      }
      selectLayers(made);
      // std::clock counts processor time used by the process, not wall time.
      const std::clock_t from = std::clock();
      ASSERT_EQ(run("La_Unify"), A_Err_NONE);
      // spent[0] holds the single row, spent[1] the touching grid.
      spent[perRow == kPieces ? 0 : 1] = std::clock() - from;
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(layers().size(), 1u);
      // All 80 squares end in the one layer, one path group each.
      EXPECT_EQ(pathGroupsOf(layers().at(0)).size(), static_cast<std::size_t>(kPieces));
    }
    // The grid may take up to three times the row's time plus CLOCKS_PER_SEC / 20 ticks, a fixed
    // 50 ms of slack, so very short runs are not judged on their ratio alone.
    EXPECT_LT(spent[1], 3 * spent[0] + CLOCKS_PER_SEC / 20) << "in a row " << spent[0] << ", side by side "
                                                             << spent[1];
  }
}

// A carried path is drawn as it was: a hidden one stays hidden (it appeared
// before) and a reversed one keeps its direction.
TEST_F(UnifyTest, ACarriedPathKeepsItsSwitchAndDirection) {
  struct Case {
    const char* what;
    bool shown;
    double direction;
  };
  // Direction 1 and 3 are the values the case labels call default and reversed.
  const Case cases[] = {{"shown, default direction", true, 1}, {"hidden", false, 1}, {"reversed", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const auto [upper, lower] = unifyTwoLs([&](host::Id u, host::Id l) {
      for (host::Id x : {u, l}) setLyrTfm(x, {0, 0}, {300, 300});
      // The switch and direction are set on the lower outline's path group, which is the one
      // carried.
      const host::Id pg = pathGroupsOf(l).at(0);
      ASSERT_TRUE(host::setEyeball(project(), pg, c.shown));
      setNum(host::childByMatchName(project(), pg, "ADBE Vector Shape Direction"), c.direction);
    });
    expectTwoLs(upper, lower, "");
    // Index 1 is the carried path, right after the upper layer's own at 0.
    const host::Id copy = pathGroupsOf(upper).at(1);
    EXPECT_EQ(host::findProp(project(), copy)->eyeball, c.shown);
    EXPECT_EQ(host::findProp(project(), host::childByMatchName(project(), copy, "ADBE Vector Shape Direction"))
                  ->value.num.at(0),
              c.direction);
  }
}

// A text of two characters turned, scaled or its anchor moved over time,
// made into one text layer per character, each split into its outline
// layer: the two "l" layers share Position and its keys, their anchors a
// fixed distance apart. Unify joins them, in place at every time.
TEST_F(UnifyTest, CharactersOfOneMovingTextJoinAgain) {
  struct Case {
    const char* what;
    const char* matchName;
    std::vector<double> from, to;
  };
  const Case cases[] = {
      {"keyed Rotation", "ADBE Rotate Z", {0}, {90}},
      {"keyed Scale", "ADBE Scale", {100, 100, 100}, {180, 60, 100}},
      {"keyed Anchor Point", "ADBE Anchor Point", {0, 0, 0}, {40, -30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // Both characters are set at size 100 in one style.
    host::CharStyle style;
    style.size = 100;
    const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"ll", style), u"ll");
    setLyrTfm(text, {0, 0}, {200, 300});
    // keyTransform keys the named transform stream of the text layer from `from` to `to`.
    svtest::keyTransform(project(), text, c.matchName, c.from, c.to);
    compRec().currentTime = host::Time{15, 30};
    selectLayers({text});
    const auto seen = svtest::seenAtTimes(project(), comp);
    // The command leaves one text layer per character selected, which the next lines read back.
    ASSERT_EQ(run("Te_TexttoCharacters"), A_Err_NONE);
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> chars = selectedLayers();
    ASSERT_EQ(chars.size(), 2u);
    std::vector<host::Id> shapes;
    for (host::Id ch : chars) {
      selectLayers({ch});
      // Each character layer is split on its own, and the outline layers it makes are left
      // selected and collected below.
      ASSERT_EQ(run("Te_Split"), A_Err_NONE);
      ASSERT_TRUE(dialogs().empty()) << dialogs().front();
      for (host::Id made : selectedLayers()) shapes.push_back(made);
    }
    ASSERT_EQ(shapes.size(), 2u);
    // Both outline layers must bear one name, or the command would have no run to join.
    ASSERT_EQ(nameOf(shapes.at(0)), nameOf(shapes.at(1)));
    selectLayers(shapes);
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    // Survivors are counted rather than assuming which of the two became the target.
    const int left = static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [&](host::Id x) {
      return host::findLayer(project(), x) != nullptr;
    }));
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  }
}

// A word layer with a group per glyph, divided: each piece keeps every
// group, emptied but for its own path. Unify puts each path back into its
// glyph's group, as before the divide.
TEST_F(UnifyTest, ADividedWordJoinsBack) {
  // One glyph entry per character of "lI", each with its outlines.
  const std::vector<host::GlyphChar> word = host::glyphOutlines(u"lI");
  const host::Id x = host::addShapeLayer(project(), comp, u"lI");
  double k = 1;
  for (const host::GlyphChar& g : word) {
    // Each glyph gets its own group, named after the character; its path is named the same.
    const host::Id group = addGroup(contentsOf(x), g.ch);
    addPath(groupContents(group), glyphShape(g.outlines.at(0)), g.ch);
    host::addProperty(project(), groupContents(group), "ADBE Vector Graphic - Fill");
    // Each glyph's group placed otherwise, as a user may have moved it.
    setGpTfm(group, {5 * k, 2}, {20 * k, -10}, {100 + 10 * k, 90}, 15 * k);
    // k steps per glyph: the first group gets anchor (5, 2), position (20, -10), scale (110, 90)
    // and 15 degrees; the second gets (10, 2), (40, -10), (120, 90) and 30 degrees.
    k += 1;
  }
  setLyrTfm(x, {0, 0}, {200, 300}, {120, 120}, 10);
  selectLayers({x});
  const std::string before = dump();
  const auto seen = world();
  // Two layers after dividing, one per glyph path.
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_TRUE(sameWorld(world(), seen));
  // Each glyph's path is back in its own group, before its fill.
  const host::Id joined = layers().at(0);
  for (std::size_t k = 0; k < word.size(); ++k) {
    // The groups are read in order, so group k must hold glyph k's path.
    const host::Id group = host::childAt(project(), contentsOf(joined), static_cast<int>(k));
    std::vector<std::string> children;
    for (host::Id child : host::findProp(project(), groupContents(group))->children) {
      const host::Property* p = host::findProp(project(), child);
      children.push_back(p->matchName == "ADBE Vector Graphic - Fill" ? "fill"
                                                                      : std::string(p->name.begin(), p->name.end()));
    }
    const std::u16string ch = word.at(k).ch;
    // Exactly the glyph's path and its fill: the emptied copies of the group in the other piece
    // add nothing.
    EXPECT_EQ(children, (std::vector<std::string>{std::string(ch.begin(), ch.end()), "fill"})) << k;
  }
  (void)before;
}

// A painted word layer (a fill per glyph's group), divided: the pieces
// join back while each glyph's group is painted alike in both; a piece
// repainted after the divide stays apart and is named.
TEST_F(UnifyTest, ARepaintedPieceOfADividedWordStaysApart) {
  struct Case {
    const char* what;
    std::function<void(host::Id group)> repaint;  // each glyph group of the lower piece
    bool joined;
    std::string why = "";  // the property named, when kept apart
  };
  const Case cases[] = {
      {"as divided", [](host::Id) {}, true},
      {"its fills recoloured",
       [&](host::Id g) {
         host::Value blue;
         // A colour value built like the colour helper above, stored under the name "blue" there
         // as well.
         blue.color = host::Color{1, 0, 0, 1};
         // The last child of each glyph group is taken as its fill.
         const host::Id fill = host::findProp(project(), groupContents(g))->children.back();
         ASSERT_TRUE(host::setValue(project(), host::childByMatchName(project(), fill, "ADBE Vector Fill Color"), blue));
       },
       false,
       "their fill's colour differs"},
      {"a stroke added",
       [&](host::Id g) { host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Stroke"); }, false,
       "their stroke differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // A painted word layer with a filled group per glyph of "lI", which is where the cases start.
    const host::Id x = addGlyphLayerOf(u"lI", u"lI", "", 100, true);
    setLyrTfm(x, {0, 0}, {200, 300});
    selectLayers({x});
    const auto seen = world();
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 2u);
    // The second piece in the stack is the one repainted.
    const host::Id lower = layers().at(1);
    // Every glyph group of the lower piece is repainted, including the group left without a path.
    for (host::Id g : host::findProp(project(), contentsOf(lower))->children) c.repaint(g);
    selectLayers(layers());
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    // The picture must be the same whether the pieces join or stay apart.
    EXPECT_TRUE(sameWorld(world(), seen));
    if (c.joined) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(layers().size(), 1u);
      continue;
    }
    if (layers().size() != 2u) {
      ADD_FAILURE() << "joined";
      continue;
    }
    // The full message names the repainted property and then "lI (layer 2)".
    EXPECT_EQ(dialogs(), std::vector<std::string>{showsOtherwise(c.why) + "lI (layer 2)"});
  }
}

// A glyph with a counter, divided, then unified: painted opaque, the
// counter joins back as its hole; at half the layer's opacity the counter
// piece showed painted twice and would become a hole, and the message names
// what to change: the layer's opacity, or the fill's.
TEST_F(UnifyTest, ADividedGlyphsCounterNamesWhatPaintsItOtherwise) {
  struct Case {
    const char* what;
    std::function<void(host::Id layer)> paint;
    std::string apart;  // the message's lead, or empty when joined
  };
  // The fill is the last child of the layer's first group.
  auto fillOf = [&](host::Id l) {
    const host::Id g = host::childAt(project(), contentsOf(l), 0);
    return host::findProp(project(), groupContents(g))->children.back();
  };
  const Case cases[] = {
      {"opaque", [](host::Id) {}, ""},
      {"the layer at 50 % opacity", [&](host::Id l) { setNum(lyrTfm(l, "ADBE Opacity"), 50); },
       together("a counter would become a hole under the layer's opacity")},
      {"the fill at 50 % opacity",
       [&](host::Id l) { setNum(host::childByMatchName(project(), fillOf(l), "ADBE Vector Fill Opacity"), 50); },
       together("a counter would become a hole under a translucent fill")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id x = addGlyphLayerOf(u"o", u"o", "", 100, true);
    setLyrTfm(x, {0, 0}, {200, 300});
    // The paint is set before dividing, so both pieces inherit it.
    c.paint(x);
    selectLayers({x});
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 2u);
    selectLayers(layers());
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    if (c.apart.empty()) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      EXPECT_EQ(layers().size(), 1u);
      continue;
    }
    // Kept apart, both pieces remain.
    EXPECT_EQ(layers().size(), 2u);
    EXPECT_EQ(dialogs(), std::vector<std::string>{c.apart + "o (layer 2)"});
  }
}

// A layer kept apart opens a run of its own: the layers below it that move
// as it does join it, and the stacking stays as it was.
TEST_F(UnifyTest, ALayerKeptApartGathersThoseThatMoveAsItDoes) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0"}, 50);
  const host::Id c = addLayer(u"A", {u"c0"}, 100);
  // b and c stand at (300, 200) and turn alike, from 0 to 60 degrees over 4 s, while a stays still
  // at its own place.
  for (host::Id l : {b, c}) {
    setLyrTfm(l, {0, 0}, {300, 200});
    keyStream(lyrTfm(l, "ADBE Rotate Z"), {{0, {0}}, {4, {60}}});
  }
  selectLayers({a, b, c});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  // a stays alone and c's path joins b, which heads the second run.
  ASSERT_EQ(layers(), (std::vector<host::Id>{a, b}));
  EXPECT_EQ(pathNamesOf(a), std::vector<std::string>{"a0"});
  EXPECT_EQ(pathNamesOf(b), (std::vector<std::string>{"b0", "c0"}));
  // Only b is named, as the layer kept apart from the one above it.
  EXPECT_EQ(dialogs(), std::vector<std::string>{std::string(kApart) + "A (layer 2)"});
}

// A layer that others are parented to stays: deleted, it would take their
// parent away and they would jump.
TEST_F(UnifyTest, ALayerOthersHangOnIsKeptApart) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0"}, 50);
  const host::Id child = addLayer(u"C", {u"c0"}, 100);
  // b is placed at (200, 100) and turned 30 degrees before it becomes the parent of `child`.
  setLyrTfm(b, {0, 0}, {200, 100}, {100, 100}, 30);
  ASSERT_TRUE(host::setLayerParent(project(), child, b));
  selectLayers({a, b});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  // All three layers remain, in build order.
  EXPECT_EQ(layers(), (std::vector<host::Id>{a, b, child}));
  // `child` still hangs on b.
  EXPECT_EQ(host::findLayer(project(), child)->parent, b);
  EXPECT_EQ(dialogs(), std::vector<std::string>{std::string(kApart) + "A (layer 2)"});
}

// The pieces divide makes of one moving glyph layer move alike, however it
// moves: unify gives the one layer back, in place at every time.
TEST_F(UnifyTest, ThePiecesOfOneMovingLayerAreJoinedAgain) {
  const std::vector<host::GlyphChar> h = host::glyphOutlines(u"H");
  const host::GlyphOutline& o = h.at(0).outlines.at(0);
  struct Case {
    const char* what;
    std::function<void(host::Id)> animate;
  };
  const Case cases[] = {
      {"keyed Position", [&](host::Id x) { svtest::keyMoving(project(), x, {100, 300}, {400, 200}); }},
      {"keyed Rotation and Scale",
       [&](host::Id x) {
         keyStream(lyrTfm(x, "ADBE Rotate Z"), {{0, {0}}, {4, {90}}}, true);
         keyStream(lyrTfm(x, "ADBE Scale"), {{0, {100, 100, 100}}, {4, {60, 140, 100}}});
       }},
      {"a separated Position, both dimensions keyed",
       [&](host::Id x) {
         ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(x, "ADBE Position"), true));
         keyStream(lyrTfm(x, "ADBE Position_0"), {{0, {200}}, {4, {450}}});
         keyStream(lyrTfm(x, "ADBE Position_1"), {{1, {300}}, {3, {120}}});
       }},
      {"Rotation driven by an expression", [&](host::Id x) {
         ASSERT_TRUE(host::setExpression(project(), lyrTfm(x, "ADBE Rotate Z"), u"time * 20"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // Three pieces of the H outline, each built by glyphPiece from a list of the outline's vertex
    // indices, in one layer.
    const host::Id x = addPiecesLayer(u"H (1)", {{u"left", glyphPiece(o, {0, 1, 2, 9, 10, 11})},
                                                 {u"bar", glyphPiece(o, {2, 3, 8, 9})},
                                                 {u"right", glyphPiece(o, {3, 4, 5, 6, 7, 8})}});
    // Anchor (30, -40) and position (200, 300), before the case adds its animation.
    setLyrTfm(x, {30, -40}, {200, 300});
    c.animate(x);
    compRec().currentTime = host::Time{15, 30};
    selectLayers({x});
    const auto seen = svtest::seenAtTimes(project(), comp);
    // Dividing gives one layer per piece, three in all.
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 3u);
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_EQ(layers().size(), 1u);
    std::vector<std::string> paths = pathNamesOf(layers().at(0));
    // The paths are sorted because this test does not fix their order.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"bar", "left", "right"}));
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  }
}

// b holds b0 in G and b-other in a second group "other", turned 30 degrees and moved 100 px down,
// which a lacks. b0 moves into a, while b stays with b-other, and the picture stays the same.
TEST_F(UnifyTest, ASourceWithPathsInOtherGroupsKeepsThem) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0"}, 50);
  const host::Id other = addGroup(contentsOf(b), u"other");
  setGpTfm(other, {0, 0}, {0, 100}, {100, 100}, 30);
  addPath(groupContents(other), shapeOf({{0, 0}, {10, 0}, {10, 10}}), u"b-other");
  selectLayers({a, b});
  const auto before = world();
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers(), (std::vector<host::Id>{a, b}));
  EXPECT_EQ(pathNamesOf(a), (std::vector<std::string>{"a0", "b0"}));
  EXPECT_EQ(pathNamesOf(b), std::vector<std::string>{"b-other"});
  EXPECT_TRUE(sameWorld(world(), before));
}

// A rectangle beside a layer's paths goes with them as a rectangle, its
// keys too; where it cannot keep its shape that way (the layers turned or
// scaled against each other) the layer stays apart, the rectangle named.
TEST_F(UnifyTest, ARectangleBesideThePathsGoesWithThem) {
  constexpr const char* kRect = "ADBE Vector Shape - Rect";
  struct Case {
    const char* what;
    std::function<void(host::Id upper, host::Id lower)> more;
    std::string apart;  // the message's lead, or empty when joined
  };
  // Returns the first rectangle item in the layer's first group, or kNoId if there is none.
  auto rectOf = [&](host::Id l) {
    for (host::Id child : host::findProp(project(), groupContents(host::childAt(project(), contentsOf(l), 0)))
                              ->children) {
      if (host::findProp(project(), child)->matchName == kRect) return child;
    }
    return host::kNoId;
  };
  // Like keyStream, but keyed by frame on a 30 fps clock; the current value is the template.
  auto keyed = [&](host::Id rect, const char* stream, const std::vector<std::pair<int, std::vector<double>>>& keys) {
    const host::Id s = host::childByMatchName(project(), rect, stream);
    for (const auto& [frame, v] : keys) {
      const int k = host::insertKey(project(), s, host::Time{frame, 30});
      ASSERT_GE(k, 0);
      host::Value value = *host::valueAt(project(), s, host::Time{0, 1});
      for (std::size_t i = 0; i < v.size(); ++i) value.num[i] = v[i];
      ASSERT_TRUE(host::setKeyValue(project(), s, k, value));
    }
  };
  // Lead for a lower layer turned or scaled against the upper one, where its rectangle cannot be
  // carried as a rectangle.
  const std::string cannot = "Not unified with the layers above them, kept apart (their Rectangle Path cannot be "
                             "carried turned, scaled or skewed): ";
  const Case cases[] = {
      {"side by side", nullptr, ""},
      {"its size, place and roundness keyed",
       [&](host::Id, host::Id l) {
         keyed(rectOf(l), "ADBE Vector Rect Size", {{0, {40, 20}}, {60, {80, 50}}});
         keyed(rectOf(l), "ADBE Vector Rect Position", {{0, {10, 40}}, {90, {60, 70}}});
         keyed(rectOf(l), "ADBE Vector Rect Roundness", {{30, {0}}, {60, {8}}});
       },
       ""},
      {"the lower layer turned", [&](host::Id, host::Id l) { setLyrTfm(l, {0, 0}, {420, 300}, {100, 100}, 30); },
       cannot},
      {"the lower layer scaled", [&](host::Id, host::Id l) { setLyrTfm(l, {0, 0}, {420, 300}, {50, 50}); }, cannot},
      {"another rectangle in another group of the lower layer",
       [&](host::Id, host::Id l) {
         const host::Id other = addGroup(contentsOf(l), u"other");
         host::addProperty(project(), groupContents(other), kRect);
         host::addProperty(project(), groupContents(other), "ADBE Vector Graphic - Fill");
       },
       ""},
  };
  // Two layers named S at x 300 and 420, stacked in build order. Each has a group G with a
  // triangle, a 30 by 20 rectangle at (20, 30) with roundness 4, and a fill. The case's `more`
  // runs once both exist.
  auto build = [&](const Case& c) {
    std::vector<host::Id> made;
    for (const double x : {300.0, 420.0}) {
      const host::Id l = host::addShapeLayer(project(), comp, u"S");
      host::reorderLayer(project(), l, static_cast<int>(made.size()));
      const host::Id g = addGroup(contentsOf(l), u"G");
      addPath(groupContents(g), shapeOf({{-50, -50}, {0, -50}, {-20, 0}}), made.empty() ? u"upper" : u"lower");
      const host::Id rect = host::addProperty(project(), groupContents(g), kRect);
      setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Size"), 30, 20);
      setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Position"), 20, 30);
      setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Roundness"), 4);
      host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Fill");
      setLyrTfm(l, {0, 0}, {x, 300});
      made.push_back(l);
    }
    if (c.more) c.more(made.at(0), made.at(1));
    compRec().currentTime = host::Time{15, 30};
    selectLayers(made);
    return made;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const std::vector<host::Id> made = build(c);
    const auto seen = svtest::seenAtTimes(project(), comp);
    const std::string before = dump();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    if (!c.apart.empty()) {
      // Kept apart, both layers remain as built.
      ASSERT_EQ(layers(), made) << "joined";
      EXPECT_EQ(dialogs(), std::vector<std::string>{c.apart + "S (layer 2)"});
      continue;
    }
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    EXPECT_EQ(layers().front(), made.at(0));
    // The lower layer's path and rectangle stand, in their order, right
    // after the upper one's path (as carried paths do), before the fill.
    std::vector<std::string> children;
    for (host::Id child : host::findProp(project(), groupContents(host::childAt(project(), contentsOf(made.at(0)), 0)))
                              ->children) {
      const host::Property* p = host::findProp(project(), child);
      children.push_back(p->matchName == "ADBE Vector Shape - Group" ? std::string(p->name.begin(), p->name.end())
                                                                      : p->matchName);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"upper", "lower", kRect, kRect, "ADBE Vector Graphic - Fill"}));
    // Undo must bring the project back exactly as it was dumped before the command.
    ASSERT_EQ(undo(), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }
  // A failure at any change while the keyed rectangle is carried leaves no trace.
  const int changes = expectNoTraceAtEveryChange([&] { build(cases[1]); }, "La_Unify");
  // More than ten changes shows that failures were injected at many points, not just a few.
  EXPECT_GT(changes, 10);
}

TEST_F(UnifyTest, SourcesThatCannotJoinStayWhole) {
  struct Case {
    const char* what;
    bool targetEmpty;  // the target has no path: the run is skipped
    bool deeper;       // the source's paths lie one group deeper
    bool sourceEmpty;  // the source has no path
  };
  for (const Case& c : {Case{"target without path", true, false, false}, Case{"source deeper", false, true, false},
                        Case{"source without path", false, false, true}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    // The target is either a bare shape layer without paths or a layer holding a0.
    const host::Id a = c.targetEmpty ? host::addShapeLayer(project(), comp, u"A") : addLayer(u"A", {u"a0"});
    host::Id b = host::kNoId;
    if (c.deeper) {
      b = host::addShapeLayer(project(), comp, u"A");
      const host::Id g = addGroup(contentsOf(b), u"outer");
      const host::Id inner = addGroup(groupContents(g), u"inner");
      addPath(groupContents(inner), shapeOf({{0, 50}, {10, 50}, {10, 60}}), u"b0");
    } else {
      b = c.sourceEmpty ? host::addShapeLayer(project(), comp, u"A") : addLayer(u"A", {u"b0"}, 50);
    }
    // a is moved to the top, so it is the target whichever way b was made.
    host::reorderLayer(project(), a, 0);
    selectLayers({a, b});
    const auto before = world();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_EQ(layers(), (std::vector<host::Id>{a, b}));
    // In all three cases only a is left selected after the command.
    EXPECT_EQ(selectedLayers(), std::vector<host::Id>{a});
    EXPECT_TRUE(sameWorld(world(), before));
    // A source with paths but no place for them in the target is named.
    const std::vector<std::string> said =
        c.deeper ? std::vector<std::string>{std::string(kNoPlace) + "A (layer 2)"} : std::vector<std::string>{};
    // Only the nested source is named; an empty target or an empty source passes without a dialog.
    EXPECT_EQ(dialogs(), said);
  }
}

TEST_F(UnifyTest, DivideThenUnifyGivesBackOneLayerPerName) {
  const std::vector<host::GlyphChar> hi = host::glyphOutlines(u"Hi");
  const host::GlyphOutline& h = hi.at(0).outlines.at(0);
  const host::Id x = host::addShapeLayer(project(), comp, u"H (1)");
  const host::Id gx = addGroup(contentsOf(x), u"H");
  addPath(groupContents(gx), glyphPiece(h, {0, 1, 2, 9, 10, 11}), u"left");
  addPath(groupContents(gx), glyphPiece(h, {2, 3, 8, 9}), u"bar");
  addPath(groupContents(gx), glyphPiece(h, {3, 4, 5, 6, 7, 8}), u"right");
  const host::Id y = host::addShapeLayer(project(), comp, u"i (1)");
  const host::Id gy = addGroup(contentsOf(y), u"i");
  addPath(groupContents(gy), glyphShape(hi.at(1).outlines.at(0)), u"stem");
  addPath(groupContents(gy), glyphShape(hi.at(1).outlines.at(1)), u"dot");
  // The two layers get different anchors, positions, scales and rotations, so every piece must be
  // carried through its own source's transform.
  setLyrTfm(x, {30, -40}, {200, 300}, {150, 150}, 12);
  setLyrTfm(y, {0, 0}, {400, 300}, {80, 120}, -8);
  selectLayers({x, y});
  const auto before = world();
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  // Five layers after dividing: three H pieces and the i's stem and dot.
  ASSERT_EQ(layers().size(), 5u);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  // "i (1)" stays above "H (1)", as built.
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"i (1)", u"H (1)"}));
  std::vector<std::string> hPaths = pathNamesOf(layers().at(1));
  std::vector<std::string> iPaths = pathNamesOf(layers().at(0));
  std::sort(hPaths.begin(), hPaths.end());
  std::sort(iPaths.begin(), iPaths.end());
  EXPECT_EQ(hPaths, (std::vector<std::string>{"bar", "left", "right"}));
  EXPECT_EQ(iPaths, (std::vector<std::string>{"dot", "stem"}));
  EXPECT_EQ(selectedLayers().size(), 2u);
  EXPECT_TRUE(sameWorld(world(), before));
  // Each command leaves exactly one history entry.
  EXPECT_EQ(history(), (std::vector<std::string>{"SV_Layer_Divide", "SV_Layer_Unify"}));
}

TEST_F(UnifyTest, NothingToUnify) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"A");
  (void)a;
  // First run: no layer has been selected by the test.
  expectNothing("La_Unify");
  // Second run: only a text layer is selected.
  selectLayers({text});
  expectNothing("La_Unify");
  // Third run: no item is open in the viewer.
  project().viewerItem = host::kNoId;
  expectNothing("La_Unify");
}

TEST_F(UnifyTest, UndoGivesBackTheProject) {
  const host::Id a = addLayer(u"A", {u"a0", u"a1"});
  const host::Id b = addLayer(u"A", {u"b0"}, 100);
  const host::Id c = addLayer(u"B", {u"c0"}, 200);
  selectLayers({a, b, c});
  // a and b share a name and join, while c, named B, stays; the whole command must be one undo
  // entry.
  expectOneUndoEntry("La_Unify", "SV_Layer_Unify");
}

TEST_F(UnifyTest, AFailureAtAnyChangeLeavesNoTrace) {
  const int changes = expectNoTraceAtEveryChange(
      [&] {
        const host::Id a = addLayer(u"A", {u"a0", u"a1"});
        const host::Id b = addLayer(u"A", {u"b0"}, 100);
        const host::Id c = addLayer(u"A", {u"c0"}, 200);
        setLyrTfm(b, {5, 5}, {100, 100}, {100, 100}, 45);
        selectLayers({a, b, c});
      },
      "La_Unify");
  // More than five changes shows that the injected failures reached into the command, not just its
  // start.
  EXPECT_GT(changes, 5);
}

TEST_F(UnifyTest, AFailureOfAReadLeavesNoTrace) {
  expectNoTraceWhenCallsFail(
      [&] {
        const host::Id a = addLayer(u"A", {u"a0"});
        const host::Id b = addLayer(u"A", {u"b0"}, 100);
        selectLayers({a, b});
      },
      "La_Unify", {"AEGP_GetStreamIndexInParent", "AEGP_GetNewParentStreamRef", "AEGP_GetLayerName"});
}

TEST_F(UnifyTest, AFailureOfAnyCallLeavesNoTrace) {
  const std::size_t calls = expectNoTraceAtEveryCall(
      [&] {
        const host::Id a = addLayer(u"A", {u"a0", u"a1"});
        const host::Id b = addLayer(u"A", {u"b0"}, 100);
        setLyrTfm(b, {5, 5}, {100, 100}, {100, 100}, 45);
        selectLayers({a, b});
      },
      "La_Unify", "SV_Layer_Unify");
  // More than ten calls shows that every call made along the way was made to fail at least once.
  EXPECT_GT(calls, 10u);
}

}  // namespace
