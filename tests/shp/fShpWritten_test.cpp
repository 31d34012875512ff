// Divide, unify and extract on layers that hold a write-on: its generated
// paths are not the user's, so a written layer is never split apart or
// gathered into another; it stays as it is, and is named where the command
// would have had to take its write-on apart.
#include <string>
#include <vector>

#include "txt/TxtFixture.h"

namespace {

struct ShpWritten : txtest::TxtFixture {
  // A glyph layer made into a write-on, as the make leaves it.
  host::Id madeGlyph(const std::u16string& ch, double x = 300) {
    const host::Id layer = addGlyph(ch);
    setNum(lyrTfm(layer, "ADBE Position"), x, 400, 0);
    select({layer});
    run("An_Make");
    EXPECT_TRUE(dialogs().empty()) << dialogs().front();
    EXPECT_NE(child(glyphContents(layer), u"SV_Stroke"), host::kNoId);
    host::theHost().dialogs.clear();
    return layer;
  }
  // The names of the layer's effects.
  std::vector<std::u16string> effectNames(host::Id layer) { return names(effectsOf(layer)); }
  // Every path group of the layer, by name, in tree order.
  std::vector<std::u16string> pathNames(host::Id layer) {
    std::vector<std::u16string> out;
    collect(host::findLayer(project(), layer)->root, out);
    return out;
  }
  static void collect(host::Id id, std::vector<std::u16string>& out) {
    const host::Property& p = prop(id);
    if (p.matchName == "ADBE Vector Shape - Group") out.push_back(p.name);
    for (host::Id c : p.children) collect(c, out);
  }
  // A command that leaves the written layers as they were: no change, no
  // entry, and the message `shown` (none when empty).
  void expectLeftAsTheyWere(const std::string& command, const std::vector<std::string>& shown) {
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run(command);
    EXPECT_TRUE(sameDump(dump(), before)) << command;
    EXPECT_EQ(host::theHost().undo.names(), history) << command;
    EXPECT_EQ(dialogs(), shown) << command;
  }
};

const std::vector<std::u16string> kMadePaths = {u"SV_Stroke", u"SV_Tip", u"SV_Original", u"SV_Bone"};

// A made "l" is one outline with the write-on drawn from it: divide leaves
// it whole (not four layers each with its own SV_Value), and says nothing,
// as for any layer of one outline.
TEST_F(ShpWritten, DivideLeavesAMadeLayerWhole) {
  const host::Id l = madeGlyph(u"l");
  ASSERT_EQ(pathNames(l), kMadePaths);
  expectLeftAsTheyWere("La_Divide", {});
  EXPECT_EQ(layers(), std::vector<host::Id>{l});
  EXPECT_EQ(selectedLayers(), std::vector<host::Id>{l});
}

// Beside a plain layer of two outlines: that one is divided, the made one
// stays exactly as it was; one entry, and Undo gives the project back.
TEST_F(ShpWritten, DivideSplitsThePlainLayerBesideAMadeOne) {
  const host::Id l = madeGlyph(u"l");
  const host::Id i = addGlyph(u"i");
  const std::string made = layerDump(l);
  select({l, i});
  const std::string before = dump();
  const std::vector<std::string> history = host::theHost().undo.names();
  run("La_Divide");
  EXPECT_TRUE(dialogs().empty());
  ASSERT_EQ(layers().size(), 3u);
  EXPECT_EQ(layerDump(l), made);
  for (host::Id piece : layers()) {
    if (piece == l) continue;
    EXPECT_EQ(nameOf(piece), u"i");
    EXPECT_EQ(pathNames(piece).size(), 1u);
  }
  expectOneUndoEntry(before, history, "SV_Layer_Divide");
}

// A made layer to which the user added an outline of their own: dividing it
// would split the write-on from its outline. It is named and left.
TEST_F(ShpWritten, DivideNamesAMadeLayerWithAnotherOutline) {
  const host::Id l = madeGlyph(u"l");
  const std::vector<host::GlyphChar> dot = host::glyphOutlines(u".");
  addPath(glyphContents(l), host::pathOf(dot.at(0).outlines.at(0)), u"Dot");
  select({l});
  expectLeftAsTheyWere("La_Divide", {"Not divided, left as they were (they hold a write-on): l"});
  EXPECT_EQ(layers().size(), 1u);
}

// Unify on written stroke layers of one character gathers nothing: the
// strokes, tips and bones stay where they were drawn, and the layers are
// named in one message.
TEST_F(ShpWritten, UnifyLeavesWrittenLayersAsTheyWere) {
  setOption("Se_EtCharacterDelay", "10");
  setOption("Se_EtStrokeDelay", "4");
  addText(u"H", 100, 300, 100);
  run("Gl_Writeon");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  std::vector<host::Id> strokes = selectedLayers();
  ASSERT_EQ(strokes.size(), 3u);
  std::vector<std::string> kept;
  for (host::Id s : strokes) {
    EXPECT_EQ(pathNames(s), kMadePaths);
    kept.push_back(layerDump(s));
  }
  const std::vector<std::string> history = host::theHost().undo.names();
  run("La_Unify");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not unified, left as they were (they hold a write-on): H, H, H"});
  EXPECT_EQ(host::theHost().undo.names(), history);
  ASSERT_EQ(layers().size(), 4u);
  for (std::size_t k = 0; k < strokes.size(); ++k) EXPECT_EQ(layerDump(strokes.at(k)), kept.at(k)) << k;
}

// A written layer between two plain ones of the same name parts them: the
// plain ones are not joined across it (that would restack what it draws
// over), and only the written one is named.
TEST_F(ShpWritten, AWrittenLayerPartsARunAndIsNamed) {
  const host::Id top = addGlyph(u"l");
  const host::Id mid = madeGlyph(u"l", 400);
  const host::Id low = addGlyph(u"l");
  host::reorderLayer(project(), top, 0);
  host::reorderLayer(project(), mid, 1);
  host::reorderLayer(project(), low, 2);
  setNum(lyrTfm(top, "ADBE Position"), 200, 400, 0);
  setNum(lyrTfm(low, "ADBE Position"), 500, 400, 0);
  const std::string made = layerDump(mid);
  select({top, mid, low});
  run("La_Unify");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"Not unified, left as they were (they hold a write-on): l"});
  EXPECT_EQ(layers(), (std::vector<host::Id>{top, mid, low}));
  EXPECT_EQ(layerDump(mid), made);
  EXPECT_EQ(pathNames(top).size(), 1u);
  EXPECT_EQ(pathNames(low).size(), 1u);
}

// Extract on a written layer, whichever of its paths are chosen: named,
// nothing changed.
TEST_F(ShpWritten, ExtractNamesAWrittenLayer) {
  for (const std::u16string& chosen : {std::u16string(u"SV_Original"), std::u16string(u"SV_Stroke")}) {
    SCOPED_TRACE(ascii(chosen));
    nextCase();
    const host::Id l = madeGlyph(u"l");
    std::vector<host::SelectionEntry> entries{host::SelectionEntry{l, host::kNoId, {}},
                                              host::SelectionEntry{host::kNoId, child(glyphContents(l), chosen), {}}};
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
    expectLeftAsTheyWere("La_Extract", {"Not extracted, left as it was (it holds a write-on): l"});
    EXPECT_EQ(layers().size(), 1u);
  }
}

// Once the write-on is stripped the outline is the user's again: the layer
// with a second outline added is divided as any other.
TEST_F(ShpWritten, ARestoredLayerIsDividedAsAnyOther) {
  const host::Id l = madeGlyph(u"l");
  select({l});
  run("An_Restore");
  ASSERT_TRUE(dialogs().empty()) << dialogs().front();
  ASSERT_EQ(pathNames(l), std::vector<std::u16string>{u"SV_Original"});
  const std::vector<host::GlyphChar> dot = host::glyphOutlines(u".");
  addPath(glyphContents(l), host::pathOf(dot.at(0).outlines.at(0)), u"Dot");
  run("La_Divide");
  EXPECT_TRUE(dialogs().empty());
  ASSERT_EQ(layers().size(), 2u);
  for (host::Id piece : layers()) EXPECT_EQ(pathNames(piece).size(), 1u);
}

}  // namespace
