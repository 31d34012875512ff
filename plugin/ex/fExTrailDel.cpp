#include "ex/fExTrailDel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ex/fExUtil.h"
#include "kwLib/kwLib_AEGP1.h"
#include "kwLib/kwLib_AEGP1_Runner.h"
#include "kwLib/kwLib_Encode1.h"
#include "kwLib/kwLib_Path1_Props.h"
#include "kwLib/kwLib_String1.h"
#include "suites/Item.h"
#include "suites/Layer.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

bool fGetIsNamed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const char16_t* prefix,
                 std::u16string* nameOut = nullptr) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  if (nameOut) *nameOut = name;
  return std::regex_match(f16To8(name), fRegex("^" + f16To8(prefix) + ".*"));
}

bool fGetIsShp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  bool yes = false;
  fThrowIf(fGetIsShpLyr(suites, pluginId, layer, yes));
  return yes;
}

enum class tTrlKind { None, Particle, Trim, Tracker, Trail };

tTrlKind fGetTrlKind(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  if (fGetIsTrlPtcl(suites, pluginId, layer)) return tTrlKind::Particle;
  if (fGetIsTrlTrm(suites, pluginId, layer)) return tTrlKind::Trim;
  if (fGetIsTrlTracker(suites, pluginId, layer)) return tTrlKind::Tracker;
  if (fGetIsTrlLyr(suites, pluginId, layer)) return tTrlKind::Trail;
  return tTrlKind::None;
}

AEGP_ItemH fGetSource(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  AEGP_ItemH item = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerSourceItem(layer, &item));
  return item;
}

// One layer to delete, and the footage behind it.
struct tDelDt {
  AEGP_LayerH layer = nullptr;
  AEGP_ItemH source = nullptr;
};

// Deletes the layers; a source item goes with them only when nothing else in
// the project uses it, so no other layer is taken along and no unused solid is
// left behind.
void fDeleteLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                 const std::vector<tDelDt>& dels) {
  std::vector<AEGP_LayerH> all;
  fThrowIf(fGetAllLyrs(suites, pluginId, comp, all));
  std::vector<AEGP_ItemH> items;
  for (const tDelDt& d : dels) {
    if (d.source && std::find(items.begin(), items.end(), d.source) == items.end()) items.push_back(d.source);
  }
  std::vector<AEGP_ItemH> wholeItems;
  for (AEGP_ItemH item : items) {
    int users = 0, deleted = 0;
    for (AEGP_LayerH l : all) users += fGetSource(suites, l) == item;
    for (const tDelDt& d : dels) deleted += d.source == item;
    int comps = 0;
    for (const tDelDt& d : dels) {
      if (d.source != item) continue;
      AEGP_LayerH layer = d.layer;
      fThrowIf(fGetUsedNum(suites, pluginId, layer, comps));
      break;
    }
    if (comps <= 1 && users == deleted) wholeItems.push_back(item);
  }
  for (const tDelDt& d : dels) {
    if (std::find(wholeItems.begin(), wholeItems.end(), d.source) != wholeItems.end()) continue;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(d.layer));
  }
  for (AEGP_ItemH item : wholeItems) fThrowIf(suites.Get<AEGP_ItemSuite14>()->AEGP_DeleteItem(item));
}

}  // namespace

bool fGetIsTrlLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  if (!fGetIsShp(suites, pluginId, layer)) return false;
  std::u16string name;
  const bool named = fGetIsNamed(suites, pluginId, layer, SV_NAME_TRL, &name);
  for (const char16_t* other : {SV_NAME_TRLTRC, SV_NAME_TRLPTCL, SV_NAME_TRLTRM}) {
    if (name == other) return false;
  }
  return named;
}

bool fGetIsTrlTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  bool isNull = false;
  fThrowIf(fGetIsNullLyr(suites, layer, isNull));
  if (!isNull || !fGetIsNamed(suites, pluginId, layer, SV_NAME_TRLTRC)) return false;
  tSt slider(suites);
  fThrowIf(fGetSVSlider(suites, pluginId, layer, slider));
  return slider.stream != nullptr;
}

bool fGetIsTrlPtcl(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  bool isAV = false;
  fThrowIf(fGetIsAVLyr(suites, pluginId, layer, isAV));
  return isAV && fGetIsNamed(suites, pluginId, layer, SV_NAME_TRLPTCL);
}

bool fGetIsTrlTrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  return fGetIsShp(suites, pluginId, layer) && fGetIsNamed(suites, pluginId, layer, SV_NAME_TRLTRM);
}

A_Err fExTrailDel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fThrowIf(fTryCatch(suites, pluginId, "SV_Extra_Trail_Delete", fExTrailDelAc));
  return A_Err_NONE;
}

A_Err fExTrailDelAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return A_Err_NONE;
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  if (selected.empty()) return A_Err_NONE;

  std::vector<tSVLyrDt> dts;
  fThrowIf(fGetSVLyrDts(suites, pluginId, comp, selected, dts));
  for (tSVLyrDt& dt : dts) {
    std::u16string expression;
    fThrowIf(fGetExpression(suites, pluginId, dt.slider, expression));
    // A slider without an expression has nothing to clear; touching it would
    // only leave an empty undo entry.
    if (!expression.empty()) fSetStrmExpr(suites, pluginId, dt.slider.stream, u"");
  }

  std::vector<tDelDt> particles, trims, trackers, trails;
  for (AEGP_LayerH layer : selected) {
    switch (fGetTrlKind(suites, pluginId, layer)) {
      case tTrlKind::Particle: particles.push_back({layer, fGetSource(suites, layer)}); break;
      case tTrlKind::Trim: trims.push_back({layer, nullptr}); break;
      case tTrlKind::Tracker: trackers.push_back({layer, fGetSource(suites, layer)}); break;
      case tTrlKind::Trail: trails.push_back({layer, nullptr}); break;
      case tTrlKind::None: break;
    }
  }
  for (const std::vector<tDelDt>* round : {&particles, &trims, &trackers, &trails}) {
    fDeleteLyrs(suites, pluginId, comp, *round);
  }
  return A_Err_NONE;
}
