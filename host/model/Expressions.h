// The expressions the stand-in evaluates itself. It runs no script engine:
// an expression is evaluated only when its text is exactly one of the known
// templates; every other expression reads as the stored value.
#pragma once
#include <optional>

#include "host/model/Project.h"

namespace host {

// The Source Text character template of the text-to-characters command:
//   "vNum =" N ";\n        vVal = value[vNum];\n        vStyl =
//   text.sourceText.getStyleAt(vNum,time);\n        vStyl.setText(vVal);\n    "
// gives the one UTF-16 unit N of the stored text with that unit's style.
// N must be a decimal index into the text.
std::optional<TextDocument> evalCharacterTemplate(const std::u16string& expression, const TextDocument& stored);

// The value after expressions at a layer time, when the property's enabled
// expression is one the stand-in evaluates; nullopt otherwise (no
// expression, an unknown one, or one that fails, as an index past the
// text's end: the host then shows the stored value).
std::optional<Value> evaluatedValueAt(const Project& p, Id prop, const Time& layerTime);

}  // namespace host
