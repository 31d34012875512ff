#include "path/fPathAutoOutlines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Sort1.h"

namespace {

// An outline's record and vertex list, as the hole search walks them.
struct tDtVioP {
  int pathDt = -1;
  int vios = -1;
};

// The host's direction is a small whole number; anything else keeps the default
// rather than overflowing the conversion.
int fToDirection(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 2147483647.0) return 1;
  return static_cast<int>(v);
}

void fReadPathInfo(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& pathGroup, const A_Time& time, tPathDt& dt) {
  bool isOpen = true;
  fThrowIf(fGetIsOpenPath(suites, id, pathGroup, time, isOpen));
  dt.isOpen = isOpen ? 1 : 0;
  tSt dir(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByIndex(id, pathGroup.stream, 0, &dir.stream));
  tStVal val(suites);
  val.fGetVal(id, &dir, time, 0);
  dt.direction = fToDirection(val.value.val.one_d);
  fThrowIf(fGetStrmNm(suites, id, pathGroup, dt.name));
}

}  // namespace

std::vector<tPathDt> fGetPathDts(const std::vector<std::vector<tVio>>& vioss, bool ccwMain) {
  const std::size_t n = vioss.size();
  std::vector<tPathDt> dts(n);
  std::vector<std::vector<tPt>> polys(n);
  std::vector<tPt> centres(n);
  for (std::size_t i = 0; i < n; ++i) {
    tPathDt& dt = dts[i];
    polys[i] = fGetVtxs(vioss[i]);
    double area = 0.0;
    bool isCcw = false;
    fGetAreaAndIsCcw(polys[i], area, isCcw);
    dt.isCcw = isCcw ? 1 : 0;
    dt.area = area;
    dt.isFill = (isCcw == ccwMain) ? 1 : 0;
    const tRect box = fGetBdBox(polys[i]);
    dt.size = std::max(box.r - box.l, box.b - box.t);
    centres[i] = tPt{(box.l + box.r) / 2.0, (box.t + box.b) / 2.0};
    if (dt.isFill) dt.fillIdx = static_cast<int>(i);
  }

  std::vector<tDtVioP> byArea;
  byArea.reserve(n);
  for (std::size_t i = 0; i < n; ++i) byArea.push_back(tDtVioP{static_cast<int>(i), static_cast<int>(i)});
  fSortSafe(byArea, [&](const tDtVioP& a, const tDtVioP& b) {
    return dts.at(static_cast<std::size_t>(a.pathDt)).area < dts.at(static_cast<std::size_t>(b.pathDt)).area;
  });
  // Smallest first, so the innermost fill that holds the hole wins.
  for (std::size_t i = 0; i < n; ++i) {
    tPathDt& hole = dts[i];
    if (hole.isFill) continue;
    for (const tDtVioP& p : byArea) {
      const tPathDt& fill = dts.at(static_cast<std::size_t>(p.pathDt));
      if (!fill.isFill || !(fill.area > hole.area)) continue;
      if (fGetIsInsideShape(centres[i], polys.at(static_cast<std::size_t>(p.vios)))) {
        hole.fillIdx = fill.fillIdx;
        break;
      }
    }
  }

  return dts;
}

void fGetPathDts(AEGP_SuiteHandler& suites, AEGP_PluginID id, const std::vector<std::vector<tVio>>& vioss,
                 const A_Time& time, bool ccwMain, std::vector<tSt>* paths, std::vector<tPathDt>& dts) {
  dts = fGetPathDts(vioss, ccwMain);
  if (!paths) return;
  for (std::size_t i = 0; i < dts.size(); ++i) fReadPathInfo(suites, id, paths->at(i), time, dts[i]);
}

std::vector<tPdv> fGetPdvs(std::size_t count, bool withPaths) {
  std::vector<tPdv> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int k = static_cast<int>(i);
    out[i] = tPdv{withPaths ? k : -1, k, k, 1};
  }
  return out;
}

std::vector<std::vector<tPdv>> fGetFHPdvss(const std::vector<tPdv>& pdvs, const std::vector<tPathDt>& dts) {
  auto dtOf = [&](const tPdv& p) -> const tPathDt& { return dts.at(static_cast<std::size_t>(p.pathDt)); };
  std::vector<std::vector<tPdv>> groups;
  std::vector<tPdv> holes;
  for (const tPdv& p : pdvs) {
    if (dtOf(p).isFill) {
      groups.push_back({p});
    } else {
      holes.push_back(p);
    }
  }
  for (tPdv hole : holes) {
    // A hole in no fill is invalid also when it joins the group of an earlier one.
    if (dtOf(hole).fillIdx < 0) hole.isValid = 0;
    bool placed = false;
    for (std::vector<tPdv>& g : groups) {
      if (dtOf(g.at(0)).fillIdx == dtOf(hole).fillIdx) {
        g.push_back(hole);
        placed = true;
        break;
      }
    }
    if (!placed) groups.push_back({hole});
  }
  return groups;
}

int fReorderTL(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<std::vector<tPdv>>& groups,
                std::vector<tSt>& paths, const std::vector<std::vector<tVio>>& vioss,
                const std::vector<tPathDt>& dts, const std::vector<uint8_t>* asRead, AEGP_CompH comp,
                const A_Time& time) {
  // The outlines take the places of the path groups they came from, in the
  // layer's order (all of the layer's, unless the driver left some out).
  std::vector<int> slots, from;
  for (const std::vector<tPdv>& g : groups) {
    for (const tPdv& p : g) slots.push_back(p.st);
  }
  from = slots;
  std::sort(slots.begin(), slots.end());
  std::size_t k = 0;
  for (std::vector<tPdv>& g : groups) {
    for (tPdv& p : g) p.st = slots.at(k++);
  }
  // The path groups themselves move, keys, expressions and all: writing one
  // outline into another's path group would take that one's animation away.
  // Two at a time trade places, so whatever else the group holds stays where
  // it stands. `at`: the path group (by its first place) each place holds now.
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  int changed = 0;
  std::vector<int> at = slots;
  for (k = 0; k < at.size(); ++k) {
    const int want = from.at(k);
    if (at[k] == want) continue;
    std::size_t j = k + 1;
    while (at.at(j) != want) ++j;
    tSt& early = paths.at(fAt(slots[k]));
    tSt& late = paths.at(fAt(slots[j]));
    A_long lo = 0, hi = 0;
    fThrowIf(dyn->AEGP_GetStreamIndexInParent(early.stream, &lo));
    fThrowIf(dyn->AEGP_GetStreamIndexInParent(late.stream, &hi));
    fThrowIf(dyn->AEGP_ReorderStream(late.stream, lo));
    fThrowIf(dyn->AEGP_ReorderStream(early.stream, hi));
    std::swap(early, late);
    std::swap(at[k], at[j]);
    changed += 2;
  }
  if (!asRead) return changed;
  // What the merge changed is written, but never over keys.
  for (const std::vector<tPdv>& g : groups) {
    for (const tPdv& p : g) {
      const std::size_t v = static_cast<std::size_t>(p.vios);
      if (asRead->at(v)) continue;
      tSt& pathGroup = paths.at(fAt(p.st));
      tSt path(suites);
      fThrowIf(dyn->AEGP_GetNewStreamRefByIndex(id, pathGroup.stream, 1, &path.stream));
      bool keyed = false;
      fThrowIf(fGetHasKey(suites, path, keyed));
      if (keyed) continue;
      const tPathDt& dt = dts.at(static_cast<std::size_t>(p.pathDt));
      const bool isOpen = dt.isOpen != 0;
      fThrowIf(fSetPathVal(suites, id, pathGroup, comp, time, vioss.at(v), &isOpen, nullptr, nullptr));
      ++changed;
    }
  }
  return changed;
}
