#include "ex/fExPreComp.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "sq/fSqUtil.h"
#include "suites/Command.h"
#include "suites/Comp.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilGetLyrsCtrPt.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

const AEGP_LayerSuite15* fLs(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_LayerSuite15>(); }

void fSetStartS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double seconds, const A_Time& frame) {
  const A_Time t = fToTm(seconds, frame);
  fThrowIf(fLs(suites)->AEGP_SetLayerOffset(layer, &t));
}

double fGetStartS(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  double s = 0.0;
  fThrowIf(fGetStartTimeS(suites, layer, s));
  return s;
}

void fSetLyrStrm3(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                  AEGP_LayerStream which, double x, double y, double z) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  AEGP_StreamValue2 v{};
  v.val.three_d = AEGP_ThreeDVal{x, y, z};
  fThrowIf(fSetValue(suites, pluginId, stream, comp, &v));
}

AEGP_ThreeDVal fGetLyrStrm3(AEGP_SuiteHandler& suites, AEGP_LayerH layer, AEGP_LayerStream which,
                            const A_Time& time) {
  tStVal v(suites);
  v.fGetLyrVal(layer, which, time, 0);
  return v.value.val.three_d;
}

bool fGetIsKeyed(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  A_long n = 0;
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(stream.stream, &n));
  return n > 0;
}

// The pasted layers keep the place the composition layer showed them at: its
// transform (parents included) goes onto every pasted layer without a parent.
// Exact for moves, rotations and uniform scales, the transforms pre-compose
// leaves; an animated transform is left as it is.
void fKeepShownPlace(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                     AEGP_LayerH outer, const std::vector<AEGP_LayerH>& pasted) {
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, outer, m));
  const double a = m.mat[0][0], b = m.mat[0][1], c = m.mat[1][0], d = m.mat[1][1];
  const double ex = m.mat[3][0], ey = m.mat[3][1];
  auto near = [](double v, double w) { return std::fabs(v - w) < 1e-9; };
  if (near(a, 1) && near(b, 0) && near(c, 0) && near(d, 1) && near(ex, 0) && near(ey, 0)) return;
  const double sx = std::hypot(a, b);
  if (sx == 0.0) return;
  const double sy = (a * d - b * c) / sx;
  const double rot = std::atan2(b, a) / fToRad(1.0);
  for (AEGP_LayerH layer : pasted) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(layer, &parent));
    if (parent) continue;
    bool keyed = false;
    for (AEGP_LayerStream s : {AEGP_LayerStream_POSITION, AEGP_LayerStream_SCALE, AEGP_LayerStream_ROTATION}) {
      keyed = keyed || fGetIsKeyed(suites, pluginId, layer, s);
    }
    if (keyed) continue;
    const AEGP_ThreeDVal p = fGetLyrStrm3(suites, layer, AEGP_LayerStream_POSITION, time);
    const AEGP_ThreeDVal s = fGetLyrStrm3(suites, layer, AEGP_LayerStream_SCALE, time);
    tStVal r(suites);
    r.fGetLyrVal(layer, AEGP_LayerStream_ROTATION, time, 1);
    const tPt3 q = fGetPt3FromMtx(m, tPt3{p.x, p.y, 0.0});
    fSetLyrStrm3(suites, pluginId, comp, layer, AEGP_LayerStream_POSITION, q.x, q.y, p.z);
    fSetLyrStrm3(suites, pluginId, comp, layer, AEGP_LayerStream_SCALE, s.x * sx, s.y * sy, s.z);
    tSt rotation(suites);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, AEGP_LayerStream_ROTATION,
                                                                      &rotation.stream));
    AEGP_StreamValue2 v{};
    v.val.one_d = r.value.val.one_d + rot;
    fThrowIf(fSetValue(suites, pluginId, rotation, comp, &v));
  }
}

struct tCmpDt {
  AEGP_LayerH layer = nullptr;
  AEGP_ItemH item = nullptr;
  AEGP_CompH comp = nullptr;
  double start = 0.0;
  AEGP_ItemH folder = nullptr;
  A_long folderId = -1;  // -1: the root folder, which is never removed
};

}  // namespace

double fGetFstInPtSec(AEGP_SuiteHandler& suites, const std::vector<AEGP_LayerH>& layers) {
  double first = 0.0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    double t = 0.0;
    fThrowIf(fGetInPointS(suites, layers.at(i), 1, t));
    if (i == 0 || t < first) first = t;
  }
  return first;
}

A_Err fExPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Extra_Precomp", fExPreCompAc);
}

void fExPreCompAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  if (!fGetExCmp(suites, pluginId, cmp) || cmp.selected.empty()) return;
  AEGP_CompH comp = cmp.comp;
  const A_Time& time = cmp.time;
  const A_Time& frame = cmp.frame;
  std::vector<tSVLyrDt> dts;
  fGetSVLyrDts(suites, pluginId, comp, cmp.selected, dts);
  if (dts.empty()) return;

  std::vector<std::vector<std::size_t>> runs;
  for (std::size_t i = 0; i < dts.size(); ++i) {
    if (i == 0 || dts.at(i).nameKey != dts.at(i - 1).nameKey) runs.emplace_back();
    runs.back().push_back(i);
  }

  std::vector<AEGP_LayerH> made;
  std::vector<AEGP_ItemH> items;
  for (const std::vector<std::size_t>& run : runs) {
    std::vector<AEGP_LayerH> layers;
    for (std::size_t i : run) layers.push_back(dts.at(i).layer);
    const double t0 = fGetFstInPtSec(suites, layers);
    tPt3 centre;
    fGetLyrsCtrPt(suites, pluginId, layers, comp, time, centre);
    std::vector<int> indices;
    for (AEGP_LayerH l : layers) {
      A_long index = 0;
      fThrowIf(fLs(suites)->AEGP_GetLayerIndex(l, &index));
      indices.push_back(static_cast<int>(index));
    }
    AEGP_LayerH pre = nullptr;
    fThrowIf(fPreComp(suites, pluginId, indices, dts.at(run.at(0)).nameKey, 1, pre));
    if (!pre) continue;
    fThrowIf(fLs(suites)->AEGP_SetLayerFlag(pre, AEGP_LayerFlag_COLLAPSE, 1));
    const AEGP_ThreeDVal position = fGetLyrStrm3(suites, pre, AEGP_LayerStream_POSITION, time);
    const AEGP_ThreeDVal anchor = fGetLyrStrm3(suites, pre, AEGP_LayerStream_ANCHORPOINT, time);
    fSetLyrStrm3(suites, pluginId, comp, pre, AEGP_LayerStream_POSITION, centre.x, centre.y, 0.0);
    fSetLyrStrm3(suites, pluginId, comp, pre, AEGP_LayerStream_ANCHORPOINT, anchor.x - (position.x - centre.x),
                 anchor.y - (position.y - centre.y), 0.0);
    fSetStartS(suites, pre, t0, frame);

    const AEGP_ItemH item = fGetLyrSource(suites, pre);
    AEGP_CompH inner = nullptr;
    fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFromItem(item, &inner));
    std::vector<AEGP_LayerH> content;
    fThrowIf(fGetAllLyrs(suites, pluginId, inner, content));
    const double t1 = fGetFstInPtSec(suites, content);
    for (AEGP_LayerH l : content) fSetStartS(suites, l, fGetStartS(suites, l) - t1, frame);
    made.push_back(pre);
    items.push_back(item);
  }
  fThrowIf(fSelectLyrs(suites, pluginId, comp, made));

  AEGP_ItemH compItem = nullptr, parent = nullptr, folder = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &compItem));
  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  fThrowIf(is->AEGP_GetItemParentFolder(compItem, &parent));
  fThrowIf(is->AEGP_CreateNewFolder(fToHost16(SV_NAME_PRECMPFLD).data(), parent, &folder));
  for (AEGP_ItemH item : items) fThrowIf(is->AEGP_SetItemParentFolder(item, folder));
}

A_Err fExDeComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Extra_Decomp", fExDeCompAc);
}

A_Err fExDeCompAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  if (!fGetExCmp(suites, pluginId, cmp)) return A_Err_NONE;
  AEGP_CompH comp = cmp.comp;
  const A_Time& time = cmp.time;
  const A_Time& frame = cmp.frame;
  AEGP_ItemH compItem = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &compItem));
  if (!compItem) return A_Err_NONE;
  std::vector<AEGP_LayerH> kept;
  for (AEGP_LayerH l : cmp.selected) {
    bool isComp = false;
    fThrowIf(fGetIsCmpLyr(suites, pluginId, l, isComp));
    if (isComp) kept.push_back(l);
  }
  if (kept.empty()) return A_Err_NONE;

  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  std::vector<tCmpDt> dts;
  for (AEGP_LayerH l : kept) {
    tCmpDt dt;
    dt.layer = l;
    dt.item = fGetLyrSource(suites, l);
    fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFromItem(dt.item, &dt.comp));
    dt.start = fGetStartS(suites, l);
    fThrowIf(is->AEGP_GetItemParentFolder(dt.item, &dt.folder));
    if (dt.folder) fThrowIf(is->AEGP_GetItemID(dt.folder, &dt.folderId));
    dts.push_back(dt);
  }

  for (tCmpDt& dt : dts) {
    bool opened = false;
    fThrowIf(fOpenInViewer(suites, pluginId, dt.item, opened));
    if (!opened) continue;
    std::vector<AEGP_LayerH> inner;
    fThrowIf(fGetAllLyrs(suites, pluginId, dt.comp, inner));
    if (inner.empty()) continue;
    fThrowIf(fSelectLyrs(suites, pluginId, dt.comp, inner));
    fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_COPY));
    std::vector<std::u16string> names;
    for (AEGP_LayerH l : inner) {
      names.emplace_back();
      fThrowIf(fGetLyrNm(suites, pluginId, l, names.back()));
    }
    fThrowIf(fOpenInViewer(suites, pluginId, compItem, opened));
    if (!opened) continue;
    fThrowIf(fSelectLyr(suites, pluginId, comp, dt.layer));
    fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_PASTE));
    std::vector<AEGP_LayerH> pasted;
    fThrowIf(fGetSelLyrs(suites, pluginId, comp, pasted));

    const double shift = dt.start - fGetFstInPtSec(suites, pasted);
    for (AEGP_LayerH l : pasted) fSetStartS(suites, l, fGetStartS(suites, l) + shift, frame);
    if (!pasted.empty() && pasted.size() == names.size()) {
      for (std::size_t k = 0; k < pasted.size(); ++k) {
        std::u16string name;
        fThrowIf(fGetLyrNm(suites, pluginId, pasted.at(k), name));
        if (name != names.at(k)) {
          fThrowIf(fLs(suites)->AEGP_SetLayerName(pasted.at(k), fToHost16(names.at(k)).data()));
        }
      }
    }
    fKeepShownPlace(suites, pluginId, comp, time, dt.layer, pasted);
    fDeleteLyrs(suites, pluginId, comp, {tDelDt{dt.layer, dt.item}});
  }

  // Each folder once; a folder left empty goes when it is one of ours.
  std::vector<tCmpDt> byFolder = dts;
  fSortSafe(byFolder, [](const tCmpDt& x, const tCmpDt& y) { return x.folderId < y.folderId; });
  const std::regex pattern = fRegex("^" + f16To8(SV_NAME_PRECMPFLD) + ".*");
  for (std::size_t i = 0; i < byFolder.size(); ++i) {
    const tCmpDt& dt = byFolder.at(i);
    if (dt.folderId < 0 || (i > 0 && byFolder.at(i - 1).folderId == dt.folderId)) continue;
    std::vector<AEGP_ItemH> contents;
    AEGP_ItemH folder = dt.folder;
    fThrowIf(fGetItemsInFolder(suites, pluginId, folder, contents));
    if (!contents.empty()) continue;
    std::u16string name;
    fThrowIf(fGetItemNm(suites, pluginId, folder, name));
    if (std::regex_match(f16To8(name), pattern)) fThrowIf(is->AEGP_DeleteItem(folder));
  }
  return A_Err_NONE;
}
