// The modify and restore commands: the write-on taken off the selected
// layers (util/fUtilDeleteSVs.h), the pins kept or removed.
#pragma once
#include "AEGP_SuiteHandler.h"

void fLnxModifyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The modify action in its own undo group "SV_Animation_Modify"; a non-zero
// result is thrown. Run only as the first step of reverse.
[[nodiscard]] A_Err fLnxModify(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

void fLnxRestoreAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "An_Restore" (undo group "SV_Animation_Restore").
[[nodiscard]] A_Err fLnxRestore(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
