// Between text documents of the model and the glyph outlines of the text
// module: what text layers draw, measure and turn into shapes.
#pragma once
#include "host/model/Project.h"
#include "host/text/Glyphs.h"

namespace host {

// A text document laid out with each character's font and size.
// Throws std::runtime_error for an unknown font.
GlyphLayout layoutText(const TextDocument& text);

// A glyph outline as a closed path.
PathShape pathOf(const GlyphOutline& outline);

// The Source Text of a text layer at a layer time (empty for other layers).
TextDocument sourceText(const Project& p, Id layer, const Time& layerTime);

}  // namespace host
