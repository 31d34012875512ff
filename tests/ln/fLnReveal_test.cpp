// What a written glyph shows as its slider runs: never less than it showed
// before (within 1 % of the glyph, the measure's own noise).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LnPieceFixture.h"
#include "LnRevealFixture.h"
#include "host/model/Expressions.h"
#include "host/model/PathMeasure.h"
#include "ln/fLnBone.h"
#include "ln/fLnExpr.h"
#include "ln/fLnStroke.h"
#include "ln/fLnTip.h"
#include "support/TestPart.h"

namespace {

using LnReveal = lnreveal::LnRevealFixture;
using LnRevealPieces = lnpiece::LnPieceFixture;

struct tGlyphCase {
  const char16_t* ch;
  const char* font;
};

// What the layer shows at slider values 0 .. 100 with the holds taken out of
// its tip's texts (`held`: there were some).
std::vector<double> unheldShares(host::Id layer, bool& held) {
  host::Project copy = lnreveal::LnRevealFixture::project();
  const std::u16string head = u"var vHolds = [";
  const std::u16string tail = u"vRtoE = vHolds[i + 3] + vOfset;}}";
  held = false;
  std::function<void(host::Id)> walk = [&](host::Id id) {
    host::Property* pr = host::findProp(copy, id);
    if (!pr) return;
    const std::size_t at = pr->expression.find(head);
    const std::size_t end = at == std::u16string::npos ? at : pr->expression.find(tail, at);
    if (end != std::u16string::npos) {
      pr->expression.erase(at, end + tail.size() - at);
      held = true;
    }
    const std::vector<host::Id> children = pr->children;
    for (host::Id c : children) walk(c);
  };
  walk(host::findLayer(copy, layer)->root);
  return svtest::revealedShares(copy, layer);
}

}  // namespace

// Every rung's side-B entry follows the one before it along side B (from the
// start end back round the ring), so the centre line never crosses back over
// itself. The italic "a" of C059 had a first rung, from the top of the slit
// that opens its counter, whose partner lay beyond the next four: its centre
// line crossed the counter and came back.
TEST_F(LnRevealPieces, PartnersRunInOrderAlongSideB) {
  for (const tGlyphCase& c : {tGlyphCase{u"a", "C059-Italic"}, tGlyphCase{u"g", "C059-Italic"},
                              tGlyphCase{u"a", "DejaVuSerif-Italic"}, tGlyphCase{u"s", "DejaVuSans"}}) {
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    const std::vector<lnpiece::tPiece> pieces = cutPieces(c.ch, c.font, 120);
    ASSERT_FALSE(pieces.empty());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(k);
      std::vector<tVioEx> outline = pieces[k].outline;
      tStrokeDt s;
      fLnGetStroke(outline, pieces[k].rect, tPinDt{}, pieces[k].options, pieces[k].fromGp, s);
      if (!s.ends.found) continue;
      const int n = static_cast<int>(s.ring.size());
      const int start = s.sels.at(0).vio;
      ASSERT_EQ(s.vt.sideB.size(), s.vt.sideA.size());
      for (std::size_t i = 1; i < s.vt.sideB.size(); ++i) {
        const int before = ((start - s.vt.sideB[i - 1]) % n + n) % n;
        const int now = ((start - s.vt.sideB[i]) % n + n) % n;
        EXPECT_LT(before, now) << "rung " << i;
      }
    }
  }
}

// The make's own measure of what a layer shows (fGetLayerShares, with the
// holds the make writes) against the picture the stand-in paints of the
// made layer: the same share of the glyph at every slider value, within the
// measure's grid (about 80 x 80 points in the glyph).
TEST_F(LnRevealPieces, TheMakesMeasureSeesWhatThePictureShows) {
  for (const tGlyphCase& c :
       {tGlyphCase{u"r", "C059-Italic"}, tGlyphCase{u"L", "C059-Roman"}, tGlyphCase{u"o", "DejaVuSans"}}) {
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    setOption("Gl_HideRoundedTips", "false");
    const std::vector<lnpiece::tPiece> pieces = cutPieces(c.ch, c.font, 120);
    ASSERT_EQ(pieces.size(), 1u);
    std::vector<tVioEx> outline = pieces[0].outline;
    tStrokeDt s;
    fLnGetStroke(outline, pieces[0].rect, tPinDt{}, pieces[0].options, pieces[0].fromGp, s);
    ASSERT_TRUE(s.ends.found);
    tGeoDt geo;
    fLnGetGeoLn(s.ring, s.sels, geo);
    tExprDt texts;
    fLnGetExpr(s.sels, s.vt, geo, texts, s.ring);
    const std::vector<tTipHold> holds =
        fGetTipHolds(geo.loop, s.ring, s.vt.midPars, s.vt.parsA, s.vt.parsB, s.vt.decay);
    const std::vector<double> ours =
        fGetLayerShares(geo.loop, s.ring, s.vt.midPars, s.vt.parsA, s.vt.parsB, s.vt.decay, holds, 1, 999);
    ASSERT_EQ(ours.size(), 999u);
    EXPECT_TRUE(
        fGetLayerShares(geo.loop, s.ring, s.vt.midPars, s.vt.parsA, s.vt.parsB, s.vt.decay, holds, 0, 999).empty());
    // Measured once, the holds and the shares are the same.
    std::vector<double> once;
    const std::vector<tTipHold> onceHolds =
        fGetTipHoldsAndShares(geo.loop, s.ring, s.vt.midPars, s.vt.parsA, s.vt.parsB, s.vt.decay, once);
    ASSERT_EQ(onceHolds.size(), holds.size());
    for (std::size_t i = 0; i < holds.size(); ++i) {
      EXPECT_EQ(onceHolds[i].from, holds[i].from);
      EXPECT_EQ(onceHolds[i].to, holds[i].to);
    }
    EXPECT_EQ(once, ours);

    run("An_Make");
    const std::vector<double> painted = svtest::revealedShares(project(), pieces[0].layer);
    ASSERT_EQ(painted.size(), 101u);
    for (int v = 1; v < 100; ++v) {
      EXPECT_NEAR(ours.at(static_cast<std::size_t>(v * 10 - 1)), painted.at(static_cast<std::size_t>(v)), 0.01)
          << "at " << v;
    }
  }
}

// The stroke sweep's shortcuts (rows left as they were, or changed only
// where the stroke polygon's own edges passed their points) give the measure
// the very holds and shares that counting every such row afresh gives, on
// every piece of upright and italic glyphs.
TEST_F(LnRevealPieces, TheSweepsShortcutsChangeNoShare) {
  struct tRestore {
    ~tRestore() { fSetSweepShortcuts(true); }
  } restore;
  std::size_t measured = 0;
  for (const tGlyphCase& c : {tGlyphCase{u"g", "C059-Italic"}, tGlyphCase{u"S", "DejaVuSans"},
                              tGlyphCase{u"k", "DejaVuSans"}, tGlyphCase{u"&", "DejaVuSerif-Italic"},
                              tGlyphCase{u"x", "DejaVuSans"}, tGlyphCase{u"B", "C059-Italic"}}) {
    for (const lnpiece::tPiece& piece : cutPieces(c.ch, c.font, 120)) {
      SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch) + " piece " + std::to_string(measured));
      std::vector<tVioEx> outline = piece.outline;
      tStrokeDt s;
      fLnGetStroke(outline, piece.rect, tPinDt{}, piece.options, piece.fromGp, s);
      if (!s.ends.found) continue;
      tGeoDt geo;
      fLnGetGeoLn(s.ring, s.sels, geo);
      tExprDt texts;
      fLnGetExpr(s.sels, s.vt, geo, texts, s.ring);
      std::vector<double> shares[2];
      std::vector<tTipHold> holds[2];
      for (const bool shortcuts : {true, false}) {
        fSetSweepShortcuts(shortcuts);
        holds[shortcuts] = fGetTipHoldsAndShares(geo.loop, s.ring, s.vt.midPars, s.vt.parsA, s.vt.parsB, s.vt.decay,
                                                 shares[shortcuts]);
      }
      fSetSweepShortcuts(true);
      ASSERT_EQ(shares[true].size(), 999u);
      EXPECT_EQ(shares[true], shares[false]);
      ASSERT_EQ(holds[true].size(), holds[false].size());
      for (std::size_t i = 0; i < holds[true].size(); ++i) {
        EXPECT_EQ(holds[true][i].from, holds[false][i].from);
        EXPECT_EQ(holds[true][i].to, holds[false][i].to);
        EXPECT_EQ(holds[true][i].start, holds[false][i].start);
        EXPECT_EQ(holds[true][i].end, holds[false][i].end);
      }
      ++measured;
    }
  }
  EXPECT_GE(measured, 8u);
}

// The italic "g" of C059, written with the tips hidden: its centre line no
// longer doubles back, and the trimmed stroke never takes back what it drew
// (it fell from 69.5 % of the glyph to 52.6 % between 69 and 77).
TEST_F(LnReveal, TheStrokeKeepsWhatItDrewWhereTheCentreLineDoubledBack) {
  if (!svtest::inPart()) return;
  for (const lnreveal::tRevealed& r : revealed(u"g", "C059-Italic", true)) {
    EXPECT_LE(r.dip.depth, 0.01) << "falls from " << r.dip.from << " to " << r.dip.to;
    EXPECT_GT(r.shares.at(99), 0.9);
  }
}

// Where the tip's skew swings on to the rung its height collapses and what it
// covered went (C059 Italic "a" between 6 and 10, "r" 30 -> 32, FreeSerif
// Italic "b" 22 -> 24), and where it narrows as the trim points come together
// at a serif (C059 "L" 15 -> 17, DejaVu Serif Italic "z" 64 -> 68): the tip
// adds no fall of its own (more than 1 % of the glyph) to the stroke's, over
// those values or anywhere. (What the stroke
// alone takes back there is the closing line's doing, not the tip's.)
TEST_F(LnReveal, TheTipKeepsWhatItCoveredWhereItWouldCollapse) {
  struct tTipCase {
    const char16_t* ch;
    const char* font;
    int from, to;  // slider values over which the tip collapsed
  };
  for (const tTipCase& c : {tTipCase{u"a", "C059-Italic", 6, 10}, tTipCase{u"r", "C059-Italic", 30, 32},
                            tTipCase{u"b", "FreeSerifItalic", 22, 24},
                            // the tip narrowing at a serif, its skew moderate
                            tTipCase{u"L", "C059-Roman", 15, 17}, tTipCase{u"z", "DejaVuSerif-Italic", 64, 68}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    const std::vector<lnreveal::tRevealed> tipped = revealed(c.ch, c.font);
    const std::vector<lnreveal::tRevealed> bare = revealed(c.ch, c.font, true);
    ASSERT_EQ(tipped.size(), 1u);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_LE(tipped[0].dip.depth, bare[0].dip.depth + 0.01)
        << "falls from " << tipped[0].dip.from << " to " << tipped[0].dip.to;
    auto fFall = [&](const std::vector<double>& shares) {
      double top = 0.0, fall = 0.0;
      for (int v = c.from; v <= c.to; ++v) {
        top = std::max(top, shares.at(v));
        fall = std::max(fall, top - shares.at(v));
      }
      return fall;
    };
    EXPECT_LE(fFall(tipped[0].shares), fFall(bare[0].shares) + 0.01) << "over " << c.from << " to " << c.to;
  }
}

// Where the tip slides off what it covered (its height and skew moderate, or
// a narrowing the stroke covers at first while the layer still falls), the
// layer no longer falls below what it showed: C059's "y" lost 3.9 % of its
// second piece's glyph, "Y" 4.3 % of its first, as the tip moved on.
TEST_F(LnReveal, TheTipKeepsWhatTheLayerShowedWhereItMovesOff) {
  struct tMoveCase {
    const char16_t* ch;
    const char* font;
    std::size_t piece;
  };
  for (const tMoveCase& c :
       {tMoveCase{u"y", "C059-Roman", 1}, tMoveCase{u"Y", "C059-Roman", 0}, tMoveCase{u"k", "C059-Roman", 2},
        tMoveCase{u"v", "C059-Roman", 0}, tMoveCase{u"E", "C059-Italic", 1}, tMoveCase{u"F", "FreeSerifItalic", 0}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch) + " piece " + std::to_string(c.piece + 1));
    const std::vector<lnreveal::tRevealed> tipped = revealed(c.ch, c.font);
    const std::vector<lnreveal::tRevealed> bare = revealed(c.ch, c.font, true);
    ASSERT_LT(c.piece, tipped.size());
    ASSERT_EQ(tipped.size(), bare.size());
    const lnreveal::tRevealed& r = tipped.at(c.piece);
    EXPECT_LE(r.dip.depth, std::max(0.01, bare.at(c.piece).dip.depth))
        << "falls from " << r.dip.from << " to " << r.dip.to;
  }
}

// A held tip never leaves its layer falling deeper than the tip following
// the trim points does (the same layer with the holds taken out of its
// texts): where a hold lets go, the share can fall below what the held tip
// had shown (DejaVu Serif Italic "m", its second piece, fell 5 % of the glyph
// there under a hold that was measured only every half of the slider).
TEST_F(LnReveal, AHeldTipNeverLeavesTheLayerFallingDeeper) {
  struct tHeldCase {
    const char16_t* ch;
    const char* font;
    bool held;  // some piece of it is
  };
  for (const tHeldCase& c : {tHeldCase{u"m", "DejaVuSerif-Italic", false}, tHeldCase{u"L", "C059-Roman", true},
                             tHeldCase{u"z", "DejaVuSerif-Italic", true}, tHeldCase{u"r", "C059-Italic", true}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    bool anyHeld = false;
    for (const lnreveal::tRevealed& r : revealed(c.ch, c.font)) {
      bool held = false;
      const std::vector<double> plain = unheldShares(r.layer, held);
      anyHeld = anyHeld || held;
      const svtest::tRevealDip dip = svtest::deepestDip(plain);
      EXPECT_LE(r.dip.depth, dip.depth + 0.005)
          << "falls from " << r.dip.from << " to " << r.dip.to << ", unheld " << dip.from << " to " << dip.to;
    }
    if (c.held) {
      EXPECT_TRUE(anyHeld);
    }
  }
}

// The held tip as the picture draws it: inside a span its base runs between
// the trim points where the span began, outside it between the trim points
// of the moment; a glyph whose tip never collapses gets no span at all.
TEST_F(LnReveal, TheHeldTipSitsWhereItsSpanBegan) {
  struct tHeldCase {
    const char16_t* ch;
    const char* font;
    bool held;
  };
  for (const tHeldCase& c : {tHeldCase{u"r", "C059-Italic", true}, tHeldCase{u"o", "DejaVuSans", false}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    const std::vector<host::Id> layers = written(c.ch, c.font);
    ASSERT_EQ(layers.size(), 1u);
    host::Project copy = project();
    const host::Id contents = glyphContents(layers[0]);
    const host::Id tfm = host::childByMatchName(copy, child(contents, u"SV_TipGp"), "ADBE Vector Transform Group");
    const host::Id position = host::childByMatchName(copy, tfm, "ADBE Vector Position");
    const std::string text = host::toUtf8(prop(position).expression);
    const std::size_t at = text.find("var vHolds = [");
    ASSERT_EQ(at != std::string::npos, c.held) << text;
    if (!c.held) continue;
    double from = 0, to = 0, start = 0, end = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "var vHolds = [%lf,%lf,%lf,%lf", &from, &to, &start, &end), 4);
    const host::PathMeasure loop(pathAt(child(contents, u"SV_Stroke")));
    const host::Id trim = child(contents, u"SV_Trim");
    host::Id slider = host::kNoId;
    for (host::Id fx : children(effectsOf(layers[0]))) {
      if (prop(fx).name == u"SV_Value") slider = host::childByMatchName(copy, fx, "ADBE Slider Control-0001");
    }
    while (host::keyCount(copy, slider) > 0) host::deleteKey(copy, slider, 0);
    for (double v : {(from + to) / 2, to + 1}) {
      SCOPED_TRACE(v);
      host::Value value;
      value.num = {{v, 0, 0}};
      host::setValue(copy, slider, value);
      const host::Time t{0, 1};
      auto fShown = [&](host::Id id) { return host::shownValueAt(copy, id, t).value().num; };
      const bool inside = v < to;
      const double s = inside ? start : fShown(host::childByMatchName(copy, trim, "ADBE Vector Trim Start"))[0] / 100;
      const double e = inside ? end : fShown(host::childByMatchName(copy, trim, "ADBE Vector Trim End"))[0] / 100;
      const host::Point2 ps = loop.pointAt(s), pe = loop.pointAt(e);
      const auto shown = fShown(position);
      EXPECT_NEAR(shown[0], (ps.x + pe.x) / 2, 1e-6 * loop.length());
      EXPECT_NEAR(shown[1], (ps.y + pe.y) / 2, 1e-6 * loop.length());
      const auto rotation = fShown(host::childByMatchName(copy, tfm, "ADBE Vector Rotation"));
      EXPECT_NEAR(rotation[0], std::atan2(ps.y - pe.y, ps.x - pe.x) * 180 / 3.14159265358979323846, 1e-6);
      const auto scale = fShown(host::childByMatchName(copy, tfm, "ADBE Vector Scale"));
      EXPECT_NEAR(scale[0], std::hypot(ps.x - pe.x, ps.y - pe.y), 1e-6 * loop.length());
    }
  }
}

// Where one side runs round a branch with no rung facing it (the arm and ball
// of C059 Italic "r", a serif of C059 Roman) while the other side barely
// moves, the straight line that closes the trimmed loop swung across the
// concave corner and cut off what was drawn (r fell by 5.1 % of its glyph with
// the tips hidden). With the tips hidden, nothing drawn is taken back.
TEST_F(LnReveal, TheClosingLineKeepsWhatTheStrokeDrewRoundABranch) {
  for (const tGlyphCase& c : {tGlyphCase{u"r", "C059-Italic"}, tGlyphCase{u"T", "C059-Roman"}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    for (const lnreveal::tRevealed& r : revealed(c.ch, c.font, true)) {
      EXPECT_LE(r.dip.depth, 0.01) << "falls from " << r.dip.from << " to " << r.dip.to;
      EXPECT_GT(r.shares.at(99), 0.9);
    }
  }
}

// Re-timed so that one side waits while the other runs round a branch, the
// tip (standing on the two trim points) swings and takes back what it had
// covered: C059 Italic "r" and FreeSerif Italic "b" and "y" draw steadily
// with their tips on the plain timing (r and b with their tips held), and the
// re-timing must not make them dip (r fell by 2.6 %, b by 3.2 %, y by 1.6 %
// of the glyph; y's plain timing falls only for a tenth of the slider).
TEST_F(LnReveal, TheClosingLineRetimingKeepsWhatTheTipDrew) {
  for (const tGlyphCase& c :
       {tGlyphCase{u"r", "C059-Italic"}, tGlyphCase{u"b", "FreeSerifItalic"}, tGlyphCase{u"y", "FreeSerifItalic"}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    for (const lnreveal::tRevealed& r : revealed(c.ch, c.font)) {
      EXPECT_LE(r.dip.depth, 0.01) << "falls from " << r.dip.from << " to " << r.dip.to;
      EXPECT_GT(r.shares.at(99), 0.9);
    }
  }
}

// The cut opens a counter by a slit; one side of the stroke then runs down
// the slit, round the counter and back up. In the italic "d" and "p" of C059
// the trim spent slider time there while the other waited in the stem, and
// the line closing the trimmed loop swung back across the stem: with the tips
// hidden "d" fell from 80.6 % of the glyph to 77.0 % between 52 and 55, "p"
// from 20.7 % to 16.7 % between 49 and 52 (and each by more than 5 % before
// the closing line's sweeps were re-timed). Round a counter nothing new
// shows, so the trim now passes it at once.
TEST_F(LnReveal, TheStrokeKeepsWhatItDrewRoundACounterTheCutOpened) {
  for (const char16_t* ch : {u"d", u"p"}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(host::toUtf8(ch));
    const std::vector<lnreveal::tRevealed> rs = revealed(ch, "C059-Italic", true);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_LE(rs[0].dip.depth, 0.01) << "falls from " << rs[0].dip.from << " to " << rs[0].dip.to;
    EXPECT_GT(rs[0].shares.at(99), 0.9);
  }
}

// Where the tip is shown, the pass round a counter must not let the tip take
// back more: passing the counter at once, C059 Italic "a" and "d" would have
// their tips swing later on and the layer fall by 19.7 % of the glyph (35 ->
// 39) and 4.8 % (66 -> 72), so with their tips they keep the timing they
// had; "p" falls less with the pass than without (8.1 % of the glyph).
TEST_F(LnReveal, ThePassRoundACounterKeepsWhatTheTipDrew) {
  struct tTipCase {
    const char16_t* ch;
    double most;  // the deepest dip allowed, share of the glyph
  };
  for (const tTipCase& c : {tTipCase{u"a", 0.01}, tTipCase{u"d", 0.015}, tTipCase{u"p", 0.05}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(host::toUtf8(c.ch));
    const std::vector<lnreveal::tRevealed> rs = revealed(c.ch, "C059-Italic");
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_LE(rs[0].dip.depth, c.most) << "falls from " << rs[0].dip.from << " to " << rs[0].dip.to;
  }
}

// Only where the stroke takes back what it drew while a trim goes round a
// counter are the trim tables changed (the tips hidden: the stroke alone):
// the upright DejaVu letters with counters draw steadily and keep the tables
// their rungs give.
TEST_F(LnRevealPieces, OnlyAFallRoundACounterChangesTheTrimTables) {
  struct tTableCase {
    const char16_t* ch;
    const char* font;
    bool changed;
  };
  for (const tTableCase& c : {tTableCase{u"d", "C059-Italic", true}, tTableCase{u"p", "C059-Italic", true},
                              tTableCase{u"p", "DejaVuSans", false}, tTableCase{u"d", "DejaVuSans", false},
                              tTableCase{u"e", "DejaVuSerif", false}}) {
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    std::size_t counters = 0;
    bool changed = false;
    for (const lnpiece::tPiece& piece : cutPieces(c.ch, c.font, 120)) {
      std::vector<tVioEx> outline = piece.outline;
      tStrokeDt s;
      fLnGetStroke(outline, piece.rect, tPinDt{}, piece.options, piece.fromGp, s);
      ASSERT_TRUE(s.ends.found);
      counters += s.vt.countersA.size() + s.vt.countersB.size();
      tGeoDt geo;
      fLnGetGeoLn(s.ring, s.sels, geo);
      tVtLnDt plain = s.vt, made = s.vt;
      plain.countersA.clear();
      plain.countersB.clear();
      tExprDt plainTexts, madeTexts;
      fLnGetExpr(s.sels, plain, geo, plainTexts, s.ring, false);
      fLnGetExpr(s.sels, made, geo, madeTexts, s.ring, false);
      changed = changed || madeTexts.trimStart != plainTexts.trimStart || madeTexts.trimEnd != plainTexts.trimEnd;
    }
    EXPECT_EQ(counters, 1u);
    EXPECT_EQ(changed, c.changed);
  }
}

// Uncut glyph layers, and a glyph whose tip's skew goes past the host's
// limit: drawn as the stand-in draws them, on slider values half a unit
// apart, no layer falls by more than 3 % of its glyph below what it showed
// (Nimbus Roman Italic "y" 12.7 % over a frame, its skew at 134.9). Whole
// DejaVu Sans "K" fell 19.5 % and "x" 9.4 % where a hold began: the held
// trim points, as their text writes them, sat across a corner of the loop
// from the measured ones, and the tip's skew turned on to its rung there.
TEST_F(LnReveal, AHeldTipIsMeasuredAsItIsDrawn) {
  struct tDrawnCase {
    const char16_t* ch;
    const char* font;
    bool whole;
  };
  for (const tDrawnCase& c : {tDrawnCase{u"K", "DejaVuSans", true}, tDrawnCase{u"x", "DejaVuSans", true},
                              tDrawnCase{u"y", "NimbusRoman-Italic", false}}) {
    if (!svtest::inPart()) continue;
    SCOPED_TRACE(std::string(c.font) + " " + host::toUtf8(c.ch));
    const std::vector<lnreveal::tRevealed> rs = revealed(c.ch, c.font, false, c.whole, 2);
    ASSERT_FALSE(rs.empty());
    for (const lnreveal::tRevealed& r : rs) {
      EXPECT_LE(r.dip.depth, 0.03) << "falls from " << r.dip.from / 2.0 << " to " << r.dip.to / 2.0;
    }
  }
}

// A narrowing's held tip that a hold of the skew's cut short lets go before
// the stroke shows what it covered: the one-click "g" of "abcdefg" in
// FreeSans Oblique fell 14.3 % of its glyph at 20.9 (71.5 % to 57.2 %, back
// only at 52), measured at every tenth. Held on through the skew's span, it
// falls no more than the measure's own noise.
TEST_F(LnReveal, ANarrowingsHoldIsNotLetGoBeforeTheStrokeShowsItsTip) {
  if (!svtest::inPart()) return;
  std::vector<host::Id> gs;
  for (host::Id l : writtenOn(u"abcdefg", "FreeSansOblique")) {
    if (host::layerName(project(), l).find(u"g") != std::u16string::npos) gs.push_back(l);
  }
  ASSERT_EQ(gs.size(), 1u);
  expectFallsAtMost(gs[0], 0.01);
}

// A re-timed trim point that rests on a corner of the loop: which side of
// the corner, and so which skew, the picture's tip takes there is decided by
// the tables' texts, their last digit. Whole Liberation Sans "X" (150 px)
// fell 2.1 % of its glyph at every tenth (27.8 to 31.2): the re-timed tables
// were weighed with a tip on the corner's other side, whose held tip showed
// 6 % less than the moving one a tenth before, and were dropped for the
// plain timing, which falls.
TEST_F(LnReveal, ATipRestingOnACornerIsMeasuredOnTheSideItsTextsDraw) {
  if (!svtest::inPart()) return;
  expectWrittenFallsAtMost({u"X", "LiberationSans-Regular", true}, 1);
}

// Holds that lift every whole slider value's fall under the limit can leave
// a deeper one between them: the layer must not fall more than 1 % of its
// glyph at any tenth either (whole DejaVu Serif "Y" fell 1.9 % from 31.9 and
// FreeSerif "W" 1.5 % from 53.9; the one-click Nimbus Roman Italic "D" 1.6 %
// at 38.2 and C059 Bold Italic "M" 1.2 % from 27.6).
TEST_F(LnReveal, AFallBetweenWholeValuesIsHeldLikeOneOnThem) {
  for (const tFallCase& c : {tFallCase{u"Y", "DejaVuSerif", true}, tFallCase{u"W", "FreeSerif", true},
                             tFallCase{u"D", "NimbusRoman-Italic", false}, tFallCase{u"M", "C059-BdIta", false}}) {
    if (svtest::inPart()) expectWrittenFallsAtMost(c, 1);
  }
}

// The texts let a held tip go at its span's end value, and the tip there is
// the moving one: a tip that narrows from there, or a fall from there, is
// held like any other. Whole FreeSerif "k" showed a tip of a third of its
// glyph at 44.0 alone and fell 14.9 % a tenth later; Nimbus Sans "k" fell
// 11.3 %.
TEST_F(LnReveal, ATipWhereAHoldEndsIsHeldLikeAnyOther) {
  for (const tFallCase& c : {tFallCase{u"k", "FreeSerif", true, 0.05}, tFallCase{u"k", "NimbusSans-Regular", true}}) {
    if (svtest::inPart()) expectWrittenFallsAtMost(c, 1);
  }
}

// A fall from a top whose span a later hold cuts short is held on over that
// hold while the stroke and the tip have not shown what it covered: whole
// C059 "Y" fell 1.4 % from 56.7 to 65.6 and "H" 2.4 %.
TEST_F(LnReveal, AHoldCutShortByALaterOneIsHeldOnOverIt) {
  for (const char16_t* ch : {u"Y", u"H"}) {
    if (svtest::inPart()) expectWrittenFallsAtMost({ch, "C059-Roman", true}, 1);
  }
}

// Where holding the top's tip leaves the layer still falling, the tip of a
// value just after it that shows as much can cover what the stroke reaches
// sooner: the one-click C059 Bold Italic "F" (its second stroke) fell 1.3 %
// and "z" 1.0 %.
TEST_F(LnReveal, ATipJustAfterTheTopIsWeighedWhereTheTopsWouldLeaveAFall) {
  for (const char16_t* ch : {u"F", u"z"}) {
    if (svtest::inPart()) expectWrittenFallsAtMost({ch, "C059-BdIta", false});
  }
}

// Where the top's hold still leaves a fall, a tip a few tenths before the
// top that shows as much can lie where the stroke has come when the hold
// lets go: the one-click FreeSerif Bold Italic "y" fell 2.0 % (1.6 % before
// the holds were last reworked) and Nimbus Sans Italic "r" 1.3 %.
TEST_F(LnReveal, ATipAFewTenthsBeforeTheTopIsWeighedToo) {
  for (const tFallCase& c :
       {tFallCase{u"y", "FreeSerifBoldItalic", false, 0.015}, tFallCase{u"r", "NimbusSans-Italic", false}}) {
    if (svtest::inPart()) expectWrittenFallsAtMost(c);
  }
}

// A fall the measure's grid reads just under the limit can be just over it
// in the picture: near the limit, the falls a little under it are held too
// where that reads better. The one-click FreeSans Oblique "w" (read 1.00 %)
// and P052 Italic "V" (read 0.97 %) fell 1.04 % and 1.03 %, the whole
// DejaVu Sans "w" (read 0.98 %) 1.03 %.
TEST_F(LnReveal, AFallReadNearTheLimitIsLookedForBelowIt) {
  for (const tFallCase& c : {tFallCase{u"w", "FreeSansOblique", false}, tFallCase{u"V", "P052-Italic", false},
                             tFallCase{u"w", "DejaVuSans", true}}) {
    if (svtest::inPart()) expectWrittenFallsAtMost(c);
  }
}

// A hold can start a tenth late: where the tip it holds leaves the layer
// falling, the tip of the tenth before can cover what the stroke takes back
// (past a corner of the loop the tip jumps, and a layer that jumped with it
// to its top falls from there). Whole URW Gothic "x" fell 2.0 % (its
// re-timed tables, held from the jump at 40.9, read a 7 % fall and were not
// written), URW Gothic "E" 1.06 % and Nimbus Mono PS "E" 1.20 % (1.10 %
// held from the tenth before).
TEST_F(LnReveal, AHoldIsWeighedFromTheTenthBeforeItToo) {
  for (const tFallCase& c : {tFallCase{u"x", "URWGothic-Book", true}, tFallCase{u"E", "URWGothic-Book", true},
                             tFallCase{u"E", "NimbusMonoPS-Regular", true, 0.0115}}) {
    if (svtest::inPart()) expectWrittenFallsAtMost(c, 1);
  }
}

// Where the layer still falls past the limit, the search weighs the tips of
// the values about the top, each held until the stroke and the tip show what
// it covered again; one is given up as soon as the values it holds fall as
// deep as the best kept so far. "bmr" written on in FreeSans Oblique
// with its tips (every glyph takes every pass) read 17,616 values a layer
// afresh while every tip was weighed to its end, 2,904 since.
TEST_F(LnReveal, TheHoldsSearchGivesUpATipThatCannotServe) {
  if (!svtest::inPart()) return;
  const std::size_t before = fGetMeasureReads();
  const std::vector<host::Id> made = writtenOn(u"bmr", "FreeSansOblique");
  ASSERT_FALSE(made.empty());
  const double perLayer = static_cast<double>(fGetMeasureReads() - before) / static_cast<double>(made.size());
  EXPECT_LE(perLayer, 4000.0);
}
