// Hide switches off the selected path groups, Reveal switches every path
// group of the active layer on again, the write-on's own paths excepted.
#include <gtest/gtest.h>

#include "PathCmdFixture.h"

namespace {

struct PathHideTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  std::vector<host::Id> paths;  // three in group G, the fourth nested in G's group "Inner"
  host::Id inner = host::kNoId;
  host::Id other = host::kNoId;  // a second layer with a hidden path
  host::Id otherPath = host::kNoId;

  void scene() {
    const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    paths = addShapes(layer, {sq, sq, sq});
    const host::Id g = host::childAt(project(), contentsOf(layer), 0);
    inner = addGroup(groupContents(g), u"Inner");
    paths.push_back(addPath(groupContents(inner), sq));
    std::vector<host::Id> o = addShapes(other, {sq}, u"Other");
    otherPath = o.at(0);
    ASSERT_TRUE(host::setEyeball(project(), otherPath, false));
  }
};

TEST_F(PathHideTest, HidesExactlyTheSelectedPathGroups) {
  scene();
  // A group and a path's shape stream are selected too: they are no path groups.
  selectProps({paths.at(0), paths.at(3), inner, pathStream(paths.at(1))});
  run("Pa_Hide");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_FALSE(eyeball(paths.at(0)));
  EXPECT_TRUE(eyeball(paths.at(1)));
  EXPECT_TRUE(eyeball(paths.at(2)));
  EXPECT_FALSE(eyeball(paths.at(3)));
  EXPECT_TRUE(eyeball(inner));
  EXPECT_EQ(history().back(), "SV_Path_Hide");
}

TEST_F(PathHideTest, RevealSwitchesOnEveryUserPathOfTheActiveLayerOnly) {
  scene();
  // The write-on's hidden backup and a path inside a generated group stay hidden.
  const host::Id g = host::childAt(project(), contentsOf(layer), 0);
  const host::Id backup = addPath(groupContents(g), poly({{0, 0}, {5, 0}, {5, 5}}), u"SV_Information");
  const host::Id svGroup = addGroup(contentsOf(layer), u"SV_BoneGp");
  const host::Id bone = addPath(groupContents(svGroup), poly({{0, 0}, {5, 5}}, true), u"Path 1");
  for (host::Id p : {paths.at(1), paths.at(3), backup, bone}) ASSERT_TRUE(host::setEyeball(project(), p, false));
  select({layer});
  run("Pa_Reveal");
  EXPECT_TRUE(dialogs().empty());
  for (host::Id p : paths) EXPECT_TRUE(eyeball(p));
  EXPECT_FALSE(eyeball(backup));
  EXPECT_FALSE(eyeball(bone));
  EXPECT_FALSE(eyeball(otherPath));
}

TEST_F(PathHideTest, NothingToDoChangesNothing) {
  struct Case {
    const char* name;
    const char* command;
    std::function<void()> select;
    std::string said;  // what to choose, when no path is chosen
  };
  const std::string inShape = "Nothing hidden in \"Shape\": choose the paths to hide.";
  const std::vector<Case> cases = {
      {"hide, only a shape stream selected", "Pa_Hide", [&] { selectProps({pathStream(paths.at(0))}); }, inShape},
      {"hide, a layer selected", "Pa_Hide", [&] { select({layer}); }, inShape},
      {"hide, nothing selected", "Pa_Hide", [&] { select({}); }, "Nothing hidden: choose the paths to hide."},
      {"hide, a hidden path selected", "Pa_Hide", [&] { selectProps({otherPath}); }, ""},
      {"reveal, all visible", "Pa_Reveal", [&] { select({layer}); }, ""},
      {"reveal, no active layer", "Pa_Reveal",
       [&] {
         select({layer, other});
       },
       ""},
      {"reveal, a text layer", "Pa_Reveal",
       [&] { select({host::addTextLayer(project(), comp, host::TextDocument{}, u"T")}); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene();
    c.select();
    expectNothingDone(c.command, false, c.said);
  }
}

TEST_F(PathHideTest, OneUndoStepEachAndNoTraceOnFailure) {
  const auto hideScene = [&] {
    scene();
    selectProps({paths.at(0), paths.at(2)});
  };
  const auto revealScene = [&] {
    scene();
    for (host::Id p : paths) ASSERT_TRUE(host::setEyeball(project(), p, false));
    select({layer});
  };
  expectContract(hideScene, "Pa_Hide", "SV_Path_Hide", false);
  expectContract(revealScene, "Pa_Reveal", "SV_Path_Reveal", false);
}

}  // namespace
