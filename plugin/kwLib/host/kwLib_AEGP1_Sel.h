// Selecting layers and properties.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// Each selector returns the host's code, 0 on success, which callers must check; fSelectLyrs takes
// layer handles and fSelectProps property wrappers, the latter with comp passed by value.
[[nodiscard]] A_Err fDeselectAll(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp);
[[nodiscard]] A_Err fSelectLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, AEGP_LayerH& layer);
[[nodiscard]] A_Err fSelectLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers);
[[nodiscard]] A_Err fSelectProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                   std::vector<tSt>& props);
