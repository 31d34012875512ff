// Select paths: every path of the active shape layer becomes the
// composition's whole selection, ready for the path tools.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The command Gl_SelectPaths: runs the action in its undo group; a non-zero
// result is thrown.
[[nodiscard]] A_Err fUiSelectPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Works on the active layer, not on the layer selection; without an active
// shape layer it does nothing. Host failures are thrown.
void fUiSelectPathsAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
