// Pixel addresses, 3x3 matrices and whole-pixel rectangles for effects.
#include "kwLib/geo/kwLib_FX1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"

// Where the test framework looks for them: beside the type.
static bool operator==(const PF_LRect& a, const PF_LRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Lets gtest print a failing rectangle as its four edges in the order they are compared above.
static std::ostream& operator<<(std::ostream& os, const PF_LRect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// (x, y) as the row vector (x, y, 1) times m.
tPt fApply(const PF_FloatMatrix& m, tPt p) {
  // Translation sits in mat[2][0] and mat[2][1]. Column 2 is never read, so the third coordinate
  // is taken as 1 and nothing is divided.
  return tPt{p.x * m.mat[0][0] + p.y * m.mat[1][0] + m.mat[2][0], p.x * m.mat[0][1] + p.y * m.mat[1][1] + m.mat[2][1]};
}

TEST(FX1, PixelAddresses) {
  PF_Pixel p8[12]{};
  PF_Pixel16 p16[12]{};
  PF_PixelFloat pf[12]{};
  // Row a of rows c pixels wide, column b: index a * c + b.
  struct Case {
    int a, b, c, index;
  };
  // Case{2, 3, 4, 11} gives 2 * 4 + 3 = 11, the last of the twelve elements. The three pixel types
  // index by element, not by byte.
  for (const Case& k : {Case{0, 0, 4, 0}, Case{1, 2, 4, 6}, Case{2, 3, 4, 11}, Case{2, 1, 3, 7}}) {
    EXPECT_EQ(fGetPixP(p8, k.a, k.b, k.c), &p8[k.index]);
    EXPECT_EQ(fGetPixP(p16, k.a, k.b, k.c), &p16[k.index]);
    EXPECT_EQ(fGetPixP(pf, k.a, k.b, k.c), &pf[k.index]);
  }
  // These sizes pin four channels of 8-bit, 16-bit and float data, which the byte offsets below
  // depend on.
  EXPECT_EQ(sizeof(PF_Pixel), 4u);
  EXPECT_EQ(sizeof(PF_Pixel16), 8u);
  EXPECT_EQ(sizeof(PF_PixelFloat), 16u);

  // A world's rows may be padded: the row length is rowbytes, not width * bytes.
  unsigned char buffer[3 * 24]{};
  PF_LayerDef world{buffer, 24, 5, 3};
  EXPECT_EQ(fGetPixP(world, 0, 4, 0), buffer);
  // Two rows of 24 bytes plus 12 bytes into the third row. The rowbytes value is the row step, not
  // the pixel count times the pixel size.
  EXPECT_EQ(fGetPixP(world, 3, 4, 2), buffer + 2 * 24 + 12);
  EXPECT_EQ(fGetPixP(buffer, 24u, 3, 4, 2), buffer + 2 * 24 + 12);
  // The raw-buffer form takes rowbytes directly: 1 * 10 + 8 = 18.
  EXPECT_EQ(fGetPixP(buffer, 10u, 1, 8, 1), buffer + 18);
  // Stored bottom up: the data is the last row and rowbytes is negative.
  PF_LayerDef upsideDown{buffer + 2 * 24, -24, 5, 3};
  // The same arguments walk upward from the last row: (buffer + 48) - 2 * 24 + 12 = buffer + 12.
  EXPECT_EQ(fGetPixP(upsideDown, 3, 4, 2), buffer + 12);
}

TEST(FX1, EightNeighbours) {
  // Offsets come in row order, top row first, without the centre, so index 3 is the left neighbour
  // and index 4 the right.
  const std::vector<tIntPt> d = fGet8NghbrDifs();
  const std::vector<tIntPt> expected{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  EXPECT_EQ(d, expected);

  unsigned char buffer[4 * 16]{};
  PF_LayerDef world{buffer, 16, 4, 4};
  // With 16 bytes per row and 4 bytes per pixel around (1, 2), the first neighbour (-1, -1) lands
  // at buffer + 1 * 16 + 0 * 4.
  const std::vector<unsigned char*> px = fGet8PixP(world, 4, 1, 2, d);
  ASSERT_EQ(px.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(px[i], buffer + (2 + d[i].y) * 16 + (1 + d[i].x) * 4) << i;
  }
  // Only the first eight offsets count; fewer is an error, not a read past the list.
  std::vector<tIntPt> nine = d;
  nine.push_back({5, 5});
  EXPECT_EQ(fGet8PixP(world, 4, 1, 2, nine), px);
  EXPECT_THROW(fGet8PixP(world, 4, 1, 2, std::vector<tIntPt>(d.begin(), d.begin() + 7)), std::out_of_range);
}

TEST(FX1, Matrices) {
  const double kPi = std::acos(-1.0);
  struct Case {
    const char* name;
    PF_FloatMatrix m;
    tPt in, out;
  };
  // For the products, (3, 4) moved by (1, 0) is (4, 4), and scaled by 2 that gives (8, 8). Scaling
  // first gives (6, 8), and the move then gives (7, 8).
  const std::vector<Case> cases{
      {"identity", fGetIdtMtx3(), {3, 4}, {3, 4}},
      {"translation", fGetPosMtx3(tPt{10, -2}), {3, 4}, {13, 2}},
      {"whole-pixel translation", fGetPosMtx3(tIntPt{-1, 5}), {3, 4}, {2, 9}},
      // A positive angle turns clockwise on screen (y down): +x goes to +y.
      {"quarter turn", fGetRdMtx3(kPi / 2), {1, 0}, {0, 1}},
      {"scale", fGetScMtx3(tPt{2, -3}), {3, 4}, {6, -12}},
      // B acts first: translate by (1, 0), then scale by 2.
      {"product, B first", fGetMulMtx3(fGetScMtx3(tPt{2, 2}), fGetPosMtx3(tPt{1, 0})), {3, 4}, {8, 8}},
      {"product, other order", fGetMulMtx3(fGetPosMtx3(tPt{1, 0}), fGetScMtx3(tPt{2, 2})), {3, 4}, {7, 8}},
  };
  for (const Case& c : cases) {
    const tPt got = fApply(c.m, c.in);
    EXPECT_NEAR(got.x, c.out.x, 1e-12) << c.name;
    EXPECT_NEAR(got.y, c.out.y, 1e-12) << c.name;
  }
  // The entries mat[0][1] = sin and mat[1][0] = -sin give, through fApply, y' = x sin + y cos.
  // That is why (1, 0) at pi / 2 reaches (0, 1).
  const PF_FloatMatrix r = fGetRdMtx3(0.3);
  EXPECT_DOUBLE_EQ(r.mat[0][1], std::sin(0.3));
  EXPECT_DOUBLE_EQ(r.mat[1][0], -std::sin(0.3));
  EXPECT_EQ(r.mat[2][2], 1.0);
}

TEST(FX1, Rectangles) {
  const double big = 1e12, nan = std::numeric_limits<double>::quiet_NaN();
  const A_long lo = std::numeric_limits<A_long>::min(), hi = std::numeric_limits<A_long>::max();
  struct Case {
    const char* name;
    PF_LRect got, expected;
  };
  const PF_LRect a{0, 0, 10, 10}, b{5, -5, 20, 8}, c{10, 0, 12, 10};
  // Every fGetRect and fractional-move case matches floor minus 1 for left and top and ceiling
  // plus 2 for right and bottom. For example, a right edge of 10 + 0.5 gives ceil(10.5) + 2 = 13.
  // Values past the A_long range are held at its limits, and the NaN top comes out as -1.
  const std::vector<Case> cases{
      {"widened box", fGetRect(1.5, 2.0, 3.2, 4.0), {0, 1, 6, 6}},
      {"negative box", fGetRect(-1.5, -0.5, -0.2, 0.0), {-3, -2, 2, 2}},
      {"beyond 32 bits: held", fGetRect(-big, nan, big, big), {lo, -1, hi, hi}},
      {"union", fGetMaxRect(a, b), {0, -5, 20, 10}},
      {"intersection", fGetLimRect(a, b), {5, 0, 10, 8}},
      {"whole move", fGetMoveRect(a, tIntPt{3, -2}), {3, -2, 13, 8}},
      {"fractional move widens", fGetMoveRect(a, tPt{0.5, -1.5}), {-1, -3, 13, 11}},
      {"whole move held", fGetMoveRect(PF_LRect{0, 0, hi, 1}, tIntPt{5, 0}), {5, 0, hi, 1}},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected) << k.name;

  EXPECT_TRUE(fGetIsCrsRect(a, b));
  // c starts at a's right edge, 10, so the right and bottom edges count as outside the rectangle.
  EXPECT_FALSE(fGetIsCrsRect(a, c)) << "touching edges do not overlap";
  EXPECT_FALSE(fGetIsCrsRect(c, a));
  EXPECT_TRUE(fGetIsCrsRect(a, PF_LRect{9, 9, 11, 11}));

  struct In {
    double x, y;
    bool inside;
  };
  // Left and top are inside and right and bottom are outside. The double overload must not
  // truncate toward zero: -0.01 would truncate to 0, which is inside, yet it is expected to be
  // outside.
  for (const In& k : {In{0, 0, true}, In{9, 9, true}, In{10, 5, false}, In{5, 10, false}, In{-1, 5, false}}) {
    const int x = static_cast<int>(k.x), y = static_cast<int>(k.y);
    EXPECT_EQ(fGetIsIntPtWithinRect(a, tIntPt{x, y}), k.inside) << k.x << "," << k.y;
    EXPECT_EQ(fGetIsIntPtWithinRect(a, x, y), k.inside) << k.x << "," << k.y;
    EXPECT_EQ(fGetIsIntPtWithinRect(a, k.x, k.y), k.inside) << k.x << "," << k.y;
  }
  EXPECT_TRUE(fGetIsIntPtWithinRect(a, 9.99, 0.0));
  EXPECT_FALSE(fGetIsIntPtWithinRect(a, -0.01, 0.0));
}

TEST(FX1, AddVectorToPoints) {
  std::vector<tPt> pts{{0, 0}, {1, 2}, {-3, 4}};
  // Points are shifted in place, with no copy returned, and an empty vector stays empty.
  fAddVecPts(pts, tPt{10, -1});
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(fGetIsEqualPt(pts[0], tPt{10, -1}));
  EXPECT_TRUE(fGetIsEqualPt(pts[1], tPt{11, 1}));
  EXPECT_TRUE(fGetIsEqualPt(pts[2], tPt{7, 3}));
  std::vector<tPt> none;
  fAddVecPts(none, tPt{1, 1});
  EXPECT_TRUE(none.empty());
}

}  // namespace
