// Centre line ("bone") of one glyph stroke and the trim tables that tie the
// slider value to the trim positions; the stroke loop and its side lengths.
#pragma once
#include <utility>
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "ln/fLnEnd.h"
#include "util/fUtilPinDt.h"

struct tVtLnDt {
  std::vector<double> parsA;    // per rung: outline length along side A, percent of the side
  std::vector<double> parsB;    // the same along side B
  std::vector<double> midPars;  // per centre-line vertex: straight length along it, percent
                                // (the trim re-timing may add points between them)
  double decay = 0.0;           // default tip decay, percent
  std::vector<tVioEx> bone;     // the centre line; after fLnGetBone the bone path in layer space
  std::vector<int32_t> sideA;   // ring indices of the rung entries of side A, start to finish
  std::vector<int32_t> sideB;   // their partners, entry i facing entry i of sideA
  // Stretches of each side that run round a counter the cut opened (from an
  // entry to a later one at the same point): where they begin and end,
  // percent of the side like parsA and parsB (loop percents once the
  // expressions are made).
  std::vector<std::pair<double, double>> countersA;
  std::vector<std::pair<double, double>> countersB;
};

struct tGeoDt {
  double lenA = 0.0;      // Bezier length of side A (start end to finish end)
  double lenB = 0.0;      // Bezier length of side B (finish end to start end)
  double capStart = 0.0;  // flat start end: half its edge, else 0
  double capEnd = 0.0;    // flat finish end: half its edge, else 0
  std::vector<tVioEx> loop;  // finish end, side B, start end, side A, finish end again
};

// Cleans the rungs for the two ends, restores cut rungs across the stroke,
// removes crossing ones and applies the Lock pins. Fewer than two end
// records, or a Lock index outside the ring: std::out_of_range.
void fLnAdjustHzLns(const std::vector<tSelDt>& ends, const tPinDt& pins, std::vector<tVioEx>& ring);

// Builds sideA, sideB, the centre line, its three percent tables, the decay
// and each side's counter stretches between its first and last entries.
// Rungs whose partners run out of order along side B are left out and taken
// off the ring (the longest run in order stays).
void fLnGetVtLn(const std::vector<tSelDt>& ends, std::vector<tVioEx>& ring, tVtLnDt& out);

// Cumulative outline lengths between consecutive entries (chords through the
// ring, mid points included); backward walks from the second entry of each
// pair to the first. An empty list: std::out_of_range.
std::vector<double> fGetLens(const std::vector<int32_t>& entries, const std::vector<tVioEx>& ring, bool backward);
// Cumulative straight lengths between consecutive vertices.
std::vector<double> fGetLens(const std::vector<tVioEx>& vertices);
// Every value / the last value x 100, in place. An empty list: std::out_of_range.
void fConvertToPars(std::vector<double>& values);

// The point at `dist` from `from` toward `to` (`to` itself when dist reaches
// it), the unit direction and the length left.
void fGetSepPt(tPt from, tPt to, double dist, tPt& pt, tPt& dir, double& rest);

// Reshapes data.bone into the bone path: sharp corners split into short
// curves, smooth handles, vertices closer than 1 % of the group rectangle's
// diagonal merged, then every point moved by `toLayer` (the outline group's
// space to the layer's root space).
void fLnGetBone(const std::vector<tVioEx>& ring, const tRect& groupRect, const A_Matrix4& toLayer, tVtLnDt& data);
// Its two steps: the bone path still in the outline group's space, then the move.
void fLnShapeBone(const std::vector<tVioEx>& ring, const tRect& groupRect, tVtLnDt& data);
void fLnMoveBone(const A_Matrix4& toLayer, tVtLnDt& data);

// Builds the stroke loop and the side lengths from copies of the ring.
void fLnGetGeoLn(const std::vector<tVioEx>& ring, const std::vector<tSelDt>& ends, tGeoDt& out);

// Gives one side list back its host handles (see fLnGetGeoLn).
void fRenewHndls(std::vector<tVioEx>& side, const tSelDt& nearEnd, const tSelDt& farEnd);
