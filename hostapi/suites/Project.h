// Project Suite: the open project and its bit depth.
#pragma once
#include "AE_Types.h"

typedef A_char AEGP_ProjBitDepth;
enum : AEGP_ProjBitDepth {
  AEGP_ProjBitDepth_8 = 0,
  AEGP_ProjBitDepth_16 = 1,
  AEGP_ProjBitDepth_32 = 2,
};

struct AEGP_ProjSuite9 {
  static constexpr const char* kName = "AEGP Project Suite";
  static constexpr A_long kVersion = 9;

  // Only index 0 exists: the one open project. The handle stays valid for the session.
  A_Err (*AEGP_GetProjectByIndex)(A_long proj_indexL, AEGP_ProjectH* projPH);
  A_Err (*AEGP_GetProjectBitDepth)(AEGP_ProjectH projH, AEGP_ProjBitDepth* bit_depthP);
  // A change of the project (recorded for undo) even when the depth is the same.
  A_Err (*AEGP_SetProjectBitDepth)(AEGP_ProjectH projH, AEGP_ProjBitDepth bit_depth);
};
