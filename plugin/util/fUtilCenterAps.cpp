#include "util/fUtilCenterAps.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilAnimated.h"

namespace {

// One vertex carried as three world points: the handles are moved as their
// end points, so the curve keeps its shape under a new layer transform.
struct tWldVio {
  tPt3 pt;
  tPt3 in;
  tPt3 out;
};

tPt3 fToPt3(const tPt& p) { return tPt3{p.x, p.y, 0.0}; }

constexpr int SV_MAX_GROUP_DEPTH = 1000;  // enclosing groups beyond are not looked at

// A layer's transform streams other than Position: any change of them over
// time turns a fixed offset of the anchor into a moving one.
constexpr AEGP_LayerStream SV_AP_FIXED[] = {AEGP_LayerStream_ANCHORPOINT, AEGP_LayerStream_SCALE,
                                            AEGP_LayerStream_ROTATION,    AEGP_LayerStream_ROTATE_X,
                                            AEGP_LayerStream_ROTATE_Y,    AEGP_LayerStream_ORIENTATION};

// What of a shape group's transform changes the shape of what it holds.
constexpr const char* SV_GP_SHAPING[] = {"ADBE Vector Scale", "ADBE Vector Skew", "ADBE Vector Skew Axis",
                                         "ADBE Vector Rotation"};

void fSetLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH& comp,
                 AEGP_LayerStream which, const tPt3& value) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  AEGP_StreamValue2 v{};
  v.streamH = stream.stream;
  v.val.three_d = AEGP_ThreeDVal{value.x, value.y, value.z};
  fThrowIf(fSetValue(suites, pluginId, stream, comp, &v));
}

bool fGetHasExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream) {
  A_Boolean on = 0;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, stream.stream, &on));
  return on != 0;
}

// Adds offset[i] to dimension i of every key of the stream, or of its
// static value when it has no key.
void fShiftStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, const A_Time& time,
                const double* offset) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_short dims = 0;
  fThrowIf(ks->AEGP_GetStreamValueDimensionality(stream.stream, &dims));
  const int n = dims < 1 ? 1 : (dims > 3 ? 3 : dims);
  A_long keys = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &keys));
  for (A_long k = 0; k < keys; ++k) {
    tStVal v(suites);
    v.fGetKeyVal(pluginId, &stream, static_cast<int>(k));
    for (int i = 0; i < n; ++i) v.value.val.four_d[i] += offset[i];
    fThrowIf(ks->AEGP_SetKeyframeValue(stream.stream, k, &v.value));
  }
  if (keys > 0) return;
  tStVal v(suites);
  v.fGetVal(pluginId, &stream, time, 1);
  for (int i = 0; i < n; ++i) v.value.val.four_d[i] += offset[i];
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetStreamValue(pluginId, stream.stream, &v.value));
}

// The path keeps its shape at every time, and so do the groups that hold
// it, from `group` (its enclosing group) outwards: carried into them at one
// time, it stays in place at all times. Their anchors and positions may
// move: they move the path as a whole, shifted or not.
bool fGetIsPathFixed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  {
    tSt shape(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, SV_MN_PATH, &shape.stream));
    if (fGetIsAnimated(suites, pluginId, shape)) return false;
  }
  tSt outer(suites);
  tSt* at = &group;
  for (int guard = 0; guard < SV_MAX_GROUP_DEPTH; ++guard) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, *at, mn));
    if (mn != SV_MN_VECTOR_GROUP) return true;
    tSt transform(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, at->stream, "ADBE Vector Transform Group",
                                                 &transform.stream));
    for (const char* name : SV_GP_SHAPING) {
      tSt one(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, transform.stream, name, &one.stream));
      if (fGetIsAnimated(suites, pluginId, one)) return false;
    }
    tSt next(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, *at, next));
    outer.fMove(std::move(next));
    at = &outer;
  }
  return true;
}

void fCenterAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
               AEGP_CompH& comp, const A_Time& time) {
  if (paths.empty()) return;
  tRect rect{};
  fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
  // Already centred (the anchor at the origin, the content's centre on it):
  // writing it all again would be an undo entry that changes nothing.
  {
    tStVal anchor(suites);
    anchor.fGetLyrVal(layer, AEGP_LayerStream_ANCHORPOINT, time, 0);
    const AEGP_ThreeDVal& a = anchor.value.val.three_d;
    if (a.x == 0.0 && a.y == 0.0 && a.z == 0.0 && fGetIsAlmostZero((rect.l + rect.r) / 2.0) &&
        fGetIsAlmostZero((rect.t + rect.b) / 2.0)) {
      return;
    }
  }
  if (!fGetIsApMovable(suites, pluginId, layer)) return;
  // Each path through its own groups: a layer whose paths lie in groups
  // with different transforms keeps every one of them in place.
  std::vector<tSt> groups;
  for (tSt& path : paths) {
    groups.emplace_back(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, path, groups.back()));
  }
  for (std::size_t k = 0; k < paths.size(); ++k) {
    if (!fGetIsPathFixed(suites, pluginId, paths.at(k), groups.at(k))) return;
  }

  std::vector<std::vector<tVio>> vioss;
  fThrowIf(fGetVioss(suites, pluginId, paths, time, vioss));
  std::vector<std::vector<tWldVio>> worlds;
  worlds.reserve(vioss.size());
  // Moving the layer leaves its groups' transforms as they are: the way back
  // into each group is read with the way out of it.
  std::vector<A_Matrix4> intoGps(vioss.size(), fGetIdtMtx());
  for (std::size_t k = 0; k < vioss.size(); ++k) {
    A_Matrix4 fwd = fGetIdtMtx();
    fThrowIf(fGetToWldMtx(suites, pluginId, comp, layer, fwd));
    fThrowIf(fGetToAndFromGpMtx(suites, pluginId, comp, groups.at(k), intoGps.at(k), fwd));
    std::vector<tWldVio> world;
    world.reserve(vioss.at(k).size());
    for (const tVio& v : vioss.at(k)) {
      world.push_back(tWldVio{fGetPt3FromMtx(fwd, fToPt3(v.pt)), fGetPt3FromMtx(fwd, fToPt3(v.pt + v.tanIn)),
                              fGetPt3FromMtx(fwd, fToPt3(v.pt + v.tanOut))});
    }
    worlds.push_back(std::move(world));
  }

  fMoveAp(suites, pluginId, layer, comp, time, tPt3{(rect.l + rect.r) / 2.0, (rect.t + rect.b) / 2.0, 0.0},
          tPt3{0.0, 0.0, 0.0});

  for (std::size_t k = 0; k < paths.size(); ++k) {
    A_Matrix4 back = intoGps.at(k);
    fThrowIf(fGetFromWldMtx(suites, pluginId, comp, layer, back));
    const std::vector<tWldVio>& world = worlds.at(k);
    std::vector<tVio> vios;
    vios.reserve(world.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
      tVio v;
      v.pt = tPt(fGetPt3FromMtx(back, world.at(i).pt));
      v.tanIn = tPt(fGetPt3FromMtx(back, world.at(i).in)) - v.pt;
      v.tanOut = tPt(fGetPt3FromMtx(back, world.at(i).out)) - v.pt;
      v.idx = static_cast<int32_t>(i);
      vios.push_back(v);
    }
    fThrowIf(fSetPathVal(suites, pluginId, paths.at(k), comp, time, vios, nullptr, nullptr, nullptr));
  }
}

}  // namespace

bool fGetIsApMovable(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  for (AEGP_LayerStream which : SV_AP_FIXED) {
    if (fGetIsAnimated(suites, pluginId, layer, which)) return false;
  }
  for (tSt& position : fGetPosStrms(suites, pluginId, layer)) {
    if (fGetHasExpr(suites, pluginId, position)) return false;
  }
  return true;
}

void fMoveAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH& comp,
             const A_Time& time, const tPt3& shown, const tPt3& anchor) {
  tPt3 at{};
  fThrowIf(fToWorld(suites, pluginId, comp, layer, shown, at));
  AEGP_LayerH parent = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(layer, &parent));
  if (parent) fThrowIf(fFromWorld(suites, pluginId, comp, parent, tPt3(at), at));
  tStVal now(suites);
  now.fGetLyrVal(layer, AEGP_LayerStream_POSITION, time, 0);
  const AEGP_ThreeDVal& p = now.value.val.three_d;
  const double offset[3] = {at.x - p.x, at.y - p.y, at.z - p.z};
  fSetLyrStrm(suites, pluginId, layer, comp, AEGP_LayerStream_ANCHORPOINT, anchor);
  std::vector<tSt> position = fGetPosStrms(suites, pluginId, layer);
  if (position.size() == 1) {
    fShiftStrm(suites, pluginId, position.at(0), time, offset);
    return;
  }
  for (std::size_t d = 1; d < position.size() && d <= 3; ++d) {
    fShiftStrm(suites, pluginId, position.at(d), time, &offset[d - 1]);
  }
}

void fShiftAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time,
              const tPt3& by) {
  tSt anchor(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, AEGP_LayerStream_ANCHORPOINT,
                                                                    &anchor.stream));
  const double offset[3] = {by.x, by.y, by.z};
  fShiftStrm(suites, pluginId, anchor, time, offset);
}

void fCenterAps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                AEGP_CompH& comp, const A_Time& time) {
  fCenterApsOf(suites, pluginId, layers, nullptr, comp, time);
}

void fCenterApsOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                  std::vector<std::vector<tSt>>* paths, AEGP_CompH& comp, const A_Time& time) {
  if (layers.empty()) return;
  // A parent's new anchor and position would carry its children along.
  const std::vector<AEGP_LayerH> parents = fGetParentLyrs(suites, pluginId, comp);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    AEGP_LayerH layer = layers.at(i);
    if (std::find(parents.begin(), parents.end(), layer) != parents.end()) continue;
    if (paths) {
      fCenterAp(suites, pluginId, layer, paths->at(i), comp, time);
      continue;
    }
    std::vector<tSt> read;
    fThrowIf(fGetPathProps(suites, pluginId, layer, read));
    fCenterAp(suites, pluginId, layer, read, comp, time);
  }
}

void fCenterApsAndSelect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                         AEGP_CompH& comp, const A_Time& time) {
  fCenterAps(suites, pluginId, layers, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
}
