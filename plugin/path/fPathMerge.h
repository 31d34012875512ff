// Merge: surplus vertices of shape paths fused, either every run of
// neighbours closer together in the composition than a distance, or every
// run of adjacent selected vertices of the one selected path. Paths are
// rewritten in place: same groups, names and places.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

// Command wrapper of "Pa_Merge" (undo group "SV_Path_Merge"): reads the
// vertex selection and "Pa_MergebyDistance", and in that mode the distance
// "Pa_EtMergebyDistance"; a distance that is no finite number is refused
// with a message. Returns the runner's code; other failures are thrown.
[[nodiscard]] A_Err fPathMerge(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Every user path of every selected shape layer; the selection arguments are
// not used. Only paths that lose vertices are written. Errors are thrown.
void fPathMergeDistance(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                        std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                        double distance);
// The one selected path; a path selected whole (every vertex) is no vertex
// selection (the command names such a path: merged, it would be one vertex).
// Several paths, or no two chosen neighbours: nothing changes, said by name.
// counts and number are not used. Errors are thrown.
void fPathMergeSel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                   std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                   double number);
