/*
 * Recognises the layers of a trail by layer kind and name prefix, and deletes the selected ones.
 * fGetTrlKind tries the four tests in a fixed order, so each layer gets one kind. fExTrailDelAc
 * first clears the SV_Value expressions of the selected animated layers. It then sorts the
 * selected trail layers into four lists and deletes them one round per list. Particle and tracker
 * entries carry their source item, so fDeleteLyrs can remove that item together with its last
 * layer.
 */
#include "ex/fExTrailDel.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Item.h"
#include "suites/Layer.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

// The prefix goes into the pattern "^prefix.*", so any name that begins with it matches. The full
// name is handed back so that callers can also compare it exactly.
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

// The order matters: a trim named SV_NAME_TRLTRM plus a suffix also begins with SV_NAME_TRL and is
// not exactly one of the excluded names, so it would pass the trail test as well. Testing trim
// before trail classifies it as Trim.
tTrlKind fGetTrlKind(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  if (fGetIsTrlPtcl(suites, pluginId, layer)) return tTrlKind::Particle;
  if (fGetIsTrlTrm(suites, pluginId, layer)) return tTrlKind::Trim;
  if (fGetIsTrlTracker(suites, pluginId, layer)) return tTrlKind::Tracker;
  if (fGetIsTrlLyr(suites, pluginId, layer)) return tTrlKind::Trail;
  return tTrlKind::None;
}

}  // namespace

// The name is read even when the prefix fails, so the exact-name loop always has a value to
// compare. For example, a shape layer named exactly SV_NAME_TRLTRM is refused, while SV_NAME_TRL
// with a suffix is accepted.
bool fGetIsTrlLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  if (!fGetIsShp(suites, pluginId, layer)) return false;
  std::u16string name;
  const bool named = fGetIsNamed(suites, pluginId, layer, SV_NAME_TRL, &name);
  for (const char16_t* other : {SV_NAME_TRLTRC, SV_NAME_TRLPTCL, SV_NAME_TRLTRM}) {
    if (name == other) return false;
  }
  return named;
}

// A null layer with the right name still counts as a tracker only when fGetSVSlider finds its
// slider; a null stream means no slider, and the answer is false.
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
  return fTryCatch(suites, pluginId, "SV_Extra_Trail_Delete", fExTrailDelAc);
}

// There is nothing to do without an active composition or with an empty selection.
void fExTrailDelAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  if (!fGetExCmp(suites, pluginId, cmp) || cmp.selected.empty()) return;
  AEGP_CompH comp = cmp.comp;
  const std::vector<AEGP_LayerH>& selected = cmp.selected;

  std::vector<tSVLyrDt> dts;
  fGetSVLyrDts(suites, pluginId, comp, selected, dts);
  for (tSVLyrDt& dt : dts) {
    std::u16string expression;
    fThrowIf(fGetExpression(suites, pluginId, dt.slider, expression));
    // A slider without an expression has nothing to clear; touching it would
    // only leave an empty undo entry.
    if (!expression.empty()) fSetStrmExpr(suites, pluginId, dt.slider.stream, u"");
  }

  // Trims and trails carry no source item, so only their layers are removed. Particles and
  // trackers carry theirs, so the item can go as well.
  std::vector<tDelDt> particles, trims, trackers, trails;
  for (AEGP_LayerH layer : selected) {
    switch (fGetTrlKind(suites, pluginId, layer)) {
      case tTrlKind::Particle: particles.push_back({layer, fGetLyrSource(suites, layer)}); break;
      case tTrlKind::Trim: trims.push_back({layer, nullptr}); break;
      case tTrlKind::Tracker: trackers.push_back({layer, fGetLyrSource(suites, layer)}); break;
      case tTrlKind::Trail: trails.push_back({layer, nullptr}); break;
      case tTrlKind::None: break;
    }
  }
  // The rounds run in the fixed order particles, trims, trackers, trails. Each call to fDeleteLyrs
  // reads the composition's layers again, so its user counts already leave out the layers that
  // earlier rounds removed.
  for (const std::vector<tDelDt>* round : {&particles, &trims, &trackers, &trails}) {
    fDeleteLyrs(suites, pluginId, comp, *round);
  }
}
