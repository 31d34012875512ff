// Finding path groups and other properties of shape layers in the stand-in.
#include <functional>

#include "support/PathsFixture.h"
#include "host/suites/HandleTables.h"
#include "kwLib/host/kwLib_Path1_Props.h"

namespace {

using svtest::PathsFixture;

// The names helper reads each stream's name in list order and expects every read to succeed.
struct PathsPropsTest : PathsFixture {
  std::vector<std::u16string> names(std::vector<tSt>& props) {
    std::vector<std::u16string> out;
    for (tSt& st : props) {
      std::u16string n;
      EXPECT_EQ(fGetStrmNm(suites(), pluginId(), st, n), A_Err_NONE);
      out.push_back(n);
    }
    return out;
  }
};

// The paths are mixed with fills, strokes, trims and nested groups. The search returns only path
// groups, depth first, so P2 inside Inner comes between P1 and P3.
TEST_F(PathsPropsTest, PathGroupsComeInTreeOrder) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id root = contentsOf(layer);
  addPath(root, shapeOf({{0, 0}, {1, 1}}), u"P0");
  const host::Id outer = addGroup(root, u"Outer");
  host::addProperty(project(), groupContents(outer), "ADBE Vector Graphic - Fill");
  addPath(groupContents(outer), shapeOf({{0, 0}, {1, 1}}), u"P1");
  const host::Id inner = addGroup(groupContents(outer), u"Inner");
  addPath(groupContents(inner), shapeOf({{0, 0}, {1, 1}}), u"P2");
  host::addProperty(project(), groupContents(outer), "ADBE Vector Graphic - Stroke");
  host::addProperty(project(), groupContents(outer), "ADBE Vector Filter - Trim");
  addPath(groupContents(outer), shapeOf({{0, 0}, {1, 1}}), u"P3");
  addPath(root, shapeOf({{0, 0}, {1, 1}}), u"P4");

  std::vector<tSt> paths;
  ASSERT_EQ(fGetPathProps(suites(), pluginId(), layerH(layer), paths), A_Err_NONE);
  EXPECT_EQ(names(paths), (std::vector<std::u16string>{u"P0", u"P1", u"P2", u"P3", u"P4"}));

  // Shuffled, they sort back; they do not share one contents group.
  std::vector<tSt> shuffled;
  // The streams are moved out in the order 3, 0, 4, 2, 1. Sorting must restore tree order from the
  // layer.
  for (int i : {3, 0, 4, 2, 1}) shuffled.push_back(std::move(paths.at(i)));
  bool sameParent = true;
  ASSERT_EQ(fSortPathSts(suites(), pluginId(), layerH(layer), shuffled, sameParent), A_Err_NONE);
  EXPECT_EQ(names(shuffled), (std::vector<std::u16string>{u"P0", u"P1", u"P2", u"P3", u"P4"}));
  // P0 and P4 sit in the root contents, P1 and P3 in Outer's and P2 in Inner's, so the paths do
  // not share one parent.
  EXPECT_FALSE(sameParent);
}

TEST_F(PathsPropsTest, SortTellsWhetherPathsShareTheirContents) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id g = addGroup(contentsOf(layer));
  for (const char16_t* n : {u"A", u"B", u"C"}) addPath(groupContents(g), shapeOf({{0, 0}, {1, 1}}), n);
  std::vector<tSt> paths;
  ASSERT_EQ(fGetPathProps(suites(), pluginId(), layerH(layer), paths), A_Err_NONE);
  // All three paths share one group's contents. Reversed to C, B, A, they sort back and report a
  // shared parent.
  std::reverse(paths.begin(), paths.end());
  bool sameParent = false;
  ASSERT_EQ(fSortPathSts(suites(), pluginId(), layerH(layer), paths, sameParent), A_Err_NONE);
  EXPECT_EQ(names(paths), (std::vector<std::u16string>{u"A", u"B", u"C"}));
  EXPECT_TRUE(sameParent);

  // One alone is untouched and counts as sharing.
  paths.resize(1);
  sameParent = false;
  ASSERT_EQ(fSortPathSts(suites(), pluginId(), layerH(layer), paths, sameParent), A_Err_NONE);
  EXPECT_TRUE(sameParent);
  EXPECT_EQ(names(paths), (std::vector<std::u16string>{u"A"}));
}

TEST_F(PathsPropsTest, SearchesByNamePatternMatchNameAndType) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id pins = addGroup(contentsOf(layer), u"SV_Pins");
  const host::Id start = addGroup(groupContents(pins), u"Start");
  addGroup(groupContents(pins), u"End");
  addGroup(groupContents(start), u"SV_Deep");
  addPath(contentsOf(layer), shapeOf({{0, 0}, {1, 1}}), u"SV_");
  AEGP_LayerH l = layerH(layer);

  std::vector<tSt> byRegex;
  // The pattern must match the whole name with at least one character after "SV_". So the path
  // named "SV_" is left out, and the matches come in tree order.
  ASSERT_EQ(fGetPropsByRegex(suites(), pluginId(), l, u"^SV_.+", byRegex), A_Err_NONE);
  EXPECT_EQ(names(byRegex), (std::vector<std::u16string>{u"SV_Pins", u"SV_Deep"}));

  std::vector<tSt> byName;
  ASSERT_EQ(fGetPropsByName(suites(), pluginId(), l, u"End", byName), A_Err_NONE);
  EXPECT_EQ(names(byName), (std::vector<std::u16string>{u"End"}));

  std::vector<tSt> byMn;
  ASSERT_EQ(fGetPropsByMn(suites(), pluginId(), l, "ADBE Vector Group", byMn), A_Err_NONE);
  // The match-name search walks depth first, so SV_Deep inside Start comes before End. The path
  // group has another match name and is not listed.
  EXPECT_EQ(names(byMn), (std::vector<std::u16string>{u"SV_Pins", u"Start", u"SV_Deep", u"End"}));

  // Indexed groups: the contents of every shape group, not the root contents.
  std::vector<tSt> byType;
  // The stated rule gives one entry per shape group's contents, and there are four shape groups.
  ASSERT_EQ(fGetPropsByType(suites(), pluginId(), l, 2, byType), A_Err_NONE);
  EXPECT_EQ(byType.size(), 4u);

  // Other layers give nothing and no error.
  const host::Id solid = host::addSolidLayer(project(), comp, u"Solid", host::Color{});
  std::vector<tSt> none;
  EXPECT_EQ(fGetPathProps(suites(), pluginId(), layerH(solid), none), A_Err_NONE);
  EXPECT_EQ(fGetPropsByMn(suites(), pluginId(), layerH(solid), "ADBE Vector Group", none), A_Err_NONE);
  EXPECT_TRUE(none.empty());
}

// The recursive halves search below the group they are given, which is not
// listed itself; the group may be an entry of the list they fill.
TEST_F(PathsPropsTest, RecursiveHalvesSearchBelowAGroup) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id pins = addGroup(contentsOf(layer), u"SV_Pins");
  const host::Id start = addGroup(groupContents(pins), u"Start");
  addGroup(groupContents(pins), u"End");
  addGroup(groupContents(start), u"SV_Deep");
  addPath(groupContents(start), shapeOf({{0, 0}, {1, 1}}), u"P1");
  addPath(contentsOf(layer), shapeOf({{0, 0}, {1, 1}}), u"Outside");
  using tSearch = std::function<A_Err(tSt&, std::vector<tSt>&)>;
  struct Case {
    const char* name;
    tSearch search;
    std::vector<std::u16string> found;
  };
  AEGP_SuiteHandler& s = suites();
  const AEGP_PluginID id = pluginId();
  // Each case is called on the SV_Pins group, or on its contents for the path search, and never
  // lists that group itself. The pattern "S[tV].+" thus finds Start and SV_Deep but not SV_Pins,
  // and "Outside" is never reached.
  const std::vector<Case> cases{
      {"path groups", [&](tSt& g, std::vector<tSt>& l) { return fGetPathPropsRec(s, id, g, l); }, {u"P1"}},
      {"pattern", [&](tSt& g, std::vector<tSt>& l) { return fGetPropsByRegexRec(s, id, g, u"S[tV].+", l); },
       {u"Start", u"SV_Deep"}},
      {"name", [&](tSt& g, std::vector<tSt>& l) { return fGetPropsByNameRec(s, id, g, u"End", l); }, {u"End"}},
      {"match name",
       [&](tSt& g, std::vector<tSt>& l) { return fGetPropsByMnRec(s, id, g, "ADBE Vector Group", l); },
       {u"Start", u"SV_Deep", u"End"}},
      {"grouping type", [&](tSt& g, std::vector<tSt>& l) { return fGetPropsByTypeRec(s, id, g, 2, l); },
       {u"Contents", u"Contents", u"Contents", u"Contents"}},  // SV_Pins', Start's, SV_Deep's, End's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path search walks a contents group; the others any group.
    const bool contents = std::string(c.name) == "path groups";
    tSt group = streamOf(contents ? groupContents(pins) : pins);
    std::vector<tSt> found;
    ASSERT_EQ(c.search(group, found), A_Err_NONE);
    EXPECT_EQ(names(found), c.found);

    std::vector<tSt> grown;
    // The group handed to the search is the first element of the very list it appends to. The
    // results must come after it unchanged, giving one more entry than the plain search.
    grown.push_back(streamOf(contents ? groupContents(pins) : pins));
    ASSERT_EQ(c.search(grown.front(), grown), A_Err_NONE);
    ASSERT_EQ(grown.size(), c.found.size() + 1);
    grown.erase(grown.begin());
    EXPECT_EQ(names(grown), c.found);
  }
}

// The shape-item search finds what the search of every property finds, in
// the same order, asking only the items (one match name each, no transforms).
TEST_F(PathsPropsTest, ShapeItemSearchFindsWhatTheFullSearchFinds) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id root = contentsOf(layer);
  host::addProperty(project(), root, "ADBE Vector Filter - Merge");
  const host::Id outer = addGroup(root, u"Outer");
  addPath(groupContents(outer), shapeOf({{0, 0}, {1, 1}}), u"P1");
  host::addProperty(project(), groupContents(outer), "ADBE Vector Filter - Merge");
  const host::Id inner = addGroup(groupContents(outer), u"Inner");
  addPath(groupContents(inner), shapeOf({{0, 0}, {1, 1}}), u"P2");
  host::addProperty(project(), groupContents(inner), "ADBE Vector Graphic - Fill");
  host::addProperty(project(), groupContents(inner), "ADBE Vector Filter - Merge");
  addGroup(groupContents(inner), u"Empty");
  host::addProperty(project(), groupContents(outer), "ADBE Vector Graphic - Stroke");
  addPath(root, shapeOf({{0, 0}, {1, 1}}), u"P3");
  // The count is three merges, Outer, Inner, Empty, three paths, the fill and the stroke. The item
  // search reads one match name for each of these and one for the layer.
  const int items = 11;  // everything added above, at every depth
  AEGP_LayerH l = layerH(layer);
  for (const char* mn : {"ADBE Vector Filter - Merge", "ADBE Vector Group", "ADBE Vector Shape - Group",
                         "ADBE Vector Graphic - Fill", "ADBE Vector Filter - Trim"}) {
    SCOPED_TRACE(mn);
    std::vector<tSt> full, items1;
    ASSERT_EQ(fGetPropsByMn(suites(), pluginId(), l, mn, full), A_Err_NONE);
    const int before = host::countCalls("AEGP_GetMatchName");
    ASSERT_EQ(fGetShpItemsByMn(suites(), pluginId(), l, mn, items1), A_Err_NONE);
    EXPECT_EQ(host::countCalls("AEGP_GetMatchName") - before, items + 1);  // and the layer's own
    ASSERT_EQ(items1.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
      // Entries are compared by the property behind each stream, since two stream handles for one
      // property need not be equal.
      EXPECT_EQ(host::streamProp(items1.at(i).stream), host::streamProp(full.at(i).stream));
    }
  }
  // Other layers give nothing and no error.
  const host::Id solid = host::addSolidLayer(project(), comp, u"Solid", host::Color{});
  std::vector<tSt> none;
  EXPECT_EQ(fGetShpItemsByMn(suites(), pluginId(), layerH(solid), "ADBE Vector Group", none), A_Err_NONE);
  EXPECT_TRUE(none.empty());
}

TEST_F(PathsPropsTest, PathStreamOfPathGroupAndMaskAndEnclosingGroup) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id g = addGroup(contentsOf(layer), u"G");
  const host::Id pg = addPath(groupContents(g), shapeOf({{0, 0}, {1, 1}}));
  const host::Id masks = host::childByMatchName(project(), host::findLayer(project(), layer)->root, "ADBE Mask Parade");
  const host::Id mask = host::addProperty(project(), masks, "ADBE Mask Atom");

  struct Case {
    host::Id owner;
    const char* matchName;
  };
  // The path stream found depends on the owner: a shape path group yields its vector shape, and a
  // mask yields its mask shape.
  for (const Case& k : {Case{pg, "ADBE Vector Shape"}, Case{mask, "ADBE Mask Shape"}}) {
    tSt owner = streamOf(k.owner);
    tSt path(suites());
    ASSERT_EQ(fGetPathPrm(suites(), pluginId(), owner, path), A_Err_NONE);
    std::string mn;
    EXPECT_EQ(fGetMatchName(suites(), pluginId(), path, mn), A_Err_NONE);
    EXPECT_EQ(mn, k.matchName);
  }
  tSt owner = streamOf(pg);
  tSt group(suites());
  // The parent found is the enclosing group G itself, not the contents group that directly holds
  // the path.
  ASSERT_EQ(fGetPathPrtGp(suites(), pluginId(), owner, group), A_Err_NONE);
  std::u16string n;
  EXPECT_EQ(fGetStrmNm(suites(), pluginId(), group, n), A_Err_NONE);
  EXPECT_EQ(n, u"G");
}

TEST_F(PathsPropsTest, MakesShapeLayersWithGroupsAndCopiesPaths) {
  AEGP_CompH c = compH();
  AEGP_LayerH l = nullptr;
  tSt contents(suites()), group(suites()), groupContents(suites());
  // The new layer is placed at index 0 of the comp. Its contents hold exactly one group, with the
  // name given.
  ASSERT_EQ(fGetMakeShpLyrAndGp(suites(), pluginId(), c, u"Made", u"SV_Gp", l, contents, group, groupContents),
            A_Err_NONE);
  const host::Id made = host::layerAt(project(), comp, 0);
  EXPECT_EQ(host::findLayer(project(), made)->name, u"Made");
  const auto& kids = host::findProp(project(), contentsOf(made))->children;
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(host::findProp(project(), kids.at(0))->name, u"SV_Gp");

  const host::Id src = addPath(contentsOf(made), shapeOf({{0, 0}, {4, 0}, {4, 4}}));
  // The target starts with a single vertex. After the copy, it must equal the three-vertex source
  // in full.
  const host::Id dst = addPath(contentsOf(made), shapeOf({{9, 9}}));
  tSt from = streamOf(src);
  tSt to = streamOf(dst);
  A_Time t = nowTime();
  ASSERT_EQ(fCopyPath(suites(), pluginId(), t, from, to), A_Err_NONE);
  EXPECT_TRUE(pathAt(dst) == pathAt(src));

  // Without an active composition no layer is made.
  project().viewerActive = false;
  // The handle is preset to a non-null value so that the call visibly resets it. With no active
  // viewer, no layer is made and no error is returned.
  AEGP_LayerH none = reinterpret_cast<AEGP_LayerH>(1);
  EXPECT_EQ(fAddShpLyr(suites(), pluginId(), none), A_Err_NONE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PathsPropsTest, SelectPathPropsSelectsEveryPathGroup) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  const host::Id a = addPath(contentsOf(layer), shapeOf({{0, 0}, {1, 1}}));
  const host::Id g = addGroup(contentsOf(layer));
  const host::Id b = addPath(groupContents(g), shapeOf({{0, 0}, {1, 1}}));
  // Both path groups are selected in tree order, including one nested in a group.
  ASSERT_EQ(fSelectPathProps(suites(), pluginId(), compH(), layerH(layer)), A_Err_NONE);
  const auto& sel = host::findItem(project(), comp)->comp.selection;
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel.at(0).property, a);
  EXPECT_EQ(sel.at(1).property, b);
}

TEST_F(PathsPropsTest, SourceRectIsTheBoxOfTheVisiblePaths) {
  const host::Id layer = host::addShapeLayer(project(), comp, u"Shape");
  addPath(contentsOf(layer), shapeOf({{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
  // Adding a layer above pushes the shape layer off index 0, so the box must come from the layer
  // asked about, not from the first one.
  host::addShapeLayer(project(), comp, u"Above");  // the layer is no longer the first
  A_Time t{1, 30};
  tRect r{};
  ASSERT_EQ(fGetSourceRect(suites(), pluginId(), layerH(layer), t, true, r), A_Err_NONE);
  EXPECT_DOUBLE_EQ(r.l, 10);
  EXPECT_DOUBLE_EQ(r.t, 20);
  EXPECT_DOUBLE_EQ(r.r, 40);
  EXPECT_DOUBLE_EQ(r.b, 60);

  // Without the layer's index the script is not run and the box is empty.
  host::failCall("AEGP_GetLayerIndex", 1, 5);
  // The box is preset to non-zero values. When the index lookup fails with 5, that code is
  // returned and the right and bottom edges are zeroed.
  r = tRect{1, 2, 3, 4};
  EXPECT_EQ(fGetSourceRect(suites(), pluginId(), layerH(layer), t, false, r), 5);
  EXPECT_DOUBLE_EQ(r.r, 0);
  EXPECT_DOUBLE_EQ(r.b, 0);
}

}  // namespace
