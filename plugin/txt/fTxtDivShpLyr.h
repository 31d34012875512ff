// Split into parts: a character layer whose glyph has separate pieces (the
// dot and stem of an i) becomes one layer per piece, each piece an outline
// with the holes inside it, all named like the character layer and made in
// reading order.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tDirCond;
struct tSt;

// Replaces the list by the part layers of all its layers, layer by layer.
// With automatic set, the condition's horizontal flag is decided again for
// every layer and left at the last one's. Host failures are thrown as
// integer codes.
void fTxtDivShpLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, const A_Time& time,
                    tDirCond& direction, std::vector<AEGP_LayerH>& layers);
// One layer with its paths (all in the layer's one character group): the
// part layers in reading order into out, the layer itself first. A layer
// with fewer than two paths is its own only part and stays untouched.
// Host failures are thrown as integer codes.
void fTxtDivShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, const A_Time& time,
                   tDirCond& direction, AEGP_LayerH& layer, std::vector<tSt>& paths, std::vector<AEGP_LayerH>& out);
