// Slice through the stand-in: one chosen vertex, a ray towards one side of
// the composition, the outline divided or joined where the ray first meets
// an outline of the group.
#include <gtest/gtest.h>

#include <cmath>

#include "PathCmdFixture.h"
#include "PathGeoFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "path/fPathAutoShp.h"
#include "path/fPathSlice.h"

namespace {

struct PathSliceTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;

  std::vector<host::Id> paths() const { return pathGroups(glyphContents(layer)); }
  std::vector<std::size_t> sizes() const {
    std::vector<std::size_t> out;
    for (host::Id p : paths()) out.push_back(vertices(p).size());
    return out;
  }
  void chooseOne(int path, int vertex) { selectVertices({{paths().at(path), {vertex}}}); }

  double areaSum() const {
    double s = 0.0;
    for (host::Id p : paths()) s += path_fixture::SignedArea(vertices(p));
    return s;
  }
};

struct SliceCase {
  const char16_t* ch;
  const char* command;
  int path, vertex;
  std::vector<std::size_t> sizes;  // vertex counts of the group's paths afterwards
};

TEST_F(PathSliceTest, SlicesGlyphsInEveryDirection) {
  const SliceCase cases[] = {
      // The ring of O: the ray from the fill meets the hole first, on a vertex.
      {u"O", "Pa_T", 0, 4, {18}},
      {u"O", "Pa_R", 0, 6, {18}},
      {u"O", "Pa_B", 0, 0, {18}},
      {u"O", "Pa_L", 0, 2, {18}},
      // Off the hole's vertices: one vertex is inserted on its curve.
      {u"O", "Pa_R", 0, 5, {19}},
      // From the hole of e outwards into the fill, and from the fill into itself.
      {u"e", "Pa_T", 1, 0, {23}},
      {u"e", "Pa_B", 0, 13, {22}},
      {u"e", "Pa_L", 1, 2, {22}},
      {u"e", "Pa_B", 0, 2, {9, 9, 5}},
      // H: the left stem off along its inner edge, and the corner blocks.
      {u"H", "Pa_T", 0, 9, {8, 6}},
      {u"H", "Pa_B", 0, 2, {8, 6}},
      {u"H", "Pa_R", 0, 3, {4, 11}},
      {u"H", "Pa_L", 0, 9, {11, 4}},
  };
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.ch[0]) << " " << c.command << " " << c.path << ":" << c.vertex);
    nextCase();
    layer = addGlyph(c.ch);
    const std::u16string name = prop(paths().at(0)).name;
    const double area = areaSum();
    chooseOne(c.path, c.vertex);
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(sizes(), c.sizes);
    // The pieces are selected, closed and named like the first path replaced.
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      EXPECT_FALSE(pathAt(e.property).open);
      EXPECT_EQ(prop(e.property).name, name);
    }
    if (std::u16string(c.ch) == u"H") {
      EXPECT_NEAR(areaSum(), area, std::fabs(area) * 1e-6);
    }
    EXPECT_EQ(history().back(), "SV_Path_Slice");
  }
}

TEST_F(PathSliceTest, NothingMetOrNothingUsableChangesNothing) {
  struct Case {
    const char* what;
    const char16_t* ch;
    const char* command;
    std::vector<std::pair<int, std::set<int>>> sel;
    std::string said;
  };
  const std::string met = "(the ray from the chosen vertex meets nothing to cut to: no outline of its group, or only the next vertex along a straight edge): ";
  const std::string one = "(a slice starts from one chosen vertex of one path): ";
  const Case cases[] = {
      {"nothing above the top", u"O", "Pa_T", {{0, {0}}}, "Not sliced, left as it was " + met + "O / Path 1"},
      {"nothing left of the left", u"O", "Pa_L", {{0, {6}}}, "Not sliced, left as it was " + met + "O / Path 1"},
      {"along a straight edge to the next vertex", u"H", "Pa_T", {{0, {2}}},
       "Not sliced, left as it was " + met + "H / Path 1"},
      {"two vertices", u"O", "Pa_T", {{0, {3, 4}}}, "Not sliced, left as it was " + one + "O / Path 1"},
      {"two paths", u"O", "Pa_T", {{0, {4}}, {1, {4}}}, "Not sliced, left as they were " + one + "O / Path 1, O / Path 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    layer = addGlyph(c.ch);
    std::vector<std::pair<host::Id, std::set<int>>> entries;
    for (const auto& [k, vs] : c.sel) entries.emplace_back(paths().at(k), vs);
    selectVertices(entries);
    expectNothingDone(c.command, true, c.said);
  }
}

TEST_F(PathSliceTest, MergeInAdvanceSlicesFromTheMergedVertex) {
  for (const char* merge : {"true", "false"}) {
    SCOPED_TRACE(merge);
    nextCase();
    layer = addGlyph(u"H");
    setOption("Pa_MergePointsinAdvance", merge);
    // 9 and 10 are neighbours on the left stem's inner edge: merged, their
    // mean lies on that edge and the ray to the left cuts the stem.
    selectVertices({{paths().at(0), {9, 10}}});
    run("Pa_L");
    // Two vertices left: not sliced, and said.
    EXPECT_EQ(dialogs().size(), std::string(merge) == "true" ? 0u : 1u);
    if (std::string(merge) == "true") {
      EXPECT_EQ(paths().size(), 2u);
    } else {
      EXPECT_EQ(sizes(), (std::vector<std::size_t>{12}));
    }
  }
}

TEST_F(PathSliceTest, DirectionsAreTheComposition) {
  // Turned upside down by the layer: the fill's lowest vertex in its own
  // space is the highest on screen.
  struct Case {
    const char* command;
    std::vector<std::size_t> sizes;
    std::vector<std::string> said;
  };
  const Case cases[] = {{"Pa_B", {18}, {}},
                        {"Pa_T",
                         {8, 8},
                         {"Not sliced, left as it was (the ray from the chosen vertex meets nothing to cut to: no "
                          "outline of its group, or only the next vertex along a straight edge): O / Path 1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    nextCase();
    layer = addGlyph(u"O");
    setNum(lyrTfm(layer, "ADBE Rotate Z"), 180);
    setNum(lyrTfm(layer, "ADBE Position"), 500, 500, 0);
    const host::Id tfm = groupTransform(host::childAt(project(), contentsOf(layer), 0));
    setNum(host::childAt(project(), tfm, 2), 200, 50);  // group scale
    chooseOne(0, 4);
    run(c.command);
    EXPECT_EQ(dialogs(), c.said);
    EXPECT_EQ(sizes(), c.sizes);
  }
}

TEST_F(PathSliceTest, JoinedOutlineStartsWithTheLowerOutline) {
  // Outline 0 a fill, 1 elsewhere, 2 a hole inside 0: from the hole's top
  // the ray meets 0; the joined outline starts with 0's vertices, stands
  // at 0's place under 0's name, and 1 stays.
  host::Id shapes = host::kNoId;
  const std::vector<host::Id> ps =
      addShapes(shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), poly({{200, 0}, {300, 0}, {300, 100}}),
                         poly({{40, 40}, {40, 60}, {60, 60}, {60, 40}})});
  host::renameProperty(project(), ps.at(0), u"Outer");
  const host::Id contents = host::childAt(project(), host::childAt(project(), contentsOf(shapes), 0), 1);
  selectVertices({{ps.at(2), {0}}});
  run("Pa_T");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> now = pathGroups(contents);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now.at(1), ps.at(1));
  EXPECT_EQ(prop(now.at(0)).name, u"Outer");
  const std::vector<host::Vertex> joined = vertices(now.at(0));
  ASSERT_EQ(joined.size(), 4u + 1 + 4 + 1 + 1);  // one vertex inserted on the top edge
  // Round outline 0 from the point the ray met on its top edge, then round the hole.
  EXPECT_NEAR(joined.at(0).x, 40, 0.1);
  EXPECT_EQ(joined.at(0).y, 0);
  EXPECT_EQ(joined.at(1).x, 100);
  EXPECT_EQ(joined.at(6).x, 40);
  EXPECT_EQ(joined.at(6).y, 40);
}

TEST_F(PathSliceTest, OpenAndGeneratedPathsAreNotCut) {
  // The ray up from the middle of the fill's bottom passes an open path and
  // a generated one and joins the hole beyond them; both stay as they were.
  host::Id shapes = host::kNoId;
  const std::vector<host::Id> ps = addShapes(
      shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {0, 100}}), poly({{10, 80}, {90, 80}}, true),
               poly({{10, 70}, {90, 70}, {90, 75}, {10, 75}}), poly({{30, 30}, {30, 50}, {70, 50}, {70, 30}})});
  host::renameProperty(project(), ps.at(2), u"SV_Information");
  const std::vector<host::Vertex> generated = vertices(ps.at(2));
  selectVertices({{ps.at(0), {3}}});
  run("Pa_T");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> now = pathGroups(host::childAt(project(), host::childAt(project(), contentsOf(shapes), 0), 1));
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(vertices(now.at(0)).size(), 5u + 1 + 4 + 1 + 1);  // fill, hole, one vertex inserted on the hole
  EXPECT_EQ(now.at(1), ps.at(1));
  EXPECT_TRUE(pathAt(now.at(1)).open);
  EXPECT_EQ(vertices(now.at(1)).size(), 2u);
  EXPECT_EQ(now.at(2), ps.at(2));
  EXPECT_EQ(vertices(now.at(2)).size(), generated.size());

  // The chosen path itself open: nothing.
  nextCase();
  const std::vector<host::Id> qs = addShapes(shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {0, 100}}, true),
                                                      poly({{30, 30}, {30, 50}, {70, 50}, {70, 30}})});
  selectVertices({{qs.at(0), {3}}});
  expectNothingDone("Pa_T", true, "Not sliced, left as it was (the path tools work on closed outlines; an open path, or one the write-on made, takes no part): Shape / Path 1");
}

// A keyed path is passed as an open one is: cut or joined it would lose its
// keys. The ray up from the fill's bottom joins the hole beyond it.
TEST_F(PathSliceTest, KeyedPathsArePassedAndKeepTheirKeys) {
  host::Id shapes = host::kNoId;
  const std::vector<host::Id> ps = addShapes(
      shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {0, 100}}), poly({{10, 70}, {90, 70}, {90, 75}, {10, 75}}),
               poly({{30, 30}, {30, 50}, {70, 50}, {70, 30}})});
  const host::Id keyed = pathStream(ps.at(1));
  ASSERT_GE(host::insertKey(project(), keyed, host::Time{0, 30}), 0);
  ASSERT_GE(host::insertKey(project(), keyed, host::Time{30, 30}), 0);
  host::Value moved;
  moved.path = poly({{10, 60}, {90, 60}, {90, 65}, {10, 65}});
  ASSERT_TRUE(host::setKeyValue(project(), keyed, 1, moved));
  selectVertices({{ps.at(0), {3}}});
  run("Pa_T");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> now = pathGroups(groupContents(host::childAt(project(), contentsOf(shapes), 0)));
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(vertices(now.at(0)).size(), 5u + 1 + 4 + 1 + 1);  // fill, hole, one vertex inserted on the hole
  EXPECT_EQ(now.at(1), ps.at(1));
  EXPECT_EQ(host::keyCount(project(), keyed), 2);
  EXPECT_EQ(host::keyAt(project(), keyed, 1)->value.path, moved.path);
}

TEST_F(PathSliceTest, SmoothEdgesGiveThirdLengthHandles) {
  for (const char* smooth : {"true", "false"}) {
    SCOPED_TRACE(smooth);
    nextCase();
    layer = addGlyph(u"H");
    setOption("Pa_SmoothEdges", smooth);
    chooseOne(0, 9);
    run("Pa_T");
    ASSERT_EQ(paths().size(), 2u);
    const std::vector<host::Vertex> piece = vertices(paths().at(0));
    const host::Vertex& a = piece.front();
    const host::Vertex& b = piece.back();
    const double want = std::string(smooth) == "true" ? std::hypot(a.x - b.x, a.y - b.y) * 0.3333 : 0.0;
    EXPECT_NEAR(std::hypot(a.inX, a.inY), want, 1e-9);
    EXPECT_NEAR(std::hypot(b.outX, b.outY), want, 1e-9);
  }
}

TEST_F(PathSliceTest, SliceIsOneUndoEntryAndLeavesNoTraceOnFailure) {
  // A square ring: the ray up from the bottom edge's middle vertex meets
  // the hole between two of its vertices.
  const auto scene = [&] {
    host::Id shapes = host::kNoId;
    const std::vector<host::Id> ps = addShapes(shapes, {poly({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {0, 100}}),
                                                        poly({{30, 30}, {30, 50}, {70, 50}, {70, 30}})});
    selectVertices({{ps.at(0), {3}}});
  };
  expectOneUndoEntry(scene, "Pa_T", "SV_Path_Slice", true);
  expectNoTraceAtEveryCall(scene, "Pa_T");
}

// The host steps read the matrix of the glyph's contents group and slice in
// the composition: on a layer turned half round the ring of "o" is opened
// from its hole towards the outside as it is seen, as upright.
TEST_F(PathSliceTest, HostStepsSliceInTheComposition) {
  layer = addGlyph(u"o");
  setNum(lyrTfm(layer, "ADBE Rotate Z"), 180);
  tVioss outlines;
  for (host::Id p : paths()) {
    std::vector<tVio> o;
    for (const host::Vertex& v : vertices(p)) {
      o.push_back(tVio{{v.x, v.y}, {v.inX, v.inY}, {v.outX, v.outY}, static_cast<int32_t>(o.size())});
    }
    outlines.push_back(o);
  }
  ASSERT_EQ(outlines.size(), 2u);
  A_Matrix4 turned = fGetIdtMtx();
  turned.mat[0][0] = turned.mat[1][1] = -1;
  tSt contents = streamOf(glyphContents(layer));
  AEGP_CompH comp = compH();
  AEGP_LayerH lyr = layerH(layer);
  const A_Matrix4 read = fGetSliceMtx(suites(), pluginId(), comp, lyr, contents);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(read.mat[r][c], turned.mat[r][c], 1e-12) << r << c;
  }
  tVioss byHost = outlines, byTurned = outlines, byUpright = outlines;
  fGetNewOShps(suites(), pluginId(), nowTime(), false, compH(), layerH(layer), contents, false, tDirCond{}, byHost);
  fGetNewOShps(turned, false, false, tDirCond{}, byTurned);
  fGetNewOShps(fGetIdtMtx(), false, false, tDirCond{}, byUpright);
  // One outline: the hole joined to the fill, not divided in two beside it.
  ASSERT_EQ(byHost.size(), 1u);
  EXPECT_EQ(byUpright.size(), 1u);
  ASSERT_EQ(byTurned.size(), byHost.size());
  for (std::size_t k = 0; k < byHost.size(); ++k) {
    ASSERT_EQ(byHost[k].size(), byTurned[k].size());
    for (std::size_t i = 0; i < byHost[k].size(); ++i) EXPECT_LT(fGetLen(byHost[k][i].pt - byTurned[k][i].pt), 1e-9);
  }
}

}  // namespace
