/*
 * Turns a layer's shape contents, masks, text and parent chain into geometry in layer or
 * composition space. paintGroup walks a contents group top down and gathers the paths above each
 * item in layer space. A fill or stroke paints a copy of that gathered list, Trim Paths cuts it in
 * place and Merge Paths folds it into one node, so an item affects only the paints that come after
 * it. collect is a simpler walk that gives each path the first enabled fill and stroke of its own
 * contents. Transforms are composed with then, which applies its first argument first, and
 * layerToComp chains each layer with its parents the same way.
 */
#include "host/model/Shapes.h"

#include <algorithm>
#include <cmath>

#include "host/model/Expressions.h"
#include "host/model/PathMeasure.h"
#include "host/model/TextLayout.h"
#include "host/model/Values.h"

namespace host {

namespace {

// Degrees to radians.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

Affine translate(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
Affine scale(double x, double y) { return Affine{x, 0, 0, y, 0, 0}; }
// Positive angles turn clockwise on screen (y down).
Affine rotate(double degrees) {
  const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return Affine{c, s, -s, c, 0, 0};
}
// x' = x - tan(skew) * y, the skew within the host's limit
Affine shear(double degrees) {
  const double limited = std::clamp(degrees, -kSkewLimit, kSkewLimit);
  return Affine{1, 0, -std::tan(limited * kDegrees), 1, 0, 0};
}

// A child missing by match name, or one valueAt gives no value for, reads as a default Value
// (numbers 0, opaque white colour), so callers never test for absence.
Value at(const Project& p, Id group, const char* matchName, const Time& t) {
  return valueAt(p, childByMatchName(p, group, matchName), t).value_or(Value{});
}

// The value the picture shows (write-on expressions evaluated).
Value shown(const Project& p, Id group, const char* matchName, const Time& t) {
  return shownValueAt(p, childByMatchName(p, group, matchName), t).value_or(Value{});
}

using Reader = Value (*)(const Project&, Id, const char*, const Time&);

// Group space to the enclosing space, for an "ADBE Vector Group".
Affine groupTransform(const Project& p, Id group, const Time& t, Reader read = at) {
  const Id tg = childByMatchName(p, group, "ADBE Vector Transform Group");
  const Value anchor = read(p, tg, "ADBE Vector Anchor", t);
  const Value position = read(p, tg, "ADBE Vector Position", t);
  const Value sc = read(p, tg, "ADBE Vector Scale", t);
  const double skew = read(p, tg, "ADBE Vector Skew", t).num[0];
  const double axis = read(p, tg, "ADBE Vector Skew Axis", t).num[0];
  const double rotation = read(p, tg, "ADBE Vector Rotation", t).num[0];
  // The order is anchor to origin, percent scale, skew along its axis (turn the axis onto x,
  // shear, turn back), rotation, then position. For example, anchor (10, 0), scale 200% and
  // position (50, 50) with no turn send the anchor to (50, 50) and (11, 0) to (52, 50).
  Affine m = translate(-anchor.num[0], -anchor.num[1]);
  m = then(m, scale(sc.num[0] / 100, sc.num[1] / 100));
  m = then(m, rotate(axis));
  m = then(m, shear(skew));
  m = then(m, rotate(-axis));
  m = then(m, rotate(rotation));
  return then(m, translate(position.num[0], position.num[1]));
}

struct Paint {
  std::optional<Color> fill, stroke;
  double width = 0;
};

Paint paintOf(const Project& p, Id contents, const Time& t) {
  Paint paint;
  // Only the first enabled fill and the first enabled stroke count, wherever they stand among the
  // children; contents must name an existing property, since its children are read without a
  // check.
  for (Id child : findProp(p, contents)->children) {
    const Property* c = findProp(p, child);
    if (!c->eyeball) continue;
    if (!paint.fill && c->matchName == "ADBE Vector Graphic - Fill") {
      paint.fill = at(p, child, "ADBE Vector Fill Color", t).color;
    } else if (!paint.stroke && c->matchName == "ADBE Vector Graphic - Stroke") {
      paint.stroke = at(p, child, "ADBE Vector Stroke Color", t).color;
      paint.width = at(p, child, "ADBE Vector Stroke Width", t).num[0];
    }
  }
  return paint;
}

// A rectangle as a path: corners from the top right, clockwise on screen
// (roundness is not drawn).
PathShape rectangle(const Project& p, Id rect, const Time& t, Reader read = at) {
  const Value size = read(p, rect, "ADBE Vector Rect Size", t);
  const Value pos = read(p, rect, "ADBE Vector Rect Position", t);
  // Size (100, 50) at position (0, 0) gives (50, -25), (50, 25), (-50, 25), (-50, -25), a closed
  // path with zero tangents.
  const double w = size.num[0] / 2, h = size.num[1] / 2, x = pos.num[0], y = pos.num[1];
  PathShape s;
  s.vertices = {{x + w, y - h}, {x + w, y + h}, {x - w, y + h}, {x - w, y - h}};
  return s;
}

void collect(const Project& p, Id contents, const Affine& toLayer, const Time& t, LayerContent& out) {
  const Paint paint = paintOf(p, contents, t);
  // Each enabled path goes into layer space with the paint of its own contents only; a nested
  // group recurses with its transform put before toLayer, so inner points go group space, then
  // enclosing space, then layer.
  for (Id child : findProp(p, contents)->children) {
    const Property* c = findProp(p, child);
    if (!c->eyeball) continue;
    if (c->matchName == "ADBE Vector Group") {
      collect(p, childByMatchName(p, child, "ADBE Vectors Group"), then(groupTransform(p, child, t), toLayer), t,
              out);
    } else if (c->matchName == "ADBE Vector Shape - Group" || c->matchName == "ADBE Vector Shape - Rect") {
      LayerPath lp;
      lp.pathGroup = child;
      lp.contents = contents;
      lp.shape = c->matchName == "ADBE Vector Shape - Rect" ? rectangle(p, child, t)
                                                           : valueAt(p, pathStreamOf(p, child), t).value_or(Value{}).path;
      for (Vertex& v : lp.shape.vertices) v = apply(toLayer, v);
      lp.fill = paint.fill;
      lp.stroke = paint.stroke;
      lp.strokeWidth = paint.width;
      out.paths.push_back(lp);
    } else if (c->matchName == "ADBE Vector Graphic - Stroke") {
      // The width is scaled by the square root of the determinant, the mean scale: 200% by 50%
      // leaves it alone, a uniform 200% doubles it.
      const double scale = std::sqrt(std::fabs(toLayer.a * toLayer.d - toLayer.b * toLayer.c));
      out.widestStroke = std::max(out.widestStroke, at(p, child, "ADBE Vector Stroke Width", t).num[0] * scale);
    }
  }
}

// The same mean scale collect computes inline, used for paintGroup's stroke widths.
double areaScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// Trim Paths on the paths above it: start and end in percent of each path's
// length (or, trimmed individually, of all of them one after the other),
// moved round by the offset in degrees.
// Every path of the shapes, top down.
template <class Fn>
void forEachPath(std::vector<ShapeNode>& nodes, Fn&& fn) {
  for (ShapeNode& n : nodes) {
    // A node with merge 0 is one path; any other node is visited through its parts, so merged and
    // split shapes reach fn as their single paths, top down.
    if (n.merge == 0) {
      fn(n);
    } else {
      forEachPath(n.parts, fn);
    }
  }
}

// The piece of a path from a to b (fractions, 0 <= a < 1, a < b < 2): an open
// path trimmed across its end keeps both pieces, as one compound shape.
void cut(ShapeNode& n, double a, double b) {
  const PathMeasure m(n.path);
  // A closed path goes to piece as it is even when b passes 1; only an open path splits, e.g. a =
  // 0.7, b = 1.4 keeps 0.7 to 1 and 0 to 0.4 as the parts of a node with merge 1.
  if (!n.path.open || b <= 1) {
    n.path = m.piece(a, b);
    return;
  }
  ShapeNode first, second;
  first.path = m.piece(a, 1);
  second.path = m.piece(0, b - 1);
  n.path = PathShape{};
  n.merge = 1;
  n.parts = {first, second};
}

// Trim Paths on the paths above it: start and end in percent of each path's
// length (or, trimmed individually, of all of them one after the other),
// moved round by the offset in degrees.
void trimShapes(std::vector<ShapeNode>& shapes, double start, double end, double offset, bool individually) {
  double a = std::min(start, end) / 100, b = std::max(start, end) / 100;
  if (!(b - a < 1)) return;  // the whole of every path (or a value that is no number)
  // Equal start and end leave every path as an empty open path.
  if (!(b > a)) {
    forEachPath(shapes, [](ShapeNode& n) { n.path = PathShape{{}, true}; });
    return;
  }
  // The offset turns the range round, and dropping whole turns from a brings it to 0 <= a < 1 with
  // b < a + 1, as cut needs: start 20, end 90, offset -90 give a = -0.05, b = 0.65, then a = 0.95,
  // b = 1.65.
  const double shift = offset / 360;
  a += shift;
  b += shift;
  const double turns = std::floor(a);
  a -= turns;
  b -= turns;
  if (!individually) {
    forEachPath(shapes, [&](ShapeNode& n) { cut(n, a, b); });
    return;
  }
  // Trimmed individually, the paths count as one run in walk order, each holding the share of the
  // total its length gives; a total of zero leaves them all unchanged.
  std::vector<double> lengths;
  forEachPath(shapes, [&](ShapeNode& n) { lengths.push_back(PathMeasure(n.path).length()); });
  double total = 0;
  for (double l : lengths) total += l;
  if (total <= 0) return;
  double before = 0;
  std::size_t i = 0;
  forEachPath(shapes, [&](ShapeNode& n) {
    const double length = lengths.at(i++);
    // Lengths 100 and 300 give the spans 0 to 0.25 and 0.25 to 1; with a = 0.1 and b = 0.5 the
    // first keeps its piece 0.4 to 1 and the second 0 to 1/3.
    const double from = before / total, to = (before + length) / total;
    before += length;
    // The part of [a, b], or of its wrap past the end, on this path.
    double lo = std::max(a, from), hi = std::min(b, to);
    // The wrapped part, 0 to b - 1, is tried only when [a, b] misses this path's span.
    if (hi <= lo && b > 1) {
      lo = from;
      hi = std::min(b - 1, to);
    }
    const double span = to - from;
    if (hi <= lo || span <= 0) {
      n.path = PathShape{{}, true};
    } else if (lo > from || hi < to) {
      n.path = PathMeasure(n.path).piece((lo - from) / span, (hi - from) / span);
    }
  });
}

std::vector<ShapeNode> paintGroup(const Project& p, Id contents, const Affine& toLayer, const Time& t,
                                  double opacity, std::vector<Painting>& out) {
  // The returned paths are those still gathered at the end, so the enclosing group's later paints
  // and filters act on them too; opacity is the product of the enclosing groups' opacities.
  std::vector<ShapeNode> above;
  for (Id child : findProp(p, contents)->children) {
    const Property* c = findProp(p, child);
    if (!c->eyeball) continue;
    const std::string& mn = c->matchName;
    if (mn == "ADBE Vector Group") {
      const Id tg = childByMatchName(p, child, "ADBE Vector Transform Group");
      // Group opacity is a percent and multiplies down, so nested paints carry every enclosing
      // group's factor.
      const double own = shown(p, tg, "ADBE Vector Group Opacity", t).num[0] / 100;
      std::vector<ShapeNode> inner = paintGroup(p, childByMatchName(p, child, "ADBE Vectors Group"),
                                                then(groupTransform(p, child, t, shown), toLayer), t, opacity * own, out);
      for (ShapeNode& n : inner) above.push_back(std::move(n));
    } else if (mn == "ADBE Vector Shape - Group" || mn == "ADBE Vector Shape - Rect") {
      ShapeNode n;
      n.path = mn == "ADBE Vector Shape - Rect"
                   ? rectangle(p, child, t, shown)
                   : shownValueAt(p, pathStreamOf(p, child), t).value_or(Value{}).path;
      for (Vertex& v : n.path.vertices) v = apply(toLayer, v);
      above.push_back(std::move(n));
    } else if (mn == "ADBE Vector Graphic - Fill" || mn == "ADBE Vector Graphic - Stroke" ||
               mn == "ADBE Vector Graphic - G-Fill" || mn == "ADBE Vector Graphic - G-Stroke") {
      // A paint with no paths above it draws nothing and is dropped.
      if (above.empty()) continue;
      Painting paint;
      // The shapes are copied, so a later trim or merge does not change what this paint drew.
      paint.shapes = above;
      paint.stroke = mn == "ADBE Vector Graphic - Stroke" || mn == "ADBE Vector Graphic - G-Stroke";
      if (mn == "ADBE Vector Graphic - G-Fill" || mn == "ADBE Vector Graphic - G-Stroke") {
        // Grad Type 2 gives gradient 2, any other value 1; the points stay in the group's own
        // space, with space carrying toLayer to map them, and the paint colour is left white.
        paint.gradient = std::lround(shown(p, child, "ADBE Vector Grad Type", t).num[0]) == 2 ? 2 : 1;
        const Value start = shown(p, child, "ADBE Vector Grad Start Pt", t);
        const Value end = shown(p, child, "ADBE Vector Grad End Pt", t);
        paint.start = Vertex{start.num[0], start.num[1]};
        paint.end = Vertex{end.num[0], end.num[1]};
        paint.space = toLayer;
        paint.color = Color{1, 1, 1, 1};
      } else {
        paint.color = shown(p, child, paint.stroke ? "ADBE Vector Stroke Color" : "ADBE Vector Fill Color", t).color;
      }
      // Percent times the inherited factor: a fill at 50% inside a group at 50% gives 0.25.
      paint.opacity =
          opacity * shown(p, child, paint.stroke ? "ADBE Vector Stroke Opacity" : "ADBE Vector Fill Opacity", t).num[0] /
          100;
      if (paint.stroke) {
        paint.width = shown(p, child, "ADBE Vector Stroke Width", t).num[0] * areaScale(toLayer);
      } else {
        // Fill Rule 2 is even-odd; any other value leaves evenOdd false.
        paint.evenOdd = std::lround(shown(p, child, "ADBE Vector Fill Rule", t).num[0]) == 2;
      }
      out.push_back(std::move(paint));
    } else if (mn == "ADBE Vector Filter - Trim") {
      // Trim Type 2 trims the paths as one run; the cut is made in place on above, so only paints
      // after it see it.
      trimShapes(above, shown(p, child, "ADBE Vector Trim Start", t).num[0],
                 shown(p, child, "ADBE Vector Trim End", t).num[0], shown(p, child, "ADBE Vector Trim Offset", t).num[0],
                 std::lround(shown(p, child, "ADBE Vector Trim Type", t).num[0]) == 2);
    } else if (mn == "ADBE Vector Filter - Merge") {
      if (above.empty()) continue;
      ShapeNode merged;
      // Merge Type is rounded and held to 1 to 5; the paths above become the parts of one node,
      // which forEachPath still reaches path by path.
      merged.merge = static_cast<int>(std::clamp<long>(std::lround(shown(p, child, "ADBE Vector Merge Type", t).num[0]), 1, 5));
      merged.parts = std::move(above);
      above.clear();
      above.push_back(std::move(merged));
    }
  }
  return above;
}

}  // namespace

std::vector<Painting> paintedContent(const Project& p, Id layer, const Time& layerTime) {
  std::vector<Painting> out;
  const Layer* l = findLayer(p, layer);
  // Only a shape layer whose root contents is enabled gives paintings; other kinds and missing
  // layers give none.
  if (!l || l->kind != LayerKind::Shape) return out;
  const Id contents = childByMatchName(p, l->root, "ADBE Root Vectors Group");
  if (const Property* c = findProp(p, contents); c && c->eyeball) {
    static_cast<void>(paintGroup(p, contents, Affine{}, layerTime, 1.0, out));  // paths left unpainted show nothing
  }
  std::reverse(out.begin(), out.end());  // the top item is in front
  return out;
}

Affine then(const Affine& m, const Affine& n) {
  // The result applies m first, then n: then(translate(1, 0), scale(2, 2)) sends (0, 0) to (2, 0).
  return Affine{n.a * m.a + n.c * m.b,       n.b * m.a + n.d * m.b,       n.a * m.c + n.c * m.d,
                n.b * m.c + n.d * m.d,       n.a * m.e + n.c * m.f + n.e, n.b * m.e + n.d * m.f + n.f};
}

Vertex apply(const Affine& m, const Vertex& v) {
  // Positions take the whole affine; tangents, being relative to their vertex, take only the
  // linear part.
  const double x = m.a * v.x + m.c * v.y + m.e, y = m.b * v.x + m.d * v.y + m.f;
  return Vertex{x, y, m.a * v.inX + m.c * v.inY, m.b * v.inX + m.d * v.inY, m.a * v.outX + m.c * v.outY,
                m.b * v.outX + m.d * v.outY};
}

LayerContent visibleContent(const Project& p, Id layer, const Time& layerTime) {
  LayerContent out;
  const Layer* l = findLayer(p, layer);
  // Reads plain values (at, valueAt) where paintedContent reads shown values.
  if (!l || l->kind != LayerKind::Shape) return out;
  const Id contents = childByMatchName(p, l->root, "ADBE Root Vectors Group");
  if (const Property* c = findProp(p, contents); c && c->eyeball) collect(p, contents, Affine{}, layerTime, out);
  return out;
}

std::vector<LayerPath> visiblePaths(const Project& p, Id layer, const Time& layerTime) {
  return visibleContent(p, layer, layerTime).paths;
}

std::vector<LayerMask> clippingMasks(const Project& p, Id layer, const Time& layerTime) {
  std::vector<LayerMask> out;
  const Layer* l = findLayer(p, layer);
  if (!l) return out;
  // Masks are read for any layer kind, in parade order; an open or empty mask is skipped, and
  // opacity is held to 0 to 1.
  const Property* parade = findProp(p, childByMatchName(p, l->root, "ADBE Mask Parade"));
  if (!parade) return out;
  for (Id m : parade->children) {
    LayerMask mask;
    mask.shape = valueAt(p, pathStreamOf(p, m), layerTime).value_or(Value{}).path;
    if (mask.shape.open || mask.shape.vertices.empty()) continue;
    mask.opacity = std::clamp(at(p, m, "ADBE Mask Opacity", layerTime).num[0] / 100, 0.0, 1.0);
    out.push_back(std::move(mask));
  }
  return out;
}

std::vector<LayerPath> textPaths(const Project& p, Id layer, const Time& layerTime) {
  std::vector<LayerPath> out;
  const Layer* l = findLayer(p, layer);
  if (!l || l->kind != LayerKind::Text) return out;
  const Id doc = childByMatchName(p, childByMatchName(p, l->root, "ADBE Text Properties"), "ADBE Text Document");
  const TextDocument text = sourceText(p, layer, layerTime);
  // unit counts the UTF-16 units used so far, so each character takes the fill of its first unit;
  // past the end of styles it gets the default opaque white.
  size_t unit = 0;
  for (const GlyphChar& ch : layoutText(text).chars) {
    const Color fill = unit < text.styles.size() ? text.styles.at(unit).fill : Color{};
    unit += ch.ch.size();
    for (const GlyphOutline& o : ch.outlines) {
      LayerPath lp;
      // Every outline reports the Text Document property as its contents; no stroke is set.
      lp.contents = doc;
      lp.shape = pathOf(o);
      lp.fill = fill;
      out.push_back(lp);
    }
  }
  return out;
}

Affine layerToComp(const Project& p, Id layer, const Time& compTime) {
  Affine m;
  int guard = 0;
  // Starting from a default Affine, each layer's transform is added before its parent's, so the
  // child's comes first; each level is read at its own layer time, and the walk stops after 1000
  // layers, so a parent loop cannot run forever.
  for (const Layer* l = findLayer(p, layer); l && guard < 1000; l = findLayer(p, l->parent), ++guard) {
    const Time t = toLayerTime(p, l->id, compTime);
    const Id tg = childByMatchName(p, l->root, "ADBE Transform Group");
    // A camera's anchor point is its point of interest, which does not move what it parents.
    const Value anchor = l->kind == LayerKind::Camera ? Value{} : at(p, tg, "ADBE Anchor Point", t);
    const Value position = at(p, tg, "ADBE Position", t);
    const Value sc = at(p, tg, "ADBE Scale", t);
    // Only the Z rotation and the first two numbers of anchor, position and scale are used.
    const double rotation = at(p, tg, "ADBE Rotate Z", t).num[0];
    Affine own = translate(-anchor.num[0], -anchor.num[1]);
    own = then(own, scale(sc.num[0] / 100, sc.num[1] / 100));
    own = then(own, rotate(rotation));
    own = then(own, translate(position.num[0], position.num[1]));
    m = then(m, own);
  }
  return m;
}

}  // namespace host
