#include "ln/fLnMake.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnBone.h"
#include "ln/fLnContent.h"
#include "ln/fLnEnd.h"
#include "ln/fLnExpr.h"
#include "ln/fLnStroke.h"
#include "ln/fLnxPin.h"
#include "suites/AdvApp.h"
#include "suites/Command.h"
#include "suites/DynamicStream.h"
#include "suites/Project.h"
#include "suites/Utility.h"
#include "util/fUtilGetGpSrcRect.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilMerge.h"
#include "util/fUtilNames.h"
#include "util/fUtilSvNames.h"

namespace {

constexpr const char* SV_UNDO_MAKE = "SV_Animation_Make";

// Coincident neighbours closer than this are one vertex.
constexpr double SV_MAKE_MERGE_DIST = 0.0001;

constexpr const char* SV_MSG_NO_PATH = "The layer has no path to write on.";
// The lead of the one message that names the layers refused.
constexpr const char* SV_MSG_NOT_MADE = "Not made, left as they were:";

constexpr const char* SV_MSG_KEYED_TWIST =
    "The outline is keyed and its keys differ in vertex count or direction, so it cannot be turned round "
    "alike at every key.";

void fInfoText(AEGP_SuiteHandler& suites, const char* line1) {
  fThrowIf(suites.Get<PF_AdvAppSuite2>()->PF_InfoDrawText(line1, nullptr));
}

// Writes the reversed outline back. A keyed outline is reversed at every key:
// one key at the current time would leave the others running the other way,
// and the outline would twist between them. Keys that do not all hold m0
// vertices running clockwise cannot be reversed alike (the pins name vertices
// by index): nothing is written and the result is false. `renamed` gets,
// for each stored vertex k, its index in what was written: m - 1 -
// toMerged[k] in the merged list `reversed` (m vertices), or m0 - 1 - k in
// keys reversed whole.
bool fRevStoredOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                       tSt& path, const std::vector<tVio>& reversed, const std::vector<int>& toMerged,
                       std::vector<int>& renamed) {
  const int m0 = static_cast<int>(toMerged.size());
  const int m = static_cast<int>(reversed.size());
  int keys = 0;
  fThrowIf(fGetPathKeyNum(suites, pluginId, path, keys));
  renamed.clear();
  if (keys == 0) {
    fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, reversed, nullptr, nullptr, nullptr));
    for (int k : toMerged) renamed.push_back(m - 1 - k);
    return true;
  }
  std::vector<std::vector<tVio>> keyVios(static_cast<std::size_t>(keys));
  for (int k = 0; k < keys; ++k) {
    std::vector<PF_PathVertex> mvs;
    fThrowIf(fGetKeyMvs(suites, pluginId, path, k, mvs));
    std::vector<tVio>& list = keyVios.at(static_cast<std::size_t>(k));
    fGetViosFromMvs(mvs, list);
    double area = 0.0;
    bool isCcw = true;
    fGetAreaAndIsCcw(fGetVioPts(list), area, isCcw);
    if (static_cast<int>(list.size()) != m0 || isCcw) return false;
  }
  for (int k = 0; k < keys; ++k) {
    std::vector<tVio>& list = keyVios.at(static_cast<std::size_t>(k));
    fRevVios(list);
    fThrowIf(fSetKeyMvs(suites, pluginId, path, k, fViosToMvs(list)));
  }
  for (int k = 0; k < m0; ++k) renamed.push_back(m0 - 1 - k);
  return true;
}

// The ends found on the merged ring, as vertices of the outline as it is now
// stored, which is what pins name: the ring's vertex j is the first stored
// vertex k merged into it, counted from the other end when the ring was
// reversed; `renamed` (empty when nothing was reversed) gives k's index in
// what was written back. Each end stays a ring record (two per vertex).
tFLsDt fToStoredEnds(const tFLsDt& ends, const std::vector<int>& toMerged, const std::vector<int>& renamed, int m) {
  const bool reversed = !renamed.empty();
  std::vector<int> toStored(static_cast<std::size_t>(m), -1);
  for (std::size_t k = 0; k < toMerged.size(); ++k) {
    const int j = reversed ? m - 1 - toMerged.at(k) : toMerged.at(k);
    int& s = toStored.at(static_cast<std::size_t>(j));
    if (s < 0) s = reversed ? renamed.at(k) : static_cast<int>(k);
  }
  tFLsDt out = ends;
  for (int32_t* r : {&out.first, &out.first2, &out.last, &out.last2}) {
    if (*r >= 0) *r = 2 * toStored.at(static_cast<std::size_t>(*r / 2)) + *r % 2;
  }
  return out;
}

// How far one layer got: left untouched, skipped after its first changes
// (left without animation), or built.
enum class tLyrMade { untouched, skipped, built };

// Makes the one layer.
tLyrMade fLnMakeLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                    A_Time& time, std::vector<tSt>& paths, tAnCond& options) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  if (paths.size() > 2) return tLyrMade::untouched;
  std::size_t oglAt = 0;
  if (paths.size() == 2) {
    std::u16string a, b;
    fThrowIf(fGetStrmNm(suites, pluginId, paths.at(0), a));
    fThrowIf(fGetStrmNm(suites, pluginId, paths.at(1), b));
    const std::u16string ogl = SV_NAME_OGL, info = SV_NAME_INFO;
    if (a == ogl && b == info) {
      oglAt = 0;
    } else if (a == info && b == ogl) {
      oglAt = 1;
    } else {
      return tLyrMade::untouched;
    }
    tSt& backup = paths.at(1 - oglAt);
    fThrowIf(fCopyPath(suites, pluginId, time, backup, paths.at(oglAt)));
    fThrowIf(ds->AEGP_DeleteStream(backup.stream));
  } else {
    if (paths.empty()) throw tRefused(SV_MSG_NO_PATH);
    fThrowIf(ds->AEGP_SetStreamName(paths.at(0).stream, fToHost16(SV_NAME_OGL).data()));
  }
  tSt& path = paths.at(oglAt);
  fThrowIf(ds->AEGP_SetDynamicStreamFlag(path.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 1));
  fEyeOffFilterMergeProps(suites, pluginId, layer);

  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, path, time, vios));
  const int m0 = static_cast<int>(vios.size());
  if (m0 < 2) return tLyrMade::skipped;
  // The pins name stored vertices; toMerged takes them to the merged ones.
  std::vector<int> toMerged;
  fUtilMergeByDist(vios, fGetVtxs(vios), SV_MAKE_MERGE_DIST, false, &toMerged);
  const int m = static_cast<int>(vios.size());

  tGpSrcRectDt rectDt;
  // SV_Pins, found while measuring, serves for reading the pins and for
  // renumbering them after a reversal: neither adds nor moves anything beside
  // the outline.
  tSt pinsGp(suites);
  fGetGpSrcRectDt(suites, pluginId, path, layer, time, comp, rectDt, &pinsGp);
  if (options.direction.automatic) {
    options.direction.horizontal = fRectIsWide(rectDt.rect);
  }

  tPinDt pins;
  fGetManualPinDts(suites, pluginId, pinsGp, toMerged, m, pins);

  double area = 0.0;
  bool isCcw = true;
  fGetAreaAndIsCcw(fGetVioPts(vios), area, isCcw);
  std::vector<int> renamed;
  if (!isCcw) {
    fRevVios(vios);
    if (!fRevStoredOutline(suites, pluginId, comp, time, path, vios, toMerged, renamed)) {
      throw tRefused(SV_MSG_KEYED_TWIST);
    }
    fRevPinDts(suites, pluginId, m, renamed, pinsGp, pins);
  }
  // Fresh ring records: every saved tangent equals the tangent it starts with.
  std::vector<tVioEx> outline;
  fGetVioExsFromMvs(fViosToMvs(vios), outline);

  // The group's transforms were read with the rectangle; nothing since moved them.
  tStrokeDt stroke;
  fLnGetStroke(outline, rectDt.rect, pins, options, rectDt.fromGp, stroke);
  if (!stroke.ends.found) return tLyrMade::skipped;
  const std::vector<tVioEx>& ring = stroke.ring;
  const tFLsDt& ends = stroke.ends;
  const std::vector<tSelDt>& sels = stroke.sels;
  tVtLnDt& vtLn = stroke.vt;
  tGeoDt geo;
  fLnGetGeoLn(ring, sels, geo);
  tExprDt texts;
  fLnGetExpr(sels, vtLn, geo, texts, ring, !options.hideRoundedTips);
  if (!pins.valid) {
    fApplyAutoFLPin(suites, pluginId, path, comp, rectDt.pinSize, fToStoredEnds(ends, toMerged, renamed, m));
  }
  fLnApplyGeoLn(suites, pluginId, path, layer, comp, time, vtLn, geo, texts, options);
  return tLyrMade::built;
}

// What the batch shows at its end: the layers it refused, each under its
// name, the last exception's report and the last host code's.
struct tMakeMsgs {
  std::string refused, exception, code;
};

// One layer, made whole or not at all: its steps run in an undo group of
// their own inside the command's, and a layer that fails is taken back, so
// that no layer is left half made. The failure is kept for the batch's
// report; a refused layer is no failure: it is named in the report and the
// result stays. A take-back that fails is thrown, for the runner to take
// back the whole command. `kept`: the layer kept a change.
void fLnMakeLyrWhole(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                     A_Time& time, std::vector<tSt>& paths, tAnCond& options, const std::string& progress,
                     A_Err& result, tMakeMsgs& msgs, bool& built, bool& kept) {
  // What the take-back needs is fetched before the group opens.
  suites.Get<AEGP_ProjSuite9>();
  suites.Get<AEGP_CommandSuite1>();
  tUndoGrp group(suites);
  fThrowIf(group.fStart(SV_UNDO_MAKE));
  tLyrMade made = tLyrMade::untouched;
  try {
    fInfoText(suites, progress.c_str());
    made = fLnMakeLyr(suites, pluginId, comp, layer, time, paths, options);
  } catch (A_Err code) {
    msgs.code = "AEGP Error No" + fItoS(code) + "\n";
    result = code;
    fThrowIf(fTakeBack(suites, group));
    return;
  } catch (const tRefused& refused) {
    const std::string why = refused.what();
    fThrowIf(fTakeBack(suites, group));
    msgs.refused += "\n" + fLyrRefusalMsg(fGetLyrNm8(suites, pluginId, layer), why);
    return;
  } catch (const std::exception& e) {
    msgs.exception = "\n" + std::string(e.what()) + "\n" + typeid(e).name() + "\n";
    result = A_Err_GENERIC;
    fThrowIf(fTakeBack(suites, group));
    return;
  }
  fThrowIf(group.fEnd());
  if (made == tLyrMade::built) built = true;
  if (made != tLyrMade::untouched) kept = true;
}

}  // namespace

void fGetAnCond(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tAnCond& out) {
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Gl_HideRoundedTips", out.hideRoundedTips));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Gl_Setkeyframeatindicator", out.keyAtIndicator));
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "An_Easeout", out.easeOut));
  out.durationFrames = fGetFramesOption(suites, pluginId, "An_EtDuration");
  A_long endsIdx = 0;
  fThrowIf(fGetUiTextRbIdx(suites, pluginId, SV_NAME_SETTINGS, "An_12Pins", endsIdx));
  out.twoPointEnds = endsIdx == 1;
  tDirCond dir;
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVerticalExEx", "Gl_LeftRightExEx",
              "Gl_TopBottomExEx", dir);
  fCopyDirCond(dir, out);
}

void fCheckAnOptions(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  static_cast<void>(fGetFramesOption(suites, pluginId, "An_EtDuration"));
}

A_Err fLnMakeAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  bool kept = false;
  return fLnMakeBatch(suites, pluginId, kept);
}

A_Err fLnMakeBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& kept) {
  kept = false;
  tAnCond options;
  // A duration out of range is refused here, before any layer is touched:
  // the wrappers check it before anything starts, a caller that runs the
  // action directly gets the refusal thrown.
  fGetAnCond(suites, pluginId, options);
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> layers;
  fGetSelShpLyrs(suites, pluginId, comp, layers);
  if (layers.empty()) return A_Err_NONE;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  std::vector<std::vector<tSt>> pathss;
  for (AEGP_LayerH l : layers) {
    pathss.emplace_back();
    fThrowIf(fGetPathProps(suites, pluginId, l, pathss.back()));
  }

  // Host errors of single layers are collected and shown once at the end.
  tQuietErrs quiet(suites, 1);
  fThrowIf(quiet.fStart());
  A_Err result = A_Err_NONE;
  tMakeMsgs msgs;
  bool built = false;
  const std::size_t n = layers.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string progress =
        "Processing... " + fItoS(static_cast<long long>(i)) + " / " + fItoS(static_cast<long long>(n));
    fLnMakeLyrWhole(suites, pluginId, comp, layers.at(i), time, pathss.at(i), options, progress, result, msgs,
                    built, kept);
  }
  // Building content leaves the viewer inactive; it is made active again once,
  // after the last layer, not once per layer. Failing, it takes no layer back:
  // it is reported with the layers' failures.
  if (built) {
    if (const A_Err err = fSetViewerActive(suites, pluginId)) {
      msgs.code = "AEGP Error No" + fItoS(err) + "\n";
      result = err;
    }
  }
  if (!msgs.refused.empty()) msgs.refused = SV_MSG_NOT_MADE + msgs.refused;
  // Refused layers alone, nothing kept: the run is one refusal, for the
  // runner to take back whole and the frame (or the calling command's) to
  // show once.
  if (!msgs.refused.empty() && result == A_Err_NONE && !kept) {
    fThrowIf(quiet.fEnd());
    throw tRefused(msgs.refused);
  }
  const AEGP_UtilitySuite7* report = suites.Get<AEGP_UtilitySuite7>();
  for (const std::string* m : {&msgs.refused, &msgs.exception, &msgs.code}) {
    if (!m->empty()) fThrowIf(report->AEGP_ReportInfo(pluginId, m->c_str()));
  }
  fThrowIf(quiet.fEnd());
  if (result == A_Err_NONE) {
    fThrowIf(suites.Get<PF_AdvAppSuite2>()->PF_InfoDrawText(nullptr, nullptr));
    fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
  }
  return result;
}

A_Err fLnMake(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (!fGetIsOptionOk(suites, pluginId, fCheckAnOptions)) return A_Err_NONE;
  return fTryCatchBatch(suites, pluginId, SV_UNDO_MAKE, fLnMakeBatch);
}

A_Err fLnMakeStep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, SV_UNDO_MAKE, fLnMakeAc);
}
