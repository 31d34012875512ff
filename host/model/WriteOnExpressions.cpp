// The write-on's own expressions, evaluated natively for the picture: the
// trim of the stroke loop looks the slider SV_Value up in its baked tables,
// and the round tip follows the two trim points along SV_Stroke. Each text
// must be exactly the template the make command sets (number lists aside);
// anything else is not evaluated.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/model/Expressions.h"
#include "host/model/PathMeasure.h"
#include "host/model/Utf.h"
#include "host/model/Values.h"

namespace host {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxDepth = 16;  // expressions reading expressions; a cycle shows stored values

// Every write-on text except a bare slider read must start with this line, or evalWriteOn leaves
// it unevaluated.
const std::string kPar = "var vPar = effect(\"SV_Value\")(\"ADBE Slider Control-0001\");";
// The JavaScript here is never run: evalTrim repeats its bucketed table lookup on the numbers it
// parses.
const std::string kTrimTail =
    "var vTag = Math.floor(vPar * 0.1);var vTkts = vTable[vTag];for( var i = 0; i< vTkts.length;i++){"
    "var vTkt = vTkts[i];if( vPar <= vMidPars[vTkt] ){var vIdxL = vTkt;var vIdxF = vTkt - 1;break;}}"
    "if( i === vTkts.length ){var vTkt = vTkts[vTkts.length-1];var vIdxL = vTkt + 1;var vIdxF = vTkt;}"
    "linear(vPar, vMidPars[vIdxF], vMidPars[vIdxL], vTrmPars[vIdxF],vTrmPars[vIdxL]);}";
const std::string kRatios =
    "var vCtt = thisProperty.propertyGroup(3);var vPath = vCtt(\"SV_Stroke\").path;var vTrm = vCtt(\"SV_Trim\");"
    "var vOfset = vTrm.offset.value;if (vOfset !== 0) {vOfset = vOfset * 0.00277;}"
    "var vRtoS = vTrm.start * 0.01 + vOfset;var vRtoE = vTrm.end * 0.01 + vOfset;";
const std::string kPoints = kRatios + "var vPtS = vPath.pointOnPath(vRtoS);var vPtE = vPath.pointOnPath(vRtoE);";
// Each tip text is compared whole with one of these templates, after its holds are taken out, so
// any other spacing or punctuation is not evaluated.
const std::string kTipPosition =
    kPar +
    "if (vPar <= 0 || 100 <= vPar) {var vCtt = thisProperty.propertyGroup(3);var vPath = vCtt(\"SV_Stroke\").path;"
    "var vTrm = vCtt(\"SV_Trim\");var vRtoS = vTrm.start * 0.01;vPath.pointOnPath(vRtoS);} else {" +
    kPoints + "(vPtS + vPtE) * 0.5;}";
const std::string kTipScale =
    kPar + "if (vPar <= 0 || 100 <= vPar) { [0,0]; }else{" + kPoints +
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
    kPar + "if (vPar <= 0 || 100 <= vPar) { 0; }else{" + kRatios +
    "var vTanS = vPath.tangentOnPath(vRtoS);var vTanE = vPath.tangentOnPath(vRtoE) * -1;"
    "var vTan = (vTanS + vTanE) * 0.5;var vStrkDir = radiansToDegrees(Math.atan2(vTan[1],vTan[0])) + 90;"
    "var vRotVal = thisProperty.propertyGroup(1).rotation;var vDir = vStrkDir - vRotVal;vDir = vDir % 360;"
    "if (vDir < 0) { vDir = 360 + vDir; }if( 180 < vDir){ vDir = -360 + vDir; }vDir;}";
const std::string kTipRotation = kPar + "if (vPar <= 0 || 100 <= vPar) { 0; }else{" + kPoints +
                                 "var vVec = vPtS - vPtE;radiansToDegrees(Math.atan2(vVec[1],vVec[0]));}";
const std::string kTipOpacity = kPar + "if (vPar <= 0 || 100 <= vPar) { 0; }else{100;}";
// The tip's texts may hold its trim points over slider spans: this piece
// right after kRatios, with a flat list of (from, to, start, end).
const std::string kHoldsHead = "var vHolds = [";
// Each group of four is (from, to, start, end): strictly between from and to, the trim fractions
// become start and end plus the offset, and a later matching group overrides an earlier one.
const std::string kHoldsTail =
    "];for (var i = 0; i + 3 < vHolds.length; i += 4) {if (vHolds[i] < vPar && vPar < vHolds[i + 1]) {"
    "vRtoS = vHolds[i + 2] + vOfset;vRtoE = vHolds[i + 3] + vOfset;}}";
// A text made only of effect("NAME")("ADBE Slider Control-0001"); reads that slider of the layer.
const std::string kSliderHead = "effect(\"";
const std::string kSliderTail = "\")(\"ADBE Slider Control-0001\");";

// The host's linear(t, tMin, tMax, a, b): clamped to the span.
double linear(double t, double t0, double t1, double a, double b) {
  // Reversed bounds swap with their outputs: linear(5, 10, 0, 1, 0) equals linear(5, 0, 10, 0, 1)
  // = 0.5.
  if (t1 < t0) return linear(t, t1, t0, b, a);
  if (t <= t0) return a;
  if (t >= t1) return b;
  return a + (b - a) * (t - t0) / (t1 - t0);
}

// Reads a text from the front: literals, numbers and lists.
struct Cursor {
  const std::string& s;
  std::size_t at = 0;
  bool literal(const std::string& l) {
    // On a mismatch at stays where it was, so the caller can try another literal.
    if (s.compare(at, l.size(), l) != 0) return false;
    at += l.size();
    return true;
  }
  bool number(double& out) {
    const char* begin = s.data() + at;
    // from_chars takes no leading '+' or whitespace; a parsed infinity or NaN is refused.
    const auto r = std::from_chars(begin, s.data() + s.size(), out);
    if (r.ec != std::errc() || !std::isfinite(out)) return false;
    at += static_cast<std::size_t>(r.ptr - begin);
    return true;
  }
  bool numbers(std::vector<double>& out) {
    // One or more comma-separated numbers; an empty list or a trailing comma fails.
    do {
      double v = 0;
      if (!number(v)) return false;
      out.push_back(v);
    } while (literal(","));
    return true;
  }
  bool table(std::vector<std::vector<double>>& out) {
    // Each entry is [] or [n,...]; an empty entry stays an empty list, which evalTrim treats as
    // unreadable.
    do {
      out.emplace_back();
      if (!literal("[")) return false;
      if (!literal("]")) {
        if (!numbers(out.back()) || !literal("]")) return false;
      }
    } while (literal(","));
    return true;
  }
};

// A tip text with its holds taken out (`plain`) and their list; the text as
// it is, with no list, when it has none or they do not read as that piece.
std::string withoutHolds(const std::string& text, std::vector<double>& holds) {
  // Only the list right after the first kRatios counts; if it does not parse, holds is left
  // untouched.
  const std::size_t at = text.find(kRatios);
  if (at == std::string::npos) return text;
  Cursor c{text, at + kRatios.size()};
  std::vector<double> list;
  if (!c.literal(kHoldsHead) || !c.numbers(list) || !c.literal(kHoldsTail)) return text;
  holds = std::move(list);
  // Splicing out kHoldsHead, the list and kHoldsTail leaves the plain template to compare.
  return text.substr(0, at + kRatios.size()) + text.substr(c.at);
}

// The trim template: W at 0 and below, E at 100 and above, else the tables.
std::optional<double> evalTrim(const std::string& text, double par) {
  Cursor c{text};
  double w = 0, e = 0;
  std::vector<double> mid, trim;
  std::vector<std::vector<double>> table;
  // The whole text must match to its end, with W, E and the three lists as its only variable
  // parts.
  if (!c.literal(kPar + "if( vPar <= 0){") || !c.number(w) || !c.literal(";}else if( vPar >= 100 ){") ||
      !c.number(e) || !c.literal(";}else{var vMidPars = [") || !c.numbers(mid) ||
      !c.literal("];var vTrmPars = [") || !c.numbers(trim) || !c.literal("];var vTable = [") || !c.table(table) ||
      !c.literal("];") || !c.literal(kTrimTail) || c.at != text.size()) {
    return std::nullopt;
  }
  if (par <= 0) return w;
  if (par >= 100) return e;
  try {
    // The bucket is floor(par * 0.1): par 37.5 reads table[3]. A missing bucket throws
    // out_of_range, caught below.
    const std::vector<double>& tickets = table.at(static_cast<std::size_t>(std::floor(par * 0.1)));
    if (tickets.empty()) return std::nullopt;
    long last = 0, first = 0;
    std::size_t i = 0;
    // The first ticket whose midpoint is at or above par is the right end; e.g. tickets [4, 5],
    // mid[4] = 36, mid[5] = 40 and par 37.5 give indices 4 and 5.
    for (; i < tickets.size(); ++i) {
      const long t = std::lround(tickets.at(i));
      if (par <= mid.at(static_cast<std::size_t>(t))) {
        last = t;
        first = t - 1;
        break;
      }
    }
    // When no midpoint reaches par, the bucket's last ticket is the left end and the next index
    // the right, as when the template's loop runs out.
    if (i == tickets.size()) {
      first = std::lround(tickets.back());
      last = first + 1;
    }
    // Negative indices give no value rather than becoming huge size_t indices.
    if (first < 0 || last < 0) return std::nullopt;
    const auto f = static_cast<std::size_t>(first), l = static_cast<std::size_t>(last);
    return linear(par, mid.at(f), mid.at(l), trim.at(f), trim.at(l));
  } catch (const std::out_of_range&) {
    return std::nullopt;  // an index past a list is an expression error: the stored value shows
  }
}

// The evaluation context: project, layer time and how many shown values have been read through
// expressions so far.
struct Eval {
  const Project& p;
  const Time& t;
  int depth;

  // Reads the shown value, so an input driven by its own expression counts; a missing value reads
  // 0.
  double num(Id prop, int dim = 0) const {
    const std::optional<Value> v = shownValue(prop);
    return v ? v->num.at(static_cast<std::size_t>(dim)) : 0.0;
  }
  std::optional<Value> shownValue(Id prop) const {
    // From kMaxDepth on, the keyed value is read without evaluating its expression.
    if (depth >= kMaxDepth) return valueAt(p, prop, t);
    return shownValueAt(p, prop, t, depth + 1);
  }
  // Climbs parent links up to levels times, stopping at kNoId, as propertyGroup(levels) does in
  // the templates.
  Id up(Id prop, int levels) const {
    for (int i = 0; i < levels && prop != kNoId; ++i) {
      const Property* pr = findProp(p, prop);
      prop = pr ? pr->parent : kNoId;
    }
    return prop;
  }
  // The first child with that display name; later duplicates are never found.
  Id named(Id group, const std::u16string& name) const {
    const Property* g = findProp(p, group);
    if (!g) return kNoId;
    for (Id child : g->children) {
      const Property* c = findProp(p, child);
      if (c && c->name == name) return child;
    }
    return kNoId;
  }
  // effect("NAME")("ADBE Slider Control-0001") of the property's layer.
  std::optional<double> slider(Id prop, const std::string& name) const {
    const Property* pr = findProp(p, prop);
    const Layer* l = pr ? findLayer(p, pr->layer) : nullptr;
    if (!l) return std::nullopt;
    // The effect is found by display name among the layer's effects and its slider by match name;
    // when the slider is not found there is no value.
    const Id effect = named(childByMatchName(p, l->root, "ADBE Effect Parade"), toUtf16(name));
    const Id value = childByMatchName(p, effect, "ADBE Slider Control-0001");
    if (value == kNoId) return std::nullopt;
    return num(value);
  }
};

// The trim points along SV_Stroke, as the tip expressions find them from the
// tip group's transform (its contents is propertyGroup(3)).
struct TrimPoints {
  std::optional<PathMeasure> path;
  double start = 0, end = 0;  // fractions, offset included
  double offset = 0;          // the offset as a fraction
  bool found = false;
};

TrimPoints trimPoints(const Eval& ev, Id prop, bool withOffset) {
  TrimPoints out;
  // Follows kRatios: contents is three groups above the tip property.
  const Id contents = ev.up(prop, 3);
  const Id stroke = ev.named(contents, u"SV_Stroke");
  const Id trim = ev.named(contents, u"SV_Trim");
  const Id pathStream = pathStreamOf(ev.p, stroke);
  if (pathStream == kNoId || trim == kNoId) return out;
  const std::optional<Value> path = ev.shownValue(pathStream);
  if (!path) return out;
  out.path.emplace(path->path);
  // With withOffset false the offset is 0, as the templates' end branch reads the start without
  // it.
  double offset = withOffset ? ev.num(childByMatchName(ev.p, trim, "ADBE Vector Trim Offset")) : 0.0;
  // Scaled by the template's own factor; zero stays zero, as the template's vOfset !== 0 test
  // does.
  if (offset != 0) offset *= 0.00277;
  out.offset = offset;
  // e.g. start 25, end 75 and no offset give 0.25 and 0.75.
  out.start = ev.num(childByMatchName(ev.p, trim, "ADBE Vector Trim Start")) * 0.01 + offset;
  out.end = ev.num(childByMatchName(ev.p, trim, "ADBE Vector Trim End")) * 0.01 + offset;
  out.found = true;
  return out;
}

std::optional<Value> evalWriteOn(const Eval& ev, Id prop, const std::string& text) {
  Value v;
  // The text must be longer than head plus tail, so the slider name is never empty.
  if (text.size() > kSliderHead.size() + kSliderTail.size() && text.compare(0, kSliderHead.size(), kSliderHead) == 0 &&
      text.compare(text.size() - kSliderTail.size(), kSliderTail.size(), kSliderTail) == 0) {
    const std::string name = text.substr(kSliderHead.size(), text.size() - kSliderHead.size() - kSliderTail.size());
    // A quote inside the name means the text is more than that one call.
    if (name.find('"') != std::string::npos) return std::nullopt;
    const std::optional<double> s = ev.slider(prop, name);
    if (!s) return std::nullopt;
    v.num[0] = *s;
    return v;
  }
  if (text.compare(0, kPar.size(), kPar) != 0) return std::nullopt;
  const std::optional<double> parRead = ev.slider(prop, "SV_Value");
  if (!parRead) return std::nullopt;
  const double par = *parRead;
  // ends: the slider at or past either end, where the tip templates take their short branch.
  const bool ends = par <= 0 || 100 <= par;
  // The trim template is tried first; evalTrim gives nothing for any other text.
  if (std::optional<double> trim = evalTrim(text, par)) {
    v.num[0] = *trim;
    return v;
  }
  if (text == kTipOpacity) {
    v.num[0] = ends ? 0 : 100;
    return v;
  }
  std::vector<double> holds;
  const std::string plain = withoutHolds(text, holds);
  const bool position = plain == kTipPosition, scale = plain == kTipScale, skew = plain == kTipSkew,
             rotation = plain == kTipRotation;
  if (!position && !scale && !skew && !rotation) return std::nullopt;
  // At the ends scale is [0,0] and skew and rotation 0, all the default Value; only position still
  // reads the path.
  if (ends && !position) return v;  // [0,0] or 0
  TrimPoints tp = trimPoints(ev, prop, !ends);
  if (!tp.found) return std::nullopt;
  // Holds apply only between the ends.
  for (std::size_t i = 0; !ends && i + 3 < holds.size(); i += 4) {
    if (holds.at(i) < par && par < holds.at(i + 1)) {
      tp.start = holds.at(i + 2) + tp.offset;
      tp.end = holds.at(i + 3) + tp.offset;
    }
  }
  const Point2 s = tp.path->pointAt(tp.start), e = tp.path->pointAt(tp.end);
  if (position) {
    // Between the ends the tip sits midway between the trim points; at the ends, at the trim
    // start.
    v.num[0] = ends ? s.x : (s.x + e.x) * 0.5;
    v.num[1] = ends ? s.y : (s.y + e.y) * 0.5;
  } else if (scale) {
    // The height ratio top / hypot(rx, top) is the cosine of the group's skew: skew 60, width 20
    // and tip scale 80 give [20, 8].
    const double width = std::hypot(s.x - e.x, s.y - e.y);
    const double skewDeg = ev.num(childByMatchName(ev.p, ev.up(prop, 1), "ADBE Vector Skew"));
    const double top = 50, rx = top * -std::tan(skewDeg * kPi / 180);
    const double ratio = top / std::hypot(rx, top);
    double pct = ev.slider(prop, "SV_Tip_Scale").value_or(0);
    const double decayF = ev.slider(prop, "SV_Tip_Decay_Start").value_or(0);
    const double decayL = ev.slider(prop, "SV_Tip_Decay_End").value_or(0);
    // Near either end the percent ramps linearly to 0; e.g. decay start 10 and par 5 halve it.
    if (par <= decayF) pct = linear(par, 0, decayF, 0, pct);
    if (100 - decayL <= par) pct = linear(par, 100 - decayL, 100, pct, 0);
    v.num[0] = width;
    v.num[1] = width * ratio * (pct / 100);
  } else if (skew) {
    const Point2 ts = tp.path->tangentAt(tp.start), te = tp.path->tangentAt(tp.end);
    // te is subtracted because the template negates the end tangent before averaging.
    const double tx = (ts.x - te.x) * 0.5, ty = (ts.y - te.y) * 0.5;
    const double dir = std::atan2(ty, tx) * 180 / kPi + 90;
    // fmod keeps the sign, so negatives move up 360 and values over 180 down 360, leaving -180 < d
    // <= 180; e.g. direction 350 and rotation 0 give -10.
    double d = std::fmod(dir - ev.num(childByMatchName(ev.p, ev.up(prop, 1), "ADBE Vector Rotation")), 360.0);
    if (d < 0) d += 360;
    if (180 < d) d -= 360;
    v.num[0] = d;
  } else {
    // The angle in degrees of the vector from the end point to the start point.
    v.num[0] = std::atan2(s.y - e.y, s.x - e.x) * 180 / kPi;
  }
  return v;
}

std::optional<Value> unlimitedValueAt(const Project& p, const Property& pr, Id prop, const Time& layerTime,
                                      int depth) {
  // The write-on templates are tried only when evaluatedValueAt gives nothing, and only for
  // one-dimensional and 2D types.
  if (pr.expressionEnabled && !pr.expression.empty()) {
    if (std::optional<Value> v = evaluatedValueAt(p, prop, layerTime)) return v;
    if (pr.type == ValueType::OneD || pr.type == ValueType::TwoD || pr.type == ValueType::TwoDSpatial) {
      const Eval ev{p, layerTime, depth};
      if (std::optional<Value> v = evalWriteOn(ev, prop, toUtf8(pr.expression))) {
        normaliseValue(pr.type, *v);
        return v;
      }
    }
  }
  // A disabled, empty or unevaluated expression shows the keyed value.
  return valueAt(p, prop, layerTime);
}

}  // namespace

std::optional<Value> shownValueAt(const Project& p, Id prop, const Time& layerTime, int depth) {
  const Property* pr = findProp(p, prop);
  if (!pr) return std::nullopt;
  std::optional<Value> v = unlimitedValueAt(p, *pr, prop, layerTime, depth);
  // Skew is clamped to ±kSkewLimit however its value was produced.
  if (v && pr->matchName == "ADBE Vector Skew") v->num[0] = std::clamp(v->num[0], -kSkewLimit, kSkewLimit);
  return v;
}

}  // namespace host
