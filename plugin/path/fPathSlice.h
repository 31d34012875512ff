// Slice: a ray leaves the one chosen vertex towards the top, right, bottom or
// left of the composition; where it first meets an outline of the same
// group the outline is cut. Its own outline is divided in two there, another
// outline (a hole, typically) is joined to it as one keyhole outline. The
// point met is the nearest vertex when one lies within 1.0 composition
// units, else a vertex inserted on the curve.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "path/fPathCutGet.h"

// One cubic piece of an outline segment in the ray frame (the slice vertex
// at the origin, the ray along +x), control points absolute.
struct tBzr {
  tPt start, ctrl1, ctrl2, end;
  double t0 = 0.0, t1 = 0.0;  // the piece's parameter range on its whole segment
  int pathIdx = -1;           // the outline; -1: no crossing found
  int segIdx = 0;             // the segment's first vertex
  double dist = 0.0;          // to choose among crossings
  tRect box;                  // of the four control points

  tBzr() = default;
  tBzr(const tPt& start, const tPt& ctrl1, const tPt& ctrl2, const tPt& end, double t0, double t1, int pathIdx,
       int segIdx);
  // The halves at the parameter middle (de Casteljau at 0.5).
  std::pair<tBzr, tBzr> fDiv() const;
};

// A piece of `piece` shorter than 0.1 that straddles the positive x axis,
// found by halving (at most 100 rounds, following the half nearer the
// origin); pathIdx -1 and all else 0 when there is none.
tBzr fGetHzCrsBzr(tBzr piece);

// The turn, scale and skew of a matrix of row vectors, its translation left
// out: (x, y) goes to (x·xx + y·yx, x·xy + y·yy).
struct tLin2 {
  double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0;
  tPt fMul(const tPt& p) const { return tPt{p.x * xx + p.y * yx, p.x * xy + p.y * yy}; }
};
tLin2 fGetLin2(const A_Matrix4& m);
// l, then a turn by `degrees` (clockwise on screen, y down). Right angles
// turn exactly, and an entry below 1e-12 of the largest is taken as 0.
tLin2 fGetTurnedLin2(const tLin2& l, double degrees);

// What a slice makes: the new outlines (two, or one joined) and, ascending,
// the indices of the outlines they replace; both empty when the ray meets
// nothing.
struct tSliceDt {
  tVioss pieces;
  std::vector<int> usedIdxs;
};

// The slice of outlines[pathIdx] from startVio at angle (degrees: 0 up, 90
// right, 180 down, 270 left). outlines: every path of one contents group, in
// its own coordinates; toComp takes them to the composition, where the ray
// runs (its translation plays no part: the ray starts at the slice vertex).
// Results of the cut are thrown as integer codes.
tSliceDt fGetSlice(const A_Matrix4& toComp, const tVioss& outlines, int pathIdx, const tVio& startVio, bool smooth,
                   double angle);
// The same in the frame `frame` takes the outlines to (turn, scale and skew;
// the angle is read there).
tSliceDt fGetSlice(const tLin2& frame, const tVioss& outlines, int pathIdx, const tVio& startVio, bool smooth,
                   double angle);
// The matrix from the coordinates of the paths in `contents` to the
// composition: the shape groups' transforms, then the layer's chain at the
// composition's current time. Host errors are thrown as integer codes.
A_Matrix4 fGetSliceMtx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                       tSt& contents);
// fGetSlice with the matrix of `contents` read from the host. result and
// usedIdxs are left untouched when the ray meets nothing.
void fPathGetSlice(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                   tSt& contents, const tVioss& outlines, int pathIdx, const tVio* startVio, std::uint8_t smooth,
                   double angle, tVioss& result, std::vector<int>& usedIdxs);

// The action (undo group "SV_Path_Slice"); counts are not used. Not one
// vertex of one closed user path, a ray that meets nothing (or nothing beyond
// a keyed outline, which it passes), pieces without area where the paths had
// one, or a keyed path to replace: nothing changes and the paths are named
// with the reason. Host errors are thrown as integer codes.
void fPathSliceAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                  std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                  double angle);

// "Pa_T", "Pa_R", "Pa_B", "Pa_L": the slice at 0, 90, 180 and 270 degrees.
[[nodiscard]] A_Err fPathSliceT(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fPathSliceR(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fPathSliceB(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fPathSliceL(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
