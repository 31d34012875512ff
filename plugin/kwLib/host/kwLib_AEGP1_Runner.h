// The undo-group command runner: every command changes the project inside
// one host undo group named after it, and a command that throws leaves no
// trace (the group is closed and taken back with the host's Undo).
#pragma once
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;
class tUndoGrp;

// Takes back what was done inside the open group: a change of its own so
// that the group is never empty, the group closed, the host's Undo. The
// group is closed on every path; returns the first failing step's code.
// Fetch the project and command suites before opening the group.
[[nodiscard]] A_Err fTakeBack(AEGP_SuiteHandler& suites, tUndoGrp& group);

// Thrown by an action that finds, after steps it took only to look (a
// temporary layer made and deleted again), that it has nothing to change:
// the runner takes its group back and returns 0, so the run leaves no entry.
struct tNoChange {};

// An action that reports a result of its own (a per-layer batch: 0, or the
// code of a layer that failed while the others were made).
using tAc = std::function<A_Err(AEGP_SuiteHandler&, AEGP_PluginID)>;
// An action that reports failure only by throwing.
using tAcV = void (*)(AEGP_SuiteHandler&, AEGP_PluginID);

// Opens the group, runs the action, closes the group (a failed close is tried
// once more). Returns the code of fetching the suites or opening; else the
// code of closing when it failed, else the action's code (its changes kept).
// Anything thrown rolls back: the group is closed and taken back with the
// host's Undo; when a rollback step fails its code is thrown instead of what
// the action threw, which is otherwise thrown on unchanged.
[[nodiscard]] A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                const tAc& action);
[[nodiscard]] A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, tAcV action);

// A per-layer batch: its result as a tAc's, and whether any layer kept a
// change (a layer that failed was taken back).
using tBatchAc = std::function<A_Err(AEGP_SuiteHandler&, AEGP_PluginID, bool& kept)>;

// A per-layer batch run as a command of its own. The batch has shown its
// layers' failures itself, and what it made stays: the result it returns is
// not handed on for the frame to show a second time. When no layer kept a
// change after a failure, the group is taken back whole: it leaves no entry.
// What the runner met itself (opening, closing, a rollback) is returned or
// thrown as above. A command that runs the batch as one of its steps uses
// fTryCatch and ends on the result.
[[nodiscard]] A_Err fTryCatchBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                                   const tBatchAc& batch);

// The selection form: the action also gets the vertex selection read by the
// wrapper (indices per path, the paths, optional per-path numbers, two
// flags) and one number, all passed on unchanged. The action returns a
// result or nothing, as above.
template <class Ac>
[[nodiscard]] A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                Ac&& action, std::vector<std::vector<int>>& indexLists, std::vector<tSt>& paths,
                std::vector<int>* counts, A_Boolean flag1, A_Boolean flag2, double number) {
  return fTryCatch(suites, pluginId, undoName,
                   tAc([&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
                     if constexpr (std::is_void_v<decltype(action(s, id, indexLists, paths, counts, flag1,
                                                                  flag2, number))>) {
                       action(s, id, indexLists, paths, counts, flag1, flag2, number);
                       return A_Err_NONE;
                     } else {
                       return action(s, id, indexLists, paths, counts, flag1, flag2, number);
                     }
                   }));
}
