#include "kwLib/geo/kwLib_Coverage1.h"

#include <stdexcept>

namespace {

// A grid of more rows or columns than this over a box (one far thinner one
// way than the other: an outline far larger than its area) is too costly to
// lay out.
void fCheckLines(const tRect& box, double step) {
  constexpr double kMostLines = 1e6;
  if (!((box.b - box.t) / step < kMostLines && (box.r - box.l) / step < kMostLines)) throw tTooMuchWork{};
}

}  // namespace

void fAddSpans(std::vector<std::pair<double, int>>& row, tSpans& spans) {
  std::sort(row.begin(), row.end());
  int wind = 0;
  for (std::size_t i = row.size(); i-- > 0;) {
    wind += row[i].second;
    if (wind == 0) continue;
    spans.emplace_back(i == 0 ? -HUGE_VAL : row[i - 1].first, row[i].first);
  }
}

void fAddCrossings(const tPt* poly, std::size_t n, double y0, double step, tCrossings& cross, long& lo, long& hi,
                   double& work) {
  const long rows = static_cast<long>(cross.size());
  for (std::size_t i = 0; i < n; ++i) {
    const tPt& a = poly[i];
    const tPt& b = poly[(i + 1) % n];
    work += 1.0;
    if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
    const double ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
    const double first = std::max(0.0, std::floor((ya - y0) / step - 0.5));
    if (!(first < static_cast<double>(rows))) continue;
    for (long r = static_cast<long>(first); r < rows && fRowY(y0, step, r) < yb; ++r) {
      const double y = fRowY(y0, step, r);
      if (y < ya) continue;
      cross.at(static_cast<std::size_t>(r))
          .emplace_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
      work += 1.0;
    }
  }
  if (work > SV_COVER_WORK_BOUND) throw tTooMuchWork{};
}

tEdgeBands::tEdgeBands(const std::vector<tPt>& pts, double h, double& work) : pts_(pts), h_(h) {
  const std::size_t edges = pts_.empty() ? 0 : pts_.size() - 1;
  double top = HUGE_VAL, bottom = -HUGE_VAL;
  for (const tPt& p : pts_) {
    if (!std::isfinite(p.x + p.y)) continue;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  if (!(top <= bottom) || !(h_ > 0.0)) return;
  if (!((bottom - top) / h_ < 1e6)) throw tTooMuchWork{};
  y0_ = top;
  const std::size_t bands = static_cast<std::size_t>((bottom - top) / h_) + 1;
  std::vector<std::size_t> count(bands + 1, 0);
  auto fEach = [&](auto add) {
    for (std::size_t i = 0; i < edges; ++i) {
      const tPt& a = pts_[i];
      const tPt& b = pts_[i + 1];
      if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
      const std::size_t b0 = band(std::min(a.y, b.y)), b1 = band(std::max(a.y, b.y));
      for (std::size_t k = b0; k <= b1 && k < bands; ++k) add(k, i);
    }
  };
  fEach([&](std::size_t k, std::size_t) { ++count[k + 1]; });
  for (std::size_t k = 0; k < bands; ++k) count[k + 1] += count[k];
  work += static_cast<double>(count[bands] + edges);
  if (work > SV_COVER_WORK_BOUND) throw tTooMuchWork{};
  first_ = count;
  edges_.assign(count[bands], 0);
  fEach([&](std::size_t k, std::size_t i) { edges_[count[k]++] = i; });
}

// ---- the grid

void tCoverGrid::clear() {
  rows_ = cols_ = 0;
  count_ = 0;
  colXs_.clear();
  rowFirst_.clear();
  colIds_.clear();
  pathCross_.clear();
  pathFirst_.clear();
  for (auto& row : polyCross_) row.clear();
}

void tCoverGrid::lay(const std::vector<tPt>& poly, const tRect& box, double step, const std::vector<tPt>& path,
                     double& work) {
  clear();
  fCheckLines(box, step);
  x0_ = box.l;
  y0_ = box.t;
  step_ = step;
  // The path's edges by bands of rows, to find where it crosses each row.
  const tEdgeBands pathBands(path, step_, work);
  long rows = 0, cols = 0;
  while (box.t + (static_cast<double>(rows) + 0.5) * step_ < box.b) ++rows;
  while (colX(cols) < box.r) ++cols;
  work += static_cast<double>(rows);
  rows_ = rows;
  pathFirst_.assign(static_cast<std::size_t>(rows) + 1, 0);
  rowFirst_.assign(static_cast<std::size_t>(rows) + 1, 0);
  cols_ = cols;
  colXs_.resize(static_cast<std::size_t>(cols));
  for (long c = 0; c < cols; ++c) colXs_[static_cast<std::size_t>(c)] = colX(c);
  perStep_ = 1.0 / step_;
  colIds_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols + 1), 0);
  // The polygon's crossings of the rows laid where a covering polygon's are
  // (each row left empty after use).
  polyCross_.resize(static_cast<std::size_t>(rows));
  tCrossings& inPoly = polyCross_;
  long lo = rows, hi = -1;
  fAddCrossings(poly.data(), poly.size(), box.t, step_, inPoly, lo, hi, work);
  tSpans spans;
  std::vector<double> xs;
  for (long r = 0; r < rows; ++r) {
    const std::size_t ri = static_cast<std::size_t>(r);
    rowFirst_.at(ri + 1) = rowFirst_.at(ri);
    pathFirst_.at(ri + 1) = pathCross_.size();
    if (r < lo || hi < r) continue;
    spans.clear();
    fAddSpans(inPoly.at(ri), spans);
    inPoly.at(ri).clear();
    std::sort(spans.begin(), spans.end());
    xs.clear();
    for (const auto& [a, b] : spans) {
      const double first = std::max(0.0, std::floor((a - box.l) / step_ - 0.5));
      for (long c = static_cast<long>(std::min(first, static_cast<double>(cols))); c < cols && colX(c) < b; ++c) {
        if (a < colX(c) && (xs.empty() || xs.back() < colX(c))) xs.push_back(colX(c));
      }
    }
    count_ += xs.size();
    rowFirst_.at(ri + 1) += xs.size();
    work += static_cast<double>(xs.size());
    // Each column's first point on or after it, by id.
    std::size_t id = rowFirst_.at(ri);
    auto pt = xs.begin();
    for (long c = 0; c <= cols; ++c) {
      for (; pt != xs.end() && *pt < colX(c); ++pt) ++id;
      colIds_.at(ri * static_cast<std::size_t>(cols + 1) + static_cast<std::size_t>(c)) = id;
    }
    if (xs.empty()) continue;
    const std::size_t from = pathCross_.size();
    pathBands.eachCrossing(rowY(r), work, [&](std::size_t e, double x, int dir) {
      pathCross_.push_back(tEdgeCross{e, x, dir});
    });
    std::sort(pathCross_.begin() + static_cast<std::ptrdiff_t>(from), pathCross_.end(),
              [](const tEdgeCross& a, const tEdgeCross& b) { return a.x < b.x; });
    pathFirst_.at(ri + 1) = pathCross_.size();
  }
  if (work > SV_COVER_WORK_BOUND) throw tTooMuchWork{};
}

std::pair<const tEdgeCross*, const tEdgeCross*> tCoverGrid::pathAt(long r) const {
  const std::size_t from = pathFirst_.at(static_cast<std::size_t>(r)),
                    to = pathFirst_.at(static_cast<std::size_t>(r) + 1);
  if (to > pathCross_.size() || from > to) throw std::out_of_range("grid row");
  return {pathCross_.data() + from, pathCross_.data() + to};
}

bool tCoverGrid::pathOnColumn(long r) const {
  for (auto [c, end] = pathAt(r); c != end; ++c) {
    if (onColumn(c->x, colFrom(c->x, false))) return true;
  }
  return false;
}

// Row r's points strictly inside a polygon whose crossings of the row these
// are (sorted by x), by the non-zero winding rule as fAddSpans applies it,
// appended to `out`; how many.
template <class tRow>
std::size_t tCoverGrid::addWound(const tRow& row, long r, tIdRanges& out) const {
  if (colId(r, 0) == colId(r, cols_)) return 0;
  // The winding of the stretch left of each crossing: the sum of those
  // right of it.
  int wind = 0;
  for (const auto& c : row) wind += c.second;
  std::size_t count = 0;
  double left = -HUGE_VAL;
  for (const auto& [x, dir] : row) {
    if (wind != 0) {
      const std::size_t from = colId(r, colFrom(left, true));
      const std::size_t to = colId(r, colFrom(x, false));
      if (from < to) {
        out.emplace_back(from, to);
        count += to - from;
      }
    }
    wind -= dir;
    left = x;
  }
  return count;
}

// The same for a polygon that rises along one chain of its edges and falls
// along the other (a half disc under any shear, say), each row crossed once
// by each chain: its crossings found chain by chain, row by row, the same
// crossings as edge by edge. False (nothing done) for any other.
bool tCoverGrid::addMonotone(const tPt* poly, std::size_t n, tIdRanges& out, double& work) {
  constexpr std::size_t kMost = 32;
  if (n < 3 || n > kMost) return false;
  auto fRises = [&](std::size_t i) { return poly[i].y < poly[i + 1 == n ? 0 : i + 1].y; };
  // Each chain's edges from its lower end up, in the order they follow one
  // another from where a rise begins (the falling chain's reversed).
  std::size_t start = n;
  for (std::size_t i = 0; i < n && start == n; ++i) {
    if (fRises(i) && !fRises(i == 0 ? n - 1 : i - 1)) start = i;
  }
  if (start == n) return false;
  std::array<tRowEdge, kMost> up, down;
  std::size_t ups = 0, downs = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = start + k < n ? start + k : start + k - n;
    const tPt& a = poly[i];
    const tPt& b = poly[i + 1 == n ? 0 : i + 1];
    if (!std::isfinite(a.x + a.y + b.x + b.y)) return false;
    if (a.y < b.y) up[ups++] = tRowEdge(a, b);
    if (b.y < a.y) down[downs++] = tRowEdge(a, b);
  }
  if (ups == 0 || downs == 0) return false;
  std::reverse(down.begin(), down.begin() + static_cast<std::ptrdiff_t>(downs));
  // Each edge must start where the one below it ends: no row is crossed
  // twice by one chain.
  for (std::size_t i = 1; i < ups; ++i) {
    if (!(up[i - 1].upper == up[i].lower)) return false;
  }
  for (std::size_t i = 1; i < downs; ++i) {
    if (!(down[i - 1].upper == down[i].lower)) return false;
  }
  const double bottom = up[0].lower, top = up[ups - 1].upper;
  if (!(down[0].lower == bottom && down[downs - 1].upper == top)) return false;
  const long rows = rows_;
  // The rows from the first at or above the bottom, as edge by edge.
  const double first = std::max(0.0, std::floor((bottom - y0_) / step_ - 0.5));
  double crossings = 0.0;
  std::size_t u = 0, d = 0;
  for (long r = first < static_cast<double>(rows) ? static_cast<long>(first) : rows; r < rows; ++r) {
    const double y = rowY(r);
    if (!(y < top)) break;
    if (y < bottom) continue;
    while (!(y < up[u].upper)) ++u;
    while (!(y < down[d].upper)) ++d;
    crossings += 2.0;
    if (colId(r, 0) == colId(r, cols_)) continue;
    const double rise = up[u].x(y), fall = down[d].x(y);
    // The points strictly between the two crossings (as the winding rule
    // counts them: nothing lies outside the pair).
    const double left = std::min(rise, fall), right = std::max(rise, fall);
    const std::size_t from = colId(r, colFrom(left, true));
    const std::size_t to = colId(r, colFrom(right, false));
    if (from < to) out.emplace_back(from, to);
  }
  // The work edge by edge would count.
  work += static_cast<double>(n) + crossings;
  if (work > SV_COVER_WORK_BOUND) throw tTooMuchWork{};
  return true;
}

void tCoverGrid::addCovered(const tPt* poly, std::size_t n, tIdRanges& out, double& work) {
  if (addMonotone(poly, n, out, work)) return;
  long lo = static_cast<long>(polyCross_.size()), hi = -1;
  fAddCrossings(poly, n, y0_, step_, polyCross_, lo, hi, work);
  for (long r = lo; r <= hi; ++r) {
    std::vector<std::pair<double, int>>& row = polyCross_.at(static_cast<std::size_t>(r));
    if (row.empty()) continue;
    fSortByX(row, row.size());
    addWound(row, r, out);
    row.clear();
  }
}

// ---- the sweep

void tCoverSweep::clear() {
  wind_.clear();
  covered_.clear();
  changes_.clear();
  enter_.clear();
  leave_.clear();
  flips_.clear();
  flipFirst_.clear();
  fill_.clear();
  many_.clear();
  manyBefore_.clear();
}

void tCoverSweep::start(const tCoverGrid& grid, int steps) {
  clear();
  steps_ = steps;
  wind_.assign(grid.count(), 0);
  covered_.assign(grid.count(), 0);
}

void tCoverSweep::flip(char* coveredAt, std::size_t id, bool covered, int k, long& total) {
  coveredAt[id] = covered ? 1 : 0;
  changes_.emplace_back(id, static_cast<std::int16_t>(k));
  total += covered ? 1 : -1;
}

void tCoverSweep::countRow(const tCoverGrid& grid, long r, int k, const std::vector<std::pair<double, int>>& cross,
                           long& total) {
  const long cols = grid.cols();
  const std::size_t end = grid.rowFirst(r + 1);
  if (end > wind_.size() || end > covered_.size()) throw std::out_of_range("grid point");
  int* windAt = wind_.data();
  char* coveredAt = covered_.data();
  auto fSet = [&](std::size_t id, std::size_t to, int wind, bool covered) {
    for (; id < to; ++id) setPoint(windAt, coveredAt, id, wind, covered, k, total);
  };
  int wind = 0;
  for (const auto& c : cross) wind += c.second;
  std::size_t id = grid.rowFirst(r);
  std::size_t onLeft = id;  // after the points on the crossing left of them
  for (const auto& [x, dir] : cross) {
    const long c = grid.colFrom(x, false);
    const std::size_t to = grid.colId(r, c);
    fSet(id, std::min(onLeft, to), wind, false);
    fSet(std::min(onLeft, to), to, wind, wind != 0);
    id = std::max(id, to);
    onLeft = c < cols && grid.colX(c) == x ? grid.colId(r, c + 1) : to;
    wind -= dir;
  }
  // Right of every crossing nothing is covered.
  fSet(id, end, wind, false);
}

bool tCoverSweep::moveRow(const tCoverGrid& grid, long r, int k, const tOwnCrossings& now, tOwnCells& cells,
                          long& total, double& work) {
  if (!cells.known) return false;
  // Each crossing as (column, direction), the old ones turned back.
  std::array<std::pair<long, int>, 6> moved{};
  std::array<long, 3> cols{};
  std::size_t n = 0;
  int sum = 0;
  for (std::size_t i = 0; i < cells.n; ++i) {
    moved.at(n++) = {cells.col.at(i), -cells.dir.at(i)};
    sum -= cells.dir.at(i);
  }
  for (std::size_t i = 0; i < now.n; ++i) {
    const double x = now.at[i].first;
    const long c = grid.colFrom(x, false);
    if (grid.onColumn(x, c)) return false;
    cols.at(i) = c;
    moved.at(n++) = {c, now.at[i].second};
    sum += now.at[i].second;
  }
  if (sum != 0) return false;
  fSortByX(moved, n);
  int right = 0;  // the directions of those right of the columns at hand
  for (std::size_t i = n; i-- > 1;) {
    right += moved[i].second;
    if (right == 0) continue;
    const std::size_t from = grid.colId(r, moved[i - 1].first);
    const std::size_t to = grid.colId(r, moved[i].first);
    if (to > wind_.size() || to > covered_.size()) throw std::out_of_range("grid point");
    for (std::size_t id = from; id < to; ++id) {
      const int wind = wind_[id] + right;
      setPoint(wind_.data(), covered_.data(), id, wind, wind != 0, k, total);
    }
  }
  // The work counting the row afresh would count: the other crossings of
  // it are those of its last count.
  const double rowWork = cells.work - static_cast<double>(cells.n) + static_cast<double>(now.n);
  work += rowWork;
  setCells(grid, now, cols, rowWork, cells);
  return true;
}

void tCoverSweep::setCells(const tCoverGrid& grid, const tOwnCrossings& own, double work, tOwnCells& cells) {
  std::array<long, 3> cols{};
  for (std::size_t i = 0; i < own.n; ++i) cols.at(i) = grid.colFrom(own.at[i].first, false);
  setCells(grid, own, cols, work, cells);
}

void tCoverSweep::setCells(const tCoverGrid& grid, const tOwnCrossings& own, const std::array<long, 3>& cols,
                           double work, tOwnCells& cells) {
  cells.known = true;
  cells.n = own.n;
  cells.work = work;
  for (std::size_t i = 0; i < own.n; ++i) {
    const double x = own.at[i].first;
    const long c = cols.at(i);
    if (grid.onColumn(x, c)) cells.known = false;
    cells.dir.at(i) = own.at[i].second;
    cells.col.at(i) = c;
    cells.lo.at(i) = c > 0 ? grid.colX(c - 1) : -HUGE_VAL;
    cells.hi.at(i) = c < grid.cols() ? grid.colX(c) : HUGE_VAL;
  }
}

void tCoverSweep::finish() {
  // A step after every step: a change there never comes.
  const std::int16_t never = static_cast<std::int16_t>(steps_ + 1);
  const std::size_t n = wind_.size();
  flipFirst_.assign(n + 1, 0);
  for (const auto& c : changes_) ++flipFirst_.at(c.first + 1);
  for (std::size_t i = 0; i < n; ++i) flipFirst_.at(i + 1) += flipFirst_.at(i);
  flips_.assign(changes_.size(), 0);
  fill_.assign(flipFirst_.begin(), flipFirst_.end() - 1);
  for (const auto& c : changes_) flips_.at(fill_.at(c.first)++) = c.second;
  enter_.assign(n, never);
  leave_.assign(n, never);
  many_.clear();
  manyBefore_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t first = flipFirst_.at(i), count = flipFirst_.at(i + 1) - first;
    manyBefore_.at(i + 1) = manyBefore_.at(i) + (count > 2 ? 1 : 0);
    if (count > 2) {
      many_.push_back(i);
      continue;
    }
    if (count > 0) enter_.at(i) = flips_.at(first);
    if (count > 1) leave_.at(i) = flips_.at(first + 1);
  }
}

void tCoverSweep::table(const tIdRanges& ranges, std::vector<std::size_t>& table) const {
  table.assign(static_cast<std::size_t>(steps_) + 2, 0);
  // Each change counted where it comes (in differences), then summed up.
  std::vector<long> diff(static_cast<std::size_t>(steps_) + 2, 0);
  for (const auto& [first, end] : ranges) {
    if (end > enter_.size() || first > end) throw std::out_of_range("grid point");
    for (std::size_t i = first; i < end; ++i) {
      const std::size_t from = flipFirst_.at(i), to = flipFirst_.at(i + 1);
      for (std::size_t f = from; f < to; ++f)
        diff.at(static_cast<std::size_t>(flips_.at(f))) += (f - from) % 2 == 0 ? 1 : -1;
    }
  }
  long sum = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    sum += diff[k];
    table[k] = static_cast<std::size_t>(sum);
  }
}
