// Where the cut opened a counter by a slit, one side of the stroke runs down
// the slit, round the counter and back up: the trim on that side spends
// slider time there while the other trim waits, and the straight line that
// closes the trimmed loop swings back across what the stroke had drawn.
// Round a counter nothing new of the glyph shows, so there the trim may
// pass the counter at once.
#pragma once

#include "ln/fLnBone.h"

// Once the tables hold loop percents (trim Start in parsA, trim End in
// parsB, slider values in midPars; countersA and countersB too): when the
// trimmed loop, filled as the picture fills it (tLoopMeasure), falls by more
// than 1 % of the glyph at a slider value where a trim is inside a counter
// stretch, that trim passes each counter stretch at once (the table points
// inside it give way to two at one slider value, the other trim timed by the
// rest of its span), kept only when the deepest fall is then clearly
// smaller. True when the tables changed; otherwise they stay as they are.
bool fLnJumpCounters(const tGeoDt& geo, tVtLnDt& data);
