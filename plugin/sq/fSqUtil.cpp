#include "sq/fSqUtil.h"

#include "suites/Comp.h"
#include "suites/Keyframe.h"

void fGetFrmDur(AEGP_SuiteHandler& suites, AEGP_CompH comp, A_Time& frame, double& seconds) {
  frame = A_Time{0, 1};
  if (A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame)) throw err;
  seconds = fToSec(frame);
}

double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index) {
  A_Time t{0, 1};
  if (A_Err err = suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index,
                                                                          AEGP_LTimeMode_CompTime, &t)) {
    throw err;
  }
  return fToSec(t);
}

bool fGetSqTarget(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSqTarget& target) {
  if (A_Err err = fGetActCmp(suites, target.comp)) throw err;
  if (!target.comp) return false;
  fGetFrmDur(suites, target.comp, target.frame, target.frameS);
  std::vector<AEGP_LayerH> selected;
  if (A_Err err = fGetSelLyrs(suites, pluginId, target.comp, selected)) throw err;
  if (selected.empty()) return false;
  fGetSVLyrDts(suites, pluginId, target.comp, selected, target.layers);
  return !target.layers.empty();
}
