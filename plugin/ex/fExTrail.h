// Trails: one tracker null runs along a path through the centre lines of the
// selected write-on layers, and each layer draws itself while the tracker
// passes over its own stretch of that path.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// "Ex_MakeTrail": reads "Ex_MotionOnly" and runs the motion-only or the full
// trail in the undo group "SV_Extra_Trail". The full trail's options are
// checked first: one out of its range is shown and nothing changes.
[[nodiscard]] A_Err fExTrail(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The full trail: guide path, tracker, particle and trim layers above the
// first animated layer; options "Ex_EtSmoothnessPar" (bridge handles, percent
// of the gap) and "Ex_EtSurplusLength" (pixels run on beyond both ends).
void fExTrailAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The timing of a trail only: a tracker that does not move, and each layer's
// share of the run in proportion to its centre line's length.
void fExTrailSeqMotionAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
