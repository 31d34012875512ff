// Refused: a host code caught under another spelling.
#include "AE_Types.h"
[[nodiscard]] inline A_Err fRead() {
  try {
    return 0;
  } catch (int e) {
    return e;
  }
}
