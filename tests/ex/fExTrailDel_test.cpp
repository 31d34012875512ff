// Taking a trail away again, and measuring it anew after its guide was edited.
#include <algorithm>
#include <functional>

#include "ex/ExFixture.h"
#include "ex/fExTrailDel.h"

namespace extest {
namespace {

// Fixture for trail removal and refresh: builds a fresh trail over three glyph layers and finds
// layers by the name the comp shows for them.
class ExTrailDel : public ExFixture {
 public:
  // Three made glyph layers with a trail over them; nothing selected.
  void MakeTrail(bool motionOnly = false) {
    // The three glyphs sit at different places, so their bones, and so their stretches along the
    // trail, differ.
    MakeGlyphs({u"C", u"S", u"l"}, {{100, 400}, {300, 420}, {500, 380}});
    // The option is set before the run so Ex_MakeTrail reads it; with true the trail is made in
    // motion-only form.
    setOption("Ex_MotionOnly", motionOnly ? "true" : "false");
    run("Ex_MakeTrail");
    // No dialog is the sign that the command ran through; a failed ASSERT here returns only from
    // MakeTrail, not from the calling test.
    ASSERT_TRUE(dialogs().empty());
    // Clearing the selection lets each test choose exactly which layers the next command sees.
    select({});
  }
  // Scans the comp's layers top down and returns the first whose shown name matches; kNoId means
  // no such layer, which the tests use to check that a layer is gone.
  host::Id byName(const std::string& name) const {
    for (host::Id l : host::findComp(project(), comp)->layers) {
      const host::Layer& x = lyr(l);
      // An unnamed layer shows its source item's name, so both the layer name and the item name
      // are compared.
      const std::u16string shown = x.name.empty() ? host::findItem(project(), x.source)->name : x.name;
      if (ascii(shown) == name) return l;
    }
    return host::kNoId;
  }
  // Shown names of every comp layer, top down, so a whole stack can be compared in a single
  // EXPECT_EQ.
  std::vector<std::string> layerNames() const {
    std::vector<std::string> out;
    for (host::Id l : host::findComp(project(), comp)->layers) {
      const host::Layer& x = lyr(l);
      out.push_back(ascii(x.name.empty() ? host::findItem(project(), x.source)->name : x.name));
    }
    return out;
  }
};

TEST_F(ExTrailDel, RemovesOnlyWhatIsSelected) {
  // Each row gives what to select, the layers expected to remain, and whether the glyph layers
  // lose their expressions.
  struct Case {
    const char* what;
    std::vector<std::string> select;  // layer names; "*" for the animated layers
    std::vector<std::string> left;    // the composition's layers afterwards, top down
    bool expressionsCleared;
  };
  // Removing only the trail layers keeps the glyph expressions; selecting only the animated layers
  // strips them but keeps all four trail layers; removing everything does both.
  const Case cases[] = {
      {"the trail layers",
       {"SV_Trail_Trim", "SV_Trail_Particle", "SV_Trail_Tracker", "SV_Trail"},
       {"C", "S", "l"},
       false},
      {"the animated layers", {"*"}, {"SV_Trail_Trim", "SV_Trail_Particle", "SV_Trail_Tracker", "SV_Trail", "C", "S", "l"}, true},
      {"everything",
       {"SV_Trail_Trim", "SV_Trail_Particle", "SV_Trail_Tracker", "SV_Trail", "*"},
       {"C", "S", "l"},
       true},
      {"the tracker only", {"SV_Trail_Tracker"}, {"SV_Trail_Trim", "SV_Trail_Particle", "SV_Trail", "C", "S", "l"}, false},
  };
  // Each case starts over with nextCase and a new trail, so one case's removals never carry into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    MakeTrail();
    std::vector<host::Id> sel;
    for (const std::string& n : c.select) {
      // "*" expands to every glyph layer, in glyph order.
      if (n == "*") {
        sel.insert(sel.end(), glyphs.begin(), glyphs.end());
      } else {
        sel.push_back(byName(n));
      }
    }
    select(sel);
    // The item count is taken before the run so the source items removed with their layers can be
    // counted.
    const std::size_t items = project().items.size();
    run("Ex_RemoveEx");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(layerNames(), c.left);
    // A glyph's SV expression is empty exactly when the case expects the expressions cleared.
    for (host::Id g : glyphs) EXPECT_EQ(svExpr(g).empty(), c.expressionsCleared);
    // The particle's solid and the tracker's null source go with their layers.
    const bool solidGone = std::find(c.select.begin(), c.select.end(), "SV_Trail_Particle") != c.select.end();
    const bool nullGone = std::find(c.select.begin(), c.select.end(), "SV_Trail_Tracker") != c.select.end();
    // Each bool counts as 0 or 1: "everything" expects 2 fewer items, "the tracker only" 1 fewer,
    // "the animated layers" none.
    EXPECT_EQ(project().items.size(), items - solidGone - nullGone);
  }
}

// Checks the four trail predicates on new layers of a chosen kind and name: trail and trim accept
// a numbered copy of the name, particle needs a solid or a null, and no new null counts as a
// tracker.
TEST_F(ExTrailDel, RecognisesTrailLayersByKindAndName) {
  MakeTrail();
  // The made tracker is found before the loop adds more layers that share its name.
  const host::Id tracker = byName("SV_Trail_Tracker");
  struct Case {
    const char* name;
    host::LayerKind kind;
    bool trail, tracker, particle, trim;
  };
  const Case cases[] = {
      {"SV_Trail 2", host::LayerKind::Shape, true, false, false, false},
      {"SV_Trail_Trim 2", host::LayerKind::Shape, true, false, false, true},
      {"SV_Trail_Tracker", host::LayerKind::Shape, false, false, false, false},
      {"SV_Trail_Particle", host::LayerKind::Shape, false, false, false, false},
      {"SV_Trail_Particle", host::LayerKind::Solid, false, false, true, false},
      {"SV_Trail_Tracker", host::LayerKind::Null, false, false, false, false},  // no SV_Value slider
      {"SV_Trail_Particle 3", host::LayerKind::Null, false, false, true, false},  // a null is footage too
      {"Trail", host::LayerKind::Shape, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Widens each char to a char16_t, which is correct only because every row's name is ASCII.
    const std::u16string name(c.name, c.name + std::string(c.name).size());
    host::Id l = host::kNoId;
    // The layer kind picks the add call; Shape falls through to the default.
    switch (c.kind) {
      case host::LayerKind::Solid: l = host::addSolidLayer(project(), comp, u"", host::Color{}); break;
      case host::LayerKind::Null: l = host::addNullLayer(project(), comp, u""); break;
      default: l = host::addShapeLayer(project(), comp, u""); break;
    }
    // Each layer is created unnamed and then renamed in the model, so name and kind are the only
    // things that vary.
    host::findLayer(project(), l)->name = name;
    // The predicates take the AEGP handle of the model layer.
    const AEGP_LayerH h = layerH(l);
    EXPECT_EQ(fGetIsTrlLyr(suites(), pluginId(), h), c.trail) << c.name;
    EXPECT_EQ(fGetIsTrlTracker(suites(), pluginId(), h), c.tracker) << c.name;
    EXPECT_EQ(fGetIsTrlPtcl(suites(), pluginId(), h), c.particle) << c.name;
    EXPECT_EQ(fGetIsTrlTrm(suites(), pluginId(), h), c.trim) << c.name;
  }
  // A tracker is a null with an SV_Value slider.
  EXPECT_TRUE(fGetIsTrlTracker(suites(), pluginId(), layerH(tracker)));
}

// A solid another, unselected layer also shows stays, and so does that layer.
TEST_F(ExTrailDel, ASharedSolidKeepsItsOtherLayer) {
  MakeTrail();
  const host::Id particle = byName("SV_Trail_Particle");
  // A second AV layer on the particle's own source item, so that solid is shared by two layers.
  const host::Id other = host::addAVLayer(project(), comp, lyr(particle).source);
  host::findLayer(project(), other)->name = u"Backdrop";
  select({particle});
  run("Ex_RemoveEx");
  EXPECT_TRUE(dialogs().empty());
  // The particle layer itself is removed.
  EXPECT_EQ(byName("SV_Trail_Particle"), host::kNoId);
  ASSERT_NE(host::findLayer(project(), other), nullptr);
  // Both the unselected layer and the solid it shows are still in the project.
  EXPECT_NE(host::findItem(project(), lyr(other).source), nullptr);
}

TEST_F(ExTrailDel, MotionOnlyTrackerIsRemovedLikeAnyOther) {
  MakeTrail(true);
  // The glyph layers and the motion-only tracker are selected together.
  std::vector<host::Id> sel = glyphs;
  sel.push_back(byName("SV_Trail_Tracker"));
  select(sel);
  // The helper checks the undo history; the command is then run once more and its result inspected
  // below.
  ExpectOneEntryAndExactUndo("Ex_RemoveEx", "SV_Extra_Trail_Delete");
  run("Ex_RemoveEx");
  EXPECT_EQ(layerNames(), (std::vector<std::string>{"C", "S", "l"}));
  for (host::Id g : glyphs) EXPECT_TRUE(svExpr(g).empty());
}

// With no layer selected, and then with only a new unanimated glyph, the command must leave the
// project as it was.
TEST_F(ExTrailDel, NothingToRemove) {
  MakeTrail();
  ExpectNothingDone("Ex_RemoveEx");
  select({addGlyph(u"o")});
  ExpectNothingDone("Ex_RemoveEx");
}

TEST_F(ExTrailDel, AFailureAtAnyChangeLeavesNoTrace) {
  // The setup calls nextCase and builds the trail anew, so it can run afresh for each change the
  // helper tests; selecting every layer makes the run make as many changes as it can.
  ExpectNoTraceAtEveryChange(
      [&] {
        nextCase();
        MakeTrail();
        std::vector<host::Id> all = host::findComp(project(), comp)->layers;
        select(all);
      },
      "Ex_RemoveEx");
}

// ---- refresh

class ExTrailRefresh : public ExTrailDel {
 public:
  // The guide's path stream: the SV_Trail group inside the SV_Trail group of the SV_Trail layer,
  // the same chain the tracker's position expression reads.
  host::Id guideStream() const {
    const host::Id trail = byName("SV_Trail");
    return pathStream(child(groupContents(child(rootContents(trail), u"SV_Trail")), u"SV_Trail"));
  }
  // Each glyph's SV expression in glyph order, for before and after comparisons.
  std::vector<std::string> exprs() const {
    std::vector<std::string> out;
    for (host::Id g : glyphs) out.push_back(svExpr(g));
    return out;
  }
};

// Nobody edited the trail: every layer keeps its stretch, and the run, which
// changes nothing, leaves no entry.
TEST_F(ExTrailRefresh, UneditedTrailKeepsItsStretches) {
  MakeTrail();
  const std::vector<std::string> before = exprs();
  select({byName("SV_Trail")});
  // The refresh finds the stretches already right and must change nothing.
  ExpectNothingDone("Ex_Refresh");
  EXPECT_EQ(exprs(), before);
}

TEST_F(ExTrailRefresh, AMovedVertexRewritesTheStretches) {
  MakeTrail();
  const std::vector<std::string> before = exprs();
  // Pull an inner vertex of the first bone far out: the first stretch grows,
  // the bones' ends still lie nearest to where they lay.
  host::Value v = *host::valueAt(project(), guideStream(), host::Time{0, 30});
  host::PathShape& path = v.path;
  // Needs at least three vertices in the first bone so that vertex 1 is an inner vertex of it, not
  // an end.
  ASSERT_GE(worldBone(glyphs.at(0)).vertices.size(), 3u);
  path.vertices.at(1).y += 300;
  ASSERT_TRUE(host::setValue(project(), guideStream(), v));
  // The edited path in comp space, the same space worldBone gives the bones in, so spans can be
  // compared.
  host::PathShape world = toComp(byName("SV_Trail"), path);

  select({byName("SV_Trail")});
  ExpectOneEntryAndExactUndo("Ex_Refresh", "SV_Extra_Trail_Refresh");
  run("Ex_Refresh");
  ASSERT_TRUE(dialogs().empty());
  const std::vector<std::string> after = exprs();
  ASSERT_NE(after, before);

  // The new stretches are the bones' spans on the edited guide.
  std::vector<std::size_t> ends;  // index of each bone's last vertex on the guide
  std::size_t n = 0;
  for (host::Id g : glyphs) ends.push_back((n += worldBone(g).vertices.size()) - 1);
  // Length of the guide from vertex from to vertex to, both included.
  auto span = [&](std::size_t from, std::size_t to) {
    host::PathShape s;
    s.vertices.assign(world.vertices.begin() + static_cast<long>(from), world.vertices.begin() + static_cast<long>(to) + 1);
    return lengthOf(s);
  };
  const double total = span(0, world.vertices.size() - 1);
  std::size_t from = 0;
  double at = 0;
  // Each stretch starts at the length before its bone and ends after the bone's span; e.g. total
  // 1000, first span 400, bridge 100 gives 0 to 40 and then a start of 50.
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const tStretch s = stretchOf(after.at(i));
    EXPECT_NEAR(s.start, at / total * 100, 0.01) << i;
    at += span(from, ends.at(i));
    EXPECT_NEAR(s.end, at / total * 100, 0.01) << i;
    // The bridge from one bone's last vertex to the next bone's first belongs to no stretch.
    if (i + 1 < glyphs.size()) at += span(ends.at(i), ends.at(i) + 1);
    from = ends.at(i) + 1;
  }
}

// A tracker's name is quoted in the layers' expressions as a literal, so a
// name holding a quote or a backslash keeps the expression one statement.
TEST_F(ExTrailRefresh, TrackerNamesAreQuotedAsLiterals) {
  MakeTrail();
  const host::Id tracker = byName("SV_Trail_Tracker");
  // The name holds double quotes, backslashes, a closing parenthesis, a semicolon and comment
  // marks.
  host::findLayer(project(), tracker)->name = u"SV_Trail_Tracker \"2\\\");app.quit();//";
  // The expected literal: the name in double quotes, with each quote and backslash escaped by a
  // backslash.
  const std::string literal = "\"SV_Trail_Tracker \\\"2\\\\\\\");app.quit();//\"";
  // The layers as a trail under that tracker's name would have left them.
  for (host::Id g : glyphs) {
    std::string e = svExpr(g);
    const std::string plain = "\"SV_Trail_Tracker\"";
    e.replace(e.find(plain), plain.size(), literal);
    ASSERT_TRUE(host::setExpression(project(), svSlider(g), std::u16string(e.begin(), e.end())));
  }
  host::Value v = *host::valueAt(project(), guideStream(), host::Time{0, 30});
  // Moving the first guide vertex gives the refresh something to rewrite.
  v.path.vertices.at(0).x -= 100;
  ASSERT_TRUE(host::setValue(project(), guideStream(), v));
  const std::vector<std::string> before = exprs();
  select({byName("SV_Trail")});
  run("Ex_Refresh");
  ASSERT_TRUE(dialogs().empty());
  ASSERT_NE(exprs(), before);
  // Each refreshed expression is parsed with the escaped literal given as its tracker reference.
  for (host::Id g : glyphs) stretchOf(svExpr(g), literal);
}

TEST_F(ExTrailRefresh, NothingToRefresh) {
  struct Case {
    const char* what;
    std::function<void(ExTrailRefresh&)> prepare;
  };
  const Case cases[] = {
      {"no trail selected", [](ExTrailRefresh& t) { t.select(t.glyphs); }},
      {"no tracker left", [](ExTrailRefresh& t) {
         // Only the tracker is deleted; the trail layer stays selected.
         host::deleteLayer(project(), t.byName("SV_Trail_Tracker"));
         t.select({t.byName("SV_Trail")});
       }},
      {"marks that do not pair up", [](ExTrailRefresh& t) {
         // Every guide vertex on one point: all marks fall on vertex 0 and the last.
         host::Value v = *host::valueAt(project(), t.guideStream(), host::Time{0, 30});
         // Resets every vertex, handles included, to a default Vertex.
         for (host::Vertex& x : v.path.vertices) x = host::Vertex{};
         ASSERT_TRUE(host::setValue(project(), t.guideStream(), v));
         t.select({t.byName("SV_Trail")});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    MakeTrail();
    // Runs after MakeTrail so it edits the fresh trail before the refresh.
    c.prepare(*this);
    ExpectNothingDone("Ex_Refresh");
  }
}

TEST_F(ExTrailRefresh, AFailureAtAnyChangeLeavesNoTrace) {
  ExpectNoTraceAtEveryChange(
      [&] {
        nextCase();
        MakeTrail();
        // The guide is edited in the setup so the refresh has changes to make, each of which the
        // helper can test.
        host::Value v = *host::valueAt(project(), guideStream(), host::Time{0, 30});
        v.path.vertices.at(0).x -= 100;
        ASSERT_TRUE(host::setValue(project(), guideStream(), v));
        select({byName("SV_Trail")});
      },
      "Ex_Refresh");
}

}  // namespace
}  // namespace extest
