#include "sq/fSqKeys.h"

#include <vector>

#include "kwLib/kwLib_AEGP1.h"
#include "kwLib/kwLib_AEGP1_Runner.h"
#include "kwLib/kwLib_AEGP1_Settings.h"
#include "sq/fSqUtil.h"
#include "util/fUtilGetSelSVLyrDts.h"

A_Err fSqKeys(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (A_Err err = fTryCatch(suites, pluginId, "SV_Adjust_Keys", fSqKeysAc)) throw err;
  return A_Err_NONE;
}

A_Err fSqKeysAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  A_long duration = 0;
  if (A_Err err = fGetUiTextNumber(suites, pluginId, SV_NAME_SETTINGS, "Se_EtKeyDuration", duration)) throw err;
  if (duration < 1) return A_Err_NONE;

  AEGP_CompH comp = nullptr;
  if (A_Err err = fGetActCmp(suites, comp)) throw err;
  if (!comp) return A_Err_NONE;
  A_Time frame{0, 1};
  double f = 0.0;
  fGetFrmDur(suites, comp, frame, f);

  std::vector<AEGP_LayerH> selected;
  if (A_Err err = fGetSelLyrs(suites, pluginId, comp, selected)) throw err;
  if (selected.empty()) return A_Err_NONE;
  std::vector<tSVLyrDt> dts;
  fGetSVLyrDts(suites, pluginId, comp, selected, dts);

  for (tSVLyrDt& dt : dts) {
    const double first = fGetKeyTmS(suites, dt.slider, 0);
    const A_Time second = fToTm(first + static_cast<double>(duration) * f, frame);
    if (A_Err err = fMoveKeyAtTime(suites, pluginId, dt.slider, 1, second)) throw err;
  }
  return A_Err_NONE;
}
