/*
 * The Select paths command runs in its own undo group "SV_SelectPaths" and uses the active layer
 * and composition, not the layer selection; only for a shape layer does fSelectPathProps select
 * its path properties.
 */
#include "ui/fUiSelectPaths.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_Path1_Props.h"

A_Err fUiSelectPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_SelectPaths", fUiSelectPathsAc);
}

void fUiSelectPathsAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  // With no active layer or composition, the command ends without changes.
  if (!layer || !comp) return;
  bool isShape = false;
  fThrowIf(fGetIsShpLyr(suites, pluginId, layer, isShape));
  if (!isShape) return;
  fThrowIf(fSelectPathProps(suites, pluginId, comp, layer));
}
