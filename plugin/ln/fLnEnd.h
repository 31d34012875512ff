// Stroke ends: where the write-on stroke starts and where it finishes, from
// the Start and End pins or found on the stroke's caps, and the end records
// the centre line is built from.
//
// Entries are ring indices into the working ring (-1 for none), never
// pointers, so a copied or rebuilt ring cannot leave them dangling.
#pragma once
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"
#include "ln/fLnMake.h"
#include "ln/fLnPin.h"
#include "ln/fLnUtil.h"

// The two ends of one outline. A two-vertex end is stored in ascending ring
// index, except the pair of the last and the first vertex: (2n-2, 0).
struct tFLsDt {
  int32_t first = -1;   // start end, its (first) vertex
  int32_t first2 = -1;  // start end, second vertex of a two-vertex end
  int32_t last = -1;    // finish end
  int32_t last2 = -1;
  uint8_t found = 0;    // false: the layer is left without animation
  std::vector<tSect> sects;
};

// One end as the centre line uses it.
struct tSelDt {
  int32_t vio = -1;    // the end vertex, or the mid point between the two vertices of a pair
  uint8_t isPair = 0;
  double flat = 0.0;   // 1.0 when a pair's edge is straight
};

// A cap that may hold a stroke end.
struct tEar {
  int32_t vio = -1;   // the rung entry where the cap begins
  int32_t mate = -1;  // its rung partner
  tPt center;         // mid point of the rung, once the two-ear rule sets it
};

// A branch leaving a junction through one of its rungs.
struct tRoad {
  int32_t from = -1;
  int32_t to = -1;
  double len = 0.0;  // outline length from `from` forward to `to`
};

// Ends from the pins (pins.valid). An empty Start or End, or an index outside
// the ring: std::out_of_range.
void fGetFLManual(const std::vector<tVioEx>& ring, const tPinDt& pins, tFLsDt& ends);
// Ends found on the caps, each one vertex or two adjacent ones, ordered by the
// reading direction (its horizontal flag already resolved).
void fGetFLAuto(std::vector<tVioEx>& ring, bool twoPointEnds, const tDirCond& dir, tFLsDt& ends);
// The same with the make options' two-vertex flag and direction.
void fGetFLAuto(std::vector<tVioEx>& ring, const tAnCond& options, tFLsDt& ends);

// Appends the start end's record, then the finish end's; sets isEnd and moves
// a flat pair's mid point exactly half-way.
void fGetSelDts(const tFLsDt& ends, std::vector<tVioEx>& ring, std::vector<tSelDt>& records);
// One end record; b = -1 for a one-vertex end.
void fGetSelDt(int a, int b, std::vector<tVioEx>& ring, tSelDt& record);

// Removes the rungs at the ends: a pair's two vertices become each other's
// partners, and every end entry loses its rung.
void fDelHzLnFL(std::vector<tVioEx>& ring, const std::vector<tSelDt>& records);

// Exposed for the tests of the automatic search.
void fMuteInvldRoads(std::vector<tVioEx>& ring, const tSect& junction, std::vector<tEar>& ears);
int fGetFarthestVioP(const std::vector<tVioEx>& ring, int p);
