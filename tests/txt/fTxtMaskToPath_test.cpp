// Masks to shapes: one filled shape layer per outer contour, its holes
// inside it running against it, all standing where the masks were.
#include "txt/fTxtMaskToPath.h"

#include <functional>

#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "shp/ShpFixture.h"

namespace {

using shptest::ShpFixture;
using shptest::tWorldPath;

double fSignedArea(const std::vector<host::Vertex>& vs) {
  double s = 0;
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const host::Vertex& a = vs[i];
    const host::Vertex& b = vs[(i + 1) % vs.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

struct MasksTest : ShpFixture {
  host::Id source = host::kNoId;

  // A solid whose masks are the named contours, in order; it is the only
  // selected layer, so it is the active layer.
  void addMaskLayer(const std::vector<std::pair<std::u16string, host::PathShape>>& masks) {
    source = host::addSolidLayer(project(), comp, u"Masks", host::Color{});
    const host::Id parade = host::childByMatchName(project(), layerRec(source).root, "ADBE Mask Parade");
    for (const auto& [name, shape] : masks) {
      const host::Id m = host::addProperty(project(), parade, "ADBE Mask Atom");
      host::renameProperty(project(), m, name);
      host::Value v;
      v.path = shape;
      host::setValue(project(), host::childByMatchName(project(), m, "ADBE Mask Shape"), v);
    }
    selectLayers({source});
  }
  // The contours of the text as masks named after the character and the
  // contour's number ("B0", "B1", ...), fills before holes as the font gives them.
  void addGlyphMasks(const std::u16string& text) {
    std::vector<std::pair<std::u16string, host::PathShape>> masks;
    for (const host::GlyphChar& c : host::glyphOutlines(text)) {
      for (std::size_t i = 0; i < c.outlines.size(); ++i) {
        masks.emplace_back(c.ch + std::u16string(1, static_cast<char16_t>(u'0' + i)), glyphShape(c.outlines[i]));
      }
    }
    addMaskLayer(masks);
  }
  host::Id parent = host::kNoId;
  // The shape layers the command made, from the top.
  std::vector<host::Id> madeLayers() {
    std::vector<host::Id> out;
    for (host::Id l : layers()) {
      if (l != source && l != parent) out.push_back(l);
    }
    return out;
  }
};

TEST_F(MasksTest, GlyphContoursBecomeOneLayerPerOuterContourWithItsHoles) {
  addGlyphMasks(u"OB8%");
  setLyrTfm(source, {100, 50}, {300, 400}, {120, 80}, 20);
  parent = host::addNullLayer(project(), comp, u"P");
  setLyrTfm(parent, {0, 0}, {50, -20}, {90, 90}, -10);
  ASSERT_TRUE(host::setLayerParent(project(), source, parent));
  selectLayers({source});
  const auto masks = maskWorld(source);
  ASSERT_EQ(run("Te_MaskstoShapes"), A_Err_NONE);

  const std::vector<host::Id> made = madeLayers();
  ASSERT_EQ(made.size(), 6u);
  ASSERT_EQ(layers().size(), 8u);
  EXPECT_EQ(layers().at(0), parent);
  EXPECT_EQ(layers().at(7), source) << "the new layers stand above the source";
  EXPECT_FALSE(layerRec(source).flags & host::LayerFlag::VideoActive);
  EXPECT_EQ(selectedLayers().size(), 6u);
  // From the top, the contours in reading order; each layer named after its
  // outer contour, holding it first and then its holes.
  std::vector<std::u16string> names;
  for (host::Id l : made) names.push_back(nameOf(l));
  EXPECT_EQ(std::vector<std::u16string>(names.begin(), names.begin() + 3),
            (std::vector<std::u16string>{u"O0", u"B0", u"80"}));
  EXPECT_EQ(pathNamesOf(made.at(0)), (std::vector<std::string>{"O0", "O1"}));
  EXPECT_EQ(pathNamesOf(made.at(1)).size(), 3u);
  EXPECT_EQ(pathNamesOf(made.at(1)).at(0), "B0");
  EXPECT_EQ(pathNamesOf(made.at(2)).size(), 3u);
  std::size_t percentPaths = 0;
  for (std::size_t i = 3; i < 6; ++i) percentPaths += pathNamesOf(made.at(i)).size();
  EXPECT_EQ(percentPaths, 5u) << "two rings with a hole each and the slash";
  // Every hole runs against its contour.
  for (host::Id l : made) {
    const std::vector<tWorldPath> w = world({l});
    ASSERT_FALSE(w.empty());
    const bool outerPositive = fSignedArea(w.at(0).vertices) > 0;
    for (std::size_t i = 1; i < w.size(); ++i) EXPECT_NE(fSignedArea(w.at(i).vertices) > 0, outerPositive);
  }
  // Nothing moved: the paths are the masks where the source showed them.
  std::vector<tWorldPath> shapes;
  for (host::Id l : made) {
    for (const tWorldPath& w : world({l})) shapes.push_back(w);
  }
  EXPECT_TRUE(sameWorld(shapes, masks, 1e-6, true));
  // Filled, white, stroke off.
  const host::Id g = host::childAt(project(), contentsOf(made.at(0)), 0);
  EXPECT_EQ(host::findProp(project(), g)->name, u"O0");
  const host::Id stroke = host::childByMatchName(project(), groupContents(g), "ADBE Vector Graphic - Stroke");
  const host::Id fill = host::childByMatchName(project(), groupContents(g), "ADBE Vector Graphic - Fill");
  EXPECT_FALSE(host::findProp(project(), stroke)->eyeball);
  EXPECT_TRUE(host::findProp(project(), fill)->eyeball);
  EXPECT_EQ(host::findProp(project(), groupContents(g))->children.back(), fill);
  EXPECT_EQ(history(), std::vector<std::string>{"SV_Text_MaskToPath"});
}

TEST_F(MasksTest, ReadingOrderOfContoursAndHoles) {
  const auto square = [](double l, double t, double size, bool clockwise) {
    std::vector<std::vector<double>> pts = {{l, t}, {l + size, t}, {l + size, t + size}, {l, t + size}};
    if (!clockwise) std::reverse(pts.begin(), pts.end());
    return shapeOf(pts);
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, host::PathShape>> masks;
    const char* axis;
    const char* leftRight;
    std::vector<std::vector<std::string>> layersPaths;  // from the top
  };
  const Case cases[] = {
      {"one mask", {{u"a", square(0, 0, 10, true)}}, "0", "0", {{"a"}}},
      // A tall column: automatic still reads along x (left edges).
      {"column, automatic",
       {{u"top", square(20, 0, 10, true)}, {u"mid", square(10, 100, 10, true)}, {u"low", square(0, 200, 10, true)}},
       "0", "0", {{"low"}, {"mid"}, {"top"}}},
      {"right to left",
       {{u"a", square(0, 0, 10, true)}, {u"b", square(50, 0, 10, true)}}, "0", "1", {{"b"}, {"a"}}},
      // A ring with a dot in its middle: the dot's centre lies in the outer
      // contour, so it is the outer's second hole.
      {"ring and dot",
       {{u"outer", square(0, 0, 100, true)}, {u"inner", square(20, 20, 60, false)}, {u"dot", square(45, 45, 10, true)}},
       "0", "0", {{"outer", "inner", "dot"}}},
      // A hole's box centre outside every larger contour: a contour of its own.
      {"crescent",
       {{u"big", shapeOf({{0, 0}, {100, 0}, {100, 10}, {10, 10}, {10, 100}, {0, 100}})},
        {u"small", square(60, 60, 10, true)}},
       "0", "0", {{"big"}, {"small"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    addMaskLayer(c.masks);
    setOption("Gl_AutoHorizontalVerticalEx", c.axis);
    setOption("Gl_LeftRightEx", c.leftRight);
    const auto masks = maskWorld(source);
    ASSERT_EQ(run("Te_MaskstoShapes"), A_Err_NONE);
    std::vector<std::vector<std::string>> got;
    for (host::Id l : madeLayers()) got.push_back(pathNamesOf(l));
    EXPECT_EQ(got, c.layersPaths);
    std::vector<tWorldPath> shapes;
    for (host::Id l : madeLayers()) {
      const std::vector<tWorldPath> w = world({l});
      for (std::size_t i = 1; i < w.size(); ++i) {
        EXPECT_NE(fSignedArea(w.at(i).vertices) > 0, fSignedArea(w.at(0).vertices) > 0) << "hole " << i;
      }
      shapes.insert(shapes.end(), w.begin(), w.end());
    }
    EXPECT_TRUE(sameWorld(shapes, masks, 1e-6, true));
  }
}

TEST_F(MasksTest, AnOpenMaskIsWrittenClosed) {
  addMaskLayer({{u"open", shapeOf({{0, 0}, {50, 0}, {50, 50}}, true)}});
  ASSERT_EQ(run("Te_MaskstoShapes"), A_Err_NONE);
  const std::vector<tWorldPath> w = world(madeLayers());
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FALSE(w.at(0).open);
}

TEST_F(MasksTest, NothingToConvert) {
  struct Case {
    const char* what;
    int kind;  // 0 solid without masks, 1 text layer, 2 shape layer, 3 no active layer
  };
  for (const Case& c : {Case{"no mask", 0}, Case{"text layer", 1}, Case{"shape layer", 2}, Case{"two layers", 3}}) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id l = host::kNoId;
    if (c.kind == 0 || c.kind == 3) l = host::addSolidLayer(project(), comp, u"S", host::Color{});
    if (c.kind == 1) l = host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"T");
    if (c.kind == 2) l = addPiecesLayer(u"Sh", {{u"p", shapeOf({{0, 0}, {10, 0}, {10, 10}})}});
    // Masks on text and shape layers too: only AV layers count.
    if (c.kind != 0) {
      const host::Id parade = host::childByMatchName(project(), layerRec(l).root, "ADBE Mask Parade");
      host::addProperty(project(), parade, "ADBE Mask Atom");
    }
    std::vector<host::Id> sel{l};
    if (c.kind == 3) sel.push_back(host::addSolidLayer(project(), comp, u"S2", host::Color{}));
    selectLayers(sel);
    expectNothing("Te_MaskstoShapes");
  }
}

// Layer space to the 3D world, through the layer and its parents, as the
// host places layers: a 2D layer's depth, X and Y rotation and orientation
// do nothing.
A_Matrix4 fWorld3D(ShpFixture& f, host::Id layer) {
  std::vector<tTfm> chain;
  for (host::Id at = layer; at != host::kNoId; at = f.layerRec(at).parent) {
    const auto v = [&](const char* mn) { return f.lyrVal(at, mn); };
    tTfm t;
    t.anchor = AEGP_ThreeDVal{v("ADBE Anchor Point")[0], v("ADBE Anchor Point")[1], v("ADBE Anchor Point")[2]};
    t.position = AEGP_ThreeDVal{v("ADBE Position")[0], v("ADBE Position")[1], v("ADBE Position")[2]};
    t.scale = fGetScRto(AEGP_ThreeDVal{v("ADBE Scale")[0], v("ADBE Scale")[1], v("ADBE Scale")[2]});
    t.xRotation = v("ADBE Rotate X")[0];
    t.yRotation = v("ADBE Rotate Y")[0];
    t.zRotation = v("ADBE Rotate Z")[0];
    t.orientation = AEGP_ThreeDVal{v("ADBE Orientation")[0], v("ADBE Orientation")[1], v("ADBE Orientation")[2]};
    if (!(f.layerRec(at).flags & host::LayerFlag::ThreeD)) fFlatten2DTfm(t);
    chain.insert(chain.begin(), t);
  }
  A_Matrix4 m = fGetIdtMtx();
  fPreMulToWldChain(chain, m);
  return m;
}

// Every vertex and handle end of the paths, in the 3D world, sorted.
std::vector<std::vector<long long>> fWorldPts(const std::vector<host::PathShape>& shapes, const A_Matrix4& m) {
  std::vector<std::vector<long long>> out;
  for (const host::PathShape& s : shapes) {
    for (const host::Vertex& v : s.vertices) {
      for (const auto& [x, y] : {std::make_pair(v.x, v.y), std::make_pair(v.x + v.inX, v.y + v.inY),
                                 std::make_pair(v.x + v.outX, v.y + v.outY)}) {
        const tPt3 w = fGetPt3FromMtx(m, tPt3{x, y, 0});
        out.push_back({std::llround(w.x * 1000), std::llround(w.y * 1000), std::llround(w.z * 1000)});
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A 3D source's masks lie in its plane, wherever it stands: the shapes made
// from them are 3D layers in that plane, every point where its mask's point
// was in the 3D world (so a camera sees them there too).
TEST_F(MasksTest, A3DSourceGivesShapesInItsPlane) {
  struct Case {
    const char* what;
    std::function<void(MasksTest&)> place;
  };
  const auto num = [](MasksTest& t, host::Id l, const char* mn, double a, double b = 0, double c = 0) {
    setNum(t.lyrTfm(l, mn), a, b, c);
  };
  const Case cases[] = {
      {"an Orientation (0, 0, 30) at a depth of 150",
       [&](MasksTest& t) {
         num(t, t.source, "ADBE Position", 400, 300, 150);
         num(t, t.source, "ADBE Orientation", 0, 0, 30);
       }},
      {"tilted: X Rotation 40, Orientation (0, 20, 0), scaled",
       [&](MasksTest& t) {
         num(t, t.source, "ADBE Anchor Point", 20, 10, 0);
         num(t, t.source, "ADBE Position", 300, 250, -80);
         num(t, t.source, "ADBE Rotate X", 40);
         num(t, t.source, "ADBE Orientation", 0, 20, 0);
         num(t, t.source, "ADBE Scale", 150, 80, 100);
       }},
      {"parented to a turned 3D null",
       [&](MasksTest& t) {
         t.parent = host::addNullLayer(project(), t.comp, u"P");
         t.layerRec(t.parent).flags |= host::LayerFlag::ThreeD;
         num(t, t.parent, "ADBE Position", 500, 300, 100);
         num(t, t.parent, "ADBE Rotate Y", 30);
         ASSERT_TRUE(host::setLayerParent(project(), t.source, t.parent));
         num(t, t.source, "ADBE Position", -100, 20, 60);
         t.selectLayers({t.source});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    parent = host::kNoId;
    addGlyphMasks(u"o");
    layerRec(source).flags |= host::LayerFlag::ThreeD;
    c.place(*this);
    std::vector<host::PathShape> masks;
    const host::Id parade = host::childByMatchName(project(), layerRec(source).root, "ADBE Mask Parade");
    for (host::Id m : host::findProp(project(), parade)->children) {
      masks.push_back(host::valueAt(project(), host::pathStreamOf(project(), m), compRec().currentTime)->path);
    }
    const auto want = fWorldPts(masks, fWorld3D(*this, source));
    const std::string before = dump();
    ASSERT_EQ(run("Te_MaskstoShapes"), A_Err_NONE);
    const std::vector<host::Id> made = madeLayers();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(layerRec(made.at(0)).flags & host::LayerFlag::ThreeD);
    std::vector<host::PathShape> shapes;
    for (const host::LayerPath& lp : host::visiblePaths(project(), made.at(0), compRec().currentTime)) {
      shapes.push_back(lp.shape);
    }
    EXPECT_EQ(fWorldPts(shapes, fWorld3D(*this, made.at(0))), want);
    ASSERT_EQ(undo(), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// A source that moves over time, by its own keys or expressions or by a
// parent's: shapes made at the current time would stand still while the masks
// move on, so it is refused by name and nothing changes.
TEST_F(MasksTest, AMovingSourceIsRefusedByName) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"keyed position",
       [&] {
         const host::Id pos = lyrTfm(source, "ADBE Position");
         for (int s : {0, 4}) {
           const int at = host::insertKey(project(), pos, host::Time{s, 1});
           host::Value v;
           v.num = {100.0 + 50.0 * s, 100.0 + 25.0 * s, 0};
           ASSERT_TRUE(host::setKeyValue(project(), pos, at, v));
         }
       }},
      {"an expression on the scale",
       [&] { ASSERT_TRUE(host::setExpression(project(), lyrTfm(source, "ADBE Scale"), u"[100, 100] * time")); }},
      {"a parent that turns",
       [&] {
         parent = host::addNullLayer(project(), comp, u"P");
         const host::Id rot = lyrTfm(parent, "ADBE Rotate Z");
         ASSERT_GE(host::insertKey(project(), rot, host::Time{0, 1}), 0);
         const int at = host::insertKey(project(), rot, host::Time{4, 1});
         host::Value v;
         v.num = {90, 0, 0};
         ASSERT_TRUE(host::setKeyValue(project(), rot, at, v));
         ASSERT_TRUE(host::setLayerParent(project(), source, parent));
         selectLayers({source});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    parent = host::kNoId;
    addGlyphMasks(u"B");
    c.make();
    const std::string before = dump();
    const std::vector<std::string> names = history();
    ASSERT_EQ(run("Te_MaskstoShapes"), A_Err_NONE);
    ASSERT_EQ(host::theHost().dialogs.size(), 1u);
    const std::string shown = host::theHost().dialogs.at(0).text;
    EXPECT_NE(shown.find("Not converted"), std::string::npos) << shown;
    EXPECT_NE(shown.find(": Masks"), std::string::npos) << shown;
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history(), names);
  }
}

TEST_F(MasksTest, UndoGivesBackTheProject) {
  addGlyphMasks(u"B8");
  expectOneUndoEntry("Te_MaskstoShapes", "SV_Text_MaskToPath");
}

TEST_F(MasksTest, AFailureAtAnyChangeLeavesNoTrace) {
  const int changes = expectNoTraceAtEveryChange([&] { addGlyphMasks(u"Bi"); }, "Te_MaskstoShapes");
  EXPECT_GT(changes, 10);
}

TEST_F(MasksTest, AFailureOfAReadLeavesNoTrace) {
  expectNoTraceWhenCallsFail(
      [&] {
        addGlyphMasks(u"O");
      },
      "Te_MaskstoShapes", {"AEGP_GetNumStreamsInGroup", "AEGP_GetNewStreamValue", "AEGP_GetLayerStreamValue",
                           "AEGP_CreateVectorLayerInComp"});
}

TEST_F(MasksTest, AFailureOfAnyCallLeavesNoTrace) {
  const std::size_t calls = expectNoTraceAtEveryCall(
      [&] {
        addGlyphMasks(u"Bi");
      },
      "Te_MaskstoShapes", "SV_Text_MaskToPath");
  EXPECT_GT(calls, 10u);
}

}  // namespace
