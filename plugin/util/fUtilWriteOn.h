// Whether a shape layer holds write-on content. Its generated items are not
// the user's paths: commands that split, gather or move paths leave them be.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// True when an item of the layer's contents, at any depth, is named "SV_"
// and more, other than the outline SV_Original (which is the layer's own
// outline again once the write-on is stripped). Host errors are thrown.
bool fGetHoldsWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// True when the layer is already written: it holds what the make writes,
// not only what the make takes in (the outline, the separate command's
// backup SV_Information, the pins SV_Pins). Host errors are thrown.
bool fGetIsWrittenLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
