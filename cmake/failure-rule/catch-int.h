// Refused: a host code caught under another spelling.
#include "AE_Types.h"
inline A_Err fRead() {
  try {
    return 0;
  } catch (int e) {
    return e;
  }
}
