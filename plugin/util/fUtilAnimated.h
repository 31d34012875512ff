// Whether what places a layer or shapes its content may show another value at
// another time: a command that works at the current time alone must leave
// such a layer be, or carry its change to every time.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// The stream has a key or an expression switched on. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream);

// The same for one of the layer's transform streams. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which);

// None of the streams that place the layer (anchor, position, scale, the
// rotations, orientation) is animated, nor, with `parents`, those of any
// layer above it. Host errors are thrown.
bool fGetIsPlacedStatic(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool parents);
