// How many host calls the commands make on small scenes: a call the plug-in
// repeats without anything changing in between costs the user time in the
// real host and gains nothing. The dumps the commands leave are pinned by the
// golden files and the commands' own tests; these pin the calls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "ln/LnMakeFixture.h"

namespace {

struct HostCalls : lnmake::LnMakeFixture {
  // Made glyph layers, selected.
  std::vector<host::Id> makeLayers(const std::u16string& glyphs) {
    std::vector<host::Id> layers;
    for (char16_t c : glyphs) layers.push_back(addGlyph(std::u16string(1, c)));
    select(layers);
    return layers;
  }
  // Runs the command and counts its uses of the named call (whose detail
  // holds `detail`, when given).
  std::size_t runCounting(const std::string& command, const std::string& call, const std::string& detail = "") {
    const std::size_t from = host::theHost().calls.size();
    run(command);
    std::size_t n = 0;
    const std::vector<host::CallRecord>& calls = host::theHost().calls;
    for (std::size_t i = from; i < calls.size(); ++i) {
      n += calls.at(i).name == call && calls.at(i).detail.find(detail) != std::string::npos;
    }
    return n;
  }
};

constexpr const char* kSetActive = "vActVwr.setActive()";

// Make gives the viewer back once, after the last layer, however many it makes.
TEST_F(HostCalls, MakeRunsTheViewerScriptOnceForAllLayers) {
  for (const std::u16string glyphs : {u"l", u"lSCJU"}) {
    SCOPED_TRACE(ascii(glyphs));
    makeLayers(glyphs);
    EXPECT_EQ(runCounting("An_Make", "AEGP_ExecuteScript", kSetActive), 1u);
    EXPECT_TRUE(dialogs().empty());
    nextCase();
  }
}

// A layer make leaves without animation builds nothing: the viewer is left alone.
TEST_F(HostCalls, MakeThatBuildsNothingLeavesTheViewerAlone) {
  const host::Id layer = makeLayers(u"l").front();
  run("An_Make");
  ASSERT_TRUE(dialogs().empty());
  select({layer});
  EXPECT_EQ(runCounting("An_Make", "AEGP_ExecuteScript", kSetActive), 0u);
  EXPECT_TRUE(dialogs().empty());
}

// The viewer script failing takes no made layer back: every layer is made,
// the failure is shown once, and Undo still takes the whole command back.
TEST_F(HostCalls, AFailingViewerScriptKeepsTheMadeLayers) {
  const std::vector<host::Id> layers = makeLayers(u"lS");
  const std::string before = dump();
  host::failCall("AEGP_ExecuteScript", 1, 77,
                 "\n\t\t(function(){\n\t\t\tvar vActVwr = app.activeViewer;\n\t\t\tif (vActVwr != null) { "
                 "vActVwr.setActive(); }\n\t\t})();\n\t");
  run("An_Make");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77\n"});
  for (host::Id l : layers) EXPECT_EQ(names(effectsOf(l)).size(), 5u);
  EXPECT_EQ(host::theHost().undo.names(), std::vector<std::string>{"SV_Animation_Make"});
  EXPECT_TRUE(host::theHost().undo.open.empty());
  EXPECT_EQ(host::theHost().quietDepth, 0);
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);  // the host's Undo
  EXPECT_TRUE(sameDump(dump(), before));
}

// Make reads the transforms of each outline's group once, for the rectangle
// and the bone alike.
TEST_F(HostCalls, MakeReadsEachGroupsTransformsOnce) {
  const std::vector<host::Id> layers = makeLayers(u"lSCJU");
  EXPECT_EQ(runCounting("An_Make", "AEGP_GetStreamDepth"), layers.size());
  EXPECT_TRUE(dialogs().empty());
}

// Make looks SV_Pins up once for measuring, reading the pins and renumbering
// them after turning the outline round; in a SV_Pins made just now the pin type groups
// are made without looking for them; and the automatic pins look the Start
// and End groups up once each, for clearing them and for the new squares (a
// name read costs four calls).
TEST_F(HostCalls, MakeLooksUpThePinGroupsOnce) {
  const std::vector<host::Id> layers = makeLayers(u"lSCJU");
  EXPECT_LE(runCounting("An_Make", "AEGP_GetStreamName"), 17 * layers.size());
  EXPECT_TRUE(dialogs().empty());
  for (host::Id l : layers) {
    const host::Id pins = child(glyphContents(l), u"SV_Pins");
    ASSERT_NE(pins, host::kNoId);
    for (const char16_t* type : {u"Start", u"End"}) {
      const host::Id group = child(groupContents(pins), type);
      ASSERT_NE(group, host::kNoId);
      EXPECT_FALSE(children(groupContents(group)).empty()) << ascii(type);
    }
  }
}

// Make switches the layer's Merge Paths filters off before it measures, once:
// a merge in the glyph's group costs one more switch, not two.
TEST_F(HostCalls, MakeSwitchesAnEarlierMergeOffOnce) {
  std::size_t offs[2] = {0, 0};
  for (int withMerge = 0; withMerge < 2; ++withMerge) {
    const host::Id layer = makeLayers(u"l").front();
    host::Id merge = host::kNoId;
    if (withMerge) merge = host::addProperty(project(), glyphContents(layer), "ADBE Vector Filter - Merge");
    offs[withMerge] = runCounting("An_Make", "AEGP_SetDynamicStreamFlag", " 1 0");
    EXPECT_TRUE(dialogs().empty());
    if (withMerge) {
      EXPECT_FALSE(prop(merge).eyeball);
    }
    nextCase();
  }
  EXPECT_EQ(offs[1], offs[0] + 1);
}

// The sequence looks up each layer's SV_Value slider: on made layers it is the
// first effect, so the names of the four sliders below it are never read.
TEST_F(HostCalls, SequenceReadsOneEffectNamePerMadeLayer) {
  const std::vector<host::Id> layers = makeLayers(u"lSCJU");
  run("An_Make");
  ASSERT_TRUE(dialogs().empty());
  select(layers);
  setOption("Se_EtCharacterDelay", "3");
  setOption("Se_EtStrokeDelay", "1");
  EXPECT_EQ(runCounting("Se_Sequence", "AEGP_GetStreamName"), layers.size());
  EXPECT_TRUE(dialogs().empty());
}

// The automatic cut takes the main orientation from the outlines it has
// read anyway: each outline's vertices are read once.
TEST_F(HostCalls, AutomaticCutReadsEachOutlineOnce) {
  const std::vector<host::Id> layers = makeLayers(u"HTLo");
  std::size_t vertices = 0;
  for (host::Id layer : layers) {
    for (host::Id item : children(glyphContents(layer))) {
      if (prop(item).matchName == "ADBE Vector Shape - Group") vertices += pathAt(item).vertices.size();
    }
  }
  ASSERT_GT(vertices, 0u);
  EXPECT_EQ(runCounting("Pa_Cut", "AEGP_GetMaskOutlineVertexInfo"), vertices);
  EXPECT_TRUE(dialogs().empty());
}

}  // namespace
