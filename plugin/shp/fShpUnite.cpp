#include "shp/fShpUnite.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilWriteOn.h"

namespace {

constexpr const char* SV_MSG_NOT_UNIFIED = "Not unified, left as they were (they hold a write-on): ";
constexpr const char* SV_MSG_MOVES_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";

constexpr int SV_MAX_GROUP_DEPTH = 1000;  // enclosing groups beyond are not looked at

// What of a shape group's transform places what it holds, and whether it is
// a point in space (those ease as one dimension).
constexpr std::pair<const char*, bool> SV_GP_PLACING[] = {
    {"ADBE Vector Anchor", true}, {"ADBE Vector Position", true},  {"ADBE Vector Scale", false},
    {"ADBE Vector Skew", false},  {"ADBE Vector Skew Axis", false}, {"ADBE Vector Rotation", false}};

struct tLyrDt {
  AEGP_LayerH layer = nullptr;
  int index = 0;
};

tSt fGetParent(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  tSt parent(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, prop.stream, &parent.stream));
  return parent;
}

// The target's contents group must lie at the same place in the tree; the
// layer index is not compared.
bool fGetIsSamePlace(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  return std::equal(a.begin() + 1, a.end(), b.begin() + 1);
}

// Copies S's paths into T's contents, transformed so that they show where
// they were, and takes them out of S. S goes when no path is left in it:
// paths in its other groups were not copied and must not be lost.
void fMoveShpPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                   AEGP_LayerH target, tShpUnifyDt& t, AEGP_LayerH source, tShpUnifyDt& s) {
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToGpMtx(suites, pluginId, comp, t.group, m));
  fThrowIf(fGetFromWldMtx(suites, pluginId, comp, target, m));
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, source, m));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, s.group, m));
  for (std::size_t k = s.paths.size(); k-- > 0;) {
    tSt& path = s.paths.at(k);
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    bool isOpen = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, path, time, isOpen));
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, path, name));
    fThrowIf(fApplyNewPathToCtt(suites, pluginId, t.contents, comp, time, fGetViosFromMtx(m, vios), isOpen, name,
                                t.insertIdx));
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (std::size_t k = s.paths.size(); k-- > 0;) fThrowIf(ds->AEGP_DeleteStream(s.paths.at(k).stream));
  std::vector<tSt> left;
  fThrowIf(fGetPathProps(suites, pluginId, source, left));
  if (left.empty()) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(source));
}

// The placing streams of `group` and of every shape group around it, from
// the inside out, in the order of SV_GP_PLACING.
std::vector<tSt> fGetGpPlacing(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::vector<tSt> out;
  tSt outer(suites);
  tSt* at = &group;
  for (int guard = 0; guard < SV_MAX_GROUP_DEPTH; ++guard) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, *at, mn));
    if (mn != SV_MN_VECTOR_GROUP) break;
    tSt transform(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, at->stream, "ADBE Vector Transform Group",
                                                 &transform.stream));
    for (const auto& one : SV_GP_PLACING) {
      out.emplace_back(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, transform.stream, one.first, &out.back().stream));
    }
    tSt next(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, *at, next));
    outer.fMove(std::move(next));
    at = &outer;
  }
  return out;
}

// Whether S's paths, carried into T at the current time, show where they
// showed at every time: the transform between their groups never changes,
// and no path changes its shape over time; and whether S can go without
// taking a parent away from the layers in `parents`. A pair unify would
// not merge anyway (no path, another place in the tree) counts as carried.
bool fGetIsCarried(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH target, AEGP_LayerH source,
                   const std::vector<AEGP_LayerH>& parents, const A_Time& time) {
  tShpUnifyDt t, s;
  fGetShpDt(suites, pluginId, target, false, t);
  fGetShpDt(suites, pluginId, source, false, s);
  if (!t.hasPaths || !s.hasPaths || !fGetIsSamePlace(s.contentsId, t.contentsId)) return true;
  if (std::find(parents.begin(), parents.end(), source) != parents.end()) return false;
  const tAlike layers = fGetMovesAlike(suites, pluginId, source, target, time);
  if (layers == tAlike::Not) return false;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (tSt& path : s.paths) {
    tSt shape(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, SV_MN_PATH, &shape.stream));
    if (fGetIsAnimated(suites, pluginId, shape)) return false;
  }
  // Groups that stand still keep any fixed transform fixed; moving ones
  // only when they move alike around layers placed alike.
  std::vector<tSt> gt = fGetGpPlacing(suites, pluginId, t.group);
  std::vector<tSt> gs = fGetGpPlacing(suites, pluginId, s.group);
  bool still = true;
  for (std::vector<tSt>* gps : {&gt, &gs}) {
    for (tSt& one : *gps) still = still && !fGetIsAnimated(suites, pluginId, one);
  }
  if (still) return true;
  if (layers != tAlike::Same || gt.size() != gs.size()) return false;
  constexpr std::size_t n = sizeof(SV_GP_PLACING) / sizeof(SV_GP_PLACING[0]);
  for (std::size_t i = 0; i < gt.size(); ++i) {
    if (fGetAlike(suites, pluginId, gs.at(i), gt.at(i), SV_GP_PLACING[i % n].second, time) != tAlike::Same) {
      return false;
    }
  }
  return true;
}

}  // namespace

void fGetShpDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool isTarget, tShpUnifyDt& dt) {
  dt.hasPaths = true;
  std::vector<tSt> all;
  fThrowIf(fGetPathProps(suites, pluginId, layer, all));
  if (all.empty()) {
    dt.hasPaths = false;
    return;
  }
  dt.contents = fGetParent(suites, pluginId, all.at(0));
  fThrowIf(fGetPropID(suites, pluginId, dt.contents, layer, dt.contentsId));
  dt.group = tSt(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, all.at(0), dt.group));
  for (tSt& path : all) {
    tSt parent = fGetParent(suites, pluginId, path);
    std::vector<int> id;
    fThrowIf(fGetPropID(suites, pluginId, parent, layer, id));
    if (fGetIsSamePropID(id, dt.contentsId)) dt.paths.push_back(std::move(path));
  }
  dt.insertIdx = -1;
  if (!isTarget) return;
  A_long last = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetStreamIndexInParent(dt.paths.at(dt.paths.size() - 1).stream, &last));
  dt.insertIdx = last + 1;
}

A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  if (!comp || shapes.empty()) return A_Err_NONE;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  std::vector<tLyrDt> dts;
  for (AEGP_LayerH layer : shapes) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
    dts.push_back(tLyrDt{layer, index});
  }
  std::stable_sort(dts.begin(), dts.end(), [](const tLyrDt& a, const tLyrDt& b) { return a.index < b.index; });

  std::vector<std::u16string> names(dts.size());
  std::vector<bool> held(dts.size(), false);
  for (std::size_t i = 0; i < dts.size(); ++i) {
    fThrowIf(fGetLyrNm(suites, pluginId, dts.at(i).layer, names.at(i)));
    held.at(i) = fGetHoldsWriteOn(suites, pluginId, dts.at(i).layer);
  }
  // A written layer is a run of its own and parts its neighbours: its
  // write-on would break with paths gathered into it or taken out of it. It
  // is left as it is, and named when it would have been joined.
  // A layer whose content would move at other times, gathered into the
  // run's first layer, or that other layers hang on (deleted, it would take
  // their parent away), opens a run of its own, named: the layers below it
  // may still join it, and nothing is stacked otherwise than before.
  const std::vector<AEGP_LayerH> parents = fGetParentLyrs(suites, pluginId, comp);
  std::vector<std::vector<AEGP_LayerH>> runs;
  std::vector<bool> written;
  std::vector<AEGP_LayerH> passed, apart;
  for (std::size_t i = 0; i < dts.size(); ++i) {
    const bool asAbove = i > 0 && names.at(i) == names.at(i - 1);
    const bool asBelow = i + 1 < dts.size() && names.at(i) == names.at(i + 1);
    if (held.at(i) && (asAbove || asBelow)) passed.push_back(dts.at(i).layer);
    bool moves = false;
    if (asAbove && !held.at(i) && !held.at(i - 1)) {
      moves = !fGetIsCarried(suites, pluginId, runs.back().at(0), dts.at(i).layer, parents, time);
      if (moves) apart.push_back(dts.at(i).layer);
    }
    if (!asAbove || held.at(i) || held.at(i - 1) || moves) {
      runs.emplace_back();
      written.push_back(held.at(i));
    }
    runs.back().push_back(dts.at(i).layer);
  }

  std::vector<AEGP_LayerH> targets, centred;
  for (std::size_t r = runs.size(); r-- > 0;) {
    std::vector<AEGP_LayerH>& run = runs.at(r);
    AEGP_LayerH target = run.at(0);
    targets.push_back(target);
    if (written.at(r)) continue;
    centred.push_back(target);
    if (run.size() < 2) continue;
    tShpUnifyDt t;
    fGetShpDt(suites, pluginId, target, true, t);
    if (!t.hasPaths) continue;
    for (std::size_t k = run.size(); k-- > 1;) {
      tShpUnifyDt s;
      fGetShpDt(suites, pluginId, run.at(k), false, s);
      if (!s.hasPaths || !fGetIsSamePlace(s.contentsId, t.contentsId)) continue;
      fMoveShpPaths(suites, pluginId, comp, time, target, t, run.at(k), s);
    }
  }
  fCenterAps(suites, pluginId, centred, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, targets));
  if (!passed.empty()) fReportLyrs(suites, pluginId, SV_MSG_NOT_UNIFIED, passed);
  if (!apart.empty()) fReportLyrs(suites, pluginId, SV_MSG_MOVES_OTHERWISE, apart);
  return A_Err_NONE;
}

A_Err fShpUnite(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Unify", fShpUniteAc);
}
