#include "ex/fExTrail.h"

#include <cmath>
#include <string>
#include <vector>

#include "ex/fExTrlLyrs.h"
#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "suites/Comp.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilGetSelSVLyrDts.h"
#include "util/fUtilKeyTime.h"

namespace {

constexpr int SV_TRAIL_SAMPLES = 100;  // chords per Bezier segment when measuring
// The widest bridge handles, in percent of the gap, and the longest run-on, in
// pixels, that still make a trail one can see; beyond them the path's length
// overflows and the trail would silently draw nothing.
constexpr double SV_MAX_TRAIL_SMOOTHNESS = 10000.0;
constexpr double SV_MAX_TRAIL_SURPLUS = 100000.0;

struct tTrailOpts {
  double smoothness = 0.0, surplus = 0.0;
};

// A value that is not finite or out of its range throws tOptionRefused.
tTrailOpts fGetTrailOpts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tTrailOpts o;
  o.smoothness =
      fGetNumberOption(suites, pluginId, "Ex_EtSmoothnessPar", -SV_MAX_TRAIL_SMOOTHNESS, SV_MAX_TRAIL_SMOOTHNESS);
  o.surplus = fGetNumberOption(suites, pluginId, "Ex_EtSurplusLength", -SV_MAX_TRAIL_SURPLUS, SV_MAX_TRAIL_SURPLUS);
  return o;
}

// The selected animated layers that have a centre line, and what the trail
// commands read with them.
struct tTrailTarget : tExCmp {
  std::vector<tSVLyrDt> dts;
  std::vector<std::vector<tVio>> bones;
};

// False when there is nothing to work on.
bool fGetTrailTarget(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tTrailTarget& t) {
  if (!fGetExCmp(suites, pluginId, t) || t.selected.empty()) return false;
  fGetSVLyrDts(suites, pluginId, t.comp, t.selected, t.dts);
  if (t.dts.empty()) return false;
  fGetBonesFromSVLyrDts(suites, pluginId, t.comp, t.time, t.dts, t.bones);
  return !t.bones.empty();
}

// One frame of tracker run per 50 pixels of trail.
double fGetTrailFrames(const std::vector<double>& shares) {
  long double total = 0.0L;
  for (double s : shares) total += s;
  return std::trunc(static_cast<double>(total) * 0.02);
}

// A vertex `surplus` pixels on from an end, in the direction the path leaves it.
tVio fGetRunOn(const tVio& end, const tPt& dirBack, double surplus) {
  const double len = std::hypot(dirBack.x, dirBack.y);
  const tPt u = len == 0.0 ? tPt{0, 0} : tPt{-dirBack.x / len, -dirBack.y / len};
  return tVio{end.pt + u * surplus, tPt{0, 0}, tPt{0, 0}, end.idx};
}

void fSetTrailExprs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSVLyrDt>& dts,
                    const std::vector<tFLPar>& pars) {
  const std::string tracker = f16To8(SV_NAME_TRLTRC);
  for (std::size_t i = 0; i < dts.size(); ++i) {
    fSetStrmExpr(suites, pluginId, dts.at(i).slider.stream, fGetTrailExpr(pars.at(i), tracker));
  }
}

// Every layer but the first animated one, then the new layers, begins where
// the first animated layer begins. An animated layer with motion of its own
// keeps its start time, its in-point and write-on moving instead: moved in
// time whole, it would take that motion along and part from what it was
// drawn with; unless it would end before t0, when it is moved whole after all.
void fAlignInPoints(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tTrailTarget& t,
                    const std::vector<AEGP_LayerH>& made) {
  double t0 = 0.0;
  fThrowIf(fGetInPointS(suites, t.dts.at(0).layer, 1, t0));
  for (std::size_t i = 1; i < t.dts.size(); ++i) {
    tSVLyrDt& dt = t.dts.at(i);
    double in = 0.0;
    fThrowIf(fGetInPointS(suites, dt.layer, 1, in));
    const bool moved = fToTm(t0 - in, t.frame).value != 0 && fGetIsAnimatedBesideWriteOn(suites, pluginId, dt.layer) &&
                       fMoveWriteOnBy(suites, pluginId, dt.layer, dt.slider, t0 - in, t.frame);
    if (!moved) fMoveInPointTo(suites, dt.layer, t0, t.frame);
  }
  for (AEGP_LayerH layer : made) {
    if (layer) fMoveInPointTo(suites, layer, t0, t.frame);
  }
}

}  // namespace

A_Err fExTrail(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  A_Boolean motionOnly = 0;
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Ex_MotionOnly", motionOnly));
  if (!motionOnly && !fGetIsOptionOk(suites, pluginId, [](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        static_cast<void>(fGetTrailOpts(s, id));
      })) {
    return A_Err_NONE;
  }
  return fTryCatch(suites, pluginId, "SV_Extra_Trail", motionOnly ? fExTrailSeqMotionAc : fExTrailAc);
}

void fExTrailAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  const tTrailOpts opts = fGetTrailOpts(suites, pluginId);
  const double smoothness = opts.smoothness, surplus = opts.surplus;

  tTrailTarget t;
  if (!fGetTrailTarget(suites, pluginId, t) || t.bones.size() < 2) return;
  std::vector<std::vector<tVio>>& bones = t.bones;

  std::vector<double> lengths;
  for (const std::vector<tVio>& bone : bones) lengths.push_back(fGetPathLen(bone, SV_TRAIL_SAMPLES));
  for (std::size_t i = 1; i < bones.size(); ++i) fSmoothTwoOpen(bones.at(i - 1), bones.at(i), smoothness);

  const bool runOn = surplus > 0.0;
  std::vector<double> shares;
  if (runOn) shares.push_back(surplus);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (i > 0) {
      const std::vector<tVio> bridge{bones.at(i - 1).back(), bones.at(i).front()};
      shares.push_back(fGetPathLen(bridge, SV_TRAIL_SAMPLES));
    }
    shares.push_back(lengths.at(i));
  }
  if (runOn) shares.push_back(surplus);
  const std::vector<tFLPar> pars = fGetFLPars(shares, runOn, runOn);
  if (pars.size() != bones.size()) return;  // a trail of no length draws nothing

  std::vector<tVio> path;
  for (const std::vector<tVio>& bone : bones) path.insert(path.end(), bone.begin(), bone.end());
  if (runOn && path.size() >= 2) {
    const tVio first = fGetRunOn(path.at(0), fGetVioDirVecOut(path.at(0), path.at(1)), surplus);
    const std::size_t n = path.size();
    const tVio last = fGetRunOn(path.at(n - 1), fGetVioDirVecIn(path.at(n - 1), path.at(n - 2)), surplus);
    path.insert(path.begin(), first);
    path.push_back(last);
  }

  const int k = t.dts.at(0).layerIndex;
  AEGP_LayerH trail = nullptr, tracker = nullptr, particle = nullptr, trim = nullptr;
  fMakeTrlLyr(suites, pluginId, t.comp, t.time, path, trail);
  fThrowIf(fReOrderNewLyr(suites, pluginId, t.comp, trail, k));
  fMakeTrlTracker(suites, pluginId, t.comp, t.time, false, fGetTrailFrames(shares), false, tracker);
  fThrowIf(fReOrderNewLyr(suites, pluginId, t.comp, tracker, k));
  fMakeTrlPtcl(suites, pluginId, t.comp, particle);
  fThrowIf(fReOrderNewLyr(suites, pluginId, t.comp, particle, k));
  fMakeTrlTrm(suites, pluginId, t.comp, trim);
  fThrowIf(fReOrderNewLyr(suites, pluginId, t.comp, trim, k));

  fSetTrailExprs(suites, pluginId, t.dts, pars);
  fAlignInPoints(suites, pluginId, t, {trail, tracker, particle, trim});
}

void fExTrailSeqMotionAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tTrailTarget t;
  if (!fGetTrailTarget(suites, pluginId, t)) return;

  // Zero-length gaps between the bones make neighbouring stretches touch.
  std::vector<double> shares;
  for (std::size_t i = 0; i < t.bones.size(); ++i) {
    if (i > 0) shares.push_back(0.0);
    shares.push_back(fGetPathLen(t.bones.at(i), SV_TRAIL_SAMPLES));
  }
  const std::vector<tFLPar> pars = fGetFLPars(shares, false, false);
  if (pars.size() != t.bones.size()) return;  // no length to share out

  AEGP_LayerH tracker = nullptr;
  fMakeTrcNull(suites, pluginId, t.comp, t.time, fGetTrailFrames(shares), tracker);
  fThrowIf(fReOrderNewLyr(suites, pluginId, t.comp, tracker, t.dts.at(0).layerIndex));

  fSetTrailExprs(suites, pluginId, t.dts, pars);
  fAlignInPoints(suites, pluginId, t, {tracker});
}
