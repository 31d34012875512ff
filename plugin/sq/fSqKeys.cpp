#include "sq/fSqKeys.h"

#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "sq/fSqUtil.h"
#include "suites/Keyframe.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

// Whether a keyframe other than `skip` lies exactly at `time` (composition time).
bool fGetHasOtherKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int skip, const A_Time& time) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    if (i == skip) continue;
    A_Time t{0, 1};
    fThrowIf(ks->AEGP_GetKeyframeTime(stream.stream, i, AEGP_LTimeMode_CompTime, &t));
    if (static_cast<long long>(t.value) * time.scale == static_cast<long long>(time.value) * t.scale) return true;
  }
  return false;
}

}  // namespace

A_Err fSqKeys(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (!fGetIsFramesOptionOk(suites, pluginId, "Se_EtKeyDuration", 0.0)) return A_Err_NONE;
  return fTryCatch(suites, pluginId, "SV_Adjust_Keys", fSqKeysAc);
}

void fSqKeysAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  A_long duration = 0;
  fThrowIf(fGetUiTextNumber(suites, pluginId, SV_NAME_SETTINGS, "Se_EtKeyDuration", duration));
  if (duration < 1) return;

  tSqTarget target;
  if (!fGetSqTarget(suites, pluginId, target)) return;
  for (tSVLyrDt& dt : target.layers) {
    const double first = fGetKeyTmS(suites, dt.slider, 0);
    const A_Time second = fToTm(first + static_cast<double>(duration) * target.frameS, target.frame);
    // Inserting there would replace that later key: its value would be lost.
    if (fGetHasOtherKeyAt(suites, dt.slider, 1, second)) continue;
    fThrowIf(fMoveKeyAtTime(suites, pluginId, dt.slider, 1, second));
  }
}
