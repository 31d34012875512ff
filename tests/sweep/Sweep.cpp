#include "sweep/Sweep.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Sv.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/scene/Scene.h"
#include "kwLib/geo/kwLib_String1.h"
#include "support/TestPart.h"

namespace sweep {
namespace {

constexpr A_Err kCode = 77;  // what an injected failure returns
constexpr std::size_t kShownProblems = 12;

host::Host& h() { return host::theHost(); }

// Everything a run reads or changes, to start every rerun from the same place.
struct tSnapshot {
  host::Project project;
  host::Preferences preferences;
  host::UndoHistory undo;
  host::Clipboard clipboard;
  std::array<std::string, 3> info;
};

tSnapshot fTake() { return tSnapshot{h().project, h().preferences, h().undo, h().clipboard, h().info}; }

void fRestore(const tSnapshot& s) {
  host::Host& host = h();
  host.project = s.project;
  host.preferences = s.preferences;
  host.undo = s.undo;
  host.clipboard = s.clipboard;
  host.info = s.info;
  host.calls.clear();
  host.faults.clear();
  host.dialogs.clear();
  host.hostErrors.clear();
  host.quietErrors.clear();
  host.quietDepth = 0;
  host.held.clear();
  host.suitesHeld.clear();
  host.hookLeaks = 0;
  host.hookEscapes = 0;
}

// What the script panel does; the first non-zero code of the two hooks.
A_Err fPanel(const std::string& command) {
  h().preferences["Settings_Scriveline"]["CommandType"] = command;
  const AEGP_Command item = host::findMenuCommand("Scriveline");
  const A_Err err = host::invokeCommand(item);
  const A_Err idle = host::runIdle();
  return err ? err : idle;
}

std::vector<std::string> fDialogs() {
  std::vector<std::string> out;
  for (const host::Dialog& d : h().dialogs) out.push_back(d.text);
  return out;
}

std::string fQuote(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& t : texts) out += (out.size() > 1 ? ", \"" : "\"") + t + "\"";
  for (char& c : out) c = c == '\n' ? '|' : c;
  return out + "]";
}

Json fDumpJson(bool ids) { return Json::parse(host::dumpProject(h().project, host::DumpOptions{ids})); }

// Every "layers" list of the dump taken out (and returned in order), so that
// the rest can be compared on its own.
void fSplitLayers(Json& j, std::vector<Json>& layers) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "layers" && it.value().is_array()) {
        for (Json& l : it.value()) layers.push_back(l);
        it.value() = Json::array();
      } else {
        fSplitLayers(it.value(), layers);
      }
    }
  } else if (j.is_array()) {
    for (Json& e : j) fSplitLayers(e, layers);
  }
}

// Every composition's selection taken out: view state, no change of the project.
void fDropSelections(Json& j) {
  if (j.is_object()) {
    j.erase("selection");
    for (auto& [key, value] : j.items()) fDropSelections(value);
  } else if (j.is_array()) {
    for (Json& e : j) fDropSelections(e);
  }
}

struct tFixture {
  tSnapshot snap;
  std::string dump;        // with ids: the exact project
  std::string probedDump;  // as the vertex-selection probe leaves it
  std::vector<std::string> history;
  Json before;  // without ids, for batches
  Json made;    // without ids, after a run without failure
  std::vector<std::string> dialogs;  // of a run without failure
  std::vector<host::CallRecord> calls;
  int changes = 0;
};

tFixture fBuild(const tSweepRow& row) {
  host::resetHost();
  EXPECT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE);
  tSweepBuild b;
  row.scene(b);
  // The history of the preparation is no part of the command's promise.
  h().undo = host::UndoHistory{};
  tFixture fx;
  fx.snap = fTake();
  fx.dump = host::dumpProject(h().project);
  fx.history = h().undo.names();
  fx.before = fDumpJson(false);
  host::Project probed = h().project;
  for (auto& item : probed.items) {
    if (host::Composition* c = host::findComp(probed, item.first)) {
      for (host::SelectionEntry& e : c->selection) e.vertices.clear();
    }
  }
  fx.probedDump = host::dumpProject(probed);

  fRestore(fx.snap);
  host::failChange(INT_MAX, kCode);  // counts the changes, fails none
  fPanel(row.command);
  fx.changes = h().faults.at(0).seen;
  fx.calls = h().calls;
  fx.dialogs = fDialogs();
  fx.made = fDumpJson(false);
  return fx;
}

// Where two dumps part, as a line of each; empty when they are equal.
std::string fFirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t from = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
  return "got \"" + got.substr(from, 100) + "\" want \"" + want.substr(from, 100) + "\"";
}

bool fContains(const std::vector<std::string>& list, const std::string& s) {
  for (const std::string& e : list) {
    if (e == s) return true;
  }
  return false;
}

// A run whose give-back call was refused: finished, or rolled back.
std::string fCheckGiveBack(const tSweepRow& row, const tFixture& fx) {
  std::vector<std::string> withEntry = fx.history;
  if (row.leaves == tLeaves::probe) withEntry.push_back("GetSelectedIndexes");
  if (!row.undoName.empty()) withEntry.push_back(row.undoName);
  const std::vector<std::string> names = h().undo.names();
  if (fDumpJson(false) == fx.made && names == withEntry) return "";
  if (host::dumpProject(h().project) == fx.dump && names == fx.history) return "";
  if (row.leaves == tLeaves::probe && host::dumpProject(h().project) == fx.probedDump) return "";
  return "neither finished nor rolled back, history " + fQuote(names);
}

// The project after a failed run, as the row allows it; empty when it is.
std::string fCheckProject(const tSweepRow& row, const tFixture& fx) {
  const std::string now = host::dumpProject(h().project);
  const std::vector<std::string> names = h().undo.names();
  if (row.leaves != tLeaves::finishedLayers) {
    std::vector<std::string> probedHistory = fx.history;
    probedHistory.push_back("GetSelectedIndexes");
    if (now == fx.dump && names == fx.history) return "";
    // The probe's entry is a no-op; its Clear and Undo leave the paths selected without their vertices.
    const bool probeDump = now == fx.dump || now == fx.probedDump;
    const bool probeHistory = names == fx.history || names == probedHistory;
    if (row.leaves == tLeaves::probe && probeDump && probeHistory) return "";
    return now == fx.dump || now == fx.probedDump ? "history " + fQuote(names) : "project changed";
  }
  if (now == fx.dump && names == fx.history) return "";
  // A batch: each layer as before or as made; the rest as before or as after a good run.
  Json got = fDumpJson(false), before = fx.before, made = fx.made;
  std::vector<Json> gotLayers, beforeLayers, madeLayers;
  fSplitLayers(got, gotLayers);
  fSplitLayers(before, beforeLayers);
  fSplitLayers(made, madeLayers);
  if (gotLayers.size() != beforeLayers.size()) return "layer count changed";
  bool layersAsBefore = true;
  for (std::size_t i = 0; i < gotLayers.size(); ++i) {
    const bool same = gotLayers.at(i) == beforeLayers.at(i);
    const bool done = i < madeLayers.size() && gotLayers.at(i) == madeLayers.at(i);
    if (!same && !done) return "layer " + fItoS(i) + " half made";
    layersAsBefore &= same;
  }
  // When a layer fails, the selection stays as the finished layers' work left it (a cut selects its new paths).
  for (Json* j : {&got, &before, &made}) fDropSelections(*j);
  if (got != before && got != made) return "project outside the layers changed";
  // No layer kept a change: the run leaves no entry either.
  if (layersAsBefore && got == before && names != fx.history) {
    return "an entry that changes nothing, history " + fQuote(names);
  }
  std::vector<std::string> withEntry = fx.history;
  withEntry.push_back(row.undoName);
  if (names != fx.history && names != withEntry) return "history " + fQuote(names);
  return "";
}

// The dialogs after a failed run: the failure shown once. `shown` is the
// idle hook's report of it, `core` what any report of it carries; an
// exception may also reach the user as the host code a helper turned it into.
std::string fCheckDialogs(const tSweepRow& row, const tFixture& fx, const std::string& shown,
                          const std::string& core, bool exception, bool reportFailed) {
  const std::vector<std::string> got = fDialogs();
  auto isCode = [](const std::string& d) { return d.rfind("AEGP Error No", 0) == 0; };
  if (row.leaves != tLeaves::finishedLayers && row.leaves != tLeaves::rolledBackBatch) {
    if (got.size() == 1 && (got.at(0) == shown || (exception && isCode(got.at(0))))) return "";
    if (reportFailed && got.empty()) return "";
    return "dialogs " + fQuote(got);
  }
  // A batch reports a failing layer at its end, then the idle hook reports
  // the batch's result; the fixture's own failing layers are reported too.
  int carrying = 0;
  for (const std::string& d : got) {
    if (d.find(core) != std::string::npos || (exception && isCode(d) && !fContains(fx.dialogs, d))) {
      ++carrying;
    } else if (!fContains(fx.dialogs, d) && d != "AEGP Error No1") {
      return "dialogs " + fQuote(got);
    }
  }
  if (carrying > 2 || (carrying == 0 && !reportFailed)) return "dialogs " + fQuote(got);
  return "";
}

// `refused`: one handle or suite the host would not take back may stay held
// (and so every hook after it ends holding it).
std::string fCheckScopes(int refused = 0) {
  const host::Host& host = h();
  std::string out;
  if (host.quietDepth != 0) out += " quiet errors left on;";
  if (!host.undo.open.empty()) out += " undo group left open;";
  if (host.handlesStillHeld() + host.suitesStillHeld() > refused) out += " handle or suite held;";
  if (host.hookEscapes != 0) out += " exception escaped a hook;";
  if (host.hookLeaks != 0 && refused == 0) out += " hook leak;";
  return out;
}

// Calls that give something back. When the host refuses one, the plug-in
// can do nothing about it: the command's result stands (done or rolled back
// as it would be) and the refused handle stays with the host's count.
bool fIsGiveBack(const std::string& call) {
  static const std::set<std::string> giveBack = {"ReleaseSuite",         "AEGP_DisposeStream",
                                                 "AEGP_DisposeStreamValue", "AEGP_DisposeCollection",
                                                 "AEGP_FreeMemHandle",      "AEGP_UnlockMemHandle",
                                                 "AEGP_DisposeTextDocument"};
  return giveBack.count(call) > 0;
}

// Calls made on the way out, often from a destructor: the stand-in raises no
// exception out of them (nothing could catch it there).
bool fIsCleanUp(const std::string& call) {
  return fIsGiveBack(call) || call == "AEGP_EndQuietErrors" || call == "AEGP_EndUndoGroup";
}

// Calls the plug-in tries once more when the host refuses them: closing an
// undo group or quiet-error mode, and the vertex-selection probe's Undo. One
// refusal is made good by the retry, so the command may also end as a success.
bool fIsRetried(const std::string& call, const std::string& what) {
  return call == "AEGP_EndUndoGroup" || call == "AEGP_EndQuietErrors" ||
         (call == "AEGP_DoCommand" && what.find("(16)") != std::string::npos);
}

// Failure points the plug-in cannot make good: reported as pending, not
// failed. Empty now; an entry names the call (and a part of its detail) and
// says why.
struct tPending {
  const char* call;
  const char* detail;  // a part of the call's detail; empty: any
};
const std::vector<tPending> kPending = {};

bool fIsPending(const std::string& call, const std::string& what) {
  for (const tPending& p : kPending) {
    if (call == p.call && what.find(p.detail) != std::string::npos) return true;
  }
  return false;
}

// The failure points of one call name (or of the changes): every use in a
// full sweep (SV_SWEEP_FULL set); else its first, its last and a stride
// through the rest, since later uses mostly repeat one loop's step.
constexpr int kCallStride = 40, kChangeStride = 6;
bool fSweptFull() {
  static const bool full = std::getenv("SV_SWEEP_FULL") != nullptr;
  return full;
}

bool fSwept(int nth, int uses, int stride) {
  return fSweptFull() || nth == 1 || nth == uses || nth % stride == 0;
}

}  // namespace

void tSweepBuild::load(const Json& scene) { host::applyScene(scene, h()); }

void tSweepBuild::option(const std::string& key, const std::string& value) {
  h().preferences["Settings_Scriveline"][key] = value;
}

void tSweepBuild::run(const std::string& command) {
  h().dialogs.clear();
  EXPECT_EQ(fPanel(command), A_Err_NONE) << command;
  EXPECT_TRUE(h().dialogs.empty()) << command << ": " << fQuote(fDialogs());
}

namespace {
host::Id fFindPath(const host::Project& p, host::Id node, const std::u16string& name) {
  const host::Property* prop = host::findProp(p, node);
  if (!prop) return host::kNoId;
  if (prop->matchName == "ADBE Vector Shape - Group" && (name.empty() || prop->name == name)) return node;
  for (host::Id c : prop->children) {
    const host::Id found = fFindPath(p, c, name);
    if (found != host::kNoId) return found;
  }
  return host::kNoId;
}

host::Id fActiveComp() { return h().project.viewerItem; }
}  // namespace

std::uint32_t tSweepBuild::findPath(int layerIndex, const std::u16string& name) {
  const host::Project& p = h().project;
  const host::Id layer = host::layerAt(p, fActiveComp(), layerIndex);
  return layer == host::kNoId ? host::kNoId : fFindPath(p, host::findLayer(p, layer)->root, name);
}

void tSweepBuild::selectVertices(int layerIndex, const std::set<int>& vertices, const std::u16string& name) {
  host::Project& p = h().project;
  host::SelectionEntry e;
  e.property = findPath(layerIndex, name);
  ASSERT_NE(e.property, host::kNoId);
  e.vertices = vertices;
  ASSERT_TRUE(host::setSelection(p, fActiveComp(), {e}));
}

void tSweepBuild::selectLayers(const std::vector<int>& indices) {
  std::vector<host::SelectionEntry> entries;
  for (int i : indices) {
    host::SelectionEntry e;
    e.layer = host::layerAt(h().project, fActiveComp(), i);
    entries.push_back(e);
  }
  ASSERT_TRUE(host::setSelection(h().project, fActiveComp(), entries));
}

Json fGlyphScene(const std::u16string& text, int size) {
  Json layers = Json::array(), selection = Json::array();
  for (char16_t ch : text) {
    const std::string s(1, static_cast<char>(ch));
    selection.push_back({{"layer", layers.size()}});
    layers.push_back({{"kind", "shape"}, {"name", s}, {"glyphsOf", {{"text", s}, {"size", size}}}});
  }
  return {{"viewerItem", 1},
          {"viewerActive", true},
          {"preferences", {{"Settings_Scriveline", {{"An_EtDuration", "30"}}}}},
          {"items", Json::array({{{"kind", "composition"},
                                  {"name", "Sweep"},
                                  {"width", 400},
                                  {"height", 300},
                                  {"frameRate", 30},
                                  {"duration", {300, 30}},
                                  {"layers", layers},
                                  {"selection", selection}}})}};
}

tSweepStats fSweepRow(const tSweepRow& row) {
  const tFixture fx = fBuild(row);
  tSweepStats stats;
  stats.calls = static_cast<int>(fx.calls.size());
  stats.changes = fx.changes;
  std::vector<std::string> problems;
  const std::string codeShown = "AEGP Error No" + fItoS(kCode);
  const std::string raisedShown =
      "\n" + std::string(host::kRaisedText) + "\n" + typeid(std::runtime_error).name();

  // One rerun: arm the fault, run, check every promise.
  auto rerun = [&](const std::string& what, const std::function<void()>& arm, const std::string& shown,
                   const std::string& core, bool exception, const std::string& call) {
    if (!svtest::inPart()) return;
    fRestore(fx.snap);
    if (std::getenv("SV_SWEEP_TRACE")) std::fprintf(stderr, "sweep: %s\n", what.c_str());
    arm();
    fPanel(row.command);
    ++stats.runs;
    std::string problem;
    if (!h().faults.at(0).fired) problem += " the failure was never reached;";
    const bool giveBack = fIsGiveBack(call);
    const bool mayFinish = giveBack || fIsRetried(call, what);
    problem += fCheckScopes(giveBack ? 1 : 0);
    std::string project = fCheckProject(row, fx);
    // A refused give-back, or a refusal the retry made good, may end the command as a success too.
    if (mayFinish && !project.empty()) project = fCheckGiveBack(row, fx);
    if (!project.empty()) problem += " " + project + ";";
    const bool quiet = fDialogs() == fx.dialogs;
    if (mayFinish && !quiet) {
      const std::string dialogs = fCheckDialogs(row, fx, shown, core, exception, false);
      if (!dialogs.empty()) problem += " " + dialogs + ";";
    } else if (!mayFinish) {
      const std::string dialogs =
          fCheckDialogs(row, fx, shown, core, exception, call == "AEGP_ReportInfo");
      if (!dialogs.empty()) problem += " " + dialogs + ";";
    }
    if (problem.empty()) return;
    if (fIsPending(call, what)) {
      ++stats.pending;
    } else {
      problems.push_back(what + ":" + problem);
    }
  };

  std::map<std::string, int> uses, total;
  for (const host::CallRecord& call : fx.calls) ++total[call.name];
  for (const host::CallRecord& call : fx.calls) {
    const int nth = ++uses[call.name];
    if (!fSwept(nth, total[call.name], kCallStride)) continue;
    const std::string at = call.name + " #" + fItoS(nth) + " (" + call.detail.substr(0, 60) + ")";
    // A suite that cannot be had reaches the plug-in as the suite handler's 516.
    const A_Err code = call.name == "AcquireSuite" ? A_Err_MISSING_SUITE : kCode;
    const std::string shown = "AEGP Error No" + fItoS(code);
    rerun("code at " + at, [&] { host::failCall(call.name, nth, kCode); }, shown, shown, false, call.name);
    // An exception once per call name (every use in a full sweep).
    if (fIsCleanUp(call.name) || (nth > 1 && !fSweptFull())) continue;
    rerun("exception at " + at, [&] { host::raiseAtCall(call.name, nth); }, raisedShown, host::kRaisedText, true,
          call.name);
  }
  for (int k = 1; k <= fx.changes; ++k) {
    if (!fSwept(k, fx.changes, kChangeStride)) continue;
    rerun("change " + fItoS(k), [&] { host::failChange(k, kCode); }, codeShown, codeShown, false, "");
  }

  std::string shownProblems;
  for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) shownProblems += "\n  " + problems.at(i);
  EXPECT_TRUE(problems.empty()) << row.command << ": " << problems.size() << " of " << stats.runs
                                << " failure points broke a promise:" << shownProblems;
  return stats;
}

void fCheckUndo(const tSweepRow& row) {
  if (!svtest::inPart()) return;
  const tFixture fx = fBuild(row);
  fRestore(fx.snap);
  fPanel(row.command);
  // A batch whose scene holds a layer that cannot be made reports it, as without Undo.
  EXPECT_EQ(fDialogs(), fx.dialogs);
  if (row.undoName.empty()) {
    // Works outside the project (the tip copy) or on the view only (selecting
    // paths): no change beyond the selection, no entry.
    Json now = fDumpJson(true), before = Json::parse(fx.dump);
    fDropSelections(now);
    fDropSelections(before);
    EXPECT_EQ(fFirstDifference(now.dump(1), before.dump(1)), "");
    EXPECT_EQ(h().undo.names(), fx.history);
    return;
  }
  EXPECT_TRUE(host::dumpProject(h().project) != fx.dump) << row.command << " did no work on its scene";
  std::vector<std::string> want = fx.history;
  if (row.leaves == tLeaves::probe) want.push_back("GetSelectedIndexes");
  const std::vector<std::string> beforeUndo = want;
  want.push_back(row.undoName);
  EXPECT_EQ(h().undo.names(), want);
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_EQ(fFirstDifference(host::dumpProject(h().project), row.leaves == tLeaves::probe ? fx.probedDump : fx.dump),
            "");
  EXPECT_EQ(h().undo.names(), beforeUndo);
  EXPECT_EQ(fCheckScopes(), "");
}

void fCheckSecondRun(const tSweepRow& row, bool chooseAgain) {
  if (!svtest::inPart()) return;
  const tFixture fx = fBuild(row);
  const host::Composition* scene = host::findComp(fx.snap.project, fx.snap.project.viewerItem);
  const std::vector<host::SelectionEntry> chosen = scene ? scene->selection : std::vector<host::SelectionEntry>{};
  fRestore(fx.snap);
  fPanel(row.command);
  const std::vector<std::string> history = h().undo.names();
  const std::vector<std::string> dialogs = fDialogs();
  h().dialogs.clear();
  // Vertices are chosen again (reading them takes the choice away), and so is
  // what a command works on in place when it leaves another selection; where
  // the first run replaced what was chosen (a cut path), or else, the second
  // run goes on what the first left selected.
  if (chooseAgain || row.leaves == tLeaves::probe) {
    static_cast<void>(host::setSelection(h().project, fActiveComp(), chosen));
  }
  Json made = fDumpJson(true);
  fPanel(row.command);
  std::vector<std::string> want = history;
  if (row.leaves == tLeaves::probe) want.push_back("GetSelectedIndexes");
  EXPECT_EQ(h().undo.names(), want) << row.command << " run again on its own result";
  Json now = fDumpJson(true);
  fDropSelections(now);
  fDropSelections(made);
  EXPECT_EQ(fFirstDifference(now.dump(1), made.dump(1)), "") << row.command;
  // A layer the first run could not do is named again, nothing else is shown,
  // but for why there is nothing left to do (the pieces chosen whole, nothing
  // left to stitch).
  static const std::regex nothingLeft(
      "^(Not [a-z]+, left as (it was|they were) \\(a path chosen whole[^\n]*|Nothing [a-z]+( in \"[^\n]*\")?: "
      "[^\n]*)$");
  std::vector<std::string> again = fDialogs();
  if (dialogs.empty() && again.size() == 1 && std::regex_match(again.at(0), nothingLeft)) again.clear();
  EXPECT_EQ(fQuote(again), fQuote(dialogs)) << row.command;
  EXPECT_EQ(fCheckScopes(), "");
}

}  // namespace sweep
