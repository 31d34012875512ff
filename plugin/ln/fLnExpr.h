// The nine expressions that draw one stroke on: the slider SV_Value (0 to
// 100) is looked up in tables baked into the trim expressions, and the round
// tip follows the trimmed stroke.
#pragma once
#include <string>
#include <vector>

#include "AE_Types.h"
#include "ln/fLnBone.h"
#include "ln/fLnEnd.h"

// The nine texts in the order the content writer sets them.
struct tExprDt {
  std::u16string trimStart;    // "ADBE Vector Trim Start" of SV_Trim
  std::u16string trimEnd;      // "ADBE Vector Trim End" of SV_Trim
  std::u16string trimOffset;   // "ADBE Vector Trim Offset" of SV_Trim
  std::u16string tipPosition;  // SV_TipGp transform: position
  std::u16string tipScale;     // scale
  std::u16string tipSkew;      // skew
  std::u16string tipRotation;  // rotation
  std::u16string tipOpacity;   // opacity
  std::u16string tipPath;      // "ADBE Vector Shape" of SV_Tip
};

// What the make is told of an outline whose stroke has no length to be
// measured along (its tables would hold no finite numbers).
constexpr const char* SV_MSG_NO_STROKE_LENGTH =
    "The stroke found in the outline has no length to write on.";

// Buckets of centre-line vertex indices by the tens of their percent (11
// lists); an empty bucket holds the nearest non-empty one above it. A percent
// below 0, at or above 110, infinite or not a number: tRefused.
std::vector<std::vector<A_long>> fGetTable(const std::vector<double>& percents);

// Maps parsA and parsB (and the counter stretches) onto the stroke loop (in
// place: a second call maps them again), lets a trim pass a counter the cut
// opened at once where going round it would take back what was drawn
// (fLnJumpCounters), re-times the spans whose closing line would take back
// what was drawn (fLnRetimeSweeps: the three tables may gain points; both
// with `tipShown` only where the layer with its tip then falls less, which
// needs the `outline`) and fills the nine texts; with the glyph `outline` (closed) the
// tip is held where it would collapse (fGetTipHolds). Fewer than two end
// records or parsB shorter than parsA: std::out_of_range; a table value that
// is not a finite number: tRefused.
void fLnGetExpr(const std::vector<tSelDt>& ends, tVtLnDt& data, const tGeoDt& geo, tExprDt& out,
                const std::vector<tVioEx>& outline = {}, bool tipShown = true);

// Whether fLnGetExpr measures what each layer shows (the counter pass, the
// re-timing and the tip's holds); on, unless the benchmark turns it off to
// weigh what the measure costs.
void fLnSetRevealMeasure(bool on);
