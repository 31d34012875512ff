// What the glyph surveys run over: the 22 installed DejaVu faces and the 176
// characters A-Z, a-z, 0-9, the letters of Latin-1 (with ª µ º) and the Greek
// capitals and small letters.
#pragma once

#include <string>

namespace svtest {

inline const char* const kDejaVuFaces[] = {
    "DejaVuMathTeXGyre",          "DejaVuSans",
    "DejaVuSans-Bold",            "DejaVuSans-BoldOblique",
    "DejaVuSans-ExtraLight",      "DejaVuSans-Oblique",
    "DejaVuSansCondensed",        "DejaVuSansCondensed-Bold",
    "DejaVuSansCondensed-BoldOblique", "DejaVuSansCondensed-Oblique",
    "DejaVuSansMono",             "DejaVuSansMono-Bold",
    "DejaVuSansMono-BoldOblique", "DejaVuSansMono-Oblique",
    "DejaVuSerif",                "DejaVuSerif-Bold",
    "DejaVuSerif-BoldItalic",     "DejaVuSerif-Italic",
    "DejaVuSerifCondensed",       "DejaVuSerifCondensed-Bold",
    "DejaVuSerifCondensed-BoldItalic", "DejaVuSerifCondensed-Italic",
};

inline std::u16string fSurveyChars() {
  std::u16string out;
  for (char16_t c = u'A'; c <= u'Z'; ++c) out += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) out += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) out += c;
  out += u"\u00AA\u00B5\u00BA";
  for (char16_t c = 0x00C0; c <= 0x00FF; ++c) {
    if (c != 0x00D7 && c != 0x00F7) out += c;
  }
  for (char16_t c = 0x0391; c <= 0x03A9; ++c) {
    if (c != 0x03A2) out += c;
  }
  for (char16_t c = 0x03B1; c <= 0x03C9; ++c) out += c;
  return out;
}

}  // namespace svtest
