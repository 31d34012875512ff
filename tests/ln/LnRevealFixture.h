// Glyphs written on through the stand-in, as a new user writes them: the
// character's layer (120 px, with its fill) cut automatically, divided and
// made with a 20-frame write-on, and what each piece's layer shows as its
// slider runs 0 to 100 (svtest::revealedShares).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LnMakeFixture.h"
#include "host/model/TextLayout.h"
#include "host/model/Utf.h"
#include "support/RevealMeasure.h"

namespace lnreveal {

// The characters a survey runs over: a-z, A-Z, 0-9, or those SV_SURVEY_CHARS
// names.
inline std::u16string fRevealSurveyChars() {
  std::u16string chars;
  for (char16_t c = u'a'; c <= u'z'; ++c) chars += c;
  for (char16_t c = u'A'; c <= u'Z'; ++c) chars += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) chars += c;
  if (const char* asked = std::getenv("SV_SURVEY_CHARS")) chars = std::u16string(asked, asked + std::strlen(asked));
  return chars;
}

// The faces SV_SURVEY_FACES names (file names, comma-separated); none when
// it is not set.
inline std::vector<std::string> fRevealSurveyFaces() {
  std::vector<std::string> faces;
  if (const char* asked = std::getenv("SV_SURVEY_FACES")) {
    std::istringstream list(asked);
    for (std::string face; std::getline(list, face, ',');) {
      if (!face.empty()) faces.push_back(face);
    }
  }
  return faces;
}

struct tRevealed {
  host::Id layer = host::kNoId;
  std::vector<double> shares;  // per slider value 0..100, of the layer's glyph
  svtest::tRevealDip dip;
};

struct LnRevealFixture : lnmake::LnMakeFixture {
  // The character's layer on a fresh project, selected, with a 20-frame
  // write-on asked for.
  host::Id glyphLayer(const std::u16string& ch, const std::string& font, double size, bool hideTips) {
    nextCase();
    setOption("An_EtDuration", "20");
    setOption("Gl_HideRoundedTips", hideTips ? "true" : "false");
    const host::Id layer = addGlyphLayerOf(ch, ch, font, size, true);
    select({layer});
    return layer;
  }

  // Cut, divide and make one character of `font` (a font file name) on a
  // fresh project; the pieces' layers stay selected.
  std::vector<host::Id> written(const std::u16string& ch, const std::string& font, bool hideTips = false) {
    glyphLayer(ch, font, 120, hideTips);
    run("Pa_Cut");
    run("La_Divide");
    run("An_Make");
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      if (e.layer != host::kNoId) out.push_back(e.layer);
    }
    return out;
  }

  // The character's layer (150 px, with its fill) made as it is, uncut;
  // nothing when the make leaves it without a write-on.
  std::vector<host::Id> writtenWhole(const std::u16string& ch, const std::string& font, bool hideTips = false) {
    const host::Id layer = glyphLayer(ch, font, 150, hideTips);
    run("An_Make");
    if (child(effectsOf(layer), u"SV_Value") == host::kNoId) return {};
    return {layer};
  }

  // The text as a layer of `font` (120 px), written on in one click with a
  // 20-frame write-on; its stroke layers.
  std::vector<host::Id> writtenOn(const std::u16string& text, const std::string& font, bool hideTips = false) {
    nextCase();
    setOption("An_EtDuration", "20");
    setOption("Gl_HideRoundedTips", hideTips ? "true" : "false");
    host::CharStyle style;
    style.size = 120;
    style.font = font;
    const host::Id layer = host::addTextLayer(project(), comp, host::makeText(text, style), u"Text");
    setNum(lyrTfm(layer, "ADBE Position"), 100, 300, 0);
    select({layer});
    run("Gl_Writeon");
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      if (e.layer != host::kNoId && e.layer != layer) out.push_back(e.layer);
    }
    return out;
  }

  // What each piece (or the whole glyph, `whole`) shows at every slider
  // value, `perUnit` values to a unit of the slider.
  std::vector<tRevealed> revealed(const std::u16string& ch, const std::string& font, bool hideTips = false,
                                  bool whole = false, int perUnit = 1) {
    std::vector<tRevealed> out;
    for (host::Id l : whole ? writtenWhole(ch, font, hideTips) : written(ch, font, hideTips)) {
      tRevealed r;
      r.layer = l;
      r.shares = svtest::revealedShares(project(), l, 0.05, perUnit);
      r.dip = svtest::deepestDip(r.shares);
      out.push_back(r);
    }
    return out;
  }

  // The deepest dip of any piece of the character.
  double deepestDip(const std::u16string& ch, const std::string& font, bool hideTips = false) {
    double d = 0.0;
    for (const tRevealed& r : revealed(ch, font, hideTips)) d = std::max(d, r.dip.depth);
    return d;
  }

  // Expects the layer never to show less, by more than `most` of its glyph,
  // than it showed at a smaller slider value, drawn at every tenth.
  void expectFallsAtMost(host::Id layer, double most) {
    const svtest::tRevealDip dip = svtest::deepestDip(svtest::revealedShares(project(), layer, 0.1, 10));
    EXPECT_LE(dip.depth, most) << "falls from " << dip.from / 10.0 << " to " << dip.to / 10.0;
  }

  // A glyph written whole (An_Make, a layer) or by the one-click write-on,
  // and the most of its glyph each of its layers may fall.
  struct tFallCase {
    const char16_t* ch;
    const char* face;
    bool whole;
    double most = 0.01;
  };

  // Writes the case's glyph, expects `layers` layers of it (0: at least
  // one) and each to fall no more than the case allows at any tenth.
  void expectWrittenFallsAtMost(const tFallCase& c, std::size_t layers = 0) {
    SCOPED_TRACE(std::string(c.face) + " " + host::toUtf8(c.ch));
    const std::vector<host::Id> made = c.whole ? writtenWhole(c.ch, c.face) : writtenOn(c.ch, c.face);
    if (layers == 0) {
      ASSERT_FALSE(made.empty());
    } else {
      ASSERT_EQ(made.size(), layers);
    }
    for (host::Id layer : made) expectFallsAtMost(layer, c.most);
  }

  // A digest of what the make wrote on the layer: every expression text and
  // the stroke loop and bone paths.
  static std::size_t contentDigest(host::Id layer) {
    std::string all;
    std::function<void(host::Id)> walk = [&](host::Id id) {
      const host::Property* pr = host::findProp(project(), id);
      if (!pr) return;
      if (!pr->expression.empty()) all += host::toUtf8(pr->expression) + "\n";
      if (pr->name == u"SV_Stroke" || pr->name == u"SV_Bone") {
        const host::PathShape s = pathAt(id);
        char buf[64];
        for (const host::Vertex& v : s.vertices) {
          std::snprintf(buf, sizeof buf, "%.6f,%.6f;", v.x, v.y);
          all += buf;
        }
        all += "\n";
      }
      for (host::Id c : pr->children) walk(c);
    };
    walk(host::findLayer(project(), layer)->root);
    return std::hash<std::string>{}(all);
  }
};

}  // namespace lnreveal
