// Reversing a write-on: the animation is stripped (pins kept), the Start and
// End pins swap groups, and the make command builds it again from them.
#pragma once
#include "AEGP_SuiteHandler.h"

// Every failure is thrown; returns 0.
A_Err fLnxReverseAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "An_Reverse" (undo group "SV_Animation_Reverse", the
// modify and make groups nested in it); a non-zero result is thrown.
A_Err fLnxReverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
