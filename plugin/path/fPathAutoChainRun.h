// What the square finders of the automatic cut share: runs of consecutive cut
// lines of a chain (shortest first), crossing tests on the cut lines' crossing
// lists, and taking used cut lines out of their chains.
//
// A cut line is valid while its chain is active. Chains are positions in the
// group's chain list; a division appends chains and never moves one.
#pragma once
#include <vector>

#include "path/fPathAutoChain.h"

// A run of k consecutive cut lines of a chain.
struct tSegPsDt {
  std::vector<int> chainSegs;   // in chain order
  std::vector<int> sortedSegs;  // the same, shortest first
  int firstIdx = 0;             // chain position of the first
  int lastIdx = 0;              // firstIdx + k - 1
};

// An inclusive range of chain positions.
struct tDcdChainIdxFL {
  int first = 0;
  int last = 0;
};

// A request to take the positions a square used out of one chain.
struct tDcdChainDt {
  int dcdChain = -1;
  std::vector<tDcdChainIdxFL> idxFLs;
};

// The cut lines of the list, shortest first (ties keep their order).
std::vector<int> fSortedByLen(const std::vector<tChainSeg>& segs, std::vector<int> list);
// Every run of k consecutive cut lines (not wrapping round a ring), ordered by
// their lengths sorted ascending and compared place by place.
std::vector<tSegPsDt> fGetSegPsDts(const std::vector<tChainSeg>& segs, const tChain& chain, int k);
bool fGetIsVldSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int seg);
// The valid entries of the list, in order.
std::vector<int> fGetVldCrsSegPsCopy(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains,
                                     const std::vector<int>& list);
// b is among the valid crossing partners of a (a's list only).
bool fGetIsCrsSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int a, int b);
// The cut lines in both lists, once each, in segment-list order.
std::vector<int> fGetCommonSegPs(const std::vector<int>& a, const std::vector<int>& b);
// Removes from both lists every cut line that is in both.
void fDelCommonSegP(std::vector<int>& a, std::vector<int>& b);
// The first cut line a of listA with a valid crossing partner in listB, and
// the shortest such partner b; found false (a, b -1) when there is none.
void fGet2CrsSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, const std::vector<int>& listA,
                 const std::vector<int>& listB, int& a, int& b, bool& found);
// The first cut line a of listA, and for it the first b of listB, that lie
// in one chain; found false (a, b -1) when no pair does.
void fGetSamePrtSeg(const std::vector<tChainSeg>& segs, const std::vector<int>& listA, const std::vector<int>& listB,
                    int& a, int& b, bool& found);
// Retires the requested chains, appends what is left of each (the used
// positions and their direct neighbours go) as new chains, and cuts every
// valid cut line that crosses a used one out of its chain.
void fDivAndAddCrsChains(std::vector<tChainSeg>& segs, std::vector<tChain>& chains,
                         std::vector<tDcdChainDt>& requests);
