// Outlines and a pipeline runner for the write-on geometry tests: hand-made
// straight-edged outlines, glyph outlines from the stand-in's font, and the
// steps of the make command from rungs to expressions, all pure.
#pragma once
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "ln/fLnBone.h"
#include "ln/fLnEnd.h"
#include "ln/fLnExpr.h"
#include "ln/fLnRung.h"
#include "ln/fLnStroke.h"
#include "ln/fLnUtil.h"

namespace lnfix {

// A straight-edged closed outline, vertices in the given order.
inline std::vector<tVioEx> fPolygon(const std::vector<tPt>& pts) {
  std::vector<tVioEx> out;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    tVioEx v;
    v.pt = pts[i];
    v.idx = static_cast<int32_t>(i);
    out.push_back(v);
  }
  return out;
}

// In tangent of each vertex of fCircle (the out tangent is its opposite).
inline std::vector<tPt> fCircleIns() {
  const double k = 50 * 0.5522847498;
  return {{k, 0}, {0, -k}, {-k, 0}, {0, k}};
}

// A circle of radius 50 around (50, 50), one cubic per quarter,
// counter-clockwise on screen from the top.
inline std::vector<tVioEx> fCircle() {
  std::vector<tVioEx> out = fPolygon({{50, 0}, {0, 50}, {50, 100}, {100, 50}});
  const std::vector<tPt> ins = fCircleIns();
  for (int i = 0; i < 4; ++i) {
    out[i].tanIn = out[i].orgTanIn = ins[i];
    out[i].tanOut = out[i].orgTanOut = tPt{-ins[i].x, -ins[i].y};
  }
  return out;
}

// Shoelace sum over the vertex points and handle ends, as the make command
// measures orientation (not positive: counter-clockwise on screen).
inline bool fIsCcw(const std::vector<tVioEx>& outline) {
  std::vector<tPt> pts;
  for (const tVioEx& v : outline) {
    pts.push_back(v.pt + v.tanIn);
    pts.push_back(v.pt);
    pts.push_back(v.pt + v.tanOut);
  }
  double area = 0.0;
  bool ccw = true;
  fGetAreaAndIsCcw(pts, area, ccw);
  return ccw;
}

// Reversed as the make command reverses a clockwise outline.
inline void fReverse(std::vector<tVioEx>& outline) {
  std::reverse(outline.begin(), outline.end());
  for (std::size_t i = 0; i < outline.size(); ++i) {
    std::swap(outline[i].tanIn, outline[i].tanOut);
    outline[i].idx = static_cast<int32_t>(i);
    outline[i].orgTanIn = outline[i].tanIn;
    outline[i].orgTanOut = outline[i].tanOut;
  }
}

inline std::vector<tVioEx> fFromGlyph(const host::GlyphOutline& g) {
  std::vector<tVioEx> out;
  for (std::size_t i = 0; i < g.vertices.size(); ++i) {
    const host::GlyphVertex& gv = g.vertices[i];
    tVioEx v;
    v.pt = tPt{gv.x, gv.y};
    v.tanIn = v.orgTanIn = tPt{gv.inX, gv.inY};
    v.tanOut = v.orgTanOut = tPt{gv.outX, gv.outY};
    v.idx = static_cast<int32_t>(i);
    out.push_back(v);
  }
  if (!fIsCcw(out)) fReverse(out);
  return out;
}

// The single outline of a character of DejaVu Sans at 100 px.
inline std::vector<tVioEx> fGlyph(char16_t ch) {
  const std::vector<host::GlyphChar> chars = host::glyphOutlines(std::u16string(1, ch));
  return fFromGlyph(chars.at(0).outlines.at(0));
}

inline tRect fBox(const std::vector<tVioEx>& outline) {
  std::vector<tPt> pts;
  for (const tVioEx& v : outline) pts.push_back(v.pt);
  return fGetBdBox(pts);
}

inline A_Matrix4 fIdentity() {
  A_Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.mat[i][i] = 1.0;
  return m;
}

// Everything the make command computes for one outline.
struct tRun {
  std::vector<tVioEx> outline;
  std::vector<tVioEx> ring;
  tFLsDt ends;
  std::vector<tSelDt> sels;
  tVtLnDt vt;
  std::vector<double> rawParsA, rawParsB;  // side percentages before the loop mapping
  tGeoDt geo;
  tExprDt expr;
};

// The rungs by the plain rule alone: every entry's own choice (the plain
// search), of which only the pairs that chose each other stay, then the
// crossing rungs go.
inline void fGetHzLnsPlain(std::vector<tVioEx>& outline, const tRect& rect, const tPinDt& pins,
                           std::vector<tVioEx>& ring) {
  fGetHzChoices(outline, rect, 1, pins, ring, true);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const int b = ring[i].buddy;
    if (b >= 0 && fLnAt(ring, b).buddy != static_cast<int>(i)) ring[i].buddy = -1;
  }
  fDisCnctBothBuddy(ring);
  fDelCrsHz(ring);
  fCnctBothBuddy(ring);
  fCnctBothBuddyEx(ring);
}

// Rungs and ends only (the options' automatic direction resolved from rect);
// plainRungs: the rungs by the plain rule alone.
inline void fFindEnds(tRun& r, const tRect& rect, tAnCond cond, const tPinDt& pins = tPinDt{},
                      bool plainRungs = false) {
  if (cond.direction.automatic) cond.direction.horizontal = (rect.r - rect.l) > (rect.b - rect.t);
  if (plainRungs) {
    fGetHzLnsPlain(r.outline, rect, pins, r.ring);
  } else {
    fGetHzLns(r.outline, nullptr, rect, 1, pins, r.ring);
  }
  if (pins.valid) {
    fGetFLManual(r.ring, pins, r.ends);
  } else {
    fGetFLAuto(r.ring, cond.twoPointEnds != 0, cond.direction, r.ends);
  }
}

// The whole geometry pipeline as the make runs it (fLnGetStroke); the ends
// must be found. plainRungs: the rungs by the plain rule alone, through the
// plain search.
inline tRun fRun(const std::vector<tVioEx>& outline, const tRect& rect, const tAnCond& cond,
                 const tPinDt& pins = tPinDt{}, bool plainRungs = false) {
  tRun r;
  r.outline = outline;
  if (plainRungs) {
    fFindEnds(r, rect, cond, pins, true);
    if (!r.ends.found) return r;
    fGetSelDts(r.ends, r.ring, r.sels);
    fLnAdjustHzLns(r.sels, pins, r.ring);
    fLnGetVtLn(r.sels, r.ring, r.vt);
    fLnGetBone(r.ring, rect, fIdentity(), r.vt);
  } else {
    tAnCond resolved = cond;
    if (resolved.direction.automatic) resolved.direction.horizontal = (rect.r - rect.l) > (rect.b - rect.t);
    std::vector<tVioEx> work = outline;
    tStrokeDt s;
    fLnGetStroke(work, rect, pins, resolved, fIdentity(), s);
    r.outline = work;
    r.ring = std::move(s.ring);
    r.ends = s.ends;
    if (!r.ends.found) return r;
    r.sels = s.sels;
    r.vt = s.vt;
  }
  r.rawParsA = r.vt.parsA;
  r.rawParsB = r.vt.parsB;
  fLnGetGeoLn(r.ring, r.sels, r.geo);
  fLnGetExpr(r.sels, r.vt, r.geo, r.expr);
  return r;
}

inline tAnCond fCond(bool twoPointEnds, bool automatic = true, bool horizontal = false, bool leftToRight = true,
                     bool topToBottom = true) {
  tAnCond c;
  c.twoPointEnds = twoPointEnds;
  c.direction.automatic = automatic;
  c.direction.horizontal = horizontal;
  c.direction.leftToRight = leftToRight;
  c.direction.topToBottom = topToBottom;
  return c;
}

inline std::string fAscii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The rungs of a ring as (lower, higher) ring index pairs, ascending.
inline std::vector<std::pair<int, int>> fRungs(const std::vector<tVioEx>& ring) {
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i].buddy > static_cast<int>(i)) out.emplace_back(static_cast<int>(i), ring[i].buddy);
  }
  return out;
}

// ---- the trim lookup the expressions perform, run on their own text

inline double fNum(const std::string& s) {
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw std::runtime_error("not a number: " + s);
  return v;
}

inline std::vector<double> fParseNums(const std::string& s) {
  std::vector<double> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    out.push_back(fNum(s.substr(i, j - i)));
    i = j + 1;
  }
  return out;
}

inline std::string fBetween(const std::string& text, const std::string& a, const std::string& b) {
  const std::size_t i = text.find(a);
  if (i == std::string::npos) throw std::runtime_error("missing " + a);
  const std::size_t j = text.find(b, i + a.size());
  return text.substr(i + a.size(), j - i - a.size());
}

// The tables baked into one trim expression text.
struct tTrimTables {
  double w = 0, e = 0;
  std::vector<double> mid, trm;
  std::vector<std::vector<int>> table;
};

inline tTrimTables fParseTrim(const std::string& text) {
  tTrimTables t;
  t.w = fNum(fBetween(text, "if( vPar <= 0){", ";"));
  t.e = fNum(fBetween(text, "}else if( vPar >= 100 ){", ";"));
  t.mid = fParseNums(fBetween(text, "var vMidPars = [", "];"));
  t.trm = fParseNums(fBetween(text, "var vTrmPars = [", "];"));
  const std::string tb = fBetween(text, "var vTable = [", "];");
  std::size_t i = 0;
  while ((i = tb.find('[', i)) != std::string::npos) {
    const std::size_t j = tb.find(']', i);
    std::vector<int> bucket;
    if (j > i + 1) {
      for (double d : fParseNums(tb.substr(i + 1, j - i - 1))) bucket.push_back(static_cast<int>(d));
    }
    t.table.push_back(bucket);
    i = j;
  }
  return t;
}

// The host's linear(): clamped to the two values outside the span.
inline double fLinear(double t, double t0, double t1, double v0, double v1) {
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  return v0 + (t - t0) * (v1 - v0) / (t1 - t0);
}

// What the trim expression yields for a slider value.
inline double fEvalTrim(const tTrimTables& t, double par) {
  if (par <= 0) return t.w;
  if (par >= 100) return t.e;
  const std::vector<int>& tkts = t.table.at(static_cast<std::size_t>(std::floor(par * 0.1)));
  std::size_t i = 0;
  int idxL = 0, idxF = 0;
  for (; i < tkts.size(); ++i) {
    const int tkt = tkts[i];
    if (par <= t.mid.at(tkt)) {
      idxL = tkt;
      idxF = tkt - 1;
      break;
    }
  }
  if (i == tkts.size()) {
    const int tkt = tkts.at(tkts.size() - 1);
    idxL = tkt + 1;
    idxF = tkt;
  }
  return fLinear(par, t.mid.at(idxF), t.mid.at(idxL), t.trm.at(idxF), t.trm.at(idxL));
}

// Nothing drawn at 0, the whole loop at 100, and in between the drawn part
// (trim start minus trim end) only grows.
inline void fExpectTrimGrows(const tExprDt& x) {
  const tTrimTables s = fParseTrim(fAscii(x.trimStart));
  const tTrimTables e = fParseTrim(fAscii(x.trimEnd));
  EXPECT_EQ(fEvalTrim(s, 0), fEvalTrim(e, 0));
  EXPECT_EQ(fEvalTrim(s, 100), 100.0);
  EXPECT_EQ(fEvalTrim(e, 100), 0.0);
  double lastS = fEvalTrim(s, 0), lastE = fEvalTrim(e, 0);
  for (int k = 1; k <= 1000; ++k) {
    const double par = k * 0.1;
    const double vs = fEvalTrim(s, par), ve = fEvalTrim(e, par);
    EXPECT_GE(vs, lastS - 1e-9) << par;
    EXPECT_LE(ve, lastE + 1e-9) << par;
    EXPECT_GE(vs, ve) << par;
    lastS = vs;
    lastE = ve;
  }
}

}  // namespace lnfix
