// Which expression texts give the same on any layer: only those may be
// shared by two layers that unify would join.
#include <gtest/gtest.h>

#include <string>

#include "util/fUtilCarry.h"

namespace {

TEST(CarryExpression, OnlyTimeValueAndArithmeticAreLayerFree) {
  struct Case {
    std::u16string text;
    bool free;
  };
  const Case cases[] = {
      {u"time * 10", true},
      {u"value + [time * 10, 0]", true},
      {u"Math.sin(time * 2) * 30 + 1e-3", true},
      {u"loopOut(\"cycle\")", true},
      {u"linear(time, 0, 4, 0, 90)", true},
      {u"index * 10", false},
      {u"wiggle(2, 30)", false},
      {u"thisComp.layer(\"A\").transform.rotation", false},
      {u"thisLayer.name.length", false},
      {u"random(10)", false},
      {u"effect(\"Slider\")(1)", false},
      {u"// index\ntime", false},  // a word in a comment counts: better apart than wrong
      {u"time * \u00e9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(fGetIsLayerFreeExpr(c.text), c.free);
  }
}

}  // namespace
