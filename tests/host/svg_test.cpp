// The picture of a composition: visible paths moved into composition space.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/model/Shapes.h"
#include "host/scene/ProjectLoader.h"
#include "host/scene/Svg.h"
#include "host/scripts/Scripts.h"

using namespace host;

namespace {

// One shape layer with a square path at (10, 0) in a group, under a parent null.
std::string scene(const std::string& layerExtra, const std::string& groupExtra) {
  return R"({"items": [{"kind": "composition", "width": 400, "height": 300, "selected": true, "layers": [
    {"kind": "shape", "name": "S", "parent": 1, )" + layerExtra + R"(
     "contents": [{"matchName": "ADBE Vector Group", )" + groupExtra + R"(
       "contents": [{"matchName": "ADBE Vector Shape - Group",
                     "path": {"vertices": [[10, 0], [20, 0], [20, 10]]}},
                    {"matchName": "ADBE Vector Graphic - Fill"}]}]},
    {"kind": "null", "transform": {"ADBE Position": [1000, 2000, 0]}}]}]})";
}

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(HostSvg, PathsAreDrawnInCompositionSpace) {
  struct Case {
    std::string layer, group, firstPoint;
  };
  const std::vector<Case> cases = {
      // the layer's rotation: (10, 0) turns to (0, 10), then the position and the parent's
      {R"("transform": {"ADBE Position": [100, 50, 0], "ADBE Rotate Z": 90},)", "", "M1100 2060 "},
      // anchor and scale: (10 - 10) * 2
      {R"("transform": {"ADBE Anchor Point": [10, 0, 0], "ADBE Position": [0, 0, 0], "ADBE Scale": [200, 200, 100]},)",
       "", "M1000 2000 "},
      // the group's own position and scale come first
      {R"("transform": {"ADBE Position": [0, 0, 0]},)",
       R"("transform": {"ADBE Vector Position": [5, 5], "ADBE Vector Scale": [50, 50]},)", "M1010 2005 "},
  };
  for (const Case& c : cases) {
    const std::string svg = renderSvg(projectFromText(scene(c.layer, c.group)));
    EXPECT_NE(svg.find(c.firstPoint), std::string::npos) << c.firstPoint << "\n" << svg;
  }
}

TEST(HostSvg, HiddenContentIsLeftOut) {
  const std::vector<std::pair<std::string, std::string>> hidden = {
      {"", R"("eyeball": false,)"},
      {R"("flags": [],)", ""},
  };
  EXPECT_EQ(count(renderSvg(projectFromText(scene("", ""))), "<path"), 1u);
  for (const auto& [layer, group] : hidden) {
    EXPECT_EQ(count(renderSvg(projectFromText(scene(layer, group))), "<path"), 0u) << layer << group;
  }
}

TEST(HostSvg, TextLayersDrawTheirGlyphs) {
  const Project p = projectFromText(R"({"items": [{"kind": "composition", "selected": true, "layers": [
    {"kind": "text", "text": "io", "size": 50}]}]})");
  const std::vector<LayerPath> paths = textPaths(p, layerAt(p, activeItem(p), 0), Time{});
  EXPECT_EQ(paths.size(), 4u) << "i: stem and dot; o: outer and hole";
  EXPECT_EQ(count(renderSvg(p), "<path"), 1u) << "one path per text, so holes stay holes";
}

TEST(HostSvg, RectanglesAreDrawnFromTheirSizeAndPosition) {
  const Project p = projectFromText(R"({"items": [{"kind": "composition", "selected": true, "layers": [
    {"kind": "shape", "transform": {"ADBE Position": [100, 100, 0]}, "contents": [
      {"matchName": "ADBE Vector Shape - Rect", "ADBE Vector Rect Size": [20, 10],
       "ADBE Vector Rect Position": [5, 0]}, {"matchName": "ADBE Vector Graphic - Fill"}]}]}]})");
  EXPECT_NE(renderSvg(p).find("M115 95 "), std::string::npos) << renderSvg(p);
}

// The source rectangle walks the same visible content as the picture.
TEST(HostSvg, SourceRectangleIsTheBoxOfTheVisibleContent) {
  const Project p = projectFromText(R"({"items": [{"kind": "composition", "selected": true, "layers": [
    {"kind": "shape", "contents": [
      {"matchName": "ADBE Vector Group", "transform": {"ADBE Vector Scale": [200, 200]}, "contents": [
        {"matchName": "ADBE Vector Shape - Group",
         "path": {"vertices": [[-10, -10], [10, -10], [10, 10], [-10, 10]]}},
        {"matchName": "ADBE Vector Graphic - Stroke", "ADBE Vector Stroke Width": 4}]},
      {"matchName": "ADBE Vector Group", "eyeball": false, "contents": [
        {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[500, 500], [600, 600]]}}]}]},
    {"kind": "shape"}]}]})");
  const Id comp = activeItem(p);
  struct Case {
    int layer;
    bool extents;
    SourceRect box;
  };
  const std::vector<Case> cases = {
      {0, false, {-20, -20, 40, 40}},
      {0, true, {-24, -24, 48, 48}},  // the stroke, scaled with its group
      {1, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SourceRect r = sourceRect(p, layerAt(p, comp, c.layer), Time{}, c.extents);
    EXPECT_DOUBLE_EQ(r.left, c.box.left);
    EXPECT_DOUBLE_EQ(r.top, c.box.top);
    EXPECT_DOUBLE_EQ(r.width, c.box.width);
    EXPECT_DOUBLE_EQ(r.height, c.box.height);
  }
}

// One colour per path: every path of a group drawn alone, each in the next
// colour, so the pieces of a cut can be told apart; open paths unfilled.
TEST(HostSvg, OneColourPerPath) {
  const Project p = projectFromText(R"({"items": [{"kind": "composition", "width": 100, "height": 100, "selected": true,
    "layers": [{"kind": "shape", "contents": [{"matchName": "ADBE Vector Group", "contents": [
      {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[0, 0], [10, 0], [10, 10]]}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[2, 2], [4, 2], [4, 4]]}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[0, 0], [5, 5]], "open": true}},
      {"matchName": "ADBE Vector Graphic - Fill"}]}]}]}]})");
  const std::string together = renderSvg(p);
  EXPECT_EQ(count(together, "<path "), 1u);
  const std::string pieces = renderSvg(p, SvgOptions{true});
  EXPECT_EQ(count(pieces, "<path "), 3u);
  EXPECT_EQ(count(pieces, "stroke=\"#e6194b\""), 1u);
  EXPECT_EQ(count(pieces, "stroke=\"#3cb44b\""), 1u);
  EXPECT_EQ(count(pieces, "fill=\"none\""), 1u);
}

// A layer name is outside input: quotes, markup and control characters
// (NUL included) never make the picture ill-formed.
TEST(HostSvg, LayerNamesAreEscaped) {
  Project p = projectFromText(scene("", ""));
  std::u16string name = u"a\"<&>";
  name += u'\0';
  name += u"\x01\x1f\t\n\rb";
  findLayer(p, layerAt(p, activeItem(p), 0))->name = name;
  const std::string svg = renderSvg(p);
  EXPECT_NE(svg.find(R"(data-layer="a&quot;&lt;&amp;&gt;&#9;&#10;&#13;b")"), std::string::npos) << svg;
  for (char c : svg) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
}

// A layer shows only from its in point up to its out point (in point plus
// duration, the out point itself no longer), as the host's viewer shows it;
// its parent's time span plays no part. Each layer a 10 x 10 box at (100, 100)
// in a 10 s composition at 30 fps.
TEST(HostSvg, ALayerShowsOnlyWithinItsTime) {
  struct Case {
    const char* what;
    std::string layer;
    std::vector<std::pair<double, bool>> shown;  // composition seconds, whether the box is drawn there
  };
  const std::string fourToSix = R"("inPoint": 4, "duration": 2)";
  const std::vector<Case> cases = {
      {"in 4 s, out 6 s", fourToSix, {{0, false}, {1, false}, {3.9, false}, {4, true}, {5, true}, {5.95, true},
                                      {6, false}, {9, false}}},
      // in and duration are in layer time: offset 3 s + in point 1 s
      {"started at 3 s, in 1 s later", R"("offset": 3, "inPoint": 1, "duration": 2)",
       {{3, false}, {4, true}, {5.95, true}, {6, false}}},
      {"started before the composition", R"("offset": -5, "inPoint": 0, "duration": 6)", {{0, true}, {0.95, true}, {1, false}}},
      {"the whole composition", "", {{0, true}, {9.95, true}}},
      {"a parent living 4 s to 6 s", R"("parent": 1)", {{1, true}, {5, true}, {9, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = projectFromText(R"({"items": [{"kind": "composition", "width": 400, "height": 300, "frameRate": 30,
      "duration": 10, "selected": true, "layers": [
      {"kind": "shape", "name": "Box", )" + c.layer + (c.layer.empty() ? "" : ", ") + R"(
       "transform": {"ADBE Position": [100, 100, 0]}, "contents": [
         {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[0, 0], [10, 0], [10, 10], [0, 10]]}},
         {"matchName": "ADBE Vector Graphic - Fill"}]},
      {"kind": "null", )" + fourToSix + R"(}]}]})");
    for (const auto& [at, drawn] : c.shown) {
      SCOPED_TRACE(at);
      findComp(p, activeItem(p))->currentTime = Time{std::llround(at * 30), 30};
      const std::string svg = renderSvg(p);
      EXPECT_EQ(count(svg, R"(<path d="M100 100 C100 100 110 100 110 100)"), drawn ? 1u : 0u) << svg;
      EXPECT_EQ(count(svg, R"(data-layer="Box")"), drawn ? 1u : 0u);
    }
  }
}
