/*
 * Checks the small point types: component-wise tPt and tPt3 arithmetic, conversions among tPt,
 * tPt3 and tIntPt, integer point arithmetic with wrapping overflow, and rectangle width, height
 * and the wide test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "kwLib/geo/kwLib_Pt1.h"

namespace {

TEST(GeoPt, OperatorsAreComponentWise) {
  tPt a{1, 2}, b{3, 5};
  tPt s = a + b, d = b - a, m = a * 2.0, q = b / 2.0;
  EXPECT_DOUBLE_EQ(s.x, 4); EXPECT_DOUBLE_EQ(s.y, 7);
  EXPECT_DOUBLE_EQ(d.x, 2); EXPECT_DOUBLE_EQ(d.y, 3);
  EXPECT_DOUBLE_EQ(m.x, 2); EXPECT_DOUBLE_EQ(m.y, 4);
  EXPECT_DOUBLE_EQ(q.x, 1.5); EXPECT_DOUBLE_EQ(q.y, 2.5);
  a += b;
  EXPECT_DOUBLE_EQ(a.x, 4);
  a -= tPt{4, 7};
  EXPECT_DOUBLE_EQ(a.x, 0); EXPECT_DOUBLE_EQ(a.y, 0);
}

TEST(GeoPt, ConversionsBetweenPointKinds) {
  // Widening to tPt3 sets z to 0, and narrowing drops z.
  tPt3 p3 = static_cast<tPt3>(tPt{1, 2});
  EXPECT_EQ(p3.z, 0.0);
  tPt p = static_cast<tPt>(tPt3{4, 5, 6});
  EXPECT_EQ(p.x, 4.0); EXPECT_EQ(p.y, 5.0);
  tPt fromInt = static_cast<tPt>(tIntPt{-3, 7});
  EXPECT_EQ(fromInt.x, -3.0); EXPECT_EQ(fromInt.y, 7.0);
  // (1,2,3) + (2,2,2) − (0,0,5) = (3,4,0).
  tPt3 s = tPt3{1, 2, 3} + tPt3{1, 1, 1} * 2.0 - tPt3{0, 0, 5};
  EXPECT_EQ(s.x, 3.0); EXPECT_EQ(s.y, 4.0); EXPECT_EQ(s.z, 0.0);
}

TEST(GeoPt, IntPointsUse32BitArithmetic) {
  EXPECT_TRUE((tIntPt{1, 2} + tIntPt{3, 4} == tIntPt{4, 6}));
  EXPECT_TRUE((tIntPt{1, 2} - tIntPt{3, 4} == tIntPt{-2, -2}));
  EXPECT_TRUE((tIntPt{1, -2} * 3 == tIntPt{3, -6}));
  EXPECT_TRUE((tIntPt{1, 2} != tIntPt{1, 3}));
  EXPECT_FALSE((tIntPt{1, 2} != tIntPt{1, 2}));
  // Overflow wraps rather than being undefined.
  EXPECT_EQ((tIntPt{INT_MAX, 0} + tIntPt{1, 0}).x, INT_MIN);
}

TEST(GeoPt, RectangleSize) {
  struct Case {
    tRect r;
    double w, h;
    bool wide;
  };
  // Rectangles are listed left, top, right, bottom: width is r − l and height is b − t, so
  // {−10,5,30,15} is 40 by 10.
  const Case cases[] = {
      {{0, 0, 20, 200}, 20, 200, false},   // a tall bar
      {{-10, 5, 30, 15}, 40, 10, true},    // a wide one
      {{1, 1, 5, 5}, 4, 4, false},         // square: not wider than tall
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fRectW(c.r), c.w);
    EXPECT_EQ(fRectH(c.r), c.h);
    // Wide means strictly wider than tall, so the 4×4 square is false.
    EXPECT_EQ(fRectIsWide(c.r), c.wide);
  }
}

}  // namespace
