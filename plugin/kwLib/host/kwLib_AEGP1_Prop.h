// Property tree navigation and index paths.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

[[nodiscard]] A_Err fGetStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::u16string& name);
[[nodiscard]] A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::string& name);
// Match name of the layer's root stream: tells the layer kind.
[[nodiscard]] A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                    std::string& name);

// Index among the parent's children; -1 when it cannot be found.
[[nodiscard]] A_Err fGetPropIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int& index);
// Index path: layer index, then the child index at each level down to prop.
[[nodiscard]] A_Err fGetPropID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_LayerH& layer,
                 std::vector<int>& path);
[[nodiscard]] A_Err fGetPropIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& props,
                  AEGP_LayerH& layer, std::vector<std::vector<int>>& paths);
[[nodiscard]] A_Err fGetPropFromID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& path,
                     AEGP_CompH& comp, tSt& prop);
[[nodiscard]] A_Err fGetPropFromIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                      const std::vector<std::vector<int>>& paths, AEGP_CompH& comp,
                      std::vector<tSt>& props);
bool fGetIsSamePropID(const std::vector<int>& a, const std::vector<int>& b);

// Searches among a group's children; the found child is moved into child,
// which is left as it was when nothing is found.
[[nodiscard]] A_Err fGetPropByName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                     const std::u16string& name, tSt& child);
[[nodiscard]] A_Err fGetPropByMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                   const std::string& matchName, tSt& child);
[[nodiscard]] A_Err fGetPropByRegex(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                      const std::u16string& pattern, tSt& child);
// Each child of a group with its match name, in order.
[[nodiscard]] A_Err fGetChildrenMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                                   std::vector<std::pair<tSt, std::string>>& children);
// A named group's child by its match name, in one host call.
[[nodiscard]] A_Err fGetNamedChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                                   const char* matchName, tSt& child);

[[nodiscard]] A_Err fGetMskGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group);
[[nodiscard]] A_Err fGetFxGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group);
[[nodiscard]] A_Err fGetFxProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                  std::vector<tSt>& effects);

// Debug output of a property's display name.
[[nodiscard]] A_Err fCoutStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop);
