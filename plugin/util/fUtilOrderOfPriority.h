// Reading order: the direction chosen in the panel, its resolution from the
// items' extent, the sort of items that carry a rectangle, and the start
// vertex of a closed outline.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_Sort1.h"

struct tDirCond {
  uint8_t automatic = 1;    // the axis is chosen per use from the items' extent
  uint8_t horizontal = 0;   // primary axis x (rows); false: y (columns)
  uint8_t leftToRight = 1;  // along x, smaller x first
  uint8_t topToBottom = 1;  // along y, smaller y first (y grows downward)
};

// The direction from three radio indices (first: 0 automatic, 1 horizontal,
// anything else vertical; second: 0 left to right; third: 0 top to bottom).
tDirCond fGetDirCondFromIdxs(int axis, int leftRight, int topBottom);

// Reads the three radio options key1..key3 of the section; the first failing
// read is thrown (fThrowIf), fields already filled stay.
void fGetDirCond(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                 const std::string& key1, const std::string& key2, const std::string& key3, tDirCond& cond);

// With automatic set: horizontal := the extent is wider than tall (strictly).
// An empty list leaves the condition unchanged.
void fRefreshOdrCond(tDirCond& cond, const std::vector<tVio>& extent);
void fRefreshOdrCond(tDirCond& cond, const std::vector<tRect>& extent);
void fRefreshOdrCond(tDirCond& cond, const tRect& extent);
// The make options' form: AnCond carries the condition as `direction`.
template <class AnCond>
void fRefreshOdrCond(AnCond& anCond, const tRect& extent) {
  fRefreshOdrCond(anCond.direction, extent);
}
template <class AnCond>
void fCopyDirCond(const tDirCond& from, AnCond& to) {
  to.direction.automatic = from.automatic;
  to.direction.horizontal = from.horizontal;
  to.direction.leftToRight = from.leftToRight;
  to.direction.topToBottom = from.topToBottom;
}

// "a before b" in reading order on rectangles. The primary edges tie when
// they differ by less than the tolerance; the secondary edge is compared
// exactly. Not a strict weak order: sort only with fSortSafe.
bool fGetIsBeforeDtOdr(const tRect& a, const tRect& b, const tDirCond& cond);

// Sorts items carrying a rectangle into reading order (horizontal,
// leftToRight and topToBottom are read; automatic is not). getRect(item)
// gives an item's rectangle; the short forms read a member named `rect`.
template <class T, class GetRect>
void fSortDtOdrCond(std::vector<T>& items, const tDirCond& cond, GetRect getRect) {
  fSortSafe(items, [&](const T& a, const T& b) { return fGetIsBeforeDtOdr(getRect(a), getRect(b), cond); });
}
template <class T>
void fSortDtOdrCond(std::vector<T>& items, const tDirCond& cond) {
  fSortDtOdrCond(items, cond, [](const T& item) -> const tRect& { return item.rect; });
}
template <class T>
void fSortDtOdrCond(std::vector<T*>& items, const tDirCond& cond) {
  fSortDtOdrCond(items, cond, [](const T* item) -> const tRect& { return item->rect; });
}

// The vertex a closed outline starts at in reading order and the start angle
// in degrees (270 left to right, 90 right to left, 0 top to bottom, 180
// bottom to top). automatic is not looked at. An empty outline: std::out_of_range.
void fGetSliceStdVio(const std::vector<tVio>& outline, const tDirCond& cond, tVio& start, double& angle);
