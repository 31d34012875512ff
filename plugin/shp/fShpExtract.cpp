#include "shp/fShpExtract.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilShapeKinds.h"
#include "util/fUtilWriteOn.h"

namespace {

constexpr const char* SV_MSG_NOT_EXTRACTED = "Not extracted, left as it was (it holds a write-on): ";
// One selected path (its place in the list of selected paths) and its index
// in its contents group.
struct tPathPDt {
  std::size_t path = 0;
  int index = 0;
};

std::vector<int> fGetGpID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_LayerH layer) {
  tSt group(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, path, group));
  std::vector<int> id;
  fThrowIf(fGetPropID(suites, pluginId, group, layer, id));
  return id;
}

// Whether b lies on a's branch of the tree: equal in every leading element
// both have.
bool fGetIsOnBranch(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

}  // namespace

A_Err fShpExtractAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  if (!comp) return A_Err_NONE;
  // Paths chosen without their layer: the host's active layer is theirs.
  if (shapes.empty()) {
    AEGP_LayerH active = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetActiveLayer(&active));
    AEGP_CompH of = nullptr;
    if (active) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParentComp(active, &of));
    bool isShape = false;
    if (active && of == comp) fThrowIf(fGetIsShpLyr(suites, pluginId, active, isShape));
    if (isShape) shapes.push_back(active);
  }
  if (shapes.size() != 1) return A_Err_NONE;
  AEGP_LayerH layer = shapes.at(0);
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));

  std::vector<tSt> selected, paths;
  fThrowIf(fGetSelProps(suites, pluginId, comp, selected));
  for (tSt& prop : selected) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, prop, mn));
    // A rectangle chosen goes with the paths, as a path would.
    if (fGetIsShapeMn(mn)) paths.push_back(std::move(prop));
  }
  if (paths.empty()) return A_Err_NONE;
  // A written layer's paths are its one outline and the write-on drawn
  // from it: any part taken out would break the write-on in both layers.
  if (fGetHoldsWriteOn(suites, pluginId, layer)) {
    fReportLyrs(suites, pluginId, SV_MSG_NOT_EXTRACTED, shapes);
    return A_Err_NONE;
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  const std::vector<int> groupId = fGetGpID(suites, pluginId, paths.at(0), layer);

  std::vector<tPathPDt> kept;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!fGetIsSamePropID(fGetGpID(suites, pluginId, paths.at(i), layer), groupId)) continue;
    A_long index = 0;
    fThrowIf(ds->AEGP_GetStreamIndexInParent(paths.at(i).stream, &index));
    kept.push_back(tPathPDt{i, index});
  }
  std::stable_sort(kept.begin(), kept.end(), [](const tPathPDt& a, const tPathPDt& b) { return a.index < b.index; });
  std::vector<std::vector<int>> ids;
  for (const tPathPDt& p : kept) {
    ids.emplace_back();
    fThrowIf(fGetPropID(suites, pluginId, paths.at(p.path), layer, ids.back()));
  }

  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  AEGP_LayerH dup = nullptr;
  fThrowIf(ls->AEGP_DuplicateLayer(layer, &dup));
  fThrowIf(ls->AEGP_SetLayerName(dup, fToHost16(name).data()));
  A_long dupIndex = 0;
  fThrowIf(ls->AEGP_GetLayerIndex(dup, &dupIndex));
  for (std::size_t k = ids.size(); k-- > 0;) {
    std::vector<int> id = ids.at(k);
    id.at(0) = dupIndex;
    tSt inDup(suites);
    fThrowIf(fGetPropFromID(suites, pluginId, id, comp, inDup));
    fThrowIf(ds->AEGP_DeleteStream(inDup.stream));
  }

  // Index paths are all taken before anything in the layer is deleted.
  std::vector<tSt> groups;
  fThrowIf(fGetShpItemsByMn(suites, pluginId, layer, SV_MN_VECTOR_GROUP, groups));
  std::vector<std::vector<int>> groupIds;
  fThrowIf(fGetPropIDs(suites, pluginId, groups, layer, groupIds));
  // Every other shape leaves the layer, wherever it lies: a path or a
  // rectangle left beside the chosen ones, in an enclosing group or in a
  // group inside would show in both layers.
  std::vector<tSt> all;
  std::vector<std::string> kinds;
  fThrowIf(fGetShpItemsIf(suites, pluginId, layer, fGetIsShapeMn, all, kinds));
  std::vector<std::vector<int>> allIds;
  fThrowIf(fGetPropIDs(suites, pluginId, all, layer, allIds));
  for (std::size_t k = all.size(); k-- > 0;) {
    if (std::find(ids.begin(), ids.end(), allIds.at(k)) == ids.end()) fThrowIf(ds->AEGP_DeleteStream(all.at(k).stream));
  }

  for (std::size_t k = groups.size(); k-- > 0;) {
    if (!fGetIsOnBranch(groupIds.at(k), groupId)) fThrowIf(ds->AEGP_DeleteStream(groups.at(k).stream));
  }

  std::vector<AEGP_LayerH> extracted{layer};
  fCenterApsAndSelect(suites, pluginId, extracted, comp, time);
  return A_Err_NONE;
}

A_Err fShpExtract(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Extract", fShpExtractAc);
}
