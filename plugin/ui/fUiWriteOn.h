// The one-click write-on: a text layer (or outline shape layers) taken all
// the way to staggered write-on animations, one layer per stroke.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Command wrapper of "Gl_Writeon": the action in its own undo group
// "SV_WriteOn"; returns its code.
[[nodiscard]] A_Err fUiWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// One selected text layer is split into character layers and cut into
// strokes first; then the selection is divided into one layer per stroke,
// made into write-ons and sequenced (fSqSeqDrawingAc: a stroke with motion
// of its own by its write-on and in-point, so that it keeps the motion of
// what it was made of). Layers already written are left out
// and stay as they are; with no other layer nothing changes. Each step works on what the one before
// left selected; a step's non-zero result is thrown, so the runner takes
// the whole command back.
void fUiWriteOnAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
