// "AEGP Memory Suite" 1: blocks of memory the host hands out (names, texts,
// script results). Whoever receives a handle frees it.
#pragma once
#include "AE_Types.h"

struct AEGP_MemorySuite1 {
  static constexpr const char* kName = "AEGP Memory Suite";
  static constexpr A_long kVersion = 1;

  // The block's address, valid until the matching unlock.
  A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle memH, void** ptrP);
  A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle memH);
  // Releases the block; a handle freed twice is an error, not a crash.
  A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle memH);
  // The block's size in bytes; a text's counts its terminating zero unit.
  A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle memH, A_u_long* sizeP);
};
