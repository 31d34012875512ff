// The shape-layer tools' tests: scenes built in the stand-in's model, the
// plug-in run as the panel runs it, and the composition-space picture of
// every visible path, which none of these tools may change.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Sv.h"
#include "host/Driver.h"
#include "host/model/Shapes.h"
#include "host/model/Values.h"
#include "support/PathsFixture.h"

namespace shptest {

// One visible path in composition space.
struct tWorldPath {
  host::Id layer = host::kNoId;
  std::vector<host::Vertex> vertices;
  bool open = false;
};

inline bool fNear(const host::Vertex& a, const host::Vertex& b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.inX - b.inX) < tol &&
         std::fabs(a.inY - b.inY) < tol && std::fabs(a.outX - b.outX) < tol && std::fabs(a.outY - b.outY) < tol;
}

inline bool fNear(const tWorldPath& a, const tWorldPath& b, double tol) {
  if (a.open != b.open || a.vertices.size() != b.vertices.size()) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    if (!fNear(a.vertices[i], b.vertices[i], tol)) return false;
  }
  return true;
}

struct ShpFixture : svtest::PathsFixture {
  // ---- the scene

  host::Composition& compRec() { return *host::findComp(project(), comp); }
  std::vector<host::Id> layers() { return compRec().layers; }
  host::Layer& layerRec(host::Id l) { return *host::findLayer(project(), l); }
  std::u16string nameOf(host::Id l) { return host::layerName(project(), l); }

  void selectLayers(const std::vector<host::Id>& ls) {
    std::vector<host::SelectionEntry> entries;
    for (host::Id l : ls) entries.push_back(host::SelectionEntry{l, host::kNoId, {}});
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }
  void selectProps(const std::vector<host::Id>& props) {
    std::vector<host::SelectionEntry> entries;
    for (host::Id p : props) entries.push_back(host::SelectionEntry{host::kNoId, p, {}});
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }
  // Layers first, then properties, as the host lists a selection.
  void selectLayersAndProps(const std::vector<host::Id>& ls, const std::vector<host::Id>& props) {
    std::vector<host::SelectionEntry> entries;
    for (host::Id l : ls) entries.push_back(host::SelectionEntry{l, host::kNoId, {}});
    for (host::Id p : props) entries.push_back(host::SelectionEntry{host::kNoId, p, {}});
    ASSERT_TRUE(host::setSelection(project(), comp, entries));
  }
  std::vector<host::Id> selectedLayers() {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : compRec().selection) {
      if (e.property == host::kNoId) out.push_back(e.layer);
    }
    return out;
  }

  // The layer's transform: anchor, position, scale (percent), Z rotation.
  void setLyrTfm(host::Id l, std::vector<double> anchor, std::vector<double> position,
                 std::vector<double> scale = {100, 100, 100}, double rotation = 0) {
    setNum(lyrTfm(l, "ADBE Anchor Point"), anchor.at(0), anchor.at(1), anchor.size() > 2 ? anchor[2] : 0);
    setNum(lyrTfm(l, "ADBE Position"), position.at(0), position.at(1), position.size() > 2 ? position[2] : 0);
    setNum(lyrTfm(l, "ADBE Scale"), scale.at(0), scale.at(1), scale.size() > 2 ? scale[2] : 100);
    setNum(lyrTfm(l, "ADBE Rotate Z"), rotation);
  }
  // A shape group's transform: anchor, position, scale (percent), rotation.
  static void setGpTfm(host::Id group, std::vector<double> anchor, std::vector<double> position,
                       std::vector<double> scale, double rotation) {
    const host::Id t = groupTransform(group);
    setNum(host::childByMatchName(project(), t, "ADBE Vector Anchor"), anchor.at(0), anchor.at(1));
    setNum(host::childByMatchName(project(), t, "ADBE Vector Position"), position.at(0), position.at(1));
    setNum(host::childByMatchName(project(), t, "ADBE Vector Scale"), scale.at(0), scale.at(1));
    setNum(host::childByMatchName(project(), t, "ADBE Vector Rotation"), rotation);
  }
  std::vector<double> lyrVal(host::Id l, const std::string& matchName) {
    const host::Value v = *host::valueAtCompTime(project(), lyrTfm(l, matchName), compRec().currentTime);
    return {v.num[0], v.num[1], v.num[2]};
  }

  // Every visible path of the given layers (all layers whose video is on
  // when none are given), in composition space at the current time.
  std::vector<tWorldPath> world(std::vector<host::Id> of = {}) {
    const host::Project& p = project();
    if (of.empty()) {
      for (host::Id l : layers()) {
        if (host::findLayer(p, l)->flags & host::LayerFlag::VideoActive) of.push_back(l);
      }
    }
    const host::Time now = compRec().currentTime;
    std::vector<tWorldPath> out;
    for (host::Id l : of) {
      const host::Affine m = host::layerToComp(p, l, now);
      for (const host::LayerPath& lp : host::visiblePaths(p, l, host::toLayerTime(p, l, now))) {
        tWorldPath w{l, {}, lp.shape.open};
        for (const host::Vertex& v : lp.shape.vertices) w.vertices.push_back(host::apply(m, v));
        out.push_back(std::move(w));
      }
    }
    return out;
  }

  // The masks of a layer in composition space at the current time.
  std::vector<tWorldPath> maskWorld(host::Id l) {
    const host::Project& p = project();
    const host::Time now = compRec().currentTime;
    const host::Affine m = host::layerToComp(p, l, now);
    const host::Id parade = host::childByMatchName(p, layerRec(l).root, "ADBE Mask Parade");
    std::vector<tWorldPath> out;
    for (host::Id mask : host::findProp(p, parade)->children) {
      const host::Id shape = host::childByMatchName(p, mask, "ADBE Mask Shape");
      const host::PathShape s = host::valueAtCompTime(p, shape, now)->path;
      tWorldPath w{l, {}, false};
      for (const host::Vertex& v : s.vertices) w.vertices.push_back(host::apply(m, v));
      out.push_back(std::move(w));
    }
    return out;
  }
  // The path run the other way: order reversed, handles swapped.
  static tWorldPath reversed(const tWorldPath& w) {
    tWorldPath r = w;
    std::reverse(r.vertices.begin(), r.vertices.end());
    for (host::Vertex& v : r.vertices) {
      std::swap(v.inX, v.outX);
      std::swap(v.inY, v.outY);
    }
    return r;
  }

  // The same outlines, whichever layers now hold them and in any order
  // (and, with anyDirection, run either way).
  static ::testing::AssertionResult sameWorld(const std::vector<tWorldPath>& got, const std::vector<tWorldPath>& want,
                                              double tol = 1e-6, bool anyDirection = false) {
    if (got.size() != want.size()) {
      return ::testing::AssertionFailure() << got.size() << " paths, want " << want.size();
    }
    std::vector<bool> used(got.size(), false);
    for (std::size_t i = 0; i < want.size(); ++i) {
      bool found = false;
      for (std::size_t j = 0; j < got.size() && !found; ++j) {
        if (!used[j] && (fNear(got[j], want[i], tol) || (anyDirection && fNear(got[j], reversed(want[i]), tol)))) {
          used[j] = found = true;
        }
      }
      if (!found) {
        const host::Vertex& v = want[i].vertices.empty() ? host::Vertex{} : want[i].vertices[0];
        return ::testing::AssertionFailure() << "path " << i << " (first vertex " << v.x << ", " << v.y
                                             << ") is no longer where it was";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Every path group below a property, in tree order.
  static void pathGroupsBelow(host::Id prop, std::vector<host::Id>& out) {
    const host::Property* p = host::findProp(project(), prop);
    if (!p) return;
    if (p->matchName == "ADBE Vector Shape - Group") out.push_back(prop);
    for (host::Id c : p->children) pathGroupsBelow(c, out);
  }
  std::vector<host::Id> pathGroupsOf(host::Id l) {
    std::vector<host::Id> out;
    pathGroupsBelow(layerRec(l).root, out);
    return out;
  }
  std::vector<std::string> pathNamesOf(host::Id l) {
    std::vector<std::string> out;
    for (host::Id pg : pathGroupsOf(l)) {
      const std::u16string& n = host::findProp(project(), pg)->name;
      out.emplace_back(n.begin(), n.end());
    }
    return out;
  }

  // The polygon through the given vertices of a real glyph outline.
  static host::PathShape glyphPiece(const host::GlyphOutline& o, const std::vector<int>& idxs) {
    host::PathShape s;
    for (int i : idxs) {
      const host::GlyphVertex& g = o.vertices.at(i);
      host::Vertex v;
      v.x = g.x, v.y = g.y, v.inX = g.inX, v.inY = g.inY, v.outX = g.outX, v.outY = g.outY;
      s.vertices.push_back(v);
    }
    return s;
  }
  static host::PathShape glyphShape(const host::GlyphOutline& o) {
    std::vector<int> all;
    for (std::size_t i = 0; i < o.vertices.size(); ++i) all.push_back(static_cast<int>(i));
    return glyphPiece(o, all);
  }

  // A shape layer whose one group holds the named paths, in order.
  host::Id addPiecesLayer(const std::u16string& name, const std::vector<std::pair<std::u16string, host::PathShape>>& paths) {
    const host::Id l = host::addShapeLayer(project(), comp, name);
    const host::Id g = addGroup(contentsOf(l), u"G");
    for (const auto& [pathName, shape] : paths) addPath(groupContents(g), shape, pathName);
    return l;
  }

  // ---- running the plug-in as the panel does

  void startPlugin() { ASSERT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE); }
  void setOption(const std::string& key, const std::string& value) {
    host::theHost().preferences["Settings_Scriveline"][key] = value;
  }
  A_Err run(const std::string& command) {
    host::Host& h = host::theHost();
    if (h.menu.empty()) startPlugin();
    const A_Err err = host::runPanelCommand(command);
    EXPECT_EQ(h.hookLeaks, 0);
    EXPECT_EQ(h.hookEscapes, 0);
    EXPECT_TRUE(h.undo.open.empty());
    EXPECT_EQ(h.quietDepth, 0);
    return err;
  }
  static A_Err undo() { return host::invokeCommand(16); }
  static std::vector<std::string> history() { return host::theHost().undo.names(); }

  // A run that changes the project adds exactly the entry `undoName`; Undo
  // gives back the exact project and history.
  void expectOneUndoEntry(const std::string& command, const std::string& undoName) {
    const std::string before = dump();
    const auto hist = history();
    ASSERT_EQ(run(command), A_Err_NONE);
    ASSERT_NE(dump(), before) << command;
    auto expected = hist;
    expected.push_back(undoName);
    EXPECT_EQ(history(), expected);
    ASSERT_EQ(undo(), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(history(), hist);
  }

  // A run on a scene that has nothing for the command changes nothing and
  // leaves no entry (a command that selects what it made may leave the
  // selection empty).
  void expectNothing(const std::string& command, bool selectionEndsEmpty = false) {
    std::string before = dump();
    if (selectionEndsEmpty) {
      host::Composition* c = host::findComp(project(), comp);
      const std::vector<host::SelectionEntry> kept = c ? c->selection : std::vector<host::SelectionEntry>{};
      if (c) c->selection.clear();
      before = dump();
      if (c) c->selection = kept;
    }
    const auto hist = history();
    EXPECT_EQ(run(command), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before)) << command;
    EXPECT_EQ(history(), hist);
    EXPECT_TRUE(host::theHost().dialogs.empty());
  }

  // A failure of any call the run makes, on its first use, leaves the
  // project exactly as it was (no entry, at most one dialog), unless the
  // command could go on without that call, in which case it did its whole
  // work with its one entry and showed nothing. Either way nothing is left
  // held or open. Returns the number of distinct calls.
  template <class Build>
  std::size_t expectNoTraceAtEveryCall(Build build, const std::string& command, const std::string& undoName) {
    nextCase();
    build();
    startPlugin();
    const std::size_t from = host::theHost().calls.size();
    EXPECT_EQ(run(command), A_Err_NONE);
    const std::string done = dump();
    std::vector<std::string> names;
    const std::vector<host::CallRecord> calls = host::theHost().calls;
    for (std::size_t i = from; i < calls.size(); ++i) {
      // A suite or handle the host refuses to take back stays counted as
      // held by the stand-in; the plug-in cannot give it back another way.
      const std::string& n = calls[i].name;
      if (n == "ReleaseSuite" || n.rfind("AEGP_Dispose", 0) == 0 || n == "AEGP_FreeMemHandle") continue;
      if (std::find(names.begin(), names.end(), calls[i].name) == names.end()) names.push_back(calls[i].name);
    }
    for (const std::string& call : names) {
      SCOPED_TRACE(call);
      nextCase();
      build();
      startPlugin();
      const std::string before = dump();
      const auto hist = history();
      host::failCall(call, 1, 55);
      run(command);
      host::Host& h = host::theHost();
      EXPECT_EQ(h.handlesStillHeld(), 0);
      EXPECT_LE(h.dialogs.size(), 1u);
      if (dump() == before) {
        EXPECT_EQ(history(), hist);
      } else {
        EXPECT_TRUE(sameDump(dump(), done)) << "a run that changed the project did its whole work";
        auto want = hist;
        want.push_back(undoName);
        EXPECT_EQ(history(), want);
        EXPECT_TRUE(h.dialogs.empty());
      }
      if (::testing::Test::HasFailure()) break;
    }
    return names.size();
  }

  // A failure of each named call on its first use leaves the project as it
  // was, no entry, and the one dialog with the code.
  template <class Build>
  void expectNoTraceWhenCallsFail(Build build, const std::string& command, const std::vector<std::string>& calls) {
    for (const std::string& call : calls) {
      SCOPED_TRACE(call);
      nextCase();
      build();
      const std::string before = dump();
      host::failCall(call, 1, 55);
      run(command);
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_TRUE(history().empty());
      ASSERT_EQ(host::theHost().dialogs.size(), 1u);
      EXPECT_EQ(host::theHost().dialogs.at(0).text, "AEGP Error No55");
    }
  }

  // A failure at each changing call of a run leaves the project exactly as it
  // was, no entry and one dialog; `build` makes the scene afresh each time.
  // Returns the number of changes a run makes.
  template <class Build>
  int expectNoTraceAtEveryChange(Build build, const std::string& command) {
    int k = 1;
    for (; k < 500; ++k) {
      nextCase();
      build();
      const std::string before = dump();
      const auto hist = history();
      host::failChange(k, 77);
      run(command);
      host::Host& h = host::theHost();
      if (h.dialogs.empty()) {
        EXPECT_NE(dump(), before) << command << ": a run without failure changes the project";
        break;
      }
      EXPECT_TRUE(sameDump(dump(), before)) << command << ", change " << k;
      EXPECT_EQ(history(), hist) << command << ", change " << k;
      EXPECT_EQ(h.dialogs.size(), 1u) << command << ", change " << k;
      EXPECT_EQ(h.dialogs.at(0).text, "AEGP Error No77");
      EXPECT_EQ(h.handlesStillHeld(), 0);
      if (::testing::Test::HasFailure()) break;
    }
    return k - 1;
  }
};

}  // namespace shptest
