// Repair: a write-on result taken back to clean, joined outlines.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Command wrapper of "Gl_Repair": the action in its own undo group
// "SV_Repair"; returns its code.
[[nodiscard]] A_Err fUiRepair(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// On the selected shape layers, each step on what the one before left
// selected: the write-on content and pins removed, neighbours of one name
// joined into one layer, their outlines stitched together at shared
// vertices. Every failure is thrown.
void fUiRepairAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
