// Layer divide: one shape layer per path, each keeping the source's name,
// re-stacked in reading order with touching pieces kept together.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "util/fUtilOrderOfPriority.h"

// One piece of a divided layer: its world box and whether it joined a cluster.
struct tLyrDt {
  AEGP_LayerH layer = nullptr;
  tRect rect;
  bool assigned = false;
};
// One vertex of a piece, in world space; lyr indexes the piece list.
struct tPtDt {
  tPt pt;
  int lyr = 0;
};
// Pieces linked through coincident vertices; members index the piece list.
struct tRadiDt {
  std::vector<int> members;
  bool inUse = true;
  tRect rect;
};

// The drawing order of one source's pieces (indices into `pieces`):
// clusters of pieces that share a vertex (within the tolerance) in reading
// order, and the members of each in reading order. With `cond` automatic,
// its horizontal flag is resolved from all boxes, then from each cluster's.
std::vector<int> fGetDivideOdr(std::vector<tLyrDt>& pieces, std::vector<tPtDt> pts, tDirCond& cond);

// Re-stacks one source's pieces (the source first) from its index down in
// drawing order and rewrites the list in that order; `paths` lists each
// piece's paths (the first places it). Host errors are thrown.
void fReOdrLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                tDirCond& cond, std::vector<AEGP_LayerH>& pieces, std::vector<std::vector<tSt>>& paths);

// The source made into one layer per path: `pieces` gets the source, keeping
// path 0 (in tree order), then the layers keeping paths 1, 2, ..., each named
// after the source; the groups stay, empty where they lost their path. Host
// failures are thrown.
using tDividePathsFn = void (*)(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                                AEGP_LayerH source, std::vector<AEGP_LayerH>& pieces);
// Halves the source between itself and one copy, again and again, so the
// host copies and deletes each path about log2(paths) times; the copies are
// made from path n-1's to path 1's, as copying the source once per path would.
void fShpDividePaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH source,
                     std::vector<AEGP_LayerH>& pieces);

// Divides every selected shape layer of the active composition and selects
// all pieces. A layer holding a write-on stays whole and as it is; one with
// more than one outline of the user's is named in one message. Host errors
// are thrown.
void fShpDivideAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The action, making the pieces with `dividePaths`.
void fShpDivideBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tDividePathsFn dividePaths);
// Command wrapper of "La_Divide" (undo group "SV_Layer_Divide").
[[nodiscard]] A_Err fShpDivide(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
