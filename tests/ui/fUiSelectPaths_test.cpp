// Select paths: every path group of the active shape layer, in tree order,
// becomes the composition's whole selection.
#include <gtest/gtest.h>

#include "path/PathCmdFixture.h"

namespace {

struct UiSelectPathsTest : pathcmd::PathCmdFixture {
  host::Id layer = host::kNoId;
  std::vector<host::Id> paths;  // two in G, one in G's group "Inner", one in a second group H

  void scene() {
    const host::PathShape sq = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    paths = addShapes(layer, {sq, sq});
    const host::Id g = host::childAt(project(), contentsOf(layer), 0);
    paths.push_back(addPath(groupContents(addGroup(groupContents(g), u"Inner")), sq));
    paths.push_back(addPath(groupContents(addGroup(contentsOf(layer), u"H")), sq));
  }

  std::vector<host::Id> selectedProps() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      EXPECT_EQ(e.layer, host::kNoId);
      out.push_back(e.property);
    }
    return out;
  }
};

TEST_F(UiSelectPathsTest, SelectsEveryPathOfTheActiveLayer) {
  scene();
  select({layer});
  run("Gl_SelectPaths");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(selectedProps(), paths);
  // Selecting is no change of the project: no undo entry.
  EXPECT_TRUE(history().empty());
}

TEST_F(UiSelectPathsTest, AnyPropertyOfTheLayerMakesItActive) {
  scene();
  selectProps({paths.at(3)});
  run("Gl_SelectPaths");
  EXPECT_EQ(selectedProps(), paths);
}

TEST_F(UiSelectPathsTest, NothingToDoChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> select;
  };
  const std::vector<Case> cases = {
      {"nothing selected", [&] { select({}); }},
      {"two layers selected", [&] {
         host::Id other = host::kNoId;
         addShapes(other, {poly({{0, 0}, {5, 0}, {5, 5}})}, u"Other");
         select({layer, other});
       }},
      {"a text layer", [&] { select({host::addTextLayer(project(), comp, host::TextDocument{}, u"T")}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene();
    c.select();
    expectNothingDone("Gl_SelectPaths", false);
  }
}

TEST_F(UiSelectPathsTest, FailureAtEveryCallLeavesNoTrace) {
  expectNoTraceAtEveryCall(
      [&] {
        scene();
        select({layer});
      },
      "Gl_SelectPaths");
}

}  // namespace
