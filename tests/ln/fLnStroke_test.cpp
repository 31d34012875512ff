// The make's centre line on glyph pieces as the automatic cut and the divide
// leave them: the pairs that chose each other make it wherever their centre
// line keeps to the outline; only where 5 % or more of it lies outside are
// the other choices kept, and only when theirs lies outside less.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LnFixtures.h"
#include "LnPieceFixture.h"

namespace {

struct LnStrokePieces : lnpiece::LnPieceFixture {
  // The first property of that name under `id`, depth first.
  static host::Id find(host::Id id, const std::u16string& name) {
    for (host::Id c : children(id)) {
      if (prop(c).name == name) return c;
      const host::Id deeper = find(c, name);
      if (deeper != host::kNoId) return deeper;
    }
    return host::kNoId;
  }
  host::Id rootOf(host::Id layer) const { return host::findLayer(project(), layer)->root; }
  std::u16string trimText(host::Id layer, const char* matchName) const {
    const host::Id trim = find(rootOf(layer), u"SV_Trim");
    if (trim == host::kNoId) return u"";
    return prop(host::childByMatchName(project(), trim, matchName)).expression;
  }
  host::PathShape bone(host::Id layer) const {
    const host::Id b = find(rootOf(layer), u"SV_Bone");
    return b == host::kNoId ? host::PathShape{} : pathAt(b);
  }
};

// The share of the line through the points that lies outside the outline,
// measured at many points along each straight step.
double fShareOutside(const std::vector<tPt>& line, const std::vector<tVioEx>& outline) {
  std::vector<tPt> poly;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const tVioEx& a = outline[i];
    const tVioEx& b = outline[(i + 1) % outline.size()];
    for (int k = 0; k < 32; ++k) poly.push_back(fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, k / 32.0));
  }
  double in = 0, out = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const tPt step = (line[i] - line[i - 1]) * 0.002;
    for (int k = 0; k < 500; ++k) {
      (fGetIsInsideShape(line[i - 1] + step * (k + 0.5), poly) ? in : out) += fGetLen(step);
    }
  }
  return in + out > 0 ? out / (in + out) : 0;
}

std::vector<tPt> fPts(const std::vector<tVioEx>& line) {
  std::vector<tPt> out;
  for (const tVioEx& v : line) out.push_back(v.pt);
  return out;
}

}  // namespace

// Where the pairs that chose each other leave a centre line inside the
// outline, or less of it than 5 % outside, the make is theirs value for
// value: the bold italic "e" (its centre line wholly inside), the italic "q"
// (4.8 % outside) and the bold oblique "6" (3.8 %) keep their bone and
// their trim tables. So does the "r", whose plain centre line cuts across
// the inside of its bend (a tenth of it outside): the other choices leave
// it as far outside.
TEST_F(LnStrokePieces, PlainRuleWhereItsCentreLineKeepsToTheOutline) {
  struct Case {
    const char16_t* ch;
    const char* font;
    bool inside;  // less than 5 % of the plain centre line outside
  };
  const Case cases[] = {{u"e", "DejaVuSerif-BoldItalic", true},
                        {u"\u00E9", "DejaVuSerifCondensed-BoldItalic", true},
                        {u"q", "DejaVuSerif-Italic", true},
                        {u"6", "DejaVuSans-BoldOblique", true},
                        {u"r", "DejaVuSans", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + lnfix::fAscii(c.ch));
    const std::vector<lnpiece::tPiece> pieces = cutPieces(c.ch, c.font);
    ASSERT_FALSE(pieces.empty());
    std::vector<lnfix::tRun> plain;
    for (const lnpiece::tPiece& p : pieces) {
      plain.push_back(lnfix::fRun(p.outline, p.rect, p.options, tPinDt{}, true));
      ASSERT_TRUE(plain.back().ends.found);
      if (c.inside) {
        EXPECT_LT(fShareOutside(fPts(plain.back().vt.bone), p.outline), 0.05);
      }
    }
    run("An_Make");
    EXPECT_TRUE(dialogs().empty());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(k);
      const host::Id layer = pieces[k].layer;
      EXPECT_EQ(trimText(layer, "ADBE Vector Trim Start"), plain[k].expr.trimStart);
      EXPECT_EQ(trimText(layer, "ADBE Vector Trim End"), plain[k].expr.trimEnd);
      const host::PathShape made = bone(layer);
      const std::vector<tVioEx>& want = plain[k].vt.bone;
      ASSERT_EQ(made.vertices.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        const tVio moved = fGetVioFromMtx(pieces[k].fromGp, PF_PathVertex{want[i].pt.x, want[i].pt.y, 0, 0, 0, 0});
        EXPECT_EQ(made.vertices[i].x, moved.pt.x) << i;
        EXPECT_EQ(made.vertices[i].y, moved.pt.y) << i;
      }
    }
  }
}

// The oblique bowls the other choices are for: the pairs that chose each
// other leave about a tenth of the centre line outside, across the bowl; the
// make keeps the other choices, and its centre line keeps to the outline.
TEST_F(LnStrokePieces, OtherChoicesWhereThePlainCentreLineLeavesTheOutline) {
  struct Case {
    const char16_t* ch;
    const char* font;
  };
  const Case cases[] = {{u"b", "DejaVuSans-BoldOblique"}, {u"d", "DejaVuSansCondensed-BoldOblique"},
                        {u"q", "DejaVuSans-Oblique"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + lnfix::fAscii(c.ch));
    const std::vector<lnpiece::tPiece> pieces = cutPieces(c.ch, c.font);
    std::vector<double> plainShares;
    for (const lnpiece::tPiece& p : pieces) {
      const lnfix::tRun plain = lnfix::fRun(p.outline, p.rect, p.options, tPinDt{}, true);
      ASSERT_TRUE(plain.ends.found);
      plainShares.push_back(fShareOutside(fPts(plain.vt.bone), p.outline));
    }
    ASSERT_GT(*std::max_element(plainShares.begin(), plainShares.end()), 0.08);
    run("An_Make");
    EXPECT_TRUE(dialogs().empty());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (plainShares[k] < 0.05) continue;
      SCOPED_TRACE(k);
      std::vector<tPt> made;
      for (const host::Vertex& v : bone(pieces[k].layer).vertices) made.push_back(tPt{v.x, v.y});
      EXPECT_LT(fShareOutside(made, pieces[k].outline), 0.025) << "the plain rule's: " << plainShares[k];
    }
  }
}
