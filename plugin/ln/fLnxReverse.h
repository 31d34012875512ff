// Reversing a write-on: the animation is stripped (pins kept), the Start and
// End pins swap groups, and the make command builds it again from them. A
// selected layer without Start and End pins is left exactly as it was and
// named in one message.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Whether reverse can rebuild the layer: it has one pins group holding Start
// and End groups. Errors are thrown.
bool fGetIsReversible(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// Every failure of the action is thrown; the wrapper returns the runner's code.
void fLnxReverseAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "An_Reverse" (undo group "SV_Animation_Reverse", the
// modify and make groups nested in it); returns the runner's code.
[[nodiscard]] A_Err fLnxReverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The same as a step of another command, which has checked the options
// (a duration out of range is thrown as tOptionRefused, nothing shown).
[[nodiscard]] A_Err fLnxReverseStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
