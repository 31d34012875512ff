// The make options as the panel leaves them in the preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "host/scene/Scene.h"
#include "ln/LnMakeFixture.h"
#include "ln/fLnMake.h"
#include "support/HostTest.h"

namespace {

class LnMakeOptions : public HostTest {
 protected:
  tAnCond Read() {
    tAnCond c;
    fGetAnCond(suites(), 1, c);
    return c;
  }
  void Set(const std::string& key, const std::string& value) { h().preferences["Settings_Scriveline"][key] = value; }
};

TEST_F(LnMakeOptions, AllKeysMissing) {
  const tAnCond c = Read();
  EXPECT_FALSE(c.twoPointEnds);
  EXPECT_FALSE(c.hideRoundedTips);
  EXPECT_FALSE(c.keyAtIndicator);
  EXPECT_FALSE(c.easeOut);
  EXPECT_EQ(c.durationFrames, 0.0);
  EXPECT_TRUE(c.direction.automatic);
  EXPECT_FALSE(c.direction.horizontal);
  EXPECT_TRUE(c.direction.leftToRight);
  EXPECT_TRUE(c.direction.topToBottom);
}

TEST_F(LnMakeOptions, PanelValues) {
  struct Case {
    std::string pins, tips, atIndicator, ease, duration, axis, lr, tb;
    bool twoPointEnds, hide, key, easeOut;
    double frames;
    bool automatic, horizontal, ltr, ttb;
  };
  const Case cases[] = {
      {"1", "true", "true", "true", "24", "1", "1", "1", true, true, true, true, 24.0, false, true, false, false},
      {"2", "True", "1", "false", "12.5", "2", "0", "0", false, false, false, false, 12.5, false, false, true, true},
      {"0", "true ", "", "true", "abc", "0", "0", "1", false, false, false, true, 0.0, true, false, true, false},
      {"1.7", "", "true", "", "1e2", "x", "", "", true, false, true, false, 100.0, true, false, true, true},
  };
  for (const Case& c : cases) {
    Set("An_12Pins", c.pins);
    Set("Gl_HideRoundedTips", c.tips);
    Set("Gl_Setkeyframeatindicator", c.atIndicator);
    Set("An_Easeout", c.ease);
    Set("An_EtDuration", c.duration);
    Set("Gl_AutoHorizontalVerticalExEx", c.axis);
    Set("Gl_LeftRightExEx", c.lr);
    Set("Gl_TopBottomExEx", c.tb);
    const tAnCond a = Read();
    EXPECT_EQ(static_cast<bool>(a.twoPointEnds), c.twoPointEnds) << c.pins;
    EXPECT_EQ(static_cast<bool>(a.hideRoundedTips), c.hide) << c.tips;
    EXPECT_EQ(static_cast<bool>(a.keyAtIndicator), c.key) << c.atIndicator;
    EXPECT_EQ(static_cast<bool>(a.easeOut), c.easeOut) << c.ease;
    EXPECT_EQ(a.durationFrames, c.frames) << c.duration;
    EXPECT_EQ(static_cast<bool>(a.direction.automatic), c.automatic) << c.axis;
    EXPECT_EQ(static_cast<bool>(a.direction.horizontal), c.horizontal) << c.axis;
    EXPECT_EQ(static_cast<bool>(a.direction.leftToRight), c.ltr) << c.lr;
    EXPECT_EQ(static_cast<bool>(a.direction.topToBottom), c.ttb) << c.tb;
  }
}

// Keys are read in a fixed order; the first failing read is thrown and the
// fields after it keep their defaults.
TEST_F(LnMakeOptions, AFailedReadIsThrown) {
  for (const char* key : {"Gl_HideRoundedTips", "Gl_Setkeyframeatindicator", "An_Easeout"}) Set(key, "true");
  Set("An_EtDuration", "30");
  Set("An_12Pins", "1");
  Set("Gl_AutoHorizontalVerticalExEx", "1");
  host::failCall("AEGP_GetString", 5, 77);  // the fifth key: "An_12Pins"
  tAnCond c;
  try {
    fGetAnCond(suites(), 1, c);
    FAIL() << "expected a thrown code";
  } catch (A_Err err) {
    EXPECT_EQ(err, 77);
  }
  EXPECT_TRUE(c.hideRoundedTips);
  EXPECT_TRUE(c.keyAtIndicator);
  EXPECT_TRUE(c.easeOut);
  EXPECT_EQ(c.durationFrames, 30.0);
  EXPECT_FALSE(c.twoPointEnds);
  EXPECT_TRUE(c.direction.automatic);  // not reached
}

// ---- the command, run from the panel on glyph layers of DejaVu Sans

class LnMakeRun : public lnmake::LnMakeFixture {
 public:
  void SetUp() override {
    lnmake::LnMakeFixture::SetUp();
    for (const char16_t* ch : {u"l", u"S", u"C"}) layers.push_back(addGlyph(ch));
    select(layers);
  }
  // The layers of this case (SetUp adds three to the list at each case).
  void freshCase() {
    nextCase();
    layers.erase(layers.begin(), layers.end() - 3);
  }
  // SV_Value's keys of a made layer: composition frames and values.
  std::vector<std::pair<double, double>> svKeys(host::Id layer) const {
    const host::Id fx = child(effectsOf(layer), u"SV_Value");
    const host::Property& slider = prop(host::childByMatchName(project(), fx, "ADBE Slider Control-0001"));
    const host::Layer& l = *host::findLayer(project(), layer);
    const double frame = host::seconds(host::findComp(project(), comp)->frameDuration);
    std::vector<std::pair<double, double>> out;
    for (const host::Keyframe& k : slider.keys) {
      out.emplace_back(std::round((host::seconds(l.offset) + host::seconds(k.time)) / frame * 1000) / 1000,
                       k.value.num.at(0));
    }
    return out;
  }
  std::vector<host::Id> layers;
};

TEST_F(LnMakeRun, EveryLayerGetsItsWriteOn) {
  const std::vector<std::string> historyBefore = host::theHost().undo.names();
  run();
  EXPECT_TRUE(dialogs().empty()) << (dialogs().empty() ? "" : dialogs().front());

  for (host::Id layer : layers) {
    SCOPED_TRACE(ascii(host::layerName(project(), layer)));
    // The sliders, SV_Value keyed from the in point over the duration option.
    const host::Id fx = effectsOf(layer);
    EXPECT_EQ(names(fx), (std::vector<std::u16string>{u"SV_Value", u"SV_Offset", u"SV_Tip_Scale",
                                                       u"SV_Tip_Decay_Start", u"SV_Tip_Decay_End"}));
    std::vector<double> statics;
    for (host::Id e : children(fx)) {
      EXPECT_EQ(prop(e).matchName, "ADBE Slider Control");
      EXPECT_TRUE(prop(e).eyeball);
      statics.push_back(prop(children(e).at(0)).value.num[0]);
    }
    const host::Property& value = prop(children(children(fx).at(0)).at(0));
    ASSERT_EQ(value.keys.size(), 2u);
    EXPECT_EQ(host::seconds(value.keys[0].time), 0.0);
    EXPECT_EQ(value.keys[1].time.value, 30);  // 30 frames, in the frame duration's scale
    EXPECT_EQ(value.keys[1].time.scale, 30);
    EXPECT_EQ(value.keys[0].value.num[0], 0.0);
    EXPECT_EQ(value.keys[1].value.num[0], 100.0);
    EXPECT_EQ(statics.at(1), 0.0);
    EXPECT_EQ(statics.at(2), 100.0);
    EXPECT_GT(statics.at(3), 0.0);
    EXPECT_EQ(statics.at(3), statics.at(4));

    // The glyph's contents, top down, its fill kept below.
    const host::Id glyph = glyphContents(layer);
    EXPECT_EQ(names(glyph), (std::vector<std::u16string>{u"SV_Stroke", u"SV_Trim", u"SV_TipGp", u"SV_MergeAdd",
                                                          u"SV_Original", u"SV_MergeInt", u"SV_Pins", u"Fill 1"}));
    std::vector<std::string> mns;
    for (host::Id c : children(glyph)) mns.push_back(prop(c).matchName);
    EXPECT_EQ(mns, (std::vector<std::string>{"ADBE Vector Shape - Group", "ADBE Vector Filter - Trim",
                                             "ADBE Vector Group", "ADBE Vector Filter - Merge",
                                             "ADBE Vector Shape - Group", "ADBE Vector Filter - Merge",
                                             "ADBE Vector Group", "ADBE Vector Graphic - Fill"}));
    EXPECT_EQ(prop(children(child(glyph, u"SV_MergeAdd")).at(0)).value.num[0], 2.0);
    EXPECT_EQ(prop(children(child(glyph, u"SV_MergeInt")).at(0)).value.num[0], 4.0);
    const host::PathShape stroke = pathAt(child(glyph, u"SV_Stroke"));
    EXPECT_TRUE(stroke.open);
    EXPECT_GE(stroke.vertices.size(), 4u);
    EXPECT_FALSE(pathAt(child(glyph, u"SV_Original")).open);
    EXPECT_FALSE(prop(child(glyph, u"SV_Pins")).eyeball);  // the automatic ends, hidden

    // The tip: a half circle driven by six expressions.
    const host::Id tipGp = child(glyph, u"SV_TipGp");
    EXPECT_TRUE(prop(tipGp).eyeball);
    EXPECT_EQ(names(groupContents(tipGp)), std::vector<std::u16string>{u"SV_Tip"});
    const host::Id tip = children(groupContents(tipGp)).at(0);
    EXPECT_EQ(pathAt(tip).vertices.size(), 3u);
    EXPECT_TRUE(pathAt(tip).open);
    const host::Property& tipPath = prop(pathStream(tip));
    EXPECT_TRUE(tipPath.expressionEnabled);
    EXPECT_EQ(ascii(tipPath.expression), "value;");
    for (const char* mn : {"ADBE Vector Position", "ADBE Vector Scale", "ADBE Vector Skew", "ADBE Vector Rotation",
                           "ADBE Vector Group Opacity"}) {
      const host::Property& p = prop(host::childByMatchName(project(), groupTransform(tipGp), mn));
      EXPECT_TRUE(p.expressionEnabled && !p.expression.empty()) << mn;
      EXPECT_EQ(ascii(p.expression).find('\n'), std::string::npos) << mn;
    }
    // The trim: start and end are table look-ups of SV_Value.
    const host::Id trim = child(glyph, u"SV_Trim");
    for (const char* mn : {"ADBE Vector Trim Start", "ADBE Vector Trim End"}) {
      const std::string text = ascii(prop(host::childByMatchName(project(), trim, mn)).expression);
      EXPECT_NE(text.find("var vTrmPars = ["), std::string::npos) << mn;
      EXPECT_NE(text.find("effect(\"SV_Value\")"), std::string::npos) << mn;
    }
    EXPECT_FALSE(prop(host::childByMatchName(project(), trim, "ADBE Vector Trim Offset")).expression.empty());

    // The bone: last in the root contents, an open path.
    const host::Id root = contentsOf(layer);
    const host::Id boneGp = children(root).back();
    EXPECT_EQ(prop(boneGp).name, u"SV_BoneGp");
    EXPECT_EQ(names(groupContents(boneGp)), std::vector<std::u16string>{u"SV_Bone"});
    const host::PathShape bone = pathAt(children(groupContents(boneGp)).at(0));
    EXPECT_TRUE(bone.open);
    EXPECT_GE(bone.vertices.size(), 2u);
  }

  // One undo entry; the layers selected again, the Info panel cleared.
  std::vector<std::string> history = host::theHost().undo.names();
  ASSERT_EQ(history.size(), historyBefore.size() + 1);
  EXPECT_EQ(history.back(), "SV_Animation_Make");
  EXPECT_EQ(infoTexts(), (std::vector<std::string>{"Processing... 0 / 3|", "Processing... 1 / 3|",
                                                   "Processing... 2 / 3|", "|"}));
  std::vector<host::Id> selected;
  for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) selected.push_back(e.layer);
  EXPECT_EQ(selected, layers);
}

TEST_F(LnMakeRun, UndoTakesAllOfItBack) {
  const std::string before = dump();
  run();
  ASSERT_NE(dump(), before);
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), before));
}

// Made layers hold more than two paths: a second run leaves them alone.
TEST_F(LnMakeRun, ASecondRunSkipsMadeLayers) {
  run();
  const std::string made = dump();
  const std::size_t entries = host::theHost().undo.names().size();
  run();
  EXPECT_TRUE(sameDump(dump(), made));
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(host::theHost().undo.names().size(), entries);
}

// A failure after every layer was made (reselecting them) takes the whole
// command back; the idle hook reports the code.
TEST_F(LnMakeRun, AFailureAfterTheLayersLeavesNoTrace) {
  const std::string before = dump();
  const std::vector<std::string> historyBefore = host::theHost().undo.names();
  host::failCall("AEGP_SetSelection", 1, 41);
  run();
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::theHost().undo.names(), historyBefore);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No41"});
}

// A failure inside one layer is that layer's: reported once at the end, the
// others made; the idle hook does not show it a second time.
TEST_F(LnMakeRun, AFailingLayerDoesNotStopTheOthers) {
  host::failCall("AEGP_SetExpression", 12, 23);  // within the second layer's nine
  run();
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No23\n"});
  EXPECT_EQ(names(effectsOf(layers.at(0))).size(), 5u);
  EXPECT_EQ(names(effectsOf(layers.at(2))).size(), 5u);
  EXPECT_EQ(names(glyphContents(layers.at(2))).at(0), u"SV_Stroke");
  // The progress text of the last layer stays; the selection is not reset.
  EXPECT_EQ(host::theHost().info.at(0), "Processing... 2 / 3");
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Animation_Make");
}

// A layer without any path is refused by name, in plain words (no library
// text, no type name), once at the end; the others are made and the run
// keeps its entry.
TEST_F(LnMakeRun, ALayerWithoutPathsIsNamedInPlainWords) {
  const host::Id empty = host::addShapeLayer(project(), comp, u"empty");
  std::vector<host::Id> all = layers;
  all.insert(all.begin() + 1, empty);
  select(all);
  run();
  EXPECT_EQ(dialogs(), std::vector<std::string>{
                           "Not made, left as they were:\n\"empty\": The layer has no path to write on."});
  for (host::Id l : layers) EXPECT_EQ(names(effectsOf(l)).size(), 5u);
  EXPECT_TRUE(children(contentsOf(empty)).empty());
  EXPECT_TRUE(children(effectsOf(empty)).empty());
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Animation_Make");
}

// An outline whose stroke has no length (a triangle with two-vertex ends:
// its centre line shrinks to one point, every table is 0 / 0) is refused by
// name in plain words, not with the table check's text and a type name; the
// other layers are made.
TEST_F(LnMakeRun, AStrokeWithoutLengthIsNamedInPlainWords) {
  setOption("An_12Pins", "1");
  const host::Id wedge = host::addShapeLayer(project(), comp, u"Wedge");
  addPath(groupContents(addGroup(contentsOf(wedge))), shapeOf({{0, 0}, {0, 100}, {10, 100}}));
  select({layers.at(0), wedge});
  run();
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not made, left as they were:\n\"Wedge\": The stroke found in the "
                                                "outline has no length to write on."});
  EXPECT_EQ(names(effectsOf(layers.at(0))).size(), 5u);
  EXPECT_TRUE(children(effectsOf(wedge)).empty());
  const std::vector<host::Id> groups = children(contentsOf(wedge));
  ASSERT_EQ(groups.size(), 1u);
  const std::vector<host::Id> paths = children(groupContents(groups.at(0)));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_NE(prop(paths.at(0)).name, u"SV_Original") << "the layer is taken back whole";
  EXPECT_EQ(pathAt(paths.at(0)).vertices.size(), 3u);
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Animation_Make");
}

// No layer kept anything: every one failed and was taken back, or was left
// as it was. The failures are shown once, as when others were made, and the
// run leaves no undo entry: the project and its history as before.
TEST_F(LnMakeRun, EveryLayerFailingLeavesNoEntry) {
  const std::string outOfRange = typeid(std::out_of_range).name();
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> shown;  // "*" stands for the exception's report
  };
  const Case cases[] = {
      {"three host codes: the last shown",
       [] {
         // Each layer's first; a fault counts the calls after the one before it fired.
         for (int k = 1; k <= 3; ++k) host::failCall("AEGP_SetDynamicStreamFlag", 1, 4 + k);
       },
       {"AEGP Error No7\n"}},
      {"layers without a path: one refusal naming both",
       [this] {
         select({host::addShapeLayer(project(), comp, u"empty"), host::addShapeLayer(project(), comp, u"e2")});
       },
       {"Not made, left as they were:\n\"empty\": The layer has no path to write on.\n\"e2\": The layer has "
        "no path to write on."}},
      {"a code and a refusal: both shown, the refusal first",
       [this] {
         select({layers.at(0), host::addShapeLayer(project(), comp, u"empty")});
         host::failCall("AEGP_SetDynamicStreamFlag", 1, 5);
       },
       {"Not made, left as they were:\n\"empty\": The layer has no path to write on.", "AEGP Error No5\n"}},
      {"a made layer left as it is, the other failing",
       [this] {
         select({layers.at(0)});
         run();
         ASSERT_TRUE(dialogs().empty());
         host::theHost().dialogs.clear();
         select({layers.at(0), layers.at(1)});
         host::failCall("AEGP_SetDynamicStreamFlag", 1, 5);
       },
       {"AEGP Error No5\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layers.clear();  // the set-up makes them afresh
    nextCase();
    c.set();
    const std::string before = dump();
    const std::vector<std::string> historyBefore = host::theHost().undo.names();
    run();
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), historyBefore);
    const std::vector<std::string> shown = dialogs();
    ASSERT_EQ(shown.size(), c.shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (c.shown.at(i) == "*") {
        EXPECT_NE(shown.at(i).find(outOfRange), std::string::npos) << shown.at(i);
      } else {
        EXPECT_EQ(shown.at(i), c.shown.at(i));
      }
    }
    for (const host::Fault& f : host::theHost().faults) EXPECT_TRUE(f.fired);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
  }
}

// The per-layer report fails: the command is taken back and the failure shown
// once, and quiet errors are over (the host's next errors are shown again).
TEST_F(LnMakeRun, AFailingReportLeavesQuietErrorsOff) {
  select({layers.at(0), host::addShapeLayer(project(), comp, u"empty")});
  const std::string before = dump();
  host::failCall("AEGP_ReportInfo", 1, 31);
  run();
  EXPECT_EQ(host::theHost().quietDepth, 0);
  EXPECT_TRUE(host::theHost().undo.open.empty());
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No31"});
}

TEST_F(LnMakeRun, NothingToWorkOn) {
  struct Case {
    const char* what;
    std::function<void(LnMakeRun&)> set;
  };
  const Case cases[] = {
      {"no layer selected", [](LnMakeRun& t) { t.select({}); }},
      {"only a text layer", [](LnMakeRun& t) {
         host::TextDocument doc;
         doc.text = u"l";
         t.select({host::addTextLayer(project(), t.comp, doc, u"text")});
       }},
      {"no active composition", [](LnMakeRun&) { project().viewerActive = false; project().viewerItem = host::kNoId; }},
  };
  for (const Case& c : cases) {
    c.set(*this);
    const std::string before = dump();
    const std::size_t entries = host::theHost().undo.names().size();
    run();
    EXPECT_TRUE(sameDump(dump(), before)) << c.what;
    EXPECT_EQ(host::theHost().undo.names().size(), entries) << c.what;
    EXPECT_TRUE(dialogs().empty()) << c.what;
    EXPECT_TRUE(infoTexts().empty()) << c.what;
  }
}

// A length that rounds to no frame would put the 100 key on the 0 key's
// time, where it replaces it: the glyph drawn whole at every time, and no
// later command taking the layer for a write-on. It lasts a frame instead.
TEST_F(LnMakeRun, AWriteOnOfNoLengthLastsAFrame) {
  struct Case {
    const char* duration;  // null: the option missing
    host::Time frame;
    std::vector<std::pair<double, double>> keys;  // frames, values
  };
  const std::vector<std::pair<double, double>> aFrame = {{0, 0}, {1, 100}};
  // At 23.976, 29.97 and 59.94 fps a frame is 1001 units of the time scale:
  // a length under a frame no longer rounds onto the first key.
  const host::Time fps30{1, 30}, fps25{1, 25}, fps23976{1001, 24000}, fps2997{1001, 30000}, fps5994{1001, 60000};
  const Case cases[] = {
      {"0", fps30, aFrame},
      {"", fps30, aFrame},
      {nullptr, fps30, aFrame},
      {"0.4", fps30, aFrame},
      {"0.49", fps30, aFrame},
      {"0.49", fps25, aFrame},
      {"0.4", fps25, aFrame},
      {"0", fps25, aFrame},
      {"0.5", fps30, aFrame},
      {"0.5", fps25, aFrame},
      {"2", fps25, {{0, 0}, {2, 100}}},
      {"0.01", fps23976, aFrame},
      {"0.49", fps23976, aFrame},
      {"0.5", fps23976, aFrame},
      {"0.01", fps2997, aFrame},
      {"0.49", fps2997, aFrame},
      {"0.5", fps2997, aFrame},
      {"0.01", fps5994, aFrame},
      {"0.49", fps5994, aFrame},
      {"0.5", fps5994, aFrame},
      {"0", fps2997, aFrame},
      {"0.99", fps5994, aFrame},
      {"2", fps2997, {{0, 0}, {2, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.duration ? c.duration : "(missing)") + " at " + std::to_string(c.frame.value) + "/" +
                 std::to_string(c.frame.scale) + " s a frame");
    freshCase();
    host::findComp(project(), comp)->frameDuration = c.frame;
    if (c.duration) {
      setOption("An_EtDuration", c.duration);
    } else {
      host::theHost().preferences["Settings_Scriveline"].erase("An_EtDuration");
    }
    run();
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    for (host::Id l : layers) EXPECT_EQ(svKeys(l), c.keys);
  }
}

// Layers made so are write-ons to every command that works on write-ons:
// each does its work (one entry, nothing shown), and Undo gives the made
// layers back.
TEST_F(LnMakeRun, LayersOfNoLengthAreWriteOnsToLaterCommands) {
  struct Case {
    const char* command;
    std::vector<std::pair<std::string, std::string>> options;
    std::function<void(LnMakeRun&)> check;
  };
  const Case cases[] = {
      {"Se_Sequence", {{"Se_EtCharacterDelay", "10"}},
       [](LnMakeRun& t) {
         std::vector<double> starts;
         for (host::Id l : t.layers) starts.push_back(t.svKeys(l).at(0).first);
         std::sort(starts.begin(), starts.end());
         EXPECT_EQ(starts, (std::vector<double>{0, 10, 20}));
       }},
      {"Se_AdjustKeys", {{"Se_EtKeyDuration", "5"}},
       [](LnMakeRun& t) {
         for (host::Id l : t.layers) EXPECT_EQ(t.svKeys(l), (std::vector<std::pair<double, double>>{{0, 0}, {5, 100}}));
       }},
      {"Ex_AnimateOut", {{"Ex_EtAdjustDelay", "10"}, {"Ex_EtAdjustDuration", "20"}},
       [](LnMakeRun& t) {
         for (host::Id l : t.layers) EXPECT_NE(child(t.effectsOf(l), u"SV_Value_Out"), host::kNoId);
       }},
      {"Ex_MakeTrail", {},
       [](LnMakeRun& t) { EXPECT_EQ(host::findComp(project(), t.comp)->layers.size(), t.layers.size() + 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    freshCase();
    setOption("An_EtDuration", "0");
    run();
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    select(layers);
    const std::string made = dump();
    const std::vector<std::string> entries = host::theHost().undo.names();
    for (const auto& [key, value] : c.options) setOption(key, value);
    run(c.command);
    EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    c.check(*this);
    ASSERT_EQ(host::theHost().undo.names().size(), entries.size() + 1);
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), made));
  }
}

// ---- a bar 20 wide and 200 tall, its caps the top and bottom edges

class LnMakeBar : public lnmake::LnMakeFixture {
 protected:
  // Counter-clockwise on screen (y down); the top cap is vertices 3 and 0,
  // the bottom cap 1 and 2.
  static std::vector<std::vector<double>> ccwBar() { return {{0, 0}, {0, 200}, {20, 200}, {20, 0}}; }
  static std::vector<std::vector<double>> cwBar() { return {{20, 0}, {20, 200}, {0, 200}, {0, 0}}; }

  host::Id addBar(const std::vector<std::vector<double>>& pts, host::Id& path) {
    const host::Id layer = host::addShapeLayer(project(), comp, u"bar");
    const host::Id group = addGroup(contentsOf(layer), u"I");
    path = addPath(groupContents(group), shapeOf(pts));
    host::addProperty(project(), groupContents(group), "ADBE Vector Graphic - Fill");
    select({layer});
    return layer;
  }

  // SV_Pins beside the path with squares named by vertex index.
  void addPins(host::Id path, const std::vector<std::vector<int>>& byType) {
    const host::Id contents = prop(path).parent;
    const host::Id pins = addGroup(contents, u"SV_Pins");
    const char16_t* types[] = {u"Start", u"End", u"Lock", u"Mute"};
    for (std::size_t t = 0; t < 4; ++t) {
      const host::Id typeCtt = groupContents(addGroup(groupContents(pins), types[t]));
      for (int k : byType.at(t)) {
        const host::Id r = host::addProperty(project(), typeCtt, "ADBE Vector Shape - Rect");
        const std::string text = std::to_string(k);
        host::renameProperty(project(), r, std::u16string(text.begin(), text.end()));
      }
    }
  }

  std::vector<std::u16string> pinNames(host::Id path, const std::u16string& type) {
    const host::Id pins = child(prop(path).parent, u"SV_Pins");
    std::vector<std::u16string> out;
    for (host::Id c : children(groupContents(child(groupContents(pins), type)))) {
      if (prop(c).matchName == "ADBE Vector Shape - Rect") out.push_back(prop(c).name);
    }
    return out;
  }

  host::PathShape bone(host::Id layer) {
    return pathAt(children(groupContents(children(contentsOf(layer)).back())).at(0));
  }
};

// Usable Start and End pins choose where the stroke begins; a clockwise
// outline is stored reversed and its pins renumbered (vertex k to 3 - k).
TEST_F(LnMakeBar, PinsChooseTheEndsAndFollowAReversal) {
  struct Case {
    const char* what;
    bool clockwise;
    std::vector<int> start, end;
    std::vector<std::u16string> startAfter, endAfter;
    double firstY, lastY;  // where the bone begins and finishes
  };
  const Case cases[] = {
      {"top to bottom", false, {0, 3}, {1, 2}, {u"0", u"3"}, {u"1", u"2"}, 0, 200},
      {"bottom to top", false, {1, 2}, {3, 0}, {u"1", u"2"}, {u"3", u"0"}, 200, 0},
      {"clockwise, bottom to top", true, {1, 2}, {0, 3}, {u"1", u"2"}, {u"3", u"0"}, 200, 0},
  };
  for (const Case& c : cases) {
    host::Id path = host::kNoId;
    const host::Id layer = addBar(c.clockwise ? cwBar() : ccwBar(), path);
    addPins(path, {c.start, c.end, {}, {}});
    run();
    ASSERT_TRUE(dialogs().empty()) << c.what << ": " << dialogs().front();
    EXPECT_EQ(pinNames(path, u"Start"), c.startAfter) << c.what;
    EXPECT_EQ(pinNames(path, u"End"), c.endAfter) << c.what;
    std::vector<std::vector<double>> stored;
    for (const host::Vertex& v : pathAt(path).vertices) stored.push_back({v.x, v.y});
    EXPECT_EQ(stored, ccwBar()) << c.what;
    const host::PathShape b = bone(layer);
    ASSERT_GE(b.vertices.size(), 2u) << c.what;
    EXPECT_NEAR(b.vertices.front().x, 10, 1e-6) << c.what;
    EXPECT_NEAR(b.vertices.front().y, c.firstY, 1e-6) << c.what;
    EXPECT_NEAR(b.vertices.back().y, c.lastY, 1e-6) << c.what;
    EXPECT_FALSE(prop(child(prop(path).parent, u"SV_Pins")).eyeball) << c.what;
    host::deleteLayer(project(), layer);
  }
}

// Pins that cannot be used give way to the automatic ends, written as new
// Start and End pins; the Mute pin stays.
TEST_F(LnMakeBar, UnusablePinsAreReplaced) {
  host::Id path = host::kNoId;
  addBar(ccwBar(), path);
  addPins(path, {{0, 2}, {1}, {}, {1}});
  setOption("Gl_AutoHorizontalVerticalExEx", "2");  // vertical, top to bottom
  setOption("Gl_TopBottomExEx", "1");
  run();
  ASSERT_TRUE(dialogs().empty());
  EXPECT_EQ(pinNames(path, u"Start").size(), 1u);
  EXPECT_EQ(pinNames(path, u"End").size(), 1u);
  EXPECT_EQ(pinNames(path, u"Mute"), std::vector<std::u16string>{u"1"});
  EXPECT_NE(pinNames(path, u"Start"), pinNames(path, u"End"));
}

// A keyed clockwise outline is turned round at every key and gets no key of
// its own at the current time, so it never runs one way at one key and the
// other way at the next. Keys that cannot be turned round alike leave the
// layer unmade, with a message.
TEST_F(LnMakeBar, AKeyedOutlineIsReversedAtEveryKey) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> second;  // the outline at the second key (1 s)
    int frame;                                // the current time
    bool made;
  };
  const Case cases[] = {
      {"moved", {{120, 0}, {120, 200}, {100, 200}, {100, 0}}, 15, true},
      {"another vertex count", {{120, 0}, {120, 200}, {110, 210}, {100, 200}, {100, 0}}, 15, false},
      {"counter-clockwise at the second key", {{100, 0}, {100, 200}, {120, 200}, {120, 0}}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id path = host::kNoId;
    const host::Id layer = addBar(cwBar(), path);
    const host::Id stream = pathStream(path);
    const host::PathShape first = prop(stream).value.path;
    host::Value second = prop(stream).value;
    second.path = shapeOf(c.second);
    ASSERT_GE(host::insertKey(project(), stream, host::Time{0, 30}), 0);
    ASSERT_GE(host::insertKey(project(), stream, host::Time{30, 30}), 0);
    ASSERT_TRUE(host::setKeyValue(project(), stream, 1, second));
    host::findComp(project(), comp)->currentTime = host::Time{c.frame, 30};
    const std::string before = dump();
    run();
    ASSERT_EQ(host::keyCount(project(), stream), 2);
    const bool made = child(effectsOf(layer), u"SV_Value") != host::kNoId;
    EXPECT_EQ(made, c.made);
    if (c.made) {
      EXPECT_TRUE(dialogs().empty());
      const host::PathShape* want[] = {&first, &second.path};
      for (int k = 0; k < 2; ++k) {
        const std::vector<host::Vertex>& got = host::keyAt(project(), stream, k)->value.path.vertices;
        const std::vector<host::Vertex>& was = want[k]->vertices;
        ASSERT_EQ(got.size(), was.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].x, was[was.size() - 1 - i].x) << k << " " << i;
          EXPECT_EQ(got[i].y, was[was.size() - 1 - i].y) << k << " " << i;
        }
      }
      ASSERT_TRUE(host::theHost().undo.undo(project()));
      EXPECT_TRUE(sameDump(dump(), before));
    } else {
      // Refused by name in plain words; the layer as it was, no entry.
      EXPECT_EQ(dialogs(), std::vector<std::string>{"Not made, left as they were:\n\"" +
                                                    ascii(host::layerName(project(), layer)) +
                                                    "\": The outline is keyed and its keys differ in vertex count "
                                                    "or direction, so it cannot be turned round alike at every key."});
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::keyAt(project(), stream, 0)->value.path, first);
      EXPECT_EQ(host::keyAt(project(), stream, 1)->value.path, second.path);
    }
  }
}

// The backup the separate command keeps brings the outline back first.
TEST_F(LnMakeBar, TheBackupOutlineIsRestored) {
  host::Id path = host::kNoId;
  const host::Id layer = addBar({{0, 0}, {0, 200}, {25, 200}, {25, 0}}, path);
  host::renameProperty(project(), path, u"SV_Original");
  addPath(prop(path).parent, shapeOf(ccwBar()), u"SV_Information");
  host::reorderProperty(project(), child(prop(path).parent, u"SV_Information"), 0);
  run();
  ASSERT_TRUE(dialogs().empty());
  EXPECT_EQ(child(prop(path).parent, u"SV_Information"), host::kNoId);
  std::vector<std::vector<double>> stored;
  for (const host::Vertex& v : pathAt(path).vertices) stored.push_back({v.x, v.y});
  EXPECT_EQ(stored, ccwBar());
  EXPECT_EQ(names(effectsOf(layer)).size(), 5u);
  for (const host::Vertex& v : bone(layer).vertices) EXPECT_LE(v.x, 20 + 1e-6);  // inside the restored bar
}

// Two paths of any other names, or fewer than two vertices: left unmade.
TEST_F(LnMakeBar, LayersThatAreSkipped) {
  struct Case {
    const char* what;
    std::function<void(LnMakeBar&, host::Id)> set;
  };
  const Case cases[] = {
      {"two paths", [](LnMakeBar& t, host::Id path) { t.addPath(t.prop(path).parent, t.shapeOf(ccwBar()), u"x"); }},
      {"one vertex", [](LnMakeBar& t, host::Id path) {
         host::Value v;
         v.path = t.shapeOf({{0, 0}});
         host::setValue(project(), t.pathStream(path), v);
       }},
  };
  for (const Case& c : cases) {
    host::Id path = host::kNoId;
    const host::Id layer = addBar(ccwBar(), path);
    c.set(*this, path);
    run();
    EXPECT_TRUE(dialogs().empty()) << c.what;
    EXPECT_TRUE(children(effectsOf(layer)).empty()) << c.what;
    EXPECT_EQ(child(prop(path).parent, u"SV_Stroke"), host::kNoId) << c.what;
    host::deleteLayer(project(), layer);
  }
}

// SV_Pins made above the outline still ends up right after it.
TEST_F(LnMakeBar, NewPinsFollowTheOutline) {
  host::Id path = host::kNoId;
  addBar(ccwBar(), path);
  addPins(path, {{}, {}, {}, {}});
  host::reorderProperty(project(), child(prop(path).parent, u"SV_Pins"), 0);
  run();
  ASSERT_TRUE(dialogs().empty());
  const std::vector<std::u16string> got = names(prop(path).parent);
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got.at(5), u"SV_MergeInt");
  EXPECT_EQ(got.at(6), u"SV_Pins");
  EXPECT_EQ(pinNames(path, u"Start").size(), 1u);
}

// With the automatic reading order each layer is measured on its own: a
// tall bar starts at its top, a wide one at its left.
TEST_F(LnMakeBar, AutomaticOrderPerLayer) {
  host::Id tallPath = host::kNoId, widePath = host::kNoId;
  const host::Id tall = addBar(ccwBar(), tallPath);
  const host::Id wide = addBar({{0, 0}, {0, 20}, {200, 20}, {200, 0}}, widePath);
  select({wide, tall});
  run();
  ASSERT_TRUE(dialogs().empty());
  EXPECT_NEAR(bone(tall).vertices.front().y, 0, 1e-6);
  EXPECT_NEAR(bone(tall).vertices.back().y, 200, 1e-6);
  EXPECT_NEAR(bone(wide).vertices.front().x, 0, 1e-6);
  EXPECT_NEAR(bone(wide).vertices.back().x, 200, 1e-6);
}

// A vertex repeated in place is merged before the rungs are searched; the
// stored outline is rewritten only when it also had to be reversed.
TEST_F(LnMakeBar, RepeatedVertexMergedInMemory) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> pts;
    std::vector<std::vector<double>> stored;
  };
  const Case cases[] = {
      {"counter-clockwise", {{0, 0}, {0, 200}, {0, 200}, {20, 200}, {20, 0}},
       {{0, 0}, {0, 200}, {0, 200}, {20, 200}, {20, 0}}},
      {"clockwise", {{20, 0}, {20, 200}, {0, 200}, {0, 200}, {0, 0}}, ccwBar()},
  };
  for (const Case& c : cases) {
    host::Id path = host::kNoId;
    const host::Id layer = addBar(c.pts, path);
    run();
    ASSERT_TRUE(dialogs().empty()) << c.what;
    std::vector<std::vector<double>> stored;
    for (const host::Vertex& v : pathAt(path).vertices) stored.push_back({v.x, v.y});
    EXPECT_EQ(stored, c.stored) << c.what;
    EXPECT_EQ(names(effectsOf(layer)).size(), 5u) << c.what;
    host::deleteLayer(project(), layer);
  }
}

// Pins name the stored vertices; the make merges a repeated vertex in
// memory, and the pins follow the merge (a pin on the merged-away vertex to
// the one it merged into). A clockwise outline is written back merged and
// reversed, and its pins renamed to match what was written.
TEST_F(LnMakeBar, PinsFollowTheMergeOfARepeatedVertex) {
  // A bar 100 wide and 20 tall whose vertex (0, 20) stands twice.
  const std::vector<std::vector<double>> ccw = {{0, 0}, {0, 20}, {0, 20}, {100, 20}, {100, 0}};
  const std::vector<std::vector<double>> cw = {{100, 0}, {100, 20}, {0, 20}, {0, 20}, {0, 0}};
  const std::vector<std::vector<double>> written = {{0, 0}, {0, 20}, {100, 20}, {100, 0}};
  struct Case {
    const char* what;
    std::vector<std::vector<double>> pts;
    std::vector<int> start, end;
    std::vector<std::u16string> startAfter, endAfter;
    std::vector<std::vector<double>> stored;
    std::vector<double> first, last;  // where the bone begins and finishes
  };
  const Case cases[] = {
      {"End on the last vertex", ccw, {0}, {4}, {u"0"}, {u"4"}, ccw, {0, 0}, {100, 0}},
      {"End after the repeated vertex", ccw, {0}, {3}, {u"0"}, {u"3"}, ccw, {0, 0}, {100, 20}},
      {"clockwise", cw, {4}, {1}, {u"0"}, {u"2"}, written, {0, 0}, {100, 20}},
      {"clockwise, Start on both repeated vertices", cw, {2, 3}, {0}, {u"1"}, {u"3"}, written, {0, 20}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    host::Id path = host::kNoId;
    const host::Id layer = addBar(c.pts, path);
    addPins(path, {c.start, c.end, {}, {}});
    run();
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();
    ASSERT_NE(child(effectsOf(layer), u"SV_Value"), host::kNoId);
    std::vector<std::vector<double>> stored;
    for (const host::Vertex& v : pathAt(path).vertices) stored.push_back({v.x, v.y});
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(pinNames(path, u"Start"), c.startAfter);
    EXPECT_EQ(pinNames(path, u"End"), c.endAfter);
    const host::PathShape b = bone(layer);
    ASSERT_GE(b.vertices.size(), 2u);
    EXPECT_NEAR(b.vertices.front().x, c.first.at(0), 1e-6);
    EXPECT_NEAR(b.vertices.front().y, c.first.at(1), 1e-6);
    EXPECT_NEAR(b.vertices.back().x, c.last.at(0), 1e-6);
    EXPECT_NEAR(b.vertices.back().y, c.last.at(1), 1e-6);
  }
}

// Ends found by the make are written as pins naming stored vertices: with a
// vertex repeated before them, the pins stand where they stand on the same
// bar without the repeat (they name the merged ring's vertices otherwise).
TEST_F(LnMakeBar, AutomaticPinsNameTheStoredVertices) {
  const std::vector<std::vector<double>> plain = {{0, 0}, {0, 20}, {100, 20}, {100, 0}};
  const std::vector<std::vector<double>> repeated = {{0, 0}, {0, 20}, {0, 20}, {100, 20}, {100, 0}};
  const std::vector<std::vector<double>> cwKeyless = {{100, 0}, {100, 20}, {0, 20}, {0, 20}, {0, 0}};
  const auto pinned = [&](const std::vector<std::vector<double>>& pts, const std::u16string& type) {
    nextCase();
    host::Id path = host::kNoId;
    addBar(pts, path);
    run();
    EXPECT_TRUE(dialogs().empty());
    std::vector<std::vector<double>> at;
    for (const std::u16string& name : pinNames(path, type)) {
      const host::Vertex v = pathAt(path).vertices.at(std::stoul(std::string(name.begin(), name.end())));
      at.push_back({v.x, v.y});
    }
    std::sort(at.begin(), at.end());
    return at;
  };
  for (const std::u16string type : {u"Start", u"End"}) {
    const std::vector<std::vector<double>> want = pinned(plain, type);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(pinned(repeated, type), want);
    EXPECT_EQ(pinned(cwKeyless, type), want);
  }
}

// A scene file's glyph layers (one outline each), made as the runner makes them.
class LnMakeScene : public HostTest {};

TEST_F(LnMakeScene, GlyphLayersOfASceneFile) {
  const char* scene = R"({
    "preferences": { "Settings_Scriveline": { "An_EtDuration": "12", "An_Easeout": "true" } },
    "items": [ { "kind": "composition", "name": "Write on", "width": 600, "height": 300, "frameRate": 30,
      "duration": [300, 30],
      "layers": [
        { "kind": "shape", "name": "l", "glyphsOf": { "text": "l", "size": 150 } },
        { "kind": "shape", "name": "S", "glyphsOf": { "text": "S", "size": 150 } },
        { "kind": "shape", "name": "C", "glyphsOf": { "text": "C", "size": 150 } } ],
      "selection": [ { "layer": 0 }, { "layer": 1 }, { "layer": 2 } ] } ],
    "viewerItem": 1, "viewerActive": true, "commands": ["An_Make"] })";
  const host::Scene sc = host::applyScene(nlohmann::json::parse(scene), h());
  ASSERT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE);
  const std::string before = host::dumpProject(h().project);
  for (const std::string& command : sc.commands) lnmake::LnMakeFixture::run(command);
  EXPECT_TRUE(h().dialogs.empty());
  const host::Id comp = h().project.viewerItem;
  for (host::Id layer : host::findComp(h().project, comp)->layers) {
    const host::Layer& l = *host::findLayer(h().project, layer);
    const host::Id fx = host::childByMatchName(h().project, l.root, "ADBE Effect Parade");
    const host::Id slider = host::childAt(h().project, host::childAt(h().project, fx, 0), 0);
    const host::Property& value = *host::findProp(h().project, slider);
    ASSERT_EQ(value.keys.size(), 2u);
    EXPECT_EQ(value.keys[1].time.value, 12);
    EXPECT_EQ(value.keys[1].outInterp, host::Interp::Bezier);
    const host::Id root = host::childAt(h().project, l.root, 1);
    const host::Id glyph = host::childAt(h().project, host::childAt(h().project, root, 0), 1);
    EXPECT_EQ(host::findProp(h().project, host::childAt(h().project, glyph, 4))->name, u"SV_Original");
    EXPECT_EQ(host::findProp(h().project, host::findProp(h().project, root)->children.back())->name, u"SV_BoneGp");
  }
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_EQ(host::dumpProject(h().project), before);
}

}  // namespace
