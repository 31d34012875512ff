#include "ln/fLnRung.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kwLib/kwLib_Math1.h"
#include "kwLib/kwLib_Sort1.h"
#include "ln/fLnUtil.h"
#include "util/fUtilLimVecs.h"

namespace {

using tIdxPair = std::pair<int, int>;

// Marks vertices where the outline touches itself and returns the pairs of
// ring indices that may never form a rung: along an edge that the outline
// runs out and back over, the two diagonals.
std::vector<tIdxPair> fGetDblOvlpPts(std::vector<tVioEx>& outline) {
  const int n = static_cast<int>(outline.size());
  std::vector<int> order;
  for (int i = 0; i < n; ++i) order.push_back(i);
  fSortSafe(order, [&](int a, int b) {
    const tPt& pa = outline[a].pt;
    const tPt& pb = outline[b].pt;
    if (std::fabs(pa.x - pb.x) < SV_TOL) return pa.y < pb.y;
    return pa.x < pb.x;
  });

  std::vector<tIdxPair> touches;
  if (n >= 2) {
    for (int k = 0; k < n; ++k) {
      tVioEx& a = outline[order[k]];
      tVioEx& b = outline[order[(k + 1) % n]];
      if (fGetIsAlmostEqualPt(a.pt, b.pt)) {
        a.isTouch = 1;
        b.isTouch = 1;
        touches.emplace_back(a.idx, b.idx);
        touches.emplace_back(b.idx, a.idx);
      }
    }
  }
  fSortSafe(touches, [](const tIdxPair& a, const tIdxPair& b) { return a.first < b.first; });

  std::vector<tIdxPair> excluded;
  const std::size_t m = touches.size();
  for (std::size_t k = 0; k < m; ++k) {
    const int f = touches[k].first, g = touches[k].second;
    const int h = touches[(k + 1) % m].first, mm = touches[(k + 1) % m].second;
    if (h == fGetRoopNum(f + 1, n) && mm == fGetRoopNum(g - 1, n)) {
      excluded.emplace_back(2 * f, 2 * mm);
      excluded.emplace_back(2 * g, 2 * h);
    }
  }
  for (tIdxPair& p : excluded) {
    if (p.second < p.first) std::swap(p.first, p.second);
  }
  fSortSafe(excluded, [](const tIdxPair& a, const tIdxPair& b) { return a < b; });
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  return excluded;
}

bool fGetIsExcluded(const std::vector<tIdxPair>& excluded, int a, int b) {
  const tIdxPair key = a < b ? tIdxPair{a, b} : tIdxPair{b, a};
  return std::find(excluded.begin(), excluded.end(), key) != excluded.end();
}

// One partner candidate of the entry being searched.
struct tCdd {
  int vio = -1;
  double dist = 0.0;
  uint8_t tested = 0;
};

// Sets e's own buddy to the best acceptable entry across the stroke.
void fGetBuddy(std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, const std::vector<tIdxPair>& excluded,
               double radius, bool isCcw, int ei) {
  tVioEx& e = fLnAt(ring, ei);
  const tPt ePrev = fLnAt(ring, e.prev).pt;
  const tPt eNext = fLnAt(ring, e.next).pt;
  std::vector<tCdd> cdds;
  cdds.reserve(ring.size());
  for (std::size_t qi = 0; qi < ring.size(); ++qi) {
    const tVioEx& q = ring[qi];
    if (static_cast<int>(qi) == ei || !q.canRung || fGetIsZeroPt(q.tanVec)) continue;
    const double d = fGetLen(q.pt - e.pt);
    if (d > radius) continue;
    if (!fGetIsRungOpposite(q.tanVec, e.tanVec)) continue;
    if (!fGetIsInside(ePrev, e.pt, eNext, q.pt, isCcw)) continue;
    cdds.push_back(tCdd{static_cast<int>(qi), d, 0});
  }
  for (tCdd& c : cdds) {
    if (fGetIsExcluded(excluded, ei, c.vio)) c.dist = -1.0;
  }
  cdds.erase(std::remove_if(cdds.begin(), cdds.end(), [](const tCdd& c) { return !(c.dist > 0.0); }), cdds.end());
  if (cdds.empty()) return;
  fSortSafe(cdds, [](const tCdd& a, const tCdd& b) { return a.dist < b.dist; });

  auto fCrossesNothing = [&](const tCdd& c) {
    const tPt& qpt = ring[static_cast<std::size_t>(c.vio)].pt;
    return !fGetIsCrsLnSegShp(ring, boxes, fGetBdBox(e.pt, qpt), e.pt, qpt);
  };
  std::size_t taken = cdds.size();
  for (std::size_t k = 0; k < cdds.size() && taken == cdds.size(); ++k) {
    tCdd& c = cdds[k];
    const tVioEx& q = ring[static_cast<std::size_t>(c.vio)];
    if (fGetIsAlmost90(e.pt, q.pt, e.tanVec, q.tanVec, SV_RUNG_SQUARE)) {
      c.tested = 1;
      if (fCrossesNothing(c)) taken = k;
    }
  }
  for (std::size_t k = 0; k < cdds.size() && taken == cdds.size(); ++k) {
    if (!cdds[k].tested && fCrossesNothing(cdds[k])) taken = k;
  }
  if (taken == cdds.size()) return;
  const tPt qpt = ring[static_cast<std::size_t>(cdds[taken].vio)].pt;
  e.buddy = cdds[taken].vio;
  e.rungLen = cdds[taken].dist;
  e.rungBox = fGetBdBox(e.pt, qpt);
}

}  // namespace

// A direction of length 0 gives the cosine -2, which passes.
bool fGetIsRungOpposite(const tPt& a, const tPt& b) { return fGetCosSim(a, b) < SV_RUNG_OPPOSITE; }

bool fGetIsCrsLnSegShp(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, const tRect& box,
                       const tPt& a, const tPt& b) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (!fGetIsCrsBdBox(boxes.at(i), box)) continue;
    if (fGetIsCrsSegs(a, b, ring[i].pt, fLnAt(ring, ring[i].next).pt, false)) return true;
  }
  return false;
}

void fGetHzLns(std::vector<tVioEx>& outline, AEGP_LayerH /*layer*/, const tRect& rect, uint8_t isCcw,
               const tPinDt& pins, std::vector<tVioEx>& out) {
  const std::vector<tIdxPair> excluded = fGetDblOvlpPts(outline);

  // Working ring. Each split reads only its own segment's two handles, which
  // no other split changes, so the order of the splits does not matter.
  const std::size_t n = outline.size();
  std::vector<tVioEx> mids(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    tPt aTanOut, bTanIn;
    fGetMidVioEx(outline[i], outline[j], mids[i], aTanOut, bTanIn);
    outline[i].tanOut = aTanOut;
    outline[j].tanIn = bTanIn;
  }
  out.clear();
  out.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(outline[i]);
    out.push_back(mids[i]);
  }
  const std::size_t size = out.size();
  for (std::size_t i = 0; i < size; ++i) {
    out[i].ringIdx = static_cast<int32_t>(i);
    out[i].prev = fGetPre(static_cast<int>(i), size);
    out[i].next = fGetNex(static_cast<int>(i), size);
  }

  for (int m : pins.mute) {
    tVioEx& e = fLnAt(out, m);
    e.canRung = 0;
    fLnAt(out, e.prev).canRung = 0;
    fLnAt(out, e.next).canRung = 0;
  }

  for (tVioEx& e : out) e.tanVec = fGetTanVec(fLnAt(out, e.prev).pt, e.pt, fLnAt(out, e.next).pt);

  std::vector<tRect> boxes;
  boxes.reserve(size);
  for (const tVioEx& e : out) boxes.push_back(fGetBdBox(e.pt, fLnAt(out, e.next).pt));

  const double radius = SV_RUNG_RADIUS * std::max(rect.r - rect.l, rect.b - rect.t);

  for (std::size_t i = 0; i < size; ++i) {
    if (out[i].canRung) fGetBuddy(out, boxes, excluded, radius, isCcw != 0, static_cast<int>(i));
  }

  // Only the pairs that chose each other stay.
  for (std::size_t i = 0; i < size; ++i) {
    tVioEx& e = out[i];
    if (e.buddy >= 0 && fLnAt(out, e.buddy).buddy != e.ringIdx) e.buddy = -1;
  }

  fDisCnctBothBuddy(out);
  fDelCrsHz(out);
  fCnctBothBuddy(out);
  fCnctBothBuddyEx(out);
}
