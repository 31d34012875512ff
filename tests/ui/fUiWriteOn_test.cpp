// The one-click write-on: a text layer split, cut, divided, made and
// sequenced in one undo entry; repair gives the glyph layers back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/model/Values.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "host/scene/Scene.h"
#include "support/RevealMeasure.h"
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
  // The layer parented to a null "P" that moves and turns from 0 s to 4 s;
  // the layer stays the one selected.
  void parentToAMovingNull(host::Id layer) {
    const host::Id parent = host::addNullLayer(project(), comp, u"P");
    svtest::keyMoving(project(), parent, {50, 80}, {400, 120});
    svtest::keyTransform(project(), parent, "ADBE Rotate Z", {0}, {-45});
    ASSERT_TRUE(host::setLayerParent(project(), layer, parent));
    select({layer});
  }
  // The slider of the layer's SV_Value effect.
  host::Id sliderOf(host::Id layer) {
    const host::Id fx = child(effectsOf(layer), u"SV_Value");
    return host::childByMatchName(project(), fx, "ADBE Slider Control-0001");
  }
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
      {u"H\u2061i", {"H", "i"}},
      // Nor do those a text engine draws as nothing: a soft hyphen inside a word, a tag.
      {u"H\u00ADi", {"H", "i"}},
      {u"H\U000E0041i", {"H", "i"}},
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
// characters did, not only at the current time. Unstaggered here; staggered
// in the tests below.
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

// Layer space of `layer` to layer space of `other` at a composition time:
// constant over time when the two move as one.
host::Affine layerToLayer(host::Id layer, host::Id other, const host::Time& t) {
  const host::Affine m = host::layerToComp(txtest::TxtFixture::project(), other, t);
  const double det = m.a * m.d - m.b * m.c;
  host::Affine inv;
  inv.a = m.d / det, inv.b = -m.b / det, inv.c = -m.c / det, inv.d = m.a / det;
  inv.e = -(inv.a * m.e + inv.c * m.f), inv.f = -(inv.b * m.e + inv.d * m.f);
  return host::then(host::layerToComp(txtest::TxtFixture::project(), layer, t), inv);
}

// How far, in pixels, the drawing of `stroke` stands at time `t` from where
// the text's transform puts it, carried from time `at`.
double offTheText(host::Id stroke, host::Id text, const host::Time& at, const host::Time& t) {
  const host::Project& p = txtest::TxtFixture::project();
  const host::Affine m = host::layerToComp(p, stroke, t);
  const host::Affine want = host::then(layerToLayer(stroke, text, at), host::layerToComp(p, text, t));
  double off = 0;
  for (const host::LayerPath& lp : host::visiblePaths(p, stroke, host::toLayerTime(p, stroke, t))) {
    for (const host::Vertex& v : lp.shape.vertices) {
      const host::Vertex got = host::apply(m, v), there = host::apply(want, v);
      off = std::max(off, std::hypot(got.x - there.x, got.y - there.y));
    }
  }
  return off;
}

// A moving text written on with delays: only the drawing is staggered. Each
// stroke stands at every time where the text's own motion (and its parent's)
// puts it; it shows from where its write-on begins to the text's out-point.
TEST_F(UiWriteOn, StaggeredStrokesOfAMovingTextMoveWithIt) {
  struct Case {
    const char* what;
    std::function<void(host::Id text)> animate;
  };
  const Case cases[] = {
      {"keyed Position", [&](host::Id text) { svtest::keyMoving(project(), text, {100, 100}, {300, 200}); }},
      {"keyed rotation and scale",
       [&](host::Id text) {
         svtest::keyTransform(project(), text, "ADBE Rotate Z", {0}, {90});
         svtest::keyTransform(project(), text, "ADBE Scale", {100, 100, 100}, {150, 60, 100});
         svtest::keyTransform(project(), text, "ADBE Anchor Point", {0, 0}, {40, -30});
       }},
      {"parented to a moving, turning null",
       [&](host::Id text) {
         parentToAMovingNull(text);
         svtest::keyMoving(project(), text, {100, 100}, {160, 300});
       }},
  };
  const std::pair<const char*, const char*> delays[] = {{"5", "2"}, {"10", "10"}};
  for (const Case& c : cases) {
    for (const auto& [charDelay, strokeDelay] : delays) {
      SCOPED_TRACE(std::string(c.what) + ", delays " + charDelay + "/" + strokeDelay);
      nextCase();
      setOption("Se_EtCharacterDelay", charDelay);
      setOption("Se_EtStrokeDelay", strokeDelay);
      setOption("An_Easeout", "true");
      const host::Id text = addText(u"Hi", 0, 0, 100);
      c.animate(text);
      const host::Layer before = *host::findLayer(project(), text);
      const host::Time now{15, 30};
      host::findComp(project(), comp)->currentTime = now;
      run("Gl_Writeon");
      ASSERT_TRUE(dialogs().empty()) << dialogs().front();
      const std::vector<host::Id> strokes = selectedLayers();
      ASSERT_GT(strokes.size(), 3u);
      EXPECT_GT(keys(strokes.back()).at(0).first, keys(strokes.front()).at(0).first) << "staggered";
      const host::Keyframe* const eased = host::keyAt(project(), sliderOf(strokes.front()), 0);
      ASSERT_NE(eased, nullptr);
      for (host::Id l : strokes) {
        SCOPED_TRACE(ascii(nameOf(l)));
        const host::Layer& layer = *host::findLayer(project(), l);
        EXPECT_EQ(layer.parent, before.parent);
        EXPECT_EQ(host::seconds(layer.offset), host::seconds(before.offset));
        EXPECT_DOUBLE_EQ(host::seconds(layer.offset + layer.inPoint) * kFps, keys(l).at(0).first)
            << "shown from where its write-on begins";
        EXPECT_EQ(host::seconds(layer.offset + layer.inPoint + layer.duration),
                  host::seconds(before.offset + before.inPoint + before.duration));
        for (const host::Time& t : {host::Time{0, 10}, host::Time{13, 10}, host::Time{3, 1}, host::Time{42, 10}}) {
          SCOPED_TRACE(host::seconds(t));
          EXPECT_LT(offTheText(l, text, now, t), 1e-3) << "px off where the text puts it";
        }
        // The write-on keeps its ease where it now starts.
        for (int k = 0; k < 2; ++k) {
          const host::Keyframe* key = host::keyAt(project(), sliderOf(l), k);
          const host::Keyframe* first = host::keyAt(project(), sliderOf(strokes.front()), k);
          ASSERT_TRUE(key && first);
          EXPECT_EQ(key->inInterp, first->inInterp);
          EXPECT_EQ(key->outInterp, first->outInterp);
          ASSERT_EQ(key->outEase.size(), first->outEase.size());
          EXPECT_EQ(key->outEase.at(0).influence, first->outEase.at(0).influence);
          EXPECT_EQ(key->inEase.at(0).influence, first->inEase.at(0).influence);
        }
      }
      EXPECT_EQ(eased->outInterp, host::Interp::Bezier);
    }
  }
}

// A stroke that shows something beside its write-on change over time keeps
// its start time, whatever changes: only its write-on and in-point move.
TEST_F(UiWriteOn, StaggeredStrokesKeepTheTimeOfWhatChangesBesideTheirWriteOn) {
  struct Case {
    const char* what;
    std::function<std::vector<host::Id>()> load;  // the layers to write on, selected
  };
  const Case cases[] = {
      {"keyed opacity",
       [&] {
         const host::Id text = addText(u"Hi", 40, 250, 100);
         svtest::keyTransform(project(), text, "ADBE Opacity", {100}, {20});
         return std::vector<host::Id>{text};
       }},
      {"keyed Position, its dimensions separated",
       [&] {
         const host::Id text = addText(u"Hi", 40, 250, 100);
         svtest::keyMoving(project(), text, {40, 250}, {300, 200});
         EXPECT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(text, "ADBE Position"), true));
         return std::vector<host::Id>{text};
       }},
      {"an expression on the rotation",
       [&] {
         const host::Id text = addText(u"Hi", 40, 250, 100);
         EXPECT_TRUE(host::setExpression(project(), lyrTfm(text, "ADBE Rotate Z"), u"time * 20"));
         return std::vector<host::Id>{text};
       }},
      {"a glyph layer whose character group moves",
       [&] {
         const host::Id i = addGlyph(u"i");
         const host::Id group = host::childAt(project(), contentsOf(i), 0);
         const host::Id tg = host::childByMatchName(project(), group, "ADBE Vector Transform Group");
         const host::Id position = host::childByMatchName(project(), tg, "ADBE Vector Position");
         for (const auto& [t, x] : {std::pair{host::Time{0, 1}, 0.0}, std::pair{host::Time{4, 1}, 200.0}}) {
           const int k = host::insertKey(project(), position, t);
           host::Value v;
           v.num = {{x, 0, 0}};
           EXPECT_TRUE(k >= 0 && host::setKeyValue(project(), position, k, v));
         }
         select({i});
         return std::vector<host::Id>{i};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    setOption("Se_EtCharacterDelay", "5");
    setOption("Se_EtStrokeDelay", "2");
    const std::vector<host::Id> sources = c.load();
    const host::Layer before = *host::findLayer(project(), sources.front());
    run("Gl_Writeon");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> strokes = selectedLayers();
    ASSERT_GE(strokes.size(), 2u);
    EXPECT_GT(keys(strokes.back()).at(0).first, keys(strokes.front()).at(0).first) << "staggered";
    for (host::Id l : strokes) {
      SCOPED_TRACE(ascii(nameOf(l)));
      const host::Layer& layer = *host::findLayer(project(), l);
      EXPECT_EQ(host::seconds(layer.offset), host::seconds(before.offset)) << "not moved in time";
      EXPECT_DOUBLE_EQ(host::seconds(layer.offset + layer.inPoint) * kFps, keys(l).at(0).first)
          << "shown from where its write-on begins";
    }
  }
}

// A stroke that shows nothing but its write-on change over time (its
// parent's motion runs in the parent's time) is staggered as sequencing
// staggers it: moved in time whole, its write-on's keys where the make put
// them in its own time. Writing on with delays leaves what writing on
// without them and sequencing after leaves.
TEST_F(UiWriteOn, StaggeredStrokesOfAStillTextMoveInTimeAsSequencingMovesThem) {
  struct Case {
    const char* what;
    std::function<void(host::Id text)> place;
  };
  const Case cases[] = {
      {"standing still", [](host::Id) {}},
      {"parented to a moving, turning null", [&](host::Id text) { parentToAMovingNull(text); }},
  };
  const host::Time now{15, 30};
  const auto load = [&](const Case& c, const char* charDelay, const char* strokeDelay) {
    nextCase();
    setOption("Se_EtCharacterDelay", charDelay);
    setOption("Se_EtStrokeDelay", strokeDelay);
    const host::Id text = addText(u"Hi", 40, 250, 100);
    c.place(text);
    host::findComp(project(), comp)->currentTime = now;
    return *host::findLayer(project(), text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const host::Layer text = load(c, "5", "2");
    run("Gl_Writeon");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> strokes = selectedLayers();
    ASSERT_GT(strokes.size(), 3u);
    const host::Keyframe* made = host::keyAt(project(), sliderOf(strokes.front()), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(host::seconds(host::findLayer(project(), strokes.front())->offset), host::seconds(text.offset));
    for (host::Id l : strokes) {
      SCOPED_TRACE(ascii(nameOf(l)));
      const host::Layer& layer = *host::findLayer(project(), l);
      const host::Keyframe* first = host::keyAt(project(), sliderOf(l), 0);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(host::seconds(first->time), host::seconds(made->time)) << "in layer time, as made";
      EXPECT_DOUBLE_EQ(host::seconds(layer.offset) * kFps, keys(l).at(0).first - keys(strokes.front()).at(0).first)
          << "moved whole";
      EXPECT_EQ(host::seconds(layer.inPoint), host::seconds(text.inPoint));
      EXPECT_EQ(host::seconds(layer.duration), host::seconds(text.duration));
    }
    EXPECT_GT(host::seconds(host::findLayer(project(), strokes.back())->offset), 0) << "staggered";
    const std::string once = dump();

    load(c, "0", "0");
    run("Gl_Writeon");
    setOption("Se_EtCharacterDelay", "5");
    setOption("Se_EtStrokeDelay", "2");
    run("Se_Sequence");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    EXPECT_TRUE(sameDump(dump(), once));
  }
}

// A trail over the staggered strokes of a moving text lines up where they
// begin, not what they show: each stroke keeps the text's motion at every
// time, and begins where the first one does.
TEST_F(UiWriteOn, ATrailOverTheStaggeredStrokesOfAMovingTextKeepsThemOnIt) {
  for (const char* motionOnly : {"false", "true"}) {
    SCOPED_TRACE(std::string("motion only: ") + motionOnly);
    nextCase();
    setOption("Se_EtCharacterDelay", "5");
    setOption("Se_EtStrokeDelay", "2");
    setOption("Ex_MotionOnly", motionOnly);
    const host::Id text = addText(u"Hi", 0, 0, 100);
    svtest::keyMoving(project(), text, {100, 100}, {300, 200});
    svtest::keyTransform(project(), text, "ADBE Rotate Z", {0}, {60});
    const host::Time now{15, 30};
    host::findComp(project(), comp)->currentTime = now;
    run("Gl_Writeon");
    const std::vector<host::Id> strokes = selectedLayers();
    ASSERT_GT(strokes.size(), 3u);
    run("Ex_MakeTrail");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_EQ(layers().size(), strokes.size() + (std::string(motionOnly) == "true" ? 2u : 5u))
        << "the strokes, the text and the trail's layers";
    const host::Layer& first = *host::findLayer(project(), strokes.front());
    for (host::Id l : strokes) {
      SCOPED_TRACE(ascii(nameOf(l)));
      const host::Layer& layer = *host::findLayer(project(), l);
      EXPECT_EQ(host::seconds(layer.offset + layer.inPoint), host::seconds(first.offset + first.inPoint))
          << "begins where the first stroke begins";
      for (const host::Time& t : {host::Time{0, 10}, host::Time{13, 10}, host::Time{3, 1}, host::Time{42, 10}}) {
        SCOPED_TRACE(host::seconds(t));
        EXPECT_LT(offTheText(l, text, now, t), 1e-3) << "px off where the text puts it";
      }
    }
  }
}

// A write-on moved alone (its layer moves) is staggered where its layer
// shows it: a layer that started later is shown from its write-on on; one
// that would end before its write-on begins moves in time whole, its
// write-on with it.
TEST_F(UiWriteOn, EveryWriteOnBeginsWhileItsLayerIsShown) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"a shape layer starting later than the one above it",
       [&] {
         const host::Id i = addGlyph(u"i");
         const host::Id colon = addGlyph(u":");
         setNum(lyrTfm(colon, "ADBE Position"), 300, 200, 0);
         host::findLayer(project(), i)->offset = host::Time{2, 1};
         svtest::keyMoving(project(), i, {100, 300}, {200, 300});
         svtest::keyMoving(project(), colon, {300, 200}, {300, 100});
         select({colon, i});
       }},
      {"a text shown for 9 frames",
       [&] {
         const host::Id text = addText(u"Hi", 40, 250, 100);
         host::findLayer(project(), text)->duration = host::Time{9, 30};
         svtest::keyMoving(project(), text, {40, 250}, {300, 200});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    run("Gl_Writeon");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    const std::vector<host::Id> strokes = selectedLayers();
    ASSERT_GE(strokes.size(), 4u);
    double last = -1;
    for (host::Id l : strokes) {
      SCOPED_TRACE(ascii(nameOf(l)));
      EXPECT_TRUE(made(l));
      const host::Layer& layer = *host::findLayer(project(), l);
      const double in = host::seconds(layer.offset + layer.inPoint) * kFps;
      const double out = in + host::seconds(layer.duration) * kFps;
      const double start = keys(l).at(0).first;
      EXPECT_GE(start, in);
      EXPECT_LT(start, out);
      EXPECT_GT(start, last) << "staggered";
      last = start;
    }
  }
}

// A turned text is written in as many strokes as upright: each ring is one
// stroke, opened from its hole towards the outside as on the upright text
// (an Omega turned a quarter, or 30 or 300 degrees, is one stroke too, not
// two with a filled blob).
TEST_F(UiWriteOn, ATurnedTextIsWrittenInTheSameStrokes) {
  struct Case {
    const char16_t* text;
    const char* font;
    double angle;
    std::size_t layers;  // the stroke layers and the text
  };
  const Case cases[] = {{u"Oo", "", 180, 3},
                        {u"\u03A9", "DejaVuSansMono", 90, 2},
                        {u"\u03A9", "DejaVuSansMono-Oblique", 30, 2},
                        {u"\u03A9", "DejaVuSansCondensed-Oblique", 300, 2}};
  for (const Case& c : cases) {
    for (const double angle : {0.0, c.angle}) {
      SCOPED_TRACE(std::string(c.font) + " at " + std::to_string(angle));
      nextCase();
      const host::Id text = addText(c.text, 300, 300, 100, u"Text", c.font);
      setNum(lyrTfm(text, "ADBE Rotate Z"), angle);
      run("Gl_Writeon");
      ASSERT_TRUE(dialogs().empty()) << dialogs().front();
      const std::vector<host::Id> all = layers();
      ASSERT_EQ(all.size(), c.layers) << "one stroke layer per ring, and the text";
      for (std::size_t k = 0; k + 1 < all.size(); ++k) EXPECT_TRUE(made(all.at(k)));
    }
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

// With no option set (no length, no delays) every stroke still draws itself
// on: over one frame from its in point, both keys kept, instead of one key of
// 100 that shows the text whole at every time.
TEST_F(UiWriteOn, WithNoOptionsEveryStrokeIsDrawnOverAFrame) {
  host::theHost().preferences["Settings_Scriveline"].clear();
  addText(u"Hi", 40, 250, 100);
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  const std::vector<host::Id> strokes = selectedLayers();
  ASSERT_EQ(strokes.size(), 5u);
  for (host::Id l : strokes) {
    SCOPED_TRACE(ascii(nameOf(l)));
    EXPECT_EQ(keys(l), (std::vector<std::pair<double, double>>{{0, 0}, {1, 100}}));
  }
}

TEST_F(UiWriteOn, NothingToDo) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"nothing selected", [&] { addText(u"ab"); select({}); }},
      {"two text layers: neither is split", [&] { select({addText(u"ab"), addText(u"cd")}); }},
      {"an empty text", [&] { addText(u""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    expectNothingDone("Gl_Writeon");
  }
}

// A blank of any kind, wherever it stands, makes no stroke, as a space
// makes none; the characters around it are written and sequenced.
TEST_F(UiWriteOn, EveryBlankMakesNoStroke) {
  for (const tBlank& b : blanks()) {
    for (const std::u16string& text : {std::u16string{u'i', b.unit, u'l'}, std::u16string{b.unit, u'i', u'l', b.unit}}) {
      SCOPED_TRACE(std::string(b.what) + (text.at(0) == u'i' ? " inside" : " around"));
      nextCase();
      addText(text, 40, 250, 100);
      run("Gl_Writeon");
      ASSERT_TRUE(dialogs().empty()) << dialogs().front();
      std::vector<std::string> seen;
      for (host::Id l : selectedLayers()) {
        EXPECT_TRUE(made(l));
        if (seen.empty() || seen.back() != key(l)) seen.push_back(key(l));
      }
      EXPECT_EQ(seen, (std::vector<std::string>{"i", "l"}));
    }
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
  std::vector<Case> cases = {
      {"a text without outlines", u"\u00A0", noCharacter},
      {"a text of em spaces", u"\u2003\u2003", noCharacter},
      {"a shape layer without paths", u"",
       "Not made, left as they were:\n\"Nothing drawn\": The layer has no path to write on."},
  };
  for (const std::u16string& text : blankTexts()) cases.push_back(Case{"a text of blanks alone", text, noCharacter});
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
    bool moving = false;  // a moving text: the sequencing moves its strokes' write-ons and in-points
  };
  const Case cases[] = {
      {"the split's host command", [] { host::failCall("AEGP_DoCommand", 1, 77); }, {"AEGP Error No77"}},
      {"the split", [] { host::failChange(40, 77); }, {"AEGP Error No77"}},
      {"the cut", [] { host::failCall("AEGP_ReorderStream", 1, 77); }, {"AEGP Error No77\n", "AEGP Error No77"}},
      {"the divide", [] { host::failCall("AEGP_DuplicateLayer", 4, 77); }, {"AEGP Error No77"}},
      {"a key of the make", [] { host::failCall("AEGP_InsertKeyframe", 3, 77); },
       {"AEGP Error No77\n", "AEGP Error No77"}},
      {"the sequencing", [] { host::failCall("AEGP_SetLayerOffset", 2, 77); }, {"AEGP Error No77"}},
      {"a key move of the sequencing", [] { host::failCall("AEGP_DeleteKeyframe", 2, 77); }, {"AEGP Error No77"},
       true},
      {"an in-point of the sequencing", [] { host::failCall("AEGP_SetLayerInPointAndDuration", 2, 77); },
       {"AEGP Error No77"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id text = addText(u"Hi", 40, 250, 100);
    if (c.moving) svtest::keyMoving(project(), text, {40, 250}, {300, 200});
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

// The write-on sample as the README tells it at 3 s: the "!" has begun,
// its stem (the first of its layers) about two fifths drawn (42 % of its
// area), its dot barely (under 1 %).
TEST_F(UiWriteOn, TheSampleAtThreeSecondsIsAsTheReadmeSays) {
  const host::Scene scene = host::loadScene(std::string(SV_SAMPLES_DIR) + "/writeon.json", host::theHost());
  for (const std::string& command : scene.commands) run(command);
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  std::vector<double> shares;  // of each "!" layer, top down
  const host::Project& p = project();
  for (host::Id layer : host::findComp(p, p.viewerItem)->layers) {
    if (nameOf(layer) != u"!") continue;
    const host::Time offset = host::findLayer(p, layer)->offset;
    const auto area = [&](std::int64_t seconds) {
      return svtest::paintedArea(p, layer, host::Time{seconds * offset.scale - offset.value, offset.scale}, 0.25);
    };
    shares.push_back(area(3) / area(9));
  }
  ASSERT_EQ(shares.size(), 2u);
  RecordProperty("StemShareAt3s", std::to_string(shares.at(0)));
  RecordProperty("DotShareAt3s", std::to_string(shares.at(1)));
  EXPECT_GT(shares.at(0), 0.37);
  EXPECT_LT(shares.at(0), 0.47);
  EXPECT_GT(shares.at(1), 0.0);
  EXPECT_LT(shares.at(1), 0.15);
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/../README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  EXPECT_NE(readme.str().find("at 3 s the stem of the \"!\" is about two fifths drawn (42 % of its area) and its "
                              "dot has\nbarely begun (under 1 %"),
            std::string::npos);
}

}  // namespace
