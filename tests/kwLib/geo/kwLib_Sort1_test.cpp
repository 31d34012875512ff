#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/geo/kwLib_Sort1.h"

namespace {

// The comparator shape the geometry code uses: x ascending, but x values
// closer than the tolerance tie and fall back to y. Not a strict weak order.
bool fTolLess(const tPt& a, const tPt& b) {
  if (a.x - b.x < 0.0001 && b.x - a.x < 0.0001) return a.y < b.y;
  return a.x < b.x;
}

TEST(GeoSortSafe, SortsLikeStableSortForAStrictOrder) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> d(0, 20);
  for (int n : {0, 1, 2, 3, 7, 16, 33, 100}) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < n; ++i) v.push_back({d(rng), i});
    auto expect = v;
    std::stable_sort(expect.begin(), expect.end(), [](auto& a, auto& b) { return a.first < b.first; });
    fSortSafe(v, [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(v, expect) << "n=" << n;
  }
}

TEST(GeoSortSafe, ChainOfNearTiesStaysInsideAndKeepsEveryElement) {
  // Each neighbour ties with the next (x steps of 0.00006), but the ends of
  // the chain do not: "before" is then not transitive.
  std::vector<tPt> v;
  for (int i = 0; i < 200; ++i) v.push_back(tPt{i * 0.00006, static_cast<double>((i * 37) % 11)});
  std::mt19937 rng(3);
  std::shuffle(v.begin(), v.end(), rng);
  auto before = v;
  fSortSafe(v, fTolLess);
  ASSERT_EQ(v.size(), before.size());
  auto key = [](const tPt& p) { return std::make_pair(p.x, p.y); };
  std::vector<std::pair<double, double>> a, b;
  for (auto& p : v) a.push_back(key(p));
  for (auto& p : before) b.push_back(key(p));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);  // a permutation: nothing lost, nothing duplicated
}

TEST(GeoSortSafe, EndsForAComparatorThatAlwaysSaysBefore) {
  std::vector<int> v{5, 4, 3, 2, 1, 0, 9, 8};
  fSortSafe(v, [](int, int) { return true; });
  EXPECT_EQ(v.size(), 8u);
  std::vector<int> s = v;
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9}));
}

TEST(GeoSortSafe, EqualKeysKeepTheirOrder) {
  std::vector<std::pair<int, char>> v{{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}};
  fSortSafe(v, [](auto& a, auto& b) { return a.first < b.first; });
  EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{0, 'b'}, {0, 'd'}, {1, 'a'}, {1, 'c'}}));
}

}  // namespace
