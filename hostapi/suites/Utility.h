// Utility Suites: messages to the user, undo groups, and quieting the host's
// own error dialogs. Versions 7 and 13 offer the same calls.
#pragma once
#include "AE_Types.h"

// Opaque state handed from AEGP_StartQuietErrors to the matching AEGP_EndQuietErrors.
struct AEGP_ErrReportState {
  A_long opaque[8];
};

struct AEGP_UtilityCalls {
  // Shows the text in the host's message dialog.
  A_Err (*AEGP_ReportInfo)(AEGP_PluginID aegp_plugin_id, const A_char* info_stringZ);
  // Gathers every change until the matching end into one undo entry named
  // undo_nameZ; groups nest, an entry is made only when something changed.
  A_Err (*AEGP_StartUndoGroup)(const A_char* undo_nameZ);
  A_Err (*AEGP_EndUndoGroup)();
  // Between start and end the host's errors are collected instead of shown;
  // ending with report_quieted_errorsB shows what was collected.
  A_Err (*AEGP_StartQuietErrors)(AEGP_ErrReportState* err_stateP);
  A_Err (*AEGP_EndQuietErrors)(A_Boolean report_quieted_errorsB, AEGP_ErrReportState* err_stateP);
  // Runs a script (UTF-8 unless platformEncoding) in the host's script engine.
  // resultPH and errorPH may be null; when given and the call succeeds, each
  // receives a new memory handle of zero-terminated UTF-8 text (the script's
  // value as text; the error text, empty without one) that the caller frees.
  A_Err (*AEGP_ExecuteScript)(AEGP_PluginID plugin_id, const A_char* scriptZ, A_Boolean platformEncoding,
                              AEGP_MemHandle* resultPH, AEGP_MemHandle* errorPH);
  A_Err (*AEGP_IsScriptingAvailable)(A_Boolean* availableP);
};

struct AEGP_UtilitySuite7 : AEGP_UtilityCalls {
  static constexpr const char* kName = "AEGP Utility Suite";
  static constexpr A_long kVersion = 7;
};

// The folders AEGP_GetPluginPaths tells.
enum AEGP_GetPathTypes : A_long {
  AEGP_GetPathTypes_APP = 1,  // the folder the host application is installed in
};

struct AEGP_UtilitySuite13 : AEGP_UtilityCalls {
  static constexpr const char* kName = "AEGP Utility Suite";
  static constexpr A_long kVersion = 13;

  // The folder of that kind as a new memory handle holding zero-terminated
  // UTF-16, ending in a path separator; the caller frees it.
  A_Err (*AEGP_GetPluginPaths)(AEGP_PluginID aegp_plugin_id, AEGP_GetPathTypes path_type,
                               AEGP_MemHandle* unicode_pathPH);
};
