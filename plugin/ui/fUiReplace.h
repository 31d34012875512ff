// Replace: copies of one character occurrence's stroke layers take the place
// of another occurrence's, carrying everything the source layers carry
// (content, effects, keys, expressions, parents).
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The command Gl_Replace: runs the action in its undo group; a non-zero
// result is thrown.
[[nodiscard]] A_Err fUiReplace(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The first selected shape layer's occurrence replaces the last one's. A
// selection that allows no replacement changes nothing; host failures are thrown.
void fUiReplaceAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Appends the run of neighbouring layers sharing the layer's name key, in
// ascending index order, the layer among them. Host failures are thrown.
void fGetUpDownSameNmLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                          std::vector<AEGP_LayerH>& run);
