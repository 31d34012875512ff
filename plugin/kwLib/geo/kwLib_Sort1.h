// A sort that is safe with any comparator.
//
// The geometry code orders points and boxes with tolerance comparators ("a
// before b unless they tie within 0.0001, then by the other axis"). Such a
// comparator is not a strict weak order, and std::sort may then run past the
// ends of the list. fSortSafe is a merge sort that asks only less(a, b),
// never touches an element outside the list, does a fixed amount of work for
// any answers the comparator gives, and keeps equal elements in their order.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

template <class T, class Cmp>
void fSortSafe(std::vector<T>& v, Cmp less) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::vector<T> buf;
  buf.reserve(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    buf.clear();
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = (n - lo > width) ? lo + width : n;
      const std::size_t hi = (n - mid > width) ? mid + width : n;
      std::size_t i = lo;
      std::size_t j = mid;
      while (i < mid && j < hi) {
        // Take from the right run only when it is strictly first: stable.
        if (less(v[j], v[i])) {
          buf.push_back(std::move(v[j]));
          ++j;
        } else {
          buf.push_back(std::move(v[i]));
          ++i;
        }
      }
      for (; i < mid; ++i) buf.push_back(std::move(v[i]));
      for (; j < hi; ++j) buf.push_back(std::move(v[j]));
    }
    v.swap(buf);
  }
}
