// Merging runs of neighbouring vertices of a closed path into one vertex each.
//
// The merged vertex is the first of its run (in ring order): it takes the
// mean position of the run, keeps its own in tangent and takes the out
// tangent of the run's last vertex. The others are removed and idx is
// renumbered 0..n'-1. An empty path is std::out_of_range.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"

// The merge as the path commands call it: by distance when `selection` is
// null (edge lengths measured in composition space when inComposition is
// set, else in the path's own space), otherwise by selection (distance and
// inComposition unused). A failing space conversion throws its host code and
// leaves the path unchanged.
void fUtilMerge(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tVio>& path, AEGP_CompH comp,
                AEGP_LayerH layer, double distance, bool inComposition, std::vector<int>* selection);

// Distance mode. A run is a chain of consecutive edges (the closing edge
// included) each shorter than `distance`, measured between the points of
// `measured` (the vertex positions, or the same converted to composition
// space; one per vertex, else std::out_of_range). Only vertices joined by
// short edges merge: a long edge between two short ones keeps its ends apart.
// An open path's last and first vertex are no neighbours. `into` (when
// given) gets, for each vertex as given, the index of the vertex it became.
void fUtilMergeByDist(std::vector<tVio>& path, const std::vector<tPt>& measured, double distance,
                      bool open = false, std::vector<int>* into = nullptr);

// Selection mode. Neighbouring entries of the ascending `selection` that are
// neighbours on the ring (the last entry with the first included) form runs;
// a selected vertex with no selected neighbour stays as it is. The selection
// becomes the new indices of the selected vertices that remain. An index not
// in [0, n) is std::out_of_range. An open path's last and first vertex are no
// neighbours.
void fUtilMergeBySel(std::vector<tVio>& path, std::vector<int>& selection, bool open = false);
