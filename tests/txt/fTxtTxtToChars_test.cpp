// Text to characters: one text layer per visible character, in the
// character's style and place; the source hidden above them; the temporary
// split gone.
#include <gtest/gtest.h>

#include "host/Driver.h"
#include "host/Host.h"
#include "host/commands/EditCommands.h"
#include "host/model/Values.h"
#include "suites/Command.h"
#include "support/SeenAtTimes.h"
#include "txt/TxtFixture.h"

namespace {

class TxtToChars : public txtest::TxtFixture {
 protected:
  host::Id docOf(host::Id layer) const {
    const host::Id props = host::childByMatchName(project(), host::findLayer(project(), layer)->root,
                                                  "ADBE Text Properties");
    return host::childByMatchName(project(), props, "ADBE Text Document");
  }
  host::TextDocument textOf(host::Id layer) const {
    return host::valueAt(project(), docOf(layer), host::toLayerTime(project(), layer, now()))->text;
  }
  // A text whose every unit has its own size, so that styles can be told apart.
  host::Id addStyledText(const std::u16string& text) {
    const host::Id layer = addText(text, 150, 250, 60);
    host::Value v;
    v.text.text = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      v.text.styles.push_back(host::CharStyle{"", 40.0 + 10.0 * static_cast<double>(i), host::Color{1, 1, 0, 0}});
    }
    EXPECT_TRUE(host::setValue(project(), docOf(layer), v));
    return layer;
  }
  int evaluatedReads() const {
    int n = 0;
    for (const host::CallRecord& c : host::theHost().calls) {
      EXPECT_EQ(c.detail.find("expression-not-evaluated"), std::string::npos) << c.name << " " << c.detail;
      if (c.name == "AEGP_GetNewStreamValue" && c.detail.find(" expression-evaluated") != std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(TxtToChars, OneTextLayerPerVisibleCharacterInItsStyleAndPlace) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::size_t> units;  // the unit each new layer holds, top down
    bool transformed;
  };
  std::vector<Case> cases = {
      {"a blank makes none", u"Hi you", {0, 1, 3, 4, 5}, false},
      {"a line break makes none; the second line stays below", u"ab\rcd", {0, 1, 3, 4}, false},
      {"repeated letters keep bare names", u"aa", {0, 1}, false},
      {"a surrogate pair is one character", u"a\U0001F600b", {0, 1, 3}, false},
      {"a line separator and a control make none", u"a\u2028b\u0001c", {0, 2, 4}, false},
      {"a NUL is a control: none, the text after it read on", std::u16string(u"a\0b", 3), {0, 2}, false},
      {"scaled, rotated and parented", u"Tx", {0, 1}, true},
  };
  // Every blank makes none, as a space makes none, wherever it stands; so
  // does every character the font or the text engine draws as nothing.
  std::vector<tBlank> skipped = blanks();
  skipped.insert(skipped.end(), silents().begin(), silents().end());
  for (const tBlank& b : skipped) {
    cases.push_back(Case{b.what, std::u16string{u'a', b.unit, u'b'}, {0, 2}, false});
    cases.push_back(Case{b.what, std::u16string{b.unit, u'H', b.unit, b.unit, u'i', b.unit}, {1, 4}, false});
  }
  for (const tIgnorable& g : ignorables()) cases.push_back(Case{g.what, u"a" + g.ch + u"b", {0, 1 + g.ch.size()}, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addStyledText(c.text);
    if (c.transformed) {
      setNum(lyrTfm(text, "ADBE Scale"), 80, 130, 100);
      setNum(lyrTfm(text, "ADBE Rotate Z"), -20);
      const host::Id parent = host::addNullLayer(project(), comp, u"P");
      setNum(lyrTfm(parent, "ADBE Position"), 30, 60, 0);
      setNum(lyrTfm(parent, "ADBE Rotate Z"), 10);
      ASSERT_TRUE(host::setLayerParent(project(), text, parent));
      select({text});
    }
    const host::TextDocument source = textOf(text);
    const int textIndex = host::layerIndex(project(), text);
    const std::size_t before = layers().size();
    const std::string dumped = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    host::theHost().calls.clear();
    run("Te_TexttoCharacters");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();

    EXPECT_EQ(evaluatedReads(), static_cast<int>(c.units.size()));
    EXPECT_EQ(layers().size(), before + c.units.size()) << "the temporary split leaves nothing";
    EXPECT_EQ(host::layerIndex(project(), text), textIndex);
    EXPECT_FALSE(visible(text));
    const std::vector<host::Id> made = selectedLayers();
    ASSERT_EQ(made.size(), c.units.size());
    for (std::size_t k = 0; k < made.size(); ++k) {
      const host::Id l = made.at(k);
      const std::size_t unit = c.units.at(k);
      const std::size_t size = c.text.at(unit) >= 0xD800 && c.text.at(unit) < 0xDC00 ? 2 : 1;
      SCOPED_TRACE(unit);
      EXPECT_EQ(host::layerIndex(project(), l), textIndex + 1 + static_cast<int>(k));
      EXPECT_EQ(host::findLayer(project(), l)->kind, host::LayerKind::Text);
      EXPECT_EQ(nameOf(l), c.text.substr(unit, size));
      const host::TextDocument doc = textOf(l);
      EXPECT_EQ(doc.text, c.text.substr(unit, size));
      ASSERT_EQ(doc.styles.size(), size);
      EXPECT_EQ(doc.styles.at(0), source.styles.at(unit));
      EXPECT_TRUE(prop(docOf(l)).expression.empty());
      EXPECT_TRUE(visible(l));
      EXPECT_TRUE(sameOutlines(glyphOutlines(l, 0), glyphOutlines(text, unit)));
    }
    expectOneUndoEntry(dumped, history, "SV_Text_SplitString");
  }
}

// A text that moves: each character's layer moves with it at every time,
// its anchor on the character and its Position keys shifted alike. Where the
// text also turns over time, no one shift keeps a character in place, and
// the layers keep the text's anchor.
TEST_F(TxtToChars, AMovingTextStaysInPlaceAtEveryTime) {
  struct Case {
    const char* what;
    bool turning;
    bool separated;
  };
  const Case cases[] = {
      {"rotated 30 degrees, Position keyed", false, false},
      {"Position keyed in separated dimensions", false, true},
      {"its rotation keyed too", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addText(u"Hi j", 0, 0, 120);
    setNum(lyrTfm(text, "ADBE Rotate Z"), 30);
    svtest::keyMoving(project(), text, {100, 100}, {300, 200});
    if (c.separated) {
      ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(text, "ADBE Position"), true));
    }
    if (c.turning) {
      const host::Id turn = lyrTfm(text, "ADBE Rotate Z");
      for (const auto& [f, deg] : {std::make_pair(0, 30.0), std::make_pair(120, 75.0)}) {
        const int k = host::insertKey(project(), turn, host::Time{f, 30});
        host::Value v;
        v.num = {{deg, 0, 0}};
        ASSERT_TRUE(host::setKeyValue(project(), turn, k, v));
      }
    }
    host::findComp(project(), comp)->currentTime = host::Time{15, 30};
    const auto seen = svtest::seenAtTimes(project(), comp);
    run("Te_TexttoCharacters");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> made = selectedLayers();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_FALSE(visible(text));
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    // Position keyed as the text's, each key moved by one offset (none
    // when the text turns).
    const auto keysOf = [&](host::Id l) {
      const host::Id position = lyrTfm(l, "ADBE Position");
      const host::Property& pr = *host::findProp(project(), position);
      std::vector<std::pair<double, double>> out;
      const host::Id x = pr.separated ? pr.followers.at(0) : position;
      const host::Id y = pr.separated ? pr.followers.at(1) : position;
      for (int k = 0; k < host::keyCount(project(), x) && k < host::keyCount(project(), y); ++k) {
        out.emplace_back(host::keyAt(project(), x, k)->value.num[0],
                         host::keyAt(project(), y, k)->value.num[pr.separated ? 0 : 1]);
      }
      return out;
    };
    const auto own = keysOf(text);
    ASSERT_EQ(own.size(), 2u);
    for (host::Id l : made) {
      const auto keys = keysOf(l);
      ASSERT_EQ(keys.size(), 2u) << "no key added";
      const double dx = keys[0].first - own[0].first, dy = keys[0].second - own[0].second;
      EXPECT_NEAR(keys[1].first - own[1].first, dx, 1e-9);
      EXPECT_NEAR(keys[1].second - own[1].second, dy, 1e-9);
      EXPECT_EQ(dx == 0 && dy == 0, c.turning);
    }
  }
}

// A character that is no blank but that the host draws as one cannot be
// paired with its place: refused in plain words naming the layer (no type
// name under them), nothing changed. Here a host that makes no group for a
// soft hyphen inside a line, as a text engine shows none there.
TEST_F(TxtToChars, CharactersThatDoNotPairUpAreRefused) {
  host::registerHostCommand(SV_HOST_CMD_SHAPES_FROM_TEXT, [this]() -> A_Err {
    if (const A_Err err = host::markChange("Create Shapes from Text")) return err;
    host::Project& p = project();
    if (!host::createShapesFromText(p)) return A_Err_NONE;
    const host::Id outlines = host::findComp(p, comp)->selection.at(0).layer;
    const host::Id contents = host::childAt(p, host::findLayer(p, outlines)->root, 1);
    const std::vector<host::Id> groups = host::findProp(p, contents)->children;
    for (const host::Id group : groups) {
      if (host::findProp(p, group)->name == u"\u00AD") host::deleteProperty(p, group);
    }
    return A_Err_NONE;
  });
  addText(u"a\u00ADb", 100, 300, 100, u"Spaced");
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("Te_TexttoCharacters");
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::theHost().undo.names(), history);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"The characters of the text layer \"Spaced\" do not match its "
                                                "outlines; nothing was changed."});
}

// Keyed Source Text: every key of a new layer holds the character at that
// layer's place in the key's own text, or nothing where that text is
// shorter; no key is added at the current time.
TEST_F(TxtToChars, EveryKeyHoldsItsCharacter) {
  const host::Id text = addText(u"Hi");
  const host::Id doc = docOf(text);
  const host::CharStyle style = textOf(text).styles.at(0);
  const std::u16string keyed[] = {u"Hi", u"Bye", u"A"};
  for (int k = 0; k < 3; ++k) {
    const int index = host::insertKey(project(), doc, host::Time{2 * k, 1});
    host::Value v;
    v.text = host::makeText(keyed[k], style);
    ASSERT_TRUE(host::setKeyValue(project(), doc, index, v));
  }
  host::findComp(project(), comp)->currentTime = host::Time{1, 1};
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("Te_TexttoCharacters");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  const std::vector<host::Id> made = selectedLayers();
  ASSERT_EQ(namesOf(made), (std::vector<std::u16string>{u"H", u"i"}));
  const std::vector<std::vector<std::u16string>> want = {{u"H", u"B", u"A"}, {u"i", u"y", u""}};
  for (std::size_t l = 0; l < made.size(); ++l) {
    const host::Property& shown = prop(docOf(made.at(l)));
    EXPECT_TRUE(shown.expression.empty());
    ASSERT_EQ(shown.keys.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(shown.keys.at(k).time, (host::Time{2 * static_cast<std::int64_t>(k), 1}));
      EXPECT_EQ(shown.keys.at(k).value.text.text, want.at(l).at(k)) << "layer " << l << ", key " << k;
    }
  }
  expectOneUndoEntry(before, history, "SV_Text_SplitString");
}

// Keys whose texts hold a surrogate pair where the current text does not (or
// the other way round): every key of every layer holds one whole character,
// at the layer's place counted in characters, in the style that character
// has in the key's text; or nothing where that text is shorter.
TEST_F(TxtToChars, KeysHoldWholeCharactersWhereverTheirPairsStand) {
  struct Case {
    const char* what;
    std::u16string first, second;  // the keys at 0 s and 2 s
    std::vector<std::vector<std::u16string>> want;  // per new layer, per key
    std::vector<std::vector<std::size_t>> units;    // the key text's unit each key's style comes from
  };
  const Case cases[] = {
      {"a pair in the later key", u"ab", u"\U0001F600c", {{u"a", u"\U0001F600"}, {u"b", u"c"}}, {{0, 0}, {1, 2}}},
      {"a pair in the current key", u"\U0001F600b", u"xyz", {{u"\U0001F600", u"x"}, {u"b", u"y"}}, {{0, 0}, {2, 1}}},
      {"a shorter later key", u"a\U0001F600", u"\U0001F600", {{u"a", u"\U0001F600"}, {u"\U0001F600", u""}},
       {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addText(c.first);
    const host::Id doc = docOf(text);
    const std::u16string texts[] = {c.first, c.second};
    // Every unit of every key its own size, so that styles tell their places.
    auto styleOf = [](int key, std::size_t unit) {
      return host::CharStyle{"", 40.0 + 20.0 * key + 3.0 * static_cast<double>(unit), host::Color{1, 1, 0, 0}};
    };
    for (int k = 0; k < 2; ++k) {
      const int index = host::insertKey(project(), doc, host::Time{2 * k, 1});
      host::Value v;
      v.text.text = texts[k];
      for (std::size_t i = 0; i < texts[k].size(); ++i) v.text.styles.push_back(styleOf(k, i));
      ASSERT_TRUE(host::setKeyValue(project(), doc, index, v));
    }
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Te_TexttoCharacters");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> made = selectedLayers();
    ASSERT_EQ(made.size(), c.want.size());
    for (std::size_t l = 0; l < made.size(); ++l) {
      const host::Property& shown = prop(docOf(made.at(l)));
      EXPECT_TRUE(shown.expression.empty());
      ASSERT_EQ(shown.keys.size(), 2u);
      for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE("layer " + std::to_string(l) + ", key " + std::to_string(k));
        const host::TextDocument& got = shown.keys.at(k).value.text;
        EXPECT_EQ(got.text, c.want.at(l).at(k));
        for (char16_t u : got.text) EXPECT_NE(u, 0xFFFD);
        if (got.text.empty()) continue;
        ASSERT_FALSE(got.styles.empty());
        for (const host::CharStyle& st : got.styles) {
          EXPECT_EQ(st, styleOf(static_cast<int>(k), c.units.at(l).at(k)));
        }
      }
    }
    expectOneUndoEntry(before, history, "SV_Text_SplitString");
  }
}

// The whole text is copied twice (a working copy and the first character's
// layer) whatever its length; every other layer is a copy of a one-character
// layer, so a character costs the same in a long text as in a short one.
TEST_F(TxtToChars, TheWholeTextIsCopiedTwiceWhateverItsLength) {
  for (std::size_t n : {4u, 40u}) {
    SCOPED_TRACE(n);
    nextCase();
    std::u16string letters;
    for (std::size_t i = 0; i < n; ++i) letters.push_back(static_cast<char16_t>(u'a' + i % 26));
    const host::Id text = addText(letters, 10, 300, 20);
    host::theHost().calls.clear();
    run("Te_TexttoCharacters");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_EQ(selectedLayers().size(), n);
    int copies = 0;
    for (const host::CallRecord& c : host::theHost().calls) {
      copies += c.name == "AEGP_DuplicateLayer" && c.detail == std::to_string(text);
    }
    EXPECT_EQ(copies, 2);
  }
}

TEST_F(TxtToChars, NothingToDo) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"no active layer", [&] { addText(u"ab"); select({}); }},
      {"a shape layer active", [&] { select({addGlyph(u"a")}); }},
      {"an empty text", [&] { addText(u""); }},
      {"two layers selected", [&] { select({addText(u"ab"), addText(u"cd")}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    expectNothingDone("Te_TexttoCharacters");
  }
}

// A text of blanks alone, whichever blanks, has no character to make a
// layer of: said once, naming the layer, and nothing changed.
TEST_F(TxtToChars, ATextOfBlanksAloneIsRefusedByName) {
  std::vector<std::u16string> texts = blankTexts();
  texts.emplace_back(u" \r\n");
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(std::to_string(text.at(0)));
    nextCase();
    addText(text, 100, 300, 100, u"Blanks");
    expectRefused("Te_TexttoCharacters", "The text layer \"Blanks\" has no character to split; nothing was changed.");
  }
}

TEST_F(TxtToChars, AFailureAtAnyChangeLeavesNoTrace) {
  EXPECT_GT(expectNoTraceAtEveryChange([&] { addStyledText(u"A b"); }, "Te_TexttoCharacters"), 10);
}

TEST_F(TxtToChars, AFailingReadLeavesNoTrace) {
  expectNoTraceAtCalls([&] { addStyledText(u"A b"); }, "Te_TexttoCharacters",
                       {{"AEGP_GetNewText", 1},
                        {"AEGP_GetLayerStreamValue", 2},
                        {"AEGP_GetNewStreamValue", 6},
                        {"AEGP_ExecuteScript", 4},
                        {"AEGP_GetLayerIndex", 2},
                        {"AEGP_SetExpression", 3},
                        {"AEGP_ReorderLayer", 1}});
}

}  // namespace
