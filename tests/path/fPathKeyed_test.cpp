// Keyed paths and the path tools: a tool that would change a keyed path at
// the current time only (tearing the shape between its keys, or dropping
// them with the path group it replaces) leaves it as it was and names it.
#include <gtest/gtest.h>

#include <functional>

#include "PathCmdFixture.h"

namespace {

// A 20 x 20 square with a vertex at every corner and mid-edge, clockwise on screen from (0, 0).
const std::vector<std::pair<double, double>> kOctagon = {{0, 0},   {10, 0},  {20, 0}, {20, 10},
                                                         {20, 20}, {10, 20}, {0, 20}, {0, 10}};
// Notches at (0, 0) and (20, 0): the corners of a reap between them lie inside.
const std::vector<std::pair<double, double>> kNotched = {{0, 0},    {-10, -10}, {-10, -30}, {30, -30}, {30, -10},
                                                         {20, 0},   {30, 10},   {30, 30},   {-10, 30}, {-10, 10}};

struct PathKeyedTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;

  // Keys the path: its shape at 0 s, the same moved 5 to the right at 1 s.
  static void key(host::Id path) {
    const host::Id stream = pathStream(path);
    host::PathShape moved = pathAt(path);
    ASSERT_GE(host::insertKey(project(), stream, host::Time{0, 30}), 0);
    const int k = host::insertKey(project(), stream, host::Time{30, 30});
    ASSERT_GE(k, 0);
    for (host::Vertex& v : moved.vertices) v.x += 5;
    host::Value value;
    value.path = moved;
    ASSERT_TRUE(host::setKeyValue(project(), stream, k, value));
  }

  // One keyed outline named "Outline" in a layer "Shape", its vertices chosen.
  host::Id keyedOutline(const std::vector<std::pair<double, double>>& pts, const std::set<int>& chosen) {
    const host::Id path = addShapes(layer, {poly(pts)}).at(0);
    host::renameProperty(project(), path, u"Outline");
    key(path);
    if (chosen.empty()) {
      select({layer});
    } else {
      selectVertices({{path, chosen}});
    }
    return path;
  }
};

TEST_F(PathKeyedTest, ToolsLeaveAKeyedPathAsItWasAndNameIt) {
  const std::string why = ", left as they were (a keyed path would change at the current time only): ";
  struct Case {
    const char* command;
    std::function<host::Id(PathKeyedTest&)> scene;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Pa_Cut", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 5}); }, "Not cut" + why + "Shape / Outline"},
      {"Pa_T", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {5}); }, "Not sliced" + why + "Shape / Outline"},
      {"Pa_Reap", [](PathKeyedTest& t) { return t.keyedOutline(kNotched, {0, 5}); },
       "Not reaped" + why + "Shape / Outline"},
      {"Pa_Connect", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 2, 5, 6}); },
       "Not connected" + why + "Shape / Outline"},
      {"Pa_Merge", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 2}); },
       "Not merged" + why + "Shape / Outline"},
      {"Pa_Merge",
       [](PathKeyedTest& t) {
         setOption("Pa_MergebyDistance", "true");
         setOption("Pa_EtMergebyDistance", "5");
         return t.keyedOutline({{0, 0}, {1, 0}, {20, 0}, {20, 20}, {0, 20}}, {});
       },
       "Not merged" + why + "Shape / Outline"},
      // The automatic cut of a glyph layer: H would be cut into three strokes.
      {"Pa_Cut",
       [](PathKeyedTest& t) {
         t.layer = t.addGlyph(u"H");
         const host::Id path = pathGroups(t.glyphContents(t.layer)).at(0);
         host::renameProperty(project(), path, u"Outline");
         key(path);
         t.select({t.layer});
         return path;
       },
       "Not cut" + why + "H / Outline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    nextCase();
    const host::Id path = c.scene(*this);
    const std::string before = dumpWithPathsSelected();
    const std::string plain = dump();
    const std::vector<std::string> names = history();
    run(c.command);
    EXPECT_EQ(dialogs(), std::vector<std::string>{c.message});
    const std::string now = dump();
    EXPECT_TRUE(now == plain || sameDump(now, before));
    EXPECT_EQ(host::keyCount(project(), pathStream(path)), 2);
    std::vector<std::string> after = history();
    if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
    EXPECT_EQ(after, names);
  }
}

// Merge by distance names the keyed path and still merges the others.
TEST_F(PathKeyedTest, MergeByDistanceMergesThePathsBesideAKeyedOne) {
  const host::PathShape near = poly({{0, 0}, {1, 0}, {20, 0}, {20, 20}, {0, 20}});
  const std::vector<host::Id> ps = addShapes(layer, {near, near});
  host::renameProperty(project(), ps.at(0), u"Keyed");
  key(ps.at(0));
  select({layer});
  setOption("Pa_MergebyDistance", "true");
  setOption("Pa_EtMergebyDistance", "5");
  run("Pa_Merge");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not merged, left as they were (a keyed path would change at the "
                                                "current time only): Shape / Keyed"});
  EXPECT_EQ(host::keyCount(project(), pathStream(ps.at(0))), 2);
  EXPECT_EQ(host::keyAt(project(), pathStream(ps.at(0)), 0)->value.path.vertices.size(), 5u);
  EXPECT_EQ(host::keyAt(project(), pathStream(ps.at(0)), 1)->value.path.vertices.size(), 5u);
  EXPECT_EQ(vertices(ps.at(1)).size(), 4u);
  EXPECT_EQ(history().back(), "SV_Path_Merge");
}

}  // namespace
