#include "ln/fLnTip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnExpr.h"
#include "ln/fLnSweep.h"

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

double fCubicSpeed(const tCubic& c, double t) { return fGetLen(fCubicDer(c, t)); }

// The arc length from t0 to t1 given the speed at t0 (`speed0`), and the
// speed at t1.
double fCubicArc(const tCubic& c, double t0, double speed0, double t1, double& speed1) {
  const double h = (t1 - t0) / 4.0;
  speed1 = fCubicSpeed(c, t1);
  return h / 3.0 *
         (speed0 + 4.0 * fCubicSpeed(c, t0 + h) + 2.0 * fCubicSpeed(c, t0 + 2.0 * h) +
          4.0 * fCubicSpeed(c, t0 + 3.0 * h) + speed1);
}

double fCubicArc(const tCubic& c, double t0, double t1) {
  double speed1 = 0.0;
  return fCubicArc(c, t0, fCubicSpeed(c, t0), t1, speed1);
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
      for (int k = starts_.size() == 1 ? 0 : 1; k <= kSamples; ++k) {
        samplePts_.push_back(fCubicPt(c, double(k) / kSamples));
        sampleArcs_.push_back(total_ + along.at(fAt(k)));
      }
      total_ += along.back();
      lens_.push_back(std::move(along));
    }
  }
  bool empty() const { return cubics_.empty(); }
  // The point and the unit direction at a fraction, located once.
  void ptDir(double fraction, tPt& pt, tPt& dir) const {
    std::size_t s = 0;
    double t = 0.0;
    fLocate(fraction, s, t);
    pt = fCubicPt(cubics_.at(s), t);
    tPt d = fCubicDer(cubics_.at(s), t);
    // A handle on its vertex gives no direction there: look a little inwards.
    if (fGetLen(d) < 1e-12) d = fCubicDer(cubics_.at(s), t < 0.5 ? t + 1e-3 : t - 1e-3);
    dir = fGetUnitVec(d, fGetLen(d));
  }
  double total() const { return total_; }
  // The path through the points its arc lengths were measured at, and the
  // arc length up to each: the trimmed stroke is laid along it.
  const std::vector<tPt>& samples() const { return samplePts_; }
  const std::vector<double>& sampleArcs() const { return sampleArcs_; }

 private:
  void fLocate(double fraction, std::size_t& s, double& t) const {
    const double at = std::clamp(fraction, 0.0, 1.0) * total_;
    // The last segment starting at or before `at`.
    s = static_cast<std::size_t>(std::upper_bound(starts_.begin() + 1, starts_.end(), at) - starts_.begin()) - 1;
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
    const double t1 = double(k) / kSamples;
    const double want = local - along.at(k - 1);
    const double span = along.at(k) - along.at(k - 1);
    // Newton steps on the arc length from the straight share of the sample's
    // span, halving the bracket where a step would leave it (a handle on its
    // vertex slows the curve to a stop there), until within 1e-8 of a unit.
    double lo = t0, up = t1;
    t = span > 0.0 ? t0 + (t1 - t0) * want / span : t0;
    const tCubic& c = cubics_.at(s);
    const double speed0 = fCubicSpeed(c, t0);
    for (int i = 0; i < 60; ++i) {
      double speed = 0.0;
      const double miss = fCubicArc(c, t0, speed0, t, speed) - want;
      if (std::fabs(miss) <= 1e-8) break;
      (miss < 0.0 ? lo : up) = t;
      const double next = speed > 0.0 ? t - miss / speed : lo;
      t = lo < next && next < up ? next : (lo + up) / 2.0;
    }
  }

  std::vector<tCubic> cubics_;
  std::vector<std::vector<double>> lens_;
  std::vector<double> starts_;
  double total_ = 0.0;
  std::vector<tPt> samplePts_;
  std::vector<double> sampleArcs_;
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

// The measure's work is bounded (edges and their crossings with the grid's
// rows, over a whole layer): past it the layer is not measured and keeps the
// plain texts.
constexpr double kWorkBound = 2e8;
struct tTooMuchWork {};

template <class tPoly>
double fGetArea(const tPoly& poly) {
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
// the tip's skew as its expression gives it, and its outline as its group's
// transform places it, the skew within the host's limit (a half
// disc of radius 50, its straight side closing it; scale as wide as the two
// trim points lie apart, as high as that under the skew, times the share
// SV_Tip_Scale (100) leaves after the decays).
struct tTipAt {
  double rs = 0.0, re = 0.0, skew = 0.0;
  double height = 0.0;  // in path units
  tPt ps, pe;  // the trim points
  // How the group's transform places the half disc: its middle, its width
  // and height per unit, the skew as drawn and the rotation (degrees).
  tPt mid;
  double w = 0.0, h = 0.0, drawn = 0.0, rot = 0.0;
  // Laid out only where asked for: most values need the skew and height alone.
  std::array<tPt, 25> tip() const;
};

// The half disc's own points, one table for every tip.
const std::array<tPt, 25>& fGetDisc() {
  static const std::array<tPt, 25> kDisc = [] {
    std::array<tPt, 25> disc;
    for (int k = 0; k <= 24; ++k) {
      const double a = fToRad(180.0 * k / 24.0);
      disc.at(fAt(k)) = tPt{std::cos(a), std::sin(a)};
    }
    return disc;
  }();
  return kDisc;
}

std::array<tPt, 25> tTipAt::tip() const {
  std::array<tPt, 25> out;
  const std::array<tPt, 25>& disc = fGetDisc();
  // The skew's shear and the rotation's cosine and sine.
  const double sh = std::tan(fToRad(drawn)), c = std::cos(fToRad(rot)), sn = std::sin(fToRad(rot));
  for (std::size_t k = 0; k < disc.size(); ++k) {
    const double x0 = -50.0 * disc[k].x * w, y0 = -50.0 * disc[k].y * h;
    const double x1 = x0 - sh * y0;
    out[k] = mid + tPt{c * x1 - sn * y0, sn * x1 + c * y0};
  }
  return out;
}

// The percent of its size SV_Tip_Scale (100) leaves the tip after the decays.
double fGetTipShare(double par, double decay) {
  double pct = 100.0;
  if (par <= decay) pct = vLinear(par, 0.0, decay, 0.0, pct);
  if (100.0 - decay <= par) pct = vLinear(par, 100.0 - decay, 100.0, pct, 0.0);
  return pct;
}

tTipAt fGetTipAt(const tPathAlong& path, double rs, double re, double par, double decay) {
  tTipAt out;
  out.rs = rs;
  out.re = re;
  tPt ds, de;
  path.ptDir(rs, out.ps, ds);
  path.ptDir(re, out.pe, de);
  const tPt s = out.ps, e = out.pe;
  const tPt tan = (ds - de) * 0.5;
  const tPt rung = s - e;
  const double rot = fToRot(std::atan2(rung.y, rung.x));
  double d = std::fmod(fToRot(std::atan2(tan.y, tan.x)) + 90.0 - rot, 360.0);
  if (d < 0.0) d += 360.0;
  if (180.0 < d) d -= 360.0;
  out.skew = d;
  const double drawn = std::clamp(d, -SV_TIP_SKEW_LIMIT, SV_TIP_SKEW_LIMIT);
  const double pct = fGetTipShare(par, decay);
  const double w = fGetLen(rung) / 100.0;
  const double h = w * std::fabs(std::cos(fToRad(drawn))) * pct / 100.0;
  out.height = h * 100.0;
  out.drawn = drawn;
  out.rot = rot;
  out.mid = (s + e) * 0.5;
  out.w = w;
  out.h = h;
  return out;
}

// Per grid row, where a polygon's edges cross it (x) and which way (+1 as y
// grows, -1 back).
using tCrossings = std::vector<std::vector<std::pair<double, int>>>;
using tSpans = std::vector<std::pair<double, double>>;

// Where an edge of a path crosses a grid row: the edge's index, x and which way.
struct tEdgeCross {
  std::size_t edge = 0;
  double x = 0.0;
  int dir = 0;
};

// Where the edge from a to b crosses the row at y: from its lower end up to,
// not including, its upper.
bool fEdgeCrossing(const tPt& a, const tPt& b, double y, double& x, int& dir) {
  if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) return false;
  if (!(std::min(a.y, b.y) <= y && y < std::max(a.y, b.y))) return false;
  x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
  dir = b.y > a.y ? 1 : -1;
  return true;
}

// The row's stretches inside the polygon whose crossings these are, by the
// non-zero winding rule (a point is inside where the edges crossing the row
// to its right, counted by their direction, do not sum to nought), appended
// to `spans`.
void fAddSpans(std::vector<std::pair<double, int>>& row, tSpans& spans) {
  std::sort(row.begin(), row.end());
  int wind = 0;
  for (std::size_t i = row.size(); i-- > 0;) {
    wind += row[i].second;
    if (wind == 0) continue;
    spans.emplace_back(i == 0 ? -HUGE_VAL : row[i - 1].first, row[i].first);
  }
}

// The row y of grid row r.
double fRowY(double y0, double step, long r) { return y0 + (static_cast<double>(r) + 0.5) * step; }

// Where a closed polygon's edges cross the rows y0 + (r + 0.5) x step (r
// below `rows`): an edge from its lower end up to, not including, its upper;
// each(r, x, dir).
template <class tPoly, class tEach>
void fEachCrossing(const tPoly& poly, double y0, double step, long rows, double& work, tEach each) {
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const tPt& a = poly[i];
    const tPt& b = poly[(i + 1) % poly.size()];
    work += 1.0;
    if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
    const double ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
    const double first = std::max(0.0, std::floor((ya - y0) / step - 0.5));
    if (!(first < static_cast<double>(rows))) continue;
    for (long r = static_cast<long>(first); r < rows && fRowY(y0, step, r) < yb; ++r) {
      const double y = fRowY(y0, step, r);
      if (y < ya) continue;
      each(r, a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
      work += 1.0;
    }
  }
  if (work > kWorkBound) throw tTooMuchWork{};
}

// The same into per-row lists (cross.size() rows), `lo` and `hi` widened to
// the rows crossed.
template <class tPoly>
void fAddCrossings(const tPoly& poly, double y0, double step, tCrossings& cross, long& lo, long& hi, double& work) {
  fEachCrossing(poly, y0, step, static_cast<long>(cross.size()), work, [&](long r, double x, int dir) {
    cross.at(fAt(r)).emplace_back(x, dir);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  });
}

// Grid points by id (row by row, each row's in order of x), as ranges
// [first, end): sorted, none overlapping.
using tIdRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// The first n of a few crossings (or their columns) sorted by their place
// along the row (the order of equal ones does not change what lies between
// them).
template <class tRow>
void fSortByX(tRow& row, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = row[i];
    std::size_t j = i;
    for (; j > 0 && c.first < row[j - 1].first; --j) row[j] = row[j - 1];
    row[j] = c;
  }
}

// Calls each(first, end) for the stretches of ids in both lists of ranges.
template <class tEach>
void fEachCommon(const tIdRanges& a, const tIdRanges& b, tEach each) {
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    const std::size_t from = std::max(a[i].first, b[j].first), to = std::min(a[i].second, b[j].second);
    if (from < to) each(from, to);
    (a[i].second < b[j].second ? i : j)++;
  }
}

// Calls each(first, end) for the stretches of ids in `a` and not in `b`.
template <class tEach>
void fEachOnlyIn(const tIdRanges& a, const tIdRanges& b, tEach each) {
  std::size_t j = 0;
  for (const auto& [first, end] : a) {
    std::size_t at = first;
    while (j < b.size() && b[j].second <= at) ++j;
    for (std::size_t t = j; t < b.size() && b[t].first < end && at < end; ++t) {
      if (at < b[t].first) each(at, b[t].first);
      at = std::max(at, b[t].second);
    }
    if (at < end) each(at, end);
  }
}

// A grid of more rows or columns than this over a box (one far thinner one
// way than the other: an outline far larger than its area) is too costly to
// lay out.
void fCheckLines(const tRect& box, double step) {
  constexpr double kMostLines = 1e6;
  if (!((box.b - box.t) / step < kMostLines && (box.r - box.l) / step < kMostLines)) throw tTooMuchWork{};
}

// A grid's rows, `step` apart (row r at y0 + (r + 0.5) x step), and how many
// of its points lie in the glyph.
struct tGridPts {
  double y0 = 0.0;
  long rows = 0;
  std::size_t count = 0;
};

// Some of the glyph grid's points, by id.
struct tPointSet {
  tIdRanges ranges;
  std::size_t count = 0;
};

// An open path's edges sorted into bands of rows, so that a row is crossed with the
// edges that reach its band only: the work of a small grid does not grow
// with the path's vertex count.
class tEdgeBands {
 public:
  tEdgeBands(const std::vector<tPt>& pts, double h, double& work) : pts_(pts), h_(h) {
    const std::size_t edges = pts_.empty() ? 0 : pts_.size() - 1;
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const tPt& p : pts_) {
      if (!std::isfinite(p.x + p.y)) continue;
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    if (!(top <= bottom) || !(h_ > 0.0)) return;
    if (!((bottom - top) / h_ < 1e6)) throw tTooMuchWork{};
    y0_ = top;
    const std::size_t bands = static_cast<std::size_t>((bottom - top) / h_) + 1;
    std::vector<std::size_t> count(bands + 1, 0);
    auto fEach = [&](auto add) {
      for (std::size_t i = 0; i < edges; ++i) {
        const tPt& a = pts_[i];
        const tPt& b = pts_[i + 1];
        if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
        const std::size_t b0 = band(std::min(a.y, b.y)), b1 = band(std::max(a.y, b.y));
        for (std::size_t k = b0; k <= b1 && k < bands; ++k) add(k, i);
      }
    };
    fEach([&](std::size_t k, std::size_t) { ++count[k + 1]; });
    for (std::size_t k = 0; k < bands; ++k) count[k + 1] += count[k];
    work += static_cast<double>(count[bands] + edges);
    if (work > kWorkBound) throw tTooMuchWork{};
    first_ = count;
    edges_.assign(count[bands], 0);
    fEach([&](std::size_t k, std::size_t i) { edges_[count[k]++] = i; });
  }
  // Each crossing of the row at y, by edges in order: each(edge, x, dir).
  template <class tEach>
  void eachCrossing(double y, double& work, tEach each) const {
    if (first_.empty() || !(y >= y0_)) return;
    const std::size_t k = band(y);
    if (k + 1 >= first_.size()) return;
    work += static_cast<double>(first_[k + 1] - first_[k]);
    for (std::size_t e = first_[k]; e < first_[k + 1]; ++e) {
      const std::size_t i = edges_[e];
      double x = 0.0;
      int dir = 0;
      if (fEdgeCrossing(pts_[i], pts_[i + 1], y, x, dir)) each(i, x, dir);
    }
  }

 private:
  std::size_t band(double y) const { return static_cast<std::size_t>(std::max(0.0, std::floor((y - y0_) / h_))); }

  const std::vector<tPt>& pts_;  // the path, which outlives its bands
  double h_ = 1.0, y0_ = 0.0;
  std::vector<std::size_t> first_;  // per band, where its edges begin in edges_
  std::vector<std::size_t> edges_;
};

// The trimmed stroke at one value as a polygon: the loop's path from the
// lesser trim point to the other (the trim points on the curve, the path's
// points between them), closed by a straight line.
using tStrokeAt = tTrimPoly;

tStrokeAt fGetStrokeAt(const tPathAlong& path, const tTipAt& at) {
  tStrokeAt st;
  const bool startFirst = at.rs <= at.re;
  st.lo = startFirst ? at.ps : at.pe;
  st.hi = startFirst ? at.pe : at.ps;
  const std::vector<double>& arcs = path.sampleArcs();
  const double a = std::clamp(std::min(at.rs, at.re), 0.0, 1.0) * path.total();
  const double b = std::clamp(std::max(at.rs, at.re), 0.0, 1.0) * path.total();
  const auto first = std::upper_bound(arcs.begin(), arcs.end(), a);
  const auto end = std::lower_bound(first, arcs.end(), b);
  st.inner = first < end;
  if (st.inner) {
    st.first = static_cast<std::size_t>(first - arcs.begin());
    st.last = static_cast<std::size_t>(end - arcs.begin()) - 1;
  }
  return st;
}

// Where the stroke polygon's own edges (to and from the trim points, the
// closing line) cross the row at y, sorted by x.
struct tOwnCrossings {
  std::array<std::pair<double, int>, 3> at{};
  std::size_t n = 0;
};

// An edge from a to b laid out once for crossing many rows: its start, its
// run along x and y, and the rows it reaches (from its lower end up to, not
// including, its upper). Its crossing of a row is fEdgeCrossing's.
struct tRowEdge {
  double ax, ay, dx, dy, lower, upper;
  tRowEdge() = default;  // left unset: a tip's chains are set before they are read
  tRowEdge(const tPt& a, const tPt& b)
      : ax(a.x), ay(a.y), dx(b.x - a.x), dy(b.y - a.y), lower(std::min(a.y, b.y)), upper(std::max(a.y, b.y)) {}
  bool reaches(double y) const { return lower <= y && y < upper; }
  double x(double y) const { return ax + (y - ay) * dx / dy; }
  int dir() const { return dy > 0.0 ? 1 : -1; }
};

// The stroke polygon's own edges at one value, laid out once for all rows.
struct tOwnEdges {
  std::array<tRowEdge, 3> at{};
  std::size_t n = 0;
};

tOwnEdges fGetOwnEdges(const tStrokeAt& st, const std::vector<tPt>& samples) {
  tOwnEdges out;
  auto fAdd = [&](const tPt& a, const tPt& b) {
    if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) return;
    out.at.at(out.n++) = tRowEdge(a, b);
  };
  if (st.inner) {
    fAdd(st.lo, samples.at(st.first));
    fAdd(samples.at(st.last), st.hi);
  } else {
    fAdd(st.lo, st.hi);
  }
  fAdd(st.hi, st.lo);
  return out;
}

// Where those edges cross the row at y (as fEdgeCrossing finds it).
tOwnCrossings fGetOwnCrossings(const tOwnEdges& edges, double y) {
  tOwnCrossings own;
  for (std::size_t i = 0; i < edges.n; ++i) {
    const tRowEdge& e = edges.at[i];
    if (e.reaches(y)) own.at[own.n++] = {e.x(y), e.dir()};
  }
  // By x, equal ones kept in order.
  for (std::size_t i = 1; i < own.n; ++i) {
    for (std::size_t j = i; j > 0 && own.at[j].first < own.at[j - 1].first; --j) std::swap(own.at[j], own.at[j - 1]);
  }
  return own;
}

// Where the stroke polygon crosses the row at y, sorted by x, given where
// the loop's path crosses it (sorted by x) and its own edges do.
void fGetStrokeCrossings(const tEdgeCross* loop, const tEdgeCross* loopEnd, const tStrokeAt& st,
                         const tOwnCrossings& ownAt, std::vector<std::pair<double, int>>& out) {
  const auto& own = ownAt.at;
  const std::size_t n = ownAt.n;
  out.clear();
  std::size_t i = 0;
  for (; loop != loopEnd; ++loop) {
    const tEdgeCross& c = *loop;
    if (!(st.inner && st.first <= c.edge && c.edge < st.last)) continue;
    for (; i < n && own[i].first < c.x; ++i) out.push_back(own[i]);
    out.emplace_back(c.x, c.dir);
  }
  for (; i < n; ++i) out.push_back(own[i]);
}

bool gSweepShortcuts = true;

// A measure's larger working lists, kept on each thread from layer to layer:
// laid out afresh for every layer, their fresh memory cost more than the
// work done in them.
struct tMeasureLists {
  std::vector<tTipAt> tips;
  std::vector<char> haveTip;
  std::vector<double> plain;
  std::vector<std::pair<std::size_t, std::size_t>> tipRanges;
  tIdRanges tipPool;
  std::vector<std::size_t> colIds, flipFirst, fill;
  std::vector<std::int16_t> enter, leave, flips;
  std::vector<std::pair<std::size_t, std::int16_t>> changes;
  std::vector<int> wind;
  std::vector<char> shown;
  std::vector<tEdgeCross> loopCross;
  std::vector<std::size_t> loopFirst;
  std::vector<std::vector<std::pair<double, int>>> polyCross;
};

tMeasureLists& fKeptLists() {
  thread_local tMeasureLists lists;
  return lists;
}

// Where a grid row's own crossings of the stroke polygon lay when its points
// were last counted (fSetCells): each one's column (the first point on or
// right of it) and the open stretch between that point and the one before.
struct tOwnCells {
  bool known = false;  // no crossing on a point
  std::size_t n = 0;
  std::array<int, 3> dir{};
  std::array<long, 3> col{};
  std::array<double, 3> lo{}, hi{};
  double work = 0.0;  // the row's crossings then
};

// The glyph's share the trimmed stroke and the tip show at tenths of the
// slider, on a grid of points in the glyph: each grid row's points are
// counted against the stretches of that row inside the stroke and the tip
// (the points a test of each point against every edge finds, but for points
// exactly on an edge). The stroke alone is counted once for every value, row
// by row, going up the slider: from one value to the next only the rows its
// ends, its closing line and the stretch of the loop its trim points passed
// reach can change. Each point keeps the values where the stroke comes to
// show it or stops, so that a tip is counted on its own points: those it
// covers that the stroke does not show at the value.
class tLayerMeasure {
 public:
  tLayerMeasure(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline, const std::vector<double>& midPars,
                const std::vector<double>& trimStart, const std::vector<double>& trimEnd, double decay)
      : path_(loop), mid_(midPars), trimS_(trimStart), trimE_(trimEnd), decay_(decay) {
    fSwapKept();
    // Nothing of the layer before is read: each list is laid out again before use.
    for (auto* list : {&colIds_, &flipFirst_, &fill_}) list->clear();
    for (auto* list : {&enter_, &leave_, &flips_}) list->clear();
    changes_.clear();
    if (path_.empty() || mid_.empty() || outline.size() < 3) return;
    table_ = fGetTable(mid_);
    glyph_ = fGetOutlinePoly(outline);
    area_ = fGetArea(glyph_);
    if (!(area_ > 0.0)) return;
    box_ = fGetBdBox(glyph_);
    // About 80 x 80 points in the glyph, and no more than 20000 over its box.
    step_ = std::max(std::sqrt(area_) / 80.0, std::sqrt((box_.r - box_.l) * (box_.b - box_.t) / 20000.0));
    tips_.assign(kSteps + 1, tTipAt{});
    haveTip_.assign(kSteps + 1, 0);
    plain_.assign(kSteps + 1, -1.0);
    tipRanges_.assign(kSteps + 1, {kNone, kNone});
    tipPool_.clear();
    ok_ = true;
  }
  ~tLayerMeasure() { fSwapKept(); }
  tLayerMeasure(const tLayerMeasure&) = delete;
  tLayerMeasure& operator=(const tLayerMeasure&) = delete;
  static constexpr int kSteps = 1000;
  bool ok() const { return ok_; }
  const std::vector<tPt>& glyph() const { return glyph_; }
  const tRect& box() const { return box_; }
  double area() const { return area_; }
  double step() const { return step_; }
  double& work() { return work_; }

  // The tip at slider value k / 10 (0 < k < 1000) as it follows the trim points.
  const tTipAt& tipAt(int k) {
    if (haveTip_.at(fAt(k)) == 0) {
      const double par = k * 0.1;
      tips_.at(fAt(k)) = fGetTipAt(path_, fTrimAt(par, mid_, trimS_, table_) * 0.01,
                                   fTrimAt(par, mid_, trimE_, table_) * 0.01, par, decay_);
      haveTip_.at(fAt(k)) = 1;
    }
    return tips_.at(fAt(k));
  }

  // The share shown at slider value k / 10 (0 < k < 1000), the tip held
  // over the spans as its expressions hold it (a later span over an
  // earlier one).
  double shown(int k, const std::vector<tTipHold>& holds) {
    fCountStrokes();
    const double par = k * 0.1;
    std::size_t held = holds.size();
    for (std::size_t i = 0; i < holds.size(); ++i) {
      if (holds[i].from < par - 1e-9 && par + 1e-9 < holds[i].to) held = i;
    }
    // A value no hold covers shows what it shows without holds.
    double& plain = plain_.at(fAt(k));
    if (held == holds.size() && plain >= 0.0) return plain;
    std::size_t extra = 0;
    if (held < holds.size()) {
      // A held tip stays as it was but for its decays: its points are found
      // again only where it changes.
      const tTipHold& h = holds[held];
      const double pct = fGetTipShare(par, decay_);
      if (!(heldKey_[0] == h.start && heldKey_[1] == h.end && heldKey_[2] == pct)) {
        heldRanges_.clear();
        fAddPolyRanges(fGetTipAt(path_, h.start, h.end, par, decay_).tip(), heldRanges_);
        heldKey_ = {h.start, h.end, pct};
        heldUses_ = 0;
        heldIn_.clear();
      }
      // Over a long hold the same tip is counted at many values: how many of
      // its points the stroke shows at each is tabled once it is asked again.
      if (++heldUses_ == 2) fTableStroke(heldRanges_, heldIn_);
      if (heldIn_.empty()) {
        for (const auto& [first, end] : heldRanges_) extra += end - first - fCountStroke(first, end, k);
      } else {
        for (const auto& [first, end] : heldRanges_) extra += end - first;
        extra -= heldIn_.at(fAt(k));
      }
    } else {
      const auto [from, to] = fTipRanges(k);
      for (std::size_t i = from; i < to; ++i) {
        const auto [first, end] = tipPool_.at(i);
        extra += end - first - fCountStroke(first, end, k);
      }
    }
    const double share =
        static_cast<double>(strokeCounts_.at(fAt(k)) + static_cast<long>(extra)) * step_ * step_ / area_;
    if (held == holds.size()) plain = share;
    return share;
  }

  // The share the stroke alone shows at value k: a tip only adds to it.
  double strokeShare(int k) {
    fCountStrokes();
    return static_cast<double>(strokeCounts_.at(fAt(k))) * step_ * step_ / area_;
  }

  // How many of the points the stroke alone shows at value k.
  std::size_t countStroke(const tPointSet& g, int k) {
    fCountStrokes();
    std::size_t n = 0;
    for (const auto& [first, end] : g.ranges) n += fCountStroke(first, end, k);
    return n;
  }

  // The points value k's own tip covers (laid out once for the value).
  tPointSet coveredAt(int k) {
    fTipRanges(k);
    tPointSet g;
    g.ranges = tipList_;
    for (const auto& [first, end] : g.ranges) g.count += end - first;
    return g;
  }

  // How many of the points value k's tip shows, and with its trimmed stroke.
  std::size_t countTip(const tPointSet& g, int k) {
    fTipRanges(k);
    std::size_t n = 0;
    fEachCommon(g.ranges, tipList_, [&](std::size_t first, std::size_t end) { n += end - first; });
    return n;
  }
  std::size_t countShown(const tPointSet& g, int k) {
    fCountStrokes();
    std::size_t n = countTip(g, k);
    fEachOnlyIn(g.ranges, tipList_, [&](std::size_t first, std::size_t end) { n += fCountStroke(first, end, k); });
    return n;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A value after every value: a change of the stroke's there never comes.
  static constexpr std::int16_t kNever = kSteps + 1;

  // The working lists this measure uses in place of the thread's kept ones
  // (and back).
  void fSwapKept() {
    tMeasureLists& k = fKeptLists();
    auto mine = std::tie(tips_, haveTip_, plain_, tipRanges_, tipPool_, colIds_, flipFirst_, fill_, enter_, leave_,
                         flips_, changes_, wind_, inStroke_, loopCross_, loopFirst_, polyCross_);
    auto kept = std::tie(k.tips, k.haveTip, k.plain, k.tipRanges, k.tipPool, k.colIds, k.flipFirst, k.fill, k.enter,
                         k.leave, k.flips, k.changes, k.wind, k.shown, k.loopCross, k.loopFirst, k.polyCross);
    mine.swap(kept);
  }

  double colX(long c) const { return box_.l + (static_cast<double>(c) + 0.5) * step_; }

  // Where the loop's path crosses row r, by x.
  std::pair<const tEdgeCross*, const tEdgeCross*> fLoopAt(long r) const {
    const std::size_t from = loopFirst_.at(fAt(r)), to = loopFirst_.at(fAt(r) + 1);
    if (to > loopCross_.size() || from > to) throw std::out_of_range("grid row");
    return {loopCross_.data() + from, loopCross_.data() + to};
  }

  // The grid's points inside the glyph, row by row, sorted, with where the
  // loop's path crosses each row: laid only once a share is asked for (most
  // tips never need one).
  void fLayGrid() {
    laid_ = true;
    fCheckLines(box_, step_);
    // The loop's edges by bands of rows, to find where it crosses each row.
    const tEdgeBands loopBands(path_.samples(), step_, work_);
    long rows = 0, cols = 0;
    while (box_.t + (static_cast<double>(rows) + 0.5) * step_ < box_.b) ++rows;
    while (colX(cols) < box_.r) ++cols;
    work_ += static_cast<double>(rows);
    grid_.y0 = box_.t;
    grid_.rows = rows;
    loopCross_.clear();
    loopFirst_.assign(fAt(rows) + 1, 0);
    rowFirst_.assign(fAt(rows) + 1, 0);
    cols_ = cols;
    colXs_.resize(fAt(cols));
    for (long c = 0; c < cols; ++c) colXs_[fAt(c)] = colX(c);
    perStep_ = 1.0 / step_;
    colIds_.assign(fAt(rows) * fAt(cols + 1), 0);
    // The glyph's crossings of the rows laid where a tip's are (each row
    // left empty after use).
    for (auto& row : polyCross_) row.clear();
    polyCross_.resize(fAt(rows));
    tCrossings& inGlyph = polyCross_;
    long lo = rows, hi = -1;
    fAddCrossings(glyph_, box_.t, step_, inGlyph, lo, hi, work_);
    tSpans spans;
    std::vector<double> xs;
    for (long r = 0; r < rows; ++r) {
      rowFirst_.at(fAt(r) + 1) = rowFirst_.at(fAt(r));
      loopFirst_.at(fAt(r) + 1) = loopCross_.size();
      if (r < lo || hi < r) continue;
      spans.clear();
      fAddSpans(inGlyph.at(fAt(r)), spans);
      inGlyph.at(fAt(r)).clear();
      std::sort(spans.begin(), spans.end());
      xs.clear();
      for (const auto& [a, b] : spans) {
        const double first = std::max(0.0, std::floor((a - box_.l) / step_ - 0.5));
        for (long c = static_cast<long>(std::min(first, static_cast<double>(cols))); c < cols && colX(c) < b; ++c) {
          if (a < colX(c) && (xs.empty() || xs.back() < colX(c))) xs.push_back(colX(c));
        }
      }
      grid_.count += xs.size();
      rowFirst_.at(fAt(r) + 1) += xs.size();
      work_ += static_cast<double>(xs.size());
      // Each column's first point on or after it, by id.
      std::size_t id = rowFirst_.at(fAt(r));
      auto pt = xs.begin();
      for (long c = 0; c <= cols; ++c) {
        for (; pt != xs.end() && *pt < colX(c); ++pt) ++id;
        colIds_.at(fAt(r) * fAt(cols + 1) + fAt(c)) = id;
      }
      if (xs.empty()) continue;
      const std::size_t from = loopCross_.size();
      loopBands.eachCrossing(fRowY(grid_.y0, step_, r), work_, [&](std::size_t e, double x, int dir) {
        loopCross_.push_back(tEdgeCross{e, x, dir});
      });
      std::sort(loopCross_.begin() + static_cast<std::ptrdiff_t>(from), loopCross_.end(),
                [](const tEdgeCross& a, const tEdgeCross& b) { return a.x < b.x; });
      loopFirst_.at(fAt(r) + 1) = loopCross_.size();
    }
    if (work_ > kWorkBound) throw tTooMuchWork{};
  }

  // The first column whose point lies right of x (`strictly`), or on or right of it.
  long fColFrom(double x, bool strictly) const {
    // First guessed at the column after the one at or left of x, most often
    // the one sought.
    const double t = (x - box_.l) * perStep_ + 0.5;
    long c = !(t > 0.0) ? 0 : t >= static_cast<double>(cols_) ? cols_ : static_cast<long>(t);
    // Settled on the points themselves, as a search of them would.
    const double* at = colXs_.data();
    while (c > 0 && (strictly ? at[c - 1] > x : at[c - 1] >= x)) --c;
    while (c < cols_ && (strictly ? at[c] <= x : at[c] < x)) ++c;
    return c;
  }

  // Row r's points strictly inside a polygon whose crossings of the row
  // these are (sorted by x), by the non-zero winding rule as fAddSpans
  // applies it, appended to `out`; how many.
  template <class tRow>
  std::size_t fAddWound(const tRow& row, long r, tIdRanges& out) const {
    const std::size_t base = fAt(r) * fAt(cols_ + 1);
    if (colIds_.at(base) == colIds_.at(base + fAt(cols_))) return 0;
    // The winding of the stretch left of each crossing: the sum of those
    // right of it.
    int wind = 0;
    for (const auto& c : row) wind += c.second;
    std::size_t count = 0;
    double left = -HUGE_VAL;
    for (const auto& [x, dir] : row) {
      if (wind != 0) {
        const std::size_t from = colIds_.at(base + fAt(fColFrom(left, true)));
        const std::size_t to = colIds_.at(base + fAt(fColFrom(x, false)));
        if (from < to) {
          out.emplace_back(from, to);
          count += to - from;
        }
      }
      wind -= dir;
      left = x;
    }
    return count;
  }

  // The same for a polygon that rises along one chain of its edges and falls
  // along the other (a tip: a half disc under any shear), each row crossed
  // once by each chain: its crossings found chain by chain, row by row, the
  // same crossings as edge by edge. False (nothing done) for any other.
  template <class tPoly>
  bool fAddMonotoneRanges(const tPoly& poly, tIdRanges& out) {
    constexpr std::size_t kMost = 32;
    const std::size_t n = poly.size();
    if (n < 3 || n > kMost) return false;
    auto fRises = [&](std::size_t i) { return poly[i].y < poly[i + 1 == n ? 0 : i + 1].y; };
    // Each chain's edges from its lower end up, in the order they follow one
    // another from where a rise begins (the falling chain's reversed).
    std::size_t start = n;
    for (std::size_t i = 0; i < n && start == n; ++i) {
      if (fRises(i) && !fRises(i == 0 ? n - 1 : i - 1)) start = i;
    }
    if (start == n) return false;
    std::array<tRowEdge, kMost> up, down;
    std::size_t ups = 0, downs = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = start + k < n ? start + k : start + k - n;
      const tPt& a = poly[i];
      const tPt& b = poly[i + 1 == n ? 0 : i + 1];
      if (!std::isfinite(a.x + a.y + b.x + b.y)) return false;
      if (a.y < b.y) up[ups++] = tRowEdge(a, b);
      if (b.y < a.y) down[downs++] = tRowEdge(a, b);
    }
    if (ups == 0 || downs == 0) return false;
    std::reverse(down.begin(), down.begin() + static_cast<std::ptrdiff_t>(downs));
    // Each edge must start where the one below it ends: no row is crossed
    // twice by one chain.
    for (std::size_t i = 1; i < ups; ++i) {
      if (!(up[i - 1].upper == up[i].lower)) return false;
    }
    for (std::size_t i = 1; i < downs; ++i) {
      if (!(down[i - 1].upper == down[i].lower)) return false;
    }
    const double bottom = up[0].lower, top = up[ups - 1].upper;
    if (!(down[0].lower == bottom && down[downs - 1].upper == top)) return false;
    const long rows = static_cast<long>(polyCross_.size());
    // The rows from the first at or above the bottom, as edge by edge.
    const double first = std::max(0.0, std::floor((bottom - grid_.y0) / step_ - 0.5));
    double crossings = 0.0;
    std::size_t u = 0, d = 0;
    for (long r = first < static_cast<double>(rows) ? static_cast<long>(first) : rows; r < rows; ++r) {
      const double y = fRowY(grid_.y0, step_, r);
      if (!(y < top)) break;
      if (y < bottom) continue;
      while (!(y < up[u].upper)) ++u;
      while (!(y < down[d].upper)) ++d;
      crossings += 2.0;
      const std::size_t base = fAt(r) * fAt(cols_ + 1);
      if (colIds_.at(base) == colIds_.at(base + fAt(cols_))) continue;
      const double rise = up[u].x(y), fall = down[d].x(y);
      // The points strictly between the two crossings (as the winding rule
      // counts them: nothing lies outside the pair).
      const double left = std::min(rise, fall), right = std::max(rise, fall);
      const std::size_t from = colIds_.at(base + fAt(fColFrom(left, true)));
      const std::size_t to = colIds_.at(base + fAt(fColFrom(right, false)));
      if (from < to) out.emplace_back(from, to);
    }
    // The work edge by edge would count.
    work_ += static_cast<double>(n) + crossings;
    if (work_ > kWorkBound) throw tTooMuchWork{};
    return true;
  }

  // The grid's points a closed polygon (a tip) covers, by the non-zero
  // winding rule, appended to `out`.
  template <class tPoly>
  void fAddPolyRanges(const tPoly& poly, tIdRanges& out) {
    if (fAddMonotoneRanges(poly, out)) return;
    long lo = static_cast<long>(polyCross_.size()), hi = -1;
    fAddCrossings(poly, grid_.y0, step_, polyCross_, lo, hi, work_);
    for (long r = lo; r <= hi; ++r) {
      std::vector<std::pair<double, int>>& row = polyCross_.at(fAt(r));
      if (row.empty()) continue;
      fSortByX(row, row.size());
      fAddWound(row, r, out);
      row.clear();
    }
  }

  // Value k's own tip's points: where they lie in tipPool_, and in tipList_.
  std::pair<std::size_t, std::size_t> fTipRanges(int k) {
    std::pair<std::size_t, std::size_t>& at = tipRanges_.at(fAt(k));
    if (at.first == kNone) {
      if (!laid_) fLayGrid();
      const std::size_t from = tipPool_.size();
      fAddPolyRanges(tipAt(k).tip(), tipPool_);
      at = {from, tipPool_.size()};
    }
    tipList_.assign(tipPool_.begin() + static_cast<std::ptrdiff_t>(at.first),
                    tipPool_.begin() + static_cast<std::ptrdiff_t>(at.second));
    return at;
  }

  // How many of the points first to end - 1 the stroke shows at value k.
  std::size_t fCountStroke(std::size_t first, std::size_t end, int k) const {
    if (end > enter_.size() || first > end) throw std::out_of_range("grid point");
    const std::int16_t at = static_cast<std::int16_t>(k);
    const std::int16_t* in = enter_.data();
    const std::int16_t* out = leave_.data();
    unsigned simple = 0;
    for (std::size_t i = first; i < end; ++i) simple += static_cast<unsigned>((in[i] <= at) & (at < out[i]));
    std::size_t n = simple;
    if (many_.empty()) return n;
    // Those the stroke comes to and leaves more than once.
    for (auto it = std::lower_bound(many_.begin(), many_.end(), first); it != many_.end() && *it < end; ++it) {
      const auto from = flips_.begin() + static_cast<std::ptrdiff_t>(flipFirst_.at(*it));
      const auto to = flips_.begin() + static_cast<std::ptrdiff_t>(flipFirst_.at(*it + 1));
      n += static_cast<std::size_t>(std::upper_bound(from, to, at) - from) % 2;
    }
    return n;
  }

  // How many of the points in `ranges` the stroke shows at each value.
  void fTableStroke(const tIdRanges& ranges, std::vector<std::size_t>& table) const {
    table.assign(kSteps + 2, 0);
    // Each change counted where it comes (in differences), then summed up.
    std::vector<long> diff(kSteps + 2, 0);
    for (const auto& [first, end] : ranges) {
      if (end > enter_.size() || first > end) throw std::out_of_range("grid point");
      for (std::size_t i = first; i < end; ++i) {
        const std::size_t from = flipFirst_.at(i), to = flipFirst_.at(i + 1);
        for (std::size_t f = from; f < to; ++f) diff.at(fAt(flips_.at(f))) += (f - from) % 2 == 0 ? 1 : -1;
      }
    }
    long sum = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
      sum += diff[k];
      table[k] = static_cast<std::size_t>(sum);
    }
  }

  // A point of the sweep set to its winding and to whether the stroke shows
  // it at value k, a change noted (and the count kept) where that differs.
  void fSetPoint(int* windAt, char* shownAt, std::size_t id, int wind, bool shown, int k, long& total) {
    windAt[id] = wind;
    if ((shownAt[id] != 0) == shown) return;
    shownAt[id] = shown ? 1 : 0;
    changes_.emplace_back(id, static_cast<std::int16_t>(k));
    total += shown ? 1 : -1;
  }

  // Row r counted afresh at value k: the points strictly between two of the
  // stroke polygon's crossings where those right of them do not sum to
  // nought are shown (the non-zero winding rule as fAddSpans applies it;
  // a point on a crossing is not), each point's winding kept, and a change
  // noted for each point shown or no longer shown.
  void fStrokeRow(long r, int k, const tStrokeAt& st, const tOwnEdges& edges, tOwnCells& cells, long& total) {
    const tOwnCrossings own = fGetOwnCrossings(edges, fRowY(grid_.y0, step_, r));
    const auto [loop, loopEnd] = fLoopAt(r);
    fGetStrokeCrossings(loop, loopEnd, st, own, cross_);
    work_ += static_cast<double>(cross_.size());
    fSetCells(own, static_cast<double>(cross_.size()), cells);
    const std::size_t base = fAt(r) * fAt(cols_ + 1);
    const std::size_t end = rowFirst_.at(fAt(r) + 1);
    if (end > wind_.size() || end > inStroke_.size()) throw std::out_of_range("grid point");
    int* windAt = wind_.data();
    char* shownAt = inStroke_.data();
    auto fSet = [&](std::size_t id, std::size_t to, int wind, bool shown) {
      for (; id < to; ++id) fSetPoint(windAt, shownAt, id, wind, shown, k, total);
    };
    int wind = 0;
    for (const auto& c : cross_) wind += c.second;
    std::size_t id = rowFirst_.at(fAt(r));
    std::size_t onLeft = id;  // after the points on the crossing left of them
    for (const auto& [x, dir] : cross_) {
      const long c = fColFrom(x, false);
      const std::size_t to = colIds_.at(base + fAt(c));
      fSet(id, std::min(onLeft, to), wind, false);
      fSet(std::min(onLeft, to), to, wind, wind != 0);
      id = std::max(id, to);
      onLeft = c < cols_ && colX(c) == x ? colIds_.at(base + fAt(c + 1)) : to;
      wind -= dir;
    }
    // Right of every crossing nothing is shown.
    fSet(id, end, wind, false);
  }

  // Row r at value k where only the stroke polygon's own edges moved since it
  // was last counted (`cells`) and both polygons are closed: the points
  // between a column an old crossing lay at and one a new one lies at gain
  // the directions of those that passed them, the rest stay as they were.
  // False (nothing done) where a crossing lies on a point: the row is
  // counted afresh.
  bool fStrokeRowMoved(long r, int k, const tOwnCrossings& now, tOwnCells& cells, long& total) {
    if (!cells.known) return false;
    // Each crossing as (column, direction), the old ones turned back.
    std::array<std::pair<long, int>, 6> moved{};
    std::array<long, 3> cols{};
    std::size_t n = 0;
    int sum = 0;
    for (std::size_t i = 0; i < cells.n; ++i) {
      moved.at(n++) = {cells.col.at(i), -cells.dir.at(i)};
      sum -= cells.dir.at(i);
    }
    for (std::size_t i = 0; i < now.n; ++i) {
      const double x = now.at[i].first;
      const long c = fColFrom(x, false);
      if (c < cols_ && colX(c) == x) return false;
      cols.at(i) = c;
      moved.at(n++) = {c, now.at[i].second};
      sum += now.at[i].second;
    }
    if (sum != 0) return false;
    fSortByX(moved, n);
    const std::size_t base = fAt(r) * fAt(cols_ + 1);
    int right = 0;  // the directions of those right of the columns at hand
    for (std::size_t i = n; i-- > 1;) {
      right += moved[i].second;
      if (right == 0) continue;
      const std::size_t from = colIds_.at(base + fAt(moved[i - 1].first));
      const std::size_t to = colIds_.at(base + fAt(moved[i].first));
      if (to > wind_.size() || to > inStroke_.size()) throw std::out_of_range("grid point");
      for (std::size_t id = from; id < to; ++id) {
        const int wind = wind_[id] + right;
        fSetPoint(wind_.data(), inStroke_.data(), id, wind, wind != 0, k, total);
      }
    }
    // The work counting the row afresh would count: the loop's crossings of
    // it are those of its last count.
    const double work = cells.work - static_cast<double>(cells.n) + static_cast<double>(now.n);
    work_ += work;
    fSetCells(now, cols, work, cells);
    return true;
  }

  // Where the own crossings lie among the columns: each one's column and
  // open stretch between two points; not known where one lies on a point.
  void fSetCells(const tOwnCrossings& own, double work, tOwnCells& cells) const {
    std::array<long, 3> cols{};
    for (std::size_t i = 0; i < own.n; ++i) cols.at(i) = fColFrom(own.at[i].first, false);
    fSetCells(own, cols, work, cells);
  }
  // The same, each crossing's column found already.
  void fSetCells(const tOwnCrossings& own, const std::array<long, 3>& cols, double work, tOwnCells& cells) const {
    cells.known = true;
    cells.n = own.n;
    cells.work = work;
    for (std::size_t i = 0; i < own.n; ++i) {
      const double x = own.at[i].first;
      const long c = cols.at(i);
      if (c < cols_ && colX(c) == x) cells.known = false;
      cells.dir.at(i) = own.at[i].second;
      cells.col.at(i) = c;
      cells.lo.at(i) = c > 0 ? colX(c - 1) : -HUGE_VAL;
      cells.hi.at(i) = c < cols_ ? colX(c) : HUGE_VAL;
    }
  }

  // Whether a row's points stay as they were counted last, the loop's
  // crossings of it the same: its own crossings (`own`) each still in their
  // stretch between columns, where no point lies.
  bool fSameCells(const tOwnCrossings& own, const tOwnCells& cells) {
    if (!cells.known) return false;
    if (own.n != cells.n) return false;
    for (std::size_t i = 0; i < own.n; ++i) {
      const double x = own.at[i].first;
      if (own.at[i].second != cells.dir[i] || !(cells.lo[i] < x && x < cells.hi[i])) return false;
    }
    work_ += cells.work;
    return true;
  }

  // The stroke alone at every value, going up the slider, and where each
  // point comes to be shown by it or stops.
  void fCountStrokes() {
    if (!strokeCounts_.empty()) return;
    if (!laid_) fLayGrid();
    const long rows = grid_.rows;
    const std::vector<tPt>& samples = path_.samples();
    std::vector<int> seen(fAt(rows), 0);
    std::vector<tOwnCells> cells(fAt(rows));
    // The rows where a crossing of the loop's lies on a point: counted afresh
    // whenever they change.
    std::vector<char> onPoint(fAt(rows), 0);
    for (long r = 0; r < rows; ++r) {
      for (auto [c, end] = fLoopAt(r); c != end; ++c) {
        const long col = fColFrom(c->x, false);
        if (col < cols_ && colX(col) == c->x) onPoint.at(fAt(r)) = 1;
      }
    }
    // Where a point of the stroke polygon is no number, a row's crossings
    // need not sum to nought: its rows are counted afresh.
    bool finite = true;
    for (const tPt& p : samples) finite = finite && std::isfinite(p.x + p.y);
    changes_.clear();
    wind_.assign(grid_.count, 0);
    inStroke_.assign(grid_.count, 0);
    std::vector<long> counts(kSteps + 1, 0);
    long total = 0;
    tStrokeAt before;
    bool any = false, closedBefore = false;
    for (int k = 1; k < kSteps; ++k) {
      const tStrokeAt st = fGetStrokeAt(path_, tipAt(k));
      const tOwnEdges edges = fGetOwnEdges(st, samples);
      const bool closed = finite && std::isfinite(st.lo.x + st.lo.y + st.hi.x + st.hi.y);
      // The rows that can change: those the polygon's own edges reach, now
      // and before, and those of the loop's stretch added or dropped.
      long r0 = 0, r1 = rows - 1;
      std::vector<std::pair<double, double>>& ranges = ranges_;
      ranges.clear();
      if (any) {
        fAddChangedYs(before, st, samples, ranges);
      } else {
        ranges.emplace_back(-HUGE_VAL, HUGE_VAL);
      }
      // The loop's stretches first: their rows are counted afresh. The rows
      // only the polygon's own edges reach keep their points where those
      // edges stay between the same columns, and else change only where
      // they passed.
      for (std::size_t i = ranges.size(); i-- > 0;) {
        const auto [top, bottom] = ranges[i];
        const bool ownOnly = any && i == 0;
        if (std::isfinite(top) && std::isfinite(bottom)) {
          // A row either side more, against rounding.
          r0 = static_cast<long>(std::clamp(std::floor((top - grid_.y0) / step_ - 0.5) - 1.0, 0.0, double(rows)));
          r1 =
              static_cast<long>(std::clamp(std::ceil((bottom - grid_.y0) / step_ - 0.5) + 1.0, -1.0, double(rows - 1)));
          // No edge that changed reaches a row beyond the range.
          while (r0 <= r1 && fRowY(grid_.y0, step_, r0) < top) ++r0;
          while (r1 >= r0 && fRowY(grid_.y0, step_, r1) > bottom) --r1;
        } else {
          r0 = 0;
          r1 = rows - 1;
        }
        for (long r = r0; r <= r1; ++r) {
          if (seen.at(fAt(r)) == k) continue;
          seen.at(fAt(r)) = k;
          if (rowFirst_.at(fAt(r)) == rowFirst_.at(fAt(r) + 1)) continue;
          tOwnCells& rowCells = cells.at(fAt(r));
          if (ownOnly && gSweepShortcuts) {
            const tOwnCrossings own = fGetOwnCrossings(edges, fRowY(grid_.y0, step_, r));
            if (fSameCells(own, rowCells)) continue;
            if (closedBefore && closed && onPoint.at(fAt(r)) == 0 && fStrokeRowMoved(r, k, own, rowCells, total)) {
              continue;
            }
          }
          fStrokeRow(r, k, st, edges, rowCells, total);
        }
      }
      counts.at(fAt(k)) = total;
      before = st;
      closedBefore = closed;
      any = true;
    }
    if (work_ > kWorkBound) throw tTooMuchWork{};
    // Each point's changes in order of value (they were found going up).
    const std::vector<std::pair<std::size_t, std::int16_t>>& changes = changes_;
    const std::size_t n = grid_.count;
    flipFirst_.assign(n + 1, 0);
    for (const auto& c : changes) ++flipFirst_.at(c.first + 1);
    for (std::size_t i = 0; i < n; ++i) flipFirst_.at(i + 1) += flipFirst_.at(i);
    flips_.assign(changes.size(), 0);
    std::vector<std::size_t>& fill = fill_;
    fill.assign(flipFirst_.begin(), flipFirst_.end() - 1);
    for (const auto& c : changes) flips_.at(fill.at(c.first)++) = c.second;
    enter_.assign(n, kNever);
    leave_.assign(n, kNever);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t first = flipFirst_.at(i), count = flipFirst_.at(i + 1) - first;
      if (count > 2) {
        many_.push_back(i);
        continue;
      }
      if (count > 0) enter_.at(i) = flips_.at(first);
      if (count > 1) leave_.at(i) = flips_.at(first + 1);
    }
    strokeCounts_ = std::move(counts);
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
  tGridPts grid_;  // the grid's points in the glyph
  std::vector<std::size_t> rowFirst_;  // per row, its first point's id (and after the last, the count)
  // Where the loop's path crosses the rows, by x, row by row: row r's from
  // loopFirst_[r] to loopFirst_[r + 1].
  std::vector<tEdgeCross> loopCross_;
  std::vector<std::size_t> loopFirst_;
  long cols_ = 0;
  std::vector<double> colXs_;  // each column's x
  double perStep_ = 1.0;
  std::vector<std::size_t> colIds_;  // per row and column (and one after), the first point's id from there on
  std::vector<tTipAt> tips_;
  std::vector<char> haveTip_;
  std::vector<long> strokeCounts_;  // the stroke alone's points at each value
  // Per point, the values where the stroke comes to show it and where it
  // stops (kNever: not at all), for those it changes for at most twice;
  // every point's changes, in order, from flipFirst_ on in flips_; the
  // points of more than two.
  std::vector<std::int16_t> enter_, leave_;
  std::vector<std::size_t> flipFirst_, fill_;
  std::vector<std::pair<std::size_t, std::int16_t>> changes_;  // each change of the stroke's: the point and the value
  // Per point, while the stroke is swept: the directions of the stroke
  // polygon's crossings of its row right of it, summed, and whether the
  // stroke shows it.
  std::vector<int> wind_;
  std::vector<char> inStroke_;
  std::vector<std::int16_t> flips_;
  std::vector<std::size_t> many_;
  std::vector<double> plain_;  // the share at each value with no hold, once known (else -1)
  // Each value's own tip's points, once found: where in tipPool_ they lie.
  std::vector<std::pair<std::size_t, std::size_t>> tipRanges_;
  tIdRanges tipPool_, tipList_;
  std::array<double, 3> heldKey_{{NAN, NAN, NAN}};  // the held tip heldRanges_ is of: start, end, share
  tIdRanges heldRanges_;
  int heldUses_ = 0;  // the values it has been counted at
  std::vector<std::size_t> heldIn_;  // per value, how many of its points the stroke shows, once tabled
  double work_ = 0.0;
  // Working lists, kept from value to value.
  std::vector<std::pair<double, int>> cross_;
  std::vector<std::pair<double, double>> ranges_;
  tCrossings polyCross_;
};

// A span held at the trim points of slider value `top`, as the tip's texts
// will hold it: the points as their number text reads back, so that the
// guard measures the tip the picture draws (at a corner of the loop the
// tangent, and so the skew, changes within the text's last digit).
tTipHold fGetHold(int top, int to, const tTipAt& at) {
  auto fWritten = [](double v) { return fStoD(fDtoS(v), v); };
  return tTipHold{top * 0.1, to * 0.1, fWritten(at.rs), fWritten(at.re)};
}

// See fGetTipHolds.
void fGetHolds(tLayerMeasure& m, std::vector<tTipHold>& holds) {
  // The skew and the height at every tenth of the slider, as the tip's
  // expressions turn them.
  constexpr int kSteps = tLayerMeasure::kSteps;
  std::vector<double> skews(kSteps + 1, 0.0), heights(kSteps + 1, 0.0);
  for (int k = 1; k < kSteps; ++k) {
    const tTipAt& tip = m.tipAt(k);
    skews.at(fAt(k)) = tip.skew;
    heights.at(fAt(k)) = tip.height;
  }

  const double step = m.step();
  // The glyph's share of those points that slider value k no longer shows.
  auto fLost = [&](const tPointSet& g, int k) {
    // What the tip alone leaves out bounds the loss: where that is within
    // SV_TIP_LOST, no test below tells the two apart and the stroke is not
    // laid out.
    const double outside = static_cast<double>(g.count - m.countTip(g, k)) * step * step / m.area();
    if (!(outside > SV_TIP_LOST)) return outside;
    return static_cast<double>(g.count - m.countShown(g, k)) * step * step / m.area();
  };
  // The loss is no more than what the stroke alone leaves out of the
  // points: where that is within a limit, value k's tip need not be laid out.
  auto fMayLose = [&](const tPointSet& g, int k, double limit) {
    return static_cast<double>(g.count - m.countStroke(g, k)) * step * step / m.area() > limit;
  };
  // Whether the loss is above `limit`.
  auto fLostOver = [&](const tPointSet& g, int k, double limit) {
    return fMayLose(g, k, limit) && fLost(g, k) > limit;
  };
  // The layer's share with the tip following the trim points, read once a
  // collapse asks for it (most tips never do).
  std::vector<double> plain(kSteps + 1, -1.0);
  auto fShown = [&](int k) {
    double& s = plain.at(fAt(k));
    if (s < 0.0) s = m.shown(k, {});
    return s;
  };
  // Where the tip collapses from `top` on over the values to `last`, held
  // only where it takes back what the tip had shown and the layer shows less
  // than it did there.
  auto fDrops = [&](int top, int last, const tPointSet& points) {
    for (int j = top + 1; j <= last; ++j) {
      // The layer's own fall first; it and the tip's loss bounded first by
      // what the stroke alone shows (the tip only adds to it): most values
      // need no tip laid out.
      if (!(fShown(top) - m.strokeShare(j) > SV_TIP_DROP) || !fMayLose(points, j, SV_TIP_DROP)) continue;
      if (fShown(top) - fShown(j) > SV_TIP_DROP && fLost(points, j) > SV_TIP_DROP) return true;
    }
    return false;
  };

  std::vector<tTipHold> found;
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
    while (top - 1 > heldTo && heights.at(fAt(top - 1)) > heights.at(fAt(top))) --top;
    // A run from the very start has no tip before it to hold.
    if (top < 1 || top <= heldTo) continue;
    const tTipAt before = m.tipAt(top);
    const tPointSet points = m.coveredAt(top);
    if (!fDrops(top, k - 1, points)) continue;
    // Held on past the run until the stroke and the tip show it again.
    while (k < kSteps && fLostOver(points, k, SV_TIP_LOST)) ++k;
    found.push_back(fGetHold(top, k, before));
    heldTo = k;
  }

  // The tip also collapses where it narrows, its skew moderate: its width is
  // the distance between the trim points, and they come together as the trim
  // passes a serif or a branch. The same fault, measured the same way, from
  // each value where the tip's height is at its top over the values it falls
  // after it.
  auto fInSkewHold = [&](int k) {
    for (const tTipHold& h : found) {
      if (h.from * 10.0 - 0.5 <= k && k <= h.to * 10.0 + 0.5) return true;
    }
    return false;
  };
  const std::size_t skewHolds = found.size();
  int narrowTo = 0;  // the last value a hold of a narrowing covers
  for (int top = 2; top + 1 < kSteps; ++top) {
    const double h = heights.at(fAt(top));
    if (!(heights.at(fAt(top - 1)) <= h && heights.at(fAt(top + 1)) < h)) continue;
    if (top <= narrowTo || fInSkewHold(top)) continue;
    const tTipAt before = m.tipAt(top);
    // A tip covering no more than the tolerance cannot take back more.
    if (fGetArea(before.tip()) <= SV_TIP_DROP * m.area()) continue;
    int k = top + 1;
    while (k + 1 < kSteps && heights.at(fAt(k + 1)) < heights.at(fAt(k)) && !fInSkewHold(k + 1)) ++k;
    const tPointSet points = m.coveredAt(top);
    if (static_cast<double>(points.count) * step * step <= SV_TIP_DROP * m.area()) continue;
    if (!fDrops(top, k, points)) continue;
    // Held on until the stroke and the tip show it again, or a hold of the
    // skew's begins.
    ++k;
    while (k < kSteps && fLostOver(points, k, SV_TIP_LOST) && !fInSkewHold(k)) ++k;
    found.push_back(fGetHold(top, k, before));
    narrowTo = k;
  }
  std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(skewHolds), found.end(),
                     [](const tTipHold& a, const tTipHold& b) { return a.from < b.from; });

  // A hold is kept only where the layer falls less with it: a held tip can
  // leave bare what the moving tip covered, and raises what the layer has
  // shown, so that where it lets go the share can fall below that. Its
  // deepest fall, over every tenth and with the holds kept before it, must
  // not be deeper, and it or the sum of the falls must be smaller.
  std::vector<double> shares;
  tFalls falls;
  auto fAllShares = [&] {
    if (!shares.empty()) return;
    shares.assign(kSteps - 1, 0.0);
    for (int k = 1; k < kSteps; ++k) shares.at(fAt(k - 1)) = fShown(k);
    falls = fGetFalls(shares);
  };
  if (!found.empty()) fAllShares();
  for (const tTipHold& hold : found) {
    std::vector<tTipHold> tried = holds;
    tried.push_back(hold);
    std::vector<double> held = shares;
    const int from = static_cast<int>(std::lround(hold.from * 10.0));
    const int to = static_cast<int>(std::lround(hold.to * 10.0));
    for (int k = from + 1; k < to; ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
    const tFalls heldFalls = fGetFalls(held);
    if (heldFalls.deepest > falls.deepest) continue;
    if (!(heldFalls.deepest < falls.deepest || heldFalls.sum < falls.sum)) continue;
    holds.push_back(hold);
    shares = std::move(held);
    falls = heldFalls;
  }

  // Where the layer still falls below what it showed while the tip's height
  // and skew stay moderate, the tip has moved off what it covered (or its
  // loss is one the stroke covers at first): held from the value of the top
  // the layer falls from. Looked for only where the whole slider values fall
  // (the values a viewer steps through); each span kept under the guard above
  // and only where, over the whole values, neither the deepest fall nor the
  // sum of the falls grows with it (a span that only moves a fall between
  // tenths onto a whole value is no mend).
  auto fWholeFalls = [](const std::vector<double>& s) { return fGetFalls(s, 10); };
  {
    double top = 0.0;
    bool falling = false;
    for (int k = 10; k < kSteps && !falling; k += 10) {
      const double s = shares.empty() ? fShown(k) : shares.at(fAt(k - 1));
      top = std::max(top, s);
      falling = top - s > SV_TIP_DROP;
    }
    if (!falling) return;
  }
  fAllShares();
  auto fHeldAt = [&](int k) {
    for (const tTipHold& h : holds) {
      if (h.from * 10.0 - 0.5 <= k && k <= h.to * 10.0 + 0.5) return true;
    }
    return false;
  };
  std::vector<int> tops;  // the tops already tried
  constexpr std::size_t kMostTops = 12;
  while (tops.size() < kMostTops) {
    int top = 0, fall = 0;
    for (int k = 1, t = 0; k < kSteps; ++k) {
      if (t == 0 || shares.at(fAt(k - 1)) > shares.at(fAt(t - 1))) t = k;
      if (shares.at(fAt(t - 1)) - shares.at(fAt(k - 1)) <= SV_TIP_DROP) continue;
      if (fHeldAt(t) || std::find(tops.begin(), tops.end(), t) != tops.end()) continue;
      top = t;
      fall = k;
      break;
    }
    if (top == 0) break;
    tops.push_back(top);
    const tTipAt before = m.tipAt(top);
    if (fGetArea(before.tip()) <= SV_TIP_DROP * m.area()) continue;
    const tPointSet points = m.coveredAt(top);
    if (static_cast<double>(points.count) * step * step <= SV_TIP_DROP * m.area()) continue;
    // Held until the stroke and the tip show it again, or, failing that,
    // until the layer is back at its top; never into a span held already.
    int next = kSteps;
    for (const tTipHold& h : holds) {
      const int from = static_cast<int>(std::lround(h.from * 10.0));
      if (from > top) next = std::min(next, from);
    }
    if (fall >= next) continue;
    int lostEnd = fall;
    while (lostEnd < next && fLostOver(points, lostEnd, SV_TIP_LOST)) ++lostEnd;
    int backEnd = fall;
    const double topShare = shares.at(fAt(top - 1));
    while (backEnd < next && topShare - shares.at(fAt(backEnd - 1)) > SV_TIP_LOST) ++backEnd;
    const tFalls whole = fWholeFalls(shares);
    std::vector<int> ends{lostEnd};
    if (backEnd != lostEnd) ends.push_back(backEnd);
    for (const int to : ends) {
      const tTipHold hold = fGetHold(top, to, before);
      std::vector<tTipHold> tried = holds;
      tried.push_back(hold);
      std::vector<double> held = shares;
      for (int k = top + 1; k < to; ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
      const tFalls heldFalls = fGetFalls(held);
      const tFalls heldWhole = fWholeFalls(held);
      if (heldFalls.deepest > falls.deepest) continue;
      if (heldWhole.deepest > whole.deepest || heldWhole.sum > whole.sum) continue;
      if (!(heldFalls.deepest < falls.deepest || heldFalls.sum < falls.sum)) continue;
      holds.push_back(hold);
      shares = std::move(held);
      falls = heldFalls;
      break;
    }
  }
  std::stable_sort(holds.begin(), holds.end(), [](const tTipHold& a, const tTipHold& b) { return a.from < b.from; });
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

std::vector<tTipHold> fGetTipHoldsAndShares(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                            const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                            const std::vector<double>& trimEnd, double decay,
                                            std::vector<double>& shares) {
  std::vector<tTipHold> holds;
  shares.clear();
  if (trimStart.size() != midPars.size() || trimEnd.size() != midPars.size()) return holds;
  bool held = false;
  if (!fMeasured([&] {
        tLayerMeasure m(loop, outline, midPars, trimStart, trimEnd, decay);
        if (!m.ok()) return;
        fGetHolds(m, holds);
        held = true;
        // The shares with the holds, their work bounded on their own.
        m.work() = 0.0;
        for (int k = 1; k < tLayerMeasure::kSteps; ++k) shares.push_back(m.shown(k, holds));
      })) {
    shares.clear();
    if (!held) {
      holds.clear();
      shares = fGetLayerShares(loop, outline, midPars, trimStart, trimEnd, decay, holds, 1, 999);
    }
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

void fSetSweepShortcuts(bool on) { gSweepShortcuts = on; }

tFalls fGetFalls(const std::vector<double>& shares, std::size_t every) {
  tFalls out;
  double top = 0.0;
  for (std::size_t k = every - 1; every > 0 && k < shares.size(); k += every) {
    top = std::max(top, shares[k]);
    out.deepest = std::max(out.deepest, top - shares[k]);
    out.sum += top - shares[k];
  }
  return out;
}
