// Refused: a code thrown past fThrowIf.
#include "AE_Types.h"
inline void fRead(A_Err err) {
  if (err) throw err;
}
