// The nine expressions of a stroke, byte for byte, the bucket table, the
// trim lookup they perform, and the values they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "LnFixtures.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "ln/fLnExpr.h"

using lnfix::fAscii;
using lnfix::fCond;
using lnfix::fPolygon;

namespace {

const tRect kBarRect{0, 0, 100, 20};

lnfix::tRun fBarRun(bool twoPointEnds) {
  return lnfix::fRun(fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}}), kBarRect,
                     fCond(twoPointEnds, false, true, true, true));
}

// The texts as they must reach the host, written out here on their own.
const std::string kValue = "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");";

std::string fTrimText(const std::string& w, const std::string& e, const std::string& m, const std::string& t,
                      const std::string& b) {
  return kValue + "if( vPar <= 0){" + w + ";}else if( vPar >= 100 ){" + e + ";}else{var vMidPars = [" + m +
         "];var vTrmPars = [" + t + "];var vTable = [" + b +
         "];var vTag = Math.floor(vPar * 0.1);var vTkts = vTable[vTag];for( var i = 0; i< vTkts.length;i++){"
         "var vTkt = vTkts[i];if( vPar <= vMidPars[vTkt] ){var vIdxL = vTkt;var vIdxF = vTkt - 1;break;}}"
         "if( i === vTkts.length ){var vTkt = vTkts[vTkts.length-1];var vIdxL = vTkt + 1;var vIdxF = vTkt;}"
         "linear(vPar, vMidPars[vIdxF], vMidPars[vIdxL], vTrmPars[vIdxF],vTrmPars[vIdxL]);}";
}

const std::string kRatios =
    "var vCtt = thisProperty.propertyGroup(3);var vPath = vCtt(\"SV_Stroke\").path;var vTrm = vCtt(\"SV_Trim\");"
    "var vOfset = vTrm.offset.value;if (vOfset !== 0) {vOfset = vOfset * 0.00277;}"
    "var vRtoS = vTrm.start * 0.01 + vOfset;var vRtoE = vTrm.end * 0.01 + vOfset;";
const std::string kPoints = kRatios + "var vPtS = vPath.pointOnPath(vRtoS);var vPtE = vPath.pointOnPath(vRtoE);";

const std::string kTrimOffset = "effect(\"SV_Offset\")(\"ADBE Slider Control-0001\");";
const std::string kTipPosition =
    kValue +
    "if (vPar <= 0 || 100 <= vPar) {var vCtt = thisProperty.propertyGroup(3);var vPath = vCtt(\"SV_Stroke\").path;"
    "var vTrm = vCtt(\"SV_Trim\");var vRtoS = vTrm.start * 0.01;vPath.pointOnPath(vRtoS);} else {" +
    kPoints + "(vPtS + vPtE) * 0.5;}";
const std::string kTipScale =
    kValue + "if (vPar <= 0 || 100 <= vPar) { [0,0]; }else{" + kPoints +
    "var vScVal = length(vPtS,vPtE);var vTopY = 50;var vSkew = thisProperty.propertyGroup(1).skew;"
    "var vResPt = [vTopY * -Math.tan(degreesToRadians(vSkew)) , vTopY];var vLen = length([0,0],vResPt);"
    "var vRto = vTopY / vLen;vScVal = [vScVal, vScVal * vRto];"
    "var vFxLenPct = effect(\"SV_Tip_Scale\")(\"ADBE Slider Control-0001\");"
    "var vDecayF = effect(\"SV_Tip_Decay_Start\")(\"ADBE Slider Control-0001\");"
    "var vDecayL = effect(\"SV_Tip_Decay_End\")(\"ADBE Slider Control-0001\");"
    "if (vPar <= vDecayF) {vFxLenPct = linear(vPar, 0, vDecayF, 0, vFxLenPct);}"
    "if (100 - vDecayL <= vPar) {vFxLenPct = linear(vPar, 100 - vDecayL, 100, vFxLenPct, 0);}"
    "vScVal[1] = vScVal[1] * (vFxLenPct / 100);vScVal;}";
const std::string kTipSkew =
    kValue + "if (vPar <= 0 || 100 <= vPar) { 0; }else{" + kRatios +
    "var vTanS = vPath.tangentOnPath(vRtoS);var vTanE = vPath.tangentOnPath(vRtoE) * -1;"
    "var vTan = (vTanS + vTanE) * 0.5;var vStrkDir = radiansToDegrees(Math.atan2(vTan[1],vTan[0])) + 90;"
    "var vRotVal = thisProperty.propertyGroup(1).rotation;var vDir = vStrkDir - vRotVal;vDir = vDir % 360;"
    "if (vDir < 0) { vDir = 360 + vDir; }if( 180 < vDir){ vDir = -360 + vDir; }vDir;}";
const std::string kTipRotation = kValue + "if (vPar <= 0 || 100 <= vPar) { 0; }else{" + kPoints +
                                 "var vVec = vPtS - vPtE;radiansToDegrees(Math.atan2(vVec[1],vVec[0]));}";
const std::string kTipOpacity = kValue + "if (vPar <= 0 || 100 <= vPar) { 0; }else{100;}";
const std::string kTipPath = "value;";

const std::string kBarMid = "0.000000,50.000000,100.000000";
const std::string kBarTable = "[0],[1],[1],[1],[1],[1],[2],[2],[2],[2],[2]";

void fExpectTipTexts(const tExprDt& x) {
  EXPECT_EQ(fAscii(x.trimOffset), kTrimOffset);
  EXPECT_EQ(fAscii(x.tipPosition), kTipPosition);
  EXPECT_EQ(fAscii(x.tipScale), kTipScale);
  EXPECT_EQ(fAscii(x.tipSkew), kTipSkew);
  EXPECT_EQ(fAscii(x.tipRotation), kTipRotation);
  EXPECT_EQ(fAscii(x.tipOpacity), kTipOpacity);
  EXPECT_EQ(fAscii(x.tipPath), kTipPath);
}

}  // namespace

// The bar's trim texts. One-vertex ends: the start end sits half-way round
// the loop (w = 50); side A climbs to 100 through 79.166667, side B falls to
// 0 through 29.166667. The sampled side lengths differ in their last bits, so
// side B's last value lands a rounding error below 0 and prints with its
// sign. Flat two-vertex ends: each cap (half an end edge, 10 of 240) is
// inside the trim from the first step on.
TEST(LnExpr, BarByteForByte) {
  struct Case {
    bool twoPointEnds;
    std::string sideA, sideB;
  };
  const Case cases[] = {
      {false, "50.000000,79.166667,100.000000", "50.000000,29.166667,-0.000000"},
      {true, "54.166667,75.000000,95.833333", "45.833333,25.000000,4.166667"},
  };
  for (const Case& c : cases) {
    const lnfix::tRun r = fBarRun(c.twoPointEnds);
    EXPECT_EQ(fAscii(r.expr.trimStart), fTrimText("50.000000", "100.000000", kBarMid, c.sideA, kBarTable));
    EXPECT_EQ(fAscii(r.expr.trimEnd), fTrimText("50.000000", "0.000000", kBarMid, c.sideB, kBarTable));
    fExpectTipTexts(r.expr);
    lnfix::fExpectTrimGrows(r.expr);
  }
  // The same bar with its short edge across the end of the vertex list.
  const lnfix::tRun flat = fBarRun(true);
  const lnfix::tRun wrapped =
      lnfix::fRun(fPolygon({{0, 20}, {100, 20}, {100, 0}, {0, 0}}), kBarRect, fCond(true, false, true, true, true));
  EXPECT_EQ(wrapped.expr.trimStart, flat.expr.trimStart);
  EXPECT_EQ(wrapped.expr.trimEnd, flat.expr.trimEnd);
}

TEST(LnExpr, NoInteriorRung) {
  tPinDt pins;
  pins.mute = {3};
  const lnfix::tRun r = lnfix::fRun(fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}}), kBarRect,
                                    fCond(false, false, true, true, true), pins);
  const std::string tail = "[0],[1],[1],[1],[1],[1],[1],[1],[1],[1],[1]";
  // Side A (0, 0) -> (100, 0) the long way round, 140 of 240.
  const std::string w = "41.666667";
  EXPECT_EQ(fAscii(r.expr.trimStart), fTrimText(w, "100.000000", "0.000000,100.000000", w + ",100.000000", tail));
  EXPECT_EQ(fAscii(r.expr.trimEnd), fTrimText(w, "0.000000", "0.000000,100.000000", w + ",0.000000", tail));
  lnfix::fExpectTrimGrows(r.expr);
}

TEST(LnExpr, BucketTable) {
  using tTable = std::vector<std::vector<A_long>>;
  EXPECT_EQ(fGetTable({0, 45.5, 100}), (tTable{{0}, {1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}, {2}, {2}}));
  EXPECT_EQ(fGetTable({0, 100}), (tTable{{0}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}}));
  EXPECT_EQ(fGetTable({0, 3, 7, 99.999999, 100}), (tTable{{0, 1, 2}, {3}, {3}, {3}, {3}, {3}, {3}, {3}, {3}, {3}, {4}}));
  EXPECT_EQ(fGetTable({0, 109.9}), (tTable{{0}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {-0.1, 110.0, nan, inf, -inf, 1e300, -1e300}) {
    EXPECT_THROW(fGetTable({0, bad, 100}), tRefused) << bad;
  }
}

// Values outside 0 .. 100 keep their place in the table as they are; a
// value that is not a finite number never reaches the text.
TEST(LnExpr, TableValuesOutsideTheirRange) {
  const lnfix::tRun base = fBarRun(false);
  auto fExpr = [&](tVtLnDt vt, tGeoDt geo, std::vector<tSelDt> sels) {
    tExprDt x;
    fLnGetExpr(sels, vt, geo, x);
    return x;
  };
  tVtLnDt vt = base.vt;
  vt.parsA = {0, 120, 100};
  vt.parsB = {0, 50, 100};
  const tExprDt x = fExpr(vt, base.geo, base.sels);
  EXPECT_NE(fAscii(x.trimStart).find("var vTrmPars = [50.000000,120.000000,100.000000];"), std::string::npos);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A value that is not a finite number comes of a degenerate outline: a
  // refusal in plain words. A table too short is an index error.
  struct Case {
    const char* what;
    std::vector<double> parsA, parsB, midPars;
    double lenA, lenB;
    bool refused;
  };
  const Case cases[] = {
      {"nan in side A", {0, nan, 100}, {0, 50, 100}, {0, 50, 100}, 120, 120, true},
      {"inf in side B", {0, 50, 100}, {0, inf, 100}, {0, 50, 100}, 120, 120, true},
      {"nan on the centre line", {0, 50, 100}, {0, 50, 100}, {0, nan, 100}, 120, 120, true},
      {"no loop length", {0, 50, 100}, {0, 50, 100}, {0, 50, 100}, 0, 0, true},
      {"side B shorter", {0, 50, 100}, {0, 50}, {0, 50, 100}, 120, 120, false},
  };
  for (const Case& c : cases) {
    tVtLnDt v = base.vt;
    v.parsA = c.parsA;
    v.parsB = c.parsB;
    v.midPars = c.midPars;
    tGeoDt g = base.geo;
    g.lenA = c.lenA;
    g.lenB = c.lenB;
    if (c.refused) {
      EXPECT_THROW(fExpr(v, g, base.sels), tRefused) << c.what;
    } else {
      EXPECT_THROW(fExpr(v, g, base.sels), std::out_of_range) << c.what;
    }
  }
  EXPECT_THROW(fExpr(base.vt, base.geo, {base.sels[0]}), std::out_of_range);
}

// A triangle has no two end edges that share no vertex: with two-vertex ends
// its centre line shrinks to one point and every table is 0 / 0. The outline
// is refused in plain words; no "nan" reaches a text. With
// one-vertex ends the same triangle draws on.
TEST(LnExpr, TriangleWithTwoVertexEndsIsRefused) {
  const std::vector<std::vector<tPt>> triangles = {
      {{0, 0}, {0, 40}, {20, 40}},
      {{0, 0}, {0, 100}, {10, 100}},
  };
  for (const std::vector<tPt>& pts : triangles) {
    std::vector<tVioEx> outline = fPolygon(pts);
    if (!lnfix::fIsCcw(outline)) lnfix::fReverse(outline);
    const tRect rect = lnfix::fBox(outline);
    EXPECT_THROW(lnfix::fRun(outline, rect, fCond(true)), tRefused);
    const lnfix::tRun one = lnfix::fRun(outline, rect, fCond(false));
    ASSERT_TRUE(one.ends.found);
    EXPECT_EQ(fAscii(one.expr.trimStart).find("nan"), std::string::npos);
    lnfix::fExpectTrimGrows(one.expr);
  }
  // The hole of DejaVu Sans "4" is such a triangle.
  const std::vector<host::GlyphChar> four = host::glyphOutlines(u"4");
  ASSERT_EQ(four.at(0).outlines.size(), 2u);
  const std::vector<tVioEx> hole = lnfix::fFromGlyph(four.at(0).outlines.at(1));
  ASSERT_EQ(hole.size(), 3u);
  EXPECT_THROW(lnfix::fRun(hole, lnfix::fBox(hole), fCond(true)), tRefused);
}
