#include "ln/fLnRung.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "kwLib/kwLib_Math1.h"
#include "kwLib/kwLib_Sort1.h"
#include "ln/fLnBoxTree.h"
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
};

// False only when the whole box lies on one side of the line through a and b,
// by a margin far above the rounding of the crossing test: then neither end of
// any chord in the box can be found on the other side of the segment.
bool fGetIsSegNearBox(const tPt& a, const tPt& b, const tRect& box) {
  const tPt d = b - a;
  const tPt corners[4] = {{box.l, box.t}, {box.r, box.t}, {box.l, box.b}, {box.r, box.b}};
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, scale = 0.0;
  for (const tPt& c : corners) {
    const tPt w = c - a;
    const double z = fGetCrsZ(d, w);
    lo = std::min(lo, z);
    hi = std::max(hi, z);
    scale = std::max(scale, (std::fabs(d.x) + std::fabs(d.y)) * (std::fabs(w.x) + std::fabs(w.y)));
  }
  const double margin = 1e-9 * scale;
  return !(lo > margin || hi < -margin);
}

// fGetIsCrsLnSegShp through the tree of chord boxes: a chord that crosses the
// segment meets it inside its own box, so only the ranges whose box the
// segment meets are opened; each chord gets the plain test.
bool fGetIsCrsLnSegTree(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, const tBoxTree& chords,
                        std::vector<int>& stack, const tRect& box, const tPt& a, const tPt& b) {
  return fWalkBoxTree(
      chords, stack, [&](const tRect& r) { return fGetIsCrsBdBox(r, box) && fGetIsSegNearBox(a, b, r); },
      [&](int i) {
        return fGetIsCrsBdBox(boxes.at(i), box) &&
               fGetIsCrsSegs(a, b, ring.at(i).pt, fLnAt(ring, ring.at(i).next).pt, false);
      });
}

// Partner candidates are indexed by the direction of their tangent (a partner
// points almost the opposite way), each direction range in its own tree of
// positions, so an entry never walks past the entries of its own side.
constexpr int SV_RUNG_DIRS = 32;
constexpr double SV_PI = 3.14159265358979323846;

int fGetDirBucket(double rad) {
  const int k = static_cast<int>(std::floor((rad + SV_PI) / (2.0 * SV_PI) * SV_RUNG_DIRS));
  return ((k % SV_RUNG_DIRS) + SV_RUNG_DIRS) % SV_RUNG_DIRS;
}

struct tPtIndex {
  std::vector<tBoxTree> trees;  // one per direction bucket
};

tPtIndex fGetPtIndex(const std::vector<tVioEx>& ring) {
  std::vector<std::vector<int>> members(SV_RUNG_DIRS);
  std::vector<tRect> pts;
  pts.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const tVioEx& e = ring[i];
    pts.push_back(tRect{e.pt.x, e.pt.y, e.pt.x, e.pt.y});
    // Entries that can never be a partner stay out: a tangent without a
    // direction (an overflow far out) fails every opposite test.
    const double rad = fGetRd(e.tanVec);
    if (!e.canRung || fGetIsZeroPt(e.tanVec) || !std::isfinite(rad)) continue;
    members.at(static_cast<std::size_t>(fGetDirBucket(rad))).push_back(static_cast<int>(i));
  }
  tPtIndex index;
  for (std::vector<int>& m : members) index.trees.push_back(fGetBoxTree(std::move(m), pts));
  return index;
}

// The buckets that can hold a direction almost opposite to `tan`: all of them
// for a direction of length 0 (which passes every test), none for one that is
// not a number (which passes none).
std::vector<int> fGetOppositeBuckets(const tPt& tan) {
  std::vector<int> out;
  if (fGetIsZeroPt(tan)) {
    for (int k = 0; k < SV_RUNG_DIRS; ++k) out.push_back(k);
    return out;
  }
  const double rad = fGetRd(tan);
  if (!std::isfinite(rad)) return out;
  // The widest angle the cosine test lets through, and a margin far above its rounding.
  const double half = std::acos(-SV_RUNG_OPPOSITE) + 0.01;
  const double width = 2.0 * SV_PI / SV_RUNG_DIRS;
  const double opposite = rad + SV_PI;
  const int from = static_cast<int>(std::floor((opposite - half + SV_PI) / width));
  const int to = static_cast<int>(std::floor((opposite + half + SV_PI) / width));
  for (int k = from; k <= to && k - from < SV_RUNG_DIRS; ++k) out.push_back(((k % SV_RUNG_DIRS) + SV_RUNG_DIRS) % SV_RUNG_DIRS);
  return out;
}

// Nearest distance from p to the box, never more than the distance to any
// point in it as fGetLen measures it (each step rounds monotonically).
double fGetBoxDist(const tPt& p, const tRect& box) {
  const double dx = std::max({box.l - p.x, 0.0, p.x - box.r});
  const double dy = std::max({box.t - p.y, 0.0, p.y - box.b});
  const double d = std::sqrt(dx * dx + dy * dy);
  return std::isnan(d) ? 0.0 : d;
}

// An open tree range or a candidate waiting to be handed over.
struct tWalkItem {
  double key = 0.0;
  int tree = -1;  // -1: a candidate, id is its ring index; else id is a node of that tree
  int id = 0;
};

// Heap order: smallest key first; at equal keys ranges before candidates (a
// range may still hold a candidate at that distance), candidates in ring order.
bool fGetIsWalkAfter(const tWalkItem& a, const tWalkItem& b) {
  if (a.key != b.key) return a.key > b.key;
  const bool aPt = a.tree < 0, bPt = b.tree < 0;
  if (aPt != bPt) return aPt;
  return a.id > b.id;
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
      cdds.push_back(tCdd{static_cast<int>(qi), d});
    }
  }
  fSortSafe(cdds, [](const tCdd& a, const tCdd& b) { return a.dist < b.dist; });
  return cdds;
}

// What the search keeps between entries so that it allocates nothing per entry.
struct tSearch {
  const tBoxTree* chords = nullptr;  // null: the plain search
  const tPtIndex* pts = nullptr;
  std::vector<int> stack;
  std::vector<tWalkItem> heap;
};

// Chooses e's partner among candidates handed over in order of distance by
// `next` (false when there are no more): the nearest one almost square to
// both directions whose rung crosses no chord, else the nearest other one
// that crosses none.
template <class Next>
void fChooseBuddy(std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tSearch& search, int ei, Next next) {
  tVioEx& e = fLnAt(ring, ei);
  auto fCrossesNothing = [&](const tCdd& c) {
    const tPt& qpt = ring[static_cast<std::size_t>(c.vio)].pt;
    const tRect box = fGetBdBox(e.pt, qpt);
    return search.chords ? !fGetIsCrsLnSegTree(ring, boxes, *search.chords, search.stack, box, e.pt, qpt)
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
// trees of the opposite directions are walked nearest range first: a range
// is opened before any candidate at its distance or beyond is handed over, so
// the candidates come exactly in the order of the plain search.
void fGetBuddy(std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, tSearch& search,
               const std::vector<tIdxPair>& excluded, double radius, bool isCcw, int ei) {
  if (!search.pts) {
    const std::vector<tCdd> cdds = fGetCddsPlain(ring, excluded, radius, isCcw, ei);
    std::size_t k = 0;
    fChooseBuddy(ring, boxes, search, ei, [&](tCdd& c) {
      if (k >= cdds.size()) return false;
      c = cdds[k++];
      return true;
    });
    return;
  }
  const tVioEx& e = fLnAt(ring, ei);
  const tPt ept = e.pt;
  std::vector<tWalkItem>& heap = search.heap;
  heap.clear();
  for (int t : fGetOppositeBuckets(e.tanVec)) {
    const tBoxTree& tree = search.pts->trees.at(static_cast<std::size_t>(t));
    if (!tree.nodes.empty()) heap.push_back(tWalkItem{fGetBoxDist(ept, tree.nodes.front().box), t, 0});
  }
  std::make_heap(heap.begin(), heap.end(), fGetIsWalkAfter);
  fChooseBuddy(ring, boxes, search, ei, [&](tCdd& c) {
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), fGetIsWalkAfter);
      const tWalkItem w = heap.back();
      heap.pop_back();
      if (w.tree < 0) {
        c = tCdd{w.id, w.key};
        return true;
      }
      if (w.key > radius) continue;
      const tBoxTree& tree = search.pts->trees.at(static_cast<std::size_t>(w.tree));
      const tBoxTree::tNode& node = tree.nodes.at(static_cast<std::size_t>(w.id));
      if (node.left >= 0) {
        for (int child : {node.left, node.right}) {
          heap.push_back(tWalkItem{fGetBoxDist(ept, tree.nodes.at(static_cast<std::size_t>(child)).box), w.tree, child});
          std::push_heap(heap.begin(), heap.end(), fGetIsWalkAfter);
        }
        continue;
      }
      for (int k = node.lo; k < node.hi; ++k) {
        const int qi = tree.items.at(static_cast<std::size_t>(k));
        double d = 0.0;
        if (!fGetIsCdd(ring, excluded, radius, isCcw, ei, qi, d)) continue;
        heap.push_back(tWalkItem{d, -1, qi});
        std::push_heap(heap.begin(), heap.end(), fGetIsWalkAfter);
      }
    }
    return false;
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

  std::vector<int> ringOrder;
  for (std::size_t i = 0; i < size; ++i) ringOrder.push_back(static_cast<int>(i));
  const tBoxTree chords = fGetBoxTree(ringOrder, boxes);
  const tPtIndex pts = fGetPtIndex(out);
  tSearch search;
  if (!plainSearch) {
    search.chords = &chords;
    search.pts = &pts;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (out[i].canRung) fGetBuddy(out, boxes, search, excluded, radius, isCcw != 0, static_cast<int>(i));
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
