#include "ui/fUiWriteOn.h"

#include <vector>

#include "kwLib/kwLib_AEGP1.h"
#include "kwLib/kwLib_AEGP1_Runner.h"
#include "kwLib/kwLib_AEGP1_Settings.h"
#include "ln/fLnMake.h"
#include "ln/fLnxModify.h"
#include "path/fPathCutAuto.h"
#include "shp/fShpDivide.h"
#include "sq/fSqSeq.h"
#include "txt/fTxtSplit.h"

A_Err fUiWriteOnAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return A_Err_NONE;
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  if (selected.empty()) return A_Err_NONE;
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
    fThrowIf(fTxtSplitAc(suites, pluginId));
    if (noShapes()) return A_Err_NONE;
    fThrowIf(fPathCutAuto(suites, pluginId));
  }
  if (noShapes()) return A_Err_NONE;
  fShpDivideAc(suites, pluginId);
  fThrowIf(fLnMakeAc(suites, pluginId));
  fSqSeqAc(suites, pluginId);
  return A_Err_NONE;
}

A_Err fUiWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // The make and the sequencing run last: their options are checked before
  // the split, so that a refused one changes nothing.
  if (!fGetIsOptionOk(suites, pluginId, [](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        fCheckAnOptions(s, id);
        fCheckSqSeqOptions(s, id);
      })) {
    return A_Err_NONE;
  }
  return fTryCatch(suites, pluginId, "SV_WriteOn", fUiWriteOnAc);
}
