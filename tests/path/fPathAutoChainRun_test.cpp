// Runs of cut lines, crossing tests and the division of chains after a square.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "path/AutoChainNet.h"
#include "path/fPathAutoChainRun.h"

using namespace svtest_autocut;

namespace {

// A straight open chain of n segments along y = y0 from x0, lengths given.
Net straightChain(const std::vector<double>& lens, double y0 = 0) {
  std::vector<tPt> pts{{0, y0}};
  for (double l : lens) pts.push_back({pts.back().x + l, y0});
  return polyChain(pts, false);
}

std::vector<int> firstIdxs(const std::vector<tSegPsDt>& runs) {
  std::vector<int> out;
  for (const tSegPsDt& r : runs) out.push_back(r.firstIdx);
  return out;
}

}  // namespace

TEST(PathAutoChainRun, RunsShortestFirst) {
  struct Case {
    const char* name;
    std::vector<double> lens;
    int k;
    std::vector<int> firstIdxs;
  };
  const std::vector<Case> cases{
      {"k equal to the count: one run", {3, 1, 2}, 3, {0}},
      {"k above the count: none", {3, 1, 2}, 4, {}},
      {"pairs by their shortest, then the next", {5, 1, 4, 3, 9}, 2, {1, 0, 2, 3}},
      {"equal shortest: the second shortest decides", {4, 1, 2, 9}, 2, {1, 0, 2}},
      {"single lines", {3, 1, 2}, 1, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Net n = straightChain(c.lens);
    const auto runs = fGetSegPsDts(n.segs, n.chains.at(0), c.k);
    EXPECT_EQ(firstIdxs(runs), c.firstIdxs);
    for (const tSegPsDt& r : runs) {
      EXPECT_EQ(r.lastIdx, r.firstIdx + c.k - 1);
      ASSERT_EQ(r.chainSegs.size(), static_cast<std::size_t>(c.k));
      for (std::size_t j = 1; j < r.sortedSegs.size(); ++j) {
        EXPECT_LE(n.segs[r.sortedSegs[j - 1]].len, n.segs[r.sortedSegs[j]].len);
      }
    }
  }
}

TEST(PathAutoChainRun, CrossingTestsSeeOnlyValidCutLines) {
  Net n = straightChain({1, 1});
  addChain(n, straightChain({2}, 5));
  addChain(n, straightChain({3}, 10));
  cross(n, 0, 2);
  cross(n, 0, 3);
  cross(n, 1, 3);
  EXPECT_TRUE(fGetIsCrsSeg(n.segs, n.chains, 0, 2));
  EXPECT_FALSE(fGetIsCrsSeg(n.segs, n.chains, 1, 2));
  EXPECT_EQ(fGetCommonSegPs(n.segs[0].crsSegs, n.segs[1].crsSegs), (std::vector<int>{3}));

  int a = -1, b = -1;
  bool found = false;
  fGet2CrsSeg(n.segs, n.chains, {0, 1}, {3, 2}, a, b, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);  // the shorter of 0's partners in the list

  std::vector<int> la{0, 3, 2}, lb{2, 1};
  fDelCommonSegP(la, lb);
  EXPECT_EQ(la, (std::vector<int>{0, 3}));
  EXPECT_EQ(lb, (std::vector<int>{1}));

  // A retired chain takes its cut lines out of every crossing test.
  n.chains[1].active = 0;
  EXPECT_FALSE(fGetIsCrsSeg(n.segs, n.chains, 0, 2));
  EXPECT_EQ(fGetVldCrsSegPsCopy(n.segs, n.chains, n.segs[0].crsSegs), (std::vector<int>{3}));
  fGet2CrsSeg(n.segs, n.chains, {0}, {2}, a, b, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
}

TEST(PathAutoChainRun, DivisionKeepsWhatIsLeft) {
  struct Case {
    const char* name;
    bool ring;
    std::size_t count;
    std::vector<tDcdChainIdxFL> ranges;  // each as its own request
    std::vector<std::vector<int>> newChains;
  };
  const std::vector<Case> cases{
      {"middle of an open 7: neighbours go too", false, 7, {{2, 3}}, {{0}, {5, 6}}},
      {"a whole ring of 4", true, 4, {{0, 3}}, {}},
      {"two requests for one chain", false, 7, {{0, 0}, {6, 6}}, {{2, 3, 4}}},
      {"the start of an open 5", false, 5, {{0, 1}}, {{3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net n = c.ring ? polyChain(circle(4), true) : straightChain(std::vector<double>(c.count, 1.0));
    std::vector<tDcdChainDt> reqs;
    for (const tDcdChainIdxFL& r : c.ranges) reqs.push_back(tDcdChainDt{0, {r}});
    fDivAndAddCrsChains(n.segs, n.chains, reqs);
    EXPECT_EQ(reqs.size(), 1u);
    EXPECT_EQ(n.chains.at(0).active, 0);
    EXPECT_EQ(n.chains.at(0).segs.size(), c.count);  // the retired chain keeps its list
    ASSERT_EQ(n.chains.size(), 1 + c.newChains.size());
    for (std::size_t k = 0; k < c.newChains.size(); ++k) {
      const tChain& got = n.chains.at(k + 1);
      EXPECT_EQ(got.segs, c.newChains[k]);
      EXPECT_EQ(got.active, 1);
      for (int s : got.segs) EXPECT_EQ(n.segs.at(s).chain, static_cast<int>(k + 1));
      int first = -1, last = -1;
      fGetEdgePs(n.segs, got, first, last);
      EXPECT_EQ(fGetChainSegPt(n.segs, first).buddy, -1);
      EXPECT_EQ(fGetChainSegPt(n.segs, last).buddy, -1);
    }
    EXPECT_LE(n.chains.size(), n.segs.size());
  }
}

// A cut line that crosses a used one leaves its chain, which splits there.
TEST(PathAutoChainRun, CrossingCutLinesLeaveTheirChains) {
  struct Case {
    const char* name;
    std::vector<double> other;  // the crossing chain's lengths
    int crossingPos;            // position of the crossing cut line in it
    std::vector<int> otherKeeps;
    std::vector<int> added;     // new chain after the split (positions), empty: none
    bool otherRetired;
  };
  const std::vector<Case> cases{
      {"a single cut line's chain retires", {1}, 0, {0}, {}, true},
      {"the middle of an open 5 splits", {1, 1, 1, 1, 1}, 2, {0, 1}, {3, 4}, false},
      {"the end of an open 3 is erased", {1, 1, 1}, 2, {0, 1}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net n = straightChain({1});
    addChain(n, straightChain(c.other, 5));
    const int crossing = 1 + c.crossingPos;
    cross(n, 0, crossing);
    std::vector<tDcdChainDt> reqs{{0, {{0, 0}}}};
    fDivAndAddCrsChains(n.segs, n.chains, reqs);
    const tChain& other = n.chains.at(1);
    EXPECT_EQ(other.active, c.otherRetired ? 0 : 1);
    std::vector<int> keeps;
    for (int s : other.segs) keeps.push_back(s - 1);
    EXPECT_EQ(keeps, c.otherKeeps);
    if (c.added.empty()) {
      EXPECT_EQ(n.chains.size(), 2u);
    } else {
      ASSERT_EQ(n.chains.size(), 3u);
      std::vector<int> got;
      for (int s : n.chains[2].segs) got.push_back(s - 1);
      EXPECT_EQ(got, c.added);
    }
    // The used cut line keeps only its valid crossings; the one cut out still names its old chain.
    EXPECT_EQ(n.segs.at(crossing).chain, 1);
  }
}

// A cut line cut out of its chain still counts as valid while that chain is
// active; met again in a later division, it is not found there and that chain retires.
TEST(PathAutoChainRun, CutOutLineMetAgainRetiresItsOldChain) {
  Net n = straightChain({1});
  addChain(n, straightChain({1}, 10));
  addChain(n, straightChain({1, 1, 1}, 5));  // segments 2, 3, 4
  cross(n, 0, 4);
  cross(n, 1, 4);
  std::vector<tDcdChainDt> first{{0, {{0, 0}}}};
  fDivAndAddCrsChains(n.segs, n.chains, first);
  EXPECT_EQ(n.chains.at(2).segs, (std::vector<int>{2, 3}));
  EXPECT_TRUE(fGetIsVldSeg(n.segs, n.chains, 4));
  std::vector<tDcdChainDt> second{{1, {{0, 0}}}};
  fDivAndAddCrsChains(n.segs, n.chains, second);
  EXPECT_EQ(n.chains.at(2).active, 0);
}

TEST(PathAutoChainRun, FirstPairInOneChain) {
  // Chain 0: segments 0, 1; chain 1: segment 2; chain 2: segments 3, 4.
  Net n = straightChain({1, 1});
  addChain(n, straightChain({2}, 5));
  addChain(n, straightChain({3, 3}, 10));
  struct Case {
    const char* name;
    std::vector<int> listA, listB;
    bool found;
    int a, b;
  };
  const std::vector<Case> cases{
      {"A's order first", {2, 3, 0}, {4, 1, 2}, true, 2, 2},
      {"then B's order", {3, 0}, {1, 4}, true, 3, 4},
      {"an earlier a without partner is passed", {2, 0}, {4, 1}, true, 0, 1},
      {"no two in one chain", {0, 1}, {2, 3}, false, -1, -1},
      {"an empty list", {}, {0}, false, -1, -1},
  };
  for (const Case& c : cases) {
    int a = 7, b = 7;
    bool found = !c.found;
    fGetSamePrtSeg(n.segs, c.listA, c.listB, a, b, found);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(a, c.a) << c.name;
    EXPECT_EQ(b, c.b) << c.name;
  }
  int a = 0, b = 0;
  bool found = false;
  EXPECT_THROW(fGetSamePrtSeg(n.segs, {9}, {0}, a, b, found), std::out_of_range);
}
