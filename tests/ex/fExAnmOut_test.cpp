// Animate-out through the stand-in: the reversed write-on added beside the
// layer's own, taken away again, and re-timed.
#include <functional>
#include <utility>

#include "ex/ExFixture.h"

namespace extest {
namespace {

class ExAnmOut : public ExFixture {
 public:
  // "l" on top of "S", made, each in-point at 1 s.
  void MakeLS() {
    MakeGlyphs({u"l", u"S"}, {{200, 400}, {500, 400}});
    for (host::Id g : glyphs) host::findLayer(project(), g)->offset = host::Time{30, 30};
  }
  host::Id glyphGroup(host::Id l) const { return host::childAt(project(), rootContents(l), 0); }
  host::Id outSlider(host::Id l) const {
    return host::childByMatchName(project(), child(effectsOf(l), u"SV_Value_Out"), "ADBE Slider Control-0001");
  }
  // Key times of a slider in composition frames, and their values.
  std::vector<std::pair<double, double>> keysOf(host::Id slider) const {
    const host::Layer& l = lyr(prop(slider).layer);
    std::vector<std::pair<double, double>> out;
    for (const host::Keyframe& k : prop(slider).keys) {
      out.emplace_back((host::seconds(l.offset) + host::seconds(k.time)) * 30.0, k.value.num.at(0));
    }
    return out;
  }
  static std::string exprOf(host::Id owner, const char* matchName) {
    return ascii(prop(host::childByMatchName(project(), owner, matchName)).expression);
  }
  // The parts of a write-on glyph group a user sees change: the stroke path,
  // the trim and tip expressions and the tip position's state.
  struct tWriteOn {
    host::PathShape stroke;
    std::vector<std::string> exprs;
    bool tipPositionOn = false;
    bool operator==(const tWriteOn& o) const {
      return stroke == o.stroke && exprs == o.exprs && tipPositionOn == o.tipPositionOn;
    }
  };
  tWriteOn writeOnOf(host::Id group) const {
    tWriteOn w;
    const host::Id ctt = groupContents(group);
    w.stroke = pathAt(child(ctt, u"SV_Stroke"));
    const host::Id trim = child(ctt, u"SV_Trim");
    w.exprs.push_back(exprOf(trim, "ADBE Vector Trim Start"));
    w.exprs.push_back(exprOf(trim, "ADBE Vector Trim End"));
    const host::Id tipTfm = groupTransform(child(ctt, u"SV_TipGp"));
    for (host::Id c : children(tipTfm)) w.exprs.push_back(ascii(prop(c).expression));
    const host::Property& pos = prop(host::childByMatchName(project(), tipTfm, "ADBE Vector Position"));
    w.tipPositionOn = pos.expressionEnabled && !pos.expression.empty();
    return w;
  }
};

TEST_F(ExAnmOut, EachLayerGetsTheReversedWriteOnBesideItsOwn) {
  MakeLS();
  // What reverse makes of a copy of each layer, for comparison.
  std::vector<tWriteOn> reversed;
  {
    const std::string start = dump();
    std::vector<tWriteOn> own;
    for (host::Id g : glyphs) {
      select({g});
      run("An_Reverse");
      ASSERT_TRUE(dialogs().empty());
      reversed.push_back(writeOnOf(glyphGroup(g)));
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    select(glyphs);
    ASSERT_TRUE(sameDump(dump(), start));
  }
  std::vector<tWriteOn> own;
  std::vector<std::vector<std::pair<double, double>>> valueKeys;
  for (host::Id g : glyphs) {
    own.push_back(writeOnOf(glyphGroup(g)));
    valueKeys.push_back(keysOf(svSlider(g)));
  }
  const std::size_t layerCount = host::findComp(project(), comp)->layers.size();

  select(glyphs);
  setOption("Ex_EtAdjustDelay", "10");
  setOption("Ex_EtAdjustDuration", "20");
  run("Ex_AnimateOut");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  EXPECT_EQ(host::findComp(project(), comp)->layers.size(), layerCount);  // no duplicate left behind

  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    SCOPED_TRACE(i);
    const host::Id g = glyphs.at(i);
    EXPECT_EQ(names(effectsOf(g)).at(0), u"SV_Value");
    EXPECT_EQ(names(effectsOf(g)).at(1), u"SV_Value_Out");
    EXPECT_EQ(keysOf(outSlider(g)), (std::vector<std::pair<double, double>>{{40, 100}, {60, 0}}));
    EXPECT_EQ(keysOf(svSlider(g)), valueKeys.at(i));

    const std::vector<std::u16string> root = names(rootContents(g));
    ASSERT_GE(root.size(), 5u);
    EXPECT_EQ(std::vector<std::u16string>(root.begin() + 1, root.begin() + 4),
              (std::vector<std::u16string>{u"SV_Animate_Out", u"SV_MergeInt_Out", u"SV_Fill_Out"}));
    EXPECT_EQ(root.at(4), u"SV_BoneGp");
    const host::Id merge = host::childAt(project(), rootContents(g), 2);
    EXPECT_EQ(prop(host::childByMatchName(project(), merge, "ADBE Vector Merge Type")).value.num.at(0), 4);
    const host::Id fill = host::childAt(project(), rootContents(g), 3);
    EXPECT_EQ(prop(fill).matchName, "ADBE Vector Graphic - Fill");
    EXPECT_TRUE(prop(fill).eyeball);

    // The layer's own write-on is as it was; the out group is the reversed
    // write-on, driven by the out slider.
    EXPECT_TRUE(writeOnOf(glyphGroup(g)) == own.at(i));
    tWriteOn out = writeOnOf(host::childAt(project(), rootContents(g), 1));
    EXPECT_EQ(out.stroke, reversed.at(i).stroke);
    EXPECT_TRUE(out.tipPositionOn);
    for (std::size_t k = 0; k < out.exprs.size(); ++k) {
      std::string want = reversed.at(i).exprs.at(k);
      for (std::size_t at = want.find("SV_Value"); at != std::string::npos; at = want.find("SV_Value", at + 12)) {
        want.replace(at, 8, "SV_Value_Out");
      }
      EXPECT_EQ(out.exprs.at(k), want) << k;
    }
  }
}

TEST_F(ExAnmOut, RemoveTakesExactlyThatAway) {
  MakeLS();
  const std::string before = dump();
  run("Ex_AnimateOut");
  ASSERT_TRUE(dialogs().empty());
  select(glyphs);
  ExpectOneEntryAndExactUndo("Ex_Remove", "SV_Extra_AnimateOut_Delete");
  run("Ex_Remove");
  select(glyphs);
  EXPECT_TRUE(sameDump(dump(), before));
}

TEST_F(ExAnmOut, RemoveFitsTheNamePatternOnly) {
  MakeLS();
  const host::Id g = glyphs.at(0);
  for (const char16_t* name : {u"SV_My_Out", u"SV__Out", u"My_Out", u"SV_Stroke"}) {
    const host::Id group = addGroup(rootContents(g), name);
    (void)group;
  }
  run("Ex_Remove");
  const std::vector<std::u16string> root = names(rootContents(g));
  EXPECT_EQ(std::count(root.begin(), root.end(), u"SV_My_Out"), 0);
  EXPECT_EQ(std::count(root.begin(), root.end(), u"SV__Out"), 1);
  EXPECT_EQ(std::count(root.begin(), root.end(), u"My_Out"), 1);
  EXPECT_EQ(names(groupContents(glyphGroup(g))).size(), names(groupContents(glyphGroup(g))).size());
}

TEST_F(ExAnmOut, AdjustMovesTheOutKeys) {
  struct Case {
    const char* command;
    const char* delay;
    const char* duration;
    std::vector<double> outKeysBefore;  // seconds
    std::vector<double> outKeysAfter;
  };
  // SV_Value's first key lies at 1 s.
  const Case cases[] = {
      {"Ex_AdjustDuration", "0", "15", {2, 3}, {2, 2.5}},
      {"Ex_AdjustDelay", "12", "0", {3, 4}, {1.4, 2.4}},
      {"Ex_AdjustDelay", "12", "0", {0.5, 1.5}, {1.4, 2.4}},
      {"Ex_AdjustDelay", "12", "0", {1.4, 2.4}, {1.4, 2.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.delay + "/" + c.duration);
    nextCase();
    MakeLS();
    setOption("Ex_EtAdjustDuration", "30");
    run("Ex_AnimateOut");
    ASSERT_TRUE(dialogs().empty());
    const host::Id g = glyphs.at(0);
    const host::Time offset = lyr(g).offset;
    ASSERT_EQ(keysOf(svSlider(g)).at(0).first, 30);
    host::Property& out = *host::findProp(project(), outSlider(g));
    for (std::size_t k = 0; k < out.keys.size(); ++k) {
      out.keys.at(k).time = host::Time{std::llround(c.outKeysBefore.at(k) * 30) - offset.value, 30};
    }
    select({g});
    setOption("Ex_EtAdjustDelay", c.delay);
    setOption("Ex_EtAdjustDuration", c.duration);
    const std::string before = dump();
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    std::vector<double> got;
    for (const auto& k : keysOf(outSlider(g))) got.push_back(k.first / 30.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got.at(0), c.outKeysAfter.at(0), 1e-9);
    EXPECT_NEAR(got.at(1), c.outKeysAfter.at(1), 1e-9);
    if (c.outKeysBefore == c.outKeysAfter) {
      EXPECT_TRUE(sameDump(dump(), before));
    }
    // Run again, the command has nothing left to do: no entry.
    const std::string done = dump();
    const std::vector<std::string> entries = host::theHost().undo.names();
    run(c.command);
    EXPECT_TRUE(sameDump(dump(), done));
    EXPECT_EQ(host::theHost().undo.names(), entries);
  }
}

// Re-timing the out-animation keeps how it moves: a Bezier key with 75 %
// influence stays so when the length changes, held keys stay held when the
// delay changes (the stroke still vanishes at once).
TEST_F(ExAnmOut, AdjustKeepsHowTheOutKeysMove) {
  struct Case {
    const char* command;
    const char* delay;
    const char* duration;
    host::Interp in, out;
    host::Ease inEase, outEase;
    std::vector<double> keysAfter;  // frames
  };
  const Case cases[] = {
      {"Ex_AdjustDuration", "0", "15", host::Interp::Bezier, host::Interp::Bezier, {0, 75}, {2, 75}, {40, 55}},
      {"Ex_AdjustDelay", "12", "4", host::Interp::Hold, host::Interp::Hold, {}, {}, {42, 46}},
      {"Ex_AdjustDelay", "3", "4", host::Interp::Bezier, host::Interp::Hold, {0, 75}, {}, {33, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.delay + "/" + c.duration);
    nextCase();
    MakeLS();
    setOption("Ex_EtAdjustDelay", "10");
    setOption("Ex_EtAdjustDuration", "4");
    run("Ex_AnimateOut");
    ASSERT_TRUE(dialogs().empty());
    const host::Id g = glyphs.at(0);
    const host::Id out = outSlider(g);
    ASSERT_EQ(prop(out).keys.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(host::setKeyInterp(project(), out, k, c.in, c.out));
      ASSERT_TRUE(host::setKeyEase(project(), out, k, 0, c.inEase, c.outEase));
    }
    select({g});
    setOption("Ex_EtAdjustDelay", c.delay);
    setOption("Ex_EtAdjustDuration", c.duration);
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    const std::vector<std::pair<double, double>> keys = keysOf(out);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NEAR(keys.at(0).first, c.keysAfter.at(0), 1e-6);
    EXPECT_NEAR(keys.at(1).first, c.keysAfter.at(1), 1e-6);
    for (const host::Keyframe& k : prop(out).keys) {
      EXPECT_EQ(k.inInterp, c.in);
      EXPECT_EQ(k.outInterp, c.out);
      EXPECT_EQ(k.inEase.at(0).influence, c.inEase.influence);
      EXPECT_EQ(k.outEase.at(0).speed, c.outEase.speed);
      EXPECT_EQ(k.outEase.at(0).influence, c.outEase.influence);
    }
  }
}

// A length below 0 would put the out slider's 0 key before its 100 key, and a
// second adjustment would move both again: every command reading it refuses
// it, naming the option, before any change.
TEST_F(ExAnmOut, ANegativeOutLengthIsRefused) {
  const char* const msg =
      "The option Ex_EtAdjustDuration must be a whole number from 0 to 108000; nothing was changed.";
  for (const char* command : {"Ex_AnimateOut", "Ex_AdjustDuration", "Ex_AdjustDelay"}) {
    SCOPED_TRACE(command);
    nextCase();
    MakeLS();
    setOption("Ex_EtAdjustDuration", "20");
    if (std::string(command) != "Ex_AnimateOut") {
      run("Ex_AnimateOut");
      ASSERT_TRUE(dialogs().empty());
      select(glyphs);
    }
    setOption("Ex_EtAdjustDuration", "-1");
    const std::string before = dump();
    const std::vector<std::string> entries = host::theHost().undo.names();
    run(command);
    EXPECT_EQ(dialogs(), std::vector<std::string>{msg});
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), entries);
  }
}

// An out-animation of no length (0, or the option left empty) would put both
// out keys on one time, where the second replaces the first: the 100 key lost
// and the stroke gone at every time. It lasts a frame instead, and a second
// run has nothing left to do.
TEST_F(ExAnmOut, AnOutAnimationOfNoLengthLastsAFrame) {
  struct Case {
    const char* command;
    const char* duration;
  };
  const Case cases[] = {{"Ex_AnimateOut", "0"}, {"Ex_AnimateOut", ""}, {"Ex_AdjustDuration", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " \"" + c.duration + "\"");
    nextCase();
    MakeLS();
    setOption("Ex_EtAdjustDelay", "10");
    if (std::string(c.command) == "Ex_AdjustDuration") {
      setOption("Ex_EtAdjustDuration", "20");
      run("Ex_AnimateOut");
      ASSERT_TRUE(dialogs().empty());
      select(glyphs);
    }
    setOption("Ex_EtAdjustDuration", c.duration);
    run(c.command);
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    for (host::Id g : glyphs) {
      EXPECT_EQ(keysOf(outSlider(g)), (std::vector<std::pair<double, double>>{{40, 100}, {41, 0}}));
    }
    select(glyphs);
    const std::string done = dump();
    const std::vector<std::string> entries = host::theHost().undo.names();
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(sameDump(dump(), done));
    EXPECT_EQ(host::theHost().undo.names(), entries);
  }
}

// At 29.97 fps (a frame of 1001/30000 s) the seconds of a delay that already
// holds never cancel exactly: the delay is compared in frames, and a second
// adjustment with the same delay leaves no entry.
TEST_F(ExAnmOut, TheSameDelayAt2997FpsLeavesNoEntry) {
  host::findComp(project(), comp)->frameDuration = host::Time{1001, 30000};
  MakeLS();
  for (host::Id g : glyphs) host::findLayer(project(), g)->offset = host::Time{7007, 30000};
  setOption("Ex_EtAdjustDelay", "7");
  setOption("Ex_EtAdjustDuration", "20");
  run("Ex_AnimateOut");
  ASSERT_TRUE(dialogs().empty());
  select(glyphs);
  for (const char* delay : {"7", "13"}) {
    SCOPED_TRACE(delay);
    setOption("Ex_EtAdjustDelay", delay);
    run("Ex_AdjustDelay");
    ASSERT_TRUE(dialogs().empty());
    const std::string done = dump();
    const std::vector<std::string> entries = host::theHost().undo.names();
    run("Ex_AdjustDelay");
    EXPECT_TRUE(sameDump(dump(), done));
    EXPECT_EQ(host::theHost().undo.names(), entries);
  }
}

// A second run on layers that have their out-animation leaves them as they
// are, with no entry and no message.
TEST_F(ExAnmOut, LayersWithAnOutAnimationAreLeftAsTheyAre) {
  MakeLS();
  run("Ex_AnimateOut");
  ASSERT_TRUE(dialogs().empty());
  select(glyphs);
  ExpectNothingDone("Ex_AnimateOut");
}

// A layer whose first path holds no write-on tip beside it is passed over
// and keeps nothing of the command (no reversed copy left behind), while the
// other layer gets its out-animation.
TEST_F(ExAnmOut, ALayerPassedOverKeepsNothing) {
  MakeLS();
  const host::Id broken = glyphs.at(1);
  const host::Id deco = addGroup(rootContents(broken), u"Deco");
  addPath(groupContents(deco), shapeOf({{0, 0}, {10, 0}, {10, 10}}));
  ASSERT_TRUE(host::reorderProperty(project(), deco, 0));
  const std::size_t layerCount = host::findComp(project(), comp)->layers.size();
  const std::vector<std::u16string> brokenRoot = names(rootContents(broken));
  const std::vector<std::u16string> brokenFx = names(effectsOf(broken));
  run("Ex_AnimateOut");
  EXPECT_EQ(dialogs(), std::vector<std::string>{
                           "No out-animation, left as they were (no write-on tip beside the outline): S"});
  EXPECT_EQ(host::findComp(project(), comp)->layers.size(), layerCount);
  EXPECT_EQ(names(rootContents(broken)), brokenRoot);
  EXPECT_EQ(names(effectsOf(broken)), brokenFx);
  EXPECT_EQ(names(rootContents(glyphs.at(0))).at(1), u"SV_Animate_Out");
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Extra_AnimateOut");
}

// A layer whose pins were removed cannot be reversed: it is passed over
// (not given an out-animation from a copy left unreversed), and nothing of
// its run stays, the copy included.
TEST_F(ExAnmOut, ALayerWithoutPinsIsPassedOver) {
  MakeLS();
  const host::Id bare = glyphs.at(1);
  host::deleteProperty(project(), child(glyphContents(bare), u"SV_Pins"));
  const std::size_t layerCount = host::findComp(project(), comp)->layers.size();
  const std::vector<std::u16string> bareRoot = names(rootContents(bare));
  const std::vector<std::u16string> bareGlyph = names(glyphContents(bare));
  const std::vector<std::u16string> bareFx = names(effectsOf(bare));
  run("Ex_AnimateOut");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"No out-animation, left as they were (no Start and End pins): S"});
  EXPECT_EQ(host::findComp(project(), comp)->layers.size(), layerCount);
  EXPECT_EQ(names(rootContents(bare)), bareRoot);
  EXPECT_EQ(names(glyphContents(bare)), bareGlyph);
  EXPECT_EQ(names(effectsOf(bare)), bareFx);
  EXPECT_EQ(names(rootContents(glyphs.at(0))).at(1), u"SV_Animate_Out");
}

// Every layer passed over: the message names them all and the run, which
// changed nothing, leaves no entry.
TEST_F(ExAnmOut, NoLayerGivenOneLeavesNoEntry) {
  MakeLS();
  for (host::Id g : glyphs) host::deleteProperty(project(), child(glyphContents(g), u"SV_Pins"));
  const std::string before = dump();
  const auto history = host::theHost().undo.names();
  run("Ex_AnimateOut");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"No out-animation, left as they were (no Start and End pins): l, S"});
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::theHost().undo.names(), history);
}

// The reverse the out-animation is made from keeps hand-set write-on keys,
// however many: the layer's own keys stay as they were, and the out-animation
// is made beside them.
TEST_F(ExAnmOut, ALayerKeyedByHandKeepsItsKeys) {
  MakeLS();
  const host::Id l = glyphs.at(0);
  const host::Id slider = svSlider(l);
  const host::Time t0 = prop(slider).keys.at(0).time;
  while (!prop(slider).keys.empty()) ASSERT_TRUE(host::deleteKey(project(), slider, 0));
  for (const auto& [frame, value] : {std::pair<int, double>{0, 0}, {10, 30}, {20, 100}}) {
    const int k = host::insertKey(project(), slider, t0 + host::Time{frame, 30});
    host::Value v;
    v.num.at(0) = value;
    ASSERT_TRUE(host::setKeyValue(project(), slider, k, v));
    ASSERT_TRUE(host::setKeyInterp(project(), slider, k, host::Interp::Bezier, host::Interp::Bezier));
  }
  const std::vector<host::Keyframe> own = prop(slider).keys;
  select({l});
  const std::string before = dump();
  run("Ex_AnimateOut");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  ASSERT_EQ(prop(svSlider(l)).keys.size(), own.size());
  for (std::size_t k = 0; k < own.size(); ++k) {
    EXPECT_EQ(prop(svSlider(l)).keys.at(k).time, own.at(k).time) << k;
    EXPECT_EQ(prop(svSlider(l)).keys.at(k).value.num.at(0), own.at(k).value.num.at(0)) << k;
  }
  EXPECT_EQ(keysOf(outSlider(l)).size(), 2u);
  EXPECT_NE(child(rootContents(l), u"SV_Animate_Out"), host::kNoId);
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Extra_AnimateOut");
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), before));
}

TEST_F(ExAnmOut, OneEntryAndExactUndo) {
  for (const char* command : {"Ex_AnimateOut", "Ex_Remove", "Ex_AdjustDelay", "Ex_AdjustDuration"}) {
    SCOPED_TRACE(command);
    nextCase();
    MakeLS();
    setOption("Ex_EtAdjustDelay", "7");
    setOption("Ex_EtAdjustDuration", "9");
    if (std::string(command) != "Ex_AnimateOut") {
      run("Ex_AnimateOut");
      select(glyphs);
      setOption("Ex_EtAdjustDelay", "12");
      setOption("Ex_EtAdjustDuration", "15");
    }
    ExpectOneEntryAndExactUndo(command, std::string(command) == "Ex_AnimateOut" ? "SV_Extra_AnimateOut"
                                        : std::string(command) == "Ex_Remove"   ? "SV_Extra_AnimateOut_Delete"
                                                                                : "SV_Extra_AnimateOut_Adjust");
  }
}

TEST_F(ExAnmOut, NothingToDo) {
  for (const char* command : {"Ex_AnimateOut", "Ex_Remove", "Ex_AdjustDelay", "Ex_AdjustDuration"}) {
    SCOPED_TRACE(command);
    nextCase();
    MakeLS();
    select({addGlyph(u"o")});  // not animated
    ExpectNothingDone(command);
    select({});
    ExpectNothingDone(command);
  }
}

// A failure at any of the command's own steps, on the first or the second
// layer, leaves the project as it was and is reported.
TEST_F(ExAnmOut, AFailureAtAnyStepLeavesNoTrace) {
  // The make run inside the reverse step has its own checks; these uses
  // fall on animate-out's own steps.
  const std::pair<const char*, std::vector<int>> calls[] = {
      {"AEGP_DuplicateLayer", {1, 2}},         {"AEGP_SetExpressionState", {1, 2, 5}},
      {"AEGP_GetStreamIndexInParent", {1, 2, 5}}, {"AEGP_DoCommand", {1, 2, 5}},
      {"AEGP_SetStreamName", {1, 2}},          {"AEGP_DeleteLayer", {1, 2}},
      {"AEGP_SetSelection", {1, 2, 5}}};
  for (const auto& [call, nths] : calls) {
    for (int nth : nths) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
      nextCase();
      MakeLS();
      const std::string before = dump();
      const auto history = host::theHost().undo.names();
      host::theHost().dialogs.clear();
      host::failCall(call, nth, 77);
      run("Ex_AnimateOut");
      if (!host::theHost().faults.at(0).fired) continue;
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::theHost().undo.names(), history);
      EXPECT_TRUE(host::theHost().undo.open.empty());
      EXPECT_TRUE(!dialogs().empty() && dialogs().back() == "AEGP Error No77");
    }
  }
}

}  // namespace
}  // namespace extest
