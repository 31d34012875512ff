// What the path commands that work on chosen vertices (cut, slice, reap)
// share: reading the vertex selection, the active layer, composition, time
// and options they work in, the test that the chosen paths are the user's
// closed outlines, and merging runs of chosen neighbours first.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Path1.h"

constexpr const char* SV_NAME_MERGE_IN_ADVANCE = "Pa_MergePointsinAdvance";
constexpr const char* SV_NAME_SMOOTH_EDGES = "Pa_SmoothEdges";

// Why chosen paths take no part, as the path tools say it.
constexpr const char* SV_WHY_GROUPS = "the chosen vertices lie in more than one group";
constexpr const char* SV_WHY_NOT_OUTLINE =
    "the path tools work on closed outlines; an open path, or one the write-on made, takes no part";

// The vertex selection as fGetSelIdxss reads it, except that a path chosen
// whole (every one of its vertices reads as selected, which is also how a
// path group selected without vertices reads) takes no part: a cut through
// every vertex of an outline would destroy it. `found` is cleared when no
// path with chosen vertices remains. With `keepTwo`, a path of two vertices
// chosen whole stays: both its vertices are the one edge it has. The paths
// chosen whole go to `whole` when given. Returns the first host error.
[[nodiscard]] A_Err fGetPathVtxSel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                     std::vector<tSt>& paths, bool& sameParent, bool& found, bool keepTwo = false,
                     std::vector<tSt>* whole = nullptr);

// The path groups of the composition's selection, on any of its layers, in
// selection order. Host errors are thrown.
void fGetChosenPathGroups(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, std::vector<tSt>& paths);

// Says why a tool on chosen vertices found none to work on, with `need`, what
// to choose ("one vertex of an outline"): the paths chosen whole (`whole`,
// of the active layer), the chosen paths when they lie on more than one
// layer, or else nothing of the kind was chosen ("Nothing <done> in "L":
// choose <need>.", the layer named when one is active). With `unchosen`
// false the last is not said. Returns whether something was said. Host
// errors are thrown.
bool fReportNoChosenVtxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& whole, const char* done,
                         const std::string& need, bool unchosen = true);

// A run that only says why no vertex was chosen (fReportNoChosenVtxs), in
// the runner under undoName; returns the runner's code.
[[nodiscard]] A_Err fRunNoChosenVtxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                                     std::vector<tSt>& whole, const char* done, const std::string& need);

// Reads the selection and runs the action through the selection form of the
// runner under undoName; returns the runner's code. With no vertex chosen
// the run only says why (fReportNoChosenVtxs with `done` and `need`). A
// failed read is thrown.
template <class Ac>
[[nodiscard]] A_Err fRunPathVtxCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, Ac&& action,
                                   double number, const char* done, const char* need, bool keepTwo = false) {
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths, whole;
  bool sameParent = false, found = false;
  fThrowIf(fGetPathVtxSel(suites, pluginId, idxss, paths, sameParent, found, keepTwo, &whole));
  if (!found) return fRunNoChosenVtxs(suites, pluginId, undoName, whole, done, need);
  return fTryCatch(suites, pluginId, undoName, action, idxss, paths, nullptr, sameParent, found, number);
}

struct tPathVtxEnv {
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  A_Boolean merge = 0;   // merge runs of chosen neighbours first
  A_Boolean smooth = 0;  // smooth handles on new cut edges
};

// The start every such action shares: false (nothing to do) when no vertex
// was found, there is no active layer or composition, or the paths are not
// in one group (said, naming them, with `done`, as "cut"); else the options
// are read and the time is that of the layer's composition. Host errors are
// thrown.
bool fGetPathVtxEnv(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& paths, A_Boolean sameParent,
                    A_Boolean found, tPathVtxEnv& env, const char* done);

// True when every path (of `layer`) is a closed outline of the user's: an
// open path would come back closed, and the write-on's own paths are not the
// user's to cut. Else the others are named (with `done`, as "cut"). Host
// errors are thrown.
bool fGetAreClosedUserPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                            std::vector<tSt>& paths, const A_Time& time, const char* done);

// With env.merge, each run of neighbouring chosen vertices of outline i
// (the last and the first vertex count as neighbours) becomes one chosen
// vertex and idxss[i] is rewritten; otherwise nothing changes.
void fMergeChosenVios(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env,
                      std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<int>>& idxss);

// The start of the actions on chosen vertices of one or more closed user
// paths: fGetPathVtxEnv, fGetAreClosedUserPaths, the outlines at the time,
// fMergeChosenVios, and per path the chosen vertices (copies). False when
// there is nothing to work on. Host errors are thrown.
bool fGetChosenOutlines(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                        std::vector<tSt>& paths, A_Boolean sameParent, A_Boolean found, tPathVtxEnv& env,
                        std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<tVio>>& selected,
                        const char* done);

// The path groups directly in the contents group that holds `path`, in
// order, `path` among them. Host errors are thrown.
void fGetSiblingPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, std::vector<tSt>& siblings);

// Pointers to the paths for fMakeDeleteMoveSelectPathProps.
std::vector<tSt*> fGetPathPtrs(std::vector<tSt>& paths, std::size_t count);
