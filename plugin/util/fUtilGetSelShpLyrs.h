// The selected shape layers, which most commands work on.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The active composition (null when there is none) and its selected shape
// layers appended in selection order; errors are thrown.
void fGetSelShpLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                    std::vector<AEGP_LayerH>& layers);
