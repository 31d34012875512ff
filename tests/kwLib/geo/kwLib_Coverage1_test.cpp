#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kwLib/geo/kwLib_Coverage1.h"

namespace {

// ---- what the grid is held to: a test of every point against every edge

// Where the edge from a to b crosses the row at y, from its lower end up to,
// not including, its upper (the grid's rule, written out again).
bool Crosses(const tPt& a, const tPt& b, double y, double& x, int& dir) {
  if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) return false;
  if (!(std::min(a.y, b.y) <= y && y < std::max(a.y, b.y))) return false;
  x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
  dir = b.y > a.y ? 1 : -1;
  return true;
}

// Whether p lies strictly inside the closed polygon by the non-zero winding
// rule: the crossings of its row right of it, by direction, do not sum to
// nought, and none lies on it.
bool Inside(const std::vector<tPt>& poly, const tPt& p) {
  int wind = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    double x = 0.0;
    int dir = 0;
    if (!Crosses(poly[i], poly[(i + 1) % poly.size()], p.y, x, dir)) continue;
    if (x == p.x) return false;
    if (x > p.x) wind += dir;
  }
  return wind != 0;
}

struct Pt {
  long r, c;
  bool operator<(const Pt& o) const { return r != o.r ? r < o.r : c < o.c; }
};

// The grid's points inside `poly`, in id order, found point by point.
std::vector<Pt> PointsInside(const tCoverGrid& g, const std::vector<tPt>& poly) {
  std::vector<Pt> out;
  for (long r = 0; r < g.rows(); ++r) {
    for (long c = 0; c < g.cols(); ++c) {
      if (Inside(poly, tPt{g.colX(c), g.rowY(r)})) out.push_back({r, c});
    }
  }
  return out;
}

// The ids of the grid's points `cover` covers, found point by point.
std::vector<std::size_t> IdsCovered(const tCoverGrid& g, const std::vector<tPt>& poly, const std::vector<tPt>& cover) {
  const std::vector<Pt> pts = PointsInside(g, poly);
  std::vector<std::size_t> out;
  for (std::size_t id = 0; id < pts.size(); ++id) {
    if (Inside(cover, tPt{g.colX(pts[id].c), g.rowY(pts[id].r)})) out.push_back(id);
  }
  return out;
}

std::vector<std::size_t> Ids(const tIdRanges& ranges) {
  std::vector<std::size_t> out;
  for (const auto& [first, end] : ranges) {
    for (std::size_t id = first; id < end; ++id) out.push_back(id);
  }
  return out;
}

// Ranges sorted and apart from each other, as the grid's lists are.
void ExpectOrdered(const tIdRanges& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LT(ranges[i].first, ranges[i].second);
    if (i > 0) {
      EXPECT_LE(ranges[i - 1].second, ranges[i].first);
    }
  }
}

tRect Box(const std::vector<tPt>& poly) {
  tRect b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const tPt& p : poly) {
    if (!std::isfinite(p.x + p.y)) continue;
    b.l = std::min(b.l, p.x);
    b.t = std::min(b.t, p.y);
    b.r = std::max(b.r, p.x);
    b.b = std::max(b.b, p.y);
  }
  return b;
}

tCoverGrid Lay(const std::vector<tPt>& poly, double step, const std::vector<tPt>& path = {}) {
  tCoverGrid g;
  double work = 0.0;
  g.lay(poly, Box(poly), step, path, work);
  return g;
}

// ---- shapes

std::vector<tPt> Rect(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// A five-pointed star drawn in one line: its middle is wound twice.
std::vector<tPt> Pentagram(tPt mid, double radius) {
  std::vector<tPt> out;
  for (int k = 0; k < 5; ++k) {
    const double a = 3.14159265358979 * (0.5 + 0.8 * k);
    out.push_back(mid + tPt{radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// A half disc of 25 points, its straight side closing it, under a shear and
// a turn (as a write-on's tip is drawn).
std::vector<tPt> HalfDisc(tPt mid, double radius, double shear, double turn) {
  std::vector<tPt> out;
  for (int k = 0; k <= 24; ++k) {
    const double a = 3.14159265358979 * k / 24.0;
    const double x0 = -radius * std::cos(a), y0 = -radius * 0.6 * std::sin(a);
    const double x1 = x0 - shear * y0;
    out.push_back(mid + tPt{std::cos(turn) * x1 - std::sin(turn) * y0, std::sin(turn) * x1 + std::cos(turn) * y0});
  }
  return out;
}

// The same polygon with each edge cut in `parts`: the same points covered,
// more edges than a chain-by-chain walk takes.
std::vector<tPt> Subdivided(const std::vector<tPt>& poly, int parts) {
  std::vector<tPt> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const tPt a = poly[i], b = poly[(i + 1) % poly.size()];
    for (int k = 0; k < parts; ++k) out.push_back(a + (b - a) * (static_cast<double>(k) / parts));
  }
  return out;
}

// One ring holding a second one as a hole: joined by a bridge run both ways.
std::vector<tPt> WithHole(const std::vector<tPt>& outer, const std::vector<tPt>& inner) {
  std::vector<tPt> out = outer;
  out.push_back(outer.front());
  out.insert(out.end(), inner.begin(), inner.end());
  out.push_back(inner.front());
  return out;
}

struct Vertex {
  tPt pt, in, out;  // tangents relative to the point
};

// A closed outline followed with 16 chords per curve.
std::vector<tPt> Flattened(const std::vector<Vertex>& ring) {
  std::vector<tPt> out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const tPt p0 = ring[i].pt, p1 = ring[i].pt + ring[i].out;
    const tPt p3 = ring[(i + 1) % ring.size()].pt, p2 = p3 + ring[(i + 1) % ring.size()].in;
    for (int k = 0; k < 16; ++k) {
      const double t = k / 16.0, u = 1.0 - t;
      out.push_back(p0 * (u * u * u) + p1 * (3.0 * u * u * t) + p2 * (3.0 * u * t * t) + p3 * (t * t * t));
    }
  }
  return out;
}

// DejaVu Sans "e" at 100 px: its outline and its counter.
const std::vector<Vertex> kEOuter = {
    {{56.20117188, -29.58984375}, {0, -8.138020833}, {0, 0}},
    {{56.20117188, -25.1953125}, {0, 0}, {0, 0}},
    {{14.89257812, -25.1953125}, {0, 0}, {0.390625, 6.184895833}},
    {{20.48339844, -11.05957031}, {-3.336588542, -3.238932292}, {3.336588542, 3.238932292}},
    {{34.42382812, -6.201171875}, {-5.95703125, 0}, {3.450520833, 0}},
    {{44.45800781, -7.470703125}, {-3.238932292, 0.8463541667}, {3.238932292, -0.8463541667}},
    {{54.1015625, -11.27929688}, {-3.190104167, 1.692708333}, {0, 0}},
    {{54.1015625, -2.783203125}, {0, 0}, {-3.22265625, 1.3671875}},
    {{44.18945312, 0.341796875}, {3.385416667, -0.7161458333}, {-3.385416667, 0.7161458333}},
    {{33.88671875, 1.416015625}, {3.483072917, 0}, {-8.723958333, 0}},
    {{13.15917969, -6.201171875}, {5.094401042, 5.078125}, {-5.094401042, -5.078125}},
    {{5.517578125, -26.80664062}, {0, 8.658854167}, {0, -8.951822917}},
    {{12.76855469, -48.12011719}, {-4.833984375, 5.257161458}, {4.833984375, -5.257161458}},
    {{32.32421875, -56.00585938}, {-8.203125, 0}, {7.356770833, 0}},
    {{49.78027344, -48.90136719}, {-4.280598958, -4.736328125}, {4.280598958, 4.736328125}},
};
const std::vector<Vertex> kEInner = {
    {{47.21679688, -32.2265625}, {0, 0}, {-0.06510416667, -4.915364583}},
    {{43.09082031, -43.99414062}, {2.685546875, 2.9296875}, {-2.685546875, -2.9296875}},
    {{32.421875, -48.38867188}, {4.427083333, 0}, {-5.013020833, 0}},
    {{20.38574219, -44.140625}, {3.011067708, -2.83203125}, {-3.011067708, 2.83203125}},
    {{15.18554688, -32.17773438}, {0.4557291667, -5.143229167}, {0, 0}},
};

std::vector<tPt> GlyphE() { return WithHole(Flattened(kEOuter), Flattened(kEInner)); }

// ---- the grid

TEST(CoverGrid, RectangleHoldsEveryPointNumberedRowByRow) {
  tCoverGrid g = Lay(Rect(0, 0, 10, 6), 1.0);
  ASSERT_EQ(g.rows(), 6);
  ASSERT_EQ(g.cols(), 10);
  EXPECT_EQ(g.count(), 60u);
  EXPECT_EQ(g.rowY(0), 0.5);
  EXPECT_EQ(g.colX(9), 9.5);
  for (long r = 0; r <= g.rows(); ++r) EXPECT_EQ(g.rowFirst(r), static_cast<std::size_t>(10 * r));
  for (long c = 0; c <= g.cols(); ++c) EXPECT_EQ(g.colId(2, c), static_cast<std::size_t>(20 + c));
  // A column is found by the point on or right of x, or strictly right.
  EXPECT_EQ(g.colFrom(2.5, false), 2);
  EXPECT_EQ(g.colFrom(2.5, true), 3);
  EXPECT_EQ(g.colFrom(2.7, false), 3);
  EXPECT_EQ(g.colFrom(-5.0, true), 0);
  EXPECT_EQ(g.colFrom(50.0, false), 10);
  EXPECT_EQ(g.colFrom(-HUGE_VAL, true), 0);
  EXPECT_TRUE(g.onColumn(2.5, 2));
  EXPECT_FALSE(g.onColumn(2.7, 3));
  // A smaller rectangle covers three points on each of three rows.
  tIdRanges covered;
  double work = 0.0;
  const std::vector<tPt> inner = Rect(2, 1, 5, 4);
  g.addCovered(inner.data(), inner.size(), covered, work);
  EXPECT_EQ(covered, (tIdRanges{{12, 15}, {22, 25}, {32, 35}}));
  EXPECT_GT(work, 0.0);
}

// Shapes laid as the grid's polygon and shapes covering its points: every
// id where a test of each point against every edge puts it.
TEST(CoverGrid, ShapesAgreeWithATestOfEveryPoint) {
  const std::vector<tPt> triangle{{1, 1}, {17, 4}, {6, 15}};
  const std::vector<tPt> squareWithHole = WithHole(Rect(0, 0, 20, 20), {{5, 5}, {5, 14}, {15, 14}, {15, 5}});
  struct Case {
    const char* name;
    std::vector<tPt> poly;
    double step;
    std::size_t least;  // points the grid must at least hold
  };
  const std::vector<Case> cases{
      {"triangle", triangle, 0.7, 50},
      {"pentagram", Pentagram({10, 10}, 9), 0.45, 300},
      {"square with a hole", squareWithHole, 0.9, 200},
      {"glyph e", GlyphE(), 0.6, 2000},
      {"glyph e, coarse", GlyphE(), 3.1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tCoverGrid g = Lay(c.poly, c.step);
    const std::vector<Pt> pts = PointsInside(g, c.poly);
    EXPECT_GE(pts.size(), c.least);
    ASSERT_EQ(g.count(), pts.size());
    // Ids run row by row: each row's first id, and each column's first id
    // from there on.
    std::size_t id = 0;
    for (long r = 0; r < g.rows(); ++r) {
      ASSERT_EQ(g.rowFirst(r), id);
      for (long col = 0; col <= g.cols(); ++col) {
        std::size_t at = id;
        while (at < pts.size() && pts[at].r == r && pts[at].c < col) ++at;
        ASSERT_EQ(g.colId(r, col), at) << "row " << r << " column " << col;
      }
      while (id < pts.size() && pts[id].r == r) ++id;
    }
    EXPECT_EQ(g.rowFirst(g.rows()), pts.size());
    // The grid's own polygon covers all of its points.
    tIdRanges all;
    double work = 0.0;
    g.addCovered(c.poly.data(), c.poly.size(), all, work);
    EXPECT_EQ(Ids(all).size(), pts.size());
    // Covering shapes: chain by chain (a half disc) and edge by edge.
    const tRect box = Box(c.poly);
    const tPt mid{(box.l + box.r) / 2, (box.t + box.b) / 2};
    const double size = (box.r - box.l) / 3;
    const std::vector<std::vector<tPt>> covers{
        HalfDisc(mid, size, 0.0, 0.3),  // walked chain by chain
        HalfDisc(mid + tPt{size / 3, 0}, size, 2.5, -1.1),  // the same, sheared
        Pentagram(mid, size * 1.2),  // edge by edge, wound twice in the middle
        Subdivided(triangle, 12),  // edge by edge: too many edges for the chains
        Rect(box.l - 1, mid.y, box.r + 1, box.b + 1),  // past the grid's box
    };
    for (std::size_t k = 0; k < covers.size(); ++k) {
      tIdRanges covered;
      g.addCovered(covers[k].data(), covers[k].size(), covered, work);
      ExpectOrdered(covered);
      EXPECT_EQ(Ids(covered), IdsCovered(g, c.poly, covers[k])) << "cover " << k;
    }
  }
}

// A polygon that rises along one chain and falls along the other is walked
// chain by chain; the same one with more edges than that walk takes, edge
// by edge: both cover the same points.
TEST(CoverGrid, ChainWalkAndEdgeWalkCoverAlike) {
  tCoverGrid g = Lay(GlyphE(), 0.5);
  for (const double shear : {0.0, 0.8, -3.0, 11.0}) {
    for (const double turn : {0.0, 0.4, 1.57079632679, 2.9}) {
      const std::vector<tPt> disc = HalfDisc({30, -25}, 18, shear, turn);
      const std::vector<tPt> many = Subdivided(disc, 2);  // 50 points: walked edge by edge
      tIdRanges a, b;
      double work = 0.0;
      g.addCovered(disc.data(), disc.size(), a, work);
      g.addCovered(many.data(), many.size(), b, work);
      EXPECT_EQ(Ids(a), Ids(b)) << "shear " << shear << " turn " << turn;
      EXPECT_FALSE(a.empty());
    }
  }
}

// Rows that pass exactly through vertices and along edges: an edge holds its
// lower end and not its upper, and a point on a crossing is not inside.
TEST(CoverGrid, RowsAtVertexHeights) {
  struct Case {
    const char* name;
    std::vector<tPt> poly;
    tRect box;
    std::vector<std::size_t> perRow;
  };
  const std::vector<Case> cases{
      // Apex on row 0 (its two edges meet there: nothing between them), side
      // vertices on row 4 (one edge ends there, the next begins: crossed
      // once each side), the lowest vertex on row 7 (both edges end there).
      {"diamond", {{4, 0.5}, {7.8, 4.5}, {4, 7.5}, {0.2, 4.5}}, {0, 0, 8, 8}, {0, 2, 4, 6, 8, 6, 2, 0}},
      // Top edge along row 0 (its points inside), bottom along row 3 (not).
      {"rectangle on rows", Rect(1, 0.5, 5, 3.5), {0, 0, 6, 4}, {4, 4, 4, 0}},
      // Sides through the columns' points: those points are on a crossing.
      {"rectangle on columns", Rect(1.5, 0.2, 4.5, 3.8), {0, 0, 6, 4}, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tCoverGrid g;
    double work = 0.0;
    g.lay(c.poly, c.box, 1.0, {}, work);
    ASSERT_EQ(static_cast<std::size_t>(g.rows()), c.perRow.size());
    for (long r = 0; r < g.rows(); ++r) EXPECT_EQ(g.rowFirst(r + 1) - g.rowFirst(r), c.perRow.at(r)) << "row " << r;
    EXPECT_EQ(g.count(), PointsInside(g, c.poly).size());
    // Covered on a larger grid, the same rule.
    tCoverGrid big;
    big.lay(Rect(-1, -1, 10, 10), {-1, -1, 10, 10}, 1.0, {}, work);
    tIdRanges covered;
    big.addCovered(c.poly.data(), c.poly.size(), covered, work);
    EXPECT_EQ(Ids(covered).size(), g.count());
    EXPECT_EQ(Ids(covered), IdsCovered(big, Rect(-1, -1, 10, 10), c.poly));
  }
}

TEST(CoverGrid, EmptyAndDegenerate) {
  const std::vector<tPt> triangle{{1, 1}, {3, 1}, {2, 3}};
  double work = 0.0;
  struct Case {
    const char* name;
    std::vector<tPt> poly;
    tRect box;
    long rows;
  };
  const double nan = std::nan("");
  const std::vector<Case> cases{
      {"no points", {}, {0, 0, 4, 4}, 4},
      {"on one line", {{0, 0}, {2, 2}, {4, 4}}, {0, 0, 4, 4}, 4},
      {"flat", {{0, 1}, {4, 1}, {2, 1}}, {0, 1, 4, 1}, 0},
      {"no height", Rect(0, 2, 4, 2), {0, 2, 4, 2}, 0},
      {"a point no number", {{0, 0}, {4, 0}, {nan, 2}, {0, 4}}, {0, 0, 4, 4}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tCoverGrid g;
    g.lay(c.poly, c.box, 1.0, {}, work);
    EXPECT_EQ(g.rows(), c.rows);
    EXPECT_EQ(g.count(), 0u);
    EXPECT_EQ(PointsInside(g, c.poly).size(), 0u);
    tIdRanges covered;
    g.addCovered(triangle.data(), triangle.size(), covered, work);
    g.addCovered(triangle.data(), 2, covered, work);
    g.addCovered(nullptr, 0, covered, work);
    EXPECT_EQ(Ids(covered), IdsCovered(g, c.poly, triangle));
    for (long r = 0; r < g.rows(); ++r) EXPECT_FALSE(g.pathOnColumn(r));
  }
  // A grid of a million columns is not laid out.
  tCoverGrid g;
  EXPECT_THROW(g.lay(Rect(0, 0, 2e6, 1), {0, 0, 2e6, 1}, 1.0, {}, work), tTooMuchWork);
  // Nor one whose work is past the bound.
  double spent = SV_COVER_WORK_BOUND;
  EXPECT_THROW(g.lay(Rect(0, 0, 4, 4), {0, 0, 4, 4}, 1.0, {}, spent), tTooMuchWork);
}

// The open path's crossings of each row that holds a point: those of every
// edge, by x; whether one lies on a point's column.
TEST(CoverGrid, PathCrossingsPerRow) {
  const std::vector<tPt> path{{-1, 0.2}, {3, 5.5}, {6.5, 0.5}, {6.5, 3.5}, {8, 3.5}, {2, 9.7}};
  tCoverGrid g = Lay(Rect(0, 0, 10, 10), 1.0, path);
  bool anyOnColumn = false;
  for (long r = 0; r < g.rows(); ++r) {
    std::vector<std::pair<double, int>> want;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      double x = 0.0;
      int dir = 0;
      if (Crosses(path[i], path[i + 1], g.rowY(r), x, dir)) want.emplace_back(x, dir);
    }
    std::sort(want.begin(), want.end());
    std::vector<std::pair<double, int>> got;
    bool onColumn = false;
    for (auto [c, end] = g.pathAt(r); c != end; ++c) {
      got.emplace_back(c->x, c->dir);
      EXPECT_EQ(c->x, path.at(c->edge).x + (g.rowY(r) - path.at(c->edge).y) *
                                               (path.at(c->edge + 1).x - path.at(c->edge).x) /
                                               (path.at(c->edge + 1).y - path.at(c->edge).y));
      onColumn = onColumn || g.colX(g.colFrom(c->x, false)) == c->x;
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << "row " << r;
    EXPECT_EQ(g.pathOnColumn(r), onColumn) << "row " << r;
    anyOnColumn = anyOnColumn || onColumn;
  }
  EXPECT_TRUE(anyOnColumn);  // the vertical edge at 6.5
  EXPECT_THROW(g.pathAt(g.rows()), std::out_of_range);
}

// ---- rows, spans, bands and ranges

TEST(CoverRows, SpansByTheWindingRule) {
  // Two stretches wound once, one twice between them, one wound back to nought.
  std::vector<std::pair<double, int>> row{{9, 1}, {1, -1}, {3, -1}, {5, 1}, {11, -1}, {12, 1}};
  tSpans spans;
  fAddSpans(row, spans);
  std::sort(spans.begin(), spans.end());
  EXPECT_EQ(spans, (tSpans{{1, 3}, {3, 5}, {5, 9}, {11, 12}}));
  tSpans none;
  std::vector<std::pair<double, int>> empty;
  fAddSpans(empty, none);
  EXPECT_TRUE(none.empty());
}

TEST(CoverRows, CrossingsPerRowAsEdgeByEdge) {
  const std::vector<tPt> poly = GlyphE();
  const double step = 0.8, y0 = -60.0;
  tCrossings cross(90);
  long lo = 90, hi = -1;
  double work = 0.0;
  fAddCrossings(poly.data(), poly.size(), y0, step, cross, lo, hi, work);
  long wantLo = 90, wantHi = -1;
  for (long r = 0; r < 90; ++r) {
    std::vector<std::pair<double, int>> want;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      double x = 0.0;
      int dir = 0;
      if (Crosses(poly[i], poly[(i + 1) % poly.size()], fRowY(y0, step, r), x, dir)) want.emplace_back(x, dir);
    }
    std::vector<std::pair<double, int>> got = cross.at(r);
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << "row " << r;
    if (!want.empty()) {
      wantLo = std::min(wantLo, r);
      wantHi = std::max(wantHi, r);
    }
  }
  EXPECT_LT(0, wantLo);  // the glyph lies inside the rows
  EXPECT_LT(wantHi, 89);
  EXPECT_EQ(lo, wantLo);
  EXPECT_EQ(hi, wantHi);
  EXPECT_GT(work, static_cast<double>(poly.size()));
}

TEST(CoverRows, EdgeBandsCrossAsEveryEdge) {
  std::vector<tPt> path;
  for (int i = 0; i < 60; ++i) path.push_back({i * 0.7, 10.0 * std::sin(i * 0.9) + (i % 7 == 0 ? 0.0 : 0.25)});
  path.push_back({50, 3.25});  // a level edge
  path.push_back({52, 3.25});
  path.push_back({std::nan(""), 1});  // no number: its edges cross nothing
  path.push_back({53, 2});
  std::vector<double> ys;
  for (const tPt& p : path) ys.push_back(p.y);  // rows through every vertex
  for (double y = -12; y < 12; y += 0.37) ys.push_back(y);
  for (const double h : {0.3, 1.0, 4.0, 40.0}) {
    double work = 0.0;
    const tEdgeBands bands(path, h, work);
    EXPECT_GT(work, 0.0);
    for (const double y : ys) {
      std::vector<std::tuple<std::size_t, double, int>> want, got;
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        double x = 0.0;
        int dir = 0;
        if (Crosses(path[i], path[i + 1], y, x, dir)) want.emplace_back(i, x, dir);
      }
      bands.eachCrossing(y, work, [&](std::size_t e, double x, int dir) { got.emplace_back(e, x, dir); });
      EXPECT_EQ(got, want) << "band height " << h << " row " << y;
    }
  }
  double work = 0.0;
  const std::vector<tPt> none;
  const tEdgeBands empty(none, 1.0, work);
  int calls = 0;
  empty.eachCrossing(0.0, work, [&](std::size_t, double, int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(CoverRanges, CommonAndOnlyInAsSets) {
  const std::vector<tIdRanges> lists{
      {}, {{0, 5}}, {{2, 3}, {7, 12}}, {{0, 1}, {4, 8}, {11, 20}}, {{5, 6}, {6, 7}, {9, 30}}, {{3, 4}},
      // Many ranges before the other list's first, or after its last.
      {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {40, 50}}, {{45, 46}, {60, 61}, {62, 70}}};
  for (const tIdRanges& a : lists) {
    for (const tIdRanges& b : lists) {
      const std::vector<std::size_t> ia = Ids(a), ib = Ids(b);
      std::vector<std::size_t> both, only, gotBoth, gotOnly;
      std::set_intersection(ia.begin(), ia.end(), ib.begin(), ib.end(), std::back_inserter(both));
      std::set_difference(ia.begin(), ia.end(), ib.begin(), ib.end(), std::back_inserter(only));
      fEachCommon(a, b, [&](std::size_t f, std::size_t e) {
        for (std::size_t i = f; i < e; ++i) gotBoth.push_back(i);
      });
      fEachOnlyIn(a, b, [&](std::size_t f, std::size_t e) {
        for (std::size_t i = f; i < e; ++i) gotOnly.push_back(i);
      });
      EXPECT_EQ(gotBoth, both);
      EXPECT_EQ(gotOnly, only);
      // The same lists read in place.
      std::vector<std::size_t> inPlace;
      fEachCommon(tIdSpan{a.data(), a.size()}, tIdSpan{b.data(), b.size()}, [&](std::size_t f, std::size_t e) {
        for (std::size_t i = f; i < e; ++i) inPlace.push_back(i);
      });
      EXPECT_EQ(inPlace, both);
    }
  }
}

// ---- the sweep

// A polygon moving over a 20 x 10 grid: a fixed edge at x = 2 (as a stretch
// of a path would give) and edges of its own that move right, swinging back
// now and then, at times with a notch (three own crossings), at times
// through the columns' points; on every other row the other way round
// (wound -1).
constexpr int kSweepSteps = 240;

tOwnCrossings OwnAt(long r, int k) {
  tOwnCrossings own;
  const int way = r % 2 == 0 ? 1 : -1;
  double x = 6.0 + 0.04 * k + 1.5 * std::sin(0.25 * k) + 0.21 * static_cast<double>(r);
  if (k % 37 == 0) x = 7.5 + static_cast<double>(r % 3);  // on a column's points
  if ((k / 25) % 2 == 1) {
    own.at = {{{x - 2.6, way}, {x - 1.3, -way}, {x, way}}};
    own.n = 3;
  } else {
    own.at[0] = {x, way};
    own.n = 1;
  }
  return own;
}

std::vector<std::pair<double, int>> CrossAt(long r, const tOwnCrossings& own) {
  std::vector<std::pair<double, int>> cross{{2.0, r % 2 == 0 ? -1 : 1}};
  for (std::size_t i = 0; i < own.n; ++i) cross.push_back(own.at[i]);
  std::sort(cross.begin(), cross.end());
  return cross;
}

// The points strictly between crossings wound other than nought.
std::vector<std::size_t> CoveredAt(const tCoverGrid& g, int k) {
  std::vector<std::size_t> out;
  for (long r = 0; r < g.rows(); ++r) {
    const std::vector<std::pair<double, int>> cross = CrossAt(r, OwnAt(r, k));
    for (long c = 0; c < g.cols(); ++c) {
      const double x = g.colX(c);
      int wind = 0;
      bool on = false;
      for (const auto& [cx, dir] : cross) {
        on = on || cx == x;
        if (cx > x) wind += dir;
      }
      if (!on && wind != 0) out.push_back(g.colId(r, c));
    }
  }
  return out;
}

TEST(CoverSweep, MovedRowsAgreeWithCountingAfresh) {
  tCoverGrid g = Lay(Rect(0, 0, 20, 10), 1.0);
  ASSERT_EQ(g.count(), 200u);
  tCoverSweep afresh, moved;
  afresh.start(g, kSweepSteps);
  moved.start(g, kSweepSteps);
  std::vector<tOwnCells> cells(g.rows()), cellsAfresh(g.rows());
  long totalA = 0, totalB = 0;
  double workA = 0.0, workB = 0.0;
  int same = 0, shifted = 0, counted = 0;
  std::vector<long> totals(kSweepSteps + 1, 0);
  for (int k = 1; k < kSweepSteps; ++k) {
    for (long r = 0; r < g.rows(); ++r) {
      const tOwnCrossings own = OwnAt(r, k);
      const std::vector<std::pair<double, int>> cross = CrossAt(r, own);
      workA += static_cast<double>(cross.size());
      tCoverSweep::setCells(g, own, static_cast<double>(cross.size()), cellsAfresh.at(r));
      afresh.countRow(g, r, k, cross, totalA);
      if (k > 1 && fSameCells(own, cells.at(r), workB)) {
        ++same;
        continue;
      }
      if (k > 1 && moved.moveRow(g, r, k, own, cells.at(r), totalB, workB)) {
        ++shifted;
        continue;
      }
      ++counted;
      workB += static_cast<double>(cross.size());
      tCoverSweep::setCells(g, own, static_cast<double>(cross.size()), cells.at(r));
      moved.countRow(g, r, k, cross, totalB);
    }
    ASSERT_EQ(totalA, static_cast<long>(CoveredAt(g, k).size())) << "step " << k;
    ASSERT_EQ(totalB, totalA) << "step " << k;
    totals.at(k) = totalA;
  }
  // Each way of keeping a row was taken; the work is what counting afresh counts.
  EXPECT_GT(same, 500);
  EXPECT_GT(shifted, 500);
  EXPECT_GT(counted, 50);
  EXPECT_EQ(workB, workA);

  afresh.finish();
  moved.finish();
  const std::vector<tIdRanges> sets{{{0, 200}}, {{0, 7}, {45, 80}, {150, 151}}, {{19, 21}, {99, 133}}, {}};
  for (const tIdRanges& set : sets) {
    std::vector<std::size_t> table;
    moved.table(set, table);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kSweepSteps + 2));
    for (int k = 1; k < kSweepSteps; ++k) {
      const std::vector<std::size_t> covered = CoveredAt(g, k);
      std::size_t want = 0;
      for (const std::size_t id : Ids(set)) want += std::binary_search(covered.begin(), covered.end(), id) ? 1 : 0;
      std::size_t a = 0, b = 0;
      for (const auto& [first, end] : set) {
        a += afresh.count(first, end, k);
        b += moved.count(first, end, k);
      }
      ASSERT_EQ(a, want) << "step " << k;
      ASSERT_EQ(b, want) << "step " << k;
      ASSERT_EQ(table.at(k), want) << "step " << k;
    }
  }
  std::size_t all = 0;
  for (int k = 1; k < kSweepSteps; ++k) all += moved.count(0, 200, k) == static_cast<std::size_t>(totals.at(k));
  EXPECT_EQ(all, static_cast<std::size_t>(kSweepSteps - 1));
  EXPECT_THROW(moved.count(0, 201, 5), std::out_of_range);
}

TEST(CoverSweep, NothingSweptCoversNothing) {
  tCoverGrid g = Lay(Rect(0, 0, 4, 4), 1.0);
  tCoverSweep s;
  s.start(g, 10);
  long total = 0;
  // A row whose crossings lie outside the grid, both ways.
  s.countRow(g, 1, 3, {{-5.0, -1}, {-4.0, 1}}, total);
  s.countRow(g, 2, 3, {{8.0, -1}, {9.0, 1}}, total);
  EXPECT_EQ(total, 0);
  s.finish();
  for (int k = 0; k <= 11; ++k) EXPECT_EQ(s.count(0, g.count(), k), 0u);
  std::vector<std::size_t> table;
  s.table({{0, 16}}, table);
  EXPECT_EQ(table, std::vector<std::size_t>(12, 0));
  // An empty grid: nothing to count.
  tCoverGrid none;
  double work = 0.0;
  none.lay({}, {0, 0, 0, 0}, 1.0, {}, work);
  s.start(none, 10);
  s.finish();
  EXPECT_EQ(s.count(0, 0, 4), 0u);
}

}  // namespace
