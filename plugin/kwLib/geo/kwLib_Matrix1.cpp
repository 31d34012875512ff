/*
 * Builds elementary 4×4 row-vector matrices and folds them into layer, group and camera-view
 * transforms through fPre, which makes each new factor act before everything already in the
 * matrix, so every routine lists its factors from last-acting to first-acting. Each inverse
 * routine reads records already passed through fConvertToRecipro and calls the same builders in
 * reverse order. The chain helpers repeat one factor per record, and the camera helpers add the
 * perspective step and a way back from the view to a plane.
 */
#include "kwLib/geo/kwLib_Matrix1.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"

A_Matrix4 fGetIdtMtx() {
  // Value-initialising zeroes all sixteen entries, so only the diagonal needs setting.
  A_Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.mat[i][i] = 1.0;
  return m;
}

A_Matrix4 fGetApMtx(const AEGP_ThreeDVal& a) {
  A_Matrix4 m = fGetIdtMtx();
  // The translation sits in row 3 because points are row vectors (x, y, z, 1); subtracting the
  // anchor moves it to the origin.
  m.mat[3][0] = -a.x;
  m.mat[3][1] = -a.y;
  m.mat[3][2] = -a.z;
  return m;
}

A_Matrix4 fGetPosMtx(const AEGP_ThreeDVal& p) {
  A_Matrix4 m = fGetIdtMtx();
  m.mat[3][0] = p.x;
  m.mat[3][1] = p.y;
  m.mat[3][2] = p.z;
  return m;
}

A_Matrix4 fGetScMtx(const AEGP_ThreeDVal& s) {
  A_Matrix4 m = fGetIdtMtx();
  m.mat[0][0] = s.x;
  m.mat[1][1] = s.y;
  m.mat[2][2] = s.z;
  return m;
}

namespace {

// Rotation in the plane of axes i and j: row i gets (c, s), row j (-s, c).
A_Matrix4 fGetPlaneRotMtx(double deg, int i, int j) {
  // With i = 0, j = 1 and 90 degrees, c = 0 and s = 1, so the point (1, 0) goes to (0, 1): the x
  // axis turns onto the y axis.
  const double c = std::cos(fToRad(deg)), s = std::sin(fToRad(deg));
  A_Matrix4 m = fGetIdtMtx();
  m.mat[i][i] = c;
  m.mat[i][j] = s;
  m.mat[j][i] = -s;
  m.mat[j][j] = c;
  return m;
}

}  // namespace

A_Matrix4 fGetRotZMtx(double deg) { return fGetPlaneRotMtx(deg, 0, 1); }

A_Matrix4 fGetRotXMtx(double deg) { return fGetPlaneRotMtx(deg, 1, 2); }

// Pairing (2, 0) rather than (0, 2) fixes the turning sense for Y: at 90 degrees, +z goes to +x.
A_Matrix4 fGetRotYMtx(double deg) { return fGetPlaneRotMtx(deg, 2, 0); }

A_Matrix4 fGetSkMtx(double deg) {
  A_Matrix4 m = fGetIdtMtx();
  // At 45 degrees the point (0, 1) moves to (-1, 1).
  m.mat[1][0] = -std::tan(fToRad(deg));
  return m;
}

A_Matrix4 fGetAxMtx(double deg) { return fGetRotZMtx(-deg); }

A_Matrix4 fGetAxPreMtx(double deg) { return fGetRotZMtx(deg); }

A_Matrix4 fGetMulMtx(const A_Matrix4& a, const A_Matrix4& b) {
  A_Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      // r[i][j] takes b's row i against a's column j, which is the product B·A, so B acts first on
      // a row vector.
      for (int k = 0; k < 4; ++k) s += b.mat[i][k] * a.mat[k][j];
      r.mat[i][j] = s;
    }
  }
  return r;
}

tPt3 fGetPt3FromMtx(const A_Matrix4& m, const tPt3& p) {
  double out[3];
  // Row-vector product with w = 1; the fourth output column is neither computed nor divided by.
  for (int j = 0; j < 3; ++j) out[j] = p.x * m.mat[0][j] + p.y * m.mat[1][j] + p.z * m.mat[2][j] + m.mat[3][j];
  return tPt3{out[0], out[1], out[2]};
}

AEGP_ThreeDVal fGetScRto(const AEGP_ThreeDVal& percent) {
  return AEGP_ThreeDVal{percent.x * 0.01, percent.y * 0.01, percent.z * 0.01};
}

AEGP_ThreeDVal fGetReciproSc(const AEGP_ThreeDVal& s) {
  // Zero has no reciprocal, so it gets SV_RECIPRO_OF_ZERO; for example, (2, 0, 0.5) becomes (0.5,
  // SV_RECIPRO_OF_ZERO, 2).
  auto inv = [](double v) { return v == 0.0 ? SV_RECIPRO_OF_ZERO : 1.0 / v; };
  return AEGP_ThreeDVal{inv(s.x), inv(s.y), inv(s.z)};
}

// Negating angles and translations and inverting scale is what lets the inverse routines reuse the
// forward builders unchanged.
void fConvertToRecipro(std::vector<tTfm>& tfms) {
  auto neg = [](AEGP_ThreeDVal v) { return AEGP_ThreeDVal{-v.x, -v.y, -v.z}; };
  for (tTfm& t : tfms) {
    t.anchor = neg(t.anchor);
    t.position = neg(t.position);
    t.scale = fGetReciproSc(t.scale);
    t.xRotation = -t.xRotation;
    t.yRotation = -t.yRotation;
    t.zRotation = -t.zRotation;
    t.orientation = neg(t.orientation);
    t.skew = -t.skew;
    t.skewAxis = -t.skewAxis;
  }
}

void fFlattenTfm(tTfm& t) {
  t.anchor.z = 0.0;
  t.position.z = 0.0;
  t.scale.z = 1.0;
  t.xRotation = 0.0;
  t.yRotation = 0.0;
  t.orientation.x = 0.0;
  t.orientation.y = 0.0;
  t.skew = 0.0;
  t.skewAxis = 0.0;
}

void fFlatten2DTfm(tTfm& t) {
  fFlattenTfm(t);
  t.orientation.z = 0.0;
}

void fFlattenTfms(std::vector<tTfm>& chainSelfFirst, const std::vector<bool>& is3D) {
  if (chainSelfFirst.size() != is3D.size()) throw std::out_of_range("transform chain and 3D flags differ in size");
  // k stops at the first 2D member, or at the size when all are 3D, and then nothing is flattened;
  // flags {3D, 3D, 2D, 3D, 2D, 3D} give k = 2 and flatten entries 3 and 5.
  std::size_t k = 0;
  while (k < is3D.size() && is3D[k]) ++k;
  for (std::size_t i = k + 1; i < is3D.size(); ++i) {
    if (is3D[i]) fFlattenTfm(chainSelfFirst[i]);
  }
}

namespace {

// M := e·M
void fPre(A_Matrix4& m, const A_Matrix4& e) { m = fGetMulMtx(m, e); }

}  // namespace

void fPreMulLyrMtx(const tTfm& t, A_Matrix4& m) {
  // Listed from last-acting to first-acting: the anchor offset, pre-multiplied last, is the first
  // step to touch a point.
  fPre(m, fGetPosMtx(t.position));
  fPre(m, fGetRotXMtx(t.orientation.x));
  fPre(m, fGetRotYMtx(t.orientation.y));
  fPre(m, fGetRotZMtx(t.orientation.z));
  fPre(m, fGetRotXMtx(t.xRotation));
  fPre(m, fGetRotYMtx(t.yRotation));
  fPre(m, fGetRotZMtx(t.zRotation));
  fPre(m, fGetScMtx(t.scale));
  fPre(m, fGetApMtx(t.anchor));
}

// Every field of a reciprocal record is already negated, so the inverse uses
// the same elementary builders in the opposite order.
void fPreMulLyrInvMtx(const tTfm& r, A_Matrix4& m) {
  // Anchor first here means its +anchor translation acts last, and the negated position, listed
  // last, acts first, mirroring fPreMulLyrMtx step for step.
  fPre(m, fGetApMtx(r.anchor));
  fPre(m, fGetScMtx(r.scale));
  fPre(m, fGetRotZMtx(r.zRotation));
  fPre(m, fGetRotYMtx(r.yRotation));
  fPre(m, fGetRotXMtx(r.xRotation));
  fPre(m, fGetRotZMtx(r.orientation.z));
  fPre(m, fGetRotYMtx(r.orientation.y));
  fPre(m, fGetRotXMtx(r.orientation.x));
  fPre(m, fGetPosMtx(r.position));
}

// The skew is applied along a turned axis: turn by the skew axis, shear along x, then turn back
// before the Z rotation.
void fPreMulGpMtx(const tTfm& t, A_Matrix4& m) {
  fPre(m, fGetPosMtx(t.position));
  fPre(m, fGetRotZMtx(t.zRotation));
  fPre(m, fGetAxMtx(t.skewAxis));
  fPre(m, fGetSkMtx(t.skew));
  fPre(m, fGetAxPreMtx(t.skewAxis));
  fPre(m, fGetScMtx(t.scale));
  fPre(m, fGetApMtx(t.anchor));
}

void fPreMulGpInvMtx(const tTfm& r, A_Matrix4& m) {
  fPre(m, fGetApMtx(r.anchor));
  fPre(m, fGetScMtx(r.scale));
  fPre(m, fGetAxPreMtx(r.skewAxis));  // Rz(-skewAxis)
  fPre(m, fGetSkMtx(r.skew));         // Sk(-skew)
  fPre(m, fGetAxMtx(r.skewAxis));     // Rz(+skewAxis)
  fPre(m, fGetRotZMtx(r.zRotation));
  fPre(m, fGetPosMtx(r.position));
}

void fPreMulToWldChain(const std::vector<tTfm>& topFirst, A_Matrix4& m) {
  // The last record is pre-multiplied last and so acts first: the layer's own transform is
  // applied, then its parent's, up to the topmost.
  for (const tTfm& t : topFirst) fPreMulLyrMtx(t, m);
}

void fPreMulFromWldChain(const std::vector<tTfm>& reciproSelfFirst, A_Matrix4& m) {
  // The layer's inverse is pre-multiplied first and so acts last, after the parents' inverses,
  // topmost first.
  for (const tTfm& t : reciproSelfFirst) fPreMulLyrInvMtx(t, m);
}

void fPreMulFromGpChain(const std::vector<tTfm>& outerFirst, A_Matrix4& m) {
  // The innermost group, listed last, acts first.
  for (const tTfm& t : outerFirst) fPreMulGpMtx(t, m);
}

void fPreMulToGpChain(const std::vector<tTfm>& reciproSelfFirst, A_Matrix4& m) {
  for (const tTfm& t : reciproSelfFirst) fPreMulGpInvMtx(t, m);
}

bool fGetIsUsableCam(const tCamTfm& c) {
  // Fifteen numbers; any non-finite one rejects the camera before the range checks run.
  for (double v : {c.poi.x, c.poi.y, c.poi.z, c.position.x, c.position.y, c.position.z, c.orientation.x,
                   c.orientation.y, c.orientation.z, c.xRotation, c.yRotation, c.zRotation, c.zoom, c.autoOrient,
                   c.parent}) {
    if (!std::isfinite(v)) return false;
  }
  // parent must be a whole number in [0, 2147483647], the non-negative range of a 32-bit int.
  return c.zoom > 0.0 && (c.autoOrient == 0.0 || c.autoOrient == 1.0) && c.parent >= 0.0 &&
         c.parent <= 2147483647.0 && c.parent == std::floor(c.parent);
}

double fGetPoiRot(double across, double along) {
  // atan2(0, 0) gives no direction, so this case answers 0 directly.
  if (across == 0.0 && along == 0.0) return 0.0;
  const double deg = fGet360Rot(fToRot(std::atan2(across, along)));
  return deg < 360.0 ? deg : 0.0;  // a tiny negative angle rounds up to 360
}

void fGetXYRotFromPoi(const AEGP_ThreeDVal& position, const AEGP_ThreeDVal& poi, double& xRot, double& yRot) {
  auto r = [](double v) { return fRoundDec(v, 12); };
  // Coordinates pass through fRoundDec(·, 12) before subtracting, so both angles come from the
  // rounded differences.
  const double dx = r(poi.x) - r(position.x), dy = r(poi.y) - r(position.y), dz = r(poi.z) - r(position.z);
  // Rx(x)·Ry(y) takes +z to (cos x·sin y, -sin x, cos x·cos y).
  yRot = fGetPoiRot(dx, dz);
  // For a point of interest one unit straight up (dx = 0, dy = -1, dz = 0), yRot is 0 from the
  // zero case and xRot = fGetPoiRot(1, 0) = 90, and Rx(90) takes +z to (0, -1, 0).
  xRot = fGetPoiRot(-dy, std::sqrt(dx * dx + dz * dz));
}

tPt3 fGetPt3FromMtxForToCmp(const A_Matrix4& m, const tPt3& p, bool divide) {
  tPt3 q = fGetPt3FromMtx(m, p);
  if (!divide) return q;
  if (q.z == 0.0) return tPt3{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0.0};
  return tPt3{q.x / q.z, q.y / q.z, 0.0};
}

void fPreMulCamViewMtx(const tCamTfm& c, double centreX, double centreY, A_Matrix4& m) {
  // P is pre-multiplied first, so it acts last; row 2 adds centreX·z, and after the divide by z
  // this gives zoom·x/z + centreX. With zoom 1000, camera-space point (100, 0, 1000) and centre
  // (960, 540), x' = 1060000, and the divide gives 1060.
  A_Matrix4 project = fGetIdtMtx();
  project.mat[0][0] = c.zoom;
  project.mat[1][1] = c.zoom;
  project.mat[2][0] = centreX;
  project.mat[2][1] = centreY;
  fPre(m, project);
  // The camera's turns undone in the order a layer's are.
  tTfm turns;
  // A default record has zero anchor and position and unit scale, so those factors of
  // fPreMulLyrInvMtx are identities and only the turns count.
  turns.xRotation = -c.xRotation;
  turns.yRotation = -c.yRotation;
  turns.zRotation = -c.zRotation;
  turns.orientation = {-c.orientation.x, -c.orientation.y, -c.orientation.z};
  fPreMulLyrInvMtx(turns, m);
  // Pre-multiplied after the record's turns, the look-at turns act before them: Y first, then X,
  // right after the move to the camera.
  if (c.autoOrient == 1.0) {
    double poiX = 0.0, poiY = 0.0;
    fGetXYRotFromPoi(c.position, c.poi, poiX, poiY);
    fPre(m, fGetRotXMtx(-poiX));
    fPre(m, fGetRotYMtx(-poiY));
  }
  // fGetApMtx subtracts the camera position, and being pre-multiplied last, this move acts first
  // on every point.
  fPre(m, fGetApMtx(c.position));
}

void fPreMulFlatViewMtx(A_Matrix4& m) {
  A_Matrix4 flat = fGetIdtMtx();
  // A zero in row 2 and a one in row 3 of column 2 make every output z equal to 1, so a later
  // divide by z leaves x and y as they are.
  flat.mat[2][2] = 0.0;
  flat.mat[3][2] = 1.0;
  fPre(m, flat);
}

bool fGetPlaneInvMtx(const A_Matrix4& v, A_Matrix4& out) {
  // On the plane z = 0 the view is (x, y, 1)·H, H made of rows 0, 1 and 3.
  const int rows[3] = {0, 1, 3};
  double h[3][3];
  double largest = 0.0;
  // largest, the size of the biggest entry of h, is the yardstick for the near-zero test below.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      h[i][j] = v.mat[rows[i]][j];
      largest = std::max(largest, std::fabs(h[i][j]));
    }
  }
  // What is left of a zero after the sines and cosines (cos 90 is 6e-17) is
  // zero, so a plane turned edge-on is seen as such.
  for (auto& row : h) {
    for (double& e : row) {
      if (std::fabs(e) <= 1e-12 * largest) e = 0.0;
    }
  }
  double adj[3][3];  // adj[j][i]: cofactor of h[i][j]
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cyclic index shifts give each 2×2 minor with the cofactor sign already included, so no
      // (-1)^(i+j) factor is needed.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      adj[j][i] = h[i1][j1] * h[i2][j2] - h[i1][j2] * h[i2][j1];
    }
  }
  // Expansion along row 0; adj is laid out as the adjugate, so h·adj = det·I.
  const double det = h[0][0] * adj[0][0] + h[0][1] * adj[1][0] + h[0][2] * adj[2][0];
  double scale = 1.0;  // the size of the rows, to judge the determinant by
  // The size of the determinant never exceeds the product of the row lengths (Hadamard), so the
  // test below is relative and does not change when the view is scaled up or down.
  for (const auto& row : h) scale *= std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * scale) return false;
  // (X, Y, 1)·adj is (x, y, 1) times a factor the division removes; view z is ignored.
  A_Matrix4 r{};
  // adj's rows go to output rows 0, 1 and 3, which the view point's X, Y and constant 1 pick out;
  // row 2 stays zero.
  for (int j = 0; j < 3; ++j) {
    r.mat[0][j] = adj[0][j];
    r.mat[1][j] = adj[1][j];
    r.mat[3][j] = adj[2][j];
  }
  // Column 3 only carries w through; fGetPt3FromMtx never reads it.
  r.mat[3][3] = 1.0;
  out = r;
  return true;
}

void fCoutMtx(const A_Matrix4& m) {
  std::ostringstream os;
  // The classic locale keeps the decimal point as '.' and leaves digits ungrouped, whatever the
  // global locale is.
  os.imbue(std::locale::classic());
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) os << (i ? " " : "") << m.mat[i][j];
    os << '\n';
  }
  os << '\n';
  // The whole text goes out in one insertion.
  std::cout << os.str();
}
