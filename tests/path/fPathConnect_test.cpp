// Connect: one outline opened at two selected edges becomes two, two
// outlines opened at one selected edge each become one; new edges straight,
// or smooth with "Pa_SmoothEdges".
#include <gtest/gtest.h>

#include <cmath>

#include "PathCmdFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathConnect.h"

namespace {

using namespace pathcmd;

// A 20 x 20 square with a vertex at every corner and mid-edge, clockwise on screen from (0, 0).
const std::vector<std::pair<double, double>> kOctagon = {{0, 0},   {10, 0},  {20, 0}, {20, 10},
                                                         {20, 20}, {10, 20}, {0, 20}, {0, 10}};

struct PathConnectTest : PathCmdFixture {
  host::Id layer = host::kNoId;
  host::Id group = host::kNoId;
  std::vector<host::Id> paths;

  void scene(const std::vector<host::PathShape>& shapes) {
    paths = addShapes(layer, shapes);
    group = host::childAt(project(), contentsOf(layer), 0);
  }
  tOutlines outlines() const {
    tOutlines out;
    for (host::Id p : pathGroups(groupContents(group))) out.push_back(toVios(pathAt(p)));
    return out;
  }
};

TEST_F(PathConnectTest, TwoEdgesOfOneOutlineMakeTwoOutlines) {
  struct Case {
    const char* name;
    std::set<int> selected;
    std::vector<std::pair<double, double>> x, y;
  };
  const Case cases[] = {
      {"two pairs", {1, 2, 5, 6}, {{20, 0}, {20, 10}, {20, 20}, {10, 20}}, {{0, 20}, {0, 10}, {0, 0}, {10, 0}}},
      {"a pair across the end of the list", {7, 0, 3, 4}, {{0, 0}, {10, 0}, {20, 0}, {20, 10}},
       {{20, 20}, {10, 20}, {0, 20}, {0, 10}}},
      {"a run of three and a single vertex", {0, 1, 2, 5}, {{20, 0}, {20, 10}, {20, 20}, {10, 20}},
       {{10, 20}, {0, 20}, {0, 10}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene({poly(kOctagon)});
    selectVertices({{paths.at(0), c.selected}});
    run("Pa_Connect");
    EXPECT_TRUE(dialogs().empty());
    const tOutlines got = outlines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(sameRing(got[0], toVios(poly(c.x))));
    EXPECT_TRUE(sameRing(got[1], toVios(poly(c.y))));
    EXPECT_EQ(history().back(), "SV_Path_Connect");
  }
}

TEST_F(PathConnectTest, OneEdgeOfEachOfTwoOutlinesJoinsThem) {
  struct Case {
    const char* name;
    host::PathShape second;
    std::set<int> firstSel, secondSel;
    std::vector<std::pair<double, double>> want;
  };
  const std::vector<Case> cases = {
      {"facing edges",
       poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}}),
       {1, 2},
       {3, 0},
       {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 10}}},
      // Joined as read, the second outline's other turn would cross the joining edges.
      {"the other turn",
       poly({{20, 0}, {20, 10}, {30, 10}, {30, 0}}),
       {1, 2},
       {0, 1},
       {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 10}}},
      // Each outline opens at its vertex, which then stands at both ends of it.
      {"one vertex each",
       poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}}),
       {1},
       {0},
       {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}}},
      // A two-vertex outline opens at its selected vertex as a longer one does.
      {"a two-vertex outline",
       poly({{20, 0}, {20, 10}}),
       {1},
       {0},
       {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 0}}},
      // Both its vertices chosen: its one edge, the segment kept straight across.
      {"both vertices of a two-vertex outline",
       poly({{20, 0}, {20, 10}}),
       {1, 2},
       {0, 1},
       {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}, {20, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene({poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), c.second});
    selectVertices({{paths.at(0), c.firstSel}, {paths.at(1), c.secondSel}});
    run("Pa_Connect");
    EXPECT_TRUE(dialogs().empty());
    const tOutlines got = outlines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(sameRing(got[0], toVios(poly(c.want))));
    EXPECT_FALSE(pathAt(pathGroups(groupContents(group)).at(0)).open);
  }
}

// Glyph outlines, with straight and smooth new edges: the H's bar taken out
// leaves its two stems; the O's ring opened at one edge of each outline
// becomes one outline that keeps every vertex.
TEST_F(PathConnectTest, GlyphOutlines) {
  for (const bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth" : "straight");
    nextCase();
    setOption("Pa_SmoothEdges", smooth ? "true" : "false");
    const tOutlines h = glyph(u'H');
    scene({toShape(h.at(0))});
    const std::vector<tPt> left = innerCorners(h.at(0), true, 1), right = innerCorners(h.at(0), true, 2);
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    // The bar's top edge and its bottom edge.
    std::set<int> bar;
    for (const tPt& p : {left[0], left[1], right[0], right[1]}) bar.insert(indexOf(h.at(0), p));
    selectVertices({{paths.at(0), bar}});
    run("Pa_Connect");
    EXPECT_TRUE(dialogs().empty());
    tOutlines got = outlines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size() + got[1].size(), h.at(0).size());
    const double mid = (left[0].x + right[0].x) / 2;
    const tRect a = fGetBdBox(fGetVtxs(got[0])), b = fGetBdBox(fGetVtxs(got[1]));
    EXPECT_TRUE((a.r < mid && b.l > mid) || (b.r < mid && a.l > mid));
    EXPECT_LT(area(got[0]) + area(got[1]), area(h.at(0)));

    nextCase();
    setOption("Pa_SmoothEdges", smooth ? "true" : "false");
    const tOutlines o = glyph(u'O');
    scene({toShape(o.at(0)), toShape(o.at(1))});
    // The outer edge from vertex 0 and the hole's edge nearest to it.
    const tPt outerMid = (o.at(0).at(0).pt + o.at(0).at(1).pt) / 2.0;
    const std::size_t n2 = o.at(1).size();
    std::size_t k = 0;
    for (std::size_t i = 1; i < n2; ++i) {
      const auto dist = [&](std::size_t j) {
        return fGetLen((o.at(1).at(j).pt + o.at(1).at((j + 1) % n2).pt) / 2.0 - outerMid);
      };
      if (dist(i) < dist(k)) k = i;
    }
    selectVertices({{paths.at(0), {0, 1}}, {paths.at(1), {static_cast<int>(k), static_cast<int>((k + 1) % n2)}}});
    run("Pa_Connect");
    EXPECT_TRUE(dialogs().empty());
    got = outlines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), o.at(0).size() + o.at(1).size());
    std::vector<tPt> pts = fGetVtxs(got[0]);
    EXPECT_EQ(fGetIsSelfIntersectNum(pts), 0);
    // The joining edges: straight, or handles of 0.3333 of their length.
    const std::size_t n1 = o.at(0).size();
    const tVio& end1 = got[0].at(n1 - 1);
    const tVio& start2 = got[0].at(n1);
    const double len = fGetLen(start2.pt - end1.pt);
    EXPECT_NEAR(fGetLen(end1.tanOut), smooth ? 0.3333 * len : 0.0, 1e-9);
    EXPECT_NEAR(fGetLen(start2.tanIn), smooth ? 0.3333 * len : 0.0, 1e-9);
  }
}

TEST_F(PathConnectTest, SelectionsThatDoNotFitChangeNothing) {
  struct Case {
    const char* name;
    std::vector<host::PathShape> shapes;
    std::vector<std::set<int>> selected;
    std::string said;  // what the run says, empty: nothing
  };
  const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::string noEdges = "(connect takes two edges of one path, or one edge on each of two paths; an edge is a run of chosen neighbours): ";
  const std::vector<Case> cases = {
      {"one run", {poly(kOctagon)}, {{1, 2}}, "Not connected, left as it was " + noEdges + "Shape / Path 1"},
      {"three runs", {poly(kOctagon)}, {{0, 2, 4}}, "Not connected, left as it was " + noEdges + "Shape / Path 1"},
      {"two outlines, one with two runs",
       {poly(kOctagon), sq},
       {{1, 2, 5, 6}, {0}},
       "Not connected, left as they were " + noEdges + "Shape / Path 1, Shape / Path 2"},
      {"three outlines",
       {sq, sq, sq},
       {{0}, {0}, {0}},
       "Not connected, left as they were " + noEdges + "Shape / Path 1, Shape / Path 2, Shape / Path 3"},
      {"a path selected whole",
       {poly(kOctagon)},
       {{0, 1, 2, 3, 4, 5, 6, 7}},
       "Not connected, left as it was (a path chosen whole, or every vertex of it, takes no part; choose two edges of "
       "one outline, or one edge on each of two outlines (an edge is a run of chosen neighbours)): Shape / Path 1"},
      {"one of two paths selected whole",
       {sq, sq},
       {{0, 1, 2, 3}, {0}},
       "Not connected, left as it was " + noEdges + "Shape / Path 2"},
      {"an open path",
       {poly(kOctagon, true)},
       {{1, 2, 5, 6}},
       "Not connected, left as it was (the path tools work on closed outlines; an open path, or one the write-on made, "
       "takes no part): Shape / Path 1"},
      {"one vertex", {poly({{0, 0}}), sq}, {{0}, {0}}, "Not connected, left as it was " + noEdges + "Shape / Path 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene(c.shapes);
    std::vector<std::pair<host::Id, std::set<int>>> sel;
    for (std::size_t k = 0; k < c.selected.size(); ++k) sel.emplace_back(paths.at(k), c.selected[k]);
    selectVertices(sel);
    expectNothingDone("Pa_Connect", true, c.said);
  }
  nextCase();
  scene({poly(kOctagon)});
  select({});
  expectNothingDone("Pa_Connect", false,
                    "Nothing connected: choose two edges of one outline, or one edge on each of two outlines (an edge "
                    "is a run of chosen neighbours).");
}

// Both vertices of a two-vertex outline alone are one edge, and one outline
// needs two: the user is told, nothing changes.
TEST_F(PathConnectTest, ATwoVertexOutlineAloneIsOneEdgeAndSaysSo) {
  scene({poly({{0, 0}, {10, 0}})});
  host::renameProperty(project(), paths.at(0), u"Sliver");
  selectVertices({{paths.at(0), {0, 1}}});
  const std::string before = dumpWithPathsSelected();
  const std::vector<std::string> names = history();
  run("Pa_Connect");
  EXPECT_EQ(dialogs(), std::vector<std::string>{
                           "Not connected, left as it was (both vertices of a two-vertex path make one edge; connect "
                           "needs two edges of one path, or one edge on each of two paths): Shape / Sliver"});
  EXPECT_TRUE(sameDump(dump(), before));
  std::vector<std::string> after = history();
  if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
  EXPECT_EQ(after, names);
}

// A square whose corners are each two coincident vertices, opened at the
// second vertex of its first two corners: one piece would run along the
// bottom edge and back with no area. The square stays and is named; the same
// selection on an outline without coincident vertices connects.
TEST_F(PathConnectTest, LeavesAnOutlineWhosePieceWouldHaveNoArea) {
  scene({poly({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}})});
  host::renameProperty(project(), paths.at(0), u"Doubled");
  selectVertices({{paths.at(0), {1, 3}}});
  const std::string before = dumpWithPathsSelected();
  const std::vector<std::string> names = history();
  run("Pa_Connect");
  EXPECT_EQ(dialogs(),
            std::vector<std::string>{"Not connected, left as it was (a closed path keeps an area: choose "
                                     "vertices that leave some of the fill in every piece): Shape / Doubled"});
  EXPECT_TRUE(sameDump(dump(), before));
  std::vector<std::string> after = history();
  if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
  EXPECT_EQ(after, names);

  nextCase();
  scene({poly(kOctagon)});
  selectVertices({{paths.at(0), {1, 3}}});
  run("Pa_Connect");
  EXPECT_TRUE(dialogs().empty());
  for (const std::vector<tVio>& o : outlines()) EXPECT_GT(area(o), 0.0);
  EXPECT_EQ(outlines().size(), 2u);
}

// Pieces of the automatic cut that, connected at these vertices, would leave
// a piece whose fill is a sliver far thinner than the piece is long: in
// DejaVu Sans Mono "x" and DejaVu Serif Italic "w" one that runs out and
// back along an edge (under a ten-thousandth of its size wide), in DejaVu
// Sans Bold Oblique "H" a bow-tie whose loops nearly cancel (a
// five-thousandth). What the outline shows would be lost whatever the
// glyph's size and its layer's scale: refused by name, the project as it was.
TEST_F(PathConnectTest, APieceThinForItsSizeIsRefusedAtEverySize) {
  struct Glyph {
    const char* face;
    const char16_t* ch;
    std::size_t piece;
    std::set<int> chosen;
  };
  const Glyph glyphs[] = {{"DejaVuSansMono", u"x", 1, {0, 6}},
                          {"DejaVuSerif-Italic", u"w", 0, {0, 4}},
                          {"DejaVuSans-BoldOblique", u"H", 1, {1, 4}}};
  struct Size {
    double px, layerScale;
  };
  const Size sizes[] = {{6, 100}, {12, 100}, {150, 100}, {2000, 100}, {150, 5}, {150, 2000}};
  for (const Glyph& g : glyphs) {
    for (const Size& s : sizes) {
      SCOPED_TRACE(std::string(g.face) + " " + ascii(g.ch) + " at " + std::to_string(static_cast<int>(s.px)) +
                   " px, layer at " + std::to_string(static_cast<int>(s.layerScale)) + " %");
      nextCase();
      layer = addGlyphLayerOf(g.ch, g.ch, g.face, s.px, true);
      setNum(lyrTfm(layer, "ADBE Scale"), s.layerScale, s.layerScale, 100);
      select({layer});
      run("Pa_Cut");
      ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
      const std::vector<host::Id> pieces = pathGroups(glyphContents(layer));
      ASSERT_GT(pieces.size(), g.piece);
      ASSERT_GT(vertices(pieces.at(g.piece)).size(), static_cast<std::size_t>(*g.chosen.rbegin()));
      selectVertices({{pieces.at(g.piece), g.chosen}});
      const std::string before = dumpWithPathsSelected();
      const std::string name = ascii(g.ch) + " / " + ascii(prop(pieces.at(g.piece)).name);
      run("Pa_Connect");
      EXPECT_EQ(dialogs(), std::vector<std::string>{"Not connected, left as it was (a closed path keeps an area: "
                                                    "choose vertices that leave some of the fill in every piece): " +
                                                    name});
      EXPECT_TRUE(sameDump(dump(), before));
    }
  }
}

TEST_F(PathConnectTest, RunsAndOpenedSides) {
  const std::vector<tVio> o = toVios(poly(kOctagon));
  const auto sel = [&](std::vector<int> idxs) {
    std::vector<tVio> out;
    for (int i : idxs) out.push_back(o.at(static_cast<std::size_t>(i)));
    return out;
  };
  using tRuns = std::vector<std::array<int, 2>>;
  EXPECT_EQ(fGetEdgeIdxss(o, sel({7, 0})), (tRuns{{7, 0}}));
  EXPECT_EQ(fGetEdgeIdxss(o, sel({0, 1, 3, 6, 7})), (tRuns{{6, 1}, {3, 3}}));
  EXPECT_EQ(fGetEdgeIdxss(o, sel({0, 1, 2, 3, 4, 5, 6, 7})), (tRuns{{0, 7}}));
  EXPECT_TRUE(fGetEdgeIdxss({}, {}).empty());
  EXPECT_EQ(fGetDivViosTwoToOne({2, 3}, o, tPt{}).size(), 8u);
  EXPECT_TRUE(fGetDivViosTwoToOne({0, 0}, {o.at(0)}, tPt{}).empty());
  // Two vertices: the segment whose handles reach farther from the centre.
  std::vector<tVio> two = toVios(poly({{0, 0}, {10, 0}}));
  two[1].tanOut = tPt{0, 8};
  two[0].tanIn = tPt{0, 8};
  const std::vector<tVio> side = fGetDivViosTwoToOne({0, 1}, two, tPt{5, -1});
  ASSERT_EQ(side.size(), 2u);
  EXPECT_EQ(side[0].pt.x, 10);
  // One vertex of the two: the outline opened there, the vertex at both ends.
  const std::vector<tVio> opened = fGetDivViosTwoToOne({1, 1}, two, tPt{5, -1});
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].pt.x, 10);
  EXPECT_EQ(opened[1].pt.x, 0);
  EXPECT_EQ(opened[2].pt.x, 10);
}

TEST_F(PathConnectTest, OneUndoEntryAndNoTraceOnFailure) {
  const auto oneOutline = [&] {
    scene({poly(kOctagon)});
    selectVertices({{paths.at(0), {1, 2, 5, 6}}});
  };
  const auto twoOutlines = [&] {
    setOption("Pa_SmoothEdges", "true");
    scene({poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}})});
    selectVertices({{paths.at(0), {1, 2}}, {paths.at(1), {3, 0}}});
  };
  expectContract(oneOutline, "Pa_Connect", "SV_Path_Connect", true);
  expectContract(twoOutlines, "Pa_Connect", "SV_Path_Connect", true);
}

}  // namespace
