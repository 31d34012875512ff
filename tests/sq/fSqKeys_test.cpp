// Key adjustment through the stand-in: the second SV_Value key of every
// selected animated layer moves to the chosen length after the first.
#include "sq/SqFixture.h"

namespace sqtest {
namespace {

class SqKeys : public SqTest {
 protected:
  void LoadKeys() {
    Load({{"H (1)", 5, {0, 25}},         // 0
          {"e (2)", 30, {10, 20, 60}},   // 1: three keys, only the second moves
          {"T", 3, {0, 25}, "text"},     // 2: not a shape layer
          {"l", 7, {4}},                 // 3: one key only
          {"y (3)", 13, {0, 25}}},       // 4: not selected
         {1, 0, 2, 3});
  }
};

TEST_F(SqKeys, SecondKeyFollowsTheFirstByTheDuration) {
  LoadKeys();
  const std::vector<double> other2 = KeyFrames(2), other3 = KeyFrames(3), other4 = KeyFrames(4);
  Set("Se_EtKeyDuration", "12");
  ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
  EXPECT_EQ(KeyFrames(0), (std::vector<double>{5, 17}));
  EXPECT_EQ(KeyFrames(1), (std::vector<double>{40, 52, 90}));
  EXPECT_EQ(KeyFrames(2), other2);
  EXPECT_EQ(KeyFrames(3), other3);
  EXPECT_EQ(KeyFrames(4), other4);
  // The moved key keeps its value: 12 frames at 25 fps is 0.48 s.
  const host::Project& p = h().project;
  const host::Layer& l = *host::findLayer(p, LayerAt(0));
  const host::Id effect = p.props.at(host::childByMatchName(p, l.root, "ADBE Effect Parade")).children.at(0);
  const host::Property& slider = p.props.at(host::childByMatchName(p, effect, "ADBE Slider Control-0001"));
  EXPECT_DOUBLE_EQ(host::seconds(slider.keys.at(1).time) - host::seconds(slider.keys.at(0).time), 0.48);
  EXPECT_TRUE(h().dialogs.empty());
}

TEST_F(SqKeys, DurationBelowOneFrameChangesNothing) {
  for (const char* duration : {"0", "-3", "abc", ""}) {
    LoadKeys();
    const std::string before = Dump();
    const auto history = h().undo.names();
    if (*duration) Set("Se_EtKeyDuration", duration);
    ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
    EXPECT_EQ(Dump(), before) << duration;
    EXPECT_EQ(h().undo.names(), history) << duration;
  }
}

TEST_F(SqKeys, OneUndoEntryRestoresTheProject) {
  LoadKeys();
  const std::string before = Dump();
  const auto history = h().undo.names();
  Set("Se_EtKeyDuration", "30");
  ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
  ASSERT_NE(Dump(), before);
  auto expected = history;
  expected.push_back("SV_Adjust_Keys");
  EXPECT_EQ(h().undo.names(), expected);
  ASSERT_EQ(Undo(), A_Err_NONE);
  EXPECT_EQ(Dump(), before);
}

TEST_F(SqKeys, AFailureAtAnyChangeLeavesNoTrace) {
  // Per layer: delete, insert, set value, set ease.
  for (int k = 1; k <= 8; ++k) {
    LoadKeys();
    const std::string before = Dump();
    const auto history = h().undo.names();
    Set("Se_EtKeyDuration", "12");
    host::failChange(k, 77);
    Run("Se_AdjustKeys");
    EXPECT_EQ(Dump(), before) << "change " << k;
    EXPECT_EQ(h().undo.names(), history) << "change " << k;
    ASSERT_EQ(h().dialogs.size(), 1u) << "change " << k;
    EXPECT_EQ(h().dialogs.at(0).text, "AEGP Error No77");
  }
}

}  // namespace
}  // namespace sqtest
