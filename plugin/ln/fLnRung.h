// Stroke rungs: pairs of ring entries facing each other across a glyph stroke.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "util/fUtilPinDt.h"

// Builds the working ring of the outline (vertex k at 2k, the mid point of
// segment k at 2k + 1) into `out` and gives every entry it can a partner
// across the stroke: the rungs are the pairs that chose each other, less the
// crossing ones. `outline` gets its touch marks and halved handles.
// `rect` (the glyph group's rectangle) sets the search radius; `isCcw` is the
// outline's orientation (1: shoelace sum not positive). Only the pins' mute
// list is read; a mute index outside the ring is a std::out_of_range error.
// The partner search walks trees of the entries facing the other way
// outwards from each entry and tests crossings through a tree of chord boxes;
// `plainSearch` measures every entry and every chord against the whole ring
// instead (same result, for the tests that show it).
void fGetHzLns(std::vector<tVioEx>& outline, AEGP_LayerH layer, const tRect& rect, uint8_t isCcw,
               const tPinDt& pins, std::vector<tVioEx>& out, bool plainSearch = false);

// The steps of fGetHzLns, for the make's stroke (fLnGetStroke), which may
// also keep the other choices, and for the tests. The working ring with every entry's own choice of partner in `buddy`
// (`rungLen`, `rungBox` set with it), not yet mutual.
void fGetHzChoices(std::vector<tVioEx>& outline, const tRect& rect, uint8_t isCcw, const tPinDt& pins,
                   std::vector<tVioEx>& out, bool plainSearch = false);
// Leaves the pairs that chose each other, as mutual links; with keepOthers
// the other choices as well, shortest first (then in ring order), each while
// both of its ends are still free (a pair that chose each other always
// stays).
void fKeepMutualHz(std::vector<tVioEx>& ring, bool keepOthers);
// The rungs of a ring of choices (as fGetHzChoices leaves it): fKeepMutualHz,
// then the crossing rungs go; rungs mutual, cut ones in cutBuddy.
void fKeepHzLns(std::vector<tVioEx>& ring, bool keepOthers);

// True when the segment a-b (with box `box`) strictly crosses the chord of any
// ring entry; `boxes` holds one chord box per ring entry.
bool fGetIsCrsLnSegShp(const std::vector<tVioEx>& ring, const std::vector<tRect>& boxes, const tRect& box,
                       const tPt& a, const tPt& b);

// Limits of the partner search, exposed for the tests of their boundaries.
constexpr double SV_RUNG_RADIUS = 0.6666;    // x the larger side of the glyph rectangle
constexpr double SV_RUNG_OPPOSITE = -0.9238; // cosine of the two directions must be below
constexpr double SV_RUNG_SQUARE = 0.3826;    // |cosine| of rung and direction must be below

// The two directions of a partner candidate point almost opposite ways (a
// direction of length 0 always passes).
bool fGetIsRungOpposite(const tPt& a, const tPt& b);
