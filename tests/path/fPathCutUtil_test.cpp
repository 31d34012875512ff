#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathCutGet.h"
#include "path/fPathCutUtil.h"

namespace {

// A ring of n vertices, vertex k at (k, k*k) with handles that tell them apart.
std::vector<tVio> Ring(int n) {
  std::vector<tVio> v;
  for (int k = 0; k < n; ++k) {
    v.push_back(tVio{tPt{double(k), double(k * k)}, tPt{-1.0 - k, 0.5}, tPt{1.0 + k, -0.5}, k});
  }
  return v;
}

std::vector<int> Idxs(const std::vector<tVio>& v) {
  std::vector<int> out;
  for (const tVio& x : v) out.push_back(x.idx);
  return out;
}

void ExpectPt(tPt p, double x, double y, double eps = 1e-12) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

TEST(PathCutUtil, DivideWalksForwardFromEachEnd) {
  struct Case {
    int n, i, j;
    std::vector<int> first, second;
  };
  const Case cases[] = {
      {8, 2, 5, {2, 3, 4, 5}, {5, 6, 7, 0, 1, 2}},
      {8, 5, 2, {5, 6, 7, 0, 1, 2}, {2, 3, 4, 5}},
      {6, 1, 4, {1, 2, 3, 4}, {4, 5, 0, 1}},
      {6, 3, 4, {3, 4}, {4, 5, 0, 1, 2, 3}},
      {6, 5, 0, {5, 0}, {0, 1, 2, 3, 4, 5}},
      // Equal indices: the one vertex, and the whole ring back to it.
      {4, 2, 2, {2}, {2, 3, 0, 1, 2}},
      {1, 0, 0, {0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << ": " << c.i << ", " << c.j);
    const std::vector<tVio> v = Ring(c.n);
    std::vector<tVio> first, second;
    fDivideVios(v, c.i, c.j, first, second);
    EXPECT_EQ(Idxs(first), c.first);
    EXPECT_EQ(Idxs(second), c.second);
    // Copies as they were, handles included.
    ExpectPt(first.at(0).tanOut, v.at(c.i).tanOut.x, v.at(c.i).tanOut.y);
    ExpectPt(second.at(0).tanIn, v.at(c.j).tanIn.x, v.at(c.j).tanIn.y);
  }
}

TEST(PathCutUtil, IndicesOutsideTheListThrow) {
  const std::vector<tVio> v = Ring(4);
  std::vector<tVio> a, b;
  EXPECT_THROW(fDivideVios(v, 0, 4, a, b), std::out_of_range);
  EXPECT_THROW(fDivideVios(v, -1, 2, a, b), std::out_of_range);
  EXPECT_THROW(fRearrangeVios(v, 4, a), std::out_of_range);
  EXPECT_THROW(fRearrangeVios({}, 0, a), std::out_of_range);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
  std::vector<tVio> none;
  EXPECT_THROW(fApplyZeroHandle(none), std::out_of_range);
}

TEST(PathCutUtil, RearrangeReadsTheRingRoundToItsStart) {
  std::vector<tVio> r;
  fRearrangeVios(Ring(4), 2, r);
  EXPECT_EQ(Idxs(r), (std::vector<int>{2, 3, 0, 1, 2}));
  r.clear();
  fRearrangeVios(Ring(4), 0, r);
  EXPECT_EQ(Idxs(r), (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST(PathCutUtil, ZeroHandleStraightensOnlyTheClosingEdge) {
  std::vector<tVio> v = Ring(3);
  fApplyZeroHandle(v);
  ExpectPt(v[0].tanIn, 0, 0);
  ExpectPt(v[2].tanOut, 0, 0);
  ExpectPt(v[0].tanOut, 1, -0.5);
  ExpectPt(v[2].tanIn, -3, 0.5);
  std::vector<tVio> one = Ring(1);
  fApplyZeroHandle(one);
  ExpectPt(one[0].tanIn, 0, 0);
  ExpectPt(one[0].tanOut, 0, 0);
}

// A straight run (0,0) -> (10,0) -> (10,10) without handles: the closing edge
// (10,10) -> (0,0) continues the run at both ends.
std::vector<tVio> Corner() {
  return {tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{10, 0}, {}, {}, 1}, tVio{tPt{10, 10}, {}, {}, 2}};
}

TEST(PathCutUtil, SmoothDirectionsContinueTheList) {
  tPt first, last;
  fGetSmoothDirUnitVec(Corner(), first, last);
  ExpectPt(first, -1, 0);  // back out of the start
  ExpectPt(last, 0, 1);    // on out of the end
  // Tangents take precedence over the neighbours.
  std::vector<tVio> v = Corner();
  v[0].tanOut = tPt{0, 3};
  v[2].tanIn = tPt{-4, 0};
  fGetSmoothDirUnitVec(v, first, last);
  ExpectPt(first, 0, -1);
  ExpectPt(last, 1, 0);
  // Fewer than two vertices: nothing to continue.
  fGetSmoothDirUnitVec(Ring(1), first, last);
  ExpectPt(first, 0, 0);
  ExpectPt(last, 0, 0);
}

TEST(PathCutUtil, SmoothOneGivesThirdLengthHandles) {
  std::vector<tVio> v = Corner();
  fSmoothOne(v, 1);
  const double h = std::sqrt(200.0) * 0.3333;
  ExpectPt(v[0].tanIn, -h, 0);
  ExpectPt(v[2].tanOut, 0, h);
  // Without smoothing the closing edge is straight; other handles stay.
  v = Ring(4);
  fSmoothOne(v, 0);
  ExpectPt(v[0].tanIn, 0, 0);
  ExpectPt(v[3].tanOut, 0, 0);
  ExpectPt(v[0].tanOut, 1, -0.5);
  ExpectPt(v[3].tanIn, -4, 0.5);
}

TEST(PathCutUtil, SmoothOneEdgeCases) {
  // Two vertices: the closing edge runs from the second back to the first.
  std::vector<tVio> two{tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{6, 8}, {}, {}, 1}};
  fSmoothOne(two, 1);
  ExpectPt(two[0].tanIn, -0.6 * 10 * 0.3333, -0.8 * 10 * 0.3333);
  ExpectPt(two[1].tanOut, 0.6 * 10 * 0.3333, 0.8 * 10 * 0.3333);
  // Coinciding end points: h = 0.
  std::vector<tVio> loop{tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{5, 0}, {}, {}, 1}, tVio{tPt{0, 0}, {}, {}, 2}};
  fSmoothOne(loop, 1);
  ExpectPt(loop[0].tanIn, 0, 0);
  ExpectPt(loop[2].tanOut, 0, 0);
  // A first vertex on top of the second, both handles zero: no direction.
  std::vector<tVio> flat{tVio{tPt{0, 0}, {}, {}, 0}, tVio{tPt{0, 0}, {}, {}, 1}, tVio{tPt{3, 4}, {}, {}, 2}};
  fSmoothOne(flat, 1);
  ExpectPt(flat[0].tanIn, 0, 0);
  EXPECT_GT(fGetLen(flat[2].tanOut), 0.0);
  // Fewer than two vertices are left alone, with or without smoothing.
  for (std::uint8_t smooth : {0, 1}) {
    std::vector<tVio> one = Ring(1);
    fSmoothOne(one, smooth);
    ExpectPt(one[0].tanIn, -1, 0.5);
    ExpectPt(one[0].tanOut, 1, -0.5);
  }
}

TEST(PathCutUtil, SmoothTwoHandlesBothJoints) {
  std::vector<tVio> a = Corner();  // ends at (10,10) heading down
  std::vector<tVio> b{tVio{tPt{10, 20}, {}, {}, 0}, tVio{tPt{0, 20}, {}, {}, 1}};
  fSmoothTwo(a, b, 1);
  // a-end (10,10) -> b-start (10,20): length 10.
  ExpectPt(a[2].tanOut, 0, 10 * 0.3333);
  ExpectPt(b[0].tanIn, 10 * 0.3333, 0);  // b leaves leftwards, so its in handle points right
  // b-end (0,20) -> a-start (0,0): length 20.
  ExpectPt(b[1].tanOut, -20 * 0.3333, 0);
  ExpectPt(a[0].tanIn, -20 * 0.3333, 0);

  std::vector<tVio> c = Ring(3), d = Ring(2);
  fSmoothTwo(c, d, 0);
  ExpectPt(c[0].tanIn, 0, 0);
  ExpectPt(c[2].tanOut, 0, 0);
  ExpectPt(d[0].tanIn, 0, 0);
  ExpectPt(d[1].tanOut, 0, 0);
  ExpectPt(c[0].tanOut, 1, -0.5);

  // Either list shorter than 2: neither changes.
  for (std::uint8_t smooth : {0, 1}) {
    std::vector<tVio> e = Ring(3), f = Ring(1);
    fSmoothTwo(e, f, smooth);
    ExpectPt(e[0].tanIn, -1, 0.5);
    ExpectPt(f[0].tanOut, 1, -0.5);
  }
}

TEST(PathCutUtil, RefreshNumbersEachList) {
  std::vector<std::vector<tVio>> lists{Ring(3), {}, Ring(2)};
  lists[0][0].idx = 7;
  lists[2][1].idx = -1;
  std::swap(lists[0][0], lists[0][2]);
  fRefreshViosIdxs(lists);
  EXPECT_EQ(Idxs(lists[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Idxs(lists[2]), (std::vector<int>{0, 1}));
}

TEST(PathCutUtil, DivideAndRearrangeOfAGlyphKeepEveryVertex) {
  // The fill of "O": dividing at any pair gives both ends twice and the rest once.
  const auto glyph = geo_fixture::Glyphs(u"O").at(0);
  const std::vector<tVio>& fill = glyph.at(0);
  const int n = static_cast<int>(fill.size());
  ASSERT_GE(n, 4);
  for (int i = 0; i < n; i += 3) {
    const int j = (i + n / 2) % n;
    std::vector<tVio> a, b;
    fDivideVios(fill, i, j, a, b);
    EXPECT_EQ(a.size() + b.size(), static_cast<std::size_t>(n) + 2);
    EXPECT_EQ(a.front().idx, i);
    EXPECT_EQ(a.back().idx, j);
    EXPECT_EQ(b.front().idx, j);
    EXPECT_EQ(b.back().idx, i);
  }
}

}  // namespace

namespace {

std::vector<tPt> Pts(const std::vector<std::pair<double, double>>& xy) {
  std::vector<tPt> out;
  for (const auto& [x, y] : xy) out.push_back(tPt{x, y});
  return out;
}

std::vector<tVio> Poly(const std::vector<std::pair<double, double>>& xy) {
  std::vector<tVio> out;
  for (const tPt& p : Pts(xy)) out.push_back(tVio{p, tPt{}, tPt{}, static_cast<int32_t>(out.size())});
  return out;
}

// What a non-zero fill covers: a figure-eight's halves both count where the
// shoelace cancels them; a loop run round twice counts once.
TEST(PathCutUtil, FillAreaIsWhatTheFillShows) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    double area;
  };
  const Case cases[] = {
      {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0},
      {"the square turned the other way", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100.0},
      {"a figure-eight of equal halves", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 5000.0},
      {"a figure-eight of unequal halves", {{0, 0}, {100, 100}, {100, 0}, {0, 60}}, 4250.0},
      {"a square run round twice", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0},
      {"a square there and back", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0.0},
      {"points in one line", {{0, 0}, {50, 0}, {100, 0}, {50, 0}}, 0.0},
      {"two points", {{0, 0}, {10, 10}}, 0.0},
      {"none", {}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(fGetFillArea(Pts(c.pts)), c.area, 1e-9);
  }
  EXPECT_TRUE(std::isnan(fGetFillArea(Pts({{0, 0}, {10, 0}, {std::nan(""), 10}}))));
}

TEST(PathCutUtil, AFigureEightIsNoFlatOutline) {
  EXPECT_FALSE(fGetIsFlatOutline(Poly({{0, 0}, {100, 100}, {100, 0}, {0, 100}})));
  EXPECT_TRUE(fGetIsFlatOutline(Poly({{50, 50}, {100, 0}, {0, 100}})));
  EXPECT_TRUE(fGetIsFlatOutline(Poly({{0, 0}, {100, 0}, {100, 1e-8}, {0, 1e-8}})));
  EXPECT_FALSE(fGetIsFlatOutline(Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
  // The cut between the figure-eight's first two vertices.
  EXPECT_TRUE(fGetLosesArea({Poly({{0, 0}, {100, 100}, {100, 0}, {0, 100}})},
                            {Poly({{0, 0}, {100, 100}}), Poly({{100, 100}, {100, 0}, {0, 100}, {0, 0}})}));
}

// The outline that runs there and back along nearly one line has loops too,
// but they are a sliver: flat, at any size. The middle bar of DejaVu Serif
// Italic's "E" as the automatic cut leaves it (100 px, font units of
// 100/2048 px) has two vertices on its slanted end, one font unit off the
// line on either side; cut at vertices 1 and 4 it would leave that end as a
// piece 0.005 px wide. Loops of real width stay an area.
TEST(PathCutUtil, ASliverIsFlatWhateverItsLoops) {
  const auto units = [](const std::vector<std::pair<double, double>>& xy, double px) {
    std::vector<std::pair<double, double>> out;
    for (const auto& [x, y] : xy) out.emplace_back(x * px / 2048.0, y * px / 2048.0);
    return Poly(out);
  };
  const std::vector<std::pair<double, double>> bar = {{1020, -870}, {1056, -1057}, {1179, -1057},
                                                      {1083, -561}, {960, -561},   {996, -748}};
  const std::vector<std::pair<double, double>> end = {{960, -561}, {996, -748}, {1020, -870}, {1056, -1057}};
  for (const double px : {100.0, 1000.0, 12.0}) {
    SCOPED_TRACE(px);
    EXPECT_TRUE(fGetIsFlatOutline(units(end, px)));
    EXPECT_FALSE(fGetIsFlatOutline(units(bar, px)));
    tVioss cut;
    fPathCutGetOne({units(bar, px)}, {{1, 4}}, 0, cut);
    EXPECT_TRUE(fGetLosesArea({units(bar, px)}, cut));
  }
  // A figure-eight 100 px long whose loops are 2 px high, and the equal one.
  EXPECT_FALSE(fGetIsFlatOutline(Poly({{0, 0}, {100, 2}, {100, 0}, {0, 2}})));
  EXPECT_FALSE(fGetIsFlatOutline(Poly({{0, 0}, {100, 100}, {100, 0}, {0, 100}})));
  // Loops 2 px long and 0.008 px high: an area in their own scale and in
  // that of a 2 px outline they were cut from, a sliver in that of a 100 px one.
  const std::vector<tVio> small = Poly({{0, 0}, {2, 0.008}, {2, 0}, {0, 0.008}});
  EXPECT_FALSE(fGetIsFlatOutline(small));
  EXPECT_FALSE(fGetLosesArea({Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}, {small}));
  EXPECT_TRUE(fGetLosesArea({Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}})}, {small}));
}

// Flatness is a share of the outline's size, not an area in pixels: the same
// outline is flat, or not, at every size it is drawn. An outline that runs
// out and back along a line 58 long with its far end 3e-5 off it (how a
// connect across an edge of a glyph piece can leave it) is flat whether its
// shoelace cancels or not, as are loops that nearly cancel, 0.0085 wide on
// average on a piece 24 long, also where it winds round more than once; a
// bar a hundredth as wide as it is long, a figure-eight of real width and a
// hairline serif stay areas.
TEST(PathCutUtil, ThinnessIsJudgedForTheOutlinesSize) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    bool flat;
  };
  const Case cases[] = {
      {"out and back along a line", {{0, 0}, {29, 1.5e-5}, {58, 3e-5}, {29, 0}}, true},
      {"the same, one side straight", {{0, 0}, {58, 3e-5}, {58, 0}}, true},
      {"loops that nearly cancel", {{0, 0}, {24, 0.02}, {24, 0}, {0, 0.012}}, true},
      {"a bar a hundredth as wide as it is long", {{0, 0}, {100, 0}, {100, 1}, {0, 1}}, false},
      {"a figure-eight of real width", {{0, 0}, {100, 2}, {100, 0}, {0, 2}}, false},
      {"a hairline serif", {{0, 0}, {30, 0}, {30, 0.4}, {2, 0.4}, {0, 1.5}}, false},
      // Run round three times, the shoelace three times the fill.
      {"a sliver run round three times",
       {{0, 0}, {58, 3e-5}, {58, 0}, {0, 0}, {58, 3e-5}, {58, 0}, {0, 0}, {58, 3e-5}, {58, 0}},
       true},
      {"a square run round twice", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
  };
  for (const Case& c : cases) {
    for (const double scale : {0.04, 0.08, 1.0, 13.3, 20.0}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
      std::vector<std::pair<double, double>> scaled;
      for (const auto& [x, y] : c.pts) scaled.emplace_back(x * scale, y * scale);
      EXPECT_EQ(fGetIsFlatOutline(Poly(scaled)), c.flat);
      EXPECT_EQ(fGetLosesArea({Poly({{0, 0}, {60 * scale, 0}, {60 * scale, 60 * scale}, {0, 60 * scale}})},
                              {Poly(scaled)}),
                c.flat);
    }
  }
}

}  // namespace
