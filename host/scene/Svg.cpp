// The picture: the active composition (else the first one in the item walk)
// at its current time, layers bottom up, every visible path moved into
// composition space. A shape layer's paths of one contents group form one
// SVG path (so holes stay holes) painted with that group's first visible fill
// and stroke (an unpainted outline is drawn as a thin black line); text
// layers draw their glyphs; masks are dashed outlines. Layers whose video is
// off are left out. With colourPerPath every path is drawn alone, in the
// next colour of a fixed palette.
#include "host/scene/Svg.h"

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

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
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
  size_t next = 0;  // the next palette colour, counted over all layers
  for (auto it = comp->layers.rbegin(); it != comp->layers.rend(); ++it) {
    const Layer* l = findLayer(project, *it);
    if (!l || !(l->flags & LayerFlag::VideoActive)) continue;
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
      drawPaths(paths, toComp, out);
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
