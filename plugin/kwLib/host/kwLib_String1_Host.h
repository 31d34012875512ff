// Texts the host tells: the folders of the host application.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The kinds of folder fGetAppPath appends to the application's folder.
enum tAppFolder : int {
  SV_APP_FOLDER_SCRIPTS = 1,
  SV_APP_FOLDER_SCRIPT_PANELS = 2,
  SV_APP_FOLDER_PLUGINS = 3,
  SV_APP_FOLDER_DICTIONARIES = 4,
};

// The application's folder (UTF-8, ending in "/") with the subfolder of the
// kind appended; any other kind gives the folder alone. The empty text when
// the host does not tell its folder. No command uses it.
std::string fGetAppPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, int kind);
