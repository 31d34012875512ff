#include "path/fPathHide.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathUser.h"
#include "suites/DynamicStream.h"

namespace {

// Only eyeballs that differ are switched: the host records every switch, and
// a command that changes nothing must leave no undo entry.
void fSetEyeball(AEGP_SuiteHandler& suites, std::vector<tSt>& paths, bool on) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (tSt& p : paths) {
    AEGP_DynStreamFlags flags = 0;
    fThrowIf(ds->AEGP_GetDynamicStreamFlags(p.stream, &flags));
    if (((flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) != 0) == on) continue;
    fThrowIf(ds->AEGP_SetDynamicStreamFlag(p.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, on ? 1 : 0));
  }
}

}  // namespace

void fPathHideAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  std::vector<tSt> props;
  fThrowIf(fGetSelProps(suites, pluginId, comp, props));
  std::vector<tSt> paths;
  for (tSt& p : props) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, p, mn));
    if (mn == SV_MN_PATH_GROUP) paths.push_back(std::move(p));
  }
  fSetEyeball(suites, paths, false);
}

void fPathRevealAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  std::vector<tSt> paths;
  fGetUserPathProps(suites, pluginId, layer, paths);
  fSetEyeball(suites, paths, true);
}

A_Err fPathHide(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Path_Hide", fPathHideAc);
}

A_Err fPathReveal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Path_Reveal", fPathRevealAc);
}
