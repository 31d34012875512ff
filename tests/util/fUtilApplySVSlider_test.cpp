// The keyed slider SV_Value (and SV_Value_Out) on a shape layer.
#include <gtest/gtest.h>

#include "ln/LnMakeFixture.h"
#include "util/fUtilApplySVSlider.h"

namespace {

class LnSlider : public lnmake::LnMakeFixture {};

TEST_F(LnSlider, KeysStartAndRunAsAsked) {
  struct Case {
    const char* what;
    bool atIndicator, outMode;
    double startFrames, durationFrames;
    std::int64_t key1, key2;  // layer-time values in 1/30 s
    const char16_t* name;
    double first, second;
  };
  // The layer starts at 10 frames; the composition stands at frame 40.
  const Case cases[] = {
      {"in point", false, false, 0, 30, 10, 40, u"SV_Value", 0, 100},
      {"indicator", true, false, 0, 30, 40, 70, u"SV_Value", 0, 100},
      {"later start", false, false, 5, 12, 15, 27, u"SV_Value", 0, 100},
      {"out mode", true, true, 2, 20, 42, 62, u"SV_Value_Out", 100, 0},
      // No length, or under half a frame: the second key a frame on, not on the first.
      {"no length", false, false, 0, 0, 10, 11, u"SV_Value", 0, 100},
      {"under half a frame", true, false, 3, 0.49, 43, 44, u"SV_Value", 0, 100},
      {"half a frame", false, false, 0, 0.5, 10, 11, u"SV_Value", 0, 100},
      {"out mode, no length", true, true, 2, 0, 42, 43, u"SV_Value_Out", 100, 0},
  };
  for (const Case& c : cases) {
    const host::Id layer = addGlyph(u"l");
    host::findLayer(project(), layer)->inPoint = host::Time{10, 30};
    host::findComp(project(), comp)->currentTime = host::Time{40, 30};
    fApplySVSlider(suites(), pluginId(), layerH(layer), compH(), nowTime(), c.atIndicator, c.startFrames,
                   c.durationFrames, 0, -1, c.outMode);
    const host::Id fx = children(effectsOf(layer)).back();
    EXPECT_EQ(prop(fx).name, c.name) << c.what;
    const host::Property& slider = prop(children(fx).at(0));
    ASSERT_EQ(slider.keys.size(), 2u) << c.what;
    EXPECT_EQ(slider.keys[0].time.value, c.key1) << c.what;
    EXPECT_EQ(slider.keys[1].time.value, c.key2) << c.what;
    EXPECT_EQ(slider.keys[0].value.num[0], c.first) << c.what;
    EXPECT_EQ(slider.keys[1].value.num[0], c.second) << c.what;
    EXPECT_EQ(slider.keys[0].outInterp, host::Interp::Linear) << c.what;
  }
}

// Keys stay on frames of a drop-frame rate: stored in its own scale.
TEST_F(LnSlider, KeyTimesInTheFrameDurationsScale) {
  host::findComp(project(), comp)->frameDuration = host::Time{1001, 30000};
  const host::Id layer = addGlyph(u"l");
  fApplySVSlider(suites(), pluginId(), layerH(layer), compH(), nowTime(), 0, 0, 30, 0, -1, 0);
  const host::Property& slider = prop(children(children(effectsOf(layer)).at(0)).at(0));
  ASSERT_EQ(slider.keys.size(), 2u);
  EXPECT_EQ(slider.keys[1].time.value, 30 * 1001);
  EXPECT_EQ(slider.keys[1].time.scale, 30000);
}

// A length under a frame gives exactly one frame at every rate, in and out
// mode alike: at 23.976, 29.97 and 59.94 fps a frame is 1001 units of the
// time scale, and the 100 key must not land between frames.
TEST_F(LnSlider, ALengthUnderAFrameLastsExactlyOne) {
  const host::Time rates[] = {{1, 30}, {1, 25}, {1001, 24000}, {1001, 30000}, {1001, 60000}};
  struct Case {
    double durationFrames;
    std::int64_t frames;  // from the first key to the second
  };
  const Case cases[] = {{0, 1}, {0.01, 1}, {0.49, 1}, {0.5, 1}, {0.99, 1}, {1, 1}, {2, 2}, {30, 30}};
  for (const host::Time& rate : rates) {
    for (const Case& c : cases) {
      for (bool outMode : {false, true}) {
        SCOPED_TRACE(std::to_string(c.durationFrames) + " frames at " + std::to_string(rate.value) + "/" +
                     std::to_string(rate.scale) + " s a frame" + (outMode ? ", out mode" : ""));
        nextCase();
        host::findComp(project(), comp)->frameDuration = rate;
        const host::Id layer = addGlyph(u"l");
        fApplySVSlider(suites(), pluginId(), layerH(layer), compH(), nowTime(), 0, 0, c.durationFrames, 0, -1, outMode);
        const host::Property& slider = prop(children(children(effectsOf(layer)).back()).at(0));
        ASSERT_EQ(slider.keys.size(), 2u);
        EXPECT_EQ(slider.keys[1].time - slider.keys[0].time, (host::Time{c.frames * rate.value, rate.scale}));
      }
    }
  }
}

TEST_F(LnSlider, EasedKeysAndTheirPlace) {
  const host::Id layer = addGlyph(u"l");
  host::addProperty(project(), effectsOf(layer), "ADBE Slider Control");
  host::addProperty(project(), effectsOf(layer), "ADBE Slider Control");
  fApplySVSlider(suites(), pluginId(), layerH(layer), compH(), nowTime(), 0, 0, 30, 1, 0, 0);
  const host::Id fx = children(effectsOf(layer)).at(0);
  EXPECT_EQ(prop(fx).name, u"SV_Value");
  const host::Property& slider = prop(children(fx).at(0));
  ASSERT_EQ(slider.keys.size(), 2u);
  for (const host::Keyframe& k : slider.keys) {
    EXPECT_EQ(k.inInterp, host::Interp::Bezier);
    EXPECT_EQ(k.outInterp, host::Interp::Bezier);
  }
  // Influence is in percent, as the host reads it.
  EXPECT_EQ(slider.keys[0].inEase.at(0).influence, 0.0);
  EXPECT_EQ(slider.keys[0].outEase.at(0).influence, 33.3333);
  EXPECT_EQ(slider.keys[1].inEase.at(0).influence, 100.0);
  EXPECT_EQ(slider.keys[1].outEase.at(0).influence, 0.0);
  EXPECT_EQ(slider.keys[1].inEase.at(0).speed, 0.0);

  // The stroke visibly eases: fast from the first key, slowing down into the
  // last (linear keys would stand at 25, 50 and 75).
  const host::Time a = slider.keys[0].time, b = slider.keys[1].time;
  ASSERT_EQ(a.scale, b.scale);
  const host::Id sliderId = children(fx).at(0);
  auto at = [&](int quarter) {
    return host::valueAt(project(), sliderId, host::Time{a.value * (4 - quarter) + b.value * quarter, 4 * a.scale})
        ->num[0];
  };
  EXPECT_GT(at(1), 40.0);
  EXPECT_GT(at(2), 65.0);
  EXPECT_GT(at(3), 85.0);
  EXPECT_LT(at(3), 100.0);
  EXPECT_LT(at(1), at(2));
  EXPECT_LT(at(2), at(3));
}

TEST_F(LnSlider, AHostFailureIsThrown) {
  const host::Id layer = addGlyph(u"l");
  host::failCall("AEGP_InsertKeyframe", 2, 29);
  try {
    fApplySVSlider(suites(), pluginId(), layerH(layer), compH(), nowTime(), 0, 0, 30, 0, -1, 0);
    FAIL() << "expected a thrown code";
  } catch (A_Err err) {
    EXPECT_EQ(err, 29);
  }
}

}  // namespace
