// Animate-out: a second, reversed write-on that takes each finished stroke
// away again, driven by its own slider SV_Value_Out; and its removal and
// re-timing.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Names of the out-animation. Later commands find it by these names only.
constexpr const char16_t* SV_NAME_ANMOUT = u"SV_Animate_Out";
constexpr const char16_t* SV_NAME_INTROUT = u"SV_MergeInt_Out";
constexpr const char16_t* SV_NAME_STRKOUT = u"SV_Stroke_Out";
constexpr const char16_t* SV_NAME_FILLOUT = u"SV_Fill_Out";

// "Ex_AnimateOut": runs fExAnmOutAc in the undo group "SV_Extra_AnimateOut".
[[nodiscard]] A_Err fExAnmOut(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Options "An_Easeout", "Ex_EtAdjustDelay" (whole frames after the layer's
// in-point, from -108000 to 108000), "Ex_EtAdjustDuration" (whole frames,
// from 0 to 108000) and the nested make's "An_EtDuration", all read before
// the first change (one refused is thrown as tOptionRefused). Every selected animated layer gets the
// out-animation, or, when its write-on content does not allow one, nothing at
// all: such layers are named in a message. A layer that has its
// out-animation already is left as it is. A run that gave no layer one
// throws tNoChange, so that it leaves no entry.
void fExAnmOutAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// "Ex_Remove": runs fExAnmOutDelAc in the undo group "SV_Extra_AnimateOut_Delete".
[[nodiscard]] A_Err fExAnmOutDel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Deletes every item and effect of the selected animated layers whose name
// fits "^SV_.+_Out.*".
void fExAnmOutDelAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// "Ex_AdjustDelay" and "Ex_AdjustDuration", both in the undo group
// "SV_Extra_AnimateOut_Adjust"; both options are checked before it opens.
[[nodiscard]] A_Err fExAnmOutAdjustDelay(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fExAnmOutAdjustDur(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The out slider's keys moved so that it starts "Ex_EtAdjustDelay" frames
// after the first SV_Value key (delay mode), or lasts "Ex_EtAdjustDuration"
// frames (duration mode).
void fExAnmOutAdjustAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool delayMode);
void fExAnmOutAdjustDelayAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
void fExAnmOutAdjustDurAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
