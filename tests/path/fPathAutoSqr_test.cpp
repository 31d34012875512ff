// The square finders of the automatic cut on cut lines and chains built by
// hand: which cut lines each takes, the points it names, the chains it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "path/AutoChainNet.h"
#include "path/fPathAutoChainRun.h"
#include "path/fPathAutoSqr.h"

using namespace svtest_autocut;

namespace {

// Chains given as point runs, appended in order (chain k holds the segments of run k).
Net netOf(const std::vector<std::vector<tPt>>& runs) {
  // The first run seeds the net, so an empty list of runs throws from at(); every run is built
  // open (false), and each later one is appended after the chains before it.
  Net n = polyChain(runs.at(0), false);
  for (std::size_t k = 1; k < runs.size(); ++k) addChain(n, polyChain(runs[k], false));
  return n;
}

::testing::AssertionResult samePts(const std::vector<tPt>& got, const std::vector<tPt>& want) {
  // Counts are compared before any point, so a length mismatch is reported by its two sizes rather
  // than by a first differing point.
  if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " points, want " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Points match within fGetIsAlmostEqualPt's tolerance; the first mismatch ends the check and
    // reports its index with both coordinates.
    if (!fGetIsAlmostEqualPt(got[i], want[i])) {
      return ::testing::AssertionFailure() << "point " << i << " is (" << got[i].x << ", " << got[i].y << "), want ("
                                           << want[i].x << ", " << want[i].y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Indices come out ascending. In the reap cases below, a finder that succeeds leaves no chain
// active and one that fails leaves every chain active.
std::vector<int> activeChains(const Net& n) {
  std::vector<int> out;
  for (std::size_t i = 0; i < n.chains.size(); ++i) {
    if (n.chains[i].active) out.push_back(static_cast<int>(i));
  }
  return out;
}

using tFinder = void (*)(std::vector<tChainSeg>&, std::vector<tChain>&, int, tSqrs&, bool&);

}  // namespace

// Each reap finder on chain 0 of a hand-made net whose crossings are listed
// by hand; the square is [0,10] x [0,10] unless the case says otherwise.
TEST(PathAutoSqr, ReapFinders) {
  // Crossing pairs are segment indices that run on through later chains. In the first reap31 case,
  // chain 0's three cut lines are 0, 1 and 2 and chain 1's one line is 3, so {0, 3} crosses the
  // first cut line with the partner.
  struct Case {
    const char* name;
    tFinder finder;
    std::vector<std::vector<tPt>> chains;
    std::vector<std::pair<int, int>> crossings;  // listed both ways
    bool found;
    std::vector<tPt> sqrPts;
    std::vector<tPt> reapPts;
    std::vector<int> activeAfter;  // chains still active afterwards
  };
  const std::vector<Case> cases{
      {"reap4: first and last cut lines cross at the missing corner", fGetSqrsReap4,
       {{{-5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, -5}}},
       {{0, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}},
       {}},
      {"reap4: first and last parallel: nothing, the chain stays", fGetSqrsReap4,
       {{{-5, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 10}}},
       {{0, 3}},
       false,
       {},
       {},
       {0}},
      {"reap4: s0 crossing s2 as well: not a square", fGetSqrsReap4,
       {{{-5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, -5}}},
       {{0, 3}, {0, 2}},
       false,
       {},
       {},
       {0}},
      {"reap4: a ring is never taken", fGetSqrsReap4,
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
       {{0, 3}},
       false,
       {},
       {},
       {0}},
      {"reap31: the partner closes the square; X2 farther from Q0, so A is Q0", fGetSqrsReap31,
       {{{-5, 0}, {10, 0}, {10, 10}, {-5, 10}}, {{0, -5}, {0, 15}}},
       {{0, 3}, {2, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {-5, 10}, {0, 15}, {0, 10}},
       {}},
      {"reap31: Q0 as far from both crossings: A is Q1", fGetSqrsReap31,
       {{{-5, 0}, {10, 0}, {10, 10}, {-5, 10}}, {{0, 5}, {0, 20}}},
       {{0, 3}, {2, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, 20}, {0, 0}, {-5, 10}, {0, 5}, {0, 10}},
       {}},
      {"reap31: two partners of equal length: the earlier in the segment list", fGetSqrsReap31,
       {{{-5, 0}, {10, 0}, {10, 10}, {-5, 10}}, {{0, -5}, {0, 15}}, {{5, -5}, {5, 15}}},
       {{0, 3}, {2, 3}, {0, 4}, {2, 4}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {-5, 10}, {0, 15}, {0, 10}},
       {}},
      {"reap31: a partner crossing the middle cut line too is none", fGetSqrsReap31,
       {{{-5, 0}, {10, 0}, {10, 10}, {-5, 10}}, {{0, -5}, {0, 15}}},
       {{0, 3}, {2, 3}, {1, 3}},
       false,
       {},
       {},
       {0, 1}},
      {"reap22: two cut lines of one other chain close the square", fGetSqrsReap22,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{0, -5}, {0, 10}, {15, 10}}},
       {{0, 2}, {1, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {10, 15}, {15, 10}, {10, 10}},
       {}},
      {"reap22: the other chain runs b then a: read backwards", fGetSqrsReap22,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{15, 10}, {0, 10}, {0, -5}}},
       {{0, 3}, {1, 2}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {10, 15}, {15, 10}, {10, 10}},
       {}},
      {"reap22: a cut line crossing both of the run is no partner", fGetSqrsReap22,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{0, -5}, {0, 10}, {15, 10}}},
       {{0, 2}, {1, 2}, {1, 3}},
       false,
       {},
       {},
       {0, 1}},
      {"reap211: two crossing single cut lines close the square", fGetSqrsReap211,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{0, -5}, {0, 15}}, {{15, 10}, {-5, 10}}},
       {{0, 2}, {1, 3}, {2, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {10, 15}, {15, 10}, {10, 10}, {0, 15}, {-5, 10}, {0, 10}},
       {}},
      {"reap211: partners that do not cross each other: none", fGetSqrsReap211,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{0, -5}, {0, 15}}, {{15, 10}, {-5, 10}}},
       {{0, 2}, {1, 3}},
       false,
       {},
       {},
       {0, 1, 2}},
      {"reap211: a and b in one chain: one request takes both", fGetSqrsReap211,
       {{{-5, 0}, {10, 0}, {10, 15}}, {{0, -5}, {0, 10}, {15, 10}}},
       {{0, 2}, {1, 3}, {2, 3}},
       true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{-5, 0}, {0, -5}, {0, 0}, {10, 15}, {15, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 10}},
       {}},
  };
  // Every finder is called on chain 0 with the same arguments, so each case differs only in its
  // net, its crossings and its expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net n = netOf(c.chains);
    // A five-point chain whose ends coincide is rebuilt as a closed four-vertex ring (last point
    // dropped, true). This way the ring case hands the finder a real ring, not an open chain that
    // returns to its start.
    if (c.chains.at(0).size() == 5 && fGetIsAlmostEqualPt(c.chains[0].front(), c.chains[0].back())) {
      n = polyChain({c.chains[0].begin(), c.chains[0].end() - 1}, true);
    }
    for (const auto& [a, b] : c.crossings) cross(n, a, b);
    tSqrs out;
    // The flag starts opposite to the expected value, so the check below fails if the finder never
    // writes it.
    bool found = !c.found;
    c.finder(n.segs, n.chains, 0, out, found);
    EXPECT_EQ(found, c.found);
    // A reap finder must leave the other three lists empty, whether it finds a reap or not.
    EXPECT_TRUE(out.sqr4s.empty() && out.seg1s.empty() && out.trvs3s.empty());
    // At most one reap is recorded per call on chain 0; the found flag and the list size must
    // agree.
    ASSERT_EQ(out.reaps.size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_TRUE(samePts(out.reaps[0].sqrPts, c.sqrPts));
      EXPECT_TRUE(samePts(out.reaps[0].reapPts, c.reapPts));
    }
    EXPECT_EQ(activeChains(n), c.activeAfter);
  }
}

TEST(PathAutoSqr, Reap1111RecordsNothing) {
  // The flag starts true, so the expectation proves the call clears it rather than leaving it
  // alone.
  bool found = true;
  fGetSqrsReap1111(found);
  EXPECT_FALSE(found);
}

TEST(PathAutoSqr, RingOfFourAndTraversePairs) {
  {
    SCOPED_TRACE("no chain at all: all four lists empty");
    Net n;
    // An empty net gives four empty lists, not an error.
    const tSqrs out = fGetSqrs(n.segs, n.chains);
    EXPECT_TRUE(out.sqr4s.empty() && out.seg1s.empty() && out.reaps.empty() && out.trvs3s.empty());
  }
  {
    SCOPED_TRACE("a ring of 4: one 4-ring square in ring order, the ring and its crossing line retired");
    Net n = polyChain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    addChain(n, polyChain({{5, -5}, {5, 5}}, false));
    // Segments 0 to 3 are the ring's sides and segment 4 is the added line, so this crosses the
    // line with the ring's first side. The line then comes back neither as a single cut nor in a
    // pair.
    cross(n, 0, 4);
    const tSqrs out = fGetSqrs(n.segs, n.chains);
    ASSERT_EQ(out.sqr4s.size(), 1u);
    EXPECT_TRUE(samePts(out.sqr4s[0], {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(out.reaps.empty() && out.trvs3s.empty());
    EXPECT_TRUE(out.seg1s.empty());
  }
  {
    // Traced lengths are 1, 2, 3, 4, 5. The pairs are segments 0-1 (points 0 to 3) and 3-4 (points
    // 6 to 15); segment 2, of length 3, between them is not reported on its own.
    SCOPED_TRACE("an open chain of 5, lengths 1..5: pairs at 0-1 and 3-4, nothing single");
    Net n = polyChain({{0, 0}, {1, 0}, {3, 0}, {6, 0}, {10, 0}, {15, 0}}, false);
    const tSqrs out = fGetSqrs(n.segs, n.chains);
    ASSERT_EQ(out.trvs3s.size(), 2u);
    EXPECT_TRUE(samePts(out.trvs3s[0], {{0, 0}, {1, 0}, {3, 0}}));
    EXPECT_TRUE(samePts(out.trvs3s[1], {{6, 0}, {10, 0}, {15, 0}}));
    EXPECT_TRUE(out.seg1s.empty());
  }
  {
    SCOPED_TRACE("an open chain of 3: one pair, the shortest run; the third goes with it");
    // Lengths 3, 1, 2: the pair is segments 1 and 2 (points 3 to 6), holding the shortest line.
    // Segment 0 goes with it and is not left as a single cut.
    Net n = polyChain({{0, 0}, {3, 0}, {4, 0}, {6, 0}}, false);
    const tSqrs out = fGetSqrs(n.segs, n.chains);
    ASSERT_EQ(out.trvs3s.size(), 1u);
    EXPECT_TRUE(samePts(out.trvs3s[0], {{3, 0}, {4, 0}, {6, 0}}));
    EXPECT_TRUE(out.seg1s.empty());
  }
  {
    SCOPED_TRACE("a ring of 4 is skipped by the traverse finder");
    Net n = polyChain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    tSqrs out;
    // Starting from true shows that the traverse finder resets the flag when it skips a ring.
    bool found = true;
    fGetSqrsTrvs3(n.segs, n.chains, 0, out, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(out.trvs3s.empty());
  }
}

// Single-cut cases call fGetSqrsSeg1 over the whole net, with no chain index.
TEST(PathAutoSqr, SingleCuts) {
  struct Case {
    const char* name;
    std::vector<std::vector<tPt>> chains;
    std::vector<std::pair<int, int>> crossings;
    std::vector<std::vector<tPt>> seg1s;
  };
  // a (length 1), b (2), c (3), crossing a-b and b-c.
  const std::vector<tPt> a{{0, 0}, {1, 0}}, b{{0.5, -1}, {0.5, 1}}, c{{-1, 0.5}, {2, 0.5}};
  const std::vector<Case> cases{
      {"two crossing single cut lines: the shorter", {{{0, 0}, {4, 0}}, {{1, -1}, {1, 1}}}, {{0, 1}}, {{{1, -1}, {1, 1}}}},
      {"a, b, c in this order: a and c", {a, b, c}, {{0, 1}, {1, 2}}, {a, c}},
      {"b first: only a", {b, a, c}, {{1, 0}, {0, 2}}, {a}},
      {"a chain of lengths 3, 1, 2 without crossings: the middle only",
       {{{0, 0}, {3, 0}, {4, 0}, {6, 0}}},
       {},
       {{{3, 0}, {4, 0}}}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    Net n = netOf(cs.chains);
    // With one-segment chains, a segment index equals a chain index. In "b first", b is segment 0
    // and a is segment 1, so the same geometric crossings are listed under swapped numbers.
    for (const auto& [x, y] : cs.crossings) cross(n, x, y);
    tSqrs out;
    // The flag starts false and must turn true in every case, even the chain with no crossings.
    bool found = false;
    fGetSqrsSeg1(n.segs, n.chains, out, found);
    EXPECT_TRUE(found);
    // Single cuts are compared in the order the finder emits them, each as its two end points.
    ASSERT_EQ(out.seg1s.size(), cs.seg1s.size());
    for (std::size_t i = 0; i < cs.seg1s.size(); ++i) EXPECT_TRUE(samePts(out.seg1s[i], cs.seg1s[i]));
  }
}
