// A balanced tree of boxes over ring entries, for the searches of a finely
// drawn outline that would otherwise measure every entry against every other.
#pragma once
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"

// The tree keeps its items in the order given: entries next to each other on
// the ring lie near each other, so the boxes of ring ranges stay small
// without any sorting. A range's box holds the boxes of all its items (an
// item box with a NaN makes its ranges' boxes endless, so that no test can
// leave it out).
struct tBoxTree {
  struct tNode {
    tRect box;
    int lo = 0, hi = 0, left = -1, right = -1;  // items [lo, hi); no children: a leaf
  };
  std::vector<int> items;
  std::vector<tNode> nodes;  // the root first; none for no items
};

// `items` index `itemBoxes`.
tBoxTree fGetBoxTree(std::vector<int> items, const std::vector<tRect>& itemBoxes);

// The side of the line through a and b the whole box lies on (1 left, -1
// right), by a margin far above the rounding of the crossing test
// (fGetIsCrsSegs); 0 when it is not wholly on one side. A segment with both
// ends in boxes on the same side cannot cross the segment a-b.
int fGetBoxSide(const tPt& a, const tPt& b, const tRect& box);
inline bool fGetIsSegNearBox(const tPt& a, const tPt& b, const tRect& box) { return fGetBoxSide(a, b, box) == 0; }

// Depth first (items in their order) through the ranges `opens` accepts (it
// gets the index of a node), handing every item of those to `visit` until it
// returns true; true when it did. Trees built over the same items in the same
// order have the same nodes, so `opens` may look at several.
template <class Opens, class Visit>
bool fWalkBoxTree(const tBoxTree& tree, std::vector<int>& stack, Opens opens, Visit visit) {
  if (tree.nodes.empty()) return false;
  stack.assign(1, 0);
  while (!stack.empty()) {
    const int k = stack.back();
    stack.pop_back();
    if (!opens(k)) continue;
    const tBoxTree::tNode& node = tree.nodes.at(static_cast<std::size_t>(k));
    if (node.left >= 0) {
      stack.push_back(node.right);
      stack.push_back(node.left);
      continue;
    }
    for (int i = node.lo; i < node.hi; ++i) {
      if (visit(tree.items.at(static_cast<std::size_t>(i)))) return true;
    }
  }
  return false;
}
