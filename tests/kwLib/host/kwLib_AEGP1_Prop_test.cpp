// Property tree navigation and index paths.
#include <vector>

#include "kwLib/host/AegpFixture.h"

namespace {

using host::Id;

// Builds a shape layer whose contents hold group1, then path1. Group1 in turn holds group2, with
// path2 inside it, followed by a fill. The layer also gets two sliders and one mask.
class AegpProp : public AegpTest {
 protected:
  void SetUp() override {
    AegpTest::SetUp();
    comp = makeComp();
    shape = host::addShapeLayer(p(), comp, u"Shape");  // ends third from the top
    // The two later layers go above Shape, which is why every index path in these tests starts
    // with 2.
    host::addShapeLayer(p(), comp, u"Middle");
    host::addShapeLayer(p(), comp, u"Top");
    const Id ctt = contents(shape);
    group1 = host::addProperty(p(), ctt, "ADBE Vector Group");
    const Id inner = child(group1, "ADBE Vectors Group");
    group2 = host::addProperty(p(), inner, "ADBE Vector Group");
    path2 = host::addProperty(p(), child(group2, "ADBE Vectors Group"), "ADBE Vector Shape - Group");
    fill = host::addProperty(p(), inner, "ADBE Vector Graphic - Fill");
    path1 = host::addProperty(p(), ctt, "ADBE Vector Shape - Group");
    const Id root = host::findLayer(p(), shape)->root;
    fx1 = host::addProperty(p(), child(root, "ADBE Effect Parade"), "ADBE Slider Control");
    fx2 = host::addProperty(p(), child(root, "ADBE Effect Parade"), "ADBE Slider Control");
    // Both effects get the same name, so a name search shows which duplicate it returns: the first
    // one, fx1.
    host::renameProperty(p(), fx1, u"SV_Value");
    host::renameProperty(p(), fx2, u"SV_Value");
    mask = host::addProperty(p(), child(root, "ADBE Mask Parade"), "ADBE Mask Atom");
  }
  Id comp = 0, shape = 0, group1 = 0, group2 = 0, path1 = 0, path2 = 0, fill = 0, fx1 = 0, fx2 = 0, mask = 0;
};

// Each path is the layer index followed by one index per level; for example, the second effect's
// slider is layer 2, group 3, effect 1, child 0. The test then maps every path back with
// fGetPropFromID and expects the same property.
TEST_F(AegpProp, IndexPathsRoundTripThroughNamedAndIndexedGroups) {
  const Id root = host::findLayer(p(), shape)->root;
  struct Case {
    const char* what;
    Id prop;
    std::vector<int> path;
  };
  const std::vector<Case> cases = {
      {"contents, right under the root", contents(shape), {2, 1}},
      {"transform group", child(root, "ADBE Transform Group"), {2, 4}},
      {"opacity in the named transform group", child(child(root, "ADBE Transform Group"), "ADBE Opacity"), {2, 4, 10}},
      {"first shape group", group1, {2, 1, 0}},
      {"a group's contents (named child 1)", child(group1, "ADBE Vectors Group"), {2, 1, 0, 1}},
      {"a group's transform position", child(child(group1, "ADBE Vector Transform Group"), "ADBE Vector Position"),
       {2, 1, 0, 2, 1}},
      {"nested group", group2, {2, 1, 0, 1, 0}},
      {"fill after the nested group", fill, {2, 1, 0, 1, 1}},
      {"path stream in the nested group", child(path2, "ADBE Vector Shape"), {2, 1, 0, 1, 0, 1, 0, 1}},
      {"second top-level path", path1, {2, 1, 1}},
      {"second effect's slider", child(fx2, "ADBE Slider Control-0001"), {2, 3, 1, 0}},
      {"mask shape", child(mask, "ADBE Mask Shape"), {2, 2, 0, 0}},
  };
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(shape);
    AEGP_CompH c = compH(comp);
    for (const Case& k : cases) {
      tSt st = ref(s, k.prop);
      std::vector<int> path;
      EXPECT_EQ(fGetPropID(s, kId, st, l, path), 0) << k.what;
      EXPECT_EQ(path, k.path) << k.what;
      tSt back(s);
      EXPECT_EQ(fGetPropFromID(s, kId, k.path, c, back), 0) << k.what;
      EXPECT_EQ(propOf(back), k.prop) << k.what;
    }
  });
}

TEST_F(AegpProp, ListsOfPathsStopAtTheFirstError) {
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH c = compH(comp);
    std::vector<tSt> out;
    // Contents hold only two children, group1 and path1, so child 9 fails. The list keeps all
    // three slots: the first is filled, and the failed slot and every slot after it stay null.
    const std::vector<std::vector<int>> paths = {{2, 1, 0}, {2, 1, 9}, {2, 1, 1}};
    EXPECT_NE(fGetPropFromIDs(s, kId, paths, c, out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(propOf(out[0]), group1);
    EXPECT_EQ(out[1].stream, nullptr);
    EXPECT_EQ(out[2].stream, nullptr);

    tSt kept = ref(s, fill);
    EXPECT_EQ(fGetPropFromID(s, kId, {2}, c, kept), 0);  // too short: left as it was
    EXPECT_EQ(propOf(kept), fill);
    EXPECT_NE(fGetPropFromID(s, kId, {7, 1}, c, kept), 0);  // no such layer: emptied
    EXPECT_EQ(kept.stream, nullptr);

    std::vector<tSt> props;
    props.push_back(ref(s, path1));
    props.push_back(ref(s, group2));
    AEGP_LayerH l = layerH(shape);
    std::vector<std::vector<int>> ids;
    // The paths come back in the order the records were given, path1 before group2.
    EXPECT_EQ(fGetPropIDs(s, kId, props, l, ids), 0);
    EXPECT_EQ(ids, (std::vector<std::vector<int>>{{2, 1, 1}, {2, 1, 0, 1, 0}}));
  });
}

TEST_F(AegpProp, SamePropIdIsElementwiseEquality) {
  struct Case {
    std::vector<int> a, b;
    bool same;
  };
  // Paths of different length are never equal, even when one is a prefix of the other, and two
  // empty paths compare equal.
  const Case cases[] = {{{0, 1, 2}, {0, 1}, false}, {{}, {}, true}, {{0, 1, 2}, {0, 1, 2}, true}, {{0, 1}, {0, 2}, false}};
  for (const Case& k : cases) EXPECT_EQ(fGetIsSamePropID(k.a, k.b), k.same);
}

TEST_F(AegpProp, SearchesByNameMatchNameAndPattern) {
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(shape);
    tSt fxGroup(s);
    ASSERT_EQ(fGetFxGp(s, kId, l, fxGroup), 0);
    tSt found(s);
    // The effect group is indexed, so a match name finds the first of the duplicates.
    EXPECT_EQ(fGetPropByMn(s, kId, fxGroup, "ADBE Slider Control", found), 0);  // indexed: the first
    EXPECT_EQ(propOf(found), fx1);

    tSt slider(s);
    EXPECT_EQ(fGetPropByMn(s, kId, found, "ADBE Slider Control-0001", slider), 0);  // named: direct
    EXPECT_EQ(propOf(slider), child(fx1, "ADBE Slider Control-0001"));

    tSt none(s);
    // A search that finds nothing still returns 0 and leaves the record empty, so a miss is not an
    // error.
    EXPECT_EQ(fGetPropByName(s, kId, fxGroup, u"sv_value", none), 0);  // case matters
    EXPECT_EQ(none.stream, nullptr);
    EXPECT_EQ(fGetPropByName(s, kId, fxGroup, u"SV_Value", none), 0);
    EXPECT_EQ(propOf(none), fx1);

    tSt ctt = ref(s, child(group1, "ADBE Vectors Group"));
    tSt byRegex(s);
    // The pattern has to match the whole name: "Fil" finds nothing, while "Fil.*" finds the fill.
    EXPECT_EQ(fGetPropByRegex(s, kId, ctt, u"Fil", byRegex), 0);  // whole name only
    EXPECT_EQ(byRegex.stream, nullptr);
    EXPECT_EQ(fGetPropByRegex(s, kId, ctt, u"Fil.*", byRegex), 0);
    EXPECT_EQ(propOf(byRegex), fill);

    std::vector<tSt> effects;
    EXPECT_EQ(fGetFxProps(s, kId, l, effects), 0);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(propOf(effects[0]), fx1);
    EXPECT_EQ(propOf(effects[1]), fx2);

    tSt masks(s);
    EXPECT_EQ(fGetMskGp(s, kId, l, masks), 0);
    std::string mn;
    EXPECT_EQ(fGetMatchName(s, kId, masks, mn), 0);
    EXPECT_EQ(mn, "ADBE Mask Parade");
    // fGetMatchName also accepts a layer handle and returns the layer's own match name.
    EXPECT_EQ(fGetMatchName(s, kId, l, mn), 0);
    EXPECT_EQ(mn, "ADBE Vector Layer");
  });
}

TEST_F(AegpProp, NamesOfPropertiesAndAnEmptyRecord) {
  hook([&](AEGP_SuiteHandler& s) {
    std::u16string name = u"x";
    tSt empty(s);
    // An empty record yields 0 and overwrites the "x" with an empty string.
    EXPECT_EQ(fGetStrmNm(s, kId, empty, name), 0);
    EXPECT_EQ(name, u"");
    tSt fx = ref(s, fx2);
    EXPECT_EQ(fGetStrmNm(s, kId, fx, name), 0);
    EXPECT_EQ(name, u"SV_Value");
    int idx = -1;
    EXPECT_EQ(fGetPropIdx(s, kId, fx, idx), 0);
    // fx2 is the second effect, so its index is 1.
    EXPECT_EQ(idx, 1);
  });
}

TEST_F(AegpProp, AHandleToADeletedPropertyFailsAndIsStillReleased) {
  hook([&](AEGP_SuiteHandler& s) {
    tSt st = ref(s, group2);
    ASSERT_TRUE(host::deleteProperty(p(), group2));
    std::string mn = "x";
    // Once the property is deleted, the held reference fails. The outputs are reset to "" and -1
    // rather than left at their old values.
    EXPECT_NE(fGetMatchName(s, kId, st, mn), 0);
    EXPECT_EQ(mn, "");
    int idx = 0;
    EXPECT_NE(fGetPropIdx(s, kId, st, idx), 0);
    EXPECT_EQ(idx, -1);
  });
}

}  // namespace
