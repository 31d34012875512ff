// The one-click write-on: a text layer split, cut, divided, made and
// sequenced in one undo entry; repair gives the glyph layers back.
#include <gtest/gtest.h>

#include <cmath>

#include "host/model/Values.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "support/SeenAtTimes.h"
#include "txt/TxtFixture.h"
#include "util/fUtilNames.h"

namespace {

constexpr int kFps = 30;

class UiWriteOn : public txtest::TxtFixture {
 protected:
  void SetUp() override {
    txtest::TxtFixture::SetUp();
    setOption("An_EtDuration", "15");
    setOption("Se_EtCharacterDelay", "10");
    setOption("Se_EtStrokeDelay", "4");
  }
  // The layer's SV_Value keys: composition frames and values.
  std::vector<std::pair<double, double>> keys(host::Id layer) {
    std::vector<std::pair<double, double>> out;
    for (host::Id fx : children(effectsOf(layer))) {
      if (prop(fx).name != u"SV_Value") continue;
      const host::Id slider = host::childByMatchName(project(), fx, "ADBE Slider Control-0001");
      const double offset = host::seconds(host::findLayer(project(), layer)->offset);
      for (const host::Keyframe& k : prop(slider).keys) {
        out.emplace_back(std::round((offset + host::seconds(k.time)) * kFps * 1000) / 1000, k.value.num[0]);
      }
    }
    return out;
  }
  // A stroke layer as the make command leaves it: one outline, kept as
  // SV_Original, the stroke drawn by the trim, and SV_Value keyed 0 to 100.
  ::testing::AssertionResult made(host::Id layer) {
    const std::vector<host::Id> groups = children(contentsOf(layer));
    if (groups.empty()) return ::testing::AssertionFailure() << "no content";
    const std::vector<std::u16string> inner = names(groupContents(groups.at(0)));
    if (std::count(inner.begin(), inner.end(), u"SV_Original") != 1 ||
        std::count(inner.begin(), inner.end(), u"SV_Trim") != 1) {
      return ::testing::AssertionFailure() << "no write-on content";
    }
    const auto k = keys(layer);
    if (k.size() != 2 || k.at(0).second != 0 || k.at(1).second != 100 || k.at(1).first - k.at(0).first != 15) {
      return ::testing::AssertionFailure() << "SV_Value not keyed 0 to 100 over 15 frames";
    }
    return ::testing::AssertionSuccess();
  }
  std::string key(host::Id layer) { return fGetNameKey(f16To8(nameOf(layer))); }
};

TEST_F(UiWriteOn, AWordAndASentenceBecomeSequencedStrokeLayers) {
  struct Case {
    std::u16string text;
    std::vector<std::string> keys;  // the characters' name keys in reading order
  };
  const Case cases[] = {
      {u"Hello", {"H", "e", "l (1)", "l (2)", "o"}},
      {u"Write it, now.", {"W", "r", "i (1)", "t (1)", "e", "i (2)", "t (2)", ",", "n", "o", "w", "."}},
      // Characters without outlines make no layer, as blanks make none.
      {u"Hi\u00A0go", {"H", "i", "g", "o"}},
      {u"H\u200Di", {"H", "i"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ascii(c.text));
    nextCase();
    const host::Id text = addText(c.text, 40, 250, 100);
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Gl_Writeon");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();

    const std::vector<host::Id> all = layers();
    ASSERT_EQ(all.back(), text);
    EXPECT_FALSE(visible(text));
    const std::vector<host::Id> strokes(all.begin(), all.end() - 1);
    EXPECT_EQ(selectedLayers(), strokes);
    EXPECT_GT(strokes.size(), c.keys.size()) << "some characters have several strokes";
    std::vector<std::string> seen;
    double charStart = 0, last = -1;
    for (host::Id l : strokes) {
      SCOPED_TRACE(ascii(nameOf(l)));
      EXPECT_TRUE(made(l));
      const double start = keys(l).at(0).first;
      if (seen.empty() || seen.back() != key(l)) {
        if (!seen.empty()) {
          EXPECT_EQ(start, charStart + 10) << "the next character after the character delay";
        }
        seen.push_back(key(l));
        charStart = start;
      } else {
        EXPECT_EQ(start, last + 4) << "the next stroke after the stroke delay";
      }
      last = start;
    }
    EXPECT_EQ(seen, c.keys) << "one block of stroke layers per character, in reading order";
    EXPECT_EQ(keys(strokes.at(0)).at(0).first, 0);
    expectOneUndoEntry(before, history, "SV_WriteOn");

    // Repair after it: one glyph layer per character, the strokes joined
    // where the cut had parted them.
    run("Gl_Writeon");
    run("Gl_Repair");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> after = layers();
    ASSERT_EQ(after.back(), text);
    const std::vector<host::Id> glyphs(after.begin(), after.end() - 1);
    std::vector<std::string> glyphKeys;
    for (host::Id g : glyphs) glyphKeys.push_back(key(g));
    EXPECT_EQ(glyphKeys, c.keys);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
      EXPECT_TRUE(keys(glyphs.at(k)).empty());
      EXPECT_EQ(children(effectsOf(glyphs.at(k))).size(), 0u);
    }
  }
}

// A text that moves: every stroke moves with it at every time, as its
// characters did, not only at the current time. Unstaggered: staggering
// moves each layer in time, its keys with it.
TEST_F(UiWriteOn, StrokesOfAMovingTextMoveWithIt) {
  setOption("Se_EtCharacterDelay", "0");
  setOption("Se_EtStrokeDelay", "0");
  const host::Id text = addText(u"Hi", 0, 0, 100);
  setNum(lyrTfm(text, "ADBE Rotate Z"), 30);
  svtest::keyMoving(project(), text, {100, 100}, {300, 200});
  const host::Time now{15, 30};
  host::findComp(project(), comp)->currentTime = now;
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_GT(layers().size(), 3u);
  const host::Id position = lyrTfm(text, "ADBE Position");
  const host::Value from = *host::valueAtCompTime(project(), position, now);
  for (const host::Time& t : svtest::seenTimes()) {
    SCOPED_TRACE(host::seconds(t));
    const host::Value to = *host::valueAtCompTime(project(), position, t);
    EXPECT_TRUE(svtest::sameSeen(svtest::seenAt(project(), comp, t),
                                 svtest::seenAt(project(), comp, now, to.num[0] - from.num[0], to.num[1] - from.num[1])));
  }
  for (host::Id l : selectedLayers()) {
    EXPECT_EQ(host::keyCount(project(), lyrTfm(l, "ADBE Position")), 2) << "no key added";
  }
}

// A text turned upside down is written in as many strokes as upright: each
// ring is one stroke, opened from its hole towards the outside as it is seen.
TEST_F(UiWriteOn, ATurnedTextIsWrittenInTheSameStrokes) {
  for (const double angle : {0.0, 180.0}) {
    SCOPED_TRACE(angle);
    nextCase();
    const host::Id text = addText(u"Oo", 300, 300);
    setNum(lyrTfm(text, "ADBE Rotate Z"), angle);
    run("Gl_Writeon");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> all = layers();
    ASSERT_EQ(all.size(), 3u) << "one stroke layer per ring, and the text";
    for (std::size_t k = 0; k + 1 < all.size(); ++k) EXPECT_TRUE(made(all.at(k)));
  }
}

TEST_F(UiWriteOn, ShapeLayersAreDividedMadeAndSequencedWithoutSplit) {
  const host::Id i = addGlyph(u"i");
  const host::Id colon = addGlyph(u":");
  setNum(lyrTfm(colon, "ADBE Position"), 300, 200, 0);
  select({colon, i});
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(layers().size(), 4u);
  for (host::Id l : layers()) EXPECT_TRUE(made(l));
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_WriteOn");
}

TEST_F(UiWriteOn, NothingToDo) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"nothing selected", [&] { addText(u"ab"); select({}); }},
      {"two text layers: neither is split", [&] { select({addText(u"ab"), addText(u"cd")}); }},
      {"a blank text", [&] { addText(u"  "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    expectNothingDone("Gl_Writeon");
  }
}

// The first run leaves its strokes selected, so a second run (a double
// click) finds them written: it leaves them as they are, as a second make
// does, with no entry and no message.
TEST_F(UiWriteOn, ASecondRunLeavesWrittenLayersAsTheyAre) {
  const host::Id text = addText(u"Hi", 40, 250, 100);
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  const std::vector<host::Id> strokes = selectedLayers();
  ASSERT_EQ(strokes.size(), 5u);
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("Gl_Writeon");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::theHost().undo.names(), history);
  std::vector<host::Id> all = strokes;
  all.push_back(text);
  EXPECT_EQ(layers(), all);
  for (host::Id l : strokes) EXPECT_TRUE(made(l));
}

// Written layers selected with a new outline: the new one is written and
// sequenced, the written ones stay exactly as they were; one entry, and
// Undo gives the project back. A layer whose write-on was taken off is
// written again.
TEST_F(UiWriteOn, WrittenLayersStayWhileTheOthersAreWritten) {
  addText(u"Hi", 40, 250, 100);
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  const std::vector<host::Id> strokes = selectedLayers();
  std::vector<std::string> kept;
  for (host::Id l : strokes) kept.push_back(layerDump(l));
  const host::Id i = addGlyph(u"i");
  setNum(lyrTfm(i, "ADBE Position"), 400, 250, 0);
  const host::Id l = addGlyph(u"l");
  setNum(lyrTfm(l, "ADBE Position"), 500, 250, 0);
  select({l});
  run("An_Make");
  run("An_Restore");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  std::vector<host::Id> chosen = strokes;
  chosen.push_back(i);
  chosen.push_back(l);
  select(chosen);
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  for (std::size_t k = 0; k < strokes.size(); ++k) EXPECT_EQ(layerDump(strokes.at(k)), kept.at(k)) << k;
  ASSERT_EQ(layers().size(), strokes.size() + 4) << "i's two outlines are divided, l stays whole";
  for (host::Id layer : layers()) {
    if (nameOf(layer) == u"i" || nameOf(layer) == u"l") {
      EXPECT_TRUE(made(layer)) << ascii(nameOf(layer));
    }
  }
  expectOneUndoEntry(before, history, "SV_WriteOn");
}

// Nothing to write on: a text whose characters have no outline (the host
// makes an empty group for a no-break space, none for an em space), or a
// shape layer with no path. Said in plain words naming the layer (no library
// text, no type name under them), and nothing changed.
TEST_F(UiWriteOn, NothingToWriteOnIsRefusedByName) {
  struct Case {
    const char* what;
    std::u16string text;  // empty: a shape layer
    std::string message;
  };
  const std::string noCharacter = "The text layer \"Text\" has no character to write on; nothing was changed.";
  const Case cases[] = {
      {"a text without outlines", u"\u00A0", noCharacter},
      {"a text of em spaces", u"\u2003\u2003", noCharacter},
      {"a shape layer without paths", u"",
       "Not made, left as they were:\n\"Nothing drawn\": The layer has no path to write on."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    if (!c.text.empty()) {
      addText(c.text);
    } else {
      select({host::addShapeLayer(project(), comp, u"Nothing drawn")});
    }
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Gl_Writeon");
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
    EXPECT_EQ(dialogs(), std::vector<std::string>{c.message});
  }
}

// A host failure anywhere in the chain takes the whole command back,
// the split and the cut included.
TEST_F(UiWriteOn, AFailureHalfWayLeavesNoTrace) {
  struct Case {
    const char* what;
    std::function<void()> arm;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the split's host command", [] { host::failCall("AEGP_DoCommand", 1, 77); }, {"AEGP Error No77"}},
      {"the split", [] { host::failChange(40, 77); }, {"AEGP Error No77"}},
      {"the cut", [] { host::failCall("AEGP_ReorderStream", 1, 77); }, {"AEGP Error No77\n", "AEGP Error No77"}},
      {"the divide", [] { host::failCall("AEGP_DuplicateLayer", 4, 77); }, {"AEGP Error No77"}},
      {"a key of the make", [] { host::failCall("AEGP_InsertKeyframe", 3, 77); },
       {"AEGP Error No77\n", "AEGP Error No77"}},
      {"the sequencing", [] { host::failCall("AEGP_SetLayerOffset", 2, 77); }, {"AEGP Error No77"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    addText(u"Hi", 40, 250, 100);
    const std::string before = dump();
    c.arm();
    run("Gl_Writeon");
    EXPECT_TRUE(host::theHost().faults.back().fired);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_TRUE(host::theHost().undo.names().empty());
    EXPECT_EQ(dialogs(), c.shown);
  }
}

// Every letter and digit of DejaVu Sans, one per run: no failure is shown
// and every stroke layer the cut and divide make is made into a write-on.
TEST_F(UiWriteOn, EveryLetterAndDigit) {
  std::u16string chars;
  for (char16_t c = u'A'; c <= u'Z'; ++c) chars += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) chars += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) chars += c;
  for (char16_t ch : chars) {
    SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
    nextCase();
    addText(std::u16string(1, ch), 100, 300, 200);
    run("Gl_Writeon");
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> all = layers();
    EXPECT_GE(all.size(), 2u);
    for (std::size_t i = 0; i + 1 < all.size(); ++i) EXPECT_TRUE(made(all.at(i))) << "stroke " << i;
  }
}

}  // namespace
