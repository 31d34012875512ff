#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "path/PathGeoFixture.h"
#include "path/fPathCutGet.h"
#include "path/fPathCutUtil.h"

namespace {

using namespace path_fixture;

// ---- divide and join

TEST(PathCutGet, DivideSplitsTheStemOffT) {
  const tVioss t = Glyph(u"T");
  tVioss result{{}};  // replaced
  fPathCutGetOne(t, {{3, 6}}, 0, result);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(Idxs(result[0]), (std::vector<int>{3, 4, 5, 6}));        // the stem
  EXPECT_EQ(Idxs(result[1]), (std::vector<int>{6, 7, 0, 1, 2, 3}));  // the bar
  for (const auto& r : result) ExpectClosedOutline(r);
  ExpectRelNear(SumSigned(result), SignedArea(t[0]));
  // Both keep the fill's orientation.
  EXPECT_GT(SignedArea(result[0]) * SignedArea(t[0]), 0.0);
  EXPECT_GT(SignedArea(result[1]) * SignedArea(t[0]), 0.0);
}

TEST(PathCutGet, DivideOrderFollowsTheIndices) {
  const tVioss l = Glyph(u"L");
  struct Case {
    int a, b;
    std::vector<int> p, q;
  };
  const Case cases[] = {{2, 5, {2, 3, 4, 5}, {5, 0, 1, 2}}, {5, 2, {5, 0, 1, 2}, {2, 3, 4, 5}}, {1, 2, {1, 2}, {2, 3, 4, 5, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    tVioss result;
    fPathCutGetOne(l, {{c.a, c.b}}, 0, result);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(Idxs(result[0]), c.p);
    EXPECT_EQ(Idxs(result[1]), c.q);
    ExpectRelNear(SumSigned(result), SignedArea(l[0]));
  }
}

TEST(PathCutGet, SmoothCutEdgesOnACurvedGlyph) {
  const tVioss o = Glyph(u"O");
  for (std::uint8_t smooth : {0, 1}) {
    SCOPED_TRACE(int(smooth));
    tVioss result;
    fPathCutGetOne(o, {{0, 4}}, smooth, result);
    ASSERT_EQ(result.size(), 2u);
    const std::vector<tVio>& p = result[0];
    const double len = fGetLen(p.front().pt - p.back().pt);
    EXPECT_NEAR(fGetLen(p.front().tanIn), smooth ? len * 0.3333 : 0.0, 1e-9);
    EXPECT_NEAR(fGetLen(p.back().tanOut), smooth ? len * 0.3333 : 0.0, 1e-9);
    // The handles away from the cut keep the glyph's curve.
    EXPECT_EQ(p.front().tanOut.x, o[0][0].tanOut.x);
    EXPECT_EQ(p.back().tanIn.y, o[0][4].tanIn.y);
  }
}

TEST(PathCutGet, JoinMakesAKeyholeOfAFillAndItsHole) {
  for (const char16_t* ch : {u"A", u"D", u"o", u"O"}) {
    SCOPED_TRACE(testing::Message() << char(ch[0]));
    const tVioss g = Glyph(ch);
    ASSERT_EQ(g.size(), 2u);
    const int a = 2, b = 1;
    tVioss result;
    fPathCutGetTwo(g, {{a}, {b}}, 0, result);
    ASSERT_EQ(result.size(), 1u);
    const std::vector<tVio>& k = result[0];
    EXPECT_EQ(k.size(), g[0].size() + g[1].size() + 2);
    EXPECT_EQ(k.front().idx, a);
    EXPECT_EQ(k.at(g[0].size()).idx, a);
    EXPECT_EQ(k.at(g[0].size() + 1).idx, b);
    EXPECT_EQ(k.back().idx, b);
    // The bridge is walked once each way: straight, so the keyhole's area is
    // the fill's less the hole's.
    EXPECT_EQ(k.at(g[0].size()).tanOut.x, 0.0);
    EXPECT_EQ(k.front().tanIn.y, 0.0);
    ExpectRelNear(SignedArea(k), SignedArea(g[0]) + SignedArea(g[1]));
  }
}

TEST(PathCutGet, JoinSmallCase) {
  // 4 vertices at a = 2 and 3 at b = 0.
  const tVioss g{{tVio{{0, 0}, {}, {}, 0}, tVio{{10, 0}, {}, {}, 1}, tVio{{10, 10}, {}, {}, 2}, tVio{{0, 10}, {}, {}, 3}},
                 {tVio{{2, 2}, {}, {}, 0}, tVio{{4, 2}, {}, {}, 1}, tVio{{2, 4}, {}, {}, 2}}};
  tVioss result;
  fPathCutGetTwo(g, {{2}, {0}}, 1, result);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(Idxs(result[0]), (std::vector<int>{2, 3, 0, 1, 2, 0, 1, 2, 0}));
  const double bridge = fGetLen(tPt{10, 10} - tPt{2, 2});
  EXPECT_NEAR(fGetLen(result[0][4].tanOut), bridge * 0.3333, 1e-9);
  EXPECT_NEAR(fGetLen(result[0][5].tanIn), bridge * 0.3333, 1e-9);
}

TEST(PathCutGet, MissingEntriesThrow) {
  const tVioss t = Glyph(u"T");
  tVioss result;
  EXPECT_THROW(fPathCutGetOne(t, {{3}}, 0, result), std::out_of_range);
  EXPECT_THROW(fPathCutGetOne(t, {}, 0, result), std::out_of_range);
  EXPECT_THROW(fPathCutGetTwo(t, {{3}, {0}}, 0, result), std::out_of_range);
  EXPECT_THROW(fPathCutGetTwo(Glyph(u"o"), {{3}}, 0, result), std::out_of_range);
  EXPECT_THROW(fPathCutGetOne(t, {{3, 8}}, 0, result), std::out_of_range);
  EXPECT_TRUE(result.empty());
}

// ---- traverse

TEST(PathCutGet, TraverseOpensTheRingOfO) {
  const tVioss o = Glyph(u"o");
  const bool ccw = SignedArea(o[0]) <= 0;
  // Two fill vertices on the right, one hole vertex on the right.
  for (std::uint8_t smooth : {0, 1}) {
    SCOPED_TRACE(int(smooth));
    tVioss result;
    fPathCutGetTraverse(o, Sel(o, {{1, 3}, {6}}), smooth, ccw, result);
    ASSERT_EQ(result.size(), 2u);
    const std::vector<tVio>& large = result[0];
    const std::vector<tVio>& small = result[1];
    EXPECT_EQ(small.size(), 3u + 1u);               // |F| + 1
    EXPECT_EQ(large.size(), 7u + o[1].size() + 1);  // |H| + |O| + 1
    EXPECT_EQ(Idxs(small), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(fGetIsAlmostEqualPt(small.back().pt, o[1][6].pt));
    // The small piece's cut edges are straight in both cases.
    EXPECT_EQ(fGetLen(small.back().tanIn) + fGetLen(small.back().tanOut), 0.0);
    EXPECT_EQ(fGetLen(small.front().tanIn), 0.0);
    // The large piece runs round the hole once, in the hole's own direction.
    EXPECT_EQ(large.at(7).idx, 6);
    EXPECT_EQ(large.back().idx, 6);
    const double cut = fGetLen(large.at(6).pt - large.at(7).pt);
    EXPECT_NEAR(fGetLen(large.at(6).tanOut), smooth ? cut * 0.3333 : 0.0, 1e-9);
    for (const auto& r : result) ExpectClosedOutline(r);
  }
}

TEST(PathCutGet, TraverseKeepsTheAreaOfA) {
  const tVioss a = Glyph(u"A");
  tVioss result;
  fPathCutGetTraverse(a, Sel(a, {{4, 5}, {1}}), 0, SignedArea(a[0]) <= 0, result);
  ASSERT_EQ(result.size(), 2u);
  ExpectRelNear(SumSigned(result), SignedArea(a[0]) + SignedArea(a[1]));
  // The selection may name the hole first.
  const tVioss swapped{a[1], a[0]};
  tVioss again;
  fPathCutGetTraverse(swapped, Sel(swapped, {{1}, {4, 5}}), 0, SignedArea(a[0]) <= 0, again);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(Idxs(again[0]), Idxs(result[0]));
}

TEST(PathCutGet, TraverseRejectsWhatIsNoRing) {
  const tVioss o = Glyph(u"o");
  const std::uint8_t ccw = SignedArea(o[0]) <= 0;
  const tVioss three{o[0], o[1], o[1]};
  struct Case {
    const char* what;
    tVioss outlines;
    std::vector<std::vector<int>> sel;
    std::uint8_t ccw;
  };
  const Case cases[] = {
      {"two on the hole, one on the fill", o, {{6}, {1, 3}}, ccw},
      {"main orientation the other way", o, {{1, 3}, {6}}, std::uint8_t(!ccw)},
      {"three on one outline", o, {{1, 3, 5}, {}}, ccw},
      {"1 + 1 + 1", three, {{1}, {2}, {3}}, ccw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tVioss result;
    fPathCutGetTraverse(c.outlines, Sel(c.outlines, c.sel), 0, c.ccw, result);
    EXPECT_TRUE(result.empty());
  }
}

TEST(PathCutGet, TraverseCentreOutsideOrTiedGivesNothing) {
  // A square fill with a square hole. Cut at two opposite corners of the fill,
  // the hole's centre lies on the cut line: both halves count it, and both
  // hold as many hole vertices, so no side can be chosen.
  const tVioss ring{{tVio{{0, 0}, {}, {}, 0}, tVio{{10, 0}, {}, {}, 1}, tVio{{10, 10}, {}, {}, 2}, tVio{{0, 10}, {}, {}, 3}},
                    {tVio{{3, 3}, {}, {}, 0}, tVio{{3, 7}, {}, {}, 1}, tVio{{7, 7}, {}, {}, 2}, tVio{{7, 3}, {}, {}, 3}}};
  const std::uint8_t ccw = SignedArea(ring[0]) <= 0;
  // With the hole far off to the side the centre lies in neither half.
  tVioss off = ring;
  for (tVio& v : off[1]) v.pt = v.pt + tPt{100, 0};
  struct Case {
    const char* what;
    tVioss outlines;
    std::vector<std::vector<int>> sel;
  };
  const Case cases[] = {{"centre on the cut: equal hole counts", ring, {{0, 2}, {0}}},
                        {"centre outside both halves", off, {{0, 2}, {0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tVioss result;
    fPathCutGetTraverse(c.outlines, Sel(c.outlines, c.sel), 0, ccw, result);
    EXPECT_TRUE(result.empty());
  }
  // One side holds the centre: the cut works.
  tVioss result;
  fPathCutGetTraverse(ring, Sel(ring, {{0, 1}, {0}}), 0, ccw, result);
  ASSERT_EQ(result.size(), 2u);
  ExpectRelNear(SumSigned(result), SignedArea(ring[0]) + SignedArea(ring[1]));
}

// ---- X cut

struct XCase {
  const char16_t* ch;
  std::vector<int> corners;
};

TEST(PathCutGet, XCutSeparatesTheStrokesOfPlusAndX) {
  const XCase cases[] = {{u"+", {1, 4, 7, 10}}, {u"x", {1, 4, 7, 10}}};
  for (const XCase& c : cases) {
    for (std::uint8_t smooth : {0, 1}) {
      SCOPED_TRACE(testing::Message() << char(c.ch[0]) << " smooth " << int(smooth));
      const tVioss g = Glyph(c.ch);
      const std::uint8_t ccw = SignedArea(g[0]) <= 0;
      tVioss result;
      fPathCutGetX(g, Sel(g, {c.corners}), smooth, ccw, result);
      ASSERT_EQ(result.size(), 2u);
      std::vector<tVio> quad;
      for (int k : c.corners) quad.push_back(g[0].at(k));
      const tPt centre = fGetCtrPt(fGetVtxs(quad));
      for (const auto& r : result) {
        ExpectClosedOutline(r);
        // Each stroke runs straight through the crossing.
        EXPECT_TRUE(fGetIsInsideShape(centre, fGetVtxs(r)));
        for (const tVio& q : quad) EXPECT_TRUE(HasPoint(r, q.pt));
        EXPECT_EQ(r.size(), 8u);
        EXPECT_GT(SignedArea(r) * SignedArea(g[0]), 0.0);
      }
      if (!smooth) {
        // The strokes overlap on the crossing area: once too often in the sum.
        ExpectRelNear(SumSigned(result), SignedArea(g[0]) + SignedArea(quad) * (SignedArea(quad) * SignedArea(g[0]) > 0 ? 1 : -1));
      }
    }
  }
}

TEST(PathCutGet, XCutFindsTheQuadrilateralWhateverTheSelectionOrder) {
  // Two outlines with two corners each: the quadrilateral comes from the
  // corners' positions, not from the order they were selected in.
  const tVioss g = Glyph(u"+");
  const std::uint8_t ccw = SignedArea(g[0]) <= 0;
  tVioss a;
  fPathCutGetX(g, Sel(g, {{1, 4, 7, 10}}), 0, ccw, a);
  tVioss rotated{g[0]};
  std::rotate(rotated[0].begin(), rotated[0].begin() + 4, rotated[0].end());
  fRefreshViosIdxs(rotated);
  tVioss b;
  fPathCutGetX(rotated, Sel(rotated, {{0, 3, 6, 9}}), 0, ccw, b);
  ASSERT_EQ(b.size(), 2u);
  ExpectRelNear(SumSigned(a), SumSigned(b));
}

TEST(PathCutGet, XCutWithoutASimpleQuadrilateralChangesNothing) {
  // Four corners on one line: every order has touching opposite sides.
  const std::vector<tVio> line{tVio{{0, 0}, {}, {}, 0}, tVio{{1, 0}, {}, {}, 1}, tVio{{2, 0}, {}, {}, 2},
                               tVio{{3, 0}, {}, {}, 3}, tVio{{3, 5}, {}, {}, 4}};
  tVioss result{{tVio{}}};
  fPathCutGetX({line}, Sel({line}, {{0, 1, 2, 3}}), 0, 1, result);
  EXPECT_EQ(result.size(), 1u);
  EXPECT_THROW(fPathCutGetX({line}, Sel({line}, {{0, 1, 2}}), 0, 1, result), std::out_of_range);
}

TEST(PathCutGet, OpenPiecesRunBetweenSelectedVertices) {
  const tVioss g = Glyph(u"+");
  tVioss pieces;
  fGetOpenVioss(g[0], Sel(g, {{1, 4, 7, 10}})[0], pieces);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(Idxs(pieces[0]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Idxs(pieces[3]), (std::vector<int>{10, 11, 0, 1}));
  pieces.clear();
  fGetOpenVioss(g[0], Sel(g, {{5}})[0], pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].size(), g[0].size() + 1);
  EXPECT_THROW(fGetOpenVioss(g[0], {}, pieces), std::out_of_range);
}

TEST(PathCutGet, ChainsUseEveryPieceOnce) {
  // Corners q0..q3 of a unit square. X runs from q0 to q2 and is extended to
  // q3, where Y starts; Y ends off the corners, so the chain X+Y cannot
  // close. Z ends on q3 and is extended to q0, where the chain X+Y starts:
  // X and Y must not come out a second time inside Z's chain.
  const tPt q0{0, 0}, q1{1, 0}, q2{1, 1}, q3{0, 1};
  std::vector<tVio> quad;
  for (tPt q : {q0, q1, q2, q3}) quad.push_back(tVio{q, {}, {}, 0});
  const tVioss pieces{{tVio{q0, {}, {}, 100}, tVio{{2, 2}, {}, {}, 101}, tVio{q2, {}, {}, 102}},
                      {tVio{q3, {}, {}, 200}, tVio{{-3, 3}, {}, {}, 201}},
                      {tVio{{-5, -5}, {}, {}, 300}, tVio{q3, {}, {}, 301}}};
  tVioss result;
  vGetCnctVioss(pieces, quad, 0, result);
  std::map<int, int> seen;
  for (const auto& r : result) {
    for (const tVio& v : r) ++seen[v.idx];
  }
  for (int tag : {100, 101, 102, 200, 201, 300, 301}) EXPECT_EQ(seen[tag], 1) << tag;
  ASSERT_EQ(result.size(), 2u);
  // A chain that cannot close is closed from its last vertex to its first;
  // only extension corners are dropped, never a vertex of a piece.
  EXPECT_EQ(Idxs(result[0]), (std::vector<int>{100, 101, 102, 200, 201}));
  EXPECT_EQ(Idxs(result[1]), (std::vector<int>{300, 301}));
}

}  // namespace
