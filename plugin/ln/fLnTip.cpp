#include "ln/fLnTip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "ln/fLnExpr.h"

namespace {

constexpr int kSamples = 48;  // per segment, as path positions are measured by arc length

struct tCubic {
  tPt p[4];
};

tPt fCubicPt(const tCubic& c, double t) {
  const double u = 1.0 - t;
  return c.p[0] * (u * u * u) + c.p[1] * (3.0 * u * u * t) + c.p[2] * (3.0 * u * t * t) + c.p[3] * (t * t * t);
}

tPt fCubicDer(const tCubic& c, double t) {
  const double u = 1.0 - t;
  return (c.p[1] - c.p[0]) * (3.0 * u * u) + (c.p[2] - c.p[1]) * (6.0 * u * t) + (c.p[3] - c.p[2]) * (3.0 * t * t);
}

double fCubicArc(const tCubic& c, double t0, double t1) {
  const double h = (t1 - t0) / 4.0;
  auto sp = [&](double t) { return fGetLen(fCubicDer(c, t)); };
  return h / 3.0 * (sp(t0) + 4.0 * sp(t0 + h) + 2.0 * sp(t0 + 2.0 * h) + 4.0 * sp(t0 + 3.0 * h) + sp(t1));
}

// Points and directions at fractions of an open path's arc length.
class tPathAlong {
 public:
  explicit tPathAlong(const std::vector<tVioEx>& loop) {
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
      const tVioEx& a = loop[i];
      const tVioEx& b = loop[i + 1];
      cubics_.push_back(tCubic{{a.pt, a.pt + a.tanOut, b.pt + b.tanIn, b.pt}});
    }
    for (const tCubic& c : cubics_) {
      std::vector<double> along(kSamples + 1, 0.0);
      for (int k = 1; k <= kSamples; ++k) {
        along.at(k) = along.at(k - 1) + fCubicArc(c, double(k - 1) / kSamples, double(k) / kSamples);
      }
      starts_.push_back(total_);
      total_ += along.back();
      lens_.push_back(std::move(along));
    }
  }
  bool empty() const { return cubics_.empty(); }
  tPt pt(double fraction) const {
    std::size_t s = 0;
    double t = 0.0;
    fLocate(fraction, s, t);
    return fCubicPt(cubics_.at(s), t);
  }
  tPt dir(double fraction) const {
    std::size_t s = 0;
    double t = 0.0;
    fLocate(fraction, s, t);
    tPt d = fCubicDer(cubics_.at(s), t);
    // A handle on its vertex gives no direction there: look a little inwards.
    if (fGetLen(d) < 1e-12) d = fCubicDer(cubics_.at(s), t < 0.5 ? t + 1e-3 : t - 1e-3);
    return fGetUnitVec(d, fGetLen(d));
  }

 private:
  void fLocate(double fraction, std::size_t& s, double& t) const {
    const double at = std::clamp(fraction, 0.0, 1.0) * total_;
    s = 0;
    while (s + 1 < cubics_.size() && starts_.at(s + 1) <= at) ++s;
    const std::vector<double>& along = lens_.at(s);
    const double local = std::clamp(at - starts_.at(s), 0.0, along.back());
    const auto hi = std::lower_bound(along.begin(), along.end(), local);
    if (hi == along.begin()) {
      t = 0.0;
      return;
    }
    if (hi == along.end()) {
      t = 1.0;
      return;
    }
    const std::size_t k = static_cast<std::size_t>(hi - along.begin());
    const double t0 = double(k - 1) / kSamples;
    const double want = local - along.at(k - 1);
    double lo = t0, up = double(k) / kSamples;
    // 24 halvings place the point within 1e-9 of a sample's span: far below
    // the measure's grid.
    for (int i = 0; i < 24; ++i) {
      const double mid = (lo + up) / 2.0;
      (fCubicArc(cubics_.at(s), t0, mid) < want ? lo : up) = mid;
    }
    t = (lo + up) / 2.0;
  }

  std::vector<tCubic> cubics_;
  std::vector<std::vector<double>> lens_;
  std::vector<double> starts_;
  double total_ = 0.0;
};

// The trim percent at slider value `par` (0 < par < 100), looked up as the
// trim expression looks it up.
double fTrimAt(double par, const std::vector<double>& mid, const std::vector<double>& trim,
               const std::vector<std::vector<A_long>>& table) {
  const std::vector<A_long>& tickets = table.at(static_cast<std::size_t>(std::floor(par * 0.1)));
  A_long first = 0, last = 0;
  std::size_t i = 0;
  for (; i < tickets.size(); ++i) {
    if (par <= mid.at(fAt(tickets[i]))) {
      last = tickets[i];
      first = last - 1;
      break;
    }
  }
  if (i == tickets.size()) {
    first = tickets.at(tickets.size() - 1);
    last = first + 1;
  }
  return vLinear(par, mid.at(fAt(first)), mid.at(fAt(last)), trim.at(fAt(first)), trim.at(fAt(last)));
}


// The measure's work is bounded (edges tested against points, over a whole
// layer): past it the layer is not measured and keeps the plain texts.
constexpr double kWorkBound = 2e8;
struct tTooMuchWork {};

// Inside a closed polygon, non-zero winding; `work` counts the edges tested.
bool fGetIsInside(const tPt& p, const std::vector<tPt>& poly, double& work) {
  work += static_cast<double>(poly.size());
  if (work > kWorkBound) throw tTooMuchWork{};
  int wind = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const tPt& a = poly[i];
    const tPt& b = poly[(i + 1) % poly.size()];
    const double side = fGetCrsZ(b - a, p - a);
    if (a.y <= p.y) {
      if (b.y > p.y && side > 0.0) ++wind;
    } else if (b.y <= p.y && side < 0.0) {
      --wind;
    }
  }
  return wind != 0;
}

double fGetArea(const std::vector<tPt>& poly) {
  double sum = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) sum += fGetCrsZ(poly[i], poly[(i + 1) % poly.size()]);
  return std::fabs(sum) * 0.5;
}

// The glyph outline as a polygon (its curves followed with 16 chords each).
std::vector<tPt> fGetOutlinePoly(const std::vector<tVioEx>& outline) {
  std::vector<tPt> poly;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const tVioEx& a = outline[i];
    const tVioEx& b = outline[(i + 1) % outline.size()];
    const tCubic c{{a.pt, a.pt + a.tanOut, b.pt + b.tanIn, b.pt}};
    for (int k = 0; k < 16; ++k) poly.push_back(fCubicPt(c, k / 16.0));
  }
  return poly;
}

// What the tip expressions make of one slider value: the trim fractions,
// and the tip's skew and outline as its group's transform places it (a half
// disc of radius 50, its straight side closing it; scale as wide as the two
// trim points lie apart, as high as that under the skew, times the share
// SV_Tip_Scale (100) leaves after the decays).
struct tTipAt {
  double rs = 0.0, re = 0.0, skew = 0.0;
  double height = 0.0;  // in path units
  std::vector<tPt> tip;
};

tTipAt fGetTipAt(const tPathAlong& path, double rs, double re, double par, double decay) {
  tTipAt out;
  out.rs = rs;
  out.re = re;
  const tPt s = path.pt(rs), e = path.pt(re);
  const tPt tan = (path.dir(rs) - path.dir(re)) * 0.5;
  const tPt rung = s - e;
  const double rot = fToRot(std::atan2(rung.y, rung.x));
  double d = std::fmod(fToRot(std::atan2(tan.y, tan.x)) + 90.0 - rot, 360.0);
  if (d < 0.0) d += 360.0;
  if (180.0 < d) d -= 360.0;
  out.skew = d;
  double pct = 100.0;
  if (par <= decay) pct = vLinear(par, 0.0, decay, 0.0, pct);
  if (100.0 - decay <= par) pct = vLinear(par, 100.0 - decay, 100.0, pct, 0.0);
  const double w = fGetLen(rung) / 100.0;
  const double h = w * std::fabs(std::cos(fToRad(d))) * pct / 100.0;
  out.height = h * 100.0;
  const double sh = std::tan(fToRad(d)), c = std::cos(fToRad(rot)), sn = std::sin(fToRad(rot));
  const tPt mid = (s + e) * 0.5;
  for (int k = 0; k <= 24; ++k) {
    const double a = fToRad(180.0 * k / 24.0);
    const double x0 = -50.0 * std::cos(a) * w, y0 = -50.0 * std::sin(a) * h;
    const double x1 = x0 - sh * y0;
    out.tip.push_back(mid + tPt{c * x1 - sn * y0, sn * x1 + c * y0});
  }
  return out;
}

// The trimmed stroke as a polygon: the loop from the end to the start
// fraction, closed by a straight line.
std::vector<tPt> fGetStrokePoly(const tPathAlong& path, double rs, double re) {
  std::vector<tPt> poly;
  const double lo = std::min(rs, re), hi = std::max(rs, re);
  const int n = std::max(2, static_cast<int>((hi - lo) * 200.0));
  for (int k = 0; k <= n; ++k) poly.push_back(path.pt(lo + (hi - lo) * k / n));
  return poly;
}

// Per grid row, where a polygon's edges cross it (x) and which way (+1 as y
// grows, -1 back).
using tCrossings = std::vector<std::vector<std::pair<double, int>>>;
using tSpans = std::vector<std::pair<double, double>>;

// The row's stretches inside the polygon whose crossings these are, by the
// non-zero winding rule as fGetIsInside counts it (the edges crossing to the
// right of a point), appended to `spans`.
void fAddSpans(std::vector<std::pair<double, int>>& row, tSpans& spans) {
  std::sort(row.begin(), row.end());
  int wind = 0;
  for (std::size_t i = row.size(); i-- > 0;) {
    wind += row[i].second;
    if (wind == 0) continue;
    spans.emplace_back(i == 0 ? -HUGE_VAL : row[i - 1].first, row[i].first);
  }
}

// The glyph's share the trimmed stroke and the tip show at tenths of the
// slider, on a grid of points in the glyph: each grid row's points are
// counted against the stretches of that row inside the stroke and the tip
// (the points fGetIsInside finds, but for points exactly on an edge).
class tLayerMeasure {
 public:
  tLayerMeasure(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                const std::vector<double>& midPars, const std::vector<double>& trimStart,
                const std::vector<double>& trimEnd, double decay)
      : path_(loop), mid_(midPars), trimS_(trimStart), trimE_(trimEnd), decay_(decay) {
    if (path_.empty() || mid_.empty() || outline.size() < 3) return;
    table_ = fGetTable(mid_);
    glyph_ = fGetOutlinePoly(outline);
    area_ = fGetArea(glyph_);
    if (!(area_ > 0.0)) return;
    box_ = fGetBdBox(glyph_);
    // About 80 x 80 points in the glyph, and no more than 20000 over its box.
    step_ = std::max(std::sqrt(area_) / 80.0, std::sqrt((box_.r - box_.l) * (box_.b - box_.t) / 20000.0));
    ok_ = true;
  }
  bool ok() const { return ok_; }
  const tPathAlong& path() const { return path_; }
  const std::vector<tPt>& glyph() const { return glyph_; }
  const tRect& box() const { return box_; }
  double area() const { return area_; }
  double step() const { return step_; }
  double& work() { return work_; }

  // The tip at slider value k / 10 as it follows the trim points.
  tTipAt tipAt(int k) const {
    const double par = k * 0.1;
    return fGetTipAt(path_, fTrimAt(par, mid_, trimS_, table_) * 0.01, fTrimAt(par, mid_, trimE_, table_) * 0.01,
                     par, decay_);
  }

  // The share shown at slider value k / 10 (0 < k < 1000), the tip held
  // over the spans as its expressions hold it (a later span over an
  // earlier one).
  double shown(int k, const std::vector<tTipHold>& holds) {
    if (!laid_) fLayGrid();
    const tTipAt now = tipAt(k);
    const double par = k * 0.1;
    std::size_t held = holds.size();
    for (std::size_t i = 0; i < holds.size(); ++i) {
      if (holds[i].from < par - 1e-9 && par + 1e-9 < holds[i].to) held = i;
    }
    const std::vector<tPt> tip =
        held < holds.size() ? fGetTipAt(path_, holds[held].start, holds[held].end, par, decay_).tip : now.tip;
    long lo = static_cast<long>(rows_.size()), hi = -1;
    fAddCrossings(fGetStrokePoly(path_, now.rs, now.re), strokeRows_, lo, hi);
    fAddCrossings(tip, tipRows_, lo, hi);
    std::size_t count = 0;
    tSpans spans;
    for (long r = lo; r <= hi; ++r) {
      spans.clear();
      fAddSpans(strokeRows_.at(fAt(r)), spans);
      fAddSpans(tipRows_.at(fAt(r)), spans);
      strokeRows_.at(fAt(r)).clear();
      tipRows_.at(fAt(r)).clear();
      count += fCountIn(rows_.at(fAt(r)), spans);
    }
    return static_cast<double>(count) * step_ * step_ / area_;
  }

 private:
  // Rows and columns at most: a box far thinner one way than the other
  // (an outline far larger than its area) is too costly to measure.
  static constexpr double kMostLines = 1e6;

  double rowY(long r) const { return box_.t + (static_cast<double>(r) + 0.5) * step_; }
  double colX(long c) const { return box_.l + (static_cast<double>(c) + 0.5) * step_; }

  // The grid's points inside the glyph, row by row, sorted: laid only once
  // a share is asked for (most tips never need one).
  void fLayGrid() {
    laid_ = true;
    if (!((box_.b - box_.t) / step_ < kMostLines && (box_.r - box_.l) / step_ < kMostLines)) throw tTooMuchWork{};
    long rows = 0, cols = 0;
    while (rowY(rows) < box_.b) ++rows;
    while (colX(cols) < box_.r) ++cols;
    work_ += static_cast<double>(rows);
    rows_.assign(fAt(rows), {});
    strokeRows_.assign(fAt(rows), {});
    tipRows_.assign(fAt(rows), {});
    long lo = rows, hi = -1;
    fAddCrossings(glyph_, strokeRows_, lo, hi);
    tSpans spans;
    for (long r = lo; r <= hi; ++r) {
      spans.clear();
      fAddSpans(strokeRows_.at(fAt(r)), spans);
      strokeRows_.at(fAt(r)).clear();
      std::sort(spans.begin(), spans.end());
      std::vector<double>& xs = rows_.at(fAt(r));
      for (const auto& [a, b] : spans) {
        const double first = std::max(0.0, std::floor((a - box_.l) / step_ - 0.5));
        for (long c = static_cast<long>(std::min(first, static_cast<double>(cols))); c < cols && colX(c) < b; ++c) {
          if (a < colX(c) && (xs.empty() || xs.back() < colX(c))) xs.push_back(colX(c));
        }
      }
      work_ += static_cast<double>(xs.size());
    }
    if (work_ > kWorkBound) throw tTooMuchWork{};
  }

  // The polygon's (closed) crossings with the grid rows, as fGetIsInside
  // counts an edge: from its lower end up to, not including, its upper.
  void fAddCrossings(const std::vector<tPt>& poly, tCrossings& cross, long& lo, long& hi) {
    const long rows = static_cast<long>(cross.size());
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const tPt& a = poly[i];
      const tPt& b = poly[(i + 1) % poly.size()];
      work_ += 1.0;
      if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
      const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      const double first = std::max(0.0, std::floor((y0 - box_.t) / step_ - 0.5));
      if (!(first < static_cast<double>(rows))) continue;
      for (long r = static_cast<long>(first); r < rows && rowY(r) < y1; ++r) {
        const double y = rowY(r);
        if (y < y0) continue;
        cross.at(fAt(r)).emplace_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        work_ += 1.0;
      }
    }
    if (work_ > kWorkBound) throw tTooMuchWork{};
  }

  // The points of `xs` (sorted) strictly inside any of the spans.
  static std::size_t fCountIn(const std::vector<double>& xs, tSpans& spans) {
    std::sort(spans.begin(), spans.end());
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < spans.size()) {
      const double a = spans[i].first;
      double b = spans[i].second;
      for (++i; i < spans.size() && spans[i].first < b; ++i) b = std::max(b, spans[i].second);
      const auto from = std::upper_bound(xs.begin(), xs.end(), a);
      const auto to = std::lower_bound(from, xs.end(), b);
      count += static_cast<std::size_t>(to - from);
    }
    return count;
  }

  tPathAlong path_;
  std::vector<double> mid_, trimS_, trimE_;
  double decay_ = 0.0;
  std::vector<std::vector<A_long>> table_;
  std::vector<tPt> glyph_;
  double area_ = 0.0, step_ = 0.0;
  tRect box_;
  bool ok_ = false;
  bool laid_ = false;
  std::vector<std::vector<double>> rows_;  // the grid's x in the glyph, per row
  tCrossings strokeRows_, tipRows_;        // scratch, left empty between values
  double work_ = 0.0;
};

// See fGetTipHolds.
void fGetHolds(tLayerMeasure& m, std::vector<tTipHold>& holds) {
  // The skew at every tenth of the slider, as the tip's expressions turn it.
  constexpr int kSteps = 1000;
  std::vector<double> skews(kSteps + 1, 0.0);
  for (int k = 1; k < kSteps; ++k) skews.at(fAt(k)) = m.tipAt(k).skew;

  const tRect& box = m.box();
  const double step = m.step();
  // The glyph's points (a grid `step` apart) a tip covers.
  auto fCovered = [&](const std::vector<tPt>& tip) {
    std::vector<tPt> points;
    const tRect tipBox = fGetBdBox(tip);
    const double x0 = std::max(tipBox.l, box.l), x1 = std::min(tipBox.r, box.r);
    const double y0 = std::max(tipBox.t, box.t), y1 = std::min(tipBox.b, box.b);
    for (int iy = 0; y0 + (iy + 0.5) * step < y1; ++iy) {
      for (int ix = 0; x0 + (ix + 0.5) * step < x1; ++ix) {
        const tPt p{x0 + (ix + 0.5) * step, y0 + (iy + 0.5) * step};
        if (fGetIsInside(p, tip, m.work()) && fGetIsInside(p, m.glyph(), m.work())) points.push_back(p);
      }
    }
    return points;
  };
  // The glyph's share of those points that slider value k no longer shows.
  auto fLost = [&](const std::vector<tPt>& points, int k) {
    const tTipAt now = m.tipAt(k);
    const std::vector<tPt> stroke = fGetStrokePoly(m.path(), now.rs, now.re);
    std::size_t lost = 0;
    for (const tPt& p : points) {
      if (!fGetIsInside(p, stroke, m.work()) && !fGetIsInside(p, now.tip, m.work())) ++lost;
    }
    return static_cast<double>(lost) * step * step / m.area();
  };
  auto fHeight = [&](int k) { return m.tipAt(k).height; };
  auto fShown = [&](int k) { return m.shown(k, {}); };

  int heldTo = 0;  // the last value a hold already covers
  for (int k = 1; k < kSteps;) {
    if (std::fabs(skews.at(fAt(k))) <= SV_TIP_SKEW_STEEP) {
      ++k;
      continue;
    }
    const int first = k;
    double most = 0.0;
    while (k < kSteps && std::fabs(skews.at(fAt(k))) > SV_TIP_SKEW_STEEP) {
      most = std::max(most, std::fabs(skews.at(fAt(k))));
      ++k;
    }
    if (most < SV_TIP_SKEW_COLLAPSED) continue;
    // The collapse starts where the tip was last at its highest before the run.
    int top = first - 1;
    while (top - 1 > heldTo && fHeight(top - 1) > fHeight(top)) --top;
    // A run from the very start has no tip before it to hold.
    if (top < 1 || top <= heldTo) continue;
    const tTipAt before = m.tipAt(top);
    const std::vector<tPt> points = fCovered(before.tip);
    // Held only where the collapse takes back what the tip had shown and the
    // layer shows less than it did.
    bool drops = false;
    double shownAtTop = -1.0;  // read once a loss asks for it
    for (int j = top + 1; j < k && !drops; ++j) {
      if (!(fLost(points, j) > SV_TIP_DROP)) continue;
      if (shownAtTop < 0.0) shownAtTop = fShown(top);
      drops = shownAtTop - fShown(j) > SV_TIP_DROP;
    }
    if (!drops) continue;
    // Held on past the run until the stroke and the tip show it again.
    while (k < kSteps && fLost(points, k) > SV_TIP_LOST) ++k;
    holds.push_back(tTipHold{top * 0.1, k * 0.1, before.rs, before.re});
    heldTo = k;
  }
}

// The measure's own failures: a value the tables cannot be looked up at
// (the expressions' own matter), a table they refuse, too much work.
template <class tFn>
bool fMeasured(tFn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::out_of_range&) {
  } catch (const tRefused&) {
  } catch (const tTooMuchWork&) {
  }
  return false;
}

}  // namespace

std::vector<tTipHold> fGetTipHolds(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                   const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                   const std::vector<double>& trimEnd, double decay) {
  std::vector<tTipHold> holds;
  if (trimStart.size() != midPars.size() || trimEnd.size() != midPars.size()) return holds;
  if (!fMeasured([&] {
        tLayerMeasure m(loop, outline, midPars, trimStart, trimEnd, decay);
        if (m.ok()) fGetHolds(m, holds);
      })) {
    holds.clear();
  }
  return holds;
}

std::vector<double> fGetLayerShares(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                    const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                    const std::vector<double>& trimEnd, double decay,
                                    const std::vector<tTipHold>& holds, int k0, int k1) {
  std::vector<double> shares;
  if (trimStart.size() != midPars.size() || trimEnd.size() != midPars.size()) return shares;
  if (k0 < 1 || k1 > 999 || k1 < k0) return shares;
  if (!fMeasured([&] {
        tLayerMeasure m(loop, outline, midPars, trimStart, trimEnd, decay);
        if (!m.ok()) return;
        for (int k = k0; k <= k1; ++k) shares.push_back(m.shown(k, holds));
      })) {
    shares.clear();
  }
  return shares;
}
