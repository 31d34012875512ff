#include "txt/fTxtRename.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "txt/fTxtSplit.h"

namespace {

// One character of the temporary split: its box in world space, its name
// and layer index.
struct tSplitDt {
  tRect box;
  std::u16string name;
  int idx = 0;
};

// One selected shape layer and the character it matched (none: idx INT_MAX).
struct tRnmLyrDt {
  AEGP_LayerH layer = nullptr;
  int idx = INT_MAX;
  std::u16string name;
};

// The box in world space of the layer's source rectangle at the time: of
// its four corners, since a rotated, mirrored or parented layer puts them
// in any order.
tRect fGetWldRect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                  const A_Time& time) {
  tRect rect;
  fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
  tRect box{0, 0, 0, 0};
  bool first = true;
  for (const tPt3& corner : {tPt3{rect.l, rect.t, 0}, tPt3{rect.r, rect.t, 0}, tPt3{rect.l, rect.b, 0},
                             tPt3{rect.r, rect.b, 0}}) {
    tPt3 w;
    fThrowIf(fToWorld(suites, pluginId, comp, layer, corner, w));
    box = first ? tRect{w.x, w.y, w.x, w.y}
                : tRect{std::min(box.l, w.x), std::min(box.t, w.y), std::max(box.r, w.x), std::max(box.b, w.y)};
    first = false;
  }
  return box;
}

// The first character of a name: one unit, or both units of a surrogate pair.
std::u16string fFirstChar(const std::u16string& name) {
  const bool pair = name.size() >= 2 && name.at(0) >= 0xD800 && name.at(0) <= 0xDBFF && name.at(1) >= 0xDC00 &&
                    name.at(1) <= 0xDFFF;
  return name.substr(0, pair ? 2 : 1);
}

// Every path of the layer and each path's enclosing shape group.
void fGetNamedItems(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& items) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
  for (tSt& path : paths) {
    tSt group(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, path, group));
    items.push_back(std::move(path));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, group, mn));
    if (mn == SV_MN_VECTOR_GROUP) items.push_back(std::move(group));
  }
}

// Whether the layer already bears the character's name, and its paths and
// their groups the letter.
bool fGetIsNamed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tRnmLyrDt& rec) {
  AEGP_LayerH layer = rec.layer;
  std::u16string now;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, now));
  if (now != rec.name) return false;
  std::vector<tSt> items;
  fGetNamedItems(suites, pluginId, layer, items);
  const std::u16string letter = fFirstChar(rec.name);
  for (tSt& item : items) {
    fThrowIf(fGetStrmNm(suites, pluginId, item, now));
    if (now != letter) return false;
  }
  return true;
}

// Names the layer after the character and its paths and their groups with
// the letter, where they differ.
void fNameLayer(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tRnmLyrDt& rec) {
  fThrowIf(fSetLyrNm(suites, pluginId, rec.layer, rec.name));
  std::vector<tSt> items;
  fGetNamedItems(suites, pluginId, rec.layer, items);
  const std::u16string letter = fFirstChar(rec.name);
  for (tSt& item : items) fThrowIf(fSetStrmNm(suites, pluginId, item, letter));
}

// Whether the layers already stand as one block from minIdx in the order of
// their characters (the unmatched last): any order within one character is
// kept.
bool fGetIsStacked(AEGP_SuiteHandler& suites, const std::vector<tRnmLyrDt>& recs, A_long minIdx) {
  std::vector<std::pair<A_long, int>> at;
  for (const tRnmLyrDt& rec : recs) {
    A_long index = 0;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(rec.layer, &index));
    at.emplace_back(index, rec.idx);
  }
  std::sort(at.begin(), at.end());
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (at.at(i).first != minIdx + static_cast<A_long>(i)) return false;
    if (i > 0 && at.at(i).second < at.at(i - 1).second) return false;
  }
  return true;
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
  // An empty text has nothing to split; one of blanks alone the split
  // refuses, naming the layer.
  std::u16string str;
  fThrowIf(fGetTxt(suites, pluginId, text, time, str));
  if (str.empty()) return A_Err_NONE;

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
  fTxtSplitAcAc(suites, pluginId, 0, 0, nullptr, "rename");
  std::vector<AEGP_LayerH> temps;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, temps));
  std::vector<tSplitDt> chars;
  for (AEGP_LayerH temp : temps) {
    tSplitDt d;
    d.box = fGetWldRect(suites, pluginId, comp, temp, time);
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
  bool named = true;
  for (AEGP_LayerH layer : shapes) {
    tRnmLyrDt rec;
    rec.layer = layer;
    const tRect box = fGetWldRect(suites, pluginId, comp, layer, time);
    const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
    for (const tSplitDt& c : chars) {
      if (c.box.l <= cx && cx <= c.box.r && c.box.t <= cy && cy <= c.box.b) {
        rec.idx = c.idx;
        rec.name = c.name;
        named = named && fGetIsNamed(suites, pluginId, rec);
        break;
      }
    }
    recs.push_back(rec);
  }
  const bool stacked = fGetIsStacked(suites, recs, minIdx);
  // Already named and stacked: the temporary split was all the run did.
  if (named && stacked) throw tNoChange();
  for (const tRnmLyrDt& rec : recs) {
    if (rec.idx != INT_MAX) fNameLayer(suites, pluginId, rec);
  }
  if (stacked) return A_Err_NONE;
  fSortSafe(recs, [](const tRnmLyrDt& a, const tRnmLyrDt& b) { return a.idx > b.idx; });
  for (const tRnmLyrDt& rec : recs) fThrowIf(ls->AEGP_ReorderLayer(rec.layer, minIdx));
  return A_Err_NONE;
}

A_Err fTxtRename(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Text_Rename", fTxtRenameAc);
}
