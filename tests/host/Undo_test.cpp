// The stand-in's undo history: groups, nesting, entries of their own for
// changes outside groups, and Undo restoring the whole project.
#include <gtest/gtest.h>

#include "AEGP_SuiteHandler.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "support/HostTest.h"
#include "suites/Command.h"
#include "suites/Project.h"
#include "suites/Utility.h"

namespace {

// Fixture that drives the undo history through the SDK suites; each test starts from the project
// HostTest sets up, whose bit depth is 8 as the first test shows.
class HostUndo : public HostTest {
 protected:

  A_Err setDepth(AEGP_ProjBitDepth depth) {
    AEGP_ProjectH proj = nullptr;
    A_Err err = project()->AEGP_GetProjectByIndex(0, &proj);
    // The lookup's error is returned before the setter runs, so a failed lookup never passes a
    // null project on to AEGP_SetProjectBitDepth.
    return err ? err : project()->AEGP_SetProjectBitDepth(proj, depth);
  }
  const AEGP_ProjSuite9* project() { return suites().Get<AEGP_ProjSuite9>(); }
  const AEGP_UtilitySuite13* util() { return suites().Get<AEGP_UtilitySuite13>(); }
  A_Err undo() { return suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_UNDO); }
  // Reads the history straight from the host, oldest entry first: after an ungrouped change and
  // then a group, the list is {"AEGP_SetProjectBitDepth", "outer"}.
  std::vector<std::string> names() { return host::theHost().undo.names(); }
};

// A change with no group open becomes an entry named after the suite call; Undo restores depth 8
// and empties the history, and a second Undo fails.
TEST_F(HostUndo, ChangeOutsideGroupIsItsOwnEntry) {
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_16), A_Err_NONE);
  EXPECT_EQ(names(), std::vector<std::string>{"AEGP_SetProjectBitDepth"});
  EXPECT_EQ(host::theHost().project.bitDepth, 16);
  ASSERT_EQ(undo(), A_Err_NONE);
  EXPECT_EQ(host::theHost().project.bitDepth, 8);
  EXPECT_TRUE(names().empty());
  EXPECT_NE(undo(), A_Err_NONE) << "nothing left to undo";
}

// The depth is already 8, yet the group still leaves an entry: a set call counts as a change
// whatever value it writes.
TEST_F(HostUndo, SettingTheSameBitDepthIsAChange) {
  ASSERT_EQ(util()->AEGP_StartUndoGroup("same"), A_Err_NONE);
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_8), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_EQ(names(), std::vector<std::string>{"same"});
}

TEST_F(HostUndo, GroupWithoutChangesLeavesNoEntry) {
  ASSERT_EQ(util()->AEGP_StartUndoGroup("empty"), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_TRUE(names().empty());
  EXPECT_NE(util()->AEGP_EndUndoGroup(), A_Err_NONE) << "no group open";
}

// While "outer" is open, its own change is not listed yet; only the closed "inner" is, so the
// first Undo goes back from 32 to 16 and nothing further. Closing "outer" then lists it, and a
// second Undo returns the project to the dump taken at the start.
TEST_F(HostUndo, UndoInsideOpenGroupTakesBackTheInnerEntryOnly) {
  const std::string start = host::dumpProject(host::theHost().project);
  ASSERT_EQ(util()->AEGP_StartUndoGroup("outer"), A_Err_NONE);
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_16), A_Err_NONE);
  const std::string afterOuterChange = host::dumpProject(host::theHost().project);
  ASSERT_EQ(util()->AEGP_StartUndoGroup("inner"), A_Err_NONE);
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_32), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_EQ(names(), std::vector<std::string>{"inner"});

  ASSERT_EQ(undo(), A_Err_NONE);
  EXPECT_EQ(host::dumpProject(host::theHost().project), afterOuterChange);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_EQ(names(), std::vector<std::string>{"outer"});
  ASSERT_EQ(undo(), A_Err_NONE);
  EXPECT_EQ(host::dumpProject(host::theHost().project), start);
}

// The first change, 8 to 16, is its own entry; the nested change to 32 folds into "outer" when
// that group closes, so one Undo lands on 16, not 8.
TEST_F(HostUndo, ClosedOuterGroupFoldsItsInnerEntries) {
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_16), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_StartUndoGroup("outer"), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_StartUndoGroup("inner"), A_Err_NONE);
  ASSERT_EQ(setDepth(AEGP_ProjBitDepth_32), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  ASSERT_EQ(util()->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_EQ(names(), (std::vector<std::string>{"AEGP_SetProjectBitDepth", "outer"}));
  ASSERT_EQ(undo(), A_Err_NONE);
  EXPECT_EQ(host::theHost().project.bitDepth, 16);
}

}  // namespace
