// The command sweep: every dispatcher command, run from a small scene, with
// each of its host calls and each of its changes failing in turn. Whatever
// fails, the project is left as the command's promise says, quiet errors are
// off, no undo group is open, nothing is held and the failure is shown once.
// The table of commands is in sweep_test.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AE_Types.h"

namespace sweep {

using Json = nlohmann::json;

// What a failing run may leave behind.
enum class tLeaves {
  nothing,         // the project exactly as before, history included
  probe,           // as before, except what reading the vertex selection leaves: the
                   // selected paths without their vertices and the entry "GetSelectedIndexes"
  finishedLayers,  // a batch: every layer either as before or as a successful run makes it
  rolledBackBatch, // as nothing, but a batch run inside (reverse runs make) reports its
                   // failing layer before the command's own report
};

// Builds a fixture: a fresh host with the plug-in loaded is given; a scene
// loads the project and may run commands to prepare it.
struct tSweepBuild {
  // The scene's project and preferences (host/scene/Scene.h form).
  void load(const Json& scene);
  void option(const std::string& key, const std::string& value);
  // Runs a command as the panel does; it must succeed without a dialog.
  void run(const std::string& command);
  // Selects the vertices of the first path group named `name` (any when
  // empty), depth first, in layer `layerIndex` of the active composition.
  void selectVertices(int layerIndex, const std::set<int>& vertices, const std::u16string& name = u"");
  // The first path group named `name` (any when empty), depth first, in
  // layer `layerIndex` of the active composition; kNoId when there is none.
  std::uint32_t findPath(int layerIndex, const std::u16string& name = u"");
  // Selects layers of the active composition by index.
  void selectLayers(const std::vector<int>& indices);
};

using tScene = std::function<void(tSweepBuild&)>;

struct tSweepRow {
  std::string command;   // as the panel writes it into "CommandType"
  std::string undoName;  // the one entry a successful run adds to the history
  tScene scene;          // where the command does real work
  tLeaves leaves = tLeaves::nothing;
  std::string sceneName = "";  // tells rows of one command apart in test names
};

// One layer "l" of DejaVu Sans, a shape layer per glyph for each character of `text`.
Json fGlyphScene(const std::u16string& text, int size = 100);

// How a run went, for the report of a failing case.
struct tSweepStats {
  int calls = 0;
  int changes = 0;
  int runs = 0;
  int pending = 0;  // broke a promise whose mend is pending (Sweep.cpp's kPending)
};

// Sweeps one row: counts its calls and changes, then fails each in turn;
// checks every promise with gtest assertions. Returns the counts. In an entry
// run as parts (support/TestPart.h) each failure run is a case, and each of
// the two checks below one more.
tSweepStats fSweepRow(const tSweepRow& row);
// A successful run adds the row's undo entry; Undo gives back the exact dump.
void fCheckUndo(const tSweepRow& row);
// A second run on the first run's result changes nothing, adds no entry and
// shows nothing new. The vertices are chosen again, and with `chooseAgain`
// whatever the scene chose; else the second run takes the selection as the
// first left it.
void fCheckSecondRun(const tSweepRow& row, bool chooseAgain);

}  // namespace sweep
