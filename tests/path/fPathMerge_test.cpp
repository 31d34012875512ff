// Merge: neighbours closer than a distance in the composition become one
// vertex on every user path of the selected shape layers, or the adjacent
// selected vertices of the one selected path do.
#include <gtest/gtest.h>

#include <cmath>

#include "PathCmdFixture.h"

namespace {

struct PathMergeTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  host::Id group = host::kNoId;

  // The square's first two vertices lie `gap` apart in the group's space.
  // The layer is scaled 200 % and turned 90 degrees, the group scaled 150 %:
  // in the composition the gap is three times as long.
  host::Id transformedSquare(double gap) {
    const std::vector<host::Id> paths =
        addShapes(layer, {poly({{0, 0}, {gap, 0}, {100, 0}, {100, 100}, {0, 100}})});
    group = host::childAt(project(), contentsOf(layer), 0);
    setNum(lyrTfm(layer, "ADBE Scale"), 200, 200, 100);
    setNum(lyrTfm(layer, "ADBE Rotate Z"), 90);
    setNum(host::childByMatchName(project(), groupTransform(group), "ADBE Vector Scale"), 150, 150);
    return paths.at(0);
  }

  void byDistance(const std::string& distance) {
    setOption("Pa_MergebyDistance", "true");
    setOption("Pa_EtMergebyDistance", distance);
  }
};

TEST_F(PathMergeTest, ByDistanceMeasuresThroughLayerAndGroupTransforms) {
  struct Case {
    const char* name;
    double gap;
    const char* distance;
    std::size_t want;
  };
  const Case cases[] = {
      {"just under the distance", 0.99, "3", 4},
      {"exactly at the distance", 1.0, "3", 5},
      {"short in the layer, long in the composition", 1.0, "2.5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::Id path = transformedSquare(c.gap);
    select({layer});
    byDistance(c.distance);
    run("Pa_Merge");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Vertex> v = vertices(path);
    ASSERT_EQ(v.size(), c.want);
    if (c.want == 4) {
      EXPECT_DOUBLE_EQ(v.at(0).x, c.gap / 2);  // the run's mean, in the path's own space
      EXPECT_EQ(v.at(1).x, 100);
      EXPECT_FALSE(pathAt(path).open);
    }
  }
}

// Glyphs whose segments were split near their start get their own vertices back.
TEST_F(PathMergeTest, ByDistanceFusesExtraVerticesOfGlyphs) {
  layer = addGlyphLayer(u"Sb");
  std::vector<host::Id> paths;
  std::vector<std::vector<host::Vertex>> originals;
  for (host::Id g : children(contentsOf(layer))) {
    for (host::Id p : pathGroups(groupContents(g))) {
      paths.push_back(p);
      originals.push_back(vertices(p));
      host::PathShape s = pathAt(p);
      // A vertex 0.01 after every second vertex, on the way to the next.
      std::vector<host::Vertex> out;
      for (std::size_t i = 0; i < s.vertices.size(); ++i) {
        const host::Vertex& a = s.vertices.at(i);
        const host::Vertex& b = s.vertices.at((i + 1) % s.vertices.size());
        out.push_back(a);
        if (i % 2) continue;
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        host::Vertex extra;
        extra.x = a.x + (b.x - a.x) * 0.01 / len;
        extra.y = a.y + (b.y - a.y) * 0.01 / len;
        out.back().outX = out.back().outY = 0;
        out.push_back(extra);
      }
      s.vertices = out;
      host::Value v;
      v.path = s;
      ASSERT_TRUE(host::setValue(project(), pathStream(p), v));
    }
  }
  ASSERT_GE(paths.size(), 3u);
  select({layer});
  byDistance("0.1");
  run("Pa_Merge");
  EXPECT_TRUE(dialogs().empty());
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const std::vector<host::Vertex> v = vertices(paths.at(k));
    ASSERT_EQ(v.size(), originals.at(k).size()) << k;
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_NEAR(v.at(i).x, originals.at(k).at(i).x, 0.01);
      EXPECT_NEAR(v.at(i).y, originals.at(k).at(i).y, 0.01);
    }
  }
}

TEST_F(PathMergeTest, ByDistanceKeepsOpenEndsAndWriteOnPathsApart) {
  const host::PathShape nearEnds = poly({{0, 0}, {100, 0}, {100, 100}, {0.5, 0}}, true);
  const std::vector<host::Id> paths = addShapes(layer, {nearEnds});
  group = host::childAt(project(), contentsOf(layer), 0);
  const host::Id backup = addPath(groupContents(group), poly({{0, 0}, {0.5, 0}, {50, 50}}), u"SV_Information");
  const host::Id svGroup = addGroup(contentsOf(layer), u"SV_BoneGp");
  const host::Id bone = addPath(groupContents(svGroup), poly({{0, 0}, {0.5, 0}, {50, 50}}, true), u"SV_Bone");
  select({layer});
  byDistance("5");
  expectNothingDone("Pa_Merge", false);
  EXPECT_EQ(vertices(paths.at(0)).size(), 4u);
  EXPECT_EQ(vertices(backup).size(), 3u);
  EXPECT_EQ(vertices(bone).size(), 3u);
}

// A closed outline never merges below three vertices: one the distance would
// flatten (a dot smaller than the distance) is left as it was and named, in
// one message; the other paths still merge.
TEST_F(PathMergeTest, ByDistanceLeavesOutlinesThatWouldFallBelowThreeVertices) {
  struct Case {
    const char* name;
    const char* distance;
    std::size_t squareAfter;
    std::string message;
  };
  const Case cases[] = {
      {"a dot beside a square", "5", 4,
       "Not merged, left as it was (a closed path keeps at least three vertices and an area, an open one two): "
       "Shape / Dot"},
      {"a distance larger than everything", "1e9", 5,
       "Not merged, left as they were (a closed path keeps at least three vertices and an area, an open one two): "
       "Shape / Square, Shape / Dot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::PathShape square = poly({{0, 0}, {1, 0}, {100, 0}, {100, 100}, {0, 100}});
    const host::PathShape dot = poly({{200, 0}, {203, 0}, {203, 3}, {200, 3}});
    const std::vector<host::Id> paths = addShapes(layer, {square, dot});
    host::renameProperty(project(), paths.at(0), u"Square");
    host::renameProperty(project(), paths.at(1), u"Dot");
    select({layer});
    byDistance(c.distance);
    const std::string before = dump();
    const std::vector<std::string> history0 = history();
    run("Pa_Merge");
    EXPECT_EQ(dialogs(), std::vector<std::string>{c.message});
    EXPECT_EQ(vertices(paths.at(0)).size(), c.squareAfter);
    EXPECT_EQ(pathAt(paths.at(1)), dot);
    if (c.squareAfter == 5) {
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(history(), history0);
    } else {
      EXPECT_EQ(history().back(), "SV_Path_Merge");
    }
  }
}

// An open line keeps its two ends: one the distance would shrink to a single
// vertex is left as it was and named with the closed outlines; one that keeps
// two vertices merges.
TEST_F(PathMergeTest, ByDistanceLeavesOpenLinesTheirTwoEnds) {
  struct Case {
    const char* name;
    host::PathShape line;
    std::size_t after;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"three vertices within the distance",
       poly({{0, 0}, {30, 0}, {60, 0}}, true),
       3,
       {"Not merged, left as it was (a closed path keeps at least three vertices and an area, an open one two): "
        "Shape / Line"}},
      {"two pairs within the distance", poly({{0, 0}, {30, 0}, {200, 0}, {230, 0}}, true), 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::Id path = addShapes(layer, {c.line}).at(0);
    host::renameProperty(project(), path, u"Line");
    host::addProperty(project(), groupContents(host::childAt(project(), contentsOf(layer), 0)),
                      "ADBE Vector Graphic - Stroke");
    select({layer});
    byDistance("50");
    run("Pa_Merge");
    EXPECT_EQ(dialogs(), c.messages);
    EXPECT_EQ(vertices(path).size(), c.after);
    EXPECT_TRUE(pathAt(path).open);
  }
}

TEST_F(PathMergeTest, BySelectionFusesRunsOfAdjacentSelectedVertices) {
  struct Case {
    const char* name;
    bool open;
    std::set<int> selected;
    std::vector<std::pair<double, double>> want;  // empty: unchanged
  };
  const std::vector<std::pair<double, double>> hexagon = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
  const std::vector<Case> cases = {
      {"a pair", false, {1, 2}, {{0, 0}, {15, 0}, {20, 10}, {10, 10}, {0, 10}}},
      {"a run of three and a lone vertex", false, {0, 1, 2, 4}, {{10, 0}, {20, 10}, {10, 10}, {0, 10}}},
      {"last and first of a closed path", false, {5, 0}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 5}}},
      {"last and first of an open path", true, {5, 0}, {}},
      {"two that are no neighbours", false, {1, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::Id path = addShapes(layer, {poly(hexagon, c.open)}).at(0);
    selectVertices({{path, c.selected}});
    if (c.want.empty()) {
      expectNothingDone("Pa_Merge", true,
                        "Not merged, left as it was (no two chosen vertices are neighbours on the path): Shape / Path 1");
      continue;
    }
    run("Pa_Merge");
    EXPECT_TRUE(dialogs().empty());
    const std::vector<host::Vertex> v = vertices(path);
    ASSERT_EQ(v.size(), c.want.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v.at(i).x, c.want.at(i).first) << i;
      EXPECT_EQ(v.at(i).y, c.want.at(i).second) << i;
    }
  }
}

// A merge that would leave a closed path under three vertices, or flat, in
// either mode: the path stays as it was and is named.
TEST_F(PathMergeTest, LeavesAClosedPathThatWouldBeFlat) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> outline;
    std::set<int> selected;  // empty: by distance
  };
  const std::vector<std::pair<double, double>> triangle = {{0, 0}, {10, 0}, {0, 10}};
  // The last two merge at (40, 0), on the line of the first two.
  const std::vector<std::pair<double, double>> kite = {{0, 0}, {30, 0}, {40, 5}, {40, -5}};
  const std::vector<Case> cases = {
      {"two of a triangle's three vertices", triangle, {0, 1}},
      {"a pair that meets the line of the others", kite, {2, 3}},
      {"a pair within the distance that meets the line of the others", kite, {}},
      // Every vertex chosen reads as the path chosen whole: merged, one vertex.
      {"all three of a triangle's vertices", triangle, {0, 1, 2}},
      {"every vertex of a hexagon", {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}}, {0, 1, 2, 3, 4, 5}},
      // Its halves cancel in the shoelace, yet each is filled; merged at the
      // crossing's first edge, its three points lie on one line.
      {"the first two vertices of a figure-eight", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    const host::Id path = addShapes(layer, {poly(c.outline)}).at(0);
    host::renameProperty(project(), path, u"Outline");
    if (c.selected.empty()) {
      byDistance("10.5");
      select({layer});
    } else {
      selectVertices({{path, c.selected}});
    }
    const std::string before = dumpWithPathsSelected();
    const std::string plain = dump();
    const std::vector<std::string> names = history();
    run("Pa_Merge");
    EXPECT_EQ(dialogs(), std::vector<std::string>{"Not merged, left as it was (a closed path keeps at least three "
                                                  "vertices and an area, an open one two): Shape / Outline"});
    EXPECT_TRUE(dump() == plain || sameDump(dump(), before));
    std::vector<std::string> after = history();
    if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
    EXPECT_EQ(after, names);
  }
}

TEST_F(PathMergeTest, BySelectionNeedsOnePathOfOneGroup) {
  const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::vector<host::Id> paths = addShapes(layer, {sq, sq});
  selectVertices({{paths.at(0), {0, 1}}, {paths.at(1), {0, 1}}});
  expectNothingDone("Pa_Merge", true,
                    "Not merged, left as they were (merge by selection works on the chosen vertices of one path): "
                    "Shape / Path 1, Shape / Path 2");
  host::theHost().dialogs.clear();
  select({layer});
  expectNothingDone("Pa_Merge", false, "Nothing merged in \"Shape\": choose neighbouring vertices of one path.");
}

// A distance that is no finite number, or not above 0 (text holding no
// number reads as 0), is refused before anything is read or changed, with
// or without vertices chosen: no entry is left, not even the probe's.
TEST_F(PathMergeTest, ADistanceThatCannotMergeIsRefusedWithAMessage) {
  const std::string notFinite = "The option Pa_EtMergebyDistance is not a finite number; nothing was changed.";
  const std::string notAbove = "The option Pa_EtMergebyDistance must be a number greater than 0; nothing was changed.";
  const std::pair<const char*, std::string> cases[] = {
      {"inf", notFinite}, {"0", notAbove}, {"-1", notAbove}, {"abc", notAbove}, {"", notAbove},
  };
  for (const auto& [distance, said] : cases) {
    for (const bool vertices : {false, true}) {
      SCOPED_TRACE(std::string("\"") + distance + "\"" + (vertices ? ", vertices chosen" : ""));
      nextCase();
      const host::Id path = transformedSquare(0.5);
      if (vertices) {
        selectVertices({{path, {0, 1}}});
      } else {
        select({layer});
      }
      byDistance(distance);
      const std::string before = dump();
      const std::vector<std::string> entries = history();
      run("Pa_Merge");
      EXPECT_EQ(dialogs(), std::vector<std::string>{said});
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(history(), entries);
    }
  }
}

TEST_F(PathMergeTest, OneUndoEntryAndNoTraceOnFailure) {
  const auto distanceScene = [&] {
    transformedSquare(0.5);
    select({layer});
    byDistance("3");
  };
  const auto selectionScene = [&] {
    const host::Id path = transformedSquare(0.5);
    selectVertices({{path, {0, 1}}});
  };
  expectContract(distanceScene, "Pa_Merge", "SV_Path_Merge", false);
  expectContract(selectionScene, "Pa_Merge", "SV_Path_Merge", true);
}

}  // namespace
