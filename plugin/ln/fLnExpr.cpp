#include "ln/fLnExpr.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnCounter.h"
#include "ln/fLnSweep.h"
#include "ln/fLnTip.h"

namespace {

// Templates, flattened before they are set: comments, line breaks and tabs
// go, so a comment may stand only on a line of its own.
const char* const kTrimTpl =
    "// The slider's tens pick a bucket of centre-line vertices; the first whose\n"
    "// percent is not below the slider (or the one after the bucket) ends the\n"
    "// span in which the trim percent is interpolated.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if( vPar <= 0){@W;\n"
    "}else if( vPar >= 100 ){@E;\n"
    "}else{\n"
    "\tvar vMidPars = [@M];\n"
    "\tvar vTrmPars = [@T];\n"
    "\tvar vTable = [@B];\n"
    "\tvar vTag = Math.floor(vPar * 0.1);\n"
    "\tvar vTkts = vTable[vTag];\n"
    "\tfor( var i = 0; i< vTkts.length;i++){\n"
    "\t\tvar vTkt = vTkts[i];\n"
    "\t\tif( vPar <= vMidPars[vTkt] ){\n"
    "\t\t\tvar vIdxL = vTkt;\n"
    "\t\t\tvar vIdxF = vTkt - 1;\n"
    "\t\t\tbreak;\n"
    "\t\t}\n"
    "\t}\n"
    "\tif( i === vTkts.length ){\n"
    "\t\tvar vTkt = vTkts[vTkts.length-1];\n"
    "\t\tvar vIdxL = vTkt + 1;\n"
    "\t\tvar vIdxF = vTkt;\n"
    "\t}\n"
    "\tlinear(vPar, vMidPars[vIdxF], vMidPars[vIdxL], vTrmPars[vIdxF],vTrmPars[vIdxL]);\n"
    "}\n";

// The trim positions as fractions of the stroke loop (shared pieces).
const char* const kTrimRatiosTpl =
    "\tvar vCtt = thisProperty.propertyGroup(3);\n"
    "\tvar vPath = vCtt(\"SV_Stroke\").path;\n"
    "\tvar vTrm = vCtt(\"SV_Trim\");\n"
    "\tvar vOfset = vTrm.offset.value;\n"
    "\t// The offset turns in degrees; a path position is a fraction of the path.\n"
    "\tif (vOfset !== 0) {\n"
    "\t\tvOfset = vOfset * 0.00277;\n"
    "\t}\n"
    "\tvar vRtoS = vTrm.start * 0.01 + vOfset;\n"
    "\tvar vRtoE = vTrm.end * 0.01 + vOfset;\n";
// Over the spans listed (slider from, to, trim start, trim end) the tip would
// collapse (its skew swinging on to the rung, or its trim points coming
// together): the tip stays as it was where the span began, its trim points
// held there.
const char* const kTipHoldTpl =
    "\tvar vHolds = [@H];\n"
    "\tfor (var i = 0; i + 3 < vHolds.length; i += 4) {\n"
    "\t\tif (vHolds[i] < vPar && vPar < vHolds[i + 1]) {\n"
    "\t\t\tvRtoS = vHolds[i + 2] + vOfset;\n"
    "\t\t\tvRtoE = vHolds[i + 3] + vOfset;\n"
    "\t\t}\n"
    "\t}\n";
const char* const kTrimPtsTpl =
    "\tvar vPtS = vPath.pointOnPath(vRtoS);\n"
    "\tvar vPtE = vPath.pointOnPath(vRtoE);\n";

const char* const kTipPositionTpl =
    "// The tip sits half-way between the two current trim points.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if (vPar <= 0 || 100 <= vPar) {\n"
    "\tvar vCtt = thisProperty.propertyGroup(3);\n"
    "\tvar vPath = vCtt(\"SV_Stroke\").path;\n"
    "\tvar vTrm = vCtt(\"SV_Trim\");\n"
    "\tvar vRtoS = vTrm.start * 0.01;\n"
    "\tvPath.pointOnPath(vRtoS);\n"
    "} else {\n"
    "@PTS\n"
    "\t(vPtS + vPtE) * 0.5;\n"
    "}\n";
const char* const kTipScaleTpl =
    "// As wide as the stroke between the trim points; the height is kept under\n"
    "// the skew, scaled by SV_Tip_Scale and faded in and out over the decays.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if (vPar <= 0 || 100 <= vPar) { [0,0]; }\n"
    "else{\n"
    "@PTS\n"
    "\tvar vScVal = length(vPtS,vPtE);\n"
    "\tvar vTopY = 50;\n"
    "\tvar vSkew = thisProperty.propertyGroup(1).skew;\n"
    "\tvar vResPt = [vTopY * -Math.tan(degreesToRadians(vSkew)) , vTopY];\n"
    "\tvar vLen = length([0,0],vResPt);\n"
    "\tvar vRto = vTopY / vLen;\n"
    "\tvScVal = [vScVal, vScVal * vRto];\n"
    "\tvar vFxLenPct = effect(\"SV_Tip_Scale\")(\"ADBE Slider Control-0001\");\n"
    "\tvar vDecayF = effect(\"SV_Tip_Decay_Start\")(\"ADBE Slider Control-0001\");\n"
    "\tvar vDecayL = effect(\"SV_Tip_Decay_End\")(\"ADBE Slider Control-0001\");\n"
    "\tif (vPar <= vDecayF) {\n"
    "\t\tvFxLenPct = linear(vPar, 0, vDecayF, 0, vFxLenPct);}\n"
    "\tif (100 - vDecayL <= vPar) {\n"
    "\t\tvFxLenPct = linear(vPar, 100 - vDecayL, 100, vFxLenPct, 0);\n"
    "\t}\n"
    "\tvScVal[1] = vScVal[1] * (vFxLenPct / 100);\n"
    "\tvScVal;\n"
    "}\n";
const char* const kTipSkewTpl =
    "// The mean path direction at the two trim points, turned a quarter, less the\n"
    "// tip group's own rotation, brought into -180 .. 180.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if (vPar <= 0 || 100 <= vPar) { 0; }\n"
    "else{\n"
    "@RTOS\n"
    "\tvar vTanS = vPath.tangentOnPath(vRtoS);\n"
    "\tvar vTanE = vPath.tangentOnPath(vRtoE) * -1;\n"
    "\tvar vTan = (vTanS + vTanE) * 0.5;\n"
    "\tvar vStrkDir = radiansToDegrees(Math.atan2(vTan[1],vTan[0])) + 90;\n"
    "\tvar vRotVal = thisProperty.propertyGroup(1).rotation;\n"
    "\tvar vDir = vStrkDir - vRotVal;\n"
    "\tvDir = vDir % 360;\n"
    "\tif (vDir < 0) { vDir = 360 + vDir; }\n"
    "\tif( 180 < vDir){ vDir = -360 + vDir; }\n"
    "\tvDir;\n"
    "}\n";
const char* const kTipRotationTpl =
    "// The tip's base lies along the current rung, from the trim end to the start.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if (vPar <= 0 || 100 <= vPar) { 0; }\n"
    "else{\n"
    "@PTS\n"
    "\tvar vVec = vPtS - vPtE;\n"
    "\tradiansToDegrees(Math.atan2(vVec[1],vVec[0]));\n"
    "}\n";
const char* const kTipOpacityTpl =
    "// The tip shows only while the stroke is being drawn.\n"
    "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");\n"
    "if (vPar <= 0 || 100 <= vPar) { 0; }\n"
    "else{100;}\n";

const char* const kTrimOffsetTpl = "effect(\"SV_Offset\")(\"ADBE Slider Control-0001\");";
// Returning the path's own value keeps the tip's shape and makes it harder to
// pick in the viewer.
const char* const kTipPathTpl = "value;";

void fReplace(std::string& text, const std::string& token, const std::string& with) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size())) {
    text.replace(at, token.size(), with);
  }
}

// A value that is not a finite number would break the expression ("nan"),
// so it is refused like any value outside its table. It comes of an outline
// with no length to measure the stroke along.
void fCheckFinite(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) throw tRefused(SV_MSG_NO_STROKE_LENGTH);
  }
}

std::string fLnExprJoin(const std::vector<double>& values) {
  fCheckFinite(values);
  return fJoin(values, ",");
}

std::string fLnExprNum(double v) { return fLnExprJoin({v}); }

std::u16string fLnExprText(std::string text) {
  fDeleteExprComment(text);
  return f8To16(text);
}

std::string fTableText(const std::vector<std::vector<A_long>>& table) {
  std::string out;
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (k > 0) out += ",";
    out += "[";
    out += fJoin(table[k], ",");
    out += "]";
  }
  return out;
}

// The deepest fall of a layer's shown shares over every `every`-th of them;
// no shares (nothing measured): a fall deeper than any.
double fDeepestFall(const std::vector<double>& shares, std::size_t every) {
  return shares.empty() ? 1e300 : fGetFalls(shares, every).deepest;
}

// The layer with its tip, held where it would collapse on these tables: the
// holds and the glyph's share shown at every tenth of the slider (and with
// the holds before they were weighed again from the tenth before).
struct tWithTip {
  std::vector<tTipHold> holds;
  std::vector<double> shares;
  std::vector<double> unmended;
};

tWithTip fGetWithTip(const tGeoDt& geo, const std::vector<tVioEx>& outline, const tVtLnDt& d) {
  tWithTip out;
  out.holds = fGetTipHoldsAndShares(geo.loop, outline, d.midPars, d.parsA, d.parsB, d.decay, out.shares, &out.unmended);
  return out;
}

// Whether a layer falls less deeply than before at the tenths of the slider
// and no deeper at its whole values (a brief fall between them traded for a
// longer one across them is no gain).
bool fGetFallsLess(const std::vector<double>& after, const std::vector<double>& before) {
  return fDeepestFall(after, 1) < fDeepestFall(before, 1) && fDeepestFall(after, 10) <= fDeepestFall(before, 10);
}

void fSetTables(tVtLnDt& d, const tVtLnDt& from) {
  d.midPars = from.midPars;
  d.parsA = from.parsA;
  d.parsB = from.parsB;
}

bool gRevealMeasure = true;

}  // namespace

void fLnSetRevealMeasure(bool on) { gRevealMeasure = on; }

std::vector<std::vector<A_long>> fGetTable(const std::vector<double>& percents) {
  std::vector<std::vector<A_long>> table(11);
  for (std::size_t i = 0; i < percents.size(); ++i) {
    // Checked as a double: a value out of range (or not a number) must not
    // reach the integer conversion.
    const double k = std::floor(percents[i] * 0.1);
    if (!(k >= 0.0 && k <= 10.0)) throw tRefused(SV_MSG_NO_STROKE_LENGTH);
    table.at(static_cast<std::size_t>(k)).push_back(static_cast<A_long>(i));
  }
  std::vector<A_long> above = table[10];
  for (int k = 9; k >= 0; --k) {
    if (table[k].empty()) {
      table[k] = above;
    } else {
      above = table[k];
    }
  }
  return table;
}

void fLnGetExpr(const std::vector<tSelDt>& ends, tVtLnDt& data, const tGeoDt& geo, tExprDt& out,
                const std::vector<tVioEx>& outline, bool tipShown) {
  const tSelDt& start = ends.at(0);
  const tSelDt& finish = ends.at(1);

  // The loop runs from the finish end (0 %) along side B to the start end (w)
  // and along side A back to the finish end (100 %). A flat end's straight
  // edge is inside the trim from the first step on.
  const double len = geo.lenA + geo.lenB;
  const double w = geo.lenB / len * 100.0;
  const double cs = start.flat != 0.0 ? geo.capStart / len * 100.0 : 0.0;
  const double ce = finish.flat != 0.0 ? geo.capEnd / len * 100.0 : 0.0;
  const double aStart = w + cs, aEnd = 100.0 - ce;
  const double bStart = w - cs, bEnd = 0.0 + ce;
  for (std::size_t i = 0; i < data.parsA.size(); ++i) {
    double& pa = data.parsA[i];
    double& pb = data.parsB.at(i);
    if (0.0 <= pa && pa <= 100.0) pa = aStart + pa * (aEnd - aStart) / 100.0;
    if (0.0 <= pb && pb <= 100.0) pb = bStart + pb * (bEnd - bStart) / 100.0;
  }
  for (auto& c : data.countersA)
    c = {aStart + c.first * (aEnd - aStart) / 100.0, aStart + c.second * (aEnd - aStart) / 100.0};
  for (auto& c : data.countersB)
    c = {bStart + c.first * (bEnd - bStart) / 100.0, bStart + c.second * (bEnd - bStart) / 100.0};
  // A trim that goes round a counter while the stroke takes back what it drew
  // passes the counter at once, and a span where the closing line cuts off
  // what was drawn is re-timed; each keeps only what helps the stroke. Both
  // move the trim points the tip stands on, so where the tip is shown the
  // timings they offer, alone and together, are weighed with the tip (each
  // with the tip held as measured on it) and the one that falls least is
  // written; the plain timing unless another falls less.
  // With the tip hidden the stroke alone is weighed: the counter pass, then
  // the re-timing of what it gives (`both`).
  std::vector<tVtLnDt> timings{data};
  std::size_t both = 0;
  if (gRevealMeasure) {
    tVtLnDt jumped = data;
    if (fLnJumpCounters(geo, jumped)) {
      timings.push_back(std::move(jumped));
      both = 1;
    }
    for (std::size_t i = 0, n = timings.size(); i < n; ++i) {
      tVtLnDt retimed = timings.at(i);
      if (!fLnRetimeSweeps(geo, retimed)) continue;
      timings.push_back(std::move(retimed));
      if (i == both) both = timings.size() - 1;
    }
  }
  std::vector<tTipHold> holds;
  if (!gRevealMeasure) {
    // Unmeasured: the plain tables, no holds.
  } else if (!tipShown || timings.size() == 1) {
    fSetTables(data, timings.at(both));
    holds = fGetTipHolds(geo.loop, outline, data.midPars, data.parsA, data.parsB, data.decay);
  } else {
    std::vector<tWithTip> weighed;
    for (const tVtLnDt& timing : timings) weighed.push_back(fGetWithTip(geo, outline, timing));
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < weighed.size(); ++i) {
      if (fGetFallsLess(weighed[i].unmended, weighed[chosen].unmended)) chosen = i;
    }
    // Chosen on the holds as found, as a timing's holds weighed again can
    // tip the choice between two others; then another timing is taken only
    // where, both weighed again, it falls less by more than the measure's
    // grid and the picture's can read one fall apart.
    for (std::size_t i = 0, first = chosen; i < weighed.size(); ++i) {
      if (i != first && fGetFallsLess(weighed[i].shares, weighed[chosen].shares) &&
          fDeepestFall(weighed[i].shares, 1) + SV_TIP_NEAR < fDeepestFall(weighed[chosen].shares, 1)) {
        chosen = i;
      }
    }
    fSetTables(data, timings.at(chosen));
    holds = std::move(weighed[chosen].holds);
  }

  const std::string m = fLnExprJoin(data.midPars);
  const std::string b = fTableText(fGetTable(data.midPars));
  const std::string wText = fLnExprNum(w);
  auto fTrim = [&](const std::vector<double>& pars, double e) {
    std::string text = kTrimTpl;
    fReplace(text, "@W", wText);
    fReplace(text, "@E", fLnExprNum(e));
    fReplace(text, "@M", m);
    fReplace(text, "@T", fLnExprJoin(pars));
    fReplace(text, "@B", b);
    return fLnExprText(text);
  };
  // Only where the tip would collapse do its texts carry the holds.
  std::string ratios = kTrimRatiosTpl;
  if (!holds.empty()) {
    std::vector<double> spans;
    for (const tTipHold& h : holds) spans.insert(spans.end(), {h.from, h.to, h.start, h.end});
    std::string held = kTipHoldTpl;
    fReplace(held, "@H", fLnExprJoin(spans));
    ratios += held;
  }
  const std::string points = ratios + kTrimPtsTpl;
  auto fTip = [&](const char* tpl) {
    std::string text = tpl;
    fReplace(text, "@PTS\n", points);
    fReplace(text, "@RTOS\n", ratios);
    return fLnExprText(text);
  };

  out.trimStart = fTrim(data.parsA, 100.0);
  out.trimEnd = fTrim(data.parsB, 0.0);
  out.trimOffset = fLnExprText(kTrimOffsetTpl);
  out.tipPosition = fTip(kTipPositionTpl);
  out.tipScale = fTip(kTipScaleTpl);
  out.tipSkew = fTip(kTipSkewTpl);
  out.tipRotation = fTip(kTipRotationTpl);
  out.tipOpacity = fTip(kTipOpacityTpl);
  out.tipPath = fLnExprText(kTipPathTpl);
}
