// Owners of host scopes and host-allocated resources: quiet-error mode, undo
// groups, memory handles and collections. Each one fetches the suite its
// clean-up needs when it is made, before anything is opened or taken, so a
// suite the host cannot give fails the constructor (516) and never strands a
// resource; the destructor then closes or frees on every path.
//
// Opening returns the host's code (0 = success); so does an explicit end,
// which callers use on the normal path so that a failed close is reported.
// The destructor is the fall-back for the paths that leave early: it closes
// what is still open and swallows what it cannot report.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "suites/Collection.h"
#include "suites/Memory.h"
#include "suites/Utility.h"

// Quiet-error mode: host errors are collected instead of shown until the end,
// which shows them when `report` is set (batch commands collect per-layer
// failures and show them together).
class tQuietErrs {
 public:
  explicit tQuietErrs(AEGP_SuiteHandler& suites, A_Boolean reportAtEnd = 0);
  tQuietErrs(const tQuietErrs&) = delete;
  tQuietErrs& operator=(const tQuietErrs&) = delete;
  ~tQuietErrs();

  [[nodiscard]] A_Err fStart();
  // Ends the mode now (nothing when not started); a refused end is tried
  // once more, and the retry's code is returned.
  [[nodiscard]] A_Err fEnd();

  A_Boolean report = 0;

 private:
  const AEGP_UtilitySuite13* util_;
  AEGP_ErrReportState state_{};
  bool on_ = false;
};

// An undo group the plug-in opened. A group left open would swallow the
// user's next changes into the plug-in's entry, so a failed end is tried
// once more, and the failure of the second try is what fEnd returns.
class tUndoGrp {
 public:
  explicit tUndoGrp(AEGP_SuiteHandler& suites);
  tUndoGrp(const tUndoGrp&) = delete;
  tUndoGrp& operator=(const tUndoGrp&) = delete;
  ~tUndoGrp();

  [[nodiscard]] A_Err fStart(const char* name);
  // Closes the group (nothing when not open); 0, or the code of the retry.
  [[nodiscard]] A_Err fEnd();
  bool fIsOpen() const { return open_; }

 private:
  const AEGP_UtilitySuite13* util_;
  bool open_ = false;
};

// A memory handle the host handed out; the holder unlocks and frees it.
// Give the host &h.mem as the out-parameter.
class tMemH {
 public:
  explicit tMemH(AEGP_SuiteHandler& suites);
  tMemH(const tMemH&) = delete;
  tMemH& operator=(const tMemH&) = delete;
  ~tMemH();

  // The block's address (null when the host has none); the handle stays
  // locked until fRelease or the destructor.
  [[nodiscard]] A_Err fLock(void*& ptr);
  // The block's size in bytes (0 on failure).
  [[nodiscard]] A_Err fSize(A_u_long& bytes);
  // Unlocks (when locked) and frees now; the first failing step's code. The
  // handle is given up whatever the result: a handle the host refused to
  // free cannot be freed by trying again later.
  [[nodiscard]] A_Err fRelease();

  AEGP_MemHandle mem = nullptr;

 private:
  const AEGP_MemorySuite1* ms_;
  bool locked_ = false;
};

// A collection the plug-in made or was handed; disposing it releases the
// stream references it holds. Give the host &c.coll as the out-parameter.
class tColl {
 public:
  explicit tColl(AEGP_SuiteHandler& suites);
  tColl(const tColl&) = delete;
  tColl& operator=(const tColl&) = delete;
  ~tColl();

  const AEGP_CollectionSuite2* fSuite() const { return cs_; }

  AEGP_Collection2H coll = nullptr;

 private:
  const AEGP_CollectionSuite2* cs_;
};
