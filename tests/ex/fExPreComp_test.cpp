// Pre-compose and de-compose through the stand-in: each character's stroke
// layers in a composition of their own, shown where and when they were, and
// back again.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <tuple>

#include "ex/ExFixture.h"
#include "host/scripts/Scripts.h"
#include "support/NonFinite.h"

namespace extest {
namespace {

class ExPreComp : public ExFixture {
 public:
  // Two stroke layers of one "l" occurrence and one "S", made, named with
  // their keys and staggered: 2 s, 2.5 s and 1 s.
  void MakeWord() {
    MakeGlyphs({u"l", u"l", u"S"}, {{200, 400}, {260, 420}, {500, 380}});
    const std::u16string names[] = {u"l (1)", u"l (1)", u"S (2)"};
    const std::int64_t starts[] = {60, 75, 30};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      host::Layer& l = *host::findLayer(project(), glyphs.at(i));
      l.name = names[i];
      l.offset = host::Time{starts[i], 30};
    }
    select(glyphs);
  }

  // What a user sees of a layer: name, start, in-point, the visible outlines
  // in the outer composition's space, and the keys of its SV_Value.
  struct tSeen {
    std::string name;
    double start = 0, inPoint = 0;
    std::vector<host::PathShape> outlines;
    std::vector<double> keys;  // outer composition seconds
  };
  // `outer` is the pre-composition layer showing `l`, or kNoId.
  tSeen seen(host::Id l, host::Id outer = host::kNoId) const {
    tSeen s;
    const host::Layer& x = lyr(l);
    s.name = ascii(x.name);
    host::Affine m = host::layerToComp(project(), l, host::Time{0, 30});
    double shift = 0;
    if (outer != host::kNoId) {
      m = host::then(m, host::layerToComp(project(), outer, host::Time{0, 30}));
      shift = host::seconds(lyr(outer).offset);
    }
    s.start = host::seconds(x.offset) + shift;
    s.inPoint = host::seconds(x.offset) + host::seconds(x.inPoint) + shift;
    for (host::LayerPath p : host::visiblePaths(project(), l, host::Time{0, 30})) {
      for (host::Vertex& v : p.shape.vertices) v = host::apply(m, v);
      s.outlines.push_back(p.shape);
    }
    for (const host::Keyframe& k : prop(svSlider(l)).keys) s.keys.push_back(s.start + host::seconds(k.time));
    return s;
  }
  static void expectSame(const tSeen& got, const tSeen& want) {
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_NEAR(got.start, want.start, 1e-9);
    EXPECT_NEAR(got.inPoint, want.inPoint, 1e-9);
    ASSERT_EQ(got.outlines.size(), want.outlines.size());
    for (std::size_t i = 0; i < got.outlines.size(); ++i) {
      const auto& a = got.outlines.at(i).vertices;
      const auto& b = want.outlines.at(i).vertices;
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a.at(k).x, b.at(k).x, 1e-6);
        EXPECT_NEAR(a.at(k).y, b.at(k).y, 1e-6);
        EXPECT_NEAR(a.at(k).outX, b.at(k).outX, 1e-6);
        EXPECT_NEAR(a.at(k).inY, b.at(k).inY, 1e-6);
      }
    }
    ASSERT_EQ(got.keys.size(), want.keys.size());
    for (std::size_t i = 0; i < got.keys.size(); ++i) EXPECT_NEAR(got.keys.at(i), want.keys.at(i), 1e-9);
  }

  std::vector<host::Id> itemsOf(host::ItemKind kind) const {
    std::vector<host::Id> out;
    for (const auto& [id, item] : project().items) {
      if (item.kind == kind) out.push_back(id);
    }
    return out;
  }
  std::vector<host::Id> compLayers() const { return host::findComp(project(), comp)->layers; }
  std::string shownName(host::Id l) const {
    return ascii(lyr(l).name.empty() ? host::findItem(project(), lyr(l).source)->name : lyr(l).name);
  }
};

TEST_F(ExPreComp, EachCharacterInACompositionOfItsOwnShownAsBefore) {
  MakeWord();
  std::vector<tSeen> before;
  for (host::Id g : glyphs) before.push_back(seen(g));
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);

  const std::vector<host::Id> pre = compLayers();
  ASSERT_EQ(pre.size(), 2u);
  std::vector<std::string> names;
  for (host::Id l : pre) names.push_back(shownName(l));
  EXPECT_EQ(names, (std::vector<std::string>{"l (1)", "S (2)"}));
  EXPECT_EQ(host::findComp(project(), comp)->selection.size(), 2u);

  const std::vector<host::Id> folders = itemsOf(host::ItemKind::Folder);
  host::Id folder = host::kNoId;
  for (host::Id f : folders) {
    if (ascii(host::findItem(project(), f)->name) == "SV_PreComps") folder = f;
  }
  ASSERT_NE(folder, host::kNoId);
  EXPECT_EQ(host::findItem(project(), folder)->children.size(), 2u);

  for (host::Id p : pre) {
    EXPECT_TRUE(lyr(p).flags & host::LayerFlag::Collapse);
    const host::Id inner = lyr(p).source;
    EXPECT_EQ(host::findItem(project(), inner)->parentFolder, folder);
    const std::vector<host::Id> content = host::findComp(project(), inner)->layers;
    // The content starts at 0; the composition layer at the run's first in-point.
    double first = 1e9;
    for (host::Id l : content) first = std::min(first, host::seconds(lyr(l).offset));
    EXPECT_NEAR(first, 0, 1e-9);
    for (host::Id l : content) {
      const auto it = std::find(glyphs.begin(), glyphs.end(), l);
      ASSERT_NE(it, glyphs.end());
      expectSame(seen(l, p), before.at(static_cast<std::size_t>(it - glyphs.begin())));
    }
  }
}

TEST_F(ExPreComp, DecomposeGivesTheLayersBack) {
  MakeWord();
  std::vector<tSeen> before;
  for (host::Id g : glyphs) before.push_back(seen(g));
  const std::size_t items = project().items.size();
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty());
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);

  EXPECT_EQ(project().items.size(), items);  // no composition, no folder left
  std::vector<tSeen> after;
  for (host::Id l : compLayers()) after.push_back(seen(l));
  auto order = [](const tSeen& a, const tSeen& b) { return std::tie(a.name, a.start) < std::tie(b.name, b.start); };
  std::sort(before.begin(), before.end(), order);
  std::sort(after.begin(), after.end(), order);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) expectSame(after.at(i), before.at(i));
}

// A pre-composition layer moved, turned and scaled after pre-composing: its
// layers come back where it showed them.
TEST_F(ExPreComp, DecomposeKeepsWhereAMovedPreCompositionShowedItsLayers) {
  MakeWord();
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty());
  const host::Id pre = compLayers().at(0);
  setNum(lyrTfm(pre, "ADBE Position"), 420, 330);
  setNum(lyrTfm(pre, "ADBE Rotate Z"), 30);
  setNum(lyrTfm(pre, "ADBE Scale"), 50, 50, 100);
  std::vector<tSeen> shown;
  for (host::Id l : host::findComp(project(), lyr(pre).source)->layers) shown.push_back(seen(l, pre));
  select({pre});
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  std::vector<tSeen> back;
  for (host::Id l : compLayers()) {
    if (shownName(l) == "l (1)") back.push_back(seen(l));
  }
  ASSERT_EQ(back.size(), shown.size());
  for (std::size_t i = 0; i < back.size(); ++i) expectSame(back.at(i), shown.at(i));
}

// Every visible vertex of layer `l` in the outer composition's space at
// `seconds`, shown through the pre-composition layer `outer` (kNoId: as the
// layer stands in the outer composition itself).
std::vector<host::Vertex> shownAt(host::Id l, host::Id outer, double seconds) {
  const host::Time t{std::llround(seconds * 30), 30};
  const host::Time inner = outer == host::kNoId ? t : t - host::findLayer(host::theHost().project, outer)->offset;
  host::Affine m = host::layerToComp(host::theHost().project, l, inner);
  if (outer != host::kNoId) m = host::then(m, host::layerToComp(host::theHost().project, outer, t));
  std::vector<host::Vertex> out;
  for (const host::LayerPath& p : host::visiblePaths(host::theHost().project, l, host::toLayerTime(host::theHost().project, l, inner))) {
    for (const host::Vertex& v : p.shape.vertices) out.push_back(host::apply(m, v));
  }
  return out;
}

// Layer `l` shows at `seconds` (in the outer composition) the vertices it
// showed before.
void expectShownAsBefore(host::Id l, double seconds, const std::vector<host::Vertex>& was) {
  SCOPED_TRACE(testing::Message() << "at " << seconds << " s");
  const std::vector<host::Vertex> now = shownAt(l, host::kNoId, seconds);
  ASSERT_EQ(now.size(), was.size());
  for (std::size_t v = 0; v < now.size(); ++v) {
    EXPECT_NEAR(now.at(v).x, was.at(v).x, 1e-6);
    EXPECT_NEAR(now.at(v).y, was.at(v).y, 1e-6);
  }
}

void keyNum(host::Id prop, double seconds, double a, double b) {
  const int k = host::insertKey(host::theHost().project, prop, host::Time{std::llround(seconds * 30), 30});
  host::Value v;
  v.num = {{a, b, 0}};
  ASSERT_TRUE(host::setKeyValue(host::theHost().project, prop, k, v));
}

// Whatever the pre-composition layer and its layers do, de-compose leaves
// every layer where it was shown, at every time.
TEST_F(ExPreComp, DecomposeKeepsEveryPlaceAtEveryTime) {
  struct Case {
    const char* what;
    std::function<void(ExPreComp&, host::Id pre, host::Id inner)> load;
  };
  const Case cases[] = {
      {"turned 30 degrees and scaled (50, 100), an inner layer turned 20 degrees",
       [](ExPreComp& f, host::Id pre, host::Id inner) {
         f.setNum(f.lyrTfm(pre, "ADBE Rotate Z"), 30);
         f.setNum(f.lyrTfm(pre, "ADBE Scale"), 50, 100, 100);
         f.setNum(f.lyrTfm(inner, "ADBE Rotate Z"), 20);
       }},
      {"moved and turned, an inner layer's Position keyed",
       [](ExPreComp& f, host::Id pre, host::Id inner) {
         f.setNum(f.lyrTfm(pre, "ADBE Position"), 420, 330);
         f.setNum(f.lyrTfm(pre, "ADBE Rotate Z"), 30);
         keyNum(f.lyrTfm(inner, "ADBE Position"), 0, 200, 400);
         keyNum(f.lyrTfm(inner, "ADBE Position"), 2, 300, 100);
       }},
      {"the pre-composition layer moves",
       [](ExPreComp& f, host::Id pre, host::Id) {
         keyNum(f.lyrTfm(pre, "ADBE Position"), 0, 480, 270);
         keyNum(f.lyrTfm(pre, "ADBE Position"), 3, 100, 50);
       }},
  };
  const double times[] = {0, 1, 2.5, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    MakeWord();
    run("Ex_Precomp");
    ASSERT_TRUE(dialogs().empty());
    const host::Id pre = compLayers().at(0);
    const std::vector<host::Id> inner = host::findComp(project(), lyr(pre).source)->layers;
    c.load(*this, pre, inner.at(0));
    std::vector<std::vector<std::vector<host::Vertex>>> shown;  // per layer, per time
    for (host::Id l : inner) {
      shown.emplace_back();
      for (double t : times) shown.back().push_back(shownAt(l, pre, t));
    }
    select({pre});
    run("Ex_Decomp");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    std::vector<host::Id> back;
    for (host::Id l : compLayers()) {
      if (shownName(l) == "l (1)") back.push_back(l);
    }
    ASSERT_EQ(back.size(), inner.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "layer " << i);
      for (std::size_t k = 0; k < std::size(times); ++k) expectShownAsBefore(back.at(i), times[k], shown.at(i).at(k));
    }
  }
}

// Layers near the largest number: pre-compose and de-compose write only
// finite numbers.
TEST_F(ExPreComp, FarLayersGetOnlyFiniteNumbers) {
  MakeWord();
  for (host::Id g : glyphs) setNum(lyrTfm(g, "ADBE Position"), 1e308, 300);
  select(glyphs);
  ASSERT_EQ(svtest::nonFiniteNumbers(project()), 0);
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  EXPECT_EQ(svtest::nonFiniteNumbers(project()), 0);
  select(compLayers());
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  EXPECT_EQ(svtest::nonFiniteNumbers(project()), 0);
}

// Only what the command took apart goes: another layer showing the same
// composition stays, and so does the composition.
TEST_F(ExPreComp, DecomposeKeepsAnotherUserOfTheComposition) {
  MakeWord();
  run("Ex_Precomp");
  const host::Id pre = compLayers().at(0);
  const host::Id inner = lyr(pre).source;
  const host::Id other = host::addAVLayer(project(), comp, inner);
  select({pre});
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty());
  EXPECT_EQ(host::findLayer(project(), pre), nullptr);
  ASSERT_NE(host::findLayer(project(), other), nullptr);
  EXPECT_NE(host::findItem(project(), inner), nullptr);
}

// The null de-compose parents the layers to stands directly above them: the
// layers stay one run, and a track matte keeps its layer above.
TEST_F(ExPreComp, DecomposeNullStandsAboveThePastedLayers) {
  MakeWord();
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty());
  const host::Id pre = compLayers().at(0);
  const std::vector<host::Id> inner = host::findComp(project(), lyr(pre).source)->layers;
  ASSERT_EQ(inner.size(), 2u);
  host::findLayer(project(), inner.at(1))->transferMode.trackMatte = 1;  // the layer above is its matte
  keyNum(lyrTfm(pre, "ADBE Position"), 0, 480, 270);  // a moving layer needs the null
  keyNum(lyrTfm(pre, "ADBE Position"), 3, 100, 50);
  select({pre});
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  std::vector<std::string> names;
  for (host::Id l : compLayers()) names.push_back(shownName(l));
  ASSERT_EQ(names, (std::vector<std::string>{"SV_Decomp", "l (1)", "l (1)", "S (2)"}));
  EXPECT_EQ(lyr(compLayers().at(2)).transferMode.trackMatte, 1);
  EXPECT_EQ(lyr(compLayers().at(1)).parent, compLayers().at(0));
  EXPECT_EQ(lyr(compLayers().at(2)).parent, compLayers().at(0));
}

// Inner layers that do not start at the pre-composition's time 0 keep their
// times: inner time plus the pre-composition layer's start is outer time.
// (Lining the earliest of them up with that start would play them early.)
TEST_F(ExPreComp, DecomposeKeepsInnerLayersThatStartLater) {
  MakeWord();
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty());
  const host::Id pre = compLayers().at(0);
  ASSERT_NEAR(host::seconds(lyr(pre).offset), 2, 1e-9);
  const std::vector<host::Id> inner = host::findComp(project(), lyr(pre).source)->layers;
  ASSERT_EQ(inner.size(), 2u);
  host::findLayer(project(), inner.at(0))->offset = host::Time{30, 30};  // 1 s
  host::findLayer(project(), inner.at(1))->offset = host::Time{45, 30};  // 1.5 s
  keyNum(lyrTfm(inner.at(0), "ADBE Position"), 0, 100, 400);
  keyNum(lyrTfm(inner.at(0), "ADBE Position"), 2, 300, 400);
  const double times[] = {2.5, 3.5, 4.5};
  std::vector<std::vector<std::vector<host::Vertex>>> shown;
  for (host::Id l : inner) {
    shown.emplace_back();
    for (double t : times) shown.back().push_back(shownAt(l, pre, t));
  }
  select({pre});
  run("Ex_Decomp");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  const std::vector<host::Id> back = {compLayers().at(0), compLayers().at(1)};
  ASSERT_EQ(shownName(back.at(0)), "l (1)");
  ASSERT_EQ(shownName(back.at(1)), "l (1)");
  EXPECT_NEAR(host::seconds(lyr(back.at(0)).offset), 3, 1e-9);
  EXPECT_NEAR(host::seconds(lyr(back.at(1)).offset), 3.5, 1e-9);
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "layer " << i);
    for (std::size_t k = 0; k < std::size(times); ++k) expectShownAsBefore(back.at(i), times[k], shown.at(i).at(k));
  }
}

// A layer parented to the pre-composition layer stays where it was at every
// time when that layer goes: it follows the null that takes its place.
TEST_F(ExPreComp, DecomposeKeepsLayersParentedToThePreComposition) {
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "the pre-composition layer moves" : "the pre-composition layer is turned");
    nextCase();
    MakeWord();
    run("Ex_Precomp");
    ASSERT_TRUE(dialogs().empty());
    const host::Id pre = compLayers().at(0);
    setNum(lyrTfm(pre, "ADBE Rotate Z"), 30);
    if (moving) {
      keyNum(lyrTfm(pre, "ADBE Position"), 0, 480, 270);
      keyNum(lyrTfm(pre, "ADBE Position"), 3, 100, 50);
    }
    const host::Id child = addGlyph(u"o");
    setNum(lyrTfm(child, "ADBE Position"), 700, 300);
    ASSERT_TRUE(host::setLayerParent(project(), child, pre));
    const double times[] = {0, 1.3, 4.2};
    std::vector<std::vector<host::Vertex>> was;
    for (double t : times) was.push_back(shownAt(child, host::kNoId, t));
    select({pre});
    run("Ex_Decomp");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    ASSERT_EQ(host::findLayer(project(), pre), nullptr);
    ASSERT_NE(lyr(child).parent, host::kNoId);
    EXPECT_EQ(shownName(lyr(child).parent), "SV_Decomp");
    for (std::size_t k = 0; k < std::size(times); ++k) {
      ASSERT_FALSE(was.at(k).empty());
      expectShownAsBefore(child, times[k], was.at(k));
    }
  }
}

// Where a layer is placed in the outer composition at a time: directly, or
// through the pre-composition layer that shows its composition.
host::Affine placeAt(host::Id comp, host::Id l, double seconds) {
  const host::Project& p = host::theHost().project;
  const host::Time t{std::llround(seconds * 30), 30};
  const host::Layer& x = *host::findLayer(p, l);
  if (x.comp == comp) return host::layerToComp(p, l, t);
  for (host::Id outer : host::findComp(p, comp)->layers) {
    if (host::findLayer(p, outer)->source != x.comp) continue;
    return host::then(host::layerToComp(p, l, t - host::findLayer(p, outer)->offset), host::layerToComp(p, outer, t));
  }
  ADD_FAILURE() << "layer " << l << " is shown nowhere";
  return {};
}

// A run whose layers are linked to a layer that pre-compose would leave
// outside is left as it is, named with the link; the other runs are
// pre-composed; every layer stays where it was at every time.
TEST_F(ExPreComp, PrecomposeLeavesRunsLinkedToLayersOutside) {
  const std::string lead =
      "Not pre-composed, left as they were (a parent and its child would be in different compositions): ";
  struct Case {
    const char* what;
    std::function<host::Id(ExPreComp&)> link;  // gives the extra layer, or kNoId
    std::string message;                        // empty: every run pre-composed
    std::vector<std::string> shown;             // the composition's layers afterwards
  };
  const Case cases[] = {
      {"a stroke parented to a moving null left outside",
       [](ExPreComp& f) {
         const host::Id null = host::addNullLayer(f.project(), f.comp, u"Mover");
         keyNum(f.lyrTfm(null, "ADBE Position"), 0, 0, 0);
         keyNum(f.lyrTfm(null, "ADBE Position"), 3, 360, 40);
         EXPECT_TRUE(host::setLayerParent(f.project(), f.glyphs.at(1), null));
         return null;
       },
       "l (1) parented to Mover", {"Mover", "l (1)", "l (1)", "S (2)"}},
      {"a layer left outside parented to a stroke",
       [](ExPreComp& f) {
         const host::Id o = f.addGlyph(u"o");
         EXPECT_TRUE(host::setLayerParent(f.project(), o, f.glyphs.at(2)));
         return o;
       },
       "o parented to S (2)", {"o", "l (1)", "S (2)"}},
      {"strokes of two characters linked",
       [](ExPreComp& f) {
         EXPECT_TRUE(host::setLayerParent(f.project(), f.glyphs.at(2), f.glyphs.at(0)));
         return host::kNoId;
       },
       "S (2) parented to l (1)", {"l (1)", "l (1)", "S (2)"}},
      {"strokes of one character linked",
       [](ExPreComp& f) {
         EXPECT_TRUE(host::setLayerParent(f.project(), f.glyphs.at(1), f.glyphs.at(0)));
         return host::kNoId;
       },
       "", {"l (1)", "S (2)"}},
  };
  const double times[] = {0, 1.3, 4.2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    MakeWord();
    const host::Id extra = c.link(*this);
    std::vector<host::Id> all = glyphs;
    if (extra != host::kNoId) all.push_back(extra);
    select(glyphs);
    std::vector<host::Affine> was;
    for (host::Id l : all) {
      for (double t : times) was.push_back(placeAt(comp, l, t));
    }
    const std::string before = dump();
    const auto history = host::theHost().undo.names();
    run("Ex_Precomp");
    if (c.message.empty()) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    } else {
      EXPECT_EQ(dialogs(), std::vector<std::string>{lead + c.message});
    }
    std::vector<std::string> names;
    for (host::Id l : compLayers()) names.push_back(shownName(l));
    EXPECT_EQ(names, c.shown);
    std::size_t k = 0;
    for (host::Id l : all) {
      for (double t : times) {
        SCOPED_TRACE(testing::Message() << "layer " << nameOf(l) << " at " << t << " s");
        const host::Affine now = placeAt(comp, l, t), old = was.at(k++);
        const double pairs[][2] = {{now.a, old.a}, {now.b, old.b}, {now.c, old.c},
                                   {now.d, old.d}, {now.e, old.e}, {now.f, old.f}};
        for (const auto& ab : pairs) EXPECT_NEAR(ab[0], ab[1], 1e-6);
      }
    }
    if (itemsOf(host::ItemKind::Composition).size() == 1) {  // nothing pre-composed: no entry
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::theHost().undo.names(), history);
      continue;
    }
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
  }
}

// A host failure at any change of a run that also passes a run over leaves
// the project as it was; only the failure is shown.
TEST_F(ExPreComp, PrecomposeWithARunLeftOutLeavesNoTraceOnFailure) {
  auto prepare = [&] {
    nextCase();
    MakeWord();
    const host::Id o = addGlyph(u"o");
    ASSERT_TRUE(host::setLayerParent(project(), o, glyphs.at(2)));
    select(glyphs);
  };
  const std::string message =
      "Not pre-composed, left as they were (a parent and its child would be in different compositions): "
      "o parented to S (2)";
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 500) << "the run left out was never named";
    prepare();
    const std::string before = dump();
    const auto history = host::theHost().undo.names();
    host::failChange(k, 77);
    run("Ex_Precomp");
    if (dialogs() == std::vector<std::string>{message}) {
      EXPECT_GT(k, 1);
      EXPECT_NE(dump(), before);
      host::theHost().faults.clear();
      break;
    }
    SCOPED_TRACE(testing::Message() << "change " << k);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77"});
  }
}

TEST_F(ExPreComp, OneEntryAndExactUndo) {
  MakeWord();
  ExpectOneEntryAndExactUndo("Ex_Precomp", "SV_Extra_Precomp");
  run("Ex_Precomp");
  ExpectOneEntryAndExactUndo("Ex_Decomp", "SV_Extra_Decomp");
}

TEST_F(ExPreComp, NothingToDo) {
  for (const char* command : {"Ex_Precomp", "Ex_Decomp"}) {
    SCOPED_TRACE(command);
    nextCase();
    MakeWord();
    select({addGlyph(u"o")});
    ExpectNothingDone(command);
    select({});
    ExpectNothingDone(command);
  }
}

// A pre-composition the viewer does not open is left as it is: nothing is
// copied, pasted or deleted.
TEST_F(ExPreComp, DecomposeLeavesWhatTheViewerDidNotOpen) {
  MakeWord();
  run("Ex_Precomp");
  ASSERT_TRUE(dialogs().empty());
  host::forceScriptAnswer("openInViewer", "null");
  const int commands = host::countCalls("AEGP_DoCommand");
  ExpectNothingDone("Ex_Decomp");
  EXPECT_EQ(host::countCalls("AEGP_DoCommand"), commands) << "no copy, no paste";
}

TEST_F(ExPreComp, AFailureAtAnyChangeLeavesNoTrace) {
  ExpectNoTraceAtEveryChange([&] { nextCase(); MakeWord(); }, "Ex_Precomp");
  ExpectNoTraceAtEveryChange(
      [&] {
        nextCase();
        MakeWord();
        run("Ex_Precomp");
      },
      "Ex_Decomp");
  // The null de-compose makes for a moving pre-composition layer and its child.
  ExpectNoTraceAtEveryChange(
      [&] {
        nextCase();
        MakeWord();
        run("Ex_Precomp");
        const host::Id pre = compLayers().at(0);
        keyNum(lyrTfm(pre, "ADBE Position"), 0, 480, 270);
        keyNum(lyrTfm(pre, "ADBE Position"), 3, 100, 50);
        ASSERT_TRUE(host::setLayerParent(project(), addGlyph(u"o"), pre));
        select({pre});
      },
      "Ex_Decomp");
}

}  // namespace
}  // namespace extest
