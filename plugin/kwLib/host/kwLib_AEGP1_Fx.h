// Effects, and properties added to a group with their values.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// First effect whose display name matches pattern (whole name) and whose match
// name equals matchName; either may be null (any).
[[nodiscard]] A_Err fGetFxPropByRgxMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                        const std::string* pattern, const std::string* matchName, tSt& effect);
[[nodiscard]] A_Err fSetGetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                const std::string& matchName, tSt& effect);
[[nodiscard]] A_Err fSetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
             const std::string& matchName);
[[nodiscard]] A_Err fApplyFxPropVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& effect,
                      const std::string& matchName, tStVal& value);
[[nodiscard]] A_Err fApplyFxPropExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& effect,
                       const std::string& matchName, const std::u16string& expression);
// Adds a property to a group: name, parameter value and expression, eyeball
// off unless visible, moved to index when index >= 0.
[[nodiscard]] A_Err fApplyPropAndPrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& group,
                       const std::string& matchName, const std::u16string* name,
                       const std::string* prmMatchName, tStVal* value, const std::u16string* expression,
                       A_Boolean visible, int index);
