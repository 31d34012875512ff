// Values, keyframes, expressions and effects.
#include <vector>

#include "kwLib/host/AegpFixture.h"

namespace {

using host::Id;

// Fixture for every test below: a composition at current time 60/30 (2 s) holding one shape layer
// offset by 15/30 (0.5 s). Composition time t is therefore layer time t - 0.5 s, so the current
// time 2 s is layer time 45/30, which the tests expect wherever a key lands "now".
class AegpVal : public AegpTest {
 protected:
  void SetUp() override {
    AegpTest::SetUp();
    comp = makeComp();
    host::findComp(p(), comp)->currentTime = host::Time{60, 30};  // 2 s
    layer = host::addShapeLayer(p(), comp, u"L");
    host::findLayer(p(), layer)->offset = host::Time{15, 30};  // keys live in layer time
  }
  // Resolves a match name inside the layer root's "ADBE Transform Group", e.g. "ADBE Opacity" or
  // "ADBE Scale".
  Id transform(const char* mn) { return child(child(host::findLayer(p(), layer)->root, "ADBE Transform Group"), mn); }
  // Inserts a key at `sec` of layer time on a 30-per-second base (0.5 s becomes 15/30) and stores
  // `v` as its value; the truncating cast expects `sec` to be a whole number of frames.
  void key(Id prop, double sec, std::array<double, 3> v) {
    const int i = host::insertKey(p(), prop, host::Time{static_cast<std::int64_t>(sec * 30), 30});
    host::Value val;
    val.num = v;
    // An ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(host::setKeyValue(p(), prop, i, val));
  }
  // Rebuilt by SetUp for each test, so no test sees another's composition.
  Id comp = 0, layer = 0;
};

// Each case writes one three-number value through fSetValue at the current time. A keyed property
// gains a key at layer time 45/30 and its static value is left alone; an unkeyed one has its
// static value replaced and gets no key.
TEST_F(AegpVal, SetValueMatrix) {
  struct Case {
    const char* what;
    const char* matchName;  // in the layer's transform group, or a shape group's position
    bool keyed;
    bool separated;
    bool threeD;
    std::array<double, 3> value;
  };
  const Case cases[] = {
      {"1D static", "ADBE Opacity", false, false, false, {40, 0, 0}},
      {"1D keyed", "ADBE Opacity", true, false, false, {40, 0, 0}},
      {"2D static", nullptr, false, false, false, {5, 6, 0}},
      {"2D keyed", nullptr, true, false, false, {5, 6, 0}},
      {"3D static", "ADBE Scale", false, false, true, {50, 60, 70}},
      {"3D keyed", "ADBE Scale", true, false, true, {50, 60, 70}},
      {"separated 2D layer static", "ADBE Position", false, true, false, {11, 12, 13}},
      {"separated 3D layer static", "ADBE Position", false, true, true, {11, 12, 13}},
      {"separated keyed", "ADBE Position", true, true, true, {11, 12, 13}},
  };
  for (const Case& k : cases) {
    nextCase();
    if (k.threeD) host::findLayer(p(), layer)->flags |= host::LayerFlag::ThreeD;
    // A null match name takes the shape path: a new vector group is added and its transform's
    // position is used.
    Id prop = k.matchName ? transform(k.matchName) : host::kNoId;
    if (!prop) {
      const Id g = host::addProperty(p(), contents(layer), "ADBE Vector Group");
      prop = child(child(g, "ADBE Vector Transform Group"), "ADBE Vector Position");
    }
    const Id leader = prop;
    if (k.separated) {
      ASSERT_TRUE(host::setDimensionsSeparated(p(), prop, true));
    }
    // Only read when the dimensions are separated: three followers on a 3D layer, two on a 2D
    // layer, so Z is never written on a 2D layer.
    const int dims = k.separated ? (k.threeD ? 3 : 2) : 3;
    std::vector<Id> written = {prop};
    if (k.separated) {
      written.clear();
      // Separated, the followers receive the writes and the leader is expected to keep its value.
      for (int d = 0; d < dims; ++d) written.push_back(host::follower(p(), prop, d));
    }
    if (k.keyed) {
      // The earlier key at layer time 0.5 s makes the property keyed, so the write must add a
      // second key (index 1) rather than replace a static value.
      for (Id w : written) key(w, 0.5, {1, 1, 1});  // one key at another time
    }
    // Snapshot taken before the hook so the separated cases can show the leader was not written.
    const host::Value leaderBefore = host::findProp(p(), leader)->value;
    hook([&](AEGP_SuiteHandler& s) {
      tSt st = ref(s, prop);
      AEGP_CompH ch = compH(comp);
      tStVal v(s);
      // All three components are always filled; a 1D property uses only the first.
      v.value.val.three_d = AEGP_ThreeDVal{k.value[0], k.value[1], k.value[2]};
      EXPECT_EQ(fSetValue(s, kId, st, ch, &v.value), 0) << k.what;
    });
    for (size_t i = 0; i < written.size(); ++i) {
      const host::Property& w = *host::findProp(p(), written[i]);
      // Separated follower i takes component i, e.g. on a 3D layer X=11, Y=12, Z=13; otherwise the
      // first component is compared.
      const double expect0 = k.separated ? k.value[i] : k.value[0];
      if (k.keyed) {
        ASSERT_EQ(w.keys.size(), 2u) << k.what;
        // Composition 60/30 minus the layer offset 15/30 gives 45/30.
        EXPECT_EQ(w.keys[1].time, (host::Time{45, 30})) << k.what << ": current time in layer time";
        EXPECT_DOUBLE_EQ(w.keys[1].value.num[0], expect0) << k.what;
      } else {
        EXPECT_TRUE(w.keys.empty()) << k.what;
        EXPECT_DOUBLE_EQ(w.value.num[0], expect0) << k.what;
        // The second component is checked only when unseparated, because each follower holds a
        // single number.
        if (!k.separated) {
          EXPECT_DOUBLE_EQ(w.value.num[1], k.value[1]) << k.what;
        }
      }
    }
    if (k.separated) {
      EXPECT_EQ(host::findProp(p(), leader)->value, leaderBefore) << k.what << ": leader untouched";
      // On a 2D layer only two followers are written, so follower 2 keeps 0 although the value
      // carried 13.
      if (!k.threeD) {
        EXPECT_DOUBLE_EQ(host::findProp(p(), host::follower(p(), prop, 2))->value.num[0], 0.0)
            << k.what << ": Z left alone on a 2D layer";
      }
    }
  }
}

// A null time keys at the current time (layer 45/30). An explicit time is composition time: 90/30
// (3 s) minus 15/30 gives layer 75/30.
TEST_F(AegpVal, SetKeyWithoutTimeKeysAtTheCurrentTime) {
  const Id opacity = transform("ADBE Opacity");
  hook([&](AEGP_SuiteHandler& s) {
    tSt st = ref(s, opacity);
    AEGP_CompH ch = compH(comp);
    tStVal v(s);
    v.value.val.one_d = 25;
    EXPECT_EQ(fSetKey(s, kId, st, ch, nullptr, &v.value), 0);
    const A_Time at{90, 30};
    v.value.val.one_d = 75;
    EXPECT_EQ(fSetKey(s, kId, st, ch, &at, &v.value), 0);
  });
  const auto& keys = host::findProp(p(), opacity)->keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].time, (host::Time{45, 30}));
  EXPECT_DOUBLE_EQ(keys[0].value.num[0], 25);
  EXPECT_EQ(keys[1].time, (host::Time{75, 30}));
}

// keysAtCompSec is in composition seconds. "between": keys at 1 s and 3 s are equally far from 2 s
// and index 1 is expected. "just after": 1.01 s lies 0.01 s from the key at 1 s, under one 1/25 s
// frame, so within is true.
TEST_F(AegpVal, NearestKey) {
  struct Case {
    const char* what;
    std::vector<double> keysAtCompSec;
    host::Time frame;
    host::Time now;
    int index;
    bool within;
  };
  const Case cases[] = {
      {"between two keys", {1.0, 3.0}, {1, 30}, {60, 30}, 1, false},
      {"just after the first", {1.0, 3.0}, {1, 25}, {101, 100}, 0, true},
      {"no keys", {}, {1, 30}, {60, 30}, -1, false},
      {"exactly on a key", {2.0}, {1, 30}, {60, 30}, 0, true},
  };
  for (const Case& k : cases) {
    nextCase();
    host::findComp(p(), comp)->frameDuration = k.frame;
    host::findComp(p(), comp)->currentTime = k.now;
    const Id opacity = transform("ADBE Opacity");
    // Subtracting the 0.5 s offset turns composition seconds into the layer time key() takes.
    for (double sec : k.keysAtCompSec) key(opacity, sec - 0.5, {1, 0, 0});
    hook([&](AEGP_SuiteHandler& s) {
      tSt st = ref(s, opacity);
      AEGP_CompH ch = compH(comp);
      // Both outputs start on values the expected result never has, proving the call writes them.
      int index = 9;
      bool within = !k.within;
      EXPECT_EQ(fGetNearestKeyIdx(s, st, ch, index, within), 0) << k.what;
      EXPECT_EQ(index, k.index) << k.what;
      EXPECT_EQ(within, k.within) << k.what;
    });
  }
}

// Key 0 (layer 0.5 s, value 10,20,30, ease set on dimension 0) is moved to layer 105/30. It then
// follows the key at 1.5 s and becomes index 1, with its own value and ease.
TEST_F(AegpVal, MovedKeyKeepsItsValueAndFirstEase) {
  const Id scale = transform("ADBE Scale");
  key(scale, 0.5, {10, 20, 30});
  key(scale, 1.5, {40, 50, 60});
  // Eases are given to key 0, dimension 0 only.
  ASSERT_TRUE(host::setKeyEase(p(), scale, 0, 0, host::Ease{3, 40}, host::Ease{4, 50}));
  hook([&](AEGP_SuiteHandler& s) {
    tSt st = ref(s, scale);
    EXPECT_EQ(fMoveKeyAtTime(s, kId, st, 0, A_Time{120, 30}), 0);  // comp 4 s = layer 3.5 s
  });
  const auto& keys = host::findProp(p(), scale)->keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].time, (host::Time{105, 30}));
  EXPECT_DOUBLE_EQ(keys[1].value.num[2], 30);
  EXPECT_DOUBLE_EQ(keys[1].inEase.at(0).speed, 3);
  EXPECT_DOUBLE_EQ(keys[1].outEase.at(0).influence, 50);
}

// A moved key keeps how the value travels into and out of it: its
// interpolation on both sides and the ease of every dimension (one for a
// spatial Position, one per dimension of Scale), on 2D and 3D layers.
TEST_F(AegpVal, MovedKeyKeepsHowItMoves) {
  // `eases` is how many ease entries the host keeps per key for that property.
  struct Case {
    const char* what;
    const char* matchName;
    bool threeD;
    host::Interp in, out;
    std::size_t eases;
  };
  const Case cases[] = {
      {"scale, hold out", "ADBE Scale", false, host::Interp::Bezier, host::Interp::Hold, 3},
      {"scale on a 3D layer", "ADBE Scale", true, host::Interp::Hold, host::Interp::Bezier, 3},
      {"position", "ADBE Position", false, host::Interp::Bezier, host::Interp::Bezier, 1},
      {"opacity, hold both", "ADBE Opacity", false, host::Interp::Hold, host::Interp::Hold, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    if (c.threeD) host::findLayer(p(), layer)->flags |= host::LayerFlag::ThreeD;
    const Id prop = transform(c.matchName);
    key(prop, 0.5, {10, 20, 30});
    key(prop, 1.5, {40, 50, 60});
    ASSERT_TRUE(host::setKeyInterp(p(), prop, 0, c.in, c.out));
    // Confirms the host's ease count before setting, so the per-dimension loop covers all entries.
    ASSERT_EQ(host::findProp(p(), prop)->keys.at(0).inEase.size(), c.eases);
    for (std::size_t d = 0; d < c.eases; ++d) {
      // Each dimension gets distinct numbers, e.g. d=1 gives in {2,21} and out {6,74}, so a
      // dropped or swapped dimension shows up.
      const double n = static_cast<double>(d);
      ASSERT_TRUE(host::setKeyEase(p(), prop, 0, static_cast<int>(d), host::Ease{1 + n, 20 + n},
                                   host::Ease{5 + n, 75 - n}));
    }
    // A copy, not a reference: the move rearranges the key vector.
    const host::Keyframe was = host::findProp(p(), prop)->keys.at(0);
    hook([&](AEGP_SuiteHandler& s) {
      tSt st = ref(s, prop);
      EXPECT_EQ(fMoveKeyAtTime(s, kId, st, 0, A_Time{120, 30}), 0);  // comp 4 s = layer 3.5 s
    });
    const auto& keys = host::findProp(p(), prop)->keys;
    ASSERT_EQ(keys.size(), 2u);
    // 3.5 s follows the other key's 1.5 s, so the moved key is at index 1.
    const host::Keyframe& moved = keys.at(1);
    EXPECT_EQ(moved.time, (host::Time{105, 30}));
    EXPECT_EQ(moved.value.num, was.value.num);
    EXPECT_EQ(moved.inInterp, c.in);
    EXPECT_EQ(moved.outInterp, c.out);
    ASSERT_EQ(moved.inEase.size(), c.eases);
    for (std::size_t d = 0; d < c.eases; ++d) {
      EXPECT_EQ(moved.inEase.at(d).speed, was.inEase.at(d).speed) << d;
      EXPECT_EQ(moved.inEase.at(d).influence, was.inEase.at(d).influence) << d;
      EXPECT_EQ(moved.outEase.at(d).speed, was.outEase.at(d).speed) << d;
      EXPECT_EQ(moved.outEase.at(d).influence, was.outEase.at(d).influence) << d;
    }
  }
}

// Two sliders renamed "SV_Value" and "SV_Offset". The pattern must match the whole name ("SV_Val"
// finds nothing). When both fit, the first added (a) is returned. A match name that fits neither
// gives nothing even if the pattern fits, and the call returns 0 when nothing is found.
TEST_F(AegpVal, EffectLookupByPatternAndMatchName) {
  const Id fxGroup = child(host::findLayer(p(), layer)->root, "ADBE Effect Parade");
  const Id a = host::addProperty(p(), fxGroup, "ADBE Slider Control");
  const Id b = host::addProperty(p(), fxGroup, "ADBE Slider Control");
  host::renameProperty(p(), a, u"SV_Value");
  host::renameProperty(p(), b, u"SV_Offset");
  const std::string mn = "ADBE Slider Control", other = "ADBE Other";
  struct Case {
    const char* what;
    const std::string* pattern;
    const std::string* matchName;
    Id expect;
  };
  const std::string any = "SV_.+", second = "SV_Off.*", part = "SV_Val", none = "Nothing";
  const Case cases[] = {
      {"pattern and match name both fit two: the higher", &any, &mn, a},
      {"pattern picks the second", &second, &mn, b},
      {"a partial pattern does not match", &part, &mn, 0},
      {"match name only", nullptr, &mn, a},
      {"pattern only", &second, nullptr, b},
      {"unknown match name", &any, &other, 0},
      {"no pattern matches", &none, nullptr, 0},
      {"neither given", nullptr, nullptr, 0},
  };
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(layer);
    for (const Case& k : cases) {
      // A fresh tSt per case so a previous result cannot leak into the next.
      tSt fx(s);
      EXPECT_EQ(fGetFxPropByRgxMn(s, kId, l, k.pattern, k.matchName, fx), 0) << k.what;
      EXPECT_EQ(propOf(fx), k.expect) << k.what;
    }
  });
}

// fSetGetFx adds a slider and returns it; its parameter then gets value 33 and expression
// "time*2". fSetFx adds a second slider without returning it. fApplyPropAndPrm adds a trim to the
// contents with a name, a parameter value and an expression; an unknown match name fails.
TEST_F(AegpVal, AddedEffectsAndPropertiesAreSetUp) {
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(layer);
    AEGP_CompH ch = compH(comp);
    tSt fx(s);
    ASSERT_EQ(fSetGetFx(s, kId, l, "ADBE Slider Control", fx), 0);
    tStVal v(s);
    v.value.val.one_d = 33;
    EXPECT_EQ(fApplyFxPropVal(s, kId, ch, fx, "ADBE Slider Control-0001", v), 0);
    EXPECT_EQ(fApplyFxPropExpr(s, kId, ch, fx, "ADBE Slider Control-0001", u"time*2"), 0);
    tSt slider(s);
    ASSERT_EQ(fGetPropByMn(s, kId, fx, "ADBE Slider Control-0001", slider), 0);
    std::u16string expr;
    EXPECT_EQ(fGetExpression(s, kId, slider, expr), 0);
    EXPECT_EQ(expr, u"time*2");
    EXPECT_EQ(fSetFx(s, kId, l, "ADBE Slider Control"), 0);

    tSt ctt = ref(s, contents(layer));
    // A group already in the contents makes the trim's final position observable: it is expected
    // at index 0 of two children.
    host::addProperty(p(), contents(layer), "ADBE Vector Group");
    const std::u16string name = u"SV_Trim";
    const std::string prm = "ADBE Vector Trim End";
    const std::u16string e = u"50";
    tStVal end(s);
    end.value.val.one_d = 80;
    EXPECT_EQ(fApplyPropAndPrm(s, kId, ch, ctt, "ADBE Vector Filter - Trim", &name, &prm, &end, &e, 0, 0), 0);
    EXPECT_NE(fApplyPropAndPrm(s, kId, ch, ctt, "ADBE No Such Thing", nullptr, nullptr, nullptr, nullptr, 1, -1), 0);
  });
  const Id fxGroup = child(host::findLayer(p(), layer)->root, "ADBE Effect Parade");
  ASSERT_EQ(host::findProp(p(), fxGroup)->children.size(), 2u);
  // children[0] is the slider from fSetGetFx, the one that received the value.
  const Id slider = child(host::findProp(p(), fxGroup)->children[0], "ADBE Slider Control-0001");
  EXPECT_DOUBLE_EQ(host::findProp(p(), slider)->value.num[0], 33);
  const auto& kids = host::findProp(p(), contents(layer))->children;
  ASSERT_EQ(kids.size(), 2u);
  const host::Property& trim = *host::findProp(p(), kids[0]);  // moved to index 0
  EXPECT_EQ(trim.matchName, "ADBE Vector Filter - Trim");
  EXPECT_EQ(trim.name, u"SV_Trim");
  EXPECT_FALSE(trim.eyeball);
  const host::Property& end = *host::findProp(p(), child(trim.id, "ADBE Vector Trim End"));
  EXPECT_DOUBLE_EQ(end.value.num[0], 80);
  EXPECT_EQ(end.expression, u"50");
}

}  // namespace
