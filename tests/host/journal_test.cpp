// The undo history's journal: Undo gives back the exact project, while an
// entry keeps only the objects its changes touched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Handles.h"
#include "host/UndoHistory.h"
#include "host/model/Edit.h"
#include "host/model/Journal.h"
#include "host/model/Project.h"
#include "host/model/Values.h"
#include "support/HostTest.h"
#include "suites/Command.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

using namespace host;

namespace {

constexpr int kLayers = 40;

struct JournalFixture : ::testing::Test {
  Project p;
  UndoHistory history;
  Id comp = addComposition(p, p.rootFolder, u"Comp", 200, 100, Time{1, 30}, Time{300, 30});
  std::vector<Id> layers;

  void SetUp() override {
    for (int i = 0; i < kLayers; ++i) {
      const Id layer = addShapeLayer(p, comp);
      const Id group = addProperty(p, childAt(p, findLayer(p, layer)->root, 1), "ADBE Vector Group");
      const Id path = addProperty(p, childAt(p, group, 1), "ADBE Vector Shape - Group");
      Value v;
      v.path.vertices = {Vertex{0, 0}, Vertex{10, 0}, Vertex{0, 10}};
      setValue(p, pathStreamOf(p, path), v);
      layers.push_back(layer);
    }
  }
  Id opacity(Id layer) {
    return childByMatchName(p, childByMatchName(p, findLayer(p, layer)->root, "ADBE Transform Group"),
                            "ADBE Opacity");
  }
  static Value number(double a) {
    Value v;
    v.num = {{a, 0, 0}};
    return v;
  }
  std::string dump() { return dumpProject(p); }
  // A closed group around `edit`.
  void group(const std::string& name, const std::function<void()>& edit) {
    history.startGroup(name, p);
    history.recordChange("edit", p);
    edit();
    ASSERT_TRUE(history.endGroup());
  }
};

using HostJournal = JournalFixture;

TEST_F(HostJournal, AnEntryKeepsOnlyWhatItsCommandTouched) {
  const std::string start = dump();
  group("one layer", [&] { setValue(p, opacity(layers.at(7)), number(40)); });
  const std::string afterFirst = dump();
  // The mark and the opacity (plus the lookups on the way to it), not the
  // project's thousand-odd properties.
  EXPECT_LT(history.journal.logSize(), 12u);
  EXPECT_GT(p.props.size(), 1000u);
  group("another layer", [&] { addProperty(p, childAt(p, findLayer(p, layers.at(30))->root, 1), "ADBE Vector Group"); });
  EXPECT_LT(history.journal.logSize(), 40u);

  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), afterFirst);
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), start);
  EXPECT_EQ(history.journal.logSize(), 0u) << "nothing left to go back to";
}

// Every kind of edit the stand-in makes is taken back exactly, each case on its own.
TEST_F(HostJournal, UndoGivesBackTheExactProjectAfterEveryKindOfEdit) {
  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  const std::vector<Case> cases = {
      {"value", [&] { setValue(p, opacity(layers.at(1)), number(10)); }},
      {"key", [&] { insertKey(p, opacity(layers.at(2)), Time{15, 30}); }},
      {"expression", [&] { setExpression(p, opacity(layers.at(2)), u"50"); }},
      {"new layer", [&] { addShapeLayer(p, comp, u"New"); }},
      {"deleted layer", [&] {
         setLayerParent(p, layers.at(4), layers.at(3));
         deleteLayer(p, layers.at(3));
       }},
      {"duplicated layer", [&] { duplicateLayer(p, layers.at(5)); }},
      {"reordered layer", [&] { reorderLayer(p, layers.back(), kLayers - 1); }},
      {"renamed group", [&] { renameProperty(p, childAt(p, childAt(p, findLayer(p, layers.at(6))->root, 1), 0), u"Fade"); }},
      {"selection", [&] { setSelection(p, comp, {SelectionEntry{layers.at(8), kNoId, {}}}); }},
      {"project scalars", [&] {
         p.bitDepth = 32;
         p.viewerItem = comp;
         p.viewerActive = true;
       }},
      {"deleted composition", [&] { deleteItem(p, comp); }},
      {"whole project replaced", [&] { p = Project{}; }},
  };
  for (const Case& c : cases) {
    const std::string before = dump();
    group(c.name, c.edit);
    EXPECT_TRUE(dump() != before) << c.name << " changed nothing";
    ASSERT_TRUE(history.undo(p)) << c.name;
    EXPECT_TRUE(dump() == before) << c.name << " not restored";
    EXPECT_TRUE(history.entries.empty()) << c.name;
  }
}

// Inside one host call an object may be taken for writing before the change
// is marked and written after: the mark keeps it again.
TEST_F(HostJournal, AWriteThroughAnObjectTakenEarlierInTheCallIsUndone) {
  history.startGroup("earlier", p);
  history.recordChange("edit", p);
  setValue(p, opacity(layers.at(2)), number(20));
  ASSERT_TRUE(history.endGroup());
  const std::string before = dump();

  history.journal.beginCall();
  Property* taken = findProp(p, opacity(layers.at(2)));
  ASSERT_NE(taken, nullptr);
  history.recordChange("AEGP_SetStreamValue", p);
  taken->value = number(90);
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), before);
}

TEST_F(HostJournal, NestedEntriesAreTakenBackOneByOne) {
  const std::string start = dump();
  history.startGroup("outer", p);
  history.recordChange("edit", p);
  setValue(p, opacity(layers.at(1)), number(10));
  const std::string afterOuter = dump();
  group("inner", [&] {
    setValue(p, opacity(layers.at(1)), number(20));
    deleteLayer(p, layers.at(2));
  });
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), afterOuter);
  setValue(p, opacity(layers.at(3)), number(30));
  ASSERT_TRUE(history.endGroup());
  EXPECT_EQ(history.names(), std::vector<std::string>{"outer"});
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), start);
}

// Undo inside a group opened after the entry goes back to before the entry,
// taking the group's own changes so far with it; the group then starts there.
TEST_F(HostJournal, AGroupOpenedAfterTheUndoneEntryStartsFromTheRestoredProject) {
  const std::string start = dump();
  group("entry", [&] { setValue(p, opacity(layers.at(1)), number(10)); });
  history.startGroup("later", p);
  history.recordChange("edit", p);
  setValue(p, opacity(layers.at(2)), number(20));
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), start);
  setValue(p, opacity(layers.at(3)), number(30));
  ASSERT_TRUE(history.endGroup());
  ASSERT_TRUE(history.undo(p));
  EXPECT_EQ(dump(), start);
}

TEST_F(HostJournal, ACopyOfTheProjectIsNotJournaled) {
  const Id fade = opacity(layers.at(1));
  history.startGroup("copy", p);
  const std::size_t marked = history.journal.logSize();
  Project copy = p;
  setValue(copy, fade, number(10));
  deleteLayer(copy, layers.at(2));
  EXPECT_EQ(history.journal.logSize(), marked);
  ASSERT_TRUE(history.endGroup());
}

// The host's own edits run on the project itself: refused, failed or undone,
// they leave it exactly as it was.
class HostJournalEdits : public HostTest {
 protected:
  A_Err run(AEGP_Command command) { return suites().Get<AEGP_CommandSuite1>()->AEGP_DoCommand(command); }
};

TEST_F(HostJournalEdits, HostEditsLeaveNoTraceWhenRefusedFailedOrUndone) {
  struct Case {
    const char* name;
    bool select;
    int failChangeAt;  // 0: none
    A_Err want;
    std::vector<std::string> history;
  };
  const std::vector<Case> cases = {
      {"nothing to clear", false, 0, A_Err_NONE, {}},
      {"marking the change fails", true, 1, 21, {}},
      {"cleared, then undone", true, 0, A_Err_NONE, {"Clear"}},
  };
  for (const Case& c : cases) {
    resetHost();
    Project& p = h().project;
    const Id comp = openComp(100, 100);
    const Id layer = addShapeLayer(p, comp);
    if (c.select) setSelection(p, comp, {SelectionEntry{layer, kNoId, {}}});
    const std::string before = dumpProject(p);
    if (c.failChangeAt) failChange(c.failChangeAt, 21);
    EXPECT_EQ(run(SV_HOST_CMD_CLEAR), c.want) << c.name;
    EXPECT_EQ(h().undo.names(), c.history) << c.name;
    if (!c.history.empty()) {
      EXPECT_EQ(findLayer(p, layer), nullptr) << c.name;
      ASSERT_EQ(run(SV_HOST_CMD_UNDO), A_Err_NONE) << c.name;
    }
    EXPECT_EQ(dumpProject(p), before) << c.name;
    EXPECT_EQ(h().undo.journal.logSize(), 0u) << c.name;
  }
}

// Calls that only read keep nothing: a composition kept at every mark would
// copy its whole layer list each time, which made long commands quadratic.
TEST_F(HostJournalEdits, ReadingCallsKeepNothing) {
  Project& p = h().project;
  const Id comp = openComp(100, 100);
  for (int i = 0; i < kLayers; ++i) addShapeLayer(p, comp);
  const Id layer = findComp(p, comp)->layers.at(3);
  setSelection(p, comp, {SelectionEntry{layer, kNoId, {}}});
  const AEGP_ItemH item = toHandle<AEGP_ItemH>(comp);
  const AEGP_CompH compH = toHandle<AEGP_CompH>(comp);
  const AEGP_LayerH layerH = toHandle<AEGP_LayerH>(layer);
  const AEGP_ItemSuite14* is = suites().Get<AEGP_ItemSuite14>();
  const AEGP_CompSuite25* cs = suites().Get<AEGP_CompSuite25>();
  const AEGP_LayerSuite15* ls = suites().Get<AEGP_LayerSuite15>();
  // The set-up reached the layers for writing outside any call.
  h().undo.journal.beginCall();
  h().undo.startGroup("reads", p);
  // A change of its own call, to another layer (a change keeps its layer,
  // which would hide a read that keeps it): the mark after which every write
  // is kept.
  const std::vector<A_UTF16Char> name = {u'R', 0};
  ASSERT_EQ(ls->AEGP_SetLayerName(toHandle<AEGP_LayerH>(findComp(p, comp)->layers.at(4)), name.data()),
            A_Err_NONE);
  const std::size_t kept = h().undo.journal.logSize();
  A_Time t{0, 1};
  A_Boolean selected = 0;
  AEGP_ItemType type{};
  A_long n = 0, w = 0, hgt = 0;
  AEGP_ItemH itemOut = nullptr;
  AEGP_CompH compOut = nullptr;
  A_FpLong fps = 0;
  EXPECT_EQ(is->AEGP_GetItemCurrentTime(item, &t), A_Err_NONE);
  EXPECT_EQ(is->AEGP_GetItemDuration(item, &t), A_Err_NONE);
  EXPECT_EQ(is->AEGP_IsItemSelected(item, &selected), A_Err_NONE);
  EXPECT_EQ(is->AEGP_GetItemType(item, &type), A_Err_NONE);
  EXPECT_EQ(is->AEGP_GetItemDimensions(item, &w, &hgt), A_Err_NONE);
  EXPECT_EQ(is->AEGP_GetItemParentFolder(item, &itemOut), A_Err_NONE);
  EXPECT_EQ(cs->AEGP_GetCompFromItem(item, &compOut), A_Err_NONE);
  EXPECT_EQ(cs->AEGP_GetItemFromComp(compH, &itemOut), A_Err_NONE);
  EXPECT_EQ(cs->AEGP_GetCompFramerate(compH, &fps), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetCompNumLayers(compH, &n), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerSourceItem(layerH, &itemOut), A_Err_NONE);
  EXPECT_EQ(n, kLayers);
  EXPECT_EQ(h().undo.journal.logSize(), kept);
  EXPECT_TRUE(h().undo.endGroup());
}

// The same for the calls that read a layer, its property tree and its keys:
// none of them makes the journal keep the layer or a property.
TEST_F(HostJournalEdits, ReadingLayersStreamsAndKeysKeepsNothing) {
  Project& p = h().project;
  const Id comp = openComp(100, 100);
  const Id layer = addShapeLayer(p, comp);
  const Id opacity =
      childByMatchName(p, childByMatchName(p, findLayer(p, layer)->root, "ADBE Transform Group"), "ADBE Opacity");
  insertKey(p, opacity, Time{0, 30});
  insertKey(p, opacity, Time{15, 30});
  const AEGP_LayerH layerH = toHandle<AEGP_LayerH>(layer);
  const AEGP_LayerSuite15* ls = suites().Get<AEGP_LayerSuite15>();
  const AEGP_DynamicStreamSuite5* ds = suites().Get<AEGP_DynamicStreamSuite5>();
  const AEGP_KeyframeSuite5* ks = suites().Get<AEGP_KeyframeSuite5>();
  const AEGP_StreamSuite11* ss = suites().Get<AEGP_StreamSuite11>();
  // The set-up reached the layer for writing outside any call, and a change
  // to it would keep it: either would hide a read that keeps it. The group's
  // first change is to another layer.
  const Id other = addShapeLayer(p, comp);
  h().undo.journal.beginCall();
  h().undo.startGroup("reads", p);
  const std::vector<A_UTF16Char> name = {u'R', 0};
  ASSERT_EQ(ls->AEGP_SetLayerName(toHandle<AEGP_LayerH>(other), name.data()), A_Err_NONE);
  const std::size_t kept = h().undo.journal.logSize();

  AEGP_CompH compOut = nullptr;
  AEGP_LayerH parent = nullptr;
  AEGP_LayerFlags flags = 0;
  AEGP_LayerTransferMode mode{};
  A_Boolean yes = 0;
  A_Time t{0, 1};
  EXPECT_EQ(ls->AEGP_GetLayerParentComp(layerH, &compOut), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerFlags(layerH, &flags), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_IsLayer3D(layerH, &yes), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerInPoint(layerH, AEGP_LTimeMode_CompTime, &t), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerDuration(layerH, AEGP_LTimeMode_CompTime, &t), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerOffset(layerH, &t), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerParent(layerH, &parent), A_Err_NONE);
  EXPECT_EQ(ls->AEGP_GetLayerTransferMode(layerH, &mode), A_Err_NONE);

  AEGP_StreamRefH root = nullptr, group = nullptr, fade = nullptr, up = nullptr;
  ASSERT_EQ(ds->AEGP_GetNewStreamRefForLayer(host::kPluginId, layerH, &root), A_Err_NONE);
  ASSERT_EQ(ds->AEGP_GetNewStreamRefByMatchname(host::kPluginId, root, "ADBE Transform Group", &group), A_Err_NONE);
  ASSERT_EQ(ds->AEGP_GetNewStreamRefByMatchname(host::kPluginId, group, "ADBE Opacity", &fade), A_Err_NONE);
  A_long count = 0;
  AEGP_StreamGroupingType grouping{};
  AEGP_DynStreamFlags streamFlags = 0;
  std::vector<A_char> matchName(AEGP_MAX_STREAM_MATCH_NAME_SIZE);
  EXPECT_EQ(ds->AEGP_GetStreamDepth(fade, &count), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetStreamGroupingType(group, &grouping), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetNumStreamsInGroup(group, &count), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetDynamicStreamFlags(group, &streamFlags), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetStreamIndexInParent(fade, &count), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetMatchName(fade, matchName.data()), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_GetNewParentStreamRef(host::kPluginId, fade, &up), A_Err_NONE);
  EXPECT_EQ(ds->AEGP_IsSeparationLeader(fade, &yes), A_Err_NONE);

  AEGP_StreamValue2 value{};
  EXPECT_EQ(ks->AEGP_GetStreamNumKFs(fade, &count), A_Err_NONE);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ks->AEGP_GetKeyframeTime(fade, 1, AEGP_LTimeMode_CompTime, &t), A_Err_NONE);
  ASSERT_EQ(ks->AEGP_GetNewKeyframeValue(host::kPluginId, fade, 1, &value), A_Err_NONE);
  EXPECT_EQ(ss->AEGP_DisposeStreamValue(&value), A_Err_NONE);
  ASSERT_EQ(ss->AEGP_GetNewStreamValue(host::kPluginId, fade, AEGP_LTimeMode_CompTime, &t, 0, &value), A_Err_NONE);
  EXPECT_EQ(ss->AEGP_DisposeStreamValue(&value), A_Err_NONE);
  EXPECT_EQ(ss->AEGP_GetExpressionState(host::kPluginId, fade, &yes), A_Err_NONE);

  EXPECT_EQ(h().undo.journal.logSize(), kept);
  for (AEGP_StreamRefH ref : {root, group, fade, up}) EXPECT_EQ(ss->AEGP_DisposeStream(ref), A_Err_NONE);
  EXPECT_TRUE(h().undo.endGroup());
}

}  // namespace
