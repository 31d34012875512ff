#include "path/fPathCutUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "kwLib/geo/kwLib_String1.h"

namespace {

std::size_t fNextIdx(std::size_t k, std::size_t n) { return k + 1 == n ? 0 : k + 1; }

// A fill whose mean width is under this share of its scale shows nothing.
constexpr double SV_SLIVER_WIDTH = 0.001;

double fGetBoxSize(const std::vector<tPt>& pts) {
  const tRect box = fGetBdBox(pts);
  return std::max(fRectW(box), fRectH(box));
}

// The fill under which an outline shows nothing: under the tolerance, or a
// mean width (the fill over half the perimeter, `length`) under
// SV_SLIVER_WIDTH times `size`, the larger of the scale it is judged in and
// its own size.
double fGetFlatFill(double size, double length) { return std::max(SV_TOL, 0.5 * SV_SLIVER_WIDTH * size * length); }

// v[from] forward to v[to] (both included); `once` walks at least one step,
// so that from == to gives the whole ring and back.
void fAppendWalk(const std::vector<tVio>& v, std::size_t from, std::size_t to, bool once, std::vector<tVio>& out) {
  std::size_t k = from;
  out.push_back(v.at(k));
  if (k == to && !once) return;
  do {
    k = fNextIdx(k, v.size());
    out.push_back(v.at(k));
  } while (k != to);
}

std::size_t fCheckedIdx(const std::vector<tVio>& v, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) {
    throw std::out_of_range("vertex " + fItoS(i) + " outside a list of " + fItoS(static_cast<int>(v.size())));
  }
  return static_cast<std::size_t>(i);
}

}  // namespace

void fAppendRingRun(const std::vector<tVio>& v, int from, int to, bool wholeRing, std::vector<tVio>& out) {
  const std::size_t a = fCheckedIdx(v, from), b = fCheckedIdx(v, to);
  fAppendWalk(v, a, b, wholeRing, out);
}

void fDivideVios(const std::vector<tVio>& v, int i, int j, std::vector<tVio>& first, std::vector<tVio>& second) {
  const std::size_t a = fCheckedIdx(v, i), b = fCheckedIdx(v, j);
  first.reserve(first.size() + v.size());
  second.reserve(second.size() + v.size() + 1);
  fAppendWalk(v, a, b, false, first);
  fAppendWalk(v, b, a, true, second);
}

void fRearrangeVios(const std::vector<tVio>& v, int k, std::vector<tVio>& r) {
  const std::size_t a = fCheckedIdx(v, k);
  r.reserve(r.size() + v.size() + 1);
  fAppendWalk(v, a, a, true, r);
}

void fApplyZeroHandle(std::vector<tVio>& v) {
  v.at(0).tanIn = tPt{};
  v.at(v.size() - 1).tanOut = tPt{};
}

void fGetSmoothDirUnitVec(const std::vector<tVio>& v, tPt& first, tPt& last) {
  first = tPt{};
  last = tPt{};
  const std::size_t n = v.size();
  if (n < 2) return;
  const tPt dOut = fGetVioDirVecOut(v.at(0), v.at(1));
  first = fGetUnitVec(fGetRevVec(dOut), fGetLen(dOut));
  const tPt dIn = fGetVioDirVecIn(v.at(n - 1), v.at(n - 2));
  last = fGetUnitVec(fGetRevVec(dIn), fGetLen(dIn));
}

void fSmoothOne(std::vector<tVio>& v, std::uint8_t smooth) {
  if (v.size() < 2) return;
  if (!smooth) {
    fApplyZeroHandle(v);
    return;
  }
  tPt first, last;
  fGetSmoothDirUnitVec(v, first, last);
  tVio& head = v.at(0);
  tVio& tail = v.at(v.size() - 1);
  const double h = fGetLen(head.pt - tail.pt) * SV_SMOOTH_HANDLE;
  head.tanIn = first * h;
  tail.tanOut = last * h;
}

void fSmoothTwo(std::vector<tVio>& a, std::vector<tVio>& b, std::uint8_t smooth) {
  if (a.size() < 2 || b.size() < 2) return;
  if (!smooth) {
    fApplyZeroHandle(a);
    fApplyZeroHandle(b);
    return;
  }
  tPt aFirst, aLast, bFirst, bLast;
  fGetSmoothDirUnitVec(a, aFirst, aLast);
  fGetSmoothDirUnitVec(b, bFirst, bLast);
  tVio& aHead = a.at(0);
  tVio& aTail = a.at(a.size() - 1);
  tVio& bHead = b.at(0);
  tVio& bTail = b.at(b.size() - 1);
  const double h1 = fGetLen(aHead.pt - bTail.pt) * SV_SMOOTH_HANDLE;
  aHead.tanIn = aFirst * h1;
  bTail.tanOut = bLast * h1;
  const double h2 = fGetLen(bHead.pt - aTail.pt) * SV_SMOOTH_HANDLE;
  bHead.tanIn = bFirst * h2;
  aTail.tanOut = aLast * h2;
}

void fGetViosAreaAndIsCcw(const std::vector<tVio>& v, double& area, bool& isCcw) {
  fGetAreaAndIsCcw(fGetVtxs(v), area, isCcw);
}

double fGetFillArea(const std::vector<tPt>& pts) {
  const std::size_t n = pts.size();
  for (const tPt& p : pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nan("");
  }
  struct tEdge {
    tPt a, b;
  };
  std::vector<tEdge> edges;
  std::vector<double> ys;
  for (std::size_t i = 0; i < n; ++i) {
    const tPt& a = pts[i];
    const tPt& b = pts[(i + 1) % n];
    ys.push_back(a.y);
    if (a.y != b.y) edges.push_back(tEdge{a, b});
  }
  // Cut into bands at every vertex and crossing: inside a band no two edges
  // cross, so each span between neighbouring edges is a trapezoid whose area
  // is its width at the band's middle times its height.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const tPt r = edges[i].b - edges[i].a;
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const tPt s = edges[j].b - edges[j].a;
      const double d = fGetCrsZ(r, s);
      if (d == 0.0) continue;
      const tPt w = edges[j].a - edges[i].a;
      const double t = fGetCrsZ(w, s) / d, u = fGetCrsZ(w, r) / d;
      const double y = edges[i].a.y + t * r.y;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0 && std::isfinite(y)) ys.push_back(y);
    }
  }
  fSortSafe(ys, [](double a, double b) { return a < b; });
  struct tHit {
    double x;
    int dir;
  };
  std::vector<tHit> hits;
  double area = 0.0;
  for (std::size_t k = 1; k < ys.size(); ++k) {
    const double y0 = ys[k - 1], y1 = ys[k];
    if (!(y1 > y0)) continue;
    const double ym = 0.5 * (y0 + y1);
    hits.clear();
    for (const tEdge& e : edges) {
      if ((e.a.y < ym) == (e.b.y < ym)) continue;
      const double x = e.a.x + (ym - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x);
      hits.push_back(tHit{x, e.b.y > e.a.y ? 1 : -1});
    }
    fSortSafe(hits, [](const tHit& a, const tHit& b) { return a.x < b.x; });
    int winding = 0;
    for (std::size_t h = 0; h < hits.size(); ++h) {
      if (winding != 0) area += (hits[h].x - hits[h - 1].x) * (y1 - y0);
      winding += hits[h].dir;
    }
  }
  return area;
}

bool fGetIsFlatOutline(const std::vector<tVio>& v, double scale) {
  if (v.size() < 2) return true;
  const std::vector<tPt> pts = fGetVioPts(v);
  const std::size_t n = pts.size();
  const double size = std::max(scale, fGetBoxSize(pts));
  // Drawing the fill costs a pass per band; the shoelace, a walk along the
  // axes (no shorter than the perimeter) and the runs along which the
  // outline only rises or only falls cost one pass. The fill covers at least
  // the shoelace over the most times the outline winds round a point, which
  // is at most half those runs: a level line meets each once and a winding
  // takes a crossing on either side. A piece with that much fill is no
  // sliver, and nearly every piece has.
  double twice = 0.0, walk = 0.0;
  int runs = 0, first = 0, last = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const tPt& a = pts[k];
    const tPt& b = pts[fNextIdx(k, n)];
    twice += a.x * b.y - b.x * a.y;
    walk += std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
    const int dir = (b.y > a.y) - (b.y < a.y);
    if (dir == 0) continue;
    if (first == 0) first = dir;
    if (dir != last) ++runs;
    last = dir;
  }
  if (runs > 1 && last == first) --runs;
  const double windings = std::max(1, runs / 2);
  if (std::fabs(twice) / 2.0 >= windings * fGetFlatFill(size, walk)) return false;
  // The fill, not the shoelace: the loops of an outline that crosses itself
  // each show where the shoelace may cancel them. A fill whose mean width is
  // a negligible share of its size shows nothing at any size (an outline run
  // out and back along nearly one line, loops that nearly cancel), however
  // many square pixels that is on a large glyph.
  double perimeter = 0.0;
  for (std::size_t k = 0; k < n; ++k) perimeter += fGetLen(pts[fNextIdx(k, n)] - pts[k]);
  return fGetFillArea(pts) < fGetFlatFill(size, perimeter);
}

bool fGetLosesArea(const std::vector<std::vector<tVio>>& sources, const std::vector<std::vector<tVio>>& result) {
  // Thinness is judged in the scale of what was there: a sliver of a glyph
  // is no area however small the piece itself.
  double scale = 0.0;
  for (const std::vector<tVio>& o : sources) scale = std::max(scale, fGetBoxSize(fGetVtxs(o)));
  const auto flat = [scale](const std::vector<tVio>& o) { return fGetIsFlatOutline(o, scale); };
  return !std::all_of(sources.begin(), sources.end(), flat) && std::any_of(result.begin(), result.end(), flat);
}

void fRefreshViosIdxs(std::vector<std::vector<tVio>>& vioss) {
  for (std::vector<tVio>& vios : vioss) {
    for (std::size_t k = 0; k < vios.size(); ++k) vios[k].idx = static_cast<int32_t>(k);
  }
}

bool fGetIsFlatCut(const std::vector<tVio>& v, int i, int j) {
  const tVio& a = v.at(static_cast<std::size_t>(i));
  const tVio& b = v.at(static_cast<std::size_t>(j));
  const std::size_t n = v.size();
  return (fGetIsNeighbor(i, j, n) && fGetIsZeroPt(a.tanOut) && fGetIsZeroPt(b.tanIn)) ||
         (fGetIsNeighbor(j, i, n) && fGetIsZeroPt(b.tanOut) && fGetIsZeroPt(a.tanIn));
}
