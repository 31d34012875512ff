// The picture draws what the host would draw: hidden items stay hidden, a
// fill or stroke paints the paths above it in its group and sub-groups,
// Trim Paths and Merge Paths change the paths above them, and a made
// write-on layer draws as far as its SV_Value has got.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/model/Expressions.h"
#include "host/model/PathMeasure.h"
#include "host/model/Shapes.h"
#include "host/scene/ProjectLoader.h"
#include "host/scene/Svg.h"
#include "ln/LnMakeFixture.h"

using namespace host;

namespace {

const char* const kFill = R"({"matchName": "ADBE Vector Graphic - Fill", "ADBE Vector Fill Color": [1, 1, 0, 0]})";
const char* const kStroke =
    R"({"matchName": "ADBE Vector Graphic - Stroke", "ADBE Vector Stroke Color": [1, 0, 0, 1], "ADBE Vector Stroke Width": 3})";

std::string square(int x) {
  const std::string a = std::to_string(x), b = std::to_string(x + 10);
  return R"({"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[)" + a + ",0],[" + b + ",0],[" + b +
         ",10],[" + a + ",10]]}}";
}

// A shape layer whose root contents are `items` (JSON, comma-separated).
Project layerOf(const std::string& items, const std::string& layerExtra = "") {
  return projectFromText(R"({"items": [{"kind": "composition", "width": 400, "height": 300, "selected": true,
    "layers": [{"kind": "shape", )" + layerExtra + R"("transform": {"ADBE Position": [0, 0, 0]}, "contents": [)" +
                         items + "]}]}]}");
}

std::vector<Painting> paintings(const Project& p) {
  return paintedContent(p, layerAt(p, activeItem(p), 0), Time{});
}

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The grey the picture's first gradient paints at composition point (x, y),
// 0 (black) to 255 (white), read from the SVG as a viewer reads it: the
// point taken back through the gradient's transform, its place along the
// ramp (past the ends the end colours), white at 0, black at 1. -1 when the
// picture has no gradient.
double rampGreyAt(const std::string& svg, double x, double y) {
  const std::size_t open = svg.find("Gradient id=\"ramp");
  if (open == std::string::npos) return -1;
  const bool radial = svg.compare(open - 6, 6, "radial") == 0;
  const std::string element = svg.substr(open, svg.find('>', open) - open);
  const auto attr = [&](const std::string& name) -> std::string {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t from = at + name.size() + 3;
    return element.substr(from, element.find('"', from) - from);
  };
  const auto number = [&](const char* name) { return std::strtod(attr(name).c_str(), nullptr); };
  // x' = a x + c y + e, y' = b x + d y + f; `m` then `n`.
  using M = std::array<double, 6>;
  const auto then = [](const M& m, const M& n) {
    return M{n[0] * m[0] + n[2] * m[1], n[1] * m[0] + n[3] * m[1], n[0] * m[2] + n[2] * m[3],
             n[1] * m[2] + n[3] * m[3], n[0] * m[4] + n[2] * m[5] + n[4], n[1] * m[4] + n[3] * m[5] + n[5]};
  };
  M t{1, 0, 0, 1, 0, 0};
  const std::string list = attr("gradientTransform");
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t paren = list.find('(', at), close = list.find(')', at);
    if (paren == std::string::npos || close == std::string::npos) break;
    std::string name = list.substr(at, paren - at);
    name.erase(0, name.find_first_not_of(' '));
    std::vector<double> v;
    const char* p = list.c_str() + paren + 1;
    for (char* end = nullptr; p < list.c_str() + close; p = end) {
      v.push_back(std::strtod(p, &end));
      if (end == p) break;
    }
    const std::size_t given = v.size();
    v.resize(6, 0.0);
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    const double c = std::cos(v[0] * kDeg), s = std::sin(v[0] * kDeg);
    M f{1, 0, 0, 1, 0, 0};
    if (name == "matrix") f = {v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate") f = {1, 0, 0, 1, v[0], v[1]};
    if (name == "scale") f = {v[0], 0, 0, given > 1 ? v[1] : v[0], 0, 0};
    if (name == "rotate") f = then(then(M{1, 0, 0, 1, -v[1], -v[2]}, M{c, s, -s, c, 0, 0}), M{1, 0, 0, 1, v[1], v[2]});
    t = then(f, t);  // the list's first function is applied last
    at = close + 1;
  }
  const double det = t[0] * t[3] - t[1] * t[2];
  const double px = x - t[4], py = y - t[5];
  const double gx = (t[3] * px - t[2] * py) / det, gy = (-t[1] * px + t[0] * py) / det;
  double along = 0;
  if (radial) {
    along = std::hypot(gx - number("cx"), gy - number("cy")) / number("r");
  } else {
    const double dx = number("x2") - number("x1"), dy = number("y2") - number("y1");
    along = ((gx - number("x1")) * dx + (gy - number("y1")) * dy) / (dx * dx + dy * dy);
  }
  return 255 * (1 - std::clamp(along, 0.0, 1.0));
}

std::vector<double> firstXs(const std::vector<ShapeNode>& shapes) {
  std::vector<double> out;
  for (const ShapeNode& n : shapes) out.push_back(n.path.vertices.empty() ? -1 : n.path.vertices.at(0).x);
  return out;
}

}  // namespace

// What each picture paints: per painting (back to front) a fill "F" or stroke
// "S" and the x of each path's first vertex.
TEST(HostSvgPaint, FillsAndStrokesPaintThePathsAboveThem) {
  struct Case {
    const char* what;
    std::string items, layerExtra;
    std::vector<std::pair<char, std::vector<double>>> painted;
  };
  const std::string hiddenFill = std::string(kFill).insert(1, R"("eyeball": false, )");
  const std::vector<Case> cases = {
      {"a path with a fill", square(0) + "," + kFill, "", {{'F', {0}}}},
      {"a path without paint", square(0), "", {}},
      {"paint above the path paints nothing", std::string(kFill) + "," + square(0), "", {}},
      {"hidden fill", square(0) + "," + hiddenFill, "", {}},
      {"hidden layer", square(0) + "," + kFill, R"("flags": [], )", {}},
      {"hidden path", std::string(R"({"matchName": "ADBE Vector Shape - Group", "eyeball": false, "path": {"vertices": [[0,0],[1,0],[1,1]]}},)") +
           square(20) + "," + kFill,
       "", {{'F', {20}}}},
      // The fill sits above the second path: it paints only the first; the
      // stroke below both paints both. The upper paint is in front.
      {"order", square(0) + "," + kFill + "," + square(20) + "," + kStroke, "", {{'S', {0, 20}}, {'F', {0}}}},
      // A group's paths pass up to the paints below the group; a hidden group
      // passes nothing.
      {"sub-group", R"({"matchName": "ADBE Vector Group", "transform": {"ADBE Vector Position": [5, 0]}, "contents": [)" +
                        square(0) + "]}," + kFill,
       "", {{'F', {5}}}},
      {"hidden group", R"({"matchName": "ADBE Vector Group", "eyeball": false, "contents": [)" + square(0) + "," +
                           kFill + "]}," + square(40) + "," + kStroke,
       "", {{'S', {40}}}},
      // A paint inside the group does not reach the paths beside the group.
      {"paint inside a group", square(40) + R"(, {"matchName": "ADBE Vector Group", "contents": [)" + square(0) + "," +
                                   kFill + "]}",
       "", {{'F', {0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project p = layerOf(c.items, c.layerExtra);
    std::vector<std::pair<char, std::vector<double>>> got;
    if (findLayer(p, layerAt(p, activeItem(p), 0))->flags & LayerFlag::VideoActive) {
      for (const Painting& paint : paintings(p)) got.push_back({paint.stroke ? 'S' : 'F', firstXs(paint.shapes)});
    }
    EXPECT_EQ(got, c.painted);
    // The picture draws exactly those.
    EXPECT_EQ(count(renderSvg(p), "<path "), c.painted.size());
  }
}

TEST(HostSvgPaint, StrokeWidthFollowsTheGroupScale) {
  const Project p = layerOf(R"({"matchName": "ADBE Vector Group", "transform": {"ADBE Vector Scale": [200, 200]},
    "contents": [)" + square(0) + "," + kStroke + "]}");
  const std::vector<Painting> got = paintings(p);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_DOUBLE_EQ(got[0].width, 6);
  EXPECT_NE(renderSvg(p).find("stroke-width=\"6\""), std::string::npos);
}

// A group's skew is drawn within -85..85 degrees, as the host holds it: a
// value beyond is drawn at the limit (x' = x - tan(skew) y).
TEST(HostSvgPaint, ASkewBeyondTheLimitIsDrawnAtIt) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  for (const auto& [skew, drawn] : {std::pair{40.0, 40.0}, {85.0, 85.0}, {134.9, 85.0}, {-300.0, -85.0}}) {
    SCOPED_TRACE(skew);
    const Project p = layerOf(R"({"matchName": "ADBE Vector Group", "transform": {"ADBE Vector Skew": )" +
                              std::to_string(skew) + R"(}, "contents": [)" + square(0) + "," + kFill + "]}");
    const std::vector<Painting> got = paintings(p);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].shapes.size(), 1u);
    const std::vector<Vertex>& v = got[0].shapes[0].path.vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2].x, 10 - std::tan(drawn * kDeg) * 10, 1e-9);
    EXPECT_NEAR(v[2].y, 10, 1e-9);
  }
}

// Trim Paths keeps the part between start and end (percent of the length),
// moved round by the offset (degrees); a closed path trimmed across its first
// vertex stays one piece, an open one falls into two.
TEST(HostSvgPaint, TrimPathsTrimsThePathsAboveIt) {
  const std::string line = R"({"matchName": "ADBE Vector Shape - Group", "path": {"open": true, "vertices": [[0,0],[100,0]]}})";
  const std::string ring = R"({"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[0,0],[100,0],[100,100],[0,100]]}})";
  auto trim = [](double s, double e, double o, int type = 1) {
    return R"({"matchName": "ADBE Vector Filter - Trim", "ADBE Vector Trim Start": )" + std::to_string(s) +
           R"(, "ADBE Vector Trim End": )" + std::to_string(e) + R"(, "ADBE Vector Trim Offset": )" + std::to_string(o) +
           R"(, "ADBE Vector Trim Type": )" + std::to_string(type) + "}";
  };
  struct Case {
    const char* what;
    std::string items;
    std::vector<std::vector<double>> pieces;  // per painted path: first x, first y, last x, last y (empty: nothing)
  };
  const std::vector<Case> cases = {
      {"middle", line + "," + trim(25, 75, 0), {{25, 0, 75, 0}}},
      {"start above end", line + "," + trim(75, 25, 0), {{25, 0, 75, 0}}},
      {"nothing", line + "," + trim(40, 40, 0), {{}}},
      {"offset a quarter turn", line + "," + trim(0, 50, 90), {{25, 0, 75, 0}}},
      {"open, across the end", line + "," + trim(50, 100, 90), {{75, 0, 100, 0}, {0, 0, 25, 0}}},
      {"offset a whole turn and more", line + "," + trim(50, 100, 540), {{0, 0, 50, 0}}},
      {"closed, across the first vertex", ring + "," + trim(75, 100, 45), {{0, 50, 50, 0}}},
      // Trimmed individually: the two lines are one length of 200 after another.
      {"individually", line + "," + line + "," + trim(25, 75, 0, 2), {{50, 0, 100, 0}, {0, 0, 50, 0}}},
      {"below the paint: untouched", line + "," + kStroke + "," + trim(25, 75, 0), {{0, 0, 100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Painting> got = paintings(layerOf(c.items + "," + kStroke));
    ASSERT_FALSE(got.empty());
    std::vector<std::vector<double>> pieces;
    std::vector<ShapeNode> leaves;
    for (const ShapeNode& n : got.back().shapes) {
      if (n.merge == 0) {
        leaves.push_back(n);
      } else {
        for (const ShapeNode& part : n.parts) leaves.push_back(part);
      }
    }
    for (const ShapeNode& n : leaves) {
      const auto& v = n.path.vertices;
      if (v.empty()) {
        pieces.push_back({});
        continue;
      }
      pieces.push_back({std::round(v.front().x * 1000) / 1000, std::round(v.front().y * 1000) / 1000,
                        std::round(v.back().x * 1000) / 1000, std::round(v.back().y * 1000) / 1000});
    }
    EXPECT_EQ(pieces, c.pieces);
  }
}

// Merge Paths combines the paths above it into one shape; the picture draws
// an intersection and a subtraction through masks.
TEST(HostSvgPaint, MergePathsCombinesThePathsAboveIt) {
  auto merge = [](int mode) {
    return R"({"matchName": "ADBE Vector Filter - Merge", "ADBE Vector Merge Type": )" + std::to_string(mode) + "}";
  };
  struct Case {
    int mode;
    size_t masks;
  };
  for (const Case& c : std::vector<Case>{{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}) {
    SCOPED_TRACE(c.mode);
    const Project p = layerOf(square(0) + "," + square(5) + "," + merge(c.mode) + "," + square(40) + "," + kFill);
    const std::vector<Painting> got = paintings(p);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].shapes.size(), 2u) << "the merged shape, then the path below the merge";
    EXPECT_EQ(got[0].shapes[0].merge, c.mode);
    EXPECT_EQ(got[0].shapes[0].parts.size(), 2u);
    EXPECT_EQ(got[0].shapes[1].merge, 0);
    const std::string svg = renderSvg(p);
    EXPECT_EQ(count(svg, "<mask "), c.masks) << svg;
  }
  // A hidden merge combines nothing.
  const Project p = layerOf(square(0) + "," + square(5) + R"(, {"matchName": "ADBE Vector Filter - Merge", "eyeball": false}, )" + kFill);
  EXPECT_EQ(firstXs(paintings(p).at(0).shapes), (std::vector<double>{0, 5}));
}

namespace {

// A made "C" (one outline): the picture at the slider's keys and between them.
struct MadeGlyphPicture : lnmake::LnMakeFixture {
  void SetUp() override {
    lnmake::LnMakeFixture::SetUp();
    layer = addGlyph(u"C");
    select({layer});
    run();
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  }
  host::Id layer = host::kNoId;
};

double lengthOf(const PathShape& s) { return PathMeasure(s).length(); }

double distance(const Vertex& a, const Vertex& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST_F(MadeGlyphPicture, DrawsAsFarAsSVValueHasGot) {
  const Project& p = project();
  const Id contents = glyphContents(layer);
  const Id stroke = child(contents, u"SV_Stroke");
  ASSERT_NE(stroke, kNoId);
  const double loop = lengthOf(valueAt(p, pathStreamOf(p, stroke), Time{}).value().path);
  const Id slider = children(children(effectsOf(layer)).at(0)).at(0);

  struct Case {
    Time at;
    const char* what;
  };
  double drawnBefore = -1;
  for (const Case& c : {Case{{0, 30}, "0"}, Case{{15, 30}, "between"}, Case{{30, 30}, "100"}}) {
    SCOPED_TRACE(c.what);
    const double value = shownValueAt(p, slider, c.at).value().num[0];
    const std::vector<Painting> got = paintedContent(p, layer, c.at);
    // Only the glyph's fill paints: the bone has no paint of its own.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].stroke);
    // The trimmed loop plus the tip, intersected with the outline.
    ASSERT_EQ(got[0].shapes.size(), 1u);
    const ShapeNode& shape = got[0].shapes[0];
    ASSERT_EQ(shape.merge, 4);
    ASSERT_EQ(shape.parts.size(), 2u);
    ASSERT_EQ(shape.parts[0].merge, 2);
    ASSERT_EQ(shape.parts[0].parts.size(), 2u);
    EXPECT_EQ(shape.parts[1].merge, 0);
    EXPECT_EQ(shape.parts[1].path.vertices.size(),
              valueAt(p, pathStreamOf(p, child(contents, u"SV_Original")), Time{}).value().path.vertices.size());
    const PathShape& drawn = shape.parts[0].parts[0].path;
    const PathShape& tip = shape.parts[0].parts[1].path;
    ASSERT_EQ(tip.vertices.size(), 3u);
    const double tipWidth = distance(tip.vertices[0], tip.vertices[2]);
    const double drawnLength = drawn.vertices.empty() ? 0 : lengthOf(drawn);
    if (value <= 0) {
      EXPECT_EQ(drawnLength, 0) << "nothing drawn yet";
      EXPECT_NEAR(tipWidth, 0, 1e-9);
    } else if (value >= 100) {
      EXPECT_NEAR(drawnLength, loop, loop * 1e-6) << "the whole loop";
      EXPECT_NEAR(tipWidth, 0, 1e-9) << "no tip once written";
    } else {
      EXPECT_GT(drawnLength, 0.05 * loop);
      EXPECT_LT(drawnLength, 0.95 * loop);
      // The tip's base spans the two ends of the drawn part of the loop.
      EXPECT_GT(tipWidth, 1);
      EXPECT_NEAR(distance(tip.vertices[0], drawn.vertices.front()), 0, 1e-6 * loop);
      EXPECT_NEAR(distance(tip.vertices[2], drawn.vertices.back()), 0, 1e-6 * loop);
    }
    EXPECT_GT(drawnLength, drawnBefore);
    drawnBefore = drawnLength;
    // The picture: nothing before the stroke starts; afterwards the drawn part
    // (and the tip while drawing) inside the outline.
    findComp(project(), comp)->currentTime = c.at;
    const std::string svg = renderSvg(p);
    EXPECT_EQ(count(svg, "<path "), value <= 0 ? 0u : value >= 100 ? 2u : 3u) << svg;
    EXPECT_EQ(count(svg, "<mask "), value <= 0 ? 0u : 1u) << svg;
  }
}

// Gradient fills and strokes are drawn as SVG gradients from their start to
// their end point, moved into composition space with the path; the stand-in
// keeps no colour stops, so the ramp runs white to black.
TEST(HostSvgPaint, GradientsRunFromTheirStartToTheirEndPoint) {
  struct Case {
    const char* what;
    std::string items;
    const char* element;  // what the picture must hold
  };
  const std::string inGroup = R"({"matchName": "ADBE Vector Group", "transform": {"ADBE Vector Position": [5, 0],
    "ADBE Vector Scale": [200, 200]}, "contents": [)";
  const std::vector<Case> cases = {
      {"a linear fill",
       square(0) + R"(, {"matchName": "ADBE Vector Graphic - G-Fill", "ADBE Vector Grad Start Pt": [0, 5], "ADBE Vector Grad End Pt": [10, 5]})",
       R"(<linearGradient id="ramp1" gradientUnits="userSpaceOnUse" x1="0" y1="5" x2="10" y2="5">)"},
      {"a radial stroke in a scaled group",
       inGroup + square(0) +
           R"(, {"matchName": "ADBE Vector Graphic - G-Stroke", "ADBE Vector Grad Type": 2, "ADBE Vector Grad Start Pt": [5, 5], "ADBE Vector Grad End Pt": [5, 0]}]})",
       R"(<radialGradient id="ramp1" gradientUnits="userSpaceOnUse" cx="15" cy="10" r="10">)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project p = layerOf(c.items);
    const std::string svg = renderSvg(p);
    EXPECT_NE(svg.find(c.element), std::string::npos) << svg;
    EXPECT_NE(svg.find("url(#ramp1)"), std::string::npos);
    EXPECT_NE(svg.find(R"x(<stop offset="0" stop-color="rgb(255,255,255)"/><stop offset="1" stop-color="rgb(0,0,0)"/>)x"),
              std::string::npos);
  }
}

// A gradient's start and end points lie in the space of the group holding
// it: the ramp is drawn through that group's and the layer's transforms, so
// a circle of a radial ramp under a group or layer scaled unevenly shows as
// an ellipse, and a linear ramp's bands lean with a skewed group. Each case
// is a box from (-40, -40) to (40, 40) in its group, the layer or group at
// (200, 150); the grey painted at points of the composition, as a viewer
// shows it.
TEST(HostSvgPaint, GradientsAreDrawnInTheirGroupsSpace) {
  struct Case {
    const char* what;
    std::string layer, group, gradient;  // the layer's and the group's transforms, the gradient's fields
    std::vector<std::array<double, 3>> greys;  // x, y, the grey painted there
  };
  const std::string box =
      R"({"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]]}})";
  const std::string radial = R"("ADBE Vector Grad Type": 2, "ADBE Vector Grad Start Pt": [0, 0], "ADBE Vector Grad End Pt": [40, 0])";
  const std::string across = R"("ADBE Vector Grad Start Pt": [-40, 0], "ADBE Vector Grad End Pt": [40, 0])";
  const std::string diagonal = R"("ADBE Vector Grad Start Pt": [0, 0], "ADBE Vector Grad End Pt": [40, 40])";
  const std::string atCentre = R"("ADBE Position": [200, 150, 0])";
  // A point of a group turned by 30 degrees and scaled 300 x 50, in the composition.
  const auto turned = [](double x, double y) {
    const double c = std::cos(3.14159265358979323846 / 6), s = std::sin(3.14159265358979323846 / 6);
    return std::array<double, 2>{200 + c * x * 3 - s * y * 0.5, 150 + s * x * 3 + c * y * 0.5};
  };
  const std::array<double, 2> rim = turned(0, 40), halfway = turned(0, 20), side = turned(40, 0);
  const std::vector<Case> cases = {
      // An ellipse 120 x 20 over a box 240 x 40: dark at the box's top and
      // bottom edges, not a circle of radius 120 nearly white there.
      {"a radial fill in a group scaled 300 x 50", R"("ADBE Position": [0, 0, 0])",
       R"("ADBE Vector Position": [200, 150], "ADBE Vector Scale": [300, 50])", radial,
       {{200, 150, 255}, {200, 130, 0}, {200, 140, 127.5}, {260, 150, 127.5}, {320, 150, 0}}},
      {"a radial fill under a layer scaled 300 x 50", atCentre + R"(, "ADBE Scale": [300, 50, 100])", "", radial,
       {{200, 150, 255}, {200, 130, 0}, {200, 140, 127.5}, {260, 150, 127.5}}},
      {"a radial fill in a group turned and scaled 300 x 50", R"("ADBE Position": [0, 0, 0])",
       R"("ADBE Vector Position": [200, 150], "ADBE Vector Scale": [300, 50], "ADBE Vector Rotation": 30)", radial,
       {{200, 150, 255}, {rim[0], rim[1], 0}, {halfway[0], halfway[1], 127.5}, {side[0], side[1], 0}}},
      // x' = x - y: the bands lean with the box's sides.
      {"a linear fill in a skewed group", R"("ADBE Position": [0, 0, 0])",
       R"("ADBE Vector Position": [200, 150], "ADBE Vector Skew": 45)", across,
       {{200, 150, 127.5}, {180, 170, 127.5}, {260, 120, 255 * 10 / 80.0}, {195, 120, 255 * 75 / 80.0}}},
      {"a diagonal linear fill in a group scaled 300 x 50", R"("ADBE Position": [0, 0, 0])",
       R"("ADBE Vector Position": [200, 150], "ADBE Vector Scale": [300, 50])", diagonal,
       {{200, 150, 255}, {200, 160, 255 * 0.75}, {320, 150, 255 * 0.5}, {320, 170, 0}}},
      // A plain scale and turn keep the ramp's shape: the same grey at the same distance.
      {"a radial fill in a group turned and scaled evenly", R"("ADBE Position": [0, 0, 0])",
       R"("ADBE Vector Position": [200, 150], "ADBE Vector Scale": [200, 200], "ADBE Vector Rotation": 30)", radial,
       {{200, 150, 255}, {240, 150, 127.5}, {200, 190, 127.5}, {200, 230, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project p = projectFromText(R"({"items": [{"kind": "composition", "width": 400, "height": 300,
      "selected": true, "layers": [{"kind": "shape", "transform": {)" + c.layer + R"(}, "contents": [
      {"matchName": "ADBE Vector Group", "transform": {)" + c.group + R"(}, "contents": [)" + box +
                                      R"(, {"matchName": "ADBE Vector Graphic - G-Fill", )" + c.gradient + "}]}]}]}]}");
    const std::string svg = renderSvg(p);
    EXPECT_NE(svg.find(R"x(fill="url(#ramp1)")x"), std::string::npos) << svg;
    for (const auto& [x, y, grey] : c.greys) EXPECT_NEAR(rampGreyAt(svg, x, y), grey, 1) << x << ", " << y << "\n" << svg;
  }
}

// A layer's closed masks clip what it draws, their areas added, each as
// opaque as its mask; open masks clip nothing.
TEST(HostSvgPaint, MasksClipTheirLayer) {
  struct Case {
    const char* what;
    std::string masks;
    std::vector<std::string> inClip;  // the clip's paths, or none
  };
  const std::string box = R"({"matchName": "ADBE Mask Atom", "path": {"vertices": [[0,0],[5,0],[5,5]]}})";
  const std::string half =
      R"({"matchName": "ADBE Mask Atom", "ADBE Mask Opacity": 50, "path": {"vertices": [[20,0],[25,0],[25,5]]}})";
  const std::string open =
      R"({"matchName": "ADBE Mask Atom", "path": {"vertices": [[0,0],[5,0],[5,5]], "open": true}})";
  const std::vector<Case> cases = {
      {"no mask", "", {}},
      {"one mask", box, {R"(<path d="M0 0 C0 0 5 0 5 0 C5 0 5 5 5 5 C5 5 0 0 0 0 Z" fill="white"/>)"}},
      {"two masks, one half opaque", box + "," + half,
       {R"(<path d="M0 0 C0 0 5 0 5 0 C5 0 5 5 5 5 C5 5 0 0 0 0 Z" fill="white"/>)",
        R"(fill="white" fill-opacity="0.5"/>)"}},
      {"an open mask", open, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project p = layerOf(square(0) + "," + kFill, R"("masks": [)" + c.masks + "], ");
    const std::string svg = renderSvg(p);
    EXPECT_EQ(count(svg, "<mask id=\"clip"), c.inClip.empty() ? 0u : 1u) << svg;
    EXPECT_EQ(count(svg, "<g mask=\"url(#clip"), c.inClip.empty() ? 0u : 1u);
    for (const std::string& part : c.inClip) EXPECT_NE(svg.find(part), std::string::npos) << svg;
  }
}
