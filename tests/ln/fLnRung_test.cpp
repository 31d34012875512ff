// Rungs across a stroke: the working ring, the partner search and its limits,
// touch points, mute pins and crossing rungs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <stdexcept>

#include "LnFixtures.h"
#include "ln/fLnRung.h"
#include "ln/fLnStroke.h"
#include "ln/fLnUtil.h"

using lnfix::fPolygon;
using lnfix::fRungs;
using tRungList = std::vector<std::pair<int, int>>;

namespace {

const tRect kBarRect{0, 0, 100, 20};

std::vector<tVioEx> fBar(double h = 20.0) { return fPolygon({{0, 0}, {0, h}, {100, h}, {100, 0}}); }

std::vector<tVioEx> fRing(std::vector<tVioEx> outline, const tRect& rect, const tPinDt& pins = tPinDt{},
                          uint8_t isCcw = 1) {
  std::vector<tVioEx> ring;
  fGetHzLns(outline, nullptr, rect, isCcw, pins, ring);
  return ring;
}

// Rungs are mutual and never join an entry to itself.
void fExpectMutual(const std::vector<tVioEx>& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const int b = ring[i].buddy;
    if (b < 0) continue;
    EXPECT_NE(b, static_cast<int>(i));
    EXPECT_EQ(fLnAt(ring, b).buddy, static_cast<int>(i)) << "entry " << i;
  }
}

}  // namespace

TEST(LnRung, BarRingHasMidPointsAndOneRungBetweenTheLongSides) {
  const std::vector<tVioEx> ring = fRing(fBar(), kBarRect);
  ASSERT_EQ(ring.size(), 8u);
  const tPt expected[8] = {{0, 0}, {0, 10}, {0, 20}, {50, 20}, {100, 20}, {100, 10}, {100, 0}, {50, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ring[i].pt.x, expected[i].x) << i;
    EXPECT_EQ(ring[i].pt.y, expected[i].y) << i;
    EXPECT_EQ(ring[i].ringIdx, i);
    EXPECT_EQ(ring[i].prev, (i + 7) % 8);
    EXPECT_EQ(ring[i].next, (i + 1) % 8);
    EXPECT_EQ(ring[i].isMid, i % 2);
    EXPECT_EQ(ring[i].idx, i / 2);  // a mid point carries the index of the vertex before it
  }
  EXPECT_EQ(fRungs(ring), (tRungList{{3, 7}}));
  EXPECT_EQ(ring[3].rungLen, 20.0);
  EXPECT_EQ(ring[7].rungLen, 20.0);
  EXPECT_EQ(ring[3].rungBox.l, 50.0);
  EXPECT_EQ(ring[3].rungBox.t, 0.0);
  EXPECT_EQ(ring[3].rungBox.b, 20.0);
  fExpectMutual(ring);
}

TEST(LnRung, EmptyAndOneVertexOutlines) {
  EXPECT_TRUE(fRing({}, kBarRect).empty());
  const std::vector<tVioEx> ring = fRing(fPolygon({{5, 5}}), kBarRect);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].prev, 1);
  EXPECT_EQ(ring[0].next, 1);
  EXPECT_EQ(ring[1].prev, 0);
  EXPECT_EQ(ring[1].next, 0);
  EXPECT_TRUE(fRungs(ring).empty());
}

TEST(LnRung, VertexHandlesAreHalvedAndTheOriginalsKept) {
  std::vector<tVioEx> outline = lnfix::fCircle();
  const std::vector<tPt> ins = lnfix::fCircleIns();
  ASSERT_TRUE(lnfix::fIsCcw(outline));
  std::vector<tVioEx> ring;
  fGetHzLns(outline, nullptr, tRect{0, 0, 100, 100}, 1, tPinDt{}, ring);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(outline[i].tanIn.x, ins[i].x / 2, 1e-12);
    EXPECT_NEAR(outline[i].tanIn.y, ins[i].y / 2, 1e-12);
    EXPECT_EQ(outline[i].orgTanIn.x, ins[i].x);
    EXPECT_EQ(ring[2 * i].orgTanIn.y, ins[i].y);
    EXPECT_NEAR(ring[2 * i].tanOut.x, -ins[i].x / 2, 1e-12);
  }
  // Opposite points of a circle lie a whole diameter apart, beyond the
  // search radius: a circle has no rung.
  EXPECT_TRUE(fRungs(ring).empty());
}

// The search radius is 0.6666 x the larger side of the glyph rectangle; a
// partner exactly at the radius is kept, one a hair beyond is not.
TEST(LnRung, SearchRadiusBoundary) {
  const tRect rect{0, 0, 30, 0};
  const double radius = SV_RUNG_RADIUS * 30;
  struct Case {
    double h;
    bool rung;
  };
  const Case cases[] = {{radius, true}, {std::nextafter(radius, 100.0), false}, {radius * 0.5, true}};
  for (const Case& c : cases) {
    const std::vector<tVioEx> ring = fRing(fBar(c.h), rect);
    const tRungList expected = c.rung ? tRungList{{3, 7}} : tRungList{};
    EXPECT_EQ(fRungs(ring), expected) << "height " << c.h;
  }
}

TEST(LnRung, OppositeDirectionLimit) {
  const double x = 0.9238;
  const tPt atLimit{x, std::sqrt(1 - x * x)};
  ASSERT_EQ(fGetCosSim(atLimit, tPt{-1, 0}), SV_RUNG_OPPOSITE);
  struct Case {
    tPt a, b;
    bool pass;
  };
  const Case cases[] = {
      {atLimit, {-1, 0}, false},                 // exactly the limit does not pass
      {{1, 0.41}, {-1, 0}, true},                // cos -0.9253
      {{1, 0.42}, {-1, 0}, false},               // cos -0.9220
      {{0, 0}, {-1, 0}, true},                   // no direction of its own: passes
      {{1, 0}, {1, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fGetIsRungOpposite(c.a, c.b), c.pass) << c.a.x << "," << c.a.y;

  // The same limit inside the search: one long side tilted by t over 100.
  for (const auto& [t, rung] : {std::pair{41.0, true}, std::pair{42.0, false}}) {
    const std::vector<tVioEx> ring = fRing(fPolygon({{0, 0}, {0, 20}, {100, 20 + t}, {100, 0}}), {0, 0, 100, 61});
    const tRungList one{{3, 7}};
    EXPECT_EQ(fRungs(ring) == one, rung) << "tilt " << t;
  }
}

// Two triangles meeting in one point: the two entries there coincide, point
// in opposite directions and, with the inside test turned round, pass every
// other test; distance 0 alone keeps them apart.
TEST(LnRung, CoincidingPointsNeverPair) {
  std::vector<tVioEx> bow = fPolygon({{0, 0}, {0, 20}, {50, 10}, {100, 20}, {100, 0}, {50, 10}});
  lnfix::fReverse(bow);  // clockwise, searched with isCcw 0
  std::vector<tVioEx> ring;
  fGetHzLns(bow, nullptr, tRect{0, 0, 100, 20}, 0, tPinDt{}, ring);
  const int a = 2 * 0, b = 2 * 3;  // (50, 10) twice after the reversal
  ASSERT_EQ(ring[a].pt.x, ring[b].pt.x);
  ASSERT_EQ(ring[a].pt.y, ring[b].pt.y);
  EXPECT_TRUE(ring[a].isTouch);
  EXPECT_TRUE(ring[b].isTouch);
  EXPECT_NE(ring[a].buddy, b);
  EXPECT_NE(ring[b].buddy, a);
  fExpectMutual(ring);
  for (const auto& [p, q] : fRungs(ring)) EXPECT_GT(ring[p].rungLen, 0.0);
}

// Two squares joined by a doubled edge from (20, 10) to (40, 10).
TEST(LnRung, DoubledEdgeMarksTouchesAndForbidsItsDiagonals) {
  const std::vector<tVioEx> outline = fPolygon({{0, 0},
                                                {0, 20},
                                                {20, 20},
                                                {20, 10},
                                                {40, 10},
                                                {40, 20},
                                                {60, 20},
                                                {60, 0},
                                                {40, 0},
                                                {40, 10},
                                                {20, 10},
                                                {20, 0}});
  ASSERT_TRUE(lnfix::fIsCcw(outline));
  std::vector<tVioEx> touched = outline;
  std::vector<tVioEx> ring;
  fGetHzLns(touched, nullptr, tRect{0, 0, 60, 20}, 1, tPinDt{}, ring);
  for (int v = 0; v < 12; ++v) {
    const bool touch = v == 3 || v == 4 || v == 9 || v == 10;
    EXPECT_EQ(touched[v].isTouch, touch) << "vertex " << v;
  }
  // Mid points between two touch points take no rung.
  EXPECT_EQ(ring[7].canRung, 0);
  EXPECT_EQ(ring[19].canRung, 0);
  EXPECT_LT(ring[7].buddy, 0);
  EXPECT_LT(ring[19].buddy, 0);
  // The diagonals along the doubled edge: vertex 3 with 9, vertex 4 with 10.
  EXPECT_NE(ring[6].buddy, 18);
  EXPECT_NE(ring[8].buddy, 20);
  fExpectMutual(ring);
}

TEST(LnRung, MutePinClearsThreeEntries) {
  tPinDt pins;
  pins.mute = {3};
  const std::vector<tVioEx> ring = fRing(fBar(), kBarRect, pins);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ring[i].canRung, (i >= 2 && i <= 4) ? 0 : 1) << i;
  EXPECT_TRUE(fRungs(ring).empty());

  pins.mute = {0};  // wraps: 7, 0 and 1
  const std::vector<tVioEx> wrapped = fRing(fBar(), kBarRect, pins);
  EXPECT_EQ(wrapped[7].canRung, 0);
  EXPECT_EQ(wrapped[1].canRung, 0);
  EXPECT_EQ(wrapped[2].canRung, 1);

  for (int bad : {8, -1, 100}) {
    pins.mute = {bad};
    EXPECT_THROW(fRing(fBar(), kBarRect, pins), std::out_of_range) << bad;
  }
}

// Crossing rungs, recorded one-sided: the shorter stays, of two equal ones
// the one recorded at the lower ring index; the cut one moves to cutBuddy.
TEST(LnRung, CrossingRungs) {
  struct Case {
    double firstLen, secondLen;
    int kept, cut;
  };
  const Case cases[] = {{10, 10, 0, 2}, {12, 10, 2, 0}, {10, 12, 0, 2}};
  for (const Case& c : cases) {
    std::vector<tVioEx> ring = fPolygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ring[0].buddy = 1;
    ring[0].rungLen = c.firstLen;
    ring[0].rungBox = tRect{0, 0, 10, 10};
    ring[2].buddy = 3;
    ring[2].rungLen = c.secondLen;
    ring[2].rungBox = tRect{0, 0, 10, 10};
    fDelCrsHz(ring);
    EXPECT_GE(ring[c.kept].buddy, 0) << c.firstLen << " " << c.secondLen;
    EXPECT_LT(ring[c.cut].buddy, 0);
    EXPECT_EQ(ring[c.cut].cutBuddy, c.cut + 1);
    fCnctBothBuddyEx(ring);
    EXPECT_EQ(ring[c.cut + 1].cutBuddy, c.cut);
  }
}

TEST(LnRung, NextEntryWithPartner) {
  std::vector<tVioEx> ring = fPolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  for (int i = 0; i < 5; ++i) ring[i].ringIdx = i;
  EXPECT_EQ(fGetNexHzP(ring, 0), -1);
  ring[1].buddy = 3;
  ring[3].buddy = 1;
  EXPECT_EQ(fGetNexHzP(ring, 1), 3);
  EXPECT_EQ(fGetNexHzP(ring, 3), 1);  // wraps round
  EXPECT_EQ(fGetNexHzP(ring, 4), 1);
  EXPECT_THROW(fGetNexHzP(ring, 5), std::out_of_range);
  std::vector<tVioEx> one(1);
  EXPECT_EQ(fGetNexHzP(one, 0), -1);
}

// The mid point of the top edge is the nearest partner for three entries of
// the split bottom edge, but chooses only the one straight below it.
TEST(LnRung, OnlyPairsThatChoseEachOther) {
  const std::vector<tVioEx> ring =
      fRing(fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}, {60, 0}, {40, 0}}), kBarRect);
  ASSERT_EQ(ring[3].pt.x, 50.0);
  ASSERT_EQ(ring[9].pt.x, 50.0);
  EXPECT_EQ(fRungs(ring), (tRungList{{3, 9}}));
  fExpectMutual(ring);
}

// The choices, by hand: each entry's partner and rung length. A pair that
// chose each other always stays; the other choices stay only when asked
// for, shortest first, while both of their ends are free.
TEST(LnRung, OtherChoicesStayOnlyWhenAskedFor) {
  struct Choice {
    int from, to;
    double len;
  };
  // 0 and 6 chose each other; 9's short choice of 0 never takes 0 from 6.
  const std::vector<Choice> base{{0, 6, 10}, {6, 0, 10}, {1, 7, 5}, {2, 8, 3}, {3, 9, 4}, {4, 10, 6}, {5, 11, 7}};
  struct Case {
    const char* name;
    std::vector<Choice> more;
    bool keepOthers;
    tRungList rungs;
  };
  const Case cases[] = {
      {"the pairs that chose each other only", {{7, 2, 1}}, false, {{0, 6}}},
      {"the other choices too, shortest first", {{7, 2, 1}, {8, 3, 2}, {9, 0, 0.5}}, true,
       {{0, 6}, {2, 7}, {3, 8}, {4, 10}, {5, 11}}},
      {"none chosen back: the other choices",
       {{7, 2, 1}, {6, 1, 9}, {0, 5, 9}}, true,
       {{1, 6}, {2, 7}, {3, 9}, {4, 10}, {5, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tVioEx> ring(12);
    std::vector<Choice> choices = c.more;
    for (const Choice& b : base) {
      bool replaced = false;
      for (const Choice& m : c.more) replaced |= m.from == b.from;
      if (!replaced) choices.push_back(b);
    }
    for (const Choice& ch : choices) {
      ring.at(ch.from).buddy = ch.to;
      ring.at(ch.from).rungLen = ch.len;
    }
    fKeepMutualHz(ring, c.keepOthers);
    EXPECT_EQ(fRungs(ring), c.rungs);
    fExpectMutual(ring);
    for (const auto& [a, b] : fRungs(ring)) EXPECT_EQ(ring[a].rungLen, ring[b].rungLen) << a << " " << b;
  }
}

namespace {

// The outline with every segment cut into `pieces` equal steps of t.
std::vector<tVioEx> fSubdivided(const std::vector<tVioEx>& o, int pieces) {
  std::vector<tPt> pts;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const tVioEx& a = o[i];
    const tVioEx& b = o[(i + 1) % o.size()];
    for (int k = 0; k < pieces; ++k) pts.push_back(fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, k / double(pieces)));
  }
  return lnfix::fPolygon(pts);
}

// Outline k of a character (the holes of "o", "B", "8" are outlines 1 and on).
std::vector<tVioEx> fGlyphOutline(char16_t ch, std::size_t k) {
  const std::vector<host::GlyphChar> chars = host::glyphOutlines(std::u16string(1, ch));
  return lnfix::fFromGlyph(chars.at(0).outlines.at(k));
}

// A bar whose long sides are runs of `count` points a hair off the straight
// line (alternately up and down by `wobble`): nearly collinear chords, and
// many candidates at almost or exactly the same distance. `shift` moves the
// top side's points along it (half a ring step: two partners tie exactly).
std::vector<tVioEx> fWobblyBar(int count, double wobble, double shift = 0.0) {
  std::vector<tPt> pts;
  for (int k = 0; k <= count; ++k) pts.push_back({100.0 * k / count, (k % 2 ? wobble : -wobble)});
  for (int k = count; k >= 0; --k) pts.push_back({100.0 * k / count + shift, 20.0 + (k % 2 ? -wobble : wobble)});
  return lnfix::fPolygon(pts);
}

// The partner search through the trees gives exactly the rungs of the plain
// search that measures every entry against the whole ring: on real glyphs, on
// finely drawn ones, on holes, with tolerance ties (a circle's equal
// distances) and on nearly collinear runs.
TEST(LnRungSearch, GridSearchFindsWhatThePlainSearchFinds) {
  struct Case {
    std::string what;
    std::vector<tVioEx> outline;
    tRect rect;
    bool isCcw;
  };
  std::vector<Case> cases;
  auto add = [&](const std::string& what, const std::vector<tVioEx>& outline) {
    cases.push_back(Case{what, outline, lnfix::fBox(outline), lnfix::fIsCcw(outline)});
  };
  for (char16_t ch : std::u16string(u"lSCJUVIzs2357")) {
    const std::vector<tVioEx> g = lnfix::fGlyph(ch);
    add(std::string(1, static_cast<char>(ch)), g);
    add(std::string(1, static_cast<char>(ch)) + " x12", fSubdivided(g, 12));
  }
  for (char16_t ch : std::u16string(u"S2e")) {
    add(std::string(1, static_cast<char>(ch)) + " x30", fSubdivided(lnfix::fGlyph(ch), 30));
  }
  // A hole is searched inside the whole glyph's rectangle, either way round.
  for (auto [ch, k] : {std::pair<char16_t, std::size_t>{u'o', 1}, {u'B', 1}, {u'B', 2}, {u'8', 1}, {u'e', 1}}) {
    const std::vector<tVioEx> hole = fGlyphOutline(ch, k);
    const tRect rect = lnfix::fBox(fGlyphOutline(ch, 0));
    const std::string what = std::string(1, static_cast<char>(ch)) + " hole " + std::to_string(k);
    for (bool isCcw : {true, false}) {
      cases.push_back(Case{what + (isCcw ? "" : " cw"), hole, rect, isCcw});
      cases.push_back(Case{what + (isCcw ? "" : " cw") + " x12", fSubdivided(hole, 12), rect, isCcw});
    }
  }
  add("circle", lnfix::fCircle());
  add("circle x16", fSubdivided(lnfix::fCircle(), 16));
  add("straight bar x50", fWobblyBar(50, 0.0));
  add("staggered bar x50", fWobblyBar(50, 0.0, 0.5));
  add("wobbly bar 1e-9", fWobblyBar(80, 1e-9));
  add("wobbly bar 1e-5", fWobblyBar(80, 1e-5));
  // A point that is not a number: nothing may be left out of the trees for it.
  std::vector<tVioEx> broken = fSubdivided(lnfix::fGlyph(u'S'), 12);
  broken.at(40).pt.x = std::nan("");
  cases.push_back(Case{"S x12 with a NaN", broken, lnfix::fBox(fSubdivided(lnfix::fGlyph(u'S'), 12)), true});
  int withRungs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<tVioEx> a = c.outline, b = c.outline, ringA, ringB;
    fGetHzLns(a, nullptr, c.rect, c.isCcw, tPinDt{}, ringA, false);
    fGetHzLns(b, nullptr, c.rect, c.isCcw, tPinDt{}, ringB, true);
    ASSERT_EQ(ringA.size(), ringB.size());
    int rungs = 0;
    for (std::size_t i = 0; i < ringA.size(); ++i) {
      EXPECT_EQ(ringA[i].buddy, ringB[i].buddy) << i;
      EXPECT_EQ(ringA[i].cutBuddy, ringB[i].cutBuddy) << i;
      EXPECT_EQ(ringA[i].rungLen, ringB[i].rungLen) << i;
      rungs += ringA[i].buddy >= 0;
    }
    withRungs += rungs > 0;
    // A circle or a hole alone may have no stroke to cross; everything else has.
    if (c.what.find("circle") == std::string::npos && c.what.find("hole") == std::string::npos) {
      EXPECT_GT(rungs, 0);
    }
  }
  EXPECT_GE(withRungs, 30);
}

// Every letter and digit of DejaVu Sans drawn as one outline, at 150 px: the
// rungs are exactly the pairs that chose each other, and the centre line and
// trim tables are those of that plain rule alone, wherever its centre line
// keeps to the outline, and where the other choices leave no less of it
// outside (E F H T k, branching glyphs drawn as one stroke). Only r and u,
// whose plain centre lines cut across the inside of their bends, 5 % or more
// of them outside, are made with the other choices, which bring the line
// back to the outline.
TEST(LnRungSearch, GlyphsKeepThePairsThatChoseEachOther) {
  std::u16string all;
  for (char16_t c = u'A'; c <= u'Z'; ++c) all += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) all += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) all += c;
  int glyphs = 0;
  std::string others;
  for (char16_t ch : all) {
    const std::vector<host::GlyphChar> chars = host::glyphOutlines(std::u16string(1, ch), "", 150);
    if (chars.at(0).outlines.size() != 1) continue;
    SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
    ++glyphs;
    const std::vector<tVioEx> outline = lnfix::fFromGlyph(chars.at(0).outlines.at(0));
    const tRect rect = lnfix::fBox(outline);
    const lnfix::tRun r = lnfix::fRun(outline, rect, lnfix::fCond(false));
    const lnfix::tRun plain = lnfix::fRun(outline, rect, lnfix::fCond(false), tPinDt{}, true);
    EXPECT_TRUE(r.ends.found);
    const double plainOutside = fGetShareOutside(plain.vt.bone, outline);
    if (fRungs(r.ring) != fRungs(plain.ring)) {
      others += static_cast<char>(ch);
      EXPECT_GE(plainOutside, SV_STROKE_OUTSIDE);
      EXPECT_LT(fGetShareOutside(r.vt.bone, outline), SV_STROKE_OUTSIDE);
      continue;
    }
    EXPECT_EQ(fRungs(r.ring), fRungs(plain.ring));
    EXPECT_EQ(r.vt.bone.size(), plain.vt.bone.size());
    for (std::size_t i = 0; i < r.vt.bone.size() && i < plain.vt.bone.size(); ++i) {
      EXPECT_EQ(r.vt.bone[i].pt.x, plain.vt.bone[i].pt.x) << i;
      EXPECT_EQ(r.vt.bone[i].pt.y, plain.vt.bone[i].pt.y) << i;
    }
    EXPECT_EQ(r.expr.trimStart, plain.expr.trimStart);
    EXPECT_EQ(r.expr.trimEnd, plain.expr.trimEnd);
  }
  EXPECT_EQ(glyphs, 40);
  EXPECT_EQ(others, "ru");
}

// The removal of crossing rungs as written first: every rung against every
// later one.
void fDelCrsHzPlain(std::vector<tVioEx>& ring) {
  const int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    if (ring[i].buddy < 0) continue;
    std::vector<int> crossing;
    const tPt a1 = ring[i].pt;
    const tPt a2 = fLnAt(ring, ring[i].buddy).pt;
    for (int j = i + 1; j < n; ++j) {
      const tVioEx& o = ring[j];
      if (o.buddy < 0 || !fGetIsCrsBdBox(ring[i].rungBox, o.rungBox)) continue;
      if (fGetIsCrsSegs(a1, a2, o.pt, fLnAt(ring, o.buddy).pt, false)) crossing.push_back(j);
    }
    for (int j : crossing) {
      if (ring[i].rungLen > ring[j].rungLen) {
        ring[i].cutBuddy = ring[i].buddy;
        ring[i].buddy = -1;
        break;
      }
      ring[j].cutBuddy = ring[j].buddy;
      ring[j].buddy = -1;
    }
  }
}

// Crossing rungs are removed exactly as by the plain pass over every pair: on
// the one-sided rungs of finely drawn glyphs with rungs added at random (many
// crossing, lengths rounded so that ties happen, some boxes left stale).
TEST(LnRungSearch, CrossingRungsGoAsThePlainPassRemovesThem) {
  std::mt19937 random(20);
  for (char16_t ch : std::u16string(u"S2eB")) {
    SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
    const std::vector<tVioEx> outline = fSubdivided(lnfix::fGlyph(ch), 12);
    std::vector<tVioEx> work = outline, ring;
    fGetHzLns(work, nullptr, lnfix::fBox(outline), lnfix::fIsCcw(outline), tPinDt{}, ring);
    fDisCnctBothBuddy(ring);
    const int n = static_cast<int>(ring.size());
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int k = 0; k < n / 3; ++k) {
      tVioEx& e = ring[static_cast<std::size_t>(pick(random))];
      const int q = pick(random);
      e.buddy = q;
      e.rungLen = std::round(fGetLen(fLnAt(ring, q).pt - e.pt));
      if (k % 7 != 0) e.rungBox = fGetBdBox(e.pt, fLnAt(ring, q).pt);
    }
    std::vector<tVioEx> fast = ring, plain = ring;
    fDelCrsHz(fast);
    fDelCrsHzPlain(plain);
    int cut = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(fast[i].buddy, plain[i].buddy) << i;
      EXPECT_EQ(fast[i].cutBuddy, plain[i].cutBuddy) << i;
      cut += plain[i].cutBuddy >= 0;
    }
    EXPECT_GT(cut, 0);
  }
}

}  // namespace
