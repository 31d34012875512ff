#include "ln/fLnxPin.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/host/kwLib_Path1_SelIdxs.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnContent.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "util/fUtilGetGpSrcRect.h"
#include "util/fUtilNames.h"

namespace {

constexpr const char* SV_MN_RECT = "ADBE Vector Shape - Rect";
constexpr const char* SV_MN_FILL = "ADBE Vector Graphic - Fill";
// What each pin command needs chosen.
constexpr const char* SV_NEED_FL = "one vertex of the outline, or two neighbours";
constexpr const char* SV_NEED_LOCK = "two vertices of the outline";
constexpr const char* SV_NEED_MUTE = "vertices of the outline";
constexpr const char* SV_NEED_REMOVE = "vertices of the outline that carry pins";

const AEGP_DynamicStreamSuite5* fDs(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_DynamicStreamSuite5>(); }

const char16_t* fPinName(tPinType type) {
  if (type < SV_PIN_GP || type > SV_PIN_MUTE) throw std::out_of_range("pin type");
  return SV_PINNAME[type];
}

tPinColor fPinColor(tPinType type) {
  switch (type) {
    case SV_PIN_STT: return COL_STT;
    case SV_PIN_END: return COL_END;
    case SV_PIN_LOCK: return COL_LOCK;
    case SV_PIN_MUTE: return COL_MUTE;
    default: throw std::out_of_range("pin colour");
  }
}

void fGetCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, tSt& contents) {
  tSt c(suites);
  fThrowIf(fDs(suites)->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, SV_MN_VECTORS_GROUP, &c.stream));
  contents.fMove(std::move(c));
}

// Only entries of the ring of n vertices stay, in their order.
std::vector<int32_t> fInRing(const std::vector<int>& vertexIdxs, int n) {
  std::vector<int32_t> out;
  for (int k : vertexIdxs) {
    const long long r = 2LL * k;
    if (r >= 0 && r < 2LL * n) out.push_back(static_cast<int32_t>(r));
  }
  return out;
}

// Ring indices of the stored outline taken to the outline worked on: vertex
// k becomes vertex toOutline[k].
std::vector<int32_t> fToOutline(const std::vector<int32_t>& ringIdxs, const std::vector<int>& toOutline) {
  std::vector<int32_t> out;
  for (int32_t r : ringIdxs) out.push_back(2 * toOutline.at(static_cast<std::size_t>(r / 2)));
  return out;
}

// A Start or End list: one vertex, or two neighbours ascending, the pair of
// the last and first vertex as [2(n-1), 0]. False when not usable.
bool fGetFLPinOk(std::vector<int32_t>& list, int n) {
  if (list.empty() || list.size() > 2) return false;
  std::sort(list.begin(), list.end());
  if (list.size() == 1) return true;
  const int a = list.at(0) / 2, b = list.at(1) / 2;
  if (a == b) return false;
  if (a == 0 && b == n - 1) {
    list = {2 * (n - 1), 0};
    return true;
  }
  return b == a + 1;
}

void fRevRing(std::vector<int32_t>& list, int n) {
  for (int32_t& r : list) r = 2 * (n - 1 - r / 2);
}

void fSortFLPin(std::vector<int32_t>& list, int n) {
  std::sort(list.begin(), list.end());
  if (list.size() == 2 && list.at(0) == 0 && list.at(1) == 2 * (n - 1)) std::swap(list.at(0), list.at(1));
}

}  // namespace

bool fGetIsOutlinePath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, std::u16string& name) {
  fThrowIf(fGetStrmNm(suites, pluginId, path, name));
  const std::u16string ogl = SV_NAME_OGL;
  if (name == ogl) return true;
  if (name.size() > 3 && name.compare(0, 3, u"SV_") == 0) return false;
  const AEGP_DynamicStreamSuite5* ds = fDs(suites);
  tSt contents(suites);
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  A_long pathIdx = 0;
  fThrowIf(ds->AEGP_GetStreamIndexInParent(path.stream, &pathIdx));
  std::vector<tSt> siblings;
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &contents, SV_MN_PATH_GROUP, siblings));
  for (tSt& sibling : siblings) {
    std::u16string other;
    fThrowIf(fGetStrmNm(suites, pluginId, sibling, other));
    A_long idx = 0;
    fThrowIf(ds->AEGP_GetStreamIndexInParent(sibling.stream, &idx));
    if (other == ogl && idx != pathIdx) return false;
  }
  return true;
}

void fReportNotOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::u16string& name) {
  const std::string text = "The selected path \"" + f16To8(name) +
                           "\" is not the layer's outline: select vertices of the outline path " +
                           f16To8(SV_NAME_OGL) + " (or of the layer's only path).";
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

// "No Start pin put on "L / P": <why>." (why: "choose <need>", or what
// stands in the way and then what to choose).
void fReportNoPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::u16string& path,
                  tPinType type, const std::string& why) {
  std::u16string layerName;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, layerName));
  const std::string text = "No " + f16To8(fPinName(type)) + " pin put on \"" + f16To8(layerName) + " / " +
                           f16To8(path) + "\": " + why + ".";
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

// "vertex 1", "vertices 3 and 4", "vertices 1, 2 and 4"; more than four (a
// path chosen whole) are counted: "all 28 chosen vertices".
std::string fGetVtxsText(const std::vector<int>& idxs) {
  if (idxs.size() == 1) return "vertex " + fItoS(idxs.at(0));
  if (idxs.size() > 4) return "all " + fItoS(static_cast<long long>(idxs.size())) + " chosen vertices";
  std::string text = "vertices ";
  for (std::size_t i = 0; i < idxs.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == idxs.size() ? " and " : ", ") + fItoS(idxs.at(i));
  }
  return text;
}

bool fGetOrMakePinGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& parent, tPinType type, tSt& out,
                        bool empty) {
  const std::u16string name = fPinName(type);
  tSt group(suites);
  if (!empty) fThrowIf(fGetPropByName(suites, pluginId, parent, name, group));
  const bool made = !group.stream;
  if (made) {
    fThrowIf(fDs(suites)->AEGP_AddStream(pluginId, parent.stream, SV_MN_VECTOR_GROUP, &group.stream));
    fThrowIf(fDs(suites)->AEGP_SetStreamName(group.stream, fToHost16(name).data()));
  }
  fGetCtt(suites, pluginId, group, out);
  return made;
}

void fReOrderGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& contents, int index) {
  tSt group(suites);
  fThrowIf(fDs(suites)->AEGP_GetNewParentStreamRef(pluginId, contents.stream, &group.stream));
  fThrowIf(fDs(suites)->AEGP_ReorderStream(group.stream, index));
  fGetCtt(suites, pluginId, group, contents);
}

void fGetOrMakeRefGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, tSt& pinsCtt) {
  const AEGP_DynamicStreamSuite5* ds = fDs(suites);
  fThrowIf(ds->AEGP_SetStreamName(path.stream, fToHost16(SV_NAME_OGL).data()));
  tSt contents(suites);
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  const bool madePins = fGetOrMakePinGpCtt(suites, pluginId, contents, SV_PIN_GP, pinsCtt);
  A_long pathIdx = 0, pinsIdx = 0;
  fThrowIf(ds->AEGP_GetStreamIndexInParent(path.stream, &pathIdx));
  {
    tSt pinsGp(suites);
    fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, pinsCtt.stream, &pinsGp.stream));
    fThrowIf(ds->AEGP_GetStreamIndexInParent(pinsGp.stream, &pinsIdx));
  }
  // Right after the outline: from above it, that is the outline's own index.
  fReOrderGpCtt(suites, pluginId, pinsCtt, pinsIdx < pathIdx ? pathIdx : pathIdx + 1);
  for (tPinType type : {SV_PIN_MUTE, SV_PIN_LOCK, SV_PIN_END, SV_PIN_STT}) {
    tSt typeCtt(suites);
    // In a SV_Pins made just now the type groups are made without looking for them.
    fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, type, typeCtt, madePins);
    fReOrderGpCtt(suites, pluginId, typeCtt, 0);
  }
}

void fGetTypePins(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                  std::vector<tSt>& pins) {
  tSt typeCtt(suites);
  fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, type, typeCtt);
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &typeCtt, SV_MN_RECT, pins));
}

void fDeleteAllPinIn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& typeCtt) {
  std::vector<tSt> pins;
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &typeCtt, SV_MN_RECT, pins));
  for (std::size_t i = pins.size(); i-- > 0;) fThrowIf(fDs(suites)->AEGP_DeleteStream(pins.at(i).stream));
}

void fGetPinIdxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                 std::vector<int>& idxs) {
  std::vector<tSt> pins;
  fGetTypePins(suites, pluginId, pinsCtt, type, pins);
  for (tSt& pin : pins) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, pin, name));
    const A_long k = fStoI(f16To8(name), -1);
    if (k != -1) idxs.push_back(k);
  }
}

void fDeleteAllPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type) {
  tSt typeCtt(suites);
  fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, type, typeCtt);
  fDeleteAllPinIn(suites, pluginId, typeCtt);
}

void fDeleteIdxPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                   const std::vector<int>& idxs) {
  std::vector<tSt> pins;
  fGetTypePins(suites, pluginId, pinsCtt, type, pins);
  if (pins.empty()) return;
  // Last square first: deleting never moves the squares still to be looked at.
  std::vector<std::size_t> order;
  std::vector<A_long> values;
  for (std::size_t i = pins.size(); i-- > 0;) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, pins.at(i), name));
    order.push_back(i);
    values.push_back(fStoI(f16To8(name), -1));
  }
  auto hit = [&](A_long v) { return v != -1 && std::find(idxs.begin(), idxs.end(), v) != idxs.end(); };
  const AEGP_DynamicStreamSuite5* ds = fDs(suites);
  if (type != SV_PIN_LOCK) {
    for (std::size_t j = 0; j < order.size(); ++j) {
      if (hit(values.at(j))) fThrowIf(ds->AEGP_DeleteStream(pins.at(order.at(j)).stream));
    }
    return;
  }
  // Pairs are taken from the last square: with an odd count the first square is never paired.
  for (std::size_t j = 0; j + 1 < order.size(); j += 2) {
    const A_long a = values.at(j), b = values.at(j + 1);
    if (a == -1 || b == -1 || !(hit(a) || hit(b))) continue;
    fThrowIf(ds->AEGP_DeleteStream(pins.at(order.at(j)).stream));
    fThrowIf(ds->AEGP_DeleteStream(pins.at(order.at(j + 1)).stream));
  }
}

void fApplyPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, const std::vector<int>& idxs,
               AEGP_CompH comp, double size, tPinType type) {
  tSt typeCtt(suites);
  fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, type, typeCtt);
  fApplyPinIn(suites, pluginId, typeCtt, idxs, comp, size, type);
}

void fApplyPinIn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& typeCtt, const std::vector<int>& idxs,
                 AEGP_CompH comp, double size, tPinType type) {
  const AEGP_DynamicStreamSuite5* ds = fDs(suites);
  const tPinColor colour = fPinColor(type);
  const std::u16string expr = f8To16(std::string("var vPath = thisProperty.propertyGroup(6)(\"") +
                                     f16To8(SV_NAME_OGL) +
                                     "\").path; vPath.points()[thisProperty.propertyGroup(1).name];");
  for (int k : idxs) {
    tSt rect(suites);
    fThrowIf(ds->AEGP_AddStream(pluginId, typeCtt.stream, SV_MN_RECT, &rect.stream));
    fThrowIf(ds->AEGP_SetStreamName(rect.stream, fToHost16(f8To16(fItoS(k))).data()));
    fThrowIf(fApplyFxPropExpr(suites, pluginId, comp, rect, "ADBE Vector Rect Position", expr));
    tStVal v(suites);
    v.value.val.two_d = AEGP_TwoDVal{size, size};
    fThrowIf(fApplyFxPropVal(suites, pluginId, comp, rect, "ADBE Vector Rect Size", v));
  }
  tSt fill(suites);
  fThrowIf(fGetPropByMn(suites, pluginId, typeCtt, SV_MN_FILL, fill));
  if (!fill.stream) fThrowIf(ds->AEGP_AddStream(pluginId, typeCtt.stream, SV_MN_FILL, &fill.stream));
  A_long count = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(typeCtt.stream, &count));
  fThrowIf(ds->AEGP_ReorderStream(fill.stream, count - 1));
  tStVal v(suites);
  v.value.val.color = AEGP_ColorVal{colour.alpha, colour.red, colour.green, colour.blue};
  fThrowIf(fApplyFxPropVal(suites, pluginId, comp, fill, "ADBE Vector Fill Color", v));
}

void fGetManualPinDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsGp, const std::vector<int>& toOutline,
                      int n, tPinDt& out) {
  out.valid = 0;
  if (!pinsGp.stream) return;
  fThrowIf(fDs(suites)->AEGP_SetDynamicStreamFlag(pinsGp.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0));
  tSt pinsCtt(suites);
  fGetCtt(suites, pluginId, pinsGp, pinsCtt);
  std::vector<int> stt, end, lock, mute;
  fGetPinIdxs(suites, pluginId, pinsCtt, SV_PIN_STT, stt);
  fGetPinIdxs(suites, pluginId, pinsCtt, SV_PIN_END, end);
  fGetPinIdxs(suites, pluginId, pinsCtt, SV_PIN_LOCK, lock);
  fGetPinIdxs(suites, pluginId, pinsCtt, SV_PIN_MUTE, mute);
  const int stored = static_cast<int>(toOutline.size());
  out.mute = fToOutline(fInRing(mute, stored), toOutline);
  const std::vector<int32_t> locks = fToOutline(fInRing(lock, stored), toOutline);
  for (std::size_t i = 0; i + 1 < locks.size(); i += 2) out.lockPairs.push_back({locks.at(i), locks.at(i + 1)});
  std::vector<int32_t> s = fInRing(stt, stored), e = fInRing(end, stored);
  if (!fGetFLPinOk(s, stored) || !fGetFLPinOk(e, stored)) return;
  // Two pins on vertices merged into one are one pin.
  s = fToOutline(s, toOutline);
  e = fToOutline(e, toOutline);
  for (std::vector<int32_t>* list : {&s, &e}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  if (!fGetFLPinOk(s, n) || !fGetFLPinOk(e, n)) return;
  for (int32_t a : s) {
    if (std::find(e.begin(), e.end(), a) != e.end()) return;
  }
  out.start = s;
  out.end = e;
  out.valid = 1;
}

void fRevPinNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tPinType type, const std::vector<int>& renamed,
               tSt& pinsCtt) {
  std::vector<tSt> pins;
  fGetTypePins(suites, pluginId, pinsCtt, type, pins);
  std::vector<std::size_t> kept, doubled;
  std::vector<int> given;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, pins[i], name));
    const A_long k = fStoI(f16To8(name), -1);
    if (k < 0 || k >= static_cast<A_long>(renamed.size())) continue;
    const int to = renamed.at(static_cast<std::size_t>(k));
    // A square on a vertex that merged into one already pinned goes; Lock
    // squares are paired by their order, so they all stay.
    if (type != SV_PIN_LOCK && std::find(given.begin(), given.end(), to) != given.end()) {
      doubled.push_back(i);
      continue;
    }
    kept.push_back(i);
    given.push_back(to);
  }
  // The squares of a Start or End are alike: they take the vertices in the
  // order the make reads them, ascending, a pair across the closing segment
  // last vertex first.
  if (type == SV_PIN_STT || type == SV_PIN_END) {
    std::sort(given.begin(), given.end());
    if (given.size() == 2 && given.at(1) != given.at(0) + 1) std::swap(given.at(0), given.at(1));
  }
  for (std::size_t j = 0; j < kept.size(); ++j) {
    fThrowIf(fDs(suites)->AEGP_SetStreamName(pins.at(kept[j]).stream, fToHost16(f8To16(fItoS(given.at(j)))).data()));
  }
  // Last square first, as everywhere squares are deleted.
  for (std::size_t i = doubled.size(); i-- > 0;) {
    fThrowIf(fDs(suites)->AEGP_DeleteStream(pins.at(doubled[i]).stream));
  }
}

void fRevPinDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, int n, const std::vector<int>& renamed, tSt& pinsGp,
                tPinDt& pins) {
  fRevRing(pins.start, n);
  fRevRing(pins.end, n);
  fRevRing(pins.mute, n);
  for (std::vector<int32_t>& pair : pins.lockPairs) fRevRing(pair, n);
  fSortFLPin(pins.start, n);
  fSortFLPin(pins.end, n);
  if (!pinsGp.stream) return;
  tSt pinsCtt(suites);
  fGetCtt(suites, pluginId, pinsGp, pinsCtt);
  for (tPinType type : {SV_PIN_STT, SV_PIN_END, SV_PIN_MUTE, SV_PIN_LOCK}) {
    fRevPinNm(suites, pluginId, type, renamed, pinsCtt);
  }
}

A_Err fRevPins(AEGP_SuiteHandler&, AEGP_PluginID, AEGP_LayerH, AEGP_CompH, const A_Time&, bool, bool, bool, double,
               int) {
  return A_Err_NONE;
}

void fApplyAutoFLPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_CompH comp, double pinSize,
                     const tFLsDt& ends) {
  tSt pinsCtt(suites);
  fGetOrMakeRefGpCtt(suites, pluginId, path, pinsCtt);
  {
    tSt pinsGp(suites);
    fThrowIf(fDs(suites)->AEGP_GetNewParentStreamRef(pluginId, pinsCtt.stream, &pinsGp.stream));
    fThrowIf(fDs(suites)->AEGP_SetDynamicStreamFlag(pinsGp.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0));
  }
  std::vector<int> stt, end;
  for (int32_t r : {ends.first, ends.first2}) {
    if (r >= 0) stt.push_back(r / 2);
  }
  for (int32_t r : {ends.last, ends.last2}) {
    if (r >= 0) end.push_back(r / 2);
  }
  // Each type's group is looked up once for both its clearing and its new
  // squares: neither moves it, and nothing else is added beside it meanwhile.
  tSt sttCtt(suites), endCtt(suites);
  fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, SV_PIN_STT, sttCtt);
  fGetOrMakePinGpCtt(suites, pluginId, pinsCtt, SV_PIN_END, endCtt);
  fDeleteAllPinIn(suites, pluginId, sttCtt);
  fDeleteAllPinIn(suites, pluginId, endCtt);
  fApplyPinIn(suites, pluginId, sttCtt, stt, comp, pinSize, SV_PIN_STT);
  fApplyPinIn(suites, pluginId, endCtt, end, comp, pinSize, SV_PIN_END);
}

namespace {

// Start and End: one vertex, or two neighbours as the selection lists them,
// the last and first vertex counting as neighbours when listed 0 then n - 1.
bool fIsFLPinSel(const std::vector<int>& sel, int n) {
  if (sel.size() == 1) return true;
  if (sel.size() != 2) return false;
  return sel.at(1) == sel.at(0) + 1 || (sel.at(0) == 0 && sel.at(1) == n - 1);
}

// The indices the squares of one pin type name, in their order; empty when
// the layer has no such group. Reads only.
std::vector<int> fGetPinIdxsIfAny(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type) {
  std::vector<int> idxs;
  tSt group(suites);
  fThrowIf(fGetPropByName(suites, pluginId, pinsCtt, fPinName(type), group));
  if (!group.stream) return idxs;
  tSt typeCtt(suites);
  fGetCtt(suites, pluginId, group, typeCtt);
  std::vector<tSt> pins;
  fThrowIf(fGetPropsFromGpCttByMn(suites, pluginId, &typeCtt, SV_MN_RECT, pins));
  for (tSt& pin : pins) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, pin, name));
    idxs.push_back(static_cast<int>(fStoI(f16To8(name), -1)));
  }
  return idxs;
}

// The contents of the SV_Pins beside the outline; empty when there is none.
tSt fGetPinsCttIfAny(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path) {
  tSt contents(suites), pinsGp(suites), pinsCtt(suites);
  fThrowIf(fDs(suites)->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  fThrowIf(fGetPropByName(suites, pluginId, contents, SV_NAME_PIN_GP, pinsGp));
  if (pinsGp.stream) fGetCtt(suites, pluginId, pinsGp, pinsCtt);
  return pinsCtt;
}

// The vertices the squares of one type name beside the outline, in order;
// none when it has no such pins. Reads only.
std::vector<int> fGetPinIdxsOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, tPinType type) {
  tSt pinsCtt = fGetPinsCttIfAny(suites, pluginId, path);
  std::vector<int> idxs;
  if (!pinsCtt.stream) return idxs;
  for (int k : fGetPinIdxsIfAny(suites, pluginId, pinsCtt, type)) {
    if (k != -1) idxs.push_back(k);
  }
  return idxs;
}

bool fHits(const std::vector<int>& idxs, const std::vector<int>& sel) {
  for (int k : idxs) {
    if (k != -1 && std::find(sel.begin(), sel.end(), k) != sel.end()) return true;
  }
  return false;
}

// Whether the outline's pins already stand as putting `type` on the selected
// vertices (or, for -1, removing theirs) would leave them: the run then has
// nothing to do and writes nothing. Reads only.
bool fGetIsPinnedAlready(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, int type,
                         const std::vector<int>& sel) {
  tSt pinsCtt = fGetPinsCttIfAny(suites, pluginId, path);
  if (!pinsCtt.stream) return type < 0;
  std::vector<int> own;
  for (tPinType t : {SV_PIN_STT, SV_PIN_END, SV_PIN_LOCK, SV_PIN_MUTE}) {
    std::vector<int> idxs = fGetPinIdxsIfAny(suites, pluginId, pinsCtt, t);
    if (t == type) {
      own = std::move(idxs);
    } else if (fHits(idxs, sel)) {
      return false;
    }
  }
  if (type < 0) return true;
  std::vector<int> want = sel, have = own;
  std::sort(want.begin(), want.end());
  if (type == SV_PIN_STT || type == SV_PIN_END) {
    std::sort(have.begin(), have.end());
    return have == want;
  }
  if (type == SV_PIN_MUTE) {
    for (int k : want) {
      if (std::count(have.begin(), have.end(), k) != 1) return false;
    }
    return true;
  }
  // A Lock: the two vertices are one pair, paired from the last square as
  // removal pairs them, and no other square stands on either.
  std::vector<int> pair;
  for (std::size_t j = have.size(); j >= 2; j -= 2) {
    std::vector<int> p = {have.at(j - 1), have.at(j - 2)};
    if (!fHits(p, sel)) continue;
    if (!pair.empty()) return false;
    pair = p;
  }
  if (have.size() % 2 == 1 && fHits({have.at(0)}, sel)) return false;
  std::sort(pair.begin(), pair.end());
  return pair == want;
}

// Where pins of the type stand: "the Start pin stands on vertex 1", "Mute
// pins stand on vertices 1 and 4".
std::string fGetPinsStandText(tPinType type, std::vector<int> idxs) {
  std::sort(idxs.begin(), idxs.end());
  if (type == SV_PIN_MUTE) {
    return (idxs.size() == 1 ? "a Mute pin stands on " : "Mute pins stand on ") + fGetVtxsText(idxs);
  }
  return "the " + f16To8(fPinName(type)) + " pin stands on " + fGetVtxsText(idxs);
}

// Why a chosen layer offers no path to choose vertices on: its kind has no
// outline, or it holds no path; empty when it holds one. Host errors are
// thrown.
std::string fGetNoPathWhy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::string kind;
  fThrowIf(fGetMatchName(suites, pluginId, layer, kind));
  if (kind == "ADBE Text Layer") return "a text layer has no outline";
  if (kind == "ADBE Camera Layer") return "a camera has no outline";
  if (kind != "ADBE Vector Layer") return "it is no shape layer and has no outline";
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
  return paths.empty() ? "it holds no path" : "";
}

// What a pin command says where the chosen vertices give it nothing to work
// on, in the path tools' words: what it did not do, and what to choose.
struct tPinSay {
  const char* done;
  const char* need;
};

tPinSay fGetPinSay(double type) {
  switch (static_cast<int>(type)) {
    case SV_PIN_STT:
    case SV_PIN_END: return {"pinned", SV_NEED_FL};
    case SV_PIN_LOCK: return {"pinned", SV_NEED_LOCK};
    case SV_PIN_MUTE: return {"pinned", SV_NEED_MUTE};
    default: return {"unpinned", SV_NEED_REMOVE};
  }
}

// True when the chosen vertices lie on one path (of the active layer); when
// they lie on several it is said, naming them. No vertex chosen was said
// before the action ran.
bool fGetIsOnOnePath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& paths, A_Boolean sameParent,
                     A_Boolean found, double type) {
  if (!found || paths.empty()) return false;
  if (sameParent && paths.size() == 1) return true;
  const tPinSay say = fGetPinSay(type);
  AEGP_LayerH layer = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&layer));
  fReportLeft(suites, pluginId, layer, paths, say.done,
              std::string("the chosen vertices lie on more than one path; choose ") + say.need);
  return false;
}

// With no vertex chosen, a chosen layer that has no path to choose one on is
// said to have none (the path tools' "choose ..." would send the user to an
// outline it does not have); true when said. Host errors are thrown.
bool fReportNoPathToPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, double type) {
  AEGP_LayerH layer = nullptr;
  fThrowIf(suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&layer));
  if (!layer) return false;
  const std::string why = fGetNoPathWhy(suites, pluginId, layer);
  if (why.empty()) return false;
  const tPinSay say = fGetPinSay(type);
  const std::string text = std::string("Nothing ") + say.done + " in \"" + fGetLyrNm8(suites, pluginId, layer) +
                           "\": " + why + "; choose, on a shape layer, " + say.need + ".";
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
  return true;
}

using tPinAc = void (*)(AEGP_SuiteHandler&, AEGP_PluginID, std::vector<std::vector<int>>&, std::vector<tSt>&,
                        std::vector<int>*, A_Boolean, A_Boolean, double);

// Reads the selection (with each path's vertex count when `counted`) and
// runs the action in the runner; with no vertex chosen the run only says so,
// as the path tools do. A failed read is thrown.
[[nodiscard]] A_Err fRunPinCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, tPinAc action,
                               double type, bool counted) {
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths;
  std::vector<int> counts;
  bool sameParent = false, found = false;
  fThrowIf(fGetSelIdxss(suites, pluginId, idxss, paths, counted ? &counts : nullptr, sameParent, found));
  if (!found || paths.empty()) {
    return fTryCatch(suites, pluginId, undoName, [type](AEGP_SuiteHandler& s, AEGP_PluginID id) -> A_Err {
      if (fReportNoPathToPin(s, id, type)) return A_Err_NONE;
      std::vector<tSt> none;
      const tPinSay say = fGetPinSay(type);
      fReportNoChosenVtxs(s, id, none, say.done, say.need);
      return A_Err_NONE;
    });
  }
  return fTryCatch(suites, pluginId, undoName, action, idxss, paths, counted ? &counts : nullptr, sameParent, found,
                   type);
}

[[nodiscard]] A_Err fLnxPutPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const char* undoName, double type) {
  return fRunPinCmd(suites, pluginId, undoName, fLnxPutPinAc, type, true);
}

}  // namespace

void fLnxPutPinAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                  std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                  double type) {
  if (!fGetIsOnOnePath(suites, pluginId, paths, sameParent, found, type)) return;
  const tPinType pinType = static_cast<tPinType>(static_cast<int>(type));
  if (pinType < SV_PIN_STT || pinType > SV_PIN_MUTE) throw std::out_of_range("pin type");
  const std::vector<int>& sel = idxss.at(0);
  if (!counts) throw std::out_of_range("vertex counts");
  const int n = counts->at(0);
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  tSt& path = paths.at(0);
  std::u16string name;
  if (!fGetIsOutlinePath(suites, pluginId, path, name)) {
    fReportNotOutline(suites, pluginId, name);
    return;
  }
  // A choice that makes no pin is said, and so are pins that already stand
  // so: the run changes nothing. A path chosen whole reads as every vertex
  // chosen (a pin command leaves its path chosen so), which is said as such.
  const bool flOk = (pinType != SV_PIN_STT && pinType != SV_PIN_END) || fIsFLPinSel(sel, n);
  const bool lockOk = pinType != SV_PIN_LOCK || sel.size() == 2;
  if (!flOk || !lockOk) {
    const std::string need = std::string("choose ") + (flOk ? SV_NEED_LOCK : SV_NEED_FL);
    if (static_cast<long long>(sel.size()) < n) {
      fReportNoPin(suites, pluginId, layer, name, pinType, need);
      return;
    }
    std::string where;
    if (!flOk) {
      const std::vector<int> have = fGetPinIdxsOf(suites, pluginId, path, pinType);
      if (!have.empty()) where = " (" + fGetPinsStandText(pinType, have) + ")";
    }
    fReportNoPin(suites, pluginId, layer, name, pinType,
                 "the whole path is chosen, or every vertex of it" + where + "; " + need);
    return;
  }
  if (fGetIsPinnedAlready(suites, pluginId, path, pinType, sel)) {
    const std::string text = "Nothing pinned in \"" + fGetLyrNm8(suites, pluginId, layer) +
                             "\": " + fGetPinsStandText(pinType, sel) + " already.";
    fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
    return;
  }
  fEyeOffFilterMergeProps(suites, pluginId, layer);
  tGpSrcRectDt rectDt;
  fGetGpSrcRectDt(suites, pluginId, path, layer, time, comp, rectDt);
  tSt pinsCtt(suites);
  fGetOrMakeRefGpCtt(suites, pluginId, path, pinsCtt);
  if (pinType == SV_PIN_STT || pinType == SV_PIN_END) fDeleteAllPin(suites, pluginId, pinsCtt, pinType);
  // A vertex carries one pin at most; a vertex of a Lock pair frees the whole pair.
  for (tPinType t : {SV_PIN_STT, SV_PIN_END, SV_PIN_LOCK, SV_PIN_MUTE}) {
    fDeleteIdxPin(suites, pluginId, pinsCtt, t, sel);
  }
  fApplyPin(suites, pluginId, pinsCtt, sel, comp, rectDt.pinSize, pinType);
}

A_Err fLnxPutPinStt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fLnxPutPin(suites, pluginId, "SV_Animation_Start", 1.0);
}
A_Err fLnxPutPinEnd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fLnxPutPin(suites, pluginId, "SV_Animation_End", 2.0);
}
A_Err fLnxPutPinLock(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fLnxPutPin(suites, pluginId, "SV_Animation_Lock", 3.0);
}
A_Err fLnxPutPinMute(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fLnxPutPin(suites, pluginId, "SV_Animation_Mute", 4.0);
}

void fLnxDeletePinAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                     std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double type) {
  if (!fGetIsOnOnePath(suites, pluginId, paths, sameParent, found, type)) return;
  const std::vector<int>& sel = idxss.at(0);
  std::u16string name;
  if (!fGetIsOutlinePath(suites, pluginId, paths.at(0), name)) {
    fReportNotOutline(suites, pluginId, name);
    return;
  }
  // No pin on the chosen vertices: nothing to remove, which is said as the
  // path tools say there is nothing left to do.
  if (fGetIsPinnedAlready(suites, pluginId, paths.at(0), -1, sel)) {
    AEGP_LayerH layer = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&layer));
    const std::string where = layer ? " in \"" + fGetLyrNm8(suites, pluginId, layer) + "\"" : "";
    const std::string text = std::string("Nothing ") + fGetPinSay(type).done + where +
                             ": no pin stands on the chosen vertices; choose " + SV_NEED_REMOVE + ".";
    fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
    return;
  }
  tSt pinsCtt(suites);
  fGetOrMakeRefGpCtt(suites, pluginId, paths.at(0), pinsCtt);
  for (tPinType t : {SV_PIN_STT, SV_PIN_END, SV_PIN_LOCK, SV_PIN_MUTE}) {
    fDeleteIdxPin(suites, pluginId, pinsCtt, t, sel);
  }
}

A_Err fLnxDeletePin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPinCmd(suites, pluginId, "SV_Animation_Remove", fLnxDeletePinAc, -1.0, false);
}
