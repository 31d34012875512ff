#include "ln/fLnRung.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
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

// fGetIsCrsLnSegShp through the tree of chord boxes: a chord that crosses the
// segment meets it inside its own box, so only the ranges whose box the
// segment meets are opened; each chord gets the plain test. Gives a chord
// that crosses, -1 for none.
int fGetCrsLnSegTree(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, const tBoxTree& chords,
                     std::vector<int>& stack, const tRect& box, const tPt& a, const tPt& b) {
  int found = -1;
  fWalkBoxTree(
      chords, stack,
      [&](int k) {
        const tRect& r = chords.nodes.at(static_cast<std::size_t>(k)).box;
        return fGetIsCrsBdBox(r, box) && fGetIsSegNearBox(a, b, r);
      },
      [&](int i) {
        if (!fGetIsCrsBdBox(boxes.at(i), box) ||
            !fGetIsCrsSegs(a, b, ring.at(i).pt, fLnAt(ring, ring.at(i).next).pt, false)) {
          return false;
        }
        found = i;
        return true;
      });
  return found;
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

// A ring range of a tree as a stretch of outline: the segment from its first
// entry to its last and how far any of its entries lies from that segment.
struct tRun {
  tPt a, b;
  double off = 0.0;
};

struct tPtIndex {
  // One tree per direction bucket, and a last one for directions that are
  // not numbers, which is searched with every entry; `runs` per tree node.
  std::vector<tBoxTree> trees;
  std::vector<std::vector<tRun>> runs;
};

double fGetSegDist(const tPt& p, const tPt& a, const tPt& b) {
  const tPt ab = b - a;
  const double len2 = fGetDot(ab, ab);
  const double t = len2 > 0.0 ? std::clamp(fGetDot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return fGetLen(p - (a + ab * t));
}

tPtIndex fGetPtIndex(const std::vector<tVioEx>& ring) {
  std::vector<std::vector<int>> members(SV_RUNG_DIRS + 1);
  std::vector<tRect> pts;
  pts.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const tVioEx& e = ring[i];
    pts.push_back(tRect{e.pt.x, e.pt.y, e.pt.x, e.pt.y});
    // Entries that can never be a partner stay out.
    if (!e.canRung || fGetIsZeroPt(e.tanVec)) continue;
    const double rad = fGetRd(e.tanVec);
    const int bucket = std::isfinite(rad) ? fGetDirBucket(rad) : SV_RUNG_DIRS;
    members.at(static_cast<std::size_t>(bucket)).push_back(static_cast<int>(i));
  }
  tPtIndex index;
  for (std::vector<int>& m : members) {
    tBoxTree tree = fGetBoxTree(std::move(m), pts);
    std::vector<tRun> runs;
    for (const tBoxTree::tNode& node : tree.nodes) {
      auto at = [&](int k) { return ring.at(static_cast<std::size_t>(tree.items.at(static_cast<std::size_t>(k)))).pt; };
      tRun run{at(node.lo), at(node.hi - 1), 0.0};
      for (int k = node.lo; k < node.hi; ++k) run.off = std::max(run.off, fGetSegDist(at(k), run.a, run.b));
      runs.push_back(run);
    }
    index.trees.push_back(std::move(tree));
    index.runs.push_back(std::move(runs));
  }
  return index;
}

// The buckets that can hold a direction almost opposite to `tan`: all of them
// for a direction of length 0 (which passes every test).
std::vector<int> fGetOppositeBuckets(const tPt& tan) {
  std::vector<int> out;
  const double rad = fGetRd(tan);
  if (fGetIsZeroPt(tan) || !std::isfinite(rad)) {
    for (int k = 0; k < SV_RUNG_DIRS; ++k) out.push_back(k);
  } else {
    // The widest angle the cosine test lets through, and a margin far above its rounding.
    const double half = std::acos(-SV_RUNG_OPPOSITE) + 0.01;
    const double width = 2.0 * SV_PI / SV_RUNG_DIRS;
    const double opposite = rad + SV_PI;
    const int from = static_cast<int>(std::floor((opposite - half + SV_PI) / width));
    const int to = static_cast<int>(std::floor((opposite + half + SV_PI) / width));
    for (int k = from; k <= to && k - from < SV_RUNG_DIRS; ++k) out.push_back(((k % SV_RUNG_DIRS) + SV_RUNG_DIRS) % SV_RUNG_DIRS);
  }
  out.push_back(SV_RUNG_DIRS);
  return out;
}

// Nearest distance from p to the box, never more than the distance to any
// point in it as fGetLen measures it (each step rounds monotonically).
double fGetBoxDist(const tPt& p, const tRect& box) {
  const double dx = std::max({box.l - p.x, 0.0, p.x - box.r});
  const double dy = std::max({box.t - p.y, 0.0, p.y - box.b});
  return std::sqrt(dx * dx + dy * dy);
}

// A distance from p that no entry of the range comes nearer than: the box
// distance, or the distance to the range's segment less the range's offset
// from it, much nearer the truth for a stretch of outline lying slantwise
// (less a margin far above the rounding). 0 when a number is not one.
double fGetRangeDist(const tPt& p, const tRect& box, const tRun& run) {
  const double toBox = fGetBoxDist(p, box);
  const double scale = std::fabs(p.x) + std::fabs(p.y) + std::fabs(run.a.x) + std::fabs(run.a.y) +
                       std::fabs(run.b.x) + std::fabs(run.b.y) + run.off;
  const double toRun = fGetSegDist(p, run.a, run.b) - run.off - 1e-9 * scale;
  const double d = std::max(toBox, toRun);
  return std::isnan(d) || std::isnan(toRun) ? 0.0 : d;
}

// An open tree range, or the nearest candidate not yet handed over of an
// opened leaf range (whose candidates wait, sorted, in the pool).
struct tWalkItem {
  double key = 0.0;
  int tree = -1;  // -1: a candidate, id is its ring index; else id is a node of that tree
  int id = 0;
  int at = 0, end = 0;  // a candidate's place in the pool, and the end of its leaf's run there
};

// Heap order: smallest key first; at equal keys ranges before candidates (a
// range may still hold a candidate at that distance), candidates in ring order.
struct tWalkAfter {
  bool operator()(const tWalkItem& a, const tWalkItem& b) const {
    if (a.key != b.key) return a.key > b.key;
    const bool aPt = a.tree < 0, bPt = b.tree < 0;
    if (aPt != bPt) return aPt;
    return a.id > b.id;
  }
};

// The corner of the outline at an entry: the entries before and after it.
struct tCorner {
  tPt prev, next;
};

tCorner fGetCorner(const std::vector<tVioEx>& ring, int ei) {
  const tVioEx& e = fLnAt(ring, ei);
  return tCorner{fLnAt(ring, e.prev).pt, fLnAt(ring, e.next).pt};
}

// Whether q may be e's partner (`corner` is e's); its distance in `d`.
bool fGetIsCdd(const std::vector<tVioEx>& ring, const std::vector<tIdxPair>& excluded, double radius, bool isCcw,
               int ei, const tCorner& corner, int qi, double& d) {
  const tVioEx& e = ring[static_cast<std::size_t>(ei)];
  const tVioEx& q = ring[static_cast<std::size_t>(qi)];
  if (qi == ei || !q.canRung || fGetIsZeroPt(q.tanVec)) return false;
  d = fGetLen(q.pt - e.pt);
  if (d > radius) return false;
  if (!fGetIsRungOpposite(q.tanVec, e.tanVec)) return false;
  if (!fGetIsInside(corner.prev, e.pt, corner.next, q.pt, isCcw)) return false;
  return d > 0.0 && !fGetIsExcluded(excluded, ei, qi);
}

// The acceptable partners of e in order of distance (equal distances in ring
// order), plain: every entry of the ring is measured.
std::vector<tCdd> fGetCddsPlain(const std::vector<tVioEx>& ring, const std::vector<tIdxPair>& excluded,
                                double radius, bool isCcw, int ei) {
  std::vector<tCdd> cdds;
  const tCorner corner = fGetCorner(ring, ei);
  for (std::size_t qi = 0; qi < ring.size(); ++qi) {
    double d = 0.0;
    if (fGetIsCdd(ring, excluded, radius, isCcw, ei, corner, static_cast<int>(qi), d)) {
      cdds.push_back(tCdd{static_cast<int>(qi), d});
    }
  }
  fSortSafe(cdds, [](const tCdd& a, const tCdd& b) { return a.dist < b.dist; });
  return cdds;
}

// What the partner search of one ring shares between its entries.
struct tSearch {
  tSearch(const std::vector<tRect>& b, const std::vector<tIdxPair>& x, double r, bool ccw)
      : boxes(b), excluded(x), radius(r), isCcw(ccw) {}
  const std::vector<tRect>& boxes;  // chord boxes
  const std::vector<tIdxPair>& excluded;
  double radius = 0.0;
  bool isCcw = true;
  const tBoxTree* chords = nullptr;  // null: the plain search
  const tPtIndex* pts = nullptr;
  std::vector<int> stack;
  std::vector<tWalkItem> heap;
  std::vector<tCdd> pool;
  std::vector<tPt> unitTan;    // per entry: its direction of length 1, or (0, 0)
  std::vector<tPt> chordEnds;  // per entry: the far end of its chord
  std::vector<int> stopper;  // per entry: the chord that stopped the last rung to it, or -1
  int witness = -1;          // the chord that stopped the last rung tested
  bool gaveUp = false;       // the walk stopped before handing everything over
};

// An entry that has not found its partner among this many candidates, nearest
// first, is decided over all its candidates at once (fChooseAmongAll).
constexpr int SV_RUNG_WALK = 24;

// Whether the rung from a to b (ring entry `to`, or -1) crosses no chord.
// Rungs tested one after the other are mostly stopped by the same stretch of
// the outline, so the chord that stopped the last rung to the same entry, and
// the one that stopped the last rung tested and its neighbours, are tried
// first: any chord that passes the plain test settles it.
bool fGetIsClear(const std::vector<tVioEx>& ring, tSearch& search, const tPt& a, const tPt& b, int to = -1) {
  const tRect box = fGetBdBox(a, b);
  if (!search.chords) return !fGetIsCrsLnSegShp(ring, search.boxes, box, a, b);
  auto crosses = [&](int i) {
    const std::size_t at = static_cast<std::size_t>(i);
    return fGetIsCrsBdBox(search.boxes.at(at), box) &&
           fGetIsCrsSegs(a, b, ring.at(at).pt, search.chordEnds.at(at), false);
  };
  auto stoppedBy = [&](int chord) {
    search.witness = chord;
    if (to >= 0) search.stopper.at(static_cast<std::size_t>(to)) = chord;
    return false;
  };
  if (to >= 0) {
    const int last = search.stopper.at(static_cast<std::size_t>(to));
    if (last >= 0 && crosses(last)) return stoppedBy(last);
  }
  if (search.witness >= 0) {
    const int n = static_cast<int>(ring.size());
    for (int k : {0, -1, 1, -2, 2}) {
      int i = search.witness + k;
      if (i < 0) i += n;
      if (i >= n) i -= n;
      if (i >= 0 && i < n && crosses(i)) return stoppedBy(i);
    }
  }
  const int w = fGetCrsLnSegTree(ring, search.boxes, *search.chords, search.stack, box, a, b);
  return w < 0 || stoppedBy(w);
}

bool fGetIsBefore(const tCdd& a, const tCdd& b) { return a.dist < b.dist || (a.dist == b.dist && a.vio < b.vio); }

// fChooseBuddy's choice made over all of e's candidates at once: the first
// in order of distance (then ring order) almost square to both directions
// whose rung crosses nothing, else the first other one that crosses none.
// Candidates are taken in ring order, which keeps the last stopping chord at
// hand, and tested only while they could still come first; whether a rung is
// square is asked only of rungs that cross nothing.
std::optional<tCdd> fChooseAmongAll(const std::vector<tVioEx>& ring, tSearch& search, int ei) {
  const tVioEx& e = fLnAt(ring, ei);
  // Cheap tests that can only turn away what the exact ones turn away: the
  // margins are far above the difference in rounding.
  const tPt eTan = search.unitTan.at(static_cast<std::size_t>(ei));
  const bool byTan = !fGetIsZeroPt(eTan);
  const double farSq = search.radius * search.radius * (1.0 + 1e-9);
  const tCorner corner = fGetCorner(ring, ei);
  std::optional<tCdd> square, other;
  for (int t : fGetOppositeBuckets(e.tanVec)) {
    for (int qi : search.pts->trees.at(static_cast<std::size_t>(t)).items) {
      const tVioEx& q = ring[static_cast<std::size_t>(qi)];
      const tPt v = q.pt - e.pt;
      if (v.x * v.x + v.y * v.y > farSq) continue;
      if (byTan && fGetDot(eTan, search.unitTan[static_cast<std::size_t>(qi)]) > SV_RUNG_OPPOSITE + 1e-6) continue;
      double d = 0.0;
      if (!fGetIsCdd(ring, search.excluded, search.radius, search.isCcw, ei, corner, qi, d)) continue;
      const tCdd c{qi, d};
      const bool beatsSquare = !square || fGetIsBefore(c, *square);
      const bool beatsOther = !square && (!other || fGetIsBefore(c, *other));
      if (!beatsSquare && !beatsOther) continue;
      int squareness = -1;
      auto isSquare = [&] {
        if (squareness < 0) squareness = fGetIsAlmost90(e.pt, q.pt, e.tanVec, q.tanVec, SV_RUNG_SQUARE) ? 1 : 0;
        return squareness == 1;
      };
      if (!beatsOther && !isSquare()) continue;
      if (!fGetIsClear(ring, search, e.pt, q.pt, qi)) continue;
      if (isSquare()) {
        if (beatsSquare) square = c;
      } else if (beatsOther) {
        other = c;
      }
    }
  }
  return square ? square : other;
}

// Chooses e's partner among candidates handed over in order of distance by
// `next` (false when there are no more): the nearest one almost square to
// both directions whose rung crosses no chord, else the nearest other one
// that crosses none. When the walk gives up, the choice is made over all
// candidates at once.
template <class Next>
void fChooseBuddy(std::vector<tVioEx>& ring, tSearch& search, int ei, Next next) {
  tVioEx& e = fLnAt(ring, ei);
  std::vector<tCdd> later;
  std::optional<tCdd> taken;
  tCdd c;
  search.gaveUp = false;
  while (!taken && next(c)) {
    const tVioEx& q = ring[static_cast<std::size_t>(c.vio)];
    if (!fGetIsAlmost90(e.pt, q.pt, e.tanVec, q.tanVec, SV_RUNG_SQUARE)) {
      later.push_back(c);
    } else if (fGetIsClear(ring, search, e.pt, q.pt)) {
      taken = c;
    }
  }
  if (!taken && search.gaveUp) {
    taken = fChooseAmongAll(ring, search, ei);
  } else {
    for (std::size_t k = 0; !taken && k < later.size(); ++k) {
      if (fGetIsClear(ring, search, e.pt, ring[static_cast<std::size_t>(later[k].vio)].pt)) taken = later[k];
    }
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
void fGetBuddy(std::vector<tVioEx>& ring, tSearch& search, int ei) {
  if (!search.pts) {
    const std::vector<tCdd> cdds = fGetCddsPlain(ring, search.excluded, search.radius, search.isCcw, ei);
    std::size_t k = 0;
    fChooseBuddy(ring, search, ei, [&](tCdd& c) {
      if (k >= cdds.size()) return false;
      c = cdds[k++];
      return true;
    });
    return;
  }
  const tVioEx& e = fLnAt(ring, ei);
  const tPt ept = e.pt;
  const tCorner corner = fGetCorner(ring, ei);
  std::vector<tWalkItem>& heap = search.heap;
  std::vector<tCdd>& pool = search.pool;
  heap.clear();
  pool.clear();
  const tWalkAfter after;
  auto push = [&](const tWalkItem& w) {
    heap.push_back(w);
    std::push_heap(heap.begin(), heap.end(), after);
  };
  auto pushCdd = [&](int at, int end) {
    const tCdd& c = pool.at(static_cast<std::size_t>(at));
    push(tWalkItem{c.dist, -1, c.vio, at, end});
  };
  for (int t : fGetOppositeBuckets(e.tanVec)) {
    const tBoxTree& tree = search.pts->trees.at(static_cast<std::size_t>(t));
    if (tree.nodes.empty()) continue;
    const tRun& run = search.pts->runs.at(static_cast<std::size_t>(t)).front();
    push(tWalkItem{fGetRangeDist(ept, tree.nodes.front().box, run), t, 0});
  }
  int handed = 0;
  fChooseBuddy(ring, search, ei, [&](tCdd& c) {
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), after);
      const tWalkItem w = heap.back();
      heap.pop_back();
      if (w.tree < 0) {
        if (handed++ == SV_RUNG_WALK) {
          search.gaveUp = true;
          return false;
        }
        if (w.at + 1 < w.end) pushCdd(w.at + 1, w.end);
        c = tCdd{w.id, w.key};
        return true;
      }
      if (w.key > search.radius) continue;
      const tBoxTree& tree = search.pts->trees.at(static_cast<std::size_t>(w.tree));
      const tBoxTree::tNode& node = tree.nodes.at(static_cast<std::size_t>(w.id));
      if (node.left >= 0) {
        for (int child : {node.left, node.right}) {
          const std::size_t at = static_cast<std::size_t>(child);
          push(tWalkItem{fGetRangeDist(ept, tree.nodes.at(at).box, search.pts->runs.at(static_cast<std::size_t>(w.tree)).at(at)),
                         w.tree, child});
        }
        continue;
      }
      const int from = static_cast<int>(pool.size());
      for (int k = node.lo; k < node.hi; ++k) {
        const int qi = tree.items.at(static_cast<std::size_t>(k));
        double d = 0.0;
        if (!fGetIsCdd(ring, search.excluded, search.radius, search.isCcw, ei, corner, qi, d)) continue;
        // Kept sorted as they come: a leaf holds a handful.
        tCdd cdd{qi, d};
        pool.push_back(cdd);
        for (std::size_t j = pool.size() - 1; j > static_cast<std::size_t>(from) && fGetIsBefore(cdd, pool[j - 1]); --j) {
          std::swap(pool[j], pool[j - 1]);
        }
      }
      const int end = static_cast<int>(pool.size());
      if (from < end) pushCdd(from, end);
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

void fGetHzChoices(std::vector<tVioEx>& outline, const tRect& rect, uint8_t isCcw, const tPinDt& pins,
                   std::vector<tVioEx>& out, bool plainSearch) {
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

  // A chord with an end that is not a number crosses whatever its box meets,
  // so its box in the tree is endless.
  std::vector<int> ringOrder;
  std::vector<tRect> treeBoxes = boxes;
  for (std::size_t i = 0; i < size; ++i) {
    ringOrder.push_back(static_cast<int>(i));
    const tPt a = out[i].pt, b = fLnAt(out, out[i].next).pt;
    if (!std::isfinite(a.x + a.y + b.x + b.y)) treeBoxes[i].l = std::nan("");
  }
  const tBoxTree chords = fGetBoxTree(ringOrder, treeBoxes);
  const tPtIndex pts = fGetPtIndex(out);
  tSearch search(boxes, excluded, radius, isCcw != 0);
  if (!plainSearch) {
    search.chords = &chords;
    search.pts = &pts;
    for (const tVioEx& e : out) {
      search.unitTan.push_back(fGetUnitVec(e.tanVec, fGetLen(e.tanVec)));
      search.chordEnds.push_back(fLnAt(out, e.next).pt);
    }
    search.stopper.assign(size, -1);
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (out[i].canRung) fGetBuddy(out, search, static_cast<int>(i));
  }
}

void fKeepMutualHz(std::vector<tVioEx>& ring, bool keepOthers) {
  const std::size_t size = ring.size();
  std::vector<int> partner(size, -1);
  std::vector<int> others;
  for (std::size_t i = 0; i < size; ++i) {
    const int q = ring[i].buddy;
    if (q < 0) continue;
    if (fLnAt(ring, q).buddy == static_cast<int>(i)) {
      partner[i] = q;
    } else {
      others.push_back(static_cast<int>(i));
    }
  }
  if (keepOthers) {
    fSortSafe(others, [&](int a, int b) {
      const double la = ring[static_cast<std::size_t>(a)].rungLen, lb = ring[static_cast<std::size_t>(b)].rungLen;
      return la < lb || (la == lb && a < b);
    });
    for (int i : others) {
      const int q = ring[static_cast<std::size_t>(i)].buddy;
      if (partner.at(static_cast<std::size_t>(i)) >= 0 || partner.at(static_cast<std::size_t>(q)) >= 0) continue;
      partner[static_cast<std::size_t>(i)] = q;
      partner[static_cast<std::size_t>(q)] = i;
      tVioEx& e = ring[static_cast<std::size_t>(q)];
      e.rungLen = ring[static_cast<std::size_t>(i)].rungLen;
      e.rungBox = ring[static_cast<std::size_t>(i)].rungBox;
    }
  }
  for (std::size_t i = 0; i < size; ++i) ring[i].buddy = partner[i];
}

// The rungs left once the crossing ones are gone, as mutual links.
void fKeepHzLns(std::vector<tVioEx>& ring, bool keepOthers) {
  fKeepMutualHz(ring, keepOthers);
  fDisCnctBothBuddy(ring);
  fDelCrsHz(ring);
  fCnctBothBuddy(ring);
  fCnctBothBuddyEx(ring);
}

void fGetHzLns(std::vector<tVioEx>& outline, AEGP_LayerH /*layer*/, const tRect& rect, uint8_t isCcw,
               const tPinDt& pins, std::vector<tVioEx>& out, bool plainSearch) {
  fGetHzChoices(outline, rect, isCcw, pins, out, plainSearch);
  fKeepHzLns(out, false);
}
