// Key adjustment through the stand-in: the second SV_Value key of every
// selected animated layer moves to the chosen length after the first.
#include "host/model/Values.h"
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

// Re-timing keeps how the write-on moves: a held key stays held (the stroke
// still appears at once), an eased one keeps its ease.
TEST_F(SqKeys, AMovedKeyKeepsHowItMoves) {
  struct Case {
    const char* what;
    host::Interp in, out;
    host::Ease inEase, outEase;
  };
  const Case cases[] = {
      {"hold", host::Interp::Hold, host::Interp::Hold, {}, {}},
      {"Bezier, 75 % influence in", host::Interp::Bezier, host::Interp::Bezier, {0, 75}, {0.5, 20}},
      {"linear in, hold out", host::Interp::Linear, host::Interp::Hold, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadKeys();
    host::Project& p = h().project;
    const host::Layer& l = *host::findLayer(p, LayerAt(0));
    const host::Id effect = p.props.at(host::childByMatchName(p, l.root, "ADBE Effect Parade")).children.at(0);
    const host::Id slider = host::childByMatchName(p, effect, "ADBE Slider Control-0001");
    ASSERT_TRUE(host::setKeyInterp(p, slider, 1, c.in, c.out));
    ASSERT_TRUE(host::setKeyEase(p, slider, 1, 0, c.inEase, c.outEase));
    Set("Se_EtKeyDuration", "20");
    ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
    EXPECT_EQ(KeyFrames(0), (std::vector<double>{5, 25}));
    const host::Keyframe& moved = p.props.at(slider).keys.at(1);
    EXPECT_EQ(moved.value.num.at(0), 100);
    EXPECT_EQ(moved.inInterp, c.in);
    EXPECT_EQ(moved.outInterp, c.out);
    EXPECT_EQ(moved.inEase.at(0).influence, c.inEase.influence);
    EXPECT_EQ(moved.outEase.at(0).speed, c.outEase.speed);
    EXPECT_EQ(moved.outEase.at(0).influence, c.outEase.influence);
  }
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
  ExpectOneUndoEntry({{"Se_EtKeyDuration", "30"}}, "Se_AdjustKeys", "SV_Adjust_Keys");
}

// A key moves as delete, insert, set value, set interpolation, set ease:
// five changes per layer.
TEST_F(SqKeys, AFailureAtAnyChangeLeavesNoTrace) {
  ExpectNoTraceAtEveryChange([&] { LoadKeys(); }, {{"Se_EtKeyDuration", "12"}}, "Se_AdjustKeys", 10);
}

// Layer 1's third key lies 50 frames after its first: moving the second key
// there would replace it. The layer keeps its timing, and the user is told.
TEST_F(SqKeys, ALaterKeyIsNeverReplaced) {
  struct Case {
    const char* duration;
    std::vector<double> layer0, layer1;
    std::vector<std::string> dialogs;
  };
  const Case cases[] = {
      {"50", {5, 55}, {40, 50, 90},       // layer 1 left as it was
       {"Kept their timing (another key already lies where the write-on would end): e (2)"}},
      {"60", {5, 65}, {40, 90, 100}, {}},  // passing the third key keeps every key
  };
  for (const Case& c : cases) {
    LoadKeys();
    Set("Se_EtKeyDuration", c.duration);
    ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
    EXPECT_EQ(KeyFrames(0), c.layer0) << c.duration;
    EXPECT_EQ(KeyFrames(1), c.layer1) << c.duration;
    std::vector<std::string> shown;
    for (const auto& d : h().dialogs) shown.push_back(d.text);
    EXPECT_EQ(shown, c.dialogs) << c.duration;
    // Run again, the command has nothing left to do: no entry.
    const std::string done = Dump();
    const auto entries = h().undo.names();
    h().dialogs.clear();
    ASSERT_EQ(Run("Se_AdjustKeys"), A_Err_NONE);
    EXPECT_EQ(Dump(), done) << c.duration;
    EXPECT_EQ(h().undo.names(), entries) << c.duration;
  }
}

}  // namespace
}  // namespace sqtest
