#include "ln/fLnSweep.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr int kChords = 8;  // per loop segment, for lengths and areas
constexpr int kRows = 120;  // rows across the loop for an area
constexpr double kStep = 0.5;  // slider percent between two samples
constexpr double kFall = 1.0;  // percent of the glyph: a fall a viewer sees (less is steady)
constexpr double kGain = 0.1;  // percent: how much smaller a re-timed fall must be
constexpr int kGrid = 24;  // steps of each side on a re-timed stretch
constexpr std::size_t kReach = 3;  // rungs a re-timed stretch may run on over
constexpr double kGap = 1e-4;  // slider percent kept between table points (six decimals print)

double fLen(tPt v) { return std::hypot(v.x, v.y); }

struct tStep {
  double t, a, b;  // slider percent, trim Start, trim End
};

// Both trims only widen the loop's piece (Start on, End back), so whatever
// the filled area loses goes through the closing line.
bool fWidens(const tStep& p, const tStep& q) { return q.t > p.t && q.a >= p.a && q.b <= p.b; }

}  // namespace

tLoopMeasure::tLoopMeasure(const std::vector<tVioEx>& loop) {
  if (loop.size() < 2) return;
  pts.push_back(loop.front().pt);
  cum.push_back(0.0);
  for (std::size_t j = 0; j + 1 < loop.size(); ++j) {
    const tPt p0 = loop[j].pt, p1 = p0 + loop[j].tanOut, p3 = loop[j + 1].pt, p2 = p3 + loop[j + 1].tanIn;
    for (int k = 1; k <= kChords; ++k) {
      const double t = static_cast<double>(k) / kChords, u = 1.0 - t;
      const tPt q = p0 * (u * u * u) + p1 * (3.0 * u * u * t) + p2 * (3.0 * u * t * t) + p3 * (t * t * t);
      total += fLen(q - pts.back());
      pts.push_back(q);
      cum.push_back(total);
    }
  }
  // A point that is no number would leave the row crossings without an order.
  for (const tPt& p : pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  top = bottom = pts.front().y;
  for (const tPt& p : pts) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  if (!(total > 0.0 && bottom > top)) return;
  rows.assign(kRows, {});
  eachSpan(pts, [&](std::size_t r, const std::vector<std::pair<double, double>>& spans) { rows.at(r) = spans; });
  // The loop's own edges crossed with each row once, for every area.
  loopRows.assign(kRows, {});
  const double h = (bottom - top) / kRows;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const tPt p = pts[i], q = pts[i + 1];
    const double lo = std::clamp((std::min(p.y, q.y) - top) / h - 1.0, 0.0, double(kRows - 1));
    const double hi = std::clamp((std::max(p.y, q.y) - top) / h + 1.0, 0.0, double(kRows - 1));
    for (int r = static_cast<int>(lo); r <= static_cast<int>(hi); ++r) {
      const double y = top + (r + 0.5) * h;
      if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
        loopRows.at(static_cast<std::size_t>(r))
            .emplace_back(i, p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), p.y < q.y ? 1 : -1);
      }
    }
  }
  pieces.assign(kRows, {});
  sums.assign(kRows + 1, 0.0);
  seen.assign(kRows, 0);
  whole = area(0.0, 100.0);
}

void fAddChangedYs(const tTrimPoly& before, const tTrimPoly& now, const std::vector<tPt>& pts,
                   std::vector<std::pair<double, double>>& out) {
  double top = HUGE_VAL, bottom = -HUGE_VAL;
  for (const tTrimPoly* t : {&before, &now}) {
    for (const tPt& p : {t->lo, t->hi}) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    if (!t->inner) continue;
    for (const std::size_t i : {t->first, t->last}) {
      top = std::min(top, pts.at(i).y);
      bottom = std::max(bottom, pts.at(i).y);
    }
  }
  out.emplace_back(top, bottom);
  // The path's points a..b, whose edges one polygon holds and the other not.
  auto fStretch = [&](std::size_t a, std::size_t b) {
    if (b <= a) return;
    double t = HUGE_VAL, u = -HUGE_VAL;
    for (std::size_t i = a; i <= b; ++i) {
      t = std::min(t, pts.at(i).y);
      u = std::max(u, pts.at(i).y);
    }
    out.emplace_back(t, u);
  };
  if (before.inner && now.inner) {
    fStretch(std::min(before.first, now.first), std::max(before.first, now.first));
    fStretch(std::min(before.last, now.last), std::max(before.last, now.last));
  } else {
    if (before.inner) fStretch(before.first, before.last);
    if (now.inner) fStretch(now.first, now.last);
  }
}

tPt tLoopMeasure::at(double pct) const {
  const double s = std::clamp(pct, 0.0, 100.0) / 100.0 * total;
  const auto it = std::upper_bound(cum.begin(), cum.end(), s);
  if (it == cum.begin()) return pts.front();
  if (it == cum.end()) return pts.back();
  const std::size_t i = static_cast<std::size_t>(it - cum.begin());
  const double span = cum[i] - cum[i - 1];
  const double f = span > 0.0 ? (s - cum[i - 1]) / span : 0.0;
  return pts[i - 1] + (pts[i] - pts[i - 1]) * f;
}

template <typename tEach>
void tLoopMeasure::eachSpan(const std::vector<tPt>& poly, tEach each) const {
  // Each edge is crossed with the rows it reaches only (the rows near its
  // ends found loosely, then tested exactly); sorted by row, then along it.
  const double h = (bottom - top) / kRows;
  std::vector<std::tuple<int, double, int>> xs;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const tPt p = poly[i], q = poly[(i + 1) % poly.size()];
    const double lo = std::clamp((std::min(p.y, q.y) - top) / h - 1.0, 0.0, double(kRows - 1));
    const double hi = std::clamp((std::max(p.y, q.y) - top) / h + 1.0, 0.0, double(kRows - 1));
    for (int r = static_cast<int>(lo); r <= static_cast<int>(hi); ++r) {
      const double y = top + (r + 0.5) * h;
      if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
        xs.emplace_back(r, p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), p.y < q.y ? 1 : -1);
      }
    }
  }
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<double, double>> row;
  for (std::size_t i = 0; i < xs.size();) {
    const int r = std::get<0>(xs[i]);
    row.clear();
    int wind = 0;
    for (; i + 1 < xs.size() && std::get<0>(xs[i + 1]) == r; ++i) {
      wind += std::get<2>(xs[i]);
      if (wind == 0) continue;
      const double x0 = std::get<1>(xs[i]), x1 = std::get<1>(xs[i + 1]);
      if (!row.empty() && row.back().second >= x0) {
        row.back().second = std::max(row.back().second, x1);
      } else {
        row.emplace_back(x0, x1);
      }
    }
    ++i;
    each(static_cast<std::size_t>(r), row);
  }
}

void tLoopMeasure::fRowPieces(std::size_t r, const tTrimPoly& poly) const {
  const double h = (bottom - top) / kRows;
  const double y = top + (static_cast<double>(r) + 0.5) * h;
  const auto& loop = loopRows.at(r);
  const auto from = std::lower_bound(loop.begin(), loop.end(), poly.first,
                                     [](const auto& c, std::size_t e) { return std::get<0>(c) < e; });
  auto to = from;
  while (to != loop.end() && std::get<0>(*to) < poly.last) ++to;
  // The crossings laid out in place: the loop's, then the piece's own
  // edges' (to and from the trim points, the closing line).
  std::vector<std::pair<double, int>>& xs = crossBuf;
  xs.resize(static_cast<std::size_t>(to - from) + 3);
  std::size_t n = 0;
  for (auto it = from; it != to; ++it) xs[n++] = {std::get<1>(*it), std::get<2>(*it)};
  auto fEdge = [&](const tPt& p, const tPt& q) {
    if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
      xs[n++] = {p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), p.y < q.y ? 1 : -1};
    }
  };
  fEdge(poly.lo, pts.at(poly.first));
  fEdge(pts.at(poly.last), poly.hi);
  fEdge(poly.hi, poly.lo);
  // A few crossings, most of them in order already.
  for (std::size_t i = 1; i < n; ++i) {
    const std::pair<double, int> c = xs[i];
    std::size_t j = i;
    for (; j > 0 && c < xs[j - 1]; --j) xs[j] = xs[j - 1];
    xs[j] = c;
  }
  std::vector<double>& out = pieces.at(r);
  out.clear();
  // What the trimmed loop fills on the row (its stretches merged), each
  // clipped to the glyph's stretches as it is found (the merge keeps no
  // more): a stretch is done once the next one starts right of it.
  const std::vector<std::pair<double, double>>& glyph = rows.at(r);
  std::size_t g = 0;
  auto fClip = [&](double x0, double x1) {
    while (g < glyph.size() && glyph[g].second <= x0) ++g;
    for (std::size_t k = g; k < glyph.size() && glyph[k].first < x1; ++k) {
      out.push_back(std::max(0.0, std::min(x1, glyph[k].second) - std::max(x0, glyph[k].first)));
    }
  };
  bool open = false;
  double d0 = 0.0, d1 = 0.0;
  int wind = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    wind += xs[i].second;
    if (wind == 0) continue;
    const double x0 = xs[i].first, x1 = xs[i + 1].first;
    if (open && d1 >= x0) {
      d1 = std::max(d1, x1);
    } else {
      if (open) fClip(d0, d1);
      open = true;
      d0 = x0;
      d1 = x1;
    }
  }
  if (open) fClip(d0, d1);
}

double tLoopMeasure::area(double lo, double hi) const {
  if (hi < lo) std::swap(lo, hi);
  if (rows.empty()) return 0.0;
  // The loop from `lo` to `hi` percent, its curves followed by chords.
  const double a = lo / 100.0 * total, b = hi / 100.0 * total;
  tTrimPoly poly;
  poly.lo = at(lo);
  poly.hi = at(hi);
  const auto first = std::upper_bound(cum.begin(), cum.end(), a);
  const auto end = std::lower_bound(first, cum.end(), b);
  if (!(first < end)) return 0.0;
  poly.inner = true;
  poly.first = static_cast<std::size_t>(first - cum.begin());
  poly.last = static_cast<std::size_t>(end - cum.begin()) - 1;
  // Only the rows where the polygon's edges differ from the last area's are
  // crossed again.
  const double h = (bottom - top) / kRows;
  std::vector<std::pair<double, double>> ys;
  if (haveLast) {
    fAddChangedYs(last, poly, pts, ys);
  } else {
    ys.emplace_back(-HUGE_VAL, HUGE_VAL);
  }
  ++call;
  std::size_t firstRow = kRows;
  for (const auto& [y0, y1] : ys) {
    int r0 = 0, r1 = kRows - 1;
    if (std::isfinite(y0) && std::isfinite(y1)) {
      // A row either side more, against rounding.
      r0 = static_cast<int>(std::clamp(std::floor((y0 - top) / h - 0.5) - 1.0, 0.0, double(kRows)));
      r1 = static_cast<int>(std::clamp(std::ceil((y1 - top) / h - 0.5) + 1.0, -1.0, double(kRows - 1)));
    }
    for (int r = r0; r <= r1; ++r) {
      if (seen.at(static_cast<std::size_t>(r)) == call) continue;
      seen.at(static_cast<std::size_t>(r)) = call;
      fRowPieces(static_cast<std::size_t>(r), poly);
      firstRow = std::min(firstRow, static_cast<std::size_t>(r));
    }
  }
  last = poly;
  haveLast = true;
  // The rows above the first one crossed again add up as they did last time.
  double sum = sums.at(firstRow);
  for (std::size_t r = firstRow; r < kRows; ++r) {
    for (const double piece : pieces[r]) sum += piece;
    sums[r + 1] = sum;
  }
  return sum * h;
}

namespace {

// The deepest fall below `best` (updated) along the steps from `from`
// through `inner` to `to`, each leg sampled by slider steps.
double fFall(const tLoopMeasure& m, const tStep& from, const std::vector<tStep>& inner, const tStep& to, double& best) {
  std::vector<tStep> legs{from};
  legs.insert(legs.end(), inner.begin(), inner.end());
  legs.push_back(to);
  double fall = 0.0;
  for (std::size_t l = 0; l + 1 < legs.size(); ++l) {
    const tStep& p = legs[l];
    const tStep& q = legs[l + 1];
    const int n = std::max(1, static_cast<int>(std::ceil(std::clamp(q.t - p.t, 0.0, 100.0) / kStep)));
    for (int k = 1; k <= n; ++k) {
      const double f = static_cast<double>(k) / n;
      const double a = p.a + (q.a - p.a) * f, b = p.b + (q.b - p.b) * f;
      const double area = m.area(b, a) / m.whole * 100.0;
      fall = std::max(fall, best - area);
      best = std::max(best, area);
    }
  }
  return fall;
}

}  // namespace

bool fGetIsMeasurable(const tVtLnDt& data) {
  const std::size_t n = data.midPars.size();
  if (n < 2 || data.parsA.size() != n || data.parsB.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(data.midPars[i]) || !std::isfinite(data.parsA[i]) || !std::isfinite(data.parsB[i])) return false;
    if (i > 0 && data.midPars[i] < data.midPars[i - 1]) return false;
  }
  return true;
}

bool fLnRetimeSweeps(const tGeoDt& geo, tVtLnDt& data) {
  if (!fGetIsMeasurable(data)) return false;
  const std::size_t n = data.midPars.size();
  const tLoopMeasure m(geo.loop);
  if (!(m.whole > 0.0)) return false;
  auto fRung = [&](std::size_t i) { return tStep{data.midPars[i], data.parsA[i], data.parsB[i]}; };
  std::vector<tStep> out{fRung(0)};
  double best = m.area(data.parsB[0], data.parsA[0]) / m.whole * 100.0;
  std::size_t i = 0;
  bool changed = false;
  while (i + 1 < n) {
    const tStep from = fRung(i);
    double plainBest = best;
    const double plain = fFall(m, from, {}, fRung(i + 1), plainBest);
    std::size_t last = i + 1;
    std::vector<tStep> chosen;
    if (plain > kFall && fWidens(fRung(i), fRung(i + 1))) {
      // The span takes back what was drawn through its closing line: one side
      // moves first, to this rung or up to a few rungs on, while the other
      // waits or goes part way; the timing that falls least is kept.
      double least = 0.0;
      for (std::size_t j = i + 1; j < n && j <= i + kReach; ++j) {
        const tStep to = fRung(j);
        if (!fWidens(fRung(j - 1), to)) break;
        if (to.t - from.t <= 2.0 * kGap) continue;
        std::vector<tStep> through;
        for (std::size_t k = i + 1; k < j; ++k) through.push_back(fRung(k));
        double windowBest = best;
        const double plainWindow = fFall(m, from, through, to, windowBest);
        // Monotone paths over a grid of the two sides' positions: each step
        // moves one side, or both, by one grid step; the path that falls least
        // (then ends showing most) is kept.
        struct tCell {
          double fall = 1e300, best = 0.0, area = 0.0;
          int from = -1;
        };
        constexpr int g = kGrid;
        std::vector<tCell> cells((g + 1) * (g + 1));
        auto fPos = [&](int ka, int kb) {
          return tStep{0.0, from.a + (to.a - from.a) * ka / g, from.b + (to.b - from.b) * kb / g};
        };
        // Each position's area first, one side going back and forth: each
        // area moves the piece one step from the last.
        for (int ka = 0; ka <= g; ++ka) {
          for (int step = 0; step <= g; ++step) {
            const int kb = ka % 2 == 0 ? step : g - step;
            const tStep here = fPos(ka, kb);
            cells[static_cast<std::size_t>(ka * (g + 1) + kb)].area = m.area(here.b, here.a) / m.whole * 100.0;
          }
        }
        cells[0] = tCell{0.0, best, cells[0].area, -1};
        for (int ka = 0; ka <= g; ++ka) {
          for (int kb = 0; kb <= g; ++kb) {
            if (ka == 0 && kb == 0) continue;
            tCell& c = cells[static_cast<std::size_t>(ka * (g + 1) + kb)];
            const double area = c.area;
            for (const auto& d : {std::pair<int, int>{1, 0}, {0, 1}, {1, 1}}) {
              const int pa = ka - d.first, pb = kb - d.second;
              if (pa < 0 || pb < 0) continue;
              const tCell& p = cells[static_cast<std::size_t>(pa * (g + 1) + pb)];
              const double fall = std::max(p.fall, p.best - area);
              const double top = std::max(p.best, area);
              if (fall < c.fall - 1e-9 || (fall < c.fall + 1e-9 && top > c.best)) {
                c.fall = fall;
                c.best = top;
                c.from = pa * (g + 1) + pb;
              }
            }
          }
        }
        const tCell& end = cells.back();
        if (end.fall < plainWindow - kGain && (chosen.empty() || end.fall < least)) {
          // The corners of the path, timed by how far the two sides have moved.
          std::vector<int> path;
          for (int k = static_cast<int>(cells.size()) - 1; k >= 0; k = cells[static_cast<std::size_t>(k)].from) {
            path.push_back(k);
          }
          std::reverse(path.begin(), path.end());
          std::vector<tStep> pts;
          for (int k : path) pts.push_back(fPos(k / (g + 1), k % (g + 1)));
          double moved = 0.0;
          std::vector<double> along{0.0};
          for (std::size_t k = 1; k < pts.size(); ++k) {
            moved += std::fabs(pts[k].a - pts[k - 1].a) + std::fabs(pts[k].b - pts[k - 1].b);
            along.push_back(moved);
          }
          std::vector<tStep> corners;
          bool fits = moved > 0.0;
          for (std::size_t k = 1; fits && k + 1 < pts.size(); ++k) {
            const int d1 = path[k] - path[k - 1], d2 = path[k + 1] - path[k];
            if (d1 == d2) continue;
            tStep c = pts[k];
            c.t = from.t + (to.t - from.t) * along[k] / moved;
            const double before = corners.empty() ? from.t : corners.back().t;
            if (c.t - before < kGap || to.t - c.t < kGap) fits = false;
            corners.push_back(c);
          }
          if (fits) {
            double trialBest = best;
            const double fall = fFall(m, from, corners, to, trialBest);
            if (fall < plainWindow - kGain && (chosen.empty() || fall < least)) {
              least = fall;
              chosen = corners;
              last = j;
            }
          }
        }
      }
    }
    if (chosen.empty()) {
      best = plainBest;
    } else {
      fFall(m, from, chosen, fRung(last), best);
      changed = true;
    }
    out.insert(out.end(), chosen.begin(), chosen.end());
    out.push_back(fRung(last));
    i = last;
  }
  if (!changed) return false;
  data.midPars.clear();
  data.parsA.clear();
  data.parsB.clear();
  for (const tStep& s : out) {
    data.midPars.push_back(s.t);
    data.parsA.push_back(s.a);
    data.parsB.push_back(s.b);
  }
  return true;
}
