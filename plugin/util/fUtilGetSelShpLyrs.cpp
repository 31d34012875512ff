/*
 * Returns the active composition and appends its selected shape layers to `layers`.
 */
#include "util/fUtilGetSelShpLyrs.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Path1_Props.h"

void fGetSelShpLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                    std::vector<AEGP_LayerH>& layers) {
  // Reset so that with no active composition, comp is null and `layers` is unchanged.
  comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return;
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  for (AEGP_LayerH l : selected) {
    bool isShape = false;
    fThrowIf(fGetIsShpLyr(suites, pluginId, l, isShape));
    if (isShape) layers.push_back(l);
  }
}
