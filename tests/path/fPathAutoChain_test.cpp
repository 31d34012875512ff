// Chains of cut lines: ends, rings, junction points, division, and the linking
// of a group's cut lines into chains.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "path/AutoChainNet.h"
#include "path/fPathAutoChain.h"

namespace {

using namespace svtest_autocut;

bool samePt(tPt a, tPt b) { return fGetIsAlmostEqualPt(a, b); }

}  // namespace

// fGetEdgePs reports an end as segment index times two plus 0 for p0 or 1 for p1. A lone segment
// therefore gives 0 and 1, and the three-segment chain below ends at 2*2+1 = 5.
TEST(PathAutoChain, EndsAndRings) {
  Net one = polyChain({{0, 0}, {10, 0}}, false);
  int first = -1, last = -1;
  fGetEdgePs(one.segs, one.chains[0], first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 1);
  EXPECT_FALSE(fGetIsRing(one.segs, one.chains[0]));

  Net open = polyChain({{0, 0}, {10, 0}, {20, 5}, {30, 0}}, false);
  fGetEdgePs(open.segs, open.chains[0], first, last);
  EXPECT_EQ(first, 0);      // p0 of segment 0
  EXPECT_EQ(last, 2 * 2 + 1);  // p1 of segment 2
  EXPECT_FALSE(fGetIsRing(open.segs, open.chains[0]));

  // Even a closed chain of two segments counts as a ring. Each k builds a closed polygon of k
  // segments through circle(k).
  for (int k : {2, 3, 4, 5}) {
    Net ring = polyChain(circle(k), true);
    EXPECT_TRUE(fGetIsRing(ring.segs, ring.chains[0])) << k;
  }
  // An empty chain leaves the outputs alone.
  first = last = -7;
  fGetEdgePs(open.segs, tChain{}, first, last);
  EXPECT_EQ(first, -7);
  EXPECT_EQ(last, -7);
}

// With the ring flag false, the points from segment i to segment j are both ends of every segment
// in the range, so segments 0..2 give 4 points. With it true, each segment gives only its start
// point.
TEST(PathAutoChain, JunctionPoints) {
  const std::vector<tPt> pts{{0, 0}, {10, 0}, {20, 5}, {30, 0}};
  Net open = polyChain(pts, false);
  const std::vector<tPt> all = fGetPtsFromChain(open.segs, open.chains[0], 0, 2, false);
  ASSERT_EQ(all.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(samePt(all[i], pts[i])) << i;
  const std::vector<tPt> mid = fGetPtsFromChain(open.segs, open.chains[0], 1, 1, false);
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_TRUE(samePt(mid[0], pts[1]));
  EXPECT_TRUE(samePt(mid[1], pts[2]));

  const std::vector<tPt> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  Net ring = polyChain(sq, true);
  // On a ring the range may wrap. Segments 3, 0 and 1 give their start points sq[3], sq[0] and
  // sq[1], so there are three points, not four.
  const std::vector<tPt> wrap = fGetPtsFromChain(ring.segs, ring.chains[0], 3, 1, true);
  ASSERT_EQ(wrap.size(), 3u);
  EXPECT_TRUE(samePt(wrap[0], sq[3]));
  EXPECT_TRUE(samePt(wrap[1], sq[0]));
  EXPECT_TRUE(samePt(wrap[2], sq[1]));
  // Past the junctions of the ring, or past the chain.
  EXPECT_THROW(fGetPtsFromChain(ring.segs, ring.chains[0], 0, 4, true), std::out_of_range);
  EXPECT_THROW(fGetPtsFromChain(open.segs, open.chains[0], 3, 3, false), std::out_of_range);
  EXPECT_TRUE(fGetPtsFromChain(open.segs, tChain{}, 0, 1, false).empty());
}

// fDivChain removes one segment at position 2 of chain 0. What comes before stays in chain 0, and
// what follows moves into the empty chain appended just before.
TEST(PathAutoChain, DivideOpenChainInTheMiddle) {
  Net n = polyChain({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}, false);
  n.chains.push_back(tChain{});
  fDivChain(n.segs, n.chains, 0, 2, 1);
  EXPECT_EQ(n.chains[0].segs, (std::vector<int>{0, 1}));
  EXPECT_EQ(n.chains[1].segs, (std::vector<int>{3, 4}));
  // The ends where the cut was made are free.
  EXPECT_EQ(n.segs[1].p1.buddy, -1);
  EXPECT_EQ(n.segs[3].p0.buddy, -1);
  for (int s : {0, 1}) EXPECT_EQ(n.segs[s].chain, 0);
  for (int s : {3, 4}) EXPECT_EQ(n.segs[s].chain, 1);
  EXPECT_EQ(n.segs[2].chain, 0);  // the removed one is left as it was
}

// Removing the last segment of an open chain leaves nothing to move, so the appended chain stays
// empty.
TEST(PathAutoChain, DivideAtAnEndAndInARing) {
  Net open = polyChain({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false);
  open.chains.push_back(tChain{});
  fDivChain(open.segs, open.chains, 0, 2, 1);
  EXPECT_EQ(open.chains[0].segs, (std::vector<int>{0, 1}));
  EXPECT_TRUE(open.chains[1].segs.empty());
  EXPECT_EQ(open.segs[1].p1.buddy, -1);

  // Cutting a ring at position 2 opens it there. The four remaining segments stay in chain 0,
  // starting with the one after the cut: 3, 4, 0, 1.
  Net ring = polyChain(circle(5), true);
  ring.chains.push_back(tChain{});
  fDivChain(ring.segs, ring.chains, 0, 2, 1);
  EXPECT_EQ(ring.chains[0].segs, (std::vector<int>{3, 4, 0, 1}));
  EXPECT_TRUE(ring.chains[1].segs.empty());
  EXPECT_FALSE(fGetIsRing(ring.segs, ring.chains[0]));

  Net ring0 = polyChain(circle(4), true);
  ring0.chains.push_back(tChain{});
  // Cutting the square ring at position 0 leaves 1, 2, 3. That opened chain has only positions
  // 0..2, so position 3 then throws.
  fDivChain(ring0.segs, ring0.chains, 0, 0, 1);
  EXPECT_EQ(ring0.chains[0].segs, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(fGetIsRing(ring0.segs, ring0.chains[0]));
  EXPECT_THROW(fDivChain(ring0.segs, ring0.chains, 0, 3, 1), std::out_of_range);
}

// Rings that are not squares open at their longest cut line (the first of
// equal ones) and start right after it; squares stay closed.
TEST(PathAutoChain, RingsOtherThanSquaresOpen) {
  struct Case {
    int k;
    std::vector<double> lens;
    std::vector<int> want;
  };
  // Each case gives k, the lengths, and the expected chain. In {3, {1,3,2}} the longest is segment
  // 1 at 3; it goes, and the chain starts after it: 2, 0. In {5, {1,2,3,9,9}} the first 9, segment
  // 3, goes, giving 4, 0, 1, 2. In {2, {5,5}} segment 0 goes, leaving segment 1 alone.
  const std::vector<Case> cases{
      {2, {5, 5}, {1}},
      {2, {3, 5}, {0}},
      {3, {1, 3, 2}, {2, 0}},
      {4, {1, 9, 2, 3}, {0, 1, 2, 3}},
      {5, {1, 2, 3, 9, 9}, {4, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Net n = polyChain(circle(c.k), true, c.lens);
    fOpenChainWithOutSqr(n.segs, n.chains);
    ASSERT_EQ(n.chains.size(), 1u);
    EXPECT_EQ(n.chains[0].segs, c.want);
    EXPECT_EQ(fGetIsRing(n.segs, n.chains[0]), c.k == 4);
    // A lone remaining segment has both ends free.
    if (c.want.size() == 1) {
      EXPECT_EQ(n.segs[c.want[0]].p0.buddy, -1);
      EXPECT_EQ(n.segs[c.want[0]].p1.buddy, -1);
    }
  }
}

// ---- linking

namespace {

// Which chain each segment ended in (-1: none), and the chains' sizes.
std::vector<int> chainOf(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains) {
  // at() throws if a chain lists a segment index past the segment list.
  std::vector<int> out(segs.size(), -1);
  for (std::size_t c = 0; c < chains.size(); ++c) {
    for (int s : chains[c].segs) out.at(static_cast<std::size_t>(s)) = static_cast<int>(c);
  }
  return out;
}

// A vector of length len at deg degrees from the x axis. It lets the cases set the small angles
// between lines meeting at the origin.
tPt dir(double deg, double len) { return {len * std::cos(fToRad(deg)), len * std::sin(fToRad(deg))}; }

}  // namespace

TEST(PathAutoChains, JunctionsDecideWhichCutLinesChain) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<int> chainOf;  // per line, by chain position; -1 dropped
  };
  const tPt o{0, 0};
  const std::vector<Case> cases{
      {"three at one vertex: lowest kinds, then shortest, link",
       {{o, {10, 0}, 1}, {o, {0, 10}, 0}, {o, {-10, -10}, 0}},
       {-1, 0, 0}},
      {"three of one kind: the longest drops", {{o, {10, 0}, 0}, {o, {0, 12}, 0}, {o, {-11, 0}, 0}}, {0, -1, 0}},
      {"5 degrees, the other far end leads on: the free one drops",
       {{o, dir(0, 10), 0}, {o, dir(5, 20), 0}, {dir(5, 20), {20, 40}, 0}},
       {-1, 0, 0}},
      {"5 degrees, both far ends free: the longer drops", {{o, dir(0, 10), 0}, {o, dir(5, 20), 0}}, {0, -1}},
      {"5 degrees, equal lengths: the second end's drops", {{o, dir(0, 10), 0}, {o, dir(5, 10), 0}}, {0, -1}},
      {"20 degrees: one chain through the vertex", {{o, dir(0, 10), 0}, {o, dir(20, 20), 0}}, {0, 0}},
      {"apart: two chains", {{o, {10, 0}, 0}, {{0, 5}, {10, 5}, 0}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tChainSeg> segs = makeSegs(c.lines);
    const std::vector<tChain> chains = fGetChains(segs);
    // Renumber chains by first appearance so the table need not know their order.
    std::vector<int> got = chainOf(segs, chains), seen;
    // Labels become first-appearance order: chains {2, -1, 2, 5} read as {0, -1, 0, 1}.
    for (int& g : got) {
      if (g < 0) continue;
      auto it = std::find(seen.begin(), seen.end(), g);
      if (it == seen.end()) {
        seen.push_back(g);
        g = static_cast<int>(seen.size() - 1);
      } else {
        g = static_cast<int>(it - seen.begin());
      }
    }
    EXPECT_EQ(got, c.chainOf);
    // Dropped lines must be inactive. Kept ones must be active, and their chain field must equal
    // the index of the chain that lists them.
    for (std::size_t s = 0; s < segs.size(); ++s) {
      if (c.chainOf[s] < 0) {
        EXPECT_EQ(segs[s].active, 0) << s;
      } else {
        EXPECT_EQ(segs[s].active, 1) << s;
        EXPECT_EQ(segs[s].chain, chainOf(segs, chains)[s]) << s;
      }
    }
  }
}

TEST(PathAutoChains, ClosedFiguresOfCutLines) {
  // A quadrilateral stays one closed ring of 4.
  std::vector<tChainSeg> quad = makeSegs({{{0, 0}, {10, 0}}, {{10, 0}, {12, 10}}, {{12, 10}, {0, 9}}, {{0, 9}, {0, 0}}});
  // For the ring the point range 0..3 yields one start point per segment, four in all.
  std::vector<tChain> qc = fGetChains(quad);
  ASSERT_EQ(qc.size(), 1u);
  EXPECT_EQ(qc[0].segs.size(), 4u);
  EXPECT_TRUE(fGetIsRing(quad, qc[0]));
  EXPECT_EQ(fGetPtsFromChain(quad, qc[0], 0, 3, true).size(), 4u);

  // A triangle loses its longest line and is an open chain of 2.
  std::vector<tChainSeg> tri = makeSegs({{{0, 0}, {10, 0}}, {{10, 0}, {0, 20}}, {{0, 20}, {0, 0}}});
  std::vector<tChain> tc = fGetChains(tri);
  ASSERT_EQ(tc.size(), 1u);
  EXPECT_EQ(tc[0].segs.size(), 2u);
  EXPECT_FALSE(fGetIsRing(tri, tc[0]));
  for (int s : tc[0].segs) EXPECT_NE(s, 1);
  // Its outer ends lie at the two vertices of the removed line.
  int first = -1, last = -1;
  fGetEdgePs(tri, tc[0], first, last);
  // fGetChainSegPt turns an end index from fGetEdgePs into that end's record, with its point and
  // buddy.
  const tPt a = fGetChainSegPt(tri, first).pt, b = fGetChainSegPt(tri, last).pt;
  EXPECT_TRUE((samePt(a, {10, 0}) && samePt(b, {0, 20})) || (samePt(a, {0, 20}) && samePt(b, {10, 0})));
  EXPECT_EQ(fGetChainSegPt(tri, first).buddy, -1);
  EXPECT_EQ(fGetChainSegPt(tri, last).buddy, -1);
}

TEST(PathAutoChains, CrossingListsHoldProperCrossingsOnly) {
  // An X, and a T whose stem only touches the bar.
  std::vector<tChainSeg> segs =
      makeSegs({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{20, 0}, {40, 0}}, {{30, 0}, {30, 10}}});
  const std::vector<tChain> chains = fGetChains(segs);
  // None of the four lines share an end point, so each forms its own chain.
  EXPECT_EQ(chains.size(), 4u);
  EXPECT_EQ(segs[0].crsSegs, (std::vector<int>{1}));
  EXPECT_EQ(segs[1].crsSegs, (std::vector<int>{0}));
  EXPECT_TRUE(segs[2].crsSegs.empty());
  EXPECT_TRUE(segs[3].crsSegs.empty());
  // Each rect is the segment's bounding box. Segment 0's right edge is x = 10, and the stem's b is
  // its larger y, 10.
  EXPECT_DOUBLE_EQ(segs[0].rect.r, 10.0);
  EXPECT_DOUBLE_EQ(segs[3].rect.b, 10.0);
}

TEST(PathAutoChains, NoCutLinesNoChains) {
  std::vector<tChainSeg> none;
  EXPECT_TRUE(fGetChains(none).empty());
}

TEST(PathAutoChain, CrossingEdgePartners) {
  struct Case {
    const char* name;
    tPt a, b, c, d;
    tPt pc, pd;  // the partners of c and d
  };
  // In the last case a=(5,0) is √34 from both c and d. On this tie b is paired with c and a with
  // d.
  const std::vector<Case> cases{
      {"a beside c", {0, 0}, {10, 0}, {0, 5}, {10, 5}, {0, 0}, {10, 0}},
      {"a beside d", {0, 0}, {10, 0}, {10, 5}, {0, 5}, {10, 0}, {0, 0}},
      {"a as far from both: b goes to c", {5, 0}, {5, 9}, {0, 3}, {10, 3}, {5, 9}, {5, 0}},
  };
  for (const Case& k : cases) {
    // Both outputs start at (-1,-1), so an output left unwritten fails its check.
    tPt pc{-1, -1}, pd{-1, -1};
    const tPt* written = fGetCrsEdge(k.a, k.b, k.c, k.d, pc, pd);
    // The returned pointer is &pc in every case, whichever way the pairing goes.
    EXPECT_EQ(written, &pc) << k.name;
    EXPECT_TRUE(fGetIsEqualPt(pc, k.pc)) << k.name;
    EXPECT_TRUE(fGetIsEqualPt(pd, k.pd)) << k.name;
  }
}
