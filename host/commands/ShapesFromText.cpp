/*
 * Turns each selected text layer of the active composition into a new shape layer with one group
 * per visible character, built from the laid-out glyph outlines and filled with each character's
 * style colour. createShapesFromText gathers the distinct text layers. For each one, outlinesOf
 * builds a matching shape layer, fills its contents through addCharacterGroups, and hides the
 * text. The new shape layers then become the composition's selection.
 */
#include <algorithm>

#include "host/commands/EditCommands.h"
#include "host/model/Edit.h"
#include "host/model/TextLayout.h"
#include "host/model/Values.h"

namespace host {

// Control codes below 0x20 and from 0x7F to 0x9F count as blank, as do the listed characters and
// the U+2000 to U+200A range except U+2007.
bool isBlankCharacter(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
  switch (c) {
    case 0x20: case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A && c != 0x2007;  // U+2007 is a no-break space
  }
}

std::vector<Id> addCharacterGroups(Project& p, Id contents, const std::vector<GlyphChar>& chars,
                                   const std::vector<Color>& fills) {
  std::vector<Id> groups;
  // unit counts the code units of all character strings so far, and each character's first unit
  // picks its colour from fills. For "a", a two-unit character and "b", the first units are 0, 1
  // and 3.
  size_t unit = 0;
  for (const GlyphChar& ch : chars) {
    const size_t first = unit;
    unit += ch.ch.size();
    // Blank characters still advance unit but get no group and are left out of the returned list.
    if (isBlankCharacter(ch.codePoint)) continue;
    const Id group = addProperty(p, contents, "ADBE Vector Group");
    if (group == kNoId) continue;
    groups.push_back(group);
    renameProperty(p, group, ch.ch);
    // A character without outlines keeps its named group but gets no paths and no fill.
    if (ch.outlines.empty()) continue;
    const Id inner = childByMatchName(p, group, "ADBE Vectors Group");
    for (const GlyphOutline& outline : ch.outlines) {
      const Id pathGroup = addProperty(p, inner, "ADBE Vector Shape - Group");
      Value v;
      v.path = pathOf(outline);
      setValue(p, childByMatchName(p, pathGroup, "ADBE Vector Shape"), v);
    }
    const Id fill = addProperty(p, inner, "ADBE Vector Graphic - Fill");
    // Without a style at that position, the fill keeps the catalogue's default colour.
    if (first < fills.size()) {
      Value colour;
      colour.color = fills.at(first);
      setValue(p, childByMatchName(p, fill, "ADBE Vector Fill Color"), colour);
    }
  }
  return groups;
}

namespace {

Id outlinesOf(Project& p, Id compId, Id textLayer) {
  const Layer t = *findLayer(p, textLayer);
  const TextDocument text = sourceText(p, textLayer, toLayerTime(p, textLayer, findComp(p, compId)->currentTime));
  std::vector<Color> fills;
  for (const CharStyle& s : text.styles) fills.push_back(s.fill);
  const GlyphLayout layout = layoutText(text);

  const int index = layerIndex(p, textLayer);
  // The new layer is inserted at the top, which pushes the text layer down by one. Moving it to
  // the text layer's old index then puts it just above the text: text at 2 moves to 3 and the
  // shape sits at 2.
  const Id s = addShapeLayer(p, compId, layerName(p, textLayer) + u" Outlines");
  reorderLayer(p, s, index);
  Layer& shape = p.layers.at(s);
  shape.offset = t.offset;
  shape.inPoint = t.inPoint;
  shape.duration = t.duration;
  // The shape keeps its own flags except ThreeD, which it takes from the text layer.
  shape.flags = (shape.flags & ~LayerFlag::ThreeD) | (t.flags & LayerFlag::ThreeD);
  setLayerParent(p, s, t.parent);
  copyPropertyValues(p, childByMatchName(p, t.root, "ADBE Transform Group"),
                     childByMatchName(p, shape.root, "ADBE Transform Group"));
  addCharacterGroups(p, childByMatchName(p, p.layers.at(s).root, "ADBE Root Vectors Group"), layout.chars, fills);
  // Turning off the text layer's video leaves only the outlines showing.
  p.layers.at(textLayer).flags &= ~LayerFlag::VideoActive;
  return s;
}

}  // namespace

bool createShapesFromText(Project& p) {
  const Id compId = activeItem(p);
  const Composition* comp = findComp(p, compId);
  if (!comp) return false;
  // A selected property selects its layer.
  std::vector<Id> texts;
  for (const SelectionEntry& e : comp->selection) {
    const Property* pr = findProp(p, e.property);
    const Id layer = pr ? pr->layer : e.layer;
    const Layer* l = findLayer(p, layer);
    if (l && l->kind == LayerKind::Text && std::find(texts.begin(), texts.end(), layer) == texts.end())
      texts.push_back(layer);
  }
  // With no active composition or no text layer selected, it returns false and nothing is made.
  if (texts.empty()) return false;
  std::vector<SelectionEntry> made;
  for (Id t : texts) made.push_back(SelectionEntry{outlinesOf(p, compId, t), kNoId, {}});
  setSelection(p, compId, made);
  return true;
}

}  // namespace host
