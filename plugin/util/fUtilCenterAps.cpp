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

// Rewrites dimension 0 to n - 1 of every key of the stream, or of its static
// value when it has no key: `change(values, n)`.
template <class F>
void fMapStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, const A_Time& time, F change) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_short dims = 0;
  fThrowIf(ks->AEGP_GetStreamValueDimensionality(stream.stream, &dims));
  const int n = dims < 1 ? 1 : (dims > 3 ? 3 : dims);
  A_long keys = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(stream.stream, &keys));
  for (A_long k = 0; k < keys; ++k) {
    tStVal v(suites);
    v.fGetKeyVal(pluginId, &stream, static_cast<int>(k));
    change(v.value.val.four_d, n);
    fThrowIf(ks->AEGP_SetKeyframeValue(stream.stream, k, &v.value));
  }
  if (keys > 0) return;
  tStVal v(suites);
  v.fGetVal(pluginId, &stream, time, 1);
  change(v.value.val.four_d, n);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetStreamValue(pluginId, stream.stream, &v.value));
}

// Adds offset[i] to dimension i of every key of the stream, or of its
// static value when it has no key.
void fShiftStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, const A_Time& time,
                const double* offset) {
  fMapStrm(suites, pluginId, stream, time, [&](double* v, int n) {
    for (int i = 0; i < n; ++i) v[i] += offset[i];
  });
}

// The groups from `group` (an item's enclosing group) outwards keep the
// shape of what they hold at every time: carried into them at one time, an
// item stays in place at all times. Their anchors and positions may move:
// they move the item as a whole, shifted or not.
bool fGetIsGpFixed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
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

// The path keeps its shape at every time, and so do the groups that hold it.
bool fGetIsPathFixed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, tSt& group) {
  {
    tSt shape(suites);
    fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream,
                                                                                      SV_MN_PATH, &shape.stream));
    if (fGetIsAnimated(suites, pluginId, shape)) return false;
  }
  return fGetIsGpFixed(suites, pluginId, group);
}

// Items other than paths that hold points in their group's space, and the
// streams of those points: the layer's content moves by one offset, so
// these move with it, at every key.
struct tPtItem {
  const char* item;
  const char* points[2];
};
constexpr tPtItem SV_PT_ITEMS[] = {
    {"ADBE Vector Graphic - G-Fill", {"ADBE Vector Grad Start Pt", "ADBE Vector Grad End Pt"}},
    {"ADBE Vector Graphic - G-Stroke", {"ADBE Vector Grad Start Pt", "ADBE Vector Grad End Pt"}},
    {"ADBE Vector Shape - Rect", {"ADBE Vector Rect Position", nullptr}},
};

const tPtItem* fGetPtItem(const std::string& matchName) {
  for (const tPtItem& p : SV_PT_ITEMS) {
    if (matchName == p.item) return &p;
  }
  return nullptr;
}

// One stream carried with the paths: a mask (its owner, every vertex and
// handle) or a point; `group` indexes the enclosing groups read with it.
struct tCarriedStrm {
  tSt stream;
  bool isMask = false;
  std::size_t group = 0;
};

// The masks and point streams of the items, each with its enclosing group
// (a mask's is none: the layer's root). Empty when one of them cannot be
// carried to every time: driven by an expression, or in a group whose
// shape changes over time; `movable` is then false.
std::vector<tCarriedStrm> fGetCarriedStrms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                                           std::vector<tSt>& items, std::vector<tSt>& groups, bool& movable) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::vector<tCarriedStrm> out;
  movable = true;
  for (tSt& item : items) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, item, mn));
    groups.emplace_back(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, item, groups.back()));
    if (mn == SV_MN_MASK_ATOM) {
      tSt shape(suites);
      fThrowIf(fGetPathPrm(suites, pluginId, item, shape));
      if (fGetHasExpr(suites, pluginId, shape)) return movable = false, std::vector<tCarriedStrm>{};
      out.push_back(tCarriedStrm{std::move(item), true, groups.size() - 1});
      continue;
    }
    const tPtItem* kind = fGetPtItem(mn);
    if (!kind) continue;
    if (!fGetIsGpFixed(suites, pluginId, groups.back())) return movable = false, std::vector<tCarriedStrm>{};
    for (const char* name : kind->points) {
      if (!name) continue;
      tSt point(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, item.stream, name, &point.stream));
      if (fGetHasExpr(suites, pluginId, point)) return movable = false, std::vector<tCarriedStrm>{};
      out.push_back(tCarriedStrm{std::move(point), false, groups.size() - 1});
    }
  }
  return out;
}

tPt fGetPtFromMtx(const A_Matrix4& m, double x, double y) { return tPt(fGetPt3FromMtx(m, tPt3{x, y, 0.0})); }

// Every key of a mask, or its value, taken through `m`.
void fCarryMask(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& mask, AEGP_CompH comp, const A_Time& time,
                const A_Matrix4& m) {
  const auto carry = [&](std::vector<PF_PathVertex>& mvs) {
    for (PF_PathVertex& v : mvs) {
      const tPt p = fGetPtFromMtx(m, v.x, v.y);
      const tPt in = fGetPtFromMtx(m, v.x + v.tan_in_x, v.y + v.tan_in_y) - p;
      const tPt out = fGetPtFromMtx(m, v.x + v.tan_out_x, v.y + v.tan_out_y) - p;
      v.x = p.x, v.y = p.y, v.tan_in_x = in.x, v.tan_in_y = in.y, v.tan_out_x = out.x, v.tan_out_y = out.y;
    }
  };
  int keys = 0;
  fThrowIf(fGetPathKeyNum(suites, pluginId, mask, keys));
  for (int k = 0; k < keys; ++k) {
    std::vector<PF_PathVertex> mvs;
    fThrowIf(fGetKeyMvs(suites, pluginId, mask, k, mvs));
    carry(mvs);
    fThrowIf(fSetKeyMvs(suites, pluginId, mask, k, mvs));
  }
  if (keys > 0) return;
  std::vector<PF_PathVertex> mvs;
  fThrowIf(fGetMvs(suites, pluginId, mask, time, mvs));
  carry(mvs);
  fThrowIf(fSetMvs(suites, pluginId, mask, comp, time, mvs));
}

void fCenterAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
               std::vector<tSt>& items, AEGP_CompH& comp, const A_Time& time) {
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
  std::vector<tSt> itemGps;
  bool movable = true;
  std::vector<tCarriedStrm> carried = fGetCarriedStrms(suites, pluginId, items, itemGps, movable);
  if (!movable) return;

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
  std::vector<A_Matrix4> itemFwds(itemGps.size(), fGetIdtMtx());
  std::vector<A_Matrix4> itemIntos(itemGps.size(), fGetIdtMtx());
  for (std::size_t g = 0; g < itemGps.size(); ++g) {
    fThrowIf(fGetToWldMtx(suites, pluginId, comp, layer, itemFwds.at(g)));
    fThrowIf(fGetToAndFromGpMtx(suites, pluginId, comp, itemGps.at(g), itemIntos.at(g), itemFwds.at(g)));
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
  // The layer's content moved by one offset in layer space, the same at
  // every time (its scale and rotations hold no key): each key of a carried
  // point is taken through the same matrix.
  for (tCarriedStrm& c : carried) {
    A_Matrix4 back = itemIntos.at(c.group);
    fThrowIf(fGetFromWldMtx(suites, pluginId, comp, layer, back));
    const A_Matrix4 m = fGetMulMtx(back, itemFwds.at(c.group));
    if (c.isMask) {
      fCarryMask(suites, pluginId, c.stream, comp, time, m);
      continue;
    }
    fMapStrm(suites, pluginId, c.stream, time, [&](double* v, int) {
      const tPt p = fGetPtFromMtx(m, v[0], v[1]);
      v[0] = p.x, v[1] = p.y;
    });
  }
}

// The layer's shape items SV_PT_ITEMS lists, in tree order, then its masks;
// with `paths`, its path groups too, into that list.
std::vector<tSt> fGetItems(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                           std::vector<tSt>* paths) {
  std::vector<tSt> items;
  std::vector<std::string> names;
  fThrowIf(fGetShpItemsIf(
      suites, pluginId, layer,
      [&](const std::string& mn) { return (paths && mn == SV_MN_PATH_GROUP) || fGetPtItem(mn); }, items, names));
  std::vector<tSt> carried;
  for (std::size_t i = 0; i < items.size(); ++i) {
    (names.at(i) == SV_MN_PATH_GROUP ? *paths : carried).push_back(std::move(items.at(i)));
  }
  tSt masks(suites);
  fThrowIf(fGetMskGp(suites, pluginId, layer, masks));
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long count = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(masks.stream, &count));
  for (A_long i = 0; i < count; ++i) {
    carried.emplace_back(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, masks.stream, i, &carried.back().stream));
  }
  return carried;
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
  fCenterApsOf(suites, pluginId, layers, nullptr, nullptr, comp, time);
}

void fCenterApsOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                  std::vector<std::vector<tSt>>* paths, std::vector<std::vector<tSt>>* carried, AEGP_CompH& comp,
                  const A_Time& time) {
  if (layers.empty()) return;
  // A parent's new anchor and position would carry its children along.
  const std::vector<AEGP_LayerH> parents = fGetParentLyrs(suites, pluginId, comp);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    AEGP_LayerH layer = layers.at(i);
    if (std::find(parents.begin(), parents.end(), layer) != parents.end()) continue;
    std::vector<tSt> readPaths;
    std::vector<tSt>& own = paths ? paths->at(i) : readPaths;
    std::vector<tSt> readItems;
    if (!carried) readItems = fGetItems(suites, pluginId, layer, paths ? nullptr : &readPaths);
    fCenterAp(suites, pluginId, layer, own, carried ? carried->at(i) : readItems, comp, time);
  }
}

std::vector<tSt> fGetApCarried(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  return fGetItems(suites, pluginId, layer, nullptr);
}

void fCenterApsAndSelect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                         AEGP_CompH& comp, const A_Time& time) {
  fCenterAps(suites, pluginId, layers, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
}
