// After the user has edited a trail's guide path, the stretches of its
// animated layers no longer fit: the refresh measures them again on the
// edited path and rewrites the layers' trail expressions.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "util/fUtilGetSelSVLyrDts.h"

// "Ex_Refresh": runs fExTrailRefreshMotionAc in the undo group "SV_Extra_Trail_Refresh".
[[nodiscard]] A_Err fExTrailRefreshMotion(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// For each selected trail layer: its tracker (the first tracker whose position
// follows that trail) and the animated layers of the whole composition whose
// SV_Value follows that tracker.
void fExTrailRefreshMotionAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Whether the tracker's position expression quotes the trail's name.
bool fGetIsSpecTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH tracker,
                       const std::string& trailName);
// Whether the layer's SV_Value expression quotes the tracker's name.
bool fGetIsSpecSVLyrDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSVLyrDt& dt,
                       const std::string& trackerName);

// Rewrites the trail expressions of one trail's layers; leaves them as they
// are when the guide path, the bones or the marks on the path do not fit.
void fExTrailRefreshMotionAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                               const A_Time& time, AEGP_LayerH trail, const std::string& trackerName,
                               std::vector<tSVLyrDt>& group);
