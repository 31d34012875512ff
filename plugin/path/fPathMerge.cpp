#include "path/fPathMerge.h"

#include <cmath>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"
#include "path/fPathUser.h"
#include "suites/Utility.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilMerge.h"

namespace {

constexpr const char* SV_NAME_MERGE_DISTANCE = "Pa_EtMergebyDistance";
constexpr const char* SV_WHY_NOT_ONE = "merge by selection works on the chosen vertices of one path";
constexpr const char* SV_NEED_MERGE = "neighbouring vertices of one path";
constexpr const char* SV_WHY_NO_RUN = "no two chosen vertices are neighbours on the path";
constexpr const char* SV_WHY_TOO_FEW = "a closed path keeps at least three vertices and an area, an open one two";

// The distance, refused before the command starts when it is no finite
// number ("inf" reads as a number and would fuse every path into one vertex)
// or not above 0 (text holding no number reads as 0): no gap is shorter, so
// the run could only end having done nothing.
double fGetMergeDistance(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  double distance = 0.0;
  fThrowIf(fGetUiTextNumber(suites, pluginId, SV_NAME_SETTINGS, SV_NAME_MERGE_DISTANCE, distance));
  if (!std::isfinite(distance)) {
    throw tOptionRefused(std::string("The option ") + SV_NAME_MERGE_DISTANCE +
                         " is not a finite number; nothing was changed.");
  }
  if (!(distance > 0.0)) {
    throw tOptionRefused(std::string("The option ") + SV_NAME_MERGE_DISTANCE +
                         " must be a number greater than 0; nothing was changed.");
  }
  return distance;
}

// The vertex points in composition space: through the path's groups, the
// layer and its parents.
std::vector<tPt> fGetCmpPts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                            AEGP_LayerH layer, tSt& path, const std::vector<tVio>& vios) {
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, layer, m));
  tSt group(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, path, group));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, group, m));
  std::vector<tPt> out;
  out.reserve(vios.size());
  for (const tVio& v : vios) {
    const tPt3 p = fGetPt3FromMtx(m, tPt3{v.pt.x, v.pt.y, 0.0});
    out.push_back(tPt{p.x, p.y});
  }
  return out;
}

// A stroked open line keeps its two ends, as an outline keeps three vertices
// and the area it had.
bool fGetIsMergedTooFar(const std::vector<tVio>& before, const std::vector<tVio>& after, bool open) {
  if (open) return after.size() < 2;
  return after.size() < 3 || (fGetIsFlatOutline(after) && !fGetIsFlatOutline(before));
}

// Paths chosen whole (every vertex reads as chosen): merged, each would be
// one vertex. Named with the reason; nothing changes.
void fReportMergedWhole(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& whole) {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  std::vector<tPathPlace> places;
  for (tSt& path : whole) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    if (vios.size() >= 2) fAddPathLabel(suites, pluginId, layer, path, places);
  }
  if (places.empty()) return;
  const std::string text = fGetLeftMsg("merged", SV_WHY_TOO_FEW, places);
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

}  // namespace

void fPathMergeDistance(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>&,
                        std::vector<tSt>&, std::vector<int>*, A_Boolean, A_Boolean, double distance) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  if (!comp || layers.empty()) return;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  std::vector<tPathPlace> left;  // the paths the merge would have flattened
  std::vector<tPathPlace> keyed;  // the keyed paths it would have changed at this time only
  for (AEGP_LayerH layer : layers) {
    std::vector<tSt> paths;
    fGetUserPathProps(suites, pluginId, layer, paths);
    for (tSt& path : paths) {
      std::vector<tVio> vios;
      fThrowIf(fGetVios(suites, pluginId, path, time, vios));
      if (vios.empty()) continue;
      bool open = false;
      fThrowIf(fGetIsOpenPath(suites, pluginId, path, time, open));
      const std::vector<tVio> was = vios;
      fUtilMergeByDist(vios, fGetCmpPts(suites, pluginId, comp, layer, path, vios), distance, open);
      if (vios.size() == was.size()) continue;
      if (fGetIsMergedTooFar(was, vios, open)) {
        fAddPathLabel(suites, pluginId, layer, path, left);
        continue;
      }
      if (fGetIsKeyedPath(suites, pluginId, path)) {
        fAddPathLabel(suites, pluginId, layer, path, keyed);
        continue;
      }
      fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, vios, nullptr, nullptr, nullptr));
    }
  }
  // Both reasons in one message.
  std::string text;
  if (!left.empty()) text = fGetLeftMsg("merged", SV_WHY_TOO_FEW, left);
  if (!keyed.empty()) text += (text.empty() ? "" : "\n") + fGetKeyedLeftMsg("merged", keyed);
  if (text.empty()) return;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

void fPathMergeSel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                   std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double) {
  if (!found || paths.empty()) return;
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  if (!sameParent || paths.size() != 1) {
    fReportLeft(suites, pluginId, layer, paths, "merged", sameParent ? SV_WHY_NOT_ONE : SV_WHY_GROUPS);
    return;
  }
  tSt& path = paths.at(0);
  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, path, time, vios));
  std::vector<int> sel = idxss.at(0);
  // The host reports a path selected as a whole as every vertex selected;
  // merging that would collapse the outline into one vertex.
  if (vios.empty() || sel.size() >= vios.size()) return;
  bool open = false;
  fThrowIf(fGetIsOpenPath(suites, pluginId, path, time, open));
  const std::vector<tVio> was = vios;
  fUtilMergeBySel(vios, sel, open);
  if (vios.size() == was.size()) {
    fReportLeft(suites, pluginId, layer, paths, "merged", SV_WHY_NO_RUN);
    return;
  }
  if (fGetIsMergedTooFar(was, vios, open)) {
    fReportLeft(suites, pluginId, layer, paths, "merged", SV_WHY_TOO_FEW);
    return;
  }
  if (fRefuseKeyedPaths(suites, pluginId, layer, paths, "merged")) return;
  fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, vios, nullptr, nullptr, nullptr));
}

A_Err fPathMerge(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  A_Boolean byDistance = 0;
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Pa_MergebyDistance", byDistance));
  // A refused distance is said before the selection is read: reading it
  // leaves an entry, and a refused run leaves none.
  double distance = 0.0;
  const auto read = [&](AEGP_SuiteHandler& s, AEGP_PluginID id) { distance = fGetMergeDistance(s, id); };
  if (byDistance && !fGetIsOptionOk(suites, pluginId, read)) return A_Err_NONE;
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths;
  bool sameParent = false, found = false;
  std::vector<tSt> whole;
  fThrowIf(fGetPathVtxSel(suites, pluginId, idxss, paths, sameParent, found, false, &whole));
  if (!byDistance) {
    const auto merge = [&whole](AEGP_SuiteHandler& s, AEGP_PluginID id, std::vector<std::vector<int>>& ix,
                                std::vector<tSt>& ps, std::vector<int>* counts, A_Boolean same, A_Boolean fd,
                                double number) {
      if (!fd && !whole.empty()) {
        fReportMergedWhole(s, id, whole);
        return;
      }
      if (!fd) {
        fReportNoChosenVtxs(s, id, whole, "merged", SV_NEED_MERGE);
        return;
      }
      fPathMergeSel(s, id, ix, ps, counts, same, fd, number);
    };
    return fTryCatch(suites, pluginId, "SV_Path_Merge", merge, idxss, paths, nullptr, sameParent, found, -1.0);
  }
  return fTryCatch(suites, pluginId, "SV_Path_Merge", fPathMergeDistance, idxss, paths, nullptr, sameParent, found,
                   distance);
}
