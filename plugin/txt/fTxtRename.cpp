#include "txt/fTxtRename.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "txt/fTxtSplit.h"
#include "txt/fTxtUtil.h"

namespace {

// One character of the temporary split: its box in world space, as the
// corners (left, top) and (right, bottom) stand, its name and layer index.
struct tSplitDt {
  tPt3 lt, rb;
  std::u16string name;
  int idx = 0;
};

// One selected shape layer and the index of the character it matched.
struct tRnmLyrDt {
  AEGP_LayerH layer = nullptr;
  int idx = INT_MAX;  // no character
};

// The layer's source rectangle at the time, its two corners in world space.
void fGetWldRect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                 const A_Time& time, tPt3& lt, tPt3& rb) {
  tRect rect;
  fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
  fThrowIf(fToWorld(suites, pluginId, comp, layer, tPt3{rect.l, rect.t, 0}, lt));
  fThrowIf(fToWorld(suites, pluginId, comp, layer, tPt3{rect.r, rect.b, 0}, rb));
}

// The first character of a name: one unit, or both units of a surrogate pair.
std::u16string fFirstChar(const std::u16string& name) {
  const bool pair = name.size() >= 2 && name.at(0) >= 0xD800 && name.at(0) <= 0xDBFF && name.at(1) >= 0xDC00 &&
                    name.at(1) <= 0xDFFF;
  return name.substr(0, pair ? 2 : 1);
}

// Names every path of the layer, and each path's enclosing shape group, `letter`.
void fNamePaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::u16string& letter) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  const std::vector<A_UTF16Char> hostLetter = fToHost16(letter);
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
  for (tSt& path : paths) {
    fThrowIf(ds->AEGP_SetStreamName(path.stream, hostLetter.data()));
    tSt group(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, path, group));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, group, mn));
    if (mn == SV_MN_VECTOR_GROUP) fThrowIf(ds->AEGP_SetStreamName(group.stream, hostLetter.data()));
  }
}

}  // namespace

A_Err fTxtRenameAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return A_Err_NONE;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  std::vector<AEGP_LayerH> selected;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, selected));
  AEGP_LayerH text = nullptr;
  std::vector<AEGP_LayerH> shapes;
  for (AEGP_LayerH layer : selected) {
    bool isText = false, isShape = false;
    fThrowIf(fGetIsTxtLyr(suites, pluginId, layer, isText));
    fThrowIf(fGetIsShpLyr(suites, pluginId, layer, isShape));
    if (isText && !text) text = layer;
    if (isShape) shapes.push_back(layer);
  }
  if (!text || shapes.empty()) return A_Err_NONE;
  // Without a visible character the split makes nothing, and the selection
  // it leaves would be the text layer itself.
  std::u16string str;
  fThrowIf(fGetTxt(suites, pluginId, text, time, str));
  if (!fTxtHasVisibleUnit(str)) return A_Err_NONE;

  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long minIdx = INT_MAX;
  for (AEGP_LayerH layer : shapes) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
    minIdx = std::min(minIdx, index);
  }
  AEGP_LayerFlags textFlags = 0;
  fThrowIf(ls->AEGP_GetLayerFlags(text, &textFlags));

  fThrowIf(fSelectLyr(suites, pluginId, comp, text));
  fTxtSplitAcAc(suites, pluginId, 0, 0, nullptr);
  std::vector<AEGP_LayerH> temps;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, temps));
  std::vector<tSplitDt> chars;
  for (AEGP_LayerH temp : temps) {
    tSplitDt d;
    fGetWldRect(suites, pluginId, comp, temp, time, d.lt, d.rb);
    fThrowIf(fGetLyrNm(suites, pluginId, temp, d.name));
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(temp, &index));
    d.idx = static_cast<int>(index);
    chars.push_back(std::move(d));
  }
  for (AEGP_LayerH temp : temps) fThrowIf(ls->AEGP_DeleteLayer(temp));
  // The split's host command hid the text; it was only a temporary step.
  fThrowIf(ls->AEGP_SetLayerFlag(text, AEGP_LayerFlag_VIDEO_ACTIVE, (textFlags & AEGP_LayerFlag_VIDEO_ACTIVE) ? 1 : 0));

  std::vector<tRnmLyrDt> recs;
  for (AEGP_LayerH layer : shapes) {
    tRnmLyrDt rec;
    rec.layer = layer;
    tPt3 lt, rb;
    fGetWldRect(suites, pluginId, comp, layer, time, lt, rb);
    const double cx = (lt.x + rb.x) / 2, cy = (lt.y + rb.y) / 2;
    for (const tSplitDt& c : chars) {
      if (c.lt.x <= cx && cx <= c.rb.x && c.lt.y <= cy && cy <= c.rb.y) {
        rec.idx = c.idx;
        fThrowIf(ls->AEGP_SetLayerName(layer, fToHost16(c.name).data()));
        fNamePaths(suites, pluginId, layer, fFirstChar(c.name));
        break;
      }
    }
    recs.push_back(rec);
  }
  fSortSafe(recs, [](const tRnmLyrDt& a, const tRnmLyrDt& b) { return a.idx > b.idx; });
  for (const tRnmLyrDt& rec : recs) fThrowIf(ls->AEGP_ReorderLayer(rec.layer, minIdx));
  return A_Err_NONE;
}

A_Err fTxtRename(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Text_Rename", fTxtRenameAc);
}
