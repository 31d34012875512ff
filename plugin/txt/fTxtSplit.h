// Text split: the active text layer made into filled outline shape layers,
// one per character, named after their characters; equal names get running
// numbers ("A (1)", "A (2)"), which later commands use as the layers' key.
#pragma once
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tDirCond;

// Command wrapper of "Te_Split": the action in its own undo group
// "SV_Text_Split"; returns its code.
[[nodiscard]] A_Err fTxtSplit(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Reads the options "Te_MergePoints", "Te_SplitIntoParts" and the reading
// order of the parts, then splits. Host failures are thrown.
void fTxtSplitAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The same as the first step of a command that does `task` ("write on"):
// a text with no character the host draws an outline for is refused as
// having no character to do that to.
void fTxtSplitAcFor(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* task);
// Splits the active layer when it is a text layer with a character and
// leaves the character layers (with splitIntoParts, all part layers)
// selected; a blank (fTxtIsBlankUnit) makes no layer, whether the host gives
// it a group or not, nor does a character whose group holds no outline.
// Given `drawn`, it gets for each group the host made for a character that is
// no blank, in text order, whether that group held an outline (made a layer);
// it is left as it was when the split does nothing or is refused before the
// host makes outlines. direction is read only with splitIntoParts; its
// automatic flag is resolved per character. A text of blanks alone, or whose
// characters all come without an outline, is refused (a tRefused naming the
// layer and `task`); an empty text is nothing to do. Host failures are
// thrown, a host result the split cannot use as a standard exception.
void fTxtSplitAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t mergePoints,
                   std::uint8_t splitIntoParts, tDirCond* direction, const char* task = "split",
                   std::vector<bool>* drawn = nullptr);
// The outlines layer holding `count` character groups made into one layer per
// group: `layers` is the layer itself, holding group 0, then the layers of
// groups 1, 2, ... as they stand below it. Host failures are thrown.
using tTxtSplitGroupsFn = void (*)(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH outlines,
                                   int count, std::vector<AEGP_LayerH>& layers);
// Halves the layer's groups between it and a copy of it, again and again, so
// the host copies and deletes each group about log2(count) times.
void fTxtSplitGroups(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH outlines, int count,
                     std::vector<AEGP_LayerH>& layers);
// The split, making the character layers with `splitGroups`.
void fTxtSplitBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t mergePoints,
                 std::uint8_t splitIntoParts, tDirCond* direction, tTxtSplitGroupsFn splitGroups,
                 const char* task = "split", std::vector<bool>* drawn = nullptr);
// The split with both options off.
void fTxtSplitNotDiv(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
