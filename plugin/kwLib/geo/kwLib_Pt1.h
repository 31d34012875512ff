// Point, vector and rectangle value types of the geometry library.
// Coordinates are the host's: x to the right, y DOWNWARD.
#pragma once
#include <cstdint>

struct tPt3;

// 2D point or vector.
struct tPt {
  double x = 0.0;
  double y = 0.0;

  tPt& operator+=(const tPt& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  tPt& operator-=(const tPt& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  explicit operator tPt3() const;  // z = 0
};

// Integer point: column, row.
struct tIntPt {
  int32_t x = 0;
  int32_t y = 0;

  explicit operator tPt() const { return tPt{static_cast<double>(x), static_cast<double>(y)}; }
};

// 3D point; transformed as the row vector (x, y, z, 1), never divided by w.
struct tPt3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  explicit operator tPt() const { return tPt{x, y}; }  // drops z
};

// Axis-aligned rectangle: l = min x, t = min y, r = max x, b = max y (y down).
struct tRect {
  double l = 0.0;
  double t = 0.0;
  double r = 0.0;
  double b = 0.0;
};

inline tPt::operator tPt3() const { return tPt3{x, y, 0.0}; }

inline double fRectW(const tRect& r) { return r.r - r.l; }
inline double fRectH(const tRect& r) { return r.b - r.t; }
// Wider than tall: a horizontal stroke or text line.
inline bool fRectIsWide(const tRect& r) { return fRectW(r) > fRectH(r); }

inline tPt operator+(tPt a, tPt b) { return tPt{a.x + b.x, a.y + b.y}; }
inline tPt operator-(tPt a, tPt b) { return tPt{a.x - b.x, a.y - b.y}; }
inline tPt operator*(tPt a, double k) { return tPt{a.x * k, a.y * k}; }
// No guard against k == 0: callers that may pass a zero length use fGetUnitVec.
inline tPt operator/(tPt a, double k) { return tPt{a.x / k, a.y / k}; }

// 32-bit arithmetic, computed unsigned so that an overflow wraps instead of
// being undefined.
inline int32_t fWrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t fWrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t fWrapMul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline tIntPt operator+(tIntPt a, tIntPt b) { return tIntPt{fWrapAdd32(a.x, b.x), fWrapAdd32(a.y, b.y)}; }
inline tIntPt operator-(tIntPt a, tIntPt b) { return tIntPt{fWrapSub32(a.x, b.x), fWrapSub32(a.y, b.y)}; }
inline tIntPt operator*(tIntPt a, int k) { return tIntPt{fWrapMul32(a.x, k), fWrapMul32(a.y, k)}; }
inline bool operator==(tIntPt a, tIntPt b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(tIntPt a, tIntPt b) { return !(a == b); }

inline tPt3 operator+(tPt3 a, tPt3 b) { return tPt3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline tPt3 operator-(tPt3 a, tPt3 b) { return tPt3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline tPt3 operator*(tPt3 a, double k) { return tPt3{a.x * k, a.y * k, a.z * k}; }
