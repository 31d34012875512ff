/*
 * Hides the path groups chosen in the active composition, and shows again the user paths of the
 * active layer, by setting each path's eyeball. Both entry points run through fTryCatch under
 * their own names.
 */
#include "path/fPathHide.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathSel.h"
#include "path/fPathUser.h"
#include "suites/DynamicStream.h"

namespace {

void fSetEyeballs(AEGP_SuiteHandler& suites, std::vector<tSt>& paths, bool on) {
  // A failure throws at that path, and the paths before it keep their new state.
  for (tSt& p : paths) fThrowIf(fSetEyeball(suites, p, on));
}

}  // namespace

void fPathHideAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // Paths chosen on several layers leave no layer active: the composition's
  // selection holds them all.
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  std::vector<tSt> paths;
  if (comp) fGetChosenPathGroups(suites, pluginId, comp, paths);
  // With no chosen paths, or no active composition, this is reported and nothing is changed.
  if (paths.empty()) {
    std::vector<tSt> none;
    fReportNoChosenVtxs(suites, pluginId, none, "hidden", "the paths to hide");
    return;
  }
  fSetEyeballs(suites, paths, false);
}

void fPathRevealAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  // Without an active layer in a composition nothing is shown.
  if (!layer || !comp) return;
  std::vector<tSt> paths;
  fGetUserPathProps(suites, pluginId, layer, paths);
  fSetEyeballs(suites, paths, true);
}

A_Err fPathHide(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Path_Hide", fPathHideAc);
}

A_Err fPathReveal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Path_Reveal", fPathRevealAc);
}
