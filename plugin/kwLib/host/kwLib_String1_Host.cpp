/*
 * Builds the path of a host application folder: the host's application path is read as UTF-16
 * text, converted to UTF-8, and the subfolder chosen by the folder kind is appended.
 */
#include "kwLib/host/kwLib_String1_Host.h"

#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "suites/Utility.h"

namespace {

const char* fAppSubfolder(int kind) {
  switch (kind) {
    case SV_APP_FOLDER_SCRIPTS: return "Scripts/";
    case SV_APP_FOLDER_SCRIPT_PANELS: return "Scripts/ScriptUI Panels/";
    case SV_APP_FOLDER_PLUGINS: return "Plug-ins/";
    case SV_APP_FOLDER_DICTIONARIES: return "Dictionaries/";
    // Any other kind adds nothing, so the caller gets the application folder alone.
    default: return "";
  }
}

}  // namespace

std::string fGetAppPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, int kind) {
  tMemH mem(suites);
  // A failed call, a null handle or an empty text all give the empty string, never a bare
  // subfolder.
  if (suites.Get<AEGP_UtilitySuite13>()->AEGP_GetPluginPaths(pluginId, AEGP_GetPathTypes_APP, &mem.mem) || !mem.mem) {
    return std::string();
  }
  std::u16string folder;
  if (fGetMemStr16(mem, folder) || folder.empty()) return std::string();
  return f16To8(folder) + fAppSubfolder(kind);
}
