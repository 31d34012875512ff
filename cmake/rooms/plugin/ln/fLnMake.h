// A command header: it declares a function of a dispatcher row.
#pragma once
[[nodiscard]] A_Err fLnMake(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
