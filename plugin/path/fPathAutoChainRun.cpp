/*
 * Picks cut lines from the chains fGetChains built. A segment is usable only while the chain in
 * its chain field is active, so crossing lookups filter through fGetIsVldSeg. fGetSegPsDts ranks
 * runs of consecutive segments by length, and the pair finders take the first match in list order.
 * fDivAndAddCrsChains retires the used chains, turns their unused parts into new chains, and cuts
 * every chain crossing a used line.
 */
#include "path/fPathAutoChainRun.h"

#include <algorithm>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"

std::vector<int> fSortedByLen(const std::vector<tChainSeg>& segs, std::vector<int> list) {
  // The list is taken by value, so the caller's order is untouched; shortest comes first.
  fSortSafe(list, [&](int a, int b) { return segs.at(fAt(a)).len < segs.at(fAt(b)).len; });
  return list;
}

std::vector<tSegPsDt> fGetSegPsDts(const std::vector<tChainSeg>& segs, const tChain& chain, int k) {
  std::vector<tSegPsDt> runs;
  const int n = static_cast<int>(chain.segs.size());
  if (k < 1) return runs;
  // Every window of k consecutive positions is listed; k below 1 or above the chain length gives
  // none. Example: 5 segments, k = 3 give 0..2, 1..3 and 2..4.
  for (int i = k - 1; i < n; ++i) {
    tSegPsDt r;
    r.chainSegs.assign(chain.segs.begin() + (i - k + 1), chain.segs.begin() + i + 1);
    r.sortedSegs = fSortedByLen(segs, r.chainSegs);
    r.firstIdx = i - k + 1;
    r.lastIdx = i;
    runs.push_back(r);
  }
  // Runs compare by shortest length, then second shortest, and so on; equal all through compare
  // equal.
  fSortSafe(runs, [&](const tSegPsDt& x, const tSegPsDt& y) {
    for (std::size_t j = 0; j < x.sortedSegs.size() && j < y.sortedSegs.size(); ++j) {
      const double lx = segs.at(fAt(x.sortedSegs[j])).len, ly = segs.at(fAt(y.sortedSegs[j])).len;
      if (lx != ly) return lx < ly;
    }
    return false;
  });
  return runs;
}

bool fGetIsVldSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int seg) {
  const int c = segs.at(fAt(seg)).chain;
  // A segment in no chain (-1) is never usable.
  return c >= 0 && chains.at(fAt(c)).active;
}

std::vector<int> fGetVldCrsSegPsCopy(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains,
                                     const std::vector<int>& list) {
  std::vector<int> out;
  for (int s : list) {
    if (fGetIsVldSeg(segs, chains, s)) out.push_back(s);
  }
  return out;
}

bool fGetIsCrsSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int a, int b) {
  for (int s : segs.at(fAt(a)).crsSegs) {
    if (s == b && fGetIsVldSeg(segs, chains, s)) return true;
  }
  return false;
}

std::vector<int> fGetCommonSegPs(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> all = a;
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end());
  std::vector<int> out;
  // Values found twice in the merged sorted list are kept once each; for lists without repeats
  // this is their ascending intersection.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] == all[i + 1] && (out.empty() || out.back() != all[i])) out.push_back(all[i]);
  }
  return out;
}

void fDelCommonSegP(std::vector<int>& a, std::vector<int>& b) {
  const std::vector<int> common = fGetCommonSegPs(a, b);
  auto drop = [&](std::vector<int>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](int s) { return std::binary_search(common.begin(), common.end(), s); }),
               list.end());
  };
  drop(a);
  drop(b);
}

void fGet2CrsSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, const std::vector<int>& listA,
                 const std::vector<int>& listB, int& a, int& b, bool& found) {
  a = -1;
  b = -1;
  found = false;
  for (int s : listA) {
    // Each line of listA is tried in order against its usable crossings, shortest first; the first
    // crossing found in listB ends the search.
    const std::vector<int> crs = fSortedByLen(segs, fGetVldCrsSegPsCopy(segs, chains, segs.at(fAt(s)).crsSegs));
    for (int c : crs) {
      if (std::find(listB.begin(), listB.end(), c) != listB.end()) {
        a = s;
        b = c;
        found = true;
        return;
      }
    }
  }
}

void fDivAndAddCrsChains(std::vector<tChainSeg>& segs, std::vector<tChain>& chains,
                         std::vector<tDcdChainDt>& requests) {
  // Requested chains are switched off first, so their segments drop out of the crossing filters
  // below.
  for (const tDcdChainDt& r : requests) chains.at(fAt(r.dcdChain)).active = 0;
  fSortSafe(requests, [](const tDcdChainDt& x, const tDcdChainDt& y) { return x.dcdChain < y.dcdChain; });
  std::vector<tDcdChainDt> merged;
  for (tDcdChainDt& r : requests) {
    if (!merged.empty() && merged.back().dcdChain == r.dcdChain) {
      // The earlier request's ranges join the later one, which stands for both.
      r.idxFLs.insert(r.idxFLs.end(), merged.back().idxFLs.begin(), merged.back().idxFLs.end());
      merged.back() = r;
    } else {
      merged.push_back(r);
    }
  }
  requests.swap(merged);

  for (const tDcdChainDt& r : requests) {
    const std::vector<int> chainSegs = chains.at(fAt(r.dcdChain)).segs;
    const int n = static_cast<int>(chainSegs.size());
    std::vector<char> marked(chainSegs.size(), 0);
    for (const tDcdChainIdxFL& fl : r.idxFLs) {
      // Each range is widened by one on each side and clamped. Example: 8 segments, range 3..4
      // marks 2..5, leaving new chains 0..1 and 6..7.
      for (int p = std::max(fl.first - 1, 0); p <= std::min(fl.last + 1, n - 1); ++p) marked.at(fAt(p)) = 1;
    }
    for (int p = 0; p < n;) {
      if (marked[fAt(p)]) {
        ++p;
        continue;
      }
      tChain c;
      for (; p < n && !marked[fAt(p)]; ++p) c.segs.push_back(chainSegs[fAt(p)]);
      chains.push_back(c);
      fRefreshNewChainInfo(segs, chains, static_cast<int>(chains.size() - 1));
    }
  }

  std::vector<int> used;
  for (const tDcdChainDt& r : requests) {
    // The retired chain's list is unchanged, so range positions still name the used segments;
    // widened neighbours are not counted.
    const std::vector<int>& chainSegs = chains.at(fAt(r.dcdChain)).segs;
    for (const tDcdChainIdxFL& fl : r.idxFLs) {
      for (int p = fl.first; p <= fl.last; ++p) used.push_back(chainSegs.at(fAt(p)));
    }
  }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());

  // A cut line that crosses a used one can never be used: out of its chain.
  for (int s : used) {
    segs.at(fAt(s)).crsSegs = fGetVldCrsSegPsCopy(segs, chains, segs.at(fAt(s)).crsSegs);
    const std::vector<int> crossing = segs.at(fAt(s)).crsSegs;
    for (int c : crossing) {
      const int d = segs.at(fAt(c)).chain;
      tChain& chainD = chains.at(fAt(d));
      if (!chainD.active) continue;
      // A one-segment chain, or one that no longer lists the crossing line, is switched off whole
      // instead of split.
      if (chainD.segs.size() < 2) {
        chainD.active = 0;
        continue;
      }
      const int pos = fGetSegIdx(chainD, c);
      if (pos < 0) {
        chainD.active = 0;
        continue;
      }
      chains.push_back(tChain{});
      const int e = static_cast<int>(chains.size() - 1);
      // Indices are passed because push_back may have moved chainD; an empty rest chain is removed
      // again.
      fDivChain(segs, chains, d, pos, e);
      if (chains.back().segs.empty()) chains.pop_back();
    }
  }
}

void fGetSamePrtSeg(const std::vector<tChainSeg>& segs, const std::vector<int>& listA, const std::vector<int>& listB,
                    int& a, int& b, bool& found) {
  a = b = -1;
  found = false;
  for (int x : listA) {
    for (int y : listB) {
      // Chain fields are compared as stored, so two segments with chain -1 also match.
      if (segs.at(fAt(x)).chain == segs.at(fAt(y)).chain) {
        a = x;
        b = y;
        found = true;
        return;
      }
    }
  }
}
