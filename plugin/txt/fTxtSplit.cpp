#include "txt/fTxtSplit.h"

#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/Command.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "txt/fTxtDivShpLyr.h"
#include "txt/fTxtNames.h"
#include "txt/fTxtUtil.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilHalveLyr.h"
#include "util/fUtilMerge.h"
#include "util/fUtilNames.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

// Vertices closer than this are one vertex even without the merge option.
constexpr double SV_SPLIT_MERGE_DIST = 0.0001;

// The host may write outlines either way round; the write-on wants the
// largest outline of the first character counter-clockwise, so every path
// of the layer turns when it is not.
void fTxtFixWinding(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH outlines,
                    const A_Time& time, tSt& top) {
  tSt first(suites);
  fThrowIf(fGetPropByMn(suites, pluginId, top, SV_MN_VECTOR_GROUP, first));
  if (!first.stream) return;
  tSt contents(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByIndex(pluginId, first.stream, 1,
                                                                                &contents.stream));
  std::vector<tSt> paths;
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &contents, SV_MN_PATH_GROUP, paths));
  if (paths.empty()) return;
  double largest = -1.0;
  bool isCcw = true;
  for (tSt& path : paths) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    double area = 0.0;
    bool ccw = true;
    fGetAreaAndIsCcw(fGetVtxs(vios), area, ccw);
    if (area > largest) {
      largest = area;
      isCcw = ccw;
    }
  }
  if (isCcw) return;
  std::vector<tSt> all;
  fThrowIf(fGetPathProps(suites, pluginId, outlines, all));
  for (tSt& path : all) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    fRevVios(vios);
    fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, vios, nullptr, nullptr, nullptr));
  }
}

// Merges the near points of the character's first path only; its holes keep
// every vertex.
void fTxtMergeFirstPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                        const A_Time& time, bool mergePoints) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt top(suites), group(suites), contents(suites), path(suites);
  fThrowIf(fGetRootProp(suites, pluginId, layer, top));
  fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, top.stream, 0, &group.stream));
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, SV_MN_VECTORS_GROUP, &contents.stream));
  // A character without outlines (a no-break space) has no path to merge.
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(contents.stream, &n));
  if (n < 1) return;
  fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, 0, &path.stream));
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, path, mn));
  if (mn != SV_MN_PATH_GROUP) return;
  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, path, time, vios));
  if (vios.empty()) return;
  double distance = SV_SPLIT_MERGE_DIST;
  if (mergePoints) {
    tRect rect;
    fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
    // The width plus half the height: wide glyphs merge a little more.
    distance = ((rect.r - rect.l) + 0.5 * (rect.b - rect.t)) * 0.01;
  }
  fUtilMerge(suites, pluginId, vios, comp, layer, distance, false, nullptr);
  fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, vios, nullptr, nullptr, nullptr));
}

// The character's group holds an outline. A glyph the font draws as nothing
// (a direction mark, a variation selector) comes as a group without one; a
// child that is no group is kept as it is.
bool fTxtHasOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, group, mn));
  if (mn != SV_MN_VECTOR_GROUP) return true;
  tSt contents(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, SV_MN_VECTORS_GROUP, &contents.stream));
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(contents.stream, &n));
  for (A_long j = 0; j < n; ++j) {
    tSt item(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, j, &item.stream));
    fThrowIf(fGetMatchName(suites, pluginId, item, mn));
    if (mn == SV_MN_PATH_GROUP) return true;
  }
  return false;
}

// Deletes the top-level children at the positions `drop`, highest first so
// that the lower indices stay valid.
void fTxtDropTopChildren(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                         const std::vector<int>& drop) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt top(suites);
  fThrowIf(fGetRootProp(suites, pluginId, layer, top));
  for (auto j = drop.rbegin(); j != drop.rend(); ++j) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, top.stream, *j, &child.stream));
    fThrowIf(ds->AEGP_DeleteStream(child.stream));
  }
}

}  // namespace

void fTxtSplitGroups(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH outlines, int count,
                     std::vector<AEGP_LayerH>& layers) {
  // A layer's top-level children are the groups it holds, in order.
  fHalveLyr(suites, outlines, count, tHalveOdr::stacked,
            [&](AEGP_LayerH layer, const std::vector<int>&, const std::vector<int>& drop) {
              fTxtDropTopChildren(suites, pluginId, layer, drop);
            },
            layers);
}

void fTxtSplitAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t mergePoints,
                   std::uint8_t splitIntoParts, tDirCond* direction, const char* task, std::vector<bool>* drawn) {
  fTxtSplitBy(suites, pluginId, mergePoints, splitIntoParts, direction, fTxtSplitGroups, task, drawn);
}

void fTxtSplitBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::uint8_t mergePoints,
                 std::uint8_t splitIntoParts, tDirCond* direction, tTxtSplitGroupsFn splitGroups, const char* task,
                 std::vector<bool>* drawn) {
  AEGP_LayerH text = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, text, comp, time));
  if (!text || !comp) return;
  bool isText = false;
  fThrowIf(fGetIsTxtLyr(suites, pluginId, text, isText));
  if (!isText) return;
  std::u16string str;
  fThrowIf(fGetTxt(suites, pluginId, text, time, str));
  if (str.empty()) return;
  const auto refuse = [&] {
    throw tRefused("The text layer \"" + fGetLyrNm8(suites, pluginId, text) + "\" has no character to " + task +
                   "; nothing was changed.");
  };
  if (!fTxtHasVisibleUnit(str)) refuse();

  fThrowIf(fSelectLyr(suites, pluginId, comp, text));
  fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_SHAPES_FROM_TEXT));
  std::vector<AEGP_LayerH> made;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, made));
  AEGP_LayerH outlines = made.at(0);

  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  {
    tSt top(suites);
    fThrowIf(fGetRootProp(suites, pluginId, outlines, top));
    // The host gives some blanks a group of their own (an empty one for a
    // no-break space); they make no layer, as a space makes none, and nor
    // does a character drawn as nothing.
    std::vector<bool> outlined;  // from the last group up
    fTxtDeleteChildren(suites, pluginId, top, [&](int, tSt& group) {
      std::u16string name;
      fThrowIf(fGetStrmNm(suites, pluginId, group, name));
      if (name.size() == 1 && fTxtIsBlankUnit(name.front())) return true;
      outlined.push_back(fTxtHasOutline(suites, pluginId, group));
      return !outlined.back();
    });
    if (drawn) drawn->assign(outlined.rbegin(), outlined.rend());
    fThrowIf(ds->AEGP_GetNumStreamsInGroup(top.stream, &n));
    // Only characters the host draws without outlines: nothing to name or
    // draw.
    std::vector<tSt> paths;
    fThrowIf(fGetPathProps(suites, pluginId, outlines, paths));
    if (paths.empty()) refuse();
    fTxtFixWinding(suites, pluginId, comp, outlines, time, top);
  }

  std::vector<AEGP_LayerH> layers;
  splitGroups(suites, pluginId, outlines, n, layers);
  std::vector<std::u16string> names;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    tSt top(suites), child(suites);
    fThrowIf(fGetRootProp(suites, pluginId, layers.at(k), top));
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, top.stream, 0, &child.stream));
    names.emplace_back();
    fThrowIf(fGetStrmNm(suites, pluginId, child, names.back()));
  }
  if (layers.size() >= 2) fTxtNumberNames(names);
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  for (std::size_t k = 0; k < layers.size(); ++k) {
    fThrowIf(ls->AEGP_SetLayerName(layers.at(k), fToHost16(names.at(k)).data()));
  }
  for (AEGP_LayerH layer : layers) fTxtMergeFirstPath(suites, pluginId, comp, layer, time, mergePoints != 0);
  fCenterAps(suites, pluginId, layers, comp, time);
  if (splitIntoParts) {
    tDirCond fallback;
    fTxtDivShpLyrs(suites, pluginId, comp, time, direction ? *direction : fallback, layers);
  }
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
}

void fTxtSplitAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) { fTxtSplitAcFor(suites, pluginId, "split"); }

void fTxtSplitAcFor(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* task) {
  A_Boolean mergePoints = 0, splitIntoParts = 0;
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Te_MergePoints", mergePoints));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Te_SplitIntoParts", splitIntoParts));
  tDirCond direction;
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx", "Gl_TopBottomEx",
              direction);
  fTxtSplitAcAc(suites, pluginId, mergePoints, splitIntoParts, &direction, task);
}

void fTxtSplitNotDiv(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fTxtSplitAcAc(suites, pluginId, 0, 0, nullptr);
}

A_Err fTxtSplit(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Text_Split", fTxtSplitAc);
}
