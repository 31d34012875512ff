// The structure checks a person would make of a cut, on outlines as vertex
// lists: signed areas, closed outlines, chosen vertices. No stand-in.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"

namespace path_fixture {

using tVioss = std::vector<std::vector<tVio>>;

// Shoelace sum of the vertex points; its sign is the orientation.
inline double SignedArea(const std::vector<tVio>& v) {
  double s = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const tPt a = v[i].pt, b = v[(i + 1) % v.size()].pt;
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2.0;
}

// Per outline, copies of the vertices at the given indices.
inline tVioss Sel(const tVioss& outlines, const std::vector<std::vector<int>>& idxs) {
  tVioss out;
  fGetSelVioss(outlines, idxs, out);
  return out;
}

inline double SumSigned(const tVioss& vs) {
  double s = 0.0;
  for (const auto& v : vs) s += SignedArea(v);
  return s;
}

inline void ExpectRelNear(double got, double want, double rel = 1e-6) {
  EXPECT_NEAR(got, want, std::fabs(want) * rel) << "got " << got << ", want " << want;
}

inline std::vector<int> Idxs(const std::vector<tVio>& v) {
  std::vector<int> out;
  for (const tVio& x : v) out.push_back(x.idx);
  return out;
}

// A closed outline as the cuts leave it: at least two vertices and no
// vertex repeating its predecessor (the closing vertex is not doubled).
inline void ExpectClosedOutline(const std::vector<tVio>& v) {
  ASSERT_GE(v.size(), 2u);
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_FALSE(fGetIsAlmostEqualPt(v[i].pt, v[(i + 1) % v.size()].pt)) << "vertex " << i << " repeats";
  }
}

inline bool HasPoint(const std::vector<tVio>& v, tPt p) {
  for (const tVio& x : v) {
    if (fGetIsAlmostEqualPt(x.pt, p)) return true;
  }
  return false;
}

}  // namespace path_fixture
