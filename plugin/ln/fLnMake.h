// The make command's options, read afresh from the panel at every run.
#pragma once
#include <cstdint>

#include "AEGP_SuiteHandler.h"
#include "util/fUtilOrderOfPriority.h"

struct tAnCond {
  uint8_t twoPointEnds = 0;     // an automatic stroke end is two adjacent vertices
  tDirCond direction;           // reading order telling the start end from the finish end
  uint8_t hideRoundedTips = 0;  // the tip group is switched off
  uint8_t keyAtIndicator = 0;   // SV_Value keys begin at the current time, else at the in point
  double durationFrames = 0.0;  // frames from the 0 key to the 100 key of SV_Value
  uint8_t easeOut = 0;          // the SV_Value keys are eased
};

// Reads the six options from "Settings_Scriveline". The first failing read is
// thrown (fields not yet read keep their defaults), a duration out of range
// as tOptionRefused; a missing key or unconvertible text gives the field's
// default.
void fGetAnCond(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tAnCond& out);

// Reads the make's options that can be refused ("An_EtDuration" out of
// range throws tOptionRefused), for a wrapper's check before anything starts.
void fCheckAnOptions(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Command wrapper of "An_Make": the action in its own undo group
// "SV_Animation_Make"; returns the runner's code. Layers that failed were
// shown by the action and are not returned again.
[[nodiscard]] A_Err fLnMake(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The make as a step of another command (its options checked by the caller):
// the action in its own undo group; returns the runner's code, a failed
// layer's included, for the caller to end on.
[[nodiscard]] A_Err fLnMakeStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Makes every selected shape layer that holds one glyph outline into a
// write-on, layer by layer: a layer that fails is reported at the end and the
// others go on. 0 when no layer failed, else the last failing layer's host
// code, or 1 for a standard exception. Failures before the first layer are thrown.
[[nodiscard]] A_Err fLnMakeAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The same, also telling whether any layer kept a change.
[[nodiscard]] A_Err fLnMakeBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& kept);
