#include "path/fPathCutAuto.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "path/fPathAutoChain.h"
#include "path/fPathAutoCutLn.h"
#include "path/fPathAutoOutlines.h"
#include "path/fPathAutoShp.h"
#include "path/fPathAutoSqr.h"
#include "path/fPathKeyed.h"
#include "path/fPathSlice.h"
#include "suites/Utility.h"
#include "util/fUtilMerge.h"
#include "util/fUtilNames.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

constexpr const char* SV_UNDO_CUT_LAYER = "SV_Path_Cut";
// The lead of the one message that names the layers refused.
constexpr const char* SV_MSG_NOT_CUT = "Not cut, left as they were:";

struct tCutAutoOpts {
  bool smooth = false;
  tDirCond dir;
};

bool fIsSameOutlines(const tVioss& a, const tVioss& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t k = 0; k < a[i].size(); ++k) {
      const tVio& x = a[i][k];
      const tVio& y = b[i][k];
      if (!fGetIsEqualPt(x.pt, y.pt) || !fGetIsEqualPt(x.tanIn, y.tanIn) || !fGetIsEqualPt(x.tanOut, y.tanOut)) {
        return false;
      }
    }
  }
  return true;
}

// Returns whether the group was rewritten. toComp: the matrix from the
// outlines' coordinates to the composition. A group with a keyed path is left
// as it was, its keyed paths named in `keyed`.
bool fCutAutoGroup(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                   const A_Time& time, const std::function<const A_Matrix4&()>& toComp, std::vector<tSt>& paths,
                   const std::vector<tPdv>& group, const std::vector<tPathDt>& dts, const tVioss& vioss, bool ccwMain,
                   const tCutAutoOpts& opts, std::vector<tPathPlace>& keyed) {
  tVioss own;
  for (const tPdv& p : group) own.push_back(vioss.at(static_cast<std::size_t>(p.vios)));
  tVioss work;
  std::vector<tChainSeg> segs = fGetChainSegs(group, dts, vioss);
  std::vector<tChain> chains = fGetChains(segs);
  if (chains.empty()) {
    work = own;
  } else {
    tSqrs sqrs = fGetSqrs(segs, chains);
    work = fGetNewShps(sqrs, group, dts, vioss, opts.smooth, ccwMain);
  }
  if (fGetHasOShps(work, ccwMain)) fGetNewOShps(toComp(), ccwMain, opts.smooth, opts.dir, work);
  if (fGetHas8Shps(work)) fGetNew8Shps(toComp(), opts.smooth, opts.dir, work);
  // Nothing cut: the path groups keep their keys, expressions and flags.
  if (fIsSameOutlines(work, own)) return false;
  std::vector<tSt*> replaced;
  for (const tPdv& p : group) replaced.push_back(&paths.at(static_cast<std::size_t>(p.st)));
  const std::vector<tPathPlace> keyedHere = fGetKeyedPathLabels(suites, pluginId, layer, replaced);
  if (!keyedHere.empty()) {
    keyed.insert(keyed.end(), keyedHere.begin(), keyedHere.end());
    return false;
  }
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, work, comp, time));
  return true;
}

// Returns whether anything of the layer was rewritten.
bool fCutAutoLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                 const A_Time& time, const tCutAutoOpts& opts, std::vector<tPathPlace>& keyed) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
  if (paths.empty()) return false;
  bool sameParent = false;
  fThrowIf(fSortPathSts(suites, pluginId, layer, paths, sameParent));
  if (!sameParent) return false;
  tSt contents(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, paths.at(0).stream,
                                                                               &contents.stream));
  tVioss read;
  fThrowIf(fGetVioss(suites, pluginId, paths, time, read));
  // Only the open flags, directions and names of this reading are used.
  std::vector<tPathDt> info;
  fGetPathDts(suites, pluginId, read, time, false, &paths, info);
  // An open path is no outline: the closed ones are cut as if it were not
  // there, and it stays as drawn, in its place. `slots`: the path group of
  // each closed outline.
  std::vector<int> slots;
  tVioss vioss;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (info.at(i).isOpen) continue;
    slots.push_back(static_cast<int>(i));
    vioss.push_back(std::move(read[i]));
  }
  if (vioss.empty()) return false;
  bool ccwMain = false;
  fGetIsCcwMainOf(vioss, ccwMain);
  std::vector<uint8_t> asRead(vioss.size(), 1);
  for (std::size_t i = 0; i < vioss.size(); ++i) {
    // An empty outline has nothing to merge.
    if (vioss[i].empty()) continue;
    const std::size_t before = vioss[i].size();
    fUtilMerge(suites, pluginId, vioss[i], comp, layer, SV_TOL, false, nullptr);
    asRead[i] = vioss[i].size() == before ? 1 : 0;
  }
  // Classified after the merge, which may have moved points.
  std::vector<tPathDt> dts = fGetPathDts(vioss, ccwMain);
  std::vector<tPdv> pdvs = fGetPdvs(vioss.size(), true);
  for (std::size_t i = 0; i < dts.size(); ++i) {
    const tPathDt& was = info.at(static_cast<std::size_t>(slots.at(i)));
    dts[i].isOpen = 0;
    dts[i].direction = was.direction;
    dts[i].name = was.name;
    pdvs[i].st = slots[i];
  }
  std::vector<std::vector<tPdv>> groups = fGetFHPdvss(pdvs, dts);
  // The slices of the O and 8 steps run in the composition: the matrix there
  // is read once, when the first group needs it.
  std::optional<A_Matrix4> toCompRead;
  const std::function<const A_Matrix4&()> toComp = [&]() -> const A_Matrix4& {
    if (!toCompRead) toCompRead = fGetSliceMtx(suites, pluginId, comp, layer, contents);
    return *toCompRead;
  };
  bool wrote = fReorderTL(suites, pluginId, groups, paths, vioss, dts, &asRead, comp, time) > 0;
  for (std::size_t g = groups.size(); g-- > 0;) {
    if (!groups[g].at(0).isValid) continue;
    wrote |=
        fCutAutoGroup(suites, pluginId, comp, layer, time, toComp, paths, groups[g], dts, vioss, ccwMain, opts, keyed);
  }
  return wrote;
}

}  // namespace

A_Err fPathCutAuto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  bool kept = false;
  return fPathCutAutoBatch(suites, pluginId, kept);
}

A_Err fPathCutAutoBatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& kept) {
  kept = false;
  tCutAutoOpts opts;
  A_Boolean smooth = 0;
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "Pa_SmoothEdges", smooth));
  opts.smooth = smooth != 0;
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVertical", "Gl_LeftRight", "Gl_TopBottom",
              opts.dir);
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return A_Err_NONE;
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  if (selected.empty()) return A_Err_NONE;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  std::vector<AEGP_LayerH> layers;
  for (AEGP_LayerH l : selected) {
    bool isShape = false;
    fThrowIf(fGetIsShpLyr(suites, pluginId, l, isShape));
    if (isShape) layers.push_back(l);
  }

  // Host errors of single layers are collected and shown once at the end.
  const AEGP_UtilitySuite7* report = suites.Get<AEGP_UtilitySuite7>();
  tQuietErrs quiet(suites, 1);
  fThrowIf(quiet.fStart());
  A_Err result = A_Err_NONE;
  bool wrote = false;
  std::string codeMsg, exMsg, refusedMsg;
  std::vector<tPathPlace> keyed;
  for (AEGP_LayerH layer : layers) {
    try {
      // Each layer in a group of its own: a layer that fails half-way is taken
      // back whole instead of keeping a half-written group of paths.
      fThrowIf(fTryCatch(suites, pluginId, SV_UNDO_CUT_LAYER, [&](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        wrote |= fCutAutoLyr(s, id, comp, layer, time, opts, keyed);
        return A_Err_NONE;
      }));
    } catch (A_Err code) {
      codeMsg = "AEGP Error No" + fItoS(code) + "\n";
      result = code;
    } catch (const tRefused& refused) {
      // Not a failure: the layer is named in the report, the result stays.
      refusedMsg += "\n" + fLyrRefusalMsg(fGetLyrNm8(suites, pluginId, layer), refused.what());
    } catch (const std::exception& e) {
      exMsg = "\n" + std::string(e.what()) + "\n" + typeid(e).name() + "\n";
      result = 1;
    }
  }
  if (!refusedMsg.empty()) {
    refusedMsg = SV_MSG_NOT_CUT + refusedMsg;
    // Refused layers alone, nothing cut: the run is one refusal, taken back
    // whole by the runner and shown once by the frame.
    if (result == A_Err_NONE && !wrote) {
      fThrowIf(quiet.fEnd());
      throw tRefused(keyed.empty() ? refusedMsg : refusedMsg + "\n" + fGetKeyedLeftMsg("cut", keyed));
    }
    fThrowIf(report->AEGP_ReportInfo(pluginId, refusedMsg.c_str()));
  }
  if (!codeMsg.empty()) fThrowIf(report->AEGP_ReportInfo(pluginId, codeMsg.c_str()));
  if (!exMsg.empty()) fThrowIf(report->AEGP_ReportInfo(pluginId, exMsg.c_str()));
  if (!keyed.empty()) fThrowIf(report->AEGP_ReportInfo(pluginId, fGetKeyedLeftMsg("cut", keyed).c_str()));
  fThrowIf(quiet.fEnd());
  // The cut selects its new paths; the layers are selected again. Nothing cut
  // and nothing to deselect: the selection is as it was, and no change is made.
  if (result == A_Err_NONE && (wrote || layers != selected)) fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
  kept = wrote;
  return result;
}
