// Pre-compose: the stroke layers of each written character occurrence moved
// into a composition of their own, filed in a folder "SV_PreComps";
// de-compose: the layers of selected pre-composition layers put back.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

constexpr const char16_t* SV_NAME_PRECMPFLD = u"SV_PreComps";

// "Ex_Precomp": runs fExPreCompAc in the undo group "SV_Extra_Precomp".
[[nodiscard]] A_Err fExPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Each run of selected animated layers that share a name key becomes one
// pre-composition layer, showing its content where and when it was.
void fExPreCompAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// "Ex_Decomp": runs fExDeCompAc in the undo group "SV_Extra_Decomp".
[[nodiscard]] A_Err fExDeComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The layers of each selected composition layer pasted back above it, where
// and when they were shown, with their names; the composition layer, and the
// composition when nothing else uses it, removed; emptied "SV_PreComps"
// folders removed.
[[nodiscard]] A_Err fExDeCompAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// The earliest in-point of the layers in composition time, seconds; 0 for none.
double fGetFstInPtSec(AEGP_SuiteHandler& suites, const std::vector<AEGP_LayerH>& layers);
