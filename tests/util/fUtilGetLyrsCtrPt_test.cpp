// The centre of a run of layers, measured without the generated pin, tip and
// stroke groups, whose eyeballs come back as they were.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/model/Edit.h"
#include "host/Handles.h"
#include "host/scene/Scene.h"
#include "support/HostTest.h"
#include "util/fUtilGetLyrsCtrPt.h"

namespace {

using Json = nlohmann::json;

// Builds a closed path with the four corners of the box l, t, r, b as its vertices.
Json fRectPath(const char* name, double l, double t, double r, double b) {
  return {{"matchName", "ADBE Vector Shape - Group"},
          {"name", name},
          {"path", {{"open", false}, {"vertices", {{l, t}, {r, t}, {r, b}, {l, b}}}}}};
}

// Groups are visible unless eyeball is false.
Json fGroup(const char* name, Json contents, bool eyeball = true) {
  return {{"matchName", "ADBE Vector Group"}, {"name", name}, {"eyeball", eyeball}, {"contents", contents}};
}

// A glyph 100 x 50 at the layer's origin with generated content far outside it.
Json fGlyphLayer(double x, double y, bool pinsOn) {
  // Only SV_Original, 0..100 by 0..50, should count. The stroke, tip and pin groups reach far
  // beyond it on x and y, so including any of them would move the centre.
  const Json glyph = fGroup("A", {fRectPath("SV_Stroke", -400, 0, 500, 50), fGroup("SV_TipGp", {fRectPath("SV_Tip", 0, -300, 10, -290)}),
                                  fRectPath("SV_Original", 0, 0, 100, 50),
                                  fGroup("SV_Pins", {fRectPath("0", 0, 390, 10, 400)}, pinsOn)});
  return {{"kind", "shape"}, {"name", "A"}, {"transform", {{"ADBE Position", {x, y, 0}}}}, {"contents", Json::array({glyph})}};
}

class SqCenter : public HostTest {
 protected:
  void Load(const Json& layers) {
    const Json scene = {{"viewerItem", 1},
                        {"items", Json::array({{{"kind", "composition"},
                                                {"name", "C"},
                                                {"width", 800},
                                                {"height", 400},
                                                {"frameRate", 25},
                                                {"layers", layers}}})}};
    host::applyScene(scene, h());
    comp_ = h().project.viewerItem;
  }
  // Passes the layers in the given order, at time 0 on a 25 fps time base. The result is the tPt3
  // that fGetLyrsCtrPt fills.
  tPt3 Center(const std::vector<int>& indices) {
    std::vector<AEGP_LayerH> layers;
    for (int i : indices) layers.push_back(host::toHandle<AEGP_LayerH>(host::layerAt(h().project, comp_, i)));
    tPt3 c{};
    fGetLyrsCtrPt(suites(), host::kPluginId, layers, host::toHandle<AEGP_CompH>(comp_), A_Time{0, 25}, c);
    return c;
  }
  // Returns the eyeball of the first property on that layer with the given name. A missing name
  // fails the test.
  bool Eyeball(int layer, const char16_t* name) {
    const host::Project& p = h().project;
    for (const auto& [id, prop] : p.props) {
      if (prop.layer == host::layerAt(p, comp_, layer) && prop.name == name) return prop.eyeball;
    }
    ADD_FAILURE() << "no such property";
    return false;
  }
  host::Id comp_ = host::kNoId;
};

TEST_F(SqCenter, OneLayerIgnoresTheGeneratedGroups) {
  Load(Json::array({fGlyphLayer(200, 100, true)}));
  const tPt3 c = Center({0});
  // SV_Original's centre (50, 25) plus position (200, 100) gives 250, 125.
  EXPECT_DOUBLE_EQ(c.x, 250);
  EXPECT_DOUBLE_EQ(c.y, 125);
  EXPECT_DOUBLE_EQ(c.z, 0);
}

TEST_F(SqCenter, TwoLayersSideBySide) {
  Load(Json::array({fGlyphLayer(200, 100, true), fGlyphLayer(400, 200, true)}));
  // Worked numbers: the union of the two originals spans x 200..500 and y 100..250, giving centre
  // (350, 175). Listing the layers in reverse order must not matter.
  const tPt3 c = Center({1, 0});
  EXPECT_DOUBLE_EQ(c.x, 350);
  EXPECT_DOUBLE_EQ(c.y, 175);
}

// SV_Pins starts hidden and must stay hidden after measuring. The visible groups must also come
// back visible.
TEST_F(SqCenter, EyeballsComeBackAsTheyWere) {
  Load(Json::array({fGlyphLayer(200, 100, false)}));
  Center({0});
  EXPECT_FALSE(Eyeball(0, u"SV_Pins"));
  EXPECT_TRUE(Eyeball(0, u"SV_Stroke"));
  EXPECT_TRUE(Eyeball(0, u"SV_TipGp"));
}

// An empty layer list throws std::out_of_range instead of returning a centre.
TEST_F(SqCenter, NoLayerIsAnOutOfRangeError) {
  Load(Json::array({fGlyphLayer(200, 100, true)}));
  tPt3 c{};
  EXPECT_THROW(fGetLyrsCtrPt(suites(), host::kPluginId, {}, host::toHandle<AEGP_CompH>(comp_), A_Time{0, 25}, c),
               std::out_of_range);
}

}  // namespace
