// The write-on geometry on real single-stroke glyphs of DejaVu Sans from the
// stand-in's outlines: ends found, a centre line inside the outline from one
// end to the other, tables rising from 0 to 100, expressions that draw the
// stroke on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LnFixtures.h"

namespace {

// The outline flattened finely, with the handles it was read with.
std::vector<tPt> fDense(const std::vector<tVioEx>& o) {
  std::vector<tPt> pts;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const tVioEx& a = o[i];
    const tVioEx& b = o[(i + 1) % o.size()];
    for (int k = 0; k < 32; ++k) pts.push_back(fGetBzrPt(a.pt, a.orgTanOut, b.orgTanIn, b.pt, k / 32.0));
  }
  return pts;
}

void fExpectRises(const std::vector<double>& v, const char* what) {
  ASSERT_GE(v.size(), 2u) << what;
  EXPECT_EQ(v.front(), 0.0) << what;
  EXPECT_EQ(v.back(), 100.0) << what;
  for (std::size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i], v[i - 1]) << what << " at " << i;
}

class LnGlyph : public ::testing::TestWithParam<std::tuple<char16_t, bool>> {};

}  // namespace

TEST_P(LnGlyph, StrokeGeometry) {
  const char16_t ch = std::get<0>(GetParam());
  const bool twoPointEnds = std::get<1>(GetParam());
  ASSERT_EQ(host::glyphOutlines(std::u16string(1, ch)).at(0).outlines.size(), 1u);
  const std::vector<tVioEx> outline = lnfix::fGlyph(ch);
  const tRect rect = lnfix::fBox(outline);
  const lnfix::tRun r = lnfix::fRun(outline, rect, lnfix::fCond(twoPointEnds));

  ASSERT_TRUE(r.ends.found);
  EXPECT_NE(r.ends.first, r.ends.last);
  for (std::size_t i = 0; i < r.ring.size(); ++i) {
    if (r.ring[i].buddy >= 0) {
      EXPECT_EQ(fLnAt(r.ring, r.ring[i].buddy).buddy, static_cast<int>(i));
    }
  }
  ASSERT_EQ(r.sels.size(), 2u);
  for (const tSelDt& s : r.sels) {
    EXPECT_EQ(static_cast<bool>(s.isPair), twoPointEnds);
    EXPECT_TRUE(r.ring[s.vio].isEnd);
  }
  if (twoPointEnds) {  // the two vertices of an end are neighbours on the outline
    EXPECT_EQ(r.ring[r.ends.first].next, r.sels[0].vio);
    EXPECT_EQ(r.ring[r.ends.last].next, r.sels[1].vio);
  }

  // The centre line lies inside the outline, vertices and curve alike, and
  // never turns back on itself.
  const std::vector<tPt> poly = fDense(outline);
  const std::vector<tVioEx>& bone = r.vt.bone;
  ASSERT_GE(bone.size(), 3u);
  for (std::size_t i = 0; i + 1 < bone.size(); ++i) {
    if (i > 0) {
      EXPECT_TRUE(fGetIsInsideShape(bone[i].pt, poly)) << "vertex " << i;
      EXPECT_GT(fGetCosSim(bone[i].pt - bone[i - 1].pt, bone[i + 1].pt - bone[i].pt), 0.0) << "vertex " << i;
    }
    for (int k = 1; k < 16; ++k) {
      const tPt p = fGetBzrPt(bone[i].pt, bone[i].tanOut, bone[i + 1].tanIn, bone[i + 1].pt, k / 16.0);
      EXPECT_TRUE(fGetIsInsideShape(p, poly)) << "segment " << i << " at " << k;
    }
  }
  // It runs from the start end to the finish end (a merged last vertex may
  // stand up to 1 % of the glyph's diagonal short of it).
  const double near = 0.02 * fGetLen(tPt{rect.r - rect.l, rect.b - rect.t});
  EXPECT_LT(fGetLen(bone.front().pt - r.ring[r.sels[0].vio].pt), near);
  EXPECT_LT(fGetLen(bone.back().pt - r.ring[r.sels[1].vio].pt), near);

  fExpectRises(r.rawParsA, "side A");
  fExpectRises(r.rawParsB, "side B");
  fExpectRises(r.vt.midPars, "centre line");
  EXPECT_GT(r.vt.decay, 0.0);
  EXPECT_LE(r.vt.decay, 50.0);

  // On the loop side A climbs from the start end to 100, side B falls to 0,
  // each less a flat finish end's cap, which is drawn with the last step.
  const double len = r.geo.lenA + r.geo.lenB;
  const double w = r.geo.lenB / len * 100;
  const double ce = r.sels[1].flat != 0.0 ? r.geo.capEnd / len * 100 : 0.0;
  EXPECT_GT(w, 0.0);
  EXPECT_LT(w, 100.0);
  EXPECT_EQ(ce > 0.0, twoPointEnds);  // every end edge of these glyphs is straight
  EXPECT_GE(r.vt.parsA.front(), w - 1e-9);
  EXPECT_NEAR(r.vt.parsA.back(), 100.0 - ce, 1e-9);
  EXPECT_LE(r.vt.parsB.front(), w + 1e-9);
  EXPECT_NEAR(r.vt.parsB.back(), ce, 1e-9);
  EXPECT_EQ(r.geo.loop.front().pt.x, r.geo.loop.back().pt.x);
  EXPECT_EQ(r.geo.loop.front().pt.y, r.geo.loop.back().pt.y);
  lnfix::fExpectTrimGrows(r.expr);
}

INSTANTIATE_TEST_SUITE_P(DejaVu, LnGlyph,
                         ::testing::Combine(::testing::Values(u'l', u'I', u'S', u'C', u'J', u'U', u'V'),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(1, static_cast<char>(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_TwoVertexEnds" : "_OneVertexEnds");
                         });

// Tall strokes read from the top; strokes with both ends on top, from the left.
TEST(LnGlyphOrder, ReadingOrderPicksTheStartEnd) {
  struct Case {
    char16_t ch;
    bool topFirst;
  };
  for (const Case& c : {Case{u'l', true}, Case{u'I', true}, Case{u'J', true}, Case{u'V', false}, Case{u'U', false}}) {
    const std::vector<tVioEx> outline = lnfix::fGlyph(c.ch);
    const tRect rect = lnfix::fBox(outline);
    lnfix::tRun r;
    r.outline = outline;
    lnfix::fFindEnds(r, rect, lnfix::fCond(false));
    ASSERT_TRUE(r.ends.found);
    const tPt first = r.ring[r.ends.first].pt, last = r.ring[r.ends.last].pt;
    if (c.topFirst) {
      EXPECT_LT(first.y, last.y) << static_cast<char>(c.ch);
    } else {
      EXPECT_EQ(first.y, last.y) << static_cast<char>(c.ch);  // both tips on the cap height
      EXPECT_LT(first.x, last.x) << static_cast<char>(c.ch);
    }
    // Bottom to top, right to left turns the stroke round.
    lnfix::tRun back;
    back.outline = outline;
    lnfix::fFindEnds(back, rect, lnfix::fCond(false, true, false, false, false));
    EXPECT_EQ(back.ends.first, r.ends.last) << static_cast<char>(c.ch);
  }
}
