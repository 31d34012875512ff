/*
 * Finds the cut lines of one fill-with-holes group. fGetChainSegs reads the group's outlines,
 * builds one record per vertex with fGetVioDts, and runs fGetLnDts three times, from half, a
 * quarter and an eighth of the fill's size as distance limits. In each pass a vertex picks its
 * best partner from up to two candidate lists, one looking forwards along the outline and one
 * backwards. A pair must be chosen twice to survive, and it must also pass an inside test and an
 * outline-crossing test. Accepted lines mark their ends used, so later passes see only the
 * vertices left free; the lines of all passes become chain segments in key order.
 */
#include "path/fPathAutoCutLn.h"

#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "path/fPathCutUtil.h"
#include "util/fUtilLimVecs.h"

namespace {

// Cosine limits of the rules (about 20, 45, 22.5, 67.5 and 1.1 degrees).
constexpr double SV_CUT_DIR_MATCH = 0.9396;
constexpr double SV_CUT_RAY = 0.7071;
constexpr double SV_CUT_OPPOSITE_NEAR = -0.7071;
constexpr double SV_CUT_OPPOSITE_FAR = -0.9238;
constexpr double SV_CUT_SQUARE = 0.3826;
constexpr double SV_CUT_STRAIGHT = 0.9998;

tLnKey fGetLnKey(const tVioDt& a, const tVioDt& b) { return tLnKey{{a.outlineIdx, a.vtx, b.outlineIdx, b.vtx}}; }

// Orders vertices by outline, then by position within it.
bool fIsBefore(const tVioDt& a, const tVioDt& b) {
  if (a.outlineIdx != b.outlineIdx) return a.outlineIdx < b.outlineIdx;
  return a.vtx < b.vtx;
}

// Lowest kind wins; of equal kinds the strictly shorter, so the earliest wins ties.
const tVioCaCdd* fGetBestCdd(const std::vector<tVioCaCdd>& list) {
  const tVioCaCdd* best = nullptr;
  for (const tVioCaCdd& c : list) {
    if (!best || c.kind < best->kind || (c.kind == best->kind && c.dist < best->dist)) best = &c;
  }
  return best;
}

// Ends are ordered so that a pair gets one key whichever vertex chose it: vertex 5 of outline 0
// picking vertex 2 of outline 1, or the reverse, both give key {0, 5, 1, 2}.
tLnDt fMakeLn(const std::vector<tVioDt>& dts, int a, int b, double len, int kind) {
  tLnDt ln;
  const bool swap = fIsBefore(dts.at(fAt(b)), dts.at(fAt(a)));
  ln.a = swap ? b : a;
  ln.b = swap ? a : b;
  ln.len = len;
  ln.kind = kind;
  return ln;
}

// A vertex and its neighbour along a straight edge: the line is the outline's
// own edge, and a cut along it leaves a flat outline of two vertices.
bool fGetIsOwnEdge(const tVioDt& a, const tVioDt& b, const std::vector<std::vector<tVio>>& outlines) {
  return a.outlineIdx == b.outlineIdx && fGetIsFlatCut(outlines.at(fAt(a.outlineIdx)), a.vtx, b.vtx);
}

// Keeps the valid lines in their order, so the key order that the neighbour comparisons rely on
// survives.
void fRemoveInvalid(std::vector<tLnDt>& lns) {
  std::vector<tLnDt> kept;
  kept.reserve(lns.size());
  for (const tLnDt& l : lns) {
    if (l.valid) kept.push_back(l);
  }
  lns.swap(kept);
}

}  // namespace

// Convex ends are rejected in every case; on a fill–hole pair only the hole end may be smooth,
// otherwise both ends must be corners.
bool vGetIsCurveConvexOk(const tVioDt& a, const tVioDt& b, bool aOnFill, bool bOnFill) {
  if (aOnFill && !bOnFill) return !a.isSmooth && !a.isConvex && !b.isConvex;
  if (!aOnFill && bOnFill) return !a.isConvex && !b.isSmooth && !b.isConvex;
  return !a.isSmooth && !a.isConvex && !b.isSmooth && !b.isConvex;
}

void fAddCddDirVecAndRay(const tVioDt& a, const tVioDt& b, int bIdx, tPt dA, tPt dB, double dist, bool aOnFill,
                         bool bOnFill, double limHalf, double limQuarter, std::vector<tVioCaCdd>& list) {
  if (!vGetIsCurveConvexOk(a, b, aOnFill, bOnFill)) return;
  const tPt g = b.pt - a.pt;
  const double cosAG = fGetCosSim(dA, g);
  const tVioCaCdd base{bIdx, dist, cosAG, static_cast<uint8_t>(aOnFill), static_cast<uint8_t>(bOnFill), 0};
  // Kind 0 returns at once, so a pair never yields both kinds.
  if (dist <= limHalf && !fGetIsZeroPt(dA) && !fGetIsZeroPt(dB) && fGetCosSim(dA, dB) >= SV_CUT_DIR_MATCH &&
      cosAG >= SV_CUT_DIR_MATCH) {
    list.push_back(base);
    return;
  }
  // The ray: A's way on and B's way back meet at a point E between them.
  if (!(dist <= limQuarter) || fGetIsZeroPt(g) || fGetIsZeroPt(dB)) return;
  if (!(cosAG >= SV_CUT_RAY) || !(fGetCosSim(g, dB) >= SV_CUT_RAY)) return;
  // side gives p's side of the line through A and B; the product is positive only when the point
  // behind A along dA and the point past B along dB lie strictly on one side.
  auto side = [&](tPt p) { return (a.pt.x - b.pt.x) * (p.y - a.pt.y) + (a.pt.y - b.pt.y) * (a.pt.x - p.x); };
  if (!(side(a.pt - dA) * side(b.pt + dB) > 0.0)) return;
  bool failed = false;
  const tPt e = fGetCrsPt(a.pt, a.pt + dA, b.pt, b.pt - dB, failed);
  if (failed) return;
  if (fGetIsAlmostEqualPt(e, a.pt) || fGetIsAlmostEqualPt(e, b.pt)) return;
  // E must lie ahead of A along dA, and below it ahead of B along -dB.
  if (!(fGetCosSim(dA, e - a.pt) > 0.0)) return;
  if (fGetIsZeroPt(e - b.pt) || !(fGetCosSim(fGetRevVec(dB), e - b.pt) > 0.0)) return;
  // F is E projected onto AB; F-A and F-B point opposite ways only when F falls strictly between A
  // and B.
  const tPt u = fGetUnitVec(g, fGetLen(g));
  const tPt f = a.pt + u * fGetDot(e - a.pt, u);
  if (fGetIsZeroPt(f - a.pt) || fGetIsZeroPt(f - b.pt) || !(fGetCosSim(f - a.pt, f - b.pt) < 0.0)) return;
  // The ray copies the distance and cosine of base, so it loses to any kind-0 candidate in
  // fGetBestCdd.
  tVioCaCdd ray = base;
  ray.kind = 1;
  list.push_back(ray);
}

void fAddCddOppositeTan(const tVioDt& a, const tVioDt& b, int bIdx, double dist, bool aOnFill, bool bOnFill,
                        double limHalf, double limEighth, std::vector<tVioCaCdd>& list) {
  if (!(dist <= limHalf) || !vGetIsCurveConvexOk(a, b, aOnFill, bOnFill)) return;
  const double c = fGetCosSim(a.tanVec, b.tanVec);
  // Close pairs need the tangents only 0.7071 opposite; farther ones need 0.9238 and must also
  // pass fGetIsAlmost90.
  if (dist <= limEighth) {
    if (!(c <= SV_CUT_OPPOSITE_NEAR)) return;
  } else {
    if (!(c <= SV_CUT_OPPOSITE_FAR) || !fGetIsAlmost90(a.pt, b.pt, a.tanVec, b.tanVec, SV_CUT_SQUARE)) return;
  }
  list.push_back(tVioCaCdd{bIdx, dist, fGetCosSim(a.dirArrive, b.pt - a.pt), static_cast<uint8_t>(aOnFill),
                           static_cast<uint8_t>(bOnFill), 2});
}

void fAddCddStraight(const tVioDt& a, const tVioDt& b, int bIdx, tPt dA, tPt dB, double dist, bool aOnFill,
                     bool bOnFill, double limHalf, std::vector<tVioCaCdd>& list0, std::vector<tVioCaCdd>& list1) {
  // Only fill-to-fill pairs; B may be smooth.
  if (!(dist <= limHalf) || !aOnFill || !bOnFill || a.isSmooth || a.isConvex || b.isConvex) return;
  const tPt g = b.pt - a.pt;
  if (fGetIsZeroPt(dA) || fGetIsZeroPt(g)) return;
  const double cosAG = fGetCosSim(dA, g);
  if (!(fGetCosSim(dA, dB) >= SV_CUT_STRAIGHT) || !(cosAG >= SV_CUT_STRAIGHT)) return;
  const tVioCaCdd c{bIdx, dist, cosAG, 1, 1, 3};
  // Both calls push to both lists, so list0 and list1 stay equal; the vertex's choice then appears
  // twice and meets the chosen-twice rule by itself.
  list0.push_back(c);
  list1.push_back(c);
}

std::vector<tVioDt> fGetVioDts(const std::vector<std::vector<tVio>>& outlines, bool fillCcw) {
  std::vector<tVioDt> dts;
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    const std::vector<tVio>& path = outlines[o];
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
      tVioDt d;
      d.outlineIdx = static_cast<int>(o);
      d.vtx = static_cast<int>(i);
      d.prev = fGetPre(d.vtx, n);
      d.next = fGetNex(d.vtx, n);
      const tVio& v = path[i];
      const tVio& pv = path.at(fAt(d.prev));
      const tVio& nx = path.at(fAt(d.next));
      d.pt = v.pt;
      d.prevPt = pv.pt;
      d.nextPt = nx.pt;
      // Points on the incoming and outgoing curves near v, so convexity follows the curves rather
      // than the handles.
      const tPt pin = fGetBzrPt(pv.pt, pv.tanOut, v.tanIn, v.pt, 0.6666);
      const tPt pout = fGetBzrPt(v.pt, v.tanOut, nx.tanIn, nx.pt, 0.3333);
      // The cross product of (pin - v) and (pin - pout); its sign gives the turn at v, read
      // against the fill's winding.
      const double c = (pin.x - v.pt.x) * (pin.y - pout.y) - (pin.y - v.pt.y) * (pin.x - pout.x);
      d.isConvex = fillCcw ? c < 0.0 : c > 0.0;
      d.dirArrive = fGetRevVec(fGetVioDirVecIn(v, pv));
      d.dirLeave = fGetVioDirVecOut(v, nx);
      d.tanVec = fGetTanVec(pv.pt, v.pt, nx.pt);
      const double dIn = fGetVtclLen(v.pt, pv.pt, v.pt + v.tanIn);
      const double dOut = fGetVtclLen(v.pt, nx.pt, v.pt + v.tanOut);
      d.isCurved = dIn >= SV_TOL && dOut >= SV_TOL;
      // With both handles on their chords, the vertex is smooth only when it sits within SV_TOL of
      // the line from prev to next.
      if (dIn < SV_TOL && dOut < SV_TOL) {
        d.isSmooth = fGetVtclLen(pv.pt, nx.pt, v.pt) < SV_TOL;
      } else {
        // Otherwise arrival and leaving must be nearly collinear, with a looser limit for curved
        // vertices, and the chords must not turn back.
        const double lim = d.isCurved ? -0.9 : -0.993;
        d.isSmooth = fGetIsOnLineCosSim(fGetRevVec(d.dirArrive), d.dirLeave, tPt{0.0, 0.0}, lim) &&
                     fGetCosSim(v.pt - pv.pt, nx.pt - v.pt) >= 0.0;
      }
      dts.push_back(d);
    }
  }
  return dts;
}

void fGetLnDts(std::vector<tVioDt>& dts, const std::vector<std::vector<tVio>>& outlines, double limHalf,
               double limQuarter, double limEighth, bool fillCcw, tCutLnFuncType pass, std::vector<tLnDt>& out) {
  const std::size_t n = dts.size();
  std::vector<tDcd> dcds;
  for (std::size_t i = 0; i < n; ++i) {
    const tVioDt& a = dts[i];
    if (a.used) continue;
    std::vector<tVioCaCdd> list0, list1;
    const bool aOnFill = a.outlineIdx == 0;
    for (std::size_t j = 0; j < n; ++j) {
      const tVioDt& b = dts[j];
      // dts doesn't change during the search, so used marks come only from earlier passes.
      if (j == i || b.used || fGetIsOwnEdge(a, b, outlines)) continue;
      const double dist = fGetLen(b.pt - a.pt);
      const bool bOnFill = b.outlineIdx == 0;
      const int bIdx = static_cast<int>(j);
      // Forwards along the outline, then backwards.
      const tPt fwdA = a.dirArrive, fwdB = b.dirLeave;
      const tPt bwdA = fGetRevVec(a.dirLeave), bwdB = fGetRevVec(b.dirArrive);
      switch (pass) {
        case SV_CUTLN_DIRECTION:
          fAddCddDirVecAndRay(a, b, bIdx, fwdA, fwdB, dist, aOnFill, bOnFill, limHalf, limQuarter, list0);
          fAddCddDirVecAndRay(a, b, bIdx, bwdA, bwdB, dist, aOnFill, bOnFill, limHalf, limQuarter, list1);
          break;
        case SV_CUTLN_OPPOSITE:
          fAddCddOppositeTan(a, b, bIdx, dist, aOnFill, bOnFill, limHalf, limEighth, list0);
          break;
        case SV_CUTLN_STRAIGHT:
          fAddCddStraight(a, b, bIdx, fwdA, fwdB, dist, aOnFill, bOnFill, limHalf, list0, list1);
          fAddCddStraight(a, b, bIdx, bwdA, bwdB, dist, aOnFill, bOnFill, limHalf, list0, list1);
          break;
      }
    }
    // A vertex proposes at most two lines per pass, and a vertex with no candidate proposes none.
    const tVioCaCdd* c0 = fGetBestCdd(list0);
    const tVioCaCdd* c1 = fGetBestCdd(list1);
    if (!c0 && !c1) continue;
    tDcd d;
    d.vioDt = static_cast<int>(i);
    if (c0) d.partner0 = c0->b, d.dist0 = c0->dist, d.kind0 = c0->kind;
    if (c1) d.partner1 = c1->b, d.dist1 = c1->dist, d.kind1 = c1->kind;
    dcds.push_back(d);
  }

  std::vector<tLnDt> lns;
  for (const tDcd& d : dcds) {
    if (d.partner0 >= 0) lns.push_back(fMakeLn(dts, d.vioDt, d.partner0, d.dist0, d.kind0));
    if (d.partner1 >= 0) lns.push_back(fMakeLn(dts, d.vioDt, d.partner1, d.dist1, d.kind1));
  }
  for (tLnDt& l : lns) l.key = fGetLnKey(dts.at(fAt(l.a)), dts.at(fAt(l.b)));
  // Sorting by key puts copies of the same pair next to each other.
  fSortSafe(lns, [](const tLnDt& x, const tLnDt& y) { return x.key < y.key; });

  // A pair counts when it was chosen twice: by both its vertices, or by one
  // vertex in both directions. A pass that found a single line keeps it.
  if (lns.size() >= 2) {
    // A line survives if its key matches the next key; the last line survives if it matches the
    // one before it. Keys A, A, B, C leave only the first A, and keys A, B leave nothing.
    for (std::size_t k = 0; k + 1 < lns.size(); ++k) {
      if (lns[k].key != lns[k + 1].key) lns[k].valid = 0;
    }
    if (lns.back().key != lns[lns.size() - 2].key) lns.back().valid = 0;
  }
  fRemoveInvalid(lns);
  // Each run of equal keys shrinks to its last copy, so each pair is kept once.
  for (std::size_t k = 0; k + 1 < lns.size(); ++k) {
    if (lns[k].key == lns[k + 1].key) lns[k].valid = 0;
  }
  fRemoveInvalid(lns);

  // Inside the glyph at both ends.
  for (tLnDt& l : lns) {
    const tVioDt& a = dts.at(fAt(l.a));
    const tVioDt& b = dts.at(fAt(l.b));
    if (!fGetIsInside(a.prevPt, a.pt, a.nextPt, b.pt, fillCcw) ||
        !fGetIsInside(b.prevPt, b.pt, b.nextPt, a.pt, fillCcw)) {
      l.valid = 0;
    }
    l.rect = fGetBdBox(a.pt, b.pt);
  }

  // Every outline edge, the closing one included, is tested as the straight chord between its
  // vertices.
  std::vector<tShp2PtsBdx> chords;
  for (const std::vector<tVio>& o : outlines) {
    for (std::size_t i = 0; i < o.size(); ++i) {
      const tPt p = o[i].pt, q = o[(i + 1) % o.size()].pt;
      chords.push_back(tShp2PtsBdx{p, q, fGetBdBox(p, q)});
    }
  }
  for (tLnDt& l : lns) {
    if (!l.valid) continue;
    const tPt a = dts.at(fAt(l.a)).pt, b = dts.at(fAt(l.b)).pt;
    for (const tShp2PtsBdx& c : chords) {
      // The box test is a cheap reject before the exact segment test.
      if (fGetIsCrsBdBox(l.rect, c.rect) && fGetIsCrsSegs(a, b, c.a, c.b, false)) {
        l.valid = 0;
        break;
      }
    }
  }
  fRemoveInvalid(lns);
  // Only lines that pass every filter claim their vertices for later passes.
  for (const tLnDt& l : lns) {
    dts.at(fAt(l.a)).used = 1;
    dts.at(fAt(l.b)).used = 1;
    out.push_back(l);
  }
}

std::vector<tChainSeg> fGetChainSegs(const std::vector<tPdv>& group, const std::vector<tPathDt>& dts,
                                     const std::vector<std::vector<tVio>>& vioss) {
  // The fill's size sets the three distance limits; an empty group throws at group.at(0).
  const tPathDt& fill = dts.at(fAt(group.at(0).pathDt));
  const bool fillCcw = fill.isCcw != 0;
  std::vector<std::vector<tVio>> outlines;
  for (const tPdv& p : group) outlines.push_back(vioss.at(fAt(p.vios)));
  std::vector<tVioDt> vds = fGetVioDts(outlines, fillCcw);

  std::vector<tLnDt> lns;
  lns.reserve(2 * vds.size());
  // The passes share one set of vertex records, so vertices taken by an earlier pass are skipped
  // by later ones.
  for (tCutLnFuncType pass : {SV_CUTLN_DIRECTION, SV_CUTLN_OPPOSITE, SV_CUTLN_STRAIGHT}) {
    fGetLnDts(vds, outlines, 0.5 * fill.size, 0.25 * fill.size, 0.125 * fill.size, fillCcw, pass, lns);
  }
  // Each segment's number is its position in this key order.
  fSortSafe(lns, [](const tLnDt& x, const tLnDt& y) { return x.key < y.key; });

  std::vector<tChainSeg> segs;
  segs.reserve(lns.size());
  for (const tLnDt& l : lns) {
    segs.push_back(fMakeChainSeg(static_cast<int>(segs.size()), vds.at(fAt(l.a)).pt, vds.at(fAt(l.b)).pt, l.len,
                                 l.kind));
  }
  return segs;
}
