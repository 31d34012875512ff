#include "path/fPathCutUtil.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_String1.h"

namespace {

std::size_t fNextIdx(std::size_t k, std::size_t n) { return k + 1 == n ? 0 : k + 1; }

// v[from] forward to v[to] (both included); `once` walks at least one step,
// so that from == to gives the whole ring and back.
void fAppendWalk(const std::vector<tVio>& v, std::size_t from, std::size_t to, bool once, std::vector<tVio>& out) {
  std::size_t k = from;
  out.push_back(v.at(k));
  if (k == to && !once) return;
  do {
    k = fNextIdx(k, v.size());
    out.push_back(v.at(k));
  } while (k != to);
}

std::size_t fCheckedIdx(const std::vector<tVio>& v, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) {
    throw std::out_of_range("vertex " + fItoS(i) + " outside a list of " + fItoS(static_cast<int>(v.size())));
  }
  return static_cast<std::size_t>(i);
}

}  // namespace

void fAppendRingRun(const std::vector<tVio>& v, int from, int to, bool wholeRing, std::vector<tVio>& out) {
  const std::size_t a = fCheckedIdx(v, from), b = fCheckedIdx(v, to);
  fAppendWalk(v, a, b, wholeRing, out);
}

void fDivideVios(const std::vector<tVio>& v, int i, int j, std::vector<tVio>& first, std::vector<tVio>& second) {
  const std::size_t a = fCheckedIdx(v, i), b = fCheckedIdx(v, j);
  first.reserve(first.size() + v.size());
  second.reserve(second.size() + v.size() + 1);
  fAppendWalk(v, a, b, false, first);
  fAppendWalk(v, b, a, true, second);
}

void fRearrangeVios(const std::vector<tVio>& v, int k, std::vector<tVio>& r) {
  const std::size_t a = fCheckedIdx(v, k);
  r.reserve(r.size() + v.size() + 1);
  fAppendWalk(v, a, a, true, r);
}

void fApplyZeroHandle(std::vector<tVio>& v) {
  v.at(0).tanIn = tPt{};
  v.at(v.size() - 1).tanOut = tPt{};
}

void fGetSmoothDirUnitVec(const std::vector<tVio>& v, tPt& first, tPt& last) {
  first = tPt{};
  last = tPt{};
  const std::size_t n = v.size();
  if (n < 2) return;
  const tPt dOut = fGetVioDirVecOut(v.at(0), v.at(1));
  first = fGetUnitVec(fGetRevVec(dOut), fGetLen(dOut));
  const tPt dIn = fGetVioDirVecIn(v.at(n - 1), v.at(n - 2));
  last = fGetUnitVec(fGetRevVec(dIn), fGetLen(dIn));
}

void fSmoothOne(std::vector<tVio>& v, std::uint8_t smooth) {
  if (v.size() < 2) return;
  if (!smooth) {
    fApplyZeroHandle(v);
    return;
  }
  tPt first, last;
  fGetSmoothDirUnitVec(v, first, last);
  tVio& head = v.at(0);
  tVio& tail = v.at(v.size() - 1);
  const double h = fGetLen(head.pt - tail.pt) * SV_SMOOTH_HANDLE;
  head.tanIn = first * h;
  tail.tanOut = last * h;
}

void fSmoothTwo(std::vector<tVio>& a, std::vector<tVio>& b, std::uint8_t smooth) {
  if (a.size() < 2 || b.size() < 2) return;
  if (!smooth) {
    fApplyZeroHandle(a);
    fApplyZeroHandle(b);
    return;
  }
  tPt aFirst, aLast, bFirst, bLast;
  fGetSmoothDirUnitVec(a, aFirst, aLast);
  fGetSmoothDirUnitVec(b, bFirst, bLast);
  tVio& aHead = a.at(0);
  tVio& aTail = a.at(a.size() - 1);
  tVio& bHead = b.at(0);
  tVio& bTail = b.at(b.size() - 1);
  const double h1 = fGetLen(aHead.pt - bTail.pt) * SV_SMOOTH_HANDLE;
  aHead.tanIn = aFirst * h1;
  bTail.tanOut = bLast * h1;
  const double h2 = fGetLen(bHead.pt - aTail.pt) * SV_SMOOTH_HANDLE;
  bHead.tanIn = bFirst * h2;
  aTail.tanOut = aLast * h2;
}

void fGetViosAreaAndIsCcw(const std::vector<tVio>& v, double& area, bool& isCcw) {
  fGetAreaAndIsCcw(fGetVtxs(v), area, isCcw);
}

bool fGetIsFlatOutline(const std::vector<tVio>& v) {
  if (v.size() < 2) return true;
  double area = 0.0;
  bool ccw = true;
  fGetAreaAndIsCcw(fGetVioPts(v), area, ccw);
  return fGetIsAlmostZero(area);
}

bool fGetLosesArea(const std::vector<std::vector<tVio>>& sources, const std::vector<std::vector<tVio>>& result) {
  const auto hasArea = [](const std::vector<tVio>& o) { return !fGetIsFlatOutline(o); };
  return std::any_of(sources.begin(), sources.end(), hasArea) &&
         std::any_of(result.begin(), result.end(), fGetIsFlatOutline);
}

void fRefreshViosIdxs(std::vector<std::vector<tVio>>& vioss) {
  for (std::vector<tVio>& vios : vioss) {
    for (std::size_t k = 0; k < vios.size(); ++k) vios[k].idx = static_cast<int32_t>(k);
  }
}

bool fGetIsFlatCut(const std::vector<tVio>& v, int i, int j) {
  const tVio& a = v.at(static_cast<std::size_t>(i));
  const tVio& b = v.at(static_cast<std::size_t>(j));
  const std::size_t n = v.size();
  return (fGetIsNeighbor(i, j, n) && fGetIsZeroPt(a.tanOut) && fGetIsZeroPt(b.tanIn)) ||
         (fGetIsNeighbor(j, i, n) && fGetIsZeroPt(b.tanOut) && fGetIsZeroPt(a.tanIn));
}
