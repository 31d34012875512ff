#include "ln/fLnMake.h"

#include "kwLib/kwLib_AEGP1_Settings.h"

namespace {

void fThrowIf(A_Err err) {
  if (err != A_Err_NONE) throw err;
}

}  // namespace

A_Err fGetAnCond(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tAnCond& out) {
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Gl_HideRoundedTips", out.hideRoundedTips));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Gl_Setkeyframeatindicator", out.keyAtIndicator));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "An_Easeout", out.easeOut));
  fThrowIf(fGetUiTextNumber(suites, pluginId, SV_NAME_SETTINGS, "An_EtDuration", out.durationFrames));
  A_long endsIdx = 0;
  fThrowIf(fGetUiTextRbIdx(suites, pluginId, SV_NAME_SETTINGS, "An_12Pins", endsIdx));
  out.twoPointEnds = endsIdx == 1;
  tDirCond dir;
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVerticalExEx", "Gl_LeftRightExEx",
              "Gl_TopBottomExEx", dir);
  fCopyDirCond(dir, out);
  return A_Err_NONE;
}
