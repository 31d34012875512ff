// Stroke ends: sections and caps, the two-ear and few-ear rules, reading
// order, junctions, pins, and the end records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LnFixtures.h"
#include "ln/fLnEnd.h"

using lnfix::fCond;
using lnfix::fPolygon;

namespace {

const tRect kBarRect{0, 0, 100, 20};

std::vector<tVioEx> fBar() { return fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}}); }

lnfix::tRun fEnds(const std::vector<tVioEx>& outline, const tRect& rect, const tAnCond& cond,
                  const tPinDt& pins = tPinDt{}) {
  lnfix::tRun r;
  r.outline = outline;
  lnfix::fFindEnds(r, rect, cond, pins);
  return r;
}

struct tEnds {
  int first, first2, last, last2;
};

void fExpectEnds(const tFLsDt& e, const tEnds& x) {
  EXPECT_TRUE(e.found);
  EXPECT_EQ(e.first, x.first);
  EXPECT_EQ(e.first2, x.first2);
  EXPECT_EQ(e.last, x.last);
  EXPECT_EQ(e.last2, x.last2);
}

// The T of a top bar (short left arm, long right arm) and a stem.
std::vector<tVioEx> fTee() {
  return fPolygon({{10, 0},
                   {10, 20},
                   {25, 20},
                   {40, 20},
                   {40, 60},
                   {40, 100},
                   {60, 100},
                   {60, 60},
                   {60, 20},
                   {80, 20},
                   {100, 20},
                   {110, 20},
                   {110, 0},
                   {80, 0},
                   {50, 0},
                   {25, 0}});
}

}  // namespace

TEST(LnEnd, BarHasTwoEarsOnItsOneRung) {
  lnfix::tRun r = fEnds(fBar(), kBarRect, fCond(false));
  ASSERT_EQ(r.ends.sects.size(), 2u);
  EXPECT_EQ(r.ends.sects[0].kind, 0);
  EXPECT_EQ(r.ends.sects[0].pts, std::vector<int32_t>{3});
  EXPECT_EQ(r.ends.sects[1].kind, 0);
  EXPECT_EQ(r.ends.sects[1].pts, std::vector<int32_t>{7});
}

// Each ear's farthest cap vertices tie; the first in ring order wins: (100,
// 20) for the ear at 3, (0, 0) for the ear at 7. Reading order then decides.
TEST(LnEnd, BarEndsByReadingOrder) {
  struct Case {
    tAnCond cond;
    tEnds ends;
  };
  const Case cases[] = {
      {fCond(false, false, true, true, true), {0, -1, 4, -1}},    // left to right
      {fCond(false, false, true, false, true), {4, -1, 0, -1}},   // right to left
      {fCond(false), {0, -1, 4, -1}},                             // automatic: wider than tall
      {fCond(false, false, false, true, true), {0, -1, 4, -1}},   // top to bottom
      {fCond(false, false, false, true, false), {4, -1, 0, -1}},  // bottom to top
      {fCond(true, false, true, true, true), {0, 2, 4, 6}},       // two-vertex ends: the short edges
      {fCond(true, false, true, false, true), {4, 6, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "two " << int(c.cond.twoPointEnds) << " h " << int(c.cond.direction.horizontal)
                                    << " ltr " << int(c.cond.direction.leftToRight) << " ttb "
                                    << int(c.cond.direction.topToBottom));
    fExpectEnds(fEnds(fBar(), kBarRect, c.cond).ends, c.ends);
  }
}

TEST(LnEnd, BarEndRecords) {
  lnfix::tRun one = fEnds(fBar(), kBarRect, fCond(false));
  fGetSelDts(one.ends, one.ring, one.sels);
  ASSERT_EQ(one.sels.size(), 2u);
  EXPECT_EQ(one.sels[0].vio, 0);
  EXPECT_FALSE(one.sels[0].isPair);
  EXPECT_EQ(one.sels[0].flat, 0.0);
  EXPECT_EQ(one.sels[1].vio, 4);
  EXPECT_TRUE(one.ring[0].isEnd);
  EXPECT_TRUE(one.ring[4].isEnd);

  lnfix::tRun two = fEnds(fBar(), kBarRect, fCond(true));
  fGetSelDts(two.ends, two.ring, two.sels);
  for (int k = 0; k < 2; ++k) {
    const tSelDt& s = two.sels[k];
    EXPECT_EQ(s.vio, k == 0 ? 1 : 5);
    EXPECT_TRUE(s.isPair);
    EXPECT_EQ(s.flat, 1.0);
    EXPECT_TRUE(two.ring[s.vio].isEnd);
  }
  EXPECT_EQ(two.ring[1].pt.x, 0.0);
  EXPECT_EQ(two.ring[1].pt.y, 10.0);
  EXPECT_EQ(two.ring[5].pt.x, 100.0);
  EXPECT_EQ(two.ring[5].pt.y, 10.0);
}

// The bar with its vertices starting one later: the left short edge runs
// from the last vertex to the first, and its pair is stored as (6, 0).
TEST(LnEnd, WrapAroundPair) {
  lnfix::tRun r = fEnds(fPolygon({{0, 20}, {100, 20}, {100, 0}, {0, 0}}), kBarRect, fCond(true));
  fExpectEnds(r.ends, {6, 0, 2, 4});
  fGetSelDts(r.ends, r.ring, r.sels);
  EXPECT_EQ(r.sels[0].vio, 7);
  EXPECT_EQ(r.sels[0].flat, 1.0);
  EXPECT_EQ(r.ring[7].pt.y, 10.0);
}

// A circle has no rung, so no cap: the ends are its extreme vertices along
// the reading axis.
TEST(LnEnd, NoEarsGivesExtremeVertices) {
  const std::vector<tVioEx> circle = lnfix::fCircle();
  const tRect rect{0, 0, 100, 100};
  struct Case {
    tAnCond cond;
    tEnds ends;
  };
  const Case cases[] = {
      {fCond(false), {0, -1, 4, -1}},                             // square: vertical, top first
      {fCond(false, false, false, true, false), {4, -1, 0, -1}},  // bottom first
      {fCond(false, false, true, true, true), {2, -1, 6, -1}},    // left first
      {fCond(false, false, true, false, true), {6, -1, 2, -1}},   // right first
      {fCond(true), {0, 2, 4, 6}},  // the neighbours of the extremes, each pair in ring order
  };
  for (const Case& c : cases) {
    lnfix::tRun r = fEnds(circle, rect, c.cond);
    EXPECT_TRUE(r.ends.sects.empty());
    fExpectEnds(r.ends, c.ends);
  }
  // Two vertices are the least: a single vertex gives no ends.
  EXPECT_FALSE(fEnds(fPolygon({{5, 5}}), rect, fCond(false)).ends.found);
}

// Three branches meet: the shortest (the left arm) loses its rungs and its
// cap; the stem's foot and the right arm's tip are the ends.
TEST(LnEnd, JunctionKeepsTheTwoLongestBranches) {
  const tRect rect{10, 0, 110, 100};
  lnfix::tRun r = fEnds(fTee(), rect, fCond(false, false, true, true, true));
  int ears = 0, junctions = 0;
  for (const tSect& s : r.ends.sects) {
    ears += s.kind == 0;
    junctions += s.kind == 2;
  }
  EXPECT_EQ(ears, 3);
  EXPECT_EQ(junctions, 1);
  ASSERT_TRUE(r.ends.found);
  const tPt first = r.ring[r.ends.first].pt, last = r.ring[r.ends.last].pt;
  EXPECT_EQ(first.y, 100.0);  // the stem's foot (wider than tall: left to right)
  EXPECT_EQ(last.x, 110.0);   // the right arm's tip
  // The left arm, from the top edge at x 25 round to the bottom edge at x 25.
  for (int i : {30, 31, 0, 1, 2, 3, 4}) EXPECT_LT(r.ring[i].buddy, 0) << i;
}

TEST(LnEnd, FarthestVertex) {
  lnfix::tRun r = fEnds(fBar(), kBarRect, fCond(false));
  EXPECT_EQ(fGetFarthestVioP(r.ring, 0), 4);
  EXPECT_EQ(fGetFarthestVioP(r.ring, 3), 0);  // (0, 0) and (100, 0) tie at (50, 20): the first
  EXPECT_THROW(fGetFarthestVioP(r.ring, 8), std::out_of_range);
}

TEST(LnEnd, ManualEndsFromPins) {
  tPinDt pins;
  pins.valid = 1;
  pins.start = {6, 0};
  pins.end = {2};
  lnfix::tRun r = fEnds(fBar(), kBarRect, fCond(false), pins);
  fExpectEnds(r.ends, {6, 0, 2, -1});
  fGetSelDts(r.ends, r.ring, r.sels);
  EXPECT_EQ(r.sels[0].vio, 7);
  EXPECT_TRUE(r.sels[0].isPair);
  EXPECT_EQ(r.sels[1].vio, 2);

  for (const auto& [start, end] : {std::pair<std::vector<int32_t>, std::vector<int32_t>>{{}, {2}},
                                   {{0}, {}},
                                   {{8}, {2}},
                                   {{0}, {-1}},
                                   {{0, 9}, {2}}}) {
    tPinDt bad;
    bad.valid = 1;
    bad.start = start;
    bad.end = end;
    EXPECT_THROW(fEnds(fBar(), kBarRect, fCond(false), bad), std::out_of_range);
  }
}

// A pair's edge is flat when its handles are both zero, or both lie along
// the edge; then its mid point moves exactly half-way.
TEST(LnEnd, FlatTwoVertexEnd) {
  struct Case {
    tPt aOut, bIn;
    double flat;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, 1.0},
      {{0, 6}, {0, -3}, 1.0},   // handles along the edge, unevenly long
      {{5, 6}, {0, -6}, 0.0},   // bulging
      {{0, 0}, {0.0002, -5}, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<tVioEx> ring = fPolygon({{0, 0}, {0, 5}, {0, 20}, {0, 10}});
    for (int i = 0; i < 4; ++i) {
      ring[i].ringIdx = i;
      ring[i].prev = (i + 3) % 4;
      ring[i].next = (i + 1) % 4;
    }
    ring[0].tanOut = c.aOut;
    ring[2].tanIn = c.bIn;
    tSelDt rec;
    fGetSelDt(0, 2, ring, rec);
    EXPECT_EQ(rec.vio, 1);
    EXPECT_EQ(rec.flat, c.flat) << c.aOut.x << "," << c.aOut.y;
    EXPECT_EQ(ring[1].pt.y, c.flat == 1.0 && !fGetIsZeroPt(c.aOut) ? 10.0 : 5.0);
  }
}

TEST(LnEnd, RungsAtTheEnds) {
  lnfix::tRun r = fEnds(fBar(), kBarRect, fCond(true));
  fGetSelDts(r.ends, r.ring, r.sels);
  r.ring[1].buddy = 5;  // a rung on the end entries themselves goes
  r.ring[5].buddy = 1;
  fDelHzLnFL(r.ring, r.sels);
  EXPECT_EQ(lnfix::fRungs(r.ring), (std::vector<std::pair<int, int>>{{0, 2}, {3, 7}, {4, 6}}));
}
