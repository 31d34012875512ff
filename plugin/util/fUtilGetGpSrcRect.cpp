/*
 * Measures a layer's source rectangle in the space of the group holding a given path, and sizes
 * pins from it. fGetGpSrcRect reads the rectangle, gets the matrices into and out of the path's
 * parent group in one reading, maps the four corners in and takes their bounding box.
 * fGetGpSrcRectDt first looks among the path's siblings for the pins group, hides it while
 * measuring and restores its visibility, then derives the pin size from the rectangle's diagonal.
 */
#include "util/fUtilGetGpSrcRect.h"

#include <algorithm>
#include <cmath>

#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "util/fUtilPinDt.h"
#include "suites/DynamicStream.h"

namespace {

// The first child of `contents` that is a named group called `name`.
bool fFindNamedGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& contents, const std::u16string& name,
                  tSt& found) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(contents.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, i, &child.stream));
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    fThrowIf(ds->AEGP_GetStreamGroupingType(child.stream, &type));
    // Only named groups can match, so a path or other item with the same name is passed over.
    if (type != AEGP_StreamGroupingType_NAMED_GROUP) continue;
    std::u16string own;
    fThrowIf(fGetStrmNm(suites, pluginId, child, own));
    if (own != name) continue;
    found.fMove(std::move(child));
    return true;
  }
  // On no match `found` is left untouched.
  return false;
}

}  // namespace

void fGetGpSrcRect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                   const A_Time& time, tSt& path, tRect& out, A_Matrix4* fromGp) {
  A_Time at = time;
  tRect src;
  fThrowIf(fGetSourceRect(suites, pluginId, layer, at, false, src));
  tSt group(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, path, group));
  A_Matrix4 toGp = fGetIdtMtx(), outOfGp = fGetIdtMtx();
  // toGp carries layer-space points into the group's space and outOfGp carries them back, both
  // from the same reading.
  fThrowIf(fGetToAndFromGpMtx(suites, pluginId, comp, group, toGp, outOfGp));
  if (fromGp) *fromGp = outOfGp;
  // Under a rotated or mirrored group the corners land anywhere: the
  // rectangle is the box around all four.
  const tPt3 corners[] = {fGetPt3FromMtx(toGp, tPt3{src.l, src.t, 0.0}), fGetPt3FromMtx(toGp, tPt3{src.r, src.t, 0.0}),
                          fGetPt3FromMtx(toGp, tPt3{src.r, src.b, 0.0}), fGetPt3FromMtx(toGp, tPt3{src.l, src.b, 0.0})};
  // Seeded with the first corner rather than infinities; corners (10,5), (20,5), (20,15), (10,15)
  // give l=10, t=5, r=20, b=15.
  out = tRect{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const tPt3& c : corners) {
    out.l = std::min(out.l, c.x);
    out.t = std::min(out.t, c.y);
    out.r = std::max(out.r, c.x);
    out.b = std::max(out.b, c.y);
  }
}

void fGetGpSrcRectDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_LayerH layer,
                     const A_Time& time, AEGP_CompH comp, tGpSrcRectDt& out, tSt* pinsGp) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt contents(suites);
  // The path's parent holds its siblings, where the pins group is looked for.
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  tSt pins(suites);
  const bool hasPins = fFindNamedGp(suites, pluginId, contents, SV_NAME_PIN_GP, pins);
  // The pins are measured out, then shown or hidden as they were.
  AEGP_DynStreamFlags flags = 0;
  if (hasPins) {
    // Flags are read before hiding, so the old visibility can be restored afterwards.
    fThrowIf(ds->AEGP_GetDynamicStreamFlags(pins.stream, &flags));
    fThrowIf(ds->AEGP_SetDynamicStreamFlag(pins.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0));
  }
  // If this throws, the pins group stays switched off.
  fGetGpSrcRect(suites, pluginId, layer, comp, time, path, out.rect, &out.fromGp);
  // With no pins group, flags stay 0, so nothing is switched back on.
  const A_Boolean shown = (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) ? 1 : 0;
  if (hasPins && shown) fThrowIf(ds->AEGP_SetDynamicStreamFlag(pins.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 1));
  // Example: a 300 by 400 rectangle has a diagonal of 500, so pinSize is 15.
  out.pinSize = 0.03 * std::hypot(fRectW(out.rect), fRectH(out.rect));
  // Without a pins group, the caller gets the empty reference made at the start.
  if (pinsGp) pinsGp->fMove(std::move(pins));
}
