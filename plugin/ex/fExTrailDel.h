// Recognising the layers of a trail by kind and name, and taking a trail
// away again.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Each test reads the layer's kind and name; host failures are thrown as
// integer codes. A name counts when it begins with the layer's name.
// Trail: a shape layer named "SV_Trail"... but not exactly one of the other three names.
bool fGetIsTrlLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
// Tracker: a null layer named "SV_Trail_Tracker"... that has an SV_Value slider.
bool fGetIsTrlTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
// Particle: a footage layer (solid, null or composition) named "SV_Trail_Particle"...
bool fGetIsTrlPtcl(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
// Trim: a shape layer named "SV_Trail_Trim"...
bool fGetIsTrlTrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// "Ex_RemoveEx": runs fExTrailDelAc in the undo group "SV_Extra_Trail_Delete".
[[nodiscard]] A_Err fExTrailDel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Clears the trail expressions of the selected animated layers and deletes
// the selected trail layers; nothing that is not selected is touched.
void fExTrailDelAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
