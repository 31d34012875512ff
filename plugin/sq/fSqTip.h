// The tip commands: the round tips of many write-on layers switched on or
// off at once, and the three tip sliders copied from one layer and pasted
// onto others.
#pragma once
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

// What the copy command kept for the paste command. +infinity: nothing
// copied yet. Lives as long as the plug-in is loaded, never saved.
struct tTipStore {
  double vTipH;  // SV_Tip_Scale
  double vTipF;  // SV_Tip_Decay_Start
  double vTipL;  // SV_Tip_Decay_End
};
tTipStore& fGetSetTipStrage();

// Command wrappers of "Se_TipsOn", "Se_Off", "Se_FxCopy" and "Se_Paste": each
// action in its own undo group; returns the runner's code.
[[nodiscard]] A_Err fSqTipOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fSqTipOff(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fSqPrmCopy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fSqPrmPaste(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// The actions; host failures are thrown (fThrowIf).
void fSqTipOnAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
void fSqTipOffAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Switches the SV_TipGp groups of the selected shape layers on (1) or off (0),
// as undoable changes; a property of that name that is not a group is left alone.
void fSqTipOnOffAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t on);
// Keeps the tip sliders' values: the selected tip sliders when there are any,
// else those of the active layer, which must be a shape layer.
void fSqPrmCopyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Writes the kept values into the tip sliders of the selected shape layers;
// a value never copied, or a keyed slider, is left alone.
void fSqPrmPasteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Moves over, in input order, the properties that are tip sliders: a slider
// effect directly in a layer's effects, named exactly as one of the three.
void fGetTipFxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& props,
                std::vector<tSt>& tipFxs);
// Each tip slider's value at the composition time (after expressions) into
// the store; a later slider of the same name wins, a name not met keeps its value.
void fSaveTipVals(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const A_Time& time,
                  std::vector<tSt>& tipFxs);
