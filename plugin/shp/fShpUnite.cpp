#include "shp/fShpUnite.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilCarry.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilWriteOn.h"

namespace {

constexpr const char* SV_MSG_NOT_UNIFIED = "Not unified, left as they were (they hold a write-on): ";
constexpr const char* SV_MSG_MOVES_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";
constexpr const char* SV_MSG_SHOWS_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they would show otherwise: their opacity, time span, "
    "switches, blending, fills, strokes, masks or effects differ): ";
constexpr const char* SV_MSG_EXPRESSION =
    "Not unified with the layers above them, kept apart (an expression places or shows them, and its result cannot be "
    "read here): ";
constexpr const char* SV_MSG_NO_PLACE =
    "Not unified with the layers above them, kept apart (their paths lie in a group the layer above does not have): ";

constexpr int SV_MAX_GROUP_DEPTH = 1000;  // index paths deeper are not followed

bool fGetIsIn(const std::vector<AEGP_LayerH>& layers, AEGP_LayerH layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Why a layer stays apart from the run above it.
enum class tApart { No, Moves, ShowsOtherwise, Expression, NoPlace };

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

// Where S's paths go in T: beside T's own paths when they lie at the same
// place of the tree; else into T's group at S's place, at the index S's
// first path has there (a divided word's pieces each keep every glyph's
// group, emptied but for their own path). `found` false: T has no group
// there.
struct tInto {
  tSt contents;
  tSt group;
  int insertIdx = -1;
  bool found = false;
};

tInto fGetInto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH target, tShpUnifyDt& t,
               tShpUnifyDt& s) {
  tInto into;
  into.contents = tSt(suites);
  into.group = tSt(suites);
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  if (fGetIsSamePlace(s.contentsId, t.contentsId)) {
    fThrowIf(ss->AEGP_DuplicateStreamRef(pluginId, t.contents.stream, &into.contents.stream));
    fThrowIf(ss->AEGP_DuplicateStreamRef(pluginId, t.group.stream, &into.group.stream));
    into.insertIdx = t.insertIdx;
    into.found = true;
    return into;
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt at(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefForLayer(pluginId, target, &at.stream));
  const std::size_t depth = std::min<std::size_t>(s.contentsId.size(), SV_MAX_GROUP_DEPTH);
  for (std::size_t i = 1; i < depth; ++i) {
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    fThrowIf(ds->AEGP_GetStreamGroupingType(at.stream, &type));
    if (type != AEGP_StreamGroupingType_NAMED_GROUP && type != AEGP_StreamGroupingType_INDEXED_GROUP) return into;
    A_long n = 0;
    fThrowIf(ds->AEGP_GetNumStreamsInGroup(at.stream, &n));
    const int k = s.contentsId.at(i);
    if (k < 0 || k >= n) return into;
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, at.stream, k, &child.stream));
    at.fMove(std::move(child));
  }
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, at, mn));
  if (mn != "ADBE Vectors Group") return into;
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, at.stream, &into.group.stream));
  into.contents.fMove(std::move(at));
  A_long first = 0, n = 0;
  fThrowIf(ds->AEGP_GetStreamIndexInParent(s.paths.at(0).stream, &first));
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(into.contents.stream, &n));
  into.insertIdx = static_cast<int>(std::min(first, n));
  into.found = true;
  return into;
}

// A new path group comes visible and in the default direction: the copy
// takes the source's switch and direction, or a hidden path would appear and
// a reversed one fill otherwise.
void fCopyPathLook(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                   tSt& source, tSt& contents, int index) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt copy(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, index, &copy.stream));
  AEGP_DynStreamFlags flags = 0;
  fThrowIf(ds->AEGP_GetDynamicStreamFlags(source.stream, &flags));
  fThrowIf(fSetEyeball(suites, copy, (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) != 0));
  tSt from(suites), to(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, source.stream, SV_MN_PATH_DIRECTION, &from.stream));
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, copy.stream, SV_MN_PATH_DIRECTION, &to.stream));
  tStVal was(suites), now(suites);
  fThrowIf(fCodeOf([&] { was.fGetVal(pluginId, &from, time, 0); }));
  fThrowIf(fCodeOf([&] { now.fGetVal(pluginId, &to, time, 0); }));
  if (was.value.val.one_d == now.value.val.one_d) return;
  AEGP_StreamValue2 v = now.value;
  v.val.one_d = was.value.val.one_d;
  fThrowIf(fSetValue(suites, pluginId, to, comp, &v));
}

// Copies S's paths into T's contents, transformed so that they show where
// they were, and takes them out of S. S goes when no path is left in it:
// paths in its other groups were not copied and must not be lost.
void fMoveShpPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                   AEGP_LayerH target, tInto& t, AEGP_LayerH source, tShpUnifyDt& s) {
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
    fCopyPathLook(suites, pluginId, comp, time, path, t.contents, t.insertIdx);
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (std::size_t k = s.paths.size(); k-- > 0;) fThrowIf(ds->AEGP_DeleteStream(s.paths.at(k).stream));
  std::vector<tSt> left;
  fThrowIf(fGetPathProps(suites, pluginId, source, left));
  if (left.empty()) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(source));
}

// The corners of the box of S's paths (vertices and handle ends) at the
// current time, in the space of their group.
std::vector<tPt3> fGetProbe(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tShpUnifyDt& s, const A_Time& time) {
  double x0 = 0.0, y0 = 0.0, x1 = 1.0, y1 = 1.0;
  bool any = false;
  for (tSt& path : s.paths) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    for (const tVio& v : vios) {
      for (const tPt& p : {v.pt, v.pt + v.tanIn, v.pt + v.tanOut}) {
        x0 = any ? std::min(x0, p.x) : p.x;
        y0 = any ? std::min(y0, p.y) : p.y;
        x1 = any ? std::max(x1, p.x) : p.x;
        y1 = any ? std::max(y1, p.y) : p.y;
        any = true;
      }
    }
  }
  return {tPt3{x0, y0, 0.0}, tPt3{x1, y0, 0.0}, tPt3{x0, y1, 0.0}, tPt3{x1, y1, 0.0}};
}

// Whether S's paths, carried into T at the current time, show as they
// showed at every time (the whole transform between them, parents, groups
// and expressions included, and what else decides what a layer shows), and
// whether S can go without taking a parent away from the layers in
// `parents`. A pair unify would not merge anyway (no path) is not apart.
tApart fGetApart(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH target,
                 AEGP_LayerH source, const std::vector<AEGP_LayerH>& parents, const A_Time& time, bool spanFree) {
  tShpUnifyDt t, s;
  fGetShpDt(suites, pluginId, target, true, t);
  fGetShpDt(suites, pluginId, source, false, s);
  if (!t.hasPaths || !s.hasPaths) return tApart::No;
  tInto into = fGetInto(suites, pluginId, target, t, s);
  if (!into.found) return tApart::NoPlace;
  if (std::find(parents.begin(), parents.end(), source) != parents.end()) return tApart::Moves;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  // The copy keeps the outline and direction as they stand now.
  for (tSt& path : s.paths) {
    for (const char* mn : {SV_MN_PATH, SV_MN_PATH_DIRECTION}) {
      tSt shape(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, mn, &shape.stream));
      if (!fGetIsAnimated(suites, pluginId, shape)) continue;
      A_Boolean expression = 0;
      fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, shape.stream, &expression));
      return expression ? tApart::Expression : tApart::Moves;
    }
  }
  tCarry carry = fGetCarry(suites, pluginId, comp, source, s.group, target, into.group,
                           fGetProbe(suites, pluginId, s, time), time, spanFree);
  if (carry == tCarry::Shows) {
    // Carried, the paths take the fills, strokes and other items of T's group.
    std::vector<A_long> at;
    for (tSt& path : s.paths) {
      at.emplace_back();
      fThrowIf(ds->AEGP_GetStreamIndexInParent(path.stream, &at.back()));
    }
    carry = fGetDrawnAlike(suites, pluginId, s.contents, at, into.contents, into.insertIdx, time);
  }
  switch (carry) {
    case tCarry::Shows: return tApart::No;
    case tCarry::Moves: return tApart::Moves;
    case tCarry::ShowsOtherwise: return tApart::ShowsOtherwise;
    case tCarry::Expression: return tApart::Expression;
  }
  return tApart::Moves;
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

A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) { return fShpUniteAc(suites, pluginId, {}); }

A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& unwritten) {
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
  // A layer whose content would not show as before at some time, gathered into the
  // run's first layer, or that other layers hang on (deleted, it would take
  // their parent away), opens a run of its own, named: the layers below it
  // may still join it, and nothing is stacked otherwise than before.
  const std::vector<AEGP_LayerH> parents = fGetParentLyrs(suites, pluginId, comp);
  std::vector<std::vector<AEGP_LayerH>> runs;
  std::vector<bool> written;
  std::vector<AEGP_LayerH> passed;
  std::vector<std::pair<AEGP_LayerH, tApart>> apart;
  for (std::size_t i = 0; i < dts.size(); ++i) {
    const bool asAbove = i > 0 && names.at(i) == names.at(i - 1);
    const bool asBelow = i + 1 < dts.size() && names.at(i) == names.at(i + 1);
    if (held.at(i) && (asAbove || asBelow)) passed.push_back(dts.at(i).layer);
    bool moves = false;
    if (asAbove && !held.at(i) && !held.at(i - 1)) {
      // A layer whose paths have no place in the run's first layer stays in
      // the run, neither merged nor deleted, and is named.
      const tApart why = fGetApart(suites, pluginId, comp, runs.back().at(0), dts.at(i).layer, parents, time,
                                   fGetIsIn(unwritten, runs.back().at(0)) && fGetIsIn(unwritten, dts.at(i).layer));
      moves = why != tApart::No && why != tApart::NoPlace;
      if (why != tApart::No) apart.emplace_back(dts.at(i).layer, why);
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
      if (!s.hasPaths) continue;
      tInto into = fGetInto(suites, pluginId, target, t, s);
      if (!into.found) continue;
      fMoveShpPaths(suites, pluginId, comp, time, target, into, run.at(k), s);
    }
  }
  fCenterAps(suites, pluginId, centred, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, targets));
  if (!passed.empty()) fReportLyrs(suites, pluginId, SV_MSG_NOT_UNIFIED, passed);
  const std::pair<tApart, const char*> reasons[] = {{tApart::Moves, SV_MSG_MOVES_OTHERWISE},
                                                     {tApart::ShowsOtherwise, SV_MSG_SHOWS_OTHERWISE},
                                                     {tApart::Expression, SV_MSG_EXPRESSION},
                                                     {tApart::NoPlace, SV_MSG_NO_PLACE}};
  for (const auto& [why, lead] : reasons) {
    std::vector<AEGP_LayerH> named;
    for (const auto& one : apart) {
      if (one.second == why) named.push_back(one.first);
    }
    if (!named.empty()) fReportLyrsAt(suites, pluginId, lead, named);
  }
  return A_Err_NONE;
}

A_Err fShpUnite(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Unify",
                   static_cast<A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID)>(fShpUniteAc));
}
