#include "util/fUtilApplySVSlider.h"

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
    if (t.value == at.value && t.scale == at.scale) return i;
  }
  return -1;
}

void fEaseKey(AEGP_SuiteHandler& suites, tSt& prop, const A_Time& at, const AEGP_KeyframeEase& in,
              const AEGP_KeyframeEase& out) {
  const int idx = fGetKeyIdxAt(suites, prop, at);
  if (idx < 0) return;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  fThrowIf(ks->AEGP_SetKeyframeInterpolation(prop.stream, idx, AEGP_KeyInterp_BEZIER, AEGP_KeyInterp_BEZIER));
  fThrowIf(ks->AEGP_SetKeyframeTemporalEase(prop.stream, idx, 0, &in, &out));
}

}  // namespace

A_Time fGetWriteOnEndTm(double startS, double durationFrames, const A_Time& frame) {
  const A_Time end = fToTm(startS + durationFrames * fToSec(frame), frame);
  if (end.value != fToTm(startS, frame).value) return end;
  return fToTm(startS + fToSec(frame), frame);
}

void fApplySVSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                    const A_Time& time, uint8_t keyAtIndicator, double startFrames, double durationFrames,
                    uint8_t easeOut, int effectIndex, uint8_t outMode) {
  const std::u16string name = outMode ? SV_NAME_SLDOUT : SV_NAME_SLD;
  const double first = outMode ? 100.0 : 0.0;
  const double second = outMode ? 0.0 : 100.0;

  tSt effect(suites);
  fThrowIf(fSetGetFx(suites, pluginId, layer, SV_MN_SLIDER, effect));
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  fThrowIf(ds->AEGP_SetStreamName(effect.stream, fToHost16(name).data()));
  tSt slider(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, effect.stream, SV_MN_SLIDER_VAL, &slider.stream));

  A_Time frame{0, 1};
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame));
  const double fd = fToSec(frame);
  double start = fToSec(time);
  if (!keyAtIndicator) fThrowIf(fGetInPointS(suites, layer, 1, start));
  const double t1 = start + startFrames * fd;
  // Stored in the frame duration's own scale, so keys sit on frames exactly.
  const A_Time at1 = fToTm(t1, frame);
  const A_Time at2 = fGetWriteOnEndTm(t1, durationFrames, frame);

  AEGP_StreamValue2 v{};
  v.val.one_d = first;
  fThrowIf(fSetKey(suites, pluginId, slider, comp, &at1, &v));
  v.val.one_d = second;
  fThrowIf(fSetKey(suites, pluginId, slider, comp, &at2, &v));

  // The host reads influence in percent: a third of the span leaving the
  // first key, all of it arriving at the second, so the stroke slows down to its end.
  if (easeOut) {
    fEaseKey(suites, slider, at1, AEGP_KeyframeEase{0.0, 0.0}, AEGP_KeyframeEase{0.0, 33.3333});
    fEaseKey(suites, slider, at2, AEGP_KeyframeEase{0.0, 100.0}, AEGP_KeyframeEase{0.0, 0.0});
  }
  if (effectIndex != -1) fThrowIf(ds->AEGP_ReorderStream(effect.stream, effectIndex));
}
