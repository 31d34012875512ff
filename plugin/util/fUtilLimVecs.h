// Limits on pairs of vectors.
#pragma once
#include <cmath>

#include "kwLib/geo/kwLib_Math1.h"

// The chord a-b stands almost square to the tangent ta at a and to tb at b:
// both |cos| below thr. A zero chord or tangent (cosine -2) never qualifies.
inline bool fGetIsAlmost90(const tPt& a, const tPt& b, const tPt& ta, const tPt& tb, double thr) {
  return std::fabs(fGetCosSim(b - a, ta)) < thr && std::fabs(fGetCosSim(a - b, tb)) < thr;
}
