#include "ln/fLnUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kwLib/geo/kwLib_Math1.h"
#include "ln/fLnBoxTree.h"

tVioEx& fLnAt(std::vector<tVioEx>& ring, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= ring.size()) {
    throw std::out_of_range("ring index " + std::to_string(i) + " outside a ring of " + std::to_string(ring.size()));
  }
  return ring[static_cast<std::size_t>(i)];
}

const tVioEx& fLnAt(const std::vector<tVioEx>& ring, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= ring.size()) {
    throw std::out_of_range("ring index " + std::to_string(i) + " outside a ring of " + std::to_string(ring.size()));
  }
  return ring[static_cast<std::size_t>(i)];
}

void fDisCnctBothBuddy(std::vector<tVioEx>& ring) {
  for (tVioEx& e : ring) {
    if (e.buddy >= 0) fLnAt(ring, e.buddy).buddy = -1;
  }
}

void fCnctBothBuddy(std::vector<tVioEx>& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i].buddy >= 0) fLnAt(ring, ring[i].buddy).buddy = static_cast<int32_t>(i);
  }
}

void fCnctBothBuddyEx(std::vector<tVioEx>& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i].cutBuddy >= 0) fLnAt(ring, ring[i].cutBuddy).cutBuddy = static_cast<int32_t>(i);
  }
}

void fDelBuddy(std::vector<tVioEx>& ring, int entry) {
  tVioEx& e = fLnAt(ring, entry);
  if (e.buddy >= 0) fLnAt(ring, e.buddy).buddy = -1;
  e.buddy = -1;
}

namespace {

void fCutRung(tVioEx& e) {
  e.cutBuddy = e.buddy;
  e.buddy = -1;
}

}  // namespace

void fDelCrsHz(std::vector<tVioEx>& ring) {
  const int n = static_cast<int>(ring.size());
  // Rungs are only ever cut here, so the rungs held at the start are all a
  // later entry can still meet. Trees of them, in ring order, hand over those
  // near a rung in ring order: one of boxes holding both a rung's recorded box
  // and the box of its two ends, and one each of the near and the far ends (a
  // range whose near and far ends all lie on one side of a rung cannot cross
  // it, which leaves out the many rungs beside it across a stroke).
  std::vector<int> held;
  std::vector<tRect> boxes(ring.size()), nears(ring.size()), fars(ring.size());
  for (int i = 0; i < n; ++i) {
    if (ring[i].buddy < 0) continue;
    held.push_back(i);
    const tPt p = ring[i].pt, q = fLnAt(ring, ring[i].buddy).pt;
    const tRect ends = fGetBdBox(p, q);
    const tRect& r = ring[i].rungBox;
    boxes[i] = tRect{std::min({ends.l, r.l, r.r}), std::min({ends.t, r.t, r.b}), std::max({ends.r, r.l, r.r}),
                     std::max({ends.b, r.t, r.b})};
    // A number that is not one makes the tree's box endless.
    if (!std::isfinite(p.x + p.y + q.x + q.y + r.l + r.t + r.r + r.b)) boxes[i].l = std::nan("");
    nears[i] = tRect{p.x, p.y, p.x, p.y};
    fars[i] = tRect{q.x, q.y, q.x, q.y};
  }
  const tBoxTree tree = fGetBoxTree(held, boxes), nearTree = fGetBoxTree(held, nears), farTree = fGetBoxTree(held, fars);
  std::vector<int> stack, crossing;
  for (int i = 0; i < n; ++i) {
    if (ring[i].buddy < 0) continue;
    const tRect box = ring[i].rungBox;
    const tPt a1 = ring[i].pt;
    const tPt a2 = fLnAt(ring, ring[i].buddy).pt;
    crossing.clear();
    fWalkBoxTree(
        tree, stack,
        [&](int k) {
          const tBoxTree::tNode& node = tree.nodes.at(static_cast<std::size_t>(k));
          if (tree.items.at(static_cast<std::size_t>(node.hi - 1)) <= i || !fGetIsCrsBdBox(box, node.box)) return false;
          const int side = fGetBoxSide(a1, a2, nearTree.nodes.at(static_cast<std::size_t>(k)).box);
          return side == 0 || side != fGetBoxSide(a1, a2, farTree.nodes.at(static_cast<std::size_t>(k)).box);
        },
        [&](int j) {
          const tVioEx& o = ring[j];
          if (j <= i || o.buddy < 0 || !fGetIsCrsBdBox(box, o.rungBox)) return false;
          if (fGetIsCrsSegs(a1, a2, o.pt, fLnAt(ring, o.buddy).pt, false)) crossing.push_back(j);
          return false;
        });
    for (int j : crossing) {
      if (ring[i].rungLen > ring[j].rungLen) {
        fCutRung(ring[i]);
        break;
      }
      fCutRung(ring[j]);
    }
  }
}

int fGetNexHzP(const std::vector<tVioEx>& ring, int entry) {
  const std::size_t n = ring.size();
  if (n < 2) return -1;
  const int from = fLnAt(ring, entry).ringIdx;
  for (std::size_t k = 1; k < n; ++k) {
    const int i = fGetRoopNum(from + static_cast<int>(k), n);
    if (ring[static_cast<std::size_t>(i)].buddy >= 0) return i;
  }
  return -1;
}

void fGetSects(std::vector<tVioEx>& ring, std::vector<tSect>& sects) {
  std::vector<int> withRung;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i].buddy >= 0) withRung.push_back(static_cast<int>(i));
  }
  const std::size_t m = withRung.size();
  for (std::size_t k = 0; k < m; ++k) {
    const int p = withRung[k];
    if (fLnAt(ring, p).visited) continue;
    const int q = fLnAt(ring, withRung[(k + 1) % m]).buddy;
    fLnAt(ring, q).visited = 1;
    if (q == p) {
      sects.push_back(tSect{0, {p}});
      continue;
    }
    int s = fLnAt(ring, fGetNexHzP(ring, q)).buddy;
    fLnAt(ring, s).visited = 1;
    if (s == p) {
      sects.push_back(tSect{1, {p, q}});
      continue;
    }
    tSect junction{2, {p, q, s}};
    // A walk that does not come back within as many steps as there are rungs
    // is not a junction of this ring.
    for (std::size_t step = 0; step < m; ++step) {
      s = fLnAt(ring, fGetNexHzP(ring, s)).buddy;
      fLnAt(ring, s).visited = 1;
      if (s == p) {
        sects.push_back(junction);
        break;
      }
      junction.pts.push_back(s);
    }
  }
}

double fLnRangeLen(const std::vector<tVioEx>& ring, int a, int b) {
  const std::vector<int> idxs = fGetRingIdxs(a, b, ring.size());
  double len = 0.0;
  for (std::size_t k = 1; k < idxs.size(); ++k) {
    len += fGetLen(fLnAt(ring, idxs[k]).pt - fLnAt(ring, idxs[k - 1]).pt);
  }
  return len;
}
