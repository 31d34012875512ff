// The script bridge: what the suites do not offer, done by a short script.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// A text as a double-quoted script string literal that reads back as exactly
// that text: backslash, double quote, every control character and the two
// script line terminators U+2028/U+2029 are escaped.
std::string fGetScriptStrLit(const std::string& text);

[[nodiscard]] A_Err fDoScript(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script);
[[nodiscard]] A_Err fDoScriptAndGetVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                         std::string& result);
[[nodiscard]] A_Err fDoScriptAndGetValErr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                            std::string& result, std::string& error);

[[nodiscard]] A_Err fSetViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fIsViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& active);
[[nodiscard]] A_Err fOpenInViewer(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, bool& opened);
// Pre-composes layers (0-based indices) of the active composition into a new
// composition of that name; newLayer: the new pre-composition layer, or null.
[[nodiscard]] A_Err fPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& layerIndices,
               const std::string& name, A_Boolean moveAllAttributes, AEGP_LayerH& newLayer);
// The stack numbers (from 1) of the layers holding the active composition's
// chosen path groups, one per path group, appended to `numbers`; `known`
// false when scripting is not available or the answer cannot be read.
[[nodiscard]] A_Err fGetChosenPathLyrNums(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<int>& numbers,
                                          bool& known);
[[nodiscard]] A_Err fSetParent(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& child,
                 AEGP_LayerH& parent);
[[nodiscard]] A_Err fGetCmdFromMenu(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText,
                      int& command);
[[nodiscard]] A_Err fDoMenuCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText);
