#include "ui/fUiReplace.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilGetLyrsCtrPt.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"

namespace {

const AEGP_LayerSuite15* fLs(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_LayerSuite15>(); }

int fGetIdx(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  A_long index = 0;
  fThrowIf(fLs(suites)->AEGP_GetLayerIndex(layer, &index));
  return static_cast<int>(index);
}

std::string fGetName8(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  return f16To8(name);
}

void fSetName8(AEGP_SuiteHandler& suites, AEGP_LayerH layer, const std::string& name) {
  fThrowIf(fLs(suites)->AEGP_SetLayerName(layer, fToHost16(f8To16(name)).data()));
}

std::string fGetKey(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::string key;
  fGetNameRep(suites, pluginId, layer, key);
  return key;
}

// The occurrence number of a name of the form "c (N)...": the digits in the
// brackets, never the character, which may itself be a digit ("1 (3)").
A_long fGetOccNum(const std::string& name) { return fGetFstNmNum(name.substr(1)); }

void fSetOccNum(std::string& name, const std::string& number) {
  std::string rest = name.substr(1);
  fRepFstNmNum(rest, number);
  name.replace(1, std::string::npos, rest);
}

// The copies take the next free occurrence number of their character: one
// more than the largest number any layer named after that character carries.
void fRenumber(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
               const std::vector<AEGP_LayerH>& copies) {
  const std::string first = fGetName8(suites, pluginId, copies.at(0));
  if (first.empty() || !fGetIsNameRepPrn(first) || fGetOccNum(first) == -1) return;
  const char c = first.at(0);
  A_long count = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &count));
  A_long most = -1;
  for (A_long i = 0; i < count; ++i) {
    AEGP_LayerH l = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetCompLayerByIndex(comp, i, &l));
    const std::string name = fGetName8(suites, pluginId, l);
    if (name.empty() || !fGetIsNameRepPrn(name) || name.at(0) != c) continue;
    const A_long number = fGetOccNum(name);
    if (number == -1) return;
    most = std::max(most, number);
  }
  const std::string next = fItoS(static_cast<long long>(most) + 1);
  for (AEGP_LayerH copy : copies) {
    std::string name = fGetName8(suites, pluginId, copy);
    fSetOccNum(name, next);
    fSetName8(suites, copy, name);
  }
}

}  // namespace

void fGetUpDownSameNmLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                          std::vector<AEGP_LayerH>& run) {
  const int i = fGetIdx(suites, layer);
  A_long n = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &n));
  const std::string key = fGetKey(suites, pluginId, layer);
  auto sameKeyAt = [&](int at, AEGP_LayerH& out) {
    fThrowIf(fLs(suites)->AEGP_GetCompLayerByIndex(comp, at, &out));
    return fGetKey(suites, pluginId, out) == key;
  };
  std::vector<AEGP_LayerH> up, down;
  for (int at = i - 1; at >= 0; --at) {
    AEGP_LayerH l = nullptr;
    if (!sameKeyAt(at, l)) break;
    up.push_back(l);
  }
  for (int at = i + 1; at < n; ++at) {
    AEGP_LayerH l = nullptr;
    if (!sameKeyAt(at, l)) break;
    down.push_back(l);
  }
  run.insert(run.end(), up.rbegin(), up.rend());
  run.push_back(layer);
  run.insert(run.end(), down.begin(), down.end());
}

A_Err fUiReplace(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Replace", fUiReplaceAc);
}

void fUiReplaceAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  if (shapes.size() < 2) return;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));

  std::vector<AEGP_LayerH> source, target;
  fGetUpDownSameNmLyrs(suites, pluginId, shapes.front(), comp, source);
  fGetUpDownSameNmLyrs(suites, pluginId, shapes.back(), comp, target);
  const int a1 = fGetIdx(suites, source.front()), a2 = fGetIdx(suites, source.back());
  const int b1 = fGetIdx(suites, target.front()), b2 = fGetIdx(suites, target.back());
  if (a1 == b1) return;
  if (a1 < b1 ? !(a2 < b1) : !(b2 < a1)) return;

  tPt3 cA, cB;
  fGetLyrsCtrPt(suites, pluginId, source, comp, time, cA);
  fGetLyrsCtrPt(suites, pluginId, target, comp, time, cB);

  std::vector<tPt3> offsets;
  for (AEGP_LayerH l : source) {
    tStVal anchor(suites);
    anchor.fGetLyrVal(l, AEGP_LayerStream_ANCHORPOINT, time, 0);
    const AEGP_ThreeDVal& a = anchor.value.val.three_d;
    tPt3 world;
    fThrowIf(fToWorld(suites, pluginId, comp, l, tPt3{a.x, a.y, a.z}, world));
    offsets.push_back(world - cA);
  }

  std::vector<AEGP_LayerH> copies;
  for (AEGP_LayerH l : source) {
    AEGP_LayerH copy = nullptr;
    fThrowIf(fLs(suites)->AEGP_DuplicateLayer(l, &copy));
    std::string name = fGetName8(suites, pluginId, copy);
    fDelEndNumStr(name);
    fSetName8(suites, copy, name);
    copies.push_back(copy);
  }

  for (std::size_t i = 0; i < copies.size(); ++i) {
    AEGP_LayerH copy = copies.at(i);
    tPt3 to = offsets.at(i) + cB;
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(copy, &parent));
    if (parent) {
      tPt3 inParent;
      fThrowIf(fFromWorld(suites, pluginId, comp, parent, to, inParent));
      to = inParent;
    }
    tSt position(suites);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, copy, AEGP_LayerStream_POSITION,
                                                                       &position.stream));
    AEGP_StreamValue2 v{};
    v.val.three_d = AEGP_ThreeDVal{to.x, to.y, to.z};
    fThrowIf(fSetValue(suites, pluginId, position, comp, &v));
  }

  A_long n = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &n));
  for (AEGP_LayerH copy : copies) fThrowIf(fLs(suites)->AEGP_ReorderLayer(copy, n - 1));
  const int at = fGetIdx(suites, target.front());
  for (auto it = copies.rbegin(); it != copies.rend(); ++it) fThrowIf(fLs(suites)->AEGP_ReorderLayer(*it, at));
  for (AEGP_LayerH l : target) fThrowIf(fLs(suites)->AEGP_DeleteLayer(l));

  fRenumber(suites, pluginId, comp, copies);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, copies));
}
