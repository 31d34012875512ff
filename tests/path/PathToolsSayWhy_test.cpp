// Every path tool that can do nothing with what is chosen says why, naming
// what to choose, and changes nothing: vertices on two layers, only a layer
// or nothing chosen, a path chosen whole or with every vertex. The pins speak
// alike.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "PathCmdFixture.h"
#include "host/suites/HandleTables.h"

namespace {

const std::string kCutNeed =
    "two vertices of one path, one on each of two paths, two on one path and one on another, or four";
const std::string kSliceNeed = "one vertex of an outline";
const std::string kReapNeed = "two vertices of one outline, or one on each of two outlines";
const std::string kConnectNeed =
    "two edges of one outline, or one edge on each of two outlines (an edge is a run of chosen neighbours)";
const std::string kMergeNeed = "neighbouring vertices of one path";
const std::string kPatchNeed = "shape layers whose outlines share vertices, or the vertices where outlines meet";
const std::string kStartNeed = "one vertex of the outline, or two neighbours";
const std::string kLockNeed = "two vertices of the outline";
const std::string kMuteNeed = "vertices of the outline";
const std::string kRemoveNeed = "vertices of the outline that carry pins";

// The pin commands: what each did not do, and what it needs chosen.
struct PinRow {
  std::string command, done, need;
};
const PinRow kPins[] = {
    {"An_Start", "pinned", kStartNeed}, {"An_End", "pinned", kStartNeed},       {"An_Lock", "pinned", kLockNeed},
    {"An_Mute", "pinned", kMuteNeed},   {"An_Remove", "unpinned", kRemoveNeed},
};

struct PathToolsSayWhyTest : pathcmd::PathCmdFixture {
  host::Id t = host::kNoId, l = host::kNoId;
  host::Id tPath() const { return pathGroups(glyphContents(t)).at(0); }
  host::Id lPath() const { return pathGroups(glyphContents(l)).at(0); }
  void scene() {
    t = addGlyph(u"T");
    l = addGlyph(u"L");
  }
  // Two squares on two layers named "A", with a path-less shape layer and a
  // null of that name beside them, a vertex pair chosen on each square.
  void twoLayersNamedA() {
    const host::PathShape square = poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    host::Id lower = host::kNoId, upper = host::kNoId;
    const host::Id first = addShapes(lower, {square}, u"A").at(0);
    const host::Id second = addShapes(upper, {square}, u"A").at(0);
    host::addShapeLayer(project(), comp, u"A");
    host::addNullLayer(project(), comp, u"A");
    selectVertices({{first, {1, 3}}, {second, {0, 2}}});
  }
  // Three squares on three layers named "A", a vertex pair chosen on the
  // first and on the third.
  void threeLayersNamedA() {
    const host::PathShape square = poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    host::Id layer = host::kNoId;
    const host::Id third = addShapes(layer, {square}, u"A").at(0);
    addShapes(layer, {square}, u"A");
    const host::Id first = addShapes(layer, {square}, u"A").at(0);
    selectVertices({{first, {1, 3}}, {third, {0, 2}}});
  }
  std::set<int> every(host::Id path) const {
    std::set<int> all;
    for (int k = 0; k < static_cast<int>(vertices(path).size()); ++k) all.insert(k);
    return all;
  }
};

struct Case {
  std::string command;
  std::string said;
};

std::string onTwoLayers(const std::string& done, const std::string& need,
                        const std::string& places = "T / Path 1, L / Path 1") {
  return "Not " + done + ", left as they were (the chosen vertices lie on more than one layer; choose, on one layer, " +
         need + "): " + places;
}

// The path tools and the pins on vertices of two layers.
std::vector<Case> onTwoLayersCases(const std::string& places = "T / Path 1, L / Path 1") {
  std::vector<Case> cases = {
      {"Pa_Cut", onTwoLayers("cut", kCutNeed, places)},
      {"Pa_T", onTwoLayers("sliced", kSliceNeed, places)},
      {"Pa_L", onTwoLayers("sliced", kSliceNeed, places)},
      {"Pa_R", onTwoLayers("sliced", kSliceNeed, places)},
      {"Pa_B", onTwoLayers("sliced", kSliceNeed, places)},
      {"Pa_Reap", onTwoLayers("reaped", kReapNeed, places)},
      {"Pa_Connect", onTwoLayers("connected", kConnectNeed, places)},
      {"Pa_Merge", onTwoLayers("merged", kMergeNeed, places)},
      {"Pa_Patch", onTwoLayers("patched", "the vertices where outlines meet", places)},
  };
  for (const PinRow& p : kPins) cases.push_back({p.command, onTwoLayers(p.done, p.need, places)});
  return cases;
}

std::string whole(const std::string& done, const std::string& need, const std::string& path = "T / Path 1") {
  return "Not " + done + ", left as it was (a path chosen whole, or every vertex of it, takes no part; choose " + need +
         "): " + path;
}

TEST_F(PathToolsSayWhyTest, VerticesOnTwoLayers) {
  for (const Case& c : onTwoLayersCases()) {
    SCOPED_TRACE(c.command);
    nextCase();
    scene();
    selectVertices({{tPath(), {1, 3}}, {lPath(), {0, 2}}});
    expectNothingDone(c.command, false, c.said);
  }
  // Hide needs no vertex: it hides the chosen paths of both layers.
  nextCase();
  scene();
  selectProps({tPath(), lPath()});
  run("Pa_Hide");
  EXPECT_TRUE(dialogs().empty());
  EXPECT_FALSE(eyeball(tPath()));
  EXPECT_FALSE(eyeball(lPath()));
  EXPECT_EQ(history().back(), "SV_Path_Hide");
}

TEST_F(PathToolsSayWhyTest, OnlyTheLayerOrNothingChosen) {
  struct Row {
    std::string command, done, need;
  };
  const Row rows[] = {
      {"Pa_T", "sliced", kSliceNeed},
      {"Pa_L", "sliced", kSliceNeed},
      {"Pa_R", "sliced", kSliceNeed},
      {"Pa_B", "sliced", kSliceNeed},
      {"Pa_Reap", "reaped", kReapNeed},
      {"Pa_Connect", "connected", kConnectNeed},
      {"Pa_Merge", "merged", kMergeNeed},
      {"Pa_Patch", "patched", kPatchNeed},
      {"Pa_Hide", "hidden", "the paths to hide"},
  };
  std::vector<Row> all(std::begin(rows), std::end(rows));
  for (const PinRow& p : kPins) all.push_back({p.command, p.done, p.need});
  for (const Row& r : all) {
    for (const bool layer : {true, false}) {
      SCOPED_TRACE(r.command + (layer ? ", the layer chosen" : ", nothing chosen"));
      nextCase();
      scene();
      if (layer) {
        select({t});
      } else {
        select({});
      }
      std::string said = "Nothing " + r.done + (layer ? " in \"T\"" : "") + ": choose " + r.need + ".";
      if (layer && r.command == "Pa_Patch") {
        said =
            "Nothing patched in \"T\": no two closed outlines of one group share a vertex; choose " + kPatchNeed + ".";
      }
      expectNothingDone(r.command, false, said);
    }
  }
}

// With no vertex chosen the cut cuts the chosen layers whole; with nothing
// chosen at all it says what to choose.
TEST_F(PathToolsSayWhyTest, ACutWithNothingChosen) {
  scene();
  select({});
  expectNothingDone("Pa_Cut", false, "Nothing cut: choose the shape layers to cut into strokes, or " + kCutNeed + ".");
}

// Paths on layers of one name are told apart by the layers' places in the
// stack, as the layer tools name them; other layers of that name that hold
// no such path (a shape layer without paths, a null) take no part.
TEST_F(PathToolsSayWhyTest, LayersOfOneNameAreNamedByTheirPlace) {
  for (const Case& c : onTwoLayersCases("A (layer 3) / Path 1, A (layer 4) / Path 1")) {
    SCOPED_TRACE(c.command);
    nextCase();
    twoLayersNamedA();
    expectNothingDone(c.command, false, c.said);
  }
}

// However many layers share the name, and whatever stands between them, the
// paths are named by the places of the layers they lie on: the others of
// that name, holding a path at the same place, take no part.
TEST_F(PathToolsSayWhyTest, LayersOfOneNameAreToldApartHoweverMany) {
  struct Stack {
    const char* what;
    std::vector<std::u16string> names;  // from the top of the stack
    std::vector<int> chosen;            // places in the stack, from 1
    std::string places;
  };
  const Stack stacks[] = {
      {"three of one name, the first and the third chosen", {u"A", u"A", u"A"}, {1, 3},
       "A (layer 1) / Path 1, A (layer 3) / Path 1"},
      {"three of one name, the second and the third chosen", {u"A", u"A", u"A"}, {2, 3},
       "A (layer 2) / Path 1, A (layer 3) / Path 1"},
      {"three of one name, all chosen", {u"A", u"A", u"A"}, {1, 2, 3},
       "A (layer 1) / Path 1, A (layer 2) / Path 1, A (layer 3) / Path 1"},
      {"A, B, A", {u"A", u"B", u"A"}, {1, 3}, "A (layer 1) / Path 1, A (layer 3) / Path 1"},
      {"four of one name, two chosen between the others", {u"A", u"A", u"A", u"A"}, {2, 4},
       "A (layer 2) / Path 1, A (layer 4) / Path 1"},
  };
  const host::PathShape square = poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  for (const Stack& st : stacks) {
    for (const Case& c : onTwoLayersCases(st.places)) {
      SCOPED_TRACE(std::string(st.what) + ", " + c.command);
      nextCase();
      std::vector<host::Id> paths(st.names.size());
      for (std::size_t i = st.names.size(); i-- > 0;) {
        host::Id layer = host::kNoId;
        paths.at(i) = addShapes(layer, {square}, st.names.at(i)).at(0);
      }
      std::vector<std::pair<host::Id, std::set<int>>> chosen;
      for (int place : st.chosen) chosen.push_back({paths.at(static_cast<std::size_t>(place - 1)), {1, 3}});
      selectVertices(chosen);
      expectNothingDone(c.command, false, c.said);
    }
  }
  // Where the host cannot tell (no scripting), no place is guessed: the
  // paths are named as they read.
  nextCase();
  threeLayersNamedA();
  host::handleTables().scriptingAvailable = false;
  expectNothingDone("Pa_T", false,
                    onTwoLayers("sliced", kSliceNeed, "A / G (item 1) / Path 1 (item 1), A / G (item 1) / Path 1 (item 1)"));
}

// A pin goes on one path: vertices chosen on two are named, and nothing
// changes; a Remove where no pin stands says so.
TEST_F(PathToolsSayWhyTest, PinsOnTwoPathsOrWhereNoPinStands) {
  for (const PinRow& p : kPins) {
    SCOPED_TRACE(p.command);
    nextCase();
    host::Id layer = host::kNoId;
    const std::vector<host::Id> paths =
        addShapes(layer, {poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), poly({{200, 0}, {300, 0}, {300, 100}})});
    selectVertices({{paths.at(0), {1}}, {paths.at(1), {2}}});
    expectNothingDone(p.command, true,
                      "Not " + p.done + ", left as they were (the chosen vertices lie on more than one path; choose " +
                          p.need + "): Shape / Path 1, Shape / Path 2");
  }
  nextCase();
  scene();
  selectVertices({{tPath(), {1}}});
  expectNothingDone("An_Remove", true,
                    "Nothing unpinned in \"T\": no pin stands on the chosen vertices; choose " + kRemoveNeed + ".");
}

// A host failure anywhere in a run that only says why it did nothing leaves
// no trace and is shown once.
TEST_F(PathToolsSayWhyTest, AFailureWhileSayingWhyLeavesNoTrace) {
  const host::PathShape square = poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  const auto twoAs = [&] { twoLayersNamedA(); };
  const std::string places = "A (layer 3) / Path 1, A (layer 4) / Path 1";
  expectNoTraceAtEveryCall(twoAs, "Pa_Cut", "", 5, onTwoLayers("cut", kCutNeed, places));
  expectNoTraceAtEveryCall(twoAs, "An_Start", "", 5, onTwoLayers("pinned", kStartNeed, places));
  const auto threeAs = [&] { threeLayersNamedA(); };
  expectNoTraceAtEveryCall(threeAs, "Pa_Cut", "", 5,
                           onTwoLayers("cut", kCutNeed, "A (layer 1) / Path 1, A (layer 3) / Path 1"));
  const auto twoPaths = [&] {
    host::Id layer = host::kNoId;
    const std::vector<host::Id> paths = addShapes(layer, {square, poly({{200, 0}, {300, 0}, {300, 100}})});
    selectVertices({{paths.at(0), {1}}, {paths.at(1), {2}}});
  };
  expectNoTraceAtEveryCall(twoPaths, "An_Lock", "", 5,
                           "Not pinned, left as they were (the chosen vertices lie on more than one path; choose " +
                               kLockNeed + "): Shape / Path 1, Shape / Path 2");
  const auto unpinned = [&] {
    scene();
    selectVertices({{tPath(), {1}}});
  };
  expectNoTraceAtEveryCall(unpinned, "An_Remove", "", 5,
                           "Nothing unpinned in \"T\": no pin stands on the chosen vertices; choose " + kRemoveNeed +
                               ".");
  const auto nothing = [&] {
    scene();
    select({});
  };
  expectNoTraceAtEveryCall(nothing, "Pa_Cut", "", 2,
                           "Nothing cut: choose the shape layers to cut into strokes, or " + kCutNeed + ".");
}

TEST_F(PathToolsSayWhyTest, APathChosenWholeOrWithEveryVertex) {
  const Case cases[] = {
      {"Pa_Cut", whole("cut", kCutNeed)},
      {"Pa_T", whole("sliced", kSliceNeed)},
      {"Pa_L", whole("sliced", kSliceNeed)},
      {"Pa_R", whole("sliced", kSliceNeed)},
      {"Pa_B", whole("sliced", kSliceNeed)},
      {"Pa_Reap", whole("reaped", kReapNeed)},
      {"Pa_Connect", whole("connected", kConnectNeed)},
  };
  for (const Case& c : cases) {
    for (const bool everyVertex : {false, true}) {
      SCOPED_TRACE(c.command + (everyVertex ? ", every vertex" : ", the path"));
      nextCase();
      scene();
      if (everyVertex) {
        selectVertices({{tPath(), every(tPath())}});
      } else {
        selectProps({tPath()});
      }
      expectNothingDone(c.command, true, c.said);
      EXPECT_EQ(vertices(tPath()).size(), every(tPath()).size());
    }
  }
}

// A write-on's own stroke path, chosen whole, is named as well.
TEST_F(PathToolsSayWhyTest, AWriteOnsStrokePathChosenWhole) {
  scene();
  select({t});
  run("An_Make");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
  host::Id stroke = host::kNoId;
  std::u16string name;
  std::function<void(host::Id)> find = [&](host::Id id) {
    for (host::Id c : children(id)) {
      const host::Property& p = prop(c);
      if (stroke == host::kNoId && p.matchName == "ADBE Vector Shape - Group" && p.name.rfind(u"SV_", 0) == 0 &&
          p.name != u"SV_Original") {
        stroke = c;
        name = p.name;
      }
      find(c);
    }
  };
  find(contentsOf(t));
  ASSERT_NE(stroke, host::kNoId);
  selectProps({stroke});
  expectNothingDone("Pa_Connect", true, whole("connected", kConnectNeed, "T / " + ascii(name)));
}

}  // namespace
