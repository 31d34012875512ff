// Utility Suites 7 and 13: dialogs, undo groups, quiet errors.
#include "suites/Utility.h"

#include "host/Host.h"
#include "host/scripts/Scripts.h"
#include "host/model/Utf.h"
#include "host/suites/HandleTables.h"
#include "host/suites/Registry.h"

namespace host {

// The text is queued on the host's dialog list, not shown; a null string is refused.
static A_Err ReportInfo(AEGP_PluginID aegp_plugin_id, const A_char* info_stringZ) {
  return hostCall("AEGP_ReportInfo", [&]() -> A_Err {
    if (!info_stringZ) return A_Err_PARAMETER;
    theHost().dialogs.push_back(Dialog{aegp_plugin_id, info_stringZ});
    return A_Err_NONE;
  });
}

static A_Err StartUndoGroup(const A_char* undo_nameZ) {
  // A null name is logged as empty, then refused; the group starts from the current project.
  return hostCall("AEGP_StartUndoGroup", undo_nameZ ? undo_nameZ : "", [&]() -> A_Err {
    if (!undo_nameZ) return A_Err_PARAMETER;
    Host& h = theHost();
    h.undo.startGroup(undo_nameZ, h.project);
    return A_Err_NONE;
  });
}

static A_Err EndUndoGroup() {
  return hostCall("AEGP_EndUndoGroup", [&]() -> A_Err {
    // Fails with the generic code whenever the journal's endGroup reports false.
    return theHost().undo.endGroup() ? A_Err_NONE : A_Err_GENERIC;
  });
}

static A_Err StartQuietErrors(AEGP_ErrReportState* err_stateP) {
  return hostCall("AEGP_StartQuietErrors", [&]() -> A_Err {
    if (!err_stateP) return A_Err_PARAMETER;
    Host& h = theHost();
    *err_stateP = AEGP_ErrReportState{};
    err_stateP->opaque[0] = ++h.quietDepth;
    return A_Err_NONE;
  });
}

static A_Err EndQuietErrors(A_Boolean report_quieted_errorsB, AEGP_ErrReportState* err_stateP) {
  return hostCall("AEGP_EndQuietErrors", [&]() -> A_Err {
    Host& h = theHost();
    // Only the innermost open state may end: at depth 2 the state must hold 2, so ending the outer
    // one first is refused.
    if (!err_stateP || h.quietDepth == 0 || err_stateP->opaque[0] != h.quietDepth) {
      return A_Err_PARAMETER;
    }
    if (--h.quietDepth > 0) return A_Err_NONE;  // the outermost end decides
    // At depth zero the quieted errors are either appended to the host errors or discarded; the
    // list is emptied either way.
    if (report_quieted_errorsB) {
      h.hostErrors.insert(h.hostErrors.end(), h.quietErrors.begin(), h.quietErrors.end());
    }
    h.quietErrors.clear();
    return A_Err_NONE;
  });
}

static A_Err GetPluginPaths(AEGP_PluginID, AEGP_GetPathTypes path_type, AEGP_MemHandle* unicode_pathPH) {
  return hostCall("AEGP_GetPluginPaths", std::to_string(path_type), [&]() -> A_Err {
    if (!unicode_pathPH) return A_Err_PARAMETER;
    *unicode_pathPH = nullptr;
    // Only the application folder is answered; other path types fail with the out-parameter left
    // null.
    if (path_type != AEGP_GetPathTypes_APP) return A_Err_PARAMETER;
    std::string folder = theHost().appFolder;
    // Ensures a trailing slash: "/opt/app" becomes "/opt/app/", and an empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    *unicode_pathPH = newMemText(toUtf16(folder));
    return A_Err_NONE;
  });
}

void addUtilitySuites(SuiteList& out) {
  static const AEGP_UtilitySuite7 suite7{
      {ReportInfo, StartUndoGroup, EndUndoGroup, StartQuietErrors, EndQuietErrors, ExecuteScript,
       IsScriptingAvailable}};
  // Suite 13 repeats suite 7's functions and adds GetPluginPaths; both tables are static, so they
  // outlive each call.
  static const AEGP_UtilitySuite13 suite13{
      {ReportInfo, StartUndoGroup, EndUndoGroup, StartQuietErrors, EndQuietErrors, ExecuteScript,
       IsScriptingAvailable},
      GetPluginPaths};
  out.push_back(suiteEntry(suite7));
  out.push_back(suiteEntry(suite13));
}

}  // namespace host
