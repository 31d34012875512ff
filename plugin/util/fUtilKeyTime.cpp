#include "util/fUtilKeyTime.h"

#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "suites/Keyframe.h"

double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return fToSec(t);
}

bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return static_cast<long long>(t.value) * time.scale == static_cast<long long>(time.value) * t.scale;
}

void fMoveKeysBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, double shift, const A_Time& frame) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &n));
  // Moving towards the shift's side first: a moved key never passes one
  // still to move, so it keeps its index and those still to move keep theirs.
  for (A_long j = 0; j < n; ++j) {
    const AEGP_KeyframeIndex k = shift < 0 ? j : n - 1 - j;
    const A_Time to = fToTm(fGetKeyTmS(suites, stream, static_cast<int>(k)) + shift, frame);
    AEGP_KeyframeInterpolationType in = AEGP_KeyInterp_LINEAR, out = AEGP_KeyInterp_LINEAR;
    fThrowIf(ks->AEGP_GetKeyframeInterpolation(stream.stream, k, &in, &out));
    fThrowIf(fMoveKeyAtTime(suites, pluginId, stream, static_cast<int>(k), to));
    fThrowIf(ks->AEGP_SetKeyframeInterpolation(stream.stream, k, in, out));
  }
}
