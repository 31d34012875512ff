/*
 * Reads keyframe times in composition time and shifts a layer's write-on keys and in-point by a
 * number of seconds. fMoveWriteOnBy checks the new in-point against the out-point before calling
 * fMoveKeysBy, so a refused move changes nothing.
 */
#include "util/fUtilKeyTime.h"

#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"

double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return fToSec(t);
}

bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  // Rational times are compared by cross-multiplying in 64 bits, so no rounding enters: 1/2
  // against 15/30 gives 1·30 == 15·2.
  return static_cast<long long>(t.value) * time.scale == static_cast<long long>(time.value) * t.scale;
}

void fMoveKeysBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, double shift, const A_Time& frame) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &n));
  // Moving towards the shift's side first: a moved key never passes one
  // still to move, so it keeps its index and those still to move keep theirs.
  for (A_long j = 0; j < n; ++j) {
    // With a positive shift of three keys, k runs 2, 1, 0; with a negative one, 0, 1, 2.
    const AEGP_KeyframeIndex k = shift < 0 ? j : n - 1 - j;
    const A_Time to = fToTm(fGetKeyTmS(suites, stream, static_cast<int>(k)) + shift, frame);
    fThrowIf(fMoveKeyAtTime(suites, pluginId, stream, static_cast<int>(k), to));
  }
}

bool fMoveWriteOnBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& slider, double shift,
                    const A_Time& frame) {
  double in = 0.0, out = 0.0;
  fThrowIf(fGetInPointS(suites, layer, 1, in));
  fThrowIf(fGetOutPointS(suites, layer, 1, out));
  const A_Time from = fToTm(in + shift, frame);
  // Duration is taken from the rounded in-point, so the in-point plus duration lands on the
  // unchanged out-point.
  const A_Time duration = fToTm(out - fToSec(from), frame);
  // A zero or negative duration returns before any key moves.
  if (duration.value <= 0) return false;
  fMoveKeysBy(suites, pluginId, slider, shift, frame);
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_SetLayerInPointAndDuration(layer, AEGP_LTimeMode_CompTime, &from,
                                                                             &duration));
  return true;
}
