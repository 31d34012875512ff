// The world-space centre of a run of layers treated as one unit: the middle of
// the box holding their source rectangles, measured without the generated
// pin, tip and stroke groups.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"

// The groups are switched off and back on as undoable changes, inside the
// caller's undo group. Host errors are thrown (fThrowIf) (the groups of
// the layer in hand then stay off until the caller's rollback); an empty list
// is a std::out_of_range.
void fGetLyrsCtrPt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                   AEGP_CompH comp, const A_Time& time, tPt3& center);
