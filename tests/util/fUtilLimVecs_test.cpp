#include <gtest/gtest.h>

#include "util/fUtilLimVecs.h"

namespace {

TEST(GeoLimVecs, ChordAlmostSquareToBothTangents) {
  struct Case {
    tPt ta, tb;
    bool square;
  };
  // Chord from (0, 0) to (10, 0); cos 67.5 degrees is about 0.38268.
  const Case cases[] = {
      {{0, 1}, {0, -1}, true},
      {{0, 1}, {0, 1}, true},                        // the sign of a tangent does not matter
      {fGetRotVec({1, 0}, 68), {0, 1}, true},        // |cos| 0.3746
      {fGetRotVec({1, 0}, 67), {0, 1}, false},       // |cos| 0.3907
      {{0, 1}, fGetRotVec({1, 0}, 112), true},
      {{0, 0}, {0, 1}, false},                       // a zero tangent never qualifies
      {{0, 1}, {0, 0}, false},
      {{1, 0}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetIsAlmost90(tPt{0, 0}, tPt{10, 0}, c.ta, c.tb, 0.3826), c.square) << c.ta.x << "," << c.ta.y;
  }
  EXPECT_FALSE(fGetIsAlmost90(tPt{5, 5}, tPt{5, 5}, tPt{0, 1}, tPt{1, 0}, 0.3826));  // zero chord
}

}  // namespace
