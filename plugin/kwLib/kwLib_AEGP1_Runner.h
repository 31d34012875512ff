// The undo-group command runner: every command changes the project inside
// one host undo group named after it, and a command that throws leaves no
// trace (the group is closed and taken back with the host's Undo).
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

using tAc = std::function<A_Err(AEGP_SuiteHandler&, AEGP_PluginID)>;

// Opens the group, runs the action, closes the group (a failed close is tried
// once more). Returns the code of fetching the suites or opening; else the
// code of closing when it failed, else the action's code (its changes kept).
// Anything thrown rolls back: the group is closed and taken back with the
// host's Undo; when a rollback step fails its code is thrown instead of what
// the action threw, which is otherwise thrown on unchanged.
A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                const tAc& action);

// The selection form: the action also gets the vertex selection read by the
// wrapper (indices per path, the paths, optional per-path numbers, two
// flags) and one number, all passed on unchanged.
template <class Ac>
A_Err fTryCatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName,
                Ac&& action, std::vector<std::vector<int>>& indexLists, std::vector<tSt>& paths,
                std::vector<int>* counts, A_Boolean flag1, A_Boolean flag2, double number) {
  return fTryCatch(suites, pluginId, undoName,
                   [&](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
                     return action(s, id, indexLists, paths, counts, flag1, flag2, number);
                   });
}
