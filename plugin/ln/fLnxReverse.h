// Reversing a write-on: the animation is stripped (pins kept), the Start and
// End pins swap groups, and the make command builds it again from them.
#pragma once
#include "AEGP_SuiteHandler.h"

// Every failure of the action is thrown; the wrapper returns the runner's code.
void fLnxReverseAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "An_Reverse" (undo group "SV_Animation_Reverse", the
// modify and make groups nested in it); returns the runner's code.
[[nodiscard]] A_Err fLnxReverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
