// The script bridge: the exact texts the plug-in sends and what the stand-in
// answers and does for each.
#include <vector>

#include "host/scripts/Scripts.h"
#include "kwLib/host/AegpFixture.h"
#include "suites/Utility.h"

namespace {

using host::Id;

// Adds two readers over the host's call record, so the tests can check exactly which script texts
// were sent and how many texts the host did not recognize.
class AegpScript : public AegpTest {
 protected:
  // Keeps the detail text of each AEGP_ExecuteScript call in the order the calls were made and
  // skips calls of any other name. Tests compare these texts byte for byte, so a change in spacing
  // or escaping in a script the plug-in builds makes them fail.
  std::vector<std::string> scripts() const {
    std::vector<std::string> out;
    for (const host::CallRecord& c : host::theHost().calls) {
      if (c.name == "AEGP_ExecuteScript") out.push_back(c.detail);
    }
    return out;
  }
  // Counts the host's "UnknownScript" records. The tests below expect it to rise for texts outside
  // the set the host recognizes: the unescaped precompose text, "alert(1);", and a known script
  // with a trailing space.
  int unknownScripts() const { return host::countCalls("UnknownScript"); }
};

TEST_F(AegpScript, ViewerActivationAndItsQuestion) {
  // Every newline and tab is part of the expected text, because scripts() compares whole strings.
  const std::string setActive =
      "\n\t\t(function(){\n\t\t\tvar vActVwr = app.activeViewer;\n\t\t\tif (vActVwr != null) { vActVwr.setActive(); }\n\t\t})();\n\t";
  const std::string isActive =
      "\n\t\t(function(){\n\t\t\tvar vVwr = app.activeViewer;\n\t\t\tif( vVwr === null ){ return 0;}\n\t\t\tif (vVwr.type "
      "!== ViewerType.VIEWER_COMPOSITION){ return 0;}\n\t\t\tif( !vVwr.active ){ return 0;}\n\t\t\treturn 1;\n\t\t})();\n\t";
  const Id c = makeComp();
  // Starting inactive makes the first question answer false. That shows the later true comes from
  // the set script and not from the starting state.
  p().viewerActive = false;
  hook([&](AEGP_SuiteHandler& s) {
    bool active = true;
    EXPECT_EQ(fIsViewerActive(s, kId, active), 0);
    EXPECT_FALSE(active);
    EXPECT_EQ(fSetViewerActive(s, kId), 0);
    EXPECT_EQ(fIsViewerActive(s, kId, active), 0);
    EXPECT_TRUE(active);
  });
  // The order of the recorded scripts follows the call order: question, activation, question.
  EXPECT_EQ(scripts(), (std::vector<std::string>{isActive, setActive, isActive}));
  EXPECT_TRUE(p().viewerActive);
  EXPECT_EQ(p().viewerItem, c);

  // With no viewer item, the activation script changes nothing, so the question that follows still
  // answers false.
  p().viewerItem = host::kNoId;  // no viewer: the script does nothing
  hook([&](AEGP_SuiteHandler& s) {
    EXPECT_EQ(fSetViewerActive(s, kId), 0);
    bool active = true;
    EXPECT_EQ(fIsViewerActive(s, kId, active), 0);
    EXPECT_FALSE(active);
  });

  // With scripting off, both helpers still return 0 and report inactive without sending anything.
  // The script count taken first proves that nothing was sent.
  host::handleTables().scriptingAvailable = false;
  const size_t before = scripts().size();
  hook([&](AEGP_SuiteHandler& s) {
    EXPECT_EQ(fSetViewerActive(s, kId), 0);
    bool active = true;
    EXPECT_EQ(fIsViewerActive(s, kId, active), 0);
    EXPECT_FALSE(active);
  });
  EXPECT_EQ(scripts().size(), before);
}

// Items are addressed by their 1-based place in the project. A handle to a deleted item makes the
// helper fail before any script is sent, and it leaves the caller's flag as it was.
TEST_F(AegpScript, OpenInViewerNumbersItemsFromOne) {
  const Id first = makeComp(u"First");
  const Id second = host::addComposition(p(), p().rootFolder, u"Second", 100, 100, host::Time{1, 30}, host::Time{30, 30});
  p().viewerActive = false;
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_ItemH item = itemH(second);
    bool opened = false;
    EXPECT_EQ(fOpenInViewer(s, kId, item, opened), 0);
    EXPECT_TRUE(opened);
  });
  // The second composition made is addressed as item(2), which shows places count from one.
  EXPECT_EQ(scripts(), (std::vector<std::string>{"(function(){return app.project.item(2).openInViewer();})();"}));
  EXPECT_EQ(p().viewerItem, second);
  EXPECT_TRUE(p().viewerActive);

  ASSERT_TRUE(host::deleteItem(p(), first));
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_ItemH gone = itemH(first);
    bool opened = true;
    EXPECT_NE(fOpenInViewer(s, kId, gone, opened), 0);
    EXPECT_TRUE(opened);  // untouched
  });
  // Only the script from the first call is recorded; the failing call sent none.
  EXPECT_EQ(scripts().size(), 1u);
}

// The script answers the viewer it opened; "null" when nothing opened, so the
// flag is false and the viewer is as it was.
TEST_F(AegpScript, OpenInViewerSaysWhenNothingOpened) {
  const Id c = makeComp(u"Comp");
  const Id solid = host::addSolidItem(p(), p().rootFolder, u"Solid", 10, 10, host::Color{});
  const Id folder = host::addFolder(p(), p().rootFolder, u"Folder");
  p().viewerActive = false;
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_ItemH item = itemH(solid);
    bool opened = true;
    // The flag starts true so the check shows the helper clears it when the script answers that
    // nothing opened.
    EXPECT_EQ(fOpenInViewer(s, kId, item, opened), 0);
    EXPECT_FALSE(opened) << "a solid does not open in the composition viewer";
  });
  // The viewer still shows the first composition and stays inactive after the solid was refused.
  EXPECT_EQ(p().viewerItem, c);
  EXPECT_FALSE(p().viewerActive);

  hook([&](AEGP_SuiteHandler& s) {
    AEGP_ItemH item = itemH(folder);
    bool opened = false;
    // A folder makes the script itself fail, and that failure reaches the caller as A_Err_GENERIC.
    EXPECT_EQ(fOpenInViewer(s, kId, item, opened), A_Err_GENERIC) << "a folder cannot be opened at all: a script error";
  });

  hook([&](AEGP_SuiteHandler& s) {
    AEGP_ItemH item = itemH(c);
    bool opened = false;
    EXPECT_EQ(fOpenInViewer(s, kId, item, opened), 0);
    EXPECT_TRUE(opened);
  });
  EXPECT_TRUE(p().viewerActive);
  // All three opening texts were recognized; none fell through to the unknown count.
  EXPECT_EQ(unknownScripts(), 0);
}

// A failing script hands out its error text; the helper returns it beside the
// failure and releases both handles.
TEST_F(AegpScript, AFailingScriptGivesItsErrorText) {
  const Id c = makeComp();
  const Id a = host::addShapeLayer(p(), c, u"A");
  // The project holds far fewer than nine items, so this script fails with an index error.
  const std::string usedIn9 =
      "\n\t\t(function(){\n\t\t\tvar vUseCmps = app.project.item(9).usedIn;\n\t\t\treturn vUseCmps.length;\n\t\t})();\n\t";
  struct Case {
    std::string script, error;
  };
  // The four failures are: an item outside the project, a layer made its own parent, a layer place
  // past the end, and a text the host does not know.
  const std::vector<Case> cases = {
      {usedIn9, "item index out of range"},
      {"app.project.activeItem.layer(1).parent = app.project.activeItem.layer(1);", "cannot parent the layer"},
      {"app.project.activeItem.layer(1).parent = app.project.activeItem.layer(5);", "layer index out of range"},
      {"alert(1);", "unknown script"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    // The project dump and undo history length are taken before each case, to show that a failing
    // script changes neither.
    const std::string before = host::dumpProject(p());
    const std::size_t history = host::theHost().undo.names().size();
    hook([&](AEGP_SuiteHandler& s) {
      // The result starts as "x" so the check below proves that a failure overwrites it with "0".
      std::string result = "x", error;
      EXPECT_EQ(fDoScriptAndGetValErr(s, kId, k.script, result, error), A_Err_GENERIC);
      EXPECT_EQ(result, "0");
      EXPECT_EQ(error, k.error);
    });
    EXPECT_EQ(host::dumpProject(p()), before);
    EXPECT_EQ(host::theHost().undo.names().size(), history) << "a refused script records no change";
  }
  (void)a;

  host::handleTables().scriptingAvailable = false;  // nothing ran: no text to give
  hook([&](AEGP_SuiteHandler& s) {
    std::string result, error;
    // With scripting off, the call fails and the error output reads "0", the same text a failing
    // result gets.
    EXPECT_NE(fDoScriptAndGetValErr(s, kId, usedIn9, result, error), 0);
    EXPECT_EQ(error, "0");
  });
}

// Leaving the attributes behind is not done the other way round: it is refused.
TEST_F(AegpScript, PreComposeLeavingAttributesBehindIsRefused) {
  const Id c = makeComp();
  host::addShapeLayer(p(), c, u"B");
  host::addShapeLayer(p(), c, u"A");
  // Both a single layer and two layers are refused when the fifth argument is 0.
  for (const std::vector<int>& layers : {std::vector<int>{0}, std::vector<int>{0, 1}}) {
    SCOPED_TRACE(layers.size());
    const std::string before = host::dumpProject(p());
    const std::size_t history = host::theHost().undo.names().size();
    hook([&](AEGP_SuiteHandler& s) {
      // The handle starts pointing at a layer so the check can show that a refusal clears it to
      // nullptr.
      AEGP_LayerH made = layerH(99);
      EXPECT_EQ(fPreComp(s, kId, layers, "X", 0, made), A_Err_GENERIC);
      EXPECT_EQ(made, nullptr);
    });
    EXPECT_EQ(host::dumpProject(p()), before);
    EXPECT_EQ(host::theHost().undo.names().size(), history);
  }
}

TEST_F(AegpScript, PreComposeMovesTheGivenLayersUnderTheirName) {
  // The names cover plain text, quotes and backslashes, a name that would end the script's string
  // literal early, and control and line-break characters. Each must reach the new composition and
  // the new layer unchanged.
  const std::vector<std::pair<std::string, std::u16string>> names = {
      {"A (1)", u"A (1)"},
      {"say \"hi\"\\now", u"say \"hi\"\\now"},
      {"\");app.quit();//", u"\");app.quit();//"},
      {"two\nlines\r\tand\xE2\x80\xA8more\x01", u"two\nlines\r\tand\u2028more\u0001"},
  };
  for (const auto& [name, expect16] : names) {
    // Each name gets a fresh host, so the item count and the single-script check start from
    // nothing.
    host::resetHost();
    const Id comp = makeComp();
    std::vector<Id> layers;
    // Each new layer goes on top, so once A is added it has place 0 and D sits at the bottom.
    for (const char16_t* n : {u"D", u"C", u"B", u"A"}) layers.push_back(host::addShapeLayer(p(), comp, n));
    const size_t itemsBefore = p().items.size();
    AEGP_LayerH made = layerH(99);
    hook([&](AEGP_SuiteHandler& s) {
      // The helper takes 0-based places {2, 0}; the check below expects the script to receive them
      // as 1-based [3,1] in the same order.
      EXPECT_EQ(fPreComp(s, kId, {2, 0}, name, 1, made), 0) << name;
    });
    EXPECT_EQ(unknownScripts(), 0) << name;
    ASSERT_EQ(scripts().size(), 1u);
    EXPECT_NE(scripts()[0].find("precompose([3,1],"), std::string::npos);
    ASSERT_EQ(p().items.size(), itemsBefore + 1) << name << ": exactly one new composition";
    const Id newLayer = static_cast<Id>(host::handleId(made));
    const host::Layer* nl = host::findLayer(p(), newLayer);
    ASSERT_NE(nl, nullptr) << name;
    const host::Item& inner = *host::findItem(p(), nl->source);
    EXPECT_EQ(inner.name, expect16) << name << ": the name arrives intact";
    // A (index 0) and C (index 2) move in their stacking order; the new layer takes A's place.
    EXPECT_EQ(inner.comp.layers, (std::vector<Id>{layers[3], layers[1]}));
    // What stays in the outer composition is the new layer in A's place, then B, then D.
    EXPECT_EQ(host::findComp(p(), comp)->layers, (std::vector<Id>{newLayer, layers[2], layers[0]}));
    EXPECT_EQ(host::layerName(p(), newLayer), expect16);
  }
}

// The name is spliced in without escaping, so the text matches no recognized script. It counts as
// unknown, the result reads "0", and the project dump is unchanged.
TEST_F(AegpScript, AnUnescapedNameRunsNothing) {
  const Id c = makeComp();
  host::addShapeLayer(p(), c, u"A");
  const std::string dump = host::dumpProject(p());
  const std::string raw =
      "\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\t\t\tvar vCmp = vAi.layers.precompose([1],\"\");"
      "app.quit();//\",true);\n\t\t\tif (vCmp == null) { return \"Not Found\"; }\n\t\t\treturn \"\" + vCmp.id;\n\t\t})();\n\t";
  hook([&](AEGP_SuiteHandler& s) {
    std::string result;
    EXPECT_NE(fDoScriptAndGetVal(s, kId, raw, result), 0);
    EXPECT_EQ(result, "0");
  });
  EXPECT_EQ(unknownScripts(), 1);
  EXPECT_EQ(host::dumpProject(p()), dump);
}

TEST_F(AegpScript, PreComposeEdgeCases) {
  const Id c = makeComp();
  const Id a = host::addShapeLayer(p(), c, u"A");
  // A layer is selected, so the "Not Found" case below can show that a layer which is merely
  // active is not taken for the new pre-composition.
  select(c, {layerEntry(a)});
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH made = layerH(a);
    // An empty list of layers returns 0 with no layer and sends no script, which the check at the
    // end of this step confirms.
    EXPECT_EQ(fPreComp(s, kId, {}, "X", 1, made), 0);
    EXPECT_EQ(made, nullptr);
  });
  EXPECT_TRUE(scripts().empty());

  // The precompose script is forced to answer "Not Found", so the helper must leave the output
  // handle null.
  host::forceScriptAnswer("precompose", "Not Found");
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH made = layerH(a);
    EXPECT_EQ(fPreComp(s, kId, {0}, "X", 1, made), 0);
    EXPECT_EQ(made, nullptr) << "an active layer after \"Not Found\" is no new pre-composition";
  });

  // The script count taken first shows that nothing is sent when no composition is active.
  p().viewerActive = false;  // no active composition: nothing runs
  const size_t before = scripts().size();
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH made = layerH(a);
    EXPECT_EQ(fPreComp(s, kId, {0}, "X", 1, made), 0);
    EXPECT_EQ(made, nullptr);
  });
  EXPECT_EQ(scripts().size(), before);
}

TEST_F(AegpScript, UsedInParentAndMenuCommands) {
  const Id c = makeComp();
  const Id inner = host::addComposition(p(), p().rootFolder, u"Inner", 10, 10, host::Time{1, 30}, host::Time{30, 30});
  const Id other = host::addComposition(p(), p().rootFolder, u"Other", 10, 10, host::Time{1, 30}, host::Time{30, 30});
  // Inner is used by two layers in c and one in other. usedIn counts compositions, not layers, so
  // the expected count is 2.
  const Id user1 = host::addAVLayer(p(), c, inner);
  host::addAVLayer(p(), c, inner);
  host::addAVLayer(p(), other, inner);
  const Id child = host::addShapeLayer(p(), c, u"Child");
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(user1);
    int count = 0;
    EXPECT_EQ(fGetUsedNum(s, kId, l, count), 0);
    EXPECT_EQ(count, 2);
    // In c the child sits at place 1, above the second user of inner, and user1 sits at place 3.
    // That is why the parent script reads layer(1) and layer(3).
    AEGP_LayerH ch = layerH(child), pa = layerH(user1);
    EXPECT_EQ(fSetParent(s, kId, ch, pa), 0);
    int cmd = -1;
    // The host maps "Clear" to 21. An unknown name answers 0, and the helper passes the 0 on
    // without failing.
    EXPECT_EQ(fGetCmdFromMenu(s, kId, "Clear", cmd), 0);
    EXPECT_EQ(cmd, 21);
    EXPECT_EQ(fGetCmdFromMenu(s, kId, "No \"such\" command", cmd), 0);
    EXPECT_EQ(cmd, 0);
    // Running an unknown menu name sends only the lookup script. When the id is 0, no
    // AEGP_DoCommand follows, as the count after the hook shows.
    EXPECT_EQ(fDoMenuCmd(s, kId, "No \"such\" command"), 0);
  });
  EXPECT_EQ(host::findLayer(p(), child)->parent, user1);
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), 0);
  // Quotes inside a menu name reach the script escaped as \" inside a double-quoted literal.
  const std::vector<std::string> expect = {
      "\n\t\t(function(){\n\t\t\tvar vUseCmps = app.project.item(2).usedIn;\n\t\t\treturn vUseCmps.length;\n\t\t})();\n\t",
      "app.project.activeItem.layer(1).parent = app.project.activeItem.layer(3);",
      "(function(){return app.findMenuCommandId(\"Clear\");})();",
      "(function(){return app.findMenuCommandId(\"No \\\"such\\\" command\");})();",
      "(function(){return app.findMenuCommandId(\"No \\\"such\\\" command\");})();",
  };
  EXPECT_EQ(scripts(), expect);
  EXPECT_EQ(unknownScripts(), 0);
}

// Which layers hold the chosen path groups, by their places in the stack,
// one per chosen path group: what the path tools ask when layers of one name
// hold alike paths. Other chosen things are not counted.
TEST_F(AegpScript, ChosenPathLayersByTheirPlaces) {
  // The script keeps only selected properties whose match name is the path group. For each, it
  // reports the index of the outermost group above it, which is the layer's place in the stack,
  // and joins the indices with commas.
  const std::string script =
      "\n\t\t(function(){\n\t\t\tvar vCmp = app.project.activeItem;\n\t\t\tif (!(vCmp instanceof CompItem)) { return "
      "\"\"; }\n\t\t\tvar vPrs = vCmp.selectedProperties;\n\t\t\tvar vNums = [];\n\t\t\tfor (var i = 0; i < "
      "vPrs.length; i++) {\n\t\t\t\tif (vPrs[i].matchName !== \"ADBE Vector Shape - Group\") { continue; "
      "}\n\t\t\t\tvNums.push(vPrs[i].propertyGroup(vPrs[i].propertyDepth).index);\n\t\t\t}\n\t\t\treturn "
      "vNums.join(\",\");\n\t\t})();\n\t";
  const Id c = makeComp();
  std::vector<Id> paths, layers;
  for (int i = 0; i < 3; ++i) {
    // Inserting at the front keeps layers and paths in stack order: index 0 is the last layer
    // added, which is place 1.
    layers.insert(layers.begin(), host::addShapeLayer(p(), c, u"A"));
    const Id contents = host::childByMatchName(p(), host::findLayer(p(), layers.front())->root, "ADBE Root Vectors Group");
    const Id group = host::addProperty(p(), contents, "ADBE Vector Group");
    const Id inner = host::childByMatchName(p(), group, "ADBE Vectors Group");
    paths.insert(paths.begin(), host::addProperty(p(), inner, "ADBE Vector Shape - Group"));
  }
  // The selection is a vertex on the path of place 3, a whole layer, a fill and the path of place
  // 1. Only the two paths count, in selection order, giving {3, 1}.
  host::SelectionEntry onThird, onFirst, layer, fill;
  onThird.property = paths.at(2);
  onThird.vertices = {0};
  onFirst.property = paths.at(0);
  layer.layer = layers.at(1);
  fill.property = host::addProperty(p(), host::childByMatchName(p(), host::findLayer(p(), layers.at(1))->root,
                                                                 "ADBE Root Vectors Group"),
                                    "ADBE Vector Graphic - Fill");
  ASSERT_TRUE(host::setSelection(p(), c, {onThird, layer, fill, onFirst}));
  hook([&](AEGP_SuiteHandler& s) {
    std::vector<int> numbers;
    bool known = false;
    EXPECT_EQ(fGetChosenPathLyrNums(s, kId, numbers, known), 0);
    EXPECT_TRUE(known);
    EXPECT_EQ(numbers, (std::vector<int>{3, 1}));
  });
  EXPECT_EQ(scripts(), std::vector<std::string>{script});
  EXPECT_EQ(unknownScripts(), 0);
  // An answer the script does not give, and no scripting: nothing is known.
  host::forceScriptAnswer("chosenPathLayers", "1,x");
  hook([&](AEGP_SuiteHandler& s) {
    std::vector<int> numbers;
    bool known = true;
    EXPECT_EQ(fGetChosenPathLyrNums(s, kId, numbers, known), 0);
    EXPECT_FALSE(known);
  });
  host::handleTables().scriptingAvailable = false;
  hook([&](AEGP_SuiteHandler& s) {
    std::vector<int> numbers;
    bool known = true;
    EXPECT_EQ(fGetChosenPathLyrNums(s, kId, numbers, known), 0);
    EXPECT_FALSE(known);
    EXPECT_TRUE(numbers.empty());
  });
  // Two scripts were sent: the first run and the forced-answer run. The run with scripting off
  // sent none.
  EXPECT_EQ(scripts().size(), 2u);
}

TEST_F(AegpScript, ResultsAndUnknownScripts) {
  const Id c = makeComp();
  (void)c;
  const std::string isActive =
      "\n\t\t(function(){\n\t\t\tvar vVwr = app.activeViewer;\n\t\t\tif( vVwr === null ){ return 0;}\n\t\t\tif (vVwr.type "
      "!== ViewerType.VIEWER_COMPOSITION){ return 0;}\n\t\t\tif( !vVwr.active ){ return 0;}\n\t\t\treturn 1;\n\t\t})();\n\t";
  hook([&](AEGP_SuiteHandler& s) {
    std::string result, error;
    EXPECT_EQ(fDoScriptAndGetVal(s, kId, isActive, result), 0);
    EXPECT_EQ(result, "1");
    EXPECT_EQ(fDoScriptAndGetValErr(s, kId, isActive, result, error), 0);
    EXPECT_EQ(result, "1");
    EXPECT_EQ(error, "");
    EXPECT_NE(fDoScript(s, kId, "alert(1);"), 0);
    // One trailing space makes the known script unrecognized. Together with "alert(1);" that gives
    // the two unknown scripts counted after the hook.
    EXPECT_NE(fDoScriptAndGetVal(s, kId, isActive + " ", result), 0);
    EXPECT_EQ(result, "0");
  });
  EXPECT_EQ(unknownScripts(), 2);
}

TEST_F(AegpScript, ScriptStringLiteralsReadBackExactly) {
  // The embedded NUL needs the explicit length 5; otherwise the string would end at it. The cases
  // also cover the empty text, quotes and backslashes, a text that would close the literal early,
  // non-ASCII bytes and the C escape characters.
  const std::vector<std::string> texts = {"", "plain", "q\"b\\s", "\");app.quit();//", std::string("nul\0x", 5),
                                          "\x7F\xC2\x85\xC2\xA0\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA", "\t\r\n\b\f\v"};
  for (const std::string& t : texts) {
    const std::string lit = fGetScriptStrLit(t);
    for (char ch : lit) {
      // Every byte below 0x20 and the 0x7F byte must appear escaped, never raw, inside the
      // literal.
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << "raw control character in " << lit;
    }
    EXPECT_EQ(lit.find("\xE2\x80\xA8"), std::string::npos);
    size_t pos = 0;
    std::string back;
    ASSERT_TRUE(host::parseScriptString(lit, pos, back)) << lit;
    // The parse ending exactly at the literal's end shows the output is one complete literal with
    // nothing after it.
    EXPECT_EQ(pos, lit.size());
    EXPECT_EQ(back, t);
  }
  // A name cut off inside a character (a layer name from a broken file) still
  // makes one literal that ends where it should; the script engine reads the
  // broken bytes as replacement characters.
  const struct {
    // readBack is the text the parser returns for a literal made from text, with the cut-off bytes
    // read back as the comment above says.
    std::string text, readBack;
  } broken[] = {
      {"a\xE2\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a\xC2", "a\xEF\xBF\xBD"},
      {"\xE2\x80\xA8\xE2\x80\");app.quit();//", "\xE2\x80\xA8\xEF\xBF\xBD\xEF\xBF\xBD\");app.quit();//"},
  };
  // The last case follows a cut-off sequence with quote and call text. That text must come back
  // inside the string, not end it.
  for (const auto& c : broken) {
    const std::string lit = fGetScriptStrLit(c.text);
    size_t pos = 0;
    std::string back;
    ASSERT_TRUE(host::parseScriptString(lit, pos, back)) << lit;
    EXPECT_EQ(pos, lit.size());
    EXPECT_EQ(back, c.readBack);
  }
}

}  // namespace
