#include "path/fPathCut.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "path/fPathCutAuto.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"

namespace {

constexpr const char* SV_UNDO_CUT = "SV_Path_Cut";
constexpr const char* SV_NEED_CUT =
    "two vertices of one path, one on each of two paths, two on one path and one on another, or four";
// With no vertex chosen the chosen layers are cut whole.
constexpr const char* SV_NEED_CUT_ANY =
    "the shape layers to cut into strokes, or two vertices of one path, one on each of two paths, two on one path "
    "and one on another, or four";
constexpr const char* SV_WHY_NO_TRAVERSE = "the two vertices on one path must lie on a fill, the third on a hole in it";
constexpr const char* SV_WHY_NO_X = "the four vertices must be the corners where two strokes cross";

// The first `count` paths give way to the result; nothing happens without
// one (`why` is said), or where it would lose an area or a keyed path (named).
void fWriteCut(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, std::vector<tSt>& paths,
               std::size_t count, const tVioss& outlines, const tVioss& result, const char* why = "") {
  std::vector<tSt*> replaced = fGetPathPtrs(paths, count);
  if (result.empty()) {
    fReportLeft(suites, pluginId, env.layer, replaced, "cut", why);
    return;
  }
  const tVioss sources(outlines.begin(), outlines.begin() + static_cast<long>(std::min(count, outlines.size())));
  if (fRefuseLossyChange(suites, pluginId, env.layer, replaced, sources, result, "cut")) return;
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, result, env.comp, env.time));
}

// Whether nothing at all is chosen: no composition is active, or it has
// neither a layer nor a path chosen. Host errors are thrown.
bool fGetIsNothingChosen(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return true;
  std::vector<AEGP_LayerH> layers;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, layers));
  if (!layers.empty()) return false;
  std::vector<tSt> paths;
  fGetChosenPathGroups(suites, pluginId, comp, paths);
  return paths.empty();
}

}  // namespace

void fPathCutOne(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
                 const std::vector<std::vector<int>>& idxss, std::vector<tSt>& paths, std::uint8_t smooth) {
  tVioss result;
  fPathCutGetOne(outlines, idxss, smooth, result);
  // Between neighbours a cut takes off only the edge between them. Where that
  // piece is flat it shows nothing beside the whole outline, also on an
  // outline that has no area to lose (in one line, or thinner or smaller than
  // the tolerance).
  const auto flatEdge = [](const std::vector<tVio>& o) { return o.size() == 2 && fGetIsFlatOutline(o); };
  if (std::any_of(result.begin(), result.end(), flatEdge)) {
    fReportFlat(suites, pluginId, env.layer, fGetPathPtrs(paths, 1), "cut");
    return;
  }
  fWriteCut(suites, pluginId, env, paths, 1, outlines, result);
}

void fPathCutTwo(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
                 const std::vector<std::vector<int>>& idxss, std::vector<tSt>& paths, std::uint8_t smooth) {
  tVioss result;
  fPathCutGetTwo(outlines, idxss, smooth, result);
  fWriteCut(suites, pluginId, env, paths, 2, outlines, result);
}

void fPathCutTraverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env,
                      const tVioss& outlines, const tVioss& selected, std::vector<tSt>& paths, std::uint8_t smooth) {
  double area0 = 0.0, area1 = 0.0;
  bool ccw0 = false, ccw1 = false;
  fGetViosAreaAndIsCcw(outlines.at(0), area0, ccw0);
  fGetViosAreaAndIsCcw(outlines.at(1), area1, ccw1);
  const bool ccw = area0 > area1 ? ccw0 : ccw1;
  tVioss result;
  fPathCutGetTraverse(outlines, selected, smooth, ccw, result);
  fWriteCut(suites, pluginId, env, paths, 2, outlines, result, SV_WHY_NO_TRAVERSE);
}

void fPathCutX(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
               const tVioss& selected, std::vector<tSt>& paths, std::uint8_t smooth) {
  bool ccw = false;
  fThrowIf(fGetIsCcwMain(suites, pluginId, &paths.at(0), env.time, ccw));
  tVioss result;
  fPathCutGetX(outlines, selected, smooth, ccw, result);
  fWriteCut(suites, pluginId, env, paths, paths.size(), outlines, result, SV_WHY_NO_X);
}

void fPathCutManual(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double) {
  tPathVtxEnv env;
  tVioss outlines, selected;
  if (!fGetChosenOutlines(suites, pluginId, idxss, paths, sameParent, found, env, outlines, selected, "cut")) {
    return;
  }

  const std::size_t pathCount = paths.size();
  std::size_t n = 0;
  for (const std::vector<tVio>& sel : selected) n += sel.size();
  const bool two = n == 2 && pathCount == 2 && selected.at(0).size() == 1 && selected.at(1).size() == 1;
  const bool cuts = n == 4 || (n == 3 && pathCount == 2) || (n == 2 && pathCount == 1) || two;
  // Every kind of cut replaces all the chosen paths.
  if (cuts && fRefuseKeyedPaths(suites, pluginId, env.layer, paths, "cut")) return;
  if (n == 4) {
    fPathCutX(suites, pluginId, env, outlines, selected, paths, env.smooth);
  } else if (n == 3 && pathCount == 2) {
    fPathCutTraverse(suites, pluginId, env, outlines, selected, paths, env.smooth);
  } else if (n == 2 && pathCount == 1) {
    fPathCutOne(suites, pluginId, env, outlines, idxss, paths, env.smooth);
  } else if (two) {
    fPathCutTwo(suites, pluginId, env, outlines, idxss, paths, env.smooth);
  } else {
    fReportLeft(suites, pluginId, env.layer, paths, "cut", std::string("a cut takes ") + SV_NEED_CUT);
  }
}

A_Err fPathCut(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths, whole;
  bool sameParent = false, found = false;
  fThrowIf(fGetPathVtxSel(suites, pluginId, idxss, paths, sameParent, found, false, &whole));
  if (found) {
    return fTryCatch(suites, pluginId, SV_UNDO_CUT, fPathCutManual, idxss, paths, nullptr, sameParent, found, -1.0);
  }
  // Without chosen vertices the chosen layers are cut whole, unless paths
  // were chosen that take no part.
  return fTryCatchBatch(suites, pluginId, SV_UNDO_CUT,
                        [&whole](AEGP_SuiteHandler& s, AEGP_PluginID id, bool& kept) -> A_Err {
                          kept = false;
                          if (fReportNoChosenVtxs(s, id, whole, "cut", SV_NEED_CUT, false)) return A_Err_NONE;
                          if (fGetIsNothingChosen(s, id)) {
                            fReportNoChosenVtxs(s, id, whole, "cut", SV_NEED_CUT_ANY);
                            return A_Err_NONE;
                          }
                          return fPathCutAutoBatch(s, id, kept);
                        });
}
