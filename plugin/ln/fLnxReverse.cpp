#include "ln/fLnxReverse.h"

#include <optional>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnMake.h"
#include "ln/fLnxModify.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "util/fUtilApplySVSlider.h"
#include "util/fUtilGetSelSVLyrDts.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilPinDt.h"
#include "util/fUtilSvNames.h"

namespace {

constexpr const char* SV_MN_GROUP_CTT = "ADBE Vectors Group";
constexpr const char* SV_MN_FILL_GRAPHIC = "ADBE Vector Graphic - Fill";
constexpr const char* SV_MSG_NOT_REVERSED = "Not reversed, left as they were (no Start and End pins): ";
constexpr const char* SV_MSG_PRECOMPOSED =
    "Not reversed, left as they were (a pre-composed write-on is reversed inside its pre-composition: open it and "
    "choose its layers there): ";

void fGetCttOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, tSt& contents) {
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(
      pluginId, group.stream, SV_MN_GROUP_CTT, &contents.stream));
}

// Every fill among the contents' children takes the colour.
void fSetFillsCol(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& contents,
                  const tPinColor& colour) {
  std::vector<std::pair<tSt, std::string>> children;
  fThrowIf(fGetChildrenMn(suites, pluginId, contents, children));
  for (auto& [child, mn] : children) {
    if (mn != SV_MN_FILL_GRAPHIC) continue;
    tStVal v(suites);
    v.value.val.color = AEGP_ColorVal{colour.alpha, colour.red, colour.green, colour.blue};
    fThrowIf(fApplyFxPropVal(suites, pluginId, comp, child, "ADBE Vector Fill Color", v));
  }
}

// The Start and End groups of the layer's one pins group: what the make
// needs to rebuild the layer from the other end. False when it has none.
bool fGetFLPins(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& stt, tSt& end) {
  std::vector<tSt> pinsGps;
  fThrowIf(fGetPropsByRegex(suites, pluginId, layer, SV_NAME_PIN_GP, pinsGps));
  if (pinsGps.size() != 1) return false;
  tSt pinsCtt(suites);
  fGetCttOf(suites, pluginId, pinsGps.at(0), pinsCtt);
  fThrowIf(fGetPropByName(suites, pluginId, pinsCtt, SV_NAME_PIN_STT, stt));
  fThrowIf(fGetPropByName(suites, pluginId, pinsCtt, SV_NAME_PIN_END, end));
  return stt.stream && end.stream;
}

// Swaps the Start and End groups of the layer's one pins group.
void fSwapFLPins(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt stt(suites), end(suites);
  // The layer was chosen for its pins and stripping keeps them: a host that
  // lost them has failed.
  if (!fGetFLPins(suites, pluginId, layer, stt, end)) fThrowIf(A_Err_GENERIC);
  tSt sttCtt(suites), endCtt(suites);
  fGetCttOf(suites, pluginId, stt, sttCtt);
  fGetCttOf(suites, pluginId, end, endCtt);
  fSetFillsCol(suites, pluginId, comp, sttCtt, COL_END);
  fSetFillsCol(suites, pluginId, comp, endCtt, COL_STT);
  fThrowIf(ds->AEGP_SetStreamName(stt.stream, fToHost16(SV_NAME_PIN_END).data()));
  fThrowIf(ds->AEGP_SetStreamName(end.stream, fToHost16(SV_NAME_PIN_STT).data()));
  A_long sttAt = 0;
  fThrowIf(ds->AEGP_GetStreamIndexInParent(stt.stream, &sttAt));
  fThrowIf(ds->AEGP_ReorderStream(end.stream, sttAt));
}

// One key of a write-on's slider: when it lies (layer time), its value, and
// how the value moves: its interpolation and the temporal ease of its one
// dimension, on each side.
struct tKey {
  A_Time time{0, 1};
  double value = 0;
  AEGP_KeyframeInterpolationType in = AEGP_KeyInterp_LINEAR, out = AEGP_KeyInterp_LINEAR;
  AEGP_KeyframeEase easeIn{}, easeOut{};
};

// The value stream of the layer's write-on slider; empty when it has none.
tSt fGetSliderValue(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt effect(suites), value(suites);
  fThrowIf(fGetSVSlider(suites, pluginId, layer, effect));
  if (!effect.stream) return value;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(pluginId, effect.stream,
                                                                                   SV_MN_SLIDER_VAL, &value.stream));
  return value;
}

bool fGetIsSameEase(const AEGP_KeyframeEase& a, const AEGP_KeyframeEase& b) {
  return a.speedF == b.speedF && a.influenceF == b.influenceF;
}

// Whether the keys are the two the make sets: 0 then 100, both linear or
// both eased as fApplySVSlider eases them.
bool fGetIsMadeKeys(const std::vector<tKey>& keys) {
  if (keys.size() != 2 || keys.at(0).value != 0 || keys.at(1).value != 100) return false;
  bool linear = true, eased = true;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const tKey& key = keys.at(k);
    linear = linear && key.in == AEGP_KeyInterp_LINEAR && key.out == AEGP_KeyInterp_LINEAR;
    eased = eased && key.in == AEGP_KeyInterp_BEZIER && key.out == AEGP_KeyInterp_BEZIER &&
            fGetIsSameEase(key.easeIn, SV_WRITE_ON_EASES[k][0]) && fGetIsSameEase(key.easeOut, SV_WRITE_ON_EASES[k][1]);
  }
  return linear || eased;
}

// The layer's write-on keys when they were set by hand (not as the make sets
// them), in time order; none when the slider has fewer than two keys.
std::optional<std::vector<tKey>> fGetHandKeys(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt value = fGetSliderValue(suites, pluginId, layer);
  if (!value.stream) return std::nullopt;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(value.stream, &n));
  if (n < 2) return std::nullopt;
  std::vector<tKey> keys(static_cast<std::size_t>(n));
  for (A_long k = 0; k < n; ++k) {
    tKey& key = keys.at(static_cast<std::size_t>(k));
    fThrowIf(ks->AEGP_GetKeyframeTime(value.stream, k, AEGP_LTimeMode_LayerTime, &key.time));
    tStVal v(suites);
    v.fGetKeyVal(pluginId, &value, k);
    key.value = v.value.val.one_d;
    fThrowIf(ks->AEGP_GetKeyframeInterpolation(value.stream, k, &key.in, &key.out));
    fThrowIf(ks->AEGP_GetKeyframeTemporalEase(value.stream, k, 0, &key.easeIn, &key.easeOut));
  }
  if (fGetIsMadeKeys(keys)) return std::nullopt;
  return keys;
}

// Gives the layer's new write-on the keys it had, as they were set: each at
// its time with its value, interpolation and eases. The pins have swapped, so
// the same timing now draws the stroke from its other end; a key of the
// slider is how far the stroke is drawn then, whichever end it starts from.
void fSetKeysAsSet(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tKey>& was) {
  tSt value = fGetSliderValue(suites, pluginId, layer);
  if (!value.stream) return;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(value.stream, &n));
  for (A_long k = n - 1; k >= 0; --k) fThrowIf(ks->AEGP_DeleteKeyframe(value.stream, k));
  for (const tKey& key : was) {
    AEGP_KeyframeIndex idx = 0;
    fThrowIf(ks->AEGP_InsertKeyframe(value.stream, AEGP_LTimeMode_LayerTime, &key.time, &idx));
    tStVal v(suites);
    v.fGetKeyVal(pluginId, &value, idx);
    v.value.val.one_d = key.value;
    fThrowIf(ks->AEGP_SetKeyframeValue(value.stream, idx, &v.value));
    fThrowIf(ks->AEGP_SetKeyframeInterpolation(value.stream, idx, key.in, key.out));
    fThrowIf(ks->AEGP_SetKeyframeTemporalEase(value.stream, idx, 0, &key.easeIn, &key.easeOut));
  }
}

}  // namespace

bool fGetIsReversible(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt stt(suites), end(suites);
  return fGetFLPins(suites, pluginId, layer, stt, end);
}

namespace {

// Whether the layer shows a pre-composition that holds a write-on: what it
// shows is reversed inside it, on its own layers. Errors are thrown.
bool fGetIsPreComposedWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  bool isComp = false;
  fThrowIf(fGetIsCmpLyr(suites, pluginId, layer, isComp));
  if (!isComp) return false;
  AEGP_ItemH item = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerSourceItem(layer, &item));
  AEGP_CompH inner = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFromItem(item, &inner));
  if (!inner) return false;
  std::vector<AEGP_LayerH> content;
  fThrowIf(fGetAllLyrs(suites, pluginId, inner, content));
  std::vector<tSVLyrDt> writeOns;
  fGetSVLyrDts(suites, pluginId, inner, content, writeOns);
  return !writeOns.empty();
}

// The chosen layers that show a pre-composed write-on.
std::vector<AEGP_LayerH> fGetSelPreComposed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp) {
  std::vector<AEGP_LayerH> selected, out;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  for (AEGP_LayerH layer : selected) {
    if (fGetIsPreComposedWriteOn(suites, pluginId, layer)) out.push_back(layer);
  }
  return out;
}

}  // namespace

// Only a layer with Start and End pins can be made again from the other end,
// so the others are kept out of the stripping: none loses its animation
// without being rebuilt, and the user is told which were left, and which
// show a write-on that lies inside a pre-composition.
void fLnxReverseAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  if (!comp) return;
  std::vector<AEGP_LayerH> precomposed = fGetSelPreComposed(suites, pluginId, comp);
  std::vector<AEGP_LayerH> kept, left;
  for (AEGP_LayerH layer : layers) (fGetIsReversible(suites, pluginId, layer) ? kept : left).push_back(layer);
  if (!kept.empty()) {
    // The make sets its own two keys; keys set by hand are taken over as
    // they were, however many there are.
    std::vector<std::optional<std::vector<tKey>>> handKeys;
    for (AEGP_LayerH layer : kept) handKeys.push_back(fGetHandKeys(suites, pluginId, layer));
    fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
    fThrowIf(fLnxModify(suites, pluginId));
    for (AEGP_LayerH layer : kept) fSwapFLPins(suites, pluginId, comp, layer);
    fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
    fThrowIf(fLnMakeStep(suites, pluginId));
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (handKeys.at(i)) fSetKeysAsSet(suites, pluginId, kept.at(i), *handKeys.at(i));
    }
  }
  std::string text;
  if (!left.empty()) text = SV_MSG_NOT_REVERSED + fJoinLyrNms(suites, pluginId, left);
  if (!precomposed.empty()) {
    text += (text.empty() ? "" : "\n") + std::string(SV_MSG_PRECOMPOSED) + fJoinLyrNms(suites, pluginId, precomposed);
  }
  if (!text.empty()) fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

A_Err fLnxReverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // Checked before the layers are taken apart: the make step rebuilds them.
  if (!fGetIsOptionOk(suites, pluginId, fCheckAnOptions)) return A_Err_NONE;
  return fLnxReverseStep(suites, pluginId);
}

A_Err fLnxReverseStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Reverse", fLnxReverseAc);
}
