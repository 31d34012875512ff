/*
 * Gathers and checks what the vertex tools start from. The selection is read and split into paths
 * with some vertices chosen and paths chosen whole. Then the active layer, composition, time and
 * options are read, and the paths are checked to be closed user outlines. Their outlines are read
 * and, with the option on, merged before the chosen vertices are copied out. When nothing is left
 * to work on, the reporting functions say why, trying in turn paths chosen whole, paths spread
 * over several layers, and an empty choice. fGetChosenOutlines runs the start steps in that order
 * and returns false at the first step that finds nothing to work on.
 */
#include "path/fPathSel.h"

#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/host/kwLib_Path1_SelIdxs.h"
#include "path/fPathKeyed.h"
#include "path/fPathUser.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "suites/Collection.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "util/fUtilNames.h"
#include "util/fUtilMerge.h"

A_Err fGetPathVtxSel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                     std::vector<tSt>& paths, bool& sameParent, bool& found, bool keepTwo,
                     std::vector<tSt>* whole) {
  std::vector<std::vector<int>> allIdxss;
  std::vector<tSt> allPaths;
  // counts[k] pairs with allIdxss[k]; a path counts as chosen whole when its chosen indices reach
  // that count.
  std::vector<int> counts;
  const A_Err err = fGetSelIdxss(suites, pluginId, allIdxss, allPaths, &counts, sameParent, found);
  // On a failed or empty read the outputs stay as they were, and found is left as fGetSelIdxss set
  // it.
  if (err || !found) return err;
  for (std::size_t k = 0; k < allIdxss.size(); ++k) {
    const int count = counts.at(k);
    // Example: a path with count 4 and 4 chosen indices is whole and goes to whole. With keepTwo,
    // a path with count 2 and both indices chosen is kept instead.
    if (static_cast<long long>(allIdxss[k].size()) >= count && !(keepTwo && count == 2)) {
      if (whole) whole->push_back(std::move(allPaths.at(k)));
      continue;
    }
    idxss.push_back(std::move(allIdxss[k]));
    paths.push_back(std::move(allPaths.at(k)));
  }
  // Appending keeps idxss[i] paired with paths[i]; found now tells whether any partly chosen path
  // remains.
  found = !paths.empty();
  return A_Err_NONE;
}

bool fGetPathVtxEnv(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& paths, A_Boolean sameParent,
                    A_Boolean found, tPathVtxEnv& env, const char* done) {
  if (!found || paths.empty()) return false;
  // Both options are read before the layer is looked at, so a failed settings read throws even
  // when no layer is active.
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, SV_NAME_MERGE_IN_ADVANCE, env.merge));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, SV_NAME_SMOOTH_EDGES, env.smooth));
  fThrowIf(fGetActLyrCmpTime(suites, env.layer, env.comp, env.time));
  // With no active layer or composition nothing is reported; the action just stops.
  if (!env.layer || !env.comp) return false;
  if (!sameParent) {
    // Paths in more than one group are all named with SV_WHY_GROUPS, and none of them is changed.
    fReportLeft(suites, pluginId, env.layer, paths, done, SV_WHY_GROUPS);
    return false;
  }
  return true;
}

bool fGetAreClosedUserPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                            std::vector<tSt>& paths, const A_Time& time, const char* done) {
  tPathOwner owner{layer};
  std::vector<tSt*> others;
  for (tSt& path : paths) {
    bool open = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, path, time, open));
    // Every path is tested, so the report names each one that fails; a single failing path stops
    // the whole action.
    if (open || fGetIsSVPath(suites, pluginId, path, owner)) others.push_back(&path);
  }
  if (others.empty()) return true;
  fReportLeft(suites, pluginId, layer, others, done, SV_WHY_NOT_OUTLINE);
  return false;
}

void fMergeChosenVios(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env,
                      std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<int>>& idxss) {
  if (!env.merge) return;
  for (std::size_t i = 0; i < idxss.size(); ++i) {
    // idxss[i] is rewritten to index the merged outline i. at() throws when outlines is shorter
    // than idxss.
    fUtilMerge(suites, pluginId, outlines.at(i), env.comp, env.layer, 100000.0, false, &idxss[i]);
  }
}

bool fGetChosenOutlines(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                        std::vector<tSt>& paths, A_Boolean sameParent, A_Boolean found, tPathVtxEnv& env,
                        std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<tVio>>& selected,
                        const char* done) {
  if (!fGetPathVtxEnv(suites, pluginId, paths, sameParent, found, env, done)) return false;
  if (!fGetAreClosedUserPaths(suites, pluginId, env.layer, paths, env.time, done)) return false;
  fThrowIf(fGetVioss(suites, pluginId, paths, env.time, outlines));
  fMergeChosenVios(suites, pluginId, env, outlines, idxss);
  // The chosen vertices are taken after the merge, so they come from the merged outlines through
  // the rewritten indices.
  fGetSelVioss(outlines, idxss, selected);
  return true;
}

namespace {

// Both texts end in "choose " or "choose, on one layer, " and are completed by appending need.
constexpr const char* SV_WHY_WHOLE = "a path chosen whole, or every vertex of it, takes no part; choose ";
constexpr const char* SV_WHY_LAYERS = "the chosen vertices lie on more than one layer; choose, on one layer, ";

// The places of the chosen path groups of the active composition when no
// layer is active: they lie on more than one layer. Host errors are thrown.
std::vector<tPathPlace> fGetPathsOnLayers(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  // The chosen groups are read only when no layer is active; with an active layer this check never
  // applies.
  if (layer) return {};
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return {};
  std::vector<tSt> paths;
  fGetChosenPathGroups(suites, pluginId, comp, paths);
  if (paths.empty()) return {};
  return fGetPathPlacesInComp(suites, pluginId, comp, paths);
}

}  // namespace

void fGetChosenPathGroups(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, std::vector<tSt>& paths) {
  tColl coll(suites);
  const AEGP_CollectionSuite2* cs = coll.fSuite();
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetNewCollectionFromCompSelection(pluginId, comp, &coll.coll));
  A_u_long n = 0;
  fThrowIf(cs->AEGP_GetCollectionNumItems(coll.coll, &n));
  for (A_u_long i = 0; i < n; ++i) {
    AEGP_CollectionItemV2 item{};
    fThrowIf(cs->AEGP_GetCollectionItemByIndex(coll.coll, i, &item));
    // Layers and items without a stream are skipped. Each kept stream is duplicated, so prop holds
    // a reference of its own.
    if (item.type == AEGP_CollectionItemType_LAYER || !item.stream_refH) continue;
    tSt prop(suites);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, item.stream_refH, &prop.stream));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, prop, mn));
    // Only path groups are kept, by match name, in the collection's order.
    if (mn == SV_MN_PATH_GROUP) paths.push_back(std::move(prop));
  }
}

bool fReportNoChosenVtxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& whole, const char* done,
                         const std::string& need, bool unchosen) {
  AEGP_LayerH layer = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&layer));
  // The checks run in a fixed order, and only the first that applies is said: whole paths of the
  // active layer, then groups on several layers, then the plain message.
  if (layer && !whole.empty()) {
    fReportLeft(suites, pluginId, layer, whole, done, SV_WHY_WHOLE + need);
    return true;
  }
  const std::vector<tPathPlace> apart = fGetPathsOnLayers(suites, pluginId, layer);
  if (!apart.empty()) {
    fReportLeft(suites, pluginId, apart, done, SV_WHY_LAYERS + need);
    return true;
  }
  if (!unchosen) return false;
  const std::string where = layer ? " in \"" + fGetLyrNm8(suites, pluginId, layer) + "\"" : "";
  // Example: done "sliced", need "one vertex of an outline" and layer L give: Nothing sliced in
  // "L": choose one vertex of an outline.
  const std::string text = std::string("Nothing ") + done + where + ": choose " + need + ".";
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
  return true;
}

A_Err fRunNoChosenVtxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, std::vector<tSt>& whole,
                       const char* done, const std::string& need) {
  // Running in fTryCatch under undoName turns thrown host errors into the runner's code; whether
  // anything was said is dropped.
  return fTryCatch(suites, pluginId, undoName, [&whole, done, &need](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
    fReportNoChosenVtxs(s, id, whole, done, need);
    return A_Err_NONE;
  });
}

void fGetSiblingPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, std::vector<tSt>& siblings) {
  tSt contents(suites);
  // The parent stream of a path group is the contents group that holds it and its siblings.
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, path.stream,
                                                                              &contents.stream));
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &contents, SV_MN_PATH_GROUP, siblings));
}

std::vector<tSt*> fGetPathPtrs(std::vector<tSt>& paths, std::size_t count) {
  std::vector<tSt*> out;
  // at() throws when count exceeds paths.size(). The pointers stay valid only while paths is not
  // resized.
  for (std::size_t k = 0; k < count; ++k) out.push_back(&paths.at(k));
  return out;
}
