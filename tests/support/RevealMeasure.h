// How much of a written glyph layer the picture shows as its slider runs:
// the layer's fills as the stand-in paints them (host::paintedContent: the
// trimmed stroke loop, the round tip and the two Merge Paths filters, the
// write-on expressions evaluated as the picture evaluates them), filled as
// the picture fills them (non-zero winding, an open path closed by a
// straight line, a path drawn to one point showing nothing), measured on
// rows a fine step apart, each row's covered length exact.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "host/model/Project.h"
#include "host/model/Shapes.h"
#include "host/model/Values.h"

namespace svtest {

// The rows of a region: row k lies at y = (k + 0.5) x step and holds its
// covered stretches, sorted, apart from each other.
using tRevealRow = std::vector<std::pair<double, double>>;
using tRevealRegion = std::map<long, tRevealRow>;

class RevealRaster {
 public:
  explicit RevealRaster(double step) : step_(step) {}

  // What a fill of these shapes covers, as the picture fills them: the plain
  // paths one compound shape (its rule), each merged shape apart.
  tRevealRegion fill(const std::vector<host::ShapeNode>& shapes, bool evenOdd) const {
    std::vector<const host::PathShape*> plain;
    tRevealRegion out;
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
  tRevealRegion region(const host::ShapeNode& n) const {
    if (n.merge == 0 || n.merge == 1) {
      std::vector<const host::PathShape*> paths;
      allPaths(n, paths);
      return compound(paths, false);
    }
    if (n.parts.empty()) return {};
    tRevealRegion r = region(n.parts.at(0));
    for (std::size_t k = 1; k < n.parts.size(); ++k) {
      const tRevealRegion part = region(n.parts.at(k));
      const int op = n.merge == 2 ? kUnion : n.merge == 3 ? kMinus : n.merge == 4 ? kBoth : kEither;
      r = combine(r, part, op);
    }
    return r;
  }

  static tRevealRegion unite(const tRevealRegion& a, const tRevealRegion& b) { return combine(a, b, kUnion); }

  double area(const tRevealRegion& r) const {
    double sum = 0.0;
    for (const auto& [k, row] : r) {
      for (const auto& [a, b] : row) sum += b - a;
    }
    return sum * step_;
  }

 private:
  enum { kUnion, kBoth, kMinus, kEither };

  static void allPaths(const host::ShapeNode& n, std::vector<const host::PathShape*>& out) {
    if (n.merge == 0) {
      out.push_back(&n.path);
      return;
    }
    for (const host::ShapeNode& c : n.parts) allPaths(c, out);
  }

  static bool isPoint(const host::PathShape& s) {
    for (const host::Vertex& v : s.vertices) {
      const host::Vertex& f = s.vertices.front();
      if (v.x != f.x || v.y != f.y || v.inX != 0 || v.inY != 0 || v.outX != 0 || v.outY != 0) return false;
    }
    return true;
  }

  // The path as a closed polygon, each curved segment followed with 48 chords.
  static std::vector<std::pair<double, double>> polygon(const host::PathShape& s) {
    std::vector<std::pair<double, double>> out;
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
    return out;
  }

  // The paths filled as one shape.
  tRevealRegion compound(const std::vector<const host::PathShape*>& paths, bool evenOdd) const {
    std::map<long, std::vector<std::pair<double, int>>> crossings;
    for (const host::PathShape* s : paths) {
      if (s->vertices.empty() || isPoint(*s)) continue;
      const auto poly = polygon(*s);
      const std::size_t n = poly.size();
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [ax, ay] = poly[i];
        const auto& [bx, by] = poly[(i + 1) % n];
        if (ay == by || !std::isfinite(ax + ay + bx + by)) continue;
        const double lo = std::min(ay, by), hi = std::max(ay, by);
        for (long k = static_cast<long>(std::ceil(lo / step_ - 0.5)); (k + 0.5) * step_ < hi; ++k) {
          const double y = (k + 0.5) * step_;
          crossings[k].emplace_back(ax + (y - ay) * (bx - ax) / (by - ay), by > ay ? 1 : -1);
        }
      }
    }
    tRevealRegion out;
    for (auto& [k, xs] : crossings) {
      std::sort(xs.begin(), xs.end());
      tRevealRow row;
      int winding = 0;
      double from = 0.0;
      for (const auto& [x, dir] : xs) {
        const bool was = evenOdd ? winding % 2 != 0 : winding != 0;
        winding += dir;
        const bool is = evenOdd ? winding % 2 != 0 : winding != 0;
        if (!was && is) from = x;
        if (was && !is && x > from) row.emplace_back(from, x);
      }
      if (!row.empty()) out[k] = std::move(row);
    }
    return out;
  }

  static tRevealRow combineRow(const tRevealRow& a, const tRevealRow& b, int op) {
    std::vector<std::pair<double, int>> edges;  // x, which list (0 a, 1 b) starts (+) or ends (-)
    for (const auto& [x0, x1] : a) edges.insert(edges.end(), {{x0, 1}, {x1, -1}});
    for (const auto& [x0, x1] : b) edges.insert(edges.end(), {{x0, 2}, {x1, -2}});
    std::sort(edges.begin(), edges.end());
    tRevealRow out;
    bool inA = false, inB = false, was = false;
    double from = 0.0;
    for (const auto& [x, e] : edges) {
      if (e == 1 || e == -1) inA = e > 0;
      if (e == 2 || e == -2) inB = e > 0;
      const bool is = op == kUnion ? (inA || inB) : op == kBoth ? (inA && inB) : op == kMinus ? (inA && !inB) : (inA != inB);
      if (!was && is) from = x;
      if (was && !is && x > from) out.emplace_back(from, x);
      was = is;
    }
    return out;
  }

  static tRevealRegion combine(const tRevealRegion& a, const tRevealRegion& b, int op) {
    tRevealRegion out;
    static const tRevealRow none;
    std::vector<long> keys;
    for (const auto& [k, row] : a) keys.push_back(k);
    for (const auto& [k, row] : b) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (long k : keys) {
      const auto ia = a.find(k), ib = b.find(k);
      tRevealRow row = combineRow(ia == a.end() ? none : ia->second, ib == b.end() ? none : ib->second, op);
      if (!row.empty()) out[k] = std::move(row);
    }
    return out;
  }

  double step_;
};

// The area a shape layer's fills cover at layer time `t`, in layer units.
inline double paintedArea(const host::Project& p, host::Id layer, const host::Time& t, double step) {
  const RevealRaster raster(step);
  tRevealRegion all;
  for (const host::Painting& paint : host::paintedContent(p, layer, t)) {
    if (paint.stroke || !(paint.opacity > 0)) continue;
    all = raster.unite(all, raster.fill(paint.shapes, paint.evenOdd));
  }
  return raster.area(all);
}

// The share of a written layer's glyph (what it shows at 100) that it shows
// at each slider value 0, 1 / perUnit, ..., 100: the layer's SV_Value set
// still to each value in a copy of the project.
inline std::vector<double> revealedShares(const host::Project& p, host::Id layer, double step = 0.05,
                                          int perUnit = 1) {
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

// The deepest fall of the shares below what an earlier value already
// showed, and the values where it starts (the highest before it) and ends.
struct tRevealDip {
  double depth = 0.0;
  int from = 0, to = 0;
};
inline tRevealDip deepestDip(const std::vector<double>& shares) {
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
