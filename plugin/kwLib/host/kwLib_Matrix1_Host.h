// The host-reading half of the transforms: transform parameters of layers and
// shape groups at the composition's current time, and the matrices of their
// parent and group chains. Every function returns the first host error (0 =
// success) and throws nothing of its own; a missing suite still throws 516.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "AEGP_SuiteHandler.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Pt1.h"

// A layer's own record, read at a composition time.
[[nodiscard]] A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, AEGP_LayerH layer, tTfm& out);
// A shape group's record, from its transform group ("ADBE Vector Transform Group").
[[nodiscard]] A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& tfmGroup, tTfm& out);

// The layer and its parents (at most 100), 3D ancestors above the first 2D
// member flattened and 2D members taken as the host uses them
// (fFlatten2DTfm); selfFirst false gives the topmost parent first.
[[nodiscard]] A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, AEGP_LayerH layer,
                  bool selfFirst, std::vector<tTfm>& out);
// The group and every group enclosing it; empty when the stream is no "ADBE Vector Group".
[[nodiscard]] A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& group, bool selfFirst,
                  std::vector<tTfm>& out);

// Chain matrices: each pre-multiplies `mtx` by the chain, so that `mtx` acts
// after it on a point. On a non-zero result the matrix must not be used.
[[nodiscard]] A_Err fGetToWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, A_Matrix4& mtx);
[[nodiscard]] A_Err fGetFromWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                     A_Matrix4& mtx);
[[nodiscard]] A_Err fGetFromGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx);
[[nodiscard]] A_Err fGetToGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx);
// Both of the above from one reading of the group's chain, pre-multiplying
// `toGp` and `fromGp` exactly as the two calls would.
[[nodiscard]] A_Err fGetToAndFromGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group,
                                       A_Matrix4& toGp, A_Matrix4& fromGp);

// Single points; `out` is written even when the chain read fails.
[[nodiscard]] A_Err fToWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
               tPt3& out);
[[nodiscard]] A_Err fFromWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
                 tPt3& out);
[[nodiscard]] A_Err fToShp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out);
[[nodiscard]] A_Err fToGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out);
