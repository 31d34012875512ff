// Glyph outlines of a laid-out text, from FreeType: the stand-in's source for
// "Create Shapes from Text", the source rectangle of text layers, scenes that
// declare a shape layer as the glyphs of a text, and test fixtures.
//
// Conventions (layer space of the text layer):
// - y grows downward; the first line's baseline is y = 0 and its pen starts at
//   x = 0 (left-justified point text with its anchor at the baseline start).
//   Each later line sits one line height (the font's line spacing) lower.
// - Every outline is closed and cubic: tangents relative to their vertex, a
//   straight segment has zero tangents, quadratic segments are raised to
//   cubics exactly. No vertex repeats its predecessor (nor the last the first).
// - Fills run clockwise on screen (positive shoelace sum with y down), holes
//   counter-clockwise, whatever the font's own convention. A character's
//   fills come first, then its holes, each in the font's contour order.
#pragma once
#include <string>
#include <vector>

namespace host {

struct GlyphVertex {
  double x = 0, y = 0;
  double inX = 0, inY = 0;    // in tangent, relative to (x, y)
  double outX = 0, outY = 0;  // out tangent, relative to (x, y)
};

struct GlyphOutline {
  std::vector<GlyphVertex> vertices;  // closed
};

struct GlyphChar {
  std::u16string ch;                   // one UTF-16 unit, or a surrogate pair
  char32_t codePoint = 0;              // U+FFFD for an unpaired surrogate
  std::vector<GlyphOutline> outlines;  // empty for blanks and line breaks
  double penX = 0, penY = 0;           // origin on its baseline
  double advance = 0;                  // 0 for a line break
  int line = 0;
};

struct GlyphLayout {
  std::vector<GlyphChar> chars;
  std::string fontFile;   // the file of the first character's font
  double lineHeight = 0;  // distance between baselines, of the first character's font
  double ascent = 0;      // above the baseline, positive
  double descent = 0;     // below the baseline, positive
};

// The font and size of one UTF-16 unit.
struct GlyphStyle {
  std::string font;  // as findFontFile takes it
  double sizePx = 100;
};

// The default font, DejaVu Sans.
const std::string& defaultFontFile();

// The font file for a font name: empty gives the default; an existing path is
// taken as it is; otherwise a file in the system font folders whose name, or
// name without ".ttf"/".otf" (blanks ignored), equals the given name.
// Throws std::runtime_error when there is none.
std::string findFontFile(const std::string& font);

// Throws std::runtime_error naming the font when findFontFile finds none or
// its file is no outline font FreeType can open.
void requireFont(const std::string& font);

// Lays the text out at `sizePx` pixels per em. "\r", "\n" (a "\r\n" pair
// breaks once), U+2028 and U+2029 break the line.
// Throws std::runtime_error for an unknown font or a size not above 0.
GlyphLayout layoutGlyphs(const std::u16string& text, const std::string& font = "", double sizePx = 100);

// The same with a style per UTF-16 unit (a surrogate pair takes its first
// unit's); units beyond the list take its last style. A line break moves down
// by the line height of its own style. An empty list is the default style.
GlyphLayout layoutGlyphs(const std::u16string& text, const std::vector<GlyphStyle>& styles);

// The characters of layoutGlyphs, for tests and fixtures.
std::vector<GlyphChar> glyphOutlines(const std::u16string& text, const std::string& font = "",
                                     double sizePx = 100);

// Exact signed area of a closed cubic outline (shoelace sense, y down:
// positive = clockwise on screen).
double glyphOutlineArea(const GlyphOutline& outline);

}  // namespace host
