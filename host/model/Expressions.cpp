#include "host/model/Expressions.h"

#include <algorithm>
#include <limits>

#include "host/model/Values.h"

namespace host {

namespace {

const std::u16string kCharHead = u"vNum =";
const std::u16string kCharTail =
    u";\n        vVal = value[vNum];\n        vStyl = text.sourceText.getStyleAt(vNum,time);\n"
    u"        vStyl.setText(vVal);\n    ";

// A text document does not interpolate: the value at a time is the static
// one or a key's, the earliest key before the first, else the last at or
// before the time. Read in place, so that reading one character costs the
// same whatever the text's length.
const TextDocument& storedTextAt(const Property& pr, const Time& t) {
  const auto& keys = pr.keys;
  if (keys.empty()) return pr.value.text;
  std::size_t k = 0;
  while (k + 1 < keys.size() && !(t < keys[k + 1].time)) ++k;
  return keys[k].value.text;
}

}  // namespace

std::optional<TextDocument> evalCharacterTemplate(const std::u16string& expression, const TextDocument& stored) {
  if (expression.size() <= kCharHead.size() + kCharTail.size()) return std::nullopt;
  if (expression.compare(0, kCharHead.size(), kCharHead) != 0) return std::nullopt;
  const std::size_t tailAt = expression.size() - kCharTail.size();
  if (expression.compare(tailAt, kCharTail.size(), kCharTail) != 0) return std::nullopt;
  std::size_t index = 0;
  for (std::size_t i = kCharHead.size(); i < tailAt; ++i) {
    const char16_t c = expression[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    if (index > (std::numeric_limits<std::size_t>::max() - 9) / 10) return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(c - u'0');
  }
  if (index >= stored.text.size() || stored.styles.empty()) return std::nullopt;
  TextDocument out;
  out.text = stored.text.substr(index, 1);
  out.styles.push_back(stored.styles.at(std::min(index, stored.styles.size() - 1)));
  return out;
}

std::optional<Value> evaluatedValueAt(const Project& p, Id prop, const Time& layerTime) {
  const Property* pr = findProp(p, prop);
  if (!pr || !pr->expressionEnabled || pr->expression.empty() || pr->type != ValueType::TextDocument) {
    return std::nullopt;
  }
  std::optional<TextDocument> doc = evalCharacterTemplate(pr->expression, storedTextAt(*pr, layerTime));
  if (!doc) return std::nullopt;
  Value v;
  v.text = *doc;
  return v;
}

}  // namespace host
