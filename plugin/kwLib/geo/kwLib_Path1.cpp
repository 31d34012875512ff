/*
 * Converts host path vertices to tVio and tVioEx records and works on lists of them: cubic Bezier
 * evaluation and length, de Casteljau splitting that returns the neighbours' new tangents to the
 * caller, reversal with index remapping, ring ranges and rotation, and selection by index.
 * Tangents stay relative to their vertex throughout, so code that needs absolute control points
 * adds them to pt, and code that moves a vertex re-derives them.
 */
#include "kwLib/geo/kwLib_Path1.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kwLib/geo/kwLib_Math1.h"

// ---- host vertices

void fGetViosFromMvs(const std::vector<PF_PathVertex>& mvs, std::vector<tVio>& vios) {
  // idx is the position in mvs, not in vios, so appending to a non-empty list starts the indices
  // again from 0.
  vios.reserve(vios.size() + mvs.size());
  for (std::size_t i = 0; i < mvs.size(); ++i) {
    const PF_PathVertex& m = mvs[i];
    vios.push_back(tVio{tPt{m.x, m.y}, tPt{m.tan_in_x, m.tan_in_y}, tPt{m.tan_out_x, m.tan_out_y},
                        static_cast<int32_t>(i)});
  }
}

void fGetVioExsFromMvs(const std::vector<PF_PathVertex>& mvs, std::vector<tVioEx>& vios) {
  vios.reserve(vios.size() + mvs.size());
  for (std::size_t i = 0; i < mvs.size(); ++i) {
    const PF_PathVertex& m = mvs[i];
    tVioEx v;
    v.pt = tPt{m.x, m.y};
    v.tanIn = tPt{m.tan_in_x, m.tan_in_y};
    v.tanOut = tPt{m.tan_out_x, m.tan_out_y};
    v.idx = static_cast<int32_t>(i);
    // The org copies start equal to the working tangents and keep the values as read even when
    // tanIn and tanOut are changed later.
    v.orgTanIn = v.tanIn;
    v.orgTanOut = v.tanOut;
    vios.push_back(v);
  }
}

tVio fGetVioFromMtx(const A_Matrix4& m, const PF_PathVertex& v) {
  auto move = [&m](double x, double y) {
    // Only rows 0, 1 and 3 and columns 0 and 1 are used: the vertex sits at z = 0 and the output z
    // is dropped.
    return tPt{x * m.mat[0][0] + y * m.mat[1][0] + m.mat[3][0], x * m.mat[0][1] + y * m.mat[1][1] + m.mat[3][1]};
  };
  const tPt p = move(v.x, v.y);
  tVio out;
  out.pt = p;
  // Handle ends are moved as points and the moved vertex is then subtracted, so translation
  // cancels and a tangent gets only the linear part; under a pure translation, a tangent of (1, 2)
  // stays (1, 2).
  out.tanIn = move(v.x + v.tan_in_x, v.y + v.tan_in_y) - p;
  out.tanOut = move(v.x + v.tan_out_x, v.y + v.tan_out_y) - p;
  return out;
}

std::vector<tVio> fGetViosFromMtx(const A_Matrix4& m, const std::vector<tVio>& vios) {
  std::vector<tVio> out;
  out.reserve(vios.size());
  for (const tVio& v : vios) {
    // The brace order follows the x, y, tan_in, tan_out order of PF_PathVertex; fGetVioFromMtx
    // returns idx 0, so the original idx is copied back.
    out.push_back(fGetVioFromMtx(m, PF_PathVertex{v.pt.x, v.pt.y, v.tanIn.x, v.tanIn.y, v.tanOut.x, v.tanOut.y}));
    out.back().idx = v.idx;
  }
  return out;
}

// ---- Bezier points and lengths

tPt fGetBzrPtAbsl(const tPt& p0, const tPt& c1, const tPt& c2, const tPt& p1, double t) {
  const double u = 1.0 - t;
  // Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
  return tPt{b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p1.x, b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p1.y};
}

tPt fGetBzrPt(const tPt& p0, const tPt& tanOut0, const tPt& tanIn1, const tPt& p1, double t) {
  return fGetBzrPtAbsl(p0, p0 + tanOut0, p1 + tanIn1, p1, t);
}

tPt fGetDivPt(tPt a, tPt b, double t) { return a * (1.0 - t) + b * t; }

double fGetBzrLen(const tPt& p0, const tPt& tanOut0, const tPt& tanIn1, const tPt& p1, int samples) {
  if (samples < 1) return 0.0;
  double len = 0.0;
  tPt prev = fGetBzrPt(p0, tanOut0, tanIn1, p1, 0.0);
  // A chord sum never exceeds the arc length and approaches it as samples grow; a straight segment
  // from (0, 0) to (3, 4) with zero tangents gives exactly 5 for any number of samples.
  for (int k = 1; k <= samples; ++k) {
    const tPt cur = fGetBzrPt(p0, tanOut0, tanIn1, p1, static_cast<double>(k) / samples);
    len += fGetLen(cur - prev);
    prev = cur;
  }
  return len;
}

// ---- splitting

namespace {

struct tSplit {
  tPt pt, tanIn, tanOut, aTanOut, bTanIn;
};

// For p0 (0, 0), p1 (1, 0), p2 (3, 0), p3 (4, 0) and t = 0.5: q = 0.5, 2, 3.5; r = 1.25, 2.75; s =
// 2. The new tangents are then -0.75 and 0.75, and a's and b's tangents halve to 0.5 and -0.5.
tSplit fSplitSeg(const tPt& p0, const tPt& tanOut0, const tPt& tanIn1, const tPt& p3, double t) {
  const tPt p1 = p0 + tanOut0;
  const tPt p2 = p3 + tanIn1;
  const tPt q0 = fGetDivPt(p0, p1, t);
  const tPt q1 = fGetDivPt(p1, p2, t);
  const tPt q2 = fGetDivPt(p2, p3, t);
  const tPt r0 = fGetDivPt(q0, q1, t);
  const tPt r1 = fGetDivPt(q1, q2, t);
  const tPt s = fGetDivPt(r0, r1, t);
  // All results are made relative again: the new handles to s, a's out-handle to p0, and b's
  // in-handle to p3.
  return tSplit{s, r0 - s, r1 - s, q0 - p0, q2 - p3};
}

}  // namespace

void fGetBzrTVio(const tVio& a, const tVio& b, double t, tVio& v, tPt& aTanOut, tPt& bTanIn) {
  const tSplit s = fSplitSeg(a.pt, a.tanOut, b.tanIn, b.pt, t);
  v.pt = s.pt;
  v.tanIn = s.tanIn;
  v.tanOut = s.tanOut;
  // Vertices after the new one are not renumbered here.
  v.idx = a.idx + 1;
  aTanOut = s.aTanOut;
  bTanIn = s.bTanIn;
}

void fGetMidVio(const tVio& a, const tVio& b, tVio& v, tPt& aTanOut, tPt& bTanIn) {
  fGetBzrTVio(a, b, 0.5, v, aTanOut, bTanIn);
  v.idx = 0;
}

void fGetMidVioEx(const tVioEx& a, const tVioEx& b, tVioEx& v, tPt& aTanOut, tPt& bTanIn) {
  const tSplit s = fSplitSeg(a.pt, a.tanOut, b.tanIn, b.pt, 0.5);
  // Copying a carries over idx, links, buddy, orgTanIn/orgTanOut and flags; only position,
  // tangents and isMid are replaced, and canRung stays a's value unless both ends touch.
  v = a;
  v.pt = s.pt;
  v.tanIn = s.tanIn;
  v.tanOut = s.tanOut;
  v.isMid = 1;
  if (a.isTouch && b.isTouch) v.canRung = 0;
  aTanOut = s.aTanOut;
  bTanIn = s.bTanIn;
}

// ---- order and indices

void fRevVios(std::vector<tVio>& path) {
  std::reverse(path.begin(), path.end());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Walking backwards, the old in-handle now leads out, so the two tangents trade places.
    std::swap(path[i].tanIn, path[i].tanOut);
    path[i].idx = static_cast<int32_t>(i);
  }
}

// For n = 5, i = 1 gives 3.
int fGetRevIdx(int i, std::size_t n) { return static_cast<int>(n) - 1 - i; }

std::vector<int> fGetRevIdxs(const std::vector<int>& idxs, std::size_t n) {
  std::vector<int> out;
  out.reserve(idxs.size());
  for (int i : idxs) out.push_back(fGetRevIdx(i, n));
  return out;
}

std::vector<int> fGetRevActIdxs(const std::vector<int>& ringIdxs, std::size_t n) {
  std::vector<int> out;
  out.reserve(ringIdxs.size());
  // i / 2 truncates, so the odd entry 2k + 1 maps to the same even entry as vertex k; with n = 4,
  // entries 2 and 3 both become 4.
  for (int i : ringIdxs) out.push_back(2 * (static_cast<int>(n) - 1 - i / 2));
  return out;
}

std::vector<int> fGetRingIdxs(int a, int b, std::size_t n) {
  const long long nn = static_cast<long long>(n);
  if (a < 0 || a >= nn || b < 0 || b >= nn) {
    throw std::out_of_range("ring range " + std::to_string(a) + ".." + std::to_string(b) + " outside a ring of " +
                            std::to_string(n));
  }
  std::vector<int> out;
  // a == b gives one index; a = 3, b = 1, n = 5 gives 3, 4, 0, 1.
  if (b >= a) {
    for (int i = a; i <= b; ++i) out.push_back(i);
  } else {
    for (int i = a; i < nn; ++i) out.push_back(i);
    for (int i = 0; i <= b; ++i) out.push_back(i);
  }
  return out;
}

bool fGetIsNeighbor(int a, int b, std::size_t n) {
  // One-way test, wrapping from n - 1 to 0: (1, 0) is false even though (0, 1) is true.
  return b == a + 1 || (b == 0 && static_cast<long long>(a) == static_cast<long long>(n) - 1);
}

std::vector<tVioEx> fGetRvlvVios(const std::vector<tVioEx>& ring, int start, int reserve) {
  std::vector<tVioEx> out;
  // An empty ring returns before start is checked.
  if (ring.empty()) return out;
  if (start < 0 || static_cast<std::size_t>(start) >= ring.size()) {
    throw std::out_of_range("ring rotation start " + std::to_string(start));
  }
  out.reserve(reserve > 0 ? static_cast<std::size_t>(reserve) : ring.size());
  const std::size_t s = static_cast<std::size_t>(start);
  // Entries are copied whole, so ringIdx, prev, next and the other links keep their values from
  // the unrotated ring.
  for (std::size_t i = s; i < ring.size(); ++i) out.push_back(ring[i]);
  for (std::size_t i = 0; i < s; ++i) out.push_back(ring[i]);
  return out;
}

// ---- picking and point lists

void fGetSelVios(const std::vector<tVio>& path, const std::vector<int>& idxs, std::vector<tVio>& out) {
  for (int i : idxs) {
    // A negative int cast to size_t would become a huge index, so it is rejected here with its own
    // value; .at() catches any index past the end. Results are appended, and out is not cleared.
    if (i < 0) throw std::out_of_range("vertex index " + std::to_string(i));
    out.push_back(path.at(static_cast<std::size_t>(i)));
  }
}

void fGetSelVioss(const std::vector<std::vector<tVio>>& paths, const std::vector<std::vector<int>>& idxss,
                  std::vector<std::vector<tVio>>& out) {
  for (std::size_t k = 0; k < idxss.size(); ++k) {
    std::vector<tVio> sel;
    // paths.at(k) throws when there are fewer paths than index lists; extra paths are ignored.
    fGetSelVios(paths.at(k), idxss[k], sel);
    out.push_back(std::move(sel));
  }
}

std::vector<tPt> fGetVioPts(const std::vector<tVio>& path) {
  std::vector<tPt> out;
  out.reserve(path.size() * 3);
  for (const tVio& v : path) {
    // Absolute handle ends, in-handle before the vertex and out-handle after it, in travel order.
    out.push_back(v.pt + v.tanIn);
    out.push_back(v.pt);
    out.push_back(v.pt + v.tanOut);
  }
  return out;
}

tPt fGetVioDirVecIn(const tVio& v, const tVio& before) {
  if (!fGetIsZeroPt(v.tanIn)) return v.tanIn;
  // With no in-tangent, the curve arrives along the line from before's out-handle end, so the
  // vector from v back to that point takes tanIn's place.
  return before.pt + before.tanOut - v.pt;
}

tPt fGetVioDirVecOut(const tVio& v, const tVio& after) {
  if (!fGetIsZeroPt(v.tanOut)) return v.tanOut;
  // Likewise, the vector towards after's in-handle end replaces a zero tanOut.
  return after.pt + after.tanIn - v.pt;
}

bool fGetIsInsideShape(const tVio& p, const std::vector<tVio>& path) {
  return fGetIsInsideShape(p.pt, fGetVtxs(path));
}
