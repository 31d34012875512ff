// Project items.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

[[nodiscard]] A_Err fGetItemNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item,
                 std::u16string& name);
// Position in the scripting model's item list minus one; -1 when not found.
[[nodiscard]] A_Err fGetItemIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, int& index);
[[nodiscard]] A_Err fGetItemsInFolder(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& folder,
                        std::vector<AEGP_ItemH>& items);
// Number of compositions using the layer's source item (asked of the script engine).
[[nodiscard]] A_Err fGetUsedNum(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, int& count);
