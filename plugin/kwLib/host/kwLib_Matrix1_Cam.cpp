/*
 * Builds the mapping from a layer's space to what the composition shows, and back, and moves
 * single points through it. The active camera is read by running a script and parsing its
 * comma-separated answer. The camera's view, its parent's inverse chain and the layer's own chain
 * are pre-multiplied onto one matrix, which the reverse builder inverts on the layer's plane.
 * Point conversion divides by depth and refuses points the view cannot place.
 */
#include "kwLib/host/kwLib_Matrix1_Cam.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1_Lyr.h"
#include "kwLib/host/kwLib_AEGP1_Script.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/Layer.h"

namespace {

// Fifteen numbers, or "NotFound" when the active item is no composition or
// has no active camera.
constexpr const char* SV_ACT_CAM_SCRIPT =
    "\n\t\t(function(){\n\t\t\tvar vCmp = app.project.activeItem;"
    "\n\t\t\tif (!(vCmp instanceof CompItem)) { return \"NotFound\"; }"
    "\n\t\t\tvar vCam = vCmp.activeCamera;\n\t\t\tif (vCam == null) { return \"NotFound\"; }"
    "\n\t\t\tvar vTfm = vCam.transform;"
    "\n\t\t\treturn [ vTfm.pointOfInterest.value, vTfm.position.value, vTfm.orientation.value,"
    "\n\t\t\t\tvTfm.xRotation.value, vTfm.yRotation.value, vTfm.zRotation.value, vCam.cameraOption.zoom.value,"
    "\n\t\t\t\t(vCam.autoOrient === AutoOrientType.CAMERA_OR_POINT_OF_INTEREST) ? 1 : 0,"
    "\n\t\t\t\t(vCam.parent == null) ? 0 : vCam.parent.index ].join(\",\");\n\t\t})();\n\t";

}  // namespace

A_Err fGetIsCam(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_LayerH layer, bool& yes) {
  yes = false;
  AEGP_ObjectType type = 0;
  const A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerObjectType(layer, &type);
  if (!err) yes = type == AEGP_ObjectType_CAMERA;
  return err;
}

A_Err fGetActCamTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, tCamTfm& cam) {
  cam = tCamTfm{};
  std::string result;
  const A_Err err = fDoScriptAndGetVal(suites, id, SV_ACT_CAM_SCRIPT, result);
  // "NotFound" is no error: the result is 0 with cam.found false.
  if (err || result == "NotFound") return err;
  // Nested arrays join flat, so the answer is 15 numbers in order: point of interest, position and
  // orientation as x, y, z each, then the three rotations, zoom, auto-orient (1 or 0) and the
  // parent's index (0 for none).
  const std::vector<std::string> parts = fSplit(result, ',');
  std::size_t next = 0;
  // Each call takes the next part; a short answer leaves the remaining fields at +infinity rather
  // than reading past the end.
  auto num = [&]() {
    const double inf = std::numeric_limits<double>::infinity();
    return next < parts.size() ? fStoD(parts.at(next++), inf) : inf;
  };
  for (AEGP_ThreeDVal* v : {&cam.poi, &cam.position, &cam.orientation}) {
    v->x = num();
    v->y = num();
    v->z = num();
  }
  for (double* v : {&cam.xRotation, &cam.yRotation, &cam.zRotation, &cam.zoom, &cam.autoOrient, &cam.parent}) {
    *v = num();
  }
  cam.found = true;
  return A_Err_NONE;
}

A_Err fGetToCmpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                   A_Matrix4& mtx) {
  A_Boolean is3D = 0;
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_IsLayer3D(layer, &is3D);
  if (err) return err;
  tCamTfm cam;
  // A 2D layer is composited flat, whatever camera there is.
  if (is3D && (err = fGetActCamTfm(suites, id, cam))) return err;
  // Matrices are added in the reverse of the order in which they act on a point: the camera view
  // first, then the camera parent's inverse chain, and last the layer's own chain to world space,
  // which acts first.
  A_Matrix4 view = fGetIdtMtx();
  if (cam.found) {
    if (!fGetIsUsableCam(cam)) return A_Err_GENERIC;
    int width = 0, height = 0;
    if ((err = fGetCmpWH(suites, id, comp, width, height))) return err;
    // The view is centred on the composition's middle: a 1920 by 1080 composition gives 960 and
    // 540.
    fPreMulCamViewMtx(cam, width / 2.0, height / 2.0, view);
    if (cam.parent > 0.0) {
      AEGP_LayerH parent = nullptr;
      // The script gives the 1-based layer index and the suite takes it 0-based, so a parent of 3
      // is looked up as 2.
      const auto index = static_cast<A_long>(cam.parent - 1.0);
      if ((err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetCompLayerByIndex(comp, index, &parent))) return err;
      if ((err = fGetFromWldMtx(suites, id, comp, parent, view))) return err;
    }
  } else {
    fPreMulFlatViewMtx(view);
  }
  if ((err = fGetToWldMtx(suites, id, comp, layer, view))) return err;
  // view is local and mtx is assigned only here, so every earlier return leaves mtx as it was.
  mtx = fGetMulMtx(mtx, view);
  return A_Err_NONE;
}

A_Err fGetFromCmpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                     A_Matrix4& mtx) {
  A_Matrix4 toCmp = fGetIdtMtx();
  const A_Err err = fGetToCmpMtx(suites, id, comp, layer, toCmp);
  if (err) return err;
  A_Matrix4 back{};
  // mtx changes only after the inversion succeeds.
  if (!fGetPlaneInvMtx(toCmp, back)) return A_Err_GENERIC;
  mtx = fGetMulMtx(mtx, back);
  return A_Err_NONE;
}

namespace {

using tCmpChainFn = A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID, AEGP_CompH, AEGP_LayerH, A_Matrix4&);

// A point the view does not show in front of the camera has no place in it:
// one in the camera's own plane would divide by 0, one behind it would come
// out mirrored. The way back has no such side, only a point at infinity.
[[nodiscard]] A_Err fConvertCmpPt(tCmpChainFn chain, bool inFrontOnly, AEGP_SuiteHandler& suites, AEGP_PluginID id,
                                  AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in, tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  const A_Err err = chain(suites, id, comp, layer, mtx);
  // Computed before the error check, so out holds the divided point even when the builder failed.
  const tPt3 seen = fGetPt3FromMtxForToCmp(mtx, in, true);
  if (err) {
    out = seen;
    return err;
  }
  // The undivided z must be positive for the point to lie in front; the negated test also refuses
  // a NaN depth.
  if (inFrontOnly && !(fGetPt3FromMtxForToCmp(mtx, in, false).z > 0.0)) return A_Err_GENERIC;
  if (!std::isfinite(seen.x) || !std::isfinite(seen.y)) return A_Err_GENERIC;
  out = seen;
  return A_Err_NONE;
}

}  // namespace

A_Err fToComp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
              tPt3& out) {
  return fConvertCmpPt(fGetToCmpMtx, true, suites, id, comp, layer, in, out);
}

A_Err fFromComp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
                tPt3& out) {
  return fConvertCmpPt(fGetFromCmpMtx, false, suites, id, comp, layer, in, out);
}
