// Project Suite 9: the one open project and its bit depth.
#include "suites/Project.h"

#include "host/Handles.h"
#include "host/Host.h"
#include "host/suites/Registry.h"

namespace host {

// Implements Project Suite 9 for a single project whose handle carries this id, and index 0 is the
// only project index accepted. The bit depth is stored as 8, 16 or 32 in
// theHost().project.bitDepth and is translated to and from the AEGP enum in both directions.
constexpr std::uint64_t kProjectId = 1;

static A_Err GetProjectByIndex(A_long proj_indexL, AEGP_ProjectH* projPH) {
  return hostCall("AEGP_GetProjectByIndex", std::to_string(proj_indexL), [&]() -> A_Err {
    if (!projPH || proj_indexL != 0) return A_Err_PARAMETER;
    *projPH = toHandle<AEGP_ProjectH>(kProjectId);
    return A_Err_NONE;
  });
}

static A_Err GetProjectBitDepth(AEGP_ProjectH projH, AEGP_ProjBitDepth* bit_depthP) {
  return hostCall("AEGP_GetProjectBitDepth", [&]() -> A_Err {
    if (handleId(projH) != kProjectId || !bit_depthP) return A_Err_PARAMETER;
    switch (theHost().project.bitDepth) {
      case 8: *bit_depthP = AEGP_ProjBitDepth_8; return A_Err_NONE;
      case 16: *bit_depthP = AEGP_ProjBitDepth_16; return A_Err_NONE;
      case 32: *bit_depthP = AEGP_ProjBitDepth_32; return A_Err_NONE;
    }
    // A stored depth other than 8, 16 or 32 has no enum value, so the read fails with
    // A_Err_GENERIC.
    return A_Err_GENERIC;
  });
}

static A_Err SetProjectBitDepth(AEGP_ProjectH projH, AEGP_ProjBitDepth bit_depth) {
  return hostCall("AEGP_SetProjectBitDepth", std::to_string(bit_depth), [&]() -> A_Err {
    if (handleId(projH) != kProjectId) return A_Err_PARAMETER;
    int bits = 0;
    switch (bit_depth) {
      case AEGP_ProjBitDepth_8: bits = 8; break;
      case AEGP_ProjBitDepth_16: bits = 16; break;
      case AEGP_ProjBitDepth_32: bits = 32; break;
      default: return A_Err_PARAMETER;
    }
    // Counts as a change even when the depth stays: the runner's rollback relies on it.
    if (A_Err err = markChange("AEGP_SetProjectBitDepth")) return err;
    theHost().project.bitDepth = bits;
    return A_Err_NONE;
  });
}

void addProjectSuites(SuiteList& out) {
  static const AEGP_ProjSuite9 suite9{GetProjectByIndex, GetProjectBitDepth, SetProjectBitDepth};
  out.push_back(suiteEntry(suite9));
}

}  // namespace host
