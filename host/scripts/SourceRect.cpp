// sourceRectAtTime: the exact box of a layer's visible content in layer
// space. Shape layers: the paths (and rectangles) under groups whose eyeballs
// are all on, through each group's transform (visibleContent); with
// extents the box widens by half the widest visible stroke. Text layers: the
// laid-out glyph outlines. Solids and nulls: their source's size. Nothing
// visible: 0, 0, 0, 0.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/model/Values.h"
#include "host/scripts/Scripts.h"
#include "host/model/Shapes.h"
#include "host/model/TextLayout.h"

namespace host {

namespace {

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

void addPath(Box& box, const PathShape& path) {
  const std::vector<Vertex>& v = path.vertices;
  const size_t n = v.size();
  if (n == 0) return;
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

}  // namespace

SourceRect sourceRect(const Project& p, Id layerId, const Time& compTime, bool includeExtents) {
  SourceRect r;
  const Layer* l = findLayer(p, layerId);
  if (!l) return r;
  const Time layerTime = toLayerTime(p, layerId, compTime);
  Box box;
  if (l->kind == LayerKind::Shape) {
    const LayerContent content = visibleContent(p, layerId, layerTime);
    for (const LayerPath& path : content.paths) addPath(box, path.shape);
    if (includeExtents && !box.empty() && content.widestStroke > 0) {
      box.l -= content.widestStroke / 2;
      box.t -= content.widestStroke / 2;
      box.r += content.widestStroke / 2;
      box.b += content.widestStroke / 2;
    }
  } else if (l->kind == LayerKind::Text) {
    for (const GlyphChar& ch : layoutText(sourceText(p, layerId, layerTime)).chars) {
      for (const GlyphOutline& o : ch.outlines) addPath(box, pathOf(o));
    }
  } else if (const Item* src = findItem(p, l->source)) {
    const int width = src->kind == ItemKind::Composition ? src->comp.width : src->width;
    const int height = src->kind == ItemKind::Composition ? src->comp.height : src->height;
    box.add(0, 0);
    box.add(width, height);
  }
  if (box.empty()) return r;
  r.left = box.l;
  r.top = box.t;
  r.width = box.r - box.l;
  r.height = box.b - box.t;
  return r;
}

}  // namespace host
