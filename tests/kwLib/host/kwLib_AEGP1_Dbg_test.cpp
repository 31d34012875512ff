// The debugging and test helpers of the host library.
#include "kwLib/host/AegpFixture.h"

namespace {

using AegpDbg = AegpTest;

TEST_F(AegpDbg, TestNullIsAThreeDNullWithPositionScaleAndLabel) {
  const host::Id c = makeComp();
  // Returns 0 and adds one null layer. The two scale arguments fill x and y, and z stays 100.
  hook([&](AEGP_SuiteHandler& s) { EXPECT_EQ(fTestMakeNull(s, kId, 1, 2, 3, 40, 50, 7), 0); });
  const host::Composition& comp = *host::findComp(p(), c);
  ASSERT_EQ(comp.layers.size(), 1u);
  const host::Layer& l = *host::findLayer(p(), comp.layers[0]);
  EXPECT_EQ(l.name, u"Test");
  EXPECT_TRUE(l.flags & host::LayerFlag::ThreeD);
  EXPECT_TRUE(l.flags & host::LayerFlag::Null);
  EXPECT_EQ(l.label, 7);
  const host::Id tg = child(l.root, "ADBE Transform Group");
  EXPECT_EQ(host::findProp(p(), child(tg, "ADBE Position"))->value.num, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(host::findProp(p(), child(tg, "ADBE Scale"))->value.num, (std::array<double, 3>{40, 50, 100}));
}

TEST_F(AegpDbg, FramesAndSecondsFramesText) {
  const host::Id c = makeComp();
  hook([&](AEGP_SuiteHandler& s) {
    struct Case {
      std::string in;
      A_Boolean direction;
      std::string out;
    };
    // Direction 0 turns frames into "seconds:frames" and 1 turns it back. The pairs fit 30 frames
    // a second, with the sign on the whole value, and text without a colon reads as frames.
    for (const Case& k : {Case{"95", 0, "3:05"}, Case{"3:05", 1, "95"}, Case{"-31", 0, "-1:01"}, Case{"-1:01", 1, "-31"},
                          Case{"12", 1, "12"}}) {
      std::string out;
      EXPECT_EQ(fConvertTcFrm(s, compH(c), k.in, k.direction, out), 0);
      EXPECT_EQ(out, k.out) << k.in;
    }
  });
}

TEST_F(AegpDbg, DoubleTapWithinHalfASecond) {
  double last = 0;
  // The first tap records the time in last. The second, made at once, falls within the window.
  EXPECT_FALSE(fGetIsDblTap(last));
  EXPECT_TRUE(fGetIsDblTap(last));
  // Moving the stored time back by 600 puts the gap beyond half a second.
  last -= 600;
  EXPECT_FALSE(fGetIsDblTap(last));
}

}  // namespace
