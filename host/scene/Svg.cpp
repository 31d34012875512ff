// The picture: the active composition (else the first one in the item walk)
// at its current time over its background colour, layers bottom up, every
// painted shape moved into composition space. Shape layers draw what their
// fills and strokes paint (paintedContent): merged shapes through SVG masks,
// so an intersection or a subtraction shows as the host draws it; gradient
// fills and strokes as SVG gradients, their ramps through the transforms of
// the group holding them. Text layers draw their glyphs. A layer's closed
// masks clip what it draws; every mask is also drawn as a dashed outline.
// Layers whose video is off, and layers outside their time (before their in
// point, from their out point on), are left out. With colourPerPath every
// visible path is drawn alone, painted or not, in the next colour of a fixed
// palette.
#include "host/scene/Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "host/model/Shapes.h"
#include "host/model/Utf.h"
#include "host/model/Values.h"

namespace host {

namespace {

std::string num(double v) {
  if (!std::isfinite(v)) return "0";
  if (std::fabs(v) < 1e-9) v = 0;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v * 1000) / 1000);
  return std::string(buf, r.ptr);
}

std::string colour(const Color& c) {
  auto byte = [](double x) { return std::to_string(static_cast<int>(std::lround(std::fmin(1, std::fmax(0, x)) * 255))); };
  return "rgb(" + byte(c.r) + "," + byte(c.g) + "," + byte(c.b) + ")";
}

// Text as an attribute value. XML has no place for the C0 controls other
// than tab, line feed and carriage return: those three are kept as character
// references (an attribute would read them as blanks), the others dropped.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// One closed or open cubic outline as SVG path data.
std::string pathData(const PathShape& shape) {
  const auto& v = shape.vertices;
  if (v.empty()) return "";
  std::string d = "M" + num(v[0].x) + " " + num(v[0].y);
  const size_t segments = shape.open ? v.size() - 1 : v.size();
  for (size_t i = 0; i < segments; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % v.size()];
    d += " C" + num(a.x + a.outX) + " " + num(a.y + a.outY) + " " + num(b.x + b.inX) + " " + num(b.y + b.inY) +
         " " + num(b.x) + " " + num(b.y);
  }
  if (!shape.open) d += " Z";
  return d;
}

void drawPaths(const std::vector<LayerPath>& paths, const Affine& toComp, std::string& out) {
  size_t i = 0;
  while (i < paths.size()) {
    size_t j = i;
    std::string d;
    while (j < paths.size() && paths[j].contents == paths[i].contents) {
      PathShape s = paths[j].shape;
      for (Vertex& v : s.vertices) v = apply(toComp, v);
      const std::string part = pathData(s);
      if (!part.empty()) d += (d.empty() ? "" : " ") + part;
      ++j;
    }
    const LayerPath& first = paths[i];
    std::string paint;
    paint += first.fill ? " fill=\"" + colour(*first.fill) + "\"" : " fill=\"none\"";
    if (first.stroke) {
      paint += " stroke=\"" + colour(*first.stroke) + "\" stroke-width=\"" + num(first.strokeWidth) + "\"";
    } else if (!first.fill) {
      paint += " stroke=\"black\" stroke-width=\"1\"";
    }
    if (!d.empty()) out += "  <path d=\"" + d + "\"" + paint + "/>\n";
    i = j;
  }
}

double areaScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

PathShape moved(const PathShape& shape, const Affine& m) {
  PathShape s = shape;
  for (Vertex& v : s.vertices) v = apply(m, v);
  return s;
}

// A path drawn to a single point (a tip scaled to nothing) shows nothing.
bool isPoint(const PathShape& s) {
  for (const Vertex& v : s.vertices) {
    const Vertex& first = s.vertices.front();
    if (v.x != first.x || v.y != first.y || v.inX != 0 || v.inY != 0 || v.outX != 0 || v.outY != 0) return false;
  }
  return true;
}

// Every path of a shape as one path data (holes stay holes).
void allPaths(const ShapeNode& n, const Affine& m, std::string& d) {
  if (n.merge == 0) {
    if (isPoint(n.path)) return;
    const std::string part = pathData(moved(n.path, m));
    if (!part.empty()) d += (d.empty() ? "" : " ") + part;
    return;
  }
  for (const ShapeNode& c : n.parts) allPaths(c, m, d);
}

// Draws with masks it defines on the way; ids are unique over the picture.
struct Canvas {
  const Affine& toComp;
  std::size_t& ids;
  std::string out;

  // A mask letting through `inside` (white) and, when `invert`, all but it.
  std::string mask(const ShapeNode& inside, bool invert) {
    const std::string id = "sv" + std::to_string(++ids);
    const std::string body = region(inside, invert ? " fill=\"black\"" : " fill=\"white\"");
    out += "  <mask id=\"" + id +
           "\" maskUnits=\"userSpaceOnUse\" x=\"-100000\" y=\"-100000\" width=\"200000\" height=\"200000\">" +
           (invert ? "<rect x=\"-100000\" y=\"-100000\" width=\"200000\" height=\"200000\" fill=\"white\"/>" : "") +
           body + "</mask>\n";
    return id;
  }
  static std::string masked(const std::string& id, const std::string& inner) {
    return inner.empty() ? "" : "<g mask=\"url(#" + id + ")\">" + inner + "</g>";
  }

  // Elements filling the area of a shape with `paint`.
  std::string region(const ShapeNode& n, const std::string& paint) {
    if (n.merge == 0 || n.merge == 1) {
      std::string d;
      allPaths(n, toComp, d);
      return d.empty() ? "" : "<path d=\"" + d + "\"" + paint + "/>";
    }
    if (n.parts.empty()) return "";
    std::string r = region(n.parts.at(0), paint);
    if (n.merge == 2) {
      for (std::size_t k = 1; k < n.parts.size(); ++k) r += region(n.parts.at(k), paint);
    } else if (n.merge == 3 || n.merge == 4) {
      for (std::size_t k = 1; k < n.parts.size() && !r.empty(); ++k) r = masked(mask(n.parts.at(k), n.merge == 3), r);
    } else {
      // Exclude intersections, one part after the other: (R - P) + (P - R).
      ShapeNode sofar{PathShape{}, 5, {n.parts.at(0)}};
      for (std::size_t k = 1; k < n.parts.size(); ++k) {
        const ShapeNode& part = n.parts.at(k);
        const std::string drawn = region(part, paint);
        r = (r.empty() ? "" : masked(mask(part, true), r)) + (drawn.empty() ? "" : masked(mask(sofar, true), drawn));
        sofar.parts.push_back(part);
      }
    }
    return r;
  }

  // A stroke along every path of the shape; a merged shape keeps the strokes
  // of the paths that went into it, within its area.
  std::string outline(const ShapeNode& n, const std::string& paint) {
    std::string d;
    allPaths(n, toComp, d);
    if (d.empty()) return "";
    const std::string lines = "<path d=\"" + d + "\"" + paint + "/>";
    return n.merge <= 1 ? lines : masked(mask(n, false), lines);
  }

  // A gradient from its start to its end point, white to black (the
  // stand-in keeps no colour stops), radial ones centred on the start, placed
  // in composition space as the transforms of the group holding it place it.
  // Written in composition space, so one ramp on screen is one text however
  // its group and layer are set: a linear ramp by the ends of its direction
  // across its bands there; a radial ramp's circle as the ellipse it becomes
  // (centre, turn and half axes), or as a circle where it stays one.
  std::string gradient(const Painting& p) {
    const std::string id = "ramp" + std::to_string(++ids);
    const Affine m = then(p.space, toComp);
    const Vertex a = apply(m, p.start), b = apply(m, p.end);
    const double vx = p.end.x - p.start.x, vy = p.end.y - p.start.y, det = m.a * m.d - m.b * m.c;
    const std::string stops = "<stop offset=\"0\" stop-color=\"rgb(255,255,255)\"/>"
                              "<stop offset=\"1\" stop-color=\"rgb(0,0,0)\"/>";
    const std::string head = "  <" + std::string(p.gradient == 2 ? "radial" : "linear") + "Gradient id=\"" + id +
                             "\" gradientUnits=\"userSpaceOnUse\" ";
    if (p.gradient == 2) {
      // The circle's half axes: the radius times the roots of the eigenvalues
      // of m mT, the longer one turned by `turn`.
      const double e = m.a * m.a + m.c * m.c, g = m.b * m.b + m.d * m.d, f = m.a * m.b + m.c * m.d;
      const double mid = (e + g) / 2, half = std::hypot((e - g) / 2, f), radius = std::hypot(vx, vy);
      const double rx = std::sqrt(mid + half) * radius, ry = std::sqrt(std::max(0.0, mid - half)) * radius;
      const double turn = std::atan2(2 * f, e - g) / 2 * 180 / 3.14159265358979323846;
      const std::string at = "cx=\"" + num(a.x) + "\" cy=\"" + num(a.y) + "\" r=\"" + num(rx) + "\"";
      out += head +
             (num(rx) == num(ry) || !(ry > 0) || !std::isfinite(turn)
                  ? at
                  : "cx=\"0\" cy=\"0\" r=\"1\" gradientTransform=\"translate(" + num(a.x) + " " + num(a.y) + ") rotate(" +
                        num(turn) + ") scale(" + num(rx) + " " + num(ry) + ")\"") +
             ">" + stops + "</radialGradient>\n";
    } else {
      // Bands run across v in the group: on screen across m's inverse
      // transposed times v, the end where that direction reaches 1.
      const double wx = (m.d * vx - m.b * vy) / det, wy = (m.a * vy - m.c * vx) / det;
      const double k = (vx * vx + vy * vy) / (wx * wx + wy * wy);
      Vertex end{a.x + wx * k, a.y + wy * k};
      if (!std::isfinite(end.x) || !std::isfinite(end.y)) end = b;  // no ramp, or a group drawn flat
      out += head + "x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(end.x) + "\" y2=\"" + num(end.y) +
             "\">" + stops + "</linearGradient>\n";
    }
    return "url(#" + id + ")";
  }

  void paint(const Painting& p) {
    const std::string ink = p.gradient ? gradient(p) : colour(p.color);
    std::string attrs;
    if (p.stroke) {
      attrs = " fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"" + num(p.width * areaScale(toComp)) + "\"";
    } else {
      attrs = " fill=\"" + ink + "\"" + (p.evenOdd ? " fill-rule=\"evenodd\"" : "");
    }
    // The paths a paint reaches form one compound shape (a hole cut by a
    // path running the other way stays a hole); merged shapes join it apart.
    ShapeNode paths{PathShape{}, 1, {}};
    std::string body;
    for (const ShapeNode& n : p.shapes) {
      if (n.merge == 0) {
        paths.parts.push_back(n);
      } else {
        body += p.stroke ? outline(n, attrs) : region(n, attrs);
      }
    }
    body = (p.stroke ? outline(paths, attrs) : region(paths, attrs)) + body;
    if (body.empty() || p.opacity <= 0) return;
    if (p.opacity < 1) body = "<g opacity=\"" + num(p.opacity) + "\">" + body + "</g>";
    out += "  " + body + "\n";
  }
};

// A text layer's glyphs: one fill per run of characters of one colour.
std::vector<Painting> textPaintings(const std::vector<LayerPath>& paths) {
  std::vector<Painting> out;
  for (const LayerPath& lp : paths) {
    const Color c = lp.fill.value_or(Color{});
    if (out.empty() || !(out.back().color == c)) {
      Painting p;
      p.color = c;
      p.shapes.push_back(ShapeNode{PathShape{}, 1, {}});
      out.push_back(std::move(p));
    }
    out.back().shapes.back().parts.push_back(ShapeNode{lp.shape, 0, {}});
  }
  return out;
}

// Twelve colours far enough apart to tell neighbouring pieces apart.
constexpr const char* kPalette[] = {"#e6194b", "#3cb44b", "#4363d8", "#f58231", "#911eb4", "#42d4f4",
                                    "#f032e6", "#9a6324", "#469990", "#808000", "#000075", "#bfef45"};

void drawPieces(const std::vector<LayerPath>& paths, const Affine& toComp, size_t& next, std::string& out) {
  for (const LayerPath& lp : paths) {
    PathShape s = lp.shape;
    for (Vertex& v : s.vertices) v = apply(toComp, v);
    const std::string d = pathData(s);
    if (d.empty()) continue;
    const std::string c = kPalette[next++ % (sizeof kPalette / sizeof kPalette[0])];
    out += "  <path d=\"" + d + "\" fill=\"" + (s.open ? "none" : c) + "\" fill-opacity=\"0.45\" stroke=\"" + c +
           "\" stroke-width=\"1\"/>\n";
  }
}

// What a layer draws, seen only inside its masks: their areas added, each
// as opaque as its mask. Without a mask the layer shows whole.
std::string clipped(const std::vector<LayerMask>& masks, const Affine& toComp, std::size_t& ids,
                    const std::string& drawn) {
  if (masks.empty() || drawn.empty()) return drawn;
  const std::string id = "clip" + std::to_string(++ids);
  std::string out = "  <mask id=\"" + id +
                    "\" maskUnits=\"userSpaceOnUse\" x=\"-100000\" y=\"-100000\" width=\"200000\" height=\"200000\">";
  for (const LayerMask& m : masks) {
    out += "<path d=\"" + pathData(moved(m.shape, toComp)) + "\" fill=\"white\"" +
           (m.opacity < 1 ? " fill-opacity=\"" + num(m.opacity) + "\"" : "") + "/>";
  }
  return out + "</mask>\n  <g mask=\"url(#" + id + ")\">\n" + drawn + "  </g>\n";
}

}  // namespace

std::string renderSvg(const Project& project, const SvgOptions& options) {
  Id compId = activeItem(project);
  if (!findComp(project, compId)) {
    compId = kNoId;
    for (Id id : itemWalk(project)) {
      if (findComp(project, id)) {
        compId = id;
        break;
      }
    }
  }
  const Composition* comp = findComp(project, compId);
  if (!comp) return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>\n";
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(comp->width) +
                    "\" height=\"" + std::to_string(comp->height) + "\" viewBox=\"0 0 " +
                    std::to_string(comp->width) + " " + std::to_string(comp->height) + "\">\n";
  // The viewer shows the composition over its background colour: without it a
  // viewer's own (a browser's white) would hide white text.
  out += " <rect width=\"" + std::to_string(comp->width) + "\" height=\"" + std::to_string(comp->height) +
         "\" fill=\"" + colour(comp->background) + "\"/>\n";
  size_t next = 0;  // the next palette colour, counted over all layers
  size_t ids = 0;   // mask ids
  for (auto it = comp->layers.rbegin(); it != comp->layers.rend(); ++it) {
    const Layer* l = findLayer(project, *it);
    // A camera shows nothing itself; a layer shows only within its time.
    if (!l || l->kind == LayerKind::Camera || !layerShowsAt(project, l->id, comp->currentTime)) continue;
    const Time t = toLayerTime(project, l->id, comp->currentTime);
    const Affine toComp = layerToComp(project, l->id, comp->currentTime);
    out += " <g data-layer=\"" + escape(toUtf8(layerName(project, l->id))) + "\">\n";
    std::vector<LayerPath> paths = visiblePaths(project, l->id, t);
    if (l->kind == LayerKind::Text) {
      try {
        paths = textPaths(project, l->id, t);
      } catch (const std::exception&) {
        paths.clear();  // an unknown font draws nothing
      }
    }
    if (options.colourPerPath) {
      drawPieces(paths, toComp, next, out);
    } else {
      Canvas canvas{toComp, ids, ""};
      for (const Painting& p : l->kind == LayerKind::Text ? textPaintings(paths) : paintedContent(project, l->id, t)) {
        canvas.paint(p);
      }
      out += clipped(clippingMasks(project, l->id, t), toComp, ids, canvas.out);
    }
    std::vector<LayerPath> masks;
    for (Id m : findProp(project, childByMatchName(project, l->root, "ADBE Mask Parade"))->children) {
      LayerPath lp;
      lp.contents = m;
      lp.shape = valueAt(project, pathStreamOf(project, m), t).value_or(Value{}).path;
      masks.push_back(lp);
    }
    std::string maskOut;
    drawPaths(masks, toComp, maskOut);
    for (size_t pos = 0; (pos = maskOut.find("/>", pos)) != std::string::npos; pos += 30) {
      maskOut.insert(pos, " stroke-dasharray=\"4 4\"");
    }
    out += maskOut;
    out += " </g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace host
