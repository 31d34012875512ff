// Scan-line coverage on a grid of points: where polygon edges cross the
// grid's rows, a row's stretches inside a polygon (non-zero winding), which
// of the points inside one polygon another covers, and how the points a
// moving polygon covers change from step to step, kept row by row.
// Pure geometry: nothing here knows what the polygons stand for.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kwLib/geo/kwLib_Pt1.h"

// The work a coverage may take (edges and their crossings with the rows,
// summed by the caller over what it covers): past it the work stops with
// tTooMuchWork.
constexpr double SV_COVER_WORK_BOUND = 2e8;
struct tTooMuchWork {};

// Per grid row, where a polygon's edges cross it (x) and which way (+1 as y
// grows, -1 back).
using tCrossings = std::vector<std::vector<std::pair<double, int>>>;
using tSpans = std::vector<std::pair<double, double>>;

// Where an edge of a path crosses a grid row: the edge's index, x and which way.
struct tEdgeCross {
  std::size_t edge = 0;
  double x = 0.0;
  int dir = 0;
};

// Where the edge from a to b crosses the row at y: from its lower end up to,
// not including, its upper.
inline bool fEdgeCrossing(const tPt& a, const tPt& b, double y, double& x, int& dir) {
  if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) return false;
  if (!(std::min(a.y, b.y) <= y && y < std::max(a.y, b.y))) return false;
  x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
  dir = b.y > a.y ? 1 : -1;
  return true;
}

// The row's stretches inside the polygon whose crossings these are, by the
// non-zero winding rule (a point is inside where the edges crossing the row
// to its right, counted by their direction, do not sum to nought), appended
// to `spans`; the row is sorted.
void fAddSpans(std::vector<std::pair<double, int>>& row, tSpans& spans);

// The row y of grid row r.
inline double fRowY(double y0, double step, long r) { return y0 + (static_cast<double>(r) + 0.5) * step; }

// Where a closed polygon (n points) crosses the rows y0 + (r + 0.5) x step,
// into per-row lists (cross.size() rows): an edge from its lower end up to,
// not including, its upper. `lo` and `hi` widened to the rows crossed;
// `work` counts each edge and crossing.
void fAddCrossings(const tPt* poly, std::size_t n, double y0, double step, tCrossings& cross, long& lo, long& hi,
                   double& work);

// Grid points by id, as ranges [first, end): sorted, none overlapping.
using tIdRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// Some of a grid's points, by id, and how many.
struct tPointSet {
  tIdRanges ranges;
  std::size_t count = 0;
};

// The first n of a few crossings (or their columns) sorted by their place
// along the row (the order of equal ones does not change what lies between
// them).
template <class tRow>
void fSortByX(tRow& row, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = row[i];
    std::size_t j = i;
    for (; j > 0 && c.first < row[j - 1].first; --j) row[j] = row[j - 1];
    row[j] = c;
  }
}

// A list of id ranges read where it lies (a stretch of a longer list).
struct tIdSpan {
  const std::pair<std::size_t, std::size_t>* at = nullptr;
  std::size_t n = 0;
  std::size_t size() const { return n; }
  const std::pair<std::size_t, std::size_t>& operator[](std::size_t i) const { return at[i]; }
};

// The first of a list's ranges that ends past id x (its size: none).
template <class tList>
std::size_t fFirstEndingPast(const tList& list, std::size_t x) {
  std::size_t lo = 0, hi = list.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (list[mid].second <= x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Calls each(first, end) for the stretches of ids in both lists of ranges.
// The ranges either list holds before the other's first are passed over at
// once: the points of two tips far apart share no row.
template <class tA, class tB, class tEach>
void fEachCommon(const tA& a, const tB& b, tEach each) {
  const std::size_t na = a.size(), nb = b.size();
  if (na == 0 || nb == 0) return;
  std::size_t i = fFirstEndingPast(a, b[0].first), j = fFirstEndingPast(b, a[0].first);
  while (i < na && j < nb) {
    const std::size_t from = std::max(a[i].first, b[j].first), to = std::min(a[i].second, b[j].second);
    if (from < to) each(from, to);
    (a[i].second < b[j].second ? i : j)++;
  }
}

// Calls each(first, end) for the stretches of ids in `a` and not in `b`.
template <class tA, class tB, class tEach>
void fEachOnlyIn(const tA& a, const tB& b, tEach each) {
  const std::size_t na = a.size(), nb = b.size();
  std::size_t j = 0;
  for (std::size_t i = 0; i < na; ++i) {
    const std::size_t first = a[i].first, end = a[i].second;
    std::size_t at = first;
    while (j < nb && b[j].second <= at) ++j;
    for (std::size_t t = j; t < nb && b[t].first < end && at < end; ++t) {
      if (at < b[t].first) each(at, b[t].first);
      at = std::max(at, b[t].second);
    }
    if (at < end) each(at, end);
  }
}

// An open path's edges sorted into bands of rows, so that a row is crossed with the
// edges that reach its band only: the work of a small grid does not grow
// with the path's vertex count.
class tEdgeBands {
 public:
  // Bands `h` high over the path's points (which outlive the bands); `work`
  // counts the edges and their places in the bands.
  tEdgeBands(const std::vector<tPt>& pts, double h, double& work);
  // Each crossing of the row at y, by edges in order: each(edge, x, dir).
  template <class tEach>
  void eachCrossing(double y, double& work, tEach each) const {
    if (first_.empty() || !(y >= y0_)) return;
    const std::size_t k = band(y);
    if (k + 1 >= first_.size()) return;
    work += static_cast<double>(first_[k + 1] - first_[k]);
    for (std::size_t e = first_[k]; e < first_[k + 1]; ++e) {
      const std::size_t i = edges_[e];
      double x = 0.0;
      int dir = 0;
      if (fEdgeCrossing(pts_[i], pts_[i + 1], y, x, dir)) each(i, x, dir);
    }
  }

 private:
  std::size_t band(double y) const { return static_cast<std::size_t>(std::max(0.0, std::floor((y - y0_) / h_))); }

  const std::vector<tPt>& pts_;
  double h_ = 1.0, y0_ = 0.0;
  std::vector<std::size_t> first_;  // per band, where its edges begin in edges_
  std::vector<std::size_t> edges_;
};

// An edge from a to b laid out once for crossing many rows: its start, its
// run along x and y, and the rows it reaches (from its lower end up to, not
// including, its upper). Its crossing of a row is fEdgeCrossing's.
struct tRowEdge {
  double ax, ay, dx, dy, lower, upper;
  tRowEdge() = default;  // left unset: a chain's edges are set before they are read
  tRowEdge(const tPt& a, const tPt& b)
      : ax(a.x), ay(a.y), dx(b.x - a.x), dy(b.y - a.y), lower(std::min(a.y, b.y)), upper(std::max(a.y, b.y)) {}
  bool reaches(double y) const { return lower <= y && y < upper; }
  double x(double y) const { return ax + (y - ay) * dx / dy; }
  int dir() const { return dy > 0.0 ? 1 : -1; }
};

// The few edges of a moving polygon that are its own (the rest of it is a
// stretch of a fixed path): at most three, laid out once for all rows.
struct tOwnEdges {
  std::array<tRowEdge, 3> at{};
  std::size_t n = 0;
};

// Where those edges cross a row, sorted by x.
struct tOwnCrossings {
  std::array<std::pair<double, int>, 3> at{};
  std::size_t n = 0;
};

// Where the edges cross the row at y (as fEdgeCrossing finds it), equal
// ones kept in order.
inline tOwnCrossings fGetOwnCrossings(const tOwnEdges& edges, double y) {
  tOwnCrossings own;
  for (std::size_t i = 0; i < edges.n; ++i) {
    const tRowEdge& e = edges.at[i];
    if (e.reaches(y)) own.at[own.n++] = {e.x(y), e.dir()};
  }
  for (std::size_t i = 1; i < own.n; ++i) {
    for (std::size_t j = i; j > 0 && own.at[j].first < own.at[j - 1].first; --j) std::swap(own.at[j], own.at[j - 1]);
  }
  return own;
}

// Where a grid row's own crossings lay when its points were last counted:
// each one's column (the first point on or right of it) and the open
// stretch between that point and the one before.
struct tOwnCells {
  bool known = false;  // no crossing on a point
  std::size_t n = 0;
  std::array<int, 3> dir{};
  std::array<long, 3> col{};
  std::array<double, 3> lo{}, hi{};
  double work = 0.0;  // the row's crossings then
};

// Whether a row's points stay as they were counted last, its other
// crossings the same: its own crossings (`own`) each still in their stretch
// between columns, where no point lies. Adds the work of that count.
inline bool fSameCells(const tOwnCrossings& own, const tOwnCells& cells, double& work) {
  if (!cells.known) return false;
  if (own.n != cells.n) return false;
  for (std::size_t i = 0; i < own.n; ++i) {
    const double x = own.at[i].first;
    if (own.at[i].second != cells.dir[i] || !(cells.lo[i] < x && x < cells.hi[i])) return false;
  }
  work += cells.work;
  return true;
}

// The points of a grid that lie strictly inside a closed polygon (by the
// non-zero winding rule), numbered row by row, each row's from left to
// right: row r at y0 + (r + 0.5) x step, column c at x0 + (c + 0.5) x step
// over the polygon's box. Also where an open path crosses each row that
// holds a point, by x.
class tCoverGrid {
 public:
  // Laid out afresh for the polygon over its box `box` and the open path;
  // `work` counts edges, crossings and points. Throws tTooMuchWork past
  // SV_COVER_WORK_BOUND, or for a grid of a million rows or columns.
  void lay(const std::vector<tPt>& poly, const tRect& box, double step, const std::vector<tPt>& path, double& work);
  // Emptied (nothing laid out).
  void clear();

  long rows() const { return rows_; }
  long cols() const { return cols_; }
  std::size_t count() const { return count_; }
  double rowY(long r) const { return fRowY(y0_, step_, r); }
  double colX(long c) const { return x0_ + (static_cast<double>(c) + 0.5) * step_; }
  // The id of row r's first point (r = rows(): the count).
  std::size_t rowFirst(long r) const { return rowFirst_.at(static_cast<std::size_t>(r)); }
  // Per row and column (and one after the last), the first point's id from
  // there on.
  std::size_t colId(long r, long c) const {
    return colIds_.at(static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_ + 1) + static_cast<std::size_t>(c));
  }
  // The first column whose point lies right of x (`strictly`), or on or right of it.
  long colFrom(double x, bool strictly) const {
    // First guessed at the column after the one at or left of x, most often
    // the one sought.
    const double t = (x - x0_) * perStep_ + 0.5;
    long c = !(t > 0.0) ? 0 : t >= static_cast<double>(cols_) ? cols_ : static_cast<long>(t);
    // Settled on the points themselves, as a search of them would.
    const double* at = colXs_.data();
    while (c > 0 && (strictly ? at[c - 1] > x : at[c - 1] >= x)) --c;
    while (c < cols_ && (strictly ? at[c] <= x : at[c] < x)) ++c;
    return c;
  }
  // Whether x lies on column c's points.
  bool onColumn(double x, long c) const { return c < cols_ && colX(c) == x; }
  // Where the open path crosses row r, by x.
  std::pair<const tEdgeCross*, const tEdgeCross*> pathAt(long r) const;
  // Whether one of those crossings lies on a point's column.
  bool pathOnColumn(long r) const;
  // The points a closed polygon of n points covers (strictly inside it, by
  // the non-zero winding rule), appended to `out`; `work` counts its edges
  // and crossings.
  void addCovered(const tPt* poly, std::size_t n, tIdRanges& out, double& work);

 private:
  template <class tRow>
  std::size_t addWound(const tRow& row, long r, tIdRanges& out) const;
  bool addMonotone(const tPt* poly, std::size_t n, tIdRanges& out, double& work);

  double x0_ = 0.0, y0_ = 0.0, step_ = 1.0, perStep_ = 1.0;
  long rows_ = 0, cols_ = 0;
  std::size_t count_ = 0;
  std::vector<double> colXs_;  // each column's x
  std::vector<std::size_t> rowFirst_;  // per row, its first point's id (and after the last, the count)
  std::vector<std::size_t> colIds_;  // per row and column (and one after), the first point's id from there on
  // Where the path crosses the rows, by x, row by row: row r's from
  // pathFirst_[r] to pathFirst_[r + 1].
  std::vector<tEdgeCross> pathCross_;
  std::vector<std::size_t> pathFirst_;
  tCrossings polyCross_;  // a polygon's crossings per row, each row left empty after use
};

// Which of a grid's points a polygon covers as it moves over steps 1 to
// steps - 1, kept point by point: each row is counted afresh from its
// crossings, or, where only the polygon's own edges moved, changed only
// between the columns they passed. Each point keeps the steps where it comes
// to be covered or stops, so that what is covered at any step can be counted
// afterwards over any points.
class tCoverSweep {
 public:
  // Starts over on the grid's points, none covered.
  void start(const tCoverGrid& grid, int steps);
  // Emptied.
  void clear();

  // Row r counted afresh at step k from its crossings (sorted by x): the
  // points strictly between two crossings where those right of them do not
  // sum to nought are covered (a point on a crossing is not), each point's
  // winding kept. `total` follows the points covered.
  void countRow(const tCoverGrid& grid, long r, int k, const std::vector<std::pair<double, int>>& cross, long& total);
  // Row r at step k where only the polygon's own crossings moved since it
  // was last counted (`cells`), from `cells` to `now`, the polygon closed
  // then and now: the points between a column an old crossing lay at and
  // one a new one lies at gain the directions of those that passed them,
  // the rest stay as they were. False (nothing done) where a crossing lies
  // on a point or the crossings do not sum alike: the row is counted afresh.
  // `work` gains what counting the row afresh would count.
  bool moveRow(const tCoverGrid& grid, long r, int k, const tOwnCrossings& now, tOwnCells& cells, long& total,
               double& work);
  // Where the own crossings lie among the columns, for the next step: each
  // one's column and open stretch between two points; not known where one
  // lies on a point. `work` is that of the row's count.
  static void setCells(const tCoverGrid& grid, const tOwnCrossings& own, double work, tOwnCells& cells);

  // Once every step is swept: each point's changes in order of step.
  void finish();
  // How many of the points first to end - 1 are covered at step k.
  std::size_t count(std::size_t first, std::size_t end, int k) const {
    if (end > enter_.size() || first > end) throw std::out_of_range("grid point");
    const std::int16_t at = static_cast<std::int16_t>(k);
    const std::int16_t* in = enter_.data();
    const std::int16_t* out = leave_.data();
    unsigned simple = 0;
    for (std::size_t i = first; i < end; ++i) simple += static_cast<unsigned>((in[i] <= at) & (at < out[i]));
    std::size_t n = simple;
    if (many_.empty()) return n;
    // Those the polygon comes to and leaves more than once.
    for (std::size_t m = manyBefore_.at(first); m < manyBefore_.at(end); ++m) {
      const std::size_t id = many_.at(m);
      const auto from = flips_.begin() + static_cast<std::ptrdiff_t>(flipFirst_.at(id));
      const auto to = flips_.begin() + static_cast<std::ptrdiff_t>(flipFirst_.at(id + 1));
      n += static_cast<std::size_t>(std::upper_bound(from, to, at) - from) % 2;
    }
    return n;
  }
  // How many of the points in `ranges` are covered at each step (0 to steps + 1).
  void table(const tIdRanges& ranges, std::vector<std::size_t>& table) const;

 private:
  // A point's winding, and whether it is covered from step k on.
  void setPoint(int* windAt, char* coveredAt, std::size_t id, int wind, bool covered, int k, long& total) {
    windAt[id] = wind;
    if ((coveredAt[id] != 0) != covered) flip(coveredAt, id, covered, k, total);
  }
  void flip(char* coveredAt, std::size_t id, bool covered, int k, long& total);
  static void setCells(const tCoverGrid& grid, const tOwnCrossings& own, const std::array<long, 3>& cols, double work,
                       tOwnCells& cells);

  int steps_ = 0;
  // Per point, while the polygon is swept: the directions of its crossings
  // of the point's row right of it, summed, and whether it covers the point.
  std::vector<int> wind_;
  std::vector<char> covered_;
  std::vector<std::pair<std::size_t, std::int16_t>> changes_;  // each change: the point and the step
  // Per point, the steps where the polygon comes to cover it and where it
  // stops (after every step: not at all), for those it changes for at most
  // twice; every point's changes, in order, from flipFirst_ on in flips_;
  // the points of more than two.
  std::vector<std::int16_t> enter_, leave_, flips_;
  std::vector<std::size_t> flipFirst_, fill_, many_;
  std::vector<std::size_t> manyBefore_;  // per point (and after the last), how many of many_ lie before it
};
