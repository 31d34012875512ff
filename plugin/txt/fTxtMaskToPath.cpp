/*
 * Turns the active layer's masks into filled shape layers. The action reads every mask's points
 * and name at the current time, and fGetMaskOutlines sorts them into outer contours, each holding
 * the masks inside it as holes wound against it. For each contour a new shape layer is placed at
 * the source's index and given the contour's name, the source's plane when 3D, its anchor and
 * position, a white fill and a hidden white stroke. The contour and its holes are mapped from the
 * source's layer space into the new group. At the end the source is hidden and the new layers are
 * centred and selected.
 */
#include "txt/fTxtMaskToPath.h"

#include "kwLib/geo/kwLib_Path1.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilNames.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

constexpr const char* SV_MSG_SOURCE_MOVES =
    "Not converted, nothing was changed: the layer's transform (its own or a parent's) is keyed or driven by an "
    "expression, and shapes made from its masks would stand still: ";

// Only the winding is wanted here; the area is dropped.
bool fGetIsCcwPts(const std::vector<tPt>& pts) {
  double area = 0.0;
  bool ccw = true;
  fGetAreaAndIsCcw(pts, area, ccw);
  return ccw;
}

tSt fAddProp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName) {
  tSt prop(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_AddStream(pluginId, group.stream, matchName, &prop.stream));
  return prop;
}

tSt fGetChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName) {
  tSt child(suites);
  fThrowIf(fGetNamedChild(suites, pluginId, group, matchName, child));
  return child;
}

// Writes val as the new value of the group's child with this match name, through fSetValue.
void fSetChildVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& group,
                  const char* matchName, const AEGP_StreamVal2& val) {
  tSt child = fGetChild(suites, pluginId, group, matchName);
  AEGP_StreamValue2 v{};
  v.streamH = child.stream;
  v.val = val;
  fThrowIf(fSetValue(suites, pluginId, child, comp, &v));
}

void fSetEyeball(AEGP_SuiteHandler& suites, tSt& prop, bool on) {
  // The third argument makes the switch an undoable change; the fourth turns the eyeball on or
  // off.
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_SetDynamicStreamFlag(prop.stream,
                                                                             AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1,
                                                                             on ? 1 : 0));
}

void fCopyLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH from,
                  AEGP_LayerH to, AEGP_LayerStream which, const A_Time& time) {
  tStVal val(suites);
  // Only the value at `time` is copied, not keys or expressions, which is why the action turns a
  // moving source away.
  val.fGetLyrVal(from, which, time, 0);
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, to, which, &stream.stream));
  AEGP_StreamValue2 v{};
  v.streamH = stream.stream;
  v.val = val.value.val;
  fThrowIf(fSetValue(suites, pluginId, stream, comp, &v));
}

// A 3D source's masks lie in its plane, which a 2D layer cannot take: the
// new layer takes its parent, its 3D switch and its transform, so that the
// masks' points, kept in layer space, stand where they stood, at any depth
// and seen through any camera. The parent comes first: a host that keeps a
// layer in place when it is parented would otherwise change the values set.
void fTakePlane(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH source,
                AEGP_LayerH layer, const A_Time& time) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  AEGP_LayerH parent = nullptr;
  fThrowIf(ls->AEGP_GetLayerParent(source, &parent));
  if (parent) fThrowIf(fSetParent(suites, pluginId, layer, parent));
  fThrowIf(ls->AEGP_SetLayerFlag(layer, AEGP_LayerFlag_LAYER_IS_3D, 1));
  // Anchor point and position are not copied here; the caller copies them after this returns.
  for (AEGP_LayerStream which : {AEGP_LayerStream_SCALE, AEGP_LayerStream_ORIENTATION, AEGP_LayerStream_ROTATE_X,
                                 AEGP_LayerStream_ROTATE_Y, AEGP_LayerStream_ROTATION}) {
    fCopyLyrStrm(suites, pluginId, comp, source, layer, which, time);
  }
}

}  // namespace

std::vector<tDt> fGetMaskOutlines(std::vector<std::vector<tVio>>& vioss, const std::vector<std::u16string>& names,
                                  tDirCond cond) {
  std::vector<tDt> dts;
  for (std::size_t i = 0; i < vioss.size(); ++i) {
    tDt dt;
    dt.vios = i;
    dt.name = names.at(i);
    dt.pts = fGetVioPts(vioss.at(i));
    // A mask with no points keeps tRect's default box.
    if (!dt.pts.empty()) dt.rect = fGetBdBox(dt.pts);
    dt.center = tPt{(dt.rect.l + dt.rect.r) / 2.0, (dt.rect.t + dt.rect.b) / 2.0};
    bool ccw = true;
    fGetAreaAndIsCcw(dt.pts, dt.area, ccw);
    dts.push_back(std::move(dt));
  }
  // Largest first, so a mask that could enclose mask i comes before it.
  fSortSafe(dts, [](const tDt& a, const tDt& b) { return a.area > b.area; });
  for (std::size_t i = 1; i < dts.size(); ++i) {
    // Walks back from i-1 to 0: the first non-hole mask whose shape holds i's centre is the
    // smallest enclosing one and takes i as a hole. Holes are skipped, so a mask inside a counter
    // goes to the contour around that counter. For an O of area 400 with a counter of 200 and a
    // dot of 20 inside that counter, both the counter and the dot become holes of the 400.
    for (std::size_t j = i; j-- > 0;) {
      tDt& outer = dts.at(j);
      if (outer.isHole || !fGetIsInsideShape(dts.at(i).center, outer.pts)) continue;
      outer.holes.push_back(tHollDt{dts.at(i).vios, dts.at(i).rect, dts.at(i).name});
      dts.at(i).isHole = true;
      break;
    }
  }
  std::vector<tDt> outers;
  for (tDt& dt : dts) {
    if (!dt.isHole) outers.push_back(std::move(dt));
  }
  // A hole is reversed only when it runs the way its contour does: a hole
  // that already runs against it stays as it is.
  for (tDt& outer : outers) {
    // outer.pts were taken before any reversal, and each hole belongs to one outer only, so each
    // hole is reversed at most once.
    const bool outerCcw = fGetIsCcwPts(outer.pts);
    for (const tHollDt& hole : outer.holes) {
      std::vector<tVio>& vios = vioss.at(hole.vios);
      // The reversal is made in vioss itself, which the caller later turns into paths.
      if (fGetIsCcwPts(fGetVioPts(vios)) == outerCcw) fRevVios(vios);
    }
  }
  // Masks come from text laid out in lines: automatic reads along x.
  if (cond.automatic) cond.horizontal = 1;
  fSortDtOdrCond(outers, cond, [](const tDt& d) -> const tRect& { return d.rect; });
  for (tDt& outer : outers) {
    fSortDtOdrCond(outer.holes, cond, [](const tHollDt& h) -> const tRect& { return h.rect; });
  }
  return outers;
}

void fTxtMaskToPathAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tDirCond cond;
  // The reading-order condition is read from the plug-in's settings under these three keys.
  fGetDirCond(suites, pluginId, SV_NAME_SETTINGS, "Gl_AutoHorizontalVerticalEx", "Gl_LeftRightEx", "Gl_TopBottomEx",
              cond);
  AEGP_LayerH source = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, source, comp, time));
  if (!source || !comp) return;
  bool isAV = false;
  fThrowIf(fGetIsAVLyr(suites, pluginId, source, isAV));
  // A layer that is not an AV layer, or one without masks, is left without any message.
  if (!isAV) return;
  tSt masks(suites);
  fThrowIf(fGetMskGp(suites, pluginId, source, masks));
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long count = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(masks.stream, &count));
  if (count <= 0) return;
  // Shapes are made at the current time in composition space; on a source
  // that moves they would stand still while its masks move on.
  if (!fGetIsPlacedStatic(suites, pluginId, source, true)) {
    std::vector<AEGP_LayerH> moving{source};
    fReportLyrs(suites, pluginId, SV_MSG_SOURCE_MOVES, moving);
    return;
  }
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long sourceIndex = 0;
  // The source's index before any layer is added. Every new layer is moved there, so the next one
  // made pushes the earlier ones down, and walking the contours from last to first stacks them in
  // reading order.
  fThrowIf(ls->AEGP_GetLayerIndex(source, &sourceIndex));
  A_Boolean is3D = 0;
  fThrowIf(ls->AEGP_IsLayer3D(source, &is3D));

  std::vector<std::vector<tVio>> vioss;
  std::vector<std::u16string> names;
  for (A_long i = 0; i < count; ++i) {
    tSt mask(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, masks.stream, i, &mask.stream));
    vioss.emplace_back();
    fThrowIf(fGetVios(suites, pluginId, mask, time, vioss.back()));
    names.emplace_back();
    fThrowIf(fGetStrmNm(suites, pluginId, mask, names.back()));
  }
  // This call also reverses some holes' vertices in vioss.
  const std::vector<tDt> outers = fGetMaskOutlines(vioss, names, cond);

  AEGP_StreamVal2 white{};
  white.color = AEGP_ColorVal{1.0, 1.0, 1.0, 1.0};
  AEGP_StreamVal2 width{};
  // A 2-unit stroke, switched off below, so only the fill shows.
  width.one_d = 2.0;
  std::vector<AEGP_LayerH> made;
  for (std::size_t k = outers.size(); k-- > 0;) {
    const tDt& outer = outers.at(k);
    AEGP_LayerH layer = nullptr;
    fThrowIf(fAddShpLyr(suites, pluginId, layer));
    // With no layer from the host the action stops, leaving the layers made so far uncentred and
    // the source visible.
    if (!layer) return;
    made.push_back(layer);
    fThrowIf(ls->AEGP_ReorderLayer(layer, sourceIndex));
    fThrowIf(ls->AEGP_SetLayerName(layer, fToHost16(outer.name).data()));
    // Transform values are all set before the matrix is built, because the matrix reads the new
    // layer's world transform.
    if (is3D) fTakePlane(suites, pluginId, comp, source, layer, time);
    fCopyLyrStrm(suites, pluginId, comp, source, layer, AEGP_LayerStream_ANCHORPOINT, time);
    fCopyLyrStrm(suites, pluginId, comp, source, layer, AEGP_LayerStream_POSITION, time);

    tSt root(suites);
    fThrowIf(fGetRootProp(suites, pluginId, layer, root));
    tSt group = fAddProp(suites, pluginId, root, SV_MN_VECTOR_GROUP);
    fThrowIf(ds->AEGP_SetStreamName(group.stream, fToHost16(outer.name).data()));
    tSt contents = fGetChild(suites, pluginId, group, SV_MN_VECTORS_GROUP);
    tSt stroke = fAddProp(suites, pluginId, contents, "ADBE Vector Graphic - Stroke");
    fSetEyeball(suites, stroke, false);
    fSetChildVal(suites, pluginId, comp, stroke, "ADBE Vector Stroke Color", white);
    fSetChildVal(suites, pluginId, comp, stroke, "ADBE Vector Stroke Width", width);
    tSt fill = fAddProp(suites, pluginId, contents, "ADBE Vector Graphic - Fill");
    fSetEyeball(suites, fill, true);
    fSetChildVal(suites, pluginId, comp, fill, "ADBE Vector Fill Color", white);

    A_Matrix4 m = fGetIdtMtx();
    // The matrix gathers the group's transform, the new layer's world-to-layer transform and the
    // source's layer-to-world transform, so each mask point in source layer space lands at the
    // same world spot inside the group.
    fThrowIf(fGetToGpMtx(suites, pluginId, comp, group, m));
    fThrowIf(fGetFromWldMtx(suites, pluginId, comp, layer, m));
    fThrowIf(fGetToWldMtx(suites, pluginId, comp, source, m));
    // Holes are added from last to first, then the outline itself.
    for (std::size_t h = outer.holes.size(); h-- > 0;) {
      const tHollDt& hole = outer.holes.at(h);
      fThrowIf(fApplyNewPathToCtt(suites, pluginId, contents, comp, time, fGetViosFromMtx(m, vioss.at(hole.vios)), false,
                                  hole.name, 0));
    }
    fThrowIf(fApplyNewPathToCtt(suites, pluginId, contents, comp, time, fGetViosFromMtx(m, vioss.at(outer.vios)), false,
                                outer.name, 0));
  }
  // The source's video is switched off only after every layer has been made.
  fThrowIf(ls->AEGP_SetLayerFlag(source, AEGP_LayerFlag_VIDEO_ACTIVE, 0));
  fCenterApsAndSelect(suites, pluginId, made, comp, time);
}

A_Err fTxtMaskToPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Text_MaskToPath", fTxtMaskToPathAc);
}
