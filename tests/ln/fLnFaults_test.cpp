// Write-on commands never report success over an incomplete result, and
// never leave what they measured with changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LnMakeFixture.h"
#include "host/model/Values.h"

namespace {

struct LnFaults : lnmake::LnMakeFixture {
  host::Id stroke(host::Id layer) const { return pathStream(child(glyphContents(layer), u"SV_Stroke")); }
  host::Id groupTfm(host::Id layer, const std::string& matchName) const {
    const host::Id group = host::childAt(project(), contentsOf(layer), 0);
    return host::childByMatchName(project(), host::childByMatchName(project(), group, "ADBE Vector Transform Group"),
                                  matchName);
  }
  void setNums(host::Id stream, double a, double b) const {
    host::Value v = *host::valueAt(project(), stream, host::Time{0, 30});
    v.num.at(0) = a;
    v.num.at(1) = b;
    ASSERT_TRUE(host::setValue(project(), stream, v));
  }
};

// A failing addition inside one layer's content takes that layer back whole;
// the other layer is made, and the failure is reported, not hidden.
TEST_F(LnFaults, AFailingAdditionLeavesTheLayerUnchanged) {
  const host::Id l = addGlyph(u"l");
  const host::Id s = addGlyph(u"S");
  select({l, s});
  const std::vector<std::u16string> contentsBefore = names(glyphContents(l));
  const std::string lBefore = layerDump(l);
  ASSERT_FALSE(lBefore.empty());
  host::failCall("AEGP_AddStream", 3, 77);  // a slider of the first layer
  run();
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77\n"});
  EXPECT_TRUE(children(effectsOf(l)).empty());
  EXPECT_EQ(names(glyphContents(l)), contentsBefore);
  EXPECT_TRUE(sameDump(layerDump(l), lBefore));
  EXPECT_EQ(names(effectsOf(s)).size(), 5u);
  EXPECT_EQ(host::theHost().undo.names(), std::vector<std::string>{"SV_Animation_Make"});
  EXPECT_TRUE(host::theHost().undo.open.empty());
  EXPECT_EQ(host::theHost().quietDepth, 0);
}

// The source rectangle's script failing is the host's failure, with its code.
TEST_F(LnFaults, AFailingSourceRectangleScriptReportsTheHostsCode) {
  select({addGlyph(u"l")});
  const std::string before = dump();
  host::failCall("AEGP_ExecuteScript", 1, 77);
  run();
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77\n"});
  EXPECT_TRUE(sameDump(dump(), before));
}

// A pin command measures the outline with the pins switched off; pins that
// make had hidden stay hidden.
TEST_F(LnFaults, APinCommandKeepsHiddenPinsHidden) {
  const host::Id layer = addGlyph(u"L");
  select({layer});
  run();
  const host::Id pins = child(glyphContents(layer), u"SV_Pins");
  ASSERT_NE(pins, host::kNoId);
  ASSERT_FALSE(prop(pins).eyeball);
  host::SelectionEntry e;
  e.property = child(glyphContents(layer), u"SV_Original");
  e.vertices = {1};
  ASSERT_TRUE(host::setSelection(project(), comp, {e}));
  run("An_Lock");
  // One vertex makes no Lock, and says so.
  EXPECT_EQ(dialogs(),
            std::vector<std::string>{"No Lock pin put on \"L / SV_Original\": choose two vertices of the outline."});
  EXPECT_FALSE(prop(pins).eyeball);
}

// Under a group turned half round or mirrored the outline in the group's own
// space is the same, and so are the strokes made from it.
TEST_F(LnFaults, ARotatedOrMirroredGroupGivesTheSameStrokes) {
  const host::Id plain = addGlyph(u"l");
  select({plain});
  run();
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  const std::vector<host::Vertex> want = prop(stroke(plain)).value.path.vertices;
  ASSERT_GE(want.size(), 2u);

  struct Case {
    const char* what;
    const char* matchName;
    double a, b;
  };
  const Case cases[] = {
      {"rotated 180 degrees", "ADBE Vector Rotation", 180.0, 0.0},
      {"mirrored", "ADBE Vector Scale", -100.0, 100.0},
      {"mirrored upside down", "ADBE Vector Scale", 100.0, -100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const host::Id layer = addGlyph(u"l");
    setNums(groupTfm(layer, c.matchName), c.a, c.b);
    select({layer});
    run();
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_NE(child(glyphContents(layer), u"SV_Stroke"), host::kNoId) << "no strokes found";
    const std::vector<host::Vertex> got = prop(stroke(layer)).value.path.vertices;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got.at(i).x, want.at(i).x, 1e-6) << i;
      EXPECT_NEAR(got.at(i).y, want.at(i).y, 1e-6) << i;
    }
  }
}

}  // namespace
