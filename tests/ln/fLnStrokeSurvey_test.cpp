// The survey of the make over every glyph piece of the installed DejaVu
// faces: each character cut and divided through the stand-in, each piece's
// stroke built as the make builds it and by the pairs that chose each other
// alone. Lists every piece whose make differs, with the share of the centre
// line outside the outline both ways. It takes minutes, so it runs only when
// asked for:
//   SV_SURVEY=1 build/dev/sv_tests --gtest_filter='LnStrokeSurvey.*'
// (SV_SURVEY_OUT=file also writes the list there).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LnPieceFixture.h"
#include "ln/fLnStroke.h"
#include "support/DejaVuSurvey.h"

namespace {

using LnStrokeSurvey = lnpiece::LnPieceFixture;

using svtest::fSurveyChars;
using svtest::kDejaVuFaces;

std::string fUtf8(char16_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string fPercent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %%", share * 100.0);
  return buf;
}

tStrokeDt fStroke(const lnpiece::tPiece& p, bool othersNever) {
  std::vector<tVioEx> outline = p.outline;
  tStrokeDt s;
  fLnGetStroke(outline, p.rect, tPinDt{}, p.options, p.fromGp, s, othersNever);
  return s;
}

}  // namespace

TEST_F(LnStrokeSurvey, DejaVuPieces) {
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1 to run the survey";
  const std::u16string chars = fSurveyChars();
  ASSERT_EQ(chars.size(), 176u);
  std::ostringstream list;
  int glyphs = 0, pieces = 0, noEnds = 0, plainOut = 0, differ = 0, lessNotIn = 0;
  for (const char* face : kDejaVuFaces) {
    for (char16_t ch : chars) {
      ++glyphs;
      const std::vector<lnpiece::tPiece> ps = cutPieces(std::u16string(1, ch), face);
      for (std::size_t k = 0; k < ps.size(); ++k) {
        ++pieces;
        const tStrokeDt plain = fStroke(ps[k], true);
        const tStrokeDt made = fStroke(ps[k], false);
        if (!plain.ends.found) {
          ++noEnds;
          continue;
        }
        EXPECT_EQ(made.plainOutside, plain.outside);
        if (plain.outside >= SV_STROKE_OUTSIDE) ++plainOut;
        if (!made.othersKept) {
          if (made.othersOutside >= 0 && made.othersOutside < plain.outside) ++lessNotIn;
          continue;
        }
        ++differ;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
        list << face << " | " << fUtf8(ch) << " (" << code << ") | piece " << k + 1 << " of " << ps.size() << " | "
             << fPercent(plain.outside) << " | " << fPercent(made.outside) << " | " << plain.vt.bone.size()
             << " -> " << made.vt.bone.size() << " vertices\n";
      }
    }
  }
  std::ostringstream sum;
  sum << glyphs << " glyphs, " << pieces << " pieces (" << noEnds << " without ends); " << plainOut
      << " with 5 % or more of the plain centre line outside; " << differ << " made with the other choices; "
      << lessNotIn << " where the other choices leave less outside, but 5 % or more\n";
  std::printf("%s%s", list.str().c_str(), sum.str().c_str());
  if (const char* path = std::getenv("SV_SURVEY_OUT")) std::ofstream(path) << list.str() << sum.str();
}
