/*
 * Adds a keyed slider effect to a layer to drive a write-on. fApplySVSlider creates and names the
 * effect, takes the first key's time from the time indicator or the layer's in point, gets the
 * second key's time from fGetWriteOnEndTm, sets both keys, can ease them through fEaseKey, and can
 * then reorder the effect. fEaseKey finds each key by an exact time match, so the keys must be set
 * first and eased at the very same A_Time values.
 */
#include "util/fUtilApplySVSlider.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kwLib/host/kwLib_AEGP1.h"
#include "util/fUtilSvNames.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"

namespace {

// The index of the key at a composition time; -1 when none is there.
int fGetKeyIdxAt(AEGP_SuiteHandler& suites, tSt& prop, const A_Time& at) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(prop.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    A_Time t{0, 1};
    fThrowIf(ks->AEGP_GetKeyframeTime(prop.stream, i, AEGP_LTimeMode_CompTime, &t));
    // Value and scale are compared apart, so the same instant in another scale would not match;
    // the callers pass back the times they keyed, unchanged.
    if (t.value == at.value && t.scale == at.scale) return i;
  }
  return -1;
}

void fEaseKey(AEGP_SuiteHandler& suites, tSt& prop, const A_Time& at, const AEGP_KeyframeEase& in,
              const AEGP_KeyframeEase& out) {
  const int idx = fGetKeyIdxAt(suites, prop, at);
  // With no key at that exact time, nothing is eased.
  if (idx < 0) return;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  fThrowIf(ks->AEGP_SetKeyframeInterpolation(prop.stream, idx, AEGP_KeyInterp_BEZIER, AEGP_KeyInterp_BEZIER));
  fThrowIf(ks->AEGP_SetKeyframeTemporalEase(prop.stream, idx, 0, &in, &out));
}

}  // namespace

A_Time fGetWriteOnEndTm(double startS, double durationFrames, const A_Time& frame) {
  const A_Time start = fToTm(startS, frame);
  const A_Time end = fToTm(startS + durationFrames * fToSec(frame), frame);
  // Whole frames are whole units of the scale only when a frame is one
  // unit (30 fps); at 29.97 fps a frame is 1001 units of 1/30000 s.
  const std::int64_t step = std::max<std::int64_t>(frame.value, 1);
  // For example, at frame {1001, 30000}, 0.4 frames gives an end about 400 units after the start,
  // which is below 1001, so the end becomes the start plus one frame.
  if (static_cast<std::int64_t>(end.value) - start.value >= step) return end;
  // Clamped to A_long's maximum so that a start near the end of the range cannot overflow.
  const std::int64_t next =
      std::min<std::int64_t>(static_cast<std::int64_t>(start.value) + step, std::numeric_limits<A_long>::max());
  return A_Time{static_cast<A_long>(next), frame.scale};
}

void fApplySVSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                    const A_Time& time, uint8_t keyAtIndicator, double startFrames, double durationFrames,
                    uint8_t easeOut, int effectIndex, uint8_t outMode) {
  const std::u16string name = outMode ? SV_NAME_SLDOUT : SV_NAME_SLD;
  // Out mode runs the same two keys backwards, from 100 to 0.
  const double first = outMode ? 100.0 : 0.0;
  const double second = outMode ? 0.0 : 100.0;

  tSt effect(suites);
  fThrowIf(fSetGetFx(suites, pluginId, layer, SV_MN_SLIDER, effect));
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  fThrowIf(ds->AEGP_SetStreamName(effect.stream, fToHost16(name).data()));
  tSt slider(suites);
  // The keys go on this value stream inside the effect, not on the effect's group.
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, effect.stream, SV_MN_SLIDER_VAL, &slider.stream));

  A_Time frame{0, 1};
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame));
  const double fd = fToSec(frame);
  double start = fToSec(time);
  // Without keyAtIndicator, the start is the layer's in point instead.
  if (!keyAtIndicator) fThrowIf(fGetInPointS(suites, layer, 1, start));
  const double t1 = start + startFrames * fd;
  // Stored in the frame duration's own scale, so keys sit on frames exactly.
  const A_Time at1 = fToTm(t1, frame);
  const A_Time at2 = fGetWriteOnEndTm(t1, durationFrames, frame);

  // One value is reused for both keys; only one_d changes between them.
  AEGP_StreamValue2 v{};
  v.val.one_d = first;
  fThrowIf(fSetKey(suites, pluginId, slider, comp, &at1, &v));
  v.val.one_d = second;
  fThrowIf(fSetKey(suites, pluginId, slider, comp, &at2, &v));

  if (easeOut) {
    fEaseKey(suites, slider, at1, SV_WRITE_ON_EASES[0][0], SV_WRITE_ON_EASES[0][1]);
    fEaseKey(suites, slider, at2, SV_WRITE_ON_EASES[1][0], SV_WRITE_ON_EASES[1][1]);
  }
  // With -1 the effect stays where fSetGetFx placed it.
  if (effectIndex != -1) fThrowIf(ds->AEGP_ReorderStream(effect.stream, effectIndex));
}
