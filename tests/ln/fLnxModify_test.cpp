// Restore: the write-on taken off glyph layers, the outline left to be made again.
#include <gtest/gtest.h>

#include "ln/LnMakeFixture.h"

namespace {

// Fixture that adds glyph layers for "l" and "S" and selects them, so each test starts from two
// unmade glyphs the commands act on.
class LnxRestore : public lnmake::LnMakeFixture {
 protected:
  void SetUp() override {
    lnmake::LnMakeFixture::SetUp();
    for (const char16_t* ch : {u"l", u"S"}) layers.push_back(addGlyph(ch));
    select(layers);
  }
  // Reads back the layers of the comp's current selection, in entry order, so a test can check
  // that Restore leaves the same layers chosen.
  std::vector<host::Id> selection() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) out.push_back(e.layer);
    return out;
  }
  // Adds a Slider Control to the layer's effects under the given name, giving Restore's name
  // filter something to judge.
  host::Id addSlider(host::Id layer, const std::u16string& name) {
    const host::Id fx = host::addProperty(project(), effectsOf(layer), "ADBE Slider Control");
    host::renameProperty(project(), fx, name);
    return fx;
  }
  std::vector<host::Id> layers;
};

TEST_F(LnxRestore, GivesBackTheGlyph) {
  std::vector<host::PathShape> outlines;
  // Each glyph's first path is taken before the make, so its vertex count can be compared with
  // what Restore leaves.
  for (host::Id l : layers) outlines.push_back(pathAt(children(glyphContents(l)).at(0)));
  run();
  ASSERT_TRUE(dialogs().empty());
  // Glyph outlines are clockwise: the make command stores them reversed.
  std::vector<host::PathShape> made;
  // The made outline, already reversed by the make, is what Restore must keep: the check below
  // compares with this, not with the path taken before the make.
  for (host::Id l : layers) made.push_back(pathAt(child(glyphContents(l), u"SV_Original")));
  // The undo history length is taken here so that exactly one new entry for Restore can be
  // checked.
  const std::size_t entries = host::theHost().undo.names().size();
  run("An_Restore");
  EXPECT_TRUE(dialogs().empty()) << (dialogs().empty() ? "" : dialogs().front());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const host::Id layer = layers.at(i);
    SCOPED_TRACE(ascii(host::layerName(project(), layer)));
    EXPECT_TRUE(children(effectsOf(layer)).empty());
    // Only the glyph's own group is left among the layer contents.
    EXPECT_EQ(children(contentsOf(layer)).size(), 1u);  // the bone group gone
    const host::Id glyph = glyphContents(layer);
    // Only the outline and the glyph's fill remain in the glyph group, in that order.
    EXPECT_EQ(names(glyph), (std::vector<std::u16string>{u"SV_Original", u"Fill 1"}));
    EXPECT_TRUE(prop(child(glyph, u"SV_Original")).eyeball);
    const host::PathShape after = pathAt(child(glyph, u"SV_Original"));
    EXPECT_EQ(after, made.at(i));
    EXPECT_FALSE(after.open);
    EXPECT_EQ(after.vertices.size(), outlines.at(i).vertices.size());
  }
  EXPECT_EQ(selection(), layers);
  ASSERT_EQ(host::theHost().undo.names().size(), entries + 1);
  EXPECT_EQ(host::theHost().undo.names().back(), "SV_Animation_Restore");

  // Made again as if it had never been made.
  run();
  EXPECT_TRUE(dialogs().empty());
  for (host::Id l : layers) EXPECT_EQ(names(effectsOf(l)).size(), 5u);
  EXPECT_EQ(names(glyphContents(layers.at(0))).at(0), u"SV_Stroke");
}

// Only "SV_" with something after it, in that case, is taken as generated.
TEST_F(LnxRestore, EffectsByName) {
  const host::Id layer = layers.at(0);
  // Only "SV_Value_Out" and "SV_x" count as generated: "SV_" has nothing after the prefix,
  // "sv_Value" differs in case and "Mine" lacks the prefix, so those three must survive.
  for (const char16_t* n : {u"SV_Value_Out", u"SV_", u"sv_Value", u"Mine", u"SV_x"}) addSlider(layer, n);
  // A hand-made group whose name starts with the prefix, nested group included, is expected to go
  // as well, leaving one contents group.
  const host::Id user = addGroup(contentsOf(layer), u"SV_User");
  addGroup(groupContents(user), u"SV_Inner");
  select({layer});
  run("An_Restore");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(names(effectsOf(layer)), (std::vector<std::u16string>{u"SV_", u"sv_Value", u"Mine"}));
  EXPECT_EQ(children(contentsOf(layer)).size(), 1u);
  EXPECT_EQ(selection(), std::vector<host::Id>{layer});
}

TEST_F(LnxRestore, NothingToWorkOn) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"no shape layer selected",
       [&] {
         const host::Id solid = host::addSolidLayer(project(), comp, u"solid", host::Color{});
         select({solid});
       }},
      {"no active composition", [&] { project().viewerActive = false; }},
  };
  // The cases share one fixture with no reset between them, so the second runs with the solid from
  // the first still selected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // The dump is taken after prepare, so only Restore's own effect on the project is compared.
    const std::string before = dump();
    run("An_Restore");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

TEST_F(LnxRestore, AFailureLeavesNoTrace) {
  run();
  const std::string made = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  // The seventh "AEGP_DeleteStream" call fails with error 33 in the middle of Restore; the
  // project, history and one dialog show that the partial work was taken back.
  host::failCall("AEGP_DeleteStream", 7, 33);
  run("An_Restore");
  EXPECT_TRUE(sameDump(dump(), made));
  EXPECT_EQ(host::theHost().undo.names(), history);
  EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No33"});
}

}  // namespace
