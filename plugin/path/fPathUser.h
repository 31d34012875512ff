// Which paths of a shape layer belong to the user: the write-on's own paths
// (SV_Original, SV_Information, SV_Bone, the pins ...) are named "SV_" and
// more, or lie in a group so named, and the path tools leave them alone.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

// True when the path group or a group enclosing it is named "SV_" and more.
// Host errors are thrown as integer codes.
bool fGetIsSVPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup);

// The layer's path groups at all depths in tree order, the write-on's own
// left out; none for a layer that is not a shape layer. Errors are thrown.
void fGetUserPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths);
