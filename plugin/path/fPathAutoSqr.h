// Squares of the automatic cut: where strokes of a glyph cross or meet,
// several cut lines enclose a small region that belongs to more than one
// stroke. The finders run over a group's chains in a fixed order and name the
// points of each cut to make: 4-ring squares (an X cut), reap squares (reaps
// through pointed corners, then an X cut), traverse pairs and single cuts.
// Every cut line serves at most one result: a finder that takes cut lines
// asks the chain division to take them (and all that cross them) out.
#pragma once
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"
#include "path/fPathAutoChain.h"

// The finders in the order fGetSqrs runs them.
enum tChainType {
  SV_SQR_RING4 = 0,
  SV_SQR_REAP4 = 1,
  SV_SQR_REAP31 = 2,
  SV_SQR_REAP22 = 3,
  SV_SQR_REAP211 = 4,
  SV_SQR_REAP1111 = 5,
  SV_SQR_TRVS3 = 6,
};

// A square whose corners are not all outline vertices: some cut lines
// overshoot and cross, and each crossing point becomes a pointed corner by a reap.
struct tReapSqrDt {
  std::vector<tPt> sqrPts;   // the four corners, in order round the square
  std::vector<tPt> reapPts;  // triples (A, B, X): outline vertices A and B, the corner X
};

struct tSqrs {
  std::vector<std::vector<tPt>> sqr4s;  // 4 corners each: X cut
  std::vector<std::vector<tPt>> seg1s;  // 2 points each: divide or join
  std::vector<tReapSqrDt> reaps;
  std::vector<std::vector<tPt>> trvs3s;  // 3 points each: traverse cut
};

// All finders over the chains, then the single cuts of what is left.
tSqrs fGetSqrs(std::vector<tChainSeg>& segs, std::vector<tChain>& chains);
// One finder over every active chain, chains appended meanwhile included.
void fGetSqrsAc(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, tSqrs& out, tChainType type);

// The finders, each on chain `chainIdx`; found tells whether it took a result.
void fGetSqrsSqr4(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found);
void fGetSqrsTrvs3(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found);
void fGetSqrsReap4(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found);
void fGetSqrsReap31(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found);
void fGetSqrsReap22(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found);
void fGetSqrsReap211(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                     bool& found);
// Four single crossing cut lines are left alone.
void fGetSqrsReap1111(bool& found);
// The cut lines left in active chains: of those that cross one another only the
// shortest stays, and of two neighbours in a chain only one is taken.
void fGetSqrsSeg1(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, tSqrs& out, bool& found);
