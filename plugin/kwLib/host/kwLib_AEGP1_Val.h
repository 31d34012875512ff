// Values, keyframes and expressions.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

[[nodiscard]] A_Err fGetHasKey(AEGP_SuiteHandler& suites, tSt& prop, bool& yes);
// A keyframe at time (null: the composition's current time).
[[nodiscard]] A_Err fSetKey(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_CompH& comp,
              const A_Time* time, AEGP_StreamValue2* value);
// The keyframe nearest to the current time (the later of two equally near);
// within: nearer than half a frame.
[[nodiscard]] A_Err fGetNearestKeyIdx(AEGP_SuiteHandler& suites, tSt& prop, AEGP_CompH& comp, int& index,
                        bool& withinHalfFrame);
// Moves a keyframe with its value, its in and out interpolation and the
// temporal ease of every dimension.
[[nodiscard]] A_Err fMoveKeyAtTime(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int keyIndex,
                     const A_Time& newTime);
// As a user would: a key at the current time when animated, else the static
// value; separated dimensions through their followers.
[[nodiscard]] A_Err fSetValue(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_CompH& comp,
                AEGP_StreamValue2* value);
[[nodiscard]] A_Err fGetExpression(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop,
                     std::u16string& text);
