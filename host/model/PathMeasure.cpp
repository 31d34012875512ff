/*
 * Builds arc-length tables for a path of cubic segments and uses them to answer three questions:
 * where a fraction of the length falls, which way the path runs there, and which sub-path lies
 * between two fractions. The constructor turns vertices and their relative handles into one cubic
 * per segment. It then integrates each cubic's speed at 48 samples into cumulative lengths. locate
 * maps a length to a segment and parameter by a linear scan, a binary search over the samples and
 * bisection within one sample; pointAt, tangentAt and piece all go through it.
 */
#include "host/model/PathMeasure.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr int kSamples = 48;  // per segment: arc lengths to well below a thousandth

Point2 lerp(const Point2& a, const Point2& b, double t) { return Point2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point2 bezier(const Point2 (&p)[4], double t) {
  const Point2 a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t), c = lerp(p[2], p[3], t);
  return lerp(lerp(a, b, t), lerp(b, c, t), t);
}

// The derivative of the cubic's Bernstein form; its length is the speed that arc integrates.
Point2 derivative(const Point2 (&p)[4], double t) {
  const double u = 1 - t;
  const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
  return Point2{a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x),
                a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y)};
}

double speed(const Point2 (&p)[4], double t) {
  const Point2 d = derivative(p, t);
  return std::hypot(d.x, d.y);
}

// The length of a cubic from t0 to t1 (Simpson's rule, exact enough over a
// sample's span).
double arc(const Point2 (&p)[4], double t0, double t1) {
  // Simpson's rule over four equal sub-intervals of [t0, t1], with weights 1, 4, 2, 4, 1.
  const double h = (t1 - t0) / 4;
  return h / 3 *
         (speed(p, t0) + 4 * speed(p, t0 + h) + 2 * speed(p, t0 + 2 * h) + 4 * speed(p, t0 + 3 * h) + speed(p, t1));
}

// The part of a cubic between t0 and t1 (de Casteljau twice).
void part(const Point2 (&p)[4], double t0, double t1, Point2 (&out)[4]) {
  // Left of t1.
  Point2 ab = lerp(p[0], p[1], t1), bc = lerp(p[1], p[2], t1), cd = lerp(p[2], p[3], t1);
  Point2 abc = lerp(ab, bc, t1), bcd = lerp(bc, cd, t1);
  const Point2 left[4] = {p[0], ab, abc, lerp(abc, bcd, t1)};
  // Splitting at t1 maps [0, t1] onto [0, 1], so t0 moves to t0 / t1; for example, t0 = 0.25 and
  // t1 = 0.5 give s = 0.5. When t1 is 0 the left part has zero length, and s is set to 0 to avoid
  // dividing by zero.
  const double s = t1 > 0 ? t0 / t1 : 0;
  // Right of s within it.
  ab = lerp(left[0], left[1], s);
  bc = lerp(left[1], left[2], s);
  cd = lerp(left[2], left[3], s);
  abc = lerp(ab, bc, s);
  bcd = lerp(bc, cd, s);
  // The right part of the second split is the wanted piece; its end point is left[3], the curve's
  // point at t1.
  out[0] = lerp(abc, bcd, s);
  out[1] = bcd;
  out[2] = cd;
  out[3] = left[3];
}

}  // namespace

PathMeasure::PathMeasure(const PathShape& shape) : open_(shape.open) {
  const auto& v = shape.vertices;
  if (v.empty()) return;
  // An open path of n vertices has n - 1 segments; a closed one has n, the last running from the
  // final vertex back to the first. Handles are offsets, added to their vertex to give control
  // points.
  const std::size_t count = shape.open ? v.size() - 1 : v.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& a = v.at(i);
    const Vertex& b = v.at((i + 1) % v.size());
    segments_.push_back(Segment{{{a.x, a.y}, {a.x + a.outX, a.y + a.outY}, {b.x + b.inX, b.y + b.inY}, {b.x, b.y}}});
  }
  // A single vertex on an open path yields no segment, so one degenerate cubic at that point keeps
  // every query defined, with length 0.
  if (segments_.empty()) {
    const Point2 only{v.at(0).x, v.at(0).y};
    segments_.push_back(Segment{{only, only, only, only}});
  }
  for (const Segment& s : segments_) {
    // along[k] is the length from the segment's start to t = k / 48, so along.back() is the whole
    // segment's length.
    std::vector<double> along(kSamples + 1, 0.0);
    for (int k = 1; k <= kSamples; ++k) {
      along.at(k) = along.at(k - 1) + arc(s.p, static_cast<double>(k - 1) / kSamples, static_cast<double>(k) / kSamples);
    }
    starts_.push_back(total_);
    total_ += along.back();
    lengths_.push_back(std::move(along));
  }
}

void PathMeasure::locate(double at, std::size_t& segment, double& t) const {
  segment = 0;
  while (segment + 1 < segments_.size() && starts_.at(segment + 1) <= at) ++segment;
  const std::vector<double>& along = lengths_.at(segment);
  const double local = std::clamp(at - starts_.at(segment), 0.0, along.back());
  // Finds the first sample at or beyond the wanted length; when that is index 0, the local length
  // is 0 and so is t.
  const auto hi = std::lower_bound(along.begin(), along.end(), local);
  if (hi == along.begin()) {
    t = 0;
    return;
  }
  if (hi == along.end()) {
    t = 1;
    return;
  }
  // Within the sample's span, halve until the length matches.
  const std::size_t k = static_cast<std::size_t>(hi - along.begin());
  const double t0 = static_cast<double>(k - 1) / kSamples;
  const double want = local - along.at(k - 1);
  double lo = t0, up = static_cast<double>(k) / kSamples;
  // Forty halvings narrow the 1/48 span to about 2e-14 in t, measuring each time from the sample's
  // start.
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + up) / 2;
    (arc(segments_.at(segment).p, t0, mid) < want ? lo : up) = mid;
  }
  t = (lo + up) / 2;
}

Point2 PathMeasure::pointAt(double fraction) const {
  if (segments_.empty()) return {};
  std::size_t s = 0;
  double t = 0;
  locate(std::clamp(fraction, 0.0, 1.0) * total_, s, t);
  return bezier(segments_.at(s).p, t);
}

Point2 PathMeasure::tangentAt(double fraction) const {
  if (segments_.empty()) return {};
  std::size_t s = 0;
  double t = 0;
  locate(std::clamp(fraction, 0.0, 1.0) * total_, s, t);
  Point2 d = derivative(segments_.at(s).p, t);
  // A handle sitting on its vertex gives no direction there: look a little inwards.
  if (std::hypot(d.x, d.y) < 1e-12) d = derivative(segments_.at(s).p, t < 0.5 ? t + 1e-3 : t - 1e-3);
  const double n = std::hypot(d.x, d.y);
  return n > 0 ? Point2{d.x / n, d.y / n} : Point2{};
}

PathShape PathMeasure::piece(double from, double to) const {
  PathShape out;
  out.open = true;
  if (segments_.empty()) return out;
  // A closed path may be cut across its first vertex, so from and to go up to 2; to is also
  // clamped to be at least from.
  const double end = open_ ? 1.0 : 2.0;
  from = std::clamp(from, 0.0, end);
  to = std::clamp(to, from, end);
  // Lengths along the path, run twice round for a closed one.
  const double a = from * total_, b = to * total_;
  std::vector<Segment> parts;
  for (int lap = 0; lap < 2; ++lap) {
    const double base = lap * total_;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      const double s0 = base + starts_.at(i), s1 = s0 + lengths_.at(i).back();
      // Skips segments outside [a, b] and those that only touch it at an end, except for a
      // zero-length piece, where the touching segment supplies the single point.
      if (s1 < a || s0 > b || (s1 == a && a != b) || (s0 == b && s0 != a)) continue;
      std::size_t ia = i, ib = i;
      double ta = 0, tb = 1;
      // In the second lap the lengths are shifted back by total_ before locate, which only knows
      // one lap; a segment lying wholly inside keeps t from 0 to 1.
      if (a > s0) locate(a - base, ia, ta);
      if (b < s1) locate(b - base, ib, tb);
      Segment cut;
      part(segments_.at(i).p, ta, tb, cut.p);
      parts.push_back(cut);
      if (a == b) break;
    }
    // A second lap is needed only for a closed path whose end passes its first vertex.
    if (open_ || b <= base + total_) break;
  }
  // Consecutive parts share an end point, so each part adds only its end vertex. Control points
  // become handles relative to their own vertex, with no in-handle on the first vertex and no
  // out-handle on the last.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Segment& s = parts.at(i);
    if (i == 0) out.vertices.push_back(Vertex{s.p[0].x, s.p[0].y, 0, 0, s.p[1].x - s.p[0].x, s.p[1].y - s.p[0].y});
    Vertex& last = out.vertices.back();
    last.outX = s.p[1].x - last.x;
    last.outY = s.p[1].y - last.y;
    out.vertices.push_back(Vertex{s.p[3].x, s.p[3].y, s.p[2].x - s.p[3].x, s.p[2].y - s.p[3].y, 0, 0});
  }
  return out;
}

}  // namespace host
