// Replace: copies of the first selected occurrence's stroke layers take the
// place of the last selected occurrence's, centred where it was centred.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "host/model/Shapes.h"
#include "host/model/Values.h"
#include "path/PathCmdFixture.h"
#include "support/NonFinite.h"
#include "ui/fUiReplace.h"
#include "util/fUtilGetLyrsCtrPt.h"

namespace {

struct UiReplaceTest : pathcmd::PathCmdFixture {
  std::vector<host::Id> strokes;  // top down
  host::Id null = host::kNoId;

  // One stroke layer, glyph "l" placed at (x, y).
  host::Id stroke(const std::u16string& name, double x, double y) {
    const host::Id l = addGlyph(u"l");
    host::findLayer(project(), l)->name = name;
    setNum(lyrTfm(l, "ADBE Position"), x, y, 0);
    return l;
  }
  // Layers are added on top: add the bottom one first.
  void scene(const std::vector<std::u16string>& names, bool animate) {
    null = host::addNullLayer(project(), comp, u"Ctrl");
    setNum(lyrTfm(null, "ADBE Position"), 300, 200, 0);
    setNum(lyrTfm(null, "ADBE Scale"), 50, 50, 100);
    strokes.assign(names.size(), host::kNoId);
    for (std::size_t k = names.size(); k-- > 0;) {
      strokes[k] = stroke(names[k], 60.0 + 70.0 * static_cast<double>(k), 150.0 + 10.0 * static_cast<double>(k % 2));
    }
    ASSERT_TRUE(host::setLayerParent(project(), strokes.at(0), null));
    if (animate) {
      select(strokes);
      run("An_Make");
      run("Se_Sequence");
      ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    }
  }

  std::vector<host::Id> layerIds() const { return host::findComp(project(), comp)->layers; }
  std::vector<host::Id> selectedLayers() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) out.push_back(e.layer);
    return out;
  }
  // Measured as the plug-in measures, with suites given back at once (the
  // stand-in counts suites still held when a later hook returns).
  tPt3 centre(const std::vector<host::Id>& layers) {
    AEGP_SuiteHandler s(host::basicSuite());
    AEGP_CompH c = nullptr;
    EXPECT_EQ(fGetActCmp(s, c), A_Err_NONE);
    std::vector<AEGP_LayerH> hs;
    for (host::Id l : layers) {
      AEGP_LayerH h = nullptr;
      EXPECT_EQ(s.Get<AEGP_LayerSuite15>()->AEGP_GetCompLayerByIndex(c, host::layerIndex(project(), l), &h),
                A_Err_NONE);
      hs.push_back(h);
    }
    A_Time t{0, 1};
    EXPECT_EQ(fGetTime(s, c, t), A_Err_NONE);
    tPt3 out;
    fGetLyrsCtrPt(s, pluginId(), hs, c, t, out);
    return out;
  }
  // Position keys (seconds, x, y) on a layer, linear unless said otherwise.
  void keyPosition(host::Id layer, const std::vector<std::vector<double>>& keys) {
    const host::Id pos = lyrTfm(layer, "ADBE Position");
    for (const std::vector<double>& k : keys) {
      const int at = host::insertKey(project(), pos, host::Time{static_cast<std::int64_t>(k.at(0) * 1000), 1000});
      ASSERT_GE(at, 0);
      host::Value v;
      v.num = {k.at(1), k.at(2), 0};
      ASSERT_TRUE(host::setKeyValue(project(), pos, at, v));
    }
  }
  // Every visible path point of the layers in composition space at a time.
  std::vector<std::pair<double, double>> worldPoints(const std::vector<host::Id>& layers, double seconds) const {
    const host::Time t{static_cast<std::int64_t>(seconds * 1000), 1000};
    std::vector<std::pair<double, double>> out;
    for (host::Id l : layers) {
      const host::Affine m = host::layerToComp(project(), l, t);
      for (const host::LayerPath& lp : host::visiblePaths(project(), l, host::toLayerTime(project(), l, t))) {
        for (const host::Vertex& v : lp.shape.vertices) {
          const host::Vertex w = host::apply(m, v);
          out.emplace_back(w.x, w.y);
        }
      }
    }
    return out;
  }
  static ::testing::AssertionResult samePoints(const std::vector<std::pair<double, double>>& got,
                                               const std::vector<std::pair<double, double>>& want) {
    if (got.size() != want.size()) {
      return ::testing::AssertionFailure() << got.size() << " points, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (std::fabs(got[i].first - want[i].first) > 1e-6 || std::fabs(got[i].second - want[i].second) > 1e-6) {
        return ::testing::AssertionFailure() << "point " << i << " at (" << got[i].first << ", " << got[i].second
                                             << "), want (" << want[i].first << ", " << want[i].second << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Every expression text under a property, depth first.
  void expressions(host::Id prop, std::vector<std::u16string>& out) const {
    const host::Property& p = *host::findProp(project(), prop);
    if (!p.expression.empty()) out.push_back(p.expression);
    for (host::Id c : p.children) expressions(c, out);
  }
  std::vector<std::u16string> expressionsOf(host::Id layer) const {
    std::vector<std::u16string> out;
    expressions(host::findLayer(project(), layer)->root, out);
    return out;
  }
};

TEST_F(UiReplaceTest, CopiesStandWhereTheTargetStood) {
  struct Case {
    const char* what;
    std::vector<std::u16string> names;
    int first, last;            // selected, by index
    std::vector<int> source;    // indices of the source run before
    std::vector<int> target;    // indices of the target run before
    std::u16string copyName;
  };
  const Case cases[] = {
      {"source above", {u"a (1)", u"a (1)", u"a (2)", u"a (2)", u"a (2)"}, 0, 4, {0, 1}, {2, 3, 4}, u"a (2)"},
      {"a later occurrence", {u"a (1)", u"a (1)", u"a (2)", u"a (2)", u"a (2)", u"a (7)"}, 0, 4, {0, 1},
       {2, 3, 4}, u"a (8)"},
      {"source below", {u"a (1)", u"a (1)", u"a (2)", u"a (2)", u"a (2)"}, 2, 0, {2, 3, 4}, {0, 1}, u"a (3)"},
      // The character part never changes, even when it is a digit itself.
      {"a digit character", {u"1 (1)", u"1 (2)", u"1 (3)"}, 0, 1, {0}, {1}, u"1 (4)"},
      {"a digit character, more digits", {u"9 (9)", u"9 (10)", u"9 (2)"}, 2, 0, {2}, {0}, u"9 (11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    scene(c.names, true);
    std::vector<host::Id> source, target;
    for (int i : c.source) source.push_back(strokes.at(i));
    for (int i : c.target) target.push_back(strokes.at(i));
    const tPt3 cB = centre(target);
    const tPt3 cA = centre(source);
    select({strokes.at(c.first), strokes.at(c.last)});
    const std::string before = dump();
    const std::vector<host::Id> was = layerIds();
    run("Gl_Replace");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    EXPECT_EQ(history().back(), "SV_Replace");

    // The target run is gone; the copies stand where it began, in source order.
    const std::vector<host::Id> now = layerIds();
    ASSERT_EQ(now.size(), was.size() - target.size() + source.size());
    for (host::Id t : target) EXPECT_EQ(host::findLayer(project(), t), nullptr);
    const std::vector<host::Id> copies = selectedLayers();
    ASSERT_EQ(copies.size(), source.size());
    const int at = c.target.front();
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const host::Layer& copy = *host::findLayer(project(), copies[i]);
      const host::Layer& src = *host::findLayer(project(), source[i]);
      EXPECT_EQ(host::layerIndex(project(), copies[i]), at + static_cast<int>(i));
      EXPECT_EQ(copy.name, c.copyName);
      // Everything the source carried travels along.
      EXPECT_EQ(copy.parent, src.parent);
      EXPECT_EQ(expressionsOf(copies[i]), expressionsOf(source[i]));
      const host::Id fxCopy = child(effectsOf(copies[i]), u"SV_Value");
      const host::Id fxSrc = child(effectsOf(source[i]), u"SV_Value");
      ASSERT_NE(fxCopy, host::kNoId);
      EXPECT_EQ(prop(children(fxCopy).at(0)).keys.size(), prop(children(fxSrc).at(0)).keys.size());
      EXPECT_EQ(copy.offset, src.offset);
    }
    const tPt3 moved = centre(copies);
    EXPECT_NEAR(moved.x, cB.x, 1e-6);
    EXPECT_NEAR(moved.y, cB.y, 1e-6);
    EXPECT_NEAR(centre(source).x, cA.x, 1e-6);  // the source stays
    // Undo gives the project back (the centre measure's own entries aside).
    while (history().back() != "SV_Replace") ASSERT_TRUE(host::theHost().undo.undo(project()));
    ASSERT_TRUE(host::theHost().undo.undo(project()));
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// Layers that move: the copy stands, at every time, exactly where the
// occurrence it replaces stood (both are the glyph "l", centred alike), and
// the source does not move. Keyed where it stands now, the copy would slide
// back along the source's keys.
TEST_F(UiReplaceTest, TheCopyFollowsTheMotionOfWhatItReplaces) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> sourceKeys, targetKeys;  // seconds, x, y
    bool holdTarget;  // the target's first key holds its value
  };
  const Case cases[] = {
      {"the target moves", {}, {{0, 200, 150}, {4, 400, 300}}, false},
      {"the source moves", {{0, 60, 150}, {4, 260, 250}}, {}, false},
      {"both move alike", {{0, 60, 150}, {4, 260, 250}}, {{0, 200, 150}, {4, 400, 250}}, false},
      {"both move, at other times",
       {{1, 60, 150}, {3, 160, 50}},
       {{0.5, 200, 150}, {2, 300, 300}, {4, 250, 100}},
       true},
  };
  const double times[] = {0, 1.3, 4.2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    scene({u"a (1)", u"a (2)"}, false);
    ASSERT_TRUE(host::setLayerParent(project(), strokes.at(0), host::kNoId));
    keyPosition(strokes.at(0), c.sourceKeys);
    keyPosition(strokes.at(1), c.targetKeys);
    if (c.holdTarget) {
      ASSERT_TRUE(host::setKeyInterp(project(), lyrTfm(strokes.at(1), "ADBE Position"), 0, host::Interp::Linear,
                                     host::Interp::Hold));
    }
    host::findComp(project(), comp)->currentTime = host::Time{2500, 1000};
    std::vector<std::vector<std::pair<double, double>>> target, source;
    for (double t : times) {
      target.push_back(worldPoints({strokes.at(1)}, t));
      source.push_back(worldPoints({strokes.at(0)}, t));
    }
    select({strokes.at(0), strokes.at(1)});
    run("Gl_Replace");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    const std::vector<host::Id> copies = selectedLayers();
    ASSERT_EQ(copies.size(), 1u);
    for (std::size_t i = 0; i < std::size(times); ++i) {
      SCOPED_TRACE(times[i]);
      EXPECT_TRUE(samePoints(worldPoints(copies, times[i]), target[i]));
      EXPECT_TRUE(samePoints(worldPoints({strokes.at(0)}, times[i]), source[i]));
    }
    EXPECT_EQ(host::findLayer(project(), copies[0])->name, u"a (2)");
  }
}

// Keys the copies cannot follow exactly (another parent than the target's,
// a Position driven by an expression or split into dimensions): nothing
// changes and the layers in the way are named.
TEST_F(UiReplaceTest, MotionItCannotFollowIsRefusedByName) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::u16string named;
  };
  const std::vector<Case> cases = {
      {"another parent",
       [&] {
         keyPosition(strokes.at(1), {{0, 200, 150}, {4, 400, 300}});
       },
       u"a (1)"},
      {"an expression",
       [&] {
         ASSERT_TRUE(host::setLayerParent(project(), strokes.at(0), host::kNoId));
         keyPosition(strokes.at(0), {{0, 60, 150}, {4, 260, 250}});
         ASSERT_TRUE(host::setExpression(project(), lyrTfm(strokes.at(1), "ADBE Position"), u"wiggle(2, 30)"));
       },
       u"a (2)"},
      {"separated dimensions",
       [&] {
         ASSERT_TRUE(host::setLayerParent(project(), strokes.at(0), host::kNoId));
         keyPosition(strokes.at(1), {{0, 200, 150}, {4, 400, 300}});
         ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(strokes.at(0), "ADBE Position"), true));
       },
       u"a (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    scene({u"a (1)", u"a (2)"}, false);
    c.make();
    select({strokes.at(0), strokes.at(1)});
    const std::string before = dump();
    const std::vector<std::string> names = history();
    run("Gl_Replace");
    ASSERT_EQ(dialogs().size(), 1u);
    const std::string shown = dialogs().at(0);
    EXPECT_NE(shown.find("Not replaced"), std::string::npos) << shown;
    const std::string name(c.named.begin(), c.named.end());
    EXPECT_NE(shown.find(name), std::string::npos) << shown;
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history(), names);
  }
}

TEST_F(UiReplaceTest, NothingToDoChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> select;
  };
  const std::vector<Case> cases = {
      {"two layers of one run", [&] { select({strokes.at(0), strokes.at(1)}); }},
      {"one layer", [&] { select({strokes.at(0)}); }},
      {"a text layer and a shape layer",
       [&] { select({host::addTextLayer(project(), comp, host::TextDocument{}, u"T"), strokes.at(3)}); }},
      {"nothing selected", [&] { select({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nextCase();
    scene({u"a (1)", u"a (1)", u"a (2)", u"a (2)"}, false);
    c.select();
    expectNothingDone("Gl_Replace", false);
  }
}

// A character of more than one byte (or of two UTF-16 units) is read whole:
// the copies get the next number of that character, not of another one that
// shares its first byte, so no two occurrences end with one name.
TEST_F(UiReplaceTest, LongCharactersAreRenumbered) {
  struct Case {
    const char* what;
    std::vector<std::u16string> names;
    std::u16string copyName;
  };
  const Case cases[] = {
      {"two bytes", {u"\u00e9 (1)", u"\u00e9 (2)", u"\u00e9 (3)"}, u"\u00e9 (4)"},
      // e-grave shares e-acute's first byte in UTF-8; its number is not counted.
      {"a neighbour sharing the first byte", {u"\u00e9 (1)", u"\u00e9 (2)", u"\u00e8 (5)"}, u"\u00e9 (2)"},
      {"an emoji", {u"\U0001F600 (1)", u"\U0001F600 (2)", u"\U0001F600 (3)"}, u"\U0001F600 (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    scene(c.names, false);
    select({strokes.at(0), strokes.at(1)});
    run("Gl_Replace");
    ASSERT_TRUE(dialogs().empty());
    const std::vector<host::Id> copies = selectedLayers();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(host::findLayer(project(), copies[0])->name, c.copyName);
    EXPECT_EQ(host::layerIndex(project(), copies[0]), 1);
  }
}

// A source near the largest number: its centre is measured without
// overflow, so the copy lands on the target's centre in finite numbers (as
// near as a number that large can place the source's own content).
TEST_F(UiReplaceTest, AFarSourceGivesFiniteNumbers) {
  scene({u"a (1)", u"a (2)"}, false);
  setNum(lyrTfm(strokes.at(1), "ADBE Position"), 1e308, 150, 0);
  const tPt3 cB = centre({strokes.at(0)});
  select({strokes.at(1), strokes.at(0)});
  run("Gl_Replace");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  EXPECT_EQ(svtest::nonFiniteNumbers(project()), 0);
  const std::vector<host::Id> copies = selectedLayers();
  ASSERT_EQ(copies.size(), 1u);
  const tPt3 moved = centre(copies);
  EXPECT_NEAR(moved.x, cB.x, 50);
  EXPECT_NEAR(moved.y, cB.y, 50);
}

TEST_F(UiReplaceTest, FailureAtEveryCallLeavesNoTrace) {
  expectNoTraceAtEveryCall(
      [&] {
        scene({u"a (1)", u"a (2)"}, false);
        select({strokes.at(0), strokes.at(1)});
      },
      "Gl_Replace");
}

}  // namespace
