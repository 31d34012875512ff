// Host texts: the memory protocol for texts the host hands out, and texts
// handed to the host.
#pragma once
#include <string>
#include <vector>

#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"

// Memory protocol for host texts: lock, copy the zero-terminated text, unlock,
// free. The handle is released on every path (the owner was made before the
// host handed it out); on any failure the text is empty.
[[nodiscard]] A_Err fGetMemStr16(tMemH& mem, std::u16string& text);
[[nodiscard]] A_Err fGetMemStr8(tMemH& mem, std::string& text);
// The same for a text document's text, which may hold a zero unit of its
// own: every unit of the block but the zero units that end it.
[[nodiscard]] A_Err fGetMemTxt16(tMemH& mem, std::u16string& text);

// Host UTF-16 text (zero-terminated) from a standard string.
std::vector<A_UTF16Char> fToHost16(const std::u16string& text);
