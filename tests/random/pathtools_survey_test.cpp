// A survey rather than a check: the path tools' geometry on real outlines
// (every DejaVu character U+0021-U+024F in five faces), each tool at many
// vertex choices, counting the runs whose result the tools now refuse
// because it would leave a closed path without area where the outlines had
// one (fGetLosesArea), against what they did before: the divide refused
// only a cut between neighbours on a straight edge (silently), connect
// counted any piece under three vertices as flat, the others wrote what they
// made. Every newly refused run is told by tool and by the kind of flat
// piece, with a few examples.
//
//   SV_PATH_SURVEY=1 build/dev/sv_slow_tests --gtest_filter=PathToolsSurvey.*
//
// Without SV_PATH_SURVEY it is skipped: it runs for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "path/PathCmdFixture.h"
#include "path/fPathConnect.h"
#include "path/fPathCutGet.h"
#include "path/fPathCutUtil.h"
#include "path/fPathPatch.h"
#include "path/fPathReap.h"
#include "path/fPathSlice.h"

namespace {

const char* const kFaces[] = {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSerif", "DejaVuSerif-Italic", "DejaVuSansMono"};

// The character's outlines in the face; none for a character it lacks.
tVioss fOutlinesOf(char16_t c, const std::string& face) {
  if (host::glyphOutlines(std::u16string(1, c), face).empty()) return {};
  tVioss out = pathcmd::glyph(c, face);
  out.erase(std::remove_if(out.begin(), out.end(), [](const std::vector<tVio>& o) { return o.empty(); }), out.end());
  return out;
}

// Connect's flat question before: under three vertices, or no area.
bool fWasFlat(const std::vector<tVio>& v) { return v.size() < 3 || fGetIsFlatOutline(v); }

bool fLostAreaBefore(const tVioss& sources, const tVioss& result) {
  const auto hasArea = [](const std::vector<tVio>& o) { return !fWasFlat(o); };
  return std::any_of(sources.begin(), sources.end(), hasArea) && std::any_of(result.begin(), result.end(), fWasFlat);
}

// The kind of the first flat piece of a result.
std::string fFlatKind(const tVioss& result) {
  for (const std::vector<tVio>& o : result) {
    if (!fGetIsFlatOutline(o)) continue;
    if (o.size() < 2) return "one vertex";
    bool curved = false;
    double extent = 0.0;
    for (const tVio& v : o) {
      curved = curved || !fGetIsZeroPt(v.tanIn) || !fGetIsZeroPt(v.tanOut);
      extent = std::max(extent, fGetLen(v.pt - o.front().pt));
    }
    if (extent < 1e-6) return std::to_string(o.size()) + " coincident vertices";
    return std::to_string(o.size()) + " vertices on one line" + (curved ? " (handles along it)" : "");
  }
  return "none";
}

struct Tally {
  long runs = 0, made = 0, refusedBefore = 0, refusedNow = 0, newly = 0, lifted = 0;
  std::map<std::string, long> kinds;
  std::vector<std::string> examples;
};

std::map<std::string, Tally> gTallies;

// One run of one tool: `before` whether the old build refused it, `result`
// what the geometry makes, `sources` the outlines it would replace.
void fCount(const std::string& tool, const std::string& where, bool before, const tVioss& sources,
            const tVioss& result) {
  Tally& t = gTallies[tool];
  ++t.runs;
  if (result.empty()) return;
  ++t.made;
  const bool now = fGetLosesArea(sources, result);
  t.refusedBefore += before;
  t.refusedNow += now;
  if (now && !before) {
    ++t.newly;
    const std::string kind = fFlatKind(result);
    if (t.kinds[kind]++ < 3) t.examples.push_back(where + ": " + kind);
  }
  if (before && !now) {
    ++t.lifted;
    if (t.examples.size() < 40) t.examples.push_back(where + ": no longer refused");
  }
}

std::vector<int> fPicks(std::size_t n, std::size_t most) {
  std::vector<int> out;
  const std::size_t step = std::max<std::size_t>(1, (n + most - 1) / most);
  for (std::size_t i = 0; i < n; i += step) out.push_back(static_cast<int>(i));
  return out;
}

std::string fWhere(const char* face, char16_t c, const std::string& at) {
  char b[64];
  std::snprintf(b, sizeof b, "%s U+%04X ", face, static_cast<unsigned>(c));
  return b + at;
}

void fSurveyGlyph(const char* face, char16_t c, const tVioss& outlines) {
  const A_Matrix4 id = fGetIdtMtx();
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    const std::vector<tVio>& ol = outlines[o];
    const std::size_t n = ol.size();
    tVioss others;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      if (k != o) others.push_back(outlines[k]);
    }
    // Slice from every vertex, four ways.
    for (std::size_t i = 0; i < n; ++i) {
      for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        const tSliceDt s = fGetSlice(id, outlines, static_cast<int>(o), ol[i], false, angle);
        tVioss sources;
        for (int k : s.usedIdxs) sources.push_back(outlines.at(static_cast<std::size_t>(k)));
        fCount("slice", fWhere(face, c, std::to_string(o) + ":" + std::to_string(i) + "@" +
                                            std::to_string(static_cast<int>(angle))),
               false, sources, s.pieces);
      }
    }
    // Pairs of vertices of one outline: divide, reap, connect (single vertices).
    for (int i : fPicks(n, 40)) {
      for (std::size_t jj = static_cast<std::size_t>(i) + 1; jj < n; ++jj) {
        const int j = static_cast<int>(jj);
        const std::string at = std::to_string(o) + ":" + std::to_string(i) + "-" + std::to_string(j);
        tVioss one{ol}, result;
        fPathCutGetOne(one, {{i, j}}, 0, result);
        fCount("cut divide", fWhere(face, c, at), fGetIsFlatCut(ol, i, j), one, result);
        // The two pieces patched back, beside the glyph's other outlines.
        if (!result.empty()) {
          tVioss all = result;
          all.insert(all.end(), others.begin(), others.end());
          const tVioss& merged = all;
          std::vector<std::vector<int>> shared;
          std::vector<tPt> pts;
          fGetAllEqIdxss(merged, shared, pts);
          std::vector<int> touched;
          tVioss made;
          if (!pts.empty()) fGetPatchedOutlines(pts, merged, shared, touched, made);
          tVioss srcs;
          for (int k : touched) srcs.push_back(merged.at(static_cast<std::size_t>(k)));
          fCount("patch (a divide patched back)", fWhere(face, c, at), false, srcs, made);
        }
        tVioss sel{{ol.at(static_cast<std::size_t>(i)), ol.at(jj)}}, reaped;
        fPathReapGet(one, sel, 0, 1, nullptr, reaped, &others);
        fCount("reap (one outline)", fWhere(face, c, at), false, one, reaped);
        const tVioss connected = fGetConnectedOutlines(one, sel, 0);
        fCount("connect (one outline)", fWhere(face, c, at), fLostAreaBefore(one, connected), one, connected);
      }
    }
    // One vertex on this outline and one on a later one: join, reap, connect;
    // two on this one and one on the other: traverse.
    for (std::size_t p = o + 1; p < outlines.size(); ++p) {
      const std::vector<tVio>& ol2 = outlines[p];
      tVioss two{ol, ol2};
      for (int i : fPicks(n, 15)) {
        for (int j : fPicks(ol2.size(), 15)) {
          const std::string at = std::to_string(o) + ":" + std::to_string(i) + "+" + std::to_string(p) + ":" +
                                 std::to_string(j);
          tVioss joined;
          fPathCutGetTwo(two, {{i}, {j}}, 0, joined);
          fCount("cut join", fWhere(face, c, at), false, two, joined);
          tVioss sel{{ol.at(static_cast<std::size_t>(i))}, {ol2.at(static_cast<std::size_t>(j))}}, reaped;
          fPathReapGet(two, sel, 0, 1, nullptr, reaped, &others);
          fCount("reap (two outlines)", fWhere(face, c, at), false, two, reaped);
          const tVioss connected = fGetConnectedOutlines(two, sel, 0);
          fCount("connect (two outlines)", fWhere(face, c, at), fLostAreaBefore(two, connected), two, connected);
        }
      }
      for (int i : fPicks(n, 8)) {
        for (int i2 : fPicks(n, 8)) {
          if (i2 <= i) continue;
          for (int j : fPicks(ol2.size(), 6)) {
            for (const bool ccw : {false, true}) {
              tVioss sel{{ol.at(static_cast<std::size_t>(i)), ol.at(static_cast<std::size_t>(i2))},
                         {ol2.at(static_cast<std::size_t>(j))}},
                  result;
              fPathCutGetTraverse(two, sel, 0, ccw ? 1 : 0, result);
              fCount("cut traverse",
                     fWhere(face, c, std::to_string(o) + ":" + std::to_string(i) + "," + std::to_string(i2) + "+" +
                                         std::to_string(p) + ":" + std::to_string(j)),
                     false, two, result);
            }
          }
        }
      }
    }
  }
}

TEST(PathToolsSurvey, DejaVuOutlines) {
  if (!std::getenv("SV_PATH_SURVEY")) GTEST_SKIP() << "set SV_PATH_SURVEY=1 to run the survey";
  long glyphs = 0, outlines = 0;
  for (const char* face : kFaces) {
    for (char16_t c = 0x21; c <= 0x24F; ++c) {
      if (c >= 0x7F && c <= 0xA0) continue;
      const tVioss o = fOutlinesOf(c, face);
      if (o.empty()) continue;
      ++glyphs;
      outlines += static_cast<long>(o.size());
      fSurveyGlyph(face, c, o);
    }
  }
  std::printf("%ld glyphs, %ld outlines\n", glyphs, outlines);
  std::printf("%-32s %9s %9s %9s %9s %9s %9s\n", "tool", "runs", "made", "refused", "now", "newly", "lifted");
  for (const auto& [tool, t] : gTallies) {
    std::printf("%-32s %9ld %9ld %9ld %9ld %9ld %9ld\n", tool.c_str(), t.runs, t.made, t.refusedBefore, t.refusedNow,
                t.newly, t.lifted);
    for (const auto& [kind, count] : t.kinds) std::printf("    %-40s %ld\n", kind.c_str(), count);
    for (const std::string& e : t.examples) std::printf("      e.g. %s\n", e.c_str());
  }
}

}  // namespace
