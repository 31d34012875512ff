// Rename: shape layers drawn over a text by other means get the names text
// split would give them (the character whose box holds the centre of their
// content) and are stacked in the order of the characters.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Command wrapper of "Te_Rename": the action in its own undo group
// "SV_Text_Rename"; returns its code.
[[nodiscard]] A_Err fTxtRename(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Works on the first selected text layer and the selected shape layers; the
// character boxes come from a temporary text split that is deleted again.
// Returns 0; host failures are thrown as integer codes.
[[nodiscard]] A_Err fTxtRenameAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
