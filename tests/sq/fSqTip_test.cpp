// The tip commands on write-on layers made by the make command: tips
// switched on and off, the tip sliders copied from one layer and pasted onto others.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "host/model/Values.h"
#include "ln/LnMakeFixture.h"
#include "sq/fSqTip.h"

namespace {

// Marks a store field that holds nothing copied. SetUp fills all three fields with it, and paste
// leaves a slider alone when its field holds it, as the paste tests check.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The three tip effect names, in the order of the store's fields: copy reads index 0 into vTipH, 1
// into vTipF and 2 into vTipL, as CopyThenPasteCarriesTheThreeSliders shows.
const std::u16string kTipNames[] = {u"SV_Tip_Scale", u"SV_Tip_Decay_Start", u"SV_Tip_Decay_End"};

class SqTip : public lnmake::LnMakeFixture {
 protected:
  std::vector<host::Id> layers;

  // Each test starts with two layers, l and S, made into write-ons and both selected, and a store
  // with nothing copied. The assertion stops the test if the make command did not leave its own
  // entry last.
  void SetUp() override {
    lnmake::LnMakeFixture::SetUp();
    fGetSetTipStrage() = tTipStore{kInf, kInf, kInf};  // as freshly loaded
    for (const char16_t* ch : {u"l", u"S"}) layers.push_back(addGlyph(ch));
    select(layers);
    run("An_Make");
    ASSERT_EQ(host::theHost().undo.names().back(), "SV_Animation_Make");
  }

  // The tip group is found by name among the first layer's glyph contents and the tip effects by
  // name among the layer's effects. slider() then goes from an effect down to its slider stream.
  host::Id tipGp(host::Id layer) const { return child(glyphContents(layer), u"SV_TipGp"); }
  host::Id tipFx(host::Id layer, const std::u16string& name) const { return child(effectsOf(layer), name); }
  host::Id slider(host::Id layer, const std::u16string& name) const {
    return host::childByMatchName(project(), tipFx(layer, name), "ADBE Slider Control-0001");
  }
  // Only the first number of the value is read, since setSlider writes only the first.
  double value(host::Id layer, const std::u16string& name) const {
    return host::valueAt(project(), slider(layer, name), host::Time{0, 30})->num.at(0);
  }
  void setSlider(host::Id layer, const std::u16string& name, double v) const {
    host::Value val;
    val.num.at(0) = v;
    ASSERT_TRUE(host::setValue(project(), slider(layer, name), val));
  }
  // The command leaves one undo entry of its name, and Undo brings back the project as it was.
  void runAndUndo(const std::string& command, const std::string& undoName, const std::string& before) {
    // Counting the entries before the run means the check asks for exactly one new entry, whatever
    // earlier runs left.
    const std::size_t entries = host::theHost().undo.names().size();
    run(command);
    ASSERT_EQ(host::theHost().undo.names().size(), entries + 1) << command;
    EXPECT_EQ(host::theHost().undo.names().back(), undoName);
    ASSERT_TRUE(host::theHost().undo.undo(project()));
    EXPECT_TRUE(sameDump(dump(), before)) << command;
  }
};

TEST_F(SqTip, OffThenOnSwitchesOnlyTheSelectedShapeLayersTips) {
  const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"x", host::CharStyle{}), u"x");
  // A non-group item that happens to share the tip group's name stays as it is.
  const host::Id impostor = host::addProperty(project(), glyphContents(layers.at(0)), "ADBE Vector Graphic - Fill");
  host::renameProperty(project(), impostor, u"SV_TipGp");
  const host::Id other = addGlyph(u"l");
  select({other});
  run("An_Make");
  // The text layer sits between the two made layers in the selection, so the commands must pass
  // over it without showing a dialog.
  select({layers.at(0), text, layers.at(1)});

  // Se_Off turns off the tip groups of both selected shape layers and leaves the unselected made
  // layer and the renamed fill on. Se_TipsOn then turns the two back on.
  run("Se_Off");
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Sequence_TipOff");
  EXPECT_FALSE(prop(tipGp(layers.at(0))).eyeball);
  EXPECT_FALSE(prop(tipGp(layers.at(1))).eyeball);
  EXPECT_TRUE(prop(tipGp(other)).eyeball);
  EXPECT_TRUE(prop(impostor).eyeball);
  EXPECT_TRUE(dialogs().empty());

  run("Se_TipsOn");
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Sequence_TipOn");
  EXPECT_TRUE(prop(tipGp(layers.at(0))).eyeball);
  EXPECT_TRUE(prop(tipGp(layers.at(1))).eyeball);
}

TEST_F(SqTip, CopyThenPasteCarriesTheThreeSliders) {
  const double set[] = {150, 12, 34};
  for (int i = 0; i < 3; ++i) setSlider(layers.at(0), kTipNames[i], set[i]);
  select({layers.at(0)});
  const std::size_t entries = host::theHost().undo.names().size();
  run("Se_FxCopy");
  EXPECT_EQ(host::theHost().undo.names().size(), entries);  // a group that changed nothing leaves no entry
  // Copy from the one selected layer fills every field: vTipH from SV_Tip_Scale, vTipF from
  // SV_Tip_Decay_Start and vTipL from SV_Tip_Decay_End.
  const tTipStore kept = fGetSetTipStrage();
  EXPECT_EQ(kept.vTipH, 150);
  EXPECT_EQ(kept.vTipF, 12);
  EXPECT_EQ(kept.vTipL, 34);

  select({layers.at(1)});
  run("Se_Paste");
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Sequence_Paste");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(value(layers.at(1), kTipNames[i]), set[i]);
}

TEST_F(SqTip, PasteBeforeAnyCopyChangesNothing) {
  // The store still holds kInf in every field from SetUp, so paste has nothing to write and the
  // dump must not change.
  const std::string before = dump();
  select(layers);
  run("Se_Paste");
  EXPECT_TRUE(sameDump(dump(), before));
}

// Copy reads the selected tip sliders wherever they are; the stores of names
// not met keep their earlier values.
TEST_F(SqTip, CopyFromASelectedSliderOnlyChangesItsOwnStore) {
  // Each field gets a different value so the test can see which one copy replaced: only vTipH
  // becomes 77.
  fGetSetTipStrage() = tTipStore{1, 2, 3};
  setSlider(layers.at(1), u"SV_Tip_Scale", 77);
  selectProps({tipFx(layers.at(1), u"SV_Tip_Scale")});
  run("Se_FxCopy");
  const tTipStore kept = fGetSetTipStrage();
  EXPECT_EQ(kept.vTipH, 77);
  EXPECT_EQ(kept.vTipF, 2);
  EXPECT_EQ(kept.vTipL, 3);
}

// A slider whose effect cannot be looked up is a failure shown to the user,
// not a property that is no tip slider.
TEST_F(SqTip, AFailedParentLookupIsReportedNotSkipped) {
  fGetSetTipStrage() = tTipStore{1, 2, 3};
  setSlider(layers.at(1), u"SV_Tip_Scale", 77);
  selectProps({tipFx(layers.at(1), u"SV_Tip_Scale")});
  const std::string before = dump();
  // The error code handed to failCall comes back as the dialog text. After the failure vTipH must
  // still be 1 and no undo group may be left open.
  host::failCall("AEGP_GetNewParentStreamRef", 1, 29);
  run("Se_FxCopy");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No29"});
  EXPECT_EQ(fGetSetTipStrage().vTipH, 1);
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_TRUE(host::theHost().undo.open.empty());
}

TEST_F(SqTip, CopyWithoutAShapeLayerKeepsTheStore) {
  struct Case {
    const char* what;
    std::vector<host::Id> selection;
  };
  const host::Id text = host::addTextLayer(project(), comp, host::makeText(u"x", host::CharStyle{}), u"x");
  // None of these selections is a single shape layer: there is no layer, a text layer, or both
  // made layers.
  const Case cases[] = {{"no active layer", {}}, {"a text layer", {text}}, {"two layers", layers}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fGetSetTipStrage() = tTipStore{kInf, 5, kInf};
    select(c.selection);
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run("Se_FxCopy");
    const tTipStore kept = fGetSetTipStrage();
    EXPECT_EQ(kept.vTipH, kInf);
    EXPECT_EQ(kept.vTipF, 5);
    EXPECT_EQ(kept.vTipL, kInf);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().hookLeaks, 0);
    EXPECT_EQ(host::theHost().hookEscapes, 0);
  }
}

TEST_F(SqTip, PasteLeavesKeyedSlidersAndUncopiedValuesAlone) {
  const host::Id keyed = slider(layers.at(1), u"SV_Tip_Decay_Start");
  // Keying Decay_Start on layer 1 makes it a slider that paste must skip.
  ASSERT_GE(host::insertKey(project(), keyed, host::Time{0, 30}), 0);
  const double decayBefore = value(layers.at(1), u"SV_Tip_Decay_Start");
  const double endBefore = value(layers.at(1), u"SV_Tip_Decay_End");
  // The store holds 42 for the scale and a decay start 10 above the current value, so an unchanged
  // value proves the slider was skipped. The decay end holds kInf, so paste leaves it alone.
  fGetSetTipStrage() = tTipStore{42, decayBefore + 10, kInf};
  select({layers.at(1)});
  run("Se_Paste");
  EXPECT_EQ(value(layers.at(1), u"SV_Tip_Scale"), 42);
  EXPECT_EQ(value(layers.at(1), u"SV_Tip_Decay_Start"), decayBefore);
  EXPECT_EQ(host::keyCount(project(), keyed), 1);
  EXPECT_EQ(value(layers.at(1), u"SV_Tip_Decay_End"), endBefore);
}

TEST_F(SqTip, EachCommandIsOneUndoEntryThatUndoesExactly) {
  // Every field is set, so Se_Paste changes all three sliders on both selected layers.
  fGetSetTipStrage() = tTipStore{60, 7, 8};
  select(layers);
  const std::string before = dump();
  runAndUndo("Se_Off", "SV_Sequence_TipOff", before);
  runAndUndo("Se_Paste", "SV_Sequence_Paste", before);
  // This Se_Off run is kept, so Se_TipsOn starts with the tips off and has something to switch.
  // Its undo must then bring back this off state.
  run("Se_Off");
  const std::string off = dump();
  runAndUndo("Se_TipsOn", "SV_Sequence_TipOn", off);
}

}  // namespace
