// The animated layers: shape layers whose SV_Value slider has at least two
// keyframes. Sequencing, key adjustment and the extra effects work on them.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"

// One animated layer; owns its slider reference, so it is moved, never copied.
struct tSVLyrDt {
  AEGP_LayerH layer = nullptr;
  tSt slider;           // "ADBE Slider Control-0001" of the layer's SV_Value effect
  std::string nameKey;  // fGetNameRep
  A_long layerIndex = 0;
};

// The layer's first slider effect whose name begins with "SV_Value"; effect
// stays empty when there is none. A layer with the out slider above its
// SV_Value yields the out slider.
[[nodiscard]] A_Err fGetSVSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& effect);

// The animated layers among `layers`, sorted by layer index. Host errors are
// thrown (fThrowIf).
void fGetSVLyrDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                  const std::vector<AEGP_LayerH>& layers, std::vector<tSVLyrDt>& out);
