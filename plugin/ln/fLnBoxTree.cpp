/*
 * Builds the box tree by halving item ranges, and tells which side of a line a box lies on.
 * fAddBoxNode appends each node before building its children, so the root sits at index 0 and
 * nodes follow depth first, each box holding all boxes below it.
 */
#include "ln/fLnBoxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int SV_BOX_LEAF = 8;

// A NaN gives an endless box, so no side test rules it out; otherwise corners are swapped into
// order.
tRect fGetOrderedBox(const tRect& b) {
  if (std::isnan(b.l) || std::isnan(b.t) || std::isnan(b.r) || std::isnan(b.b)) {
    const double inf = std::numeric_limits<double>::infinity();
    return tRect{-inf, -inf, inf, inf};
  }
  return tRect{std::min(b.l, b.r), std::min(b.t, b.b), std::max(b.l, b.r), std::max(b.t, b.b)};
}

tRect fAddBox(const tRect& a, const tRect& b) {
  return tRect{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

int fAddBoxNode(tBoxTree& tree, const std::vector<tRect>& itemBoxes, int lo, int hi) {
  const int k = static_cast<int>(tree.nodes.size());
  tree.nodes.push_back(tBoxTree::tNode{});
  auto itemBox = [&](int i) {
    return fGetOrderedBox(itemBoxes.at(static_cast<std::size_t>(tree.items.at(static_cast<std::size_t>(i)))));
  };
  tRect box = itemBox(lo);
  int left = -1, right = -1;
  // Eight items or fewer make a leaf; 20 items split into 0-10 and 10-20, then into leaves of
  // five.
  if (hi - lo <= SV_BOX_LEAF) {
    for (int i = lo + 1; i < hi; ++i) box = fAddBox(box, itemBox(i));
  } else {
    const int mid = lo + (hi - lo) / 2;
    left = fAddBoxNode(tree, itemBoxes, lo, mid);
    right = fAddBoxNode(tree, itemBoxes, mid, hi);
    box = fAddBox(tree.nodes.at(static_cast<std::size_t>(left)).box, tree.nodes.at(static_cast<std::size_t>(right)).box);
  }
  // Written by index, since the children's push_back calls may have moved the vector.
  tree.nodes.at(static_cast<std::size_t>(k)) = tBoxTree::tNode{box, lo, hi, left, right};
  return k;
}

}  // namespace

// Cross products of a-b with each corner; for a (0,0), b (1,0) and a box from y 1 to 2 they are 1
// and 2, so 1. With a equal to b all are 0, so 0.
int fGetBoxSide(const tPt& a, const tPt& b, const tRect& box) {
  const tPt d = b - a;
  const tPt corners[4] = {{box.l, box.t}, {box.r, box.t}, {box.l, box.b}, {box.r, box.b}};
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, scale = 0.0;
  for (const tPt& c : corners) {
    const tPt w = c - a;
    const double z = d.x * w.y - d.y * w.x;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
    scale = std::max(scale, (std::fabs(d.x) + std::fabs(d.y)) * (std::fabs(w.x) + std::fabs(w.y)));
  }
  const double margin = 1e-9 * scale;
  if (lo > margin) return 1;
  if (hi < -margin) return -1;
  return 0;
}

tBoxTree fGetBoxTree(std::vector<int> items, const std::vector<tRect>& itemBoxes) {
  tBoxTree tree;
  tree.items = std::move(items);
  if (!tree.items.empty()) fAddBoxNode(tree, itemBoxes, 0, static_cast<int>(tree.items.size()));
  return tree;
}
