// Hide and reveal: the eyeballs of shape paths switched off and on again,
// without deleting anything.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Command wrappers of "Pa_Hide" (undo group "SV_Path_Hide") and "Pa_Reveal"
// ("SV_Path_Reveal"); each returns its runner's code.
[[nodiscard]] A_Err fPathHide(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fPathReveal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Switches off the selected path groups of the active layer's composition;
// other selected properties are ignored. Errors are thrown.
void fPathHideAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Switches on every path group of the active layer at all depths, except the
// write-on's own paths (its hidden backup outline stays hidden). Errors are
// thrown.
void fPathRevealAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
