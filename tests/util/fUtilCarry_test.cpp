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

// A word is not enough: a pure name may lead to the layer through what
// follows it. Only known members, whole-number subscripts and calls of
// known functions keep an expression layer-free.
TEST(CarryExpression, NamesKeysAndCallsOutsideThePureSetReachTheLayer) {
  struct Case {
    std::u16string text;
    bool free;
  };
  const Case cases[] = {
      {u"thisProperty[\"propertyGroup\"](2)[\"index\"] * 20", false},
      {u"thisProperty['propertyGroup'](2)['index'] * 20", false},
      {u"thisProperty.propertyGroup(2).index", false},
      {u"thisProperty.name.length", false},
      {u"(0, thisProperty).propertyGroup(1)", false},
      {u"[thisProperty][0].propertyGroup(1)", false},
      {u"value[\"constructor\"][\"constructor\"](\"return index\")()", false},
      {u"time.constructor", false},
      {u"Math[\"random\"]()", false},
      {u"Math.random() * 10", false},
      {u"Math", false},
      {u"var f = Math.sin; f(time)", false},
      {u"linear", false},
      {u"value[time > 1 ? 0 : 1]", false},
      {u"key(1).value.constructor", false},
      {u"`${index}`", false},
      {u"\\u0069ndex", false},
      {u"eval(\"index\")", false},
      {u"this.index", false},
      {u"\"index\"[0]", false},
      {u"loopOut(\"cycle\")(1)", false},
      {u"0x10 * time", false},
      {u"/* unclosed", false},
      {u"Math.sin(time", false},
      {u"thisProperty.valueAtTime(time - 1)", true},
      {u"thisProperty.key(numKeys).time + key(1).value[0]", true},
      {u"[value[0], value[1] + Math.PI * time]", true},
      {u"if (time > 2) { value } else { 0 }", true},
      {u"/* time */ Math.max(0, Math.min(1, time)) * 90", true},
      {u"loopOut('pingpong') + .5 * 2e-3", true},
      {u"valueAtTime(time / 2).length", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(fGetIsLayerFreeExpr(c.text), c.free);
  }
}

}  // namespace
