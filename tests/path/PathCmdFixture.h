// The path commands run from the panel on shape layers of the stand-in, and
// the contract every one of them keeps: one undo entry that Undo takes back
// exactly, and a host failure at any call that leaves no trace.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include <cmath>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "ln/LnMakeFixture.h"

namespace pathcmd {

using tOutlines = std::vector<std::vector<tVio>>;

// ---- outlines as the plug-in sees them

inline std::vector<tVio> toVios(const host::PathShape& s) {
  std::vector<tVio> out;
  for (const host::Vertex& v : s.vertices) {
    tVio t;
    t.pt = tPt{v.x, v.y};
    t.tanIn = tPt{v.inX, v.inY};
    t.tanOut = tPt{v.outX, v.outY};
    t.idx = static_cast<int32_t>(out.size());
    out.push_back(t);
  }
  return out;
}

inline host::PathShape toShape(const std::vector<tVio>& vios) {
  host::PathShape s;
  for (const tVio& t : vios) {
    host::Vertex v;
    v.x = t.pt.x, v.y = t.pt.y, v.inX = t.tanIn.x, v.inY = t.tanIn.y, v.outX = t.tanOut.x, v.outY = t.tanOut.y;
    s.vertices.push_back(v);
  }
  return s;
}

inline tOutlines glyph(char16_t ch, const std::string& font = "") {
  tOutlines out;
  const std::vector<host::GlyphChar> chars = host::glyphOutlines(std::u16string(1, ch), font);
  for (const host::GlyphOutline& o : chars.at(0).outlines) {
    host::PathShape s;
    for (const host::GlyphVertex& g : o.vertices) {
      host::Vertex v;
      v.x = g.x, v.y = g.y, v.inX = g.inX, v.inY = g.inY, v.outX = g.outX, v.outY = g.outY;
      s.vertices.push_back(v);
    }
    out.push_back(toVios(s));
  }
  return out;
}

inline int indexOf(const std::vector<tVio>& o, const tPt& p) {
  for (std::size_t i = 0; i < o.size(); ++i) {
    if (fGetIsAlmostEqualPt(o[i].pt, p)) return static_cast<int>(i);
  }
  return -1;
}

// The vertices of `got` are those of `want`, starting anywhere.
inline ::testing::AssertionResult sameRing(const std::vector<tVio>& got, const std::vector<tVio>& want) {
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << got.size() << " vertices, want " << want.size();
  }
  const int r = indexOf(got, want.at(0).pt);
  if (r < 0) return ::testing::AssertionFailure() << "the first vertex is missing";
  for (std::size_t i = 0; i < want.size(); ++i) {
    const tVio& g = got.at((static_cast<std::size_t>(r) + i) % got.size());
    const tVio& w = want[i];
    if (!fGetIsAlmostEqualPt(g.pt, w.pt) || !fGetIsAlmostEqualPt(g.tanIn, w.tanIn) ||
        !fGetIsAlmostEqualPt(g.tanOut, w.tanOut)) {
      return ::testing::AssertionFailure() << "vertex " << i << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

inline double area(const std::vector<tVio>& o) {
  double a = 0.0;
  bool ccw = false;
  fGetAreaAndIsCcw(fGetVioPts(o), a, ccw);
  return a;
}

// The inner corners where a stem meets a bar: the vertices on the given
// distinct x (or y), away from the outline's extremes on the other axis.
inline std::vector<tPt> innerCorners(const std::vector<tVio>& o, bool onX, std::size_t nth) {
  std::vector<double> values;
  for (const tVio& v : o) values.push_back(onX ? v.pt.x : v.pt.y);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
               values.end());
  const double at = values.at(nth);
  double lo = 1e9, hi = -1e9;
  for (const tVio& v : o) {
    lo = std::min(lo, onX ? v.pt.y : v.pt.x);
    hi = std::max(hi, onX ? v.pt.y : v.pt.x);
  }
  std::vector<tPt> out;
  for (const tVio& v : o) {
    const double along = onX ? v.pt.x : v.pt.y, across = onX ? v.pt.y : v.pt.x;
    if (std::fabs(along - at) < 1e-6 && across > lo + 1e-6 && across < hi - 1e-6) out.push_back(v.pt);
  }
  return out;
}


struct PathCmdFixture : lnmake::LnMakeFixture {
  // ---- scenes

  // A closed straight-edged outline.
  static host::PathShape poly(const std::vector<std::pair<double, double>>& pts, bool open = false) {
    host::PathShape s;
    for (const auto& [x, y] : pts) {
      host::Vertex v;
      v.x = x, v.y = y;
      s.vertices.push_back(v);
    }
    s.open = open;
    return s;
  }

  // A shape layer with one group "G" holding the given paths; returns the path groups.
  std::vector<host::Id> addShapes(host::Id& layer, const std::vector<host::PathShape>& shapes,
                                  const std::u16string& layerName = u"Shape") {
    layer = host::addShapeLayer(project(), comp, layerName);
    const host::Id g = addGroup(contentsOf(layer), u"G");
    std::vector<host::Id> out;
    for (const host::PathShape& s : shapes) out.push_back(addPath(groupContents(g), s));
    return out;
  }

  void selectVertices(const std::vector<std::pair<host::Id, std::set<int>>>& paths) {
    std::vector<host::SelectionEntry> entries;
    for (const auto& [path, vertices] : paths) {
      host::SelectionEntry e;
      e.property = path;
      e.vertices = vertices;
      entries.push_back(e);
    }
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }

  // ---- reading back

  static std::vector<std::string> history() { return host::theHost().undo.names(); }

  // The project as the vertex-selection probe leaves it: the selected paths
  // stay selected, their vertex sets emptied.
  std::string dumpWithPathsSelected() const {
    host::Project copy = project();
    for (auto& e : host::findComp(copy, comp)->selection) e.vertices.clear();
    return host::dumpProject(copy);
  }

  static bool eyeball(host::Id id) { return prop(id).eyeball; }
  static std::vector<host::Vertex> vertices(host::Id pathGroup) { return pathAt(pathGroup).vertices; }
  // The path groups of a contents group, in order.
  static std::vector<host::Id> pathGroups(host::Id contents) {
    std::vector<host::Id> out;
    for (host::Id c : children(contents)) {
      if (prop(c).matchName == "ADBE Vector Shape - Group") out.push_back(c);
    }
    return out;
  }

  // ---- the contract

  // A run that changes the project adds exactly one entry `undoName` (the
  // probe's marker entry may come before it); Undo brings back the project.
  void expectOneUndoEntry(const std::function<void()>& scene, const std::string& command,
                          const std::string& undoName, bool probes) {
    scene();
    const std::string before = probes ? dumpWithPathsSelected() : dump();
    std::vector<std::string> want = history();
    if (probes) want.push_back("GetSelectedIndexes");
    want.push_back(undoName);
    run(command);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(dump() != before) << command << " changed nothing";
    EXPECT_EQ(history(), want);
    ASSERT_TRUE(host::theHost().undo.undo(project()));
    EXPECT_TRUE(sameDump(dump(), before));
  }

  // Both of the above, each from a fresh scene.
  void expectContract(const std::function<void()>& scene, const std::string& command, const std::string& undoName,
                      bool probes) {
    nextCase();
    expectOneUndoEntry(scene, command, undoName, probes);
    expectNoTraceAtEveryCall(scene, command);
  }

  // Nothing to do: the project (the probe's emptied vertex sets aside) and
  // the history (the probe's marker aside) stay; no message, or `said` alone.
  void expectNothingDone(const std::string& command, bool probes, const std::string& said = "") {
    const std::string before = probes ? dumpWithPathsSelected() : dump();
    std::vector<std::string> names = history();
    run(command);
    if (said.empty()) {
      EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    } else {
      EXPECT_EQ(dialogs(), std::vector<std::string>{said});
    }
    EXPECT_TRUE(sameDump(dump(), before));
    std::vector<std::string> now = history();
    if (probes && !now.empty() && now.back() == "GetSelectedIndexes") now.pop_back();
    EXPECT_EQ(now, names);
  }

  // Fails each host call of a good run in turn (by name and use), each on a
  // fresh scene: the project is as before (or as the probe left it), no group
  // or quiet-error mode open, no handle held, the failure shown once. A call
  // the plug-in retries may fail without failing the command; the result is
  // then the good run's. Releases are not failed: a handle or suite the host refuses
  // to take back stays held, and a quiet-error mode it refuses to end stays on
  // (ending it again could end someone else's), whatever the plug-in does.
  // A per-layer batch (`batchEntry` set) takes a failing layer back inside its
  // own entry, which may stay (its Undo changes nothing), and shows the code in
  // its report's form (a line end after it). With `said`, the good run says
  // that and nothing else (a run that only says why it did nothing).
  void expectNoTraceAtEveryCall(const std::function<void()>& scene, const std::string& command,
                                const std::string& batchEntry = "", std::size_t minCalls = 5,
                                const std::string& said = "") {
    nextCase();
    scene();
    setOption("CommandType", command);
    ASSERT_EQ(host::invokeCommand(host::findMenuCommand("Scriveline")), A_Err_NONE);
    // The command itself runs in the idle call; the frame's own reading of
    // the request is tested with the frame.
    const std::size_t from = host::theHost().calls.size();
    host::runIdle();
    const std::vector<std::string> saidOnly =
        said.empty() ? std::vector<std::string>{} : std::vector<std::string>{said};
    ASSERT_EQ(dialogs(), saidOnly);
    const std::string good = dump();
    std::vector<std::pair<std::string, int>> calls;
    std::map<std::string, int> seen;
    for (std::size_t i = from; i < host::theHost().calls.size(); ++i) {
      const std::string& name = host::theHost().calls.at(i).name;
      const int nth = ++seen[name];
      if (name.find("Dispose") != std::string::npos || name == "AEGP_FreeMemHandle" || name == "ReleaseSuite" ||
          name == "AEGP_EndQuietErrors") {
        continue;
      }
      calls.emplace_back(name, nth);
    }
    ASSERT_GT(calls.size(), minCalls);
    for (const auto& [name, nth] : calls) {
      SCOPED_TRACE(command + ": " + name + " #" + std::to_string(nth));
      nextCase();
      scene();
      const std::string before = dump();
      const std::string probed = dumpWithPathsSelected();
      const std::vector<std::string> names = history();
      setOption("CommandType", command);
      ASSERT_EQ(host::invokeCommand(host::findMenuCommand("Scriveline")), A_Err_NONE);
      host::failCall(name, nth, 77);
      host::runIdle();
      EXPECT_TRUE(host::theHost().undo.open.empty());
      EXPECT_EQ(host::theHost().quietDepth, 0);
      EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
      EXPECT_EQ(host::theHost().hookLeaks, 0);
      EXPECT_EQ(host::theHost().hookEscapes, 0);
      const std::string now = dump();
      if (dialogs() == saidOnly) {
        EXPECT_TRUE(sameDump(now, good));
        continue;
      }
      // Said before the failure, which then took the run back.
      if (!said.empty() && dialogs().size() == 2 && dialogs().at(0) == said) {
        host::theHost().dialogs.erase(host::theHost().dialogs.begin());
      }
      ASSERT_EQ(dialogs().size(), 1u);
      const std::string shown = std::string("AEGP Error No") + (name == "AcquireSuite" ? "516" : "77");
      if (batchEntry.empty() || dialogs().at(0) != shown + "\n") {
        EXPECT_EQ(dialogs().at(0), shown);
      }
      EXPECT_TRUE(now == before || now == probed) << sameDump(now, before).message();
      std::vector<std::string> after = history();
      if (after.size() == names.size() + 1 && (after.back() == "GetSelectedIndexes" || after.back() == batchEntry)) {
        after.pop_back();
      }
      EXPECT_EQ(after, names);
    }
  }
};

}  // namespace pathcmd
