/*
 * Slices a closed outline from one chosen vertex along a ray in one of four directions in the
 * frame's orientation. Every outline of the vertex's group is moved into a frame where the vertex
 * sits at the origin and the ray runs along +x. Each edge that can cross the ray is narrowed by
 * halving to a short piece, and the crossing nearest the vertex is where the cut ends. A crossing
 * on the same outline divides it in two, while one on another outline joins the two. fPathSliceAc
 * reads the selection, decides which siblings the ray may cut or must pass, and replaces the paths
 * used by the pieces unless fRefuseLossyChange refuses.
 */
#include "path/fPathSlice.h"

#include <algorithm>
#include <cmath>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"
#include "path/fPathUser.h"
#include "suites/DynamicStream.h"
#include "suites/Utility.h"
#include "util/fUtilMerge.h"

namespace {

constexpr const char* SV_UNDO_SLICE = "SV_Path_Slice";
constexpr const char* SV_WHY_NOT_ONE = "a slice starts from one chosen vertex of one path";
constexpr const char* SV_NEED_SLICE = "one vertex of an outline";
constexpr const char* SV_WHY_NOTHING_MET =
    "the ray from the chosen vertex meets nothing to cut to: no outline of its group, or only the next vertex along "
    "a straight edge";
// After this many halvings a piece still wider than SV_SLICE_CHORD counts as no crossing.
constexpr int SV_SLICE_ROUNDS = 100;
constexpr double SV_SLICE_CHORD = 0.1;    // a crossing piece shorter than this is the crossing
// Both distances are measured in the ray frame, which carries the frame's scale and skew.
constexpr double SV_SLICE_SNAP = 1.0;     // a crossing this near a vertex uses the vertex

// The box meets the ray, the part of y = 0 with x >= 0, when it spans y = 0 (t <= 0 <= b) and
// reaches x >= 0. A box that misses it proves that the curve it holds misses it too.
bool fGetIsStraddling(const tRect& box) { return box.t <= 0.0 && box.r >= 0.0 && box.b >= 0.0; }

// The distance from the slice vertex (the origin) to a piece's nearer end; smaller values mean
// crossings nearer the vertex.
double fGetEndDist(const tBzr& b) { return std::min(fGetLen(b.start), fGetLen(b.end)); }

// The ray frame: a point less the slice vertex's, both in the outlines' own
// coordinates, taken through the frame's turn, scale and skew and turned so
// that the ray runs along +x. The layer's position never enters: the pieces
// are the same wherever the layer stands, and a vertex lying on the slice
// vertex lands exactly on the origin. A right angle turns exactly.
struct tRayFrame {
  tPt from;
  tLin2 lin;

  tRayFrame(const tLin2& frame, const tPt& from, double angle) : from(from) {
    // Example: angle 90 gives a = 0 and leaves the frame unturned. Angle 0 gives fmod(-90, 360) =
    // -90, raised to 270, so the frame is turned by -270.
    double a = std::fmod(angle - 90.0, 360.0);
    if (a < 0.0) a += 360.0;
    lin = fGetTurnedLin2(frame, -a);
  }
  tVio fMove(const tVio& v) const {
    tVio out = v;
    // Only the point is shifted by from; tangents are offsets from their vertex and take just the
    // linear map.
    out.pt = lin.fMul(v.pt - from);
    out.tanIn = lin.fMul(v.tanIn);
    out.tanOut = lin.fMul(v.tanOut);
    return out;
  }
};

}  // namespace

// The upper-left 2x2 of the matrix: translation is dropped, so only turn, scale and skew reach the
// ray frame.
tLin2 fGetLin2(const A_Matrix4& m) { return tLin2{m.mat[0][0], m.mat[0][1], m.mat[1][0], m.mat[1][1]}; }

tLin2 fGetTurnedLin2(const tLin2& l, double degrees) {
  double c = std::cos(fToRad(degrees)), s = std::sin(fToRad(degrees));
  // fmod is 0 for every multiple of 90, negative ones included, where cos and sin round to exactly
  // -1, 0 or 1.
  if (std::fmod(degrees, 90.0) == 0.0) {
    c = std::round(c);
    s = std::round(s);
  }
  // Each row, (xx, xy) and (yx, yy), of l is multiplied by [[c, s], [-s, c]].
  tLin2 t{l.xx * c - l.xy * s, l.xx * s + l.xy * c, l.yx * c - l.yy * s, l.yx * s + l.yy * c};
  // What is left of a right angle's cosine (6e-17 for 90 degrees) is
  // rounding, not a turn: a layer turned by right angles reads exactly as
  // an upright one.
  const double big = std::max({std::fabs(t.xx), std::fabs(t.xy), std::fabs(t.yx), std::fabs(t.yy)});
  for (double* e : {&t.xx, &t.xy, &t.yx, &t.yy}) {
    // The test is relative to the largest entry, so a tiny but uniform scale keeps all its
    // entries.
    if (std::fabs(*e) < 1e-12 * big) *e = 0.0;
  }
  return t;
}

tBzr::tBzr(const tPt& start, const tPt& ctrl1, const tPt& ctrl2, const tPt& end, double t0, double t1, int pathIdx,
           int segIdx)
    : start(start), ctrl1(ctrl1), ctrl2(ctrl2), end(end), t0(t0), t1(t1), pathIdx(pathIdx), segIdx(segIdx),
      box(fGetBdBox(std::vector<tPt>{start, ctrl1, ctrl2, end})) {}

std::pair<tBzr, tBzr> tBzr::fDiv() const {
  // De Casteljau at the middle: mid lies on the curve at the halfway parameter, and [t0, t1] is
  // halved with it, for example [0, 1] into [0, 0.5] and [0.5, 1].
  const tPt m01 = (start + ctrl1) * 0.5, m12 = (ctrl1 + ctrl2) * 0.5, m23 = (ctrl2 + end) * 0.5;
  const tPt m012 = (m01 + m12) * 0.5, m123 = (m12 + m23) * 0.5;
  const tPt mid = (m012 + m123) * 0.5;
  const double tm = (t0 + t1) * 0.5;
  return {tBzr(start, m01, m012, mid, t0, tm, pathIdx, segIdx), tBzr(mid, m123, m23, end, tm, t1, pathIdx, segIdx)};
}

tBzr fGetHzCrsBzr(tBzr piece) {
  std::pair<tBzr, tBzr> halves = piece.fDiv();
  for (int round = 0; round < SV_SLICE_ROUNDS; ++round) {
    const bool q0 = fGetIsStraddling(halves.first.box), q1 = fGetIsStraddling(halves.second.box);
    if (!q0 && !q1) break;
    // When both halves straddle, the one whose nearer end lies closer to the origin is kept, and
    // the second on a tie. An edge crossing the ray twice therefore yields only the crossing this
    // path leads to.
    const tBzr& taken = (q0 && q1) ? (fGetEndDist(halves.second) > fGetEndDist(halves.first) ? halves.first
                                                                                             : halves.second)
                                   : (q0 ? halves.first : halves.second);
    // A piece whose ends lie under SV_SLICE_CHORD apart is the crossing; its t0..t1 place it on
    // the edge.
    if (fGetLen(taken.end - taken.start) < SV_SLICE_CHORD) return taken;
    halves = taken.fDiv();
  }
  tBzr none;
  // A pathIdx of -1 marks no crossing: no half straddled, or the rounds ran out.
  none.pathIdx = -1;
  return none;
}

A_Matrix4 fGetSliceMtx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                       tSt& contents) {
  tSt group(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, contents.stream,
                                                                              &group.stream));
  // toComp starts as identity; the layer's transform and then that of the group holding contents
  // are applied to it in turn.
  A_Matrix4 toComp = fGetIdtMtx();
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, layer, toComp));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, group, toComp));
  return toComp;
}

tSliceDt fGetSlice(const A_Matrix4& toComp, const tVioss& outlines, int pathIdx, const tVio& startVio, bool smooth,
                   double angle) {
  return fGetSlice(fGetLin2(toComp), outlines, pathIdx, startVio, smooth, angle);
}

tSliceDt fGetSlice(const tLin2& frame, const tVioss& outlines, int pathIdx, const tVio& startVio, bool smooth,
                   double angle) {
  tSliceDt out;
  const tRayFrame rayFrame(frame, startVio.pt, angle);

  tVioss ray;
  for (const std::vector<tVio>& outline : outlines) {
    std::vector<tVio> moved;
    for (const tVio& v : outline) moved.push_back(rayFrame.fMove(v));
    ray.push_back(std::move(moved));
  }

  const int s0 = startVio.idx;
  std::vector<tBzr> hits;
  for (std::size_t i = 0; i < ray.size(); ++i) {
    const std::vector<tVio>& w = ray[i];
    for (std::size_t j = 0; j < w.size(); ++j) {
      const std::size_t k = j + 1 == w.size() ? 0 : j + 1;
      // The two edges meeting at the slice vertex touch the ray at its origin and would always be
      // the nearest hit, so they are skipped.
      if (static_cast<int>(i) == pathIdx && (static_cast<int>(j) == s0 || static_cast<int>(k) == s0)) continue;
      // The edge as a cubic: the end points plus their out and in tangents give the middle control
      // points.
      const tBzr seg(w[j].pt, w[j].pt + w[j].tanOut, w[k].pt + w[k].tanIn, w[k].pt, 0.0, 1.0, static_cast<int>(i),
                     static_cast<int>(j));
      if (!(seg.box.r >= 0.0 && seg.box.b >= 0.0 && seg.box.t <= 0.0)) continue;
      const tBzr hit = fGetHzCrsBzr(seg);
      if (hit.pathIdx != -1) hits.push_back(hit);
    }
  }
  if (hits.empty()) return out;
  std::size_t best = 0;
  if (hits.size() > 1) {
    // dist is filled only when there is a choice to make. The strict < keeps the earlier hit, in
    // outline then edge order, on a tie.
    for (tBzr& h : hits) h.dist = fGetEndDist(h);
    for (std::size_t k = 1; k < hits.size(); ++k) {
      if (hits[k].dist < hits[best].dist) best = k;
    }
  }
  const tBzr& hit = hits.at(best);
  const int w = hit.pathIdx;
  const std::uint8_t sm = smooth ? 1 : 0;
  const std::vector<tVio>& wRay = ray.at(w);
  const int segI = hit.segIdx;
  const int segJ = static_cast<std::size_t>(segI) + 1 == wRay.size() ? 0 : segI + 1;
  std::vector<tVio> work = outlines.at(w);
  const tPt crossing = (hit.start + hit.end) * 0.5;
  int s = s0;
  int c = 0;
  // Example: a crossing 0.6 from vertex segI reuses that vertex; one 3.0 from both ends gets a new
  // vertex on the edge.
  if (fGetLen(wRay.at(segI).pt - crossing) <= SV_SLICE_SNAP) {
    c = segI;
  } else if (fGetLen(wRay.at(segJ).pt - crossing) <= SV_SLICE_SNAP) {
    c = segJ;
  } else {
    tVio v;
    tPt aTanOut, bTanIn;
    // The edge is split in the outline's own coordinates at the piece's middle parameter. A linear
    // map keeps a cubic's parameters, so the new point matches the crossing found in the ray
    // frame.
    fGetBzrTVio(work.at(segI), work.at(segJ), (hit.t0 + hit.t1) * 0.5, v, aTanOut, bTanIn);
    work.at(segI).tanOut = aTanOut;
    work.at(segJ).tanIn = bTanIn;
    // With segJ 0, the closing edge, the new vertex goes first, which still lies between the last
    // vertex and the old first one.
    work.insert(work.begin() + segJ, v);
    for (std::size_t k = 0; k < work.size(); ++k) work[k].idx = static_cast<int32_t>(k);
    c = segJ;
    // Example: s = 3, segI = 1, segJ = 2; the insert at 2 moves the slice vertex to index 4.
    if (w == pathIdx && segJ <= s) ++s;
  }

  if (w == pathIdx) {
    // A ray running along a straight edge to the next vertex would cut off
    // nothing but a flat two-vertex outline.
    if (fGetIsFlatCut(work, s, c)) return out;
    out.usedIdxs.push_back(pathIdx);
    fPathCutGetOne({work}, {{std::min(c, s), std::max(c, s)}}, sm, out.pieces);
  } else {
    // usedIdxs is ascending, and fPathCutGetTwo gets the two outlines in that order, each with its
    // own cut index.
    out.usedIdxs.push_back(std::min(w, pathIdx));
    out.usedIdxs.push_back(std::max(w, pathIdx));
    if (w > pathIdx) {
      fPathCutGetTwo({outlines.at(pathIdx), work}, {{s}, {c}}, sm, out.pieces);
    } else {
      fPathCutGetTwo({work, outlines.at(pathIdx)}, {{c}, {s}}, sm, out.pieces);
    }
  }
  return out;
}

void fPathGetSlice(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                   tSt& contents, const tVioss& outlines, int pathIdx, const tVio* startVio, std::uint8_t smooth,
                   double angle, tVioss& result, std::vector<int>& usedIdxs) {
  const A_Matrix4 toComp = fGetSliceMtx(suites, pluginId, comp, layer, contents);
  tSliceDt slice = fGetSlice(toComp, outlines, pathIdx, *startVio, smooth != 0, angle);
  // With no pieces, result and usedIdxs are left untouched; startVio is dereferenced without a
  // null test.
  if (slice.pieces.empty()) return;
  result = std::move(slice.pieces);
  usedIdxs = std::move(slice.usedIdxs);
}



void fPathSliceAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                  std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double angle) {
  tPathVtxEnv env;
  if (!fGetPathVtxEnv(suites, pluginId, paths, sameParent, found, env, "sliced")) return;
  if (paths.size() != 1 || idxss.size() != 1) {
    fReportLeft(suites, pluginId, env.layer, paths, "sliced", SV_WHY_NOT_ONE);
    return;
  }
  if (!fGetAreClosedUserPaths(suites, pluginId, env.layer, paths, env.time, "sliced")) return;
  tSt& path = paths.at(0);
  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, path, env.time, vios));
  tSt parent(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, path.stream,
                                                                              &parent.stream));
  std::vector<int>& idxs = idxss.at(0);
  // Merging runs before the single-vertex test, so a run of chosen neighbours merged into one
  // vertex can still be sliced.
  if (env.merge) fUtilMerge(suites, pluginId, vios, env.comp, env.layer, 100000.0, false, &idxs);
  if (idxs.size() != 1) {
    fReportLeft(suites, pluginId, env.layer, paths, "sliced", SV_WHY_NOT_ONE);
    return;
  }
  // A negative index wraps far past the end: std::out_of_range as well.
  const tVio startVio = vios.at(static_cast<std::size_t>(idxs.at(0)));

  std::vector<tSt> siblings;
  // outlines[k] pairs with siblings[k], and the chosen path is among the siblings.
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &parent, SV_MN_PATH_GROUP, siblings));
  tVioss outlines;
  fThrowIf(fGetVioss(suites, pluginId, siblings, env.time, outlines));
  int own = -1, pos = -1;
  fThrowIf(fGetPropIdx(suites, pluginId, path, own));
  tPathOwner owner{env.layer};
  tVioss keyed(siblings.size());  // the keyed outlines the ray passes, at their places
  for (std::size_t k = 0; k < siblings.size(); ++k) {
    int at = -1;
    fThrowIf(fGetPropIdx(suites, pluginId, siblings[k], at));
    if (at == own) {
      // The chosen path is found among the siblings by its property index.
      pos = static_cast<int>(k);
      continue;
    }
    // The ray passes through what it may not cut: an open path would come
    // back closed, a keyed one would lose its keys, and the write-on's own
    // paths are not the user's.
    bool open = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, siblings[k], env.time, open));
    if (open || fGetIsSVPath(suites, pluginId, siblings[k], owner)) {
      // An emptied outline has no edges, so the ray passes through it.
      outlines.at(k).clear();
    } else if (fGetIsKeyedPath(suites, pluginId, siblings[k])) {
      // The keyed outline leaves its slot empty for the ray and stays at the same index in keyed
      // for the report below.
      keyed.at(k).swap(outlines.at(k));
    }
  }
  // The chosen slot takes the merged vertices, so startVio's index refers to them.
  outlines.at(static_cast<std::size_t>(pos)) = vios;

  const A_Matrix4 toComp = fGetSliceMtx(suites, pluginId, env.comp, env.layer, parent);
  const tSliceDt slice = fGetSlice(toComp, outlines, pos, startVio, env.smooth != 0, angle);
  if (slice.pieces.empty()) {
    // Met nothing beyond a keyed outline: that one would have been cut.
    keyed.at(static_cast<std::size_t>(pos)) = vios;
    // This run sees only the keyed outlines and the chosen one, so any other outline it reaches is
    // a keyed one the first run passed.
    const tSliceDt stopped = fGetSlice(toComp, keyed, pos, startVio, env.smooth != 0, angle);
    std::vector<tSt*> met;
    for (int k : stopped.usedIdxs) {
      if (k != pos) met.push_back(&siblings.at(static_cast<std::size_t>(k)));
    }
    if (met.empty()) {
      fReportLeft(suites, pluginId, env.layer, paths, "sliced", SV_WHY_NOTHING_MET);
      return;
    }
    const std::vector<tPathPlace> named = fGetKeyedPathLabels(suites, pluginId, env.layer, met);
    fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, fGetKeyedLeftMsg("sliced", named).c_str()));
    return;
  }
  std::vector<tSt*> replaced;
  tVioss sources;
  for (int k : slice.usedIdxs) {
    replaced.push_back(&siblings.at(static_cast<std::size_t>(k)));
    sources.push_back(outlines.at(static_cast<std::size_t>(k)));
  }
  // The siblings met are never keyed: only the chosen path may be.
  if (fRefuseLossyChange(suites, pluginId, env.layer, replaced, sources, slice.pieces, "sliced")) return;
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, slice.pieces, env.comp, env.time));
}

A_Err fPathSliceT(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // T, R, B and L pass 0, 90, 180 and 270. Only 90 leaves the frame unturned, so R's ray runs
  // along the frame's +x.
  return fRunPathVtxCmd(suites, pluginId, SV_UNDO_SLICE, fPathSliceAc, 0.0, "sliced", SV_NEED_SLICE);
}
A_Err fPathSliceR(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPathVtxCmd(suites, pluginId, SV_UNDO_SLICE, fPathSliceAc, 90.0, "sliced", SV_NEED_SLICE);
}
A_Err fPathSliceB(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPathVtxCmd(suites, pluginId, SV_UNDO_SLICE, fPathSliceAc, 180.0, "sliced", SV_NEED_SLICE);
}
A_Err fPathSliceL(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPathVtxCmd(suites, pluginId, SV_UNDO_SLICE, fPathSliceAc, 270.0, "sliced", SV_NEED_SLICE);
}
