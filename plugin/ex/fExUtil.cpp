/*
 * Shared helpers for the trail commands. They read the active composition's state and collect the
 * bones of animated layers in a common space. They smooth the join between two open paths and
 * transform vertices by a matrix. They turn span lengths into start and end percentages and build
 * the trail expression from them. They also set expressions, move in-points, and delete layers,
 * taking a source item along when no other layer uses it.
 */
#include "ex/fExUtil.h"

#include <algorithm>
#include <cmath>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnNames.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// The pieces of the trail expression; the tracker's name stands between the
// two name pieces.
const char* const vTrailExprSttPar = "var vSttPar = ";
const char* const vTrailExprSC = ";";
const char* const vTrailExprEndPar = "var vEndPar = ";
const char* const vTrailExprNmF = "var vLyr = thisComp.layer(\"";
const char* const vTrailExprNmL = "\");";
// Maps the tracker's SV_Value onto 0 to 100 between vSttPar and vEndPar, clamped at both ends. For
// example, with start 20 and end 40, a value of 30 gives 50, 15 gives 0, and 45 gives 100.
const char* const vTrailExprL = R"(
        var vSld = vLyr.effect("SV_Value")("ADBE Slider Control-0001");
        if(vSld.numKeys === 0){100};
        var vVal = vSld.valueAtTime(time);
        if(vVal <= vSttPar){0;}
        else if(vEndPar <= vVal){100;}
        else{linear(vVal,vSttPar,vEndPar,0,100)};
    )";

// The bone of one layer in its group's space, and the group; bone stays
// empty when the layer has none.
void fGetBone(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time,
              tSt& group, std::vector<tVio>& bone) {
  // Each step can come back empty: no group named SV_NAME_BONEGP, no path named SV_NAME_BONE, or a
  // property that is not a shape path group. Any of these leaves `bone` empty.
  tSt root(suites);
  fThrowIf(fGetRootProp(suites, pluginId, layer, root));
  fThrowIf(fGetPropByName(suites, pluginId, root, SV_NAME_BONEGP, group));
  if (!group.stream) return;
  tSt contents(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(
      pluginId, group.stream, "ADBE Vectors Group", &contents.stream));
  tSt path(suites);
  fThrowIf(fGetPropByName(suites, pluginId, contents, SV_NAME_BONE, path));
  if (!path.stream) return;
  std::string matchName;
  fThrowIf(fGetMatchName(suites, pluginId, path, matchName));
  if (matchName != "ADBE Vector Shape - Group") return;
  fThrowIf(fGetVios(suites, pluginId, path, time, bone));
}

// A zero-length vector returns the zero vector instead of dividing by zero, so a tangent-less
// vertex gives a zero handle.
tPt fUnitOrZero(const tPt& v) {
  const double len = std::hypot(v.x, v.y);
  return len == 0.0 ? tPt{0, 0} : tPt{v.x / len, v.y / len};
}

}  // namespace

// Returns false without an active composition. Otherwise it fills the time, the frame duration and
// the selected layers.
bool fGetExCmp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tExCmp& cmp) {
  fThrowIf(fGetActCmp(suites, cmp.comp));
  if (!cmp.comp) return false;
  fThrowIf(fGetTime(suites, cmp.comp, cmp.time));
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(cmp.comp, &cmp.frame));
  fThrowIf(fGetSelLyrs(suites, pluginId, cmp.comp, cmp.selected));
  return true;
}

// Bones are appended to `bones`, and `dts` is cut down to the layers that gave one, so dts[i] and
// the bone appended for it stay paired.
void fGetBonesFromSVLyrDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                           const A_Time& time, std::vector<tSVLyrDt>& dts,
                           std::vector<std::vector<tVio>>& bones) {
  std::vector<tSVLyrDt> kept;
  for (tSVLyrDt& dt : dts) {
    tSt group(suites);
    std::vector<tVio> bone;
    fGetBone(suites, pluginId, dt.layer, time, group, bone);
    if (bone.empty()) continue;
    A_Matrix4 m = fGetIdtMtx();
    fThrowIf(fGetToWldMtx(suites, pluginId, comp, dt.layer, m));
    fThrowIf(fGetFromGpMtx(suites, pluginId, comp, group, m));
    fTfmVios(m, bone);
    bones.push_back(std::move(bone));
    kept.push_back(std::move(dt));
  }
  dts = std::move(kept);
}

// Sets a's last out-tangent and b's first in-tangent, each pointing opposite the direction
// fGetVioDirVecIn or fGetVioDirVecOut gives. Each handle's length is `smoothness` percent of the
// straight gap. For example, a 200 px gap at 50 gives 100 px handles. Paths with fewer than two
// vertices are left as they are.
void fSmoothTwoOpen(std::vector<tVio>& a, std::vector<tVio>& b, double smoothness) {
  if (a.size() < 2 || b.size() < 2) return;
  tVio& last = a.at(a.size() - 1);
  tVio& first = b.at(0);
  const tPt uA = fUnitOrZero(fGetVioDirVecIn(last, a.at(a.size() - 2))) * -1.0;
  const tPt uB = fUnitOrZero(fGetVioDirVecOut(first, b.at(1))) * -1.0;
  const double h = smoothness / 100.0 * std::hypot(first.pt.x - last.pt.x, first.pt.y - last.pt.y);
  last.tanOut = uA * h;
  first.tanIn = uB * h;
}

// fGetVioFromMtx builds a new vertex, so idx is saved and restored around it.
void fTfmVios(const A_Matrix4& m, std::vector<tVio>& vios) {
  for (tVio& v : vios) {
    const int32_t idx = v.idx;
    v = fGetVioFromMtx(m, PF_PathVertex{v.pt.x, v.pt.y, v.tanIn.x, v.tanIn.y, v.tanOut.x, v.tanOut.y});
    v.idx = idx;
  }
}

// Cuts are running percentages of the total. Starting after the lead share, consecutive cut pairs
// are taken two at a time, which skips the bridges between them. For example, shares 10, 30, 60
// with no lead or tail give cuts 0, 10, 40, 100 and the pairs (0, 10) and (40, 100). A total that
// is not finite or is at most 0 gives an empty result.
std::vector<tFLPar> fGetFLPars(const std::vector<double>& shares, bool lead, bool tail) {
  long double sum = 0.0L;
  for (double s : shares) sum += s;
  const double total = static_cast<double>(sum);
  if (!std::isfinite(total) || total <= 0.0) return {};
  std::vector<double> cuts{0.0};
  for (double s : shares) cuts.push_back(cuts.back() + s / total * 100.0);
  std::size_t from = lead ? 1 : 0;
  std::size_t to = cuts.size() - (tail ? 1 : 0);  // one past the last cut kept
  std::vector<tFLPar> pars;
  for (std::size_t j = from; j + 1 < to; j += 2) pars.push_back(tFLPar{cuts.at(j), cuts.at(j + 1)});
  return pars;
}

std::string fGetExprStrLit(const std::string& name) { return fGetScriptStrLit(name); }

// The tracker name goes in without the literal's first and last characters, because vTrailExprNmF
// and vTrailExprNmL already supply the quotes around it.
std::u16string fGetTrailExpr(const tFLPar& par, const std::string& trackerName) {
  // The name goes in after flattening: flattening would also cut it at a
  // "//" it holds.
  const char kName = '\x01';
  std::string text = std::string(vTrailExprSttPar) + fDtoS(par.start) + vTrailExprSC + vTrailExprEndPar +
                     fDtoS(par.end) + vTrailExprSC + vTrailExprNmF + kName + vTrailExprNmL + vTrailExprL;
  fDeleteExprComment(text);
  const std::string literal = fGetExprStrLit(trackerName);
  text.replace(text.find(kName), 1, literal.substr(1, literal.size() - 2));
  return f8To16(text);
}

void fSetStrmExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_StreamRefH stream,
                  const std::u16string& text) {
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, stream, fToHost16(text).data()));
}

// The offset is chosen so the in-point lands at t0. For example, with in-point 3, start 1 and t0
// 5, the offset becomes 3 and the in-point moves to 5.
void fMoveInPointTo(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double t0, const A_Time& frame) {
  double inPoint = 0.0, start = 0.0;
  fThrowIf(fGetInPointS(suites, layer, 1, inPoint));
  fThrowIf(fGetStartTimeS(suites, layer, start));
  const A_Time offset = fToTm(t0 - inPoint + start, frame);
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_SetLayerOffset(layer, &offset));
}

AEGP_ItemH fGetLyrSource(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  AEGP_ItemH item = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerSourceItem(layer, &item));
  return item;
}

// Each distinct source item is checked: if it is used in at most one composition (by fGetUsedNum
// on its first layer to delete) and every layer using it in this composition is being deleted, the
// item itself is deleted at the end instead of those layers. For example, two deleted particle
// layers sharing one solid take the solid with them; with a third user, only the two layers go.
// Layers without a source are always deleted one by one.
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
    int users = 0, deleted = 0, comps = 0;
    for (AEGP_LayerH l : all) users += fGetLyrSource(suites, l) == item;
    for (const tDelDt& d : dels) deleted += d.source == item;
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
