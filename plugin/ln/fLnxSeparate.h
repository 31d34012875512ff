// Separate overlapping points: an outline that touches itself runs out and
// back along one segment (a slit of no width); the command pushes such edge
// pairs apart on the path the user selected vertices on, and keeps the
// outline as it was before the first separation in a hidden copy,
// SV_Information, which the make command takes back before it builds.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Path1.h"

// An edge: two consecutive vertices in path order (the last followed by the first).
struct tNebr {
  tVio first;
  tVio second;
};

// Two edges running along one segment in opposite directions, a before b.
struct tOvlp {
  tNebr a;
  tNebr b;
  uint8_t marked = 0;
};

// The edges of a closed outline read in order.
std::vector<tNebr> fGetNebrs(const std::vector<tVio>& vios);
// The overlapping pairs among the edges, in path order.
std::vector<tOvlp> fGetOvlps(const std::vector<tNebr>& edges);
// Marks, for each selected vertex in order, the first unmarked pair that has
// it; keeps the marked pairs only.
std::vector<tOvlp> fMarkOvlps(std::vector<tOvlp> pairs, const std::vector<int>& selected);
// Pushes both edges of every pair a third of their length apart, into the
// outline's material (`isCcw`: the outline's orientation); vertices move in `vios`.
void fPushOvlps(const std::vector<tOvlp>& pairs, bool isCcw, std::vector<tVio>& vios);

// The command An_SeparateOverlappingPoints: reads the vertex selection and
// runs the action in its undo group; non-zero results are thrown.
[[nodiscard]] A_Err fLnxSeparate(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Works on the first selected path; a selected index outside the path is
// std::out_of_range; host failures are thrown.
void fLnxSeparateAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                    double unused);
