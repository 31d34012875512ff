#include "util/fUtilCenterAps.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// One vertex carried as three world points: the handles are moved as their
// end points, so the curve keeps its shape under a new layer transform.
struct tWldVio {
  tPt3 pt;
  tPt3 in;
  tPt3 out;
};

tPt3 fToPt3(const tPt& p) { return tPt3{p.x, p.y, 0.0}; }

void fSetLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH& comp,
                 AEGP_LayerStream which, const tPt3& value) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  AEGP_StreamValue2 v{};
  v.streamH = stream.stream;
  v.val.three_d = AEGP_ThreeDVal{value.x, value.y, value.z};
  fThrowIf(fSetValue(suites, pluginId, stream, comp, &v));
}

void fCenterAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH& comp,
               const A_Time& time) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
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
  // Each path through its own groups: a layer whose paths lie in groups
  // with different transforms keeps every one of them in place.
  std::vector<tSt> groups;
  for (tSt& path : paths) {
    groups.emplace_back(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, path, groups.back()));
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

  tPt3 center{};
  fThrowIf(fToWorld(suites, pluginId, comp, layer, tPt3{(rect.l + rect.r) / 2.0, (rect.t + rect.b) / 2.0, 0.0},
                    center));
  fSetLyrStrm(suites, pluginId, layer, comp, AEGP_LayerStream_ANCHORPOINT, tPt3{0.0, 0.0, 0.0});
  AEGP_LayerH parent = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(layer, &parent));
  if (parent) fThrowIf(fFromWorld(suites, pluginId, comp, parent, tPt3(center), center));
  fSetLyrStrm(suites, pluginId, layer, comp, AEGP_LayerStream_POSITION, center);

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

void fCenterAps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                AEGP_CompH& comp, const A_Time& time) {
  for (AEGP_LayerH layer : layers) fCenterAp(suites, pluginId, layer, comp, time);
}

void fCenterApsAndSelect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                         AEGP_CompH& comp, const A_Time& time) {
  fCenterAps(suites, pluginId, layers, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
}
