// Sequencing through the stand-in: first SV_Value keys land character after
// character and stroke after stroke; nothing else moves.
#include "sq/SqFixture.h"
#include "support/SeenAtTimes.h"

namespace sqtest {
namespace {

class SqSeq : public SqTest {
 protected:
  // 0..3 are animated and selected; the others must never move.
  void LoadWord() {
    Load({{"H (1)", 5},                     // 0: t0 = 5
          {"H (1) 2", 30},                  // 1: same key as 0
          {"e (2)", 0, {12, 40}},           // 2
          {"H (1)", 40},                    // 3: same key as 0, but not a neighbour
          {"T", 3, {0, 25}, "text"},        // 4: not a shape layer
          {"l", 7, {0}},                    // 5: one key only
          {"o", 9, {}},                     // 6: slider not keyed
          {"x", 11, {0, 25}, "shape", "Other"},  // 7: no SV_Value
          {"y (3)", 13}},                   // 8: not selected
         {3, 0, 2, 1, 4, 5, 6, 7});
  }
  // Everything but the animated, selected layers 0..3, which must not move.
  std::string Untouched() { return DumpBut({0, 1, 2, 3}); }
};

TEST_F(SqSeq, DelaysByCharacterAndStroke) {
  struct Case {
    const char* charDelay;
    const char* strokeDelay;
    std::vector<double> firstKeys;  // layers 0..3, frames
  };
  const Case cases[] = {
      {"10", "2", {5, 7, 15, 25}},
      {"0", "0", {5, 5, 5, 5}},
      {nullptr, nullptr, {5, 5, 5, 5}},  // missing options read as 0
      {"abc", "3", {5, 8, 5, 5}},
      {"4", "1", {5, 6, 9, 13}},
  };
  for (const Case& c : cases) {
    LoadWord();
    SCOPED_TRACE(c.charDelay ? c.charDelay : "no options");
    const std::string before = Untouched();
    const std::vector<double> span2 = KeyFrames(2);
    if (c.charDelay) Set("Se_EtCharacterDelay", c.charDelay);
    if (c.strokeDelay) Set("Se_EtStrokeDelay", c.strokeDelay);
    ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(FirstKey(i), c.firstKeys.at(i)) << c.charDelay << " layer " << i;
    EXPECT_DOUBLE_EQ(KeyFrames(2).at(1) - KeyFrames(2).at(0), span2.at(1) - span2.at(0));
    EXPECT_EQ(Untouched(), before);
    EXPECT_EQ(h().undo.names(), std::vector<std::string>{"SV_Sequence_Layers"});
    EXPECT_TRUE(h().dialogs.empty());
  }
}

// Sequencing by itself moves each layer whole: a layer's motion goes with
// its start time, its keys keeping their place in it.
TEST_F(SqSeq, ALayersMotionMovesWithIt) {
  LoadWord();
  const host::Id moving = LayerAt(1);
  svtest::keyMoving(h().project, moving, {0, 0}, {100, 50});
  const host::Id tg = host::childByMatchName(h().project, host::findLayer(h().project, moving)->root,
                                             "ADBE Transform Group");
  const host::Id position = host::childByMatchName(h().project, tg, "ADBE Position");
  const std::vector<host::Keyframe> keys = h().project.props.at(position).keys;
  const double offset = Offset(1);
  Set("Se_EtCharacterDelay", "10");
  Set("Se_EtStrokeDelay", "2");
  ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
  ASSERT_DOUBLE_EQ(FirstKey(1), 7);
  EXPECT_DOUBLE_EQ(Offset(1) - offset, 7 - 30) << "moved whole, as its first key";
  const std::vector<host::Keyframe>& now = h().project.props.at(position).keys;
  ASSERT_EQ(now.size(), keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    EXPECT_EQ(host::seconds(now.at(k).time), host::seconds(keys.at(k).time)) << "in layer time";
    EXPECT_EQ(now.at(k).value.num, keys.at(k).value.num);
  }
}

TEST_F(SqSeq, NegativeDelayChangesNothing) {
  for (const auto& [charDelay, strokeDelay] : {std::pair{"-1", "2"}, std::pair{"3", "-1"}}) {
    LoadWord();
    const std::string before = Dump();
    const auto history = h().undo.names();
    Set("Se_EtCharacterDelay", charDelay);
    Set("Se_EtStrokeDelay", strokeDelay);
    ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(h().undo.names(), history);
  }
}

// Layers already where the delays put them are not moved again: run a second
// time, or with no delay on layers that start together, the command changes
// nothing and leaves no entry.
TEST_F(SqSeq, LayersInPlaceLeaveNoEntry) {
  for (const auto& [charDelay, strokeDelay] : {std::pair{"10", "2"}, std::pair{"0", "0"}, std::pair{"4", "1"}}) {
    SCOPED_TRACE(std::string(charDelay) + "/" + strokeDelay);
    LoadWord();
    Set("Se_EtCharacterDelay", charDelay);
    Set("Se_EtStrokeDelay", strokeDelay);
    ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
    const std::string placed = Dump();
    const auto history = h().undo.names();
    ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
    EXPECT_EQ(Dump(), placed);
    EXPECT_EQ(h().undo.names(), history);
    EXPECT_TRUE(h().dialogs.empty());
  }
}

TEST_F(SqSeq, NothingAnimatedSelected) {
  LoadWord();
  host::findComp(h().project, comp_)->selection.clear();
  const std::string before = Dump();
  Set("Se_EtCharacterDelay", "3");
  ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
  EXPECT_EQ(Dump(), before);
}

TEST_F(SqSeq, OneUndoEntryRestoresTheProject) {
  LoadWord();
  ExpectOneUndoEntry({{"Se_EtCharacterDelay", "10"}, {"Se_EtStrokeDelay", "2"}}, "Se_Sequence", "SV_Sequence_Layers");
}

// Each layer is moved once, the first (already in place) not at all: three changes.
TEST_F(SqSeq, AFailureAtAnyChangeLeavesNoTrace) {
  ExpectNoTraceAtEveryChange([&] { LoadWord(); }, {{"Se_EtCharacterDelay", "10"}, {"Se_EtStrokeDelay", "2"}},
                             "Se_Sequence", 3);
}

TEST_F(SqSeq, AFailedKeyReadLeavesNoTrace) {
  LoadWord();
  const std::string before = Dump();
  Set("Se_EtCharacterDelay", "10");
  host::failCall("AEGP_GetKeyframeTime", 4, 78);
  Run("Se_Sequence");
  EXPECT_EQ(Dump(), before);
  ASSERT_EQ(h().dialogs.size(), 1u);
  EXPECT_EQ(h().dialogs.at(0).text, "AEGP Error No78");
}

}  // namespace
}  // namespace sqtest

namespace sqtest {
namespace {

// The user's path: glyph layers made into write-ons, then staggered and timed.
class SqAfterMake : public SqTest {};

TEST_F(SqAfterMake, MadeLayersAreSequencedAndTimed) {
  Load({{"l (1)", 0, {}, "shape", "", "l"}, {"l (1)", 0, {}, "shape", "", "l"}, {"C (2)", 0, {}, "shape", "", "C"}},
       {0, 1, 2});
  const std::string before = Dump();
  Set("An_EtDuration", "20");
  ASSERT_EQ(Run("An_Make"), A_Err_NONE);
  ASSERT_TRUE(h().dialogs.empty());
  const double t0 = FirstKey(0);

  Set("Se_EtCharacterDelay", "10");
  Set("Se_EtStrokeDelay", "3");
  ASSERT_EQ(Run("Se_Sequence"), A_Err_NONE);
  Set("Se_EtKeyDuration", "6");
  ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
  EXPECT_EQ(KeyFrames(0), (std::vector<double>{t0, t0 + 6}));
  EXPECT_EQ(KeyFrames(1), (std::vector<double>{t0 + 3, t0 + 9}));
  EXPECT_EQ(KeyFrames(2), (std::vector<double>{t0 + 10, t0 + 16}));
  EXPECT_TRUE(h().dialogs.empty());

  for (int i = 0; i < 3; ++i) ASSERT_EQ(Undo(), A_Err_NONE);
  EXPECT_EQ(Dump(), before);
}

}  // namespace
}  // namespace sqtest
