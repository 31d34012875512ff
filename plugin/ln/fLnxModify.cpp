/*
 * Takes the generated SV_ properties and effects off each selected shape layer, keeping the
 * outline path. Modify keeps the pins group and makes it visible again; restore deletes it too.
 * Both run the same pass inside a named undo group, and the same layers are selected again
 * afterwards.
 */
#include "ln/fLnxModify.h"

#include <regex>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnNames.h"
#include "ln/fLnPin.h"
#include "suites/DynamicStream.h"

namespace {

constexpr const char* SV_PATTERN = "^SV_.+";

}  // namespace

void fDeleteSVs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, uint8_t removePins) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  if (layers.empty()) return;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  const std::string pattern = SV_PATTERN;
  // Widened one char at a time, which holds only because the pattern is plain ASCII.
  const std::u16string pattern16(pattern.begin(), pattern.end());
  const std::regex generated(pattern, std::regex::ECMAScript);
  const std::u16string ogl = SV_NAME_OGL, pinsGp = SV_NAME_PIN_GP;
  for (AEGP_LayerH layer : layers) {
    std::vector<tSt> props;
    fThrowIf(fGetPropsByRegex(suites, pluginId, layer, pattern16, props));
    // Descendants before their groups, later siblings before earlier ones.
    for (std::size_t i = props.size(); i-- > 0;) {
      tSt& prop = props.at(i);
      std::u16string name;
      fThrowIf(fGetStrmNm(suites, pluginId, prop, name));
      // The outline path matches the pattern too, but it is kept.
      if (name == ogl) continue;
      if (name == pinsGp && !removePins) {
        // Kept pins are shown again: this sets the group's eye on where a make had turned it off.
        fThrowIf(ds->AEGP_SetDynamicStreamFlag(prop.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 1));
        continue;
      }
      fThrowIf(ds->AEGP_DeleteStream(prop.stream));
    }
    std::vector<tSt> effects;
    fThrowIf(fGetFxProps(suites, pluginId, layer, effects));
    // Effects are matched by their UTF-8 names against the same pattern, last first, so a deletion
    // never shifts one still to be read.
    for (std::size_t i = effects.size(); i-- > 0;) {
      std::u16string name;
      fThrowIf(fGetStrmNm(suites, pluginId, effects.at(i), name));
      if (std::regex_match(f16To8(name), generated)) fThrowIf(ds->AEGP_DeleteStream(effects.at(i).stream));
    }
  }
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
}

void fLnxModifyAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // 0 keeps the pins group.
  fDeleteSVs(suites, pluginId, 0);
}

A_Err fLnxModify(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Modify", fLnxModifyAc);
}

void fLnxRestoreAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // 1 deletes the pins group along with the rest.
  fDeleteSVs(suites, pluginId, 1);
}

A_Err fLnxRestore(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Animation_Restore", fLnxRestoreAc);
}
