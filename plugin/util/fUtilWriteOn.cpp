#include "util/fUtilWriteOn.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Path1_Props.h"

namespace {

// Every generated name but the outline's.
constexpr const char16_t* SV_RE_WRITE_ON = u"^SV_(?!Original$).+";
// Every generated name but those of what the make takes in.
constexpr const char16_t* SV_RE_WRITTEN = u"^SV_(?!Original$|Information$|Pins$).+";

bool fGetHasItem(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const char16_t* pattern) {
  std::vector<tSt> found;
  fThrowIf(fGetPropsByRegex(suites, pluginId, layer, pattern, found));
  return !found.empty();
}

}  // namespace

bool fGetHoldsWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  return fGetHasItem(suites, pluginId, layer, SV_RE_WRITE_ON);
}

bool fGetIsWrittenLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  return fGetHasItem(suites, pluginId, layer, SV_RE_WRITTEN);
}
