#include "path/fPathKeyed.h"

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "util/fUtilAnimated.h"

namespace {

constexpr const char* SV_WHY_KEYED = "a path with keys or an expression would change at the current time only";
constexpr const char* SV_WHY_FLAT =
    "a closed path keeps an area: choose vertices that leave some of the fill in every piece";

std::vector<tSt*> fGetPtrs(std::vector<tSt>& paths) {
  std::vector<tSt*> ptrs;
  for (tSt& path : paths) ptrs.push_back(&path);
  return ptrs;
}

tPathPlace::tStep fGetStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  std::u16string name;
  fThrowIf(fGetStrmNm(suites, pluginId, prop, name));
  A_long index = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetStreamIndexInParent(prop.stream, &index));
  return tPathPlace::tStep{f16To8(name), static_cast<int>(index) + 1};
}

// 0: "layer / path"; 1: with the groups between; 2: and the path's place;
// 3: and every place.
std::string fGetPlaceText(const tPathPlace& place, int detail) {
  std::string text = place.layer;
  if (detail >= 3 && place.layerItem > 0) text += " (layer " + fItoS(place.layerItem) + ")";
  for (std::size_t k = 0; k < place.steps.size(); ++k) {
    const bool own = k + 1 == place.steps.size();
    if (!own && detail < 1) continue;
    text += " / " + place.steps[k].name;
    if (detail >= 3 || (own && detail >= 2)) text += " (item " + fItoS(place.steps[k].item) + ")";
  }
  return text;
}

}  // namespace

bool fGetIsKeyedPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup) {
  tSt path(suites);
  fThrowIf(fGetPathPrm(suites, pluginId, pathGroup, path));
  return fGetIsAnimated(suites, pluginId, path);
}

void fAddPathLabel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& pathGroup,
                   std::vector<tPathPlace>& places) {
  tPathPlace place;
  // A path group stands two levels below the layer's root (in its contents),
  // and every group adds two (the group, its contents).
  const AEGP_DynamicStreamSuite5* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long depth = 0;
  fThrowIf(dyn->AEGP_GetStreamDepth(pathGroup.stream, &depth));
  place.steps.push_back(fGetStep(suites, pluginId, pathGroup));
  tSt group(suites);
  for (A_long d = depth; d > 2 || (!layer && d > 0); d -= 2) {
    tSt contents(suites);
    fThrowIf(
        dyn->AEGP_GetNewParentStreamRef(pluginId, group.stream ? group.stream : pathGroup.stream, &contents.stream));
    tSt up(suites);
    fThrowIf(dyn->AEGP_GetNewParentStreamRef(pluginId, contents.stream, &up.stream));
    if (d > 2) place.steps.insert(place.steps.begin(), fGetStep(suites, pluginId, up));
    group.fMove(std::move(up));
  }
  if (layer) {
    std::u16string layerName;
    fThrowIf(fGetLyrNm(suites, pluginId, layer, layerName));
    place.layer = f16To8(layerName);
    A_long layerIdx = 0;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layer, &layerIdx));
    place.layerItem = static_cast<int>(layerIdx) + 1;
  } else {
    // The name of a layer's root stream is the layer's.
    std::u16string layerName;
    fThrowIf(fGetStrmNm(suites, pluginId, group, layerName));
    place.layer = f16To8(layerName);
  }
  places.push_back(std::move(place));
}

std::string fJoinPathPlaces(const std::vector<tPathPlace>& places) {
  std::string joined;
  for (std::size_t i = 0; i < places.size(); ++i) {
    std::string text;
    for (int detail = 0; detail <= 3; ++detail) {
      text = fGetPlaceText(places[i], detail);
      bool alike = false;
      for (std::size_t j = 0; j < places.size() && !alike; ++j) {
        alike = j != i && fGetPlaceText(places[j], detail) == text;
      }
      if (!alike) break;
    }
    joined += (joined.empty() ? "" : ", ") + text;
  }
  return joined;
}

std::string fGetLeftMsg(const std::string& done, const std::string& why, const std::vector<tPathPlace>& places) {
  return "Not " + done + (places.size() > 1 ? ", left as they were (" : ", left as it was (") + why +
         "): " + fJoinPathPlaces(places);
}

std::string fGetKeyedLeftMsg(const std::string& done, const std::vector<tPathPlace>& places) {
  return fGetLeftMsg(done, SV_WHY_KEYED, places);
}

std::string fGetFlatLeftMsg(const std::string& done, const std::vector<tPathPlace>& places) {
  return fGetLeftMsg(done, SV_WHY_FLAT, places);
}

std::vector<tPathPlace> fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                            const std::vector<tSt*>& paths) {
  std::vector<tPathPlace> places;
  for (tSt* path : paths) {
    if (fGetIsKeyedPath(suites, pluginId, *path)) fAddPathLabel(suites, pluginId, layer, *path, places);
  }
  return places;
}

std::vector<tPathPlace> fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                            std::vector<tSt>& paths) {
  return fGetKeyedPathLabels(suites, pluginId, layer, fGetPtrs(paths));
}

void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done, const std::string& why) {
  std::vector<tPathPlace> places;
  for (tSt* path : paths) fAddPathLabel(suites, pluginId, layer, *path, places);
  const std::string text = fGetLeftMsg(done, why, places);
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
                 const std::string& done, const std::string& why) {
  fReportLeft(suites, pluginId, layer, fGetPtrs(paths), done, why);
}

void fReportFlat(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done) {
  fReportLeft(suites, pluginId, layer, paths, done, SV_WHY_FLAT);
}

bool fRefuseLossyChange(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                        const std::vector<tSt*>& paths, const std::vector<std::vector<tVio>>& sources,
                        const std::vector<std::vector<tVio>>& result, const std::string& done) {
  if (fGetLosesArea(sources, result)) {
    fReportFlat(suites, pluginId, layer, paths, done);
    return true;
  }
  const std::vector<tPathPlace> keyed = fGetKeyedPathLabels(suites, pluginId, layer, paths);
  if (keyed.empty()) return false;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, fGetKeyedLeftMsg(done, keyed).c_str()));
  return true;
}

bool fRefuseKeyedPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths, const std::string& done) {
  const std::vector<tPathPlace> keyed = fGetKeyedPathLabels(suites, pluginId, layer, paths);
  if (keyed.empty()) return false;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, fGetKeyedLeftMsg(done, keyed).c_str()));
  return true;
}
