/*
 * Reads transform records from the host and turns chains of them into matrices. A layer's record
 * comes from its own transform streams, and a shape group's from the children of its transform
 * group. Parent chains are walked layer by layer, group chains two stream levels at a time.
 * fGetChainMtx reads a chain at the composition's current time and hands it to a pre-multiplier,
 * with inverse chains read self first and made reciprocal; the point converters build on the
 * identity and apply the result to one point.
 */
#include "kwLib/host/kwLib_Matrix1_Host.h"

#include <algorithm>
#include <string>

#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// The parent walk stops after this many steps, so a chain holds at most 101 layers.
constexpr int SV_MAX_PARENTS = 100;  // ancestors beyond are ignored

[[nodiscard]] A_Err fReadLyrStream(AEGP_SuiteHandler& suites, AEGP_LayerH layer, AEGP_LayerStream which, const A_Time& time,
                     AEGP_StreamVal2& val) {
  // The read goes through tStVal inside fCodeOf, which hands back its outcome as a code; the value
  // is copied out while v still holds it.
  return fCodeOf([&] {
    tStVal v(suites);
    v.fGetLyrVal(layer, which, time, 0);
    val = v.value.val;
  });
}

[[nodiscard]] A_Err fReadChildVal(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, int index, const A_Time& time,
                    AEGP_StreamVal2& val) {
  tSt child(suites);
  // A fresh reference to the child at `index`, held by child for this one read.
  A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByIndex(id, group.stream, index,
                                                                                 &child.stream);
  if (err) return err;
  return fCodeOf([&] {
    tStVal v(suites);
    v.fGetVal(id, &child, time, 0);
    val = v.value.val;
  });
}

}  // namespace

A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID, const A_Time& time, AEGP_LayerH layer, tTfm& out) {
  // Reset first: after a failing read, out keeps the fields read so far and defaults for the rest.
  out = tTfm{};
  AEGP_StreamVal2 v{};
  A_Err err = fReadLyrStream(suites, layer, AEGP_LayerStream_ANCHORPOINT, time, v);
  if (err) return err;
  out.anchor = v.three_d;
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_POSITION, time, v))) return err;
  out.position = v.three_d;
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_SCALE, time, v))) return err;
  out.scale = fGetScRto(v.three_d);
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_ROTATE_X, time, v))) return err;
  out.xRotation = v.one_d;
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_ROTATE_Y, time, v))) return err;
  out.yRotation = v.one_d;
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_ROTATION, time, v))) return err;
  out.zRotation = v.one_d;
  if ((err = fReadLyrStream(suites, layer, AEGP_LayerStream_ORIENTATION, time, v))) return err;
  out.orientation = v.three_d;
  return A_Err_NONE;
}

A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& tfmGroup, tTfm& out) {
  out = tTfm{};
  AEGP_StreamVal2 v{};
  A_Err err = fReadChildVal(suites, id, tfmGroup, 0, time, v);
  if (err) return err;
  // Shape transform values are two-dimensional, so z is set to 0. Children are taken by position:
  // 0 anchor, 1 position, 2 scale, 3 skew, 4 skew axis, 5 rotation.
  out.anchor = AEGP_ThreeDVal{v.two_d.x, v.two_d.y, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 1, time, v))) return err;
  out.position = AEGP_ThreeDVal{v.two_d.x, v.two_d.y, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 2, time, v))) return err;
  // Percent to ratio: 150 and 50 give 1.5 and 0.5.
  out.scale = AEGP_ThreeDVal{v.two_d.x * 0.01, v.two_d.y * 0.01, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 3, time, v))) return err;
  out.skew = v.one_d;
  if ((err = fReadChildVal(suites, id, tfmGroup, 4, time, v))) return err;
  out.skewAxis = v.one_d;
  if ((err = fReadChildVal(suites, id, tfmGroup, 5, time, v))) return err;
  out.zRotation = v.one_d;
  return A_Err_NONE;
}

A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, AEGP_LayerH layer, bool selfFirst,
                  std::vector<tTfm>& out) {
  auto* lyrSuite = suites.Get<AEGP_LayerSuite15>();
  std::vector<AEGP_LayerH> chain{layer};
  A_Err err = A_Err_NONE;
  for (int i = 0; i < SV_MAX_PARENTS; ++i) {
    AEGP_LayerH parent = nullptr;
    // Stops at the first layer without a parent, or on a host error.
    if ((err = lyrSuite->AEGP_GetLayerParent(chain.back(), &parent)) || !parent) break;
    chain.push_back(parent);
  }
  if (err) return err;

  // All 3D flags are read before the records, because flattening takes the flags of the whole
  // chain.
  std::vector<bool> is3D;
  for (AEGP_LayerH member : chain) {
    A_Boolean b = 0;
    if ((err = lyrSuite->AEGP_IsLayer3D(member, &b))) return err;
    is3D.push_back(b != 0);
  }

  std::vector<tTfm> tfms;
  tfms.reserve(chain.size());
  for (AEGP_LayerH member : chain) {
    tTfm t{};
    if ((err = fGetTfm(suites, id, time, member, t))) return err;
    tfms.push_back(t);
  }
  fFlattenTfms(tfms, is3D);
  for (std::size_t k = 0; k < tfms.size(); ++k) {
    if (!is3D.at(k)) fFlatten2DTfm(tfms.at(k));
  }
  // chain is self first: A parented to B parented to C reads A, B, C, and selfFirst false turns it
  // into C, B, A. Results are appended to out, which is not cleared.
  if (!selfFirst) std::reverse(tfms.begin(), tfms.end());
  out.insert(out.end(), tfms.begin(), tfms.end());
  return A_Err_NONE;
}

A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& group, bool selfFirst,
                  std::vector<tTfm>& out) {
  std::string mn;
  A_Err err = fGetMatchName(suites, id, group, mn);
  // A stream that is no vector group returns 0 with out untouched.
  if (err || mn != SV_MN_VECTOR_GROUP) return err;
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long depth = 0;
  if ((err = dyn->AEGP_GetStreamDepth(group.stream, &depth))) return err;
  // Each enclosing group adds two levels, the group and its contents, and the loop climbs two
  // parents per group: a depth of 6 reads the group and two enclosing groups.
  const int n = depth / 2;

  std::vector<tTfm> tfms;
  auto fReadGp = [&](tSt& gp) {
    tSt tfmGroup(suites);
    // Child 2 of a vector group is taken as its transform group.
    A_Err e = dyn->AEGP_GetNewStreamRefByIndex(id, gp.stream, 2, &tfmGroup.stream);
    tTfm t{};
    if (!e) e = fGetTfm(suites, id, time, tfmGroup, t);
    if (!e) tfms.push_back(t);
    return e;
  };
  if ((err = fReadGp(group))) return err;
  tSt current(suites);  // the enclosing group last read; empty while that is `group` itself
  for (int i = 1; i < n; ++i) {
    tSt contents(suites);
    tSt outer(suites);
    // The first climb starts from group itself, later ones from the last outer group read.
    if ((err = dyn->AEGP_GetNewParentStreamRef(id, current.stream ? current.stream : group.stream,
                                               &contents.stream)))
      return err;
    if ((err = dyn->AEGP_GetNewParentStreamRef(id, contents.stream, &outer.stream))) return err;
    if ((err = fReadGp(outer))) return err;
    // current takes over the outer group's reference, so the next climb starts there.
    current.fMove(std::move(outer));
  }
  if (!selfFirst) std::reverse(tfms.begin(), tfms.end());
  out.insert(out.end(), tfms.begin(), tfms.end());
  return A_Err_NONE;
}

namespace {

// Reads the chain of `src` at the composition's current time and pre-multiplies
// `mtx` by it; inverse chains are read self first, as reciprocal records.
template <class Src>
[[nodiscard]] A_Err fGetChainMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, Src& src, bool inverse,
                   void (*preMul)(const std::vector<tTfm>&, A_Matrix4&), A_Matrix4& mtx) {
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> tfms;
  // inverse doubles as selfFirst. A failed read still pre-multiplies what was read; the error is
  // returned, and the matrix must then not be used.
  err = fGetAllTfms(suites, id, time, src, inverse, tfms);
  if (inverse) fConvertToRecipro(tfms);
  preMul(tfms, mtx);
  return err;
}

}  // namespace

A_Err fGetToWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                   A_Matrix4& mtx) {
  return fGetChainMtx(suites, id, comp, layer, false, fPreMulToWldChain, mtx);
}

A_Err fGetFromWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                     A_Matrix4& mtx) {
  return fGetChainMtx(suites, id, comp, layer, true, fPreMulFromWldChain, mtx);
}

// Reads the group chain outer first and without reciprocals, unlike fGetToGpMtx.
A_Err fGetFromGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx) {
  return fGetChainMtx(suites, id, comp, group, false, fPreMulFromGpChain, mtx);
}

A_Err fGetToGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx) {
  return fGetChainMtx(suites, id, comp, group, true, fPreMulToGpChain, mtx);
}

A_Err fGetToAndFromGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group,
                         A_Matrix4& toGp, A_Matrix4& fromGp) {
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> outerFirst;
  err = fGetAllTfms(suites, id, time, group, false, outerFirst);
  // Reversing the outer-first list gives the self-first order that a second read would give, so
  // one host read serves both matrices.
  std::vector<tTfm> selfFirst(outerFirst.rbegin(), outerFirst.rend());
  fConvertToRecipro(selfFirst);
  fPreMulToGpChain(selfFirst, toGp);
  fPreMulFromGpChain(outerFirst, fromGp);
  return err;
}

namespace {

using tChainFn = A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID, AEGP_CompH, AEGP_LayerH, A_Matrix4&);
using tGpChainFn = A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID, AEGP_CompH, tSt&, A_Matrix4&);

// The point through the chain built on the identity; written even when the
// chain read failed.
template <class Fn, class Src>
[[nodiscard]] A_Err fConvertPt(Fn chain, AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, Src& src, const tPt3& in,
                 tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  const A_Err err = chain(suites, id, comp, src, mtx);
  // Applied even after a failed chain read, so out is always written.
  out = fGetPt3FromMtx(mtx, in);
  return err;
}

}  // namespace

A_Err fToWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
               tPt3& out) {
  return fConvertPt<tChainFn>(fGetToWldMtx, suites, id, comp, layer, in, out);
}

A_Err fFromWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
                 tPt3& out) {
  return fConvertPt<tChainFn>(fGetFromWldMtx, suites, id, comp, layer, in, out);
}

A_Err fToShp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out) {
  return fConvertPt<tGpChainFn>(fGetFromGpMtx, suites, id, comp, group, in, out);
}

A_Err fToGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out) {
  return fConvertPt<tGpChainFn>(fGetToGpMtx, suites, id, comp, group, in, out);
}
