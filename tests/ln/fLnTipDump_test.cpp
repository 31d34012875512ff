// The make's reveal measure laid bare, so that two builds can be compared
// value for value: for a-z, A-Z and 0-9 of DejaVu Sans and C059 Italic, each
// glyph whole and cut, every layer's holds and its shares (with those holds,
// with none, and with a hold of its own over 20 to 45). It takes a while, so
// it runs only when asked for:
//   SV_TIP_DUMP=file build/dev/sv_tests --gtest_filter='LnTipDump.*'
// (SV_TIP_DUMP_CHARS=abc dumps only those characters).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LnPieceFixture.h"
#include "ln/fLnBone.h"
#include "ln/fLnStroke.h"
#include "ln/fLnTip.h"

namespace {

using LnTipDump = lnpiece::LnPieceFixture;

void fDumpShares(std::ostringstream& out, const char* what, const std::vector<double>& shares) {
  out << what << ' ' << shares.size();
  char b[32];
  for (double v : shares) {
    std::snprintf(b, sizeof b, " %.17g", v);
    out << b;
  }
  out << '\n';
}

}  // namespace

TEST_F(LnTipDump, Faces) {
  const char* path = std::getenv("SV_TIP_DUMP");
  if (!path) GTEST_SKIP() << "set SV_TIP_DUMP=file to dump the measure";
  std::u16string chars;
  for (char16_t c = u'a'; c <= u'z'; ++c) chars += c;
  for (char16_t c = u'A'; c <= u'Z'; ++c) chars += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) chars += c;
  if (const char* asked = std::getenv("SV_TIP_DUMP_CHARS")) chars = std::u16string(asked, asked + std::strlen(asked));
  setOption("Gl_HideRoundedTips", "false");
  std::ostringstream out;
  for (const char* face : {"DejaVuSans", "C059-Italic"}) {
    for (char16_t ch : chars) {
      const std::u16string s(1, ch);
      for (const bool whole : {true, false}) {
        const std::vector<lnpiece::tPiece> pieces = whole ? wholePiece(s, face) : cutPieces(s, face, 120);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
          std::vector<tVioEx> outline = pieces[k].outline;
          tStrokeDt st;
          fLnGetStroke(outline, pieces[k].rect, tPinDt{}, pieces[k].options, pieces[k].fromGp, st);
          out << "layer " << face << ' ' << static_cast<char>(ch) << (whole ? " whole " : " cut ") << k + 1 << '/'
              << pieces.size() << '\n';
          if (!st.ends.found) continue;
          tGeoDt geo;
          fLnGetGeoLn(st.ring, st.sels, geo);
          std::vector<double> shares;
          const std::vector<tTipHold> holds =
              fGetTipHoldsAndShares(geo.loop, st.ring, st.vt.midPars, st.vt.parsA, st.vt.parsB, st.vt.decay, shares);
          out << "holds " << holds.size();
          char b[128];
          for (const tTipHold& h : holds) {
            std::snprintf(b, sizeof b, " [%.17g %.17g %.17g %.17g]", h.from, h.to, h.start, h.end);
            out << b;
          }
          out << '\n';
          fDumpShares(out, "held", shares);
          fDumpShares(
              out, "plain",
              fGetLayerShares(geo.loop, st.ring, st.vt.midPars, st.vt.parsA, st.vt.parsB, st.vt.decay, {}, 1, 999));
          const std::vector<tTipHold> own{tTipHold{20.0, 45.0, 0.3, 0.34}};
          fDumpShares(
              out, "own",
              fGetLayerShares(geo.loop, st.ring, st.vt.midPars, st.vt.parsA, st.vt.parsB, st.vt.decay, own, 1, 999));
        }
      }
    }
  }
  std::ofstream(path) << out.str();
}
