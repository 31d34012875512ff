#include "ln/fLnTip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "kwLib/geo/kwLib_Coverage1.h"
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

// A value as its number text in an expression reads back.
double fWritten(double v) { return fStoD(fDtoS(v), v); }

// The trim tables as their texts write them: where a re-timed trim point
// rests on a corner of the loop, the text's last digit decides the corner's
// side, and so the tip's skew, the picture draws.
std::vector<double> fAsWritten(std::vector<double> values) {
  for (double& v : values) v = fWritten(v);
  return values;
}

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

// The trim points at two fractions of the path and the path's directions there.
struct tTipEnds {
  tPt ps, ds, pe, de;
};

tTipEnds fGetTipEnds(const tPathAlong& path, double rs, double re) {
  tTipEnds out;
  path.ptDir(rs, out.ps, out.ds);
  path.ptDir(re, out.pe, out.de);
  return out;
}

tTipAt fGetTipAt(const tTipEnds& ends, double rs, double re, double par, double decay) {
  tTipAt out;
  out.rs = rs;
  out.re = re;
  out.ps = ends.ps;
  out.pe = ends.pe;
  const tPt ds = ends.ds, de = ends.de;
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

// The stroke polygon's own edges at one value (to and from the trim points,
// the closing line), laid out once for all rows.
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
thread_local std::size_t gMeasureReads = 0;

// A measure's larger working lists, kept on each thread from layer to layer:
// laid out afresh for every layer, their fresh memory cost more than the
// work done in them.
struct tMeasureLists {
  std::vector<tTipAt> tips;
  std::vector<char> haveTip;
  std::vector<double> plain;
  std::vector<std::pair<std::size_t, std::size_t>> tipRanges;
  tIdRanges tipPool;
  tCoverGrid grid;
  tCoverSweep sweep;
};

tMeasureLists& fKeptLists() {
  thread_local tMeasureLists lists;
  return lists;
}

// The glyph's share the trimmed stroke and the tip show at tenths of the
// slider, on a grid of points in the glyph: each grid row's points are
// counted against the stretches of that row inside the stroke and the tip
// (the points a test of each point against every edge finds, but for points
// exactly on an edge). The stroke alone is swept once over every value, row
// by row, going up the slider: from one value to the next only the rows its
// ends, its closing line and the stretch of the loop its trim points passed
// reach can change. Each point keeps the values where the stroke comes to
// show it or stops, so that a tip is counted on its own points: those it
// covers that the stroke does not show at the value.
class tLayerMeasure {
 public:
  tLayerMeasure(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline, const std::vector<double>& midPars,
                const std::vector<double>& trimStart, const std::vector<double>& trimEnd, double decay)
      : path_(loop),
        mid_(fAsWritten(midPars)),
        trimS_(fAsWritten(trimStart)),
        trimE_(fAsWritten(trimEnd)),
        decay_(decay) {
    fSwapKept();
    // Nothing of the layer before is read: each list is laid out again before use.
    grid_.clear();
    sweep_.clear();
    if (path_.empty() || mid_.empty() || outline.size() < 3) return;
    // The buckets as the text writes them: of the values before their last digit.
    table_ = fGetTable(midPars);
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
      const double rs = fTrimAt(par, mid_, trimS_, table_) * 0.01, re = fTrimAt(par, mid_, trimE_, table_) * 0.01;
      tips_.at(fAt(k)) = fGetTipAt(fGetTipEnds(path_, rs, re), rs, re, par, decay_);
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
    // A held tip shows at a value what it showed there before, whatever
    // the other holds: the holds are weighed many times over the same
    // values. The work it took is counted again, so that the bound on the
    // measure's work falls where it fell when each was found afresh.
    tHeldShares* known = nullptr;
    if (held < holds.size()) {
      tHeldShares& at = heldShares_[{holds[held].start, holds[held].end}];
      if (at.shares.empty()) {
        at.shares.assign(kSteps + 1, -1.0);
        at.work.assign(kSteps + 1, 0.0);
      }
      if (at.shares.at(fAt(k)) >= 0.0) {
        work_ += at.work.at(fAt(k));
        return at.shares.at(fAt(k));
      }
      known = &at;
    }
    ++gMeasureReads;
    const double workBefore = work_;
    std::size_t extra = 0;
    if (held < holds.size()) {
      // A held tip stays as it was but for its decays: its points are found
      // again only where it changes.
      const tTipHold& h = holds[held];
      const double pct = fGetTipShare(par, decay_);
      if (!(heldKey_[0] == h.start && heldKey_[1] == h.end && heldKey_[2] == pct)) {
        heldRanges_.clear();
        // The held trim points stay where they are over the hold: found once.
        if (!(heldEndsKey_[0] == h.start && heldEndsKey_[1] == h.end)) {
          heldEnds_ = fGetTipEnds(path_, h.start, h.end);
          heldEndsKey_ = {h.start, h.end};
        }
        const std::array<tPt, 25> tip = fGetTipAt(heldEnds_, h.start, h.end, par, decay_).tip();
        grid_.addCovered(tip.data(), tip.size(), heldRanges_, work_);
        heldKey_ = {h.start, h.end, pct};
        heldUses_ = 0;
        heldIn_.clear();
      }
      // Over a long hold the same tip is counted at many values: how many of
      // its points the stroke shows at each is tabled once it is asked again.
      if (++heldUses_ == 2) sweep_.table(heldRanges_, heldIn_);
      if (heldIn_.empty()) {
        for (const auto& [first, end] : heldRanges_) extra += end - first - sweep_.count(first, end, k);
      } else {
        for (const auto& [first, end] : heldRanges_) extra += end - first;
        extra -= heldIn_.at(fAt(k));
      }
    } else {
      const auto [from, to] = fTipRanges(k);
      for (std::size_t i = from; i < to; ++i) {
        const auto [first, end] = tipPool_.at(i);
        extra += end - first - sweep_.count(first, end, k);
      }
    }
    const double share =
        static_cast<double>(strokeCounts_.at(fAt(k)) + static_cast<long>(extra)) * step_ * step_ / area_;
    if (held == holds.size()) plain = share;
    if (known) {
      known->shares.at(fAt(k)) = share;
      known->work.at(fAt(k)) = work_ - workBefore;
    }
    return share;
  }

  // The share the stroke alone shows at value k: a tip only adds to it.
  double strokeShare(int k) {
    fCountStrokes();
    return static_cast<double>(strokeCounts_.at(fAt(k))) * step_ * step_ / area_;
  }

  // The points value t's own tip covers (laid out once for the value).
  const tPointSet& coveredAt(int t) {
    tTipPoints& p = fPoints(t);
    if (!p.laid) {
      const tIdSpan own = fTipSpan(t);
      p.g.ranges.assign(own.at, own.at + own.n);
      for (const auto& [first, end] : p.g.ranges) p.g.count += end - first;
      p.laid = true;
    }
    return p.g;
  }

  // How many of the points value t's tip covers the stroke alone shows at
  // value k. The holds ask it of one tip at many values: past a few, all
  // of them are tabled at once.
  std::size_t countStroke(int t, int k) {
    fCountStrokes();
    const tPointSet& g = coveredAt(t);
    tTipPoints& p = fPoints(t);
    if (p.stroke.empty() && ++p.asked > 2) sweep_.table(g.ranges, p.stroke);
    if (!p.stroke.empty()) return p.stroke.at(fAt(k));
    std::size_t n = 0;
    for (const auto& [first, end] : g.ranges) n += sweep_.count(first, end, k);
    return n;
  }

  // Whether value k shows the points value t's tip covers, but for less
  // than SV_TIP_LOST of the glyph: -1 until known.
  signed char& lostOver(int t, int k) {
    std::vector<signed char>& at = fPoints(t).lostOver;
    if (at.empty()) at.assign(kSteps + 1, -1);
    return at.at(fAt(k));
  }

  // The glyph's share of the points value t's tip covers that value k no
  // longer shows, once `fn` has found it: each pass asks it again from the
  // tops it weighs. The work it took is counted again, as for a held tip.
  template <class tFn>
  double lost(int t, int k, tFn&& fn) {
    tTipPoints& p = fPoints(t);
    if (p.lost.empty()) {
      p.lost.assign(kSteps + 1, -1.0);
      p.lostWork.assign(kSteps + 1, 0.0);
    }
    double& known = p.lost.at(fAt(k));
    if (known >= 0.0) {
      work_ += p.lostWork.at(fAt(k));
      return known;
    }
    ++gMeasureReads;
    const double workBefore = work_;
    const double found = fn();
    // `p` stays where it is: each value's entry is laid out once, apart.
    known = found;
    p.lostWork.at(fAt(k)) = work_ - workBefore;
    return found;
  }

  // How many of the points value t's tip covers value k's tip shows, and
  // with its trimmed stroke.
  std::size_t countTip(int t, int k) {
    const tPointSet& g = coveredAt(t);
    std::size_t n = 0;
    fEachCommon(g.ranges, fTipSpan(k), [&](std::size_t first, std::size_t end) { n += end - first; });
    return n;
  }
  std::size_t countShown(int t, int k) {
    fCountStrokes();
    const tPointSet& g = coveredAt(t);
    std::size_t n = countTip(t, k);
    // Those the tip leaves to the stroke: from the table, where there is
    // one, less those the tip shows.
    const std::size_t stroke = countStroke(t, k);
    const tIdSpan own = fTipSpan(k);
    if (!fPoints(t).stroke.empty()) {
      n += stroke;
      fEachCommon(g.ranges, own, [&](std::size_t first, std::size_t end) { n -= sweep_.count(first, end, k); });
      return n;
    }
    fEachOnlyIn(g.ranges, own, [&](std::size_t first, std::size_t end) { n += sweep_.count(first, end, k); });
    return n;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The working lists this measure uses in place of the thread's kept ones
  // (and back).
  void fSwapKept() {
    tMeasureLists& k = fKeptLists();
    auto mine = std::tie(tips_, haveTip_, plain_, tipRanges_, tipPool_, grid_, sweep_);
    auto kept = std::tie(k.tips, k.haveTip, k.plain, k.tipRanges, k.tipPool, k.grid, k.sweep);
    mine.swap(kept);
  }

  // The grid's points inside the glyph, with where the loop's path crosses
  // each row: laid only once a share is asked for (most tips never need one).
  void fLayGrid() {
    laid_ = true;
    grid_.lay(glyph_, box_, step_, path_.samples(), work_);
  }

  // Value k's own tip's points: where they lie in tipPool_.
  std::pair<std::size_t, std::size_t> fTipRanges(int k) {
    std::pair<std::size_t, std::size_t>& at = tipRanges_.at(fAt(k));
    if (at.first == kNone) {
      if (!laid_) fLayGrid();
      const std::size_t from = tipPool_.size();
      const std::array<tPt, 25> tip = tipAt(k).tip();
      grid_.addCovered(tip.data(), tip.size(), tipPool_, work_);
      at = {from, tipPool_.size()};
    }
    return at;
  }
  // Those points read in place: good until another tip is laid out.
  tIdSpan fTipSpan(int k) {
    const auto [from, to] = fTipRanges(k);
    if (to > tipPool_.size() || from > to) throw std::out_of_range("tip points");
    return tIdSpan{tipPool_.data() + from, to - from};
  }

  // Row r counted afresh at value k from the stroke polygon's crossings.
  void fStrokeRow(long r, int k, const tStrokeAt& st, const tOwnEdges& edges, tOwnCells& cells, long& total) {
    const tOwnCrossings own = fGetOwnCrossings(edges, grid_.rowY(r));
    const auto [loop, loopEnd] = grid_.pathAt(r);
    fGetStrokeCrossings(loop, loopEnd, st, own, cross_);
    work_ += static_cast<double>(cross_.size());
    tCoverSweep::setCells(grid_, own, static_cast<double>(cross_.size()), cells);
    sweep_.countRow(grid_, r, k, cross_, total);
  }

  // The stroke alone at every value, going up the slider, and where each
  // point comes to be shown by it or stops.
  void fCountStrokes() {
    if (!strokeCounts_.empty()) return;
    if (!laid_) fLayGrid();
    const long rows = grid_.rows();
    const std::vector<tPt>& samples = path_.samples();
    std::vector<int> seen(fAt(rows), 0);
    std::vector<tOwnCells> cells(fAt(rows));
    // The rows where a crossing of the loop's lies on a point: counted afresh
    // whenever they change.
    std::vector<char> onPoint(fAt(rows), 0);
    for (long r = 0; r < rows; ++r) {
      if (grid_.pathOnColumn(r)) onPoint.at(fAt(r)) = 1;
    }
    // Where a point of the stroke polygon is no number, a row's crossings
    // need not sum to nought: its rows are counted afresh.
    bool finite = true;
    for (const tPt& p : samples) finite = finite && std::isfinite(p.x + p.y);
    sweep_.start(grid_, kSteps);
    std::vector<long> counts(kSteps + 1, 0);
    long total = 0;
    tStrokeAt before;
    bool any = false, closedBefore = false;
    const double y0 = box_.t;  // where the grid's rows are counted from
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
          r0 = static_cast<long>(std::clamp(std::floor((top - y0) / step_ - 0.5) - 1.0, 0.0, double(rows)));
          r1 = static_cast<long>(std::clamp(std::ceil((bottom - y0) / step_ - 0.5) + 1.0, -1.0, double(rows - 1)));
          // No edge that changed reaches a row beyond the range.
          while (r0 <= r1 && grid_.rowY(r0) < top) ++r0;
          while (r1 >= r0 && grid_.rowY(r1) > bottom) --r1;
        } else {
          r0 = 0;
          r1 = rows - 1;
        }
        for (long r = r0; r <= r1; ++r) {
          if (seen.at(fAt(r)) == k) continue;
          seen.at(fAt(r)) = k;
          if (grid_.rowFirst(r) == grid_.rowFirst(r + 1)) continue;
          tOwnCells& rowCells = cells.at(fAt(r));
          if (ownOnly && gSweepShortcuts) {
            const tOwnCrossings own = fGetOwnCrossings(edges, grid_.rowY(r));
            if (fSameCells(own, rowCells, work_)) continue;
            if (closedBefore && closed && onPoint.at(fAt(r)) == 0 &&
                sweep_.moveRow(grid_, r, k, own, rowCells, total, work_)) {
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
    if (work_ > SV_COVER_WORK_BOUND) throw tTooMuchWork{};
    sweep_.finish();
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
  tCoverGrid grid_;  // the grid's points in the glyph, and the loop's crossings of its rows
  tCoverSweep sweep_;  // the points the stroke alone shows, value by value
  std::vector<tTipAt> tips_;
  std::vector<char> haveTip_;
  std::vector<long> strokeCounts_;  // the stroke alone's points at each value
  std::vector<double> plain_;  // the share at each value with no hold, once known (else -1)
  // Each value's own tip's points, once found: where in tipPool_ they lie.
  std::vector<std::pair<std::size_t, std::size_t>> tipRanges_;
  tIdRanges tipPool_;
  std::array<double, 3> heldKey_{{NAN, NAN, NAN}};  // the held tip heldRanges_ is of: start, end, share
  std::array<double, 2> heldEndsKey_{{NAN, NAN}};  // the held trim points heldEnds_ is of
  tTipEnds heldEnds_;
  tIdRanges heldRanges_;
  int heldUses_ = 0;  // the values it has been counted at
  std::vector<std::size_t> heldIn_;  // per value, how many of its points the stroke shows, once tabled
  // Per held tip (its trim points), the share at each value once known
  // (else -1) and the work that took.
  struct tHeldShares {
    std::vector<double> shares, work;
  };
  std::map<std::pair<double, double>, tHeldShares> heldShares_;
  // Per value whose tip the holds weigh: the points it covers, how many of
  // them the stroke shows at each value once tabled (and how often that
  // was asked before), and lostOver's answers.
  struct tTipPoints {
    tPointSet g;
    bool laid = false;
    std::vector<std::size_t> stroke;
    int asked = 0;
    std::vector<signed char> lostOver;
    std::vector<double> lost, lostWork;
  };
  std::vector<std::unique_ptr<tTipPoints>> tipPoints_ = std::vector<std::unique_ptr<tTipPoints>>(kSteps + 1);
  tTipPoints& fPoints(int t) {
    std::unique_ptr<tTipPoints>& p = tipPoints_.at(fAt(t));
    if (!p) p = std::make_unique<tTipPoints>();
    return *p;
  }
  double work_ = 0.0;
  // Working lists, kept from value to value.
  std::vector<std::pair<double, int>> cross_;
  std::vector<std::pair<double, double>> ranges_;
};

// A span held at the trim points of slider value `top`, as the tip's texts
// will hold it: the points as their number text reads back, so that the
// guard measures the tip the picture draws (at a corner of the loop the
// tangent, and so the skew, changes within the text's last digit).
tTipHold fGetHold(int top, int to, const tTipAt& at) {
  return tTipHold{top * 0.1, to * 0.1, fWritten(at.rs), fWritten(at.re)};
}

// Whether slider value k (in tenths) lies in one of the first `among`
// spans, from the value whose tip it holds; with `end`, at its end value
// too. The texts let the tip go at a span's end: there the tip follows the
// trim points again.
bool fInSpans(const std::vector<tTipHold>& spans, int k, bool end, std::size_t among = SIZE_MAX) {
  const double pad = end ? 0.5 : -0.5;
  for (std::size_t i = 0; i < spans.size() && i < among; ++i) {
    if (spans[i].from * 10.0 - 0.5 <= k && k <= spans[i].to * 10.0 + pad) return true;
  }
  return false;
}

// The holds, the shares with them and their falls.
struct tKept {
  std::vector<tTipHold> holds;
  std::vector<double> shares;
  tFalls falls;
};

// See fGetTipHolds: the tip held where its loss or the layer's fall is more
// than `drop` of the glyph. The deepest fall the measure reads with the
// holds: over every tenth where it has read them, else over the whole values.
// Where the layer still falls past `drop` with them, `mended` (if given)
// receives them weighed again from the tenth before, where that changes them.
double fGetHolds(tLayerMeasure& m, std::vector<tTipHold>& holds, double drop, tKept* mended = nullptr) {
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
  // The glyph's share of the points value t's tip covers that slider value
  // k no longer shows.
  auto fLost = [&](int t, int k) {
    return m.lost(t, k, [&] {
      const std::size_t count = m.coveredAt(t).count;
      // What the tip alone leaves out bounds the loss: where that is within
      // SV_TIP_LOST, no test below tells the two apart and the stroke is not
      // laid out.
      const double outside = static_cast<double>(count - m.countTip(t, k)) * step * step / m.area();
      if (!(outside > SV_TIP_LOST)) return outside;
      return static_cast<double>(count - m.countShown(t, k)) * step * step / m.area();
    });
  };
  // The loss is no more than what the stroke alone leaves out of the
  // points: where that is within a limit, value k's tip need not be laid out.
  auto fMayLose = [&](int t, int k, double limit) {
    return static_cast<double>(m.coveredAt(t).count - m.countStroke(t, k)) * step * step / m.area() > limit;
  };
  // Whether value k still shows less than SV_TIP_LOST short of the points
  // the tip of value `t` covers: read once a layer, for every pass asks it
  // again from each top it weighs.
  auto fLostOver = [&](int t, int k) {
    signed char& known = m.lostOver(t, k);
    if (known < 0) known = fMayLose(t, k, SV_TIP_LOST) && fLost(t, k) > SV_TIP_LOST ? 1 : 0;
    return known == 1;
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
  auto fDrops = [&](int top, int last) {
    for (int j = top + 1; j <= last; ++j) {
      // The layer's own fall first; it and the tip's loss bounded first by
      // what the stroke alone shows (the tip only adds to it): most values
      // need no tip laid out.
      if (!(fShown(top) - m.strokeShare(j) > drop) || !fMayLose(top, j, drop)) continue;
      if (fShown(top) - fShown(j) > drop && fLost(top, j) > drop) return true;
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
    if (!fDrops(top, k - 1)) continue;
    // Held on past the run until the stroke and the tip show it again.
    while (k < kSteps && fLostOver(top, k)) ++k;
    found.push_back(fGetHold(top, k, before));
    heldTo = k;
  }

  // The tip also collapses where it narrows, its skew moderate: its width is
  // the distance between the trim points, and they come together as the trim
  // passes a serif or a branch. The same fault, measured the same way, from
  // each value where the tip's height is at its top over the values it falls
  // after it.
  // (Of the first `among` spans found: those of the skew.)
  auto fInSkewHold = [&](int k, std::size_t among = SIZE_MAX) { return fInSpans(found, k, true, among); };
  const std::size_t skewHolds = found.size();
  int narrowTo = 0;  // the last value a hold of a narrowing covers
  // A narrowing's hold that a hold of the skew's cut short, before the
  // stroke and the tip show what it covered, held on until they do.
  std::vector<tTipHold> heldOn;
  for (int top = 2; top + 1 < kSteps; ++top) {
    const double h = heights.at(fAt(top));
    if (!(heights.at(fAt(top - 1)) <= h && heights.at(fAt(top + 1)) < h)) continue;
    // A top where a span ends is the moving tip's.
    if (top <= narrowTo || fInSpans(found, top, false)) continue;
    const tTipAt before = m.tipAt(top);
    // A tip covering no more than the tolerance cannot take back more.
    if (fGetArea(before.tip()) <= SV_TIP_DROP * m.area()) continue;
    int k = top + 1;
    while (k + 1 < kSteps && heights.at(fAt(k + 1)) < heights.at(fAt(k)) && !fInSkewHold(k + 1)) ++k;
    if (static_cast<double>(m.coveredAt(top).count) * step * step <= SV_TIP_DROP * m.area()) continue;
    if (!fDrops(top, k)) continue;
    // Held on until the stroke and the tip show it again, or a hold of the
    // skew's begins.
    ++k;
    while (k < kSteps && fLostOver(top, k) && !fInSkewHold(k)) ++k;
    found.push_back(fGetHold(top, k, before));
    narrowTo = k;
    if (k < kSteps && fInSkewHold(k, skewHolds)) {
      int on = k + 1;
      while (on < kSteps && (fInSkewHold(on, skewHolds) || fLostOver(top, on))) ++on;
      heldOn.push_back(fGetHold(top, on, before));
    }
  }
  auto fByStart = [](const tTipHold& a, const tTipHold& b) { return a.from < b.from; };
  std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(skewHolds), found.end(), fByStart);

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
  auto fGuard = [&](const std::vector<tTipHold>& spans) {
    tKept out{holds, shares, falls};
    for (const tTipHold& hold : spans) {
      std::vector<tTipHold> tried = out.holds;
      tried.push_back(hold);
      std::vector<double> held = out.shares;
      const int from = static_cast<int>(std::lround(hold.from * 10.0));
      const int to = static_cast<int>(std::lround(hold.to * 10.0));
      for (int k = from + 1; k < to; ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
      const tFalls heldFalls = fGetFalls(held);
      if (heldFalls.deepest > out.falls.deepest) continue;
      if (!(heldFalls.deepest < out.falls.deepest || heldFalls.sum < out.falls.sum)) continue;
      out.holds.push_back(hold);
      out.shares = std::move(held);
      out.falls = heldFalls;
    }
    return out;
  };
  tKept kept = fGuard(found);
  // Where a narrowing's hold was cut short, the spans with it held on (and
  // without the spans it now runs over: a held tip does not collapse) are
  // weighed too, and kept where the layer falls less deeply with them.
  if (!heldOn.empty()) {
    std::vector<tTipHold> spans;
    for (const tTipHold& h : found) {
      bool over = false;
      for (const tTipHold& on : heldOn) over = over || (on.from < h.from && h.from < on.to) || on.from == h.from;
      if (!over) spans.push_back(h);
    }
    spans.insert(spans.end(), heldOn.begin(), heldOn.end());
    std::stable_sort(spans.begin(), spans.end(), fByStart);
    tKept other = fGuard(spans);
    if (other.falls.deepest < kept.falls.deepest) kept = std::move(other);
  }
  holds = std::move(kept.holds);
  shares = std::move(kept.shares);
  falls = kept.falls;

  // Where the layer still falls below what it showed while the tip's height
  // and skew stay moderate, the tip has moved off what it covered (or its
  // loss is one the stroke covers at first): held from the value of the top
  // the layer falls from. Looked for only where the whole slider values fall
  // (the values a viewer steps through), or where the holds found above
  // leave the tenths still falling (they can lift a whole value's fall under
  // the limit and leave a deeper one between); each span kept under the
  // guard above and only where, over the whole values, neither the deepest
  // fall nor the sum of the falls grows with it (a span that only moves a
  // fall between tenths onto a whole value is no mend).
  auto fWholeFalls = [](const std::vector<double>& s) { return fGetFalls(s, 10); };
  {
    double top = 0.0, deepest = 0.0;
    bool falling = !shares.empty() && falls.deepest > drop;
    for (int k = 10; k < kSteps && !falling; k += 10) {
      const double s = shares.empty() ? fShown(k) : shares.at(fAt(k - 1));
      top = std::max(top, s);
      deepest = std::max(deepest, top - s);
      falling = top - s > drop;
    }
    if (!falling) return shares.empty() ? deepest : falls.deepest;
  }
  fAllShares();
  // `now` with the tip of value `top` held over the fall at value `fall`,
  // where the guards keep it. Given `backTo`, held first until the layer is
  // back at that share rather than at what it showed at `top`. Where the
  // caller keeps only a layer falling less deeply than `below`, `now` as
  // soon as the layer held from `top` is sure to fall that deep.
  auto fHoldFrom = [&](const tKept& now, int top, int fall, double below = HUGE_VAL, double backTo = -1.0) {
    const tTipAt before = m.tipAt(top);
    if (fGetArea(before.tip()) <= SV_TIP_DROP * m.area()) return now;
    if (static_cast<double>(m.coveredAt(top).count) * step * step <= SV_TIP_DROP * m.area()) return now;
    // Held until the stroke and the tip show it again, or, failing that,
    // until the layer is back at its top; never into a span held already.
    int next = kSteps;
    for (const tTipHold& h : now.holds) {
      const int from = static_cast<int>(std::lround(h.from * 10.0));
      if (from > top) next = std::min(next, from);
    }
    if (fall >= next) return now;
    int backEnd = fall;
    const double topShare = backTo >= 0.0 ? backTo : now.shares.at(fAt(top - 1));
    while (backEnd < next && topShare - now.shares.at(fAt(backEnd - 1)) > SV_TIP_LOST) ++backEnd;
    // Whatever span is kept, the values up to the nearer end show the tip of
    // `top` held, and the layer's deepest fall is no less than theirs: read
    // ahead of the ends (their work counted again where the spans read them
    // below), a layer that already falls as deep as `below` there is given
    // up at once.
    const bool bounded = below < HUGE_VAL;
    std::vector<tTipHold> ahead;
    double most = 0.0, deepest = 0.0, aheadWork = 0.0;
    int read = top + 1;  // the next value to read ahead
    if (bounded) {
      ahead = now.holds;
      ahead.push_back(fGetHold(top, kSteps, before));
      for (int k = 1; k <= top; ++k) {
        most = std::max(most, now.shares.at(fAt(k - 1)));
        deepest = std::max(deepest, most - now.shares.at(fAt(k - 1)));
      }
    }
    auto fTooDeep = [&](int upTo) {
      for (; bounded && read < upTo; ++read) {
        const double workBefore = m.work();
        const double s = m.shown(read, ahead);
        aheadWork += m.work() - workBefore;
        most = std::max(most, s);
        deepest = std::max(deepest, most - s);
        if (deepest >= below) return true;
      }
      return false;
    };
    if (fTooDeep(fall)) return now;
    int lostEnd = fall;
    while (lostEnd < next && fLostOver(top, lostEnd)) {
      ++lostEnd;
      if (fTooDeep(std::min(lostEnd, backEnd))) return now;
    }
    m.work() -= aheadWork;
    const tFalls whole = fWholeFalls(now.shares);
    tKept out = now;
    std::vector<int> ends{lostEnd};
    if (backEnd != lostEnd) ends.insert(backTo >= 0.0 ? ends.begin() : ends.end(), backEnd);
    for (const int to : ends) {
      const tTipHold hold = fGetHold(top, to, before);
      std::vector<tTipHold> tried = now.holds;
      tried.push_back(hold);
      std::vector<double> held = now.shares;
      for (int k = top + 1; k < to; ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
      const tFalls heldFalls = fGetFalls(held);
      const tFalls heldWhole = fWholeFalls(held);
      if (heldFalls.deepest > now.falls.deepest) continue;
      if (heldWhole.deepest > whole.deepest || heldWhole.sum > whole.sum) continue;
      if (!(heldFalls.deepest < now.falls.deepest || heldFalls.sum < now.falls.sum)) continue;
      out = tKept{std::move(tried), std::move(held), heldFalls};
      break;
    }
    // Cut short by a span held later, with the layer still falling past the
    // limit: also weighed held on until the stroke and the tip show what it
    // covered, over the spans it then reaches (dropped: a held tip does not
    // collapse), and kept only where the layer falls less deeply with it.
    if (lostEnd < next || next >= kSteps || !(out.falls.deepest > drop)) return out;
    int on = next;
    while (on < kSteps && fLostOver(top, on)) ++on;
    std::vector<tTipHold> tried;
    int reach = on;
    for (const tTipHold& h : out.holds) {
      const int from = static_cast<int>(std::lround(h.from * 10.0));
      if (top <= from && from < on) {
        reach = std::max(reach, static_cast<int>(std::lround(h.to * 10.0)));
      } else {
        tried.push_back(h);
      }
    }
    tried.push_back(fGetHold(top, on, before));
    std::vector<double> held = out.shares;
    for (int k = top + 1; k < std::min(reach, kSteps); ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
    const tFalls heldFalls = fGetFalls(held);
    const tFalls heldWhole = fWholeFalls(held);
    const tFalls nowWhole = fWholeFalls(out.shares);
    if (!(heldFalls.deepest < out.falls.deepest)) return out;
    if (heldWhole.deepest > nowWhole.deepest || heldWhole.sum > nowWhole.sum) return out;
    return tKept{std::move(tried), std::move(held), heldFalls};
  };
  // The first top outside the spans and not yet tried that the layer falls
  // from past the limit, and where (none: 0).
  auto fNextTop = [&](const std::vector<tTipHold>& spans, const std::vector<double>& now,
                      const std::vector<int>& tried, int& fall) {
    for (int k = 1, t = 0; k < kSteps; ++k) {
      if (t == 0 || now.at(fAt(k - 1)) > now.at(fAt(t - 1))) t = k;
      if (now.at(fAt(t - 1)) - now.at(fAt(k - 1)) <= drop) continue;
      if (fInSpans(spans, t, false) || std::find(tried.begin(), tried.end(), t) != tried.end()) continue;
      fall = k;
      return t;
    }
    return 0;
  };
  std::vector<int> tops;  // the tops already tried
  constexpr std::size_t kMostTops = 12;
  while (tops.size() < kMostTops) {
    int fall = 0;
    const int top = fNextTop(holds, shares, tops, fall);
    if (top == 0) break;
    tops.push_back(top);
    const tKept now{holds, shares, falls};
    tKept best = fHoldFrom(now, top, fall);
    // Where that leaves the layer still falling past the limit, the tips of
    // the values about the top that show as much as it, within SV_TIP_LOST,
    // are weighed held instead: the stroke can reach sooner what a tip a
    // tenth on covers, and a tip a few tenths before can lie where the
    // stroke has come by the time the hold lets go.
    if (best.falls.deepest > drop) {
      const double topShare = shares.at(fAt(top - 1));
      auto fAsMuch = [&](int t) { return !(topShare - shares.at(fAt(t - 1)) > SV_TIP_LOST) && !fInSpans(holds, t, false); };
      int first = top;
      while (first > 1 && fAsMuch(first - 1)) --first;
      for (int t = first; t < fall; ++t) {
        if (t == top || !fAsMuch(t)) continue;
        tKept other = fHoldFrom(now, t, fall, best.falls.deepest);
        if (other.falls.deepest < best.falls.deepest) best = std::move(other);
      }
    }
    holds = std::move(best.holds);
    shares = std::move(best.shares);
    falls = best.falls;
  }

  // Where the layer still falls past the limit, a hold can start a tenth
  // late: the tip of the tenth before can cover what the stroke takes back.
  // Weighed apart from the holds found above, so that what the make chose
  // with those stays as it was.
  if (mended && falls.deepest > drop) {
    tKept out{holds, shares, falls};
    // A top the layer rose to by more than the limit in one tenth is a tip
    // that jumped (its trim points past a corner of the loop): the tip of
    // the tenth before held, until the layer is back at the top.
    std::vector<int> jumps;  // the tops already weighed
    while (jumps.size() < kMostTops && out.falls.deepest > drop) {
      int fall = 0;
      const int top = fNextTop(out.holds, out.shares, jumps, fall);
      if (top == 0) break;
      jumps.push_back(top);
      if (top < 2 || !(out.shares.at(fAt(top - 1)) - out.shares.at(fAt(top - 2)) > drop)) continue;
      if (fInSpans(out.holds, top - 1, false)) continue;
      tKept other = fHoldFrom(out, top - 1, fall, out.falls.deepest, out.shares.at(fAt(top - 1)));
      if (other.falls.deepest < out.falls.deepest) out = std::move(other);
    }
    // Each hold from the tenth before, kept where the layer falls less
    // deeply at the tenths and no deeper at the whole values (to within the
    // shares' rounding).
    for (std::size_t i = 0; i < out.holds.size() && out.falls.deepest > drop; ++i) {
      const int from = static_cast<int>(std::lround(out.holds[i].from * 10.0));
      const int to = static_cast<int>(std::lround(out.holds[i].to * 10.0));
      if (from < 2 || fInSpans(out.holds, from - 1, true)) continue;
      std::vector<tTipHold> tried = out.holds;
      tried[i] = fGetHold(from - 1, to, m.tipAt(from - 1));
      std::vector<double> held = out.shares;
      for (int k = from; k < to; ++k) held.at(fAt(k - 1)) = m.shown(k, tried);
      const tFalls heldFalls = fGetFalls(held);
      if (!(heldFalls.deepest < out.falls.deepest)) continue;
      if (fWholeFalls(held).deepest > fWholeFalls(out.shares).deepest + 1e-12) continue;
      out = tKept{std::move(tried), std::move(held), heldFalls};
    }
    // Kept only where the layer reads falling less by more than half what
    // the grid's reading and the picture's can lie apart.
    if (out.falls.deepest + 0.5 * SV_TIP_NEAR < falls.deepest) {
      std::stable_sort(out.holds.begin(), out.holds.end(), fByStart);
      *mended = std::move(out);
    }
  }
  std::stable_sort(holds.begin(), holds.end(), fByStart);
  return falls.deepest;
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

// The holds of fGetHolds. Where the layer's deepest fall with them reads
// within SV_TIP_NEAR of the limit, where the grid's reading and the
// picture's can lie either side of it, the holds found holding what falls
// by more than the limit less SV_TIP_NEAR are weighed too, and kept where
// the layer reads falling less deeply with them. (Found in one pass from
// the start, a hold of a smaller loss can take the place of a better one
// found later, so the pass with the limit is kept where it reads better.)
// `mended` as fGetHolds gives it for the holds kept.
void fGetHoldsNear(tLayerMeasure& m, std::vector<tTipHold>& holds, tKept& mended) {
  const double reading = fGetHolds(m, holds, SV_TIP_DROP, &mended);
  if (!(std::fabs(reading - SV_TIP_DROP) <= SV_TIP_NEAR)) return;
  // The measure's bound on its work holds for the second pass too: where
  // that is reached, the first pass's holds stand.
  std::vector<tTipHold> near;
  tKept nearMended;
  double nearReading = reading;
  if (fMeasured([&] { nearReading = fGetHolds(m, near, SV_TIP_DROP - SV_TIP_NEAR, &nearMended); }) &&
      nearReading < reading) {
    holds = std::move(near);
    mended = std::move(nearMended);
  }
}

// The layer's shares with `holds` at every tenth of the slider, their work
// bounded on their own.
std::vector<double> fGetSharesWith(tLayerMeasure& m, const std::vector<tTipHold>& holds) {
  m.work() = 0.0;
  std::vector<double> shares;
  for (int k = 1; k < tLayerMeasure::kSteps; ++k) shares.push_back(m.shown(k, holds));
  return shares;
}

}  // namespace

std::vector<tTipHold> fGetTipHolds(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                   const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                   const std::vector<double>& trimEnd, double decay) {
  std::vector<tTipHold> holds;
  if (trimStart.size() != midPars.size() || trimEnd.size() != midPars.size()) return holds;
  if (!fMeasured([&] {
        tLayerMeasure m(loop, outline, midPars, trimStart, trimEnd, decay);
        if (!m.ok()) return;
        tKept mended;
        fGetHoldsNear(m, holds, mended);
        if (!mended.holds.empty()) holds = std::move(mended.holds);
      })) {
    holds.clear();
  }
  return holds;
}

std::vector<tTipHold> fGetTipHoldsAndShares(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                            const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                            const std::vector<double>& trimEnd, double decay,
                                            std::vector<double>& shares, std::vector<double>* unmended) {
  std::vector<tTipHold> holds;
  shares.clear();
  if (unmended) unmended->clear();
  if (trimStart.size() != midPars.size() || trimEnd.size() != midPars.size()) return holds;
  bool held = false;
  if (!fMeasured([&] {
        tLayerMeasure m(loop, outline, midPars, trimStart, trimEnd, decay);
        if (!m.ok()) return;
        tKept mended;
        fGetHoldsNear(m, holds, mended);
        held = true;
        if (!mended.holds.empty()) {
          if (unmended) *unmended = fGetSharesWith(m, holds);
          holds = std::move(mended.holds);
        }
        shares = fGetSharesWith(m, holds);
        if (unmended && unmended->empty()) *unmended = shares;
      })) {
    shares.clear();
    if (unmended) unmended->clear();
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

std::size_t fGetMeasureReads() { return gMeasureReads; }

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
