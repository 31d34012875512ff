// The round tip as the write-on's expressions turn it, measured when the make
// builds them: where the mean path direction at the two trim points swings
// close to the rung itself, or the trim points come together at a serif or a
// branch, the tip's height (its width times the cosine of the skew) falls to
// nothing and what it covered is taken back.
#pragma once
#include <cstddef>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"

// A slider span over which the tip stays as it was at its start.
struct tTipHold {
  double from = 0.0;  // slider values, the span open at both ends
  double to = 0.0;
  double start = 0.0;  // the trim points at `from`, fractions of the stroke loop
  double end = 0.0;
};

// The host holds a group's skew within this many degrees either way: the
// tip is drawn, and its height read, at the limit beyond it.
constexpr double SV_TIP_SKEW_LIMIT = 85.0;
// Beyond this skew (degrees) the tip is less than half as high as it is wide.
constexpr double SV_TIP_SKEW_STEEP = 60.0;
// A run of steep skews that reaches this far has collapsed the tip.
constexpr double SV_TIP_SKEW_COLLAPSED = 80.0;

// A collapse that takes back more than this share of the glyph (the
// reveal's tolerance) is held, until no more than SV_TIP_LOST is missing.
constexpr double SV_TIP_DROP = 0.01;
constexpr double SV_TIP_LOST = 0.005;
// A deepest fall the measure's grid reads this near SV_TIP_DROP can lie on
// the limit's other side in the picture (a grid half again as fine reads a
// fall up to a quarter of a percent of the glyph apart).
constexpr double SV_TIP_NEAR = 0.001;

// The spans where the tip, as the expressions give it with no offset (slider
// every tenth from 0.1 to 99.9), collapses while what it covered of the glyph
// where the collapse began is no longer shown by the trimmed stroke and the
// tip while the layer shows less of the glyph than it did there (both by more
// than SV_TIP_DROP of the glyph, somewhere in the collapse). A collapse is a
// run of skews beyond SV_TIP_SKEW_STEEP that reaches SV_TIP_SKEW_COLLAPSED,
// begun where the tip's height was last at its top before the run (a run from
// the first value is not held), or, outside those, the values over which the
// height falls after any top of it. Each span runs from that top to the first
// value after the collapse where that loss is back under SV_TIP_LOST (100
// when it never is). A span is kept only where the layer's deepest fall (the
// most its share lies below what it showed before, over every tenth, with the
// spans kept before it) is no deeper with it and it or the sum of the falls
// smaller. A narrowing's span that a span of the skew's cuts short, before
// what it covered is shown again, is also weighed held on until it is (the
// skew's spans it runs over dropped), and those spans are kept where the
// layer's deepest fall is smaller with them. Where the whole slider values still fall by more than
// SV_TIP_DROP of the glyph, the tip is also held from each value the layer
// falls from (its running top) until what the tip covered there is shown
// again, or else until the layer is back at that top (never into a span kept
// already), under the same guard and only where the whole values' deepest
// fall and sum of falls grow no larger; where that still leaves the layer
// falling past SV_TIP_DROP, the tips of the values about that top that show
// as much as it (within SV_TIP_LOST) are weighed held instead, and the one
// the layer falls least with is kept. Where the deepest fall with the holds
// reads within SV_TIP_NEAR of SV_TIP_DROP, the holds found the same way
// with SV_TIP_DROP less SV_TIP_NEAR in its place are weighed too, and kept
// where the layer reads falling less deeply with them. Where the layer still
// falls past that with the holds kept, the tip of the value before a top
// the layer rose to by more than SV_TIP_DROP in one tenth is weighed held
// over the fall from it (until the layer is back at that top), and each
// span from the value before its own; kept where the layer's deepest fall
// is smaller and its whole values' deepest fall no deeper with them. `loop` is the stroke loop (an open
// path) and `outline` the glyph (closed), tangents relative; `trimStart` and
// `trimEnd` the trim percents per centre-line vertex, `midPars` its
// percents; `decay` the tip decays' percent. Empty when nothing the tip
// takes back is held, when the lists differ
// in length, when a value cannot be looked up in the tables, or when the
// measure would take too long (an outline far larger than its area).
std::vector<tTipHold> fGetTipHolds(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                   const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                   const std::vector<double>& trimEnd, double decay);

// The glyph's share (0 to 1 of its area) the layer shows at slider values
// k / 10 for k0 <= k <= k1 (1 <= k0, k1 <= 999): the trimmed stroke and the
// tip, the tip held over `holds` as its expressions hold it, on the grid the
// holds are measured on (about 80 x 80 points in the glyph). Arguments as
// fGetTipHolds. Empty when the range is outside those values or the lists
// differ in length, and where fGetTipHolds measures nothing (no stroke, no
// glyph area, a value the tables cannot be looked up at, too much work).
std::vector<double> fGetLayerShares(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                    const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                    const std::vector<double>& trimEnd, double decay,
                                    const std::vector<tTipHold>& holds, int k0, int k1);

// fGetTipHolds, and in `shares` what fGetLayerShares gives with those holds
// over every tenth of the slider (1 to 999), measured once; in `unmended`
// (if given) the same with the holds found before they were weighed again
// from the tenth before (the same shares where that changed nothing).
std::vector<tTipHold> fGetTipHoldsAndShares(const std::vector<tVioEx>& loop, const std::vector<tVioEx>& outline,
                                            const std::vector<double>& midPars, const std::vector<double>& trimStart,
                                            const std::vector<double>& trimEnd, double decay,
                                            std::vector<double>& shares, std::vector<double>* unmended = nullptr);

// How many slider values the measures on this thread have worked out a
// layer's share or a tip's loss at afresh (not read back from an earlier
// pass), since the thread began: the holds' search's cost, apart from the
// machine's speed.
std::size_t fGetMeasureReads();

// Whether the measure's stroke sweep takes its shortcuts (a row only the
// stroke polygon's own edges reach is left as it was where they stayed
// between the same points, and else changed only where they passed); on,
// unless a test turns them off to count every such row afresh.
void fSetSweepShortcuts(bool on);

// How a run of shares falls: the most any value lies below the highest
// before it, and the sum of those falls, over every `every`-th value from
// the `every`-th on (every tenth-of-the-slider share: 10 gives the whole
// slider values).
struct tFalls {
  double deepest = 0.0;
  double sum = 0.0;
};
tFalls fGetFalls(const std::vector<double>& shares, std::size_t every = 1);
