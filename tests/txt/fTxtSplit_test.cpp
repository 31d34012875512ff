// Text split: one outline layer per visible character of the active text
// layer, named after the character, repeated names numbered, every outline
// where the character stood.
#include <gtest/gtest.h>

#include "host/model/Expressions.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "support/SeenAtTimes.h"
#include "txt/TxtFixture.h"
#include "txt/fTxtNames.h"
#include "txt/fTxtSplit.h"
#include "txt/fTxtUtil.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

TEST(TxtNumberNames, RepeatedNamesCountFromOneInListOrder) {
  struct Case {
    std::vector<std::u16string> names, want;
  };
  const Case cases[] = {
      {{u"A", u"B", u"A"}, {u"A (1)", u"B", u"A (2)"}},
      {{u"A", u"A", u"B", u"A"}, {u"A (1)", u"A (2)", u"B", u"A (3)"}},
      {{u"a", u"A"}, {u"a", u"A"}},
      {{u"l", u"o", u"l", u"o", u"l"}, {u"l (1)", u"o (1)", u"l (2)", u"o (2)", u"l (3)"}},
      {{u"x"}, {u"x"}},
      {{}, {}},
      // A proper prefix is another name.
      {{u"A", u"AB", u"A"}, {u"A (1)", u"AB", u"A (2)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> names = c.names;
    fTxtNumberNames(names);
    EXPECT_EQ(names, c.want);
  }
}

class TxtSplit : public txtest::TxtFixture {
 protected:
  // Shoelace sum over the vertex points of a layer's largest path (y down:
  // not positive is counter-clockwise).
  bool largestIsCcw(host::Id layer) {
    double largest = -1;
    bool ccw = false;
    for (const host::LayerPath& lp : host::visiblePaths(project(), layer, host::Time{0, 1})) {
      std::vector<tPt> pts;
      for (const host::Vertex& v : lp.shape.vertices) pts.push_back(tPt{v.x, v.y});
      double area = 0;
      bool c = true;
      fGetAreaAndIsCcw(pts, area, c);
      if (area > largest) largest = area, ccw = c;
    }
    return ccw;
  }
};

TEST_F(TxtSplit, OneLayerPerVisibleCharacterInPlace) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> names;  // top down
    std::vector<std::size_t> units;     // the character each layer shows
  };
  const Case cases[] = {
      {u"Hello", {u"H", u"e", u"l (1)", u"l (2)", u"o"}, {0, 1, 2, 3, 4}},
      {u"ab\rab", {u"a (1)", u"b (1)", u"a (2)", u"b (2)"}, {0, 1, 3, 4}},
      {u"aAa", {u"a (1)", u"A", u"a (2)"}, {0, 1, 2}},
      {u"i j", {u"i", u"j"}, {0, 2}},
      {u"a b\tc", {u"a", u"b", u"c"}, {0, 2, 4}},
      {u"x", {u"x"}, {0}},
  };
  for (const Case& c : cases) {
    nextCase();
    SCOPED_TRACE(ascii(c.text));
    const host::Id text = addText(c.text, 120, 300, 90);
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Te_Split");
    ASSERT_TRUE(dialogs().empty()) << dialogs().front();

    const std::vector<host::Id> all = layers();
    ASSERT_EQ(all.size(), c.names.size() + 1);
    EXPECT_EQ(all.back(), text);
    EXPECT_FALSE(visible(text));
    const std::vector<host::Id> made(all.begin(), all.end() - 1);
    EXPECT_EQ(namesOf(made), c.names);
    EXPECT_EQ(selectedLayers(), made);
    for (std::size_t k = 0; k < made.size(); ++k) {
      SCOPED_TRACE(ascii(nameOf(made.at(k))));
      const host::Id top = contentsOf(made.at(k));
      ASSERT_EQ(children(top).size(), 1u);
      EXPECT_EQ(prop(children(top).at(0)).name, c.text.substr(c.units.at(k), 1));
      EXPECT_TRUE(sameOutlines(shapeOutlines(made.at(k)), glyphOutlines(text, c.units.at(k))));
      EXPECT_TRUE(largestIsCcw(made.at(k)));
      // Anchor at the layer's origin, position on the content's centre.
      const host::Value anchor = *host::valueAt(project(), lyrTfm(made.at(k), "ADBE Anchor Point"), now());
      EXPECT_EQ(anchor.num, (std::array<double, 3>{0, 0, 0}));
    }
    expectOneUndoEntry(before, history, "SV_Text_Split");
  }
}

// Scaled, rotated and parented text: the outlines still land where the
// glyphs were drawn.
TEST_F(TxtSplit, TransformedTextKeepsItsPlace) {
  const host::Id text = addText(u"Ab", 300, 400, 80);
  setNum(lyrTfm(text, "ADBE Scale"), 150, 70, 100);
  setNum(lyrTfm(text, "ADBE Rotate Z"), 30);
  const host::Id parent = host::addNullLayer(project(), comp, u"P");
  setNum(lyrTfm(parent, "ADBE Position"), 40, -20, 0);
  ASSERT_TRUE(host::setLayerParent(project(), text, parent));
  select({text});
  run("Te_Split");
  ASSERT_TRUE(dialogs().empty());
  const std::vector<host::Id> made = selectedLayers();
  ASSERT_EQ(namesOf(made), (std::vector<std::u16string>{u"A", u"b"}));
  for (std::size_t k = 0; k < made.size(); ++k) {
    EXPECT_TRUE(sameOutlines(shapeOutlines(made.at(k)), glyphOutlines(text, k)));
    EXPECT_EQ(host::findLayer(project(), made.at(k))->parent, parent);
  }
}

// A text that moves: its characters, and their parts, move with it at
// every time, not only at the current one.
TEST_F(TxtSplit, AMovingTextStaysInPlaceAtEveryTime) {
  for (const char* parts : {"false", "true"}) {
    SCOPED_TRACE(std::string("Te_SplitIntoParts ") + parts);
    nextCase();
    const host::Id text = addText(u"Hij", 0, 0, 120);
    setNum(lyrTfm(text, "ADBE Rotate Z"), 30);
    svtest::keyMoving(project(), text, {100, 100}, {300, 200});
    host::findComp(project(), comp)->currentTime = host::Time{15, 30};
    setOption("Te_SplitIntoParts", parts);
    const auto seen = svtest::seenAtTimes(project(), comp);
    run("Te_Split");
    ASSERT_TRUE(dialogs().empty());
    ASSERT_EQ(selectedLayers().size(), parts == std::string("true") ? 5u : 3u);
    EXPECT_TRUE(svtest::sameSeenAtTimes(svtest::seenAtTimes(project(), comp), seen));
    for (host::Id l : selectedLayers()) {
      EXPECT_EQ(host::keyCount(project(), lyrTfm(l, "ADBE Position")), 2) << "no key added";
    }
  }
}

// DejaVu Serif's e has one edge on its outline shorter than the merge
// distance (1% of its width plus half its height) and none on its hole.
TEST_F(TxtSplit, MergePointsMergesTheFirstPathsNearPoints) {
  struct Run {
    std::vector<std::vector<txtest::tKey>> outlines;  // composition space, in path order
    host::Id text = host::kNoId;
  };
  const auto split = [&](const char* merge) {
    nextCase();
    Run r;
    r.text = addText(u"e", 100, 300, 300, u"Text", "DejaVuSerif");
    setOption("Te_MergePoints", merge);
    run("Te_Split");
    EXPECT_TRUE(dialogs().empty());
    r.outlines = shapeOutlines(selectedLayers().at(0));
    return r;
  };
  const Run off = split("false");
  EXPECT_TRUE(sameOutlines(off.outlines, glyphOutlines(off.text, 0))) << "closer than 0.0001 only: nothing merges";
  const Run on = split("true");
  const std::vector<std::vector<txtest::tKey>> glyph = glyphOutlines(on.text, 0);
  ASSERT_EQ(on.outlines.size(), 2u);
  EXPECT_EQ(on.outlines.at(0).size() + 1, glyph.at(0).size());
  EXPECT_TRUE(sameOutlines({on.outlines.at(1)}, {glyph.at(1)})) << "the hole keeps every vertex";
}

TEST_F(TxtSplit, SplitIntoPartsGivesEachPieceALayerInReadingOrder) {
  const host::Id text = addText(u"ioj", 100, 300, 120);
  setOption("Te_SplitIntoParts", "true");
  run("Te_Split");
  ASSERT_TRUE(dialogs().empty());
  const std::vector<host::Id> made = selectedLayers();
  EXPECT_EQ(namesOf(made), (std::vector<std::u16string>{u"i", u"i", u"o", u"j", u"j"}));
  EXPECT_EQ(layers().size(), 6u);
  const auto top = [&](host::Id l) {
    double t = 1e9;
    const std::vector<txtest::tKey> outline = shapeOutlines(l).at(0);
    for (const txtest::tKey& k : outline) t = std::min(t, k.second / 1000.0);
    return t;
  };
  // Taller than wide: top to bottom, the dot before the stem.
  EXPECT_LT(top(made.at(0)), top(made.at(1)));
  EXPECT_LT(top(made.at(3)), top(made.at(4)));
  EXPECT_EQ(shapeOutlines(made.at(2)).size(), 2u) << "o keeps its hole";
  const std::vector<std::vector<txtest::tKey>> i = glyphOutlines(text, 0), j = glyphOutlines(text, 2);
  EXPECT_TRUE(sameOutlines({shapeOutlines(made.at(0)).at(0), shapeOutlines(made.at(1)).at(0)}, i));
  EXPECT_TRUE(sameOutlines({shapeOutlines(made.at(3)).at(0), shapeOutlines(made.at(4)).at(0)}, j));
  for (host::Id l : made) EXPECT_EQ(children(contentsOf(l)).size(), 1u);
}

TEST_F(TxtSplit, NothingToSplit) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"no active layer", [&] { addText(u"ab"); select({}); }},
      {"a shape layer active", [&] { select({addGlyph(u"a")}); }},
      {"empty text", [&] { addText(u""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    c.load();
    expectNothingDone("Te_Split");
  }
}

// A text of blanks alone, whichever blanks (the host makes no outline group
// for an em space, an empty one for a no-break space): nothing can be named
// or drawn, and the split says so, naming the layer, in plain words (no type
// name under them) instead of failing on a missing group or making empty
// layers.
TEST_F(TxtSplit, ATextOfBlanksAloneIsRefusedByName) {
  struct Case {
    std::u16string text, name;
    std::string message;
  };
  std::vector<Case> cases = {
      {u"\u2003\u2003", u"Em spaces", "The text layer \"Em spaces\" has no character to split; nothing was changed."},
      {u"\u00A0\u00A0\u00A0", u"No-break",
       "The text layer \"No-break\" has no character to split; nothing was changed."},
  };
  for (const std::u16string& text : blankTexts()) {
    cases.push_back(Case{text, u"Blanks", "The text layer \"Blanks\" has no character to split; nothing was changed."});
  }
  cases.push_back(Case{u" \t\r", u"Plain", "The text layer \"Plain\" has no character to split; nothing was changed."});
  std::u16string silent;
  for (const tBlank& b : silents()) silent.push_back(b.unit);
  cases.push_back(Case{silent, u"Marks", "The text layer \"Marks\" has no character to split; nothing was changed."});
  std::u16string ignored;
  for (const tIgnorable& g : ignorables()) ignored += g.ch;
  cases.push_back(Case{ignored, u"Unseen", "The text layer \"Unseen\" has no character to split; nothing was changed."});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.at(0)) + " " + c.message);
    nextCase();
    addText(c.text, 100, 300, 100, c.name);
    expectRefused("Te_Split", c.message);
  }
}

// Every blank, wherever it stands, is skipped as a space is: no layer of its
// own (the host gives some of them an empty group), and the other
// characters' layers are those of the text with spaces in its blanks' places
// (each layer is centred on its character, so a blank's width drops out).
// So is every character the font or the text engine draws as nothing (an
// empty group too).
TEST_F(TxtSplit, EveryBlankIsSkippedAsASpaceIs) {
  struct tMade {
    std::u16string name;
    std::vector<host::PathShape> paths;  // in layer space
  };
  const auto split = [&](const std::u16string& text) {
    nextCase();
    addText(text);
    setOption("Te_MergePoints", "true");
    run("Te_Split");
    EXPECT_TRUE(dialogs().empty()) << (dialogs().empty() ? "" : dialogs().front());
    std::vector<tMade> made;
    for (host::Id l : selectedLayers()) {
      made.push_back(tMade{nameOf(l), {}});
      for (const host::LayerPath& lp : host::visiblePaths(project(), l, host::Time{0, 1})) {
        made.back().paths.push_back(lp.shape);
      }
    }
    return made;
  };
  const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
  for (const std::u16string pattern : {u"a_b", u"_ab", u"ab_", u"a__b"}) {
    std::u16string spaced = pattern;
    std::replace(spaced.begin(), spaced.end(), u'_', u' ');
    const std::vector<tMade> want = split(spaced);
    ASSERT_EQ(want.size(), 2u);
    std::vector<tIgnorable> skipped = ignorables();
    for (const std::vector<tBlank>* list : {&blanks(), &silents()}) {
      for (const tBlank& b : *list) skipped.push_back(tIgnorable{b.what, std::u16string(1, b.unit)});
    }
    for (const tIgnorable& b : skipped) {
      SCOPED_TRACE(std::string(b.what) + " in \"" + ascii(spaced) + "\"");
      std::u16string text;
      for (char16_t u : pattern) text += u == u'_' ? b.ch : std::u16string(1, u);
      const std::vector<tMade> got = split(text);
      std::vector<std::u16string> names;
      for (const tMade& m : got) names.push_back(m.name);
      EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b"}));
      // Each character's layer as the spaced text's, vertex for vertex
      // (their order too: the outlines run the same way round).
      for (const tMade& w : want) {
        const auto g = std::find_if(got.begin(), got.end(), [&](const tMade& m) { return m.name == w.name; });
        if (g == got.end()) continue;
        SCOPED_TRACE(ascii(w.name));
        ASSERT_EQ(g->paths.size(), w.paths.size());
        for (std::size_t i = 0; i < w.paths.size(); ++i) {
          const host::PathShape &gp = g->paths.at(i), &wp = w.paths.at(i);
          ASSERT_EQ(gp.vertices.size(), wp.vertices.size()) << i;
          EXPECT_EQ(gp.open, wp.open);
          bool same = true;
          for (std::size_t j = 0; j < gp.vertices.size(); ++j) {
            const host::Vertex &gv = gp.vertices.at(j), &wv = wp.vertices.at(j);
            same = same && near(gv.x, wv.x) && near(gv.y, wv.y) && near(gv.inX, wv.inX) && near(gv.inY, wv.inY) &&
                   near(gv.outX, wv.outX) && near(gv.outY, wv.outY);
          }
          EXPECT_TRUE(same) << "path " << i;
        }
      }
    }
  }
}

TEST_F(TxtSplit, AFailureAtAnyChangeLeavesNoTrace) {
  for (const char* parts : {"false", "true"}) {
    const int changes = expectNoTraceAtEveryChange(
        [&] {
          addText(u"i a");
          setOption("Te_SplitIntoParts", parts);
          setOption("Te_MergePoints", "true");
        },
        "Te_Split");
    EXPECT_GT(changes, 10);
  }
}

TEST_F(TxtSplit, AFailingReadLeavesNoTrace) {
  expectNoTraceAtCalls(
      [&] {
        addText(u"i a");
        setOption("Te_SplitIntoParts", "true");
        setOption("Te_MergePoints", "true");
      },
      "Te_Split",
      {{"AEGP_GetString", 2},
       {"AEGP_DoCommand", 1},
       {"AEGP_GetNewCollectionFromCompSelection", 1},
       {"AEGP_GetNewStreamValue", 12},
       {"AEGP_ExecuteScript", 2},
       {"AEGP_GetStreamName", 2},
       {"AEGP_GetStreamIndexInParent", 2},
       {"AEGP_GetLayerName", 1},
       {"AEGP_DuplicateLayer", 2}});
}

// The plain way to make the character layers: the outlines layer copied once
// per further character and every other group deleted from each layer.
void fSplitGroupsPlain(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH outlines, int count,
                       std::vector<AEGP_LayerH>& layers) {
  fTxtDupLyrs(suites, outlines, count, layers);
  for (std::size_t k = 0; k < layers.size(); ++k) {
    tSt top(suites);
    fThrowIf(fGetRootProp(suites, pluginId, layers.at(k), top));
    fTxtDeleteChildren(suites, pluginId, top, [k](int j, tSt&) { return j != static_cast<int>(k); });
  }
}

// Halving the outlines layer leaves exactly the project the plain way leaves
// (layer ids aside: the copies are made in another order), with far fewer
// deletions.
TEST_F(TxtSplit, HalvingMakesWhatCopyingPerCharacterMakes) {
  const std::u16string forty = u"Hello world, hello ABA. Mississippi ioj!";
  ASSERT_EQ(forty.size(), 40u);
  struct Case {
    std::u16string text;
    bool merge, parts;
  };
  const Case cases[] = {
      {u"ABA", false, false},       {u"Hello world", false, false}, {forty, false, false},
      {u"x", false, false},         {u" x ", true, true},           {u"a\u00A0b", true, false},
      {u"Hello world", true, true}, {forty, true, true},            {u"ioj", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ascii(c.text) + (c.merge ? ", merge" : "") + (c.parts ? ", parts" : ""));
    long deletions = 0;
    const auto split = [&](tTxtSplitGroupsFn how) {
      nextCase();
      addText(c.text, 120, 300, 90);
      // Called here rather than from a hook: the host's Create Shapes from
      // Text must not call back into the plug-in while the test holds suites.
      host::theHost().hooks.command = nullptr;
      tDirCond direction;
      fGetDirCond(suites(), pluginId(), "Settings_Scriveline", "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx",
                  "Gl_TopBottomEx", direction);
      fTxtSplitBy(suites(), pluginId(), c.merge, c.parts, &direction, how);
      deletions = 0;
      for (const host::CallRecord& r : host::theHost().calls) deletions += r.name == "AEGP_DeleteStream";
      EXPECT_GE(selectedLayers().size(), 1u);
      return host::dumpProject(project(), host::DumpOptions{false});
    };
    const std::string plain = split(fSplitGroupsPlain);
    const long plainDeletions = deletions;
    EXPECT_TRUE(sameDump(split(fTxtSplitGroups), plain));
    if (c.text == forty && !c.parts) {
      EXPECT_LT(deletions * 4, plainDeletions);
    }
  }
}

}  // namespace
