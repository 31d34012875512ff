// The carry check as unify runs it in the stand-in: what an expression may
// read and still be shared, and compositions far longer than the spacing of
// their keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/text/Glyphs.h"
#include "shp/ShpFixture.h"
#include "support/SeenAtTimes.h"

namespace {

constexpr const char* kMoves =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";
constexpr const char* kExpression =
    "Not unified with the layers above them, kept apart (an expression places or shows them, and its result cannot be "
    "read here): ";

struct CarryHost : shptest::ShpFixture {
  int fps = 30;

  // The composition `seconds` long at `rate` frames per second; layers made
  // after it span it whole.
  void setComp(int rate, long long seconds) {
    fps = rate;
    compRec().frameDuration = host::Time{1, rate};
    compRec().duration = host::Time{seconds * rate, rate};
  }
  host::Id rotation(host::Id l) { return lyrTfm(l, "ADBE Rotate Z"); }
  // Keys on a one-dimensional stream at the given frames, each side of each
  // key as given.
  void key(host::Id prop, const std::vector<std::pair<long long, double>>& keys, host::Interp interp,
           host::Ease ease = host::Ease{0, 16.666667}) {
    for (const auto& [frame, v] : keys) {
      const int k = host::insertKey(project(), prop, host::Time{frame, fps});
      ASSERT_GE(k, 0);
      host::Value value = *host::valueAt(project(), prop, host::Time{0, 1});
      value.num[0] = v;
      ASSERT_TRUE(host::setKeyValue(project(), prop, k, value));
      ASSERT_TRUE(host::setKeyInterp(project(), prop, k, interp, interp));
      ASSERT_TRUE(host::setKeyEase(project(), prop, k, 0, ease, ease));
    }
  }
  // Two "l" layers of one name, the upper over the lower, both at one place
  // (nothing tells them apart but what is done to them); both selected.
  std::pair<host::Id, host::Id> twoLs() {
    const host::GlyphOutline l = host::glyphOutlines(u"l").at(0).outlines.at(0);
    const host::Id upper = addPiecesLayer(u"l", {{u"upper", glyphShape(l)}});
    const host::Id lower = addPiecesLayer(u"l", {{u"lower", glyphShape(l)}});
    host::reorderLayer(project(), upper, 0);
    host::reorderLayer(project(), lower, 1);
    setLyrTfm(upper, {20, 10}, {300, 300});
    setLyrTfm(lower, {20, 10}, {300, 300});
    selectLayers({upper, lower});
    return {upper, lower};
  }
  static std::vector<std::string> dialogs() {
    std::vector<std::string> out;
    for (const host::Dialog& d : host::theHost().dialogs) out.push_back(d.text);
    return out;
  }
  // Unify at `now`, seconds; nothing may move at `seen` (seconds). Gives
  // the message's lead when the lower layer was kept apart, else null.
  std::string unify(host::Id lower, double now, const std::vector<double>& seen) {
    compRec().currentTime = host::Time{static_cast<long long>(now * fps), fps};
    std::vector<std::vector<svtest::tSeenOutline>> before;
    for (double t : seen)
      before.push_back(svtest::seenAt(project(), comp, host::Time{static_cast<long long>(t * fps), fps}));
    EXPECT_EQ(run("La_Unify"), A_Err_NONE);
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_TRUE(svtest::sameSeen(
          svtest::seenAt(project(), comp, host::Time{static_cast<long long>(seen.at(i) * fps), fps}), before.at(i)))
          << "at " << seen.at(i) << " s";
    }
    if (!host::findLayer(project(), lower)) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().front();
      return "";
    }
    const std::string named = "l (layer " + std::to_string(host::layerIndex(project(), lower) + 1) + ")";
    EXPECT_EQ(dialogs().size(), 1u);
    if (dialogs().empty()) return "(nothing said)";
    const std::string d = dialogs().front();
    EXPECT_EQ(d.substr(d.size() - std::min(d.size(), named.size())), named);
    return d.substr(0, d.size() - std::min(d.size(), named.size()));
  }
};

// The same expression on both layers keeps them together only when it can
// give nothing else on the other layer: one that reaches its layer, however
// it names what it reads (a member, a string key, a computed one), keeps
// them apart.
TEST_F(CarryHost, AnExpressionThatCanReachItsLayerKeepsThemApart) {
  struct Case {
    const char16_t* text;
    const char* apart;  // the message's lead, or null when joined
  };
  const Case cases[] = {
      {u"time * 10", nullptr},
      {u"Math.sin(time) * 30 + valueAtTime(time / 2)", nullptr},
      {u"thisProperty.valueAtTime(0) + [10, 20][1]", nullptr},
      {u"thisProperty[\"propertyGroup\"](2)[\"index\"] * 20", kExpression},
      {u"thisProperty.propertyGroup(2).index * 20", kExpression},
      {u"thisProperty['propertyGroup'](2)['name'].length * 20", kExpression},
      {u"value[\"constructor\"][\"constructor\"](\"return index\")() * 20", kExpression},
      {u"(0, thisProperty).propertyGroup(2).index * 20", kExpression},
      {u"Math[\"random\"]() * 20", kExpression},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    nextCase();
    const auto [upper, lower] = twoLs();
    for (host::Id x : {upper, lower}) ASSERT_TRUE(host::setExpression(project(), rotation(x), c.text));
    EXPECT_EQ(unify(lower, 0.5, {0, 1.3, 4.2}), c.apart ? c.apart : "");
  }
}

constexpr long long kEnd = 107940;  // the key at 29:59 of a 30-minute composition at 60 fps

// Keys far apart in a long composition: what shows alike at both keys but
// not between them keeps the layers apart; what moves alike joins them.
TEST_F(CarryHost, FarKeysAreLookedAtBetween) {
  struct Case {
    const char* what;
    std::function<void(CarryHost&, host::Id upper, host::Id lower)> animate;
    const char* apart;
  };
  const Case cases[] = {
      {"one turn against two: alike at both keys",
       [](CarryHost& t, host::Id u, host::Id l) {
         t.key(t.rotation(u), {{0, 0}, {kEnd, 360}}, host::Interp::Linear);
         t.key(t.rotation(l), {{0, 0}, {kEnd, 720}}, host::Interp::Linear);
       },
       kMoves},
      {"the same keys, the lower's held",
       [](CarryHost& t, host::Id u, host::Id l) {
         t.key(t.rotation(u), {{0, 0}, {kEnd, 90}}, host::Interp::Linear);
         t.key(t.rotation(l), {{0, 0}, {kEnd, 90}}, host::Interp::Hold);
       },
       kMoves},
      {"the same keys, the lower's eased",
       [](CarryHost& t, host::Id u, host::Id l) {
         t.key(t.rotation(u), {{0, 0}, {kEnd, 90}}, host::Interp::Linear);
         t.key(t.rotation(l), {{0, 0}, {kEnd, 90}}, host::Interp::Bezier, host::Ease{0, 70});
       },
       kMoves},
      {"the lower turning half a turn every frame",
       [](CarryHost& t, host::Id, host::Id l) {
         t.key(t.rotation(l), {{0, 0}, {kEnd, 180.0 * kEnd}}, host::Interp::Linear);
       },
       kMoves},
      {"the same eased keys",
       [](CarryHost& t, host::Id u, host::Id l) {
         for (host::Id x : {u, l}) t.key(t.rotation(x), {{0, 0}, {kEnd, 90}}, host::Interp::Bezier, host::Ease{0, 70});
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    setComp(60, 1800);
    const auto [upper, lower] = twoLs();
    c.animate(*this, upper, lower);
    EXPECT_EQ(unify(lower, 0, {0, 311.3, 900, 1799}), c.apart ? c.apart : "");
  }
}

// Unify looks at a bounded number of times between neighbouring keys: the
// same pieces cost the same host calls in a 30-minute composition as in a
// 10-second one, keyed alike at both ends or turned by one shared
// expression.
TEST_F(CarryHost, ALongCompositionCostsNoMoreThanAShortOne) {
  struct Case {
    const char* what;
    bool expression;
  };
  const Case cases[] = {{"keys at both ends", false}, {"a shared expression", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::size_t> calls;
    for (long long seconds : {10LL, 1800LL}) {
      nextCase();
      setComp(60, seconds);
      const auto [upper, lower] = twoLs();
      const host::Id third = addPiecesLayer(
          u"l", {{u"third", shptest::ShpFixture::glyphShape(host::glyphOutlines(u"l").at(0).outlines.at(0))}});
      setLyrTfm(third, {20, 10}, {300, 300});
      selectLayers({upper, lower, third});
      for (host::Id x : {upper, lower, third}) {
        if (c.expression) {
          ASSERT_TRUE(host::setExpression(project(), rotation(x), u"time * 10"));
          continue;
        }
        // Keys at both ends: the first frame and the last.
        const host::Id pos = lyrTfm(x, "ADBE Position");
        for (const auto& [frame, v] : {std::make_pair(0LL, std::vector<double>{300, 300}),
                                       std::make_pair(seconds * 60 - 1, std::vector<double>{700, 100})}) {
          const int k = host::insertKey(project(), pos, host::Time{frame, 60});
          ASSERT_GE(k, 0);
          host::Value value;
          value.num = {{v.at(0), v.at(1), 0.0}};
          ASSERT_TRUE(host::setKeyValue(project(), pos, k, value));
        }
      }
      const std::size_t before = host::theHost().calls.size();
      EXPECT_EQ(unify(lower, 0, {0, seconds / 2.0}), "");
      EXPECT_EQ(layers().size(), 1u);
      calls.push_back(host::theHost().calls.size() - before);
    }
    EXPECT_EQ(calls.at(1), calls.at(0));
  }
}

}  // namespace
