// The error channel above kwLib: host codes are thrown through fThrowIf and
// caught as `catch (A_Err code)`; fCodeOf is the one way back to a code.
#pragma once
#include "AE_Types.h"

// Throws a non-zero host code at once, as an A_Err; the one way a host code
// is thrown. Catch it as `catch (A_Err code)`.
inline void fThrowIf(A_Err err) {
  if (err != A_Err_NONE) throw err;
}

// Runs f and hands back the host code it threw (0 when it threw none): the
// one way back from a throwing reader to a code, for kwLib helpers that
// return codes. Standard exceptions pass through.
template <class F>
[[nodiscard]] A_Err fCodeOf(F&& f) {
  try {
    f();
    return A_Err_NONE;
  } catch (A_Err code) {
    return code;
  }
}
