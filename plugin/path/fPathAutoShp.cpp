#include "path/fPathAutoShp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "path/fPathCutUtil.h"
#include "path/fPathReap.h"
#include "path/fPathSlice.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<tVio> fPlaceholder() { return {tVio{tPt{kInf, kInf}, tPt{}, tPt{}, 0}}; }

void fRemovePlaceholders(tVioss& work) {
  tVioss kept;
  kept.reserve(work.size());
  for (std::vector<tVio>& o : work) {
    if (!o.empty() && !(o.front().pt.x >= kInf)) kept.push_back(std::move(o));
  }
  work.swap(kept);
}

void fOrderAndMerge(std::vector<tIdxIdxDt>& l) {
  fSortSafe(l, [](const tIdxIdxDt& a, const tIdxIdxDt& b) {
    if (a.pathIdx != b.pathIdx) return a.pathIdx < b.pathIdx;
    return a.vioIdxs.at(0) < b.vioIdxs.at(0);
  });
  std::vector<tIdxIdxDt> merged;
  for (const tIdxIdxDt& e : l) {
    if (!merged.empty() && merged.back().pathIdx == e.pathIdx) {
      merged.back().vioIdxs.insert(merged.back().vioIdxs.end(), e.vioIdxs.begin(), e.vioIdxs.end());
    } else {
      merged.push_back(e);
    }
  }
  for (tIdxIdxDt& e : merged) std::sort(e.vioIdxs.begin(), e.vioIdxs.end());
  l.swap(merged);
}

// The turn at vertex j: (V - P) x (N - P).
double fGetTurn(const std::vector<tVio>& o, std::size_t j) {
  const std::size_t n = o.size();
  const tPt p = o.at((j + n - 1) % n).pt, v = o.at(j).pt, nx = o.at((j + 1) % n).pt;
  return fGetCrsZ(v - p, nx - p);
}

// The orientation of an outline's vertex polygon; none without area.
enum class tRun { None, Ccw, Cw };
tRun fGetRun(const std::vector<tVio>& outline) {
  double area = 0.0;
  bool ccw = false;
  fGetAreaAndIsCcw(fGetVtxs(outline), area, ccw);
  if (!(area > 0.0)) return tRun::None;
  return ccw ? tRun::Ccw : tRun::Cw;
}

// Whether a divided fill has a piece running as holes run: the cut line ran
// outside the fill, and the piece is the empty pocket between them (a cut
// line inside leaves both pieces running as fills run). A divided hole's
// piece running as fills run is the stroke the cut line cut off, as meant.
bool fGetHasPieceAgainst(const std::vector<tVio>& from, const tVioss& pieces, bool ccwMain) {
  const tRun fill = ccwMain ? tRun::Ccw : tRun::Cw;
  if (fGetRun(from) != fill) return false;
  for (const std::vector<tVio>& p : pieces) {
    const tRun r = fGetRun(p);
    if (r != tRun::None && r != fill) return true;
  }
  return false;
}

using tCutFn = std::function<void(const tVioss& taken, const std::vector<std::vector<int>>& idxss,
                                  const tVioss& selected, tVioss& result)>;

// Takes the outlines L names out of the working list, runs the cut on them and
// appends its pieces, or the outlines themselves when it made none.
// Returns whether the cut made pieces.
bool fCutStep(tVioss& work, const std::vector<tIdxIdxDt>& l, const tCutFn& cut) {
  if (l.empty()) return false;
  tVioss taken;
  std::vector<std::vector<int>> idxss;
  for (const tIdxIdxDt& e : l) {
    std::vector<tVio>& slot = work.at(fAt(e.pathIdx));
    taken.push_back(slot);
    idxss.push_back(e.vioIdxs);
    // An outline named twice comes the second time as the placeholder, whose
    // one vertex does not hold the indices asked.
    slot = fPlaceholder();
  }
  tVioss selected;
  fGetSelVioss(taken, idxss, selected);
  fRemovePlaceholders(work);
  tVioss result;
  cut(taken, idxss, selected, result);
  if (result.empty()) {
    work.insert(work.end(), taken.begin(), taken.end());
    return false;
  }
  fRefreshViosIdxs(result);
  work.insert(work.end(), result.begin(), result.end());
  return true;
}

// The fills of the list that still hold a hole, each followed by its holes.
std::vector<std::vector<tPdv>> fGetRings(const tVioss& work, bool ccwMain) {
  std::vector<std::vector<tPdv>> rings = fGetFHPdvss(fGetPdvs(work.size(), false), fGetPathDts(work, ccwMain));
  rings.erase(std::remove_if(rings.begin(), rings.end(), [](const std::vector<tPdv>& g) { return g.size() < 2; }),
              rings.end());
  return rings;
}

// Removes the outlines a slice replaced.
void fDropUsed(tVioss& outlines, const std::vector<int>& used) {
  tVioss left;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    if (std::find(used.begin(), used.end(), static_cast<int>(i)) == used.end()) left.push_back(std::move(outlines[i]));
  }
  outlines.swap(left);
}

// A turn taken back leaves an entry a few units in its last place off the
// upright layer's; kept to 40 bits, upright and turned alike, the two are
// the same again (an entry of fewer bits, as 1 or 0.5, stays as it is).
double fGetKept40Bits(double v) {
  int e = 0;
  const double m = std::frexp(v, &e);
  return std::ldexp(std::round(std::ldexp(m, 40)), e - 40);
}

// Where the O and 8 steps read the outlines, choose a slice's start and
// reading direction and run its ray: the outlines as seen, their whole turn
// taken back (the layer's, its parents' and its groups': the glyph's own x
// axis runs along +x again), without the layer's position. A layer turned by
// any angle, standing anywhere, is cut into the upright layer's pieces, and
// the reading order means the text's own left, right, top and bottom. A
// mirrored layer is read as seen.
tLin2 fGetReadLin(const A_Matrix4& toComp) {
  const tLin2 seen = fGetLin2(toComp);
  if (seen.xx * seen.yy - seen.xy * seen.yx <= 0.0) return fGetTurnedLin2(seen, 0.0);
  tLin2 read = fGetTurnedLin2(seen, -fToRot(std::atan2(seen.xy, seen.xx)));
  for (double* e : {&read.xx, &read.xy, &read.yx, &read.yy}) *e = fGetKept40Bits(*e);
  return read;
}

// The outline in the read frame; each vertex's idx is its position.
std::vector<tVio> fGetRead(const tLin2& frame, const std::vector<tVio>& outline) {
  std::vector<tVio> read = outline;
  for (std::size_t k = 0; k < read.size(); ++k) {
    read[k].pt = frame.fMul(outline[k].pt);
    read[k].tanIn = frame.fMul(outline[k].tanIn);
    read[k].tanOut = frame.fMul(outline[k].tanOut);
    read[k].idx = static_cast<int32_t>(k);
  }
  return read;
}

// The start vertex and the angle (in the read frame) of a slice of
// `outline`, chosen in reading order. The vertex is handed back as the
// outline holds it, its idx its position.
void fGetReadSliceStdVio(const tLin2& frame, const std::vector<tVio>& outline, const tDirCond& dir, tVio& start,
                         double& angle) {
  tVio read;
  fGetSliceStdVio(fGetRead(frame, outline), dir, read, angle);
  start = outline.at(fAt(read.idx));
  start.idx = read.idx;
}

// The slice that opens g's first hole g[1] into g[0], from the hole's start
// in reading order (an automatic order as the fill g[0] is wide or tall).
tSliceDt fGetRingSlice(const tLin2& frame, bool smooth, tDirCond dir, const tVioss& g) {
  fRefreshOdrCond(dir, fGetRead(frame, g.at(0)));
  tVio start;
  double angle = 0.0;
  fGetReadSliceStdVio(frame, g.at(1), dir, start, angle);
  return fGetSlice(frame, g, 1, start, smooth, angle);
}

// Whether every vertex of the hole lies inside the fill or on one of its
// vertices.
bool fGetHolds(const std::vector<tVio>& fill, const std::vector<tVio>& hole) {
  const std::vector<tPt> pts = fGetVtxs(fill);
  for (const tVio& v : hole) {
    if (fGetIsInsideShape(v.pt, pts)) continue;
    if (std::none_of(fill.begin(), fill.end(), [&](const tVio& f) { return fGetIsAlmostEqualPt(f.pt, v.pt); })) {
      return false;
    }
  }
  return true;
}

// A first hole that the slice could not open and that does not lie in the
// fill it was given: a stroke cut across the hole holds the hole's box
// centre and is the smallest fill that does (a bold slashed O). The hole is
// opened into the smallest fill that holds it whole, among the first `alone`
// outlines of the working list (fills standing alone); that fill and the
// hole leave their lists when the slice replaces them, its pieces follow the
// list. No such fill, or nothing met: all stays as it was.
void fSliceIntoHoldingFill(const tLin2& frame, bool ccwMain, bool smooth, tDirCond dir, tVioss& g, tVioss& work,
                           std::size_t& alone) {
  if (fGetHolds(g.at(0), g.at(1))) return;
  double holeArea = 0.0;
  bool holeCcw = false;
  fGetAreaAndIsCcw(fGetVtxs(g.at(1)), holeArea, holeCcw);
  std::size_t best = alone;
  double bestArea = 0.0;
  for (std::size_t k = 0; k < alone; ++k) {
    double area = 0.0;
    bool ccw = false;
    fGetAreaAndIsCcw(fGetVtxs(work.at(k)), area, ccw);
    if (ccw != ccwMain || !(area > holeArea) || (best < alone && !(area < bestArea))) continue;
    if (fGetHolds(work.at(k), g.at(1))) {
      best = k;
      bestArea = area;
    }
  }
  if (best == alone) return;
  tVioss pair{work.at(best), g.at(1)};
  tSliceDt slice = fGetRingSlice(frame, smooth, dir, pair);
  if (slice.pieces.empty()) return;
  const auto used = [&](int k) {
    return std::find(slice.usedIdxs.begin(), slice.usedIdxs.end(), k) != slice.usedIdxs.end();
  };
  if (used(1)) g.erase(g.begin() + 1);
  if (used(0)) {
    work.erase(work.begin() + static_cast<std::ptrdiff_t>(best));
    --alone;
  }
  fRefreshViosIdxs(slice.pieces);
  work.insert(work.end(), slice.pieces.begin(), slice.pieces.end());
}

}  // namespace

std::vector<tIdxIdxDt> fGetIdxIdxDt(const tVioss& work, const std::vector<tPt>& pts) {
  std::vector<tIdxIdxDt> l;
  for (const tPt& p : pts) {
    bool done = false;
    for (std::size_t o = 0; o < work.size() && !done; ++o) {
      for (std::size_t v = 0; v < work[o].size(); ++v) {
        if (fGetIsAlmostEqualPt(work[o][v].pt, p)) {
          l.push_back(tIdxIdxDt{static_cast<int>(o), {static_cast<int>(v)}});
          done = true;
          break;
        }
      }
    }
  }
  fOrderAndMerge(l);
  return l;
}

std::vector<tIdxIdxDt> fGetIdxIdxDtReapSqr(const tVioss& work, const std::vector<tPt>& corners, bool ccwMain) {
  std::vector<tIdxIdxDt> l;
  for (const tPt& c : corners) {
    std::vector<tIdxIdxDt> at;
    std::vector<bool> follows;
    for (std::size_t o = 0; o < work.size(); ++o) {
      for (std::size_t v = 0; v < work[o].size(); ++v) {
        if (!fGetIsAlmostEqualPt(work[o][v].pt, c)) continue;
        const double t = fGetTurn(work[o], v);
        at.push_back(tIdxIdxDt{static_cast<int>(o), {static_cast<int>(v)}});
        follows.push_back(ccwMain ? t < 0.0 : t > 0.0);
      }
    }
    if (at.empty()) return l;
    std::size_t pick = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
      if (!follows[k]) {
        pick = k;
        break;
      }
    }
    l.push_back(at[pick]);
  }
  fOrderAndMerge(l);
  return l;
}

void fGetNewShpsEach(bool fillCcw, bool smooth, bool ccwMain, const std::vector<tPt>& pts,
                     std::vector<std::vector<tPt>>* seg1s, tSelID kind, tVioss& work) {
  const std::uint8_t sm = smooth ? 1 : 0;
  switch (kind) {
    case SV_SEL_X:
      fCutStep(work, fGetIdxIdxDt(work, pts),
               [&](const tVioss& taken, const std::vector<std::vector<int>>&, const tVioss& sel, tVioss& r) {
                 fPathCutGetX(taken, sel, sm, ccwMain ? 1 : 0, r);
               });
      return;
    case SV_SEL_ONE:
      fCutStep(work, fGetIdxIdxDt(work, pts),
               [&](const tVioss& taken, const std::vector<std::vector<int>>& idxss, const tVioss&, tVioss& r) {
                 if (taken.size() == 1) {
                   fPathCutGetOne(taken, idxss, sm, r);
                   // A cut line outside the fill cuts nothing off: the outline stays whole.
                   if (fGetHasPieceAgainst(taken.at(0), r, ccwMain)) r.clear();
                 }
                 if (taken.size() == 2) fPathCutGetTwo(taken, idxss, sm, r);
               });
      return;
    case SV_SEL_TRAVERSE: {
      const tPt p0 = pts.at(0), p1 = pts.at(1), p2 = pts.at(2);
      int o = -1, i0 = -1, i2 = -1, o1 = -1, i1 = -1;
      for (std::size_t k = 0; k < work.size() && o < 0; ++k) {
        for (std::size_t v = 0; v < work[k].size(); ++v) {
          if (fGetIsAlmostEqualPt(work[k][v].pt, p0)) {
            o = static_cast<int>(k);
            i0 = static_cast<int>(v);
            break;
          }
        }
      }
      if (o >= 0) {
        const std::vector<tVio>& on = work.at(fAt(o));
        for (std::size_t v = 0; v < on.size(); ++v) {
          if (static_cast<int>(v) != i0 && fGetIsAlmostEqualPt(on[v].pt, p2)) {
            i2 = static_cast<int>(v);
            break;
          }
        }
        for (std::size_t k = 0; k < work.size() && o1 < 0; ++k) {
          if (static_cast<int>(k) == o) continue;
          for (std::size_t v = 0; v < work[k].size(); ++v) {
            if (fGetIsAlmostEqualPt(work[k][v].pt, p1)) {
              o1 = static_cast<int>(k);
              i1 = static_cast<int>(v);
              break;
            }
          }
        }
      }
      bool made = false;
      if (o >= 0 && i2 >= 0 && o1 >= 0) {
        const std::vector<tIdxIdxDt> l{{o, {std::min(i0, i2), std::max(i0, i2)}}, {o1, {i1}}};
        made = fCutStep(work, l, [&](const tVioss& taken, const std::vector<std::vector<int>>&, const tVioss& sel,
                                     tVioss& r) {
          fPathCutGetTraverse(taken, sel, sm, fillCcw ? 1 : 0, r);
        });
      }
      // Not a ring round a hole: the shorter cut line is cut on its own.
      if (!made && seg1s) {
        if (fGetSqrLen(p2, p1) > fGetSqrLen(p1, p0)) {
          seg1s->push_back({p0, p1});
        } else {
          seg1s->push_back({p1, p2});
        }
      }
      return;
    }
  }
}

tVioss fGetNewShps(tSqrs& sqrs, const std::vector<tPdv>& group, const std::vector<tPathDt>& dts,
                   const tVioss& vioss, bool smooth, bool ccwMain) {
  tVioss work;
  for (const tPdv& p : group) work.push_back(vioss.at(fAt(p.vios)));
  const bool fillCcw = dts.at(fAt(group.at(0).pathDt)).isCcw != 0;
  const std::uint8_t sm = smooth ? 1 : 0;
  for (const tReapSqrDt& sq : sqrs.reaps) {
    for (std::size_t k = 0; k + 2 < sq.reapPts.size(); k += 3) {
      const tPt corner = sq.reapPts[k + 2];
      fCutStep(work, fGetIdxIdxDt(work, {sq.reapPts[k], sq.reapPts[k + 1]}),
               [&](const tVioss& taken, const std::vector<std::vector<int>>&, const tVioss& sel, tVioss& r) {
                 fPathReapGet(taken, sel, sm, ccwMain ? 1 : 0, &corner, r);
               });
    }
    fCutStep(work, fGetIdxIdxDtReapSqr(work, sq.sqrPts, ccwMain),
             [&](const tVioss& taken, const std::vector<std::vector<int>>&, const tVioss& sel, tVioss& r) {
               fPathCutGetX(taken, sel, sm, ccwMain ? 1 : 0, r);
             });
  }
  for (const std::vector<tPt>& sq : sqrs.sqr4s) fGetNewShpsEach(fillCcw, smooth, ccwMain, sq, nullptr, SV_SEL_X, work);
  for (const std::vector<tPt>& tr : sqrs.trvs3s) {
    fGetNewShpsEach(fillCcw, smooth, ccwMain, tr, &sqrs.seg1s, SV_SEL_TRAVERSE, work);
  }
  for (std::size_t k = 0; k < sqrs.seg1s.size(); ++k) {
    const std::vector<tPt> seg = sqrs.seg1s[k];
    fGetNewShpsEach(fillCcw, smooth, ccwMain, seg, nullptr, SV_SEL_ONE, work);
  }
  return work;
}

bool fGetHasOShps(const tVioss& work, bool ccwMain) { return !fGetRings(work, ccwMain).empty(); }

void fGetNewOShps(const A_Matrix4& toComp, bool ccwMain, bool smooth, tDirCond dir, tVioss& work) {
  std::vector<tVioss> kept;
  std::vector<char> taken(work.size(), 0);
  for (const std::vector<tPdv>& g : fGetRings(work, ccwMain)) {
    kept.emplace_back();
    for (const tPdv& p : g) {
      kept.back().push_back(work.at(fAt(p.vios)));
      taken.at(fAt(p.vios)) = 1;
    }
  }
  tVioss rest;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (!taken[i]) rest.push_back(work[i]);
  }
  work.swap(rest);
  // The outlines at the front that stand alone (no hole of theirs).
  std::size_t alone = work.size();
  const tLin2 frame = fGetReadLin(toComp);
  for (tVioss& g : kept) {
    tSliceDt slice = fGetRingSlice(frame, smooth, dir, g);
    if (!slice.pieces.empty()) {
      fDropUsed(g, slice.usedIdxs);
      fRefreshViosIdxs(slice.pieces);
      work.insert(work.end(), slice.pieces.begin(), slice.pieces.end());
    } else {
      fSliceIntoHoldingFill(frame, ccwMain, smooth, dir, g, work, alone);
    }
    work.insert(work.end(), g.begin(), g.end());
  }
}

void fGetNewOShps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const A_Time& /*time*/, bool ccwMain,
                  AEGP_CompH comp, AEGP_LayerH layer, tSt& contents, bool smooth, tDirCond dir, tVioss& work) {
  fGetNewOShps(fGetSliceMtx(suites, pluginId, comp, layer, contents), ccwMain, smooth, dir, work);
}

bool fGetHas8Shps(const tVioss& work) {
  if (work.size() != 2) return false;
  for (const std::vector<tVio>& o : work) {
    std::vector<tPt> pts = fGetVtxs(o);
    if (fGetIsSelfIntersectNum(pts) != 1) return false;
  }
  return true;
}

void fGetNew8Shps(const A_Matrix4& toComp, bool smooth, tDirCond dir, tVioss& work) {
  if (!fGetHas8Shps(work)) return;
  const tLin2 frame = fGetReadLin(toComp);
  fRefreshOdrCond(dir, fGetRead(frame, work.at(0)));
  tVio s0, s1, t;
  double angle = 0.0;
  fGetReadSliceStdVio(frame, work.at(0), dir, s0, angle);
  fGetReadSliceStdVio(frame, work.at(1), dir, s1, angle);
  // The outline whose start does not come first in reading order is sliced;
  // the first outline when both starts have the same index.
  fGetSliceStdVio(fGetRead(frame, {s0, s1}), dir, t, angle);
  t.idx = t.idx == 0 ? s0.idx : s1.idx;
  const int k = t.idx == s1.idx ? 0 : 1;
  tSliceDt slice = fGetSlice(frame, work, k, k == 0 ? s0 : s1, smooth, angle);
  if (slice.pieces.empty()) return;
  fDropUsed(work, slice.usedIdxs);
  fRefreshViosIdxs(slice.pieces);
  work.insert(work.end(), slice.pieces.begin(), slice.pieces.end());
}

void fGetNew8Shps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                  tSt& contents, bool smooth, tDirCond dir, tVioss& work) {
  fGetNew8Shps(fGetSliceMtx(suites, pluginId, comp, layer, contents), smooth, dir, work);
}
