// The write-on content as the make command leaves it in a glyph's group, and
// the measurement of the group that comes before it.
#include <gtest/gtest.h>

#include <cmath>

#include "ln/LnMakeFixture.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnContent.h"
#include "util/fUtilGetGpSrcRect.h"

namespace {

class LnContent : public lnmake::LnMakeFixture {};

// Earlier merges and pin groups lying in the glyph's group are switched off
// and stay below the six new items.
TEST_F(LnContent, EarlierItemsStayBelowSwitchedOff) {
  const host::Id layer = addGlyph(u"S");
  const host::Id glyph = glyphContents(layer);
  const host::Id merge = host::addProperty(project(), glyph, "ADBE Vector Filter - Merge");
  const host::Id start = addGroup(glyph, u"Start");
  const host::Id other = addGroup(glyph, u"Other");
  select({layer});
  run();
  ASSERT_TRUE(dialogs().empty());
  const std::vector<std::u16string> got = names(glyph);
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(std::vector<std::u16string>(got.begin(), got.begin() + 6),
            (std::vector<std::u16string>{u"SV_Stroke", u"SV_Trim", u"SV_TipGp", u"SV_MergeAdd", u"SV_Original",
                                         u"SV_MergeInt"}));
  EXPECT_EQ(std::vector<std::u16string>(got.begin() + 6, got.end()),
            (std::vector<std::u16string>{u"SV_Pins", u"Fill 1", u"Merge Paths 1", u"Start", u"Other"}));
  EXPECT_FALSE(prop(merge).eyeball);
  EXPECT_FALSE(prop(start).eyeball);
  EXPECT_TRUE(prop(other).eyeball);
  EXPECT_TRUE(prop(child(glyph, u"SV_MergeAdd")).eyeball);
  EXPECT_TRUE(prop(child(glyph, u"SV_MergeInt")).eyeball);
}

TEST_F(LnContent, HiddenTipsAreStillDriven) {
  setOption("Gl_HideRoundedTips", "true");
  const host::Id layer = addGlyph(u"C");
  select({layer});
  run();
  const host::Id tipGp = child(glyphContents(layer), u"SV_TipGp");
  ASSERT_NE(tipGp, host::kNoId);
  EXPECT_FALSE(prop(tipGp).eyeball);
  const host::Id pos = host::childByMatchName(project(), groupTransform(tipGp), "ADBE Vector Position");
  EXPECT_FALSE(prop(pos).expression.empty());
}

TEST_F(LnContent, TheTipIsAHalfCircle) {
  const std::vector<tVio> tip = fGetTipVios();
  ASSERT_EQ(tip.size(), 3u);
  for (const tVio& v : tip) EXPECT_NEAR(std::hypot(v.pt.x, v.pt.y), 50.0, 1e-12);
  EXPECT_LT(tip.at(1).pt.y, 0.0);  // the upper half, y growing downward
  EXPECT_EQ(tip.at(0).tanIn.x, 0.0);
  EXPECT_EQ(tip.at(2).tanOut.y, 0.0);
}

// The rectangle is the layer's source box taken into the glyph group's
// space; pins never count and end switched on.
TEST_F(LnContent, GroupRectangleAndPinSize) {
  const host::Id layer = addGlyph(u"l");
  const host::Id group = host::childAt(project(), contentsOf(layer), 0);
  const host::Id tfm = groupTransform(group);
  setNum(host::childByMatchName(project(), tfm, "ADBE Vector Position"), 100, 50);
  setNum(host::childByMatchName(project(), tfm, "ADBE Vector Scale"), 200, 200);
  const host::Id path = host::childAt(project(), glyphContents(layer), 0);

  tRect layerBox;
  A_Time now = nowTime();
  ASSERT_EQ(fGetSourceRect(suites(), pluginId(), layerH(layer), now, false, layerBox), A_Err_NONE);

  const host::Id pins = addGroup(glyphContents(layer), u"SV_Pins");
  host::setEyeball(project(), pins, false);
  const host::Id pinsCtt = groupContents(pins);
  const host::Id far = host::addProperty(project(), pinsCtt, "ADBE Vector Shape - Rect");
  setNum(host::childByMatchName(project(), far, "ADBE Vector Rect Position"), 5000, 5000);
  host::setEyeball(project(), pins, true);
  tRect withPins;
  ASSERT_EQ(fGetSourceRect(suites(), pluginId(), layerH(layer), now, false, withPins), A_Err_NONE);
  ASSERT_GT(withPins.r, layerBox.r);  // a shown pin would widen the box

  tSt st = streamOf(path);
  tGpSrcRectDt dt;
  fGetGpSrcRectDt(suites(), pluginId(), st, layerH(layer), now, compH(), dt);
  EXPECT_NEAR(dt.rect.l, (layerBox.l - 100) / 2, 1e-9);
  EXPECT_NEAR(dt.rect.t, (layerBox.t - 50) / 2, 1e-9);
  EXPECT_NEAR(dt.rect.r, (layerBox.r - 100) / 2, 1e-9);
  EXPECT_NEAR(dt.rect.b, (layerBox.b - 50) / 2, 1e-9);
  EXPECT_NEAR(dt.pinSize, 0.03 * std::hypot(dt.rect.r - dt.rect.l, dt.rect.b - dt.rect.t), 1e-12);
  EXPECT_TRUE(prop(pins).eyeball);
}

}  // namespace
