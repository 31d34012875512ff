// The automatic cut: on every selected shape layer of the active composition
// each filled glyph outline, with the holes inside it, is cut into
// stroke-shaped outlines the write-on can draw one by one, written back in
// place of the outlines read. Layers are cut one by one; the failures of all
// layers are shown once at the end.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// 0 when every layer was cut (or there was nothing to do), else the code of
// the last layer that failed (its host code, or 1 for another error). Errors
// before the first layer (options, composition, selection) are thrown.
[[nodiscard]] A_Err fPathCutAuto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The same, also telling whether any layer kept a change.
[[nodiscard]] A_Err fPathCutAutoBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& kept);
