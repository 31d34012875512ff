// The preferences channel: the panel writes the command and its options as
// text into the host's application preferences, the plug-in reads them here.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The one section every key of the plug-in lives in.
constexpr const char* SV_NAME_SETTINGS = "Settings_Scriveline";

// ---- primitives: each returns the host's code and never throws.

// With overwrite 0 an existing key keeps its value.
[[nodiscard]] A_Err fMakeSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                   const std::string& value, A_Boolean overwrite);
// `value` is empty when the key is missing or a call failed.
[[nodiscard]] A_Err fGetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  std::string& value);
[[nodiscard]] A_Err fSetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  const std::string& value);
[[nodiscard]] A_Err fDelKeySetting(AEGP_SuiteHandler& suites, const std::string& section,
                     const std::string& key);

// ---- option readers: the out value is always set; a missing key or text
// that does not convert gives false, 0 or 0.0.

// True only for the text "true".
[[nodiscard]] A_Err fGetUiCheckBool(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                      const std::string& key, A_Boolean& value);
[[nodiscard]] A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                       const std::string& section, const std::string& key, double& value);
[[nodiscard]] A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                       const std::string& section, const std::string& key, A_long& value);
// The index of the chosen radio button, 0 = first.
[[nodiscard]] A_Err fGetUiTextRbIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                      const std::string& key, A_long& value);
