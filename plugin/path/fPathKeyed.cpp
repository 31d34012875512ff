/*
 * Builds the text that tells a user where a shape path stands and why a tool left it alone, and
 * holds the checks that stop a tool before it writes. fAddPathLabel climbs from a path group to
 * its layer's root and collects a tPathPlace; fGetPathPlacesInComp does the same when no layer is
 * active, then searches the composition for the layer that holds each path. fJoinPathPlaces turns
 * the places into the shortest text that still tells them apart, and fGetLeftMsg wraps that text
 * in the refusal message. The fRefuse… and fReportLeft helpers show that message through
 * AEGP_ReportInfo; a true return means the caller must write nothing.
 */
#include "path/fPathKeyed.h"

#include <algorithm>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Script.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilNames.h"

namespace {

// Each reason is placed inside the parentheses of the fGetLeftMsg text.
constexpr const char* SV_WHY_KEYED = "a path with keys or an expression would change at the current time only";
constexpr const char* SV_WHY_FLAT =
    "a closed path keeps an area: choose vertices that leave some of the fill in every piece";

// The pointers point into `paths`, so they stay valid only while that vector is neither resized
// nor destroyed.
std::vector<tSt*> fGetPtrs(std::vector<tSt>& paths) {
  std::vector<tSt*> ptrs;
  for (tSt& path : paths) ptrs.push_back(&path);
  return ptrs;
}

// The host's index in the parent is 0-based and the message shows it 1-based: index 0 becomes item
// 1.
tPathPlace::tStep fGetStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  std::u16string name;
  fThrowIf(fGetStrmNm(suites, pluginId, prop, name));
  A_long index = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetStreamIndexInParent(prop.stream, &index));
  return tPathPlace::tStep{f16To8(name), static_cast<int>(index) + 1};
}

// 0: "layer / path"; 1: with the groups between; 2: and the path's place;
// 3: and every place. `layerAt`: the layer with its place at every detail.
std::string fGetPlaceText(const tPathPlace& place, int detail, bool layerAt) {
  // The layer is written with its stack place only when that place is known (layerItem > 0). For
  // example, steps "Group 1" (item 2) and "Path 1" (item 1) on layer "A" read "A / Path 1" at
  // detail 0, "A / Group 1 / Path 1" at detail 1, "A / Group 1 / Path 1 (item 1)" at detail 2, and
  // add every item at detail 3.
  std::string text =
      (detail >= 3 || layerAt) && place.layerItem > 0 ? fGetLyrNmAt(place.layer, place.layerItem) : place.layer;
  for (std::size_t k = 0; k < place.steps.size(); ++k) {
    const bool own = k + 1 == place.steps.size();
    if (!own && detail < 1) continue;
    text += " / " + place.steps[k].name;
    if (detail >= 3 || (own && detail >= 2)) text += " (item " + fItoS(place.steps[k].item) + ")";
  }
  return text;
}

}  // namespace

// The keyed test runs on the path property inside the group, not on the group stream.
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
  // Depth counts the levels below the layer's root. A path group directly in the layer's contents
  // has depth 2, and each enclosing group adds 2.
  A_long depth = 0;
  fThrowIf(dyn->AEGP_GetStreamDepth(pathGroup.stream, &depth));
  place.steps.push_back(fGetStep(suites, pluginId, pathGroup));
  tSt group(suites);
  // Each pass climbs two levels, from the contents to the group that owns them; the first pass
  // starts at the path group because `group` is still empty. With a layer the climb stops below
  // the contents. Without one it goes on to the root. For example, depth 4 records the enclosing
  // group on the first pass, and the second pass reaches the root.
  for (A_long d = depth; d > 2 || (!layer && d > 0); d -= 2) {
    tSt contents(suites);
    fThrowIf(
        dyn->AEGP_GetNewParentStreamRef(pluginId, group.stream ? group.stream : pathGroup.stream, &contents.stream));
    tSt up(suites);
    fThrowIf(dyn->AEGP_GetNewParentStreamRef(pluginId, contents.stream, &up.stream));
    // Only levels above 2 are groups worth naming. The last pass without a layer lands on the
    // root, which is kept in `group` for its name but not listed.
    if (d > 2) place.steps.insert(place.steps.begin(), fGetStep(suites, pluginId, up));
    group.fMove(std::move(up));
  }
  if (layer) {
    std::u16string layerName;
    fThrowIf(fGetLyrNm(suites, pluginId, layer, layerName));
    place.layer = f16To8(layerName);
    A_long layerIdx = 0;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layer, &layerIdx));
    // The stack place is the 0-based layer index plus one. In the branch without a layer,
    // layerItem stays 0, which means unknown.
    place.layerItem = static_cast<int>(layerIdx) + 1;
  } else {
    // The name of a layer's root stream is the layer's.
    std::u16string layerName;
    // `group` now holds the root stream reached by the full climb.
    fThrowIf(fGetStrmNm(suites, pluginId, group, layerName));
    place.layer = f16To8(layerName);
  }
  places.push_back(std::move(place));
}

std::string fJoinPathPlaces(const std::vector<tPathPlace>& places) {
  // Layers of one name are told apart by their places wherever they are listed.
  std::vector<bool> layerAt(places.size(), false);
  // A place is marked when any other place has the same layer name but a different layerItem. Two
  // "A" layers at 2 and 5 are both marked, and so are a known and an unknown one.
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = 0; j < places.size(); ++j) {
      if (places[j].layer == places[i].layer && places[j].layerItem != places[i].layerItem) layerAt[i] = true;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < places.size(); ++i) {
    std::string text;
    // Detail rises until no other place gives the same text at that detail. Each other place is
    // rendered with its own layerAt flag. Two entries for the same path never differ, so they end
    // at detail 3.
    for (int detail = 0; detail <= 3; ++detail) {
      text = fGetPlaceText(places[i], detail, layerAt[i]);
      bool alike = false;
      for (std::size_t j = 0; j < places.size() && !alike; ++j) {
        alike = j != i && fGetPlaceText(places[j], detail, layerAt[j]) == text;
      }
      if (!alike) break;
    }
    joined += (joined.empty() ? "" : ", ") + text;
  }
  return joined;
}

namespace {

// Where a path group stands below its layer's root: the child index at each
// level from the root down, and the names of the root (the layer's) and of
// the path group.
struct tTreeSpot {
  // Indices are the 0-based indices in the parent, root first. `layer` is the root stream's name.
  std::vector<A_long> indices;
  std::u16string layer, name;
};

// The climb makes `depth` steps and puts each index in front, so indices[0] is the child of the
// root. At depth 0 nothing is climbed and the path group's own name serves as the layer name.
tTreeSpot fGetTreeSpot(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup) {
  const AEGP_DynamicStreamSuite5* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tTreeSpot spot;
  fThrowIf(fGetStrmNm(suites, pluginId, pathGroup, spot.name));
  A_long depth = 0;
  fThrowIf(dyn->AEGP_GetStreamDepth(pathGroup.stream, &depth));
  tSt at(suites);
  for (A_long d = depth; d > 0; --d) {
    A_long index = 0;
    fThrowIf(dyn->AEGP_GetStreamIndexInParent(at.stream ? at.stream : pathGroup.stream, &index));
    spot.indices.insert(spot.indices.begin(), index);
    tSt up(suites);
    fThrowIf(dyn->AEGP_GetNewParentStreamRef(pluginId, at.stream ? at.stream : pathGroup.stream, &up.stream));
    at.fMove(std::move(up));
  }
  fThrowIf(fGetStrmNm(suites, pluginId, at.stream ? at : pathGroup, spot.layer));
  return spot;
}

// Whether the layer holds a path group named as the spot's at the spot's
// place. Host errors are thrown.
bool fGetHoldsSpot(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const tTreeSpot& spot) {
  // The walk starts at the layer's root and follows the spot's indices down, then compares match
  // name and name at the end.
  const AEGP_DynamicStreamSuite5* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt at(suites);
  fThrowIf(dyn->AEGP_GetNewStreamRefForLayer(pluginId, layer, &at.stream));
  for (A_long index : spot.indices) {
    // Another layer of the name may hold a property that is no group on the way.
    AEGP_StreamGroupingType grouping = AEGP_StreamGroupingType_NONE;
    fThrowIf(dyn->AEGP_GetStreamGroupingType(at.stream, &grouping));
    // A leaf cannot be entered, so this layer cannot hold the spot.
    if (grouping == AEGP_StreamGroupingType_LEAF) return false;
    A_long count = 0;
    fThrowIf(dyn->AEGP_GetNumStreamsInGroup(at.stream, &count));
    // An index beyond this layer's children means the spot does not exist here.
    if (index < 0 || index >= count) return false;
    tSt down(suites);
    fThrowIf(dyn->AEGP_GetNewStreamRefByIndex(pluginId, at.stream, index, &down.stream));
    at.fMove(std::move(down));
  }
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, at, mn));
  if (mn != SV_MN_PATH_GROUP) return false;
  std::u16string name;
  fThrowIf(fGetStrmNm(suites, pluginId, at, name));
  return name == spot.name;
}

}  // namespace

// Every place starts without a layer place (layerItem 0). The code fills it in only where the
// count of holding layers settles the question.
std::vector<tPathPlace> fGetPathPlacesInComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                                             std::vector<tSt>& paths) {
  std::vector<tPathPlace> places;
  std::vector<tTreeSpot> spots;
  for (tSt& path : paths) {
    fAddPathLabel(suites, pluginId, nullptr, path, places);
    spots.push_back(fGetTreeSpot(suites, pluginId, path));
  }
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long count = 0;
  fThrowIf(ls->AEGP_GetCompNumLayers(comp, &count));
  std::vector<AEGP_LayerH> layers;
  std::vector<std::u16string> names;
  // Layer handles and names are read once here, so the search below does not ask the host again
  // for every path.
  for (A_long i = 0; i < count; ++i) {
    AEGP_LayerH layer = nullptr;
    fThrowIf(ls->AEGP_GetCompLayerByIndex(comp, i, &layer));
    layers.push_back(layer);
    names.emplace_back();
    fThrowIf(fGetLyrNm(suites, pluginId, layer, names.back()));
  }
  // Asked only where the layers of a name that hold such a path outnumber
  // the paths: the host's script engine tells which layer holds each chosen
  // path group, which no suite call tells.
  std::vector<int> chosenOn;
  bool asked = false, known = false;
  // This marks paths already grouped with an earlier path of equal spot, so each group of alike
  // paths is resolved only once.
  std::vector<bool> done(paths.size(), false);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (done.at(i)) continue;
    const tTreeSpot& spot = spots.at(i);
    std::vector<std::size_t> alike;
    // The scan starts at i, so `alike` always holds i itself.
    for (std::size_t j = i; j < paths.size(); ++j) {
      if (spots.at(j).layer == spot.layer && spots.at(j).indices == spot.indices && spots.at(j).name == spot.name) {
        alike.push_back(j);
        done.at(j) = true;
      }
    }
    std::vector<int> holding;
    for (std::size_t k = 0; k < layers.size(); ++k) {
      if (names.at(k) == spot.layer && fGetHoldsSpot(suites, pluginId, layers.at(k), spot)) {
        // Holding layers are stored as 1-based stack places, in stack order.
        holding.push_back(static_cast<int>(k) + 1);
      }
    }
    if (holding.size() > alike.size()) {
      // The script engine is asked at most once per call, however many groups need it. If it
      // cannot tell (`known` false), no holder is kept and the group stays unknown.
      if (!asked) fThrowIf(fGetChosenPathLyrNums(suites, pluginId, chosenOn, known));
      asked = true;
      std::vector<int> chosen;
      for (int place : holding) {
        if (known && std::find(chosenOn.begin(), chosenOn.end(), place) != chosenOn.end()) chosen.push_back(place);
      }
      holding = chosen;
    }
    // Any mismatch, with fewer or more holders than paths, leaves these places unknown.
    if (holding.size() != alike.size()) continue;
    // Holders are paired with paths in order. With two alike paths and holders 3 and 7, the first
    // gets 3 and the second 7. The paths read the same apart from the layer, so the list names the
    // same set of layers.
    for (std::size_t a = 0; a < alike.size(); ++a) places.at(alike.at(a)).layerItem = holding.at(a);
  }
  return places;
}

// With done "cut" and one place, the result reads "Not cut, left as it was (<why>): A / Path 1".
// Two or more places switch to "they were".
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

// Only the keyed paths get a label, so an empty result means none is keyed.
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

void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<tPathPlace>& places,
                 const std::string& done, const std::string& why) {
  const std::string text = fGetLeftMsg(done, why, places);
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

// Unlike fGetKeyedPathLabels, this names every path given, keyed or not.
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done, const std::string& why) {
  std::vector<tPathPlace> places;
  for (tSt* path : paths) fAddPathLabel(suites, pluginId, layer, *path, places);
  fReportLeft(suites, pluginId, places, done, why);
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
  // The area loss check runs first and names all the paths. The keyed check runs only when no area
  // is lost, so at most one message is shown.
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
