// The modifier keys: no input event is read on this system, so none is held.
#include "kwLib/geo/kwLib_Sys1.h"

#include <gtest/gtest.h>

TEST(FrameSys, NoModifierKeyIsHeld) {
  EXPECT_EQ(fGetModifierKeyStr(), "N");
  EXPECT_FALSE(fGetHasModifierKey());
}
