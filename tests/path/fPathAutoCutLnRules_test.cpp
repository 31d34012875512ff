// The three candidate rules of the cut-line search, each at its limits. The
// glyph size is 100: half 50, quarter 25, eighth 12.5.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathAutoCutLn.h"

namespace {

constexpr double kHalf = 50, kQuarter = 25, kEighth = 12.5;

tPt unit(double deg) { return {std::cos(fToRad(deg)), std::sin(fToRad(deg))}; }

struct V {
  tPt pt;
  bool convex = false, smooth = false;
};

tVioDt vd(const V& v) {
  tVioDt d;
  d.pt = v.pt;
  d.isConvex = v.convex;
  d.isSmooth = v.smooth;
  return d;
}

// The kind added, -1 for none.
int kindOf(const std::vector<tVioCaCdd>& list) {
  if (list.empty()) return -1;
  EXPECT_EQ(list.size(), 1u);
  return list[0].kind;
}

}  // namespace

// Pass 0: the outline continues from A to B in one direction (kind 0), or A's
// way on and B's way back meet at a point between them (kind 1, the ray).
TEST(PathAutoCutLnRules, DirectionMatchAndRay) {
  struct Case {
    const char* name;
    V a, b;
    double dADeg, dBDeg;  // directions; NAN: zero
    bool aOnFill, bOnFill;
    int kind;
  };
  const V o{{0, 0}};
  const std::vector<Case> cases{
      {"in line, at half the size", o, {{50, 0}}, 0, 0, true, true, 0},
      {"in line, past half the size", o, {{50.001, 0}}, 0, 0, true, true, -1},
      {"directions 19.9 degrees apart", o, {{40, 0}}, 0, 19.9, true, true, 0},
      {"directions 20.1 degrees apart", o, {{40, 0}}, 0, 20.1, true, true, -1},
      {"B 19.9 degrees off A's way", o, {{40 * std::cos(fToRad(19.9)), 40 * std::sin(fToRad(19.9))}}, 0, 0, true, true, 0},
      {"B 20.1 degrees off A's way", o, {{40 * std::cos(fToRad(20.1)), 40 * std::sin(fToRad(20.1))}}, 0, 0, true, true, -1},
      {"A without a direction", o, {{40, 0}}, NAN, 0, true, true, -1},
      {"A convex", {{0, 0}, true}, {{40, 0}}, 0, 0, true, true, -1},
      {"A smooth on the fill", {{0, 0}, false, true}, {{40, 0}}, 0, 0, true, true, -1},
      {"B smooth on the fill", o, {{40, 0}, false, true}, 0, 0, true, true, -1},
      {"B smooth on a hole", o, {{40, 0}, false, true}, 0, 0, true, false, 0},
      {"B convex on a hole", o, {{40, 0}, true}, 0, 0, true, false, -1},
      {"A smooth on a hole, B on the fill", {{0, 0}, false, true}, {{40, 0}}, 0, 0, false, true, 0},
      // Rays: A leaves 40 degrees up, B is reached 40 degrees down; they meet
      // above the middle of AB.
      {"ray", o, {{20, 0}}, -40, 40, true, true, 1},
      {"ray at a quarter of the size", o, {{25, 0}}, -40, 40, true, true, 1},
      {"ray past a quarter of the size", o, {{25.001, 0}}, -40, 40, true, true, -1},
      {"ray, A leaving 44.9 degrees off", o, {{20, 0}}, -44.9, 40, true, true, 1},
      {"ray, A leaving 45.1 degrees off", o, {{20, 0}}, -45.1, 40, true, true, -1},
      {"ray, B reached 45.1 degrees off", o, {{20, 0}}, -40, 45.1, true, true, -1},
      {"ray, both from one side: no meeting between", o, {{20, 0}}, -40, -40, true, true, -1},
      {"ray, unequal angles", o, {{20, 0}}, -30, 20, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tPt dA = std::isnan(c.dADeg) ? tPt{} : unit(c.dADeg);
    const tPt dB = std::isnan(c.dBDeg) ? tPt{} : unit(c.dBDeg);
    std::vector<tVioCaCdd> list;
    const tVioDt a = vd(c.a), b = vd(c.b);
    fAddCddDirVecAndRay(a, b, 7, dA, dB, fGetLen(b.pt - a.pt), c.aOnFill, c.bOnFill, kHalf, kQuarter, list);
    EXPECT_EQ(kindOf(list), c.kind);
    if (!list.empty()) {
      EXPECT_EQ(list[0].b, 7);
      EXPECT_DOUBLE_EQ(list[0].dist, fGetLen(b.pt - a.pt));
    }
  }
}

// Pass 1: tangents facing each other; near pairs (an eighth of the size) within
// 45 degrees, farther ones within 22.5 and with the line square to both.
TEST(PathAutoCutLnRules, OppositeTangents) {
  struct Case {
    const char* name;
    double dist;
    double tADeg, tBDeg;  // tangent directions (90 = down)
    bool aConvex;
    int kind;
  };
  const std::vector<Case> cases{
      {"facing, near", 10, 90, 270, false, 2},
      {"near, 44.9 degrees from facing", kEighth, 90, 90 + 180 - 44.9, false, 2},
      {"near, 45.1 degrees from facing", kEighth, 90, 90 + 180 - 45.1, false, -1},
      {"far, 22.4 degrees from facing", 30, 90, 90 + 180 - 22.4, false, 2},
      {"far, 22.6 degrees from facing", 30, 90, 90 + 180 - 22.6, false, -1},
      {"far, facing but slanted 25 degrees to the line", 30, 65, 245, false, -1},
      {"near, facing and slanted 25 degrees to the line", 10, 65, 245, false, 2},
      {"at half the size", kHalf, 90, 270, false, 2},
      {"past half the size", 50.001, 90, 270, false, -1},
      {"A convex", 10, 90, 270, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tVioDt a = vd({{0, 0}, c.aConvex}), b = vd({{c.dist, 0}});
    a.tanVec = unit(c.tADeg) * 5.0;
    b.tanVec = unit(c.tBDeg) * 3.0;
    std::vector<tVioCaCdd> list;
    fAddCddOppositeTan(a, b, 1, c.dist, true, true, kHalf, kEighth, list);
    EXPECT_EQ(kindOf(list), c.kind);
  }
}

// Pass 2: an exact straight continuation between two inward corners of the fill.
TEST(PathAutoCutLnRules, StraightContinuation) {
  struct Case {
    const char* name;
    V a, b;
    double dBDeg, bAtDeg;  // B's direction, and the direction from A to B
    bool bOnFill;
    int kind;
  };
  const V o{{0, 0}};
  const std::vector<Case> cases{
      {"straight on", o, {}, 0, 0, true, 3},
      {"directions 1.1 degrees apart", o, {}, 1.1, 0, true, 3},
      {"directions 1.2 degrees apart", o, {}, 1.2, 0, true, -1},
      {"B 1.1 degrees off A's way", o, {}, 0, 1.1, true, 3},
      {"B 1.2 degrees off A's way", o, {}, 0, 1.2, true, -1},
      {"B on a hole", o, {}, 0, 0, false, -1},
      {"A smooth", {{0, 0}, false, true}, {}, 0, 0, true, -1},
      {"A convex", {{0, 0}, true}, {}, 0, 0, true, -1},
      {"B convex", o, {{0, 0}, true}, 0, 0, true, -1},
      {"B smooth", o, {{0, 0}, false, true}, 0, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V bv = c.b;
    bv.pt = unit(c.bAtDeg) * 40.0;
    const tVioDt a = vd(c.a), b = vd(bv);
    std::vector<tVioCaCdd> l0, l1;
    fAddCddStraight(a, b, 2, unit(0), unit(c.dBDeg), 40.0, true, c.bOnFill, kHalf, l0, l1);
    EXPECT_EQ(kindOf(l0), c.kind);
    EXPECT_EQ(kindOf(l1), c.kind);
  }
  std::vector<tVioCaCdd> l0, l1;
  fAddCddStraight(vd({{0, 0}}), vd({{50.001, 0}}), 2, unit(0), unit(0), 50.001, true, true, kHalf, l0, l1);
  EXPECT_TRUE(l0.empty());
}
