// The manual cut through the stand-in: vertices chosen on glyph outlines,
// "Pa_Cut" run from the panel, the outlines replaced by the cut's pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "PathCmdFixture.h"
#include "PathGeoFixture.h"
#include "host/model/Shapes.h"

namespace {

using Sel = std::vector<std::pair<int, std::set<int>>>;  // path position in the glyph group, vertices

struct PathCutTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;

  host::Id glyphGroup() const { return host::childAt(project(), contentsOf(layer), 0); }
  std::vector<host::Id> paths() const { return pathGroups(glyphContents(layer)); }

  void glyph(const std::u16string& ch) { layer = addGlyph(ch); }

  void choose(const Sel& sel) {
    const std::vector<host::Id> ps = paths();
    std::vector<std::pair<host::Id, std::set<int>>> entries;
    for (const auto& [k, vs] : sel) entries.emplace_back(ps.at(k), vs);
    selectVertices(entries);
  }

  double areaSum() const {
    double s = 0.0;
    for (host::Id p : paths()) s += path_fixture::SignedArea(vertices(p));
    return s;
  }
  std::vector<host::Id> selectedProps() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) out.push_back(e.property);
    return out;
  }
};

struct KindCase {
  const char* what;
  const char16_t* ch;
  Sel sel;
  std::size_t pathsAfter;   // path groups in the glyph group afterwards
  std::size_t made;         // of which new (selected) ones
  bool straight;            // straight-edged glyph: fill minus holes is kept
};

TEST_F(PathCutTest, EachKindReplacesTheChosenPaths) {
  const KindCase cases[] = {
      {"divide: the stem off T", u"T", {{0, {3, 6}}}, 2, 2, true},
      {"divide: the stem off L", u"L", {{0, {2, 5}}}, 2, 2, true},
      {"join: keyhole of A", u"A", {{0, {5}}, {1, {1}}}, 1, 1, true},
      {"join: keyhole of D", u"D", {{0, {6}}, {1, {1}}}, 1, 1, false},
      {"join: keyhole of O", u"O", {{0, {6}}, {1, {2}}}, 1, 1, false},
      {"traverse: the ring of o", u"o", {{0, {1, 3}}, {1, {6}}}, 2, 2, false},
      {"traverse: A", u"A", {{0, {4, 5}}, {1, {1}}}, 2, 2, true},
      {"X: plus", u"+", {{0, {1, 4, 7, 10}}}, 2, 2, false},
      {"X: x", u"x", {{0, {1, 4, 7, 10}}}, 2, 2, false},
      {"divide: two neighbours on a curve", u"O", {{0, {0, 1}}}, 3, 2, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    glyph(c.ch);
    const std::vector<host::Id> old = paths();
    const std::u16string name = prop(old.at(0)).name;
    const double area = areaSum();
    const host::Id fill = children(glyphContents(layer)).back();
    choose(c.sel);
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Id> now = paths();
    ASSERT_EQ(now.size(), c.pathsAfter);
    // The pieces stand where the first replaced path stood, under its name,
    // closed and selected; the fill stays last.
    const std::vector<host::Id> made(now.begin(), now.begin() + static_cast<long>(c.made));
    EXPECT_EQ(selectedProps(), made);
    for (host::Id p : made) {
      EXPECT_EQ(prop(p).name, name);
      EXPECT_FALSE(pathAt(p).open);
    }
    EXPECT_EQ(children(glyphContents(layer)).back(), fill);
    if (c.straight) {
      EXPECT_NEAR(areaSum(), area, std::fabs(area) * 1e-6);
    }
    EXPECT_EQ(history().back(), "SV_Path_Cut");
  }
}

TEST_F(PathCutTest, XCutStrokesEachRunThroughTheCrossing) {
  glyph(u"+");
  const std::vector<host::Vertex> plus = vertices(paths().at(0));
  choose({{0, {1, 4, 7, 10}}});
  run("Pa_Cut");
  ASSERT_EQ(paths().size(), 2u);
  const double cx = (plus.at(1).x + plus.at(7).x) / 2, cy = (plus.at(1).y + plus.at(7).y) / 2;
  double sum = 0.0;
  for (host::Id p : paths()) {
    const std::vector<host::Vertex> v = vertices(p);
    EXPECT_EQ(v.size(), 8u);
    // One stroke is wide, the other tall, and both cover the centre.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const host::Vertex& x : v) {
      minX = std::min(minX, x.x), maxX = std::max(maxX, x.x), minY = std::min(minY, x.y), maxY = std::max(maxY, x.y);
    }
    EXPECT_TRUE(minX < cx && cx < maxX && minY < cy && cy < maxY);
    sum += path_fixture::SignedArea(v);
  }
  const double square = std::fabs((plus.at(1).x - plus.at(7).x) * (plus.at(1).y - plus.at(7).y));
  EXPECT_NEAR(std::fabs(sum), std::fabs(path_fixture::SignedArea(plus)) + square, 1e-6 * std::fabs(sum));
}

TEST_F(PathCutTest, XCutOverThreePathsReplacesThemAll) {
  // Two corners on the square, one on each small triangle: the four make a
  // simple quadrilateral, and all three paths give way to the X cut's result.
  host::Id shapes = host::kNoId;
  const std::vector<host::Id> ps =
      addShapes(shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), poly({{90, 90}, {95, 80}, {80, 95}}),
                         poly({{10, 90}, {20, 95}, {5, 80}})});
  selectVertices({{ps.at(0), {0, 1}}, {ps.at(1), {0}}, {ps.at(2), {0}}});
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> now = pathGroups(host::childAt(project(), host::childAt(project(), contentsOf(shapes), 0), 1));
  ASSERT_FALSE(now.empty());
  for (host::Id p : ps) EXPECT_EQ(host::findProp(project(), p), nullptr);
  EXPECT_EQ(selectedProps(), now);
  std::size_t count = 0;
  for (host::Id p : now) {
    EXPECT_FALSE(pathAt(p).open);
    count += vertices(p).size();
  }
  // Every vertex of the three outlines is in one piece, each corner in the
  // two pieces it ends and starts.
  EXPECT_EQ(count, 4u + 3u + 3u + 4u);
}

TEST_F(PathCutTest, OtherSelectionsCutNothing) {
  struct Case {
    const char* what;
    const char16_t* ch;
    Sel sel;
    std::string said;
  };
  const std::string kind = "(a cut takes two vertices of one path, one on each of two paths, two on one path and one on another, or four): ";
  const Case cases[] = {
      {"one vertex", u"T", {{0, {3}}}, "Not cut, left as it was " + kind + "T / Path 1"},
      {"three on one path", u"T", {{0, {1, 3, 6}}}, "Not cut, left as it was " + kind + "T / Path 1"},
      {"five on one path", u"H", {{0, {1, 2, 3, 8, 9}}}, "Not cut, left as it was " + kind + "H / Path 1"},
      {"three on three paths", u"B", {{0, {1}}, {1, {1}}, {2, {1}}},
       "Not cut, left as they were " + kind + "B / Path 1, B / Path 2, B / Path 3"},
      {"two on a hole, one on the fill", u"o", {{0, {6}}, {1, {1, 3}}},
       "Not cut, left as they were (the two vertices on one path must lie on a fill, the third on a hole in it): "
       "o / Path 1, o / Path 2"},
      {"X without a simple quadrilateral", u"H", {{0, {0, 1, 4, 5}}},
       "Not cut, left as it was (the four vertices must be the corners where two strokes cross): H / Path 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    glyph(c.ch);
    choose(c.sel);
    expectNothingDone("Pa_Cut", true, c.said);
  }
}

// A straight edge between two neighbours: the cut would cut off nothing but
// a flat two-vertex outline. The outline stays as it was and is named.
TEST_F(PathCutTest, ACutAlongAStraightEdgeIsRefusedByName) {
  struct Case {
    const char* what;
    const char16_t* ch;
    Sel sel;
  };
  const Case cases[] = {
      {"two neighbours on a straight edge", u"T", {{0, {3, 4}}}},
      {"the last and the first vertex on a straight edge", u"L", {{0, {0, 5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    glyph(c.ch);
    choose(c.sel);
    const std::string before = dumpWithPathsSelected();
    run("Pa_Cut");
    EXPECT_EQ(dialogs(),
              std::vector<std::string>{"Not cut, left as it was (a closed path keeps an area: choose "
                                       "vertices that leave some of the fill in every piece): " +
                                       std::string(c.ch == std::u16string(u"T") ? "T" : "L") + " / " + "Path 1"});
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// A cut between two neighbours would leave a flat two-vertex piece beside the
// whole outline: on an outline that crosses itself (whose halves cancel in
// the shoelace but are both filled), and on outlines that have no area to
// lose: in one line, thinner or smaller than the tolerance. Each is named
// and left; a cut between other vertices of the figure-eight still cuts.
TEST_F(PathCutTest, AFlatPieceIsRefusedWhateverTheOutline) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> outline;
    std::set<int> chosen;
    bool cuts;
  };
  const std::vector<std::pair<double, double>> eight = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
  const Case cases[] = {
      {"a figure-eight of equal halves", eight, {0, 1}, false},
      {"the same across its last edge", eight, {0, 3}, false},
      {"a figure-eight of unequal halves", {{0, 0}, {100, 100}, {100, 0}, {0, 60}}, {0, 1}, false},
      {"an outline in one line", {{0, 0}, {50, 0}, {100, 0}, {50, 0}}, {0, 1}, false},
      {"a sub-pixel-thin outline", {{0, 0}, {100, 0}, {100, 1e-8}, {0, 1e-8}}, {1, 2}, false},
      {"a tiny outline", {{0, 0}, {0.005, 0}, {0.005, 0.005}, {0, 0.005}}, {1, 2}, false},
      {"a figure-eight cut at opposite vertices", eight, {0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id shapes = host::kNoId;
    const std::vector<host::Id> ps = addShapes(shapes, {poly(c.outline)});
    selectVertices({{ps.at(0), c.chosen}});
    if (c.cuts) {
      run("Pa_Cut");
      EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
      const host::Id g = host::childAt(project(), contentsOf(shapes), 0);
      EXPECT_EQ(pathGroups(groupContents(g)).size(), 2u);
      EXPECT_EQ(history().back(), "SV_Path_Cut");
      continue;
    }
    expectNothingDone("Pa_Cut", true,
                      "Not cut, left as it was (a closed path keeps an area: choose vertices that leave some of the "
                      "fill in every piece): Shape / Path 1");
  }
}

// The automatic cut leaves the middle bar of "E" and "F" in the italic DejaVu
// Serif faces with two vertices on its slanted end, each a font unit off the
// end's line, on either side. Cut or connected at the bar's vertices 1 and
// 4, that end would be a piece about 0.005 px wide whose two loops cancel in
// the shoelace: refused by name, with straight or smooth new edges.
TEST_F(PathCutTest, ASliverOfAGlyphPieceIsRefused) {
  struct Case {
    const char* face;
    const char16_t* ch;
  };
  const Case cases[] = {{"DejaVuSerif-Italic", u"E"},          {"DejaVuSerif-Italic", u"F"},
                        {"DejaVuSerif-BoldItalic", u"E"},      {"DejaVuSerif-BoldItalic", u"F"},
                        {"DejaVuSerifCondensed-Italic", u"E"}, {"DejaVuSerifCondensed-Italic", u"F"},
                        {"DejaVuSerifCondensed-BoldItalic", u"F"}};
  const std::pair<const char*, const char*> commands[] = {{"Pa_Cut", "Not cut, left as it was"},
                                                          {"Pa_Connect", "Not connected, left as it was"}};
  for (const Case& c : cases) {
    for (const auto& [command, left] : commands) {
      for (const bool smooth : {false, true}) {
        SCOPED_TRACE(std::string(c.face) + " " + ascii(c.ch) + " " + command + (smooth ? " smooth" : ""));
        nextCase();
        setOption("Pa_SmoothEdges", "false");
        layer = addGlyphLayerOf(c.ch, c.ch, c.face, 100, true);
        select({layer});
        run("Pa_Cut");
        ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
        setOption("Pa_SmoothEdges", smooth ? "true" : "false");
        ASSERT_GT(paths().size(), 3u);
        ASSERT_EQ(vertices(paths().at(3)).size(), 6u);  // the middle bar
        choose({{3, {1, 4}}});
        const std::string before = dumpWithPathsSelected();
        const std::vector<std::string> names = history();
        run(command);
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_EQ(dialogs().at(0).rfind(std::string(left) + " (a closed path keeps an area: ", 0), 0u)
            << dialogs().at(0);
        EXPECT_TRUE(sameDump(dump(), before));
        std::vector<std::string> after = history();
        if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
        EXPECT_EQ(after, names);
      }
    }
  }
}

TEST_F(PathCutTest, CutIsOneUndoEntry) {
  const auto scene = [&] {
    glyph(u"T");
    choose({{0, {3, 6}}});
  };
  expectOneUndoEntry(scene, "Pa_Cut", "SV_Path_Cut", true);
}

TEST_F(PathCutTest, AHostFailureAnywhereLeavesNoTrace) {
  struct Case {
    const char* what;
    const char16_t* ch;
    Sel sel;
  };
  const Case cases[] = {
      // Join and traverse write through the same calls as divide.
      {"divide", u"L", {{0, {2, 5}}}},
      {"X", u"+", {{0, {1, 4, 7, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectNoTraceAtEveryCall([&] {
      glyph(c.ch);
      choose(c.sel);
    }, "Pa_Cut");
  }
}

TEST_F(PathCutTest, MergeInAdvanceJoinsChosenNeighbours) {
  struct Case {
    const char* merge;
    Sel sel;
    std::size_t pathsAfter;
  };
  const Case cases[] = {
      {"true", {{0, {3, 4}}}, 1},      // one vertex left: nothing to cut
      {"false", {{0, {3, 4}}}, 1},     // two neighbours on a straight edge: no flat sliver is cut off (named)
      {"true", {{0, {3, 4, 6}}}, 2},   // 3 and 4 become one, then divide
      {"false", {{0, {3, 4, 6}}}, 1},  // three on one path: nothing
      {"true", {{0, {7, 0, 3}}}, 2},   // the last and the first are neighbours too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.merge) + " " + std::to_string(c.sel.at(0).second.size()));
    nextCase();
    glyph(u"T");
    setOption("Pa_MergePointsinAdvance", c.merge);
    const std::size_t n = vertices(paths().at(0)).size();
    choose(c.sel);
    run("Pa_Cut");
    // What is not cut says why: one vertex left, three chosen, a flat sliver.
    EXPECT_EQ(dialogs().size(), c.pathsAfter == 1 ? 1u : 0u);
    ASSERT_EQ(paths().size(), c.pathsAfter);
    if (c.pathsAfter == 2 && std::string(c.merge) == "true") {
      // The merged outline had one vertex fewer; the cut repeats its two ends.
      EXPECT_EQ(vertices(paths().at(0)).size() + vertices(paths().at(1)).size(), n - 1 + 2);
    }
  }
}

TEST_F(PathCutTest, SmoothEdgesGiveThirdLengthHandles) {
  for (const char* smooth : {"true", "false"}) {
    SCOPED_TRACE(smooth);
    nextCase();
    glyph(u"O");
    setOption("Pa_SmoothEdges", smooth);
    choose({{0, {0, 4}}});
    run("Pa_Cut");
    ASSERT_EQ(paths().size(), 3u);  // two halves of the fill and the hole
    const std::vector<host::Vertex> half = vertices(paths().at(0));
    const host::Vertex& a = half.front();
    const host::Vertex& b = half.back();
    const double len = std::hypot(a.x - b.x, a.y - b.y);
    const double want = std::string(smooth) == "true" ? len * 0.3333 : 0.0;
    EXPECT_NEAR(std::hypot(a.inX, a.inY), want, 1e-9);
    EXPECT_NEAR(std::hypot(b.outX, b.outY), want, 1e-9);
  }
}

// The cut works on the path's own coordinates: under a rotated, scaled group
// in a rotated, scaled layer, every piece's vertices sit in composition space
// exactly where the outline's were.
TEST_F(PathCutTest, CutsInPlaceUnderRotatedAndScaledGroupAndLayer) {
  glyph(u"T");
  const host::Id tfm = groupTransform(glyphGroup());
  setNum(host::childAt(project(), tfm, 5), 30);       // rotation
  setNum(host::childAt(project(), tfm, 2), 150, 80);  // scale
  setNum(lyrTfm(layer, "ADBE Rotate Z"), -20);
  setNum(lyrTfm(layer, "ADBE Scale"), 50, 120, 100);
  setNum(lyrTfm(layer, "ADBE Position"), 300, 200, 0);
  const auto compPoints = [&] {
    std::vector<std::pair<double, double>> out;
    const host::Affine m = host::layerToComp(project(), layer, host::Time{0, 30});
    for (const host::LayerPath& lp : host::visiblePaths(project(), layer, host::Time{0, 30})) {
      for (const host::Vertex& v : lp.shape.vertices) {
        const host::Vertex w = host::apply(m, v);
        out.emplace_back(std::round(w.x * 1e6) / 1e6, std::round(w.y * 1e6) / 1e6);
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  const auto before = compPoints();
  choose({{0, {3, 6}}});
  run("Pa_Cut");
  ASSERT_EQ(paths().size(), 2u);
  EXPECT_EQ(compPoints(), before);
}

TEST_F(PathCutTest, OpenAndGeneratedPathsAreLeftAlone) {
  // An open path would come back closed; in a layer that holds write-on
  // content the write-on's own paths are not the user's.
  host::Id shapes = host::kNoId;
  const host::PathShape open = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  const host::PathShape closed = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case {
    const char* what;
    host::PathShape shape;
    std::u16string name;
  };
  const Case cases[] = {{"open", open, u""}, {"generated", closed, u"SV_Original"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    std::vector<host::Id> ps = addShapes(shapes, {c.shape});
    if (!c.name.empty()) {
      host::renameProperty(project(), ps.at(0), c.name);
      addPath(prop(ps.at(0)).parent, closed, u"SV_Stroke");
    }
    selectVertices({{ps.at(0), {0, 2}}});
    expectNothingDone("Pa_Cut", true,
                      "Not cut, left as it was (the path tools work on closed outlines; an open path, or one the write-on made, takes no part): Shape / " +
                          std::string(c.name.empty() ? "Path 1" : "SV_Original"));
    EXPECT_TRUE(pathAt(ps.at(0)).open == c.shape.open);
  }
}

// A made glyph's outline is the write-on's; once restored it is the
// layer's outline again and is cut like any other.
TEST_F(PathCutTest, ARestoredOutlineIsCutLikeAnyOther) {
  for (const bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "restored" : "made");
    nextCase();
    glyph(u"T");
    select({layer});
    run("An_Make");
    if (restored) run("An_Restore");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const host::Id outline = child(glyphContents(layer), u"SV_Original");
    ASSERT_NE(outline, host::kNoId);
    selectVertices({{outline, {3, 6}}});
    if (!restored) {
      expectNothingDone("Pa_Cut", true, "Not cut, left as it was (the path tools work on closed outlines; an open path, or one the write-on made, takes no part): T / SV_Original");
      continue;
    }
    run("Pa_Cut");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Id> now = paths();
    ASSERT_EQ(now.size(), 2u);
    for (host::Id p : now) EXPECT_EQ(prop(p).name, u"SV_Original");
    EXPECT_EQ(history().back(), "SV_Path_Cut");
  }
}

TEST_F(PathCutTest, APathChosenWholeTakesNoPart) {
  // A square selected whole reads as all four vertices: no X cut through it.
  host::Id shapes = host::kNoId;
  const host::PathShape square = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const host::PathShape wide = poly({{20, 0}, {40, 0}, {40, 10}, {30, 10}, {20, 10}});
  std::vector<host::Id> ps = addShapes(shapes, {square});
  selectProps({ps.at(0)});
  expectNothingDone("Pa_Cut", true,
                    "Not cut, left as it was (a path chosen whole, or every vertex of it, takes no part; choose two "
                    "vertices of one path, one on each of two paths, two on one path and one on another, or four): "
                    "Shape / Path 1");
  ASSERT_NE(host::findProp(project(), ps.at(0)), nullptr);
  EXPECT_EQ(vertices(ps.at(0)).size(), 4u);

  // Chosen vertices on one path beside a path selected whole: the probe
  // cannot read such a selection, and nothing is cut.
  nextCase();
  ps = addShapes(shapes, {wide, square});
  selectVertices({{ps.at(0), {1, 3}}, {ps.at(1), {}}});
  const std::string before = dump();
  run("Pa_Cut");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_TRUE(sameDump(dump(), before));
}

TEST_F(PathCutTest, PathsInSeveralGroupsAreNotCut) {
  glyph(u"T");
  const host::Id second = addGlyph(u"L");
  const host::Id other = pathGroups(glyphContents(second)).at(0);
  // One vertex on each of two paths in different layers' groups: the probe
  // sees only the active layer's; within one layer, two groups.
  const host::Id g2 = addGroup(contentsOf(layer), u"G2");
  const host::Id p2 = addPath(groupContents(g2), poly({{0, 0}, {5, 0}, {5, 5}}));
  (void)other;
  selectVertices({{paths().at(0), {3}}, {p2, {0}}});
  // Paths of one name are told apart by their groups.
  expectNothingDone("Pa_Cut", true,
                    "Not cut, left as they were (the chosen vertices lie in more than one group): T / T / Path 1, "
                    "T / G2 / Path 1");

  // Groups of one name too: by their places, as the host lists them.
  nextCase();
  glyph(u"T");
  const host::Id g3 = addGroup(contentsOf(layer), u"T");
  const host::Id p3 = addPath(groupContents(g3), poly({{0, 0}, {5, 0}, {5, 5}}));
  selectVertices({{paths().at(0), {3}}, {p3, {0}}});
  expectNothingDone("Pa_Cut", true,
                    "Not cut, left as they were (the chosen vertices lie in more than one group): "
                    "T (layer 1) / T (item 1) / Path 1 (item 1), T (layer 1) / T (item 2) / Path 1 (item 1)");
}

}  // namespace
