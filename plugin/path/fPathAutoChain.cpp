/*
 * Links the cut lines of one group into chains and reads and cuts those chains. fGetChains joins
 * ends that lie at one point, switches off lines that lose at crowded or near-parallel junctions,
 * walks the links into chains, opens rings that are not four lines, and records which lines cross.
 * The links live in the segments: each end's other and buddy fields hold end positions.
 * fGetEdgePs, fGetIsRing and fGetPtsFromChain follow buddy from end to end, and fDivChain and
 * fRefreshNewChainInfo rewrite a chain's list and clear the links at its new outer ends.
 */
#include "path/fPathAutoChain.h"

#include <algorithm>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_Sort1.h"

namespace {

// Halving an end position gives its segment; -1 never matches.
bool fIsEndOf(int end, int seg) { return end >= 0 && end / 2 == seg; }

// The cosine above which two cut lines leave one vertex as one (10 degrees).
constexpr double SV_CHAIN_SAME_DIR = 0.9848;

}  // namespace

tChainSeg fMakeChainSeg(int index, tPt a, tPt b, double len, int kind) {
  tChainSeg s;
  // p0's other is 2*index + 1 and p1's other is 2*index, so from either end other reaches the
  // opposite one.
  s.p0 = tChainSegPt{a, 2 * index + 1, -1, index};
  s.p1 = tChainSegPt{b, 2 * index, -1, index};
  s.len = len;
  s.kind = kind;
  return s;
}

tChainSegPt& fGetChainSegPt(std::vector<tChainSeg>& segs, int end) {
  tChainSeg& s = segs.at(fAt(end) / 2);
  return end % 2 ? s.p1 : s.p0;
}

const tChainSegPt& fGetChainSegPt(const std::vector<tChainSeg>& segs, int end) {
  const tChainSeg& s = segs.at(fAt(end) / 2);
  return end % 2 ? s.p1 : s.p0;
}

void fGetEdgePs(const std::vector<tChainSeg>& segs, const tChain& chain, int& first, int& last) {
  const std::size_t n = chain.segs.size();
  if (n == 0) return;
  const int s0 = chain.segs.at(0);
  if (n == 1) {
    first = 2 * s0;
    last = 2 * s0 + 1;
    return;
  }
  const int s1 = chain.segs.at(1);
  // If p0 of the first segment links to the second segment, p0 faces inward and the outer end is
  // p1; the last segment is read the same way against the one before it. Example: chain {3, 5}
  // with end 6 linked to end 10 gives first 7 and last 11.
  first = fIsEndOf(fGetChainSegPt(segs, 2 * s0).buddy, s1) ? 2 * s0 + 1 : 2 * s0;
  const int sl = chain.segs.at(n - 1);
  const int sp = chain.segs.at(n - 2);
  last = fIsEndOf(fGetChainSegPt(segs, 2 * sl).buddy, sp) ? 2 * sl + 1 : 2 * sl;
}

bool fGetIsRing(const std::vector<tChainSeg>& segs, const tChain& chain) {
  if (chain.segs.size() < 2) return false;
  int first = -1, last = -1;
  fGetEdgePs(segs, chain, first, last);
  // A ring is a chain whose two outer ends link to each other; a single segment never is one.
  return first >= 0 && last >= 0 && fGetChainSegPt(segs, first).buddy == last;
}

int fGetSegIdx(const tChain& chain, int seg) {
  for (std::size_t i = 0; i < chain.segs.size(); ++i) {
    if (chain.segs[i] == seg) return static_cast<int>(i);
  }
  return -1;
}

std::vector<tPt> fGetPtsFromChain(const std::vector<tChainSeg>& segs, const tChain& chain, int i0, int i1,
                                  bool ring) {
  const std::size_t n = chain.segs.size();
  if (n == 0) return {};
  if (n == 1 || i0 == i1) {
    // With one segment, or i0 == i1, the segment's own p0 and p1 come back, whichever way the
    // chain runs through it.
    const tChainSeg& s = segs.at(fAt(chain.segs.at(n == 1 ? 0 : fAt(i0))));
    return {s.p0.pt, s.p1.pt};
  }
  int first = -1, last = -1;
  fGetEdgePs(segs, chain, first, last);
  std::vector<tPt> junctions{fGetChainSegPt(segs, first).pt};
  int cur = first;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // Each step crosses to the far end of the current segment and jumps over its link to the next
    // segment's near end, the next junction.
    cur = fGetChainSegPt(segs, fGetChainSegPt(segs, cur).other).buddy;
    junctions.push_back(fGetChainSegPt(segs, cur).pt);
  }
  const tChainSegPt& far = fGetChainSegPt(segs, fGetChainSegPt(segs, cur).other);
  // In an open chain the last far end is unlinked and adds the final point (n + 1 in all); in a
  // ring it links back to first, already listed (n). Example: 3 open segments give 4 points, and
  // i0 = 1, i1 = 2 return points 1 to 3.
  if (far.buddy != first) junctions.push_back(far.pt);

  std::vector<tPt> out;
  if (!ring) {
    for (int k = i0; k <= i1 + 1; ++k) out.push_back(junctions.at(fAt(k)));
  } else {
    for (int k : fGetRingIdxs(i0, i1, n)) out.push_back(junctions.at(fAt(k)));
  }
  return out;
}

void fRefreshNewChainInfo(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx) {
  const tChain& chain = chains.at(fAt(chainIdx));
  if (chain.segs.empty()) return;
  int first = -1, last = -1;
  fGetEdgePs(segs, chain, first, last);
  // Clearing both outer links cuts the chain from its former neighbours; in a ring it also opens
  // the loop.
  fGetChainSegPt(segs, first).buddy = -1;
  fGetChainSegPt(segs, last).buddy = -1;
  for (int s : chain.segs) segs.at(fAt(s)).chain = chainIdx;
}

void fDivChain(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, int idx, int restIdx) {
  std::vector<int> segsOf = chains.at(fAt(chainIdx)).segs;
  const std::size_t n = segsOf.size();
  const std::size_t at = fAt(idx);
  (void)segsOf.at(at);
  // Ring status is read before the list and its links change.
  const bool isRing = fGetIsRing(segs, chains.at(fAt(chainIdx)));
  std::vector<int> kept;
  if (at == 0 || at + 1 == n) {
    kept = segsOf;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
  } else if (!isRing) {
    kept.assign(segsOf.begin(), segsOf.begin() + static_cast<std::ptrdiff_t>(at));
    std::vector<int>& rest = chains.at(fAt(restIdx)).segs;
    rest.insert(rest.end(), segsOf.begin() + static_cast<std::ptrdiff_t>(at + 1), segsOf.end());
  } else {
    // The kept list starts after the removed segment and wraps round to just before it, so the
    // ring becomes one open run.
    for (int k : fGetRingIdxs(idx + 1, idx - 1, n)) kept.push_back(segsOf.at(fAt(k)));
  }
  chains.at(fAt(chainIdx)).segs = kept;
  fRefreshNewChainInfo(segs, chains, chainIdx);
  if (restIdx >= 0) fRefreshNewChainInfo(segs, chains, restIdx);
}

void fOpenChainWithOutSqr(std::vector<tChainSeg>& segs, std::vector<tChain>& chains) {
  const std::size_t count = chains.size();
  for (std::size_t c = 0; c < count; ++c) {
    const tChain& chain = chains[c];
    // The count is taken once, so scratch chains pushed below are never visited.
    if (!fGetIsRing(segs, chain) || chain.segs.size() == 4) continue;
    int longest = chain.segs.at(0);
    for (int s : chain.segs) {
      if (segs.at(fAt(s)).len > segs.at(fAt(longest)).len) longest = s;
    }
    // A ring never hands segments to the rest chain; it is only scratch.
    chains.push_back(tChain{});
    // chains[c] is read again because push_back may have moved the list.
    fDivChain(segs, chains, static_cast<int>(c), fGetSegIdx(chains[c], longest), static_cast<int>(chains.size() - 1));
    chains.pop_back();
  }
}

std::vector<tChain> fGetChains(std::vector<tChainSeg>& segs) {
  const int nSegs = static_cast<int>(segs.size());
  std::vector<tChain> chains;
  if (nSegs == 0) return chains;

  std::vector<int> ends;
  for (int s = 0; s < nSegs; ++s) {
    ends.push_back(2 * s);
    ends.push_back(2 * s + 1);
  }
  auto ptOf = [&](int e) { return fGetChainSegPt(segs, e).pt; };
  // Ends are ordered by x, and by y where x nearly matches, so ends at one point sit together.
  fSortSafe(ends, [&](int a, int b) {
    const tPt pa = ptOf(a), pb = ptOf(b);
    if (!fGetIsAlmostEqual(pa.x, pb.x)) return pa.x < pb.x;
    return pa.y < pb.y;
  });
  std::vector<std::vector<int>> groups;
  for (int e : ends) {
    if (!groups.empty() && fGetIsAlmostEqualPt(ptOf(groups.back().at(0)), ptOf(e))) {
      groups.back().push_back(e);
    } else {
      groups.push_back({e});
    }
  }

  auto segOf = [&](int e) -> tChainSeg& { return segs.at(fAt(e) / 2); };
  for (std::vector<int>& g : groups) {
    if (g.size() < 2) continue;
    // Where more than two ends meet, the two of lowest kind, then shortest, stay; every other line
    // there is switched off whole. Example: kinds 0, 0 and 2 keep both kind-0 lines.
    if (g.size() > 2) {
      fSortSafe(g, [&](int a, int b) {
        const tChainSeg& sa = segOf(a);
        const tChainSeg& sb = segOf(b);
        if (sa.kind != sb.kind) return sa.kind < sb.kind;
        return sa.len < sb.len;
      });
      for (std::size_t k = 2; k < g.size(); ++k) segOf(g[k]).active = 0;
    }
    fGetChainSegPt(segs, g[0]).buddy = g[1];
    fGetChainSegPt(segs, g[1]).buddy = g[0];
  }

  // Two cut lines leaving one vertex almost together would cut a sliver: keep
  // the one that leads on to another cut line, else the shorter.
  for (const std::vector<int>& g : groups) {
    if (g.size() < 2) continue;
    const int r = g[0], s = g[1];
    tChainSeg& sr = segOf(r);
    tChainSeg& ss = segOf(s);
    if (!sr.active || !ss.active) continue;
    const int farR = fGetChainSegPt(segs, r).other, farS = fGetChainSegPt(segs, s).other;
    const tPt dr = ptOf(farR) - ptOf(r), ds = ptOf(farS) - ptOf(s);
    if (fGetIsZeroPt(dr) || fGetIsZeroPt(ds) || !(fGetCosSim(dr, ds) > SV_CHAIN_SAME_DIR)) continue;
    const bool linkedR = fGetChainSegPt(segs, farR).buddy >= 0;
    const bool linkedS = fGetChainSegPt(segs, farS).buddy >= 0;
    // Example: if only r's far end links on, s is switched off; if both or neither do, the longer
    // goes.
    if (linkedR != linkedS) {
      (linkedR ? ss : sr).active = 0;
    } else {
      (sr.len > ss.len ? sr : ss).active = 0;
    }
  }

  chains.reserve(segs.size());
  for (int r = 0; r < nSegs; ++r) {
    if (!segs[static_cast<std::size_t>(r)].active) continue;
    segs[static_cast<std::size_t>(r)].active = 0;
    auto walk = [&](int from) {
      std::vector<int> taken;
      int e = fGetChainSegPt(segs, from).buddy;
      // active doubles as a visited flag; the step limit bounds each walk at the segment count.
      for (int step = 0; e >= 0 && segOf(e).active && step < nSegs; ++step) {
        const int s = e / 2;
        segs[static_cast<std::size_t>(s)].active = 0;
        taken.push_back(s);
        e = fGetChainSegPt(segs, fGetChainSegPt(segs, e).other).buddy;
      }
      return taken;
    };
    // The walk from p0 collects the segments before r, reversed so the chain reads in order.
    std::vector<int> before = walk(2 * r);
    const std::vector<int> after = walk(2 * r + 1);
    tChain chain;
    chain.segs.assign(before.rbegin(), before.rend());
    chain.segs.push_back(r);
    chain.segs.insert(chain.segs.end(), after.begin(), after.end());
    chains.push_back(chain);
  }
  for (std::size_t c = 0; c < chains.size(); ++c) {
    for (int s : chains[c].segs) {
      // Only chained segments become active again; junction losers stay off and are left out of
      // the crossing lists.
      segs.at(fAt(s)).active = 1;
      segs.at(fAt(s)).chain = static_cast<int>(c);
    }
  }

  fOpenChainWithOutSqr(segs, chains);

  std::vector<int> listed;
  for (const tChain& c : chains) listed.insert(listed.end(), c.segs.begin(), c.segs.end());
  for (int s : listed) {
    tChainSeg& seg = segs.at(fAt(s));
    seg.rect = fGetBdBox(seg.p0.pt, seg.p1.pt);
    seg.crsSegs.reserve(listed.size());
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    for (std::size_t j = i + 1; j < listed.size(); ++j) {
      tChainSeg& a = segs.at(fAt(listed[i]));
      tChainSeg& b = segs.at(fAt(listed[j]));
      if (!fGetIsCrsBdBox(a.rect, b.rect)) continue;
      // Box overlap is checked before the exact segment test; each crossing is recorded on both
      // lines.
      if (!fGetIsCrsSegs(a.p0.pt, a.p1.pt, b.p0.pt, b.p1.pt, false)) continue;
      a.crsSegs.push_back(listed[j]);
      b.crsSegs.push_back(listed[i]);
    }
  }
  return chains;
}

tPt* fGetCrsEdge(const tPt& a, const tPt& b, const tPt& c, const tPt& d, tPt& partnerOfC, tPt& partnerOfD) {
  // Example: a (0,0), b (10,0), c (1,1), d (9,1): a lies 82 squared units from d and 2 from c, so
  // c takes a and d takes b.
  const bool aNearerC = fGetSqrLen(a, d) > fGetSqrLen(a, c);
  partnerOfC = aNearerC ? a : b;
  partnerOfD = aNearerC ? b : a;
  return &partnerOfC;
}
