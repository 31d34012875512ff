#include "shp/fShpDivide.h"

#include <algorithm>
#include <map>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "path/fPathUser.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilHalveLyr.h"
#include "util/fUtilNames.h"
#include "util/fUtilShapeKinds.h"
#include "util/fUtilSvNames.h"
#include "util/fUtilWriteOn.h"

namespace {

// Strokes drawn over each other add their coverage instead of darkening
// where they overlap.
constexpr PF_TransferMode SV_XFER_ALPHA_ADD = 22;

constexpr const char* SV_MSG_NOT_DIVIDED = "Not divided, left as they were (they hold a write-on): ";

bool fShareMember(const tRadiDt& a, const tRadiDt& b) {
  for (int m : a.members) {
    if (std::find(b.members.begin(), b.members.end(), m) != b.members.end()) return true;
  }
  return false;
}

std::vector<tRadiDt> fGetClusters(std::vector<tLyrDt>& pieces, std::vector<tPtDt>& pts) {
  for (tLyrDt& p : pieces) p.assigned = false;
  fSortSafe(pts, [](const tPtDt& a, const tPtDt& b) {
    if (fGetIsAlmostEqual(a.pt.x, b.pt.x)) return a.pt.y < b.pt.y;
    return a.pt.x < b.pt.x;
  });
  std::vector<tRadiDt> clusters;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const tPtDt& a = pts.at(i - 1);
    const tPtDt& b = pts.at(i);
    if (a.lyr != b.lyr && fGetIsAlmostEqualPt(a.pt, b.pt)) clusters.push_back(tRadiDt{{a.lyr, b.lyr}, true, {}});
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      for (std::size_t j = i + 1; j < clusters.size(); ++j) {
        if (!clusters.at(i).inUse || !clusters.at(j).inUse || !fShareMember(clusters.at(i), clusters.at(j))) continue;
        const std::vector<int> moved = clusters.at(j).members;
        clusters.at(i).members.insert(clusters.at(i).members.end(), moved.begin(), moved.end());
        clusters.at(j).inUse = false;
        merged = true;
      }
    }
  }
  std::vector<tRadiDt> kept;
  for (tRadiDt& c : clusters) {
    if (!c.inUse) continue;
    std::vector<int> unique;
    for (int m : c.members) {
      if (std::find(unique.begin(), unique.end(), m) == unique.end()) unique.push_back(m);
    }
    c.members = unique;
    for (int m : c.members) pieces.at(m).assigned = true;
    kept.push_back(std::move(c));
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces.at(i).assigned) kept.push_back(tRadiDt{{static_cast<int>(i)}, true, {}});
  }
  for (tRadiDt& c : kept) {
    std::vector<tRect> rects;
    for (int m : c.members) rects.push_back(pieces.at(m).rect);
    c.rect = fAddBdBoxs(rects);
  }
  return kept;
}

// The piece's world box and vertices: the first path's vertex points through
// its groups and the layer's chain. A piece without a path has the empty box.
void fGetPieceDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time, int index,
                 std::vector<tSt>& paths, tLyrDt& piece, std::vector<tPtDt>& pts) {
  if (paths.empty()) return;
  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, paths.at(0), time, vios));
  tSt group(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, paths.at(0), group));
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, piece.layer, m));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, group, m));
  std::vector<tPt> world;
  for (const tPt& p : fGetVtxs(vios)) {
    world.push_back(tPt(fGetPt3FromMtx(m, tPt3(p))));
    pts.push_back(tPtDt{world.back(), index});
  }
  if (!world.empty()) piece.rect = fGetBdBox(world);
}

void fSetAlphaAdd(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  AEGP_LayerTransferMode mode{};
  fThrowIf(ls->AEGP_GetLayerTransferMode(layer, &mode));
  if (mode.mode == SV_XFER_ALPHA_ADD) return;
  mode.mode = SV_XFER_ALPHA_ADD;
  fThrowIf(ls->AEGP_SetLayerTransferMode(layer, &mode));
}

}  // namespace

namespace {

// Where the source's paths stand in a layer made from it by deleting paths
// only, never groups: a path or a group stands where it stood in the source,
// less one for every path deleted before it among its siblings.
class tPathPlaces {
 public:
  // `ids`: the source's paths' index paths, in tree order.
  explicit tPathPlaces(std::vector<std::vector<int>> ids) : ids_(std::move(ids)) {
    std::vector<int> every;
    for (std::size_t k = 0; k < ids_.size(); ++k) every.push_back(static_cast<int>(k));
    all_ = fByGroup(every);
  }
  // The index paths of the paths `held` (ascending) in the layer at `index`
  // that holds them alone.
  std::vector<std::vector<int>> fGetIn(A_long index, const std::vector<int>& held) const {
    const tGroupPaths kept = fByGroup(held);
    std::vector<std::vector<int>> out;
    for (int k : held) out.push_back(fPlace(kept, index, ids_.at(static_cast<std::size_t>(k))));
    return out;
  }
  // The same for any other property of the source (an item beside the
  // paths, a mask), at index path `id` there.
  std::vector<int> fGetOtherIn(A_long index, const std::vector<int>& held, const std::vector<int>& id) const {
    return fPlace(fByGroup(held), index, id);
  }

 private:
  // Per group (an index path without the layer's index), the child indices
  // of the listed paths in it.
  using tGroupPaths = std::map<std::vector<int>, std::vector<int>>;
  tGroupPaths fByGroup(const std::vector<int>& ks) const {
    tGroupPaths out;
    for (int k : ks) {
      const std::vector<int>& id = ids_.at(static_cast<std::size_t>(k));
      out[std::vector<int>(id.begin() + 1, id.end() - 1)].push_back(id.back());
    }
    return out;
  }
  std::vector<int> fPlace(const tGroupPaths& kept, A_long index, const std::vector<int>& id) const {
    std::vector<int> out = id;
    out.at(0) = index;
    for (std::size_t t = 1; t < id.size(); ++t) {
      const std::vector<int> group(id.begin() + 1, id.begin() + static_cast<std::ptrdiff_t>(t));
      out.at(t) -= fBefore(all_, group, id.at(t)) - fBefore(kept, group, id.at(t));
    }
    return out;
  }
  static int fBefore(const tGroupPaths& in, const std::vector<int>& group, int child) {
    const auto it = in.find(group);
    if (it == in.end()) return 0;
    return static_cast<int>(std::lower_bound(it->second.begin(), it->second.end(), child) - it->second.begin());
  }

  std::vector<std::vector<int>> ids_;
  tGroupPaths all_;
};

tPathPlaces fGetPathPlaces(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH source,
                           std::size_t& count) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, source, paths));
  std::vector<std::vector<int>> ids;
  fThrowIf(fGetPropIDs(suites, pluginId, paths, source, ids));
  count = ids.size();
  return tPathPlaces(std::move(ids));
}

}  // namespace

void fShpDividePaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH source,
                     std::vector<AEGP_LayerH>& pieces) {
  std::size_t count = 0;
  const tPathPlaces places = fGetPathPlaces(suites, pluginId, source, count);
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, source, name));
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  const auto drop = [&](AEGP_LayerH layer, const std::vector<int>& held, const std::vector<int>& positions) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
    const std::vector<std::vector<int>> now = places.fGetIn(index, held);
    // From the highest down: the index paths of the paths before stay valid.
    for (auto j = positions.rbegin(); j != positions.rend(); ++j) {
      tSt path(suites);
      fThrowIf(fGetPropFromID(suites, pluginId, now.at(static_cast<std::size_t>(*j)), comp, path));
      fThrowIf(ds->AEGP_DeleteStream(path.stream));
    }
  };
  fHalveLyr(suites, source, static_cast<int>(count), tHalveOdr::madeFromLast, drop, pieces);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    fThrowIf(ls->AEGP_SetLayerName(pieces.at(i), fToHost16(name).data()));
  }
}

std::vector<int> fGetDivideOdr(std::vector<tLyrDt>& pieces, std::vector<tPtDt> pts, tDirCond& cond) {
  std::vector<tRect> rects;
  for (const tLyrDt& p : pieces) rects.push_back(p.rect);
  fRefreshOdrCond(cond, rects);
  std::vector<tRadiDt> clusters = fGetClusters(pieces, pts);
  fSortDtOdrCond(clusters, cond, [](const tRadiDt& c) -> const tRect& { return c.rect; });
  std::vector<int> order;
  for (tRadiDt& c : clusters) {
    fRefreshOdrCond(cond, c.rect);
    fSortDtOdrCond(c.members, cond, [&](int m) -> const tRect& { return pieces.at(m).rect; });
    order.insert(order.end(), c.members.begin(), c.members.end());
  }
  return order;
}

void fReOdrLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                tDirCond& cond, std::vector<AEGP_LayerH>& pieces, std::vector<std::vector<tSt>>& paths) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long base = 0;
  fThrowIf(ls->AEGP_GetLayerIndex(pieces.at(0), &base));
  std::vector<tLyrDt> dts;
  std::vector<tPtDt> pts;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    dts.push_back(tLyrDt{pieces.at(i), tRect{}, false});
    fGetPieceDt(suites, pluginId, comp, time, static_cast<int>(i), paths.at(i), dts.back(), pts);
  }
  const std::vector<int> order = fGetDivideOdr(dts, pts, cond);
  std::vector<AEGP_LayerH> stacked;
  for (std::size_t k = 0; k < order.size(); ++k) {
    AEGP_LayerH layer = dts.at(order.at(k)).layer;
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
    // A move to where the layer stands would still be an undoable change.
    if (index != base + static_cast<A_long>(k)) fThrowIf(ls->AEGP_ReorderLayer(layer, base + static_cast<A_long>(k)));
    stacked.push_back(layer);
  }
  pieces = stacked;
}

void fShpDivideAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fShpDivideBy(suites, pluginId, fShpDividePaths);
}

void fShpDivideBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tDividePathsFn dividePaths) {
  tDirCond cond;
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx", "Gl_TopBottomEx",
              cond);
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> sources;
  fGetSelShpLyrs(suites, pluginId, comp, sources);
  if (!comp) return;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  std::vector<std::vector<AEGP_LayerH>> pieceLists;
  // Each piece's paths: a divided piece's own path is found where the source
  // showed it, without reading the groups it left empty.
  std::vector<std::vector<std::vector<tSt>>> pathLists;
  std::vector<AEGP_LayerH> passed;
  for (AEGP_LayerH source : sources) {
    // A written layer is one outline, its SV_Original, with the write-on's
    // own paths drawn from it: it stays whole and as it is (no centring
    // rewrites the paths its expressions drive). One that holds more
    // outlines of the user's could only be divided by splitting its
    // write-on: it is named.
    if (fGetHoldsWriteOn(suites, pluginId, source)) {
      std::vector<tSt> paths;
      fThrowIf(fGetPathProps(suites, pluginId, source, paths));
      tPathOwner owner{source};
      std::size_t outlines = 0;
      for (tSt& p : paths) {
        std::u16string name;
        fThrowIf(fGetStrmNm(suites, pluginId, p, name));
        if (name == SV_NAME_OGL || !fGetIsSVPath(suites, pluginId, p, owner)) ++outlines;
      }
      if (outlines > 1) passed.push_back(source);
      pieceLists.push_back({source});
      pathLists.emplace_back();
      pathLists.back().push_back(std::move(paths));
      continue;
    }
    fSetAlphaAdd(suites, source);
    std::size_t count = 0;
    const tPathPlaces places = fGetPathPlaces(suites, pluginId, source, count);
    // What centring keeps in place beside the paths is the same in every
    // piece: found where the source holds it, less the paths deleted before.
    std::vector<std::vector<int>> carriedIds;
    {
      std::vector<tSt> carried = fGetApCarried(suites, pluginId, source);
      fThrowIf(fGetPropIDs(suites, pluginId, carried, source, carriedIds));
    }
    // The shapes other than paths (rectangles and the like): every piece is
    // made with them, but only the one holding the first path keeps them, so
    // that each is drawn once.
    std::vector<std::vector<int>> shapeIds;
    {
      std::vector<tSt> shapes;
      std::vector<std::string> kinds;
      fThrowIf(fGetShpItemsIf(suites, pluginId, source, fGetIsOtherShapeMn, shapes, kinds));
      fThrowIf(fGetPropIDs(suites, pluginId, shapes, source, shapeIds));
    }
    pieceLists.emplace_back();
    std::vector<AEGP_LayerH>& pieces = pieceLists.back();
    dividePaths(suites, pluginId, comp, source, pieces);
    pathLists.emplace_back(pieces.size());
    std::vector<std::vector<tSt>>& paths = pathLists.back();
    std::vector<std::vector<tSt>> carried(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      A_long index = 0;
      fThrowIf(ls->AEGP_GetLayerIndex(pieces.at(i), &index));
      const std::vector<int> held = i < count ? std::vector<int>{static_cast<int>(i)} : std::vector<int>{};
      if (i < count) {
        paths.at(i).emplace_back(suites);
        fThrowIf(fGetPropFromID(suites, pluginId, places.fGetIn(index, held).at(0), comp, paths.at(i).back()));
      }
      for (const std::vector<int>& id : carriedIds) {
        carried.at(i).emplace_back(suites);
        fThrowIf(fGetPropFromID(suites, pluginId, places.fGetOtherIn(index, held, id), comp, carried.at(i).back()));
      }
    }
    fCenterApsOf(suites, pluginId, pieces, &paths, &carried, comp, time);
    // After centring, which finds the carried items by where they stand.
    // From the last down: the index paths of the shapes before stay valid.
    const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      A_long index = 0;
      fThrowIf(ls->AEGP_GetLayerIndex(pieces.at(i), &index));
      const std::vector<int> held = i < count ? std::vector<int>{static_cast<int>(i)} : std::vector<int>{};
      for (std::size_t k = shapeIds.size(); k-- > 0;) {
        tSt shape(suites);
        fThrowIf(fGetPropFromID(suites, pluginId, places.fGetOtherIn(index, held, shapeIds.at(k)), comp, shape));
        fThrowIf(ds->AEGP_DeleteStream(shape.stream));
      }
    }
  }
  std::vector<AEGP_LayerH> all;
  for (std::size_t k = 0; k < pieceLists.size(); ++k) {
    std::vector<AEGP_LayerH>& pieces = pieceLists.at(k);
    fReOdrLyrs(suites, pluginId, comp, time, cond, pieces, pathLists.at(k));
    all.insert(all.end(), pieces.begin(), pieces.end());
  }
  fThrowIf(fSelectLyrs(suites, pluginId, comp, all));
  if (!passed.empty()) fReportLyrs(suites, pluginId, SV_MSG_NOT_DIVIDED, passed);
}

A_Err fShpDivide(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Divide", fShpDivideAc);
}
