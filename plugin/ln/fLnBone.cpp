#include "ln/fLnBone.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "ln/fLnUtil.h"

namespace {

// A record made here: only the point (and, in the bone, the handles) is set.
tVioEx fNewVioEx(const tPt& pt) {
  tVioEx v;
  v.pt = pt;
  v.idx = -1;
  return v;
}

const tSelDt& fStartEnd(const std::vector<tSelDt>& ends) { return ends.at(0); }
const tSelDt& fFinishEnd(const std::vector<tSelDt>& ends) { return ends.at(1); }

// Index i lies on the ring range from s forward to f (the side from s to f).
bool fGetIsContain(int i, int s, int f) { return s <= f ? (s <= i && i <= f) : (i <= f || s <= i); }

// The ring range from a to b without its two ends.
std::vector<int> fInterior(const std::vector<tVioEx>& ring, int a, int b) {
  std::vector<int> idxs = fGetRingIdxs(a, b, ring.size());
  if (idxs.size() < 2) return {};
  return std::vector<int>(idxs.begin() + 1, idxs.end() - 1);
}

void fSetRung(std::vector<tVioEx>& ring, int a, int b) {
  tVioEx& ea = fLnAt(ring, a);
  tVioEx& eb = fLnAt(ring, b);
  ea.buddy = b;
  eb.buddy = a;
  ea.rungLen = eb.rungLen = fGetLen(eb.pt - ea.pt);
  ea.rungBox = eb.rungBox = fGetBdBox(ea.pt, eb.pt);
}

tPt fUnit(tPt v) { return fGetUnitVec(v, fGetLen(v)); }

// The rungs of side A's interior entries `entries` (in side-A order) whose
// partners also run in order along side B, from the start end `s` back
// round the ring: the longest such run, the earlier rung first where two
// runs are as long. A rung whose partner lies out of that order would send
// the centre line back across the stroke, and side B's length walk the long
// way round the ring; where every partner is in order all are kept.
std::vector<int> fGetInOrderRungs(const std::vector<tVioEx>& ring, const std::vector<int>& entries, int s) {
  const int n = static_cast<int>(ring.size());
  const std::size_t k = entries.size();
  std::vector<int> pos;
  for (int i : entries) pos.push_back(((s - fLnAt(ring, i).buddy) % n + n) % n);
  bool inOrder = true;
  for (std::size_t j = 1; j < k; ++j) inOrder = inOrder && pos[j - 1] < pos[j];
  if (inOrder) return entries;
  // Longest run: run[j] rungs end at j, coming from before[j].
  std::vector<std::size_t> run(k, 1), before(k, k);
  std::size_t best = 0;
  for (std::size_t j = 0; j < k; ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      if (pos[i] < pos[j] && run[i] + 1 > run[j]) {
        run[j] = run[i] + 1;
        before[j] = i;
      }
    }
    if (run[j] > run[best]) best = j;
  }
  std::vector<int> out;
  for (std::size_t j = best; j < k; j = before[j]) out.push_back(entries[j]);
  std::reverse(out.begin(), out.end());
  return out;
}

// The stretches of a side's walk (ring indices in walking order) from an
// entry to a later one at the same point whose ring runs against the
// outline's (`sign`, the outline's own area sign): round a counter the cut
// opened by a slit. The outermost ones, as positions in the walk.
std::vector<std::pair<std::size_t, std::size_t>> fGetCounterStretches(const std::vector<tVioEx>& ring,
                                                                      const std::vector<int>& walk, double sign) {
  // A point that is no number has no place in the map's order.
  auto fFinite = [](const tPt& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  std::map<std::pair<double, double>, std::size_t> lastAt;
  for (std::size_t j = 0; j < walk.size(); ++j) {
    const tPt p = fLnAt(ring, walk[j]).pt;
    if (fFinite(p)) lastAt[{p.x, p.y}] = j;
  }
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const tPt p = fLnAt(ring, walk[i]).pt;
    if (!fFinite(p)) continue;
    const std::size_t last = lastAt.at({p.x, p.y});
    if (last < i + 2) continue;
    double area = 0.0;
    for (std::size_t k = i; k < last; ++k) area += fGetCrsZ(fLnAt(ring, walk[k]).pt, fLnAt(ring, walk[k + 1]).pt);
    if (area * sign < 0.0) {
      out.push_back({i, last});
      i = last - 1;
    }
  }
  return out;
}

// The counter stretches of a side between its first and last table entries,
// as side lengths from the first (side A forward, side B backward).
std::vector<std::pair<double, double>> fGetCounterLens(const std::vector<tVioEx>& ring,
                                                       const std::vector<int32_t>& side, bool backward, double sign) {
  std::vector<int> walk = backward ? fGetRingIdxs(side.back(), side.front(), ring.size())
                                   : fGetRingIdxs(side.front(), side.back(), ring.size());
  if (backward) std::reverse(walk.begin(), walk.end());
  std::vector<std::pair<double, double>> out;
  auto fLen = [&](int i) { return backward ? fLnRangeLen(ring, i, side.front()) : fLnRangeLen(ring, side.front(), i); };
  for (const auto& st : fGetCounterStretches(ring, walk, backward ? -sign : sign)) {
    out.push_back({fLen(walk.at(st.first)), fLen(walk.at(st.second))});
  }
  return out;
}

}  // namespace

void fLnAdjustHzLns(const std::vector<tSelDt>& ends, const tPinDt& pins, std::vector<tVioEx>& ring) {
  const int s = fStartEnd(ends).vio;
  const int f = fFinishEnd(ends).vio;
  fDelBuddy(ring, s);
  fDelBuddy(ring, f);
  fLnAt(ring, s).cutBuddy = -1;
  fLnAt(ring, f).cutBuddy = -1;
  for (tVioEx& e : ring) {
    if (e.cutBuddy == s || e.cutBuddy == f) e.cutBuddy = -1;
  }

  const std::vector<int> innerA = fInterior(ring, s, f);
  const std::vector<int> innerB = fInterior(ring, f, s);
  auto fInA = [&](int i) { return fGetIsContain(i, s, f); };
  auto fInB = [&](int i) { return fGetIsContain(i, f, s); };

  for (const std::vector<int>* inner : {&innerA, &innerB}) {
    for (int i : *inner) {
      const int b = fLnAt(ring, i).buddy;
      if (b >= 0 && fInA(i) == fInA(b)) fDelBuddy(ring, i);
    }
  }

  // A rung cut for crossing a shorter one comes back when that one is gone.
  // Its partner must be free as well: taking a partner that holds another
  // rung would leave that rung one-sided.
  auto fRestore = [&](const std::vector<int>& inner, auto fOnSide) {
    for (int i : inner) {
      const tVioEx& e = fLnAt(ring, i);
      const int c = e.cutBuddy;
      if (e.buddy >= 0 || c < 0 || fOnSide(c) || fLnAt(ring, c).buddy >= 0) continue;
      fSetRung(ring, i, c);
    }
  };
  fRestore(innerA, fInA);
  fRestore(innerB, fInB);

  fDisCnctBothBuddy(ring);
  fDelCrsHz(ring);
  fCnctBothBuddy(ring);

  for (const std::vector<int32_t>& pair : pins.lockPairs) {
    if (pair.size() != 2) continue;
    const int a = fLnAt(ring, pair[0]).ringIdx;
    const int b = fLnAt(ring, pair[1]).ringIdx;
    if (a == s || a == f || b == s || b == f || fInA(a) == fInA(b)) continue;
    fDelBuddy(ring, a);
    fDelBuddy(ring, b);
    fLnAt(ring, a).buddy = b;
    fLnAt(ring, b).buddy = a;
  }
}

std::vector<double> fGetLens(const std::vector<int32_t>& entries, const std::vector<tVioEx>& ring, bool backward) {
  (void)entries.at(0);
  std::vector<double> out{0.0};
  double total = 0.0;
  for (std::size_t k = 1; k < entries.size(); ++k) {
    const int p = entries[k - 1], q = entries[k];
    total += backward ? fLnRangeLen(ring, q, p) : fLnRangeLen(ring, p, q);
    out.push_back(total);
  }
  return out;
}

std::vector<double> fGetLens(const std::vector<tVioEx>& vertices) {
  (void)vertices.at(0);
  std::vector<double> out{0.0};
  double total = 0.0;
  for (std::size_t k = 1; k < vertices.size(); ++k) {
    total += fGetLen(vertices[k].pt - vertices[k - 1].pt);
    out.push_back(total);
  }
  return out;
}

void fConvertToPars(std::vector<double>& values) {
  const double last = values.at(values.size() - 1);
  for (double& v : values) v = v / last * 100.0;
}

void fLnGetVtLn(const std::vector<tSelDt>& ends, std::vector<tVioEx>& ring, tVtLnDt& out) {
  const tSelDt& start = fStartEnd(ends);
  const tSelDt& finish = fFinishEnd(ends);
  fDelHzLnFL(ring, ends);
  const int s = start.vio, f = finish.vio;

  out.sideA.assign(1, s);
  out.sideB.assign(1, s);
  out.bone.assign(1, fLnAt(ring, s));
  std::vector<int> rungs;
  for (int i : fInterior(ring, s, f)) {
    if (fLnAt(ring, i).buddy >= 0) rungs.push_back(i);
  }
  const std::vector<int> kept = fGetInOrderRungs(ring, rungs, s);
  if (kept.size() != rungs.size()) {
    for (int i : rungs) {
      if (std::find(kept.begin(), kept.end(), i) == kept.end()) fDelBuddy(ring, i);
    }
  }
  for (int i : kept) {
    const tVioEx& e = fLnAt(ring, i);
    out.sideA.push_back(i);
    out.sideB.push_back(e.buddy);
    out.bone.push_back(fNewVioEx(fGetMidPt(e.pt, fLnAt(ring, e.buddy).pt)));
  }
  out.sideA.push_back(f);
  out.sideB.push_back(f);
  out.bone.push_back(fLnAt(ring, f));

  // The rung across a flat end's straight edge then stands first (or last).
  if (start.flat != 0.0) {
    out.sideA.erase(out.sideA.begin());
    out.sideB.erase(out.sideB.begin());
    out.bone.erase(out.bone.begin());
  }
  if (finish.flat != 0.0 && !out.bone.empty()) {
    out.sideA.pop_back();
    out.sideB.pop_back();
    out.bone.pop_back();
  }

  out.parsA = fGetLens(out.sideA, ring, false);
  out.parsB = fGetLens(out.sideB, ring, true);
  out.midPars = fGetLens(out.bone);

  // One stroke width (the median rung) in percent of the centre line; a line
  // shorter than two widths, or of no length, fades over half its length.
  const double len = out.midPars.back();
  std::vector<double> widths;
  for (std::size_t k = 1; k + 1 < out.sideA.size(); ++k) {
    widths.push_back(fGetLen(fLnAt(ring, out.sideA[k]).pt - fLnAt(ring, out.sideB.at(k)).pt));
  }
  fSortSafe(widths, [](double a, double b) { return a < b; });
  double w = len;
  if (!widths.empty()) {
    const std::size_t mid = widths.size() / 2;
    w = widths.size() % 2 == 1 ? widths[mid] : (widths[mid - 1] + widths[mid]) * 0.5;
  }
  out.decay = (len < 2.0 * w || !(len > 0.0)) ? 50.0 : w / len * 100.0;

  out.countersA.clear();
  out.countersB.clear();
  if (out.sideA.size() >= 2) {
    double sign = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) sign += fGetCrsZ(ring[k].pt, ring[(k + 1) % ring.size()].pt);
    auto fToPars = [](std::vector<std::pair<double, double>> lens, double total) {
      for (auto& l : lens) l = {l.first / total * 100.0, l.second / total * 100.0};
      return lens;
    };
    if (out.parsA.back() > 0.0)
      out.countersA = fToPars(fGetCounterLens(ring, out.sideA, false, sign), out.parsA.back());
    if (out.parsB.back() > 0.0) out.countersB = fToPars(fGetCounterLens(ring, out.sideB, true, sign), out.parsB.back());
  }

  fConvertToPars(out.parsA);
  fConvertToPars(out.parsB);
  fConvertToPars(out.midPars);
}

void fGetSepPt(tPt from, tPt to, double dist, tPt& pt, tPt& dir, double& rest) {
  const tPt v = to - from;
  const double len = fGetLen(v);
  dir = fGetUnitVec(v, len);
  pt = dist < len ? from + dir * dist : to;
  rest = len - dist;
}

void fLnShapeBone(const std::vector<tVioEx>& ring, const tRect& groupRect, tVtLnDt& data) {
  std::vector<tVioEx>& bone = data.bone;
  for (tVioEx& v : bone) v.isCornerSplit = 0;

  if (bone.size() >= 3) {
    // A rung at a corner between straight segments: the corner becomes a
    // short curve from p1 to p2 whose inner handles point at it.
    for (int i = static_cast<int>(bone.size()) - 2; i >= 1; --i) {
      const tVioEx& a = fLnAt(ring, data.sideA.at(i));
      const tVioEx& b = fLnAt(ring, data.sideB.at(i));
      const bool sharpA = fGetIsZeroPt(a.tanIn) && fGetIsZeroPt(a.tanOut);
      const bool sharpB = fGetIsZeroPt(b.tanIn) && fGetIsZeroPt(b.tanOut);
      if (!sharpA && !sharpB) continue;
      const double d = fGetLen(b.pt - a.pt) / 1.4142135623730951 * 0.5;
      tPt p1, u1, p2, u2;
      double r1 = 0.0, r2 = 0.0;
      const tPt corner = bone.at(i).pt;
      fGetSepPt(corner, bone.at(i - 1).pt, d, p1, u1, r1);
      fGetSepPt(corner, bone.at(i + 1).pt, d, p2, u2, r2);
      const double c = fGetLen(p2 - p1);
      tVioEx second = fNewVioEx(p2);
      second.tanIn = u2 * -(c * 0.33);
      second.tanOut = u2 * (r2 * 0.33);
      second.isCornerSplit = 1;
      tVioEx first = fNewVioEx(p1);
      first.tanIn = u1 * (r1 * 0.33);
      first.tanOut = u1 * -(c * 0.33);
      first.isCornerSplit = 1;
      bone.at(i) = second;
      bone.insert(bone.begin() + i, first);
    }

    for (std::size_t i = 1; i + 1 < bone.size(); ++i) {
      tVioEx& v = bone[i];
      if (v.isCornerSplit) continue;
      const tPt a = bone[i - 1].pt - v.pt;
      const tPt b = bone[i + 1].pt - v.pt;
      const tPt t = fUnit(fUnit(b) - fUnit(a));
      v.tanIn = t * -(fGetLen(a) * 0.33);
      v.tanOut = t * (fGetLen(b) * 0.33);
    }
  }

  if (bone.size() >= 2) {
    // Each vertex is measured against the last one kept, not its neighbour:
    // on a finely drawn outline every neighbour is close, and a chain of
    // them would otherwise collapse onto its first vertex.
    const double tol = 0.01 * fGetLen(tPt{fRectW(groupRect), fRectH(groupRect)});
    std::vector<tVioEx> kept{bone.at(0)};
    for (std::size_t i = 1; i < bone.size(); ++i) {
      const tPt d = bone[i].pt - kept.back().pt;
      if (std::fabs(d.x) < tol && std::fabs(d.y) < tol) {
        kept.back().tanOut = bone[i].tanOut;
      } else {
        kept.push_back(bone[i]);
      }
    }
    bone.swap(kept);
  }
}

void fLnMoveBone(const A_Matrix4& toLayer, tVtLnDt& data) {
  for (tVioEx& v : data.bone) {
    const tVio moved =
        fGetVioFromMtx(toLayer, PF_PathVertex{v.pt.x, v.pt.y, v.tanIn.x, v.tanIn.y, v.tanOut.x, v.tanOut.y});
    v.pt = moved.pt;
    v.tanIn = moved.tanIn;
    v.tanOut = moved.tanOut;
  }
}

void fLnGetBone(const std::vector<tVioEx>& ring, const tRect& groupRect, const A_Matrix4& toLayer, tVtLnDt& data) {
  fLnShapeBone(ring, groupRect, data);
  fLnMoveBone(toLayer, data);
}

void fRenewHndls(std::vector<tVioEx>& side, const tSelDt& nearEnd, const tSelDt& farEnd) {
  for (tVioEx& v : side) {
    if (v.isMid) continue;
    std::swap(v.tanIn, v.orgTanIn);
    std::swap(v.tanOut, v.orgTanOut);
  }
  // Next to a pair's mid point the path needs the halved handle of the split
  // end edge, which the swap just put aside.
  if (nearEnd.isPair) side.at(1).tanIn = side.at(1).orgTanIn;
  if (farEnd.isPair) {
    tVioEx& v = side.at(side.size() < 2 ? side.size() : side.size() - 2);
    v.tanOut = v.orgTanOut;
  }
}

void fLnGetGeoLn(const std::vector<tVioEx>& ring, const std::vector<tSelDt>& ends, tGeoDt& out) {
  const tSelDt& start = fStartEnd(ends);
  const tSelDt& finish = fFinishEnd(ends);
  auto fSide = [&](int from, int to) {
    std::vector<tVioEx> side;
    for (int i : fGetRingIdxs(from, to, ring.size())) {
      const tVioEx& e = fLnAt(ring, i);
      if (!e.isMid || e.isEnd) side.push_back(e);
    }
    return side;
  };
  std::vector<tVioEx> x = fSide(start.vio, finish.vio);
  std::vector<tVioEx> y = fSide(finish.vio, start.vio);
  fRenewHndls(x, start, finish);
  fRenewHndls(y, finish, start);
  out.lenA = fGetPathLen(x, 100);
  out.lenB = fGetPathLen(y, 100);
  auto fLastEdge = [](const std::vector<tVioEx>& side) {
    return fGetLen(side.at(side.size() - 1).pt - side.at(side.size() < 2 ? side.size() : side.size() - 2).pt);
  };
  out.capStart = start.flat != 0.0 ? fLastEdge(y) : 0.0;
  out.capEnd = finish.flat != 0.0 ? fLastEdge(x) : 0.0;
  out.loop = y;
  out.loop.insert(out.loop.end(), x.begin() + (x.empty() ? 0 : 1), x.end());
}
