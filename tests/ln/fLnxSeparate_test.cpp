// Separate overlapping points on an outline that runs out and back along one
// segment (a slit of no width, as where a glyph outline touches itself): the
// two edges are pushed apart, a hidden copy keeps the outline as it was
// before the first separation, and the make command takes that copy back.
#include <gtest/gtest.h>

#include <cmath>

#include "ln/fLnxSeparate.h"
#include "path/PathCmdFixture.h"

namespace {

// A square ring opened by a slit from the top edge down to the hole: the
// edges 5->6 and 11->0 run along x = 50 from y = 0 to 30, both ways.
host::PathShape fKeyhole() {
  return pathcmd::PathCmdFixture::poly({{50, 0},
                                        {0, 0},
                                        {0, 100},
                                        {100, 100},
                                        {100, 0},
                                        {50, 0},
                                        {50, 30},
                                        {70, 30},
                                        {70, 70},
                                        {30, 70},
                                        {30, 30},
                                        {50, 30}});
}

struct LnxSeparateTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  host::Id path = host::kNoId;
  host::Id contents = host::kNoId;

  void scene() {
    path = addShapes(layer, {fKeyhole()}).at(0);
    contents = prop(path).parent;
  }
  void selectOn(host::Id p, const std::set<int>& vertices) { selectVertices({{p, vertices}}); }
  static double x(host::Id pathGroup, int i) { return vertices(pathGroup).at(static_cast<std::size_t>(i)).x; }
};

TEST_F(LnxSeparateTest, PushesTheSlitApartAndKeepsABackup) {
  scene();
  selectOn(path, {6});
  const std::string before = dumpWithPathsSelected();
  run("An_SeparateOverlappingPoints");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  // Each edge moves a third of its length (30 x 0.3333) into its own side.
  for (int i : {5, 6}) EXPECT_NEAR(x(path, i), 59.999, 1e-9) << i;
  for (int i : {11, 0}) EXPECT_NEAR(x(path, i), 40.001, 1e-9) << i;
  for (int i : {1, 2, 3, 4, 7, 8, 9, 10}) EXPECT_EQ(vertices(path).at(i), fKeyhole().vertices.at(i)) << i;
  EXPECT_EQ(prop(path).name, u"SV_Original");
  // The backup: hidden, the outline as it was, between the outline and its pins.
  const std::vector<std::u16string> order = names(contents);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.at(0), u"SV_Original");
  EXPECT_EQ(order.at(1), u"SV_Information");
  EXPECT_EQ(order.at(2), u"SV_Pins");
  const host::Id backup = child(contents, u"SV_Information");
  EXPECT_FALSE(eyeball(backup));
  EXPECT_EQ(pathAt(backup), fKeyhole());
  EXPECT_EQ(history(), (std::vector<std::string>{"GetSelectedIndexes", "SV_Animation_Separate"}));
  ASSERT_TRUE(host::theHost().undo.undo(project()));
  EXPECT_TRUE(sameDump(dump(), before));
}

// A second run pushes further; the backup stays as the first run made it.
TEST_F(LnxSeparateTest, ASecondRunKeepsTheFirstBackup) {
  scene();
  selectOn(path, {0});
  run("An_SeparateOverlappingPoints");
  selectOn(path, {0});
  run("An_SeparateOverlappingPoints");
  ASSERT_TRUE(dialogs().empty());
  int backups = 0;
  for (host::Id c : children(contents)) backups += prop(c).name == u"SV_Information";
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(pathAt(child(contents, u"SV_Information")), fKeyhole());
  // The pushed edges no longer overlap: the second run finds no pair and moves nothing.
  EXPECT_NEAR(x(path, 5), 59.999, 1e-9);
}

// The make command takes the backup back into SV_Original and deletes it.
TEST_F(LnxSeparateTest, MakeUsesTheBackup) {
  scene();
  selectOn(path, {6});
  run("An_SeparateOverlappingPoints");
  select({layer});
  run("An_Make");
  EXPECT_EQ(child(contents, u"SV_Information"), host::kNoId);
  const host::Id outline = child(contents, u"SV_Original");
  ASSERT_NE(outline, host::kNoId);
  EXPECT_EQ(pathAt(outline), fKeyhole());
}

// Vertices away from any overlap (or on edges pushed apart already): nothing
// to separate, so nothing is prepared or written and no entry is left.
TEST_F(LnxSeparateTest, NoOverlapSelected) {
  scene();
  selectOn(path, {2, 8});
  const std::string before = dump();
  run("An_SeparateOverlappingPoints");
  ASSERT_TRUE(dialogs().empty());
  EXPECT_EQ(pathAt(path), fKeyhole());
  EXPECT_EQ(child(contents, u"SV_Information"), host::kNoId);
  EXPECT_EQ(child(contents, u"SV_Pins"), host::kNoId);
  EXPECT_EQ(history().back(), "GetSelectedIndexes");
}

TEST_F(LnxSeparateTest, NothingToDoChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> select;
  };
  const std::vector<Case> cases = {
      {"nothing selected", [&] { select({}); }},
      {"a layer, no vertices", [&] { select({layer}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene();
    c.select();
    expectNothingDone("An_SeparateOverlappingPoints", true);
  }
}

// The write-on's own paths are no outline: refused with a message.
TEST_F(LnxSeparateTest, GeneratedPathsAreRefused) {
  scene();
  selectOn(path, {6});
  run("An_SeparateOverlappingPoints");
  const host::Id backup = child(contents, u"SV_Information");
  selectOn(backup, {6});
  const std::string before = dumpWithPathsSelected();
  run("An_SeparateOverlappingPoints");
  EXPECT_TRUE(sameDump(dump(), before));
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_NE(dialogs().at(0).find("SV_Information"), std::string::npos);
}

TEST_F(LnxSeparateTest, FailureAtEveryCallLeavesNoTrace) {
  expectNoTraceAtEveryCall(
      [&] {
        scene();
        selectOn(path, {6});
      },
      "An_SeparateOverlappingPoints");
}

// Pairs: the edges must meet end to end within the tolerance, strictly.
TEST(LnxSeparatePairs, OverlapsAndMarks) {
  auto vios = [](const host::PathShape& shape) {
    std::vector<tVio> out;
    for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
      tVio v;
      v.pt = tPt{shape.vertices[i].x, shape.vertices[i].y};
      v.idx = static_cast<int32_t>(i);
      out.push_back(v);
    }
    return out;
  };
  const std::vector<tVio> keyhole = vios(fKeyhole());
  const std::vector<tOvlp> pairs = fGetOvlps(fGetNebrs(keyhole));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].a.first.idx, 5);
  EXPECT_EQ(pairs[0].b.first.idx, 11);
  struct Case {
    double dx;  // vertex 11 moved along x
    std::size_t pairs;
  };
  for (const Case& c : {Case{0.00009, 1}, Case{0.0001, 0}, Case{-0.0001, 0}}) {
    std::vector<tVio> moved = keyhole;
    moved[11].pt.x += c.dx;
    EXPECT_EQ(fGetOvlps(fGetNebrs(moved)).size(), c.pairs) << c.dx;
  }
  // Each selected vertex marks one pair at most; the same pair is marked once.
  EXPECT_EQ(fMarkOvlps(pairs, {5, 6}).size(), 1u);
  EXPECT_EQ(fMarkOvlps(pairs, {2}).size(), 0u);
  // A vertex on two pairs moves twice; on a clockwise outline the push turns the other way.
  std::vector<tVio> pushed = keyhole;
  fPushOvlps(fMarkOvlps(pairs, {0}), false, pushed);
  EXPECT_NEAR(pushed[5].pt.x, 40.001, 1e-9);
  EXPECT_NEAR(pushed[0].pt.x, 59.999, 1e-9);
}

}  // namespace
