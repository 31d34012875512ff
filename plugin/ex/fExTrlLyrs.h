// The four layers of a trail: the guide path "SV_Trail", the tracker null
// that runs along it, the particle solid that follows the tracker, and the
// trimmed line that shows where the tracker has been. They refer to each
// other by layer name inside expressions only.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"

// Each makes one new layer at the top of the composition and hands it back.
// Host failures are thrown as integer codes; what was made before stays until
// the command's undo group is rolled back.

// `path` is in composition space; it is converted in place into the new
// group's space.
void fMakeTrlLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                 std::vector<tVio>& path, AEGP_LayerH& layer);
// The tracker null: label 1, its SV_Value running 0 to 100 over
// `durationFrames` from its in-point; it stands still.
void fMakeTrcNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                  double durationFrames, AEGP_LayerH& layer);
// The null's SV_Value runs 0 to 100 over `durationFrames` from its in-point
// (or from `time` with keyAtIndicator); its position and rotation follow the
// guide path at that percentage.
void fMakeTrlTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                     bool keyAtIndicator, double durationFrames, bool ease, AEGP_LayerH& layer);
void fMakeTrlPtcl(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH& layer);
void fMakeTrlTrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH& layer);
