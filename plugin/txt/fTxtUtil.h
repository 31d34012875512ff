// Steps the text commands share: copies of a layer in the order the host
// stacks them, thinning a group's children, and the blank test of a text.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

struct tSt;

// The layer and count - 1 copies of it: the layer first, then the copies
// from the last made to the first made (the host puts each copy directly
// below its source, so this is their stacking order from the top). Host
// failures are thrown as integer codes.
void fTxtDupLyrs(AEGP_SuiteHandler& suites, AEGP_LayerH layer, int count, std::vector<AEGP_LayerH>& layers);

// Deletes every child of the group for which drop(index, child) is true,
// from the highest index down so that the lower indices stay valid. Host
// failures are thrown as integer codes.
void fTxtDeleteChildren(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                        const std::function<bool(int, tSt&)>& drop);

// A UTF-16 unit the text commands treat as a blank, as they treat a space
// (no layer of its own, wherever it stands): the controls (U+0000-U+001F,
// U+007F-U+009F: tab, line feed, carriage return, ...), every space
// separator (U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F,
// U+3000), the line and paragraph separators (U+2028, U+2029) and the
// characters that draw nothing but join or part others (U+180E, U+200B,
// U+200C, U+200D, U+2060, U+FEFF).
bool fTxtIsBlankUnit(char16_t unit);

// The text has a unit that is not blank.
bool fTxtHasVisibleUnit(const std::u16string& text);
