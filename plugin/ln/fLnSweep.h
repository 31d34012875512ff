// Where one side of the stroke runs round a branch with no facing rung, the
// trim End sweeps a long stretch of the loop while the trim Start barely
// moves, and the straight line that closes the trimmed loop swings across a
// concave corner, taking back what was drawn. Such stretches are re-timed.
#pragma once
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"
#include "ln/fLnBone.h"

// A trimmed piece of a path given by its points as a polygon: from the trim
// point `lo` through the path's points `first` to `last` (when `inner`) to
// the trim point `hi`, closed by a straight line.
struct tTrimPoly {
  tPt lo, hi;
  std::size_t first = 0, last = 0;
  bool inner = false;
};

// The y ranges (low, high) that hold every row where the edges of the two
// trimmed polygons of one path (`pts`) differ: their own edges (to and from
// the trim points, the closing line) and the path's edges one holds and the
// other not. Only rows in them can be crossed otherwise.
void fAddChangedYs(const tTrimPoly& before, const tTrimPoly& now, const std::vector<tPt>& pts,
                   std::vector<std::pair<double, double>>& out);

// What a trimmed loop fills (non-zero winding, closed by a straight line),
// from loop percent `lo` to `hi`, inside the whole loop (the glyph), measured
// on rows across the loop: the picture's merge keeps no more.
struct tLoopMeasure {
  explicit tLoopMeasure(const std::vector<tVioEx>& loop);
  double area(double lo, double hi) const;
  double whole = 0.0;  // the area of the whole loop

 private:
  std::vector<tPt> pts;  // the loop, its curves followed by chords
  std::vector<double> cum;  // arc length up to each point
  double total = 0.0;
  double top = 0.0, bottom = 0.0;
  std::vector<std::vector<std::pair<double, double>>> rows;  // the glyph's spans per row

  std::vector<std::vector<std::tuple<std::size_t, double, int>>> loopRows;  // the loop's crossings per row, by edge

  // The last area's pieces (each stretch inside the glyph) per row, reused
  // for the rows the next area's polygon crosses alike.
  mutable tTrimPoly last;
  mutable bool haveLast = false;
  mutable std::vector<std::vector<double>> pieces;
  mutable std::vector<double> sums;  // per row, the sum of the pieces above it
  mutable std::vector<int> seen;
  mutable int call = 0;
  mutable std::vector<std::pair<double, int>> crossBuf;

  tPt at(double pct) const;
  // What a closed polygon fills (non-zero winding) on each row it reaches:
  // each(row, its sorted stretches).
  template <typename tEach>
  void eachSpan(const std::vector<tPt>& poly, tEach each) const;
  void fRowPieces(std::size_t r, const tTrimPoly& poly) const;
};

// Whether the three tables are of one length (two points at least), every
// value a number and the slider values in order: what the measures of the
// trimmed loop can follow.
bool fGetIsMeasurable(const tVtLnDt& data);

// Once the tables hold loop percents (trim Start in parsA, trim End in parsB,
// slider values in midPars): a span between two rungs where both trims only
// widen the loop's piece and yet the filled area falls by more than one
// percent of the glyph (so the closing line took it back) is re-timed, with
// the next few spans when that helps: table points are added so that the
// sides move one before the other, along the timing that falls least, when
// that falls clearly less. Every other span keeps its table points as they
// are. True when any span was re-timed.
bool fLnRetimeSweeps(const tGeoDt& geo, tVtLnDt& data);
