// Compositions and time.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The active composition, or null (code 0) when there is none. A composition
// that is active only through its selection in the project panel does not count.
[[nodiscard]] A_Err fGetActCmp(AEGP_SuiteHandler& suites, AEGP_CompH& comp);

double fToSec(const A_Time& t);
// seconds in model's scale, rounded half away from zero.
A_Time fToTm(double seconds, const A_Time& model);

[[nodiscard]] A_Err fGetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time);
// The active layer, its composition and that composition's current time;
// layer (or comp) stays null when there is none, and nothing further is read.
[[nodiscard]] A_Err fGetActLyrCmpTime(AEGP_SuiteHandler& suites, AEGP_LayerH& layer, AEGP_CompH& comp, A_Time& time);
[[nodiscard]] A_Err fSetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time);
[[nodiscard]] A_Err fGetCmpDur(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& duration);

[[nodiscard]] A_Err fGetInPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds);
[[nodiscard]] A_Err fGetOutPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds);
[[nodiscard]] A_Err fGetStartTimeS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double& seconds);
