// The undo-group command runner: a command either keeps its changes in one
// undo group, or leaves the project exactly as it was.
#include <stdexcept>

#include "host/model/Edit.h"
#include "kwLib/kwLib_AEGP1.h"
#include "kwLib/kwLib_AEGP1_Runner.h"
#include "suites/Project.h"
#include "support/HostTest.h"

namespace {

// Each test starts from a composition with one selected shape layer; before_ holds its dump, the
// baseline that restored cases compare against.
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
    // A refused mark is thrown as A_Err, the way a failing suite call reaches the runner; the
    // three edits (a layer, an emptied selection, bit depth 32) give the rollback layer, selection
    // and bit-depth state to put back.
    if (A_Err err = host::markChange(what)) throw err;
    host::Project& p = h().project;
    host::addShapeLayer(p, comp_, u"new");
    host::setSelection(p, comp_, {});
    p.bitDepth = 32;
  }

  // Every run names its group "SV_Test" unless a test passes another name.
  A_Err run(const tAc& action, const char* name = "SV_Test") {
    return fTryCatch(suites(), host::kPluginId, name, action);
  }

  host::Id comp_ = host::kNoId;
  std::string before_;
};

// Two changes inside one run leave a single undo entry named after the run, and no group left
// open.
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

// A returned failure is no rollback: the change stays in the SV_Test entry and no undo command is
// issued.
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

TEST_F(FrameRunner, FailingOpenRunsNothing) {
  // With the opening refused with 9, the action never runs, nothing changes and 9 is returned.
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

TEST_F(FrameRunner, FailingCloseIsReturned) {
  // A refused closing turns a successful action into 11, without undoing the change.
  host::failCall("AEGP_EndUndoGroup", 1, 11);
  EXPECT_EQ(run([&](AEGP_SuiteHandler&, AEGP_PluginID) {
              change("one");
              return A_Err_NONE;
            }),
            11);
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 0);
}

// Every way a thrown failure can end: what leaves the runner, and whether
// the project is back as it was.
TEST_F(FrameRunner, ThrownFailuresRollBack) {
  struct Case {
    const char* what;
    const char* failingStep;  // a rollback call that fails with 60, or nullptr
    bool standard;            // a standard exception instead of the code 5
    A_Err thrown;             // for codes: what leaves the runner
    bool restored;
    bool groupLeftOpen;
  };
  // Reading the rows: with no failing step the project is restored and code 5 or the length_error
  // leaves unchanged; when a rollback step fails with 60, 60 leaves instead of 5 and the project
  // stays changed; the group stays open except when the undo command itself fails; a standard
  // exception still leaves as itself.
  const Case cases[] = {
      {"code", nullptr, false, 5, true, false},
      {"standard exception", nullptr, true, 0, true, false},
      {"project lookup fails", "AEGP_GetProjectByIndex", false, 60, false, true},
      {"bit depth read fails", "AEGP_GetProjectBitDepth", false, 60, false, true},
      {"bit depth write fails", "AEGP_SetProjectBitDepth", false, 60, false, true},
      {"closing fails", "AEGP_EndUndoGroup", false, 60, false, true},
      {"undo fails", "AEGP_DoCommand", false, 60, false, false},
      {"standard exception, bit depth read fails", "AEGP_GetProjectBitDepth", true, 0, false,
       true},
  };
  for (const Case& c : cases) {
    // TearDown and SetUp reset the host and the baseline for each case.
    TearDown();
    SetUp();
    if (c.failingStep) host::failCall(c.failingStep, 1, 60);
    auto action = [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
      change("one");
      if (c.standard) throw std::length_error("vector");
      throw A_Err(5);
    };
    // Each branch catches only the type its case throws; anything else escapes the loop and fails
    // the test.
    if (c.standard) {
      try {
        run(action);
        ADD_FAILURE() << c.what << ": nothing thrown";
      } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "vector") << c.what;
      }
    } else {
      try {
        run(action);
        ADD_FAILURE() << c.what << ": nothing thrown";
      } catch (A_Err e) {
        EXPECT_EQ(e, c.thrown) << c.what;
      }
    }
    EXPECT_EQ(dump() == before_, c.restored) << c.what;
    EXPECT_EQ(h().undo.open.size(), c.groupLeftOpen ? 1u : 0u) << c.what;
    // Undo names are checked only when restored, since a failed rollback may leave an entry
    // behind.
    if (c.restored) {
      EXPECT_TRUE(h().undo.names().empty()) << c.what;
    }
  }
}

TEST_F(FrameRunner, MissingSuiteInsideTheActionRollsBack) {
  // The thrown A_Err_MISSING_SUITE leaves the runner, yet the project still goes back to its
  // baseline.
  host::failCall("AcquireSuite", 1, 1, "AEGP Project Suite/9");
  try {
    run([&](AEGP_SuiteHandler& s, AEGP_PluginID) -> A_Err {
      change("one");
      s.Get<AEGP_ProjSuite9>();  // refused once: the rollback's own acquire works
      return A_Err_NONE;
    });
    ADD_FAILURE() << "nothing thrown";
  } catch (A_Err e) {
    EXPECT_EQ(e, A_Err_MISSING_SUITE);
  }
  EXPECT_EQ(dump(), before_);
}

// The inner runner undoes its group and rethrows 5, then the outer undoes its own, so
// AEGP_DoCommand runs twice and neither a name nor an open group remains.
TEST_F(FrameRunner, NestedRunnersRollBackAsOne) {
  try {
    run(
        [&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
          change("outer");
          const A_Err err = fTryCatch(s, id, "SV_Inner", [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
            change("inner");
            throw A_Err(5);
          });
          // Reached only if the inner runner returned instead of rethrowing.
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

// When the outer action catches the inner failure, only the inner change is undone: the dump
// equals the one taken after the outer change, and SV_Outer is the only entry.
TEST_F(FrameRunner, OuterKeepsItsChangesWhenItHandlesTheInnerFailure) {
  std::string afterOuter;
  EXPECT_EQ(run(
                [&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
                  change("outer");
                  afterOuter = dump();
                  try {
                    fTryCatch(s, id, "SV_Inner", [&](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
                      change("inner");
                      throw std::runtime_error("inner");
                    });
                  } catch (const std::runtime_error&) {
                  }
                  return A_Err_NONE;
                },
                "SV_Outer"),
            A_Err_NONE);
  EXPECT_EQ(dump(), afterOuter);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Outer"});
}

// The selection form hands the action the caller's own vectors and pointer, checked by address,
// plus both flags and the number, and still opens its named group.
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
    EXPECT_EQ(&i, &indices);
    EXPECT_EQ(&p, &paths);
    EXPECT_EQ(n, &counts);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 0);
    EXPECT_EQ(number, 270.0);
    change("one");
    return A_Err_NONE;
  };
  // 1 and 0 arrive as the two A_Boolean flags, and 270.0 as the number.
  EXPECT_EQ(fTryCatch(suites(), host::kPluginId, "SV_Path_Slice", action, indices, paths, &counts,
                      1, 0, 270.0),
            A_Err_NONE);
  EXPECT_TRUE(called);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Path_Slice"});
}

}  // namespace
