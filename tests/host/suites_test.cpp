// The model suites as a host: handles resolved on every call, objects gone,
// ownership and counting of what the plug-in holds, undo across handles.
#include <cstdint>
#include <functional>
#include <utility>

#include "host/Handles.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/suites/HandleTables.h"
#include "suites/AdvApp.h"
#include "suites/Collection.h"
#include "suites/Command.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Memory.h"
#include "suites/Stream.h"
#include "suites/Utility.h"
#include "support/HostTest.h"

namespace {

using host::Id;
using host::toHandle;
// The plug-in id passed to every suite call that asks for one.
constexpr AEGP_PluginID kId = host::kPluginId;

// Each test starts with composition C, a shape layer S, a group in S's contents, and a path group
// inside that group's "ADBE Vectors Group". The fields keep their ids.
class HostSuites : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    comp = openComp(200, 100, u"C");
    host::Project& p = h().project;
    layer = host::addShapeLayer(p, comp, u"S");
    const Id ctt = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Root Vectors Group");
    group = host::addProperty(p, ctt, "ADBE Vector Group");
    path = host::addProperty(p, host::childByMatchName(p, group, "ADBE Vectors Group"), "ADBE Vector Shape - Group");
  }
  const AEGP_DynamicStreamSuite5* dyn() { return suites().Get<AEGP_DynamicStreamSuite5>(); }
  const AEGP_StreamSuite11* str() { return suites().Get<AEGP_StreamSuite11>(); }
  // Creates a stream reference counted as held by the plug-in. Each one must be disposed, or
  // `handlesStillHeld` ends above 0.
  AEGP_StreamRefH refTo(Id prop) { return host::newStreamRef(prop); }
  Id comp = 0, layer = 0, group = 0, path = 0;
};

TEST_F(HostSuites, HandlesToGoneObjectsFailWithoutHarm) {
  // All handles are taken before their objects are deleted, so each later call must find the
  // object gone at call time.
  AEGP_StreamRefH pathRef = refTo(path);
  const AEGP_LayerH layerH = toHandle<AEGP_LayerH>(layer);
  const AEGP_CompH compH = toHandle<AEGP_CompH>(comp);
  const AEGP_ItemH itemH = toHandle<AEGP_ItemH>(comp);
  ASSERT_TRUE(host::deleteProperty(h().project, path));
  A_char mn[AEGP_MAX_STREAM_MATCH_NAME_SIZE];
  // The reference still exists, but the property behind it does not, so reading its match name
  // fails.
  EXPECT_NE(dyn()->AEGP_GetMatchName(pathRef, mn), 0);
  EXPECT_EQ(str()->AEGP_DisposeStream(pathRef), 0) << "disposing a handle to a deleted property is harmless";
  EXPECT_NE(str()->AEGP_DisposeStream(pathRef), 0) << "a second dispose is an error, not a crash";

  // Deleting the composition also takes its layer, so both the layer handle and the composition
  // handle now fail.
  ASSERT_TRUE(host::deleteItem(h().project, comp));
  A_long n = 0;
  EXPECT_NE(suites().Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layerH, &n), 0);
  EXPECT_NE(suites().Get<AEGP_LayerSuite15>()->AEGP_GetCompNumLayers(compH, &n), 0);
  AEGP_ItemType type = AEGP_ItemType_NONE;
  EXPECT_NE(suites().Get<AEGP_ItemSuite14>()->AEGP_GetItemType(itemH, &type), 0);
  // An id the host never handed out fails in the same way as one whose item was deleted.
  EXPECT_NE(suites().Get<AEGP_ItemSuite14>()->AEGP_GetItemType(toHandle<AEGP_ItemH>(999999), &type), 0);

  const AEGP_MemorySuite1* mem = suites().Get<AEGP_MemorySuite1>();
  // A text's block counts its terminating zero unit, and a zero inside the
  // text stays in it.
  AEGP_MemHandle t = host::newMemText(std::u16string(u"a\0b", 3));
  A_u_long bytes = 0;
  EXPECT_EQ(mem->AEGP_GetMemHandleSize(t, &bytes), 0);
  EXPECT_EQ(bytes, 4 * sizeof(A_UTF16Char));
  EXPECT_EQ(mem->AEGP_FreeMemHandle(t), 0);
  // A narrow text block is freed once. The second free of the same handle is refused.
  AEGP_MemHandle m = host::newMemText(std::string("x"));
  EXPECT_EQ(mem->AEGP_FreeMemHandle(m), 0);
  EXPECT_NE(mem->AEGP_FreeMemHandle(m), 0);
  void* ptr = &m;
  // `ptr` and `bytes` are preset to non-zero values, so the checks below show that a failing call
  // also clears its output, to null and 0.
  EXPECT_NE(mem->AEGP_LockMemHandle(m, &ptr), 0);
  EXPECT_EQ(ptr, nullptr);
  bytes = 7;
  EXPECT_NE(mem->AEGP_GetMemHandleSize(m, &bytes), 0);
  EXPECT_EQ(bytes, 0u);

  AEGP_StreamValue2 v{};
  // A zeroed value that no call ever filled is refused on disposal.
  EXPECT_NE(str()->AEGP_DisposeStreamValue(&v), 0);
  // Every handle this test made has now been disposed or freed, so none remain counted.
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

TEST_F(HostSuites, UndoRestoresTheExactProjectAndHandlesStillResolve) {
  host::Project& p = h().project;
  const Id opacity = host::childByMatchName(p, host::childByMatchName(p, host::findLayer(p, layer)->root,
                                                                       "ADBE Transform Group"),
                                            "ADBE Opacity");
  // The key at 0 s and the expression exist before the snapshot, so the undo below must also
  // restore a deleted key and a cleared expression.
  const int k = host::insertKey(p, opacity, host::Time{0, 30});
  ASSERT_GE(k, 0);
  ASSERT_TRUE(host::setExpression(p, opacity, u"wiggle(1,2)"));
  const std::string before = host::dumpProject(p);
  AEGP_StreamRefH pathRef = refTo(path);
  AEGP_StreamRefH opRef = refTo(opacity);
  AEGP_StreamRefH groupRef = refTo(group);

  const AEGP_UtilitySuite13* util = suites().Get<AEGP_UtilitySuite13>();
  // Every change between Start and End falls into one group named "Everything".
  ASSERT_EQ(util->AEGP_StartUndoGroup("Everything"), 0);
  AEGP_LayerH added = nullptr;
  ASSERT_EQ(suites().Get<AEGP_CompSuite25>()->AEGP_CreateVectorLayerInComp(toHandle<AEGP_CompH>(comp), &added), 0);
  AEGP_StreamRefH contents = nullptr, newGroup = nullptr;
  ASSERT_EQ(dyn()->AEGP_GetNewStreamRefForLayer(kId, added, &contents), 0);
  AEGP_StreamRefH ctt = nullptr;
  // Takes child 1 of the new layer's root as the group to add into.
  ASSERT_EQ(dyn()->AEGP_GetNewStreamRefByIndex(kId, contents, 1, &ctt), 0);
  ASSERT_EQ(dyn()->AEGP_AddStream(kId, ctt, "ADBE Vector Group", &newGroup), 0);
  ASSERT_EQ(dyn()->AEGP_DeleteStream(pathRef), 0);
  const AEGP_KeyframeSuite5* keys = suites().Get<AEGP_KeyframeSuite5>();
  AEGP_KeyframeIndex idx = -1;
  const A_Time at{30, 30};
  // Adds a key at 30/30 = 1 s, then deletes key index 0.
  ASSERT_EQ(keys->AEGP_InsertKeyframe(opRef, AEGP_LTimeMode_CompTime, &at, &idx), 0);
  ASSERT_EQ(keys->AEGP_DeleteKeyframe(opRef, 0), 0);
  const A_UTF16Char empty[] = {0};
  // An empty UTF-16 string removes the expression.
  ASSERT_EQ(str()->AEGP_SetExpression(kId, opRef, empty), 0);
  const A_UTF16Char name[] = {'N', 0};
  ASSERT_EQ(dyn()->AEGP_SetStreamName(groupRef, name), 0);
  const AEGP_LayerSuite15* ls = suites().Get<AEGP_LayerSuite15>();
  AEGP_LayerH dup = nullptr;
  ASSERT_EQ(ls->AEGP_DuplicateLayer(toHandle<AEGP_LayerH>(layer), &dup), 0);
  A_long dupIndex = -1;
  ASSERT_EQ(ls->AEGP_GetLayerIndex(dup, &dupIndex), 0);
  EXPECT_EQ(dupIndex, 2) << "right below its source";
  ASSERT_EQ(ls->AEGP_DeleteLayer(toHandle<AEGP_LayerH>(layer)), 0);
  ASSERT_EQ(util->AEGP_EndUndoGroup(), 0);
  // The dump must differ here, or the comparison after undo would pass without undoing anything.
  ASSERT_NE(host::dumpProject(p), before);

  // A single command after the group must bring back the exact dump, so it reverses every change
  // inside the group at once.
  ASSERT_EQ(suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(16), 0);
  EXPECT_EQ(host::dumpProject(p), before);
  A_char mn[AEGP_MAX_STREAM_MATCH_NAME_SIZE];
  // The deleted path comes back under its old id, so the handle taken before the group resolves
  // again.
  EXPECT_EQ(dyn()->AEGP_GetMatchName(pathRef, mn), 0) << "the restored path keeps its id";
  EXPECT_STREQ(mn, "ADBE Vector Shape - Group");
  A_long n = 0;
  // Objects created inside the group, the new group, the added layer and the duplicate, no longer
  // resolve.
  EXPECT_NE(dyn()->AEGP_GetNumStreamsInGroup(newGroup, &n), 0) << "the undone group is gone";
  A_long index = 0;
  EXPECT_NE(ls->AEGP_GetLayerIndex(added, &index), 0);
  EXPECT_NE(ls->AEGP_GetLayerIndex(dup, &index), 0);
  EXPECT_EQ(ls->AEGP_GetLayerIndex(toHandle<AEGP_LayerH>(layer), &index), 0) << "the deleted layer is back";
  EXPECT_EQ(index, 0);
  // Disposal is accepted for all six references, including those whose objects were undone.
  for (AEGP_StreamRefH r : {pathRef, opRef, groupRef, contents, ctt, newGroup}) EXPECT_EQ(str()->AEGP_DisposeStream(r), 0);
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

TEST_F(HostSuites, CollectionsOwnTheirStreamReferences) {
  host::SelectionEntry e;
  e.property = group;
  host::SelectionEntry l;
  l.layer = layer;
  // Selects the layer and the group, in that order.
  ASSERT_TRUE(host::setSelection(h().project, comp, {l, e}));
  const AEGP_CollectionSuite2* cs = suites().Get<AEGP_CollectionSuite2>();
  AEGP_Collection2H coll = nullptr;
  ASSERT_EQ(suites().Get<AEGP_CompSuite25>()->AEGP_GetNewCollectionFromCompSelection(kId, toHandle<AEGP_CompH>(comp),
                                                                                     &coll),
            0);
  // The collection holds its own stream reference, which is not counted against the plug-in.
  // Collections are counted separately.
  EXPECT_EQ(host::heldStreamRefs(), 0);
  EXPECT_EQ(host::heldCollections(), 1);
  AEGP_CollectionItemV2 item{};
  // Entry 1 is the group's stream. There are only two entries, 0 and 1, so index 2 is refused
  // below.
  ASSERT_EQ(cs->AEGP_GetCollectionItemByIndex(coll, 1, &item), 0);
  EXPECT_EQ(item.type, AEGP_CollectionItemType_STREAM);
  EXPECT_EQ(host::streamProp(item.stream_refH), group);
  EXPECT_NE(str()->AEGP_DisposeStream(item.stream_refH), 0) << "the collection's reference is not the plug-in's";
  EXPECT_NE(cs->AEGP_GetCollectionItemByIndex(coll, 2, &item), 0);
  // A collection disposes once. A second dispose is refused.
  EXPECT_EQ(cs->AEGP_DisposeCollection(coll), 0);
  EXPECT_NE(cs->AEGP_DisposeCollection(coll), 0);

  AEGP_Collection2H mine = nullptr;
  ASSERT_EQ(cs->AEGP_NewCollection(kId, &mine), 0);
  AEGP_CollectionItemV2 push{};
  push.type = AEGP_CollectionItemType_STREAMREF;
  push.stream_refH = refTo(path);
  // `refTo` added one held reference. Pushing it moves ownership to the collection, so the count
  // drops to 0.
  EXPECT_EQ(host::heldStreamRefs(), 1);
  ASSERT_EQ(cs->AEGP_CollectionPushBack(mine, &push), 0);
  EXPECT_EQ(host::heldStreamRefs(), 0) << "pushed references pass to the collection";
  // Setting the selection replaces the previous layer and group selection. Disposing the
  // collection afterwards leaves the one selected path in place.
  ASSERT_EQ(suites().Get<AEGP_CompSuite25>()->AEGP_SetSelection(toHandle<AEGP_CompH>(comp), mine), 0);
  ASSERT_EQ(cs->AEGP_DisposeCollection(mine), 0);
  ASSERT_EQ(h().project.items.at(comp).comp.selection.size(), 1u);
  EXPECT_EQ(h().project.items.at(comp).comp.selection[0].property, path);
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

// Interpolation of a key: set on both sides, an undoable change; unknown
// kinds and missing keys are refused without a change.
TEST_F(HostSuites, KeyframeInterpolation) {
  AEGP_StreamRefH op = nullptr;
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_OPACITY, &op), 0);
  const AEGP_KeyframeSuite5* ks = suites().Get<AEGP_KeyframeSuite5>();
  const A_Time at{3, 30};
  AEGP_KeyframeIndex idx = -1;
  // Only one key exists, so `idx + 1` names a missing key.
  ASSERT_EQ(ks->AEGP_InsertKeyframe(op, AEGP_LTimeMode_CompTime, &at, &idx), 0);
  const std::string before = host::dumpProject(h().project);
  // A value outside the named interpolation kinds is refused on the in side.
  EXPECT_NE(ks->AEGP_SetKeyframeInterpolation(op, idx, static_cast<AEGP_KeyframeInterpolationType>(7),
                                              AEGP_KeyInterp_BEZIER),
            0);
  EXPECT_NE(ks->AEGP_SetKeyframeInterpolation(op, idx + 1, AEGP_KeyInterp_BEZIER, AEGP_KeyInterp_BEZIER), 0);
  EXPECT_EQ(host::dumpProject(h().project), before);
  // The two sides are set independently: Hold coming in, Bezier going out.
  ASSERT_EQ(ks->AEGP_SetKeyframeInterpolation(op, idx, AEGP_KeyInterp_HOLD, AEGP_KeyInterp_BEZIER), 0);
  const Id tfm = host::childByMatchName(h().project, host::findLayer(h().project, layer)->root, "ADBE Transform Group");
  const host::Property* pr = host::findProp(h().project, host::childByMatchName(h().project, tfm, "ADBE Opacity"));
  ASSERT_NE(pr, nullptr);
  EXPECT_EQ(pr->keys.at(0).inInterp, host::Interp::Hold);
  EXPECT_EQ(pr->keys.at(0).outInterp, host::Interp::Bezier);
  // The change is recorded in the undo list under the name of the suite call.
  EXPECT_EQ(h().undo.names().back(), "AEGP_SetKeyframeInterpolation");
  // Read back without a change; a missing key is refused; either side may be skipped.
  const std::string set = host::dumpProject(h().project);
  const std::size_t entries = h().undo.names().size();
  AEGP_KeyframeInterpolationType in = AEGP_KeyInterp_LINEAR, outSide = AEGP_KeyInterp_LINEAR;
  ASSERT_EQ(ks->AEGP_GetKeyframeInterpolation(op, idx, &in, &outSide), 0);
  EXPECT_EQ(in, AEGP_KeyInterp_HOLD);
  EXPECT_EQ(outSide, AEGP_KeyInterp_BEZIER);
  // A null pointer for the in side is skipped, and the call still succeeds.
  EXPECT_EQ(ks->AEGP_GetKeyframeInterpolation(op, idx, nullptr, &outSide), 0);
  EXPECT_NE(ks->AEGP_GetKeyframeInterpolation(op, idx + 1, &in, &outSide), 0);
  EXPECT_EQ(host::dumpProject(h().project), set);
  // Reads add no undo entries.
  EXPECT_EQ(h().undo.names().size(), entries);
  EXPECT_EQ(str()->AEGP_DisposeStream(op), 0);
}

// A separated Position's leader answers its key reads as its dimensions
// joined would: a key at every time any follower has one, count and times
// agreeing, the value of all dimensions there; its keys live on the
// followers and cannot be eased or edited through it.
TEST_F(HostSuites, ASeparatedLeaderCountsAndTimesTheKeysOfItsDimensions) {
  host::Project& p = h().project;
  const Id tfm = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Transform Group");
  const Id pos = host::childByMatchName(p, tfm, "ADBE Position");
  ASSERT_TRUE(host::setDimensionsSeparated(p, pos, true));
  // X keyed at 0 s and 2 s, Y at 1 s and 2 s: the leader has keys at 0, 1 and 2 s.
  const std::pair<int, std::vector<std::pair<long long, double>>> keyed[] = {{0, {{0, 10}, {2, 30}}},
                                                                             {1, {{1, 50}, {2, 70}}}};
  for (const auto& [d, keys] : keyed) {
    const Id f = host::follower(p, pos, d);
    for (const auto& [s, v] : keys) {
      // `Time{s, 1}` is s whole seconds.
      const int k = host::insertKey(p, f, host::Time{s, 1});
      ASSERT_GE(k, 0);
      host::Value value;
      value.num = {{v, 0, 0}};
      ASSERT_TRUE(host::setKeyValue(p, f, k, value));
    }
  }
  AEGP_StreamRefH leader = nullptr;
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_POSITION, &leader), 0);
  const AEGP_KeyframeSuite5* ks = suites().Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  ASSERT_EQ(ks->AEGP_GetStreamNumKFs(leader, &n), 0);
  ASSERT_EQ(n, 3);
  // Each row holds time, x and y. At 1 s, X has no key and is interpolated between 10 and 30,
  // giving 20. At 0 s, Y has not reached its first key and holds 50. At 2 s both dimensions have
  // keys, 30 and 70.
  const double want[3][3] = {{0, 10, 50}, {1, 20, 50}, {2, 30, 70}};
  for (A_long k = 0; k < n; ++k) {
    A_Time t{0, 1};
    ASSERT_EQ(ks->AEGP_GetKeyframeTime(leader, k, AEGP_LTimeMode_CompTime, &t), 0) << k;
    EXPECT_DOUBLE_EQ(static_cast<double>(t.value) / t.scale, want[k][0]);
    AEGP_StreamValue2 v{};
    ASSERT_EQ(ks->AEGP_GetNewKeyframeValue(kId, leader, k, &v), 0);
    EXPECT_DOUBLE_EQ(v.val.two_d.x, want[k][1]);
    EXPECT_DOUBLE_EQ(v.val.two_d.y, want[k][2]);
    EXPECT_EQ(str()->AEGP_DisposeStreamValue(&v), 0);
  }
  A_Time t{0, 1};
  // Index 3 equals the key count, one past the last key.
  EXPECT_NE(ks->AEGP_GetKeyframeTime(leader, 3, AEGP_LTimeMode_CompTime, &t), 0);
  AEGP_KeyframeEase in{}, outEase{};
  EXPECT_NE(ks->AEGP_GetKeyframeTemporalEase(leader, 0, 0, &in, &outEase), 0);
  EXPECT_EQ(str()->AEGP_DisposeStream(leader), 0);
}

// Trimming a layer: the in-point given in composition time goes through the
// start time, which stays, as the keys do; a duration not above 0 is refused
// with no change.
TEST_F(HostSuites, SetLayerInPointAndDurationTrimsTheLayer) {
  host::Project& p = h().project;
  // Gives the layer a start time of 1 s, which the in-point conversions below add or subtract.
  host::findLayer(p, layer)->offset = host::Time{1, 1};
  const AEGP_LayerH layerH = toHandle<AEGP_LayerH>(layer);
  const AEGP_LayerSuite15* ls = suites().Get<AEGP_LayerSuite15>();
  // `in` is 45/30 = 1.5 s, `dur` is 60/30 = 2 s, and `none` is 0.
  const A_Time in{45, 30}, dur{60, 30}, none{0, 30};
  const std::string before = host::dumpProject(p);
  // A zero duration and a missing duration are both refused, and the project dump stays the same.
  EXPECT_EQ(ls->AEGP_SetLayerInPointAndDuration(layerH, AEGP_LTimeMode_CompTime, &in, &none), A_Err_PARAMETER);
  EXPECT_EQ(ls->AEGP_SetLayerInPointAndDuration(layerH, AEGP_LTimeMode_CompTime, &in, nullptr), A_Err_PARAMETER);
  EXPECT_EQ(host::dumpProject(p), before);
  // In composition time, 1.5 s minus the 1 s start gives a layer in-point of 0.5. The start time
  // itself does not move.
  ASSERT_EQ(ls->AEGP_SetLayerInPointAndDuration(layerH, AEGP_LTimeMode_CompTime, &in, &dur), A_Err_NONE);
  const host::Layer& l = *host::findLayer(p, layer);
  EXPECT_DOUBLE_EQ(host::seconds(l.inPoint), 0.5);
  EXPECT_DOUBLE_EQ(host::seconds(l.duration), 2.0);
  EXPECT_DOUBLE_EQ(host::seconds(l.offset), 1.0);
  A_Time got{0, 1};
  // Reading in composition time adds the start back: 0.5 + 1 = 1.5.
  ASSERT_EQ(ls->AEGP_GetLayerInPoint(layerH, AEGP_LTimeMode_CompTime, &got), A_Err_NONE);
  EXPECT_DOUBLE_EQ(static_cast<double>(got.value) / got.scale, 1.5);
  // In layer time the 1.5 s is stored as given.
  ASSERT_EQ(ls->AEGP_SetLayerInPointAndDuration(layerH, AEGP_LTimeMode_LayerTime, &in, &dur), A_Err_NONE);
  EXPECT_DOUBLE_EQ(host::seconds(host::findLayer(p, layer)->inPoint), 1.5);
  EXPECT_EQ(h().undo.names().back(), "AEGP_SetLayerInPointAndDuration");
  // Two trims made two undo entries, so two commands return to the dump taken before them.
  ASSERT_EQ(suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(16), A_Err_NONE);
  ASSERT_EQ(suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(16), A_Err_NONE);
  EXPECT_EQ(host::dumpProject(p), before);
}

TEST_F(HostSuites, TransformDimensionsFollowTheLayersThreeDFlag) {
  AEGP_StreamRefH pos = nullptr;
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_POSITION, &pos), 0);
  const AEGP_KeyframeSuite4* ks = suites().Get<AEGP_KeyframeSuite4>();
  A_short dims = 0;
  // The same reference answers 2, then 3 after the 3D switch, because the dimension count is
  // worked out on each call.
  EXPECT_EQ(ks->AEGP_GetStreamValueDimensionality(pos, &dims), 0);
  EXPECT_EQ(dims, 2);
  ASSERT_EQ(suites().Get<AEGP_LayerSuite14>()->AEGP_SetLayerFlag(toHandle<AEGP_LayerH>(layer), AEGP_LayerFlag_LAYER_IS_3D, 1),
            0);
  EXPECT_EQ(ks->AEGP_GetStreamValueDimensionality(pos, &dims), 0);
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(str()->AEGP_DisposeStream(pos), 0);
}

// The switches a layer's flags report: each set alone, read back alone, in
// the bit the interface names, and taken back by Undo.
TEST_F(HostSuites, LayerFlagsReportEachSwitch) {
  const AEGP_LayerSuite15* ls = suites().Get<AEGP_LayerSuite15>();
  const AEGP_LayerH l = toHandle<AEGP_LayerH>(layer);
  const std::pair<AEGP_LayerFlags, std::uint32_t> flags[] = {
      {AEGP_LayerFlag_MOTION_BLUR, host::LayerFlag::MotionBlur},
      {AEGP_LayerFlag_AUTO_ORIENT_ROTATION, host::LayerFlag::AutoOrient},
      {AEGP_LayerFlag_ADJUSTMENT_LAYER, host::LayerFlag::Adjustment},
      {AEGP_LayerFlag_SOLO, host::LayerFlag::Solo},
      {AEGP_LayerFlag_GUIDE_LAYER, host::LayerFlag::Guide}};
  for (const auto& [flag, bit] : flags) {
    SCOPED_TRACE(flag);
    // `was` is read fresh on each pass, because the previous pass's undo must already have
    // restored the flags.
    const std::uint32_t was = host::findLayer(h().project, layer)->flags;
    AEGP_LayerFlags got = 0;
    ASSERT_EQ(ls->AEGP_GetLayerFlags(l, &got), A_Err_NONE);
    EXPECT_EQ(got & flag, 0);
    ASSERT_EQ(ls->AEGP_SetLayerFlag(l, flag, 1), A_Err_NONE);
    EXPECT_EQ(host::findLayer(h().project, layer)->flags, was | bit);
    ASSERT_EQ(ls->AEGP_GetLayerFlags(l, &got), A_Err_NONE);
    // The suite's flags equal the model's bits exactly, so each interface flag maps to its own
    // model bit and nothing else is set.
    EXPECT_EQ(static_cast<std::uint32_t>(got), was | bit);
    // One command takes back the single flag change.
    ASSERT_EQ(suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(16), A_Err_NONE);
    EXPECT_EQ(host::findLayer(h().project, layer)->flags, was);
  }
}

// The eases a key carries: one per dimension of a value that is not spatial
// (Scale), one for a spatial or one-dimensional value and for a path; none
// for a group. Each reads back what was set; a dimension beyond them is
// refused without a change.
TEST_F(HostSuites, KeysCarryAnEasePerTemporalDimension) {
  const AEGP_KeyframeSuite5* ks = suites().Get<AEGP_KeyframeSuite5>();
  struct Case {
    const char* what;
    AEGP_StreamRefH stream;
    A_short dims;
  };
  AEGP_StreamRefH scale = nullptr, pos = nullptr, opacity = nullptr;
  const AEGP_LayerH l = toHandle<AEGP_LayerH>(layer);
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, l, AEGP_LayerStream_SCALE, &scale), 0);
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, l, AEGP_LayerStream_POSITION, &pos), 0);
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, l, AEGP_LayerStream_OPACITY, &opacity), 0);
  const Id shape = host::childByMatchName(h().project, path, "ADBE Vector Shape");
  AEGP_StreamRefH pathRef = refTo(shape), groupRef = refTo(group);
  // Scale has one ease per dimension. Position is spatial and Opacity one-dimensional, so each has
  // one, and so does the path. The group has none.
  const Case cases[] = {{"scale", scale, 3}, {"position", pos, 1}, {"opacity", opacity, 1},
                        {"path", pathRef, 1},  {"group", groupRef, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    A_short dims = -1;
    ASSERT_EQ(ks->AEGP_GetStreamTemporalDimensionality(c.stream, &dims), 0);
    EXPECT_EQ(dims, c.dims);
    // A group has no eases, so no key is inserted and nothing is checked for it.
    if (dims == 0) continue;
    const A_Time at{3, 30};
    AEGP_KeyframeIndex idx = -1;
    ASSERT_EQ(ks->AEGP_InsertKeyframe(c.stream, AEGP_LTimeMode_CompTime, &at, &idx), 0);
    for (A_short d = 0; d < dims; ++d) {
      // Each dimension gets distinct in and out values, offset by `d`, so an ease stored on the
      // wrong dimension or side shows up when read back.
      const AEGP_KeyframeEase in{1.0 + d, 10.0 + d}, out{2.0 + d, 60.0 + d};
      ASSERT_EQ(ks->AEGP_SetKeyframeTemporalEase(c.stream, idx, d, &in, &out), 0);
    }
    for (A_short d = 0; d < dims; ++d) {
      AEGP_KeyframeEase in{}, out{};
      ASSERT_EQ(ks->AEGP_GetKeyframeTemporalEase(c.stream, idx, d, &in, &out), 0);
      EXPECT_EQ(in.speedF, 1.0 + d);
      EXPECT_EQ(out.influenceF, 60.0 + d);
    }
    const std::string before = host::dumpProject(h().project);
    const AEGP_KeyframeEase any{0, 50};
    AEGP_KeyframeEase in{}, out{};
    // `dims` is one past the last valid dimension. Both set and get refuse it, and the dump stays
    // unchanged.
    EXPECT_NE(ks->AEGP_SetKeyframeTemporalEase(c.stream, idx, dims, &any, &any), 0);
    EXPECT_NE(ks->AEGP_GetKeyframeTemporalEase(c.stream, idx, dims, &in, &out), 0);
    EXPECT_EQ(host::dumpProject(h().project), before);
  }
  for (AEGP_StreamRefH s : {scale, pos, opacity, pathRef, groupRef}) EXPECT_EQ(str()->AEGP_DisposeStream(s), 0);
}

TEST_F(HostSuites, ReadsOfExpressionDrivenValuesAreMarkedInTheLog) {
  AEGP_StreamRefH op = nullptr;
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_OPACITY, &op), 0);
  const A_UTF16Char expr[] = {'5', '0', 0};
  // The expression would give 50, but both reads below return the stored 100.
  ASSERT_EQ(str()->AEGP_SetExpression(kId, op, expr), 0);
  const A_Time t{0, 30};
  for (A_Boolean pre : {A_Boolean(0), A_Boolean(1)}) {
    AEGP_StreamValue2 v{};
    ASSERT_EQ(str()->AEGP_GetNewStreamValue(kId, op, AEGP_LTimeMode_CompTime, &t, pre, &v), 0);
    EXPECT_DOUBLE_EQ(v.val.one_d, 100) << "the stored value";
    // The last recorded call is the read just made. Its detail carries the marker only when `pre`
    // is 0.
    const std::string& detail = h().calls.back().detail;
    EXPECT_EQ(detail.find("expression-not-evaluated") != std::string::npos, pre == 0) << detail;
    EXPECT_EQ(str()->AEGP_DisposeStreamValue(&v), 0);

    // The layer's own transform read answers and logs the same way.
    AEGP_StreamVal2 lv{};
    ASSERT_EQ(str()->AEGP_GetLayerStreamValue(toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_OPACITY,
                                              AEGP_LTimeMode_CompTime, &t, pre, &lv, nullptr),
              0);
    EXPECT_DOUBLE_EQ(lv.one_d, 100) << "the stored value";
    const std::string& layerDetail = h().calls.back().detail;
    EXPECT_EQ(h().calls.back().name, "AEGP_GetLayerStreamValue");
    EXPECT_EQ(layerDetail.find("expression-not-evaluated") != std::string::npos, pre == 0) << layerDetail;
  }
  EXPECT_EQ(str()->AEGP_DisposeStream(op), 0);

  // Without an expression nothing is noted.
  AEGP_StreamVal2 rot{};
  // Rotation has no expression, so its read logs nothing about one.
  ASSERT_EQ(str()->AEGP_GetLayerStreamValue(toHandle<AEGP_LayerH>(layer), AEGP_LayerStream_ROTATION,
                                            AEGP_LTimeMode_CompTime, &t, 0, &rot, nullptr),
            0);
  EXPECT_EQ(h().calls.back().detail.find("expression"), std::string::npos) << h().calls.back().detail;
}

// A time of scale 0 is no time: every call taking one refuses it and changes
// nothing, instead of reading it as a time in whole seconds.
TEST_F(HostSuites, ATimeOfScaleZeroIsRefused) {
  host::Project& p = h().project;
  const AEGP_LayerH layerH = toHandle<AEGP_LayerH>(layer);
  AEGP_StreamRefH op = nullptr;
  ASSERT_EQ(str()->AEGP_GetNewLayerStream(kId, layerH, AEGP_LayerStream_OPACITY, &op), 0);
  const std::string before = host::dumpProject(p);
  const std::size_t history = h().undo.names().size();
  // Value 30 with scale 0.
  const A_Time zero{30, 0};
  struct Case {
    const char* call;
    std::function<A_Err()> run;
  };
  // The output variables live outside the lambdas and are captured by reference. `made` is shared,
  // so each case also checks that no create call filled it.
  AEGP_StreamValue2 v{};
  AEGP_StreamVal2 lv{};
  AEGP_KeyframeIndex key = 0;
  AEGP_LayerH made = nullptr;
  const AEGP_ColorVal white{1, 1, 1, 1};
  const std::vector<Case> cases = {
      {"GetNewStreamValue",
       [&] { return str()->AEGP_GetNewStreamValue(kId, op, AEGP_LTimeMode_CompTime, &zero, 0, &v); }},
      {"GetLayerStreamValue",
       [&] {
         return str()->AEGP_GetLayerStreamValue(layerH, AEGP_LayerStream_OPACITY, AEGP_LTimeMode_LayerTime, &zero, 0,
                                                &lv, nullptr);
       }},
      {"InsertKeyframe",
       [&] { return suites().Get<AEGP_KeyframeSuite4>()->AEGP_InsertKeyframe(op, AEGP_LTimeMode_LayerTime, &zero, &key); }},
      {"SetLayerOffset", [&] { return suites().Get<AEGP_LayerSuite14>()->AEGP_SetLayerOffset(layerH, &zero); }},
      {"SetLayerInPointAndDuration",
       [&] {
         const A_Time second{1, 1};
         return suites().Get<AEGP_LayerSuite14>()->AEGP_SetLayerInPointAndDuration(
             layerH, AEGP_LTimeMode_CompTime, &zero, &second);
       }},
      {"SetItemCurrentTime",
       [&] { return suites().Get<AEGP_ItemSuite14>()->AEGP_SetItemCurrentTime(toHandle<AEGP_ItemH>(comp), &zero); }},
      {"CreateNullInComp",
       [&] {
         const A_UTF16Char name[] = {'N', 0};
         return suites().Get<AEGP_CompSuite25>()->AEGP_CreateNullInComp(name, toHandle<AEGP_CompH>(comp), &zero, &made);
       }},
      {"CreateSolidInComp",
       [&] {
         const A_UTF16Char name[] = {'S', 0};
         return suites().Get<AEGP_CompSuite25>()->AEGP_CreateSolidInComp(name, 10, 10, &white,
                                                                        toHandle<AEGP_CompH>(comp), &zero, &made);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Every call returns A_Err_PARAMETER. It must leave the project, the undo history and the
    // count of held values as they were.
    EXPECT_EQ(c.run(), A_Err_PARAMETER);
    EXPECT_EQ(host::dumpProject(p), before);
    EXPECT_EQ(h().undo.names().size(), history);
    EXPECT_EQ(host::heldValues(), 0);
    EXPECT_EQ(made, nullptr);
  }
  EXPECT_EQ(str()->AEGP_DisposeStream(op), 0);
}

TEST_F(HostSuites, InfoPanelKeepsTheLastText) {
  const PF_AdvAppSuite2* adv = suites().Get<PF_AdvAppSuite2>();
  // The second call replaces the first call's text instead of adding to it.
  ASSERT_EQ(adv->PF_InfoDrawText("Processing... ", "0/3"), 0);
  ASSERT_EQ(adv->PF_InfoDrawText("Processing... ", "1/3"), 0);
  EXPECT_EQ(h().info[0], "Processing... ");
  EXPECT_EQ(h().info[1], "1/3");
}

TEST_F(HostSuites, InfoPanelKeepsThreeLinesDrawnTogether) {
  const PF_AdvAppSuite2* adv = suites().Get<PF_AdvAppSuite2>();
  ASSERT_EQ(adv->PF_InfoDrawText3("a", "b", "c"), 0);
  EXPECT_EQ(h().info, (std::array<std::string, 3>{"a", "b", "c"}));
  // A null line shows as empty text. Lines given as empty strings are kept as empty.
  ASSERT_EQ(adv->PF_InfoDrawText3(nullptr, "", "z"), 0);
  EXPECT_EQ(h().info, (std::array<std::string, 3>{"", "", "z"}));
  // A two-line draw clears the third line left over from the three-line draw.
  ASSERT_EQ(adv->PF_InfoDrawText("x", nullptr), 0);
  EXPECT_EQ(h().info, (std::array<std::string, 3>{"x", "", ""}));
}

}  // namespace
