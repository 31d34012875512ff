#include "ui/fUiRepair.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "ln/fLnxModify.h"
#include "path/fPathPatch.h"
#include "shp/fShpUnite.h"

void fUiRepairAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fDeleteSVs(suites, pluginId, 1);
  fThrowIf(fShpUniteAc(suites, pluginId));
  fPathPatchAuto(suites, pluginId);
}

A_Err fUiRepair(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Repair", fUiRepairAc);
}
