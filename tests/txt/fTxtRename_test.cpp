// Rename: drawn shape layers named and stacked after the characters of a
// text, through a temporary split that leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>

#include "txt/TxtFixture.h"

namespace {

class TxtRename : public txtest::TxtFixture {
 protected:
  // A shape layer drawn over character `unit` of the text: a group holding
  // the character's outlines (or only the first), placed like the text.
  host::Id traced(host::Id text, std::size_t unit, const std::u16string& name, bool firstOnly = false) {
    const host::TextDocument doc = host::sourceText(project(), text, host::Time{0, 1});
    const host::GlyphLayout layout = host::layoutText(doc);
    const host::Id layer = host::addShapeLayer(project(), comp, name);
    const host::Id group = addGroup(contentsOf(layer));
    std::size_t at = 0;
    for (const host::GlyphChar& ch : layout.chars) {
      if (at == unit) {
        for (const host::GlyphOutline& o : ch.outlines) {
          addPath(groupContents(group), host::pathOf(o));
          if (firstOnly) break;
        }
      }
      at += ch.ch.size();
    }
    const host::Value pos = *host::valueAt(project(), lyrTfm(text, "ADBE Position"), host::Time{0, 1});
    setNum(lyrTfm(layer, "ADBE Position"), pos.num[0], pos.num[1], pos.num[2]);
    return layer;
  }
  // The names of a layer's path groups and of their groups.
  std::vector<std::u16string> pathNames(host::Id layer) {
    std::vector<std::u16string> out;
    for (host::Id g : children(contentsOf(layer))) {
      out.push_back(prop(g).name);
      for (host::Id c : children(groupContents(g))) out.push_back(prop(c).name);
    }
    return out;
  }
};

TEST_F(TxtRename, LayersTakeTheirCharactersNamesAndOrder) {
  struct Case {
    const char* what;
    std::u16string text;
    // Drawn layers, listed bottom up as made: the unit each covers (-1: far away).
    std::vector<int> covers;
    std::vector<std::u16string> names;       // after the command, in the order made
    std::vector<std::u16string> letters;     // each matched one's path and group names
    std::vector<int> order;                  // the made layers top down from the block's start
  };
  std::vector<Case> cases = {
      {"two letters drawn in the wrong order", u"AB", {1, 0}, {u"B", u"A"}, {u"B", u"A"}, {1, 0}},
      {"a repeated letter takes its running number", u"ABA", {2, 1}, {u"A (2)", u"B"}, {u"A", u"B"}, {1, 0}},
      {"a layer over no character keeps its name and goes last", u"AB", {-1, 1, 0},
       {u"S0", u"B", u"A"}, {u"", u"B", u"A"}, {2, 1, 0}},
      // Its first unit alone would be half a character: the name would be corrupt.
      {"a character of two units names paths whole", u"x\U0001F600", {1}, {u"\U0001F600"}, {u"\U0001F600"}, {0}},
  };
  // A blank of any kind between the letters is a character of none.
  for (const tBlank& b : blanks()) {
    cases.push_back(Case{b.what, std::u16string{u'A', b.unit, u'B'}, {2, 0}, {u"B", u"A"}, {u"B", u"A"}, {1, 0}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addText(c.text, 100, 300, 120);
    std::vector<host::Id> drawn;
    for (std::size_t i = 0; i < c.covers.size(); ++i) {
      const std::u16string name = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      drawn.push_back(c.covers.at(i) < 0 ? traced(text, 0, name) : traced(text, c.covers.at(i), name));
      if (c.covers.at(i) < 0) setNum(lyrTfm(drawn.back(), "ADBE Position"), 900, 900, 0);
    }
    // A layer that is not selected, between the drawn ones.
    const host::Id other = host::addShapeLayer(project(), comp, u"Other");
    ASSERT_TRUE(host::reorderLayer(project(), other, 1));
    std::vector<host::Id> sel{text};
    sel.insert(sel.end(), drawn.begin(), drawn.end());
    select(sel);
    const std::size_t count = layers().size();
    std::vector<std::vector<std::u16string>> pathsBefore;
    for (host::Id d : drawn) pathsBefore.push_back(pathNames(d));
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Te_Rename");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();

    EXPECT_EQ(layers().size(), count) << "the temporary split leaves nothing";
    EXPECT_TRUE(visible(text));
    EXPECT_EQ(nameOf(text), u"Text");
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(nameOf(drawn.at(i)), c.names.at(i));
      const std::vector<std::u16string> got = pathNames(drawn.at(i));
      if (c.covers.at(i) < 0) {
        EXPECT_EQ(got, pathsBefore.at(i));
      } else {
        EXPECT_EQ(got, std::vector<std::u16string>(got.size(), c.letters.at(i)));
      }
    }
    // One block from the highest drawn layer's index, in character order.
    std::vector<host::Id> block;
    for (int k : c.order) block.push_back(drawn.at(static_cast<std::size_t>(k)));
    const std::vector<host::Id> all = layers();
    EXPECT_EQ(std::vector<host::Id>(all.begin(), all.begin() + static_cast<long>(block.size())), block);
    EXPECT_EQ(all.at(block.size()), other) << "an unselected layer between them ends below the block";
    expectOneUndoEntry(before, history, "SV_Text_Rename");
  }
}

TEST_F(TxtRename, EveryStrokeOfACharacterTakesItsName) {
  const host::Id text = addText(u"oi", 100, 300, 150);
  const host::Id dot = traced(text, 1, u"dot", true);
  const host::Id o = traced(text, 0, u"o");
  select({o, text, dot});
  run("Te_Rename");
  ASSERT_TRUE(dialogs().empty());
  EXPECT_EQ(nameOf(o), u"o");
  EXPECT_EQ(nameOf(dot), u"i");
  const std::vector<host::Id> all = layers();
  EXPECT_EQ(std::vector<host::Id>(all.begin(), all.begin() + 2), (std::vector<host::Id>{o, dot}));
}

// A character's box is that of all four corners of its rectangle: turned,
// mirrored or under a turned parent, the corners (left, top) and (right,
// bottom) no longer bound it, yet the layers drawn over the text match.
TEST_F(TxtRename, TurnedOrMirroredLayersMatchTheirCharacters) {
  struct Case {
    const char* what;
    std::function<void(host::Id)> move;  // applied to the text and each drawn layer alike
  };
  host::Id parent = host::kNoId;
  const Case cases[] = {
      {"turned 25 degrees", [&](host::Id l) { setNum(lyrTfm(l, "ADBE Rotate Z"), 25); }},
      {"turned 90 degrees", [&](host::Id l) { setNum(lyrTfm(l, "ADBE Rotate Z"), 90); }},
      {"turned half round", [&](host::Id l) { setNum(lyrTfm(l, "ADBE Rotate Z"), 180); }},
      {"mirrored", [&](host::Id l) { setNum(lyrTfm(l, "ADBE Scale"), -100, 100, 100); }},
      {"under a turned parent", [&](host::Id l) { ASSERT_TRUE(host::setLayerParent(project(), l, parent)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    parent = host::addNullLayer(project(), comp, u"Parent");
    setNum(lyrTfm(parent, "ADBE Position"), 500, 200, 0);
    setNum(lyrTfm(parent, "ADBE Rotate Z"), 30);
    // Tall, narrow characters: turned a little, their corners already swap sides.
    const host::Id text = addText(u"lI", 400, 300, 120);
    const host::Id b = traced(text, 1, u"S1");
    const host::Id a = traced(text, 0, u"S0");
    for (host::Id l : {text, a, b}) c.move(l);
    select({text, b, a});
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Te_Rename");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(nameOf(a), u"l");
    EXPECT_EQ(nameOf(b), u"I");
    expectOneUndoEntry(before, history, "SV_Text_Rename");
  }
}

// Named and stacked already (a second run, the same layers chosen), the
// layers change in nothing: the temporary split leaves no entry either.
TEST_F(TxtRename, NamedAndStackedLayersLeaveNoEntry) {
  const host::Id text = addText(u"ABA", 100, 300, 120);
  const host::Id a2 = traced(text, 2, u"S2");
  const host::Id b = traced(text, 1, u"S1");
  const host::Id a = traced(text, 0, u"S0");
  select({text, a2, b, a});
  run("Te_Rename");
  ASSERT_TRUE(dialogs().empty());
  ASSERT_EQ(nameOf(a2), u"A (2)");
  ASSERT_EQ(host::theHost().undo.names().back(), "SV_Text_Rename");
  select({text, a2, b, a});
  expectNothingDone("Te_Rename");
  // One name changed by hand is named again, and nothing else moves.
  host::findLayer(project(), b)->name = u"mine";
  const std::vector<host::Id> order = layers();
  select({text, a2, b, a});
  run("Te_Rename");
  EXPECT_EQ(nameOf(b), u"B");
  EXPECT_EQ(layers(), order);
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Text_Rename");
}

TEST_F(TxtRename, OnlyTheFirstTextLayerCounts) {
  const host::Id second = addText(u"B", 100, 300, 120, u"Second");
  const host::Id first = addText(u"A", 100, 300, 120, u"First");
  const host::Id drawn = traced(first, 0, u"S");
  select({first, second, drawn});
  run("Te_Rename");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(nameOf(drawn), u"A");
  EXPECT_EQ(nameOf(second), u"Second");
}

TEST_F(TxtRename, NothingToDo) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"no text layer selected", [&] { select({addGlyph(u"a")}); }},
      {"no shape layer selected", [&] { addGlyph(u"a"); select({addText(u"a")}); }},
      {"an empty text", [&] { const host::Id t = addText(u""); select({t, addGlyph(u"a")}); }},
      {"nothing selected", [&] { addText(u"a"); select({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    expectNothingDone("Te_Rename");
  }
}

// A text of blanks alone, whichever blanks, has no character to name a
// layer after: said once, naming the text layer, and nothing changed.
TEST_F(TxtRename, ATextOfBlanksAloneIsRefusedByName) {
  std::vector<std::u16string> texts = blankTexts();
  texts.emplace_back(u" ");
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(std::to_string(text.at(0)));
    nextCase();
    const host::Id t = addText(text, 100, 300, 100, u"Blanks");
    select({t, addGlyph(u"a")});
    expectRefused("Te_Rename", "The text layer \"Blanks\" has no character to rename; nothing was changed.");
  }
}

TEST_F(TxtRename, AFailureAtAnyChangeLeavesNoTrace) {
  EXPECT_GT(expectNoTraceAtEveryChange(
                [&] {
                  const host::Id text = addText(u"AB", 100, 300, 120);
                  const host::Id b = traced(text, 1, u"b");
                  const host::Id a = traced(text, 0, u"a");
                  select({text, b, a});
                },
                "Te_Rename"),
            5);
}

TEST_F(TxtRename, AFailingReadLeavesNoTrace) {
  expectNoTraceAtCalls(
      [&] {
        // "b" drawn last stands above "a": the layers are restacked.
        const host::Id text = addText(u"AB", 100, 300, 120);
        const host::Id a = traced(text, 0, u"a");
        const host::Id b = traced(text, 1, u"b");
        select({text, b, a});
      },
      "Te_Rename",
      {{"AEGP_GetLayerFlags", 1},
       {"AEGP_ExecuteScript", 6},
       {"AEGP_GetLayerParent", 3},
       {"AEGP_GetLayerName", 2},
       {"AEGP_GetNewParentStreamRef", 2},
       {"AEGP_ReorderLayer", 2}});
}

}  // namespace
