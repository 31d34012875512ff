// Taking the write-on off a layer: every generated content property and
// effect (names "SV_" and more) goes; the outline SV_Original stays.
#pragma once
#include <cstdint>

#include "AEGP_SuiteHandler.h"

// Strips the selected shape layers of the active composition and selects
// them again; with removePins false the pins group stays and is switched on.
// Every failure is thrown.
void fDeleteSVs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, uint8_t removePins);
