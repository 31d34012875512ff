// Reap: two chosen vertices are joined through a pointed corner where the
// outline's tangent lines at them cross. On one outline it is divided at
// them into two outlines, each closed from one vertex to the corner and on
// to the other; on two outlines they become one outline that runs through
// the corner from the first to the second and back.
#pragma once
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "path/fPathCutGet.h"

// One straight edge of an outline's vertex polygon with its box.
struct tReapSegBdx {
  tPt a, b;
  tRect box;
};

// The command wrapper (undo group "SV_Path_Reap"); returns the runner's code.
[[nodiscard]] A_Err fPathReap(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The action; counts and number are not used. Not two chosen vertices, no
// corner, a piece without area where the outlines had one, or a keyed path:
// nothing changes and the paths are named with the reason. Host errors are
// thrown as integer codes.
void fPathReapAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                 std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                 double number);

// The reap of the two selected vertices (both on outlines[0], or the first
// of outlines[0] and of outlines[1]). corner: the point to use, skipping the
// search and its tests; null: found here, its edges crossing (or running
// along) none of the outlines nor of `others` (the rest of their group), the
// corner inside what the outlines enclose or on their edge. result is assigned
// two outlines (one path) or one (two paths); untouched when nothing can be
// made.
void fPathReapGet(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                  const tPt* corner, tVioss& result, const tVioss* others = nullptr);
// Where the line through p along its in direction crosses the line through
// q along its out direction; failed when they do not cross.
tPt fGetReapCrsPtAB(const tVio& p, const tVio& q, const std::vector<tVio>& pathP, const std::vector<tVio>& pathQ,
                    std::uint8_t& failed);
// Whether a-c or b-c properly crosses an edge of the outlines, or runs
// along one (on its line, sharing more than a point).
bool fGetIsReapCrsWithShp(const tPt& a, const tPt& b, const tPt& c, const std::vector<std::vector<tReapSegBdx>>& edges);
// Rounds the vertex at k of a closed list (handles along the difference of
// its neighbour vectors, the longer scaled by the squared-length ratio).
void fSmoothReap(std::vector<tVio>& v, int k);
// The polygon edges of an outline's vertex points, the last closing it.
std::vector<tReapSegBdx> fGetReapSegBdxs(const std::vector<tVio>& outline);
