#include "ui/fUiRepair.h"

#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "path/fPathPatch.h"
#include "shp/fShpUnite.h"
#include "util/fUtilDeleteSVs.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilWriteOn.h"

void fUiRepairAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // The write-on's sequencing staggered the strokes' in points; once it is
  // removed, that alone does not keep them apart.
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes, written;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  for (AEGP_LayerH layer : shapes) {
    if (fGetHoldsWriteOn(suites, pluginId, layer)) written.push_back(layer);
  }
  fDeleteSVs(suites, pluginId, 1);
  fThrowIf(fShpUniteAc(suites, pluginId, written));
  fPathPatchAuto(suites, pluginId);
}

A_Err fUiRepair(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Repair", fUiRepairAc);
}
