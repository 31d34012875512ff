#include "ln/fLnCounter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ln/fLnSweep.h"
#include "ln/fLnTip.h"

namespace {

constexpr double kStep = 0.5;  // slider percent between two samples
constexpr double kFall = 1.0;  // percent of the glyph: a fall a viewer sees
constexpr double kGain = 0.1;  // percent: how much smaller the fall must be

using tStretches = std::vector<std::pair<double, double>>;

// The trim percent at slider value v (0 < v < 100) as the trim expression
// gives it: the first table point not below v ends the span.
double fTrimAt(double v, const std::vector<double>& mid, const std::vector<double>& trim) {
  std::size_t last = 1;
  while (last + 1 < mid.size() && mid[last] < v) ++last;
  const double m0 = mid[last - 1], m1 = mid[last];
  if (!(m1 > m0)) return trim[last];
  const double f = std::clamp((v - m0) / (m1 - m0), 0.0, 1.0);
  return trim[last - 1] + (trim[last] - trim[last - 1]) * f;
}

// The share of the glyph (percent) shown at every sample of the slider.
std::vector<double> fShares(const tLoopMeasure& m, const tVtLnDt& data) {
  std::vector<double> out;
  const int n = static_cast<int>(std::lround(100.0 / kStep));
  for (int k = 0; k <= n; ++k) {
    double a = data.parsA.front(), b = data.parsB.front();
    if (k == n) {
      a = data.parsA.back();
      b = data.parsB.back();
    } else if (k > 0) {
      a = fTrimAt(k * kStep, data.midPars, data.parsA);
      b = fTrimAt(k * kStep, data.midPars, data.parsB);
    }
    out.push_back(m.area(b, a) / m.whole * 100.0);
  }
  return out;
}

bool fInside(double v, const std::vector<double>& mid, const std::vector<double>& trim, const tStretches& stretches) {
  const double x = fTrimAt(v, mid, trim);
  for (const auto& s : stretches) {
    if (std::min(s.first, s.second) < x && x < std::max(s.first, s.second)) return true;
  }
  return false;
}

// The trim of table `mine` (running up the loop for dir 1, down for -1)
// passes each stretch at once; `other` is timed by what is left of the span.
void fJump(std::vector<double>& mine, std::vector<double>& other, std::vector<double>& mid, const tStretches& stretches,
           double dir) {
  constexpr double eps = 1e-9;
  for (const auto& s : stretches) {
    const double p0 = s.first * dir, p1 = s.second * dir;
    if (!(p1 > p0)) continue;
    std::size_t lo = 0;
    while (lo + 1 < mine.size() && mine[lo + 1] * dir <= p0 + eps) ++lo;
    std::size_t hi = lo + 1;
    while (hi < mine.size() && mine[hi] * dir < p1 - eps) ++hi;
    if (hi >= mine.size() || mine[lo] * dir > p0 + eps) continue;
    const double rest = (mine[hi] - mine[lo]) * dir - (p1 - p0);
    const double t = rest > 0.0 ? std::clamp((p0 - mine[lo] * dir) / rest, 0.0, 1.0) : 0.0;
    const double o = other[lo] + (other[hi] - other[lo]) * t;
    const double m = mid[lo] + (mid[hi] - mid[lo]) * t;
    const auto from = static_cast<std::ptrdiff_t>(lo) + 1, to = static_cast<std::ptrdiff_t>(hi);
    mine.erase(mine.begin() + from, mine.begin() + to);
    other.erase(other.begin() + from, other.begin() + to);
    mid.erase(mid.begin() + from, mid.begin() + to);
    // A point the tables already hold is not added again.
    auto fHeld = [&](std::size_t i, double x) {
      return std::fabs(mine[i] - x) < eps && std::fabs(other[i] - o) < eps && std::fabs(mid[i] - m) < eps;
    };
    std::vector<double> added;
    if (!fHeld(lo, s.first)) added.push_back(s.first);
    if (!fHeld(lo + 1, s.second)) added.push_back(s.second);
    mine.insert(mine.begin() + from, added.begin(), added.end());
    other.insert(other.begin() + from, added.size(), o);
    mid.insert(mid.begin() + from, added.size(), m);
  }
}

}  // namespace

bool fLnJumpCounters(const tGeoDt& geo, tVtLnDt& data) {
  if ((data.countersA.empty() && data.countersB.empty()) || !fGetIsMeasurable(data)) return false;
  const tLoopMeasure m(geo.loop);
  if (!(m.whole > 0.0)) return false;
  const std::vector<double> plain = fShares(m, data);
  // The fault: a fall a viewer sees while a trim goes round a counter.
  bool fault = false;
  double top = 0.0;
  for (std::size_t k = 1; k + 1 < plain.size() && !fault; ++k) {
    top = std::max(top, plain[k]);
    const double v = static_cast<double>(k) * kStep;
    fault = top - plain[k] > kFall && (fInside(v, data.midPars, data.parsA, data.countersA) ||
                                       fInside(v, data.midPars, data.parsB, data.countersB));
  }
  if (!fault) return false;
  tVtLnDt jumped = data;
  fJump(jumped.parsA, jumped.parsB, jumped.midPars, data.countersA, 1.0);
  fJump(jumped.parsB, jumped.parsA, jumped.midPars, data.countersB, -1.0);
  if (!fGetIsMeasurable(jumped)) return false;
  if (!(fGetFalls(fShares(m, jumped)).deepest < fGetFalls(plain).deepest - kGain)) return false;
  data.parsA = jumped.parsA;
  data.parsB = jumped.parsB;
  data.midPars = jumped.midPars;
  return true;
}
