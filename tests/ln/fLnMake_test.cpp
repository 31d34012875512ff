// The make options as the panel leaves them in the preferences.
#include <gtest/gtest.h>

#include "ln/fLnMake.h"
#include "support/HostTest.h"

namespace {

class LnMakeOptions : public HostTest {
 protected:
  tAnCond Read() {
    tAnCond c;
    EXPECT_EQ(fGetAnCond(suites(), 1, c), A_Err_NONE);
    return c;
  }
  void Set(const std::string& key, const std::string& value) { h().preferences["Settings_Scriveline"][key] = value; }
};

TEST_F(LnMakeOptions, AllKeysMissing) {
  const tAnCond c = Read();
  EXPECT_FALSE(c.twoPointEnds);
  EXPECT_FALSE(c.hideRoundedTips);
  EXPECT_FALSE(c.keyAtIndicator);
  EXPECT_FALSE(c.easeOut);
  EXPECT_EQ(c.durationFrames, 0.0);
  EXPECT_TRUE(c.direction.automatic);
  EXPECT_FALSE(c.direction.horizontal);
  EXPECT_TRUE(c.direction.leftToRight);
  EXPECT_TRUE(c.direction.topToBottom);
}

TEST_F(LnMakeOptions, PanelValues) {
  struct Case {
    std::string pins, tips, atIndicator, ease, duration, axis, lr, tb;
    bool twoPointEnds, hide, key, easeOut;
    double frames;
    bool automatic, horizontal, ltr, ttb;
  };
  const Case cases[] = {
      {"1", "true", "true", "true", "24", "1", "1", "1", true, true, true, true, 24.0, false, true, false, false},
      {"2", "True", "1", "false", "12.5", "2", "0", "0", false, false, false, false, 12.5, false, false, true, true},
      {"0", "true ", "", "true", "abc", "0", "0", "1", false, false, false, true, 0.0, true, false, true, false},
      {"1.7", "", "true", "", "1e2", "x", "", "", true, false, true, false, 100.0, true, false, true, true},
  };
  for (const Case& c : cases) {
    Set("An_12Pins", c.pins);
    Set("Gl_HideRoundedTips", c.tips);
    Set("Gl_Setkeyframeatindicator", c.atIndicator);
    Set("An_Easeout", c.ease);
    Set("An_EtDuration", c.duration);
    Set("Gl_AutoHorizontalVerticalExEx", c.axis);
    Set("Gl_LeftRightExEx", c.lr);
    Set("Gl_TopBottomExEx", c.tb);
    const tAnCond a = Read();
    EXPECT_EQ(static_cast<bool>(a.twoPointEnds), c.twoPointEnds) << c.pins;
    EXPECT_EQ(static_cast<bool>(a.hideRoundedTips), c.hide) << c.tips;
    EXPECT_EQ(static_cast<bool>(a.keyAtIndicator), c.key) << c.atIndicator;
    EXPECT_EQ(static_cast<bool>(a.easeOut), c.easeOut) << c.ease;
    EXPECT_EQ(a.durationFrames, c.frames) << c.duration;
    EXPECT_EQ(static_cast<bool>(a.direction.automatic), c.automatic) << c.axis;
    EXPECT_EQ(static_cast<bool>(a.direction.horizontal), c.horizontal) << c.axis;
    EXPECT_EQ(static_cast<bool>(a.direction.leftToRight), c.ltr) << c.lr;
    EXPECT_EQ(static_cast<bool>(a.direction.topToBottom), c.ttb) << c.tb;
  }
}

// Keys are read in a fixed order; the first failing read is thrown and the
// fields after it keep their defaults.
TEST_F(LnMakeOptions, AFailedReadIsThrown) {
  for (const char* key : {"Gl_HideRoundedTips", "Gl_Setkeyframeatindicator", "An_Easeout"}) Set(key, "true");
  Set("An_EtDuration", "30");
  Set("An_12Pins", "1");
  Set("Gl_AutoHorizontalVerticalExEx", "1");
  host::failCall("AEGP_GetString", 5, 77);  // the fifth key: "An_12Pins"
  tAnCond c;
  try {
    fGetAnCond(suites(), 1, c);
    FAIL() << "expected a thrown code";
  } catch (A_Err err) {
    EXPECT_EQ(err, 77);
  }
  EXPECT_TRUE(c.hideRoundedTips);
  EXPECT_TRUE(c.keyAtIndicator);
  EXPECT_TRUE(c.easeOut);
  EXPECT_EQ(c.durationFrames, 30.0);
  EXPECT_FALSE(c.twoPointEnds);
  EXPECT_TRUE(c.direction.automatic);  // not reached
}

}  // namespace
