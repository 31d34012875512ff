#include "path/fPathKeyed.h"

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "suites/Utility.h"
#include "util/fUtilAnimated.h"

bool fGetIsKeyedPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup) {
  tSt path(suites);
  fThrowIf(fGetPathPrm(suites, pluginId, pathGroup, path));
  return fGetIsAnimated(suites, pluginId, path);
}

void fAddPathLabel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& pathGroup,
                   std::string& labels) {
  std::u16string layerName, pathName;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, layerName));
  fThrowIf(fGetStrmNm(suites, pluginId, pathGroup, pathName));
  labels += (labels.empty() ? "" : ", ") + f16To8(layerName) + " / " + f16To8(pathName);
}

std::string fGetKeyedLeftMsg(const std::string& done, const std::string& labels) {
  return "Not " + done +
         ", left as they were (a path with keys or an expression would change at the current time only): " + labels;
}

std::string fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                const std::vector<tSt*>& paths) {
  std::string labels;
  for (tSt* path : paths) {
    if (fGetIsKeyedPath(suites, pluginId, *path)) fAddPathLabel(suites, pluginId, layer, *path, labels);
  }
  return labels;
}

std::string fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                std::vector<tSt>& paths) {
  std::vector<tSt*> ptrs;
  for (tSt& path : paths) ptrs.push_back(&path);
  return fGetKeyedPathLabels(suites, pluginId, layer, ptrs);
}

void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done, const std::string& why) {
  std::string labels;
  for (tSt* path : paths) fAddPathLabel(suites, pluginId, layer, *path, labels);
  const std::string text =
      "Not " + done + (paths.size() > 1 ? ", left as they were (" : ", left as it was (") + why + "): " + labels;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
                 const std::string& done, const std::string& why) {
  std::vector<tSt*> ptrs;
  for (tSt& path : paths) ptrs.push_back(&path);
  fReportLeft(suites, pluginId, layer, ptrs, done, why);
}

std::string fGetFlatLeftMsg(const std::string& done, const std::string& labels) {
  return "Not " + done + ", left as they were (a closed path keeps an area): " + labels;
}

bool fRefuseLossyChange(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                        const std::vector<tSt*>& paths, const std::vector<std::vector<tVio>>& sources,
                        const std::vector<std::vector<tVio>>& result, const std::string& done) {
  std::string text;
  if (fGetLosesArea(sources, result)) {
    std::string labels;
    for (tSt* path : paths) fAddPathLabel(suites, pluginId, layer, *path, labels);
    text = fGetFlatLeftMsg(done, labels);
  } else {
    const std::string labels = fGetKeyedPathLabels(suites, pluginId, layer, paths);
    if (labels.empty()) return false;
    text = fGetKeyedLeftMsg(done, labels);
  }
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
  return true;
}

bool fRefuseKeyedPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths, const std::string& done) {
  const std::string labels = fGetKeyedPathLabels(suites, pluginId, layer, paths);
  if (labels.empty()) return false;
  const std::string text = fGetKeyedLeftMsg(done, labels);
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
  return true;
}
