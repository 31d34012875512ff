// The selected-vertex probe against the stand-in: the host's Clear finds the
// selected vertices, its Undo takes the deletion back.
#include <array>
#include <cstring>
#include <stdexcept>

#include "support/PathsFixture.h"
#include "kwLib/host/kwLib_Path1_SelIdxs.h"

namespace {

using svtest::ShapeLayerFixture;

// Holds everything one call of fGetSelIdxss reports. idxs has one list of indexes per path, counts
// has each path's vertex count (5 for polygon(5)), and paths is only the size of the returned tSt
// list.
struct Probe {
  A_Err err = A_Err_NONE;
  std::vector<std::vector<int>> idxs;
  std::vector<int> counts;
  bool sameParent = false;
  bool found = false;
  size_t paths = 0;
};

struct PathsProbeTest : ShapeLayerFixture {
  // The n vertices lie 10 apart in x and alternate between y 0 and 7, so no two are equal. dx
  // shifts the whole outline: polygon(5, 100) runs from x 100 to 140, clear of polygon(5) at 0 to
  // 40.
  static host::PathShape polygon(int n, double dx = 0) {
    host::PathShape s;
    for (int i = 0; i < n; ++i) {
      host::Vertex v;
      v.x = dx + 10 * i;
      v.y = (i % 2) * 7;
      s.vertices.push_back(v);
    }
    return s;
  }

  void select(const std::vector<host::SelectionEntry>& entries) {
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }

  // Takes the suite handler as a parameter so the fault tests can run the probe over a basic suite
  // that refuses or throws.
  Probe probe(AEGP_SuiteHandler& s) {
    Probe r;
    std::vector<tSt> paths;
    r.err = fGetSelIdxss(s, pluginId(), r.idxs, paths, &r.counts, r.sameParent, r.found);
    r.paths = paths.size();
    return r;
  }
  Probe probe() { return probe(suites()); }

  // The project as the probe must leave it: as it was, with the vertex
  // selection reduced to whole paths.
  std::string dumpWithPathsSelected() {
    // Works on a copy so the live project stays as it is. Emptying every entry's vertex set turns
    // a vertex selection into a whole-path selection.
    host::Project copy = project();
    auto& sel = host::findComp(copy, comp)->selection;
    for (auto& e : sel) e.vertices.clear();
    return host::dumpProject(copy);
  }

  std::vector<std::string> history() { return host::theHost().undo.names(); }

  // The history as it was, or with the probe's no-op entry after it (a
  // failure after that entry was made).
  bool onlyMarkerAdded(std::vector<std::string> names) {
    // Accepts two outcomes: the history exactly as before, or with one "GetSelectedIndexes" entry
    // appended and nothing else.
    if (history() == names) return true;
    names.push_back("GetSelectedIndexes");
    return history() == names;
  }
};

// nextCase gives each case a fresh scene. The first path goes into G1 and every later one into g2,
// which is G1 itself unless twoGroups is set, so sameParent is expected false only when the paths
// sit in two groups.
TEST_F(PathsProbeTest, FindsTheSelectedVertices) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> selected;  // per path, in tree order
    bool twoGroups;
    std::vector<std::vector<int>> want;
    bool sameParent;
  };
  const Case cases[] = {
      {"one path", {{1, 3}}, false, {{1, 3}}, true},
      {"two paths of one group", {{0}, {2, 4}}, false, {{0}, {2, 4}}, true},
      {"paths of two groups", {{4}, {0, 1}}, true, {{4}, {0, 1}}, false},
      {"every vertex", {{0, 1, 2, 3, 4}}, false, {{0, 1, 2, 3, 4}}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    nextCase();
    const host::Id g1 = addGroup(contents, u"G1");
    const host::Id g2 = k.twoGroups ? addGroup(contents, u"G2") : g1;
    std::vector<host::SelectionEntry> sel;
    for (size_t i = 0; i < k.selected.size(); ++i) {
      // Path i starts at x 100*i, so with two paths the second spans 100 to 140 and shares no
      // point with the first.
      const host::Id pg = addPath(groupContents(i == 0 ? g1 : g2), polygon(5, 100.0 * i));
      host::SelectionEntry e;
      e.property = pg;
      e.vertices.insert(k.selected.at(i).begin(), k.selected.at(i).end());
      sel.push_back(e);
    }
    select(sel);
    const std::string want = dumpWithPathsSelected();
    std::vector<std::string> names = history();
    // The probe must add exactly one history entry.
    names.push_back("GetSelectedIndexes");

    const Probe r = probe();
    EXPECT_EQ(r.err, A_Err_NONE);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.idxs, k.want);
    EXPECT_EQ(r.counts, std::vector<int>(k.selected.size(), 5));
    EXPECT_EQ(r.paths, k.selected.size());
    EXPECT_EQ(r.sameParent, k.sameParent);
    EXPECT_TRUE(sameDump(dump(), want));
    EXPECT_EQ(history(), names);
    // No undo group may stay open once the probe returns.
    EXPECT_TRUE(host::theHost().undo.open.empty());
  }
}

// The probe leaves the Info panel empty on all three of its lines, drawn at once.
TEST_F(PathsProbeTest, EmptiesTheInfoPanelsThreeLines) {
  const host::Id pg = addPath(contents, polygon(5));
  host::SelectionEntry e;
  e.property = pg;
  e.vertices = {1};
  select({e});
  // Pre-filled lines make the emptying visible. Clearing the call log leaves only the probe's own
  // draw calls to inspect.
  host::theHost().info = {"one", "two", "three"};
  host::theHost().calls.clear();

  const Probe r = probe();
  ASSERT_EQ(r.err, A_Err_NONE);
  EXPECT_EQ(host::theHost().info, (std::array<std::string, 3>{"", "", ""}));
  std::vector<std::string> drawn;
  for (const host::CallRecord& c : host::theHost().calls) {
    // rfind with position 0 is a prefix test, so this keeps only the calls whose names start with
    // PF_InfoDraw.
    if (c.name.rfind("PF_InfoDraw", 0) == 0) drawn.push_back(c.name + " " + c.detail);
  }
  EXPECT_EQ(drawn, std::vector<std::string>{"PF_InfoDrawText3 ||"});
}

// Clear leaves an open path of which every vertex was chosen empty, and an
// empty open path has no segment, like one of a single vertex: the probe
// failed reading it (a host error shown for a plain selection).
TEST_F(PathsProbeTest, EveryVertexOfAnOpenPathIsFound) {
  // Covers open paths of one, two and four vertices. SetUp starts each one from a fresh fixture,
  // and every vertex is selected each time.
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    SetUp();
    host::PathShape open = polygon(n);
    open.open = true;
    const host::Id pg = addPath(contents, open);
    host::SelectionEntry e;
    e.property = pg;
    for (int i = 0; i < n; ++i) e.vertices.insert(i);
    select({e});
    const std::string want = dumpWithPathsSelected();
    std::vector<int> all;
    for (int i = 0; i < n; ++i) all.push_back(i);
    const Probe r = probe();
    EXPECT_EQ(r.err, A_Err_NONE);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.idxs, std::vector<std::vector<int>>{all});
    EXPECT_EQ(r.counts, std::vector<int>{n});
    EXPECT_TRUE(sameDump(dump(), want));
    // Taking the Clear back must also restore the open flag.
    EXPECT_TRUE(pathAt(pg).open);
    EXPECT_TRUE(host::theHost().hostErrors.empty());
  }
}

TEST_F(PathsProbeTest, PathSelectedWithoutVerticesCountsWhole) {
  // Directly in the layer's root contents, and inside a group: the Clear
  // deletes the whole path group either way and must be noticed.
  for (bool inGroup : {false, true}) {
    SCOPED_TRACE(inGroup ? "in a group" : "in the root contents");
    nextCase();
    const host::Id where = inGroup ? groupContents(addGroup(contents)) : contents;
    // The sibling starts at x 500, so it shares no point with the selected polygon(4).
    addPath(where, polygon(3, 500));
    const host::Id pg = addPath(where, polygon(4));
    host::SelectionEntry e;
    e.property = pg;
    select({e});
    // The entry has no vertices, so widening it to the whole path changes nothing, and the
    // unchanged dump is what the probe must leave.
    const std::string before = dump();
    const Probe r = probe();
    EXPECT_EQ(r.err, A_Err_NONE);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.idxs, (std::vector<std::vector<int>>{{0, 1, 2, 3}}));
    EXPECT_EQ(r.counts, std::vector<int>{4});
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history().back(), "GetSelectedIndexes");
  }
}

// The path gets an expression, and Position gets two keys at times 0/30 and 30/30 with the current
// time at 12/30 between them. Both must be exactly as before after the probe, along with the
// reduced selection and the single added history entry.
TEST_F(PathsProbeTest, ExpressionAndKeyedPositionComeBack) {
  const host::Id pg = addPath(contents, polygon(5));
  ASSERT_TRUE(host::setExpression(project(), pathStream(pg), u"content(\"x\").path"));
  const host::Id pos = lyrTfm(layer, "ADBE Position");
  ASSERT_EQ(host::insertKey(project(), pos, host::Time{0, 30}), 0);
  ASSERT_EQ(host::insertKey(project(), pos, host::Time{30, 30}), 1);
  host::findItem(project(), comp)->comp.currentTime = host::Time{12, 30};
  host::SelectionEntry e;
  e.property = pg;
  e.vertices = {2};
  select({e});
  const std::string want = dumpWithPathsSelected();
  std::vector<std::string> names = history();
  names.push_back("GetSelectedIndexes");

  const Probe r = probe();
  EXPECT_EQ(r.err, A_Err_NONE);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.idxs, (std::vector<std::vector<int>>{{2}}));
  EXPECT_TRUE(sameDump(dump(), want));
  EXPECT_EQ(history(), names);
  EXPECT_EQ(host::findProp(project(), pathStream(pg))->expression, u"content(\"x\").path");
  EXPECT_EQ(host::keyCount(project(), pos), 2);
}

// One comp serves every case, and each select replaces the last selection. When nothing is
// selected, or only layers are, the probe reports not found and adds no history entry at all, not
// even its marker.
TEST_F(PathsProbeTest, NothingToProbeChangesNothing) {
  const host::Id pg = addPath(contents, polygon(5));
  const host::Id other = host::addShapeLayer(project(), comp, u"Other");
  struct Case {
    const char* what;
    std::vector<host::SelectionEntry> sel;
  };
  host::SelectionEntry lyr1, lyr2;
  lyr1.layer = layer;
  lyr2.layer = other;
  const Case cases[] = {{"nothing selected", {}}, {"a layer", {lyr1}}, {"two layers", {lyr1, lyr2}}};
  (void)pg;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    select(k.sel);
    const std::string before = dump();
    const auto names = history();
    const Probe r = probe();
    EXPECT_EQ(r.err, A_Err_NONE);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.idxs.empty());
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history(), names);
  }
}

// Path a has vertex 1 selected and b, in the same group, is selected without vertices. The probe
// reports not found and returns no path, and both the project and the history stay exactly as they
// were.
TEST_F(PathsProbeTest, PathThatLostNothingWhileAnotherDidIsNotFound) {
  const host::Id g = addGroup(contents);
  const host::Id a = addPath(groupContents(g), polygon(5));
  const host::Id b = addPath(groupContents(g), polygon(4, 300));
  host::SelectionEntry ea, eb;
  ea.property = a;
  ea.vertices = {1};
  eb.property = b;
  select({ea, eb});
  const std::string before = dump();
  const auto names = history();
  const Probe r = probe();
  EXPECT_EQ(r.err, A_Err_NONE);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.paths, 0u);
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(history(), names);
  EXPECT_TRUE(host::theHost().undo.open.empty());
}

// A selected group rather than a path group still counts as found but yields no index lists. The
// expected project has an empty selection, and the marker is the last history entry.
TEST_F(PathsProbeTest, OtherSelectedPropertiesGiveEmptyLists) {
  const host::Id g = addGroup(contents, u"G");
  addPath(groupContents(g), polygon(3));
  host::SelectionEntry e;
  e.property = g;
  select({e});
  host::Project want = project();
  host::findComp(want, comp)->selection.clear();  // no path group to select again
  const Probe r = probe();
  EXPECT_EQ(r.err, A_Err_NONE);
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.idxs.empty());
  EXPECT_TRUE(sameDump(dump(), host::dumpProject(want)));
  EXPECT_EQ(history().back(), "GetSelectedIndexes");
}

// polygon(4) is (0,0), (10,7), (20,0), (30,7), and vertex 2 is overwritten to (10,7). Clearing one
// of the equal pair leaves (0,0), (10,7), (30,7), so matching in order pairs vertex 1 with the
// surviving (10,7) and reports 2.
TEST_F(PathsProbeTest, EqualPointsTakeTheFirstAsKept) {
  host::PathShape s = polygon(4);
  s.vertices.at(2) = s.vertices.at(1);
  const host::Id pg = addPath(contents, s);
  host::SelectionEntry e;
  e.property = pg;
  e.vertices = {1};
  select({e});
  const Probe r = probe();
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.idxs, (std::vector<std::vector<int>>{{2}}));
}

// Each case gives the points before and after, and the indexes of before that are expected to have
// vanished. An empty after list and an unchanged one both yield every index. A point 0.00005 away
// still matches, and an after point with no partner, such as (5,5), is passed over.
TEST(PathsProbeMatch, VanishedVerticesAreMatchedInOrder) {
  auto v = [](double x, double y) { return PF_PathVertex{x, y, 0, 0, 0, 0}; };
  struct Case {
    std::vector<PF_PathVertex> before, after;
    std::vector<int> want;
  };
  const Case cases[] = {
      {{v(0, 0), v(1, 0), v(2, 0)}, {v(0, 0), v(2, 0)}, {1}},
      {{v(0, 0), v(1, 0), v(2, 0)}, {}, {0, 1, 2}},
      {{v(0, 0), v(1, 0), v(2, 0)}, {v(0, 0), v(1, 0), v(2, 0)}, {0, 1, 2}},
      {{v(0, 0), v(1, 0), v(1, 0)}, {v(0, 0), v(1, 0)}, {2}},
      {{v(0, 0), v(1, 0)}, {v(0.00005, 0)}, {1}},
      {{v(0, 0), v(1, 0)}, {v(0.0001, 0)}, {0, 1}},  // exactly the tolerance is no match
      {{v(0, 0), v(1, 0)}, {v(5, 5), v(1, 0)}, {0}},
  };
  for (const Case& k : cases) EXPECT_EQ(fGetVanishedIdxs(k.before, k.after), k.want);
}

// ---- failures

// Every host call of a successful probe, in order, as (name, its occurrence).
std::vector<std::pair<std::string, int>> callsOf(const std::vector<host::CallRecord>& calls, size_t from) {
  // Numbers each call by its occurrence within its name, so a fault can target, for example, the
  // second AEGP_DoCommand. from skips the calls made before the probe.
  std::vector<std::pair<std::string, int>> out;
  std::map<std::string, int> seen;
  for (size_t i = from; i < calls.size(); ++i) out.emplace_back(calls.at(i).name, ++seen[calls.at(i).name]);
  return out;
}

// Path a is selected inside a group and path b in the root contents, and b carries an expression.
// The selection therefore spans two parents and includes an expression-driven stream.
struct PathsProbeFaultTest : PathsProbeTest {
  void scene() {
    const host::Id g = addGroup(contents);
    const host::Id a = addPath(groupContents(g), polygon(5));
    const host::Id b = addPath(contents, polygon(4, 300));
    ASSERT_TRUE(host::setExpression(project(), pathStream(b), u"thisProperty"));
    host::SelectionEntry ea, eb;
    ea.property = a;
    ea.vertices = {1, 2};
    eb.property = b;
    eb.vertices = {0};
    select({ea, eb});
    // The user's own last change: no clean-up may take it back.
    const std::vector<A_UTF16Char> name = fToHost16(u"Renamed");
    ASSERT_EQ(suites().Get<AEGP_LayerSuite15>()->AEGP_SetLayerName(layerH(layer), name.data()), A_Err_NONE);
    // The rename must be the only history entry, so a clean-up that undoes one step too far shows
    // up as a lost rename.
    ASSERT_EQ(history().size(), 1u);
  }
};

// First records a successful run, which must make more than 20 calls. Then, for each recorded
// (name, occurrence), it rebuilds the scene and fails just that call with 77.
TEST_F(PathsProbeFaultTest, FailureAtEveryCallLeavesTheProjectAsItWas) {
  scene();
  const size_t from = host::theHost().calls.size();
  ASSERT_TRUE(probe().found);
  const auto calls = callsOf(host::theHost().calls, from);
  ASSERT_GT(calls.size(), 20u);

  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls.at(i);
    SCOPED_TRACE(c.first + " #" + std::to_string(c.second));
    SetUp();
    scene();
    const std::string before = dump();
    const auto names = history();
    host::failCall(c.first, c.second, 77);
    const Probe r = probe();
    EXPECT_TRUE(host::theHost().undo.open.empty());
    // A failed Dispose leaves its handle counted as held, so the held-handle check runs only for
    // the other calls.
    if (c.first.find("Dispose") == std::string::npos) {
      EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
    }
    if (!r.found) {
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_TRUE(onlyMarkerAdded(names));
    } else {
      // A failing release, or a retried clean-up step, is no failure of the probe.
      EXPECT_EQ(r.err, A_Err_NONE);
      EXPECT_TRUE(sameDump(dump(), dumpWithPathsSelected()));
    }
    if (r.err) {
      // A suite the host refuses to hand out reaches the probe as 516.
      EXPECT_EQ(r.err, c.first == "AcquireSuite" ? A_Err_MISSING_SUITE : 77);
    }
  }
  SetUp();  // the last case refused a release: nothing of it is to be counted as held
}

// failChange(k, 78) fails the k-th project change. The loop stops once that fault no longer fires,
// meaning k lies past the probe's last change, and 60 is a cap.
TEST_F(PathsProbeFaultTest, FailureAtEveryChangeLeavesTheProjectAsItWas) {
  // Until the k-th change is past the probe's last one.
  bool fired = true;
  int k = 1;
  for (; fired && k < 60; ++k) {
    SCOPED_TRACE(k);
    nextCase();
    scene();
    const std::string before = dump();
    const auto names = history();
    host::failChange(k, 78);
    const Probe r = probe();
    // faults.at(0) is the fault that failChange just installed.
    fired = host::theHost().faults.at(0).fired;
    EXPECT_TRUE(host::theHost().undo.open.empty());
    if (!fired) {
      EXPECT_TRUE(r.found);
    }
    if (r.err) {
      EXPECT_EQ(r.err, 78);
      EXPECT_TRUE(sameDump(dump(), before));
    }
    if (!r.found) {
      EXPECT_TRUE(onlyMarkerAdded(names));
    }
  }
  EXPECT_FALSE(fired);
  // k is incremented after the run that did not fire, so k > 6 means no fault fired for k up to 5:
  // the probe makes at least five changes.
  EXPECT_GT(k, 6);
}

// The Undo that takes the experiment back raising instead of failing with a
// code is tried again too: the cleared vertices never stay cleared.
TEST_F(PathsProbeFaultTest, AnUndoThatRaisesIsTriedAgain) {
  scene();
  const size_t from = host::theHost().calls.size();
  ASSERT_TRUE(probe().found);
  // undoAt becomes the ordinal, among the probe's AEGP_DoCommand calls, of the one whose detail is
  // "16".
  int undoAt = 0, uses = 0;
  for (size_t i = from; i < host::theHost().calls.size(); ++i) {
    const host::CallRecord& c = host::theHost().calls.at(i);
    if (c.name != "AEGP_DoCommand") continue;
    ++uses;
    if (c.detail == "16") undoAt = uses;
  }
  ASSERT_GT(undoAt, 0);
  SetUp();
  scene();
  const std::string before = dump();
  // On a fresh scene, that same DoCommand raises instead of returning an error code. The probe
  // must still succeed and leave the reduced selection.
  host::raiseAtCall("AEGP_DoCommand", undoAt);
  const Probe r = probe();
  EXPECT_TRUE(host::theHost().faults.at(0).fired);
  EXPECT_EQ(r.err, A_Err_NONE);
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(sameDump(dump(), dumpWithPathsSelected()));
  EXPECT_TRUE(host::theHost().undo.open.empty());
}

// A basic suite that refuses, or throws on, one suite, to show what the probe
// does when a suite cannot be had half-way through.
struct Refusal {
  // The callbacks are plain function pointers inside SPBasicSuite, so the suite to refuse and the
  // throw mode are passed through statics set before each run.
  static std::string name;
  static bool throwStd;
  static A_Err acquire(const char* n, A_long version, const void** suite) {
    if (name == n) {
      if (throwStd) throw std::runtime_error("no " + name);
      *suite = nullptr;
      return A_Err_MISSING_SUITE;
    }
    // Every other suite is forwarded to the host's basic suite.
    return host::basicSuite()->AcquireSuite(n, version, suite);
  }
  static A_Err release(const char* n, A_long version) { return host::basicSuite()->ReleaseSuite(n, version); }
};
std::string Refusal::name;
bool Refusal::throwStd = false;

// Covers five suites, each either refused with A_Err_MISSING_SUITE or refused by a thrown
// std::runtime_error that must leave the probe unchanged. In every case the project, the open undo
// groups and the history (apart from the marker) must be as before.
TEST_F(PathsProbeFaultTest, MissingSuiteOrStandardErrorLeavesTheProjectAsItWas) {
  const SPBasicSuite refusing{&Refusal::acquire, &Refusal::release};
  for (const char* suite : {"AEGP Stream Suite", "AEGP Keyframe Suite", "AEGP Mask Outline Suite",
                            "AEGP Command Suite", "PF AE Adv App Suite"}) {
    for (bool throwStd : {false, true}) {
      SCOPED_TRACE(std::string(suite) + (throwStd ? " throws" : " missing"));
      nextCase();
      scene();
      const std::string before = dump();
      const auto names = history();
      Refusal::name = suite;
      Refusal::throwStd = throwStd;
      {
        // The braces end the handler's life before the project is checked.
        AEGP_SuiteHandler s(&refusing);
        if (throwStd) {
          EXPECT_THROW(probe(s), std::runtime_error);
        } else {
          const Probe r = probe(s);
          EXPECT_EQ(r.err, A_Err_MISSING_SUITE);
        }
      }
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_TRUE(host::theHost().undo.open.empty());
      EXPECT_TRUE(onlyMarkerAdded(names));
    }
  }
}

}  // namespace
