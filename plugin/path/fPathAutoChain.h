// Cut lines of the automatic cut and the chains that link them.
//
// A cut line (tChainSeg) is a straight line between two outline vertices of
// one fill-with-holes group. Cut lines whose ends meet at one vertex are
// linked, at most two per vertex, into chains: open runs through a glyph, or
// rings such as the four cut lines around the crossing of two strokes.
//
// Everything refers by position, never by pointer, so the lists can grow:
// segment s has the ends 2s (p0) and 2s + 1 (p1); chains are positions in the
// group's chain list; -1 is "none". Look positions up with .at().
#pragma once
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"

// One end of a cut line.
struct tChainSegPt {
  tPt pt;          // an outline vertex, in the coordinates of the group's paths
  int other = -1;  // the opposite end of the same cut line
  int buddy = -1;  // the end of the neighbouring cut line in the chain, at the same point
  int seg = -1;    // the cut line that owns this end
};

// One cut line.
struct tChainSeg {
  tChainSegPt p0;  // its first vertex
  tChainSegPt p1;  // its second vertex
  double len = 0.0;
  int kind = 0;         // candidate kind 0..3; lower kinds win at junctions
  uint8_t active = 1;   // usable; see the chain building
  tRect rect;           // box of the two ends, set with the crossing lists
  std::vector<int> crsSegs;  // the cut lines that properly cross this one
  int chain = -1;       // the chain that holds it
};

struct tChain {
  std::vector<int> segs;  // cut lines in chain order; neighbours share a linked pair of ends
  uint8_t active = 1;
};

// A new cut line from a to b: its ends linked to each other and to it, nothing else.
tChainSeg fMakeChainSeg(int index, tPt a, tPt b, double len, int kind);
// End `end` (2s or 2s + 1) of the segment list; std::out_of_range for none.
tChainSegPt& fGetChainSegPt(std::vector<tChainSeg>& segs, int end);
const tChainSegPt& fGetChainSegPt(const std::vector<tChainSeg>& segs, int end);

// The outer ends of a chain; an empty chain leaves both as they were. In a
// ring these are the two ends that close it.
void fGetEdgePs(const std::vector<tChainSeg>& segs, const tChain& chain, int& first, int& last);
bool fGetIsRing(const std::vector<tChainSeg>& segs, const tChain& chain);
// Position of the segment in the given chain; -1 when it does not hold it.
int fGetSegIdx(const tChain& chain, int seg);
// Junction points of a chain: an open chain of n segments has n + 1 (point k
// begins segment k), a ring n. ring false: the points of segments i0..i1;
// ring true: ring positions i0..i1, wrapping. A single segment, or i0 == i1,
// gives the two ends of that segment. Positions outside: std::out_of_range.
std::vector<tPt> fGetPtsFromChain(const std::vector<tChainSeg>& segs, const tChain& chain, int i0, int i1,
                                  bool ring);
// Frees the two outer ends of a non-empty chain and points its segments at it.
void fRefreshNewChainInfo(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx);
// Removes segment position idx from a chain: at either end it is erased; in the
// middle of an open chain the segments after it move to chain restIdx; a ring
// opens there. The removed segment itself is left as it was.
void fDivChain(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, int idx, int restIdx);
// Opens every ring that has not exactly 4 segments at its longest cut line.
void fOpenChainWithOutSqr(std::vector<tChainSeg>& segs, std::vector<tChain>& chains);

// Pairs the ends c and d of one line with the ends a and b of another so
// that the pairs lie nearer: c takes a when a is farther from d than from c,
// else b. Returns the partner written for c.
tPt* fGetCrsEdge(const tPt& a, const tPt& b, const tPt& c, const tPt& d, tPt& partnerOfC, tPt& partnerOfD);

// Links the cut lines of one group into chains, drops the ones that lose at a
// junction, opens rings that are not squares, and lists which cut lines cross.
std::vector<tChain> fGetChains(std::vector<tChainSeg>& segs);
