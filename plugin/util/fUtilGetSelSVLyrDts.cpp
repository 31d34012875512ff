/*
 * Picks from a list of layers the shape layers whose SV_Value slider effect is keyed at least
 * twice. It returns them with their name key and layer index, sorted by index.
 */
#include "util/fUtilGetSelSVLyrDts.h"

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "util/fUtilSvNames.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "util/fUtilNames.h"

A_Err fGetSVSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& effect) {
  // Any name that begins so: the out slider SV_Value_Out, when above, is found first.
  static const std::string pattern = "^" + f16To8(SV_NAME_SLD) + ".*";
  static const std::string matchName = SV_MN_SLIDER;
  return fGetFxPropByRgxMn(suites, pluginId, layer, &pattern, &matchName, effect);
}

void fGetSVLyrDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH,
                  const std::vector<AEGP_LayerH>& layers, std::vector<tSVLyrDt>& out) {
  // Results go to `out` only at the end, so after a throw `out` stays empty.
  out.clear();
  std::vector<tSVLyrDt> dts;
  for (AEGP_LayerH layer : layers) {
    bool isShape = false;
    fThrowIf(fGetIsShpLyr(suites, pluginId, layer, isShape));
    if (!isShape) continue;
    tSt effect(suites);
    fThrowIf(fGetSVSlider(suites, pluginId, layer, effect));
    // A layer without a matching slider effect is skipped.
    if (!effect.stream) continue;
    tSt slider(suites);
    fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(pluginId, effect.stream,
                                                                                  SV_MN_SLIDER_VAL, &slider.stream));
    A_long keys = 0;
    fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(slider.stream, &keys));
    // A slider with one key or none is skipped.
    if (keys < 2) continue;
    tSVLyrDt dt;
    dt.layer = layer;
    dt.slider = std::move(slider);
    dts.push_back(std::move(dt));
  }
  // Names and indices are read only for the layers kept.
  for (tSVLyrDt& dt : dts) fGetNameRep(suites, pluginId, dt.layer, dt.nameKey);
  for (tSVLyrDt& dt : dts) {
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(dt.layer, &dt.layerIndex));
  }
  // Lowest layer index first.
  fSortSafe(dts, [](const tSVLyrDt& a, const tSVLyrDt& b) { return a.layerIndex < b.layerIndex; });
  out = std::move(dts);
}
