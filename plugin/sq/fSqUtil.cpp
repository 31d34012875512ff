/*
 * Time reads for the sequencing commands: the frame duration, keyframe times, whether a keyframe
 * sits exactly at a time, and the target a command works on. Every host error is thrown through
 * fThrowIf.
 */
#include "sq/fSqUtil.h"

#include "suites/Comp.h"
#include "suites/Keyframe.h"

void fGetFrmDur(AEGP_SuiteHandler& suites, AEGP_CompH comp, A_Time& frame, double& seconds) {
  frame = A_Time{0, 1};
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame));
  seconds = fToSec(frame);
}

double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return fToSec(t);
}

bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  // Compares the two rational times exactly by cross-multiplying in 64 bits, with no division or
  // rounding: 1/2 and 12/24 match, since 1·24 = 12·2.
  return static_cast<long long>(t.value) * time.scale == static_cast<long long>(time.value) * t.scale;
}

bool fGetSqTarget(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSqTarget& target) {
  fThrowIf(fGetActCmp(suites, target.comp));
  // Returns false early when there is no active composition, no selection or no animated layer
  // among the selection; the frame duration is read before the selection.
  if (!target.comp) return false;
  fGetFrmDur(suites, target.comp, target.frame, target.frameS);
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, target.comp, selected));
  if (selected.empty()) return false;
  fGetSVLyrDts(suites, pluginId, target.comp, selected, target.layers);
  return !target.layers.empty();
}
