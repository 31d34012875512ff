// Connect: outlines rewired across selected edges. An edge is a run of
// consecutive selected vertices of one outline. One outline with two runs is
// opened at both and each remaining part closed across its gap: two
// outlines. Two outlines with one run each are opened there and joined into
// one. "Pa_SmoothEdges" gives the new edges smooth handles.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"

struct tSt;

// Command wrapper of "Pa_Connect" (undo group "SV_Path_Connect"); returns
// the runner's code.
[[nodiscard]] A_Err fPathConnect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// The action; counts and number are not used. A selection that does not fit
// (not one or two closed user paths of one group, the wrong number of runs)
// changes nothing and says why, naming the paths; a path selected whole
// takes no part. Pieces without area where the outlines had one, or a keyed
// path, leave the paths as they were, named. Errors are thrown.
void fPathConnectAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                    double number);

// The runs [first, last] of the selected vertices (by idx) of a closed
// outline, in the order of their starts; a run may pass from the last vertex
// to the first. Every vertex selected: the one run [first, last].
std::vector<std::array<int, 2>> fGetEdgeIdxss(const std::vector<tVio>& outline, const std::vector<tVio>& selected);
// The outline opened at the run [i, j]: from j forward round to i. A
// two-vertex outline whose two vertices make the run keeps whichever of its
// two segments bulges farther from centre; fewer than two vertices give nothing.
std::vector<tVio> fGetDivViosTwoToOne(const std::array<int, 2>& run, const std::vector<tVio>& outline,
                                      const tPt& centre);
// The new outlines of the selected outlines and their selected vertices;
// empty when the selection does not fit.
std::vector<std::vector<tVio>> fGetConnectedOutlines(const std::vector<std::vector<tVio>>& outlines,
                                                     const std::vector<std::vector<tVio>>& selected,
                                                     std::uint8_t smooth);
