#include "ln/fLnxReverse.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnMake.h"
#include "ln/fLnPin.h"
#include "ln/fLnxModify.h"
#include "suites/DynamicStream.h"
#include "suites/Utility.h"
#include "util/fUtilNames.h"

namespace {

constexpr const char* SV_MN_GROUP_CTT = "ADBE Vectors Group";
constexpr const char* SV_MN_FILL_GRAPHIC = "ADBE Vector Graphic - Fill";
constexpr const char* SV_MSG_NOT_REVERSED = "Not reversed, left as they were (no Start and End pins): ";

void fGetCttOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, tSt& contents) {
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(
      pluginId, group.stream, SV_MN_GROUP_CTT, &contents.stream));
}

// Every fill among the contents' children takes the colour.
void fSetFillsCol(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& contents,
                  const tPinColor& colour) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long count = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(contents.stream, &count));
  for (A_long i = 0; i < count; ++i) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, i, &child.stream));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, child, mn));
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

// Names the selected layers that were left as they were, in one message.
}  // namespace

bool fGetIsReversible(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt stt(suites), end(suites);
  return fGetFLPins(suites, pluginId, layer, stt, end);
}

// Only a layer with Start and End pins can be made again from the other end,
// so the others are kept out of the stripping: none loses its animation
// without being rebuilt, and the user is told which were left.
void fLnxReverseAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  if (layers.empty()) return;
  std::vector<AEGP_LayerH> kept, left;
  for (AEGP_LayerH layer : layers) (fGetIsReversible(suites, pluginId, layer) ? kept : left).push_back(layer);
  if (!kept.empty()) {
    fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
    fThrowIf(fLnxModify(suites, pluginId));
    for (AEGP_LayerH layer : kept) fSwapFLPins(suites, pluginId, comp, layer);
    fThrowIf(fSelectLyrs(suites, pluginId, comp, kept));
    fThrowIf(fLnMakeStep(suites, pluginId));
  }
  if (!left.empty()) fReportLyrs(suites, pluginId, SV_MSG_NOT_REVERSED, left);
}

A_Err fLnxReverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // Checked before the layers are taken apart: the make step rebuilds them.
  if (!fGetIsOptionOk(suites, pluginId, fCheckAnOptions)) return A_Err_NONE;
  return fLnxReverseStep(suites, pluginId);
}

A_Err fLnxReverseStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Reverse", fLnxReverseAc);
}
