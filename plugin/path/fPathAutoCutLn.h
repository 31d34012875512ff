// The cut-line search of the automatic cut: straight lines between two
// vertices of one fill-with-holes group along which the glyph can be cut into
// strokes, such as the short line across the joint where a crossbar meets a
// stem. Three passes with ever stricter rules; each vertex takes part in at
// most one accepted cut line.
//
// Vertices are named by their outline's position in the group and their own
// position in the outline, never by pointer.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"
#include "path/fPathAutoChain.h"
#include "path/fPathAutoOutlines.h"

// One vertex of the group as the search sees it.
struct tVioDt {
  int outlineIdx = 0;  // position of its outline in the group; 0 is the fill
  int vtx = 0;         // its position in that outline
  int prev = 0;        // neighbours on the closed outline
  int next = 0;
  tPt pt, prevPt, nextPt;
  uint8_t isConvex = 0;  // bulges out of the glyph
  uint8_t isSmooth = 0;  // no corner
  uint8_t isCurved = 0;  // both handles stand off their chords
  tPt dirArrive;         // the way the outline arrives
  tPt dirLeave;          // the way it leaves
  tPt tanVec;
  int used = 0;  // an accepted cut line of an earlier pass ends here
};

// Identifies a vertex pair: outline and vertex of a, outline and vertex of b.
// A tuple rather than one packed number, so large outlines cannot collide.
using tLnKey = std::array<int, 4>;

// One cut line.
struct tLnDt {
  int a = -1;  // tVioDt positions; a has the smaller (outline, vertex)
  int b = -1;
  double len = 0.0;
  int kind = 0;
  tLnKey key{{-1, -1, -1, -1}};
  uint8_t valid = 1;
  tRect rect;
};

// The choice of one vertex in one pass: the best partner of each candidate list.
struct tDcd {
  int vioDt = -1;
  int partner0 = -1;
  int partner1 = -1;
  double dist0 = 0.0;
  double dist1 = 0.0;
  int kind0 = 4;
  int kind1 = 4;
};

// A straight chord of an outline, for the crossing filter.
struct tShp2PtsBdx {
  tPt a, b;
  tRect rect;
};

enum tCutLnFuncType { SV_CUTLN_DIRECTION = 0, SV_CUTLN_OPPOSITE = 1, SV_CUTLN_STRAIGHT = 2 };

// One candidate partner B of a vertex A.
struct tVioCaCdd {
  int b = -1;         // tVioDt position
  double dist = 0.0;  // from A
  double cos = 0.0;   // of A's direction and A->B; kept, not used for the choice
  uint8_t aOnFill = 0;
  uint8_t bOnFill = 0;
  int kind = 0;  // 0 direction match, 1 ray, 2 opposite tangents, 3 straight continuation
};

// ---- the candidate rules

// The corner rule of passes 0 and 1.
bool vGetIsCurveConvexOk(const tVioDt& a, const tVioDt& b, bool aOnFill, bool bOnFill);
// Pass 0: adds at most one candidate, kind 0 (direction match) or 1 (ray).
void fAddCddDirVecAndRay(const tVioDt& a, const tVioDt& b, int bIdx, tPt dA, tPt dB, double dist, bool aOnFill,
                         bool bOnFill, double limHalf, double limQuarter, std::vector<tVioCaCdd>& list);
// Pass 1: adds at most one candidate of kind 2 (tangents facing each other).
void fAddCddOppositeTan(const tVioDt& a, const tVioDt& b, int bIdx, double dist, bool aOnFill, bool bOnFill,
                        double limHalf, double limEighth, std::vector<tVioCaCdd>& list);
// Pass 2: adds at most one candidate of kind 3 to each list.
void fAddCddStraight(const tVioDt& a, const tVioDt& b, int bIdx, tPt dA, tPt dB, double dist, bool aOnFill,
                     bool bOnFill, double limHalf, std::vector<tVioCaCdd>& list0, std::vector<tVioCaCdd>& list1);

// ---- the search

// One record per vertex of the outlines, in order (outline 0 is the fill).
std::vector<tVioDt> fGetVioDts(const std::vector<std::vector<tVio>>& outlines, bool fillCcw);
// One pass over the free vertices; appends the accepted cut lines and marks
// their vertices used.
void fGetLnDts(std::vector<tVioDt>& dts, const std::vector<std::vector<tVio>>& outlines, double limHalf,
               double limQuarter, double limEighth, bool fillCcw, tCutLnFuncType pass, std::vector<tLnDt>& out);
// The cut lines of one group (a fill and its holes) as chain segments, in key
// order. An empty group is std::out_of_range.
std::vector<tChainSeg> fGetChainSegs(const std::vector<tPdv>& group, const std::vector<tPathDt>& dts,
                                     const std::vector<std::vector<tVio>>& vioss);
