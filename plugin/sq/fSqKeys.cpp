/*
 * Sets the length of each selected layer's write-on by moving the second key of its slider stream
 * to a whole number of frames after the first. The frame count comes from the "Se_EtKeyDuration"
 * option, which is checked before the undo group opens. Layers where another key already lies at
 * the new time are left as they are and named together in one message.
 */
#include "sq/fSqKeys.h"

#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "sq/fSqUtil.h"
#include "suites/Keyframe.h"
#include "util/fUtilNames.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

constexpr const char* SV_MSG_KEPT_TIMING =
    "Kept their timing (another key already lies where the write-on would end): ";

// Whether a keyframe other than `skip` lies exactly at `time` (composition time).
bool fGetHasOtherKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int skip, const A_Time& time) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &n));
  // Scans every key except `skip`, the key about to be moved, so that key is never taken as a
  // collision with itself.
  for (A_long i = 0; i < n; ++i) {
    if (i != skip && fGetIsKeyAt(suites, stream, i, time)) return true;
  }
  return false;
}

}  // namespace

A_Err fSqKeys(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // The lambda only reads the option, so an out-of-range value stops the command before any undo
  // group exists; fSqKeysAc reads it again.
  if (!fGetIsOptionOk(suites, pluginId, [](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        static_cast<void>(fGetWholeFramesOption(s, id, "Se_EtKeyDuration", 0));
      })) {
    return A_Err_NONE;
  }
  return fTryCatch(suites, pluginId, "SV_Adjust_Keys", fSqKeysAc);
}

void fSqKeysAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  const A_long duration = fGetWholeFramesOption(suites, pluginId, "Se_EtKeyDuration", 0);
  if (duration < 1) return;

  tSqTarget target;
  if (!fGetSqTarget(suites, pluginId, target)) return;
  std::vector<AEGP_LayerH> kept;
  for (tSVLyrDt& dt : target.layers) {
    const double first = fGetKeyTmS(suites, dt.slider, 0);
    // Example: first key at 1.0 s, 12 frames and frameS 1/24 give 1.5 s, which is then rounded
    // into target.frame's time scale.
    const A_Time second = fToTm(first + static_cast<double>(duration) * target.frameS, target.frame);
    // Already that long: a move would be an entry that changes nothing.
    if (fGetIsKeyAt(suites, dt.slider, 1, second)) continue;
    // Inserting there would replace that later key: its value would be lost.
    if (fGetHasOtherKeyAt(suites, dt.slider, 1, second)) {
      kept.push_back(dt.layer);
      continue;
    }
    fThrowIf(fMoveKeyAtTime(suites, pluginId, dt.slider, 1, second));
  }
  if (!kept.empty()) fReportLyrs(suites, pluginId, SV_MSG_KEPT_TIMING, kept);
}
