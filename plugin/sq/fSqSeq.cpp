#include "sq/fSqSeq.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "sq/fSqUtil.h"
#include "suites/Layer.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilGetSelSVLyrDts.h"
#include "util/fUtilKeyTime.h"

namespace {

double fGetOffsetS(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerOffset(layer, &t));
  return fToSec(t);
}

// The offset after both passes of the sequence: the layer's first key to the
// group's begin, then the stroke's own delay, each rounded to the frame's scale.
A_Time fGetSqOffset(double offset, double key, double begin, double strokeShift, const A_Time& frame) {
  const A_Time placed = fToTm(offset - key + begin, frame);
  return fToTm(fToSec(placed) + strokeShift, frame);
}

// The sequence: for each animated layer, character group after group and
// stroke after stroke, `place(layer, begin, strokeShift)` with the seconds
// where its group begins and its own delay within the group.
template <class Place>
void fSqSeqEach(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSqTarget& target, Place place) {
  const A_long charDelay = fGetWholeFramesOption(suites, pluginId, "Se_EtCharacterDelay", 0);
  const A_long strokeDelay = fGetWholeFramesOption(suites, pluginId, "Se_EtStrokeDelay", 0);
  if (!fGetSqTarget(suites, pluginId, target)) return;
  std::vector<tSVLyrDt>& dts = target.layers;
  const double f = target.frameS;

  // Groups hold indices into dts; equal keys apart in layer order stay apart.
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < dts.size(); ++i) {
    if (i == 0 || dts.at(i).nameKey != dts.at(i - 1).nameKey) groups.emplace_back();
    groups.back().push_back(i);
  }

  const double t0 = fGetKeyTmS(suites, dts.at(groups.at(0).at(0)).slider, 0);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const double begin = t0 + static_cast<double>(g) * charDelay * f;
    for (std::size_t j = 0; j < groups.at(g).size(); ++j) {
      place(dts.at(groups.at(g).at(j)), begin, static_cast<double>(j) * strokeDelay * f);
    }
  }
}

// Each layer is moved once, and only when it is not in place already: a
// layer set to its own start time is an undo entry that changes nothing.
void fSqMoveLayer(AEGP_SuiteHandler& suites, const tSqTarget& target, tSVLyrDt& dt, double begin,
                  double strokeShift) {
  const double offset = fGetOffsetS(suites, dt.layer);
  const double key = fGetKeyTmS(suites, dt.slider, 0);
  fThrowIf(fSetLyrOffset(suites, dt.layer, fGetSqOffset(offset, key, begin, strokeShift, target.frame)));
}

// Moves the layer's write-on alone, so that its first key lies at `begin` +
// `strokeShift`, and its in-point by as much, where the whole layer would
// have taken both: what measures the stroke's time from its in-point (a
// write-on made again, the animate-out) finds it where sequencing puts it.
// The layer keeps its start time, so its motion, its content's keys and its
// out-point stay. False, with nothing moved, when the layer would end
// before its write-on begins.
bool fSqMoveDrawing(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tSqTarget& target, tSVLyrDt& dt,
                    double begin, double strokeShift) {
  const A_Time to = fToTm(begin + strokeShift, target.frame);
  if (fGetIsKeyAt(suites, dt.slider, 0, to)) return true;
  const double shift = fToSec(to) - fGetKeyTmS(suites, dt.slider, 0);
  return fMoveWriteOnBy(suites, pluginId, dt.layer, dt.slider, shift, target.frame);
}

}  // namespace

A_Err fSqSeq(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // Refused before the command starts: a delay that is not a number of
  // frames in range would put layers where the host's times saturate.
  if (!fGetIsOptionOk(suites, pluginId, fCheckSqSeqOptions)) return A_Err_NONE;
  return fTryCatch(suites, pluginId, "SV_Sequence_Layers", fSqSeqAc);
}

void fCheckSqSeqOptions(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  static_cast<void>(fGetWholeFramesOption(suites, pluginId, "Se_EtCharacterDelay", 0));
  static_cast<void>(fGetWholeFramesOption(suites, pluginId, "Se_EtStrokeDelay", 0));
}

void fSqSeqAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tSqTarget target;
  fSqSeqEach(suites, pluginId, target, [&](tSVLyrDt& dt, double begin, double strokeShift) {
    fSqMoveLayer(suites, target, dt, begin, strokeShift);
  });
}

void fSqSeqDrawingAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tSqTarget target;
  fSqSeqEach(suites, pluginId, target, [&](tSVLyrDt& dt, double begin, double strokeShift) {
    // Only a layer with motion of its own would take it along in time; any
    // other moves whole, as sequencing moves it.
    if (!fGetIsAnimatedBesideWriteOn(suites, pluginId, dt.layer) ||
        !fSqMoveDrawing(suites, pluginId, target, dt, begin, strokeShift)) {
      fSqMoveLayer(suites, target, dt, begin, strokeShift);
    }
  });
}
