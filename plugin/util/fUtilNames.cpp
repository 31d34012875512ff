#include "util/fUtilNames.h"

#include <regex>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Utility.h"

namespace {

// Matched against the UTF-8 bytes: "." is one byte, so a character of more
// than one byte never makes the short key.
const char* const SV_RE_NAME_REP = "^. \\(\\d+\\)";
const char* const SV_RE_DIGITS = "\\d+";
const char* const SV_RE_END_NUM = "\\s\\d+$";

}  // namespace

std::string fGetNameKey(const std::string& name) {
  std::smatch m;
  if (name.size() >= 2 && std::regex_search(name, m, fRegex(SV_RE_NAME_REP))) return m.str(0);
  return name;
}

void fGetNameRep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                 std::string& key) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  key = fGetNameKey(f16To8(name));
}

bool fGetIsNameRepPrn(const std::string& name) {
  return std::regex_search(name, fRegex(SV_RE_NAME_REP));
}

A_long fGetFstNmNum(const std::string& name) {
  std::smatch m;
  if (!std::regex_search(name, m, fRegex(SV_RE_DIGITS))) return -1;
  return fStoI(m.str(0), -1);
}

void fRepFstNmNum(std::string& name, const std::string& replacement) {
  std::smatch m;
  if (!std::regex_search(name, m, fRegex(SV_RE_DIGITS))) return;
  name.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)),
               replacement);
}

void fDelEndNumStr(std::string& name) {
  std::smatch m;
  if (!std::regex_search(name, m, fRegex(SV_RE_END_NUM))) return;
  name.erase(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)));
}

std::string fGetLyrNm8(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  return f16To8(name);
}

void fReportLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                 std::vector<AEGP_LayerH>& layers) {
  std::string names;
  for (AEGP_LayerH& layer : layers) {
    std::u16string name;
    fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
    names += (names.empty() ? "" : ", ") + f16To8(name);
  }
  const std::string text = lead + names;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}
