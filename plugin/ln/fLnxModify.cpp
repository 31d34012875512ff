#include "ln/fLnxModify.h"

#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "util/fUtilDeleteSVs.h"

void fLnxModifyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fDeleteSVs(suites, pluginId, 0);
}

A_Err fLnxModify(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Modify", fLnxModifyAc);
}

void fLnxRestoreAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fDeleteSVs(suites, pluginId, 1);
}

A_Err fLnxRestore(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Restore", fLnxRestoreAc);
}
