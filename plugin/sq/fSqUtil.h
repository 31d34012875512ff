// Time reads shared by sequencing and key adjustment; both work in seconds.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/kwLib_AEGP1.h"

// The composition's frame duration, as the host gives it and in seconds.
// Host errors are thrown as integer codes.
void fGetFrmDur(AEGP_SuiteHandler& suites, AEGP_CompH comp, A_Time& frame, double& seconds);
// The time of keyframe `index` of the stream, in composition time and seconds.
double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index);
