// Path vertices as the commands work on them, and the pure operations on
// vertex lists: Bezier points and lengths, splitting, reversing, ring index
// arithmetic, picking, point lists.
//
// A segment from vertex a to vertex b is the cubic Bezier
//   a.pt, a.pt + a.tanOut, b.pt + b.tanIn, b.pt.
// Whether a list is closed is not stored in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"

// One path vertex. The first three fields are the six doubles of the host
// vertex, in the host's order.
struct tVio {
  tPt pt;      // position in the path's own space
  tPt tanIn;   // relative to pt: the in-handle end is pt + tanIn
  tPt tanOut;  // relative to pt: the out-handle end is pt + tanOut
  int32_t idx = 0;  // index in the path when read; renumbered by list operations
};

// Extended ring vertex of the write-on animation.
//
// The links (prev, next, buddy, cutBuddy) are ring indices into the list that
// holds the record, -1 for none, never pointers: a list can then be copied or
// grown without leaving links dangling. Look them up with .at().
struct tVioEx {
  tPt pt;
  tPt tanIn;
  tPt tanOut;
  int32_t idx = 0;       // vertex index in the path; a mid point copies the index before it
  tPt orgTanIn;          // tangents as read, before any split
  tPt orgTanOut;
  int32_t ringIdx = -1;  // position in the working ring
  int32_t prev = -1;     // previous ring entry
  int32_t next = -1;     // next ring entry
  uint8_t canRung = 1;   // may take part in a rung
  uint8_t isTouch = 0;   // coincides with another vertex of the same outline
  uint8_t isMid = 0;     // inserted mid point
  tPt tanVec;            // direction of travel through the entry
  double rungLen = 0.0;  // distance to the buddy
  int32_t buddy = -1;    // entry across the stroke; >= 0 means the entry has a rung
  tRect rungBox;         // box of the rung segment
  int32_t cutBuddy = -1; // partner of a rung removed for crossing a shorter one
  uint8_t visited = 0;   // mark of the walk over the ring's sections
  uint8_t isEnd = 0;     // stroke end
  uint8_t isCornerSplit = 0;  // bone lists only: a sharp corner's replacement point
};

// ---- host vertices

// Appends one tVio per host vertex, idx = its position in the host list.
void fGetViosFromMvs(const std::vector<PF_PathVertex>& mvs, std::vector<tVio>& vios);
// Appends one fresh tVioEx per host vertex (creation values, idx = position).
void fGetVioExsFromMvs(const std::vector<PF_PathVertex>& mvs, std::vector<tVioEx>& vios);

// The host vertices of the records (position and both tangents), in order.
template <class V>
std::vector<PF_PathVertex> fViosToMvs(const std::vector<V>& vios) {
  std::vector<PF_PathVertex> out;
  out.reserve(vios.size());
  for (const V& v : vios) {
    out.push_back(PF_PathVertex{v.pt.x, v.pt.y, v.tanIn.x, v.tanIn.y, v.tanOut.x, v.tanOut.y});
  }
  return out;
}

// The vertex moved by the matrix (row vector (x, y, 0, 1)); both tangents are
// re-derived from the moved handle ends. idx is left to the caller (0).
tVio fGetVioFromMtx(const A_Matrix4& m, const PF_PathVertex& v);
// The whole list moved by the matrix, handles with it; idx kept.
std::vector<tVio> fGetViosFromMtx(const A_Matrix4& m, const std::vector<tVio>& vios);

// ---- Bezier points and lengths

tPt fGetBzrPt(const tPt& p0, const tPt& tanOut0, const tPt& tanIn1, const tPt& p1, double t);
tPt fGetBzrPtAbsl(const tPt& p0, const tPt& c1, const tPt& c2, const tPt& p1, double t);
tPt fGetDivPt(tPt a, tPt b, double t);
// Length of the polyline through `samples` + 1 evenly spaced curve points; 0 when samples < 1.
double fGetBzrLen(const tPt& p0, const tPt& tanOut0, const tPt& tanIn1, const tPt& p1, int samples);

// Length of the list as an OPEN path (no closing segment). Empty list: std::out_of_range.
template <class V>
double fGetPathLen(const std::vector<V>& path, int samples) {
  (void)path.at(0);
  double len = 0.0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const V& a = path[i];
    const V& b = path[i + 1];
    len += fGetBzrLen(a.pt, a.tanOut, b.tanIn, b.pt, samples);
  }
  return len;
}

// ---- splitting a segment (de Casteljau)

// Splits a->b at t into v; aTanOut and bTanIn receive the new tangents of a
// and b, which the caller stores. v.idx = a.idx + 1.
void fGetBzrTVio(const tVio& a, const tVio& b, double t, tVio& v, tPt& aTanOut, tPt& bTanIn);
// The same at t = 0.5, v.idx = 0.
void fGetMidVio(const tVio& a, const tVio& b, tVio& v, tPt& aTanOut, tPt& bTanIn);
// Mid point of a->b as a ring entry: a copy of a with the split point, isMid
// set, canRung cleared when both a and b touch.
void fGetMidVioEx(const tVioEx& a, const tVioEx& b, tVioEx& v, tPt& aTanOut, tPt& bTanIn);

// ---- order and indices

// Reverses in place: order reversed, tanIn and tanOut swapped, idx renumbered 0..n-1.
void fRevVios(std::vector<tVio>& path);
int fGetRevIdx(int i, std::size_t n);
std::vector<int> fGetRevIdxs(const std::vector<int>& idxs, std::size_t n);
// Ring indices (vertex k at 2k) of a 2n ring mapped to the reversed path's ring.
std::vector<int> fGetRevActIdxs(const std::vector<int>& ringIdxs, std::size_t n);
// Inclusive forward ring range a..b, wrapping at n. Indices outside [0, n): std::out_of_range.
std::vector<int> fGetRingIdxs(int a, int b, std::size_t n);
bool fGetIsNeighbor(int a, int b, std::size_t n);
// The ring rotated to begin at `start`; reserve sizes the new list (0 = ring size).
std::vector<tVioEx> fGetRvlvVios(const std::vector<tVioEx>& ring, int start, int reserve);

// ---- picking and point lists

// Appends copies of path[i] for each index, in index order; std::out_of_range
// for an index outside the path.
void fGetSelVios(const std::vector<tVio>& path, const std::vector<int>& idxs, std::vector<tVio>& out);
void fGetSelVioss(const std::vector<std::vector<tVio>>& paths, const std::vector<std::vector<int>>& idxss,
                  std::vector<std::vector<tVio>>& out);

// Vertex positions in order.
template <class V>
std::vector<tPt> fGetVtxs(const std::vector<V>& path) {
  std::vector<tPt> out;
  out.reserve(path.size());
  for (const V& v : path) out.push_back(v.pt);
  return out;
}
// Three points per vertex: in-handle end, position, out-handle end.
std::vector<tPt> fGetVioPts(const std::vector<tVio>& path);
tPt fGetVioDirVecIn(const tVio& v, const tVio& before);
tPt fGetVioDirVecOut(const tVio& v, const tVio& after);
// Winding test of p.pt against the vertex positions (tangents ignored).
bool fGetIsInsideShape(const tVio& p, const std::vector<tVio>& path);
