// Which layers count as animated, how they are described and ordered.
#include "host/Handles.h"
#include "host/suites/HandleTables.h"
#include "host/suites/Registry.h"
#include "sq/SqFixture.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace sqtest {
namespace {

class SqLyrDts : public SqTest {
 protected:
  // The value stream of the layer's first effect.
  host::Id FirstSlider(int index) {
    const host::Project& p = h().project;
    const host::Id fx = host::childByMatchName(p, host::findLayer(p, LayerAt(index))->root, "ADBE Effect Parade");
    return host::childByMatchName(p, p.props.at(fx).children.at(0), "ADBE Slider Control-0001");
  }
};

TEST_F(SqLyrDts, AnimatedLayersInLayerOrderWithTheirKeys) {
  Load({{"e (2) 1", 0, {0, 10}},                       // 0
        {"H (1)", 0, {0, 10}, "shape", "SV_Value_Out"},  // 1: any name that begins with SV_Value
        {"T", 0, {0, 10}, "text"},                       // 2: not a shape layer
        {"\u00e9 (3)", 0, {5, 9}},                       // 3: whole name as the key
        {"x", 0, {3}}},                                  // 4: one key only
       {});
  // The out slider above SV_Value is the one found.
  host::Project& p = h().project;
  const host::Id fx = host::childByMatchName(p, host::findLayer(p, LayerAt(1))->root, "ADBE Effect Parade");
  const host::Id value = host::addProperty(p, fx, "ADBE Slider Control");
  p.props.at(value).name = u"SV_Value";

  std::vector<AEGP_LayerH> layers;
  for (int i : {4, 3, 2, 1, 0}) layers.push_back(host::toHandle<AEGP_LayerH>(LayerAt(i)));
  {
    AEGP_SuiteHandler suites(host::basicSuite());
    std::vector<tSVLyrDt> dts;
    fGetSVLyrDts(suites, host::kPluginId, host::toHandle<AEGP_CompH>(comp_), layers, dts);
    ASSERT_EQ(dts.size(), 3u);
    const std::vector<std::pair<A_long, std::string>> expected = {{0, "e (2)"}, {1, "H (1)"}, {3, "\xc3\xa9 (3)"}};
    for (std::size_t i = 0; i < dts.size(); ++i) {
      EXPECT_EQ(dts.at(i).layerIndex, expected.at(i).first);
      EXPECT_EQ(dts.at(i).nameKey, expected.at(i).second);
      EXPECT_EQ(host::streamProp(dts.at(i).slider.stream), FirstSlider(expected.at(i).first));
    }
  }
  EXPECT_EQ(host::heldStreamRefs(), 0);
}

}  // namespace
}  // namespace sqtest
