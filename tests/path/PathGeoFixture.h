// Helpers of the cut-geometry tests: real glyph outlines, and the checks of
// support/OutlineChecks.h for paths as the stand-in holds them.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/GlyphFixture.h"
#include "support/OutlineChecks.h"
#include "host/model/Project.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"

namespace path_fixture {

// The outlines of one character of DejaVu Sans at size 100: fills, then holes.
inline tVioss Glyph(const std::u16string& ch) { return geo_fixture::Glyphs(ch).at(0); }

// The same of a path as the stand-in holds it.
inline double SignedArea(const std::vector<host::Vertex>& v) {
  std::vector<tVio> pts;
  for (const host::Vertex& x : v) pts.push_back(tVio{tPt{x.x, x.y}, {}, {}, 0});
  return SignedArea(pts);
}

}  // namespace path_fixture
