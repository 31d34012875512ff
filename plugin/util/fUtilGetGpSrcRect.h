// The rectangle of a glyph outline's group and the pin size derived from it.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Pt1.h"

struct tGpSrcRectDt {
  tRect rect;            // the layer's source rectangle in the outline group's space
  double pinSize = 0.0;  // edge of a pin square: 0.03 x the rectangle's diagonal
  A_Matrix4 fromGp{};    // from the outline group's space to the layer's, read with the rectangle
};

// The layer's source rectangle at `time` (without stroke extents), its two
// corners (l, t) and (r, b) mapped into the space of the group enclosing
// `path`; the corners are not sorted again. With `fromGp`, the matrix back
// out of that group's space, from the same reading. Host failures are thrown.
void fGetGpSrcRect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                   const A_Time& time, tSt& path, tRect& out, A_Matrix4* fromGp = nullptr);
// The same with the pin size. A group SV_Pins beside the path is switched off
// while measuring, so the pins never widen the rectangle, and is left on.
// With `pinsGp`, that group is handed back (empty when there is none).
void fGetGpSrcRectDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_LayerH layer,
                     const A_Time& time, AEGP_CompH comp, tGpSrcRectDt& out, tSt* pinsGp = nullptr);
