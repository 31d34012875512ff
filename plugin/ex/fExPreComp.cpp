/*
 * Pre-composes runs of selected animated layers and de-composes selected composition layers again,
 * keeping where and when everything is shown. fExPreCompAc splits the selected layers into runs of
 * consecutive equal name keys. It passes over any run that would cut a parent link and names those
 * links in a message. Each other run becomes a collapsed composition layer that is centred on its
 * content and starts at its earliest in-point, and the new items are filed in a new folder.
 * fExDeCompAc copies each composition's layers, pastes them above its layer and re-times them,
 * then fKeepShownPlace restores their placement before the composition layer is deleted. The
 * host's copy and paste act on the current selection and viewer, so each command is preceded by
 * the selection or opening it needs.
 */
#include "ex/fExPreComp.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Script.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Command.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "suites/Utility.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilGetLyrsCtrPt.h"
#include "util/fUtilGetSelSVLyrDts.h"

namespace {

// The parent that de-compose gives pasted layers it cannot place otherwise.
constexpr const char16_t* SV_NAME_DECMPNULL = u"SV_Decomp";

const AEGP_LayerSuite15* fLs(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_LayerSuite15>(); }

// The start time is rounded to the frame grid through fToTm before it is written as the layer
// offset.
void fSetStartS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double seconds, const A_Time& frame) {
  const A_Time t = fToTm(seconds, frame);
  fThrowIf(fLs(suites)->AEGP_SetLayerOffset(layer, &t));
}

double fGetStartS(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  double s = 0.0;
  fThrowIf(fGetStartTimeS(suites, layer, s));
  return s;
}

// Writes all three components of a layer stream in one call; the stream reference is held in a
// local tSt for the call only.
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

// Finds the transform group under the layer's root stream by its match name, so it can be selected
// whole for copy and paste.
tSt fGetTfmGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt root(suites), group(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream));
  fThrowIf(fGetPropByMn(suites, pluginId, root, "ADBE Transform Group", group));
  return group;
}

// The layers get a new null as their parent that carries the composition
// layer's transform (keys and expressions included) and its parent, so they
// show exactly as through the composition layer at every time. The null is
// placed at rest first: a host that keeps a child in place when it is
// parented then changes nothing.
void fParentToNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH outer,
                   std::vector<AEGP_LayerH>& roots, std::vector<AEGP_LayerH>& children,
                   std::vector<AEGP_LayerH>& pasted) {
  const AEGP_LayerSuite15* ls = fLs(suites);
  AEGP_LayerH null = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_CreateNullInComp(fToHost16(SV_NAME_DECMPNULL).data(), comp,
                                                                  nullptr, &null));
  // Directly above the pasted layers: between two of them it would become
  // a track matte's layer above, or split a character's run of strokes.
  A_long top = -1, at = 0;
  // The topmost pasted layer has the smallest index; `top` stays -1 only for an empty list.
  for (AEGP_LayerH l : pasted) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(l, &index));
    if (top < 0 || index < top) top = index;
  }
  fThrowIf(ls->AEGP_GetLayerIndex(null, &at));
  // When the new null sits above the pasted layers, taking it out first moves them up one.
  // Example: null at 1, topmost pasted at 5: target 4, and the pasted layer ends at 5 with the
  // null right above it.
  fThrowIf(ls->AEGP_ReorderLayer(null, at < top ? top - 1 : top));
  A_Time offset{0, 1};
  // The null gets the composition layer's start offset, so the pasted keys land at the same
  // composition times.
  fThrowIf(ls->AEGP_GetLayerOffset(outer, &offset));
  fThrowIf(ls->AEGP_SetLayerOffset(null, &offset));
  A_Boolean is3D = 0;
  fThrowIf(ls->AEGP_IsLayer3D(outer, &is3D));
  // Made 3D like the composition layer, so its pasted 3D transform properties have somewhere to
  // go.
  if (is3D) fThrowIf(ls->AEGP_SetLayerFlag(null, AEGP_LayerFlag_LAYER_IS_3D, 1));
  fSetLyrStrm3(suites, pluginId, comp, null, AEGP_LayerStream_ANCHORPOINT, 0.0, 0.0, 0.0);
  fSetLyrStrm3(suites, pluginId, comp, null, AEGP_LayerStream_POSITION, 0.0, 0.0, 0.0);
  AEGP_LayerH parent = nullptr;
  fThrowIf(ls->AEGP_GetLayerParent(outer, &parent));
  // The null takes over the composition layer's parent, so the whole chain above it still applies.
  if (parent) fThrowIf(fSetParent(suites, pluginId, null, parent));
  // Roots are parented while the null is still at rest, before it gets any transform.
  for (AEGP_LayerH& root : roots) fThrowIf(fSetParent(suites, pluginId, root, null));
  std::vector<tSt> from, to;
  from.push_back(fGetTfmGp(suites, pluginId, outer));
  to.push_back(fGetTfmGp(suites, pluginId, null));
  // Order matters: select the source group, copy, select the target group, paste; both commands
  // act on the current selection.
  fThrowIf(fSelectProps(suites, pluginId, comp, from));
  fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_COPY));
  fThrowIf(fSelectProps(suites, pluginId, comp, to));
  fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_PASTE));
  // The composition layer's own children follow the null that now stands
  // exactly where it stood.
  for (AEGP_LayerH& child : children) fThrowIf(fSetParent(suites, pluginId, child, null));
  // The command ends with the pasted layers selected rather than the null's transform properties.
  fThrowIf(fSelectLyrs(suites, pluginId, comp, pasted));
}

// The pasted layers keep the place the composition layer showed them at, at
// every time. Where both are placed alike at every time and the two
// transforms compose into one layer transform, it goes onto every pasted
// layer without a parent, as the transforms pre-compose leaves (moves,
// rotations, uniform scales) do; otherwise those layers get a null carrying
// the composition layer's transform as their parent. Layers parented to the
// composition layer, which is about to go, need that null too.
void fKeepShownPlace(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                     AEGP_LayerH outer, std::vector<AEGP_LayerH>& pasted) {
  std::vector<AEGP_LayerH> roots, all, children;
  // Only layers without a parent need the composition layer's transform; the others follow their
  // parents.
  for (AEGP_LayerH layer : pasted) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(layer, &parent));
    if (!parent) roots.push_back(layer);
  }
  fThrowIf(fGetAllLyrs(suites, pluginId, comp, all));
  for (AEGP_LayerH layer : all) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(layer, &parent));
    // Any layer of the composition parented to the composition layer would lose its parent when
    // that layer is deleted.
    if (parent == outer) children.push_back(layer);
  }
  if (roots.empty() && children.empty()) return;
  // Children, or a composition layer that is not placed alike at every time, always take the null
  // route.
  if (!children.empty() || !fGetIsPlacedStatic(suites, pluginId, outer, true)) {
    fParentToNull(suites, pluginId, comp, outer, roots, children, pasted);
    return;
  }
  A_Matrix4 m = fGetIdtMtx();
  // Row-vector layout: mat[0] and mat[1] hold the 2D linear part (a, b, c, d) and mat[3] the
  // translation (ex, ey).
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, outer, m));
  const double a = m.mat[0][0], b = m.mat[0][1], c = m.mat[1][0], d = m.mat[1][1];
  const double ex = m.mat[3][0], ey = m.mat[3][1];
  auto near = [](double v, double w) { return std::fabs(v - w) < 1e-9; };
  // An identity placement shows the pasted layers exactly where they already are.
  if (near(a, 1) && near(b, 0) && near(c, 0) && near(d, 1) && near(ex, 0) && near(ey, 0)) return;
  // Scale and rotation are read off the linear part. sx is the first row's length, sy is the
  // determinant over sx (negative when mirrored), and rot is in degrees. Example: a=0, b=2, c=-2,
  // d=0 gives sx=2, sy=(0+4)/2=2, rot=90.
  const double sx = std::hypot(a, b);
  const double sy = sx == 0.0 ? 0.0 : (a * d - b * c) / sx;
  const double rot = std::atan2(b, a) / fToRad(1.0);
  struct tPlace {
    AEGP_ThreeDVal position, scale;
    double rotation;
  };
  std::vector<tPlace> places;
  for (AEGP_LayerH layer : roots) {
    // The first root that cannot be folded in stops the loop, and the check below then sends all
    // roots to a null.
    if (sx == 0.0 || !fGetIsPlacedStatic(suites, pluginId, layer, false)) break;
    const AEGP_ThreeDVal p = fGetLyrStrm3(suites, layer, AEGP_LayerStream_POSITION, time);
    const AEGP_ThreeDVal s = fGetLyrStrm3(suites, layer, AEGP_LayerStream_SCALE, time);
    tStVal r(suites);
    r.fGetLyrVal(layer, AEGP_LayerStream_ROTATION, time, 1);
    // Only the position's x and y go through the matrix; the layer's own z is kept.
    const tPt3 q = fGetPt3FromMtx(m, tPt3{p.x, p.y, 0.0});
    const tPlace place{AEGP_ThreeDVal{q.x, q.y, p.z}, AEGP_ThreeDVal{s.x * sx, s.y * sy, s.z},
                       r.value.val.one_d + rot};
    // The layer's scale and rotation followed by the composition layer's
    // must be one scale and rotation again (no skew), in finite numbers.
    A_Matrix4 want = fGetMulMtx(m, fGetMulMtx(fGetRotZMtx(r.value.val.one_d), fGetScMtx(fGetScRto(s))));
    A_Matrix4 got = fGetMulMtx(fGetRotZMtx(place.rotation), fGetScMtx(fGetScRto(place.scale)));
    bool exact = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(place.scale.x) &&
                 std::isfinite(place.scale.y) && std::isfinite(place.rotation);
    for (int i = 0; i < 2 && exact; ++i) {
      for (int j = 0; j < 2 && exact; ++j) {
        // Each of the four upper-left entries is compared with a relative tolerance of 1e-9,
        // scaled by the larger of 1 and the entries' sizes.
        const double size = std::max({1.0, std::fabs(want.mat[i][j]), std::fabs(got.mat[i][j])});
        exact = std::fabs(want.mat[i][j] - got.mat[i][j]) <= 1e-9 * size;
      }
    }
    if (!exact) break;
    places.push_back(place);
  }
  // Nothing has been written to any root yet, so falling back here leaves every root untouched for
  // the null.
  if (places.size() < roots.size()) {
    fParentToNull(suites, pluginId, comp, outer, roots, children, pasted);
    return;
  }
  // `places` lines up with `roots` by index, because entries are pushed in the same order and only
  // while none failed.
  for (std::size_t k = 0; k < roots.size(); ++k) {
    AEGP_LayerH layer = roots.at(k);
    const tPlace& place = places.at(k);
    fSetLyrStrm3(suites, pluginId, comp, layer, AEGP_LayerStream_POSITION, place.position.x, place.position.y,
                 place.position.z);
    fSetLyrStrm3(suites, pluginId, comp, layer, AEGP_LayerStream_SCALE, place.scale.x, place.scale.y,
                 place.scale.z);
    tSt rotation(suites);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, AEGP_LayerStream_ROTATION,
                                                                      &rotation.stream));
    AEGP_StreamValue2 v{};
    v.val.one_d = place.rotation;
    fThrowIf(fSetValue(suites, pluginId, rotation, comp, &v));
  }
}

// The refused links are appended to this prefix, separated by commas.
constexpr const char* SV_MSG_NOT_PRECOMPOSED =
    "Not pre-composed, left as they were (a parent and its child would be in different compositions): ";

// A parent link of a layer of the composition.
struct tLink {
  AEGP_LayerH child = nullptr;
  AEGP_LayerH parent = nullptr;
};

// Every parented layer of the composition gives one link, read once before any change.
std::vector<tLink> fGetLinks(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp) {
  std::vector<AEGP_LayerH> all;
  fThrowIf(fGetAllLyrs(suites, pluginId, comp, all));
  std::vector<tLink> links;
  for (AEGP_LayerH l : all) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(l, &parent));
    if (parent) links.push_back(tLink{l, parent});
  }
  return links;
}

// The links a pre-compose of the layers would cut, as "child parented to
// parent": the host cannot link across compositions, and a layer that loses
// its parent jumps.
std::vector<std::string> fGetCutLinks(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                                      const std::vector<tLink>& links, const std::vector<AEGP_LayerH>& layers) {
  auto isIn = [&](AEGP_LayerH l) { return std::find(layers.begin(), layers.end(), l) != layers.end(); };
  std::vector<std::string> cut;
  for (tLink link : links) {
    // A link is cut only when exactly one of its two ends is in the set; both inside or both
    // outside survive.
    if (isIn(link.child) == isIn(link.parent)) continue;
    std::u16string child, parent;
    fThrowIf(fGetLyrNm(suites, pluginId, link.child, child));
    fThrowIf(fGetLyrNm(suites, pluginId, link.parent, parent));
    cut.push_back(f16To8(child) + " parented to " + f16To8(parent));
  }
  return cut;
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

// The smallest in-point wins. Example: in-points 2.0, 0.5 and 1.0 seconds give 0.5.
double fGetFstInPtSec(AEGP_SuiteHandler& suites, const std::vector<AEGP_LayerH>& layers) {
  double first = 0.0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    double t = 0.0;
    fThrowIf(fGetInPointS(suites, layers.at(i), 1, t));
    if (i == 0 || t < first) first = t;
  }
  return first;
}

// Runs the command in its own undo group; fTryCatch handles what it throws.
A_Err fExPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Extra_Precomp", fExPreCompAc);
}

void fExPreCompAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  // Without a usable composition or any selected layer the command does nothing.
  if (!fGetExCmp(suites, pluginId, cmp) || cmp.selected.empty()) return;
  AEGP_CompH comp = cmp.comp;
  const A_Time& time = cmp.time;
  const A_Time& frame = cmp.frame;
  std::vector<tSVLyrDt> dts;
  fGetSVLyrDts(suites, pluginId, comp, cmp.selected, dts);
  if (dts.empty()) return;

  std::vector<std::vector<std::size_t>> runs;
  for (std::size_t i = 0; i < dts.size(); ++i) {
    // A run is consecutive equal name keys in dts order. Example: keys A, A, B, A give the runs
    // {0,1}, {2}, {3}.
    if (i == 0 || dts.at(i).nameKey != dts.at(i - 1).nameKey) runs.emplace_back();
    runs.back().push_back(i);
  }

  // Runs whose layers are linked to layers left outside are passed over
  // whole; the others change no link, so all are found before any change.
  const std::vector<tLink> links = fGetLinks(suites, pluginId, comp);
  auto layersOf = [&](const std::vector<std::size_t>& run) {
    std::vector<AEGP_LayerH> layers;
    for (std::size_t i : run) layers.push_back(dts.at(i).layer);
    return layers;
  };
  std::vector<std::vector<std::size_t>> kept;
  std::vector<std::string> refused;  // a link between two runs once
  for (const std::vector<std::size_t>& run : runs) {
    const std::vector<std::string> cut = fGetCutLinks(suites, pluginId, links, layersOf(run));
    for (const std::string& text : cut) {
      // A link between two runs shows up in the cut lists of both, so it is recorded only once.
      if (std::find(refused.begin(), refused.end(), text) == refused.end()) refused.push_back(text);
    }
    if (cut.empty()) kept.push_back(run);
  }
  const AEGP_UtilitySuite7* report = suites.Get<AEGP_UtilitySuite7>();
  std::string message = SV_MSG_NOT_PRECOMPOSED;
  for (std::size_t i = 0; i < refused.size(); ++i) message += (i == 0 ? "" : ", ") + refused.at(i);
  // Every run cuts a link here, so the message always names at least one and nothing is changed.
  if (kept.empty()) {
    fThrowIf(report->AEGP_ReportInfo(pluginId, message.c_str()));
    return;
  }

  std::vector<AEGP_LayerH> made;
  std::vector<AEGP_ItemH> items;
  for (const std::vector<std::size_t>& run : kept) {
    const std::vector<AEGP_LayerH> layers = layersOf(run);
    // The in-point and centre are measured before pre-composing, while the layers are still in
    // this composition.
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
    // The new composition is named after the run's name key; a run for which no layer came back is
    // skipped.
    fThrowIf(fPreComp(suites, pluginId, indices, dts.at(run.at(0)).nameKey, 1, pre));
    if (!pre) continue;
    fThrowIf(fLs(suites)->AEGP_SetLayerFlag(pre, AEGP_LayerFlag_COLLAPSE, 1));
    const AEGP_ThreeDVal position = fGetLyrStrm3(suites, pre, AEGP_LayerStream_POSITION, time);
    const AEGP_ThreeDVal anchor = fGetLyrStrm3(suites, pre, AEGP_LayerStream_ANCHORPOINT, time);
    // Position moves to the centre, and the anchor moves by the same offset so the content stays
    // put. Example: position and anchor (960,540), centre (300,200): the anchor becomes (960-660,
    // 540-340) = (300,200).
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
    // Inner layers are shifted so that their earliest in-point is 0. Inner time plus t0 is then
    // composition time, so for t1 = t0 every layer shows when it did.
    for (AEGP_LayerH l : content) fSetStartS(suites, l, fGetStartS(suites, l) - t1, frame);
    made.push_back(pre);
    items.push_back(item);
  }
  fThrowIf(fSelectLyrs(suites, pluginId, comp, made));

  AEGP_ItemH compItem = nullptr, parent = nullptr, folder = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &compItem));
  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  fThrowIf(is->AEGP_GetItemParentFolder(compItem, &parent));
  // A new folder is made next to the composition's own item, and every pre-composition of this run
  // goes into it.
  fThrowIf(is->AEGP_CreateNewFolder(fToHost16(SV_NAME_PRECMPFLD).data(), parent, &folder));
  for (AEGP_ItemH item : items) fThrowIf(is->AEGP_SetItemParentFolder(item, folder));
  // When some runs were done and others refused, the refused links are reported after the changes.
  if (!refused.empty()) fThrowIf(report->AEGP_ReportInfo(pluginId, message.c_str()));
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
    // Only composition layers among the selected layers are de-composed; the rest are ignored.
    fThrowIf(fGetIsCmpLyr(suites, pluginId, l, isComp));
    if (isComp) kept.push_back(l);
  }
  if (kept.empty()) return A_Err_NONE;

  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  std::vector<tCmpDt> dts;
  // Every layer's source, start and folder are gathered first, because the loop below deletes the
  // layers and their items.
  for (AEGP_LayerH l : kept) {
    tCmpDt dt;
    dt.layer = l;
    dt.item = fGetLyrSource(suites, l);
    fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFromItem(dt.item, &dt.comp));
    dt.start = fGetStartS(suites, l);
    fThrowIf(is->AEGP_GetItemParentFolder(dt.item, &dt.folder));
    // An item without a parent folder keeps folderId -1 and is skipped during folder removal.
    if (dt.folder) fThrowIf(is->AEGP_GetItemID(dt.folder, &dt.folderId));
    dts.push_back(dt);
  }

  for (tCmpDt& dt : dts) {
    bool opened = false;
    // The inner composition must be open in the viewer for the copy to take its layers; if it
    // fails to open, this layer is left alone.
    fThrowIf(fOpenInViewer(suites, pluginId, dt.item, opened));
    if (!opened) continue;
    std::vector<AEGP_LayerH> inner;
    fThrowIf(fGetAllLyrs(suites, pluginId, dt.comp, inner));
    if (inner.empty()) continue;
    fThrowIf(fSelectLyrs(suites, pluginId, dt.comp, inner));
    fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_COPY));
    std::vector<std::u16string> names;
    // Names are recorded in the inner order, to be put back by position after the paste.
    for (AEGP_LayerH l : inner) {
      names.emplace_back();
      fThrowIf(fGetLyrNm(suites, pluginId, l, names.back()));
    }
    fThrowIf(fOpenInViewer(suites, pluginId, compItem, opened));
    if (!opened) continue;
    // With the composition layer selected in the reopened outer composition, the paste goes in
    // relative to it.
    fThrowIf(fSelectLyr(suites, pluginId, comp, dt.layer));
    fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(SV_HOST_CMD_PASTE));
    std::vector<AEGP_LayerH> pasted;
    fThrowIf(fGetSelLyrs(suites, pluginId, comp, pasted));

    // Inner time plus the composition layer's start is outer time: each
    // layer keeps its place in time, wherever the earliest of them starts.
    for (AEGP_LayerH l : pasted) fSetStartS(suites, l, fGetStartS(suites, l) + dt.start, frame);
    // Names are restored by index only when as many layers came back as were copied.
    if (!pasted.empty() && pasted.size() == names.size()) {
      for (std::size_t k = 0; k < pasted.size(); ++k) {
        std::u16string name;
        fThrowIf(fGetLyrNm(suites, pluginId, pasted.at(k), name));
        if (name != names.at(k)) {
          fThrowIf(fLs(suites)->AEGP_SetLayerName(pasted.at(k), fToHost16(names.at(k)).data()));
        }
      }
    }
    if (!pasted.empty()) fKeepShownPlace(suites, pluginId, comp, time, dt.layer, pasted);
    // The composition layer is deleted only after its content has been placed, because
    // fKeepShownPlace reads its transform and parent.
    fDeleteLyrs(suites, pluginId, comp, {tDelDt{dt.layer, dt.item}});
  }

  // Each folder once; a folder left empty goes when it is one of ours.
  std::vector<tCmpDt> byFolder = dts;
  // Sorting by folder ID brings equal folders together, so each folder is checked once.
  fSortSafe(byFolder, [](const tCmpDt& x, const tCmpDt& y) { return x.folderId < y.folderId; });
  const std::regex pattern = fRegex("^" + f16To8(SV_NAME_PRECMPFLD) + ".*");
  for (std::size_t i = 0; i < byFolder.size(); ++i) {
    const tCmpDt& dt = byFolder.at(i);
    // The root folder and folders already checked are skipped.
    if (dt.folderId < 0 || (i > 0 && byFolder.at(i - 1).folderId == dt.folderId)) continue;
    std::vector<AEGP_ItemH> contents;
    AEGP_ItemH folder = dt.folder;
    fThrowIf(fGetItemsInFolder(suites, pluginId, folder, contents));
    if (!contents.empty()) continue;
    std::u16string name;
    fThrowIf(fGetItemNm(suites, pluginId, folder, name));
    // Only an empty folder whose name starts with the pre-composition folder name is deleted.
    if (std::regex_match(f16To8(name), pattern)) fThrowIf(is->AEGP_DeleteItem(folder));
  }
  return A_Err_NONE;
}
