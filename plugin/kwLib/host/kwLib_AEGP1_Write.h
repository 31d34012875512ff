// Writes that change the project only where it differs. The host records
// every set, a set of the value already there too, and a command that
// changes nothing must leave no undo entry: each helper reads first and
// writes only a different value. Results as every kwLib helper's.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// Whether two host times are the same instant (exact, whatever their scales).
bool fGetIsSameTime(const A_Time& a, const A_Time& b);

// The property's eyeball, on or off.
[[nodiscard]] A_Err fSetEyeball(AEGP_SuiteHandler& suites, tSt& prop, bool on);
// The layer's own name.
[[nodiscard]] A_Err fSetLyrNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                              const std::u16string& name);
// A property's name.
[[nodiscard]] A_Err fSetStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop,
                               const std::u16string& name);
// The layer's place in its composition's stack.
[[nodiscard]] A_Err fSetLyrIdx(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_long index);
// The layer's start time.
[[nodiscard]] A_Err fSetLyrOffset(AEGP_SuiteHandler& suites, AEGP_LayerH layer, const A_Time& offset);
// The stream's expression, switched on; the empty text removes it.
[[nodiscard]] A_Err fSetExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop,
                             const std::u16string& text);
// A one-dimensional stream without keys: its value.
[[nodiscard]] A_Err fSetStaticOneD(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, double value);
