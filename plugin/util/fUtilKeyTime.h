// Keyframe times as sequencing, key adjustment and animate-out read them.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// The time of keyframe `index` of the stream, in composition time and seconds.
double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index);
// Whether keyframe `index` of the stream lies exactly at `time` (composition time).
bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time);
