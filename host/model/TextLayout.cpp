/*
 * Bridges the model's text documents and the text module: layoutText copies each character's font
 * and size into glyph styles for layoutGlyphs, pathOf copies an outline's vertices into a path,
 * and sourceText reads a text layer's Source Text at a layer time.
 */
#include "host/model/TextLayout.h"

#include "host/model/Values.h"

namespace host {

GlyphLayout layoutText(const TextDocument& text) {
  std::vector<GlyphStyle> styles;
  for (const CharStyle& s : text.styles) styles.push_back(GlyphStyle{s.font, s.size});
  return layoutGlyphs(text.text, styles);
}

PathShape pathOf(const GlyphOutline& outline) {
  PathShape path;
  for (const GlyphVertex& g : outline.vertices) path.vertices.push_back(Vertex{g.x, g.y, g.inX, g.inY, g.outX, g.outY});
  return path;
}

TextDocument sourceText(const Project& p, Id layer, const Time& layerTime) {
  const Layer* l = findLayer(p, layer);
  if (!l || l->kind != LayerKind::Text) return {};
  const Id doc = childByMatchName(p, childByMatchName(p, l->root, "ADBE Text Properties"), "ADBE Text Document");
  // A missing or valueless property gives a default Value, so its empty text.
  return valueAt(p, doc, layerTime).value_or(Value{}).text;
}

}  // namespace host
