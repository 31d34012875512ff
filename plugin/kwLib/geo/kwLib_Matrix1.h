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
// A 2D layer's own record as the host uses it: a depth, X and Y rotation or
// orientation left over from when it was 3D do nothing (fFlattenTfm, and
// orientation.z cleared too).
void fFlatten2DTfm(tTfm& t);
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

// ---- the composition view through a camera
//
// The view maps a layer to the composition as the active camera shows it:
// the camera looks along its own +z with its x to the right and y down, and
// a point at depth z in front of it lands zoom / z times its distance from
// the camera's axis away from the composition's centre. The view matrix
// leaves x and y to be divided by z (fGetPt3FromMtxForToCmp).

// The active camera as the camera script reads it at the composition's
// current time (angles in degrees, zoom in pixels); an unreadable number is
// +infinity.
struct tCamTfm {
  bool found = false;  // the active composition has an active camera
  AEGP_ThreeDVal poi{0.0, 0.0, 0.0};
  AEGP_ThreeDVal position{0.0, 0.0, 0.0};
  AEGP_ThreeDVal orientation{0.0, 0.0, 0.0};
  double xRotation = 0.0;
  double yRotation = 0.0;
  double zRotation = 0.0;
  double zoom = 0.0;
  double autoOrient = 0.0;  // 1: it turns towards its point of interest; 0: it does not
  double parent = 0.0;      // its parent's layer number, counted from 1; 0 for none
};

// Whether the numbers make a camera one can see through: all finite, zoom
// above 0, autoOrient 0 or 1, parent a whole number from 0 up that fits a
// layer index.
bool fGetIsUsableCam(const tCamTfm& cam);

// The angle in degrees, in [0, 360), that turns the axis `along` towards the
// direction (across, along); 0 for no direction.
double fGetPoiRot(double across, double along);
// The X and then Y rotation (degrees in [0, 360)) that turn a camera at
// `position`, looking along +z, towards `poi`. Coordinates are rounded to 11
// decimals first, so a camera straight in front of its point gets exactly 0.
void fGetXYRotFromPoi(const AEGP_ThreeDVal& position, const AEGP_ThreeDVal& poi, double& xRot, double& yRot);

// (x, y, z, 1)·M; with `divide`, x and y are divided by the resulting z and
// z becomes 0 (a resulting z of 0 gives +infinity for x and y).
tPt3 fGetPt3FromMtxForToCmp(const A_Matrix4& m, const tPt3& p, bool divide);

// M := V·M, V from the camera's parent space to the view through it, the
// composition's centre at (centreX, centreY):
// T(-position)·Ry(-poiY)·Rx(-poiX)·Rx(-or.x)·Ry(-or.y)·Rz(-or.z)·Rx(-x)·Ry(-y)·Rz(-z)·P,
// the look at the point of interest only when the camera turns towards it,
// P: (x, y, z) -> (zoom·x + centreX·z, zoom·y + centreY·z, z).
void fPreMulCamViewMtx(const tCamTfm& cam, double centreX, double centreY, A_Matrix4& m);
// M := F·M, F the view without a camera: the composition's plane as it is,
// (x, y, z) -> (x, y, 1).
void fPreMulFlatViewMtx(A_Matrix4& m);
// The way back from the view to the plane z = 0 of the space `toView`
// starts from: a matrix that takes (X, Y, any z, 1) of the view to a point
// whose x and y, divided by its z (fGetPt3FromMtxForToCmp), are the point
// of that plane the view shows at (X, Y). False, and `out` untouched, when
// the view sees the plane edge-on.
bool fGetPlaneInvMtx(const A_Matrix4& toView, A_Matrix4& out);

// Writes the matrix to standard output, one column per line (debugging aid).
void fCoutMtx(const A_Matrix4& m);
