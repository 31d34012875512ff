// The survey of how far written layers fall below what they showed, measured
// at every tenth of the slider, to compare two builds layer by layer: whole
// glyphs made uncut (150 px, one layer a glyph) in six upright faces, and
// the one-click write-on of every letter and digit (120 px, one text a
// character) in twelve italic and oblique faces, tips shown and hidden.
// Each layer's line names it and gives a digest of what the make wrote on
// it, and its deepest fall; a layer whose digest two builds share shows the
// same, so a run may measure only the layers listed in a file (by the line's
// start up to " digest"). It takes hours at one process, so it runs only
// when asked for, in parts:
//   SV_SURVEY=1 SV_TEST_PART=3/8 SV_SURVEY_OUT=part3 build/rel/sv_tests --gtest_filter='LnFallSurvey.*'
// (SV_SURVEY_FACES=a,b and SV_SURVEY_CHARS=abc narrow it; SV_SURVEY_TIPS=shown
// or hidden one way only; SV_SURVEY_DIGESTS=1 writes the digests without
// measuring; SV_SURVEY_ONLY=file measures only the layers it lists;
// SV_SURVEY_STEP=px the rows' spacing, 0.1 unless set). SV_SURVEY_ALL=1
// runs instead over every face the setup script installs (the DejaVu, URW
// base 35, FreeFont and Liberation folders), each whole and written on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LnRevealFixture.h"
#include "support/RevealMeasure.h"
#include "support/TestPart.h"

namespace {

struct tFallFace {
  std::string face;
  bool whole;  // uncut glyphs made; else the one-click write-on of a text
};

const tFallFace kFallFaces[] = {
    {"DejaVuSans", true},           {"DejaVuSerif", true},           {"C059-Roman", true},
    {"LiberationSans-Regular", true}, {"FreeSerif", true},           {"NimbusSans-Regular", true},
    {"NimbusRoman-Italic", false},  {"NimbusSans-Italic", false},    {"P052-Italic", false},
    {"URWBookman-LightItalic", false}, {"URWGothic-BookOblique", false}, {"Z003-MediumItalic", false},
    {"LiberationSerif-Italic", false}, {"LiberationSans-Italic", false}, {"FreeSansOblique", false},
    {"FreeMonoOblique", false},     {"FreeSerifBoldItalic", false},  {"C059-BdIta", false},
};

// Every face in the folders the setup script's font packages fill (by file
// name, as the tables above name them), in order of name, each made whole
// and written on.
std::vector<tFallFace> fEveryFace() {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/urw-base35",
                             "/usr/share/fonts/truetype/freefont", "/usr/share/fonts/truetype/liberation2"}) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".ttf" || ext == ".otf") names.insert(e.path().stem().string());
    }
  }
  std::vector<tFallFace> out;
  for (const std::string& name : names) {
    out.push_back({name, true});
    out.push_back({name, false});
  }
  return out;
}

using LnFallSurvey = lnreveal::LnRevealFixture;

std::set<std::string> fListed(const char* path) {
  std::set<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(" digest");
    out.insert(at == std::string::npos ? line : line.substr(0, at));
  }
  return out;
}

}  // namespace

TEST_F(LnFallSurvey, Faces) {
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1 to run the survey";
  const std::u16string chars = lnreveal::fRevealSurveyChars();
  const std::vector<std::string> faces = lnreveal::fRevealSurveyFaces();
  const char* tipsAsked = std::getenv("SV_SURVEY_TIPS");
  const bool digestsOnly = std::getenv("SV_SURVEY_DIGESTS") != nullptr;
  const bool listed = std::getenv("SV_SURVEY_ONLY") != nullptr;
  const std::set<std::string> only = listed ? fListed(std::getenv("SV_SURVEY_ONLY")) : std::set<std::string>{};
  const double step = std::getenv("SV_SURVEY_STEP") ? std::atof(std::getenv("SV_SURVEY_STEP")) : 0.1;
  std::ofstream out(std::getenv("SV_SURVEY_OUT") ? std::getenv("SV_SURVEY_OUT") : "/dev/null");
  const std::vector<tFallFace> all =
      std::getenv("SV_SURVEY_ALL") ? fEveryFace() : std::vector<tFallFace>(std::begin(kFallFaces), std::end(kFallFaces));
  for (const tFallFace& f : all) {
    if (!faces.empty() && std::find(faces.begin(), faces.end(), f.face) == faces.end()) continue;
    for (const bool hideTips : {false, true}) {
      if (tipsAsked && std::string(tipsAsked) != (hideTips ? "hidden" : "shown")) continue;
      for (char16_t ch : chars) {
        if (!svtest::inPart()) continue;
        const std::u16string s(1, ch);
        const std::vector<host::Id> made = f.whole ? writtenWhole(s, f.face, hideTips) : writtenOn(s, f.face, hideTips);
        for (std::size_t k = 0; k < made.size(); ++k) {
          char key[160];
          std::snprintf(key, sizeof key, "%s %s %s %c %zu/%zu", f.whole ? "whole" : "writeon", f.face.c_str(),
                        hideTips ? "hidden" : "shown", static_cast<char>(ch), k + 1, made.size());
          char line[320];
          std::snprintf(line, sizeof line, "%s digest %016zx", key, contentDigest(made[k]));
          std::string text = line;
          if (!digestsOnly && (!listed || only.count(key) > 0)) {
            const svtest::tRevealDip dip =
                svtest::deepestDip(svtest::revealedShares(project(), made[k], step, 10));
            std::snprintf(line, sizeof line, " fall %.2f %% (%.1f -> %.1f)", dip.depth * 100, dip.from / 10.0,
                          dip.to / 10.0);
            text += line;
          }
          out << text << "\n" << std::flush;
        }
      }
    }
  }
}
