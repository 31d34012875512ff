// Which paths of a shape layer belong to the user. In a layer that holds
// write-on content, the write-on's own paths (SV_Original, SV_Information,
// SV_Bone, the pins ...) are named "SV_" and more, or lie in a group so
// named, and the path tools leave them alone. Once the write-on is stripped
// (restore, repair), SV_Original is the layer's outline again, the user's.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

// The layer whose paths are asked about; whether it holds write-on content
// is asked of the host once, when an SV_Original first needs the answer.
struct tPathOwner {
  AEGP_LayerH layer = nullptr;
  int writeOn = -1;  // not asked yet; then 0 or 1
};

// True when the path group of the owner's layer is the write-on's: named
// "SV_" and more, or inside a group so named; SV_Original only while the
// layer holds other write-on content. Host errors are thrown as integer codes.
bool fGetIsSVPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup, tPathOwner& owner);

// The layer's path groups at all depths in tree order, the write-on's own
// left out; none for a layer that is not a shape layer. Errors are thrown.
void fGetUserPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths);
