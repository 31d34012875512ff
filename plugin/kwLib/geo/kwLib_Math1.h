// The tolerance, vector arithmetic, angles, rounding, ring indices and the
// plane geometry of the library.
//
// Orientation words are meant as seen on screen with y growing DOWNWARD:
// fGetCrsZ(u, v) > 0 when v points clockwise from u, a positive angle turns
// clockwise, and an outline is counter-clockwise when its shoelace sum is not
// positive.
#pragma once
#include <stdexcept>
#include <cmath>
#include <cstddef>
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"

// The one tolerance of the library, always compared strictly: a difference of
// exactly SV_TOL is NOT within it.
constexpr double SV_TOL = 0.0001;

// ---- tolerance tests

inline bool fGetIsAlmostZero(double v) { return -SV_TOL < v && v < SV_TOL; }
inline bool fGetIsAlmostEqual(double a, double b) { return std::fabs(a - b) < SV_TOL; }
inline bool fGetIsZeroPt(const tPt& p) { return p.x == 0.0 && p.y == 0.0; }
inline bool fGetIsAlmostZeroPt(const tPt& p) { return fGetIsAlmostZero(p.x) && fGetIsAlmostZero(p.y); }
inline bool fGetIsEqualPt(const tPt& a, const tPt& b) { return a.x == b.x && a.y == b.y; }
inline bool fGetIsAlmostEqualPt(const tPt& a, const tPt& b) {
  return std::fabs(a.x - b.x) < SV_TOL && std::fabs(a.y - b.y) < SV_TOL;
}
// Positions only; the tangents are ignored.
inline bool fGetIsAlmostEqualPt(const PF_PathVertex& a, const PF_PathVertex& b) {
  return fGetIsAlmostEqualPt(tPt{a.x, a.y}, tPt{b.x, b.y});
}

// ---- lengths and vectors

inline double fGetSqrLen(tPt a, tPt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}
// 32-bit arithmetic; wraps on overflow.
inline int32_t fGetSqrLen(tIntPt a, tIntPt b) {
  const tIntPt d = b - a;
  return fWrapAdd32(fWrapMul32(d.x, d.x), fWrapMul32(d.y, d.y));
}
inline double fGetSqrLen(tPt v) { return v.x * v.x + v.y * v.y; }
inline double fGetLen(tPt v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline tPt fGetVec(tPt a, tPt b) { return b - a; }
// v / len, or (0, 0) when len is exactly 0.
inline tPt fGetUnitVec(tPt v, double len) { return len == 0.0 ? tPt{0.0, 0.0} : v / len; }
// Quarter turn clockwise on screen: (1, 0) -> (0, 1), pointing down.
inline tPt fGetOdr90Vec(tPt v) { return tPt{-v.y, v.x}; }
// Quarter turn counter-clockwise on screen.
inline tPt fGetRev90Vec(tPt v) { return tPt{v.y, -v.x}; }
inline tPt fGetRevVec(tPt v) { return tPt{-v.x, -v.y}; }
inline double fGetDot(tPt a, tPt b) { return a.x * b.x + a.y * b.y; }
inline double fGetCrsZ(tPt a, tPt b) { return a.x * b.y - a.y * b.x; }
// Cosine of the angle between a and b; -2 (outside any cosine) when either is
// exactly zero, so a degenerate corner counts as straight and never as square.
inline double fGetCosSim(tPt a, tPt b) {
  const double la = fGetLen(a), lb = fGetLen(b);
  if (la == 0.0 || lb == 0.0) return -2.0;
  return fGetDot(a, b) / (la * lb);
}

// ---- angles (degrees unless named rad)

inline double fToRad(double deg) { return deg * 0.017453292519943295; }
inline double fToRot(double rad) { return rad * 57.29577951308232; }
inline double fGetCos(double deg) { return std::cos(fToRad(deg)); }
// Direction of v in (-pi, pi]; +pi/2 points down on screen; 0 for (0, 0).
inline double fGetRd(tPt v) { return (v.x == 0.0 && v.y == 0.0) ? 0.0 : std::atan2(v.y, v.x); }
// deg reduced into [0, 360).
inline double fGet360Rot(double deg) {
  const double r = std::fmod(deg, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}
inline tPt fGetRotVec(tPt v, double deg) {
  const double c = std::cos(fToRad(deg)), s = std::sin(fToRad(deg));
  return tPt{v.x * c - v.y * s, v.x * s + v.y * c};
}
inline tPt fGetUnitVecFromRd(double rad) { return tPt{std::cos(rad), std::sin(rad)}; }

// ---- rounding and remapping

// v rounded to n - 1 decimals, halves away from zero (n = 1: integer).
inline double fRoundDec(double v, int n) {
  const double p = std::pow(10.0, n - 1);
  return std::round(v * p) / p;
}
// Linear remap of x from [x0, x1] to [y0, y1]; x outside [x0, x1] is returned unchanged.
inline double vLinear(double x, double x0, double x1, double y0, double y1) {
  if (x0 <= x && x <= x1) return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  return x;
}

// ---- ring indices (n > 0; n = 0 yields 0)

// i reduced into [0, n) for any i.
inline int fGetRoopNum(int i, std::size_t n) {
  if (n == 0) return 0;
  const long long nn = static_cast<long long>(n);
  long long r = static_cast<long long>(i) % nn;
  if (r < 0) r += nn;
  return static_cast<int>(r);
}
inline int fGetPre(int i, std::size_t n) {
  if (n == 0) return 0;
  return i == 0 ? static_cast<int>(n) - 1 : i - 1;
}
inline int fGetNex(int i, std::size_t n) {
  if (n == 0) return 0;
  return static_cast<std::size_t>(i) + 1 == n ? 0 : i + 1;
}
// A list position kept as an int (-1 meaning none), checked before it
// indexes: a negative one throws out_of_range like .at() past the end.
inline std::size_t fAt(int i) {
  if (i < 0) throw std::out_of_range("negative position");
  return static_cast<std::size_t>(i);
}

// Writes "x y" and a line end to standard output (debugging aid).
void fCoutPt(const tPt& p);

// ---- plane geometry: lines and distances

// Positive when c lies left of a->b (on screen), negative right, 0 on the line.
inline double fGetLnrEquSign(const tPt& a, const tPt& b, const tPt& c) {
  return (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
}
// The corner a->b->c bulges outwards for an outline of the given orientation;
// a straight corner is never convex.
bool fGetIsConvex(const tPt& a, const tPt& b, const tPt& c, bool isCcw);
tPt fGetVtclFootVec(tPt v, tPt w);
tPt fGetVtclVec(tPt v, tPt w);
double fGetVtclLen(tPt p, tPt q);
// Distance of c from the unbounded line a-b (|c - a| when a == b exactly).
double fGetVtclLen(const tPt& a, const tPt& b, const tPt& c);
bool fGetIsOnLine(const tPt& a, const tPt& b, const tPt& c, bool exact);
// Distance as a percentage of ref below pct; false when ref is 0.
bool fGetIsOnLine(const tPt& a, const tPt& b, const tPt& c, double ref, double pct);
bool fGetIsOnLineCosSim(const tPt& a, const tPt& b, const tPt& c, double thr);
bool fGetIsStraightLine(const std::vector<tPt>& pts, bool exact, bool shortResult);
inline tPt fGetMidPt(tPt a, tPt b) { return (a + b) * 0.5; }
// Mean of the points; (0, 0) for an empty list.
tPt fGetCtrPt(const std::vector<tPt>& pts);

// ---- intersections and crossings

// Intersection of the unbounded lines a1-a2 and b1-b2; failed is always written.
tPt fGetCrsPt(tPt a1, tPt a2, tPt b1, tPt b2, bool& failed);
// Crossing codes of p and q against a line:
//   0 opposite sides, 1 same side, 2 p on the line, 3 q on the line, 4 both on it.
int fGetIsCrs(tPt dir, tPt org, tPt p, tPt q);
int fGetIsCrsH(double y, tPt p, tPt q);
int fGetIsCrsV(double x, tPt p, tPt q);
// touch false: a proper crossing only; true: touching and collinear count too.
bool fGetIsCrsSegs(tPt a1, tPt a2, tPt b1, tPt b2, bool touch);

// ---- area, boxes and outlines (closed lists: the last point joins the first)

// Shoelace: area = |S|, isCcw = S <= 0 (counter-clockwise on screen, y down).
void fGetAreaAndIsCcw(const std::vector<tPt>& pts, double& area, bool& isCcw);
// Box of the points; all zero for an empty list.
tRect fGetBdBox(const std::vector<tPt>& pts);
tRect fGetBdBox(const tPt& a, const tPt& b);
// Union of the boxes; all zero for an empty list.
tRect fAddBdBoxs(const std::vector<tRect>& rects);
// Overlapping or touching boxes cross; no tolerance.
bool fGetIsCrsBdBox(const tRect& a, const tRect& b);
// Both drop near-coincident points from the list first (the list is changed).
bool fGetIsSelfIntersect(std::vector<tPt>& pts);
int fGetIsSelfIntersectNum(std::vector<tPt>& pts);
tPt fGetTanVec(const tPt& a, const tPt& b, const tPt& c);
// Winding test: p inside when the rounded turning sum is not 0.
bool fGetIsInsideShape(const tPt& p, const std::vector<tPt>& outline);
// p inside the corner at b of an outline passing a->b->c.
bool fGetIsInside(tPt a, tPt b, tPt c, tPt p, bool isCcw);
