// Layer extract: the selected paths of one shape layer move into a layer of
// their own; a duplicate keeps everything else.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// With exactly one shape layer selected and paths of it selected: the layer
// keeps the selected paths of the first selected path's group (with that
// group's other content and its enclosing groups), its duplicate of the same
// name the rest. A layer holding a write-on is named in a message and left
// as it is. Returns 0; host errors are thrown as integer codes.
[[nodiscard]] A_Err fShpExtractAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "La_Extract" (undo group "SV_Layer_Extract").
[[nodiscard]] A_Err fShpExtract(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
