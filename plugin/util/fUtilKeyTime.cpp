#include "util/fUtilKeyTime.h"

#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "suites/Keyframe.h"

double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return fToSec(t);
}

bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time) {
  A_Time t{0, 1};
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetKeyframeTime(stream.stream, index, AEGP_LTimeMode_CompTime, &t));
  return static_cast<long long>(t.value) * time.scale == static_cast<long long>(time.value) * t.scale;
}
