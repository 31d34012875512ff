// The survey of what written glyphs show as their sliders run: a-z, A-Z and
// 0-9 of six faces (DejaVu Sans, Serif and Serif Italic, C059 Roman and
// Italic, FreeSerif Italic) cut, divided and made through the stand-in, each
// piece's layer measured at every slider value. Lists every layer whose
// share of its glyph falls by more than 1 % somewhere, and a digest of what
// the make wrote on each layer, so that two builds can be compared line by
// line. It takes minutes, so it runs only when asked for:
//   SV_SURVEY=1 build/dev/sv_tests --gtest_filter='LnRevealSurvey.*'
// (SV_SURVEY_OUT=file writes every layer's line there; SV_SURVEY_NO_TIPS=1
// writes the glyphs on with their round tips hidden; SV_SURVEY_FACES=a,b
// surveys those faces instead, by their file names without ".ttf" or ".otf";
// SV_SURVEY_WHOLE=1 makes each glyph's layer uncut, at 150 px, listing only
// those the make writes on; SV_SURVEY_STEPS=n measures n values to a unit of
// the slider; SV_SURVEY_CHARS=abc surveys only those characters).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "LnRevealFixture.h"

namespace {

using LnRevealSurvey = lnreveal::LnRevealFixture;

const char* const kRevealFaces[] = {"DejaVuSans",  "DejaVuSerif",  "DejaVuSerif-Italic",
                                    "C059-Roman",  "C059-Italic",  "FreeSerifItalic"};

}  // namespace

TEST_F(LnRevealSurvey, Faces) {
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1 to run the survey";
  const std::u16string chars = lnreveal::fRevealSurveyChars();
  const bool hideTips = std::getenv("SV_SURVEY_NO_TIPS") != nullptr;
  const bool whole = std::getenv("SV_SURVEY_WHOLE") != nullptr;
  const int perUnit = std::getenv("SV_SURVEY_STEPS") ? std::max(1, std::atoi(std::getenv("SV_SURVEY_STEPS"))) : 1;
  std::vector<std::string> faces = lnreveal::fRevealSurveyFaces();
  if (faces.empty()) faces.assign(std::begin(kRevealFaces), std::end(kRevealFaces));
  std::ostringstream all;
  int layers = 0, dips = 0;
  for (const std::string& faceName : faces) {
    const char* face = faceName.c_str();
    int faceLayers = 0, faceDips = 0;
    for (char16_t ch : chars) {
      const std::u16string s(1, ch);
      const std::vector<lnreveal::tRevealed> rs = revealed(s, face, hideTips, whole, perUnit);
      for (std::size_t k = 0; k < rs.size(); ++k) {
        const lnreveal::tRevealed& r = rs[k];
        ++faceLayers;
        const bool dip = r.dip.depth > 0.01;
        if (dip) ++faceDips;
        char line[256];
        std::snprintf(line, sizeof line, "%s %c %zu/%zu dip %.1f %% (%g -> %g) content %016zx shares %016zx\n", face,
                      static_cast<char>(ch), k + 1, rs.size(), r.dip.depth * 100,
                      static_cast<double>(r.dip.from) / perUnit, static_cast<double>(r.dip.to) / perUnit,
                      contentDigest(r.layer), std::hash<std::string>{}([&] {
                        std::string t;
                        char b[16];
                        for (double v : r.shares) {
                          std::snprintf(b, sizeof b, "%.4f,", v);
                          t += b;
                        }
                        return t;
                      }()));
        all << line;
        if (dip) std::printf("%s", line);
      }
    }
    std::printf("%s: %d layers, %d dip by more than 1 %%\n", face, faceLayers, faceDips);
    layers += faceLayers;
    dips += faceDips;
  }
  std::printf("all: %d layers, %d dip by more than 1 %%\n", layers, dips);
  if (const char* path = std::getenv("SV_SURVEY_OUT")) std::ofstream(path) << all.str();
}
