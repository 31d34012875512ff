#include "kwLib/kwLib_AEGP1_Runner.h"

#include <exception>

#include "suites/Command.h"
#include "suites/Project.h"
#include "suites/Utility.h"

namespace {

// Setting the bit depth to its own value is a change the host records, so
// the group is never empty and the host's Undo takes back exactly this group.
A_Err fRollBackSteps(AEGP_SuiteHandler& suites) {
  const AEGP_ProjSuite9* proj = suites.Get<AEGP_ProjSuite9>();
  AEGP_ProjectH project = nullptr;
  AEGP_ProjBitDepth depth = 0;
  A_Err err = proj->AEGP_GetProjectByIndex(0, &project);
  if (!err) err = proj->AEGP_GetProjectBitDepth(project, &depth);
  if (!err) err = proj->AEGP_SetProjectBitDepth(project, depth);
  if (!err) err = suites.Get<AEGP_UtilitySuite13>()->AEGP_EndUndoGroup();
  if (!err) err = suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_UNDO);
  return err;
}

A_Err fRollBack(AEGP_SuiteHandler& suites) noexcept {
  try {
    return fRollBackSteps(suites);
  } catch (A_Err e) {
    return e;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

}  // namespace

A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                const tAc& action) {
  try {
    const AEGP_UtilitySuite13* util = suites.Get<AEGP_UtilitySuite13>();
    A_Err err = util->AEGP_StartUndoGroup(undoName);
    if (err) return err;
    err = action(suites, pluginId);
    if (err) {
      util->AEGP_EndUndoGroup();
      return err;
    }
    return util->AEGP_EndUndoGroup();
  } catch (A_Err code) {
    const A_Err rollBackErr = fRollBack(suites);
    throw rollBackErr ? rollBackErr : code;
  } catch (const std::exception&) {
    fRollBack(suites);
    throw;
  }
}
