// Layer unify: runs of neighbouring selected layers with equal names join
// their first layer; nothing moves on screen and no path is lost.
#include "shp/fShpUnite.h"

#include "host/text/Glyphs.h"
#include "shp/ShpFixture.h"
#include "support/SeenAtTimes.h"

namespace {

using shptest::ShpFixture;

struct UnifyTest : ShpFixture {
  // A shape layer at the bottom of the stack with one group "G" holding the
  // named triangles, and a fill after them.
  host::Id addLayer(const std::u16string& name, const std::vector<std::u16string>& paths, double x = 0,
                    bool open = false) {
    const host::Id l = host::addShapeLayer(project(), comp, name);
    host::reorderLayer(project(), l, static_cast<int>(layers().size()) - 1);
    const host::Id g = addGroup(contentsOf(l), u"G");
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const double ox = x + 30.0 * static_cast<double>(i);
      addPath(groupContents(g), shapeOf({{ox, 0, -3, 2, 3, -2}, {ox + 20, 5}, {ox + 5, 25}}, open), paths[i]);
    }
    host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Fill");
    return l;
  }
  std::vector<std::u16string> names() {
    std::vector<std::u16string> out;
    for (host::Id l : layers()) out.push_back(nameOf(l));
    return out;
  }
};

TEST_F(UnifyTest, RunsOfEqualNamesJoinTheirFirstLayer) {
  struct Case {
    const char* what;
    std::vector<std::u16string> layerNames;  // top to bottom
    std::vector<int> selected;
    std::vector<std::u16string> after;  // names left, top to bottom
    std::vector<std::vector<std::string>> paths;  // paths of the layers left
    std::vector<int> selectedAfter;  // indices left, in selection order
  };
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
    const char16_t* letters = u"abc";
    for (std::size_t i = 0; i < c.layerNames.size(); ++i) {
      ls.push_back(addLayer(c.layerNames[i], {std::u16string(1, letters[i]) + u"0"}, 40.0 * static_cast<double>(i)));
    }
    std::vector<host::Id> sel;
    for (int i : c.selected) sel.push_back(ls.at(i));
    selectLayers(sel);
    const auto before = world();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_EQ(names(), c.after);
    ASSERT_EQ(layers().size(), c.paths.size());
    for (std::size_t i = 0; i < c.paths.size(); ++i) EXPECT_EQ(pathNamesOf(layers().at(i)), c.paths[i]) << i;
    std::vector<host::Id> want;
    for (int i : c.selectedAfter) want.push_back(layers().at(i));
    EXPECT_EQ(selectedLayers(), want);
    for (host::Id l : selectedLayers()) EXPECT_EQ(lyrVal(l, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(sameWorld(world(), before));
    // Run again, the command has nothing left to do: no entry.
    expectNothing("La_Unify");
  }
}

TEST_F(UnifyTest, PathsLandAfterTheTargetsOwnInLayerOrder) {
  const host::Id a = addLayer(u"A", {u"a0", u"a1"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 100);
  const host::Id c = addLayer(u"A", {u"c0"}, 200);
  selectLayers({a, b, c});
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers(), std::vector<host::Id>{a});
  const host::Id g = host::childAt(project(), contentsOf(a), 0);
  std::vector<std::string> children;
  for (host::Id child : host::findProp(project(), groupContents(g))->children) {
    const host::Property* p = host::findProp(project(), child);
    children.push_back(p->matchName == "ADBE Vector Graphic - Fill" ? "fill" : std::string(p->name.begin(), p->name.end()));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"a0", "a1", "b0", "b1", "c0", "fill"}));
}

TEST_F(UnifyTest, TransformedSourcesKeepTheirPlaceOnScreen) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 50, true);
  const host::Id parent = host::addNullLayer(project(), comp, u"P");
  setLyrTfm(parent, {3, 3}, {200, 100}, {120, 80}, 15);
  setLyrTfm(a, {10, 10}, {300, 300}, {100, 100}, 0);
  setLyrTfm(b, {-20, 5}, {100, 400}, {70, 140}, 90);
  ASSERT_TRUE(host::setLayerParent(project(), b, parent));
  setGpTfm(host::childAt(project(), contentsOf(a), 0), {2, 2}, {5, 5}, {110, 90}, -30);
  setGpTfm(host::childAt(project(), contentsOf(b), 0), {0, 4}, {-5, 5}, {60, 60}, 45);
  selectLayers({a, b});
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
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id b = addLayer(u"A", {u"b0", u"b1"}, 50);
  for (host::Id l : {a, b}) {
    setLyrTfm(l, {40, -30}, {0, 0}, {100, 100}, 30);
    svtest::keyMoving(project(), l, {100, 100}, {300, 200});
  }
  compRec().currentTime = host::Time{15, 30};
  selectLayers({a, b});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers(), std::vector<host::Id>{a});
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  EXPECT_EQ(lyrVal(a, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(host::keyCount(project(), lyrTfm(a, "ADBE Position")), 2) << "no key added";
}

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
    host::reorderLayer(project(), a, 0);
    selectLayers({a, b});
    const auto before = world();
    ASSERT_EQ(run("La_Unify"), A_Err_NONE);
    EXPECT_EQ(layers(), (std::vector<host::Id>{a, b}));
    EXPECT_EQ(selectedLayers(), std::vector<host::Id>{a});
    EXPECT_TRUE(sameWorld(world(), before));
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
  setLyrTfm(x, {30, -40}, {200, 300}, {150, 150}, 12);
  setLyrTfm(y, {0, 0}, {400, 300}, {80, 120}, -8);
  selectLayers({x, y});
  const auto before = world();
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 5u);
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"i (1)", u"H (1)"}));
  std::vector<std::string> hPaths = pathNamesOf(layers().at(1));
  std::vector<std::string> iPaths = pathNamesOf(layers().at(0));
  std::sort(hPaths.begin(), hPaths.end());
  std::sort(iPaths.begin(), iPaths.end());
  EXPECT_EQ(hPaths, (std::vector<std::string>{"bar", "left", "right"}));
  EXPECT_EQ(iPaths, (std::vector<std::string>{"dot", "stem"}));
  EXPECT_EQ(selectedLayers().size(), 2u);
  EXPECT_TRUE(sameWorld(world(), before));
  EXPECT_EQ(history(), (std::vector<std::string>{"SV_Layer_Divide", "SV_Layer_Unify"}));
}

TEST_F(UnifyTest, NothingToUnify) {
  const host::Id a = addLayer(u"A", {u"a0"});
  const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"A");
  (void)a;
  expectNothing("La_Unify");
  selectLayers({text});
  expectNothing("La_Unify");
  project().viewerItem = host::kNoId;
  expectNothing("La_Unify");
}

TEST_F(UnifyTest, UndoGivesBackTheProject) {
  const host::Id a = addLayer(u"A", {u"a0", u"a1"});
  const host::Id b = addLayer(u"A", {u"b0"}, 100);
  const host::Id c = addLayer(u"B", {u"c0"}, 200);
  selectLayers({a, b, c});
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
  EXPECT_GT(calls, 10u);
}

}  // namespace
