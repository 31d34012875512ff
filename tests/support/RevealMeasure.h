// How much of a written glyph layer the picture shows as its slider runs:
// the layer's fills as the stand-in paints them (host::paintedContent: the
// trimmed stroke loop, the round tip and the two Merge Paths filters, the
// write-on expressions evaluated as the picture evaluates them), filled as
// the picture fills them (non-zero winding, an open path closed by a
// straight line, a path drawn to one point showing nothing), measured on
// rows a fine step apart, each row's covered length exact.
// Compiled once, in RevealMeasure.cpp: the reveal tests spend most of their
// time here, so the checked build optimises that one file.
#pragma once
#include <vector>

#include "host/model/Project.h"
#include "host/model/Values.h"

namespace svtest {

// The area a shape layer's fills cover at layer time `t`, in layer units.
double paintedArea(const host::Project& p, host::Id layer, const host::Time& t, double step);

// The share of a written layer's glyph (what it shows at 100) that it shows
// at each slider value 0, 1 / perUnit, ..., 100: the layer's SV_Value set
// still to each value in a copy of the project.
std::vector<double> revealedShares(const host::Project& p, host::Id layer, double step = 0.05, int perUnit = 1);

// The deepest fall of the shares below what an earlier value already
// showed, and the values where it starts (the highest before it) and ends.
struct tRevealDip {
  double depth = 0.0;
  int from = 0, to = 0;
};
tRevealDip deepestDip(const std::vector<double>& shares);

}  // namespace svtest
