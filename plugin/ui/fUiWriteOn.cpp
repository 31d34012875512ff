#include "ui/fUiWriteOn.h"

#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnMake.h"
#include "path/fPathCutAuto.h"
#include "shp/fShpDivide.h"
#include "sq/fSqSeq.h"
#include "suites/Layer.h"
#include "txt/fTxtSplit.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilWriteOn.h"

namespace {

// A character the host draws without outlines that is no blank (an
// invisible operator, a variation selector; the split leaves blanks out)
// has nothing to write on: its layer goes, as a blank gets none. A text of
// such characters only the split has refused.
void fUiDropOutlineless(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp) {
  std::vector<AEGP_LayerH> layers, kept;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, layers));
  for (AEGP_LayerH layer : layers) {
    std::vector<tSt> paths;
    fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
    if (paths.empty()) {
      fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(layer));
    } else {
      kept.push_back(layer);
    }
  }
  if (kept.size() == layers.size()) return;
  fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
}

// Layers already written stay as they are, as a second make leaves them:
// the divide would take their write-on apart and the make write a second
// one on each piece. The other selected shape layers go on alone. False
// when none is left.
bool fUiSelectUnwritten(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp) {
  std::vector<AEGP_LayerH> shapes, kept;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  for (AEGP_LayerH layer : shapes) {
    if (!fGetIsWrittenLyr(suites, pluginId, layer)) kept.push_back(layer);
  }
  if (kept.empty()) return false;
  if (kept.size() != shapes.size()) fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
  return true;
}

}  // namespace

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
    fTxtSplitAcFor(suites, pluginId, "write on");
    if (noShapes()) return;
    fUiDropOutlineless(suites, pluginId, comp);
    fThrowIf(fPathCutAuto(suites, pluginId));
  }
  if (!fUiSelectUnwritten(suites, pluginId, comp)) return;
  fShpDivideAc(suites, pluginId);
  fThrowIf(fLnMakeAc(suites, pluginId));
  // A stroke with motion of its own is staggered by its write-on, not its
  // start time: moved in time it would take that motion along and lag
  // behind the text it was cut from.
  fSqSeqDrawingAc(suites, pluginId);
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
