/*
 * Computes pixel addresses in packed buffers and effect worlds, builds and multiplies 3x3
 * transform matrices, and does whole-pixel rectangle arithmetic. Every fGetPixP overload ends in
 * fByteAt, which adds a signed byte offset to the base as an integer. Rectangle coordinates taken
 * from doubles pass through fToLong, and every rectangle shift passes through fAddHeld, so
 * out-of-range values saturate instead of wrapping. None of the functions keeps state, so they can
 * be called in any order.
 */
#include "kwLib/geo/kwLib_FX1.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Addresses are computed as integers, so that one outside the buffer is
// never formed by pointer arithmetic.
unsigned char* fByteAt(void* base, long long offset) {
  // A negative offset converts to a huge unsigned value and unsigned addition wraps, so the result
  // still lies offset bytes before base.
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset);
  return reinterpret_cast<unsigned char*>(at);
}

template <class P>
P* fPixelAt(P* base, int a, int b, int c) {
  // Computed in long long so a large row index times width cannot overflow int; e.g. a = 2, b = 3,
  // c = 100 gives pixel 203.
  const long long index = static_cast<long long>(a) * c + b;
  // Scaling by sizeof(P) lets one template serve 8-bit, 16-bit and float pixels.
  return reinterpret_cast<P*>(fByteAt(base, index * static_cast<long long>(sizeof(P))));
}

// A whole number of pixels from a double; NaN counts as 0.
A_long fToLong(double v) {
  // Checked first because NaN fails every comparison below and the cast of NaN is undefined.
  if (std::isnan(v)) return 0;
  // Values at or past either end, infinities included, saturate; e.g. 3e9 gives the A_long
  // maximum.
  if (v <= static_cast<double>(std::numeric_limits<A_long>::min())) return std::numeric_limits<A_long>::min();
  if (v >= static_cast<double>(std::numeric_limits<A_long>::max())) return std::numeric_limits<A_long>::max();
  // In range the cast truncates toward zero; the callers here pass floor or ceil results, so
  // nothing is lost.
  return static_cast<A_long>(v);
}

// a + b held within the 32-bit range.
A_long fAddHeld(A_long a, long long b) {
  // Summed in long long so the addition cannot overflow before the clamp; e.g. a at the maximum
  // plus 2 stays at the maximum.
  const long long sum = static_cast<long long>(a) + b;
  if (sum < std::numeric_limits<A_long>::min()) return std::numeric_limits<A_long>::min();
  if (sum > std::numeric_limits<A_long>::max()) return std::numeric_limits<A_long>::max();
  return static_cast<A_long>(sum);
}

}  // namespace

PF_Pixel* fGetPixP(PF_Pixel* base, int a, int b, int c) { return fPixelAt(base, a, b, c); }
PF_Pixel16* fGetPixP(PF_Pixel16* base, int a, int b, int c) { return fPixelAt(base, a, b, c); }
PF_PixelFloat* fGetPixP(PF_PixelFloat* base, int a, int b, int c) { return fPixelAt(base, a, b, c); }

unsigned char* fGetPixP(PF_LayerDef& world, int a, int b, int y) {
  // rowbytes is signed: a world stored bottom up steps back a row at a time.
  return fByteAt(world.data, static_cast<long long>(y) * world.rowbytes + static_cast<long long>(a) * b);
}

unsigned char* fGetPixP(void* base, unsigned rowbytes, int a, int b, int y) {
  // With an unsigned stride rows only ever step forward from base, unlike the world overload.
  return fByteAt(base, static_cast<long long>(y) * rowbytes + static_cast<long long>(a) * b);
}

std::vector<tIntPt> fGet8NghbrDifs() {
  return {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
}

std::vector<unsigned char*> fGet8PixP(PF_LayerDef& world, int bytesPerPixel, int x, int y,
                                      const std::vector<tIntPt>& offsets) {
  std::vector<unsigned char*> out;
  out.reserve(8);
  for (std::size_t i = 0; i < 8; ++i) {
    // Neighbours are not checked against the world, so for an edge pixel some addresses lie
    // outside it.
    const tIntPt p = tIntPt{x, y} + offsets.at(i);
    out.push_back(fGetPixP(world, p.x, bytesPerPixel, p.y));
  }
  return out;
}

PF_FloatMatrix fGetIdtMtx3() { return PF_FloatMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

PF_FloatMatrix fGetPosMtx3(const tPt& offset) {
  PF_FloatMatrix m = fGetIdtMtx3();
  // Translation sits in the bottom row because points are row vectors: (x, y, 1) * M = (x +
  // offset.x, y + offset.y, 1).
  m.mat[2][0] = offset.x;
  m.mat[2][1] = offset.y;
  return m;
}

PF_FloatMatrix fGetPosMtx3(const tIntPt& offset) { return fGetPosMtx3(static_cast<tPt>(offset)); }

PF_FloatMatrix fGetRdMtx3(double rad) {
  const double c = std::cos(rad), s = std::sin(rad);
  // E.g. rad = pi/2 sends the row vector (1, 0) to (0, 1), which points down on screen.
  return PF_FloatMatrix{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

PF_FloatMatrix fGetScMtx3(const tPt& scale) { return PF_FloatMatrix{{{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, 1}}}; }

PF_FloatMatrix fGetMulMtx3(const PF_FloatMatrix& a, const PF_FloatMatrix& b) {
  // Value-initialised so every entry starts at zero before the sums.
  PF_FloatMatrix m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Entry [i][j] sums b[i][k] * a[k][j]; e.g. b scaling by 2 and a moving by (5, 0) send (1,
      // 0) to (2, 0) and then to (7, 0).
      for (int k = 0; k < 3; ++k) m.mat[i][j] += b.mat[i][k] * a.mat[k][j];
    }
  }
  return m;
}

PF_LRect fGetRect(double l, double t, double r, double b) {
  // E.g. l = 1.5 and r = 3.2 give left = 1 - 1 = 0 and right = 4 + 2 = 6.
  return PF_LRect{fAddHeld(fToLong(std::floor(l)), -1), fAddHeld(fToLong(std::floor(t)), -1),
                  fAddHeld(fToLong(std::ceil(r)), 2), fAddHeld(fToLong(std::ceil(b)), 2)};
}

PF_LRect fGetMaxRect(const PF_LRect& a, const PF_LRect& b) {
  return PF_LRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

PF_LRect fGetLimRect(const PF_LRect& a, const PF_LRect& b) {
  // Disjoint inputs yield left >= right or top >= bottom, returned as is; fGetIsCrsRect tells
  // those cases apart.
  return PF_LRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

bool fGetIsCrsRect(const PF_LRect& a, const PF_LRect& b) {
  // Strict comparisons: a.right = 10 with b.left = 10 share no pixel and give false.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PF_LRect fGetMoveRect(const PF_LRect& rect, const tIntPt& d) {
  return PF_LRect{fAddHeld(rect.left, d.x), fAddHeld(rect.top, d.y), fAddHeld(rect.right, d.x),
                  fAddHeld(rect.bottom, d.y)};
}

PF_LRect fGetMoveRect(const PF_LRect& rect, const tPt& d) {
  // E.g. d.x = 2.5: floor 2 and ceil 3 move left by 1 and right by 5; d.x = 2 moves them by 1 and
  // 4.
  const long long fx = fToLong(std::floor(d.x)), fy = fToLong(std::floor(d.y));
  const long long cx = fToLong(std::ceil(d.x)), cy = fToLong(std::ceil(d.y));
  return PF_LRect{fAddHeld(rect.left, fx - 1), fAddHeld(rect.top, fy - 1), fAddHeld(rect.right, cx + 2),
                  fAddHeld(rect.bottom, cy + 2)};
}

bool fGetIsIntPtWithinRect(const PF_LRect& rect, const tIntPt& p) { return fGetIsIntPtWithinRect(rect, p.x, p.y); }

bool fGetIsIntPtWithinRect(const PF_LRect& rect, int x, int y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool fGetIsIntPtWithinRect(const PF_LRect& rect, double x, double y) {
  // Compared as doubles, so x = 9.5 with right = 10 is inside.
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void fAddVecPts(std::vector<tPt>& pts, const tPt& d) {
  // An empty list is left as it is.
  for (tPt& p : pts) p += d;
}
