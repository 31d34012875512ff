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

// The value the picture shows at a layer time: the expression evaluated when
// it is the template above or one of the write-on's own (the trim of the
// stroke loop and the round tip's transform, driven by the layer's SV_Value
// slider; `effect("NAME")("ADBE Slider Control-0001");` alone reads that
// slider), else the stored value; a group's Skew within -85..85 degrees
// (kSkewLimit), as the host holds it. Stream reads evaluate only the template
// above. `depth` counts expressions reading expressions.
std::optional<Value> shownValueAt(const Project& p, Id prop, const Time& layerTime, int depth = 0);

// The most a shape group's Skew turns either way (degrees): the host draws
// and reads a value beyond it as this.
constexpr double kSkewLimit = 85.0;

}  // namespace host
