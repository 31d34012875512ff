// The merge as the path commands call it, on a layer of the stand-in.
#include <gtest/gtest.h>

#include "support/PathsFixture.h"
#include "util/fUtilMerge.h"

namespace {

struct GeoMergeHost : svtest::PathsFixture {
  host::Id layer = host::kNoId;

  // A layer scaled ten times: layer-space edges of 0.5 are 5 long in the composition.
  void SetUp() override {
    PathsFixture::SetUp();
    layer = host::addShapeLayer(project(), comp, u"Big");
    setNum(lyrTfm(layer, "ADBE Scale"), 1000, 1000, 100);
    setNum(lyrTfm(layer, "ADBE Position"), 100, 100, 0);
  }

  static std::vector<tVio> Path() {
    std::vector<tVio> p(4);
    const tPt pts[] = {{0, 0}, {0.5, 0}, {30, 0}, {30, 30}};
    for (int i = 0; i < 4; ++i) {
      p[static_cast<std::size_t>(i)].pt = pts[i];
      p[static_cast<std::size_t>(i)].idx = i;
    }
    return p;
  }
};

TEST_F(GeoMergeHost, DistanceIsMeasuredWhereAsked) {
  struct Case {
    bool inComposition;
    double distance;
    std::size_t size;
  };
  const Case cases[] = {
      {false, 1.0, 3},  // 0.5 apart in the layer: merged
      {true, 1.0, 4},   // 5 apart in the composition: kept
      {true, 6.0, 3},
  };
  for (const Case& c : cases) {
    std::vector<tVio> p = Path();
    fUtilMerge(suites(), pluginId(), p, compH(), layerH(layer), c.distance, c.inComposition, nullptr);
    EXPECT_EQ(p.size(), c.size) << c.inComposition << " " << c.distance;
    if (p.size() == 3) {
      EXPECT_DOUBLE_EQ(p[0].pt.x, 0.25);  // the layer-space positions are averaged
    }
  }
}

TEST_F(GeoMergeHost, SelectionModeIgnoresDistanceAndSpace) {
  std::vector<tVio> p = Path();
  std::vector<int> sel{2, 3};
  fUtilMerge(suites(), pluginId(), p, compH(), layerH(layer), 1000.0, true, &sel);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(sel, (std::vector<int>{2}));
  EXPECT_DOUBLE_EQ(p[2].pt.y, 15);
}

TEST_F(GeoMergeHost, AFailedConversionIsThrownAndThePathKept) {
  std::vector<tVio> p = Path();
  AEGP_CompH c = compH();
  AEGP_LayerH l = layerH(layer);
  host::failCall("AEGP_GetLayerParent", 2, 9);
  try {
    fUtilMerge(suites(), pluginId(), p, c, l, 100.0, true, nullptr);
    FAIL() << "expected a thrown code";
  } catch (A_Err err) {
    EXPECT_EQ(err, 9);
  }
  EXPECT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].pt.x, 0.5);
}

}  // namespace
