/*
 * Builds 4x4 matrices that carry points between a layer's space and comp world space, and between
 * a shape group's space and its layer's space. Transform values are read at the comp's current
 * time, either from the layer streams of the whole parent chain or from the transform child of
 * each enclosing vector group. The forward forms take the records outermost first and fold each
 * record's elementary matrices into the matrix. The inverse forms take the records innermost
 * first, turn them into reciprocal records with fConvertToRecipro and fold their matrices in
 * reverse order. fToWorld, fFromWorld, fToShp and fToGp each start from the identity and map one
 * point.
 */
#include "kwLib/kwLib_Matrix1_Host.h"

#include <algorithm>
#include <string>

#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// Caps the parent walk, so the chain holds the layer and at most 100 ancestors.
constexpr int kMaxParents = 100;

A_Err fReadLyrStream(AEGP_SuiteHandler& suites, AEGP_LayerH layer, AEGP_LayerStream which, A_Time& time,
                     AEGP_StreamVal2& val) {
  try {
    tStVal v(suites);
    // The 0 asks for the value after expressions. The host's error arrives as a thrown int and is
    // returned as the code.
    v.fGetLyrVal(layer, which, time, 0);
    val = v.value.val;
  } catch (int err) {
    return err;
  }
  return A_Err_NONE;
}

A_Err fReadChildVal(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, int index, A_Time& time,
                    AEGP_StreamVal2& val) {
  // child owns the new reference and disposes it on every return path.
  tSt child(suites);
  A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByIndex(id, group.stream, index,
                                                                                 &child.stream);
  if (err) return err;
  try {
    tStVal v(suites);
    v.fGetVal(id, &child, time, 0);
    // The value is copied out before v's destructor disposes the host's value.
    val = v.value.val;
  } catch (int e) {
    return e;
  }
  return A_Err_NONE;
}

// What a 3D ancestor keeps when it acts as a 2D transform.
void fFlatten(tTfm& t) {
  // Only the x and y of anchor, position and scale, the z rotation and the z of orientation stay;
  // scale z becomes 1, so depth is neither moved nor scaled.
  t.anchor.z = 0;
  t.position.z = 0;
  t.scale.z = 1;
  t.xRotation = 0;
  t.yRotation = 0;
  t.orientation.x = 0;
  t.orientation.y = 0;
  t.skew = 0;
  t.skewAxis = 0;
}

void fPreMul(A_Matrix4& mtx, const A_Matrix4& factor) { mtx = fGetMulMtx(mtx, factor); }

// mtx := L(t)·mtx, applied from the rightmost elementary matrix to the leftmost.
void fPreMulLyr(A_Matrix4& mtx, const tTfm& t) {
  fPreMul(mtx, fGetPosMtx(t.position));
  fPreMul(mtx, fGetRotXMtx(t.orientation.x));
  fPreMul(mtx, fGetRotYMtx(t.orientation.y));
  fPreMul(mtx, fGetRotZMtx(t.orientation.z));
  fPreMul(mtx, fGetRotXMtx(t.xRotation));
  fPreMul(mtx, fGetRotYMtx(t.yRotation));
  fPreMul(mtx, fGetRotZMtx(t.zRotation));
  fPreMul(mtx, fGetScMtx(t.scale));
  fPreMul(mtx, fGetApMtx(t.anchor));
}

// mtx := L⁻¹·mtx from a reciprocal record r.
void fPreMulLyrInv(A_Matrix4& mtx, const tTfm& r) {
  // The elementary matrices come in the exact reverse of fPreMulLyr's order, so the product undoes
  // L only if each matrix built from r undoes the one built from the original record.
  fPreMul(mtx, fGetApMtx(r.anchor));
  fPreMul(mtx, fGetScMtx(r.scale));
  fPreMul(mtx, fGetRotZMtx(r.zRotation));
  fPreMul(mtx, fGetRotYMtx(r.yRotation));
  fPreMul(mtx, fGetRotXMtx(r.xRotation));
  fPreMul(mtx, fGetRotZMtx(r.orientation.z));
  fPreMul(mtx, fGetRotYMtx(r.orientation.y));
  fPreMul(mtx, fGetRotXMtx(r.orientation.x));
  fPreMul(mtx, fGetPosMtx(r.position));
}

// mtx := G(t)·mtx; the skew shears along the axis turned by the skew axis.
void fPreMulGp(A_Matrix4& mtx, const tTfm& t) {
  fPreMul(mtx, fGetPosMtx(t.position));
  fPreMul(mtx, fGetRotZMtx(t.zRotation));
  fPreMul(mtx, fGetAxMtx(t.skewAxis));
  fPreMul(mtx, fGetSkMtx(t.skew));
  fPreMul(mtx, fGetAxPreMtx(t.skewAxis));
  fPreMul(mtx, fGetScMtx(t.scale));
  fPreMul(mtx, fGetApMtx(t.anchor));
}

// mtx := G⁻¹·mtx from a reciprocal record r (its skew and skew axis negated).
void fPreMulGpInv(A_Matrix4& mtx, const tTfm& r) {
  fPreMul(mtx, fGetApMtx(r.anchor));
  fPreMul(mtx, fGetScMtx(r.scale));
  // As in fPreMulLyrInv, the order reverses fPreMulGp's, which swaps the places of the two
  // skew-axis matrices around the skew.
  fPreMul(mtx, fGetAxPreMtx(r.skewAxis));
  fPreMul(mtx, fGetSkMtx(r.skew));
  fPreMul(mtx, fGetAxMtx(r.skewAxis));
  fPreMul(mtx, fGetRotZMtx(r.zRotation));
  fPreMul(mtx, fGetPosMtx(r.position));
}

}  // namespace

A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID, A_Time& time, AEGP_LayerH layer, tTfm& out) {
  // On an early error, the fields read so far stay set and the rest keep their defaults.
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

A_Err fGetTfm(AEGP_SuiteHandler& suites, AEGP_PluginID id, A_Time& time, tSt& tfmGroup, tTfm& out) {
  out = tTfm{};
  out.scale.z = 1;
  AEGP_StreamVal2 v{};
  A_Err err = fReadChildVal(suites, id, tfmGroup, 0, time, v);
  if (err) return err;
  // The group's values are 2D, so every z part here, scale's included, is 0.
  out.anchor = AEGP_ThreeDVal{v.two_d.x, v.two_d.y, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 1, time, v))) return err;
  out.position = AEGP_ThreeDVal{v.two_d.x, v.two_d.y, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 2, time, v))) return err;
  // Scale is stored in percent, so 100 becomes 1.0.
  out.scale = AEGP_ThreeDVal{v.two_d.x * 0.01, v.two_d.y * 0.01, 0};
  if ((err = fReadChildVal(suites, id, tfmGroup, 3, time, v))) return err;
  out.skew = v.one_d;
  if ((err = fReadChildVal(suites, id, tfmGroup, 4, time, v))) return err;
  out.skewAxis = v.one_d;
  if ((err = fReadChildVal(suites, id, tfmGroup, 5, time, v))) return err;
  out.zRotation = v.one_d;
  return A_Err_NONE;
}

A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, A_Time& time, AEGP_LayerH layer, bool selfFirst,
                  std::vector<tTfm>& out) {
  auto* lyrSuite = suites.Get<AEGP_LayerSuite15>();
  std::vector<AEGP_LayerH> chain{layer};
  A_Err err = A_Err_NONE;
  for (int i = 0; i < kMaxParents; ++i) {
    AEGP_LayerH parent = nullptr;
    // The walk stops at the first layer without a parent or at a failed call; that failure is
    // returned below.
    if ((err = lyrSuite->AEGP_GetLayerParent(chain.back(), &parent)) || !parent) break;
    chain.push_back(parent);
  }
  if (err) return err;

  // first2D is the chain index of the first 2D layer, or the chain size when every layer is 3D.
  size_t first2D = chain.size();
  std::vector<bool> is3D(chain.size(), false);
  for (size_t i = 0; i < chain.size(); ++i) {
    A_Boolean b = 0;
    if ((err = lyrSuite->AEGP_IsLayer3D(chain.at(i), &b))) return err;
    is3D.at(i) = b != 0;
    if (!b && first2D == chain.size()) first2D = i;
  }

  std::vector<tTfm> tfms;
  tfms.reserve(chain.size());
  for (size_t i = 0; i < chain.size(); ++i) {
    tTfm t{};
    if ((err = fGetTfm(suites, id, time, chain.at(i), t))) return err;
    // Only 3D ancestors above the first 2D layer are flattened. For the chain self 3D, parent 2D,
    // grandparent 3D, first2D is 1 and only the grandparent is flattened; an all-3D chain flattens
    // nothing.
    if (i > first2D && is3D.at(i)) fFlatten(t);
    tfms.push_back(t);
  }
  if (!selfFirst) std::reverse(tfms.begin(), tfms.end());
  // The records are appended, not replaced, and only on success; on any error out is left
  // untouched.
  out.insert(out.end(), tfms.begin(), tfms.end());
  return A_Err_NONE;
}

A_Err fGetAllTfms(AEGP_SuiteHandler& suites, AEGP_PluginID id, A_Time& time, tSt& group, bool selfFirst,
                  std::vector<tTfm>& out) {
  std::string mn;
  A_Err err = fGetMatchName(suites, id, group, mn);
  // A stream that is not a vector group adds nothing and returns A_Err_NONE once its name has been
  // read.
  if (err || mn != "ADBE Vector Group") return err;
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long depth = 0;
  if ((err = dyn->AEGP_GetStreamDepth(group.stream, &depth))) return err;
  // n records are read: the group itself and n-1 enclosing groups. A depth of 6 gives 3.
  const int n = depth / 2;

  std::vector<tTfm> tfms;
  auto fReadGp = [&](tSt& gp) {
    tSt tfmGroup(suites);
    // The child at index 2 of a group is read as its transform group.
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
    // Two parent steps lead from a group to the group that encloses it; the first step reaches the
    // contents stream.
    if ((err = dyn->AEGP_GetNewParentStreamRef(id, current.stream ? current.stream : group.stream,
                                               &contents.stream)))
      return err;
    if ((err = dyn->AEGP_GetNewParentStreamRef(id, contents.stream, &outer.stream))) return err;
    if ((err = fReadGp(outer))) return err;
    // Moving keeps the reference alive past this iteration and disposes the previous one.
    current.fMove(std::move(outer));
  }
  if (!selfFirst) std::reverse(tfms.begin(), tfms.end());
  out.insert(out.end(), tfms.begin(), tfms.end());
  return A_Err_NONE;
}

A_Err fGetToWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                   A_Matrix4& mtx) {
  // The default time is only a starting value for fGetTime to fill; if fGetTime fails, the method
  // returns with mtx unchanged.
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> tfms;
  err = fGetAllTfms(suites, id, time, layer, false, tfms);
  // On a read error the list is empty, so mtx stays as passed in and only the code reports the
  // failure.
  for (const tTfm& t : tfms) fPreMulLyr(mtx, t);
  return err;
}

A_Err fGetFromWldMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer,
                     A_Matrix4& mtx) {
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> tfms;
  err = fGetAllTfms(suites, id, time, layer, true, tfms);
  // Self comes first, so after conversion the innermost record is folded in first.
  fConvertToRecipro(tfms);
  for (const tTfm& r : tfms) fPreMulLyrInv(mtx, r);
  return err;
}

A_Err fGetFromGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx) {
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> tfms;
  err = fGetAllTfms(suites, id, time, group, false, tfms);
  for (const tTfm& t : tfms) fPreMulGp(mtx, t);
  return err;
}

A_Err fGetToGpMtx(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, A_Matrix4& mtx) {
  A_Time time{0, 1};
  A_Err err = fGetTime(suites, comp, time);
  if (err) return err;
  std::vector<tTfm> tfms;
  err = fGetAllTfms(suites, id, time, group, true, tfms);
  fConvertToRecipro(tfms);
  for (const tTfm& r : tfms) fPreMulGpInv(mtx, r);
  return err;
}

A_Err fToWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
               tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  A_Err err = fGetToWldMtx(suites, id, comp, layer, mtx);
  out = fGetPt3FromMtx(mtx, in);
  return err;
}

A_Err fFromWorld(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer, const tPt3& in,
                 tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  A_Err err = fGetFromWldMtx(suites, id, comp, layer, mtx);
  out = fGetPt3FromMtx(mtx, in);
  return err;
}

A_Err fToShp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  A_Err err = fGetFromGpMtx(suites, id, comp, group, mtx);
  out = fGetPt3FromMtx(mtx, in);
  return err;
}

A_Err fToGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, tSt& group, const tPt3& in, tPt3& out) {
  A_Matrix4 mtx = fGetIdtMtx();
  A_Err err = fGetToGpMtx(suites, id, comp, group, mtx);
  out = fGetPt3FromMtx(mtx, in);
  return err;
}
