// Shared operations on the working ring of one glyph outline: checked access,
// the rung (buddy) links, crossing rungs, and the walk over the ring's sections.
//
// A ring is a std::vector<tVioEx> whose links (prev, next, buddy, cutBuddy)
// are ring indices, -1 for none. Every look-up goes through fLnAt, so a bad
// index is a std::out_of_range error, never a read outside the list.
#pragma once
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"

// Checked access by a signed ring index.
tVioEx& fLnAt(std::vector<tVioEx>& ring, int i);
const tVioEx& fLnAt(const std::vector<tVioEx>& ring, int i);

// One section of the ring between rungs.
struct tSect {
  int32_t kind = 0;          // 0 ear (cap), 1 band, 2 junction
  std::vector<int32_t> pts;  // ring indices: see fGetSects
};

// Buddy operations, each over the whole ring in ring order.
void fDisCnctBothBuddy(std::vector<tVioEx>& ring);  // rungs kept only at the lower ring index
void fCnctBothBuddy(std::vector<tVioEx>& ring);     // rungs mutual again
void fCnctBothBuddyEx(std::vector<tVioEx>& ring);   // the same for cutBuddy
// Removes the entry's rung on both sides.
void fDelBuddy(std::vector<tVioEx>& ring, int entry);

// Removes crossing rungs: of two crossing rungs the shorter stays, of two
// equal ones the one recorded at the lower ring index. Expects one-sided rungs.
void fDelCrsHz(std::vector<tVioEx>& ring);

// The first entry after `entry` in ring order that has a partner; -1 when none.
int fGetNexHzP(const std::vector<tVioEx>& ring, int entry);

// Appends the ring's sections (ears, bands, junctions); marks `visited`.
void fGetSects(std::vector<tVioEx>& ring, std::vector<tSect>& sects);

// Sum of the straight distances between consecutive entries of the range a..b.
double fLnRangeLen(const std::vector<tVioEx>& ring, int a, int b);
