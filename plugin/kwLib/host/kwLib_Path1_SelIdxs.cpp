#include "kwLib/host/kwLib_Path1_SelIdxs.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Lyr.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/AdvApp.h"
#include "suites/Command.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/MaskOutline.h"
#include "suites/Project.h"
#include "suites/Stream.h"
#include "suites/Utility.h"

namespace {

// Runs `f`, turning a thrown host code into a result and keeping any other
// exception for the caller to throw once the project is put back.
template <class F>
[[nodiscard]] A_Err fGuard(F&& f, std::exception_ptr& other) {
  try {
    return f();
  } catch (A_Err code) {
    return code ? code : A_Err_GENERIC;
  } catch (...) {
    other = std::current_exception();
    return A_Err_GENERIC;
  }
}

// Setting the bit depth to its own value counts as a change, so a group that
// holds it always leaves an entry: an Undo then takes back this group and
// never the user's previous one.
[[nodiscard]] A_Err fTouchProject(AEGP_SuiteHandler& suites) {
  auto* proj = suites.Get<AEGP_ProjSuite9>();
  AEGP_ProjectH project = nullptr;
  A_Err err = proj->AEGP_GetProjectByIndex(0, &project);
  AEGP_ProjBitDepth depth = 0;
  if (!err) err = proj->AEGP_GetProjectBitDepth(project, &depth);
  if (!err) err = proj->AEGP_SetProjectBitDepth(project, depth);
  return err;
}

struct tExpDt {
  AEGP_CompH comp;
  AEGP_LayerH layer;
  A_Time time;
  A_long numLyrs;
  std::vector<int> nums;
  std::vector<std::vector<PF_PathVertex>> befores;
  std::vector<std::vector<PF_PathVertex>> afters;
};

// Inside the open group: pin every path's shown shape as a key, move the layer
// away, let Clear delete the selected vertices, and read what is left.
void fExperiment(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& pathGps, tExpDt& dt) {
  auto* st10 = suites.Get<AEGP_StreamSuite10>();
  for (tSt& gp : pathGps) {
    tSt path(suites);
    fThrowIf(fGetPathPrm(suites, id, gp, path));
    {
      tStVal shown(suites);
      shown.fGetVal(id, &path, dt.time, 0);
      A_Boolean exprOn = 0;
      fThrowIf(st10->AEGP_GetExpressionState(id, path.stream, &exprOn));
      if (exprOn) {
        const A_UTF16Char empty[1] = {0};
        fThrowIf(st10->AEGP_SetExpression(id, path.stream, empty));
      }
      // Closed for the experiment only: an open outline of one vertex and an
      // empty one both have no segment, and Clear leaves the empty one when
      // every vertex of an open path was chosen.
      fThrowIf(suites.Get<AEGP_MaskOutlineSuite5>()->AEGP_SetMaskOutlineOpen(shown.value.val.mask, 0));
      fThrowIf(fSetKey(suites, id, path, dt.comp, nullptr, &shown.value));
    }
    tStVal keyed(suites);
    keyed.fGetVal(id, &path, dt.time, 0);
    dt.befores.emplace_back();
    fThrowIf(fGetMvsFromMsk(suites, id, keyed.value.val.mask, dt.befores.back()));
  }

  tSt pos(suites);
  fThrowIf(st10->AEGP_GetNewLayerStream(id, dt.layer, AEGP_LayerStream_POSITION, &pos.stream));
  tStVal far(suites);
  far.value.streamH = pos.stream;
  far.value.val.three_d = AEGP_ThreeDVal{10000, 10000, 0};
  fThrowIf(fSetValue(suites, id, pos, dt.comp, &far.value));

  const AEGP_CommandSuite1* cmd = suites.Get<AEGP_CommandSuite1>();
  tQuietErrs quiet(suites);
  fThrowIf(quiet.fStart());
  std::exception_ptr clearEx;
  const A_Err clearErr = fGuard([&] { return cmd->AEGP_DoCommand(SV_HOST_CMD_CLEAR); }, clearEx);
  const A_Err endErr = quiet.fEnd();
  if (clearEx) std::rethrow_exception(clearEx);
  fThrowIf(clearErr);
  fThrowIf(endErr);

  A_long numLyrs = 0;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetCompNumLayers(dt.comp, &numLyrs));
  bool unchanged = numLyrs == dt.numLyrs;
  if (unchanged) {
    std::vector<int> nums;
    fThrowIf(fGetAllNums(suites, id, dt.layer, nums));
    unchanged = nums == dt.nums;
  }
  for (tSt& gp : pathGps) {
    dt.afters.emplace_back();
    if (!unchanged) continue;
    tSt path(suites);
    fThrowIf(fGetPathPrm(suites, id, gp, path));
    bool hasKey = false;
    fThrowIf(fGetHasKey(suites, path, hasKey));
    if (!hasKey) continue;
    int keyIdx = -1;
    bool within = false;
    fThrowIf(fGetNearestKeyIdx(suites, path, dt.comp, keyIdx, within));
    if (keyIdx < 0) continue;
    tStVal after(suites);
    after.fGetVal(id, &path, dt.time, 0);
    fThrowIf(fGetMvsFromMsk(suites, id, after.value.val.mask, dt.afters.back()));
  }
}

// The experiment in its own group, always closed and always taken back.
[[nodiscard]] A_Err fRunExperiment(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& pathGps, tExpDt& dt) {
  // Every suite the clean-up needs is fetched before anything changes.
  auto* cmd = suites.Get<AEGP_CommandSuite1>();
  suites.Get<AEGP_ProjSuite9>();
  tUndoGrp group(suites);
  A_Err err = group.fStart("GetSelIdxsPre");
  if (err) return err;
  std::exception_ptr other;
  const A_Err touchErr = fGuard([&] { return fTouchProject(suites); }, other);
  err = touchErr;
  if (!err) err = fGuard([&] { fExperiment(suites, id, pathGps, dt); return A_Err_NONE; }, other);

  // Without the touch nothing changed and no entry was made: an Undo would
  // take back the user's own last change. A failed Undo, code or exception,
  // is tried once more rather than leave the experiment (the selected
  // vertices cleared) in the user's project.
  const A_Err endErr = group.fEnd();
  A_Err undoErr = A_Err_NONE;
  if (!endErr && !touchErr) {
    std::exception_ptr undoEx;
    undoErr = fGuard([&] { return cmd->AEGP_DoCommand(SV_HOST_CMD_UNDO); }, undoEx);
    if (undoErr) {
      undoEx = nullptr;
      undoErr = fGuard([&] { return cmd->AEGP_DoCommand(SV_HOST_CMD_UNDO); }, undoEx);
    }
    if (undoEx && !other) other = undoEx;
  }
  if (other) std::rethrow_exception(other);
  if (err) return err;
  return endErr ? endErr : undoErr;
}

// A vertex kept through the Clear is the same value again: a coordinate that
// is not a finite number is equal to nothing, so it is matched as it is, and
// the command then sees which vertices were chosen (and refuses the path).
bool fGetIsSameOrNear(const PF_PathVertex& b, const PF_PathVertex& a) {
  if (fGetIsAlmostEqualPt(b, a)) return true;
  auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
  return same(b.x, a.x) && same(b.y, a.y);
}

}  // namespace

std::vector<int> fGetVanishedIdxs(const std::vector<PF_PathVertex>& before, const std::vector<PF_PathVertex>& after) {
  std::vector<bool> kept(before.size(), false);
  size_t p = 0;
  for (const PF_PathVertex& a : after) {
    for (size_t i = p; i < before.size(); ++i) {
      const PF_PathVertex& b = before.at(i);
      if (fGetIsSameOrNear(b, a)) {
        kept.at(i) = true;
        p = i + 1;
        break;
      }
    }
  }
  std::vector<int> idxs;
  for (size_t i = 0; i < before.size(); ++i) {
    if (!kept.at(i)) idxs.push_back(static_cast<int>(i));
  }
  if (idxs.empty()) {
    for (size_t i = 0; i < before.size(); ++i) idxs.push_back(static_cast<int>(i));
  }
  return idxs;
}

A_Err fGetAllNums(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<int>& nums) {
  bool isShape = false;
  A_Err err = fGetIsShpLyr(suites, id, layer, isShape);
  if (err || !isShape) return err;
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  // The root contents count too: clearing a path group that sits directly in
  // them must show as a changed layer.
  std::vector<tSt> groups;
  {
    tSt top(suites);
    if ((err = fGetRootProp(suites, id, layer, top))) return err;
    groups.push_back(std::move(top));
  }
  if ((err = fGetPropsByType(suites, id, layer, AEGP_StreamGroupingType_INDEXED_GROUP, groups))) return err;
  std::vector<int> counts;
  for (tSt& g : groups) {
    A_long n = 0;
    const A_Err e = dyn->AEGP_GetNumStreamsInGroup(g.stream, &n);
    if (e && !err) err = e;
    counts.push_back(static_cast<int>(n));
  }
  nums.insert(nums.end(), counts.rbegin(), counts.rend());
  return err;
}

A_Err fGetSelIdxss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<std::vector<int>>& indexLists,
                   std::vector<tSt>& paths, std::vector<int>* counts, bool& sameParent, bool& found) {
  found = false;
  try {
    tExpDt dt{};
    A_Err err = fGetActCmp(suites, dt.comp);
    if (err || !dt.comp) return err;
    if ((err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&dt.layer)) || !dt.layer) return err;
    if ((err = fGetTime(suites, dt.comp, dt.time))) return err;
    std::vector<tSt> props;
    if ((err = fGetSelProps(suites, id, dt.comp, props)) || props.empty()) return err;

    std::vector<tSt> pathGps;
    for (tSt& prop : props) {
      std::string mn;
      if ((err = fGetMatchName(suites, id, prop, mn))) return err;
      if (mn == SV_MN_PATH_GROUP) pathGps.push_back(std::move(prop));
    }
    sameParent = false;
    if ((err = fSortPathSts(suites, id, dt.layer, pathGps, sameParent))) return err;
    std::vector<std::vector<int>> ids;
    if ((err = fGetPropIDs(suites, id, pathGps, dt.layer, ids))) return err;
    if ((err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetCompNumLayers(dt.comp, &dt.numLyrs))) return err;
    if ((err = fGetAllNums(suites, id, dt.layer, dt.nums))) return err;

    if ((err = fRunExperiment(suites, id, pathGps, dt))) return err;
    pathGps.clear();  // their streams may not survive the Undo; they are found again below

    std::vector<int> ns;
    for (size_t k = 0; k < dt.befores.size(); ++k) {
      const std::vector<PF_PathVertex>& before = dt.befores.at(k);
      const std::vector<PF_PathVertex>& after = dt.afters.at(k);
      std::vector<int> idxs = fGetVanishedIdxs(before, after);
      if (idxs.size() + after.size() != before.size()) return A_Err_NONE;
      indexLists.push_back(std::move(idxs));
      ns.push_back(static_cast<int>(before.size()));
    }

    std::vector<tSt> again;
    if ((err = fGetPropFromIDs(suites, id, ids, dt.comp, again))) return err;

    suites.Get<AEGP_ProjSuite9>();
    tUndoGrp group(suites);
    if ((err = group.fStart("GetSelectedIndexes"))) return err;
    std::exception_ptr other;
    err = fGuard([&] { return fTouchProject(suites); }, other);
    const A_Err endErr = group.fEnd();
    if (other) std::rethrow_exception(other);
    if (err || (err = endErr)) return err;

    if ((err = suites.Get<PF_AdvAppSuite2>()->PF_InfoDrawText3("", "", ""))) return err;
    if ((err = fSelectProps(suites, id, dt.comp, again))) return err;
    for (tSt& p : again) paths.push_back(std::move(p));
    if (counts) counts->insert(counts->end(), ns.begin(), ns.end());
    found = true;
    return A_Err_NONE;
  } catch (A_Err code) {
    return code;
  }
}
