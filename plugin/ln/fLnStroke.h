// One outline's stroke as the make builds it: rungs, ends and centre line,
// with the pairs that chose each other, or, where that centre line leaves
// the outline, with the other choices kept too when theirs keeps to it.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "ln/fLnAnCond.h"
#include "ln/fLnBone.h"
#include "ln/fLnEnd.h"
#include "util/fUtilPinDt.h"

struct tStrokeDt {
  std::vector<tVioEx> ring;  // the working ring with the rungs the centre line was built from
  tFLsDt ends;               // not found: nothing else is set
  std::vector<tSelDt> sels;
  tVtLnDt vt;                // after fLnGetVtLn and fLnGetBone
  double outside = 0.0;      // share of the centre line's length outside the outline (see fGetShareOutside)
  double plainOutside = 0.0; // the same for the pairs that chose each other alone
  double othersOutside = -1; // the same with the other choices kept, when they were tried
  bool othersKept = false;   // the other choices were kept
};

// A centre line with this share of its length or more outside the outline
// is built again with the other choices kept (fKeepMutualHz).
constexpr double SV_STROKE_OUTSIDE = 0.05;

// Rungs, ends (from the pins when valid, else found with the options' two-
// vertex flag and direction, its horizontal flag already resolved), end
// records and the centre line of the outline (oriented as the make leaves
// it; it gets the rung search's touch marks and halved handles), the bone
// moved by `toLayer`. The pairs that chose each other make it; only when
// SV_STROKE_OUTSIDE or more of their centre line lies outside the outline
// is it made again with the other choices kept too, and that one stays when
// less than SV_STROKE_OUTSIDE of it lies outside. `othersNever`: the pairs
// alone, whatever leaves.
void fLnGetStroke(std::vector<tVioEx>& outline, const tRect& rect, const tPinDt& pins, const tAnCond& options,
                  const A_Matrix4& toLayer, tStrokeDt& out, bool othersNever = false);

// The share of the length of `line` (its vertices joined by straight lines)
// that lies outside the closed outline filled (its curves followed closely,
// non-zero winding); 0 for a line of no length.
double fGetShareOutside(const std::vector<tVioEx>& line, const std::vector<tVioEx>& outline);
