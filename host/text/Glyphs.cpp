#include "host/text/Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

namespace fs = std::filesystem;

// One FreeType library and the faces opened so far, kept for the whole run:
// scenes and tests lay out the same few fonts again and again.
struct FontCache {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;

  FontCache() {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
  }
  ~FontCache() {
    for (auto& entry : faces) FT_Done_Face(entry.second);
    FT_Done_FreeType(library);
  }
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  FT_Face face(const std::string& file) {
    auto found = faces.find(file);
    if (found != faces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open font " + file);
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      FT_Done_Face(face);
      throw std::runtime_error("font has no outlines: " + file);
    }
    faces.emplace(file, face);
    return face;
  }
};

FontCache& fontCache() {
  static FontCache cache;
  return cache;
}

std::vector<fs::path> fontFolders() {
  std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(fs::path(home) / ".local/share/fonts");
    folders.push_back(fs::path(home) / ".fonts");
  }
  return folders;
}

std::string withoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

bool isOutlineFontFile(const fs::path& p) {
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ttf" || ext == ".otf";
}

// Calls `visit` with every regular file below `folder` (through links to
// files, not into linked folders). An entry that cannot be read, one that
// vanished since its folder was listed or a link to nothing, is skipped and
// the walk goes on; a folder that cannot be opened is skipped whole.
template <class Visit>
void forEachFile(const fs::path& folder, Visit visit) {
  std::vector<fs::path> todo{folder};
  while (!todo.empty()) {
    const fs::path dir = todo.back();
    todo.pop_back();
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code entry;  // false answers on an error: the entry is passed over
      const bool link = it->is_symlink(entry);
      if (entry) continue;
      if (!link && it->is_directory(entry)) {
        todo.push_back(it->path());
      } else if (it->is_regular_file(entry)) {
        visit(it->path());
      }
    }
  }
}

bool namesFont(const fs::path& file, const std::string& wanted) {
  if (file.filename().string() == wanted) return true;
  return isOutlineFontFile(file) && withoutBlanks(file.stem().string()) == withoutBlanks(wanted);
}

struct Pt {
  double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }

enum class PointKind { On, Conic, Cubic };

struct ContourPoint {
  Pt pt;
  PointKind kind;
};

// A closed outline in font units (y up) as on-curve points and the two
// control points of the cubic from each to the next.
struct CubicContour {
  std::vector<Pt> on;
  std::vector<Pt> c1, c2;
};

// TrueType contours leave on-curve points between two quadratic controls
// implicit; make them explicit so every curve starts and ends on the curve.
std::vector<ContourPoint> withImplicitPoints(const std::vector<ContourPoint>& raw) {
  std::vector<ContourPoint> out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const ContourPoint& a = raw.at(i);
    const ContourPoint& b = raw.at((i + 1) % raw.size());
    out.push_back(a);
    if (a.kind == PointKind::Conic && b.kind == PointKind::Conic) out.push_back({(a.pt + b.pt) * 0.5, PointKind::On});
  }
  return out;
}

CubicContour toCubics(const std::vector<ContourPoint>& raw) {
  CubicContour contour;
  std::vector<ContourPoint> pts = withImplicitPoints(raw);
  auto start = std::find_if(pts.begin(), pts.end(), [](const ContourPoint& p) { return p.kind == PointKind::On; });
  if (start == pts.end()) return contour;
  std::rotate(pts.begin(), start, pts.end());
  const size_t m = pts.size();
  auto at = [&](size_t i) -> const ContourPoint& { return pts.at(i % m); };

  Pt cur = pts.at(0).pt;
  contour.on.push_back(cur);
  size_t i = 1;
  while (i <= m) {
    const ContourPoint& p = at(i);
    Pt end, c1, c2;
    if (p.kind == PointKind::On) {
      end = p.pt;
      c1 = cur;
      c2 = end;
      i += 1;
    } else if (p.kind == PointKind::Cubic && at(i + 1).kind == PointKind::Cubic && i + 2 <= m) {
      c1 = p.pt;
      c2 = at(i + 1).pt;
      end = at(i + 2).pt;
      i += 3;
    } else {
      // A quadratic control (or a lone cubic control, read as one): the
      // cubic with controls two thirds of the way to it is the same curve.
      end = at(i + 1).pt;
      c1 = cur + (p.pt - cur) * (2.0 / 3.0);
      c2 = end + (p.pt - end) * (2.0 / 3.0);
      i += 2;
    }
    contour.c1.push_back(c1);
    contour.c2.push_back(c2);
    if (i <= m) contour.on.push_back(end);
    cur = end;
  }
  return contour;
}

// Drops vertices that repeat their predecessor over a zero-length straight
// segment (a closing point equal to the first, above all).
GlyphOutline withoutRepeats(GlyphOutline outline) {
  auto& v = outline.vertices;
  size_t k = 0;
  while (v.size() > 1 && k < v.size()) {
    size_t next = (k + 1) % v.size();
    GlyphVertex& a = v.at(k);
    const GlyphVertex& b = v.at(next);
    bool straight = a.outX == 0 && a.outY == 0 && b.inX == 0 && b.inY == 0;
    if (straight && a.x == b.x && a.y == b.y) {
      if (next == 0) {
        // Keep the first vertex where it is; it takes the dropped one's in tangent.
        v.at(0).inX = a.inX;
        v.at(0).inY = a.inY;
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
        k = 0;
      } else {
        a.outX = b.outX;
        a.outY = b.outY;
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(next));
      }
    } else {
      ++k;
    }
  }
  return outline;
}

GlyphOutline reversed(const GlyphOutline& outline) {
  GlyphOutline out;
  const auto& v = outline.vertices;
  if (v.empty()) return out;
  for (size_t n = 0; n < v.size(); ++n) {
    const GlyphVertex& src = v.at((v.size() - n) % v.size());
    out.vertices.push_back({src.x, src.y, src.outX, src.outY, src.inX, src.inY});
  }
  return out;
}

std::vector<GlyphOutline> glyphContours(const FT_Outline& outline, double scale, Pt pen) {
  std::vector<GlyphOutline> result;
  int first = 0;
  for (int c = 0; c < static_cast<int>(outline.n_contours); ++c) {
    int last = static_cast<int>(outline.contours[c]);
    std::vector<ContourPoint> raw;
    for (int p = first; p <= last && p < static_cast<int>(outline.n_points); ++p) {
      int tag = FT_CURVE_TAG(outline.tags[p]);
      PointKind kind = tag == FT_CURVE_TAG_ON ? PointKind::On : tag == FT_CURVE_TAG_CUBIC ? PointKind::Cubic : PointKind::Conic;
      raw.push_back({{static_cast<double>(outline.points[p].x), static_cast<double>(outline.points[p].y)}, kind});
    }
    first = last + 1;
    if (raw.size() < 2) continue;
    CubicContour cubic = toCubics(raw);
    GlyphOutline out;
    const size_t n = cubic.on.size();
    for (size_t k = 0; k < n; ++k) {
      Pt p = cubic.on.at(k);
      Pt tanOut = cubic.c1.at(k) - p;
      Pt tanIn = cubic.c2.at((k + n - 1) % n) - p;
      out.vertices.push_back({pen.x + p.x * scale, pen.y - p.y * scale, tanIn.x * scale, -tanIn.y * scale,
                              tanOut.x * scale, -tanOut.y * scale});
    }
    out = withoutRepeats(out);
    if (out.vertices.size() >= 2) result.push_back(out);
  }
  return result;
}

// Fills clockwise on screen, holes against them, fills first.
std::vector<GlyphOutline> normalised(std::vector<GlyphOutline> outlines) {
  if (outlines.empty()) return outlines;
  std::vector<double> areas;
  size_t largest = 0;
  for (size_t k = 0; k < outlines.size(); ++k) {
    areas.push_back(glyphOutlineArea(outlines.at(k)));
    if (std::fabs(areas.at(k)) > std::fabs(areas.at(largest))) largest = k;
  }
  // The largest contour encloses the rest, so it is a fill whatever the font's convention.
  if (areas.at(largest) < 0) {
    for (size_t k = 0; k < outlines.size(); ++k) {
      outlines.at(k) = reversed(outlines.at(k));
      areas.at(k) = -areas.at(k);
    }
  }
  std::vector<GlyphOutline> result;
  for (size_t k = 0; k < outlines.size(); ++k)
    if (areas.at(k) >= 0) result.push_back(outlines.at(k));
  for (size_t k = 0; k < outlines.size(); ++k)
    if (areas.at(k) < 0) result.push_back(outlines.at(k));
  return result;
}

bool isLineBreak(char32_t c) { return c == U'\r' || c == U'\n' || c == 0x2028 || c == 0x2029; }

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Unicode's default-ignorable code points (DerivedCoreProperties.txt,
// Default_Ignorable_Code_Point), which a text engine draws as nothing and
// gives no room, whatever glyph the font holds for them: the soft hyphen
// (shown only where a line breaks at it), joiners and directional marks,
// isolates, variation selectors, Hangul fillers, tags.
constexpr std::pair<char32_t, char32_t> kIgnorable[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool isDefaultIgnorable(char32_t c) {
  return std::any_of(std::begin(kIgnorable), std::end(kIgnorable),
                     [c](const std::pair<char32_t, char32_t>& r) { return c >= r.first && c <= r.second; });
}

}  // namespace

const std::string& defaultFontFile() {
  static const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return file;
}

std::string findFontFile(const std::string& font) {
  if (font.empty()) return defaultFontFile();
  std::error_code ec;
  if (font.find('/') != std::string::npos) {
    if (fs::is_regular_file(font, ec)) return font;
    throw std::runtime_error("font not found: " + font);
  }
  // The smallest matching path wins, so the choice does not depend on folder order.
  std::string best;
  for (const fs::path& folder : fontFolders()) {
    forEachFile(folder, [&](const fs::path& file) {
      if (!namesFont(file, font)) return;
      std::string candidate = file.string();
      if (best.empty() || candidate < best) best = candidate;
    });
  }
  if (best.empty()) throw std::runtime_error("font not found: " + font);
  return best;
}

void requireFont(const std::string& font) {
  try {
    static_cast<void>(fontCache().face(findFontFile(font)));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("font \"" + font + "\": " + e.what());
  }
}

GlyphLayout layoutGlyphs(const std::u16string& text, const std::string& font, double sizePx) {
  return layoutGlyphs(text, std::vector<GlyphStyle>{{font, sizePx}});
}

GlyphLayout layoutGlyphs(const std::u16string& text, const std::vector<GlyphStyle>& styles) {
  const std::vector<GlyphStyle> fallback{GlyphStyle{}};
  const std::vector<GlyphStyle>& list = styles.empty() ? fallback : styles;
  for (const GlyphStyle& style : list)
    if (!(style.sizePx > 0) || !std::isfinite(style.sizePx)) throw std::runtime_error("font size must be above 0");

  struct Font {
    FT_Face face;
    double scale;
  };
  auto fontOf = [&](size_t unit) {
    const GlyphStyle& style = list.at(std::min(unit, list.size() - 1));
    FT_Face face = fontCache().face(findFontFile(style.font));
    return Font{face, style.sizePx / face->units_per_EM};
  };

  GlyphLayout layout;
  {
    Font first = fontOf(0);
    layout.fontFile = findFontFile(list.at(0).font);
    layout.lineHeight = first.face->height * first.scale;
    layout.ascent = first.face->ascender * first.scale;
    layout.descent = -first.face->descender * first.scale;
  }

  Pt pen;
  int line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t unit = i;
    GlyphChar gc;
    char16_t u = text.at(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text.at(i + 1) >= 0xDC00 && text.at(i + 1) < 0xE000) {
      char16_t low = text.at(i + 1);
      gc.ch = {u, low};
      gc.codePoint = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
      ++i;
    } else {
      gc.ch = std::u16string(1, u);
      gc.codePoint = (u >= 0xD800 && u < 0xE000) ? char32_t(0xFFFD) : char32_t(u);
    }
    const Font font = fontOf(unit);
    gc.penX = pen.x;
    gc.penY = pen.y;
    gc.line = line;

    if (isLineBreak(gc.codePoint)) {
      bool secondOfPair = gc.codePoint == U'\n' && unit > 0 && text.at(unit - 1) == u'\r';
      if (!secondOfPair) {
        pen = {0, pen.y + font.face->height * font.scale};
        ++line;
      }
      layout.chars.push_back(gc);
      continue;
    }

    // Controls and default-ignorables draw nothing; a tab moves like a blank.
    char32_t drawn = gc.codePoint == U'\t' ? U' ' : gc.codePoint;
    if (!isControl(drawn) && !isDefaultIgnorable(drawn)) {
      FT_UInt index = FT_Get_Char_Index(font.face, drawn);
      if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        throw std::runtime_error("cannot load a glyph");
      gc.advance = font.face->glyph->metrics.horiAdvance * font.scale;
      if (font.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        gc.outlines = normalised(glyphContours(font.face->glyph->outline, font.scale, pen));
    }
    pen.x += gc.advance;
    layout.chars.push_back(gc);
  }
  return layout;
}

std::vector<GlyphChar> glyphOutlines(const std::u16string& text, const std::string& font, double sizePx) {
  return layoutGlyphs(text, font, sizePx).chars;
}

double glyphOutlineArea(const GlyphOutline& outline) {
  // Green's theorem over each cubic segment in closed form.
  const auto& v = outline.vertices;
  double sum = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    const GlyphVertex& a = v.at(k);
    const GlyphVertex& b = v.at((k + 1) % v.size());
    Pt p0{a.x, a.y}, p1{a.x + a.outX, a.y + a.outY}, p2{b.x + b.inX, b.y + b.inY}, p3{b.x, b.y};
    auto cross = [](Pt u, Pt w) { return u.x * w.y - u.y * w.x; };
    sum += (6 * cross(p0, p1) + 3 * cross(p0, p2) + cross(p0, p3) + 3 * cross(p1, p2) + 3 * cross(p1, p3) +
            6 * cross(p2, p3)) /
           20.0;
  }
  return sum;
}

}  // namespace host
