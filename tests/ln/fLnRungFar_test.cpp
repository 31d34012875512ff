// The partner search on an outline so far out that its tangents overflow:
// a tangent without a direction is never a partner, in either search.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LnFixtures.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "ln/fLnRung.h"

namespace {

TEST(LnRungSearch, TangentsWithoutADirectionAreNoPartners) {
  const double far = 1e308;
  for (double size : {far, 0.5 * far}) {
    SCOPED_TRACE(size);
    const std::vector<tVioEx> outline = lnfix::fPolygon(
        {{-size, -size}, {0, -size}, {size, -size}, {size, 0}, {size, size}, {0, size}, {-size, size}, {-size, 0}});
    std::vector<tVioEx> a = outline, b = outline, ringA, ringB;
    const tRect rect = lnfix::fBox(outline);
    fGetHzLns(a, nullptr, rect, lnfix::fIsCcw(outline), tPinDt{}, ringA, false);
    fGetHzLns(b, nullptr, rect, lnfix::fIsCcw(outline), tPinDt{}, ringB, true);
    ASSERT_EQ(ringA.size(), ringB.size());
    int undirected = 0;
    for (std::size_t i = 0; i < ringA.size(); ++i) {
      undirected += std::isfinite(fGetRd(ringA[i].tanVec)) ? 0 : 1;
      EXPECT_EQ(ringA[i].buddy, ringB[i].buddy) << i;
      EXPECT_EQ(ringA[i].cutBuddy, ringB[i].cutBuddy) << i;
    }
    if (size == far) {
      EXPECT_GT(undirected, 0) << "no tangent overflowed: the case shows nothing";
    }
  }
}

}  // namespace
