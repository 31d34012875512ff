#include "ui/fUiWriteOn.h"

#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "ln/fLnMake.h"
#include "ln/fLnxModify.h"
#include "path/fPathCutAuto.h"
#include "shp/fShpDivide.h"
#include "sq/fSqSeq.h"
#include "txt/fTxtSplit.h"

void fUiWriteOnAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return;
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  if (selected.empty()) return;
  bool isText = false;
  fThrowIf(fGetIsTxtLyr(suites, pluginId, selected.at(0), isText));
  // Without a shape layer to work on, the steps would only clear the
  // selection (a blank text makes no character layer).
  const auto noShapes = [&] {
    std::vector<AEGP_LayerH> shapes;
    fGetSelShpLyrs(suites, pluginId, comp, shapes);
    return shapes.empty();
  };
  if (isText && selected.size() == 1) {
    fTxtSplitAc(suites, pluginId);
    if (noShapes()) return;
    fThrowIf(fPathCutAuto(suites, pluginId));
  }
  if (noShapes()) return;
  fShpDivideAc(suites, pluginId);
  fThrowIf(fLnMakeAc(suites, pluginId));
  fSqSeqAc(suites, pluginId);
}

A_Err fUiWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_WriteOn", fUiWriteOnAc);
}
