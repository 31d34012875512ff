// Layer extract: the selected paths leave for a layer of their own (the
// layer itself), a duplicate of the same name keeps the rest.
#include "shp/fShpExtract.h"

#include <algorithm>

#include "host/scene/Svg.h"
#include "host/text/Glyphs.h"
#include "shp/ShpFixture.h"
#include "support/PictureMarks.h"
#include "support/SeenAtTimes.h"

namespace {

using shptest::ShpFixture;

struct ExtractTest : ShpFixture {
  host::Id layer = host::kNoId;
  host::Id g1 = host::kNoId, g2 = host::kNoId;
  std::vector<host::Id> p;  // p0, p1, p2 in g1; q0, q1 in g2

  // "W" with two groups: g1 holds the three outlines of "Hi" (moved apart)
  // and a stroke and fill after them; g2, transformed, two more and a fill.
  void build() {
    layer = host::addShapeLayer(project(), comp, u"W");
    g1 = addGroup(contentsOf(layer), u"g1");
    g2 = addGroup(contentsOf(layer), u"g2");
    const std::vector<host::GlyphChar> hi = host::glyphOutlines(u"Hi");
    p.clear();
    p.push_back(addPath(groupContents(g1), glyphShape(hi.at(0).outlines.at(0)), u"p0"));
    p.push_back(addPath(groupContents(g1), glyphShape(hi.at(1).outlines.at(0)), u"p1"));
    p.push_back(addPath(groupContents(g1), glyphShape(hi.at(1).outlines.at(1)), u"p2"));
    host::addProperty(project(), groupContents(g1), "ADBE Vector Graphic - Stroke");
    host::addProperty(project(), groupContents(g1), "ADBE Vector Graphic - Fill");
    p.push_back(addPath(groupContents(g2), shapeOf({{0, 0, 0, 0, 5, -5}, {40, 0}, {40, 30}}), u"q0"));
    p.push_back(addPath(groupContents(g2), shapeOf({{50, 0}, {90, 0}, {90, 30}}), u"q1"));
    host::addProperty(project(), groupContents(g2), "ADBE Vector Graphic - Fill");
    setGpTfm(g2, {5, 5}, {0, 120}, {80, 120}, 25);
    setLyrTfm(layer, {40, -30}, {500, 400}, {130, 70}, -15);
  }
  // Display names of a group's contents (match names for unnamed items).
  std::vector<std::string> contentsNames(host::Id l, int group) {
    std::vector<std::string> out;
    const host::Id g = host::childAt(project(), contentsOf(l), group);
    for (host::Id child : host::findProp(project(), groupContents(g))->children) {
      const host::Property* pr = host::findProp(project(), child);
      if (pr->matchName == "ADBE Vector Shape - Group" || pr->matchName == "ADBE Vector Group") {
        out.emplace_back(pr->name.begin(), pr->name.end());
      } else {
        out.push_back(pr->matchName == "ADBE Vector Graphic - Fill"     ? "fill"
                      : pr->matchName == "ADBE Vector Graphic - Stroke" ? "stroke"
                                                                        : pr->matchName);
      }
    }
    return out;
  }
  host::Id dupOf() {
    for (host::Id l : layers()) {
      if (l != layer) return l;
    }
    return host::kNoId;
  }
};

TEST_F(ExtractTest, SelectedPathsOfTheFirstSelectedPathsGroupLeave) {
  struct Case {
    const char* what;
    std::vector<int> selected;  // into p, in selection order
    std::vector<std::string> kept;     // the layer's g1 after
    std::vector<std::string> dupG1;    // the duplicate's g1 after
    bool g2InLayer;                    // g2 stays in the layer (its paths selected first)
  };
  const Case cases[] = {
      {"one path", {1}, {"p1", "stroke", "fill"}, {"p0", "p2", "stroke", "fill"}, false},
      {"two paths, selected backwards", {2, 0}, {"p0", "p2", "stroke", "fill"}, {"p1", "stroke", "fill"}, false},
      {"all of a group", {0, 1, 2}, {"p0", "p1", "p2", "stroke", "fill"}, {"stroke", "fill"}, false},
      {"paths in two groups: the first selected decides", {1, 3}, {"p1", "stroke", "fill"},
       {"p0", "p2", "stroke", "fill"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    build();
    std::vector<host::Id> sel;
    for (int i : c.selected) sel.push_back(p.at(i));
    selectLayersAndProps({layer}, sel);
    const auto before = world();
    ASSERT_EQ(run("La_Extract"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 2u);
    const host::Id dup = dupOf();
    EXPECT_EQ(layers(), (std::vector<host::Id>{layer, dup}));
    EXPECT_EQ(nameOf(dup), u"W");
    EXPECT_EQ(contentsNames(layer, 0), c.kept);
    ASSERT_EQ(host::findProp(project(), contentsOf(layer))->children.size(), 1u) << "g2 goes with its content";
    EXPECT_EQ(contentsNames(dup, 0), c.dupG1);
    EXPECT_EQ(contentsNames(dup, 1), (std::vector<std::string>{"q0", "q1", "fill"}));
    EXPECT_EQ(selectedLayers(), std::vector<host::Id>{layer});
    EXPECT_EQ(lyrVal(layer, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(sameWorld(world(), before));
    EXPECT_EQ(history(), std::vector<std::string>{"SV_Layer_Extract"});
  }
}

TEST_F(ExtractTest, PathsInANestedGroupKeepTheirPlace) {
  build();
  const host::Id inner = addGroup(groupContents(g2), u"inner");
  setGpTfm(inner, {0, 0}, {10, 10}, {50, 50}, 90);
  const host::Id r = addPath(groupContents(inner), shapeOf({{0, 0}, {30, 0}, {30, 30}}), u"r0");
  selectLayersAndProps({layer}, {r});
  const auto before = world();
  ASSERT_EQ(run("La_Extract"), A_Err_NONE);
  // The layer keeps g2 (which encloses the path's group) with its fill but
  // not its paths, which stay in the duplicate only; g1 goes.
  EXPECT_EQ(pathNamesOf(layer), std::vector<std::string>{"r0"});
  EXPECT_EQ(contentsNames(layer, 0), (std::vector<std::string>{"fill", "inner"}));
  EXPECT_EQ(pathNamesOf(dupOf()), (std::vector<std::string>{"p0", "p1", "p2", "q0", "q1"}));
  EXPECT_TRUE(sameWorld(world(), before));
}

// A layer that moves: what leaves and what stays move with it at every
// time, not only at the current one.
TEST_F(ExtractTest, AMovingLayerStaysInPlaceAtEveryTime) {
  build();
  setLyrTfm(layer, {40, -30}, {0, 0}, {100, 100}, 30);
  svtest::keyMoving(project(), layer, {100, 100}, {300, 200});
  compRec().currentTime = host::Time{15, 30};
  selectLayersAndProps({layer}, {p.at(1)});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Extract"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  EXPECT_EQ(lyrVal(layer, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(host::keyCount(project(), lyrTfm(layer, "ADBE Position")), 2) << "no key added";
}

TEST_F(ExtractTest, NothingToExtract) {
  struct Case {
    const char* what;
    bool secondShape, text, noPath;
  };
  for (const Case& c : {Case{"two shape layers", true, false, false}, Case{"a text layer too", false, true, false},
                        Case{"no path selected", false, false, true}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    build();
    std::vector<host::Id> ls{layer};
    if (c.secondShape) ls.push_back(host::addShapeLayer(project(), comp, u"other"));
    // With two layers selected there is no active layer, so no selected
    // path reaches the command.
    if (c.text) ls.push_back(host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"T"));
    selectLayersAndProps(ls, c.noPath ? std::vector<host::Id>{g1} : std::vector<host::Id>{p.at(0)});
    expectNothing("La_Extract");
  }
}

// A rectangle beside the paths is drawn by one of the two layers only: by
// the layer when it is chosen with the paths, else by the duplicate. Under
// a translucent fill a rectangle drawn twice would show darker.
TEST_F(ExtractTest, ARectangleBesideThePathsIsDrawnOnce) {
  struct Case {
    const char* what;
    bool rectChosen;
  };
  for (const Case& c : {Case{"the path alone chosen", false}, Case{"the rectangle chosen with it", true}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    build();
    const host::Id rect = host::addProperty(project(), groupContents(g1), "ADBE Vector Shape - Rect");
    ASSERT_TRUE(host::reorderProperty(project(), rect, 2));
    setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Size"), 60, 40);
    for (host::Id child : host::findProp(project(), groupContents(g1))->children) {
      if (host::findProp(project(), child)->matchName == "ADBE Vector Graphic - Fill") {
        setNum(host::childByMatchName(project(), child, "ADBE Vector Fill Opacity"), 50);
      }
    }
    selectLayersAndProps({layer}, c.rectChosen ? std::vector<host::Id>{p.at(1), rect} : std::vector<host::Id>{p.at(1)});
    const auto before = world();
    const std::string picture = host::renderSvg(project());
    ASSERT_EQ(run("La_Extract"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 2u);
    EXPECT_TRUE(sameWorld(world(), before));
    const std::vector<std::string> kept{"p1", "ADBE Vector Shape - Rect", "stroke", "fill"};
    EXPECT_EQ(contentsNames(layer, 0), c.rectChosen ? kept : (std::vector<std::string>{"p1", "stroke", "fill"}));
    EXPECT_EQ(contentsNames(dupOf(), 0), c.rectChosen
                                             ? (std::vector<std::string>{"p0", "p2", "stroke", "fill"})
                                             : (std::vector<std::string>{"p0", "ADBE Vector Shape - Rect", "p2",
                                                                         "stroke", "fill"}));
    // The picture draws as many outlines as before: each once.
    EXPECT_EQ(svtest::drawnOutlines(host::renderSvg(project())), svtest::drawnOutlines(picture));
  }
}

// With only paths chosen, their layer is the one they are taken from.
TEST_F(ExtractTest, PathsChosenWithoutTheirLayerAreExtractedFromIt) {
  build();
  selectLayersAndProps({}, {p.at(1)});
  const auto before = world();
  ASSERT_EQ(run("La_Extract"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_EQ(contentsNames(layer, 0), (std::vector<std::string>{"p1", "stroke", "fill"}));
  EXPECT_EQ(contentsNames(dupOf(), 0), (std::vector<std::string>{"p0", "p2", "stroke", "fill"}));
  EXPECT_EQ(selectedLayers(), std::vector<host::Id>{layer});
  EXPECT_TRUE(sameWorld(world(), before));
  EXPECT_TRUE(host::theHost().dialogs.empty());
  nextCase();
  build();
  selectLayersAndProps({}, {p.at(1)});
  expectOneUndoEntry("La_Extract", "SV_Layer_Extract");
  const std::size_t calls = expectNoTraceAtEveryCall(
      [&] {
        build();
        selectLayersAndProps({}, {p.at(1)});
      },
      "La_Extract", "SV_Layer_Extract");
  EXPECT_GT(calls, 10u);
}

TEST_F(ExtractTest, UndoGivesBackTheProject) {
  build();
  selectLayersAndProps({layer}, {p.at(1), p.at(2)});
  expectOneUndoEntry("La_Extract", "SV_Layer_Extract");
}

TEST_F(ExtractTest, AFailureAtAnyChangeLeavesNoTrace) {
  const int changes = expectNoTraceAtEveryChange(
      [&] {
        build();
        selectLayersAndProps({layer}, {p.at(1), p.at(3)});
      },
      "La_Extract");
  EXPECT_GT(changes, 5);
}

TEST_F(ExtractTest, AFailureOfAReadLeavesNoTrace) {
  expectNoTraceWhenCallsFail(
      [&] {
        build();
        selectLayersAndProps({layer}, {p.at(1)});
      },
      "La_Extract", {"AEGP_GetStreamIndexInParent", "AEGP_GetNumStreamsInGroup", "AEGP_GetLayerIndex"});
}

TEST_F(ExtractTest, AFailureOfAnyCallLeavesNoTrace) {
  const std::size_t calls = expectNoTraceAtEveryCall(
      [&] {
        build();
        selectLayersAndProps({layer}, {p.at(1), p.at(3)});
      },
      "La_Extract", "SV_Layer_Extract");
  EXPECT_GT(calls, 10u);
}

}  // namespace
