/*
 * Implements the plane geometry declared in kwLib_Math1.h on top of fGetCrsZ, fGetDot and the
 * strict SV_TOL tolerance. The three line-crossing tests fold their side tests into one code
 * through fCrsCode, and fGetIsCrsSegs combines two fGetIsCrs codes. Self-intersection counting
 * first rewrites the caller's list without near-duplicate points, then checks bounding boxes of
 * edge pairs before the segment test. Nothing here keeps state.
 */
#include "kwLib/geo/kwLib_Math1.h"

#include <algorithm>
#include <iostream>
#include <locale>
#include <sstream>

#include "kwLib/geo/kwLib_Sort1.h"

void fCoutPt(const tPt& p) {
  std::ostringstream os;
  // The classic locale keeps the decimal point '.' and drops digit grouping whatever the global
  // locale is; building the line first sends it to cout in one write.
  os.imbue(std::locale::classic());
  os << p.x << ' ' << p.y << '\n';
  std::cout << os.str();
}

// ---- lines and distances

bool fGetIsConvex(const tPt& a, const tPt& b, const tPt& c, bool isCcw) {
  const double v = fGetCrsZ(b - a, c - a);
  // E.g. a = (0, 0), b = (1, 0), c = (1, 1) gives v = 1, convex only when isCcw is false; v = 0 is
  // convex for neither.
  return isCcw ? v < 0.0 : v > 0.0;
}

tPt fGetVtclFootVec(tPt v, tPt w) {
  const double len = fGetLen(v);
  if (len == 0.0) return tPt{0.0, 0.0};
  const tPt u = v / len;
  // Projection of w onto v; e.g. v = (2, 0), w = (3, 4) gives (3, 0), and fGetVtclVec gives the
  // rest, (0, 4).
  return u * fGetDot(u, w);
}

tPt fGetVtclVec(tPt v, tPt w) {
  const double len = fGetLen(v);
  // With no direction to project on, the whole of w counts as perpendicular.
  if (len == 0.0) return w;
  const tPt u = v / len;
  return w - u * fGetDot(u, w);
}

// Plain distance |p - q| between two points.
double fGetVtclLen(tPt p, tPt q) { return fGetLen(p - q); }

double fGetVtclLen(const tPt& a, const tPt& b, const tPt& c) {
  // Only exactly equal endpoints take this path; a nearly degenerate line still goes through the
  // projection.
  if (fGetIsEqualPt(a, b)) return fGetLen(c - a);
  return fGetLen(fGetVtclVec(b - a, c - a));
}

bool fGetIsOnLine(const tPt& a, const tPt& b, const tPt& c, bool exact) {
  const double d = fGetVtclLen(a, b, c);
  return exact ? d == 0.0 : d < SV_TOL;
}

bool fGetIsOnLine(const tPt& a, const tPt& b, const tPt& c, double ref, double pct) {
  if (ref == 0.0) return false;
  // E.g. distance 0.5 against ref 10 is 5%, true for pct = 6.
  return fGetVtclLen(a, b, c) / ref * 100.0 < pct;
}

bool fGetIsOnLineCosSim(const tPt& a, const tPt& b, const tPt& c, double thr) {
  // Cosine at c between c->b and c->a; near -1 when c lies between a and b, and -2 for a zero
  // vector, so both pass a threshold such as -0.99.
  return fGetCosSim(b - c, a - c) < thr;
}

bool fGetIsStraightLine(const std::vector<tPt>& pts, bool exact, bool shortResult) {
  if (pts.size() < 2) return shortResult;
  if (pts.size() == 2) return true;
  const tPt& first = pts.front();
  const tPt& last = pts.back();
  double m = 0.0;
  // Only interior points are measured, each against the chord from first to last, keeping the
  // largest distance.
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) m = std::max(m, fGetVtclLen(first, last, pts[i]));
  return exact ? m == 0.0 : m < SV_TOL;
}

tPt fGetCtrPt(const std::vector<tPt>& pts) {
  if (pts.empty()) return tPt{0.0, 0.0};
  tPt s{0.0, 0.0};
  for (const tPt& p : pts) s += p;
  return s / static_cast<double>(pts.size());
}

// ---- intersections and crossings

tPt fGetCrsPt(tPt a1, tPt a2, tPt b1, tPt b2, bool& failed) {
  const tPt e = b2 - b1;
  // s1 and s2 are half signed areas that weigh how far a1 and a2 lie from line b; e.g. b on y = 0,
  // a1 = (0, 1), a2 = (0, -1) give 0.5 each and the point (0, 0).
  const double s1 = 0.5 * fGetCrsZ(e, a1 - b1);
  const double s2 = 0.5 * fGetCrsZ(e, b1 - a2);
  // A zero sum means the lines are parallel.
  if (s1 + s2 == 0.0) {
    failed = true;
    return tPt{0.0, 0.0};
  }
  const tPt p = a1 + (a2 - a1) * (s1 / (s1 + s2));
  // Near-parallel lines can overflow to infinity, so failed is also set after a division.
  failed = !std::isfinite(p.x) || !std::isfinite(p.y);
  return p;
}

namespace {

// Shared tail of the three crossing tests.
int fCrsCode(bool pOn, bool qOn, bool opposite) {
  // Both-on is tested first so it wins over the single cases.
  if (pOn && qOn) return 4;
  if (pOn) return 2;
  if (qOn) return 3;
  return opposite ? 0 : 1;
}

// A value equal to either end is not between them.
bool fStrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

int fGetIsCrs(tPt dir, tPt org, tPt p, tPt q) {
  const double sp = fGetCrsZ(dir, p - org);
  const double sq = fGetCrsZ(dir, q - org);
  // An endpoint within SV_TOL of the line counts as on it before the side test; e.g. sp = 0.00005
  // gives code 2 or 4.
  return fCrsCode(fGetIsAlmostZero(sp), fGetIsAlmostZero(sq), !(sp * sq >= 0.0));
}

int fGetIsCrsH(double y, tPt p, tPt q) {
  return fCrsCode(std::fabs(p.y - y) < SV_TOL, std::fabs(q.y - y) < SV_TOL, fStrictlyBetween(y, p.y, q.y));
}

int fGetIsCrsV(double x, tPt p, tPt q) {
  return fCrsCode(std::fabs(p.x - x) < SV_TOL, std::fabs(q.x - x) < SV_TOL, fStrictlyBetween(x, p.x, q.x));
}

bool fGetIsCrsSegs(tPt a1, tPt a2, tPt b1, tPt b2, bool touch) {
  const int c1 = fGetIsCrs(a2 - a1, a1, b1, b2);
  const int c2 = fGetIsCrs(b2 - b1, b1, a1, a2);
  // Only code 1, same side, rules a pair out, so an end on the other segment or collinear overlap
  // counts.
  if (touch) return c1 != 1 && c2 != 1;
  // E.g. in a T-junction b1 lies on a, c1 is 2, and the pair is not a crossing.
  return c1 == 0 && c2 == 0;
}

// ---- area, boxes and outlines

void fGetAreaAndIsCcw(const std::vector<tPt>& pts, double& area, bool& isCcw) {
  double s = 0.0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const tPt& a = pts[i];
    const tPt& b = pts[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  s /= 2.0;
  area = std::fabs(s);
  // E.g. (0, 0), (1, 0), (1, 1) sum to S = 0.5, area 0.5, not counter-clockwise: right then down
  // on screen; an empty list gives area 0 and isCcw true.
  isCcw = s <= 0.0;
}

tRect fGetBdBox(const std::vector<tPt>& pts) {
  if (pts.empty()) return tRect{};
  // Seeded from the first point, which is why the empty list is handled before.
  tRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const tPt& p : pts) {
    r.l = std::min(r.l, p.x);
    r.t = std::min(r.t, p.y);
    r.r = std::max(r.r, p.x);
    r.b = std::max(r.b, p.y);
  }
  return r;
}

tRect fGetBdBox(const tPt& a, const tPt& b) {
  return tRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

tRect fAddBdBoxs(const std::vector<tRect>& rects) {
  if (rects.empty()) return tRect{};
  tRect u = rects[0];
  for (const tRect& r : rects) {
    u.l = std::min(u.l, r.l);
    u.t = std::min(u.t, r.t);
    u.r = std::max(u.r, r.r);
    u.b = std::max(u.b, r.b);
  }
  return u;
}

bool fGetIsCrsBdBox(const tRect& a, const tRect& b) {
  // b's corners go through min and max, so b may have l > r or t > b; a is used as given.
  if (a.l > std::max(b.l, b.r)) return false;
  if (a.r < std::min(b.l, b.r)) return false;
  if (a.t > std::max(b.t, b.b)) return false;
  if (a.b < std::min(b.t, b.b)) return false;
  return true;
}

namespace {

// Drops near-coincident points (all but the last of each run of neighbours in
// x-then-y order) and counts properly crossing non-adjacent edge pairs;
// stops at the first when `firstOnly`.
int fCountSelfCrossings(std::vector<tPt>& pts, bool firstOnly) {
  // Indices are sorted instead of points so the kept points stay in their original order.
  std::vector<std::size_t> order(pts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A tolerance comparator: sorted with the safe sort.
  fSortSafe(order, [&pts](std::size_t ia, std::size_t ib) {
    const tPt& a = pts.at(ia);
    const tPt& b = pts.at(ib);
    return std::fabs(a.x - b.x) < SV_TOL ? a.y < b.y : a.x < b.x;
  });
  std::vector<char> drop(pts.size(), 0);
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    // Only neighbours in sorted order are compared; of three nearly equal points in a row only the
    // last stays.
    if (fGetIsAlmostEqualPt(pts.at(order[k]), pts.at(order[k + 1]))) drop.at(order[k]) = 1;
  }
  std::vector<tPt> kept;
  kept.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (!drop[i]) kept.push_back(pts[i]);
  }
  // The swap writes the filtered list back to the caller.
  pts.swap(kept);

  const std::size_t n = pts.size();
  // Fewer than four edges cannot hold two non-adjacent edges that cross.
  if (n < 4) return 0;
  std::vector<tRect> boxes(n);
  for (std::size_t i = 0; i < n; ++i) boxes[i] = fGetBdBox(pts[i], pts[(i + 1) % n]);
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Starting at i + 2 skips the next edge; the pair of edge 0 and edge n - 1 shares pts[0],
    // which gives a code of 3 or 4, so without touch it is never counted.
    for (std::size_t j = i + 2; j < n; ++j) {
      // A cheap box test before the segment test.
      if (!fGetIsCrsBdBox(boxes[i], boxes[j])) continue;
      if (!fGetIsCrsSegs(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n], false)) continue;
      ++count;
      if (firstOnly) return count;
    }
  }
  return count;
}

}  // namespace

bool fGetIsSelfIntersect(std::vector<tPt>& pts) { return fCountSelfCrossings(pts, true) > 0; }

int fGetIsSelfIntersectNum(std::vector<tPt>& pts) { return fCountSelfCrossings(pts, false); }

tPt fGetTanVec(const tPt& a, const tPt& b, const tPt& c) {
  if (fGetIsEqualPt(a, b) || fGetIsEqualPt(c, b)) return tPt{0.0, 0.0};
  const tPt u = a - b;
  const tPt w = c - b;
  // Vector from a to the point on ray b->c at distance |a - b| from b; e.g. a = (0, 0), b = (1,
  // 0), c = (1, 2) gives (1, 1).
  return w / fGetLen(w) * fGetLen(u) - u;
}

bool fGetIsInsideShape(const tPt& p, const std::vector<tPt>& outline) {
  const std::size_t n = outline.size();
  if (n == 0) return false;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const tPt a = outline[i] - p;
    const tPt b = outline[(i + 1) % n] - p;
    // Each term is the signed angle, in degrees, that an edge subtends at p; around an inside
    // point the sum is a nonzero multiple of 360, outside it stays near 0, which std::round makes
    // exactly 0.
    sum += -fToRot(std::atan2(fGetCrsZ(a, b), fGetDot(a, b)));
  }
  return std::round(sum) != 0.0;
}

bool fGetIsInside(tPt a, tPt b, tPt c, tPt p, bool isCcw) {
  const double s0 = fGetCrsZ(b - a, c - a);
  const bool l1 = fGetCrsZ(b - a, p - a) < 0.0;
  const bool l2 = fGetCrsZ(c - b, p - b) < 0.0;
  // For s0 >= 0 one side test suffices, otherwise both must hold; the result is then inverted for
  // a clockwise outline.
  const bool r = s0 >= 0.0 ? (l1 || l2) : (l1 && l2);
  return isCcw ? r : !r;
}
