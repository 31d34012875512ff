#include "util/fUtilAnimated.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

constexpr AEGP_LayerStream SV_PLACE_STREAMS[] = {
    AEGP_LayerStream_ANCHORPOINT, AEGP_LayerStream_POSITION, AEGP_LayerStream_SCALE,      AEGP_LayerStream_ROTATION,
    AEGP_LayerStream_ROTATE_X,    AEGP_LayerStream_ROTATE_Y, AEGP_LayerStream_ORIENTATION};

constexpr int SV_MAX_PARENT_CHAIN = 1000;  // the host refuses parent cycles; this only bounds the walk

}  // namespace

bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream) {
  A_long keys = 0;
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(stream.stream, &keys));
  A_Boolean expression = 0;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, stream.stream, &expression));
  return keys > 0 || expression;
}

bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  return fGetIsAnimated(suites, pluginId, stream);
}

bool fGetIsPlacedStatic(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool parents) {
  for (int guard = 0; layer && guard < SV_MAX_PARENT_CHAIN; ++guard) {
    for (AEGP_LayerStream s : SV_PLACE_STREAMS) {
      if (fGetIsAnimated(suites, pluginId, layer, s)) return false;
    }
    if (!parents) return true;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(layer, &layer));
  }
  return true;
}
