#include "ln/fLnRung.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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

// The ring's chord boxes bucketed by a uniform grid, so that a crossing test
// looks only at chords near the segment: a traced outline has thousands of
// entries, and every entry tests its candidates against the whole ring.
struct tChordGrid {
  tRect bounds{0, 0, 0, 0};
  int cols = 1, rows = 1;
  double cellW = 1.0, cellH = 1.0;
  std::vector<std::vector<int>> cells;
  std::vector<int> stamp;  // per chord: the query that last tested it
  int query = 0;
};

int fGridCell(double v, double from, double size, int count) {
  const double k = std::floor((v - from) / size);
  if (!(k > 0.0)) return 0;
  return k >= count - 1 ? count - 1 : static_cast<int>(k);
}

tChordGrid fGetChordGrid(const std::vector<tRect>& boxes) {
  tChordGrid g;
  if (boxes.empty()) return g;
  g.bounds = boxes[0];
  for (const tRect& b : boxes) {
    g.bounds.l = std::min({g.bounds.l, b.l, b.r});
    g.bounds.r = std::max({g.bounds.r, b.l, b.r});
    g.bounds.t = std::min({g.bounds.t, b.t, b.b});
    g.bounds.b = std::max({g.bounds.b, b.t, b.b});
  }
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(boxes.size()))));
  g.cols = g.rows = side;
  g.cellW = std::max(fRectW(g.bounds) / side, SV_TOL);
  g.cellH = std::max((g.bounds.b - g.bounds.t) / side, SV_TOL);
  g.cells.assign(static_cast<std::size_t>(side) * side, {});
  g.stamp.assign(boxes.size(), -1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const tRect& b = boxes[i];
    const int c0 = fGridCell(std::min(b.l, b.r), g.bounds.l, g.cellW, g.cols);
    const int c1 = fGridCell(std::max(b.l, b.r), g.bounds.l, g.cellW, g.cols);
    const int r0 = fGridCell(std::min(b.t, b.b), g.bounds.t, g.cellH, g.rows);
    const int r1 = fGridCell(std::max(b.t, b.b), g.bounds.t, g.cellH, g.rows);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) g.cells.at(static_cast<std::size_t>(r) * g.cols + c).push_back(static_cast<int>(i));
    }
  }
  return g;
}

// The chords registered in one cell tested against the segment once each.
bool fGetIsCrsInCell(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tChordGrid& g, int r, int c,
                     const tRect& box, const tPt& a, const tPt& b) {
  if (r < 0 || c < 0 || r >= g.rows || c >= g.cols) return false;
  for (int i : g.cells.at(static_cast<std::size_t>(r) * g.cols + c)) {
    int& seen = g.stamp.at(static_cast<std::size_t>(i));
    if (seen == g.query) continue;
    seen = g.query;
    if (!fGetIsCrsBdBox(boxes.at(i), box)) continue;
    if (fGetIsCrsSegs(a, b, ring.at(i).pt, fLnAt(ring, ring.at(i).next).pt, false)) return true;
  }
  return false;
}

// fGetIsCrsLnSegShp through the grid. A long segment is followed cell by
// cell (every cell within one cell of a point of it, which holds every chord
// that can meet it) instead of through its whole box.
bool fGetIsCrsLnSegGrid(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tChordGrid& g,
                        const tRect& box, const tPt& a, const tPt& b) {
  ++g.query;
  const int c0 = fGridCell(std::min(box.l, box.r), g.bounds.l, g.cellW, g.cols);
  const int c1 = fGridCell(std::max(box.l, box.r), g.bounds.l, g.cellW, g.cols);
  const int r0 = fGridCell(std::min(box.t, box.b), g.bounds.t, g.cellH, g.rows);
  const int r1 = fGridCell(std::max(box.t, box.b), g.bounds.t, g.cellH, g.rows);
  if ((c1 - c0 + 1) * (r1 - r0 + 1) <= 9) {
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        if (fGetIsCrsInCell(ring, boxes, g, r, c, box, a, b)) return true;
      }
    }
    return false;
  }
  const double steps = std::ceil(std::max(std::fabs(b.x - a.x) / g.cellW, std::fabs(b.y - a.y) / g.cellH) * 2.0);
  int lastR = -2, lastC = -2;
  for (double k = 0; k <= steps; ++k) {
    const tPt p = a + (b - a) * (k / steps);
    const int pc = fGridCell(p.x, g.bounds.l, g.cellW, g.cols);
    const int pr = fGridCell(p.y, g.bounds.t, g.cellH, g.rows);
    if (pr == lastR && pc == lastC) continue;
    lastR = pr, lastC = pc;
    for (int r = pr - 1; r <= pr + 1; ++r) {
      for (int c = pc - 1; c <= pc + 1; ++c) {
        if (fGetIsCrsInCell(ring, boxes, g, r, c, box, a, b)) return true;
      }
    }
  }
  return false;
}

// The ring's entries bucketed by position, so that the partner search can
// walk outwards from an entry in order of distance instead of measuring the
// whole ring for every entry.
struct tPtGrid {
  tRect bounds{0, 0, 0, 0};
  int cols = 1, rows = 1;
  double cell = 1.0;
  std::vector<std::vector<int>> cells;
};

tPtGrid fGetPtGrid(const std::vector<tVioEx>& ring) {
  tPtGrid g;
  if (ring.empty()) return g;
  g.bounds = tRect{ring[0].pt.x, ring[0].pt.y, ring[0].pt.x, ring[0].pt.y};
  for (const tVioEx& e : ring) {
    g.bounds.l = std::min(g.bounds.l, e.pt.x);
    g.bounds.r = std::max(g.bounds.r, e.pt.x);
    g.bounds.t = std::min(g.bounds.t, e.pt.y);
    g.bounds.b = std::max(g.bounds.b, e.pt.y);
  }
  const double w = fRectW(g.bounds), h = fRectH(g.bounds);
  // About two entries a cell on a outline's worth of cells along its box.
  g.cell = std::max(std::max(w, h) / std::max(1.0, std::sqrt(static_cast<double>(ring.size()) / 2.0)), SV_TOL);
  g.cols = std::max(1, static_cast<int>(std::ceil(w / g.cell)) + 1);
  g.rows = std::max(1, static_cast<int>(std::ceil(h / g.cell)) + 1);
  g.cells.assign(static_cast<std::size_t>(g.cols) * g.rows, {});
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const int c = fGridCell(ring[i].pt.x, g.bounds.l, g.cell, g.cols);
    const int r = fGridCell(ring[i].pt.y, g.bounds.t, g.cell, g.rows);
    g.cells.at(static_cast<std::size_t>(r) * g.cols + c).push_back(static_cast<int>(i));
  }
  return g;
}

// Whether q may be e's partner; its distance in `d`.
bool fGetIsCdd(const std::vector<tVioEx>& ring, const std::vector<tIdxPair>& excluded, double radius, bool isCcw,
               int ei, int qi, double& d) {
  const tVioEx& e = ring[static_cast<std::size_t>(ei)];
  const tVioEx& q = ring[static_cast<std::size_t>(qi)];
  if (qi == ei || !q.canRung || fGetIsZeroPt(q.tanVec)) return false;
  d = fGetLen(q.pt - e.pt);
  if (d > radius) return false;
  if (!fGetIsRungOpposite(q.tanVec, e.tanVec)) return false;
  if (!fGetIsInside(fLnAt(ring, e.prev).pt, e.pt, fLnAt(ring, e.next).pt, q.pt, isCcw)) return false;
  return d > 0.0 && !fGetIsExcluded(excluded, ei, qi);
}

// The acceptable partners of e in order of distance (equal distances in ring
// order), plain: every entry of the ring is measured.
std::vector<tCdd> fGetCddsPlain(const std::vector<tVioEx>& ring, const std::vector<tIdxPair>& excluded,
                                double radius, bool isCcw, int ei) {
  std::vector<tCdd> cdds;
  for (std::size_t qi = 0; qi < ring.size(); ++qi) {
    double d = 0.0;
    if (fGetIsCdd(ring, excluded, radius, isCcw, ei, static_cast<int>(qi), d)) {
      cdds.push_back(tCdd{static_cast<int>(qi), d, 0});
    }
  }
  fSortSafe(cdds, [](const tCdd& a, const tCdd& b) { return a.dist < b.dist; });
  return cdds;
}

// Chooses e's partner among candidates handed over in order of distance by
// `next` (false when there are no more): the nearest one almost square to
// both directions whose rung crosses no chord, else the nearest other one
// that crosses none.
template <class Next>
void fChooseBuddy(std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tChordGrid* grid, int ei, Next next) {
  tVioEx& e = fLnAt(ring, ei);
  auto fCrossesNothing = [&](const tCdd& c) {
    const tPt& qpt = ring[static_cast<std::size_t>(c.vio)].pt;
    const tRect box = fGetBdBox(e.pt, qpt);
    return grid ? !fGetIsCrsLnSegGrid(ring, boxes, *grid, box, e.pt, qpt)
                : !fGetIsCrsLnSegShp(ring, boxes, box, e.pt, qpt);
  };
  std::vector<tCdd> later;
  std::optional<tCdd> taken;
  tCdd c;
  while (!taken && next(c)) {
    const tVioEx& q = ring[static_cast<std::size_t>(c.vio)];
    if (!fGetIsAlmost90(e.pt, q.pt, e.tanVec, q.tanVec, SV_RUNG_SQUARE)) {
      later.push_back(c);
    } else if (fCrossesNothing(c)) {
      taken = c;
    }
  }
  for (std::size_t k = 0; !taken && k < later.size(); ++k) {
    if (fCrossesNothing(later[k])) taken = later[k];
  }
  if (!taken) return;
  const tPt qpt = ring[static_cast<std::size_t>(taken->vio)].pt;
  e.buddy = taken->vio;
  e.rungLen = taken->dist;
  e.rungBox = fGetBdBox(e.pt, qpt);
}

// Sets e's own buddy to the best acceptable entry across the stroke. The
// grid hands the candidates over ring of cells by ring of cells: after ring
// r every entry nearer than r cells has been seen, so those are handed over
// sorted, exactly in the order of the plain search.
void fGetBuddy(std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tChordGrid& grid, const tPtGrid& pts,
               const std::vector<tIdxPair>& excluded, double radius, bool isCcw, int ei, bool plain) {
  if (plain) {
    const std::vector<tCdd> cdds = fGetCddsPlain(ring, excluded, radius, isCcw, ei);
    std::size_t k = 0;
    fChooseBuddy(ring, boxes, nullptr, ei, [&](tCdd& c) {
      if (k >= cdds.size()) return false;
      c = cdds[k++];
      return true;
    });
    return;
  }
  const tPt ept = fLnAt(ring, ei).pt;
  const int ec = fGridCell(ept.x, pts.bounds.l, pts.cell, pts.cols);
  const int er = fGridCell(ept.y, pts.bounds.t, pts.cell, pts.rows);
  const int lastRing = std::max({ec, er, pts.cols - 1 - ec, pts.rows - 1 - er});
  std::vector<tCdd> pool;  // seen, not yet handed over; sorted by distance, then ring order
  std::size_t handed = 0;
  int ringNo = -1;
  auto collect = [&](int r) {
    const std::size_t from = pool.size();
    for (int row = er - r; row <= er + r; ++row) {
      if (row < 0 || row >= pts.rows) continue;
      for (int col = ec - r; col <= ec + r; ++col) {
        if (col < 0 || col >= pts.cols) continue;
        if (std::max(std::abs(row - er), std::abs(col - ec)) != r) continue;
        for (int qi : pts.cells.at(static_cast<std::size_t>(row) * pts.cols + col)) {
          double d = 0.0;
          if (fGetIsCdd(ring, excluded, radius, isCcw, ei, qi, d)) pool.push_back(tCdd{qi, d, 0});
        }
      }
    }
    std::vector<tCdd> fresh(pool.begin() + static_cast<std::ptrdiff_t>(from), pool.end());
    pool.resize(from);
    std::vector<tCdd> rest(pool.begin() + static_cast<std::ptrdiff_t>(handed), pool.end());
    pool.resize(handed);
    rest.insert(rest.end(), fresh.begin(), fresh.end());
    fSortSafe(rest, [](const tCdd& a, const tCdd& b) { return a.dist < b.dist || (a.dist == b.dist && a.vio < b.vio); });
    pool.insert(pool.end(), rest.begin(), rest.end());
  };
  fChooseBuddy(ring, boxes, &grid, ei, [&](tCdd& c) {
    for (;;) {
      const bool complete = ringNo >= lastRing || ringNo * pts.cell > radius;
      const double reach = complete ? std::numeric_limits<double>::infinity() : ringNo * pts.cell;
      if (handed < pool.size() && pool[handed].dist < reach) {
        c = pool[handed++];
        return true;
      }
      if (complete) return false;
      collect(++ringNo);
    }
  });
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
               const tPinDt& pins, std::vector<tVioEx>& out, bool plainSearch) {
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

  const double radius = SV_RUNG_RADIUS * std::max(fRectW(rect), fRectH(rect));

  tChordGrid grid = fGetChordGrid(boxes);
  const tPtGrid pts = fGetPtGrid(out);
  for (std::size_t i = 0; i < size; ++i) {
    if (out[i].canRung) {
      fGetBuddy(out, boxes, grid, pts, excluded, radius, isCcw != 0, static_cast<int>(i), plainSearch);
    }
  }

  // Shortest choices first: a pair that chose each other always stays; on a
  // finely drawn outline whose sides are not parallel few entries choose each
  // other, so a choice whose partner is still free stays as well.
  std::vector<int> choosers;
  for (std::size_t i = 0; i < size; ++i) {
    if (out[i].buddy >= 0) choosers.push_back(static_cast<int>(i));
  }
  fSortSafe(choosers, [&](int a, int b) {
    if (out[a].rungLen != out[b].rungLen) return out[a].rungLen < out[b].rungLen;
    return a < b;
  });
  std::vector<int> partner(size, -1);
  for (int i : choosers) {
    const int q = out[i].buddy;
    if (partner.at(i) < 0 && partner.at(q) < 0) {
      partner[i] = q;
      partner[q] = i;
    }
  }
  for (std::size_t i = 0; i < size; ++i) {
    tVioEx& e = out[i];
    e.buddy = partner[i];
    if (e.buddy >= 0) {
      e.rungLen = fGetLen(fLnAt(out, e.buddy).pt - e.pt);
      e.rungBox = fGetBdBox(e.pt, fLnAt(out, e.buddy).pt);
    }
  }

  fDisCnctBothBuddy(out);
  fDelCrsHz(out);
  fCnctBothBuddy(out);
  fCnctBothBuddyEx(out);
}
