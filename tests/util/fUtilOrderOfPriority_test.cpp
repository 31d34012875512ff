#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/GlyphFixture.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

struct Item {
  std::string name;
  tRect rect;
};

std::string Names(const std::vector<Item>& v) {
  std::string s;
  for (const Item& i : v) s += i.name;
  return s;
}

tDirCond Cond(bool horizontal, bool leftToRight, bool topToBottom) {
  tDirCond c;
  c.automatic = 0;
  c.horizontal = horizontal;
  c.leftToRight = leftToRight;
  c.topToBottom = topToBottom;
  return c;
}

TEST(GeoOrder, EightOrdersOnTheLeadingEdges) {
  // A 2 x 2 grid: a top left, b top right, c bottom left, d bottom right.
  const std::vector<Item> grid{
      {"a", {0, 0, 10, 10}}, {"b", {20, 0, 30, 10}}, {"c", {0, 20, 10, 30}}, {"d", {20, 20, 30, 30}}};
  struct Case {
    bool h, ltr, ttb;
    std::string order;
  };
  const Case cases[] = {
      {true, true, true, "acbd"},   {true, false, true, "bdac"}, {true, true, false, "cadb"},
      {true, false, false, "dbca"}, {false, true, true, "abcd"}, {false, false, true, "badc"},
      {false, true, false, "cdab"}, {false, false, false, "dcba"},
  };
  for (const Case& c : cases) {
    std::vector<Item> v{grid[3], grid[0], grid[2], grid[1]};
    fSortDtOdrCond(v, Cond(c.h, c.ltr, c.ttb));
    EXPECT_EQ(Names(v), c.order) << c.h << c.ltr << c.ttb;
  }
}

TEST(GeoOrder, PrimaryTiesWithinTheTolerance) {
  // Left edges half the tolerance apart tie: the smaller top comes first.
  std::vector<Item> v{{"x", {0, 5, 1, 6}}, {"y", {0.00005, 2, 1, 3}}};
  fSortDtOdrCond(v, Cond(true, true, true));
  EXPECT_EQ(Names(v), "yx");
  // Twice the tolerance apart: no tie, the smaller left comes first.
  std::vector<Item> w{{"y", {0.0002, 2, 1, 3}}, {"x", {0, 5, 1, 6}}};
  fSortDtOdrCond(w, Cond(true, true, true));
  EXPECT_EQ(Names(w), "xy");
  // Right to left compares right edges.
  std::vector<Item> r{{"p", {0, 0, 10, 10}}, {"q", {5, 0, 20, 10}}};
  fSortDtOdrCond(r, Cond(true, false, true));
  EXPECT_EQ(Names(r), "qp");
  std::vector<Item> eqR{{"p", {0, 5, 10, 10}}, {"q", {5, 0, 10, 10}}};
  fSortDtOdrCond(eqR, Cond(true, false, true));
  EXPECT_EQ(Names(eqR), "qp");  // equal r: the top edge decides
  // Bottom to top: the larger bottom comes first.
  std::vector<Item> bt{{"hi", {0, 0, 10, 10}}, {"lo", {0, 5, 10, 40}}};
  fSortDtOdrCond(bt, Cond(false, true, false));
  EXPECT_EQ(Names(bt), "lohi");
  // A row (tops within the tolerance) comes left to right; a box ten
  // tolerances higher comes before the whole row however far right it lies.
  std::vector<Item> row{
      {"2", {50, 0.00003, 60, 1}}, {"1", {0, 0, 10, 1}}, {"0", {900, -0.001, 910, 1}}, {"3", {70, 0.00001, 80, 1}}};
  fSortDtOdrCond(row, Cond(false, true, true));
  EXPECT_EQ(Names(row), "0123");
}

TEST(GeoOrder, TheSortNeverResolvesAutomatic) {
  tDirCond c;  // automatic, horizontal still false
  std::vector<Item> v{{"b", {20, 0, 30, 10}}, {"a", {0, 5, 10, 15}}};
  fSortDtOdrCond(v, c);
  EXPECT_EQ(Names(v), "ba");  // vertical order: top edges
}

TEST(GeoOrder, PointerFormAndEmptyLists) {
  std::vector<Item> items{{"b", {20, 0, 30, 10}}, {"a", {0, 0, 10, 10}}};
  std::vector<Item*> ptrs{&items[0], &items[1]};
  fSortDtOdrCond(ptrs, Cond(true, true, true));
  EXPECT_EQ(ptrs[0]->name, "a");
  EXPECT_EQ(items[0].name, "b");  // only the pointers move
  std::vector<Item> none;
  fSortDtOdrCond(none, Cond(true, true, true));
  std::vector<Item> one{{"a", {}}};
  fSortDtOdrCond(one, Cond(true, true, true));
  EXPECT_EQ(Names(one), "a");
  // Any record type, through a rectangle getter.
  std::vector<std::pair<tRect, char>> pairs{{{5, 0, 6, 1}, 'b'}, {{1, 0, 2, 1}, 'a'}};
  fSortDtOdrCond(pairs, Cond(true, true, true), [](const std::pair<tRect, char>& p) -> const tRect& { return p.first; });
  EXPECT_EQ(pairs[0].second, 'a');
}

TEST(GeoOrder, ChainOfNearTiesStaysInsideTheList) {
  // Left edges stepping by less than the tolerance: every neighbour ties, the
  // ends do not. std::sort is allowed to run off the list with such an order.
  std::vector<Item> v;
  for (int i = 0; i < 500; ++i) {
    v.push_back(Item{std::to_string(i), tRect{i * 0.00004, static_cast<double>((i * 7919) % 97), 1, 100}});
  }
  std::mt19937 rng(11);
  std::shuffle(v.begin(), v.end(), rng);
  fSortDtOdrCond(v, Cond(true, true, true));
  ASSERT_EQ(v.size(), 500u);
  std::vector<std::string> names;
  for (const Item& i : v) names.push_back(i.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(GeoOrder, DirectionFromRadioIndices) {
  struct Case {
    int axis, lr, tb;
    bool automatic, horizontal, ltr, ttb;
  };
  const Case cases[] = {
      {0, 0, 0, true, false, true, true},  // missing keys read as 0
      {1, 0, 0, false, true, true, true},  {2, 1, 1, false, false, false, false},
      {7, 3, 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    tDirCond d = fGetDirCondFromIdxs(c.axis, c.lr, c.tb);
    EXPECT_EQ(static_cast<bool>(d.automatic), c.automatic);
    EXPECT_EQ(static_cast<bool>(d.horizontal), c.horizontal);
    EXPECT_EQ(static_cast<bool>(d.leftToRight), c.ltr);
    EXPECT_EQ(static_cast<bool>(d.topToBottom), c.ttb);
  }
}

TEST(GeoOrder, AutomaticResolvesFromTheExtent) {
  struct Case {
    tRect extent;
    bool automatic;
    bool horizontalBefore;
    bool horizontalAfter;
  };
  const Case cases[] = {
      {{0, 0, 20, 10}, true, false, true},   // wide
      {{0, 0, 10, 10}, true, true, false},   // square: vertical
      {{0, 0, 10, 30}, false, true, true},   // not automatic: left as it is
      {{0, 0, 30, 10}, false, false, false},
  };
  for (const Case& c : cases) {
    tDirCond d;
    d.automatic = c.automatic;
    d.horizontal = c.horizontalBefore;
    fRefreshOdrCond(d, c.extent);
    EXPECT_EQ(static_cast<bool>(d.horizontal), c.horizontalAfter);
    EXPECT_EQ(static_cast<bool>(d.automatic), c.automatic);
  }
  tDirCond d;
  fRefreshOdrCond(d, std::vector<tRect>{{0, 0, 1, 1}, {5, 0, 6, 1}});
  EXPECT_TRUE(d.horizontal);
  tDirCond e;
  std::vector<tVio> tall(2);
  tall[1].pt = tPt{1, 5};
  fRefreshOdrCond(e, tall);
  EXPECT_FALSE(e.horizontal);
  struct AnCond {
    tDirCond direction;
  } an;
  fCopyDirCond(fGetDirCondFromIdxs(0, 1, 1), an);
  EXPECT_TRUE(an.direction.automatic);
  EXPECT_FALSE(an.direction.leftToRight);
  fRefreshOdrCond(an, tRect{0, 0, 9, 1});
  EXPECT_TRUE(an.direction.horizontal);
}

TEST(GeoOrder, StartVertexOfAnOutline) {
  std::vector<tVio> sq(4);
  const tPt pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    sq[static_cast<std::size_t>(i)].pt = pts[i];
    sq[static_cast<std::size_t>(i)].idx = i;
  }
  struct Case {
    bool h, ltr, ttb;
    int idx;
    double angle;
  };
  const Case cases[] = {
      {true, true, true, 0, 270},   {true, false, false, 2, 90},  {false, false, true, 1, 0},
      {false, true, false, 3, 180}, {true, true, false, 3, 270},  {false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    tVio start;
    double angle = 0;
    fGetSliceStdVio(sq, Cond(c.h, c.ltr, c.ttb), start, angle);
    EXPECT_EQ(start.idx, c.idx) << c.h << c.ltr << c.ttb;
    EXPECT_EQ(angle, c.angle);
  }
  // Among equal vertices: the earliest reading forward, the latest reading backward.
  std::vector<tVio> twins(3);
  twins[0].pt = tPt{0, 0};
  twins[1].pt = tPt{5, 5};
  twins[2].pt = tPt{0, 0};
  for (int i = 0; i < 3; ++i) twins[static_cast<std::size_t>(i)].idx = i;
  tVio s;
  double a;
  fGetSliceStdVio(twins, Cond(true, true, true), s, a);
  EXPECT_EQ(s.idx, 0);
  fGetSliceStdVio(twins, Cond(false, true, false), s, a);  // bottom to top: (5,5) is first
  EXPECT_EQ(s.idx, 1);
  twins[1].pt = tPt{-5, -5};
  fGetSliceStdVio(twins, Cond(true, false, false), s, a);  // right to left: the two (0,0), the latest
  EXPECT_EQ(s.idx, 2);
  // An infinite x falls back to top to bottom, left to right, angle 0.
  std::vector<tVio> inf(2);
  const double big = std::numeric_limits<double>::infinity();
  inf[0].pt = tPt{big, 3};
  inf[0].idx = 0;
  inf[1].pt = tPt{big, 1};
  inf[1].idx = 1;
  fGetSliceStdVio(inf, Cond(true, false, true), s, a);
  EXPECT_EQ(s.idx, 1);
  EXPECT_EQ(a, 0);
  std::vector<tVio> none;
  EXPECT_THROW(fGetSliceStdVio(none, Cond(true, true, true), s, a), std::out_of_range);
}

// One item per visible character, its box the union of its outlines' boxes.
std::vector<Item> GlyphItems(const std::u16string& text, const std::string& names) {
  std::vector<Item> items;
  std::size_t k = 0;
  for (const auto& outlines : geo_fixture::Glyphs(text)) {
    if (outlines.empty()) continue;  // blanks and line breaks
    std::vector<tRect> boxes;
    for (const auto& o : outlines) boxes.push_back(fGetBdBox(fGetVtxs(o)));
    items.push_back(Item{names.substr(k++, 1), fAddBdBoxs(boxes)});
  }
  return items;
}

TEST(GeoOrderGlyph, CharactersOfTwoLinesInRowsAndInLines) {
  // Flat-topped, flat-bottomed letters: the tops of one line tie exactly.
  const std::vector<Item> items = GlyphItems(u"xz\nvw", "xzvw");
  ASSERT_EQ(items.size(), 4u);
  struct Case {
    bool h, ltr, ttb;
    std::string order;
  };
  const Case cases[] = {
      {false, true, true, "xzvw"}, {false, false, true, "zxwv"},
      {false, true, false, "vwxz"}, {false, false, false, "wvzx"},
  };
  for (const Case& c : cases) {
    std::vector<Item> v{items[2], items[1], items[3], items[0]};
    fSortDtOdrCond(v, Cond(c.h, c.ltr, c.ttb));
    EXPECT_EQ(Names(v), c.order);
  }
  // One line read across: by left edges, or right edges backwards.
  std::vector<Item> line = GlyphItems(u"Hello", "Hello");
  std::vector<Item> v(line.rbegin(), line.rend());
  fSortDtOdrCond(v, Cond(true, true, true));
  EXPECT_EQ(Names(v), "Hello");
  fSortDtOdrCond(v, Cond(true, false, true));
  EXPECT_EQ(Names(v), "olleH");
  // A line is wider than tall: automatic resolves to rows.
  std::vector<tRect> boxes;
  for (const Item& i : line) boxes.push_back(i.rect);
  tDirCond autoCond;
  fRefreshOdrCond(autoCond, boxes);
  EXPECT_TRUE(autoCond.horizontal);
}

TEST(GeoOrderGlyph, StartVertexOfAGlyphOutline) {
  const auto glyphs = geo_fixture::Glyphs(u"l");
  const std::vector<tVio>& l = glyphs.at(0).at(0);  // a plain bar
  const tRect box = fGetBdBox(fGetVtxs(l));
  tVio s;
  double angle = 0;
  fGetSliceStdVio(l, Cond(false, true, true), s, angle);
  EXPECT_EQ(s.pt.y, box.t);
  EXPECT_EQ(s.pt.x, box.l);
  EXPECT_EQ(angle, 0);
  fGetSliceStdVio(l, Cond(true, false, false), s, angle);
  EXPECT_EQ(s.pt.x, box.r);
  EXPECT_EQ(s.pt.y, box.b);
  EXPECT_EQ(angle, 90);
  EXPECT_EQ(l.at(static_cast<std::size_t>(s.idx)).pt.x, s.pt.x);
}

}  // namespace
