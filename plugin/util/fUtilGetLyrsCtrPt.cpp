/*
 * Finds the world-space middle of several layers taken together. For each layer, the pin, tip and
 * stroke groups found by name are switched off with their visibility remembered. Two
 * source-rectangle corners are then carried to world space, and the groups get their old
 * visibility back. The middle between the smallest and largest gathered x, y and z is the centre.
 */
#include "util/fUtilGetLyrsCtrPt.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "util/fUtilSvNames.h"
#include "util/fUtilPinDt.h"
#include "suites/DynamicStream.h"

namespace {

// Generated content that would widen the box beyond the glyph itself.
const char16_t* const SV_CTR_HIDDEN[] = {SV_NAME_PIN_GP, SV_NAME_TIPGP, SV_NAME_STRK};

// A found group paired with its visibility before it was hidden.
struct tEyeDt {
  tSt prop;
  A_Boolean on = 0;
};

void fSetEye(AEGP_SuiteHandler& suites, tSt& prop, A_Boolean on) {
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_SetDynamicStreamFlag(prop.stream,
                                                                             AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, on));
}

double fMid(const std::vector<double>& values) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  // An empty list has no minimum or maximum, so it is reported as out_of_range instead of
  // dereferencing end.
  if (lo == values.end()) throw std::out_of_range("fGetLyrsCtrPt: no layer");
  // Halved first: two coordinates near the largest double would overflow.
  return *lo / 2.0 + *hi / 2.0;
}

}  // namespace

void fGetLyrsCtrPt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                   AEGP_CompH comp, const A_Time& time, tPt3& center) {
  if (layers.empty()) throw std::out_of_range("fGetLyrsCtrPt: no layer");
  std::vector<double> xs, ys, zs;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (AEGP_LayerH layer : layers) {
    std::vector<tEyeDt> eyes;
    for (const char16_t* name : SV_CTR_HIDDEN) {
      std::vector<tSt> found;
      fThrowIf(fGetPropsByName(suites, pluginId, layer, name, found));
      for (tSt& prop : found) eyes.push_back(tEyeDt{std::move(prop), 0});
    }
    // Each flag is read before it is switched off, so the restore at the end of this layer can use
    // it.
    for (tEyeDt& eye : eyes) {
      AEGP_DynStreamFlags flags = 0;
      fThrowIf(ds->AEGP_GetDynamicStreamFlags(eye.prop.stream, &flags));
      eye.on = (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) ? 1 : 0;
      fSetEye(suites, eye.prop, 0);
    }
    tRect rect{};
    fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
    // Only the corners (l, t) and (r, b) are carried to world space.
    for (const tPt3& corner : {tPt3{rect.l, rect.t, 0.0}, tPt3{rect.r, rect.b, 0.0}}) {
      tPt3 world{};
      fThrowIf(fToWorld(suites, pluginId, comp, layer, corner, world));
      xs.push_back(world.x);
      ys.push_back(world.y);
      zs.push_back(world.z);
    }
    // Restored per layer, so a layer's groups are off only while its own rectangle is read.
    for (tEyeDt& eye : eyes) fSetEye(suites, eye.prop, eye.on);
  }
  // Each coordinate is centred on its own axis, over every corner of every layer.
  center = tPt3{fMid(xs), fMid(ys), fMid(zs)};
}
