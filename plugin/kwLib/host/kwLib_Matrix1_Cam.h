// The composition view: layer space as the composition shows it through its
// active camera (a 3D layer), or as it lies flat (a 2D layer, or no active
// camera). Nothing in the commands uses it. Every function returns the first
// host error (0 = success) and throws nothing of its own; a missing suite
// still throws 516.
#pragma once
#include "AE_Types.h"
#include "AEGP_SuiteHandler.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Pt1.h"

// Whether the layer is a camera (its object type is the camera type).
[[nodiscard]] A_Err fGetIsCam(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, bool& yes);

// The active composition's active camera, read by a script at the
// composition's current time; cam.found is false when there is none
// ("NotFound"). Missing or unreadable numbers are +infinity.
[[nodiscard]] A_Err fGetActCamTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, tCamTfm& cam);

// M := V·M, V from the layer's space to the composition view before x and y
// are divided by z (fGetPt3FromMtxForToCmp): the layer's chain to world
// space, then, for a 3D layer while `comp` (the active composition) has an
// active camera, the camera's parent chain back and the camera's view, else
// the flat view. A camera whose numbers make no view (fGetIsUsableCam) fails
// with A_Err_GENERIC. On any failure M is left as it was.
[[nodiscard]] A_Err fGetToCmpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                                 A_Matrix4& mtx);
// M := W·M, W from the composition view back to the point on the layer's
// plane (z = 0 in layer space) that the view shows there, x and y again to
// be divided by z. A view that sees the layer edge-on has no way back:
// A_Err_GENERIC. On any failure M is left as it was.
[[nodiscard]] A_Err fGetFromCmpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                                   A_Matrix4& mtx);

// Single points, through the matrices built on the identity and divided by z
// (the result's z is 0). A point of the layer's plane comes back through
// fToComp, then fFromComp. `out` is written even when the builder fails.
// A point the camera does not see in front of it (in its own plane or behind
// it), or one whose way back lies at infinity, fails with A_Err_GENERIC and
// leaves `out` as it was.
[[nodiscard]] A_Err fToComp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                            const tPt3& in, tPt3& out);
[[nodiscard]] A_Err fFromComp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                              const tPt3& in, tPt3& out);
