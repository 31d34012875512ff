// 4x4 transforms between group, layer and world space: elementary matrices,
// the per-layer and per-group factors built from transform records, and the
// arithmetic of chains of them.
//
// Row vectors: a point is (x, y, z, 1)·M, the translation lies in the fourth
// row, nothing is divided by w. A product A·B applies A first, then B.
// fGetMulMtx(A, B) returns B·A: B acts first.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"

// Transform parameters of one layer or one shape group (angles in degrees,
// scale as a ratio: host percent × 0.01).
struct tTfm {
  AEGP_ThreeDVal anchor{0.0, 0.0, 0.0};
  AEGP_ThreeDVal position{0.0, 0.0, 0.0};
  AEGP_ThreeDVal scale{1.0, 1.0, 1.0};
  double xRotation = 0.0;
  double yRotation = 0.0;
  double zRotation = 0.0;
  AEGP_ThreeDVal orientation{0.0, 0.0, 0.0};
  double skew = 0.0;
  double skewAxis = 0.0;
};

// The reciprocal of a zero scale component: the largest double below 100000.
constexpr double SV_RECIPRO_OF_ZERO = 99999.99999999999;

// ---- elementary matrices

A_Matrix4 fGetIdtMtx();
A_Matrix4 fGetApMtx(const AEGP_ThreeDVal& a);   // translation by -a
A_Matrix4 fGetPosMtx(const AEGP_ThreeDVal& p);  // translation by +p
A_Matrix4 fGetScMtx(const AEGP_ThreeDVal& s);
A_Matrix4 fGetRotZMtx(double deg);  // a positive angle turns clockwise on screen
A_Matrix4 fGetRotXMtx(double deg);
A_Matrix4 fGetRotYMtx(double deg);
A_Matrix4 fGetSkMtx(double deg);     // x' = x - tan(deg)·y
A_Matrix4 fGetAxMtx(double deg);     // fGetRotZMtx(-deg)
A_Matrix4 fGetAxPreMtx(double deg);  // fGetRotZMtx(+deg)
// B·A: applied to a point, B acts first, then A.
A_Matrix4 fGetMulMtx(const A_Matrix4& a, const A_Matrix4& b);
// (p.x, p.y, p.z, 1)·M, first three coordinates.
tPt3 fGetPt3FromMtx(const A_Matrix4& m, const tPt3& p);

// ---- scale and records

AEGP_ThreeDVal fGetScRto(const AEGP_ThreeDVal& percent);
AEGP_ThreeDVal fGetReciproSc(const AEGP_ThreeDVal& s);
// Every record to its reciprocal form: all fields negated except scale, whose
// components become reciprocals (zero -> SV_RECIPRO_OF_ZERO).
void fConvertToRecipro(std::vector<tTfm>& tfms);
// A 3D layer above the first 2D member of a parent chain acts as 2D: z parts,
// X and Y rotations, X and Y orientation and skew are cleared; Z rotation and
// orientation.z stay.
void fFlattenTfm(tTfm& t);
// chainSelfFirst[k] belongs to is3D[k] (layer first, then its parents).
// Flattens every 3D member after the first 2D one. Sizes must match.
void fFlattenTfms(std::vector<tTfm>& chainSelfFirst, const std::vector<bool>& is3D);

// ---- factors: M := factor·M, elementary matrices applied right to left

// L = T(-anchor)·S·Rz(z)·Ry(y)·Rx(x)·Rz(or.z)·Ry(or.y)·Rx(or.x)·T(position)
void fPreMulLyrMtx(const tTfm& t, A_Matrix4& m);
// L⁻¹, from a reciprocal record.
void fPreMulLyrInvMtx(const tTfm& recipro, A_Matrix4& m);
// G = T(-anchor)·S·Rz(skewAxis)·Sk(skew)·Rz(-skewAxis)·Rz(z)·T(position)
void fPreMulGpMtx(const tTfm& t, A_Matrix4& m);
// G⁻¹, from a reciprocal record.
void fPreMulGpInvMtx(const tTfm& recipro, A_Matrix4& m);

// ---- chains: the given matrix acts after the chain

// Layer space to world: records topmost parent first, the layer last.
void fPreMulToWldChain(const std::vector<tTfm>& topFirst, A_Matrix4& m);
// World to layer space: reciprocal records, the layer first.
void fPreMulFromWldChain(const std::vector<tTfm>& reciproSelfFirst, A_Matrix4& m);
// Group space to layer space: records outermost group first.
void fPreMulFromGpChain(const std::vector<tTfm>& outerFirst, A_Matrix4& m);
// Layer space to group space: reciprocal records, the group itself first.
void fPreMulToGpChain(const std::vector<tTfm>& reciproSelfFirst, A_Matrix4& m);

// Writes the matrix to standard output, one column per line (debugging aid).
void fCoutMtx(const A_Matrix4& m);
