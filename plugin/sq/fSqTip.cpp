/*
 * Tip commands for the selected shape layers: showing or hiding the groups named SV_NAME_TIPGP,
 * and copying and pasting three tip slider values through one store that lasts for the whole
 * process. Copy reads the active layer's tip sliders at the current time, from its selected
 * properties or, if none of them is a tip slider, from all its effects. Paste writes each stored
 * value into every matching unkeyed slider of the selected shape layers. Each command runs inside
 * fTryCatch under its own undo group name.
 */
#include "sq/fSqTip.h"

#include <limits>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilSvNames.h"

namespace {

constexpr const char* SV_MN_FXGP = "ADBE Effect Parade";
constexpr const char* SV_MN_GROUP = "ADBE Vector Group";

// The store's field for a tip slider's name; null for any other name.
double* fTipVal(tTipStore& store, const std::u16string& name) {
  // Each tip name maps to its own field; fGetTipFxs also calls this only to test whether a name is
  // a tip name.
  if (name == SV_NAME_TIPSC) return &store.vTipH;
  if (name == SV_NAME_TIPDSTT) return &store.vTipF;
  if (name == SV_NAME_TIPDEND) return &store.vTipL;
  return nullptr;
}

// A tip slider's value stream (left empty when the effect has none) and its
// field in the store.
double* fGetTipSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& effect, tSt& slider) {
  fThrowIf(fGetPropByMn(suites, pluginId, effect, SV_MN_SLIDER_VAL, slider));
  if (!slider.stream) return nullptr;
  std::u16string name;
  // The field is chosen by the effect's own name, not by the name of its value stream.
  fThrowIf(fGetStrmNm(suites, pluginId, effect, name));
  return fTipVal(fGetSetTipStrage(), name);
}

}  // namespace

tTipStore& fGetSetTipStrage() {
  // Infinity marks a value that was never copied; paste skips any field that is not below
  // infinity.
  static tTipStore store{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity()};
  return store;
}

void fSqTipOnOffAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t on) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  for (AEGP_LayerH layer : layers) {
    std::vector<tSt> groups;
    fThrowIf(fGetPropsByName(suites, pluginId, layer, SV_NAME_TIPGP, groups));
    for (tSt& group : groups) {
      std::string mn;
      fThrowIf(fGetMatchName(suites, pluginId, group, mn));
      // Only a shape group with the tip name is shown or hidden; any other property with that name
      // is left alone.
      if (mn != SV_MN_GROUP) continue;
      fThrowIf(fSetEyeball(suites, group, on != 0));
    }
  }
}

void fSqTipOnAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fSqTipOnOffAc(suites, pluginId, 1);
}

void fSqTipOffAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fSqTipOnOffAc(suites, pluginId, 0);
}

void fGetTipFxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& props,
                std::vector<tSt>& tipFxs) {
  // A throwaway store: only fTipVal's null or non-null answer is used here.
  tTipStore names{};
  for (tSt& prop : props) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, prop, name));
    if (!fTipVal(names, name)) continue;
    // A slider is never a layer's root, so it has a parent: failing to get it is a failure.
    std::string ownMn, parentMn;
    fThrowIf(fGetMatchName(suites, pluginId, prop, ownMn));
    if (ownMn != SV_MN_SLIDER) continue;
    tSt parent(suites);
    fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, prop.stream, &parent.stream));
    fThrowIf(fGetMatchName(suites, pluginId, parent, parentMn));
    // Only a slider effect that sits directly in the layer's effect list is kept.
    if (parentMn != SV_MN_FXGP) continue;
    // The entry in `props` is moved from, so callers must not use it after this call.
    tipFxs.push_back(std::move(prop));
  }
}

void fSaveTipVals(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const A_Time& time,
                  std::vector<tSt>& tipFxs) {
  for (tSt& effect : tipFxs) {
    tSt slider(suites);
    double* kept = fGetTipSlider(suites, pluginId, effect, slider);
    if (!kept) continue;
    tStVal value(suites);
    value.fGetVal(pluginId, &slider, time, 0);
    *kept = value.value.val.one_d;
  }
}

void fSqPrmCopyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time now{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, now));
  // With no active layer or comp, nothing is copied and the store keeps its values.
  if (!layer || !comp) return;
  bool isShape = false;
  fThrowIf(fGetIsShpLyr(suites, pluginId, layer, isShape));
  if (!isShape) return;

  std::vector<tSt> selected, tipFxs;
  fThrowIf(fGetSelProps(suites, pluginId, comp, selected));
  fGetTipFxs(suites, pluginId, selected, tipFxs);
  // No selected property is a tip slider, so every effect of the layer is searched instead.
  if (tipFxs.empty()) {
    std::vector<tSt> effects;
    fThrowIf(fGetFxProps(suites, pluginId, layer, effects));
    fGetTipFxs(suites, pluginId, effects, tipFxs);
  }
  fSaveTipVals(suites, pluginId, now, tipFxs);
}

void fSqPrmPasteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  for (AEGP_LayerH layer : layers) {
    std::vector<tSt> effects, tipFxs;
    fThrowIf(fGetFxProps(suites, pluginId, layer, effects));
    fGetTipFxs(suites, pluginId, effects, tipFxs);
    for (tSt& effect : tipFxs) {
      tSt slider(suites);
      const double* kept = fGetTipSlider(suites, pluginId, effect, slider);
      // Skips fields still at infinity, never copied, and NaN too, since NaN is never below
      // infinity.
      if (!kept || !(*kept < std::numeric_limits<double>::infinity())) continue;
      bool keyed = false;
      fThrowIf(fGetHasKey(suites, slider, keyed));
      // A keyed slider is left unchanged so that its animation stays; only static values are
      // written.
      if (keyed) continue;
      fThrowIf(fSetStaticOneD(suites, pluginId, slider, *kept));
    }
  }
}

A_Err fSqTipOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Sequence_TipOn", fSqTipOnAc);
}

A_Err fSqTipOff(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Sequence_TipOff", fSqTipOffAc);
}

A_Err fSqPrmCopy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Sequence_Copy", fSqPrmCopyAc);
}

A_Err fSqPrmPaste(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Sequence_Paste", fSqPrmPasteAc);
}
