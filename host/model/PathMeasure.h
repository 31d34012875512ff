// Lengths along a cubic path, as Trim Paths and the path expressions
// (pointOnPath, tangentOnPath) measure them: positions are fractions of the
// arc length, 0 at the first vertex, 1 at the end (the first vertex again
// for a closed path).
#pragma once
#include <vector>

#include "host/model/Project.h"

namespace host {

struct Point2 {
  double x = 0, y = 0;
};

class PathMeasure {
 public:
  explicit PathMeasure(const PathShape& shape);
  double length() const { return total_; }
  // The point and the unit tangent (the direction of travel) at a fraction,
  // clamped to 0 .. 1. An empty path gives (0, 0).
  Point2 pointAt(double fraction) const;
  Point2 tangentAt(double fraction) const;
  // The open piece from `from` to `to` (0 <= from <= to). Past 1 a closed
  // path goes on through its first vertex (up to `to` = 2); an open one ends.
  PathShape piece(double from, double to) const;

 private:
  struct Segment {
    Point2 p[4];
  };
  // Segment index and curve parameter at a length along the path.
  void locate(double at, std::size_t& segment, double& t) const;

  std::vector<Segment> segments_;
  std::vector<std::vector<double>> lengths_;  // per segment: length from its start at each sample
  std::vector<double> starts_;                // per segment: length before it
  double total_ = 0;
  bool open_ = true;
};

}  // namespace host
