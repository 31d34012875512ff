// The undo-group command runner: a command either keeps its changes in one
// undo group, or leaves the project exactly as it was.
#include <ostream>
#include <stdexcept>
#include <string>

#include "host/model/Edit.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "suites/Layer.h"
#include "suites/Project.h"
#include "support/HostTest.h"

namespace {

// Runs fTryCatch against the host model. It compares project dumps with the snapshot taken after
// setup to tell whether changes were kept or fully taken back.
class FrameRunner : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Something to lose: a composition with a selected layer.
    host::Project& p = h().project;
    comp_ = host::addComposition(p, p.rootFolder, u"Comp", 100, 100, {1, 30}, {30, 30});
    const host::Id layer = host::addShapeLayer(p, comp_, u"A");
    host::setSelection(p, comp_, {host::SelectionEntry{layer, host::kNoId, {}}});
    before_ = dump();
  }

  std::string dump() { return host::dumpProject(h().project); }

  // A changing call, as a suite would make it.
  void change(const char* what) {
    // A failing markChange is thrown as an A_Err, the way a suite failure surfaces. A rollback
    // must undo a new layer, a cleared selection and a changed bit depth for the dump to match the
    // snapshot again.
    if (A_Err err = host::markChange(what)) throw err;
    host::Project& p = h().project;
    host::addShapeLayer(p, comp_, u"new");
    host::setSelection(p, comp_, {});
    p.bitDepth = 32;
  }

  A_Err run(const tAc& action, const char* name = "SV_Test") {
    // The undo group takes the given name, "SV_Test" unless a test passes another.
    return fTryCatch(suites(), host::kPluginId, name, action);
  }

  host::Id comp_ = host::kNoId;
  std::string before_;
};

// Two changes inside one run end in a single undo entry, and no group is left open.
TEST_F(FrameRunner, SuccessKeepsChangesInOneEntry) {
  EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              change("one");
              change("two");
              return A_Err_NONE;
            }),
            A_Err_NONE);
  EXPECT_NE(dump(), before_);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Test"});
  EXPECT_TRUE(h().undo.open.empty());
}

// A returned code does not trigger a rollback: the changes and the entry stay, and AEGP_DoCommand
// is never called.
TEST_F(FrameRunner, ReturnedCodeKeepsChangesWithoutRollback) {
  EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              change("one");
              return A_Err(1);
            }),
            1);
  EXPECT_NE(dump(), before_);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Test"});
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 0);
}

// When the group cannot be opened, the start's code 9 comes back; the action never runs and
// nothing changes.
TEST_F(FrameRunner, FailingOpenRunsNothing) {
  host::failCall("AEGP_StartUndoGroup", 1, 9);
  bool ran = false;
  EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              ran = true;
              return A_Err_NONE;
            }),
            9);
  EXPECT_FALSE(ran);
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 0);
  EXPECT_EQ(dump(), before_);
}

// A close that fails once is tried again; one that fails twice is what the
// runner reports, also over the action's own code.
TEST_F(FrameRunner, FailingCloseIsTriedAgainThenReturned) {
  struct Case {
    const char* what;
    int failures;
    A_Err actionResult;
    A_Err returned;
    bool leftOpen;
  };
  const Case cases[] = {
      {"fails once", 1, 0, 0, false},
      {"fails twice", 2, 0, 11, true},
      {"fails once after a returned code", 1, 1, 1, false},
      {"fails twice after a returned code", 2, 1, 11, true},
  };
  // What the action leaves when nothing fails: the changes a failed close keeps.
  ASSERT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              change("one");
              return A_Err_NONE;
            }),
            A_Err_NONE);
  // Snapshot of one successful change. Every failing-close case must end with the same project,
  // because a failed close never takes the changes back.
  const std::string changed = dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    for (int i = 0; i < c.failures; ++i) host::failCall("AEGP_EndUndoGroup", 1, 11);
    EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
                change("one");
                return c.actionResult;
              }),
              c.returned);
    // Every case makes two close calls: a first attempt that fails, then a single retry.
    EXPECT_EQ(host::countCalls("AEGP_EndUndoGroup"), 2);
    // With two failures the group stays open and 11 is returned, even over an action's code of 1.
    // With one failure the retry closes the group and the action's own code comes back.
    EXPECT_EQ(h().undo.open.size(), c.leftOpen ? 1u : 0u);
    EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 0);
    EXPECT_EQ(dump(), changed);
    // A group the host would not close holds the change; one closed on the retry is the entry.
    EXPECT_EQ(h().undo.names(), c.leftOpen ? std::vector<std::string>{} : std::vector<std::string>{"SV_Test"});
  }
}

// A batch as a command of its own: the result it showed itself is not handed
// on (its changes stay); what the runner met itself still is. A batch whose
// layers all failed keeps nothing, and its group is taken back whole.
TEST_F(FrameRunner, BatchFormHandsOnOnlyTheRunnersOwnFailures) {
  struct Case {
    const char* what;
    int closeFailures;
    bool changes;
    A_Err batchResult;
    bool kept;
    A_Err returned;
    // The take-back is expected only when changes were made and the batch kept nothing. With no
    // changes there is neither a take-back nor an entry.
    bool rolledBack;
  };
  const Case cases[] = {
      {"batch succeeds", 0, true, 0, true, 0, false},
      {"a layer failed, another kept", 0, true, 7, true, 0, false},
      {"every layer failed: no entry", 0, true, 7, false, 0, true},
      {"nothing to do", 0, false, 0, false, 0, false},
      {"the group will not close", 2, true, 0, true, 11, false},
      {"a layer failed and the group will not close", 2, true, 7, true, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    for (int i = 0; i < c.closeFailures; ++i) host::failCall("AEGP_EndUndoGroup", 1, 11);
    // The batch's own result of 7 never reaches the caller; only the close failure's 11 does.
    EXPECT_EQ(fTryCatchBatch(suites(), host::kPluginId, "SV_Test",
                             [&](AEGP_SuiteHandler&, AEGP_PluginID, bool& kept) {
                               if (c.changes) change("one");
                               kept = c.kept;
                               return c.batchResult;
                             }),
              c.returned);
    // The project matches the snapshot exactly when the batch was taken back or changed nothing.
    EXPECT_EQ(dump() == before_, c.rolledBack || !c.changes);
    EXPECT_EQ(host::countCalls("AEGP_DoCommand"), c.rolledBack ? 1 : 0);
    if (c.rolledBack || !c.changes) {
      EXPECT_TRUE(h().undo.names().empty());
    }
  }
}

// Every layer failed and the host refuses the take-back: the runner's own
// failure, thrown for the frame to show.
TEST_F(FrameRunner, BatchThatKeptNothingAndCannotBeTakenBackThrows) {
  // The take-back fails with 13. The runner throws that code instead of returning it, and the
  // group is still closed.
  host::failCall("AEGP_DoCommand", 1, 13);
  try {
    static_cast<void>(fTryCatchBatch(suites(), host::kPluginId, "SV_Test",
                                     [&](AEGP_SuiteHandler&, AEGP_PluginID, bool& kept) {
                                       change("one");
                                       kept = false;
                                       return A_Err(7);
                                     }));
    ADD_FAILURE() << "nothing thrown";
  } catch (A_Err code) {
    EXPECT_EQ(code, 13);
  }
  EXPECT_TRUE(h().undo.open.empty());
}

// One row per way a thrown failure can end, used as a test parameter.
struct RollBackCase {
  const char* what;
  const char* failingStep;  // a rollback call that fails with 60, or nullptr
  int failures;             // how often it fails in a row
  char thrown;              // what the action throws: 'c' the code 5, 's' a standard exception, 'o' anything else
  A_Err leaves;             // the code that leaves the runner, 0 when what the action threw leaves
  bool restored;
  bool groupLeftOpen;
};

// gtest prints a parameter through this overload, so a failing case shows its name.
void PrintTo(const RollBackCase& c, std::ostream* os) { *os << c.what; }

class FrameRunnerRollBack : public FrameRunner, public ::testing::WithParamInterface<RollBackCase> {};

// Every way a thrown failure can end: what leaves the runner, whether the
// project is back as it was and whether the group is closed.
TEST_P(FrameRunnerRollBack, ThrownFailureRollsBack) {
  const RollBackCase& c = GetParam();
  // Repeating failCall makes the step fail that many times in a row.
  for (int i = 0; i < c.failures; ++i) host::failCall(c.failingStep, 1, 60);
  struct Other {};
  auto action = [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
    change("one");
    if (c.thrown == 's') throw std::length_error("vector");
    if (c.thrown == 'o') throw Other{};
    throw A_Err(5);
  };
  try {
    run(action);
    ADD_FAILURE() << "nothing thrown";
  } catch (A_Err e) {
    // When the rollback meets its own failure, its code 60 replaces whatever the action threw,
    // even a standard or unknown exception. Otherwise the action's own exception leaves unchanged.
    EXPECT_EQ(e, c.leaves ? c.leaves : 5);
    EXPECT_TRUE(c.leaves || c.thrown == 'c');
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "vector");
    EXPECT_TRUE(!c.leaves && c.thrown == 's');
  } catch (const Other&) {
    EXPECT_TRUE(!c.leaves && c.thrown == 'o');
  }
  EXPECT_EQ(dump() == before_, c.restored);
  EXPECT_EQ(h().undo.open.size(), c.groupLeftOpen ? 1u : 0u);
  if (c.restored) {
    EXPECT_TRUE(h().undo.names().empty());
  }
}

// A failing project lookup, bit-depth read or write, or undo leaves 60 with the project not
// restored. A close that fails once is retried and still restores the project; one that fails
// twice also leaves the group open.
INSTANTIATE_TEST_SUITE_P(
    Steps, FrameRunnerRollBack,
    ::testing::Values(RollBackCase{"code", nullptr, 0, 'c', 0, true, false},
                      RollBackCase{"standard_exception", nullptr, 0, 's', 0, true, false},
                      RollBackCase{"other_exception", nullptr, 0, 'o', 0, true, false},
                      RollBackCase{"project_lookup_fails", "AEGP_GetProjectByIndex", 1, 'c', 60, false, false},
                      RollBackCase{"bit_depth_read_fails", "AEGP_GetProjectBitDepth", 1, 'c', 60, false, false},
                      RollBackCase{"bit_depth_write_fails", "AEGP_SetProjectBitDepth", 1, 'c', 60, false, false},
                      RollBackCase{"closing_fails_once", "AEGP_EndUndoGroup", 1, 'c', 0, true, false},
                      RollBackCase{"closing_fails_twice", "AEGP_EndUndoGroup", 2, 'c', 60, false, true},
                      RollBackCase{"undo_fails", "AEGP_DoCommand", 1, 'c', 60, false, false},
                      RollBackCase{"standard_exception_bit_depth_read_fails", "AEGP_GetProjectBitDepth", 1,
                                   's', 60, false, false},
                      RollBackCase{"other_exception_closing_fails_twice", "AEGP_EndUndoGroup", 2, 'o', 60,
                                   false, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FrameRunner, MissingSuiteForTheRollBackRunsNothing) {
  // Without the Command suite, the runner returns A_Err_MISSING_SUITE before it opens any group or
  // runs the action.
  host::failCall("AcquireSuite", 1, 1, "AEGP Command Suite/1");
  bool ran = false;
  EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              ran = true;
              return A_Err_NONE;
            }),
            A_Err_MISSING_SUITE);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(h().undo.open.empty());
  EXPECT_EQ(host::countCalls("AEGP_StartUndoGroup"), 0);
}

TEST_F(FrameRunner, MissingSuiteInsideTheActionRollsBack) {
  // Inside the action, the Layer suite cannot be acquired. The action throws A_Err_MISSING_SUITE,
  // and the runner rolls back and lets the same code out.
  host::failCall("AcquireSuite", 1, 1, "AEGP Layer Suite/15");
  try {
    run([&](AEGP_SuiteHandler& s, AEGP_PluginID) -> A_Err {
      change("one");
      s.Get<AEGP_LayerSuite15>();
      return A_Err_NONE;
    });
    ADD_FAILURE() << "nothing thrown";
  } catch (A_Err e) {
    EXPECT_EQ(e, A_Err_MISSING_SUITE);
  }
  EXPECT_EQ(dump(), before_);
  EXPECT_TRUE(h().undo.open.empty());
}

// The inner runner rolls back and rethrows 5. The outer runner does not catch it, so it rolls back
// too: two AEGP_DoCommand calls, no entries, and the project as it was.
TEST_F(FrameRunner, NestedRunnersRollBackAsOne) {
  try {
    run(
        [&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
          change("outer");
          const A_Err err = fTryCatch(s, id, "SV_Inner", [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
            change("inner");
            throw A_Err(5);
          });
          // Reached only if the inner runner returned instead of throwing.
          ADD_FAILURE() << "the inner runner returned " << err;
          return err;
        },
        "SV_Outer");
    ADD_FAILURE() << "nothing thrown";
  } catch (A_Err e) {
    EXPECT_EQ(e, 5);
  }
  EXPECT_EQ(dump(), before_);
  EXPECT_TRUE(h().undo.names().empty());
  EXPECT_TRUE(h().undo.open.empty());
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 2);
}

// The outer action catches the inner failure. Only the inner change is undone, so the dump matches
// the one taken after the outer change, and SV_Outer is the only entry.
TEST_F(FrameRunner, OuterKeepsItsChangesWhenItHandlesTheInnerFailure) {
  std::string afterOuter;
  EXPECT_EQ(run(
                [&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
                  change("outer");
                  afterOuter = dump();
                  try {
                    static_cast<void>(fTryCatch(s, id, "SV_Inner", [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
                      change("inner");
                      throw std::runtime_error("inner");
                    }));
                  } catch (const std::runtime_error&) {
                  }
                  return A_Err_NONE;
                },
                "SV_Outer"),
            A_Err_NONE);
  EXPECT_EQ(dump(), afterOuter);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Outer"});
}

TEST_F(FrameRunner, SelectionFormPassesItsArgumentsOn) {
  std::vector<std::vector<int>> indices = {{1, 3}};
  std::vector<tSt> paths(2);
  std::vector<int> counts = {5};
  bool called = false;
  auto action = [&](AEGP_SuiteHandler&, AEGP_PluginID id, std::vector<std::vector<int>>& i,
                    std::vector<tSt>& p, std::vector<int>* n, A_Boolean f1, A_Boolean f2,
                    double number) -> A_Err {
    called = true;
    EXPECT_EQ(id, host::kPluginId);
    // The extra arguments arrive by reference, so their addresses match the caller's; the flags
    // and the number arrive with their values.
    EXPECT_EQ(&i, &indices);
    EXPECT_EQ(&p, &paths);
    EXPECT_EQ(n, &counts);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 0);
    EXPECT_EQ(number, 270.0);
    change("one");
    return A_Err_NONE;
  };
  EXPECT_EQ(fTryCatch(suites(), host::kPluginId, "SV_Path_Slice", action, indices, paths, &counts,
                      1, 0, 270.0),
            A_Err_NONE);
  EXPECT_TRUE(called);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Path_Slice"});
}

}  // namespace
