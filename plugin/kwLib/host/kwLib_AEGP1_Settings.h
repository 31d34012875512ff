// The preferences channel: the panel writes the command and its options as
// text into the host's application preferences, the plug-in reads them here.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Refused1.h"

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
// A duration in frames. When the text of modeKey is exactly "TC" the key holds
// "seconds:frames" text, counted at the composition's frame rate; otherwise it
// holds the frame count itself. No command reads such an option.
[[nodiscard]] A_Err fGetUiTextTCDur(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                      const std::string& key, const std::string& modeKey, AEGP_CompH comp, A_long& frames);

// ---- options checked against their sensible range

// A refused option, shown as every foreseen refusal is; its own type lets
// a wrapper's option check tell it from the command's other refusals.
struct tOptionRefused : tRefused {
  using tRefused::tRefused;
};

// The longest span a frames option may give: an hour at 30 frames per second.
constexpr double SV_MAX_OPTION_FRAMES = 108000.0;
// What the user is told about such an option; `whole` for the whole-frames options.
std::string fBadNumberMsg(const std::string& key, double lo, double hi, bool whole = false);

// A number of section SV_NAME_SETTINGS, read as fGetUiTextNumber reads it: a
// text that does not convert gives 0; a number that is not finite or lies
// outside [lo, hi] throws tOptionRefused. Host codes are thrown.
double fGetNumberOption(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& key, double lo,
                        double hi);
// A number of frames of section SV_NAME_SETTINGS, read as fGetUiTextNumber
// reads it: a text that does not convert gives 0; a number that is not
// finite or lies outside [0, SV_MAX_OPTION_FRAMES] ("nan", "-20", "1e15")
// throws tOptionRefused. Host codes are thrown.
double fGetFramesOption(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& key);
// A whole number of frames of section SV_NAME_SETTINGS, the one reader of
// every such option: decimal digits with an optional sign. A missing key or
// a text holding no number gives 0; any other number text ("2.5", "1e5",
// "0x10", "12abc") or a count outside [lo, SV_MAX_OPTION_FRAMES] throws
// tOptionRefused. Host codes are thrown.
A_long fGetWholeFramesOption(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& key,
                             A_long lo);

// A wrapper's option check, run before its undo group opens: `read` reads
// the options the command will use; when one is refused its message is
// shown and the result is false. Host codes are thrown.
bool fGetIsOptionOk(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                    const std::function<void(AEGP_SuiteHandler&, AEGP_PluginID)>& read);
