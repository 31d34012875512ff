// The list operations every cut, join, slice, reap and connect rests on:
// dividing a closed vertex list at two of its vertices, reading it as a ring
// from one vertex round to itself, giving the new (cut) edges straight or
// smooth handles, and renumbering indices after outlines were rebuilt.
//
// A cut edge is a segment the source outline did not have: the one closing a
// list from its last vertex back to its first, or the one from the last
// vertex of a list to the first of the next when lists are joined into one
// closed outline. Only the handles facing cut edges are ever changed.
// Nothing here touches the host. Outputs are appended to.
#pragma once
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"

// A smooth cut edge gets handles of this many times its length.
constexpr double SV_SMOOTH_HANDLE = 0.3333;

// first = v[i], v[i+1], ... v[j] and second = v[j], ... v[i], walking forward
// and wrapping; both hold both ends (copies, idx kept). With i == j, first is
// the one vertex and second the whole ring from v[i] back to v[i] (n + 1).
// An index outside v is std::out_of_range.
void fDivideVios(const std::vector<tVio>& v, int i, int j, std::vector<tVio>& first, std::vector<tVio>& second);
// v[from] forward to v[to], both included; from == to gives the one vertex,
// or the whole ring back to it when wholeRing is set. Index outside v:
// std::out_of_range, nothing appended.
void fAppendRingRun(const std::vector<tVio>& v, int from, int to, bool wholeRing, std::vector<tVio>& out);
// v[k], ... v[n-1], v[0], ... v[k]: the ring from k round to k (n + 1 vertices).
void fRearrangeVios(const std::vector<tVio>& v, int k, std::vector<tVio>& r);
// The closing edge (last vertex to first) becomes straight. Empty: std::out_of_range.
void fApplyZeroHandle(std::vector<tVio>& v);
// Unit directions of the closing edge's handles that continue the list's own
// direction: `first` points back out of its start, `last` on out of its end.
// (0, 0) where the direction is degenerate, or both for fewer than 2 vertices.
void fGetSmoothDirUnitVec(const std::vector<tVio>& v, tPt& first, tPt& last);
// Smooth or straight handles on the closing edge; fewer than 2 vertices: untouched.
void fSmoothOne(std::vector<tVio>& v, std::uint8_t smooth);
// For lists the caller joins as a then b into one closed outline: handles on
// the edge a-end -> b-start and on the closing edge b-end -> a-start. Either
// list shorter than 2: both untouched.
void fSmoothTwo(std::vector<tVio>& a, std::vector<tVio>& b, std::uint8_t smooth);
// The area a non-zero fill of the polygon covers: where it crosses itself its
// loops count each once, so the halves of a figure-eight add up where the
// shoelace cancels them. Not a number when a point is not finite.
double fGetFillArea(const std::vector<tPt>& pts);
// Area and orientation (fGetAreaAndIsCcw) of the vertex points, handles ignored.
void fGetViosAreaAndIsCcw(const std::vector<tVio>& v, double& area, bool& isCcw);
// True when v[i] and v[j] are neighbours on the ring joined by a straight
// edge: a cut there would cut off nothing but a flat two-vertex outline.
// An index outside v is std::out_of_range.
bool fGetIsFlatCut(const std::vector<tVio>& v, int i, int j);
// True when a closed outline has fewer than 2 vertices, or no area (within
// the tolerance) on its points and handle ends, the area being what a fill
// shows (fGetFillArea: the loops of a figure-eight do not cancel): no path
// tool leaves such an outline where there was an area. A fill that is a
// sliver, its mean width under a thousandth of the larger of `scale` (the
// size of what the outline comes from) and its own size, shows nothing
// either, at whatever size it is drawn. Two vertices joined by a curve (a
// cut between neighbours across a bend) enclose an area.
bool fGetIsFlatOutline(const std::vector<tVio>& v, double scale = 0.0);
// True when the result holds a flat outline (fGetIsFlatOutline, in the scale
// of the larger side of the sources' box of vertex points) while one of the
// sources it replaces had an area: what lay there would be lost.
bool fGetLosesArea(const std::vector<std::vector<tVio>>& sources, const std::vector<std::vector<tVio>>& result);
// idx := position in its own list.
void fRefreshViosIdxs(std::vector<std::vector<tVio>>& vioss);
