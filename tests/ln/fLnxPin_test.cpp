// The pin commands run from the panel on a glyph outline with vertices
// selected: squares named by vertex index in SV_Pins, one undo entry each.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LnMakeFixture.h"
#include "ln/fLnxPin.h"

namespace {

struct LnxPinCmdTest : lnmake::LnMakeFixture {
  host::Id layer = host::kNoId;
  host::Id path = host::kNoId;  // the outline's path group
  int n = 0;

  void SetUp() override {
    LnMakeFixture::SetUp();
    layer = addGlyph(u"L");
    path = children(glyphContents(layer)).at(0);
    n = static_cast<int>(prop(pathStream(path)).value.path.vertices.size());
  }

  void selectVertices(const std::set<int>& vertices) {
    host::SelectionEntry e;
    e.property = path;
    e.vertices = vertices;
    ASSERT_TRUE(host::setSelection(project(), comp, {e}));
  }

  host::Id typeContents(const std::u16string& type) const {
    const host::Id pins = child(glyphContents(layer), u"SV_Pins");
    if (pins == host::kNoId) return host::kNoId;
    const host::Id group = child(groupContents(pins), type);
    return group == host::kNoId ? group : groupContents(group);
  }

  // The square names of one type, in group order.
  std::vector<std::string> pins(const std::u16string& type) const {
    std::vector<std::string> out;
    const host::Id ctt = typeContents(type);
    if (ctt == host::kNoId) return out;
    for (host::Id c : children(ctt)) {
      if (prop(c).matchName == "ADBE Vector Shape - Rect") out.push_back(ascii(prop(c).name));
    }
    return out;
  }

  // The project as Undo must bring it back: the selection probe leaves the
  // path selected without its vertices.
  std::string dumpWithPathsSelected() const {
    host::Project copy = project();
    for (auto& e : host::findComp(copy, comp)->selection) e.vertices.clear();
    return host::dumpProject(copy);
  }

  static std::vector<std::string> history() { return host::theHost().undo.names(); }

  // The command says `said` alone and changes nothing: the project as
  // before (the probe leaves the path chosen without its vertices), the
  // probe's entry only.
  void expectSaidOnly(const char* command, const std::string& said) {
    const std::string before = dumpWithPathsSelected();
    std::vector<std::string> entries = history();
    run(command);
    EXPECT_EQ(dialogs(), std::vector<std::string>{said});
    EXPECT_TRUE(sameDump(dump(), before));
    entries.push_back("GetSelectedIndexes");
    EXPECT_EQ(history(), entries) << "the probe's entry only";
  }
};

// A command on selected vertices and the squares of its type afterwards.
struct Case {
  const char* command;
  const char16_t* type;
  std::set<int> vertices;
  std::vector<std::string> want;
  const char* undo = "";
};

TEST_F(LnxPinCmdTest, PutsEachTypeOnTheSelectedVertices) {
  ASSERT_GE(n, 5);
  const Case cases[] = {
      {"An_Start", u"Start", {1}, {"1"}, "SV_Animation_Start"},
      {"An_End", u"End", {2, 3}, {"2", "3"}, "SV_Animation_End"},
      {"An_Lock", u"Lock", {0, 3}, {"0", "3"}, "SV_Animation_Lock"},
      {"An_Mute", u"Mute", {1, 2, 4}, {"1", "2", "4"}, "SV_Animation_Mute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    nextCase();
    selectVertices(c.vertices);
    const std::string before = dumpWithPathsSelected();
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(ascii(prop(path).name), "SV_Original");
    const host::Id pinsGp = child(glyphContents(layer), u"SV_Pins");
    ASSERT_NE(pinsGp, host::kNoId);
    // Right after the outline, holding the four type groups in order.
    const std::vector<host::Id> siblings = children(glyphContents(layer));
    EXPECT_EQ(siblings.at(1), pinsGp);
    const std::vector<std::u16string> types = names(groupContents(pinsGp));
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(std::vector<std::u16string>(types.begin(), types.begin() + 4),
              (std::vector<std::u16string>{u"Start", u"End", u"Lock", u"Mute"}));
    EXPECT_EQ(pins(c.type), c.want);
    for (const char16_t* other : {u"Start", u"End", u"Lock", u"Mute"}) {
      if (std::u16string(other) != c.type) {
        EXPECT_TRUE(pins(other).empty()) << ascii(other);
      }
    }
    // Each square follows its vertex by expression; the fill comes last.
    const std::vector<host::Id> items = children(typeContents(c.type));
    EXPECT_EQ(prop(items.back()).matchName, "ADBE Vector Graphic - Fill");
    const host::Id pos = host::childByMatchName(project(), items.front(), "ADBE Vector Rect Position");
    EXPECT_EQ(ascii(prop(pos).expression),
              "var vPath = thisProperty.propertyGroup(6)(\"SV_Original\").path; "
              "vPath.points()[thisProperty.propertyGroup(1).name];");
    // A square sized from the glyph, far smaller than it.
    const host::Value size = prop(host::childByMatchName(project(), items.front(), "ADBE Vector Rect Size")).value;
    EXPECT_GT(size.num.at(0), 0.5);
    EXPECT_LT(size.num.at(0), 100.0);
    EXPECT_EQ(size.num.at(0), size.num.at(1));

    ASSERT_FALSE(history().empty());
    EXPECT_EQ(history().back(), c.undo);
    ASSERT_TRUE(host::theHost().undo.undo(project()));
    EXPECT_TRUE(sameDump(dump(), before));
  }
}

// A vertex carries one pin: a new Start replaces the old one, a Mute on a
// Lock vertex takes the whole pair away, Remove deletes what is selected.
TEST_F(LnxPinCmdTest, ReplacesAndRemoves) {
  ASSERT_GE(n, 5);
  selectVertices({1});
  run("An_Start");
  selectVertices({2});
  run("An_Start");
  EXPECT_EQ(pins(u"Start"), std::vector<std::string>{"2"});

  selectVertices({0, 3});
  run("An_Lock");
  selectVertices({3});
  run("An_Mute");
  EXPECT_TRUE(pins(u"Lock").empty());
  EXPECT_EQ(pins(u"Mute"), std::vector<std::string>{"3"});

  selectVertices({3});
  run("An_End");
  EXPECT_TRUE(pins(u"Mute").empty());
  EXPECT_EQ(pins(u"End"), std::vector<std::string>{"3"});

  selectVertices({2, 3});
  const std::string before = dumpWithPathsSelected();
  run("An_Remove");
  EXPECT_TRUE(pins(u"Start").empty());
  EXPECT_TRUE(pins(u"End").empty());
  EXPECT_EQ(history().back(), "SV_Animation_Remove");
  ASSERT_TRUE(host::theHost().undo.undo(project()));
  EXPECT_TRUE(sameDump(dump(), before));
}

// Selections a type does not take put no pin and change nothing: no
// preparation, no entry.
TEST_F(LnxPinCmdTest, RejectedSelectionsPutNothing) {
  ASSERT_GE(n, 5);
  const Case cases[] = {
      {"An_Start", u"Start", {0, 1, 2}, {}},
      {"An_End", u"End", {1, 3}, {}},
      {"An_Lock", u"Lock", {2}, {}},
      {"An_Lock", u"Lock", {1, 2, 3}, {}},
      {"An_Start", u"Start", {0, n - 1}, {"0", std::to_string(n - 1)}},  // around the closing segment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.vertices.size()));
    nextCase();
    selectVertices(c.vertices);
    std::vector<std::string> history = host::theHost().undo.names();
    run(c.command);
    if (c.want.empty()) {
      const std::string type = ascii(c.type);
      const std::string need =
          type == "Lock" ? "two vertices of the outline" : "one vertex of the outline, or two neighbours";
      EXPECT_EQ(dialogs(), std::vector<std::string>{"No " + type + " pin put on \"L / Path 1\": choose " + need + "."});
    } else {
      EXPECT_TRUE(dialogs().empty());
    }
    if (c.want.empty()) {
      history.push_back("GetSelectedIndexes");
      EXPECT_EQ(host::theHost().undo.names(), history) << "the probe's entry only";
      EXPECT_EQ(child(glyphContents(layer), u"SV_Pins"), host::kNoId);
    } else {
      EXPECT_EQ(pins(c.type), c.want);
    }
  }
}

// Nothing selected: no command changes the project; each says what to choose.
TEST_F(LnxPinCmdTest, NothingSelectedDoesNothing) {
  const std::pair<const char*, const char*> said[] = {
      {"An_Start", "Nothing pinned: choose one vertex of the outline, or two neighbours."},
      {"An_End", "Nothing pinned: choose one vertex of the outline, or two neighbours."},
      {"An_Lock", "Nothing pinned: choose two vertices of the outline."},
      {"An_Mute", "Nothing pinned: choose vertices of the outline."},
      {"An_Remove", "Nothing unpinned: choose vertices of the outline that carry pins."},
  };
  for (const auto& [command, text] : said) {
    SCOPED_TRACE(command);
    nextCase();
    ASSERT_TRUE(host::setSelection(project(), comp, {}));
    const std::string before = dump();
    const std::vector<std::string> entries = history();
    run(command);
    EXPECT_EQ(dialogs(), std::vector<std::string>{text});
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history(), entries);
    EXPECT_EQ(child(glyphContents(layer), u"SV_Pins"), host::kNoId);
  }
}

// A pin put where it stands already changes nothing, and says so: where the
// pin stands.
TEST_F(LnxPinCmdTest, APinThatStandsAlreadyIsSaid) {
  ASSERT_GE(n, 5);
  struct Row {
    const char* command;
    std::set<int> first, again;
    std::string said;
  };
  const Row rows[] = {
      {"An_Start", {1}, {1}, "Nothing pinned in \"L\": the Start pin stands on vertex 1 already."},
      {"An_End", {2, 3}, {2, 3}, "Nothing pinned in \"L\": the End pin stands on vertices 2 and 3 already."},
      {"An_Lock", {0, 3}, {0, 3}, "Nothing pinned in \"L\": the Lock pin stands on vertices 0 and 3 already."},
      {"An_Mute", {1, 2, 4}, {2}, "Nothing pinned in \"L\": a Mute pin stands on vertex 2 already."},
      {"An_Mute", {1, 2, 4}, {1, 4}, "Nothing pinned in \"L\": Mute pins stand on vertices 1 and 4 already."},
      {"An_Mute", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4},
       "Nothing pinned in \"L\": Mute pins stand on all 5 chosen vertices already."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.said);
    nextCase();
    selectVertices(r.first);
    run(r.command);
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    selectVertices(r.again);
    expectSaidOnly(r.command, r.said);
  }
}

// A pin command leaves its path chosen whole (every vertex reads as chosen),
// so a Start run again at once has one vertex no more: that is said, with
// where the Start pin stands. Chosen whole from the start likewise.
TEST_F(LnxPinCmdTest, APathChosenWholeIsSaid) {
  ASSERT_GE(n, 5);
  selectVertices({1});
  run("An_Start");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  struct Row {
    const char* command;
    std::string said;
  };
  const std::string whole = "\": the whole path is chosen, or every vertex of it";
  const Row rows[] = {
      {"An_Start", "No Start pin put on \"L / SV_Original" + whole +
                       " (the Start pin stands on vertex 1); choose one vertex of the outline, or two neighbours."},
      {"An_End", "No End pin put on \"L / SV_Original" + whole + "; choose one vertex of the outline, or two neighbours."},
      {"An_Lock", "No Lock pin put on \"L / SV_Original" + whole + "; choose two vertices of the outline."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    host::theHost().dialogs.clear();
    expectSaidOnly(r.command, r.said);
  }
  nextCase();
  host::SelectionEntry e;
  e.property = path;
  ASSERT_TRUE(host::setSelection(project(), comp, {e}));
  run("An_End");
  EXPECT_EQ(dialogs(), std::vector<std::string>{"No End pin put on \"L / Path 1" + whole +
                                                "; choose one vertex of the outline, or two neighbours."});
  EXPECT_EQ(child(glyphContents(layer), u"SV_Pins"), host::kNoId);
}

// A chosen layer that has no path to choose vertices on is said to have
// none, not sent to an outline it lacks; nothing changes, no entry is left.
TEST_F(LnxPinCmdTest, ALayerWithoutAPathIsSaidSo) {
  struct Kind {
    const char* what;
    std::function<host::Id()> add;
    std::string why;
  };
  const Kind kinds[] = {
      {"text", [&] { return host::addTextLayer(project(), comp, host::makeText(u"A", host::CharStyle{}), u"X"); },
       "a text layer has no outline"},
      {"camera", [&] { return host::addCameraLayer(project(), comp, u"X"); }, "a camera has no outline"},
      {"empty shape layer", [&] { return host::addShapeLayer(project(), comp, u"X"); }, "it holds no path"},
      {"null", [&] { return host::addNullLayer(project(), comp, u"X"); }, "it is no shape layer and has no outline"},
  };
  const std::pair<const char*, std::string> commands[] = {
      {"An_Start", "pinned in \"X\": @; choose, on a shape layer, one vertex of the outline, or two neighbours."},
      {"An_End", "pinned in \"X\": @; choose, on a shape layer, one vertex of the outline, or two neighbours."},
      {"An_Lock", "pinned in \"X\": @; choose, on a shape layer, two vertices of the outline."},
      {"An_Mute", "pinned in \"X\": @; choose, on a shape layer, vertices of the outline."},
      {"An_Remove", "unpinned in \"X\": @; choose, on a shape layer, vertices of the outline that carry pins."},
  };
  for (const Kind& k : kinds) {
    for (const auto& [command, said] : commands) {
      SCOPED_TRACE(std::string(k.what) + " " + command);
      nextCase();
      select({k.add()});
      const std::string before = dump();
      const std::vector<std::string> entries = history();
      run(command);
      std::string want = "Nothing " + said;
      want.replace(want.find('@'), 1, k.why);
      EXPECT_EQ(dialogs(), std::vector<std::string>{want});
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(history(), entries);
    }
  }
}

}  // namespace

namespace {

// Squares edited by hand: a name that is no number is never removed, and an
// odd Lock count pairs from the last square, leaving the first alone.
TEST_F(LnxPinCmdTest, RemoveKeepsUnreadNamesAndTheUnpairedLock) {
  ASSERT_GE(n, 5);
  selectVertices({4});
  run("An_Start");  // prepares SV_Pins, away from the vertices removed below
  const auto addSquare = [&](const std::u16string& type, const std::u16string& name) {
    const host::Id ctt = typeContents(type);
    const host::Id r = host::addProperty(project(), ctt, "ADBE Vector Shape - Rect");
    host::renameProperty(project(), r, name);
  };
  for (const char16_t* name : {u"x", u"1"}) addSquare(u"Mute", name);
  for (const char16_t* name : {u"1", u"2", u"3"}) addSquare(u"Lock", name);
  selectVertices({1, 2});
  run("An_Remove");
  EXPECT_EQ(pins(u"Mute"), std::vector<std::string>{"x"});
  EXPECT_EQ(pins(u"Lock"), std::vector<std::string>{"1"});
}

// Pins go on the layer's outline only. A vertex of the write-on's own paths,
// or a second path beside an outline already named SV_Original, changes
// nothing and says why; renaming it would leave two SV_Original paths that
// no command could make or restore again.
TEST_F(LnxPinCmdTest, PathsThatAreNotTheOutlineTakeNoPins) {
  struct Where {
    const char* what;
    std::u16string name;  // the path group to select
  };
  const Where wheres[] = {{"stroke", u"SV_Stroke"}, {"tip", u"SV_Tip"}, {"bone", u"SV_Bone"},
                          {"second path", u"Path 2"}};
  for (const Where& w : wheres) {
    for (const char* command : {"An_Start", "An_End", "An_Lock", "An_Mute", "An_Remove"}) {
      SCOPED_TRACE(std::string(w.what) + " " + command);
      nextCase();
      select({layer});
      run("An_Make");
      ASSERT_TRUE(dialogs().empty());
      host::Id target = host::kNoId;
      if (w.name == u"Path 2") {
        target = host::addProperty(project(), glyphContents(layer), "ADBE Vector Shape - Group");
        host::setValue(project(), pathStream(target), prop(pathStream(path)).value);
      }
      for (const auto& [id, p] : project().props) {
        if (p.name == w.name && p.matchName == "ADBE Vector Shape - Group") target = id;
      }
      ASSERT_NE(target, host::kNoId);
      host::SelectionEntry e;
      e.property = target;
      e.vertices = {0, 1};
      ASSERT_TRUE(host::setSelection(project(), comp, {e}));
      const std::size_t entries = history().size();
      const std::string before = dumpWithPathsSelected();
      run(command);
      EXPECT_TRUE(sameDump(dump(), before));
      ASSERT_EQ(dialogs().size(), 1u);
      EXPECT_NE(dialogs()[0].find(ascii(prop(target).name)), std::string::npos) << dialogs()[0];
      EXPECT_EQ(history().size(), entries + 1);  // the selection probe's own entry only
      EXPECT_EQ(history().back(), "GetSelectedIndexes");
      int outlines = 0;
      for (const auto& [id, p] : project().props) outlines += p.name == u"SV_Original";
      EXPECT_EQ(outlines, 1);
    }
  }
}

// The library's reverse-pins entry point is inert: a glyph with pins keeps
// every square and name, nothing is asked of the host, no undo entry is made.
TEST_F(LnxPinCmdTest, RevPinsChangesNothing) {
  selectVertices({1});
  run("An_Start");
  const AEGP_LayerH l = layerH(layer);
  const AEGP_CompH c = compH();
  const A_Time t = nowTime();
  const std::string before = host::dumpProject(project());
  const std::vector<std::string> entries = history();
  const size_t calls = host::theHost().calls.size();
  EXPECT_EQ(fRevPins(suites(), pluginId(), l, c, t, true, false, true, 2.5, 3), A_Err_NONE);
  EXPECT_EQ(host::theHost().calls.size(), calls);
  EXPECT_EQ(host::dumpProject(project()), before);
  EXPECT_EQ(history(), entries);
  EXPECT_EQ(pins(u"Start"), std::vector<std::string>{"1"});
}

}  // namespace
