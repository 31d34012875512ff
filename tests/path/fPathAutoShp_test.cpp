// The new-outline builder of the automatic cut on small hand-made outlines:
// finding the vertices a cut names, each kind of cut on the working list, and
// the slices that open rings and figure-eights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "path/fPathAutoShp.h"

namespace {

std::vector<tVio> ring(const std::vector<tPt>& pts) {
  std::vector<tVio> out;
  for (const tPt& p : pts) {
    tVio v;
    v.pt = p;
    v.idx = static_cast<int32_t>(out.size());
    out.push_back(v);
  }
  return out;
}

double area(const std::vector<tVio>& o) {
  double s = 0.0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const tPt a = o[i].pt, b = o[(i + 1) % o.size()].pt;
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2.0;
}

double areaSum(const tVioss& work) {
  double s = 0.0;
  for (const std::vector<tVio>& o : work) s += area(o);
  return s;
}

bool sameOutline(const std::vector<tVio>& a, const std::vector<tVio>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!fGetIsAlmostEqualPt(a[i].pt, b[i].pt)) return false;
  }
  return true;
}

// A 20 x 10 box with vertices half-way along its long sides.
const std::vector<tVio> kBox = ring({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}});
// Something else in the list, never named by a cut.
const std::vector<tVio> kOther = ring({{100, 0}, {110, 0}, {110, 10}});
// A 30 x 30 fill with a 10 x 10 hole running the other way.
const std::vector<tVio> kFill = ring({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
const std::vector<tVio> kHole = ring({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {15, 10}});

}  // namespace

TEST(PathAutoShp, VertexLookup) {
  const tVioss work{kBox, kOther};
  {
    SCOPED_TRACE("one entry per outline, ordered by outline, vertices ascending; a point without a vertex skipped");
    const std::vector<tIdxIdxDt> l = fGetIdxIdxDt(work, {{110, 10}, {20, 0}, {55, 55}, {0, 10}, {100, 0}});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].pathIdx, 0);
    EXPECT_EQ(l[0].vioIdxs, (std::vector<int>{2, 5}));
    EXPECT_EQ(l[1].pathIdx, 1);
    EXPECT_EQ(l[1].vioIdxs, (std::vector<int>{0, 2}));
  }
  {
    SCOPED_TRACE("nothing found: empty");
    EXPECT_TRUE(fGetIdxIdxDt(work, {{55, 55}}).empty());
  }
}

// Two pieces meeting at a reap's corner: the one whose turn there does not go
// the main orientation's way is taken.
TEST(PathAutoShp, ReapCornerLookup) {
  const std::vector<tVio> turnsPlus = ring({{0, 0}, {10, 0}, {0, 10}});      // turn +100 at (0,0)
  const std::vector<tVio> turnsMinus = ring({{0, 0}, {0, -10}, {-10, 0}});  // turn -100 at (0,0)
  struct Case {
    const char* name;
    tVioss work;
    std::vector<tPt> corners;
    bool ccwMain;
    std::vector<int> pathIdxs;  // of the entries, in order
  };
  const std::vector<Case> cases{
      {"ccw main: the piece turning positive", {turnsMinus, turnsPlus}, {{0, 0}}, true, {1}},
      {"cw main: the piece turning negative", {turnsPlus, turnsMinus}, {{0, 0}}, false, {1}},
      {"every piece follows: the first found", {turnsMinus, turnsMinus}, {{0, 0}}, true, {0}},
      {"the first corner missing: nothing", {turnsPlus}, {{50, 50}, {0, 0}}, true, {}},
      {"a later corner missing: what was found so far", {turnsPlus}, {{10, 0}, {50, 50}, {0, 0}}, true, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> got;
    for (const tIdxIdxDt& e : fGetIdxIdxDtReapSqr(c.work, c.corners, c.ccwMain)) got.push_back(e.pathIdx);
    EXPECT_EQ(got, c.pathIdxs);
  }
}

// One cut on the working list: what it takes goes, its pieces (or what it
// took, unchanged) come at the end; the rest keeps its place in front.
TEST(PathAutoShp, EachKindOfCut) {
  struct Case {
    const char* name;
    tVioss work;
    tSelID kind;
    std::vector<tPt> pts;
    std::vector<std::size_t> sizes;         // vertex counts of the list afterwards
    std::vector<std::vector<tPt>> seg1s;    // single cuts a traverse left
  };
  const std::vector<Case> cases{
      {"a single cut with both points on one outline divides it; the pieces go last", {kBox, kOther}, SV_SEL_ONE,
       {{10, 0}, {10, 10}}, {3, 4, 4}, {}},
      {"a single cut from the fill to its hole joins them", {kFill, kHole}, SV_SEL_ONE, {{0, 0}, {10, 10}}, {11}, {}},
      {"a single cut whose points are no vertices: nothing", {kBox, kOther}, SV_SEL_ONE, {{5, 5}, {15, 5}}, {6, 3}, {}},
      {"a 4-ring square with no corner among the vertices: nothing", {kBox, kOther}, SV_SEL_X,
       {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {6, 3}, {}},
      {"a traverse pair all on one outline: its shorter cut line becomes a single cut", {kBox, kOther},
       SV_SEL_TRAVERSE, {{0, 0}, {10, 0}, {20, 10}}, {6, 3}, {{{0, 0}, {10, 0}}}},
      {"a traverse pair of equal cut lines falling back: the second", {kBox, kOther}, SV_SEL_TRAVERSE,
       {{0, 0}, {10, 0}, {20, 0}}, {6, 3}, {{{10, 0}, {20, 0}}}},
      {"any other kind: nothing", {kBox, kOther}, static_cast<tSelID>(2), {{10, 0}, {10, 10}}, {6, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tVioss work = c.work;
    std::vector<std::vector<tPt>> seg1s;
    const bool fillCcw = area(c.work.at(0)) > 0;
    fGetNewShpsEach(fillCcw, false, fillCcw, c.pts, &seg1s, c.kind, work);
    EXPECT_NEAR(areaSum(work), areaSum(c.work), 1e-9);
    std::vector<std::size_t> sizes;
    for (const std::vector<tVio>& o : work) sizes.push_back(o.size());
    EXPECT_EQ(sizes, c.sizes);
    ASSERT_EQ(seg1s.size(), c.seg1s.size());
    for (std::size_t i = 0; i < seg1s.size(); ++i) {
      ASSERT_EQ(seg1s[i].size(), 2u);
      EXPECT_TRUE(fGetIsAlmostEqualPt(seg1s[i][0], c.seg1s[i][0]) && fGetIsAlmostEqualPt(seg1s[i][1], c.seg1s[i][1]));
    }
    // What a cut does not touch keeps its place in front.
    if (c.work.size() == 2 && sameOutline(c.work[1], kOther)) {
      if (c.sizes.size() == 3) {
        EXPECT_TRUE(sameOutline(work.at(0), kOther));
      } else {
        EXPECT_TRUE(sameOutline(work.at(1), kOther));
      }
    }
  }
}

namespace {

// Fills run clockwise on screen here: the main orientation is not
// counter-clockwise.
constexpr bool kCcwMain = false;

tDirCond fLeftToRight() {
  tDirCond d;
  d.automatic = 0;
  d.horizontal = 1;
  return d;
}

// An outline crossing itself once, its leftmost vertex (x0, 5) first.
std::vector<tVio> fBow(double x0) {
  return ring({{x0, 5}, {x0 + 10, 10}, {x0 + 10, 0}, {x0 + 3, 10}});
}

// The same outline numbered from its last vertex: its leftmost is vertex 1.
std::vector<tVio> fBowFromLast(double x0) {
  const std::vector<tVio> b = fBow(x0);
  return ring({b[3].pt, b[0].pt, b[1].pt, b[2].pt});
}

std::vector<std::size_t> fSizes(const tVioss& work) {
  std::vector<std::size_t> out;
  for (const std::vector<tVio>& o : work) out.push_back(o.size());
  return out;
}

}  // namespace

// A ring is sliced open from its first hole; fills without a hole keep their
// place in front, the sliced group follows; a second hole stays a hole of the
// opened ring, after it.
TEST(PathAutoShp, RingsAreSlicedOpenFromTheirFirstHole) {
  const std::vector<tVio> wide = ring({{0, 0}, {60, 0}, {60, 30}, {0, 30}});
  const std::vector<tVio> hole2 = ring({{40, 10}, {40, 20}, {50, 20}, {50, 10}});
  struct Case {
    const char* name;
    tVioss work;
    std::vector<std::size_t> sizes;
    std::size_t keptFront;  // outlines left unchanged at the front
    int holesAfter;
  };
  const std::vector<Case> cases{
      {"fill and hole: one outline", {kFill, kHole}, {12}, 0, 0},
      {"a fill without a hole stays in front", {kOther, kFill, kHole}, {3, 12}, 1, 0},
      {"two holes: the first is sliced, the second follows", {wide, kHole, hole2}, {12, 4}, 0, 1},
      {"no hole: nothing", {kOther, kBox}, {3, 6}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tVioss work = c.work;
    fGetNewOShps(fGetIdtMtx(), kCcwMain, false, tDirCond{}, work);
    EXPECT_EQ(fSizes(work), c.sizes);
    EXPECT_NEAR(areaSum(work), areaSum(c.work), 1e-9);
    for (std::size_t k = 0; k < c.keptFront; ++k) EXPECT_TRUE(sameOutline(work.at(k), c.work.at(k))) << k;
    int holes = 0;
    for (const std::vector<tVio>& o : work) holes += area(o) < 0;
    EXPECT_EQ(holes, c.holesAfter);
  }
}

// Two outlines that each cross themselves once: the one whose start does not
// come first in reading order is sliced from its start, here leftwards into
// the other, which joins them; when both starts have the same index, the
// first outline, whose ray then meets nothing.
TEST(PathAutoShp, FigureEightSlicesTheOutlineWhoseStartIsNotFirst) {
  struct Case {
    const char* name;
    tVioss work;
    bool joined;
  };
  const std::vector<Case> cases{
      {"both starts vertex 0, the first outline's first: it is sliced, and nothing is met", {fBow(0), fBow(20)},
       false},
      {"the second outline's start is vertex 1: the second is sliced into the first", {fBow(0), fBowFromLast(20)},
       true},
      {"both starts vertex 0, the second outline's first: the first is sliced into it", {fBow(20), fBow(0)}, true},
      {"three outlines: nothing", {fBow(0), fBow(20), fBow(40)}, false},
      {"one outline not crossing itself: nothing", {fBow(0), kBox}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tVioss work = c.work;
    fGetNew8Shps(fGetIdtMtx(), false, fLeftToRight(), work);
    EXPECT_NEAR(areaSum(work), areaSum(c.work), 1e-9);
    if (!c.joined) {
      ASSERT_EQ(work.size(), c.work.size());
      for (std::size_t k = 0; k < work.size(); ++k) EXPECT_TRUE(sameOutline(work[k], c.work[k])) << k;
      continue;
    }
    ASSERT_EQ(work.size(), 1u);
    // The join runs through both outlines' vertices and the two cut ends.
    EXPECT_EQ(work.at(0).size(), c.work.at(0).size() + c.work.at(1).size() + 3);
  }
}
