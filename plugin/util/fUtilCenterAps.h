// Anchor centring: a shape layer's anchor point moves to the origin of its
// layer space, its position to where the centre of its content is shown, and
// its paths are rewritten so that nothing moves on screen.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Every layer of the list, in order, at the composition's current time `time`.
// Each path is carried through its own groups' transforms, so paths in
// several groups stay in place too. Layers without shape paths stay as they
// are. Host failures are thrown, leaving the
// layers before the failing one changed (the caller's undo group takes them
// back).
void fCenterAps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                AEGP_CompH& comp, const A_Time& time);

// How each command that makes or changes shape layers ends: the layers'
// anchors centred, then the layers made the composition's whole selection.
// Host failures are thrown as integer codes.
void fCenterApsAndSelect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                         AEGP_CompH& comp, const A_Time& time);
