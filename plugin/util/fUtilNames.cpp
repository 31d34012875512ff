#include "util/fUtilNames.h"

#include <regex>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Utility.h"

namespace {

// What follows the leading character of a short key: a blank and a
// bracketed number.
const char* const SV_RE_NAME_REP_REST = "^ \\(\\d+\\)";
const char* const SV_RE_DIGITS = "\\d+";
const char* const SV_RE_END_NUM = "\\s\\d+$";

// The bytes of the name's first character when it is one whole UTF-8
// character other than a line break; 0 otherwise. A character is read whole
// (not as its first byte): an accented letter or an emoji followed by " (1)"
// has a short key as "a (1)" has, and two characters that share a first byte
// stay apart.
std::size_t fGetLeadCharLen(const std::string& name) {
  if (name.empty()) return 0;
  const unsigned char b0 = static_cast<unsigned char>(name.at(0));
  const std::size_t len = b0 < 0x80 ? 1 : b0 < 0xC0 ? 0 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : b0 < 0xF8 ? 4 : 0;
  if (len == 0 || name.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = static_cast<unsigned char>(name.at(i));
    if (b < 0x80 || b > 0xBF) return 0;
  }
  const std::string c = name.substr(0, len);
  // Line breaks never begin a key: CR, LF, and the line and paragraph separators.
  if (c == "\r" || c == "\n" || c == "\xE2\x80\xA8" || c == "\xE2\x80\xA9") return 0;
  return len;
}

// The length of the name's short key ("c (N)"), 0 when it has none.
std::size_t fGetShortKeyLen(const std::string& name) {
  const std::size_t len = fGetLeadCharLen(name);
  if (len == 0) return 0;
  const std::string rest = name.substr(len);
  std::smatch m;
  if (!std::regex_search(rest, m, fRegex(SV_RE_NAME_REP_REST))) return 0;
  return len + static_cast<std::size_t>(m.length(0));
}

}  // namespace

std::string fGetNameKey(const std::string& name) {
  const std::size_t len = fGetShortKeyLen(name);
  return len == 0 ? name : name.substr(0, len);
}

std::string fGetNameChar(const std::string& name) {
  return fGetShortKeyLen(name) == 0 ? std::string() : name.substr(0, fGetLeadCharLen(name));
}

void fGetNameRep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                 std::string& key) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  key = fGetNameKey(f16To8(name));
}

bool fGetIsNameRepPrn(const std::string& name) { return fGetShortKeyLen(name) != 0; }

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

std::string fGetLyrNmAt(const std::string& name, int place) { return name + " (layer " + std::to_string(place) + ")"; }

std::string fJoinLyrNms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                        bool place) {
  std::string names;
  for (AEGP_LayerH& layer : layers) {
    std::u16string name;
    fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
    names += names.empty() ? "" : ", ";
    if (!place) {
      names += f16To8(name);
      continue;
    }
    A_long index = 0;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layer, &index));
    names += fGetLyrNmAt(f16To8(name), static_cast<int>(index) + 1);
  }
  return names;
}

namespace {

void fReportLyrsWith(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                     std::vector<AEGP_LayerH>& layers, bool place) {
  const std::string text = lead + fJoinLyrNms(suites, pluginId, layers, place);
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

}  // namespace

void fReportLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                 std::vector<AEGP_LayerH>& layers) {
  fReportLyrsWith(suites, pluginId, lead, layers, false);
}

void fReportLyrsAt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                   std::vector<AEGP_LayerH>& layers) {
  fReportLyrsWith(suites, pluginId, lead, layers, true);
}
