// Reading paths from the stand-in as vertex lists and writing them back.
#include <limits>
#include <stdexcept>

#include "support/PathsFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_String1.h"

namespace {

using svtest::ShapeLayerFixture;

// The pathProps helper returns the path streams of the fixture's shape layer and expects the read
// to succeed.
struct PathsHostTest : ShapeLayerFixture {
  std::vector<tSt> pathProps() {
    std::vector<tSt> paths;
    EXPECT_EQ(fGetPathProps(suites(), pluginId(), layerH(layer), paths), A_Err_NONE);
    return paths;
  }
};

TEST_F(PathsHostTest, TriangleReadsThreeVerticesOpenOrClosed) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    nextCase();
    // Vertex fields run x, y, in-tangent x and y, then out-tangent x and y, so the first vertex
    // has tangents of -1 and +1 in x.
    const host::Id pg = addPath(contents, shapeOf({{0, 0, -1, 0, 1, 0}, {10, 0}, {5, 8}}, open));
    tSt st = streamOf(pg);
    A_Time t = nowTime();
    std::vector<tVio> vios;
    ASSERT_EQ(fGetVios(suites(), pluginId(), st, t, vios), A_Err_NONE);
    ASSERT_EQ(vios.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vios.at(i).idx, i);
    EXPECT_DOUBLE_EQ(vios.at(0).tanIn.x, -1);
    EXPECT_DOUBLE_EQ(vios.at(0).tanOut.x, 1);
    EXPECT_DOUBLE_EQ(vios.at(2).pt.y, 8);
    // isOpen starts as the opposite of the expected value, so the test fails if the call leaves it
    // unwritten.
    bool isOpen = !open;
    EXPECT_EQ(fGetIsOpenPath(suites(), pluginId(), st, t, isOpen), A_Err_NONE);
    EXPECT_EQ(isOpen, open);
    int n = 0;
    EXPECT_EQ(fGetMvNum(suites(), pluginId(), st, t, n), A_Err_NONE);
    EXPECT_EQ(n, 3);
  }
}

// An open path of no vertex and one of a single vertex both have no segment;
// each reads as what it holds, stays open, and can be written over.
TEST_F(PathsHostTest, OpenPathsWithoutASegmentCountWhatTheyHold) {
  // The count of 2 is the control: an open path with one segment. The counts 0 and 1 have no
  // segment, yet they must still report their vertex count.
  for (int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    nextCase();
    host::PathShape shape;
    shape.open = true;
    for (int i = 0; i < count; ++i) shape.vertices.push_back(host::Vertex{double(i), 1, 0, 0, 0, 0});
    const host::Id pg = addPath(contents, shape);
    const std::string before = dump();
    tSt st = streamOf(pg);
    A_Time t = nowTime();
    // n starts at -1, so a count the call never wrote would show.
    int n = -1;
    EXPECT_EQ(fGetMvNum(suites(), pluginId(), st, t, n), A_Err_NONE);
    EXPECT_EQ(n, count);
    std::vector<tVio> vios;
    ASSERT_EQ(fGetVios(suites(), pluginId(), st, t, vios), A_Err_NONE);
    EXPECT_EQ(vios.size(), static_cast<std::size_t>(count));
    bool isOpen = false;
    EXPECT_EQ(fGetIsOpenPath(suites(), pluginId(), st, t, isOpen), A_Err_NONE);
    EXPECT_TRUE(isOpen);
    // None of the host calls made while reading an open path without a segment may fail. The dump
    // comparison then shows that any change made along the way is undone.
    for (const host::CallRecord& r : host::theHost().calls) EXPECT_EQ(r.result, A_Err_NONE) << r.name;
    EXPECT_TRUE(sameDump(dump(), before));

    AEGP_CompH c = compH();
    // Two default vertices with the second moved to (5, 5). Writing them must keep the path open,
    // since no open flag is passed.
    std::vector<tVio> two(2);
    two.at(1).pt = tPt{5, 5};
    ASSERT_EQ(fSetPathVal(suites(), pluginId(), st, c, t, two, nullptr, nullptr, nullptr), A_Err_NONE);
    EXPECT_EQ(pathAt(pg).vertices.size(), 2u);
    EXPECT_TRUE(pathAt(pg).open);
  }
}

// Telling the two apart closes the held value for a moment; a refused call
// on the way is the count's error, never a wrong count.
TEST_F(PathsHostTest, ARefusedCallWhileCountingAnEmptyOpenPathIsItsError) {
  // The first or second call to each of the two host functions is refused. fGetMvNum must return
  // that error, and the project dump must match the one taken before, so the path's open state is
  // restored even on failure.
  for (const char* call : {"AEGP_SetMaskOutlineOpen", "AEGP_GetMaskOutlineNumSegments"}) {
    for (int nth : {1, 2}) {
      SCOPED_TRACE(std::string(call) + " " + fItoS(nth));
      nextCase();
      host::PathShape empty;
      empty.open = true;
      const host::Id pg = addPath(contents, empty);
      const std::string before = dump();
      tSt st = streamOf(pg);
      A_Time t = nowTime();
      host::failCall(call, nth, A_Err_PARAMETER);
      int n = -1;
      const A_Err err = fGetMvNum(suites(), pluginId(), st, t, n);
      EXPECT_EQ(err, A_Err_PARAMETER);
      EXPECT_TRUE(sameDump(dump(), before));
    }
  }
}

TEST_F(PathsHostTest, GlyphPathsWrittenBackUnchangedLeaveTheProjectUnchanged) {
  // Each glyph with a hole adds an inner outline, so "Rg&8" gives at least six path groups.
  const host::Id glyphs = addGlyphLayer(u"Rg&8");
  const std::string before = dump();
  std::vector<tSt> paths;
  ASSERT_EQ(fGetPathProps(suites(), pluginId(), layerH(glyphs), paths), A_Err_NONE);
  ASSERT_GE(paths.size(), 6u);  // R and g and & and 8 have holes
  A_Time t = nowTime();
  std::vector<std::vector<tVio>> vioss;
  ASSERT_EQ(fGetVioss(suites(), pluginId(), paths, t, vioss), A_Err_NONE);
  ASSERT_EQ(vioss.size(), paths.size());
  AEGP_CompH c = compH();
  // Each path is written back exactly as read. The dump must not change, so an unchanged write
  // does not alter a glyph's vertices, flags or keys.
  for (size_t k = 0; k < paths.size(); ++k) {
    EXPECT_GT(vioss.at(k).size(), 2u);
    ASSERT_EQ(fSetPathVal(suites(), pluginId(), paths.at(k), c, t, vioss.at(k), nullptr, nullptr, nullptr),
              A_Err_NONE);
  }
  EXPECT_TRUE(sameDump(dump(), before));
}

// Writing a path rewrites the vertices it holds where they are and only
// makes or deletes the difference; what lands is exactly the list written.
TEST_F(PathsHostTest, WritingRewritesHeldVerticesInPlace) {
  struct Case {
    int held, written;
  };
  // The cases cover equal counts, growing, shrinking, filling an empty path and emptying a full
  // one. For 4 to 7 the expected counts are 3 creates, 0 deletes and 7 vertex sets; for 7 to 3
  // they are 0 creates, 4 deletes and 3 sets.
  for (const Case& k : {Case{4, 4}, Case{4, 7}, Case{7, 3}, Case{0, 5}, Case{5, 0}}) {
    SCOPED_TRACE(fItoS(k.held) + " -> " + fItoS(k.written));
    nextCase();
    host::PathShape shape;
    // Every held vertex differs from every written one, so a vertex left unrewritten would fail
    // the comparison below.
    for (int i = 0; i < k.held; ++i) shape.vertices.push_back(host::Vertex{double(i), -1, 1, 2, 3, 4});
    const host::Id pg = addPath(contents, shape);
    tSt st = streamOf(pg);
    std::vector<tVio> vios;
    for (int i = 0; i < k.written; ++i) {
      vios.push_back(tVio{tPt{10.0 * i, 5.0 - i}, tPt{-1, double(i)}, tPt{2, -double(i)}, i});
    }
    const int creates = host::countCalls("AEGP_CreateVertex"), deletes = host::countCalls("AEGP_DeleteVertex"),
              sets = host::countCalls("AEGP_SetMaskOutlineVertexInfo");
    ASSERT_EQ(fSetPathVal(suites(), pluginId(), st, compH(), nowTime(), vios, nullptr, nullptr, nullptr),
              A_Err_NONE);
    EXPECT_EQ(host::countCalls("AEGP_CreateVertex") - creates, std::max(k.written - k.held, 0));
    EXPECT_EQ(host::countCalls("AEGP_DeleteVertex") - deletes, std::max(k.held - k.written, 0));
    EXPECT_EQ(host::countCalls("AEGP_SetMaskOutlineVertexInfo") - sets, k.written);
    const host::PathShape got = pathAt(pg);
    ASSERT_EQ(got.vertices.size(), static_cast<std::size_t>(k.written));
    for (int i = 0; i < k.written; ++i) {
      const host::Vertex& v = got.vertices.at(static_cast<std::size_t>(i));
      // host::Vertex lists in-tangent then out-tangent after the point, matching tVio's tanIn and
      // tanOut.
      EXPECT_EQ(v, (host::Vertex{10.0 * i, 5.0 - i, -1, double(i), 2, -double(i)})) << i;
    }
  }
}

TEST_F(PathsHostTest, ChangedPathsComeBackAsWritten) {
  const host::Id pg = addPath(contents, shapeOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), u"Keep");
  // Child 0 of a path group is its direction, set to 2. It must survive a write that passes no
  // direction.
  setNum(host::childAt(project(), pg, 0), 2);  // direction
  tSt st = streamOf(pg);
  A_Time t = nowTime();
  AEGP_CompH c = compH();

  std::vector<tVio> vios;
  ASSERT_EQ(fGetVios(suites(), pluginId(), st, t, vios), A_Err_NONE);
  // Removing the second vertex (10, 0) leaves (10, 10) at index 1, which the checks below expect.
  vios.erase(vios.begin() + 1);
  vios.at(0).tanOut = tPt{3, 4};
  ASSERT_EQ(fSetPathVal(suites(), pluginId(), st, c, t, vios, nullptr, nullptr, nullptr), A_Err_NONE);
  host::PathShape got = pathAt(pg);
  ASSERT_EQ(got.vertices.size(), 3u);
  // The path was made open and no open flag is passed, so it stays open. The name "Keep" and
  // direction 2 stay as well.
  EXPECT_TRUE(got.open);
  EXPECT_DOUBLE_EQ(got.vertices.at(0).outX, 3);
  EXPECT_DOUBLE_EQ(got.vertices.at(1).x, 10);
  EXPECT_DOUBLE_EQ(got.vertices.at(1).y, 10);
  EXPECT_EQ(host::findProp(project(), pg)->name, u"Keep");
  EXPECT_DOUBLE_EQ(host::findProp(project(), host::childAt(project(), pg, 0))->value.num[0], 2);

  // Open flag, direction and name when given; an empty list empties the path.
  const bool closed = false;
  const int dir = 3;
  const std::u16string name = u"Renamed";
  // All three optional pointers are given: the flag pointed to is false and the path ends not
  // open, direction 3 and the new name are applied, and the empty list removes every vertex.
  ASSERT_EQ(fSetPathVal(suites(), pluginId(), st, c, t, {}, &closed, &dir, &name), A_Err_NONE);
  got = pathAt(pg);
  EXPECT_TRUE(got.vertices.empty());
  EXPECT_FALSE(got.open);
  EXPECT_EQ(host::findProp(project(), pg)->name, u"Renamed");
  EXPECT_DOUBLE_EQ(host::findProp(project(), host::childAt(project(), pg, 0))->value.num[0], 3);
}

// A point that is not a finite number is neither read into the geometry nor
// written: the reader and the writer refuse the path whole, and nothing of
// it is changed.
TEST_F(PathsHostTest, PointsThatAreNotFiniteAreRefusedReadOrWritten) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  for (double b : bad) {
    // The fixture's set-up runs again for each bad value, so the NaN round does not carry into the
    // infinity round.
    SetUp();
    const host::Id good = addPath(contents, shapeOf({{0, 0}, {10, 0}, {10, 10}}));
    // The bad value sits in the first vertex's in-tangent y, not in its point. A non-finite
    // tangent alone must make the read refuse the path.
    const host::Id poisoned = addPath(contents, shapeOf({{0, 0, 0, b, 0, 0}, {10, 0}, {10, 10}}));
    const std::string before = dump();
    tSt st = streamOf(poisoned);
    A_Time t = nowTime();
    std::vector<tVio> vios;
    // Refusal is a thrown tRefused, not an error code. A caller that only checks the returned
    // A_Err would not see it.
    EXPECT_THROW(static_cast<void>(fGetVios(suites(), pluginId(), st, t, vios)), tRefused);
    tSt target = streamOf(good);
    // Only the second vertex's x is bad. The writer must refuse before touching the good path,
    // which the dump comparison below confirms.
    std::vector<tVio> written = {tVio{{0, 0}, {}, {}, 0}, tVio{{b, 3}, {}, {}, 1}, tVio{{4, 4}, {}, {}, 2}};
    EXPECT_THROW(static_cast<void>(fSetPathVal(suites(), pluginId(), target, compH(), t, written, nullptr, nullptr,
                                               nullptr)),
                 tRefused);
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

TEST_F(PathsHostTest, KeyedPathGetsAKeyAtTheCurrentTime) {
  const host::Id pg = addPath(contents, shapeOf({{0, 0}, {10, 0}, {10, 10}}));
  const host::Id ps = pathStream(pg);
  // The only key sits at frame 0 while the comp's current time is 15/30. Writing at that time must
  // add a second key rather than change the first.
  ASSERT_EQ(host::insertKey(project(), ps, host::Time{0, 30}), 0);
  host::findItem(project(), comp)->comp.currentTime = host::Time{15, 30};
  tSt st = streamOf(pg);
  A_Time t = nowTime();
  std::vector<tVio> vios;
  ASSERT_EQ(fGetVios(suites(), pluginId(), st, t, vios), A_Err_NONE);
  vios.pop_back();
  ASSERT_EQ(fSetPathVal(suites(), pluginId(), st, compH(), t, vios, nullptr, nullptr, nullptr), A_Err_NONE);
  ASSERT_EQ(host::keyCount(project(), ps), 2);
  EXPECT_EQ(host::keyAt(project(), ps, 0)->value.path.vertices.size(), 3u);
  EXPECT_TRUE(host::keyAt(project(), ps, 1)->time == (host::Time{15, 30}));
  EXPECT_EQ(host::keyAt(project(), ps, 1)->value.path.vertices.size(), 2u);

  std::vector<PF_PathVertex> first;
  // Key 0 still holds the three vertices it had, read through the key index rather than the time.
  ASSERT_EQ(fGetKeyMvs(suites(), pluginId(), st, 0, first), A_Err_NONE);
  EXPECT_EQ(first.size(), 3u);
}

TEST_F(PathsHostTest, NewPathGroupsGoLastOrWhereAsked) {
  addPath(contents, shapeOf({{0, 0}, {1, 0}, {1, 1}}), u"First");
  tSt ctt = streamOf(contents);
  A_Time t = nowTime();
  const std::vector<tVio> tri{tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{5, 0}, {}, {}, 1}, tVio{tPt{5, 5}, {}, {}, 2}};
  // The open flag, name and insertion index: -1 appends after "First", and 0 puts the new group
  // before it. That gives the order Front, First, Last.
  ASSERT_EQ(fApplyNewPathToCtt(suites(), pluginId(), ctt, compH(), t, tri, true, u"Last", -1), A_Err_NONE);
  ASSERT_EQ(fApplyNewPathToCtt(suites(), pluginId(), ctt, compH(), t, tri, false, u"Front", 0), A_Err_NONE);
  const auto& kids = host::findProp(project(), contents)->children;
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(host::findProp(project(), kids.at(0))->name, u"Front");
  EXPECT_EQ(host::findProp(project(), kids.at(1))->name, u"First");
  EXPECT_EQ(host::findProp(project(), kids.at(2))->name, u"Last");
  EXPECT_TRUE(pathAt(kids.at(2)).open);
  EXPECT_FALSE(pathAt(kids.at(0)).open);
  EXPECT_EQ(pathAt(kids.at(0)).vertices.size(), 3u);

  // The ring form: always open, always first.
  std::vector<tVioEx> ex(2);
  ex.at(1).pt = tPt{9, 9};
  // This tVioEx form takes no open flag or index. The new group lands at index 0 and is open, as
  // the checks below read.
  ASSERT_EQ(fApplyNewPathToCtt(suites(), pluginId(), ctt, compH(), t, ex, u"Bone"), A_Err_NONE);
  const host::Id bone = host::findProp(project(), contents)->children.at(0);
  EXPECT_EQ(host::findProp(project(), bone)->name, u"Bone");
  EXPECT_TRUE(pathAt(bone).open);
  EXPECT_DOUBLE_EQ(pathAt(bone).vertices.at(1).x, 9);
}

// The two old path groups sit at indices 2 and 3 and are replaced by three new ones at 2 to 4, so
// "After" moves to index 5 and there are 6 children.
TEST_F(PathsHostTest, ReplacingPathGroupsKeepsTheirPlaceAndSelectsTheNewOnes) {
  addGroup(contents, u"G0");
  addGroup(contents, u"G1");
  const host::Id a = addPath(contents, shapeOf({{0, 0}, {1, 0}, {1, 1}}), u"Glyph");
  const host::Id b = addPath(contents, shapeOf({{0, 0}, {2, 0}, {2, 2}}), u"Other");
  addGroup(contents, u"After");
  tSt sa = streamOf(a);
  tSt sb = streamOf(b);
  std::vector<tSt*> olds{&sa, &sb};
  std::vector<std::vector<tVio>> news;
  for (int k = 1; k <= 3; ++k) {
    news.push_back({tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{double(k), 0}, {}, {}, 1}, tVio{tPt{0, double(k)}, {}, {}, 2}});
  }
  A_Time t = nowTime();
  ASSERT_EQ(fMakeDeleteMoveSelectPathProps(suites(), pluginId(), olds, news, compH(), t), A_Err_NONE);
  const auto kids = host::findProp(project(), contents)->children;
  ASSERT_EQ(kids.size(), 6u);
  EXPECT_EQ(host::findProp(project(), kids.at(5))->name, u"After");
  const auto& sel = host::findItem(project(), comp)->comp.selection;
  ASSERT_EQ(sel.size(), 3u);
  // Every new group takes the first old group's name "Glyph" and is closed. The three are selected
  // in the order of the new lists, which have 1, 2 and 3 as their second vertex's x.
  for (int j = 0; j < 3; ++j) {
    const host::Id k = kids.at(2 + j);
    EXPECT_EQ(host::findProp(project(), k)->name, u"Glyph");
    EXPECT_FALSE(pathAt(k).open);
    EXPECT_DOUBLE_EQ(pathAt(k).vertices.at(1).x, j + 1.0);
    EXPECT_EQ(sel.at(j).property, k);
  }
}

TEST_F(PathsHostTest, MainOutlineDecidesTheOrientation) {
  // The "o" glyph gives an outer outline and a hole wound the opposite way. Asked about either
  // path, the answer must follow the outer outline.
  const host::Id glyphs = addGlyphLayer(u"o");
  std::vector<tSt> paths;
  ASSERT_EQ(fGetPathProps(suites(), pluginId(), layerH(glyphs), paths), A_Err_NONE);
  ASSERT_EQ(paths.size(), 2u);  // outer outline and hole
  A_Time t = nowTime();
  // Fills run clockwise on screen, holes the other way: whichever is asked
  // about, the outer outline decides.
  for (tSt& st : paths) {
    bool isCcw = true;
    EXPECT_EQ(fGetIsCcwMain(suites(), pluginId(), &st, t, isCcw), A_Err_NONE);
    EXPECT_FALSE(isCcw);
  }

  // Equal areas: the first in index order decides.
  const host::Id cw = addPath(contents, shapeOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  addPath(contents, shapeOf({{20, 0}, {20, 10}, {30, 10}, {30, 0}}));
  tSt st = streamOf(cw);
  bool isCcw = true;
  EXPECT_EQ(fGetIsCcwMain(suites(), pluginId(), &st, t, isCcw), A_Err_NONE);
  EXPECT_FALSE(isCcw);
}

TEST_F(PathsHostTest, ExtendedVerticesStartFresh) {
  const host::Id pg = addPath(contents, shapeOf({{0, 0, 1, 2, 3, 4}, {10, 0}}));
  tSt st = streamOf(pg);
  A_Time t = nowTime();
  std::vector<tVioEx> ex;
  // The extended read copies each vertex's tangents into orgTanIn and orgTanOut (here (1, 2) and
  // (3, 4)). ringIdx starts at -1 and canRung at 1.
  ASSERT_EQ(fGetVioExs(suites(), pluginId(), st, t, ex), A_Err_NONE);
  ASSERT_EQ(ex.size(), 2u);
  EXPECT_EQ(ex.at(1).idx, 1);
  EXPECT_DOUBLE_EQ(ex.at(0).orgTanIn.y, 2);
  EXPECT_DOUBLE_EQ(ex.at(0).orgTanOut.x, 3);
  EXPECT_EQ(ex.at(0).ringIdx, -1);
  EXPECT_EQ(ex.at(0).canRung, 1);
}

TEST_F(PathsHostTest, ReadFailureStillAppendsOneListPerOwner) {
  addPath(contents, shapeOf({{0, 0}, {1, 0}, {1, 1}}));
  addPath(contents, shapeOf({{0, 0}, {2, 0}, {2, 2}}));
  std::vector<tSt> paths = pathProps();
  ASSERT_EQ(paths.size(), 2u);
  A_Time t = nowTime();
  // Only the first value read fails, with code 9. fGetVioss returns that code, yet it still
  // appends one list per path, both left empty, so the result stays indexed like paths.
  host::failCall("AEGP_GetNewStreamValue", 1, 9);
  std::vector<std::vector<tVio>> vioss;
  EXPECT_EQ(fGetVioss(suites(), pluginId(), paths, t, vioss), 9);
  ASSERT_EQ(vioss.size(), 2u);
  EXPECT_TRUE(vioss.at(0).empty());
  EXPECT_TRUE(vioss.at(1).empty());
}

}  // namespace
