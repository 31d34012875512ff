// Taking the write-on off a layer: every generated content property and
// effect (names "SV_" and more) goes; the outline SV_Original stays.
#pragma once
#include <cstdint>

#include <vector>

#include "AEGP_SuiteHandler.h"
#include "util/fUtilGetSelShpLyrs.h"


// Strips the selected shape layers of the active composition and selects
// them again; with removePins false the pins group stays and is switched on.
// Every failure is thrown.
void fDeleteSVs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, uint8_t removePins);

void fLnxModifyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The modify action in its own undo group "SV_Animation_Modify"; a non-zero
// result is thrown. Run only as the first step of reverse.
[[nodiscard]] A_Err fLnxModify(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

void fLnxRestoreAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "An_Restore" (undo group "SV_Animation_Restore").
[[nodiscard]] A_Err fLnxRestore(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
