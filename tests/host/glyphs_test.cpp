#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "host/text/Glyphs.h"
#include "support/TempPath.h"

namespace {

using host::GlyphChar;
using host::GlyphOutline;
using host::GlyphVertex;

GlyphChar one(const std::u16string& text, const std::string& font = "", double size = 100) {
  auto chars = host::glyphOutlines(text, font, size);
  EXPECT_EQ(chars.size(), 1u);
  return chars.at(0);
}

// Area of the outline flattened into many short chords: a check on the closed
// form that does not share its derivation.
double sampledArea(const GlyphOutline& o) {
  double sum = 0;
  const auto& v = o.vertices;
  const int steps = 200;
  for (size_t k = 0; k < v.size(); ++k) {
    const GlyphVertex& a = v.at(k);
    const GlyphVertex& b = v.at((k + 1) % v.size());
    double px[4] = {a.x, a.x + a.outX, b.x + b.inX, b.x}, py[4] = {a.y, a.y + a.outY, b.y + b.inY, b.y};
    auto at = [&](double t, const double* c) {
      double s = 1 - t;
      return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
    };
    for (int i = 0; i < steps; ++i) {
      double t0 = double(i) / steps, t1 = double(i + 1) / steps;
      sum += at(t0, px) * at(t1, py) - at(t1, px) * at(t0, py);
    }
  }
  return sum / 2;
}

struct Box {
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
};
Box vertexBox(const GlyphChar& c) {
  Box box;
  for (const auto& o : c.outlines)
    for (const auto& v : o.vertices) {
      box.l = std::min(box.l, v.x), box.r = std::max(box.r, v.x);
      box.t = std::min(box.t, v.y), box.b = std::max(box.b, v.y);
    }
  return box;
}

TEST(HostGlyphs, OutlineCountsFillsAndHoles) {
  struct Case {
    std::u16string text;
    size_t fills, holes;
  };
  const Case cases[] = {{u"O", 1, 1}, {u"o", 1, 1}, {u"l", 1, 0}, {u"i", 2, 0}, {u"B", 1, 2},
                        {u"8", 1, 2}, {u"%", 3, 2}, {u"\u00e4", 3, 1}, {u"\u00d8", 1, 2}};
  for (const auto& c : cases) {
    GlyphChar g = one(c.text);
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ASSERT_EQ(g.outlines.size(), c.fills + c.holes);
    for (size_t k = 0; k < g.outlines.size(); ++k) {
      double area = host::glyphOutlineArea(g.outlines.at(k));
      if (k < c.fills)
        EXPECT_GT(area, 0) << "fills run clockwise on screen and come first";
      else
        EXPECT_LT(area, 0) << "holes run against the fills and come last";
    }
  }
}

TEST(HostGlyphs, NoRepeatedPointsAndAtLeastTwoVertices) {
  for (const GlyphChar& g : host::glyphOutlines(u"AaBbOoQqRrSs&@8g%\u00e9\u00df")) {
    for (const auto& o : g.outlines) {
      ASSERT_GE(o.vertices.size(), 2u);
      for (size_t k = 0; k < o.vertices.size(); ++k) {
        const auto& a = o.vertices.at(k);
        const auto& b = o.vertices.at((k + 1) % o.vertices.size());
        EXPECT_FALSE(a.x == b.x && a.y == b.y) << "repeated vertex in " << char(g.codePoint);
      }
    }
  }
}

TEST(HostGlyphs, ClosedFormAreaMatchesFlattenedCurve) {
  for (const GlyphChar& g : host::glyphOutlines(u"OSg@")) {
    for (const auto& o : g.outlines) {
      double exact = host::glyphOutlineArea(o), sampled = sampledArea(o);
      EXPECT_NEAR(exact, sampled, std::fabs(sampled) * 1e-4);
    }
  }
}

TEST(HostGlyphs, AreasAreSensible) {
  // 'l' is a bare stem: four corners, straight sides, the box's area.
  GlyphChar l = one(u"l");
  ASSERT_EQ(l.outlines.at(0).vertices.size(), 4u);
  for (const auto& v : l.outlines.at(0).vertices) EXPECT_TRUE(v.inX == 0 && v.inY == 0 && v.outX == 0 && v.outY == 0);
  Box b = vertexBox(l);
  EXPECT_NEAR(host::glyphOutlineArea(l.outlines.at(0)), (b.r - b.l) * (b.b - b.t), 1e-9);

  // The ring of 'O': the hole is smaller than the fill, and the ink is a fair part of the box.
  GlyphChar o = one(u"O");
  double fill = host::glyphOutlineArea(o.outlines.at(0)), hole = -host::glyphOutlineArea(o.outlines.at(1));
  EXPECT_GT(hole, 0.3 * fill);
  EXPECT_LT(hole, 0.9 * fill);
}

TEST(HostGlyphs, CurvesAreRaisedQuadratics) {
  // A cubic raised from a quadratic has both handles pointing at the same
  // control point: p0 + 3/2 (p1 - p0) == p3 + 3/2 (p2 - p3).
  int curves = 0;
  for (const GlyphChar& g : host::glyphOutlines(u"OSsCe3")) {
    for (const auto& o : g.outlines) {
      for (size_t k = 0; k < o.vertices.size(); ++k) {
        const auto& a = o.vertices.at(k);
        const auto& b = o.vertices.at((k + 1) % o.vertices.size());
        bool straight = a.outX == 0 && a.outY == 0 && b.inX == 0 && b.inY == 0;
        if (straight) continue;
        ++curves;
        EXPECT_NEAR(a.x + 1.5 * a.outX, b.x + 1.5 * b.inX, 1e-9);
        EXPECT_NEAR(a.y + 1.5 * a.outY, b.y + 1.5 * b.inY, 1e-9);
      }
    }
  }
  EXPECT_GT(curves, 20);
}

TEST(HostGlyphs, BaselineAndPen) {
  auto chars = host::glyphOutlines(u"xgx");
  ASSERT_EQ(chars.size(), 3u);
  Box x = vertexBox(chars.at(0)), g = vertexBox(chars.at(1));
  EXPECT_NEAR(x.b, 0, 2) << "x sits on the baseline, y down";
  EXPECT_LT(x.t, -40);
  EXPECT_GT(g.b, 15) << "g descends below the baseline";
  EXPECT_EQ(chars.at(0).penX, 0);
  EXPECT_DOUBLE_EQ(chars.at(1).penX, chars.at(0).advance);
  EXPECT_DOUBLE_EQ(chars.at(2).penX, chars.at(0).advance + chars.at(1).advance);
  // The same glyph further along the line is the same outline moved by the pen.
  const auto& a = chars.at(0).outlines.at(0).vertices;
  const auto& c = chars.at(2).outlines.at(0).vertices;
  ASSERT_EQ(a.size(), c.size());
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_NEAR(c.at(k).x - a.at(k).x, chars.at(2).penX, 1e-9);
    EXPECT_EQ(c.at(k).y, a.at(k).y);
  }
}

TEST(HostGlyphs, SizeScalesOutlines) {
  GlyphChar small = one(u"S", "", 50), big = one(u"S", "", 150);
  ASSERT_EQ(small.outlines.at(0).vertices.size(), big.outlines.at(0).vertices.size());
  for (size_t k = 0; k < small.outlines.at(0).vertices.size(); ++k) {
    EXPECT_NEAR(big.outlines.at(0).vertices.at(k).x, 3 * small.outlines.at(0).vertices.at(k).x, 1e-9);
    EXPECT_NEAR(big.outlines.at(0).vertices.at(k).inY, 3 * small.outlines.at(0).vertices.at(k).inY, 1e-9);
  }
  EXPECT_NEAR(big.advance, 3 * small.advance, 1e-9);
}

TEST(HostGlyphs, CharactersBlanksBreaksAndSurrogates) {
  auto chars = host::glyphOutlines(u"a \u00a0b\r\nc\U0001D400\xD800z");
  ASSERT_EQ(chars.size(), 10u);
  EXPECT_TRUE(chars.at(1).outlines.empty());
  EXPECT_GT(chars.at(1).advance, 0);
  EXPECT_TRUE(chars.at(2).outlines.empty()) << "no-break space draws nothing";
  EXPECT_EQ(chars.at(4).ch, u"\r");
  EXPECT_EQ(chars.at(5).ch, u"\n");
  auto layout = host::layoutGlyphs(u"ab\rc");
  EXPECT_GT(layout.lineHeight, 100);
  EXPECT_EQ(chars.at(6).line, 1) << "CR LF breaks once";
  EXPECT_EQ(chars.at(6).penX, 0);
  EXPECT_DOUBLE_EQ(chars.at(6).penY, layout.lineHeight);
  EXPECT_EQ(chars.at(7).ch, std::u16string(u"\U0001D400"));
  EXPECT_EQ(chars.at(7).codePoint, U'\U0001D400');
  EXPECT_EQ(chars.at(8).ch, std::u16string(1, char16_t(0xD800)));
  EXPECT_EQ(chars.at(8).codePoint, U'\uFFFD');
  EXPECT_EQ(chars.at(9).ch, u"z");
  EXPECT_GT(chars.at(9).penX, chars.at(7).penX);
}

TEST(HostGlyphs, FontsByFileName) {
  EXPECT_EQ(host::findFontFile(""), host::defaultFontFile());
  EXPECT_EQ(host::findFontFile("DejaVuSans-Bold"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  EXPECT_EQ(host::findFontFile("DejaVuSans-Bold.ttf"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  EXPECT_EQ(host::findFontFile(host::defaultFontFile()), host::defaultFontFile());
  // OpenType (CFF) and TrueType faces of the other installed families, found
  // by their file names as the reveal tests name them.
  EXPECT_EQ(host::findFontFile("C059-Italic"), "/usr/share/fonts/opentype/urw-base35/C059-Italic.otf");
  EXPECT_EQ(host::findFontFile("FreeSerifItalic"), "/usr/share/fonts/truetype/freefont/FreeSerifItalic.ttf");
  EXPECT_FALSE(one(u"a", "C059-Italic").outlines.empty());
  EXPECT_THROW(host::findFontFile("NoSuchFont-Regular"), std::runtime_error);
  EXPECT_THROW(host::findFontFile("/no/such/font.ttf"), std::runtime_error);
  EXPECT_THROW(host::glyphOutlines(u"a", "", 0), std::runtime_error);

  Box regular = vertexBox(one(u"l")), bold = vertexBox(one(u"l", "DejaVuSans-Bold"));
  EXPECT_GT(bold.r - bold.l, regular.r - regular.l);
}

}  // namespace

namespace {

TEST(HostGlyphs, StylePerUnit) {
  // "ab" with b twice as large and bold: a keeps its own outline, b starts
  // after a's advance and is the bold b at double size.
  auto mixed = host::layoutGlyphs(u"ab", {{"", 100}, {"DejaVuSans-Bold", 200}}).chars;
  auto a = host::glyphOutlines(u"a", "", 100).at(0);
  auto b = host::glyphOutlines(u"b", "DejaVuSans-Bold", 200).at(0);
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_DOUBLE_EQ(mixed.at(1).penX, a.advance);
  EXPECT_DOUBLE_EQ(mixed.at(1).advance, b.advance);
  ASSERT_EQ(mixed.at(1).outlines.size(), b.outlines.size());
  EXPECT_NEAR(mixed.at(1).outlines.at(0).vertices.at(0).x, b.outlines.at(0).vertices.at(0).x + a.advance, 1e-9);
  // Units past the list take its last style.
  auto tail = host::layoutGlyphs(u"abb", {{"", 100}, {"DejaVuSans-Bold", 200}}).chars;
  EXPECT_DOUBLE_EQ(tail.at(2).advance, b.advance);
}

}  // namespace

namespace {

// What a text engine draws as nothing takes no room either, whatever glyph
// the font holds (DejaVu Sans has a hyphen for the soft hyphen and draws the
// missing-glyph box for tags and fillers): between "a" and "b" it has no
// outline, no width, and "b" stands where it stands in "ab". Its neighbours
// outside the default-ignorables draw as before.
TEST(HostGlyphs, DefaultIgnorablesDrawNothing) {
  const std::u16string ignorables[] = {
      u"\u00AD",       u"\u034F",       u"\u061C",       u"\u115F",       u"\u1160",       u"\u17B4",
      u"\u180B",       u"\u180F",       u"\u200B",       u"\u200F",       u"\u202A",       u"\u202E",
      u"\u2060",       u"\u2066",       u"\u2069",       u"\u206F",       u"\u3164",       u"\uFE00",
      u"\uFE0F",       u"\uFEFF",       u"\uFFA0",       u"\uFFF0",       u"\uFFF8",       u"\U0001BCA0",
      u"\U0001D173",   u"\U0001D17A",   u"\U000E0000",   u"\U000E0001",   u"\U000E0041",   u"\U000E007F",
      u"\U000E0100",   u"\U000E01EF",   u"\U000E0FFF",
  };
  const std::vector<GlyphChar> ab = host::glyphOutlines(u"ab");
  for (const std::u16string& x : ignorables) {
    SCOPED_TRACE(testing::Message() << std::hex << host::glyphOutlines(x).at(0).codePoint);
    const std::vector<GlyphChar> chars = host::glyphOutlines(u"a" + x + u"b");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars.at(1).ch, x);
    EXPECT_TRUE(chars.at(1).outlines.empty());
    EXPECT_EQ(chars.at(1).advance, 0);
    EXPECT_EQ(chars.at(2).penX, ab.at(1).penX);
  }
  for (const char16_t* drawn : {u"\u00AC", u"\u00AE", u"\u2010", u"\u3163", u"\uFFA1"}) {
    SCOPED_TRACE(testing::Message() << std::hex << int(drawn[0]));
    EXPECT_FALSE(one(drawn).outlines.empty());
  }
}

// The font search walks the font folders past what it cannot read: links to
// nothing, and folders it cannot open (here because the process may open only
// a few more files, which a walk that holds open every folder it is inside
// runs out of in a deep tree) do not hide a font elsewhere in the same
// folder. The folder is ~/.fonts of a home the test makes.
TEST(HostGlyphs, TheFontSearchGoesOnPastWhatItCannotRead) {
  namespace fs = std::filesystem;
  const fs::path home = tempPath("font-home"), fonts = home / ".fonts";
  fs::remove_all(home);
  fs::create_directories(fonts / "sub");
  const auto unreadable = [&](const std::string& prefix) {
    for (int i = 0; i < 8; ++i) {
      const std::string name = prefix + std::to_string(i);
      fs::create_symlink(home / ("nothing-" + name), fonts / (name + ".ttf"));
      fs::create_symlink(home / ("nothing-" + name), fonts / "sub" / (name + ".ttf"));
      fs::path deep = fonts / ("deep-" + name);
      for (int d = 0; d < 24; ++d) deep /= "d";
      fs::create_directories(deep);
    }
  };
  unreadable("a");
  fs::create_symlink(host::defaultFontFile(), fonts / "sub" / "SvScanProbe.ttf");
  unreadable("b");

  // A new file takes the lowest free number, which must lie below the limit.
  rlim_t open = 0;
  for (auto e = fs::directory_iterator("/proc/self/fd"); e != fs::directory_iterator(); ++e) ++open;
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &kept), 0);
  rlimit few = kept;
  few.rlim_cur = open + 12;
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  std::string found;
  try {
    found = host::findFontFile("SvScanProbe");
  } catch (const std::runtime_error& e) {
    found = e.what();
  }
  setrlimit(RLIMIT_NOFILE, &kept);
  if (oldHome) {
    setenv("HOME", keptHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  EXPECT_EQ(found, (fonts / "sub" / "SvScanProbe.ttf").string());
  fs::remove_all(home);
}

}  // namespace
