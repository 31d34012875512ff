// The share of a centre line that lies outside its outline, by which the
// make decides whether the other choices are tried.
#include <gtest/gtest.h>

#include <vector>

#include "LnFixtures.h"
#include "ln/fLnStroke.h"

// The measure the make decides by: the length of the line between its
// vertices that lies outside the filled outline, curves followed closely.
TEST(LnStrokeShare, ShareOfTheLineOutsideTheOutline) {
  const std::vector<tVioEx> square = lnfix::fPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  struct Case {
    const char* what;
    std::vector<tPt> line;
    std::vector<tVioEx> outline;
    double share;
  };
  const Case cases[] = {
      {"inside", {{2, 5}, {8, 5}}, square, 0.0},
      {"half out", {{-5, 5}, {5, 5}}, square, 0.5},
      {"through and out both sides", {{-10, 5}, {20, 5}}, square, 2.0 / 3.0},
      {"out from half way", {{5, 2}, {5, 8}, {5, 14}, {5, 20}}, square, 10.0 / 18.0},
      {"no length", {{-5, 5}, {-5, 5}}, square, 0.0},
      {"a circle's radius and as much beyond", {{50, 50}, {150, 50}}, lnfix::fCircle(), 0.5},
      {"a chord of the circle cut off", {{0, 0}, {100, 0}}, lnfix::fCircle(), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(fGetShareOutside(lnfix::fPolygon(c.line), c.outline), c.share, 1e-9);
  }
  // Either way round the fill is the same.
  std::vector<tVioEx> reversed = square;
  lnfix::fReverse(reversed);
  EXPECT_NEAR(fGetShareOutside(lnfix::fPolygon({{-5, 5}, {5, 5}}), reversed), 0.5, 1e-9);
}
