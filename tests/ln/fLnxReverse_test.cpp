// Reverse: a made glyph layer drawn from the other end, in one undo entry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "host/scripts/Scripts.h"
#include "ln/LnMakeFixture.h"
#include "util/fUtilPinDt.h"

namespace {

// Fixture that makes "l" and "S" in SetUp, so every reverse test starts from two made layers
// carrying Start and End pins.
class LnxReverse : public lnmake::LnMakeFixture {
 protected:
  void SetUp() override {
    lnmake::LnMakeFixture::SetUp();
    for (const char16_t* ch : {u"l", u"S"}) layers.push_back(addGlyph(ch));
    select(layers);
    run();
    ASSERT_TRUE(dialogs().empty());
  }
  // Contents of the glyph's SV_Pins group, which holds one group per pin type.
  host::Id pinsCtt(host::Id layer) { return groupContents(child(glyphContents(layer), u"SV_Pins")); }
  // The rectangle names of one pin type group.
  std::vector<std::u16string> pinNames(host::Id layer, const std::u16string& type) {
    std::vector<std::u16string> out;
    for (host::Id c : children(groupContents(child(pinsCtt(layer), type)))) {
      if (prop(c).matchName == "ADBE Vector Shape - Rect") out.push_back(prop(c).name);
    }
    return out;
  }
  // Reads the fill colour of one pin type group; the tests compare it with COL_STT and COL_END to
  // show that colours stay with the type while names move.
  host::Color fillOf(host::Id layer, const std::u16string& type) {
    const host::Id ctt = groupContents(child(pinsCtt(layer), type));
    const host::Id fill = host::childByMatchName(project(), ctt, "ADBE Vector Graphic - Fill");
    return prop(host::childByMatchName(project(), fill, "ADBE Vector Fill Color")).value.color;
  }
  // The centre line is taken as the first path in the last top-level contents group of the layer.
  host::PathShape bone(host::Id layer) {
    return pathAt(children(groupContents(children(contentsOf(layer)).back())).at(0));
  }
  // Puts tPinColor's channels into host::Color's order, alpha first.
  static host::Color col(const tPinColor& c) { return host::Color{c.alpha, c.red, c.green, c.blue}; }
  std::vector<host::Id> selection() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) out.push_back(e.layer);
    return out;
  }
  std::vector<host::Id> layers;
};

TEST_F(LnxReverse, PinsSwapAndTheStrokeRunsBack) {
  std::vector<std::vector<std::u16string>> starts, ends;
  std::vector<host::PathShape> strokes;
  for (host::Id l : layers) {
    starts.push_back(pinNames(l, u"Start"));
    ends.push_back(pinNames(l, u"End"));
    strokes.push_back(bone(l));
  }
  // Dump of the made state; after host command 16 the project must match it again.
  const std::string made = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("An_Reverse");
  EXPECT_TRUE(dialogs().empty()) << (dialogs().empty() ? "" : dialogs().front());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const host::Id l = layers.at(i);
    SCOPED_TRACE(ascii(host::layerName(project(), l)));
    ASSERT_FALSE(starts.at(i).empty());
    // Start and End must differ, or a swap could not be told from no change.
    EXPECT_NE(starts.at(i), ends.at(i));
    EXPECT_EQ(pinNames(l, u"Start"), ends.at(i));
    EXPECT_EQ(pinNames(l, u"End"), starts.at(i));
    EXPECT_EQ(names(pinsCtt(l)), (std::vector<std::u16string>{u"Start", u"End", u"Lock", u"Mute"}));
    EXPECT_EQ(fillOf(l, u"Start"), col(COL_STT));
    EXPECT_EQ(fillOf(l, u"End"), col(COL_END));
    // Rebuilt whole, once, from the swapped pins: the centre line begins where it finished.
    EXPECT_EQ(names(effectsOf(l)).size(), 5u);
    const host::Id glyph = glyphContents(l);
    // The rebuilt glyph group must show every part of the write-on in this order, pins after the
    // outline.
    EXPECT_EQ(names(glyph), (std::vector<std::u16string>{u"SV_Stroke", u"SV_Trim", u"SV_TipGp", u"SV_MergeAdd",
                                                          u"SV_Original", u"SV_MergeInt", u"SV_Pins", u"Fill 1"}));
    const host::PathShape stroke = bone(l);
    const host::Vertex& a = strokes.at(i).vertices.front();
    const host::Vertex& b = strokes.at(i).vertices.back();
    const host::Vertex& a2 = stroke.vertices.front();
    const host::Vertex& b2 = stroke.vertices.back();
    // The reversed line's first vertex lies nearer the old last vertex than the old first one. For
    // example, an old line from (0,0) to (10,0) reversed starts near (10,0): distance about 0
    // against about 10.
    EXPECT_LT(std::hypot(a2.x - b.x, a2.y - b.y), std::hypot(a2.x - a.x, a2.y - a.y));
    EXPECT_LT(std::hypot(b2.x - a.x, b2.y - a.y), std::hypot(b2.x - b.x, b2.y - b.y));
  }
  EXPECT_EQ(selection(), layers);
  std::vector<std::string> after = host::theHost().undo.names();
  // Both layers are reversed under one entry, not one entry per layer.
  ASSERT_EQ(after.size(), history.size() + 1);
  EXPECT_EQ(after.back(), "SV_Animation_Reverse");

  // Host command 16 must bring the project back to the dump taken before the reverse.
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), made));
}

TEST_F(LnxReverse, TwiceGivesTheFirstPinsBack) {
  const std::vector<std::u16string> start = pinNames(layers.at(0), u"Start"), end = pinNames(layers.at(0), u"End");
  run("An_Reverse");
  run("An_Reverse");
  EXPECT_TRUE(dialogs().empty());
  // Reversing twice swaps the names back, while the colours stay Start and End throughout.
  EXPECT_EQ(pinNames(layers.at(0), u"Start"), start);
  EXPECT_EQ(pinNames(layers.at(0), u"End"), end);
  EXPECT_EQ(fillOf(layers.at(0), u"Start"), col(COL_STT));
  EXPECT_EQ(fillOf(layers.at(0), u"End"), col(COL_END));
}

// Reverse makes the write-on again with the options as they are now: with the
// length emptied, the reversed stroke lasts a frame, both keys kept (not the
// 100 key alone, drawn whole at every time).
TEST_F(LnxReverse, ALengthEmptiedSinceTheMakeGivesAFrame) {
  // An empty length and a zero length must both give a stroke one frame long.
  for (const char* duration : {"", "0"}) {
    SCOPED_TRACE(std::string("\"") + duration + "\"");
    const std::string made = dump();
    setOption("An_EtDuration", duration);
    run("An_Reverse");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    for (host::Id l : layers) {
      const host::Id fx = child(effectsOf(l), u"SV_Value");
      const host::Property& slider = prop(host::childByMatchName(project(), fx, "ADBE Slider Control-0001"));
      ASSERT_EQ(slider.keys.size(), 2u);
      EXPECT_EQ(slider.keys.at(0).value.num.at(0), 0);
      EXPECT_EQ(slider.keys.at(1).value.num.at(0), 100);
      // Keys 0 and 100 one frame apart at 30 fps, so the stroke is still drawn over time rather
      // than whole at once.
      EXPECT_EQ(slider.keys.at(1).time - slider.keys.at(0).time, (host::Time{1, 30}));
    }
    // The project returns to its made state, and the layers are chosen again so the next length
    // reverses both.
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    ASSERT_TRUE(sameDump(dump(), made));
    select(layers);
  }
}

// How one key of the write-on's slider moves.
struct tMotion {
  host::Interp in, out;
  host::Ease easeIn, easeOut;
};
bool operator==(const tMotion& a, const tMotion& b) {
  return a.in == b.in && a.out == b.out && a.easeIn == b.easeIn && a.easeOut == b.easeOut;
}
// Lets gtest print a motion; interpolations appear as integers, eases as speed/influence.
void PrintTo(const tMotion& m, std::ostream* os) {
  *os << "{" << static_cast<int>(m.in) << " " << static_cast<int>(m.out) << " in " << m.easeIn.speed << "/"
      << m.easeIn.influence << " out " << m.easeOut.speed << "/" << m.easeOut.influence << "}";
}

// The make's own two keys (0, then 100, linear or eased as the make eases
// them) are made again as the options now say.
TEST_F(LnxReverse, TheMakesOwnKeysAreMadeAsTheOptionsNowSay) {
  using I = host::Interp;
  const host::Ease plain{};
  const tMotion linear{I::Linear, I::Linear, plain, plain};
  // The make's eased keys: the first eases out with 33.3333 influence and the last eases in with
  // 100, both at speed 0.
  const tMotion madeFirst{I::Bezier, I::Bezier, {0, 0}, {0, 33.3333}}, madeLast{I::Bezier, I::Bezier, {0, 100}, {0, 0}};
  struct Case {
    const char* what;
    const char* easeOption;
    std::vector<tMotion> before, after;
  };
  // Each case sets the keys opposite to the option, so the result shows that Reverse follows the
  // option and does not copy the old keys.
  const Case cases[] = {
      {"as the make eases them, the ease since switched off", "false", {madeFirst, madeLast}, {linear, linear}},
      {"as the make keys them, the ease since switched on", "true", {linear, linear}, {madeFirst, madeLast}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layers.clear();
    nextCase();  // "l" and "S" made afresh, linear
    const host::Id l = layers.at(0);
    auto slider = [&] {
      return host::childByMatchName(project(), child(effectsOf(l), u"SV_Value"), "ADBE Slider Control-0001");
    };
    // The two made keys are given the "before" motion by hand, as they would be if the option had
    // differed at make time.
    for (int k = 0; k < 2; ++k) {
      const tMotion& m = c.before.at(static_cast<std::size_t>(k));
      ASSERT_TRUE(host::setKeyInterp(project(), slider(), k, m.in, m.out));
      ASSERT_TRUE(host::setKeyEase(project(), slider(), k, 0, m.easeIn, m.easeOut));
    }
    // Key times are recorded so that Reverse can be shown to keep the timing.
    const host::Time t0 = prop(slider()).keys.at(0).time, t1 = prop(slider()).keys.at(1).time;
    // The option changes only after the keys are set, and before Reverse reads it.
    setOption("An_Easeout", c.easeOption);
    const std::string made = dump();
    run("An_Reverse");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    const host::Property& keyed = prop(slider());
    ASSERT_EQ(keyed.keys.size(), 2u);
    EXPECT_EQ(keyed.keys.at(0).time, t0);
    EXPECT_EQ(keyed.keys.at(1).time, t1);
    EXPECT_EQ(keyed.keys.at(0).value.num.at(0), 0);
    EXPECT_EQ(keyed.keys.at(1).value.num.at(0), 100);
    for (std::size_t k = 0; k < 2; ++k) {
      const host::Keyframe& key = keyed.keys.at(k);
      EXPECT_EQ((tMotion{key.inInterp, key.outInterp, key.inEase.at(0), key.outEase.at(0)}), c.after.at(k)) << k;
    }
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), made));
  }
}

// Keys set by hand, however many, are every one kept as it was set: its
// time, value, interpolation and eases. The stroke keeps its timing (the
// slider reads as before at every time, never leaving the values the user
// gave it) and is drawn from its other end, whatever length the options
// now ask for.
TEST_F(LnxReverse, KeysSetByHandAreKeptAsTheyWereSet) {
  using I = host::Interp;
  // One hand-set key: frame at 30 fps, slider value, and motion.
  struct Key {
    int frame;
    double value;
    tMotion motion;
  };
  struct Case {
    const char* what;
    std::vector<Key> keys;
  };
  const tMotion lin{I::Linear, I::Linear, {}, {}};
  // The cases cover going back down after 100, held keys, uneven spacing, a stroke that stops
  // short of 100, and mixed interpolations.
  const Case cases[] = {
      {"whole at frame 10, then drawn back to 40", {{0, 0, lin}, {10, 100, lin}, {20, 40, lin}}},
      {"three Bezier keys",
       {{0, 0, {I::Bezier, I::Bezier, {0, 10}, {0, 40}}},
        {10, 30, {I::Bezier, I::Bezier, {2, 25}, {3, 60}}},
        {20, 100, {I::Bezier, I::Bezier, {0, 70}, {0, 20}}}}},
      {"four keys, one held, unevenly spaced",
       {{0, 0, lin}, {4, 10, {I::Linear, I::Hold, {}, {}}}, {12, 60, lin}, {20, 100, lin}}},
      {"two linear keys that stop at 80", {{0, 0, lin}, {20, 80, lin}}},
      {"the first key held", {{0, 0, {I::Hold, I::Hold, {}, {}}}, {20, 100, lin}}},
      {"two keys eased by hand",
       {{0, 0, {I::Bezier, I::Bezier, {0, 10}, {0, 80}}}, {20, 100, {I::Bezier, I::Bezier, {0, 20}, {0, 5}}}}},
      {"linear into an ease",
       {{0, 0, {I::Hold, I::Linear, {0, 30}, {0, 40}}}, {20, 100, {I::Bezier, I::Hold, {0, 90}, {0, 50}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layers.clear();
    nextCase();  // "l" and "S" made afresh
    const host::Id l = layers.at(0);
    auto slider = [&] {
      return host::childByMatchName(project(), child(effectsOf(l), u"SV_Value"), "ADBE Slider Control-0001");
    };
    // Frames count from the first made key, at 30 fps.
    const host::Time t0 = prop(slider()).keys.at(0).time;
    auto at = [&](int frame) { return t0 + host::Time{frame, 30}; };
    while (!prop(slider()).keys.empty()) ASSERT_TRUE(host::deleteKey(project(), slider(), 0));
    for (const Key& k : c.keys) {
      // insertKey returns the new key's index, which the value, interpolation and ease setters
      // then use.
      const int i = host::insertKey(project(), slider(), at(k.frame));
      ASSERT_GE(i, 0);
      host::Value v;
      v.num.at(0) = k.value;
      ASSERT_TRUE(host::setKeyValue(project(), slider(), i, v));
      ASSERT_TRUE(host::setKeyInterp(project(), slider(), i, k.motion.in, k.motion.out));
      ASSERT_TRUE(host::setKeyEase(project(), slider(), i, 0, k.motion.easeIn, k.motion.easeOut));
    }
    // The last key's frame bounds the sampling below.
    const int span = c.keys.back().frame;
    std::vector<double> was;
    // The slider is sampled every 1/120 s. With span 20, q runs 0 to 80, giving 81 samples over 20
    // frames at quarter-frame steps.
    for (int q = 0; q <= 4 * span; ++q) {
      was.push_back(host::valueAt(project(), slider(), at(0) + host::Time{q, 120})->num[0]);
    }
    const std::vector<std::u16string> start = pinNames(l, u"Start"), end = pinNames(l, u"End");
    // A 45-frame length would reshape the make's own keys; with keys set by hand it must change
    // nothing.
    setOption("An_EtDuration", "45");  // the make's own keys would last 45 frames
    const std::string made = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("An_Reverse");
    // The option is set back only after Reverse has run, so Reverse ran under 45.
    setOption("An_EtDuration", "30");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    const host::Property& keyed = prop(slider());
    ASSERT_EQ(keyed.keys.size(), c.keys.size());
    for (std::size_t k = 0; k < c.keys.size(); ++k) {
      SCOPED_TRACE(k);
      const host::Keyframe& key = keyed.keys.at(k);
      EXPECT_EQ(key.time, at(c.keys.at(k).frame));
      EXPECT_EQ(key.value.num.at(0), c.keys.at(k).value);
      EXPECT_EQ((tMotion{key.inInterp, key.outInterp, key.inEase.at(0), key.outEase.at(0)}), c.keys.at(k).motion);
    }
    // Each sample must match the one taken before exactly and stay within 0 to 100.
    for (int q = 0; q <= 4 * span; ++q) {
      const double now = host::valueAt(project(), slider(), at(0) + host::Time{q, 120})->num[0];
      EXPECT_EQ(now, was.at(static_cast<std::size_t>(q))) << q << "/120 s";
      EXPECT_GE(now, 0) << q << "/120 s";
      EXPECT_LE(now, 100) << q << "/120 s";
    }
    // Drawn from the other end: the pins have swapped.
    EXPECT_EQ(pinNames(l, u"Start"), end);
    EXPECT_EQ(pinNames(l, u"End"), start);
    std::vector<std::string> want = history;
    want.push_back("SV_Animation_Reverse");
    EXPECT_EQ(host::theHost().undo.names(), want);
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), made));
  }
}

// The ways a made layer can lack the pins reverse rebuilds it from: each is
// left exactly as it was, named once, while the other layer is reversed.
struct tNoPins {
  // One way of losing pins: named type groups removed from SV_Pins, or SV_Pins itself when the
  // list is empty.
  const char* what;
  std::vector<std::u16string> removed;  // under SV_Pins; empty: SV_Pins itself
};
void PrintTo(const tNoPins& c, std::ostream* os) { *os << c.what; }

// Parameterised over the ways a layer can lack pins; the pins are removed from "S" only.
class LnxReverseNoPins : public LnxReverse, public ::testing::WithParamInterface<tNoPins> {
 protected:
  void removePins(host::Id layer, const std::vector<std::u16string>& removed) {
    const host::Id pins = child(glyphContents(layer), u"SV_Pins");
    if (removed.empty()) {
      host::deleteProperty(project(), pins);
      return;
    }
    for (const std::u16string& name : removed) host::deleteProperty(project(), child(pinsCtt(layer), name));
  }
  // One layer of the dump, whole.
  static nlohmann::json layerDump(host::Id layer) {
    const nlohmann::json whole = nlohmann::json::parse(dump());
    nlohmann::json found;
    std::function<void(const nlohmann::json&)> search = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        if (j.contains("layers")) {
          for (const nlohmann::json& l : j.at("layers")) {
            if (l.at("id") == layer) found = l;
          }
        }
        for (const auto& item : j.items()) search(item.value());
      } else if (j.is_array()) {
        for (const nlohmann::json& e : j) search(e);
      }
    };
    search(whole);
    return found;
  }
};

// "S" must come back byte for byte in its dump while "l" is reversed, and the single dialog names
// "S".
TEST_P(LnxReverseNoPins, TheLayerIsLeftExactlyAsItWasAndNamed) {
  removePins(layers.at(1), GetParam().removed);
  const nlohmann::json left = layerDump(layers.at(1));
  ASSERT_FALSE(left.is_null());
  const std::vector<std::u16string> starts = pinNames(layers.at(0), u"Start");
  const std::vector<std::string> history = host::theHost().undo.names();
  const std::string before = dump();
  run("An_Reverse");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not reversed, left as they were (no Start and End pins): S"});
  EXPECT_EQ(layerDump(layers.at(1)), left);
  // The other layer is reversed as ever, and is what stays selected.
  EXPECT_EQ(pinNames(layers.at(0), u"End"), starts);
  EXPECT_EQ(names(effectsOf(layers.at(0))).size(), 5u);
  // Only the reversed layer stays selected.
  EXPECT_EQ(selection(), std::vector<host::Id>{layers.at(0)});
  std::vector<std::string> want = history;
  want.push_back("SV_Animation_Reverse");
  EXPECT_EQ(host::theHost().undo.names(), want);
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), before));
}

// Each instance is named by its "what" field.
INSTANTIATE_TEST_SUITE_P(Ways, LnxReverseNoPins,
                         ::testing::Values(tNoPins{"NoPinsGroup", {}}, tNoPins{"NoEnd", {u"End"}},
                                           tNoPins{"NoStart", {u"Start"}}, tNoPins{"NeitherEnd", {u"Start", u"End"}}),
                         [](const ::testing::TestParamInfo<tNoPins>& info) { return std::string(info.param.what); });

// No selected layer can be rebuilt: nothing changes, not even the selection,
// and no entry is left; the user is told once, with every name.
TEST_F(LnxReverse, NoLayerWithPinsChangesNothing) {
  // With SV_Pins deleted from both layers, neither can be rebuilt.
  for (host::Id l : layers) host::deleteProperty(project(), child(glyphContents(l), u"SV_Pins"));
  // The layers are chosen "S" first, and the dialog lists the names in that order, "S, l".
  select({layers.at(1), layers.at(0)});
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("An_Reverse");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not reversed, left as they were (no Start and End pins): S, l"});
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::theHost().undo.names(), history);
  // No undo group may be left open after a reverse that did nothing.
  EXPECT_TRUE(host::theHost().undo.open.empty());
}

// A chosen layer that shows a pre-composed write-on is named: that write-on
// is reversed inside its pre-composition, on its own layers. Chosen beside
// a made layer, the made layer is reversed as ever. A pre-composition that
// holds no write-on is passed over, as any layer without one.
TEST_F(LnxReverse, APreComposedWriteOnIsNamed) {
  const std::string said =
      "Not reversed, left as they were (a pre-composed write-on is reversed inside its pre-composition: open it "
      "and choose its layers there): l";
  struct Case {
    const char* what;
    bool writeOn;  // the pre-composition holds the made "l"
    bool besideS;  // the made "S" chosen too
  };
  const Case cases[] = {
      {"the pre-composition alone", true, false},
      {"beside a made layer", true, true},
      {"a pre-composition without a write-on", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layers.clear();
    nextCase();
    host::Id pre = host::kNoId;
    // Ex_Precomp wraps the made "l", and the layer it leaves selected is taken as the
    // pre-composition.
    if (c.writeOn) {
      select({layers.at(0)});
      run("Ex_Precomp");
      ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
      ASSERT_EQ(selection().size(), 1u);
      pre = selection().at(0);
    } else {
      // The other case pre-composes an unmade shape layer, taking the comp's first layer as the
      // result.
      const host::Id plain = host::addShapeLayer(project(), comp, u"plain");
      ASSERT_NE(host::precompose(project(), comp, {host::layerIndex(project(), plain) + 1}, u"plain"), host::kNoId);
      pre = host::findComp(project(), comp)->layers.at(0);
    }
    const std::vector<std::u16string> starts = pinNames(layers.at(1), u"Start");
    select(c.besideS ? std::vector<host::Id>{pre, layers.at(1)} : std::vector<host::Id>{pre});
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("An_Reverse");
    // Only a pre-composition that holds a write-on is named; one without is passed over silently.
    EXPECT_EQ(dialogs(), c.writeOn ? std::vector<std::string>{said} : std::vector<std::string>{});
    // With the pre-composition chosen alone nothing changes and no entry is made.
    if (!c.besideS) {
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::theHost().undo.names(), history);
      continue;
    }
    // Chosen beside the pre-composition, "S" is still reversed in one entry.
    EXPECT_EQ(pinNames(layers.at(1), u"End"), starts);
    std::vector<std::string> want = history;
    want.push_back("SV_Animation_Reverse");
    EXPECT_EQ(host::theHost().undo.names(), want);
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// A failure in the nested make takes the whole reverse back, the stripping included.
TEST_F(LnxReverse, AFailureInTheMakeRollsEverythingBack) {
  struct Case {
    const char* what;
    const char* call;
    int nth;
    std::vector<std::string> shown;
  };
  // Each case fails the nth call of one host function with error 23. The first case shows two
  // dialogs, the others one.
  const Case cases[] = {
      {"a layer of the make fails", "AEGP_SetExpression", 12, {"AEGP Error No23\n", "AEGP Error No23"}},
      {"the make's last step fails", "AEGP_SetSelection", 3, {"AEGP Error No23"}},
      {"the swap fails", "AEGP_ReorderStream", 2, {"AEGP Error No23"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is not reset between cases, so each starts from whatever the previous case left,
    // which must be the made state.
    host::theHost().dialogs.clear();
    const std::string made = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    host::failCall(c.call, c.nth, 23);
    run("An_Reverse");
    EXPECT_EQ(dialogs(), c.shown);
    // A failure anywhere must leave the made dump and the undo history untouched.
    EXPECT_TRUE(sameDump(dump(), made));
    EXPECT_EQ(host::theHost().undo.names(), history);
  }
}

}  // namespace
