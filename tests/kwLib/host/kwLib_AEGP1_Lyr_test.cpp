// Compositions, layers, items, time and selection.
#include <stdexcept>
#include <vector>

#include "kwLib/host/AegpFixture.h"

namespace {

using host::Id;
using AegpLyr = AegpTest;

// Each case resets the host before building its composition, so the viewer flag and the panel
// selections start fresh every time. Only the cases with an active viewer expect the composition
// back. A project panel selection of the composition or of the solid's footage item, on its own,
// yields null.
TEST_F(AegpLyr, ActiveCompositionRules) {
  struct Case {
    const char* what;
    bool viewerActive;
    bool compSelected;
    bool solidSelected;
    bool expectComp;
  };
  const Case cases[] = {
      {"open in the active viewer", true, false, false, true},
      {"open in the active viewer and selected in the project panel", true, true, false, true},
      {"active only through its project panel selection", false, true, false, false},
      {"a footage item selected", false, false, true, false},
      {"nothing active", false, false, false, false},
  };
  for (const Case& k : cases) {
    host::resetHost();
    const Id c = makeComp();
    // The solid's source item is found through the layer, so its panel selection can be set apart
    // from the composition's.
    const Id solidLayer = host::addSolidLayer(p(), c, u"Solid", host::Color{});
    p().viewerActive = k.viewerActive;
    host::findItem(p(), c)->selected = k.compSelected;
    host::findItem(p(), host::findLayer(p(), solidLayer)->source)->selected = k.solidSelected;
    hook([&](AEGP_SuiteHandler& s) {
      // The output starts as compH(99) rather than null, so the null expected in the inactive
      // cases shows that fGetActCmp wrote the output.
      AEGP_CompH got = compH(99);
      EXPECT_EQ(fGetActCmp(s, got), 0) << k.what;
      EXPECT_EQ(got, k.expectComp ? compH(c) : nullptr) << k.what;
    });
    // After the hook, the composition's panel selection must be back to the case's value, whatever
    // fGetActCmp did with it while it looked.
    EXPECT_EQ(host::findItem(p(), c)->selected, k.compSelected) << k.what << ": panel selection restored";
  }
}

// Worked cases: 1.5 s at scale 30 gives 45; -0.05 s gives -1.5, which rounds to -2; 2.5/30 s gives
// exactly 2.5, which rounds to 3, and its negative rounds to -3. Halves therefore move away from
// zero on both sides.
TEST_F(AegpLyr, TimeConversionRoundsHalfAwayFromZero) {
  struct Case {
    double seconds;
    A_u_long scale;
    A_long value;
  };
  const Case cases[] = {{1.5, 30, 45}, {-0.05, 30, -2}, {2.5 / 30, 30, 3}, {-2.5 / 30, 30, -3}, {0.0, 25, 0}};
  for (const Case& k : cases) {
    // Only the scale of the template time is kept: its value 7 must not leak into the result.
    const A_Time t = fToTm(k.seconds, A_Time{7, k.scale});
    EXPECT_EQ(t.value, k.value) << k.seconds;
    EXPECT_EQ(t.scale, k.scale);
  }
  // The reverse conversion divides the value by the scale: -45 / 30 = -1.5.
  EXPECT_DOUBLE_EQ(fToSec(A_Time{-45, 30}), -1.5);
}

TEST_F(AegpLyr, SelectionKeepsItsOrderAndKinds) {
  const Id c = makeComp();
  const Id a = host::addShapeLayer(p(), c, u"A");
  const Id b = host::addShapeLayer(p(), c, u"B");
  const Id d = host::addShapeLayer(p(), c, u"D");
  // The slider sits under the layer's effect group, so a property entry can be placed between the
  // layer entries of the selection.
  const Id aFx = host::addProperty(p(), child(host::findLayer(p(), a)->root, "ADBE Effect Parade"), "ADBE Slider Control");
  select(c, {layerEntry(b), propEntry(aFx), layerEntry(d), layerEntry(a)});
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH ch = compH(c);
    std::vector<AEGP_LayerH> layers;
    EXPECT_EQ(fGetSelLyrs(s, kId, ch, layers), 0);
    // Only the layer entries come back, in selection order b, d, a; the effect entry between them
    // is skipped.
    EXPECT_EQ(layers, (std::vector<AEGP_LayerH>{layerH(b), layerH(d), layerH(a)}));
    unsigned n = 0;
    EXPECT_EQ(fGetSelLyrsSize(s, kId, ch, n), 0);
    EXPECT_EQ(n, 3u);
    std::vector<tSt> props;
    EXPECT_EQ(fGetSelProps(s, kId, ch, props), 0);  // several layers: no active layer
    EXPECT_TRUE(props.empty());
  });
  // The second selection holds two properties of layer a, with the path first, and fGetSelProps
  // must return them in exactly that order.
  const Id aPath = host::addProperty(p(), contents(a), "ADBE Vector Shape - Group");
  select(c, {propEntry(aPath), propEntry(aFx)});
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH ch = compH(c);
    std::vector<tSt> props;
    EXPECT_EQ(fGetSelProps(s, kId, ch, props), 0);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(propOf(props[0]), aPath);
    EXPECT_EQ(propOf(props[1]), aFx);

    std::reverse(props.begin(), props.end());
    // The reversed records are handed back to fSelectProps. Selecting an empty layer list then
    // clears the whole selection, property entries included.
    EXPECT_EQ(fSelectProps(s, kId, ch, props), 0);
    std::vector<AEGP_LayerH> none;
    EXPECT_EQ(fSelectLyrs(s, kId, ch, none), 0);
    EXPECT_TRUE(host::findComp(p(), c)->selection.empty());
    std::vector<AEGP_LayerH> two{layerH(d), layerH(a)};
    EXPECT_EQ(fSelectLyrs(s, kId, ch, two), 0);
    AEGP_LayerH one = layerH(b);
    EXPECT_EQ(fSelectLyr(s, kId, ch, one), 0);
    // fDeselectAll runs after a two-layer and then a one-layer selection; the check after the hook
    // expects nothing to remain selected.
    EXPECT_EQ(fDeselectAll(s, kId, ch), 0);
  });
  EXPECT_TRUE(host::findComp(p(), c)->selection.empty());
}

// fSelectProps replaces the one-layer selection with the two groups, in the order they were
// passed: g2 before g1.
TEST_F(AegpLyr, SelectPropsReplacesTheSelectionInOrder) {
  const Id c = makeComp();
  const Id a = host::addShapeLayer(p(), c, u"A");
  const Id g1 = host::addProperty(p(), contents(a), "ADBE Vector Group");
  const Id g2 = host::addProperty(p(), contents(a), "ADBE Vector Group");
  select(c, {layerEntry(a)});
  hook([&](AEGP_SuiteHandler& s) {
    std::vector<tSt> props;
    props.push_back(ref(s, g2));
    props.push_back(ref(s, g1));
    EXPECT_EQ(fSelectProps(s, kId, compH(c), props), 0);
    EXPECT_NE(props[0].stream, nullptr);  // the records stay the caller's
  });
  const auto& sel = host::findComp(p(), c)->selection;
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel[0].property, g2);
  EXPECT_EQ(sel[1].property, g1);
}

// The duplicate made for the collection is not left with the plug-in when
// the push raises instead of taking it.
TEST_F(AegpLyr, SelectPropsKeepsNoReferenceWhenThePushRaises) {
  const Id c = makeComp();
  const Id a = host::addShapeLayer(p(), c, u"A");
  const Id g1 = host::addProperty(p(), contents(a), "ADBE Vector Group");
  const Id g2 = host::addProperty(p(), contents(a), "ADBE Vector Group");
  // The push fails first on its first call and then on its second, covering a failure before any
  // record was pushed and one after a push succeeded. The armed faults are cleared before the next
  // round.
  for (int nth : {1, 2}) {
    host::raiseAtCall("AEGP_CollectionPushBack", nth);
    hook([&](AEGP_SuiteHandler& s) {
      std::vector<tSt> props;
      props.push_back(ref(s, g1));
      props.push_back(ref(s, g2));
      EXPECT_THROW(static_cast<void>(fSelectProps(s, kId, compH(c), props)), std::runtime_error) << nth;
    });
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0) << nth;
    host::theHost().faults.clear();
  }
}

// Five layer kinds are checked against four kind queries, and a null layer also counts as an AV
// layer. The solid's layer name is empty, so its reported name comes from its source item, renamed
// to "Red Solid". The nested layer reports its composition's name, "Inner".
TEST_F(AegpLyr, LayerKindsNamesAndTimes) {
  const Id c = makeComp();
  const Id inner = host::addComposition(p(), p().rootFolder, u"Inner", 100, 100, host::Time{1, 30}, host::Time{30, 30});
  const Id text = host::addTextLayer(p(), c, host::makeText(u"Hi", host::CharStyle{}), u"T");
  const Id solid = host::addSolidLayer(p(), c, u"", host::Color{});
  const Id null = host::addNullLayer(p(), c, u"N");
  const Id nested = host::addAVLayer(p(), c, inner);
  const Id shape = host::addShapeLayer(p(), c, u"S");
  host::findItem(p(), host::findLayer(p(), solid)->source)->name = u"Red Solid";
  // An offset of 15/30 gives the shape layer its 0.5 s start. The in point reads 0.5 when the flag
  // is 1 and 0.0 when it is 0, and the out point reads 10.5 when the flag is 1.
  host::findLayer(p(), shape)->offset = host::Time{15, 30};
  struct Case {
    Id layer;
    bool text, av, comp, null;
    std::u16string name;
  };
  const Case cases[] = {
      {text, true, false, false, false, u"T"},     {solid, false, true, false, false, u"Red Solid"},
      {null, false, true, false, true, u"N"},      {nested, false, true, true, false, u"Inner"},
      {shape, false, false, false, false, u"S"},
  };
  hook([&](AEGP_SuiteHandler& s) {
    for (const Case& k : cases) {
      AEGP_LayerH l = layerH(k.layer);
      bool yes = false;
      EXPECT_EQ(fGetIsTxtLyr(s, kId, l, yes), 0);
      EXPECT_EQ(yes, k.text);
      EXPECT_EQ(fGetIsAVLyr(s, kId, l, yes), 0);
      EXPECT_EQ(yes, k.av);
      EXPECT_EQ(fGetIsCmpLyr(s, kId, l, yes), 0);
      EXPECT_EQ(yes, k.comp);
      EXPECT_EQ(fGetIsNullLyr(s, l, yes), 0);
      EXPECT_EQ(yes, k.null);
      std::u16string name;
      EXPECT_EQ(fGetLyrNm(s, kId, l, name), 0);
      EXPECT_EQ(name, k.name);
    }
    AEGP_LayerH t = layerH(text);
    std::u16string str;
    EXPECT_EQ(fGetTxt(s, kId, t, A_Time{0, 30}, str), 0);
    EXPECT_EQ(str, u"Hi");
    AEGP_LayerH sh = layerH(shape);
    EXPECT_EQ(fGetTxt(s, kId, sh, A_Time{0, 30}, str), 0);
    // A layer that holds no text yields an empty string and still returns 0.
    EXPECT_EQ(str, u"");
    double sec = 0;
    EXPECT_EQ(fGetStartTimeS(s, sh, sec), 0);
    EXPECT_DOUBLE_EQ(sec, 0.5);
    EXPECT_EQ(fGetInPointS(s, sh, 1, sec), 0);
    EXPECT_DOUBLE_EQ(sec, 0.5);
    EXPECT_EQ(fGetInPointS(s, sh, 0, sec), 0);
    EXPECT_DOUBLE_EQ(sec, 0.0);
    EXPECT_EQ(fGetOutPointS(s, sh, 1, sec), 0);
    EXPECT_DOUBLE_EQ(sec, 10.5);
    AEGP_CompH ch = compH(c);
    int w = 0, h = 0;
    EXPECT_EQ(fGetCmpWH(s, kId, ch, w, h), 0);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    std::vector<AEGP_LayerH> all;
    EXPECT_EQ(fGetAllLyrs(s, kId, ch, all), 0);
    EXPECT_EQ(all.size(), 5u);
    // The shape was the last layer added, and the first handle in the list is the shape.
    EXPECT_EQ(all.front(), sh);
  });
}

TEST_F(AegpLyr, ReorderNewLayerGoesToTheBottomThenToTheIndex) {
  const Id c = makeComp();
  std::vector<Id> ls;
  for (int i = 0; i < 4; ++i) ls.push_back(host::addShapeLayer(p(), c));
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH ch = compH(c);
    // Layer ls[1] is moved to index 0, then 2, then 3. Each move goes through the bottom of the
    // stack first, which is why three targets produce six reorder calls.
    for (int target : {0, 2, 3}) {
      AEGP_LayerH l = layerH(ls[1]);
      EXPECT_EQ(fReOrderNewLyr(s, kId, ch, l, target), 0);
      EXPECT_EQ(host::layerIndex(p(), ls[1]), target);
    }
  });
  EXPECT_EQ(host::countCalls("AEGP_ReorderLayer"), 6);
}

TEST_F(AegpLyr, ItemIndexAndFolderContentsFollowTheItemWalk) {
  const Id c = makeComp();                                      // walk: root, c, f, f2, inside, after
  const Id f = host::addFolder(p(), p().rootFolder, u"F");
  const Id f2 = host::addFolder(p(), f, u"Empty");
  const Id inside = host::addComposition(p(), f, u"In F", 10, 10, host::Time{1, 30}, host::Time{30, 30});
  const Id after = host::addFolder(p(), p().rootFolder, u"After");
  const std::vector<Id> walk = host::itemWalk(p());
  ASSERT_EQ(walk, (std::vector<Id>{p().rootFolder, c, f, f2, inside, after}));
  hook([&](AEGP_SuiteHandler& s) {
    struct Case {
      Id item;
      int index;
    };
    // The reported index is the item's place in the walk minus one, except for the root, which
    // gives 0. For example, c is at 1 and gives 0, inside is at 4 and gives 3, and after is at 5
    // and gives 4.
    for (const Case& k : {Case{p().rootFolder, 0}, Case{c, 0}, Case{f, 1}, Case{inside, 3}, Case{after, 4}}) {
      AEGP_ItemH i = itemH(k.item);
      // Starting at 7 proves that 0 was actually written.
      int idx = 7;
      EXPECT_EQ(fGetItemIdx(s, kId, i, idx), 0);
      EXPECT_EQ(idx, k.index);
    }
    AEGP_ItemH folder = itemH(f);
    std::vector<AEGP_ItemH> items;
    EXPECT_EQ(fGetItemsInFolder(s, kId, folder, items), 0);
    // Only the direct children of F come back, in walk order; after comes later in the walk but
    // lies in the root folder.
    EXPECT_EQ(items, (std::vector<AEGP_ItemH>{itemH(f2), itemH(inside)}));
    AEGP_ItemH empty = itemH(f2);
    items.clear();
    EXPECT_EQ(fGetItemsInFolder(s, kId, empty, items), 0);
    EXPECT_TRUE(items.empty());
    std::u16string name;
    EXPECT_EQ(fGetItemNm(s, kId, folder, name), 0);
    EXPECT_EQ(name, u"F");
  });
}

TEST_F(AegpLyr, CompositionTimes) {
  const Id c = makeComp();
  // The current time of 45/30 reads back as 1.5 s. Setting 60/30 moves it to 2.0 s on the host
  // model, and the duration reads 10.0 s.
  host::findComp(p(), c)->currentTime = host::Time{45, 30};
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH ch = compH(c);
    A_Time t{0, 1};
    EXPECT_EQ(fGetTime(s, ch, t), 0);
    EXPECT_DOUBLE_EQ(fToSec(t), 1.5);
    A_Time later{60, 30};
    EXPECT_EQ(fSetTime(s, ch, later), 0);
    EXPECT_EQ(fGetCmpDur(s, ch, t), 0);
    EXPECT_DOUBLE_EQ(fToSec(t), 10.0);
  });
  EXPECT_DOUBLE_EQ(host::seconds(host::findComp(p(), c)->currentTime), 2.0);
}

}  // namespace

// The host hands out two name handles; a failed lock of either must not leave
// them held (the fixture checks that after the hook).
TEST_F(AegpLyr, LayerNameReleasesBothHandlesWhenALockFails) {
  const Id c = makeComp();
  const Id shape = host::addShapeLayer(p(), c, u"S");
  for (int nth : {1, 2}) {
    // First the lock of the first name handle fails with 41, then the lock of the second; each
    // time the host's code must come back unchanged.
    host::failCall("AEGP_LockMemHandle", nth, 41);
    hook([&](AEGP_SuiteHandler& s) {
      AEGP_LayerH l = layerH(shape);
      std::u16string name;
      EXPECT_EQ(fGetLyrNm(s, kId, l, name), 41) << "lock " << nth;
    });
    host::theHost().faults.clear();
  }
}
