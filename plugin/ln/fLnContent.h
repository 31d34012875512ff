// Writing the finished write-on of one glyph outline into its shape layer:
// the slider effects, the trimmed stroke loop, the round tip, the two Merge
// Paths filters and the bone, in the layout later commands rely on.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "ln/fLnBone.h"
#include "ln/fLnExpr.h"
#include "ln/fLnMake.h"

// Writes the content beside `path` (the group SV_Original), in a layer whose
// Merge Paths filters are already switched off (fEyeOffFilterMergeProps).
// Additions that fail leave their item missing or out of place without a
// report; every other host failure is thrown (fThrowIf).
void fLnApplyGeoLn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_LayerH layer,
                   AEGP_CompH comp, const A_Time& time, const tVtLnDt& data, const tGeoDt& geo,
                   const tExprDt& texts, const tAnCond& options);

// Switches off every Merge Paths filter of the layer, so that they do not
// shape what is measured or built next. Host failures are thrown.
void fEyeOffFilterMergeProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// The tip: the upper half of a circle 100 wide around the origin, open.
std::vector<tVio> fGetTipVios();
