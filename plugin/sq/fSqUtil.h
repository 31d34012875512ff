// Time reads shared by sequencing and key adjustment; both work in seconds.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "util/fUtilGetSelSVLyrDts.h"

// What both commands work on: the active composition, its frame duration
// (as given and in seconds) and the selected animated layers. False when
// there is nothing to work on. Host errors are thrown (fThrowIf).
struct tSqTarget {
  AEGP_CompH comp = nullptr;
  A_Time frame{0, 1};
  double frameS = 0.0;
  std::vector<tSVLyrDt> layers;
};
bool fGetSqTarget(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSqTarget& target);

// The composition's frame duration, as the host gives it and in seconds.
// Host errors are thrown (fThrowIf).
void fGetFrmDur(AEGP_SuiteHandler& suites, AEGP_CompH comp, A_Time& frame, double& seconds);
// The time of keyframe `index` of the stream, in composition time and seconds.
double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index);
// Whether keyframe `index` of the stream lies exactly at `time` (composition time).
bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time);
