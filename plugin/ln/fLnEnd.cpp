/*
 * Finds the two ends of a stroke outline and turns them into end records. fGetFLAuto splits the
 * ring into sections and takes each cap as an ear, then chooses a rule by how many ears there are.
 * With fewer than two it takes the extreme vertices along the reading axis. With exactly two it
 * takes each cap's farthest vertex. With more, it first drops ears behind junction branches
 * shorter than the two longest. fGetSelDts then turns the ends into records and marks them, and
 * fDelHzLnFL, given those records, clears the rungs at the ends.
 */
#include "ln/fLnEnd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"

namespace {

bool fContains(const std::vector<int>& idxs, int i) { return std::find(idxs.begin(), idxs.end(), i) != idxs.end(); }

// The outline vertex before / after vertex v (two ring steps).
int fPrevVertex(const std::vector<tVioEx>& ring, int v) { return fLnAt(ring, fLnAt(ring, v).prev).prev; }
int fNextVertex(const std::vector<tVioEx>& ring, int v) { return fLnAt(ring, fLnAt(ring, v).next).next; }

// ---- few ears: the extreme vertices along the reading axis

int fGetSelVioPSecFew(const std::vector<tVioEx>& ring, std::vector<int>& list, int a, int other, int excluded,
                      bool forward) {
  std::vector<int> cdds;
  // The two outline neighbours of a are candidates unless one is the other end or the vertex
  // already taken as the first end's partner.
  for (int c : {fPrevVertex(ring, a), fNextVertex(ring, a)}) {
    if (c != other && c != excluded) cdds.push_back(c);
  }
  if (cdds.empty()) return -1;
  // The list is reversed in place, so the second call (forward false) scans from the highest key
  // down and the first call from the lowest.
  if (!forward) std::reverse(list.begin(), list.end());
  for (std::size_t k = 0; k < list.size(); ++k) {
    // The first candidate met in list order is the most extreme one; it is erased so it cannot be
    // taken twice.
    if (fContains(cdds, list[k])) {
      const int found = list[k];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      return found;
    }
  }
  return -1;
}

void fGetFLsFew(const std::vector<tVioEx>& ring, bool twoPointEnds, const tDirCond& dir, tFLsDt& ends) {
  std::vector<int> verts;
  for (const tVioEx& e : ring) {
    if (!e.isMid) verts.push_back(e.ringIdx);
  }
  // With fewer than two vertices found stays 0 and the layer gets no ends.
  if (verts.size() < 2) return;
  const bool horizontal = dir.horizontal != 0;
  // Sorted ascending on x for a horizontal reading, on y otherwise; the lowest is the start and
  // the highest the finish until the direction check below.
  fSortSafe(verts, [&](int a, int b) {
    const tPt& pa = fLnAt(ring, a).pt;
    const tPt& pb = fLnAt(ring, b).pt;
    return horizontal ? pa.x < pb.x : pa.y < pb.y;
  });
  ends.first = verts.front();
  ends.last = verts.back();
  // At least four vertices are needed, so that after the two extremes are set aside each end can
  // still take its own neighbour.
  if (twoPointEnds && verts.size() >= 4) {
    verts.erase(verts.end() - 1);
    verts.erase(verts.begin());
    ends.first2 = fGetSelVioPSecFew(ring, verts, ends.first, ends.last, -1, true);
    ends.last2 = fGetSelVioPSecFew(ring, verts, ends.last, ends.first, ends.first2, false);
  }
  // A reading right-to-left or bottom-to-top swaps both ends and their partners.
  const bool keep = horizontal ? dir.leftToRight != 0 : dir.topToBottom != 0;
  if (!keep) {
    std::swap(ends.first, ends.last);
    std::swap(ends.first2, ends.last2);
  }
  ends.found = 1;
}

// ---- two ears: the farthest cap vertex of each

// The vertex of the cap (vio forward to mate) farthest from the rung's centre;
// -1 when the cap holds no vertex.
int fGetSelVioPFst(const std::vector<tVioEx>& ring, const tEar& ear) {
  int best = -1;
  double bestDist = -1.0;
  // Mid entries are skipped; with the strict comparison the first vertex met wins a tie.
  for (int i : fGetRingIdxs(ear.vio, ear.mate, ring.size())) {
    const tVioEx& e = fLnAt(ring, i);
    if (e.isMid) continue;
    const double d = fGetSqrLen(e.pt, ear.center);
    if (d > bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

// The second vertex of a two-vertex end next to the end vertex f.
int fGetSelVioPSec(const std::vector<tVioEx>& ring, int f, const tEar& ear) {
  const int pv = fPrevVertex(ring, f);
  const int nv = fNextVertex(ring, f);
  const std::vector<int> cap = fGetRingIdxs(ear.vio, ear.mate, ring.size());
  const bool pIn = fContains(cap, pv), nIn = fContains(cap, nv);
  // The neighbour is picked by the first test that tells the two apart: lying in the cap, lying on
  // f's side of the rung line, being a corner rather than straight, then distance.
  if (pIn != nIn) return pIn ? pv : nv;

  const tPt vioPt = fLnAt(ring, ear.vio).pt;
  const tPt rungDir = vioPt - fLnAt(ring, ear.mate).pt;
  auto fSide = [&](int x) { return fGetCrsZ(rungDir, fLnAt(ring, x).pt - vioPt); };
  const double sf = fSide(f);
  // The sign of the cross product with the rung direction gives the side; a product of zero counts
  // as f's side, so a neighbour on the rung line qualifies.
  const bool pSide = fSide(pv) * sf >= 0.0, nSide = fSide(nv) * sf >= 0.0;
  if (pSide != nSide) return pSide ? pv : nv;

  auto fOffLine = [&](int x) {
    const tVioEx& e = fLnAt(ring, x);
    return fGetVtclLen(fLnAt(ring, e.prev).pt, fLnAt(ring, e.next).pt, e.pt);
  };
  const bool pStraight = fOffLine(pv) < SV_TOL, nStraight = fOffLine(nv) < SV_TOL;
  // A neighbour lying straight between its own neighbours (off-line below SV_TOL) is passed over
  // for the other.
  if (pStraight != nStraight) return pStraight ? nv : pv;

  const tPt fPt = fLnAt(ring, f).pt;
  // When the rung itself joins the two neighbours, the one farther from f is taken.
  if ((ear.vio == pv && ear.mate == nv) || (ear.vio == nv && ear.mate == pv)) {
    const double dp = fGetSqrLen(fLnAt(ring, pv).pt, fPt), dn = fGetSqrLen(fLnAt(ring, nv).pt, fPt);
    return dp > dn ? pv : nv;
  }
  // Otherwise the neighbour whose distance to the rung centre is closest to f's wins; e.g. f at 10
  // and neighbours at 9 and 4 give differences 1 and 6, so the first.
  const double df = fGetLen(fPt - ear.center);
  const double diffP = std::fabs(fGetLen(fLnAt(ring, pv).pt - ear.center) - df);
  const double diffN = std::fabs(fGetLen(fLnAt(ring, nv).pt - ear.center) - df);
  return diffP < diffN ? pv : nv;
}

// Repairs ends that share a vertex; false when they cannot be told apart.
bool fFixSames(const std::vector<tVioEx>& ring, std::vector<int>& l1, std::vector<int>& l2) {
  if (l1.empty() || l2.empty()) return false;
  // With two-vertex ends, every entry of l2 that repeats one of l1 is replaced by the vertex
  // farthest from it, and then all four cross pairs must differ.
  if (l1.size() >= 2 && l2.size() >= 2) {
    for (int a : l1) {
      for (int& b : l2) {
        if (b == a) b = fGetFarthestVioP(ring, a);
      }
    }
    return l1[0] != l2[0] && l1[1] != l2[1] && l1[0] != l2[1] && l1[1] != l2[0];
  }
  // With one-vertex ends only the leading entries are compared and repaired.
  if (l1[0] == l2[0]) l2[0] = fGetFarthestVioP(ring, l1[0]);
  return l1[0] != l2[0];
}

// Sorts the entries of each list, then the lists by their first entries, by
// one of four keys (0 x up, 1 x down, 2 y up, 3 y down). True on an exact tie
// of the first two lists' leading entries.
bool fSortOrderByID(const std::vector<tVioEx>& ring, int mode, std::vector<std::vector<int>>& lists) {
  auto fKey = [&](int i) {
    const tPt& p = fLnAt(ring, i).pt;
    return mode < 2 ? p.x : p.y;
  };
  // Modes 0 and 2 sort ascending, modes 1 and 3 descending.
  const bool up = mode == 0 || mode == 2;
  auto fLess = [&](int a, int b) { return up ? fKey(a) < fKey(b) : fKey(a) > fKey(b); };
  for (std::vector<int>& l : lists) fSortSafe(l, fLess);
  fSortSafe(lists, [&](const std::vector<int>& a, const std::vector<int>& b) { return fLess(a.at(0), b.at(0)); });
  // Keys are compared exactly, so only equal coordinates count as a tie.
  return lists.size() >= 2 && fKey(lists[0].at(0)) == fKey(lists[1].at(0));
}

void vSortOrder(const std::vector<tVioEx>& ring, const tDirCond& dir, std::vector<std::vector<int>>& lists) {
  const int xMode = dir.leftToRight ? 0 : 1;
  const int yMode = dir.topToBottom ? 2 : 3;
  if (dir.horizontal) {
    // On a tie along the reading axis the sort runs again on the other axis; that pass also
    // re-sorts the entries inside each list, so it decides which vertex of a pair comes first.
    if (fSortOrderByID(ring, xMode, lists)) fSortOrderByID(ring, yMode, lists);
  } else {
    if (fSortOrderByID(ring, yMode, lists)) fSortOrderByID(ring, xMode, lists);
  }
}

void fGetFLsFrom2Ears(const std::vector<tVioEx>& ring, bool twoPointEnds, const tDirCond& dir,
                      std::vector<tEar>& ears, tFLsDt& ends) {
  std::vector<std::vector<int>> lists;
  for (tEar& ear : ears) {
    // The centre is set here because fGetSelVioPFst and fGetSelVioPSec both measure from it.
    ear.center = fGetMidPt(fLnAt(ring, ear.vio).pt, fLnAt(ring, ear.mate).pt);
    std::vector<int> l;
    const int f = fGetSelVioPFst(ring, ear);
    if (f >= 0) l.push_back(f);
    lists.push_back(l);
  }
  if (twoPointEnds) {
    for (std::size_t k = 0; k < ears.size(); ++k) {
      // Only a cap that held a vertex gets a second one; an empty list makes fFixSames fail below.
      if (!lists[k].empty()) lists[k].push_back(fGetSelVioPSec(ring, lists[k][0], ears[k]));
    }
  }
  // Ends that cannot be told apart leave found at 0.
  if (!fFixSames(ring, lists.at(0), lists.at(1))) return;
  vSortOrder(ring, dir, lists);
  // After sorting, each list's leading entry is the end vertex and its second entry the partner.
  ends.first = lists.at(0).at(0);
  ends.last = lists.at(1).at(0);
  if (twoPointEnds) {
    ends.first2 = lists.at(0).at(1);
    ends.last2 = lists.at(1).at(1);
  }
  ends.found = 1;
}

// A pair in ascending ring index, the wrap-around pair (0, 2n-2) as (2n-2, 0).
void fOrderPair(std::size_t ringSize, int32_t& a, int32_t& b) {
  // A missing partner (-1) leaves a one-vertex end as it is.
  if (a < 0 || b < 0) return;
  if (b < a) std::swap(a, b);
  // The last and first vertices are stored with the last first, so the pair's first vertex is the
  // one whose next entry is the mid entry fGetSelDt takes.
  if (a == 0 && static_cast<std::size_t>(b) + 2 == ringSize) std::swap(a, b);
}

}  // namespace

int fGetFarthestVioP(const std::vector<tVioEx>& ring, int p) {
  const tPt from = fLnAt(ring, p).pt;
  int best = -1;
  double bestDist = -1.0;
  // Steps of two visit the even indices, the vertex entries; p itself, at distance 0, wins only
  // when every vertex coincides with it.
  for (std::size_t i = 0; i < ring.size(); i += 2) {
    const double d = fGetSqrLen(ring[i].pt, from);
    if (d > bestDist) {
      best = static_cast<int>(i);
      bestDist = d;
    }
  }
  return best;
}

void fMuteInvldRoads(std::vector<tVioEx>& ring, const tSect& junction, std::vector<tEar>& ears) {
  std::vector<tRoad> roads;
  // Each junction point that has a partner gives one road, from that partner forward to the point,
  // measured along the outline.
  for (int p : junction.pts) {
    const int from = fLnAt(ring, p).buddy;
    if (from < 0) continue;
    roads.push_back(tRoad{from, p, fLnRangeLen(ring, from, p)});
  }
  fSortSafe(roads, [](const tRoad& a, const tRoad& b) { return a.len > b.len; });
  // The two longest roads are kept, and every entry along each shorter road loses its rung.
  for (std::size_t k = 2; k < roads.size(); ++k) {
    for (int i : fGetRingIdxs(roads[k].from, roads[k].to, ring.size())) fDelBuddy(ring, i);
  }
  // Ears whose vio or mate no longer has a partner (buddy below 0) are dropped.
  ears.erase(std::remove_if(ears.begin(), ears.end(),
                            [&](const tEar& e) { return fLnAt(ring, e.vio).buddy < 0 || fLnAt(ring, e.mate).buddy < 0; }),
             ears.end());
}

void fGetFLManual(const std::vector<tVioEx>& ring, const tPinDt& pins, tFLsDt& ends) {
  ends.found = 1;
  // A pin of one entry leaves the partner field untouched, which is -1 in a fresh tFLsDt.
  auto fTake = [&](const std::vector<int32_t>& pin, int32_t& a, int32_t& b) {
    a = fLnAt(ring, pin.at(0)).ringIdx;
    if (pin.size() == 2) b = fLnAt(ring, pin[1]).ringIdx;
  };
  fTake(pins.start, ends.first, ends.first2);
  fTake(pins.end, ends.last, ends.last2);
}

void fGetFLAuto(std::vector<tVioEx>& ring, bool twoPointEnds, const tDirCond& dir, tFLsDt& ends) {
  fGetSects(ring, ends.sects);
  std::vector<tEar> ears;
  for (const tSect& s : ends.sects) {
    // Sections of kind 0 are the caps; each becomes an ear from its first point and that point's
    // partner.
    if (s.kind != 0) continue;
    const int vio = s.pts.at(0);
    ears.push_back(tEar{vio, fLnAt(ring, vio).buddy, tPt{}});
  }
  if (ears.size() < 2) {
    fGetFLsFew(ring, twoPointEnds, dir, ends);
  } else if (ears.size() == 2) {
    fGetFLsFrom2Ears(ring, twoPointEnds, dir, ears, ends);
  } else {
    for (const tSect& s : ends.sects) {
      if (s.kind != 2) continue;
      fMuteInvldRoads(ring, s, ears);
      // Pruning to fewer than two ears leaves found at 0 and skips the pair ordering.
      if (ears.size() < 2) return;
      if (ears.size() == 2) {
        fGetFLsFrom2Ears(ring, twoPointEnds, dir, ears, ends);
        break;
      }
    }
    // More than two caps left after every junction: which two hold the ends
    // cannot be told, so the layer is left without animation.
  }
  // Pairs are put in ring order only once both ends are known.
  if (ends.found) {
    fOrderPair(ring.size(), ends.first, ends.first2);
    fOrderPair(ring.size(), ends.last, ends.last2);
  }
}

void fGetFLAuto(std::vector<tVioEx>& ring, const tAnCond& options, tFLsDt& ends) {
  fGetFLAuto(ring, options.twoPointEnds != 0, options.direction, ends);
}

void fGetSelDt(int a, int b, std::vector<tVioEx>& ring, tSelDt& record) {
  // A one-vertex end: the record names the vertex itself and is never flat.
  if (b < 0) {
    record.vio = fLnAt(ring, a).ringIdx;
    record.isPair = 0;
    record.flat = 0.0;
    fLnAt(ring, a).isEnd = 1;
    return;
  }
  const tVioEx va = fLnAt(ring, a);
  const tVioEx vb = fLnAt(ring, b);
  // A pair's record names the mid entry after a, which lies between a and b given the order
  // fOrderPair keeps.
  record.vio = va.next;
  record.isPair = 1;
  tVioEx& end = fLnAt(ring, record.vio);
  end.isEnd = 1;
  // With no handles on either side the edge is straight, and the mid point stays where it is.
  if (fGetIsZeroPt(va.tanOut) && fGetIsZeroPt(vb.tanIn)) {
    record.flat = 1.0;
    return;
  }
  // Otherwise the edge counts as flat only when each handle lies on the line through a and b
  // within SV_TOL.
  const bool aOn = fGetVtclLen(va.pt, vb.pt, va.pt + va.tanOut) < SV_TOL;
  const bool bOn = fGetVtclLen(vb.pt, va.pt, vb.pt + vb.tanIn) < SV_TOL;
  if (aOn && bOn) {
    record.flat = 1.0;
    // Only in this case is the mid point moved to the exact middle of a and b.
    end.pt = fGetMidPt(va.pt, vb.pt);
  } else {
    record.flat = 0.0;
  }
}

void fGetSelDts(const tFLsDt& ends, std::vector<tVioEx>& ring, std::vector<tSelDt>& records) {
  tSelDt start, finish;
  fGetSelDt(ends.first, ends.first2, ring, start);
  fGetSelDt(ends.last, ends.last2, ring, finish);
  records.push_back(start);
  records.push_back(finish);
}

void fDelHzLnFL(std::vector<tVioEx>& ring, const std::vector<tSelDt>& records) {
  for (const tSelDt& r : records) {
    const tVioEx& end = fLnAt(ring, r.vio);
    if (r.isPair) {
      // A pair's end entry sits between its two vertices; once their rungs are cleared they become
      // each other's partners, so the end edge serves as their rung.
      const int a = end.prev, b = end.next;
      fDelBuddy(ring, a);
      fDelBuddy(ring, b);
      fLnAt(ring, a).buddy = b;
      fLnAt(ring, b).buddy = a;
    }
    // Last, the end entry itself, whether mid point or single vertex, loses its rung.
    fDelBuddy(ring, r.vio);
  }
}
