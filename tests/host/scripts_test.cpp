// The stand-in's script templates: the source rectangle answers and unknown
// scripts.
#include <algorithm>
#include <charconv>
#include <vector>

#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/scripts/Scripts.h"
#include "support/HostTest.h"

namespace {

using host::Id;

// Builds the source rectangle query as script text. It reads the active item, asks its layer
// `layerNumber` for `sourceRectAtTime` at `seconds`, and returns left, top, width and height.
// `seconds` is spliced in verbatim, so callers pass it already formatted, such as "0.033333".
// `extents` becomes the literal true or false.
std::string sourceRectScript(int layerNumber, const std::string& seconds, bool extents) {
  return "\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\tvar vRct = vAi.layer(" +
         std::to_string(layerNumber) + ").sourceRectAtTime(" + seconds + ", " + (extents ? "true" : "false") +
         ");\n\t\t\treturn [ vRct.left, vRct.top, vRct.width, vRct.height ];\n\t\t})();\n\t";
}

// Each test gets a fresh 200 by 100 composition named C. The helpers find and edit properties of
// the host project by match name.
class HostScripts : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The 200 by 100 size is what a solid with no size of its own reports later, as "0,0,200,100".
    comp = openComp(200, 100, u"C");
  }
  host::Project& p() { return h().project; }
  // Returns the "ADBE Root Vectors Group" under the layer's root, the group that holds a shape
  // layer's contents.
  Id ctt(Id layer) { return host::childByMatchName(p(), host::findLayer(p(), layer)->root, "ADBE Root Vectors Group"); }
  Id kid(Id g, const char* mn) { return host::childByMatchName(p(), g, mn); }
  // A closed square path from (x0, y0) to (x1, y1) in a new path group of `group`.
  Id square(Id group, double x0, double y0, double x1, double y1) {
    const Id pg = host::addProperty(p(), group, "ADBE Vector Shape - Group");
    host::Value v;
    // The corners go in the order (x0,y0), (x1,y0), (x1,y1), (x0,y1), with the vertex tangents
    // left at their defaults. For example, square(g, 10, 20, 40, 60) covers left 10, top 20, width
    // 30, height 40.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
      host::Vertex vx;
      vx.x = x;
      vx.y = y;
      v.path.vertices.push_back(vx);
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void, and this one returns the group's id.
    EXPECT_TRUE(host::setValue(p(), kid(pg, "ADBE Vector Shape"), v));
    return pg;
  }
  std::string rect(int number, bool extents) {
    // Queries layer `number` at 0.033333 seconds. It returns the comma-joined result text and
    // streams the host's error message if the run fails.
    const host::ScriptRun r = host::runScript(sourceRectScript(number, "0.033333", extents));
    EXPECT_TRUE(r.known && r.ok) << r.error;
    return r.result;
  }
  // Writes a three-component numeric value. ASSERT is usable here because the helper returns void.
  void setNum(Id prop, std::array<double, 3> num) {
    host::Value v;
    v.num = num;
    ASSERT_TRUE(host::setValue(p(), prop, v));
  }
  Id comp = 0;
};

TEST_F(HostScripts, SourceRectangleOfShapeLayers) {
  const Id empty = host::addShapeLayer(p(), comp, u"Empty");
  const Id shape = host::addShapeLayer(p(), comp, u"Shape");  // layer 1, Empty is 2
  square(ctt(shape), 10, 20, 40, 60);
  // From the square 10,20 to 40,60: left 10, top 20, width 40-10=30, height 60-20=40. The layer
  // with no paths answers all zeros.
  EXPECT_EQ(rect(1, false), "10,20,30,40");
  EXPECT_EQ(rect(2, false), "0,0,0,0");

  const Id stroke = host::addProperty(p(), ctt(shape), "ADBE Vector Graphic - Stroke");
  setNum(kid(stroke, "ADBE Vector Stroke Width"), {4, 0, 0});
  EXPECT_EQ(rect(1, false), "10,20,30,40") << "strokes count only with extents";
  // A stroke of width 4 adds half its width, 2, on every side: 10-2=8, 20-2=18, 30+4=34, 40+4=44.
  EXPECT_EQ(rect(1, true), "8,18,34,44");

  const Id g = host::addProperty(p(), ctt(shape), "ADBE Vector Group");
  square(kid(g, "ADBE Vectors Group"), 0, 0, 10, 10);
  const Id tg = kid(g, "ADBE Vector Transform Group");
  setNum(kid(tg, "ADBE Vector Position"), {100, 100, 0});
  setNum(kid(tg, "ADBE Vector Scale"), {200, 50, 0});
  // The 0..10 square scaled by 200% and 50% becomes 20 by 5. Moved to 100,100 it spans x 100..120
  // and y 100..105, taking the group's anchor at 0,0. Joined with x 10..40 and y 20..60, the box
  // is left 10, top 20, width 120-10=110, height 105-20=85.
  EXPECT_EQ(rect(1, false), "10,20,110,85") << "a group's transform moves and scales its paths";
  ASSERT_TRUE(host::setEyeball(p(), g, false));
  EXPECT_EQ(rect(1, false), "10,20,30,40") << "a hidden group's paths do not count";
  (void)empty;
}

TEST_F(HostScripts, SourceRectangleOfCurvesIsExact) {
  const Id shape = host::addShapeLayer(p(), comp, u"Curve");
  const Id pg = host::addProperty(p(), ctt(shape), "ADBE Vector Shape - Group");
  host::Value v;
  host::Vertex a, b;
  // The tangents are relative to their vertex, so the control points are (0,-40) and (100,-40).
  // The curve's y is -120·t·(1-t), which peaks at t=0.5 at -30. The box therefore tops out at -30,
  // not at the handles' -40.
  a.x = 0, a.y = 0, a.outX = 0, a.outY = -40;
  b.x = 100, b.y = 0, b.inX = 0, b.inY = -40;
  v.path.vertices = {a, b};
  v.path.open = true;
  ASSERT_TRUE(host::setValue(p(), kid(pg, "ADBE Vector Shape"), v));
  EXPECT_EQ(rect(1, false), "0,-30,100,30") << "the arch peaks at 3/4 of its handles";
}

TEST_F(HostScripts, SourceRectangleOfTextAndSolids) {
  const Id text = host::addTextLayer(p(), comp, host::makeText(u"Ag", host::CharStyle{}), u"T");
  // This run asks for time 0 and parses the four numbers itself instead of comparing text, because
  // a text layer's box depends on glyph metrics.
  const host::ScriptRun r = host::runScript(sourceRectScript(1, "0.000000", false));
  ASSERT_TRUE(r.ok);
  std::vector<double> n;
  // Splits on commas. `pos <= size` lets the last field, which has no comma after it, be parsed.
  // When no comma is found, `find` returns npos and is clamped to the end. An empty result parses
  // one empty field, which fails `from_chars` and leaves one number, so the size check below
  // fails.
  for (size_t pos = 0; pos <= r.result.size();) {
    const size_t comma = std::min(r.result.find(',', pos), r.result.size());
    double d = 0;
    EXPECT_EQ(std::from_chars(r.result.data() + pos, r.result.data() + comma, d).ec, std::errc());
    n.push_back(d);
    pos = comma + 1;
  }
  ASSERT_EQ(n.size(), 4u);
  // `t` is the top and `hgt` the height. Top plus height is the bottom relative to the baseline at
  // 0.
  const double t = n[1], w = n[2], hgt = n[3];
  EXPECT_GT(w, 50);
  EXPECT_LT(t, -50) << "glyphs rise above the baseline";
  EXPECT_GT(t + hgt, 10) << "g descends below it";
  // The solid becomes layer 1 and pushes the text down. Given no size, it reports the full
  // composition.
  host::addSolidLayer(p(), comp, u"S", host::Color{});
  EXPECT_EQ(rect(1, false), "0,0,200,100");
  (void)text;
}

TEST_F(HostScripts, UnknownScriptsAndScriptErrors) {
  // A script that matches no template is reported as not known, rather than run.
  const host::ScriptRun unknown = host::runScript("app.quit();");
  EXPECT_FALSE(unknown.known);
  // Layer 5 does not exist in this composition. The template is still recognised, but the run
  // fails.
  const host::ScriptRun outOfRange = host::runScript(sourceRectScript(5, "0.000000", false));
  EXPECT_TRUE(outOfRange.known);
  EXPECT_FALSE(outOfRange.ok);
  // With no viewer active the query is refused as well.
  h().project.viewerActive = false;
  const host::ScriptRun noComp = host::runScript(sourceRectScript(1, "0.000000", false));
  EXPECT_FALSE(noComp.ok);
}

TEST_F(HostScripts, NumbersAsTheScriptEngineWritesThem) {
  struct Case {
    double v;
    const char* text;
  };
  // Negative zero prints as "0", whole numbers print without a fraction, and 0.1 prints in its
  // short form, not as its full binary expansion.
  for (const Case& c : {Case{0, "0"}, Case{-0.0, "0"}, Case{1.5, "1.5"}, Case{-20, "-20"}, Case{0.1, "0.1"},
                        Case{123456.25, "123456.25"}}) {
    EXPECT_EQ(host::scriptNumber(c.v), c.text);
  }
}

}  // namespace
