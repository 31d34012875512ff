// A composition of glyph shape layers with the plug-in loaded, and the make
// command run the way the panel runs it.
#pragma once
#include <string>
#include <vector>

#include "Sv.h"
#include "host/Driver.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "support/PathsFixture.h"

namespace lnmake {

// Each test starts the plug-in in SetUp, and TearDown expects the host's hookEscapes and hookLeaks
// counts to be zero, so a test leaving either nonzero fails even when its own checks pass.
struct LnMakeFixture : svtest::PathsFixture {
  void SetUp() override {
    svtest::PathsFixture::SetUp();
    ASSERT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE);
    // Every test starts with a 30-frame make duration; a test that calls setOption with the same
    // key replaces it.
    setOption("An_EtDuration", "30");
  }
  void TearDown() override {
    EXPECT_EQ(host::theHost().hookEscapes, 0);
    EXPECT_EQ(host::theHost().hookLeaks, 0);
    svtest::PathsFixture::TearDown();
  }

  static void setOption(const std::string& key, const std::string& value) {
    // Options are stored as text under the "Settings_Scriveline" preferences section, so numbers
    // are passed as strings.
    host::theHost().preferences["Settings_Scriveline"][key] = value;
  }

  // The panel: the command name, the menu item, then the host's next idle call.
  static void run(const std::string& command = "An_Make") {
    setOption("CommandType", command);
    const AEGP_Command item = host::findMenuCommand("Scriveline");
    // A fatal assertion here returns only from run, not from the calling test, so the test goes on
    // after a missing menu item.
    ASSERT_NE(item, 0);
    ASSERT_EQ(host::invokeCommand(item), A_Err_NONE);
    // The idle call comes after a successful invoke, so the test reads the model only after that
    // call has run.
    host::runIdle();
  }

  // A glyph layer as Create Shapes from Text leaves it: a group per
  // character holding its outlines and a fill.
  host::Id addGlyph(const std::u16string& ch) {
    const host::Id layer = addGlyphLayer(ch, ch);
    // The glyph's group is the first child of the layer's contents, and the fill goes into that
    // group's own contents.
    const host::Id group = host::childAt(project(), contentsOf(layer), 0);
    host::addProperty(project(), groupContents(group), "ADBE Vector Graphic - Fill");
    return layer;
  }

  void select(const std::vector<host::Id>& layers) { selectEntries(layers, &host::SelectionEntry::layer); }
  void selectProps(const std::vector<host::Id>& props) {
    selectEntries(props, &host::SelectionEntry::property);
  }
  // The member pointer sets either the layer or the property of each entry and leaves the other
  // field at its default; select({a, b}) makes two entries whose layers are a and b.
  void selectEntries(const std::vector<host::Id>& ids, host::Id host::SelectionEntry::*field) {
    std::vector<host::SelectionEntry> entries;
    for (host::Id id : ids) {
      host::SelectionEntry e;
      e.*field = id;
      entries.push_back(e);
    }
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }

  // ---- reading the model back

  static const host::Property& prop(host::Id id) { return *host::findProp(project(), id); }
  static std::vector<host::Id> children(host::Id id) { return prop(id).children; }
  static std::vector<std::u16string> names(host::Id group) {
    std::vector<std::u16string> out;
    for (host::Id c : children(group)) out.push_back(prop(c).name);
    return out;
  }
  // Returns the first child with that name, or kNoId when there is none, which tests use to check
  // that something is absent.
  static host::Id child(host::Id group, const std::u16string& name) {
    for (host::Id c : children(group)) {
      if (prop(c).name == name) return c;
    }
    return host::kNoId;
  }
  host::Id effectsOf(host::Id layer) const {
    return host::childByMatchName(project(), host::findLayer(project(), layer)->root, "ADBE Effect Parade");
  }
  host::Id glyphContents(host::Id layer) const {
    return groupContents(host::childAt(project(), contentsOf(layer), 0));
  }
  // Each UTF-16 code unit is converted to one char, so only ASCII text comes through unchanged.
  static std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }
  static std::vector<std::string> dialogs() {
    std::vector<std::string> out;
    for (const host::Dialog& d : host::theHost().dialogs) out.push_back(d.text);
    return out;
  }
  static std::vector<std::string> infoTexts() {
    std::vector<std::string> out;
    // Collects the detail of each PF_InfoDrawText call, in the order the host recorded the calls.
    for (const host::CallRecord& c : host::theHost().calls) {
      if (c.name == "PF_InfoDrawText") out.push_back(c.detail);
    }
    return out;
  }
};

}  // namespace lnmake
