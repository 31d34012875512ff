// Key adjustment: sets the length of each selected layer's write-on.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// "Se_AdjustKeys": runs fSqKeysAc in the undo group "SV_Adjust_Keys".
[[nodiscard]] A_Err fSqKeys(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Moves the second SV_Value keyframe of every selected animated layer to
// "Se_EtKeyDuration" frames after the first; below 1 frame does nothing.
void fSqKeysAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
