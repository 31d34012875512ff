/*
 * Splits one shape layer into one layer per separate piece of its glyph. Each path is measured at
 * the given time: its vertex points, box, area, winding and position among its siblings. The
 * largest path's winding marks outlines, and every path winding the other way is a hole, given to
 * the smallest outline that holds its centre and is at least as large. The parts are put in
 * reading order and the layer is duplicated once per part. Each copy deletes the path groups that
 * are not its own, then all copies take the original name and get centred anchor points.
 */
#include "txt/fTxtDivShpLyr.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "txt/fTxtUtil.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

// One hole of a part: its path's index among the group's children.
struct tHollDt {
  int idx = 0;
};

// One path as a candidate part: an outline and the holes given to it.
struct tPathPDt {
  std::vector<tPt> pts;  // vertex points, handles ignored
  tRect rect;
  double area = 0.0;
  bool ccw = true;
  tPt ctr;
  int idx = 0;  // index among the group's children
  std::vector<tHollDt> holls;
};

}  // namespace

void fTxtDivShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, const A_Time& time,
                   tDirCond& direction, AEGP_LayerH& layer, std::vector<tSt>& paths, std::vector<AEGP_LayerH>& out) {
  out.clear();
  // Nothing to split: the layer is passed on as it is, without duplicating, renaming or centring.
  if (paths.size() < 2) {
    out.push_back(layer);
    return;
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::vector<tPathPDt> dts;
  for (tSt& path : paths) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    tPathPDt d;
    d.pts = fGetVtxs(vios);
    d.rect = fGetBdBox(d.pts);
    fGetAreaAndIsCcw(d.pts, d.area, d.ccw);
    d.ctr = tPt{(d.rect.l + d.rect.r) / 2, (d.rect.t + d.rect.b) / 2};
    A_long idx = 0;
    fThrowIf(ds->AEGP_GetStreamIndexInParent(path.stream, &idx));
    d.idx = static_cast<int>(idx);
    dts.push_back(std::move(d));
  }
  // The largest path tells which way outlines run; the first of equals wins.
  double largest = -1.0;
  bool outlineCcw = true;
  for (const tPathPDt& d : dts) {
    if (d.area > largest) {
      largest = d.area;
      outlineCcw = d.ccw;
    }
  }
  std::vector<tPathPDt> parts, holes;
  // Same winding as the largest path makes a path an outline, any other winding a hole; dts is
  // moved from and not used after this.
  for (tPathPDt& d : dts) (d.ccw == outlineCcw ? parts : holes).push_back(std::move(d));
  // Smallest first: a hole goes to the smallest outline around it.
  fSortSafe(parts, [](const tPathPDt& a, const tPathPDt& b) { return a.area < b.area; });
  std::vector<tPathPDt> untaken;
  for (tPathPDt& hole : holes) {
    // Example: outlines of area 100 (a dot) and 400 (a bowl) and a hole of area 50 centred in the
    // bowl. The dot is tried first and fails the inside test; the bowl holds the centre and 400 ≥
    // 50, so the bowl owns the hole.
    auto owner = std::find_if(parts.begin(), parts.end(), [&](const tPathPDt& o) {
      return fGetIsInsideShape(hole.ctr, o.pts) && o.area >= hole.area;
    });
    if (owner == parts.end()) {
      untaken.push_back(std::move(hole));
    } else {
      owner->holls.push_back(tHollDt{hole.idx});
    }
  }
  // A hole inside no outline becomes a part of its own, so no path is dropped.
  for (tPathPDt& hole : untaken) parts.push_back(std::move(hole));

  std::vector<tRect> rects;
  for (const tPathPDt& p : parts) rects.push_back(p.rect);
  // The direction is refreshed from the union of all part boxes before the parts are ordered.
  fRefreshOdrCond(direction, fAddBdBoxs(rects));
  fSortDtOdrCond(parts, direction);

  std::vector<std::vector<int>> keeps;
  for (const tPathPDt& p : parts) {
    std::vector<int> keep{p.idx};
    for (const tHollDt& h : p.holls) keep.push_back(h.idx);
    // Sorted because the deleter below looks indices up by binary search.
    std::sort(keep.begin(), keep.end());
    keeps.push_back(keep);
  }

  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  // out gets one layer per part; copy k keeps the paths listed in keeps[k].
  fTxtDupLyrs(suites, layer, static_cast<int>(parts.size()), out);
  for (std::size_t k = 0; k < out.size(); ++k) {
    tSt top(suites), group(suites), contents(suites);
    fThrowIf(fGetRootProp(suites, pluginId, out.at(k), top));
    fThrowIf(fGetPropByMn(suites, pluginId, top, SV_MN_VECTOR_GROUP, group));
    // A copy without the vector group keeps all its paths.
    if (!group.stream) continue;
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, 1, &contents.stream));
    const std::vector<int>& keep = keeps.at(k);
    // A child is deleted only when its index is not kept and it is a path group, so fills, strokes
    // and other items stay on every copy.
    fTxtDeleteChildren(suites, pluginId, contents, [&](int j, tSt& child) {
      if (std::binary_search(keep.begin(), keep.end(), j)) return false;
      std::string mn;
      fThrowIf(fGetMatchName(suites, pluginId, child, mn));
      return mn == SV_MN_PATH_GROUP;
    });
  }
  const std::vector<A_UTF16Char> hostName = fToHost16(name);
  for (AEGP_LayerH l : out) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_SetLayerName(l, hostName.data()));
  fCenterAps(suites, pluginId, out, comp, time);
}

void fTxtDivShpLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, const A_Time& time,
                    tDirCond& direction, std::vector<AEGP_LayerH>& layers) {
  // The list is replaced in place; the parts of each layer follow one another in the order of the
  // input layers.
  if (layers.empty()) return;
  std::vector<std::vector<tSt>> pathss;
  for (AEGP_LayerH l : layers) {
    pathss.emplace_back();
    fThrowIf(fGetPathProps(suites, pluginId, l, pathss.back()));
  }
  std::vector<AEGP_LayerH> all;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    std::vector<AEGP_LayerH> parts;
    fTxtDivShpLyr(suites, pluginId, comp, time, direction, layers.at(i), pathss.at(i), parts);
    all.insert(all.end(), parts.begin(), parts.end());
  }
  layers.swap(all);
}
