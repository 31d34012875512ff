/*
 * Reads cut squares from chains of cut lines. Each finder looks for its own shape in one chain: a
 * closed ring of four lines, a run whose lines other lines reap across, or a two-line traverse. It
 * records that shape's points and then divides the chains, so the lines it used are gone before
 * later finders run. segs and chains are shared state that every finder reads and changes, and
 * tSqrs collects the results. A reap's sqrPts are the square's corners. Its reapPts come in
 * triples: two chain points, then the corner where their lines meet.
 */
#include "path/fPathAutoSqr.h"

#include <algorithm>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "path/fPathAutoChainRun.h"

namespace {

// A valid cut line that its chain still lists. One cut out of its chain for
// crossing a used cut line keeps naming that chain but has no place in it, and
// a square cannot be read from it.
bool fGetIsListedSeg(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int s) {
  if (!fGetIsVldSeg(segs, chains, s)) return false;
  return fGetSegIdx(chains.at(fAt(segs.at(fAt(s)).chain)), s) >= 0;
}

// Keeps the order of crsSegs but drops crossings their chain no longer lists, so fGetSegIdx on a
// kept line gives a real place.
std::vector<int> fGetListedCrsSegs(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int s) {
  std::vector<int> out;
  for (int c : segs.at(fAt(s)).crsSegs) {
    if (fGetIsListedSeg(segs, chains, c)) out.push_back(c);
  }
  return out;
}

// Crossing of the lines a0a1 and b0b1; false when parallel or not finite.
bool fCrs(tPt a0, tPt a1, tPt b0, tPt b1, tPt& x) {
  bool failed = false;
  x = fGetCrsPt(a0, a1, b0, b1, failed);
  return !failed;
}

// A request names a chain and index ranges of its cut lines, as every finder below passes them.
// The divided lines no longer count for later finders.
void fDivide(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, std::vector<tDcdChainDt> requests) {
  fDivAndAddCrsChains(segs, chains, requests);
}

}  // namespace

tSqrs fGetSqrs(std::vector<tChainSeg>& segs, std::vector<tChain>& chains) {
  tSqrs out;
  out.sqr4s.reserve(chains.size());
  out.seg1s.reserve(chains.size());
  out.reaps.reserve(chains.size());
  out.trvs3s.reserve(chains.size());
  // The order matters. Each finder divides what it takes, so a line used by a ring is gone for the
  // reaps, and so on. Single cut lines come last, from whatever is left.
  for (tChainType t : {SV_SQR_RING4, SV_SQR_REAP4, SV_SQR_REAP31, SV_SQR_REAP22, SV_SQR_REAP211, SV_SQR_REAP1111,
                       SV_SQR_TRVS3}) {
    fGetSqrsAc(segs, chains, out, t);
  }
  bool found = false;
  fGetSqrsSeg1(segs, chains, out, found);
  return out;
}

void fGetSqrsAc(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, tSqrs& out, tChainType type) {
  std::size_t bound = 0;
  for (const tChain& c : chains) bound += c.segs.size();
  // bound is the number of cut lines before the pass. chains.size() is read again on every turn,
  // so chains that a division appends are visited in this same pass, and bound caps how far the
  // pass runs.
  for (std::size_t i = 0; i < bound && i < chains.size(); ++i) {
    if (!chains[i].active) continue;
    const int ci = static_cast<int>(i);
    bool found = false;
    switch (type) {
      case SV_SQR_RING4: fGetSqrsSqr4(segs, chains, ci, out, found); break;
      case SV_SQR_REAP4: fGetSqrsReap4(segs, chains, ci, out, found); break;
      case SV_SQR_REAP31: fGetSqrsReap31(segs, chains, ci, out, found); break;
      case SV_SQR_REAP22: fGetSqrsReap22(segs, chains, ci, out, found); break;
      case SV_SQR_REAP211: fGetSqrsReap211(segs, chains, ci, out, found); break;
      case SV_SQR_REAP1111: fGetSqrsReap1111(found); break;
      case SV_SQR_TRVS3: fGetSqrsTrvs3(segs, chains, ci, out, found); break;
    }
  }
}

void fGetSqrsSqr4(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out, bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  // The four cut lines must close on themselves. The points from 0 to 3, read with the closing
  // flag set, are the square's corners.
  if (chain.segs.size() != 4 || !fGetIsRing(segs, chain)) return;
  out.sqr4s.push_back(fGetPtsFromChain(segs, chain, 0, 3, true));
  fDivide(segs, chains, {{chainIdx, {{0, 3}}}});
  found = true;
}

void fGetSqrsTrvs3(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                   bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  if (fGetIsRing(segs, chain)) return;
  // Only the first two-line run of an open chain is used. Its points p0, p1 and p2 become the
  // three points that the traverse cut looks up.
  const std::vector<tSegPsDt> runs = fGetSegPsDts(segs, chain, 2);
  if (runs.empty()) return;
  const tSegPsDt run = runs.front();
  out.trvs3s.push_back(fGetPtsFromChain(segs, chain, run.firstIdx, run.lastIdx, false));
  fDivide(segs, chains, {{chainIdx, {{run.firstIdx, run.lastIdx}}}});
  found = true;
}

void fGetSqrsReap4(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                   bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  if (fGetIsRing(segs, chain)) return;
  for (const tSegPsDt& run : fGetSegPsDts(segs, chain, 4)) {
    const std::vector<int>& s = run.chainSegs;
    if (!fGetIsCrsSeg(segs, chains, s.at(0), s.at(3)) || fGetIsCrsSeg(segs, chains, s.at(0), s.at(2)) ||
        fGetIsCrsSeg(segs, chains, s.at(1), s.at(3))) {
      continue;
    }
    const std::vector<tPt> p = fGetPtsFromChain(segs, chain, run.firstIdx, run.lastIdx, false);
    tPt x;
    // When the end lines are parallel the chain is given up with found false. No later run is
    // tried.
    if (!fCrs(p.at(0), p.at(1), p.at(3), p.at(4), x)) return;
    out.reaps.push_back(tReapSqrDt{{x, p.at(1), p.at(2), p.at(3)}, {p.at(0), p.at(4), x}});
    fDivide(segs, chains, {{chainIdx, {{run.firstIdx, run.lastIdx}}}});
    found = true;
    return;
  }
}

void fGetSqrsReap31(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                    bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  if (fGetIsRing(segs, chain)) return;
  for (const tSegPsDt& run : fGetSegPsDts(segs, chain, 3)) {
    const int s0 = run.chainSegs.at(0), s1 = run.chainSegs.at(1), s2 = run.chainSegs.at(2);
    if (fGetIsCrsSeg(segs, chains, s0, s2)) continue;
    int c = -1;
    // c is a line from any chain that crosses both outer lines but not the middle one, the
    // shortest such line.
    for (int cand : fGetCommonSegPs(fGetListedCrsSegs(segs, chains, s0), fGetListedCrsSegs(segs, chains, s2))) {
      if (fGetIsCrsSeg(segs, chains, s1, cand)) continue;
      if (c < 0 || segs.at(fAt(cand)).len < segs.at(fAt(c)).len) c = cand;
    }
    if (c < 0) continue;
    const int d = segs.at(fAt(c)).chain;
    const int ic = fGetSegIdx(chains.at(fAt(d)), c);
    const std::vector<tPt> p = fGetPtsFromChain(segs, chain, run.firstIdx, run.lastIdx, false);
    const std::vector<tPt> q = fGetPtsFromChain(segs, chains.at(fAt(d)), ic, ic, false);
    tPt x1, x2;
    if (!fCrs(p.at(0), p.at(1), q.at(0), q.at(1), x1) || !fCrs(p.at(2), p.at(3), q.at(0), q.at(1), x2)) return;
    // q0 lies on x1's side when it is farther from x2 than from x1. Example: q0 at 0, x1 at 1 and
    // x2 at 4 along c gives 16 > 1, so a = q0 pairs with x1 and b pairs with x2.
    const bool q0First = fGetSqrLen(x2, q.at(0)) > fGetSqrLen(x1, q.at(0));
    const tPt a = q0First ? q.at(0) : q.at(1), b = q0First ? q.at(1) : q.at(0);
    out.reaps.push_back(tReapSqrDt{{x1, p.at(1), p.at(2), x2}, {p.at(0), a, x1, p.at(3), b, x2}});
    // Both the run and the single line c in chain d are divided.
    fDivide(segs, chains, {{chainIdx, {{run.firstIdx, run.lastIdx}}}, {d, {{ic, ic}}}});
    found = true;
    return;
  }
}

namespace {

// The valid (and listed) crossings of s0 and of s1 without the ones they
// share, each shortest first.
void fGetRunPartners(const std::vector<tChainSeg>& segs, const std::vector<tChain>& chains, int s0, int s1,
                     std::vector<int>& a, std::vector<int>& b) {
  a = fGetListedCrsSegs(segs, chains, s0);
  b = fGetListedCrsSegs(segs, chains, s1);
  // Crossings that s0 and s1 share are removed from both lists. Any a from la then crosses s0 but
  // not s1, and b the reverse.
  fDelCommonSegP(a, b);
  a = fSortedByLen(segs, a);
  b = fSortedByLen(segs, b);
}

}  // namespace

void fGetSqrsReap22(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                    bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  if (fGetIsRing(segs, chain)) return;
  for (const tSegPsDt& run : fGetSegPsDts(segs, chain, 2)) {
    std::vector<int> la, lb;
    fGetRunPartners(segs, chains, run.chainSegs.at(0), run.chainSegs.at(1), la, lb);
    int a = -1, b = -1;
    bool paired = false;
    fGetSamePrtSeg(segs, la, lb, a, b, paired);
    if (!paired) continue;
    const int d = segs.at(fAt(a)).chain;
    const tChain& chainD = chains.at(fAt(d));
    // a and b are looked up in chain d. q is reversed when a stands later, so q0q1 is always a's
    // line and q1q2 the next line toward b. The corners are x1, p1, x2 and q1.
    const int ia = fGetSegIdx(chainD, a), ib = fGetSegIdx(chainD, b);
    const int lo = std::min(ia, ib), hi = std::max(ia, ib);
    const std::vector<tPt> p = fGetPtsFromChain(segs, chain, run.firstIdx, run.lastIdx, false);
    std::vector<tPt> q = fGetPtsFromChain(segs, chainD, lo, hi, false);
    if (ia > ib) std::reverse(q.begin(), q.end());
    tPt x1, x2;
    if (!fCrs(p.at(0), p.at(1), q.at(0), q.at(1), x1) || !fCrs(p.at(1), p.at(2), q.at(1), q.at(2), x2)) return;
    const tPt q2 = q.at(2);
    out.reaps.push_back(tReapSqrDt{{x1, p.at(1), x2, q.at(1)}, {p.at(0), q.at(0), x1, p.at(2), q2, x2}});
    fDivide(segs, chains, {{chainIdx, {{run.firstIdx, run.lastIdx}}}, {d, {{lo, hi}}}});
    found = true;
    return;
  }
}

void fGetSqrsReap211(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, int chainIdx, tSqrs& out,
                     bool& found) {
  found = false;
  const tChain& chain = chains.at(fAt(chainIdx));
  if (fGetIsRing(segs, chain)) return;
  for (const tSegPsDt& run : fGetSegPsDts(segs, chain, 2)) {
    std::vector<int> la, lb;
    fGetRunPartners(segs, chains, run.chainSegs.at(0), run.chainSegs.at(1), la, lb);
    int a = -1, b = -1;
    bool pair = false;
    // a, from la, and b, from lb, must cross each other. Their meeting point x3 is the square's
    // fourth corner.
    fGet2CrsSeg(segs, chains, la, lb, a, b, pair);
    if (!pair) continue;
    const int da = segs.at(fAt(a)).chain, db = segs.at(fAt(b)).chain;
    const int ia = fGetSegIdx(chains.at(fAt(da)), a), ib = fGetSegIdx(chains.at(fAt(db)), b);
    const std::vector<tPt> p = fGetPtsFromChain(segs, chain, run.firstIdx, run.lastIdx, false);
    const std::vector<tPt> pa = fGetPtsFromChain(segs, chains.at(fAt(da)), ia, ia, false);
    const std::vector<tPt> pb = fGetPtsFromChain(segs, chains.at(fAt(db)), ib, ib, false);
    tPt x1, x2, x3;
    if (!fCrs(p.at(0), p.at(1), pa.at(0), pa.at(1), x1) || !fCrs(p.at(1), p.at(2), pb.at(0), pb.at(1), x2) ||
        !fCrs(pa.at(0), pa.at(1), pb.at(0), pb.at(1), x3)) {
      return;
    }
    // The same end rule as above: an end farther from x3 than from x1 (or x2) is the end on that
    // corner's side. It pairs with x1 (or x2), and the other end pairs with x3.
    const bool a0 = fGetSqrLen(x3, pa.at(0)) > fGetSqrLen(x1, pa.at(0));
    const bool b0 = fGetSqrLen(x3, pb.at(0)) > fGetSqrLen(x2, pb.at(0));
    const tPt aX1 = a0 ? pa.at(0) : pa.at(1), aX3 = a0 ? pa.at(1) : pa.at(0);
    const tPt bX2 = b0 ? pb.at(0) : pb.at(1), bX3 = b0 ? pb.at(1) : pb.at(0);
    out.reaps.push_back(
        tReapSqrDt{{x1, p.at(1), x2, x3}, {p.at(0), aX1, x1, p.at(2), bX2, x2, aX3, bX3, x3}});
    fDivide(segs, chains, {{chainIdx, {{run.firstIdx, run.lastIdx}}}, {da, {{ia, ia}}}, {db, {{ib, ib}}}});
    found = true;
    return;
  }
}

// No square of this kind is read: found stays false and nothing is added.
void fGetSqrsReap1111(bool& found) { found = false; }

void fGetSqrsSeg1(std::vector<tChainSeg>& segs, std::vector<tChain>& chains, tSqrs& out, bool& found) {
  std::vector<std::vector<int>> lists;
  for (const tChain& c : chains) {
    if (c.active) lists.push_back(c.segs);
  }
  // Of cut lines that cross one another only the shortest stays usable.
  for (const std::vector<int>& list : lists) {
    for (int s : list) {
      if (!segs.at(fAt(s)).active) continue;
      std::vector<int> rivals;
      // A line longer than any of its active crossings switches itself off. Example: s of length
      // 4, crossed by lines of 3 and 5, leaves only the 3 active.
      for (int c : fGetVldCrsSegPsCopy(segs, chains, segs.at(fAt(s)).crsSegs)) {
        if (segs.at(fAt(c)).active) rivals.push_back(c);
      }
      rivals.push_back(s);
      rivals = fSortedByLen(segs, rivals);
      for (std::size_t k = 1; k < rivals.size(); ++k) segs.at(fAt(rivals[k])).active = 0;
    }
  }
  // Two neighbours of a chain share a vertex: never both.
  for (const std::vector<int>& list : lists) {
    std::vector<int> chosen;
    // Shortest first. A chosen line is switched off, along with its neighbours at list positions
    // p-1 and p+1, so it is never chosen twice. list copies the chain's lines in order, so p, the
    // position in the chain, indexes list as well. Example: lengths 5, 3, 4, 2 at positions 0 to 3
    // give 2 first, which turns off position 2. Then 3 is chosen, which turns off 0. The result is
    // 2 and 3.
    for (int g : fSortedByLen(segs, list)) {
      tChainSeg& seg = segs.at(fAt(g));
      if (!seg.active) continue;
      chosen.push_back(g);
      seg.active = 0;
      const int p = fGetSegIdx(chains.at(fAt(seg.chain)), g);
      if (p >= 1 && static_cast<std::size_t>(p - 1) < list.size()) segs.at(fAt(list[fAt(p - 1)])).active = 0;
      if (p >= 0 && static_cast<std::size_t>(p + 1) < list.size()) segs.at(fAt(list[fAt(p + 1)])).active = 0;
    }
    // Each chosen line gives its two end points as one entry, which the single cut looks up as
    // vertices.
    for (int g : chosen) out.seg1s.push_back({segs.at(fAt(g)).p0.pt, segs.at(fAt(g)).p1.pt});
  }
  // found is set to true whether or not a line was chosen.
  found = true;
}
