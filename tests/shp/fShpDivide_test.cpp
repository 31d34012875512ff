// Layer divide: one layer per path, named after the source, stacked in
// reading order with touching pieces together, nothing moved on screen.
#include "shp/fShpDivide.h"

#include "host/text/Glyphs.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "shp/ShpFixture.h"
#include "support/PictureMarks.h"
#include "support/SeenAtTimes.h"

namespace {

using shptest::ShpFixture;
using tPieces = std::vector<std::pair<std::u16string, host::PathShape>>;

// "H" cut into its two stems and the bar (the bar shares two vertices with
// each stem), and "i" as stem and dot, from the real outlines.
tPieces fHPieces(double dx = 0) {
  const std::vector<host::GlyphChar> chars = host::glyphOutlines(u"H");
  const host::GlyphOutline& h = chars.at(0).outlines.at(0);
  tPieces out = {{u"left", ShpFixture::glyphPiece(h, {0, 1, 2, 9, 10, 11})},
                 {u"bar", ShpFixture::glyphPiece(h, {2, 3, 8, 9})},
                 {u"right", ShpFixture::glyphPiece(h, {3, 4, 5, 6, 7, 8})}};
  for (auto& [name, shape] : out) {
    for (host::Vertex& v : shape.vertices) v.x += dx;
  }
  return out;
}
tPieces fIPieces(double dx = 0) {
  const std::vector<host::GlyphChar> chars = host::glyphOutlines(u"i");
  tPieces out = {{u"stem", ShpFixture::glyphShape(chars.at(0).outlines.at(0))},
                 {u"dot", ShpFixture::glyphShape(chars.at(0).outlines.at(1))}};
  for (auto& [name, shape] : out) {
    for (host::Vertex& v : shape.vertices) v.x += dx;
  }
  return out;
}
tPieces fJoin(tPieces a, const tPieces& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct DivideTest : ShpFixture {
  // The layers from index `from` down, each expected to hold one path: the
  // path names in stacking order.
  std::vector<std::string> stackedPaths(int from, int count) {
    std::vector<std::string> out;
    for (int i = from; i < from + count; ++i) {
      const std::vector<std::string> names = pathNamesOf(layers().at(i));
      EXPECT_EQ(names.size(), 1u) << "layer " << i;
      out.push_back(names.empty() ? "" : names.at(0));
    }
    return out;
  }
};

TEST_F(DivideTest, GlyphPiecesStackInReadingOrderWithTouchingPiecesTogether) {
  struct Case {
    const char* what;
    tPieces pieces;
    const char* axis;  // "Gl_AutoHorizontalVerticalEx"
    const char* leftRight;
    const char* topBottom;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      // The H is taller than wide: its stems (tops tie) come left to right, then the bar.
      {"H, automatic", fHPieces(), "0", "0", "0", {"left", "right", "bar"}},
      {"H, horizontal", fHPieces(), "1", "0", "0", {"left", "bar", "right"}},
      {"H, vertical, right to left", fHPieces(), "2", "1", "0", {"right", "left", "bar"}},
      {"H, vertical, bottom to top", fHPieces(), "2", "0", "1", {"left", "right", "bar"}},
      {"i, automatic", fIPieces(), "0", "0", "0", {"dot", "stem"}},
      {"i, bottom to top", fIPieces(), "0", "0", "1", {"stem", "dot"}},
      // A word is wider than tall: clusters go left to right (the dot's left
      // edge ties the stem's, the higher comes first), the H's members still
      // by the H's own, tall box.
      {"Hi, automatic", fJoin(fHPieces(), fIPieces(100)), "0", "0", "0", {"left", "right", "bar", "dot", "stem"}},
      {"Hi, right to left", fJoin(fHPieces(), fIPieces(100)), "0", "1", "0", {"dot", "stem", "right", "left", "bar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id above = host::addShapeLayer(project(), comp, u"above");
    const host::Id src = addPiecesLayer(u"X (1)", c.pieces);
    const host::Id below = host::addShapeLayer(project(), comp, u"below");
    ASSERT_TRUE(host::reorderLayer(project(), above, 0));
    ASSERT_TRUE(host::reorderLayer(project(), below, 2));
    // Rotation would break the ties the cases rely on; it has a test of its own.
    setLyrTfm(src, {10, -30}, {300, 200}, {150, 150}, 0);
    selectLayers({src});
    setOption("Gl_AutoHorizontalVerticalEx", c.axis);
    setOption("Gl_LeftRightEx", c.leftRight);
    setOption("Gl_TopBottomEx", c.topBottom);
    const auto before = world();
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);

    const int n = static_cast<int>(c.pieces.size());
    ASSERT_EQ(layers().size(), static_cast<std::size_t>(n + 2));
    EXPECT_EQ(layers().front(), above);
    EXPECT_EQ(layers().back(), below);
    EXPECT_EQ(stackedPaths(1, n), c.order);
    const std::vector<host::Id> all = layers();
    EXPECT_EQ(selectedLayers(), std::vector<host::Id>(all.begin() + 1, all.begin() + 1 + n));
    for (int i = 1; i <= n; ++i) {
      const host::Id l = layers().at(i);
      EXPECT_EQ(nameOf(l), u"X (1)");
      EXPECT_EQ(layerRec(l).transferMode.mode, 22);
      const std::vector<double> anchor = lyrVal(l, "ADBE Anchor Point");
      EXPECT_EQ(anchor, (std::vector<double>{0, 0, 0}));
    }
    EXPECT_TRUE(sameWorld(world(), before));
    EXPECT_EQ(history(), std::vector<std::string>{"SV_Layer_Divide"});
  }
}

TEST_F(DivideTest, PieceIKeepsPathIBeforeRestacking) {
  // Boxes far apart, read right to left, so that the re-stacking order
  // differs from the piece order.
  const host::Id src = addPiecesLayer(u"S", {{u"p0", shapeOf({{0, 0}, {10, 0}, {10, 10}})},
                                             {u"p1", shapeOf({{100, 0}, {110, 0}, {110, 10}})},
                                             {u"p2", shapeOf({{200, 0}, {210, 0}, {210, 10}})}});
  selectLayers({src});
  setOption("Gl_AutoHorizontalVerticalEx", "1");
  setOption("Gl_LeftRightEx", "1");
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 3u);
  // Ids grow with creation: the first duplicate has the smaller id.
  std::vector<host::Id> dups;
  for (host::Id l : layers()) {
    if (l != src) dups.push_back(l);
  }
  std::sort(dups.begin(), dups.end());
  EXPECT_EQ(pathNamesOf(src), std::vector<std::string>{"p0"});
  EXPECT_EQ(pathNamesOf(dups.at(1)), std::vector<std::string>{"p1"});
  EXPECT_EQ(pathNamesOf(dups.at(0)), std::vector<std::string>{"p2"});
  EXPECT_EQ(stackedPaths(0, 3), (std::vector<std::string>{"p2", "p1", "p0"}));
  // The groups stay where they lost their path.
  for (host::Id l : layers()) EXPECT_EQ(host::findProp(project(), contentsOf(l))->children.size(), 1u);
}

// The plain way to make the pieces: the source copied once per further path,
// every other path deleted from each piece through the source's index paths.
void fDividePathsPlain(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH source,
                       std::vector<AEGP_LayerH>& pieces) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, source, paths));
  std::vector<std::vector<int>> ids;
  fThrowIf(fGetPropIDs(suites, pluginId, paths, source, ids));
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, source, name));
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  std::vector<AEGP_LayerH> dups;
  for (std::size_t i = 1; i < paths.size(); ++i) {
    AEGP_LayerH dup = nullptr;
    fThrowIf(ls->AEGP_DuplicateLayer(source, &dup));
    fThrowIf(ls->AEGP_SetLayerName(dup, fToHost16(name).data()));
    dups.push_back(dup);
  }
  pieces = {source};
  pieces.insert(pieces.end(), dups.rbegin(), dups.rend());
  for (std::size_t i = 0; i < pieces.size() && pieces.size() > 1; ++i) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(pieces.at(i), &index));
    for (std::size_t j = ids.size(); j-- > 0;) {
      if (j == i) continue;
      std::vector<int> id = ids.at(j);
      id.at(0) = index;
      tSt path(suites);
      fThrowIf(fGetPropFromID(suites, pluginId, id, comp, path));
      fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_DeleteStream(path.stream));
    }
  }
}

// Halving the source leaves exactly the project the plain way leaves (ids
// aside: a copy made from a piece holds less), with the pieces made in the
// same order and far fewer deletions.
TEST_F(DivideTest, HalvingMakesWhatCopyingPerPathMakes) {
  const std::u16string line = u"Hello world, ABA 8 ioj! Mississippi 1984 Bog";
  struct Case {
    const char* what;
    std::function<host::Id()> build;
    bool many;
  };
  const Case cases[] = {
      {"a line of glyphs, a group each with a fill", [&] { return addGlyphLayerOf(line, u"Line", "", 100, true); },
       true},
      {"paths beside fills and in nested groups",
       [&] {
         const host::Id l = host::addShapeLayer(project(), comp, u"Nested");
         const std::vector<std::vector<double>> tri = {{0, 0}, {30, 0}, {30, 20}};
         auto moved = [&](double dx) {
           std::vector<std::vector<double>> pts = tri;
           for (std::vector<double>& pt : pts) pt.at(0) += dx;
           return shapeOf(pts);
         };
         addPath(contentsOf(l), moved(0), u"p0");
         const host::Id a = addGroup(contentsOf(l), u"A");
         addPath(groupContents(a), moved(40), u"p1");
         host::addProperty(project(), groupContents(a), "ADBE Vector Graphic - Fill");
         const host::Id b = addGroup(groupContents(a), u"B");
         addPath(groupContents(b), moved(80), u"p2");
         addPath(groupContents(b), moved(120), u"p3");
         addPath(groupContents(a), moved(160), u"p4");
         host::addProperty(project(), contentsOf(l), "ADBE Vector Graphic - Fill");
         addPath(contentsOf(l), moved(200), u"p5");
         addGroup(contentsOf(l), u"empty");
         addPath(contentsOf(l), moved(240), u"p6");
         return l;
       },
       false},
      {"one path", [&] { return addGlyphLayerOf(u"l", u"l", "", 100, true); }, false},
      {"no path", [&] { return addGlyphLayerOf(u"\u00A0", u"nbsp", "", 100, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long deletions = 0, walks = 0;
    std::vector<std::size_t> made;  // per layer in stacking order: its place in the order of making
    const auto divide = [&](tDividePathsFn how) {
      nextCase();
      const host::Id above = host::addShapeLayer(project(), comp, u"above");
      const host::Id src = c.build();
      setLyrTfm(src, {10, -30}, {300, 200}, {150, 150}, 0);
      ASSERT_TRUE(host::reorderLayer(project(), above, 0));
      selectLayers({src});
      fShpDivideBy(suites(), pluginId(), how);
      deletions = walks = 0;
      for (const host::CallRecord& r : host::theHost().calls) {
        deletions += r.name == "AEGP_DeleteStream";
        walks += r.name == "AEGP_GetNumStreamsInGroup";
      }
      std::vector<host::Id> ids = layers();
      std::sort(ids.begin(), ids.end());
      made.clear();
      for (host::Id l : layers()) made.push_back(static_cast<std::size_t>(std::find(ids.begin(), ids.end(), l) - ids.begin()));
    };
    divide(fDividePathsPlain);
    const std::string plain = host::dumpProject(project(), host::DumpOptions{false});
    const long plainDeletions = deletions;
    const std::vector<std::size_t> plainMade = made;
    divide(fShpDividePaths);
    EXPECT_TRUE(sameDump(host::dumpProject(project(), host::DumpOptions{false}), plain));
    EXPECT_EQ(made, plainMade);
    if (c.many) {
      EXPECT_GT(layers().size(), 40u);
      EXPECT_LT(deletions * 4, plainDeletions);
      // Centring and re-stacking find each piece's path where the source
      // showed it: no piece's groups, all but one emptied, are walked.
      EXPECT_LT(walks, static_cast<long>(16 * layers().size()));
    }
  }
}

TEST_F(DivideTest, TransformedParentedLayersAndGroupsDoNotMove) {
  const host::Id parent = host::addNullLayer(project(), comp, u"P");
  setLyrTfm(parent, {5, 5}, {400, 300}, {80, 120}, -25);
  const host::Id src = host::addShapeLayer(project(), comp, u"S");
  const host::Id g = addGroup(contentsOf(src), u"outer");
  const host::Id inner = addGroup(groupContents(g), u"inner");
  setGpTfm(g, {3, 4}, {10, 20}, {90, 110}, 30);
  setGpTfm(inner, {-5, 2}, {7, -3}, {120, 70}, -50);
  for (const auto& [name, shape] : fJoin(fHPieces(), fIPieces(100))) addPath(groupContents(inner), shape, name);
  setLyrTfm(src, {20, 10}, {-50, 40}, {130, 75}, 40);
  ASSERT_TRUE(host::setLayerParent(project(), src, parent));
  selectLayers({src});
  const auto before = world();
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  EXPECT_EQ(layers().size(), 6u);
  EXPECT_TRUE(sameWorld(world(), before));
  for (host::Id l : selectedLayers()) EXPECT_EQ(layerRec(l).parent, parent);
}

// A layer that moves: its pieces move with it at every time, not only at
// the current one. Where its rotation turns over time no one offset of the
// pieces' Position keeps them in place, and they keep the source's anchor.
TEST_F(DivideTest, PiecesOfAMovingLayerStayInPlaceAtEveryTime) {
  struct Case {
    const char* what;
    bool turning;
  };
  for (const Case& c : {Case{"rotated 30 degrees, Position keyed", false}, Case{"its rotation keyed too", true}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id src = addPiecesLayer(u"S", fJoin(fHPieces(), fIPieces(100)));
    setLyrTfm(src, {40, -30}, {0, 0}, {100, 100}, 30);
    svtest::keyMoving(project(), src, {100, 100}, {300, 200});
    if (c.turning) {
      const host::Id turn = lyrTfm(src, "ADBE Rotate Z");
      for (const auto& [f, deg] : {std::make_pair(0, 30.0), std::make_pair(120, 75.0)}) {
        const int k = host::insertKey(project(), turn, host::Time{f, 30});
        host::Value v;
        v.num = {{deg, 0, 0}};
        ASSERT_TRUE(host::setKeyValue(project(), turn, k, v));
      }
    }
    compRec().currentTime = host::Time{15, 30};
    selectLayers({src});
    const auto seen = svtest::seenAtTimes(project(), comp);
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 5u);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    for (host::Id l : layers()) {
      EXPECT_EQ(host::keyCount(project(), lyrTfm(l, "ADBE Position")), 2) << "no key added";
      const std::vector<double> anchor = lyrVal(l, "ADBE Anchor Point");
      EXPECT_EQ(anchor, c.turning ? (std::vector<double>{40, -30, 0}) : (std::vector<double>{0, 0, 0}));
    }
  }
}

// A layer others are parented to keeps its anchor: a new anchor and
// position would carry them along. Its pieces, which nothing hangs on, are
// centred as any.
TEST_F(DivideTest, ALayerOthersHangOnKeepsItsAnchor) {
  const host::Id src = addPiecesLayer(u"S", fJoin(fHPieces(), fIPieces(100)));
  setLyrTfm(src, {40, -30}, {200, 150}, {100, 100}, 30);
  const host::Id child = addPiecesLayer(u"C", fIPieces(300));
  ASSERT_TRUE(host::setLayerParent(project(), child, src));
  selectLayers({src});
  const auto seen = svtest::seenAtTimes(project(), comp);
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 6u);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  EXPECT_EQ(layerRec(child).parent, src);
  EXPECT_EQ(lyrVal(src, "ADBE Anchor Point"), (std::vector<double>{40, -30, 0}));
}

TEST_F(DivideTest, OnePathOrNoPathMakesNoDuplicate) {
  const host::Id one = addPiecesLayer(u"one", {{u"p", shapeOf({{0, 0}, {40, 0}, {40, 20}})}});
  const host::Id none = host::addShapeLayer(project(), comp, u"none");
  addGroup(contentsOf(none), u"empty");
  setLyrTfm(one, {100, 50}, {300, 300});
  selectLayers({one, none});
  const auto before = world();
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  EXPECT_EQ(layers().size(), 2u);
  EXPECT_EQ(selectedLayers(), (std::vector<host::Id>{one, none}));
  EXPECT_EQ(layerRec(one).transferMode.mode, 22);
  EXPECT_EQ(layerRec(none).transferMode.mode, 22);
  EXPECT_EQ(lyrVal(one, "ADBE Anchor Point"), (std::vector<double>{0, 0, 0}));
  EXPECT_TRUE(sameWorld(world(), before));
}

TEST_F(DivideTest, TwoSourcesAreDividedAndSelectedSourceBySource) {
  const host::Id a = addPiecesLayer(u"A", fIPieces());
  const host::Id b = addPiecesLayer(u"B", fHPieces(200));
  // b stands above a; the selection names a first.
  selectLayers({a, b});
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  ASSERT_EQ(layers().size(), 5u);
  std::vector<std::u16string> names;
  for (host::Id l : selectedLayers()) names.push_back(nameOf(l));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"A", u"B", u"B", u"B"}));
  EXPECT_EQ(stackedPaths(0, 5), (std::vector<std::string>{"left", "right", "bar", "dot", "stem"}));
  // Run again, the command has nothing left to do: no entry.
  expectNothing("La_Divide");
}

TEST_F(DivideTest, TrackMatteAndFlagsStayAsTheyWere) {
  const host::Id src = addPiecesLayer(u"S", fIPieces());
  layerRec(src).transferMode = host::TransferMode{3, 1, 2};
  selectLayers({src});
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  for (host::Id l : layers()) {
    EXPECT_EQ(layerRec(l).transferMode.mode, 22);
    EXPECT_EQ(layerRec(l).transferMode.flags, 1);
    EXPECT_EQ(layerRec(l).transferMode.trackMatte, 2);
  }
}

TEST_F(DivideTest, NothingToDivide) {
  struct Case {
    const char* what;
    bool selectOthers;
  };
  for (const Case& c : {Case{"no layer selected", false}, Case{"text and solid only", true}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    addPiecesLayer(u"S", fIPieces());
    const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"T");
    const host::Id solid = host::addSolidLayer(project(), comp, u"Solid", host::Color{});
    if (c.selectOthers) selectLayers({text, solid});
    expectNothing("La_Divide", true);
    EXPECT_TRUE(selectedLayers().empty());
  }
  nextCase();
  project().viewerItem = host::kNoId;
  expectNothing("La_Divide");
}

TEST_F(DivideTest, UndoGivesBackTheProject) {
  const host::Id src = addPiecesLayer(u"S", fJoin(fHPieces(), fIPieces(100)));
  selectLayers({src});
  expectOneUndoEntry("La_Divide", "SV_Layer_Divide");
}

TEST_F(DivideTest, AFailureAtAnyChangeLeavesNoTrace) {
  const int changes = expectNoTraceAtEveryChange(
      [&] {
        const host::Id src = addPiecesLayer(u"S", fJoin(fHPieces(), fIPieces(100)));
        setLyrTfm(src, {10, 10}, {200, 200});
        selectLayers({src});
      },
      "La_Divide");
  EXPECT_GT(changes, 10);
}

TEST_F(DivideTest, AFailureOfAReadLeavesNoTrace) {
  expectNoTraceWhenCallsFail(
      [&] {
        const host::Id src = addPiecesLayer(u"S", fIPieces());
        selectLayers({src});
      },
      "La_Divide", {"AEGP_GetLayerTransferMode", "AEGP_ExecuteScript", "AEGP_GetNewParentStreamRef",
                    "AEGP_GetString"});
}

// ---- the drawing order alone

struct tOdrCase {
  const char* what;
  std::vector<tRect> boxes;
  std::vector<std::vector<tPt>> vertices;  // per piece
  tDirCond cond;
  std::vector<int> order;
};

tDirCond fCond(bool automatic, bool horizontal) {
  tDirCond c;
  c.automatic = automatic;
  c.horizontal = horizontal;
  return c;
}

TEST(DivideOrder, ClustersOfCoincidentVertices) {
  const double h = 0.00005, t2 = 0.0002;
  const tOdrCase cases[] = {
      // A-B and B-C share vertices, A and C do not: one cluster; D, further
      // left than C but right of A, comes after the whole cluster.
      {"chain",
       {{0, 0, 10, 10}, {10, 0, 20, 10}, {40, 0, 50, 10}, {15, 20, 25, 30}},
       {{{10, 0}}, {{10, 0}, {20, 10}}, {{20, 10}}, {{15, 20}}},
       fCond(false, true),
       {0, 1, 2, 3}},
      {"half the tolerance coincides",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {10, 0, 20, 10}},
       {{{10, 0}}, {{30, 0}}, {{10 + h, h}}},
       fCond(false, true),
       {0, 2, 1}},
      {"twice the tolerance on x does not",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {10, 0, 20, 10}},
       {{{10, 0}}, {{30, 0}}, {{10 + t2, 0}}},
       fCond(false, true),
       {0, 2, 1}},
      // Overlapping boxes without a shared vertex stay apart: vertical order
      // puts the higher first even though it lies right.
      {"overlap only",
       {{0, 5, 10, 15}, {5, 0, 15, 10}},
       {{{0, 5}}, {{5, 0}}},
       fCond(false, false),
       {1, 0}},
      // Automatic: the source is wide, so clusters go left to right; the
      // tall cluster orders its members from the top.
      {"automatic per cluster",
       {{0, 50, 10, 100}, {0, 0, 10, 50}, {100, 0, 300, 10}},
       {{{0, 50}}, {{0, 50}}, {{100, 0}}},
       fCond(true, false),
       {1, 0, 2}},
      {"pieces without paths",
       {{0, 0, 0, 0}, {5, 5, 10, 10}},
       {{}, {{5, 5}}},
       fCond(false, true),
       {0, 1}},
  };
  for (const tOdrCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<tLyrDt> pieces;
    std::vector<tPtDt> pts;
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      pieces.push_back(tLyrDt{nullptr, c.boxes[i], false});
      for (const tPt& p : c.vertices.at(i)) pts.push_back(tPtDt{p, static_cast<int>(i)});
    }
    tDirCond cond = c.cond;
    EXPECT_EQ(fGetDivideOdr(pieces, pts, cond), c.order);
  }
  // The coincidence test decides whether a piece can come between two others.
  std::vector<tLyrDt> pieces = {{nullptr, {10, 0, 15, 10}, false},
                                {nullptr, {20, 0, 30, 10}, false},
                                {nullptr, {5, 20, 40, 30}, false}};
  const tPt a{30, 10};
  const std::pair<tPt, std::vector<int>> near[] = {
      {{30 + h, 10 - h}, {2, 1, 0}},  // one cluster {1, 2}, its box first
      {{30, 10 + t2}, {2, 0, 1}},      // apart: by left edges alone
      {{30 + t2, 10}, {2, 0, 1}},
  };
  for (const auto& [b, order] : near) {
    std::vector<tPtDt> pts = {{a, 1}, {b, 2}};
    tDirCond cond = fCond(false, true);
    EXPECT_EQ(fGetDivideOdr(pieces, pts, cond), order) << b.x << ", " << b.y;
  }
}

TEST_F(DivideTest, AFailureOfAnyCallLeavesNoTrace) {
  const std::size_t calls = expectNoTraceAtEveryCall(
      [&] {
        const host::Id src = addPiecesLayer(u"S", fJoin(fHPieces(), fIPieces(100)));
        setLyrTfm(src, {10, 10}, {200, 200});
        selectLayers({src});
      },
      "La_Divide", "SV_Layer_Divide");
  EXPECT_GT(calls, 10u);
}

// A rectangle standing beside the paths is drawn once after a divide (a
// darker fill would show a copy): it stays with the first path, wherever it
// stands among the paths or in a group of its own.
struct DivideRectTest : DivideTest {
  enum class tRectAt { afterThePaths, betweenThePaths, inAGroupOfItsOwn };
  static constexpr const char* kRect = "ADBE Vector Shape - Rect";

  // "H" as three paths with a rectangle and a half-opaque fill, moving.
  host::Id build(tRectAt at) {
    const host::Id src = addPiecesLayer(u"S", fHPieces());
    const host::Id g = host::childAt(project(), contentsOf(src), 0);
    host::Id holder = groupContents(g);
    if (at == tRectAt::inAGroupOfItsOwn) holder = groupContents(addGroup(contentsOf(src), u"box"));
    const host::Id rect = host::addProperty(project(), holder, kRect);
    setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Size"), 60, 40);
    setNum(host::childByMatchName(project(), rect, "ADBE Vector Rect Position"), 300, 200);
    if (at == tRectAt::betweenThePaths) {
      EXPECT_TRUE(host::reorderProperty(project(), rect, 1));
    }
    std::vector<host::Id> filled{groupContents(g)};
    if (holder != filled.at(0)) filled.push_back(holder);
    for (const host::Id c : filled) {
      const host::Id fill = host::addProperty(project(), c, "ADBE Vector Graphic - Fill");
      setNum(host::childByMatchName(project(), fill, "ADBE Vector Fill Opacity"), 50);
    }
    svtest::keyMoving(project(), src, {100, 100}, {300, 200});
    compRec().currentTime = host::Time{15, 30};
    selectLayers({src});
    return src;
  }
  // The rectangles below `prop`.
  int rectsBelow(host::Id prop) {
    int n = 0;
    for (host::Id child : host::findProp(project(), prop)->children) {
      n += (host::findProp(project(), child)->matchName == kRect ? 1 : 0) + rectsBelow(child);
    }
    return n;
  }
  // How many outlines the picture draws at each of seenTimes(), whichever
  // layer draws them.
  std::vector<int> picture() {
    std::vector<int> out;
    for (const host::Time& t : svtest::seenTimes()) {
      host::Project at = project();
      host::findComp(at, comp)->currentTime = t;
      out.push_back(svtest::drawnOutlines(host::renderSvg(at)));
    }
    return out;
  }
};

TEST_F(DivideRectTest, ARectangleBesideThePathsIsDrawnOnce) {
  struct Case {
    const char* what;
    tRectAt at;
  };
  for (const Case& c : {Case{"after the paths", tRectAt::afterThePaths},
                        Case{"between the paths", tRectAt::betweenThePaths},
                        Case{"in a group of its own", tRectAt::inAGroupOfItsOwn}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    build(c.at);
    const auto seen = svtest::seenAtTimes(project(), comp);
    const auto drawn = picture();
    const std::string before = dump();
    ASSERT_EQ(run("La_Divide"), A_Err_NONE);
    ASSERT_EQ(layers().size(), 3u);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    EXPECT_EQ(picture(), drawn);
    for (const host::Id l : layers()) {
      const std::vector<std::string> names = pathNamesOf(l);
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(rectsBelow(contentsOf(l)), names.at(0) == "left" ? 1 : 0) << names.at(0);
    }
    ASSERT_EQ(undo(), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }
  // A failure at any change, the rectangles' deletions among them, leaves no trace.
  EXPECT_GT(expectNoTraceAtEveryChange([&] { build(tRectAt::betweenThePaths); }, "La_Divide"), 10);
}

TEST_F(DivideRectTest, DividedThenUnifiedTheLayerDrawsWhatItDrew) {
  build(tRectAt::afterThePaths);
  const auto seen = svtest::seenAtTimes(project(), comp);
  const auto drawn = picture();
  ASSERT_EQ(run("La_Divide"), A_Err_NONE);
  selectLayers(layers());
  ASSERT_EQ(run("La_Unify"), A_Err_NONE);
  EXPECT_TRUE(host::theHost().dialogs.empty()) << host::theHost().dialogs.front().text;
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(rectsBelow(contentsOf(layers().front())), 1);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
  EXPECT_EQ(picture(), drawn);
}

}  // namespace
