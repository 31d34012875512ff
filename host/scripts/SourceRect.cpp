// sourceRectAtTime: the exact box of a layer's visible content in layer
// space. Shape layers: the paths (and rectangles) under groups whose eyeballs
// are all on, through each group's transform (skew is not modelled); with
// extents the box widens by half the widest visible stroke. Text layers: the
// laid-out glyph outlines. Solids and nulls: their source's size. Nothing
// visible: 0, 0, 0, 0.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/model/Values.h"
#include "host/scripts/Scripts.h"
#include "host/model/TextLayout.h"

namespace host {

namespace {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  void applyVec(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y;
    oy = b * x + d * y;
  }
};

Affine compose(const Affine& outer, const Affine& inner) {
  Affine r;
  r.a = outer.a * inner.a + outer.c * inner.b;
  r.b = outer.b * inner.a + outer.d * inner.b;
  r.c = outer.a * inner.c + outer.c * inner.d;
  r.d = outer.b * inner.c + outer.d * inner.d;
  outer.apply(inner.tx, inner.ty, r.tx, r.ty);
  return r;
}

struct Box {
  double l = std::numeric_limits<double>::infinity(), t = l;
  double r = -std::numeric_limits<double>::infinity(), b = r;
  bool empty() const { return !(l <= r); }
  void add(double x, double y) {
    l = std::min(l, x);
    r = std::max(r, x);
    t = std::min(t, y);
    b = std::max(b, y);
  }
};

double cubic(double p0, double p1, double p2, double p3, double u) {
  const double v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

// Parameters in (0, 1) where one coordinate of the cubic has an extremum.
std::vector<double> extrema(double p0, double p1, double p2, double p3) {
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  std::vector<double> out;
  auto keep = [&](double u) {
    if (u > 0 && u < 1) out.push_back(u);
  };
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) keep(-c / b);
  } else {
    const double disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const double s = std::sqrt(disc);
      keep((-b + s) / (2 * a));
      keep((-b - s) / (2 * a));
    }
  }
  return out;
}

void addSegment(Box& box, const double x[4], const double y[4]) {
  box.add(x[3], y[3]);
  for (const std::vector<double>& us : {extrema(x[0], x[1], x[2], x[3]), extrema(y[0], y[1], y[2], y[3])}) {
    for (double u : us) box.add(cubic(x[0], x[1], x[2], x[3], u), cubic(y[0], y[1], y[2], y[3], u));
  }
}

void addPath(Box& box, const PathShape& path, const Affine& m) {
  const size_t n = path.vertices.size();
  if (n == 0) return;
  std::vector<Vertex> v;
  for (const Vertex& s : path.vertices) {
    Vertex t;
    m.apply(s.x, s.y, t.x, t.y);
    m.applyVec(s.inX, s.inY, t.inX, t.inY);
    m.applyVec(s.outX, s.outY, t.outX, t.outY);
    v.push_back(t);
  }
  box.add(v[0].x, v[0].y);
  const size_t segments = path.open ? n - 1 : n;
  for (size_t i = 0; i < segments; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % n];
    const double x[4] = {a.x, a.x + a.outX, b.x + b.inX, b.x};
    const double y[4] = {a.y, a.y + a.outY, b.y + b.inY, b.y};
    addSegment(box, x, y);
  }
}

struct Walk {
  const Project& p;
  Time layerTime;
  Box box;
  double maxStroke = 0;

  std::array<double, 3> num(Id group, const char* matchName) const {
    const std::optional<Value> v = valueAt(p, childByMatchName(p, group, matchName), layerTime);
    return v ? v->num : std::array<double, 3>{0, 0, 0};
  }

  Affine groupTransform(Id group) const {
    const Id tg = childByMatchName(p, group, "ADBE Vector Transform Group");
    if (tg == kNoId) return Affine{};
    const auto anchor = num(tg, "ADBE Vector Anchor");
    const auto pos = num(tg, "ADBE Vector Position");
    const auto scale = num(tg, "ADBE Vector Scale");
    const double rot = num(tg, "ADBE Vector Rotation")[0] * 3.14159265358979323846 / 180.0;
    const double sx = scale[0] / 100.0, sy = scale[1] / 100.0;
    const double cs = std::cos(rot), sn = std::sin(rot);
    Affine m;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    m.tx = pos[0] - (m.a * anchor[0] + m.c * anchor[1]);
    m.ty = pos[1] - (m.b * anchor[0] + m.d * anchor[1]);
    return m;
  }

  void contents(Id group, const Affine& m) {
    const Property* g = findProp(p, group);
    if (!g) return;
    for (Id child : g->children) {
      const Property* c = findProp(p, child);
      if (!c || !c->eyeball) continue;
      if (c->matchName == "ADBE Vector Group") {
        contents(childByMatchName(p, child, "ADBE Vectors Group"), compose(m, groupTransform(child)));
      } else if (c->matchName == "ADBE Vector Shape - Group") {
        if (const std::optional<Value> v = valueAt(p, childByMatchName(p, child, "ADBE Vector Shape"), layerTime)) {
          addPath(box, v->path, m);
        }
      } else if (c->matchName == "ADBE Vector Shape - Rect") {
        const auto size = num(child, "ADBE Vector Rect Size");
        const auto pos = num(child, "ADBE Vector Rect Position");
        PathShape rect;
        const double hw = size[0] / 2, hh = size[1] / 2;
        for (const auto& [x, y] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
          Vertex vx;
          vx.x = pos[0] + x;
          vx.y = pos[1] + y;
          rect.vertices.push_back(vx);
        }
        addPath(box, rect, m);
      } else if (c->matchName == "ADBE Vector Graphic - Stroke") {
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        maxStroke = std::max(maxStroke, num(child, "ADBE Vector Stroke Width")[0] * scale);
      }
    }
  }
};

}  // namespace

SourceRect sourceRect(const Project& p, Id layerId, const Time& compTime, bool includeExtents) {
  SourceRect r;
  const Layer* l = findLayer(p, layerId);
  if (!l) return r;
  Walk w{p, toLayerTime(p, layerId, compTime), Box{}, 0};
  if (l->kind == LayerKind::Shape) {
    w.contents(childByMatchName(p, l->root, "ADBE Root Vectors Group"), Affine{});
    if (includeExtents && !w.box.empty() && w.maxStroke > 0) {
      w.box.l -= w.maxStroke / 2;
      w.box.t -= w.maxStroke / 2;
      w.box.r += w.maxStroke / 2;
      w.box.b += w.maxStroke / 2;
    }
  } else if (l->kind == LayerKind::Text) {
    for (const GlyphChar& ch : layoutText(sourceText(p, layerId, w.layerTime)).chars) {
      for (const GlyphOutline& o : ch.outlines) addPath(w.box, pathOf(o), Affine{});
    }
  } else if (const Item* src = findItem(p, l->source)) {
    const int width = src->kind == ItemKind::Composition ? src->comp.width : src->width;
    const int height = src->kind == ItemKind::Composition ? src->comp.height : src->height;
    w.box.add(0, 0);
    w.box.add(width, height);
  }
  if (w.box.empty()) return r;
  r.left = w.box.l;
  r.top = w.box.t;
  r.width = w.box.r - w.box.l;
  r.height = w.box.b - w.box.t;
  return r;
}

}  // namespace host
