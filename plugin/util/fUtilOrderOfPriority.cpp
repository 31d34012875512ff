/*
 * Turns panel radio choices into a reading-order condition, resolves the automatic axis from the
 * items' extent, compares rectangles in that order and finds where a closed outline starts.
 * fGetDirCond fills a tDirCond from settings, and fRefreshOdrCond then sets horizontal when
 * automatic is on. fGetIsBeforeDtOdr and fGetSliceStdVio read only horizontal, leftToRight and
 * topToBottom, so the refresh must run first for an automatic choice to count.
 */
#include "util/fUtilOrderOfPriority.h"

#include <limits>
#include <stdexcept>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"

tDirCond fGetDirCondFromIdxs(int axis, int leftRight, int topBottom) {
  tDirCond c;
  // Any axis index other than 0 or 1 clears both flags and gives the vertical (column) order; for
  // example, 2 gives automatic 0 and horizontal 0.
  c.automatic = axis == 0;
  c.horizontal = axis == 1;
  c.leftToRight = leftRight == 0;
  c.topToBottom = topBottom == 0;
  return c;
}

void fGetDirCond(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                 const std::string& key1, const std::string& key2, const std::string& key3, tDirCond& cond) {
  A_long idx = 0;
  fThrowIf(fGetUiTextRbIdx(suites, pluginId, section, key1, idx));
  // Only the axis fields come from this call, because the two direction flags are read from their
  // own keys below.
  const tDirCond axis = fGetDirCondFromIdxs(idx, 0, 0);
  cond.automatic = axis.automatic;
  cond.horizontal = axis.horizontal;
  fThrowIf(fGetUiTextRbIdx(suites, pluginId, section, key2, idx));
  cond.leftToRight = idx == 0;
  fThrowIf(fGetUiTextRbIdx(suites, pluginId, section, key3, idx));
  cond.topToBottom = idx == 0;
}

void fRefreshOdrCond(tDirCond& cond, const tRect& extent) {
  // Without automatic, the horizontal value read from the panel is kept.
  if (cond.automatic) cond.horizontal = fRectIsWide(extent);
}

void fRefreshOdrCond(tDirCond& cond, const std::vector<tVio>& extent) {
  if (!cond.automatic || extent.empty()) return;
  // The bounding box of the outline's vertices stands for its extent.
  fRefreshOdrCond(cond, fGetBdBox(fGetVtxs(extent)));
}

void fRefreshOdrCond(tDirCond& cond, const std::vector<tRect>& extent) {
  if (!cond.automatic || extent.empty()) return;
  fRefreshOdrCond(cond, fAddBdBoxs(extent));
}

namespace {

// One key of the order: ascending or descending, with or without the tie test.
bool fIsBeforeOnKey(double a, double b, bool ascending) { return ascending ? a < b : a > b; }

}  // namespace

bool fGetIsBeforeDtOdr(const tRect& a, const tRect& b, const tDirCond& cond) {
  // Reading left to right compares left edges, right to left right edges;
  // likewise top and bottom edges.
  const double ax = cond.leftToRight ? a.l : a.r;
  const double bx = cond.leftToRight ? b.l : b.r;
  const double ay = cond.topToBottom ? a.t : a.b;
  const double by = cond.topToBottom ? b.t : b.b;
  // With horizontal, left to right and top to bottom, a.l 10 and b.l 10 tie, so a.t 5 against b.t
  // 8 puts a first; a.l 5 against b.l 10 puts a first whatever the tops.
  if (cond.horizontal) {
    if (fGetIsAlmostEqual(ax, bx)) return fIsBeforeOnKey(ay, by, cond.topToBottom);
    return fIsBeforeOnKey(ax, bx, cond.leftToRight);
  }
  if (fGetIsAlmostEqual(ay, by)) return fIsBeforeOnKey(ax, bx, cond.leftToRight);
  return fIsBeforeOnKey(ay, by, cond.topToBottom);
}

namespace {

bool fIsBeforePt(const tPt& a, const tPt& b, bool horizontal, bool leftToRight, bool topToBottom) {
  if (horizontal) {
    if (fGetIsAlmostEqual(a.x, b.x)) return fIsBeforeOnKey(a.y, b.y, topToBottom);
    return fIsBeforeOnKey(a.x, b.x, leftToRight);
  }
  if (fGetIsAlmostEqual(a.y, b.y)) return fIsBeforeOnKey(a.x, b.x, leftToRight);
  return fIsBeforeOnKey(a.y, b.y, topToBottom);
}

// One pass: the earliest first vertex when `firstWins`, else the latest of
// the equally first ones.
std::size_t fFindFirstInOrder(const std::vector<tVio>& outline, bool horizontal, bool leftToRight, bool topToBottom) {
  // Vertical bottom to top gives firstWins false, so among vertices tying on the largest y with
  // equal x, the highest index is kept.
  const bool firstWins = horizontal ? leftToRight : topToBottom;
  std::size_t best = 0;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const tPt& p = outline[i].pt;
    const tPt& q = outline[best].pt;
    if (fIsBeforePt(p, q, horizontal, leftToRight, topToBottom)) {
      best = i;
    } else if (!firstWins && !fIsBeforePt(q, p, horizontal, leftToRight, topToBottom)) {
      best = i;
    }
  }
  return best;
}

}  // namespace

void fGetSliceStdVio(const std::vector<tVio>& outline, const tDirCond& cond, tVio& start, double& angle) {
  const double inf = std::numeric_limits<double>::infinity();
  // Both outputs hold infinity before the empty check, so a caller catching std::out_of_range sees
  // them set that way.
  start.pt.x = inf;
  angle = inf;
  if (outline.empty()) throw std::out_of_range("reading-order start of an empty outline");
  start = outline.at(fFindFirstInOrder(outline, cond.horizontal, cond.leftToRight, cond.topToBottom));
  if (cond.horizontal) {
    angle = cond.leftToRight ? 270.0 : 90.0;
  } else {
    angle = cond.topToBottom ? 0.0 : 180.0;
  }
  // A chosen vertex with infinite x triggers a second search in top-to-bottom, left-to-right
  // column order, with angle 0.
  if (start.pt.x == inf) {
    start = outline.at(fFindFirstInOrder(outline, false, true, true));
    angle = 0.0;
  }
}
