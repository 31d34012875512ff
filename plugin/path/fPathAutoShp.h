// New outlines of the automatic cut: the cuts that the squares call for,
// applied one after another to a group's outlines, then the opening of rings
// (O) and figure-eights (8) by a slice.
//
// A cut finds its points among the vertices of the current outlines, takes
// the outlines it touches out of the working list and puts its pieces (or,
// when it makes none, the outlines it took) back at the end; outlines that no
// cut touches keep their order at the front.
#pragma once
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "path/fPathAutoOutlines.h"
#include "path/fPathAutoSqr.h"
#include "path/fPathCutGet.h"
#include "util/fUtilOrderOfPriority.h"

// The vertices of one outline that a cut uses.
struct tIdxIdxDt {
  int pathIdx = -1;           // in the working list
  std::vector<int> vioIdxs;   // ascending
};

// The kinds of cut of fGetNewShpsEach.
enum tSelID { SV_SEL_X = 0, SV_SEL_ONE = 1, SV_SEL_TRAVERSE = 3 };

// The vertices at the points (the first found for each; a point without one
// is skipped), one entry per outline, ordered by outline.
std::vector<tIdxIdxDt> fGetIdxIdxDt(const tVioss& work, const std::vector<tPt>& pts);
// The vertices at a reap square's corners; where several lie at a corner the
// one whose turn does not follow the main orientation. A corner without one
// ends the lookup there.
std::vector<tIdxIdxDt> fGetIdxIdxDtReapSqr(const tVioss& work, const std::vector<tPt>& corners, bool ccwMain);

// The group's outlines (its tPdv entries over the vertex lists) cut as the
// squares say. seg1s may grow (traverse pairs that fall back to a single cut).
// Cut results are thrown as integers; a lookup that misses its outline's
// vertices is std::out_of_range.
tVioss fGetNewShps(tSqrs& sqrs, const std::vector<tPdv>& group, const std::vector<tPathDt>& dts,
                   const tVioss& vioss, bool smooth, bool ccwMain);
// One cut of the given kind on the working list. A single cut that would
// divide a fill into a piece running as holes run (its cut line outside the
// fill) is not made.
void fGetNewShpsEach(bool fillCcw, bool smooth, bool ccwMain, const std::vector<tPt>& pts,
                     std::vector<std::vector<tPt>>* seg1s, tSelID kind, tVioss& work);

// Every fill that still holds a hole is sliced open from its first hole
// outwards in the reading direction; fills without holes keep their place,
// the sliced groups follow. toComp: from the outlines' coordinates to the
// composition. The start and the reading direction are chosen, and the
// slice's ray runs, on the outlines as seen with their whole turn taken back
// and without the layer's position: a layer turned by any angle, or standing
// anywhere, is cut as upright, and the reading order is the text's own.
// A first hole that its fill does not hold, and that the slice cannot open
// there, is opened into the smallest fill standing alone that holds it.
// Results of a cut are thrown as integer codes.
void fGetNewOShps(const A_Matrix4& toComp, bool ccwMain, bool smooth, tDirCond dir, tVioss& work);
// The same with the matrix of `contents` read from the host (time is not used).
void fGetNewOShps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const A_Time& time, bool ccwMain,
                  AEGP_CompH comp, AEGP_LayerH layer, tSt& contents, bool smooth, tDirCond dir, tVioss& work);
// Whether fGetNewOShps and fGetNew8Shps would slice: some fill still holds a
// hole; the list is two outlines that each cross themselves once.
bool fGetHasOShps(const tVioss& work, bool ccwMain);
bool fGetHas8Shps(const tVioss& work);
// Two outlines that each cross themselves once: the one whose start vertex
// does not come first in reading order is sliced (the first one when both
// starts have the same index).
void fGetNew8Shps(const A_Matrix4& toComp, bool smooth, tDirCond dir, tVioss& work);
// The same with the matrix of `contents` read from the host.
void fGetNew8Shps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                  tSt& contents, bool smooth, tDirCond dir, tVioss& work);
