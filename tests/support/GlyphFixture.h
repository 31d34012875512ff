// Real glyph outlines (DejaVu Sans through the stand-in) as vertex lists.
#pragma once
#include <string>
#include <vector>

#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_Path1.h"

namespace geo_fixture {

inline std::vector<tVio> ToVios(const host::GlyphOutline& o) {
  std::vector<tVio> out;
  for (const host::GlyphVertex& g : o.vertices) {
    out.push_back(tVio{tPt{g.x, g.y}, tPt{g.inX, g.inY}, tPt{g.outX, g.outY}, static_cast<int32_t>(out.size())});
  }
  return out;
}

// The outlines of each character of the text, fills first, then holes.
inline std::vector<std::vector<std::vector<tVio>>> Glyphs(const std::u16string& text, double size = 100) {
  std::vector<std::vector<std::vector<tVio>>> out;
  for (const host::GlyphChar& c : host::glyphOutlines(text, "", size)) {
    std::vector<std::vector<tVio>> outlines;
    for (const host::GlyphOutline& o : c.outlines) outlines.push_back(ToVios(o));
    out.push_back(outlines);
  }
  return out;
}

}  // namespace geo_fixture
