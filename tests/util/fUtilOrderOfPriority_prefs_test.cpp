/*
 * Checks how fGetDirCond turns three preference strings in one section into a tDirCond: an axis
 * index chooses automatic, horizontal or vertical, and two more indices choose the reading
 * directions. Each test stores strings in the host's preference table through Set, and Read then
 * calls fGetDirCond with the same section and key names. Missing keys read as automatic, left to
 * right and top to bottom. A failing string read is thrown as its error code, and fields filled
 * before it keep their new values.
 */
#include <gtest/gtest.h>

#include "support/HostTest.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

class GeoDirCondPrefs : public HostTest {
 protected:
  tDirCond Read() {
    tDirCond c;
    fGetDirCond(suites(), 1, "Settings_Scriveline", "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx",
                "Gl_TopBottomEx", c);
    return c;
  }
  void Set(const std::string& key, const std::string& value) { h().preferences["Settings_Scriveline"][key] = value; }
};

TEST_F(GeoDirCondPrefs, MissingKeysReadAsAutomaticLeftToRightTopToBottom) {
  tDirCond c = Read();
  EXPECT_TRUE(c.automatic);
  EXPECT_FALSE(c.horizontal);
  EXPECT_TRUE(c.leftToRight);
  EXPECT_TRUE(c.topToBottom);
  fRefreshOdrCond(c, tRect{0, 0, 30, 10});
  EXPECT_TRUE(c.horizontal);
}

TEST_F(GeoDirCondPrefs, RadioIndices) {
  struct Case {
    std::string axis, lr, tb;
    bool automatic, horizontal, ltr, ttb;
  };
  // Axis 1 gives horizontal and 2 vertical, while 0 or an unparsable string gives automatic. For
  // each reading direction, 0 or an empty value keeps the forward order and 1 or 2 reverses it;
  // "1.9" reads as 1.
  const Case cases[] = {
      {"1", "0", "0", false, true, true, true},   {"2", "1", "1", false, false, false, false},
      {"abc", "1", "", true, false, false, true},  // unparsable reads as 0
      {"1.9", "0", "2", false, true, true, false},
  };
  for (const Case& c : cases) {
    Set("Gl_AutoHorizontalVerticalEx", c.axis);
    Set("Gl_LeftRightEx", c.lr);
    Set("Gl_TopBottomEx", c.tb);
    tDirCond d = Read();
    EXPECT_EQ(static_cast<bool>(d.automatic), c.automatic) << c.axis;
    EXPECT_EQ(static_cast<bool>(d.horizontal), c.horizontal) << c.axis;
    EXPECT_EQ(static_cast<bool>(d.leftToRight), c.ltr);
    EXPECT_EQ(static_cast<bool>(d.topToBottom), c.ttb);
  }
  // Horizontal chosen by hand stays horizontal even for a tall extent.
  Set("Gl_AutoHorizontalVerticalEx", "1");
  tDirCond d = Read();
  fRefreshOdrCond(d, tRect{0, 0, 1, 50});
  EXPECT_TRUE(d.horizontal);
}

TEST_F(GeoDirCondPrefs, AFailedReadIsThrownAndEarlierFieldsStay) {
  Set("Gl_AutoHorizontalVerticalEx", "1");
  Set("Gl_LeftRightEx", "1");
  Set("Gl_TopBottomEx", "1");
  // The checks below show the second string read failing with 42: the axis read already cleared
  // automatic and set horizontal, while both direction fields keep the values set before the call.
  host::failCall("AEGP_GetString", 2, 42);
  tDirCond c;
  c.automatic = 1;
  c.leftToRight = 1;
  c.topToBottom = 1;
  try {
    fGetDirCond(suites(), 1, "Settings_Scriveline", "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx",
                "Gl_TopBottomEx", c);
    FAIL() << "expected a thrown code";
  } catch (A_Err err) {
    EXPECT_EQ(err, 42);
  }
  EXPECT_FALSE(c.automatic);   // filled by the first read
  EXPECT_TRUE(c.horizontal);
  EXPECT_TRUE(c.leftToRight);  // not reached
  EXPECT_TRUE(c.topToBottom);
}

}  // namespace
