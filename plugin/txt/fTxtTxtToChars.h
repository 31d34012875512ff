// Text to characters: the active text layer replaced by one text layer per
// visible character, each holding only its character in that character's
// style, standing where it stood and named after it. The source stays,
// hidden, above the new layers.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Command wrapper of "Te_TexttoCharacters": the action in its own undo group
// "SV_Text_SplitString"; returns its code.
[[nodiscard]] A_Err fTxtTxtToChars(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Finds where each character stands through a temporary text split, whose
// layers it deletes again. When the split's characters do not pair up with
// the text's, nothing is made. Host failures are thrown.
void fTxtTxtToCharsAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
