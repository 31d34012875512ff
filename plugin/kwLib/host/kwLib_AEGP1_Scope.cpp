#include "kwLib/host/kwLib_AEGP1_Scope.h"

tQuietErrs::tQuietErrs(AEGP_SuiteHandler& suites, A_Boolean reportAtEnd)
    : report(reportAtEnd), util_(suites.Get<AEGP_UtilitySuite13>()) {}

// A destructor cannot report; a caller that needs the end's result ends first.
tQuietErrs::~tQuietErrs() { static_cast<void>(fEnd()); }

A_Err tQuietErrs::fStart() {
  if (on_) return A_Err_NONE;
  const A_Err err = util_->AEGP_StartQuietErrors(&state_);
  on_ = err == A_Err_NONE;
  return err;
}

A_Err tQuietErrs::fEnd() {
  if (!on_) return A_Err_NONE;
  on_ = false;
  // A refused end is tried once more, as an undo group's is: the mode left on
  // would hide every later host error. The end puts back the state saved at
  // the start, so a second one cannot end an outer mode.
  const A_Err err = util_->AEGP_EndQuietErrors(report, &state_);
  return err ? util_->AEGP_EndQuietErrors(report, &state_) : err;
}

tUndoGrp::tUndoGrp(AEGP_SuiteHandler& suites) : util_(suites.Get<AEGP_UtilitySuite13>()) {}

// A destructor cannot report; a caller that needs the end's result ends first.
tUndoGrp::~tUndoGrp() { static_cast<void>(fEnd()); }

A_Err tUndoGrp::fStart(const char* name) {
  if (open_) return A_Err_GENERIC;
  const A_Err err = util_->AEGP_StartUndoGroup(name);
  open_ = err == A_Err_NONE;
  return err;
}

A_Err tUndoGrp::fEnd() {
  if (!open_) return A_Err_NONE;
  open_ = false;
  const A_Err err = util_->AEGP_EndUndoGroup();
  return err ? util_->AEGP_EndUndoGroup() : err;
}

tMemH::tMemH(AEGP_SuiteHandler& suites) : ms_(suites.Get<AEGP_MemorySuite1>()) {}

// A destructor cannot report; a caller that needs the release's result
// releases first.
tMemH::~tMemH() { static_cast<void>(fRelease()); }

A_Err tMemH::fLock(void*& ptr) {
  ptr = nullptr;
  if (!mem) return A_Err_PARAMETER;
  const A_Err err = ms_->AEGP_LockMemHandle(mem, &ptr);
  locked_ = err == A_Err_NONE;
  if (err) ptr = nullptr;
  return err;
}

A_Err tMemH::fSize(A_u_long& bytes) {
  bytes = 0;
  if (!mem) return A_Err_PARAMETER;
  const A_Err err = ms_->AEGP_GetMemHandleSize(mem, &bytes);
  if (err) bytes = 0;
  return err;
}

A_Err tMemH::fRelease() {
  if (!mem) return A_Err_NONE;
  const A_Err unlocked = locked_ ? ms_->AEGP_UnlockMemHandle(mem) : A_Err_NONE;
  const A_Err freed = ms_->AEGP_FreeMemHandle(mem);
  mem = nullptr;
  locked_ = false;
  return unlocked ? unlocked : freed;
}

tColl::tColl(AEGP_SuiteHandler& suites) : cs_(suites.Get<AEGP_CollectionSuite2>()) {}

tColl::~tColl() {
  if (coll) cs_->AEGP_DisposeCollection(coll);
}
