// Animated paths and the path tools: a tool that would change a path with
// keys or an expression at the current time only (tearing the shape between
// its keys, or dropping them or the expression with the path group it
// replaces) leaves it as it was and names it.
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

const std::string kWhy = ", left as it was (a path with keys or an expression would change at the current time only): ";
const std::string kWhyMany =
    ", left as they were (a path with keys or an expression would change at the current time only): ";

// Two 10 x 10 squares sharing the edge x = 10.
const std::vector<std::pair<double, double>> kLeftSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<std::pair<double, double>> kRightSquare = {{10, 0}, {20, 0}, {20, 10}, {10, 10}};

// What moves the path: two keys, or an expression alone.
enum class Motion { keys, expression };

const std::u16string kExpression = u"value";

struct PathKeyedTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  Motion motion = Motion::keys;

  // Animates the path: its shape at 0 s, the same moved 5 to the right at
  // 1 s; or an expression on it.
  void key(host::Id path) const {
    const host::Id stream = pathStream(path);
    if (motion == Motion::expression) {
      ASSERT_TRUE(host::setExpression(project(), stream, kExpression));
      return;
    }
    host::PathShape moved = pathAt(path);
    ASSERT_GE(host::insertKey(project(), stream, host::Time{0, 30}), 0);
    const int k = host::insertKey(project(), stream, host::Time{30, 30});
    ASSERT_GE(k, 0);
    for (host::Vertex& v : moved.vertices) v.x += 5;
    host::Value value;
    value.path = moved;
    ASSERT_TRUE(host::setKeyValue(project(), stream, k, value));
  }

  // The path moves as it did: its two keys, or its expression switched on.
  ::testing::AssertionResult stillMoves(host::Id path) const {
    if (!host::findProp(project(), path)) return ::testing::AssertionFailure() << "the path group is gone";
    const host::Id stream = pathStream(path);
    if (motion == Motion::keys) {
      if (host::keyCount(project(), stream) == 2) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << host::keyCount(project(), stream) << " keys";
    }
    if (prop(stream).expression == kExpression && prop(stream).expressionEnabled) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the expression is gone";
  }

  // One animated outline named "Outline" in a layer "Shape", its vertices chosen.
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

  // The animated square "Outer" holding the still square "Hole" (running
  // the other way), the hole's top-left vertex chosen: a ray up from it
  // meets the outer outline.
  host::Id keyedAroundHole() {
    const std::vector<host::Id> ps =
        addShapes(layer, {poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), poly({{40, 40}, {40, 60}, {60, 60}, {60, 40}})});
    host::renameProperty(project(), ps.at(0), u"Outer");
    host::renameProperty(project(), ps.at(1), u"Hole");
    key(ps.at(0));
    selectVertices({{ps.at(1), {0}}});
    return ps.at(0);
  }

  // The animated square "Outline" sharing an edge with the still square
  // "Beside"; the layer chosen, or the vertices of the first.
  host::Id keyedBeside(const std::set<int>& chosen) {
    const std::vector<host::Id> ps = addShapes(layer, {poly(kLeftSquare), poly(kRightSquare)});
    host::renameProperty(project(), ps.at(0), u"Outline");
    host::renameProperty(project(), ps.at(1), u"Beside");
    key(ps.at(0));
    if (chosen.empty()) {
      select({layer});
    } else {
      selectVertices({{ps.at(0), chosen}});
    }
    return ps.at(0);
  }
};

TEST_F(PathKeyedTest, ToolsLeaveAnAnimatedPathAsItWasAndNameIt) {
  struct Case {
    const char* command;
    std::function<host::Id(PathKeyedTest&)> scene;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Pa_Cut", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 5}); },
       "Not cut" + kWhy + "Shape / Outline"},
      {"Pa_T", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {5}); }, "Not sliced" + kWhy + "Shape / Outline"},
      // The ray from a still hole meets the animated outline around it.
      {"Pa_T", [](PathKeyedTest& t) { return t.keyedAroundHole(); }, "Not sliced" + kWhy + "Shape / Outer"},
      {"Pa_Reap", [](PathKeyedTest& t) { return t.keyedOutline(kNotched, {0, 5}); },
       "Not reaped" + kWhy + "Shape / Outline"},
      {"Pa_Connect", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 2, 5, 6}); },
       "Not connected" + kWhy + "Shape / Outline"},
      {"Pa_Merge", [](PathKeyedTest& t) { return t.keyedOutline(kOctagon, {1, 2}); },
       "Not merged" + kWhy + "Shape / Outline"},
      {"Pa_Merge",
       [](PathKeyedTest& t) {
         setOption("Pa_MergebyDistance", "true");
         setOption("Pa_EtMergebyDistance", "5");
         return t.keyedOutline({{0, 0}, {1, 0}, {20, 0}, {20, 20}, {0, 20}}, {});
       },
       "Not merged" + kWhy + "Shape / Outline"},
      // The automatic cut of a glyph layer: H would be cut into three strokes.
      {"Pa_Cut",
       [](PathKeyedTest& t) {
         t.layer = t.addGlyph(u"H");
         const host::Id path = pathGroups(t.glyphContents(t.layer)).at(0);
         host::renameProperty(project(), path, u"Outline");
         t.key(path);
         t.select({t.layer});
         return path;
       },
       "Not cut" + kWhy + "H / Outline"},
      // The patch of the animated square and a still one beside it, by layer
      // and by the shared vertices.
      {"Pa_Patch", [](PathKeyedTest& t) { return t.keyedBeside({}); }, "Not patched" + kWhy + "Shape / Outline"},
      {"Pa_Patch", [](PathKeyedTest& t) { return t.keyedBeside({1, 2}); }, "Not patched" + kWhy + "Shape / Outline"},
      // Repair ends on the automatic patch.
      {"Gl_Repair", [](PathKeyedTest& t) { return t.keyedBeside({}); }, "Not patched" + kWhy + "Shape / Outline"},
  };
  for (const Motion m : {Motion::keys, Motion::expression}) {
    motion = m;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message + (m == Motion::keys ? ", keyed" : ", by an expression"));
      nextCase();
      const host::Id path = c.scene(*this);
      const std::string before = dumpWithPathsSelected();
      const std::string plain = dump();
      const std::vector<std::string> names = history();
      run(c.command);
      EXPECT_EQ(dialogs(), std::vector<std::string>{c.message});
      const std::string now = dump();
      EXPECT_TRUE(now == plain || sameDump(now, before));
      EXPECT_TRUE(stillMoves(path));
      std::vector<std::string> after = history();
      if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
      EXPECT_EQ(after, names);
    }
  }
}

// A result that would leave a closed path without area where the path had
// one (points along one straight edge, an edge doubling back) is not
// written: the path stays as it was and is named.
TEST_F(PathKeyedTest, ToolsLeaveAPathThatWouldLoseItsAreaAsItWasAndNameIt) {
  struct Case {
    const char* what;
    const char* command;
    std::vector<std::pair<double, double>> outline;
    std::set<int> chosen;
    const char* done;
  };
  // Extra points on the bottom edge at 0, 25, 50, 75 and 100.
  const std::vector<std::pair<double, double>> dotted = {{0, 0},     {25, 0},    {50, 0}, {75, 0},
                                                         {100, 0},   {100, 100}, {0, 100}};
  // The bottom edge runs to 100, back to 50 and on to 150: the edge 2-3
  // passes through vertex 1, where a ray from it crosses first.
  const std::vector<std::pair<double, double>> doubled = {{0, 0}, {100, 0}, {50, 0}, {150, 0}, {150, 100}, {0, 100}};
  const std::vector<Case> cases = {
      {"a cut along one straight edge", "Pa_Cut", dotted, {0, 3}, "cut"},
      {"a cut between neighbours on a straight edge", "Pa_Cut", dotted, {1, 2}, "cut"},
      {"a slice from where an edge doubles back", "Pa_T", doubled, {1}, "sliced"},
      {"the same slice downwards", "Pa_B", doubled, {1}, "sliced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id path = addShapes(layer, {poly(c.outline)}).at(0);
    host::renameProperty(project(), path, u"Outline");
    selectVertices({{path, c.chosen}});
    const std::string before = dumpWithPathsSelected();
    const std::string plain = dump();
    const std::vector<std::string> names = history();
    run(c.command);
    EXPECT_EQ(dialogs(),
              std::vector<std::string>{std::string("Not ") + c.done +
                                       ", left as it was (a closed path keeps an area: choose vertices that leave "
                                       "some of the fill in every piece): Shape / Outline"});
    const std::string now = dump();
    EXPECT_TRUE(now == plain || sameDump(now, before));
    std::vector<std::string> after = history();
    if (!after.empty() && after.back() == "GetSelectedIndexes") after.pop_back();
    EXPECT_EQ(after, names);
  }
}

// Both squares animated: both are named, both keep what moves them. A
// keyed square that shares no vertex keeps its keys while the others are
// stitched.
TEST_F(PathKeyedTest, PatchNamesEveryAnimatedPathItWouldChangeAndStitchesBesideThem) {
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "by vertices" : "by layer");
    nextCase();
    const host::Id left = keyedBeside(manual ? std::set<int>{1, 2} : std::set<int>{});
    const host::Id right = pathGroups(groupContents(host::childAt(project(), contentsOf(layer), 0))).at(1);
    key(right);
    const std::string before = dumpWithPathsSelected();
    const std::string plain = dump();
    run("Pa_Patch");
    EXPECT_EQ(dialogs(), std::vector<std::string>{"Not patched" + kWhyMany + "Shape / Outline, Shape / Beside"});
    EXPECT_TRUE(dump() == plain || sameDump(dump(), before));
    EXPECT_TRUE(stillMoves(left));
    EXPECT_TRUE(stillMoves(right));
  }

  nextCase();
  const std::vector<host::Id> ps =
      addShapes(layer, {poly(kLeftSquare), poly(kRightSquare), poly({{40, 0}, {50, 0}, {50, 10}, {40, 10}})});
  key(ps.at(2));
  select({layer});
  run("Pa_Patch");
  EXPECT_TRUE(dialogs().empty());
  const std::vector<host::Id> now = pathGroups(groupContents(host::childAt(project(), contentsOf(layer), 0)));
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(vertices(now.at(0)).size(), 6u);
  EXPECT_EQ(now.at(1), ps.at(2));
  EXPECT_TRUE(stillMoves(ps.at(2)));
  EXPECT_EQ(history().back(), "SV_Path_Patch");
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
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not merged" + kWhy + "Shape / Keyed"});
  EXPECT_EQ(host::keyCount(project(), pathStream(ps.at(0))), 2);
  EXPECT_EQ(host::keyAt(project(), pathStream(ps.at(0)), 0)->value.path.vertices.size(), 5u);
  EXPECT_EQ(host::keyAt(project(), pathStream(ps.at(0)), 1)->value.path.vertices.size(), 5u);
  EXPECT_EQ(vertices(ps.at(1)).size(), 4u);
  EXPECT_EQ(history().back(), "SV_Path_Merge");
}

}  // namespace
