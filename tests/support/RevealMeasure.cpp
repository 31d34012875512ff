#include "support/RevealMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "host/model/Shapes.h"

namespace svtest {

namespace {

using tSpan = std::pair<double, double>;

// A region on rows a step apart: row keys[i] lies at y = (keys[i] + 0.5) x
// step and holds spans[start[i]] .. spans[start[i + 1]], its covered
// stretches, sorted. Only rows that cover something are kept, in order. One
// flat list rather than a list a row: the measure fills thousands of rows at
// every slider value, and each allocation is what costs under the sanitizers.
struct tRegion {
  std::vector<long> keys;
  std::vector<std::size_t> start{0};
  std::vector<tSpan> spans;

  void closeRow(long k) {
    if (spans.size() == start.back()) return;  // nothing covered: no row
    keys.push_back(k);
    start.push_back(spans.size());
  }
};

enum { kUnion, kBoth, kMinus, kEither };

void allPaths(const host::ShapeNode& n, std::vector<const host::PathShape*>& out) {
  if (n.merge == 0) {
    out.push_back(&n.path);
    return;
  }
  for (const host::ShapeNode& c : n.parts) allPaths(c, out);
}

bool isPoint(const host::PathShape& s) {
  for (const host::Vertex& v : s.vertices) {
    const host::Vertex& f = s.vertices.front();
    if (v.x != f.x || v.y != f.y || v.inX != 0 || v.inY != 0 || v.outX != 0 || v.outY != 0) return false;
  }
  return true;
}

// The path as a closed polygon, each curved segment followed with 48 chords.
void polygon(const host::PathShape& s, std::vector<std::pair<double, double>>& out) {
  out.clear();
  const auto& v = s.vertices;
  const std::size_t n = v.size();
  const std::size_t segments = s.open ? n - 1 : n;
  for (std::size_t i = 0; i < segments; ++i) {
    const host::Vertex& a = v.at(i);
    const host::Vertex& b = v.at((i + 1) % n);
    out.emplace_back(a.x, a.y);
    if (a.outX == 0 && a.outY == 0 && b.inX == 0 && b.inY == 0) continue;
    const double p1x = a.x + a.outX, p1y = a.y + a.outY, p2x = b.x + b.inX, p2y = b.y + b.inY;
    for (int k = 1; k < 48; ++k) {
      const double t = k / 48.0, u = 1 - t;
      out.emplace_back(u * u * u * a.x + 3 * u * u * t * p1x + 3 * u * t * t * p2x + t * t * t * b.x,
                       u * u * u * a.y + 3 * u * u * t * p1y + 3 * u * t * t * p2y + t * t * t * b.y);
    }
  }
  if (s.open && n > 0) out.emplace_back(v.back().x, v.back().y);
}

struct tCrossing {
  long row;
  double x;
  int dir;  // +1 the edge runs down, -1 up
  bool operator<(const tCrossing& o) const {
    return row != o.row ? row < o.row : x != o.x ? x < o.x : dir < o.dir;
  }
};

class Raster {
 public:
  explicit Raster(double step) : step_(step) {}

  // What a fill of these shapes covers, as the picture fills them: the plain
  // paths one compound shape (its rule), each merged shape apart.
  tRegion fill(const std::vector<host::ShapeNode>& shapes, bool evenOdd) {
    std::vector<const host::PathShape*> plain;
    tRegion out;
    for (const host::ShapeNode& n : shapes) {
      if (n.merge == 0) {
        plain.push_back(&n.path);
      } else {
        out = combine(out, region(n), kUnion);
      }
    }
    return combine(out, compound(plain, evenOdd), kUnion);
  }

  // The area a merged shape covers (1 merge, 2 add, 3 subtract, 4
  // intersect, 5 exclude intersections; a plain path alone).
  tRegion region(const host::ShapeNode& n) {
    if (n.merge == 0 || n.merge == 1) {
      std::vector<const host::PathShape*> paths;
      allPaths(n, paths);
      return compound(paths, false);
    }
    if (n.parts.empty()) return {};
    tRegion r = region(n.parts.at(0));
    for (std::size_t k = 1; k < n.parts.size(); ++k) {
      const tRegion part = region(n.parts.at(k));
      const int op = n.merge == 2 ? kUnion : n.merge == 3 ? kMinus : n.merge == 4 ? kBoth : kEither;
      r = combine(r, part, op);
    }
    return r;
  }

  tRegion unite(const tRegion& a, const tRegion& b) { return combine(a, b, kUnion); }

  double area(const tRegion& r) const {
    double sum = 0.0;
    for (const auto& [a, b] : r.spans) sum += b - a;
    return sum * step_;
  }

 private:
  // The paths filled as one shape.
  tRegion compound(const std::vector<const host::PathShape*>& paths, bool evenOdd) {
    crossings_.clear();
    for (const host::PathShape* s : paths) {
      if (s->vertices.empty() || isPoint(*s)) continue;
      polygon(*s, poly_);
      const std::size_t n = poly_.size();
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [ax, ay] = poly_[i];
        const auto& [bx, by] = poly_[(i + 1) % n];
        if (ay == by || !std::isfinite(ax + ay + bx + by)) continue;
        const double lo = std::min(ay, by), hi = std::max(ay, by);
        for (long k = static_cast<long>(std::ceil(lo / step_ - 0.5)); (k + 0.5) * step_ < hi; ++k) {
          const double y = (k + 0.5) * step_;
          crossings_.push_back({k, ax + (y - ay) * (bx - ax) / (by - ay), by > ay ? 1 : -1});
        }
      }
    }
    // Each row's crossings left to right, the rows in order.
    std::sort(crossings_.begin(), crossings_.end());
    tRegion out;
    for (std::size_t i = 0; i < crossings_.size();) {
      const long k = crossings_[i].row;
      int winding = 0;
      double from = 0.0;
      for (; i < crossings_.size() && crossings_[i].row == k; ++i) {
        const double x = crossings_[i].x;
        const bool was = evenOdd ? winding % 2 != 0 : winding != 0;
        winding += crossings_[i].dir;
        const bool is = evenOdd ? winding % 2 != 0 : winding != 0;
        if (!was && is) from = x;
        if (was && !is && x > from) out.spans.emplace_back(from, x);
      }
      out.closeRow(k);
    }
    return out;
  }

  // One row of each region combined, appended to `out`'s spans.
  void combineRow(const tSpan* a, const tSpan* aEnd, const tSpan* b, const tSpan* bEnd, int op, tRegion& out) {
    edges_.clear();  // x, which region (1 a, 2 b) starts (+) or ends (-)
    for (; a != aEnd; ++a) edges_.insert(edges_.end(), {{a->first, 1}, {a->second, -1}});
    for (; b != bEnd; ++b) edges_.insert(edges_.end(), {{b->first, 2}, {b->second, -2}});
    std::sort(edges_.begin(), edges_.end());
    bool inA = false, inB = false, was = false;
    double from = 0.0;
    for (const auto& [x, e] : edges_) {
      if (e == 1 || e == -1) inA = e > 0;
      if (e == 2 || e == -2) inB = e > 0;
      const bool is = op == kUnion ? (inA || inB) : op == kBoth ? (inA && inB) : op == kMinus ? (inA && !inB) : (inA != inB);
      if (!was && is) from = x;
      if (was && !is && x > from) out.spans.emplace_back(from, x);
      was = is;
    }
  }

  // The rows of either region, each combined with its like in the other.
  tRegion combine(const tRegion& a, const tRegion& b, int op) {
    tRegion out;
    std::size_t i = 0, j = 0;
    while (i < a.keys.size() || j < b.keys.size()) {
      const bool takeA = i < a.keys.size() && (j == b.keys.size() || a.keys[i] <= b.keys[j]);
      const bool takeB = j < b.keys.size() && (i == a.keys.size() || b.keys[j] <= a.keys[i]);
      const long k = takeA ? a.keys[i] : b.keys[j];
      const tSpan* a0 = a.spans.data() + (takeA ? a.start[i] : 0);
      const tSpan* a1 = a.spans.data() + (takeA ? a.start[i + 1] : 0);
      const tSpan* b0 = b.spans.data() + (takeB ? b.start[j] : 0);
      const tSpan* b1 = b.spans.data() + (takeB ? b.start[j + 1] : 0);
      combineRow(a0, a1, b0, b1, op, out);
      out.closeRow(k);
      if (takeA) ++i;
      if (takeB) ++j;
    }
    return out;
  }

  double step_;
  // Scratch lists kept from one use to the next.
  std::vector<tCrossing> crossings_;
  std::vector<std::pair<double, double>> poly_;
  std::vector<std::pair<double, int>> edges_;
};

}  // namespace

double paintedArea(const host::Project& p, host::Id layer, const host::Time& t, double step) {
  Raster raster(step);
  tRegion all;
  for (const host::Painting& paint : host::paintedContent(p, layer, t)) {
    if (paint.stroke || !(paint.opacity > 0)) continue;
    all = raster.unite(all, raster.fill(paint.shapes, paint.evenOdd));
  }
  return raster.area(all);
}

std::vector<double> revealedShares(const host::Project& p, host::Id layer, double step, int perUnit) {
  host::Project copy = p;
  const host::Layer* l = host::findLayer(copy, layer);
  const host::Id effects = host::childByMatchName(copy, l->root, "ADBE Effect Parade");
  host::Id slider = host::kNoId;
  for (host::Id fx : host::findProp(copy, effects)->children) {
    if (host::findProp(copy, fx)->name == u"SV_Value") slider = host::childByMatchName(copy, fx, "ADBE Slider Control-0001");
  }
  if (slider == host::kNoId) return {};
  while (host::keyCount(copy, slider) > 0) host::deleteKey(copy, slider, 0);
  const host::Time t{0, 1};
  std::vector<double> areas;
  for (int v = 0; v <= 100 * perUnit; ++v) {
    host::Value value;
    value.num = {{static_cast<double>(v) / perUnit, 0, 0}};
    host::setValue(copy, slider, value);
    areas.push_back(paintedArea(copy, layer, t, step));
  }
  const double whole = areas.back();
  std::vector<double> shares;
  for (double a : areas) shares.push_back(whole > 0 ? a / whole : 0.0);
  return shares;
}

tRevealDip deepestDip(const std::vector<double>& shares) {
  tRevealDip d;
  int top = 0;
  for (int v = 0; v < static_cast<int>(shares.size()); ++v) {
    if (shares.at(static_cast<std::size_t>(v)) > shares.at(static_cast<std::size_t>(top))) top = v;
    const double fall = shares.at(static_cast<std::size_t>(top)) - shares.at(static_cast<std::size_t>(v));
    if (fall > d.depth) d = tRevealDip{fall, top, v};
  }
  return d;
}

}  // namespace svtest
