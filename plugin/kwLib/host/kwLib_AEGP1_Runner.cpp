#include "kwLib/host/kwLib_AEGP1_Runner.h"

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "suites/Command.h"
#include "suites/Project.h"

namespace {

// The suites the rollback needs, fetched before the group opens.
struct tRollBackSuites {
  const AEGP_ProjSuite9* proj;
  const AEGP_CommandSuite1* cmd;
};

// Setting the bit depth to its own value is a change the host records, so
// the group is never empty and the host's Undo takes back exactly this group.
[[nodiscard]] A_Err fTouchProject(const tRollBackSuites& s) {
  AEGP_ProjectH project = nullptr;
  AEGP_ProjBitDepth depth = 0;
  A_Err err = s.proj->AEGP_GetProjectByIndex(0, &project);
  if (!err) err = s.proj->AEGP_GetProjectBitDepth(project, &depth);
  if (!err) err = s.proj->AEGP_SetProjectBitDepth(project, depth);
  return err;
}

// The group is closed whatever happens. Without the touch the group may hold
// no entry of its own, and an Undo would take back the user's last change:
// then the failure is reported instead.
[[nodiscard]] A_Err fRollBack(const tRollBackSuites& s, tUndoGrp& group) {
  const A_Err touchErr = fTouchProject(s);
  const A_Err endErr = group.fEnd();
  if (touchErr) return touchErr;
  if (endErr) return endErr;
  return s.cmd->AEGP_DoCommand(SV_HOST_CMD_UNDO);
}

}  // namespace

A_Err fTakeBack(AEGP_SuiteHandler& suites, tUndoGrp& group) {
  return fRollBack(tRollBackSuites{suites.Get<AEGP_ProjSuite9>(), suites.Get<AEGP_CommandSuite1>()}, group);
}

A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                const tAc& action) {
  tRollBackSuites rb{};
  std::optional<tUndoGrp> group;
  try {
    rb = tRollBackSuites{suites.Get<AEGP_ProjSuite9>(), suites.Get<AEGP_CommandSuite1>()};
    group.emplace(suites);
  } catch (A_Err code) {
    return code;
  }
  if (A_Err err = group->fStart(undoName)) return err;
  A_Err err = A_Err_NONE;
  try {
    err = action(suites, pluginId);
  } catch (const tNoChange&) {
    fThrowIf(fRollBack(rb, *group));
    return A_Err_NONE;
  } catch (...) {
    fThrowIf(fRollBack(rb, *group));
    throw;
  }
  // A returned code keeps what the action did (the per-layer batches report
  // their own failures), but a group that would not close outweighs it.
  const A_Err endErr = group->fEnd();
  return endErr ? endErr : err;
}

A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, tAcV action) {
  return fTryCatch(suites, pluginId, undoName, tAc([action](AEGP_SuiteHandler& s, AEGP_PluginID id) {
                     action(s, id);
                     return A_Err(A_Err_NONE);
                   }));
}

A_Err fTryCatchBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                     const tBatchAc& batch) {
  // Thrown to have the runner take the group back: it holds only the
  // take-backs of failed layers, an entry that would change nothing.
  struct tNothingKept {};
  A_Err shown = A_Err_NONE;
  try {
    const A_Err err = fTryCatch(suites, pluginId, undoName, tAc([&](AEGP_SuiteHandler& s, AEGP_PluginID id) {
                                  bool kept = false;
                                  shown = batch(s, id, kept);
                                  if (shown && !kept) throw tNothingKept{};
                                  return shown;
                                }));
    return err == shown ? A_Err_NONE : err;
  } catch (const tNothingKept&) {
    return A_Err_NONE;
  }
}
