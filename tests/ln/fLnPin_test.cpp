// Pin records: names and colours by pin type, and a fresh record.
#include <gtest/gtest.h>

#include <string>

#include "LnFixtures.h"
#include "util/fUtilPinDt.h"

TEST(LnPin, NamesByType) {
  const std::u16string names[] = {u"SV_Pins", u"Start", u"End", u"Lock", u"Mute"};
  for (int t = SV_PIN_GP; t <= SV_PIN_MUTE; ++t) EXPECT_EQ(std::u16string(SV_PINNAME[t]), names[t]) << t;
  EXPECT_EQ(std::u16string(SV_NAME_OGL), u"SV_Original");
}

// Each channel is the 8-bit value over 255 kept at single precision.
TEST(LnPin, Colours) {
  struct Case {
    tPinColor col;
    int r, g, b;
  };
  const Case cases[] = {{COL_STT, 61, 162, 165}, {COL_END, 232, 146, 13}, {COL_LOCK, 103, 125, 224},
                        {COL_MUTE, 181, 56, 56}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.col.alpha, 1.0);
    EXPECT_EQ(c.col.red, static_cast<double>(static_cast<float>(c.r / 255.0)));
    EXPECT_EQ(c.col.green, static_cast<double>(static_cast<float>(c.g / 255.0)));
    EXPECT_EQ(c.col.blue, static_cast<double>(static_cast<float>(c.b / 255.0)));
    EXPECT_NE(c.col.red, c.r / 255.0);  // not the double quotient itself
  }
}

// A fresh record mutes nothing and leaves the ends to the automatic search.
TEST(LnPin, FreshRecord) {
  const tPinDt pins;
  EXPECT_FALSE(pins.valid);
  EXPECT_TRUE(pins.start.empty() && pins.end.empty() && pins.mute.empty() && pins.lockPairs.empty());
  const std::vector<tVioEx> bar = lnfix::fPolygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}});
  const lnfix::tRun r = lnfix::fRun(bar, tRect{0, 0, 100, 20}, lnfix::fCond(false), pins);
  ASSERT_TRUE(r.ends.found);
  for (const tVioEx& e : r.ring) EXPECT_TRUE(e.canRung);
  EXPECT_EQ(r.ends.first, 0);
  EXPECT_EQ(r.ends.last, 4);
}
