// Repair: write-on layers of one character back to one clean glyph layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/SeenAtTimes.h"
#include "txt/TxtFixture.h"

namespace {

class UiRepair : public txtest::TxtFixture {
 protected:
  // The glyph layer of `ch`, divided into its outlines and, when `made`,
  // made into write-ons; the pieces are selected.
  host::Id load(const std::u16string& ch, bool made) {
    const host::Id layer = addGlyph(ch);
    setNum(lyrTfm(layer, "ADBE Position"), 200, 300, 0);
    select({layer});
    original = shapeOutlines(layer);
    run("La_Divide");
    EXPECT_TRUE(dialogs().empty());
    if (made) {
      run("An_Make");
      EXPECT_TRUE(dialogs().empty());
    }
    return layer;
  }
  // Every name in a layer's contents and effects that the write-on writes.
  std::vector<std::u16string> generated(host::Id layer) {
    std::vector<std::u16string> out;
    std::function<void(host::Id)> walk = [&](host::Id id) {
      for (host::Id c : children(id)) {
        const std::u16string& n = prop(c).name;
        if (n.rfind(u"SV_", 0) == 0 && n != u"SV_Original") out.push_back(n);
        walk(c);
      }
    };
    walk(contentsOf(layer));
    walk(effectsOf(layer));
    return out;
  }
  // The path groups of a layer, at all depths.
  std::size_t pathCount(host::Id layer) {
    std::size_t n = 0;
    std::function<void(host::Id)> walk = [&](host::Id id) {
      for (host::Id c : children(id)) {
        if (prop(c).matchName == "ADBE Vector Shape - Group") ++n;
        walk(c);
      }
    };
    walk(contentsOf(layer));
    return n;
  }
  std::vector<std::vector<txtest::tKey>> original;
};

TEST_F(UiRepair, WriteOnPiecesBecomeOneGlyphLayerAgain) {
  struct Case {
    const char* what;
    std::u16string ch;
    bool made;
  };
  const Case cases[] = {
      {"made pieces of i", u"i", true},
      {"made pieces of a colon", u":", true},
      {"pieces without write-on content", u"i", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    load(c.ch, c.made);
    ASSERT_EQ(selectedLayers().size(), 2u);
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Gl_Repair");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_EQ(layers().size(), 1u);
    const host::Id layer = layers().at(0);
    EXPECT_EQ(nameOf(layer), c.ch);
    EXPECT_EQ(selectedLayers(), std::vector<host::Id>{layer});
    EXPECT_TRUE(generated(layer).empty());
    EXPECT_TRUE(sameOutlines(shapeOutlines(layer), original));
    expectOneUndoEntry(before, history, "SV_Repair");
  }
}

// Strokes the cut parted are joined again whether or not they were made: in
// a layer without write-on content the outline SV_Original is the user's.
TEST_F(UiRepair, StrokesPartedByTheCutAreJoinedAgain) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {"H split, cut, divided", u"H", {"Te_Split", "Pa_Cut", "La_Divide"}},
      {"H split, cut, divided, made", u"H", {"Te_Split", "Pa_Cut", "La_Divide", "An_Make"}},
      {"Hk written on", u"Hk", {"Gl_Writeon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addText(c.text);
    std::vector<std::size_t> outlines;  // of each character, as laid out
    for (std::size_t k = 0; k < c.text.size(); ++k) outlines.push_back(glyphOutlines(text, k).size());
    for (const std::string& command : c.commands) {
      run(command);
      ASSERT_TRUE(dialogs().empty()) << command << ": " << dialogs().front();
    }
    ASSERT_GT(selectedLayers().size(), c.text.size()) << "the cut parted the strokes";
    run("Gl_Repair");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> glyphs = selectedLayers();
    ASSERT_EQ(glyphs.size(), c.text.size());
    for (std::size_t k = 0; k < c.text.size(); ++k) {
      const std::u16string ch = c.text.substr(k, 1);
      SCOPED_TRACE(ascii(ch));
      const auto glyph = std::find_if(glyphs.begin(), glyphs.end(), [&](host::Id g) { return nameOf(g) == ch; });
      ASSERT_NE(glyph, glyphs.end());
      EXPECT_TRUE(generated(*glyph).empty());
      EXPECT_EQ(pathCount(*glyph), outlines[k]);
    }
  }
}

// Two "l" layers of one name turning alike at different places: joined,
// the lower one would turn about the upper one's anchor. The repair keeps
// them apart, names the lower one, and nothing moves at any time.
TEST_F(UiRepair, LayersThatMoveOtherwiseStayApart) {
  std::vector<host::Id> ls;
  for (double x : {200.0, 400.0}) {
    ls.push_back(addGlyph(u"l"));
    setNum(lyrTfm(ls.back(), "ADBE Position"), x, 300, 0);
    const host::Id turn = lyrTfm(ls.back(), "ADBE Rotate Z");
    for (const auto& [s, deg] : {std::make_pair(0, 0.0), std::make_pair(4, 90.0)}) {
      const int k = host::insertKey(project(), turn, host::Time{s, 1});
      ASSERT_GE(k, 0);
      host::Value v;
      v.num = {{deg, 0, 0}};
      ASSERT_TRUE(host::setKeyValue(project(), turn, k, v));
    }
  }
  host::reorderLayer(project(), ls.at(0), 0);
  select(ls);
  const auto seen = svtest::seenAtTimes(project(), comp);
  run("Gl_Repair");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not unified with the layers above them, kept apart (joined, they "
                                                "or the layers parented to them would move): l (layer 2)"});
  EXPECT_EQ(layers(), ls);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
}

// A glyph whose Position is separated and keyed, divided and made into
// write-ons: the repair joins the pieces back into one layer, in place at
// every time.
TEST_F(UiRepair, ASeparatedKeyedPositionIsRepaired) {
  const host::Id layer = addGlyph(u"i");
  setNum(lyrTfm(layer, "ADBE Position"), 200, 300, 0);
  ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(layer, "ADBE Position"), true));
  const host::Id x = lyrTfm(layer, "ADBE Position_0");
  for (const auto& [s, v] : {std::make_pair(0, 200.0), std::make_pair(4, 500.0)}) {
    const int k = host::insertKey(project(), x, host::Time{s, 1});
    ASSERT_GE(k, 0);
    host::Value value;
    value.num = {{v, 0, 0}};
    ASSERT_TRUE(host::setKeyValue(project(), x, k, value));
  }
  select({layer});
  const auto seen = svtest::seenAtTimes(project(), comp);
  run("La_Divide");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  run("An_Make");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(selectedLayers().size(), 2u);
  run("Gl_Repair");
  EXPECT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(selectedLayers().size(), 1u);
  EXPECT_EQ(pathCount(selectedLayers().at(0)), 2u);
  EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
}

TEST_F(UiRepair, NothingSelectedDoesNothing) {
  load(u"i", true);
  select({});
  expectNothingDone("Gl_Repair");
}

TEST_F(UiRepair, AFailureAtAnyChangeLeavesNoTrace) {
  EXPECT_GT(expectNoTraceAtEveryChange([&] { load(u"i", true); }, "Gl_Repair"), 5);
}

}  // namespace
