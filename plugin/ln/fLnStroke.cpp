#include "ln/fLnStroke.h"

#include <cstddef>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "ln/fLnRung.h"

namespace {

// Chords per curved segment when the outline is followed for the measure.
constexpr int SV_STROKE_CHORDS = 32;

std::vector<tPt> fFlatten(const std::vector<tVioEx>& outline) {
  std::vector<tPt> pts;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const tVioEx& a = outline[i];
    const tVioEx& b = outline[(i + 1) % n];
    if (fGetIsZeroPt(a.tanOut) && fGetIsZeroPt(b.tanIn)) {
      pts.push_back(a.pt);
      continue;
    }
    for (int k = 0; k < SV_STROKE_CHORDS; ++k) {
      pts.push_back(fGetBzrPt(a.pt, a.tanOut, b.tanIn, b.pt, static_cast<double>(k) / SV_STROKE_CHORDS));
    }
  }
  return pts;
}

// Winding number of the closed polygon round p; not 0: p lies in the fill.
int fGetWinding(const tPt& p, const std::vector<tPt>& poly) {
  int w = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const tPt& a = poly[i];
    const tPt& b = poly[(i + 1) % n];
    const double side = fGetCrsZ(b - a, p - a);
    if (a.y <= p.y) {
      if (b.y > p.y && side > 0.0) ++w;
    } else if (b.y <= p.y && side < 0.0) {
      --w;
    }
  }
  return w;
}

// Where along a-b (0..1) it meets the polygon's edges.
std::vector<double> fGetCuts(const tPt& a, const tPt& b, const std::vector<tPt>& poly) {
  std::vector<double> ts{0.0, 1.0};
  const tRect box = fGetBdBox(a, b);
  const tPt d = b - a;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const tPt& p = poly[i];
    const tPt& q = poly[(i + 1) % n];
    if (!fGetIsCrsBdBox(box, fGetBdBox(p, q))) continue;
    const tPt e = q - p;
    const double den = fGetCrsZ(d, e);
    if (den == 0.0) continue;  // parallel: the pieces on either side are told apart by their mid points
    const double t = fGetCrsZ(p - a, e) / den;
    const double u = fGetCrsZ(p - a, d) / den;
    if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) ts.push_back(t);
  }
  fSortSafe(ts, [](double x, double y) { return x < y; });
  return ts;
}

// Ends, their records and the centre line (bone still in the outline's
// space) from a ring with its rungs; false when no ends are found.
bool fBuildStroke(tStrokeDt& s, const tRect& rect, const tPinDt& pins, const tAnCond& options) {
  if (pins.valid) {
    fGetFLManual(s.ring, pins, s.ends);
  } else {
    fGetFLAuto(s.ring, options, s.ends);
  }
  if (!s.ends.found) return false;
  fGetSelDts(s.ends, s.ring, s.sels);
  fLnAdjustHzLns(s.sels, pins, s.ring);
  fLnGetVtLn(s.sels, s.ring, s.vt);
  fLnShapeBone(s.ring, rect, s.vt);
  return true;
}

}  // namespace

double fGetShareOutside(const std::vector<tVioEx>& line, const std::vector<tVioEx>& outline) {
  const std::vector<tPt> poly = fFlatten(outline);
  double all = 0.0, outside = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const tPt a = line[i - 1].pt, b = line[i].pt;
    const double len = fGetLen(b - a);
    if (!(len > 0.0)) continue;
    all += len;
    const std::vector<double> ts = fGetCuts(a, b, poly);
    for (std::size_t k = 1; k < ts.size(); ++k) {
      const double span = ts[k] - ts[k - 1];
      if (span <= 0.0) continue;
      const tPt mid = a + (b - a) * ((ts[k] + ts[k - 1]) * 0.5);
      if (fGetWinding(mid, poly) == 0) outside += span * len;
    }
  }
  return all > 0.0 ? outside / all : 0.0;
}

void fLnGetStroke(std::vector<tVioEx>& outline, const tRect& rect, const tPinDt& pins, const tAnCond& options,
                  const A_Matrix4& toLayer, tStrokeDt& out, bool othersNever) {
  // The outline as drawn: the rung search halves its handles.
  const std::vector<tVioEx> drawn = outline;
  std::vector<tVioEx> choices;
  fGetHzChoices(outline, rect, 1, pins, choices);
  out = tStrokeDt{};
  out.ring = choices;
  fKeepHzLns(out.ring, false);
  if (!fBuildStroke(out, rect, pins, options)) return;
  out.outside = out.plainOutside = fGetShareOutside(out.vt.bone, drawn);
  // Where the sides of a finely drawn stroke are not parallel, the nearest
  // square partner of an entry's partner is mostly another entry near it,
  // and the pairs that chose each other can leave long stretches of the
  // stroke without a rung: the centre line cuts straight across them,
  // outside the outline. There the other choices, shortest first, may fill
  // them; they stay only where they bring the centre line back to the
  // outline (less than SV_STROKE_OUTSIDE of it outside): a line they leave
  // as far outside is no better for changing.
  if (!othersNever && out.outside >= SV_STROKE_OUTSIDE) {
    tStrokeDt others;
    others.ring = std::move(choices);
    fKeepHzLns(others.ring, true);
    if (fBuildStroke(others, rect, pins, options)) {
      others.outside = out.othersOutside = fGetShareOutside(others.vt.bone, drawn);
      if (others.outside < SV_STROKE_OUTSIDE) {
        others.plainOutside = out.plainOutside;
        others.othersOutside = others.outside;
        others.othersKept = true;
        out = std::move(others);
      }
    }
  }
  fLnMoveBone(toLayer, out.vt);
}
