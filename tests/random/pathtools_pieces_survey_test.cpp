// A survey rather than a check: "Pa_Cut" and "Pa_Connect" through the
// stand-in at many vertex choices on the pieces the automatic cut makes of
// DejaVu glyphs, one row per run with what it did (written, refused and why,
// nothing), so that two builds' records can be set side by side and every
// run whose outcome differs explained. Only the runs where the flatness
// question can turn on more than the area go through the stand-in (their
// outlines or result hold an outline whose shoelace cancels, or a piece
// whose mean width is under a hundredth of its size), and one in ten of the
// others. Each row also holds the thinnest piece the run's geometry makes
// (its fill area, its mean width, its size and whether its shoelace
// cancels), which is what the flatness question turns on.
//
//   SV_PIECE_SURVEY=new.tsv build/dev/sv_slow_tests --gtest_filter=PieceToolsSurvey.Record
//     writes the record (SV_PIECE_SURVEY_SHARD=k/n: only every n-th glyph
//     from the k-th, so that n processes share the work; join their files;
//     SV_PIECE_SURVEY_PX=n: glyphs of n px, 100 by default, so that one build's
//     records at two sizes can be compared too);
//   SV_PIECE_SURVEY=new.tsv SV_PIECE_SURVEY_BASE=old.tsv build/dev/sv_slow_tests
//       --gtest_filter=PieceToolsSurveyRecord.Compare
//     counts the outcomes of both records by tool and prints every run whose
//     outcome differs.
// Without SV_PIECE_SURVEY both are skipped: the survey runs for many minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "path/PathCmdFixture.h"
#include "path/PathCutRow.h"
#include "path/fPathConnect.h"
#include "path/fPathCutGet.h"
#include "path/fPathCutUtil.h"
#include "support/DejaVuSurvey.h"

namespace {

const char* const kFaces[] = {"DejaVuSans",
                              "DejaVuSansMono",
                              "DejaVuSans-BoldOblique",
                              "DejaVuSerif",
                              "DejaVuSerif-Italic",
                              "DejaVuSerif-BoldItalic",
                              "DejaVuSerifCondensed-Italic",
                              "DejaVuSerifCondensed-BoldItalic"};

// Vertex pairs of a piece of n vertices: every pair up to 14 vertices, else
// pairs from 14 spread starts.
std::vector<std::pair<int, int>> fPairs(std::size_t n) {
  std::vector<std::pair<int, int>> out;
  const std::size_t step = std::max<std::size_t>(1, (n + 13) / 14);
  for (std::size_t i = 0; i < n; i += step) {
    for (std::size_t j = i + 1; j < n; ++j) out.emplace_back(static_cast<int>(i), static_cast<int>(j));
  }
  return out;
}

// What the flatness question reads of one outline: its shoelace, the area
// its fill covers, its mean width (fill over half the perimeter, on the
// points and handle ends) and its size (the larger side of their box).
struct Thinness {
  bool cancels = false;
  double fill = 0.0, width = 0.0, size = 0.0;
  double ratio() const { return size > 0.0 ? width / size : 0.0; }
};

Thinness fGetThinness(const std::vector<tVio>& o) {
  Thinness t;
  const std::vector<tPt> pts = fGetVioPts(o);
  double area = 0.0;
  bool ccw = false;
  fGetAreaAndIsCcw(pts, area, ccw);
  t.cancels = fGetIsAlmostZero(area);
  t.fill = fGetFillArea(pts);
  double perimeter = 0.0, x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    perimeter += fGetLen(pts[(k + 1) % pts.size()] - pts[k]);
    x0 = std::min(x0, pts[k].x), x1 = std::max(x1, pts[k].x);
    y0 = std::min(y0, pts[k].y), y1 = std::max(y1, pts[k].y);
  }
  t.size = std::max(x1 - x0, y1 - y0);
  t.width = perimeter > 0.0 ? 2.0 * t.fill / perimeter : 0.0;
  return t;
}

// The thinnest piece of a result (least mean width over size): fill area,
// mean width, size and whether its shoelace cancels (under the tolerance);
// then, after a tab, that width over size.
std::string fThinnest(const tVioss& result) {
  double best = 1e300;
  std::string out = "-";
  for (const std::vector<tVio>& o : result) {
    if (o.size() < 2) continue;
    const Thinness t = fGetThinness(o);
    if (t.ratio() >= best) continue;
    best = t.ratio();
    char b[160];
    std::snprintf(b, sizeof b, "%zuv fill %.4g width %.4g size %.4g%s", o.size(), t.fill, t.width, t.size,
                  t.cancels ? " cancelling" : "");
    out = b;
  }
  char b[40];
  std::snprintf(b, sizeof b, "\t%.3g", best);
  return out + b;
}

struct PieceToolsSurvey : pathcmd::PathCmdFixture {
  pathcmd::PathCutRow row;

  // What one run did: "written", "refused: <why>" or "nothing".
  std::string outcome(const std::string& command, std::size_t historyBefore) {
    const std::vector<std::string> said = dialogs();
    if (!said.empty()) {
      const std::string& text = said.front();
      const std::size_t from = text.find('('), to = text.find(')');
      return "refused: " + (from != std::string::npos && to != std::string::npos && to > from
                                ? text.substr(from + 1, to - from - 1)
                                : text);
    }
    std::vector<std::string> now = history();
    if (now.size() > historyBefore && now.back() != "GetSelectedIndexes") return "written";
    return "nothing (" + command + ")";
  }

  // Runs `command` on a layer holding `pieces`, with `chosen` vertices of
  // them; the outcome.
  std::string runOn(const tVioss& pieces, const std::vector<std::pair<int, std::set<int>>>& chosen,
                    const std::string& command, bool smooth) {
    nextCase();
    setOption("Pa_SmoothEdges", smooth ? "true" : "false");
    std::vector<host::PathShape> shapes;
    for (const std::vector<tVio>& p : pieces) shapes.push_back(pathcmd::toShape(p));
    host::Id layer = host::kNoId;
    const std::vector<host::Id> ps = addShapes(layer, shapes);
    std::vector<std::pair<host::Id, std::set<int>>> sel;
    for (const auto& [k, vs] : chosen) sel.emplace_back(ps.at(static_cast<std::size_t>(k)), vs);
    selectVertices(sel);
    const std::size_t had = history().size();
    run(command);
    return outcome(command, had);
  }
};

// True when an outline of `outlines` has a shoelace under the tolerance,
// or a mean width under a hundredth of its size: only there can the flatness
// question answer otherwise than on the area.
bool fMayBeFlat(const tVioss& outlines) {
  for (const std::vector<tVio>& o : outlines) {
    if (o.size() < 2) return true;
    const Thinness t = fGetThinness(o);
    if (t.cancels || t.ratio() < 0.01) return true;
  }
  return false;
}

TEST_F(PieceToolsSurvey, Record) {
  const char* file = std::getenv("SV_PIECE_SURVEY");
  if (!file) GTEST_SKIP() << "SV_PIECE_SURVEY names the record to write";
  int shard = 0, shards = 1;
  if (const char* s = std::getenv("SV_PIECE_SURVEY_SHARD")) {
    ASSERT_EQ(std::sscanf(s, "%d/%d", &shard, &shards), 2);
  }
  double px = 100.0;
  if (const char* s = std::getenv("SV_PIECE_SURVEY_PX")) {
    ASSERT_EQ(std::sscanf(s, "%lf", &px), 1);
  }
  std::ofstream out(file);
  ASSERT_TRUE(out.good());
  const std::u16string chars = svtest::fSurveyChars();
  long considered = 0, others = 0, ran = 0;
  // A run goes through the stand-in where the sources or the geometry's
  // result may hold a flat outline, and one in ten others.
  const auto survey = [&](const std::string& where, const char* command, const tVioss& sources,
                          const std::vector<std::pair<int, std::set<int>>>& chosen, const tVioss& result, bool smooth) {
    ++considered;
    if (!fMayBeFlat(sources) && !fMayBeFlat(result) && others++ % 10 != 0) return;
    ++ran;
    out << where << '\t' << command << '\t' << runOn(sources, chosen, command, smooth) << '\t' << fThinnest(result)
        << '\n';
  };
  int glyph = -1;
  for (const char* face : kFaces) {
    for (const char16_t ch : chars) {
      if (++glyph % shards != shard) continue;
      nextCase();
      const host::Id layer = addGlyphLayerOf(std::u16string(1, ch), u"G", face, px, true);
      select({layer});
      run("Pa_Cut");
      if (!dialogs().empty() || children(contentsOf(layer)).empty()) continue;
      tVioss pieces;
      for (host::Id p : pathGroups(glyphContents(layer))) pieces.push_back(pathcmd::toVios(pathAt(p)));
      char head[96];
      std::snprintf(head, sizeof head, "%s\tU+%04X", face, static_cast<unsigned>(ch));
      for (const bool smooth : {false, true}) {
        const std::uint8_t sm = smooth ? 1 : 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
          const std::vector<tVio>& piece = pieces[k];
          if (piece.size() < 3) continue;
          const tVioss one{piece};
          for (const auto& [i, j] : fPairs(piece.size())) {
            std::ostringstream where;
            where << head << '\t' << k << '\t' << piece.size() << '\t' << i << '-' << j << '\t' << smooth;
            tVioss cut;
            fPathCutGetOne(one, {{i, j}}, sm, cut);
            survey(where.str(), "Pa_Cut", one, {{0, {i, j}}}, cut, smooth);
            const tVioss sel{{piece.at(static_cast<std::size_t>(i)), piece.at(static_cast<std::size_t>(j))}};
            survey(where.str(), "Pa_Connect", one, {{0, {i, j}}}, fGetConnectedOutlines(one, sel, sm), smooth);
          }
        }
        // One vertex on each of two pieces: the join and the connect of two.
        for (std::size_t a = 0; a < pieces.size(); ++a) {
          for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            const tVioss two{pieces[a], pieces[b]};
            for (int i = 0; i < static_cast<int>(pieces[a].size()); i += 3) {
              for (int j = 0; j < static_cast<int>(pieces[b].size()); j += 3) {
                std::ostringstream where;
                where << head << '\t' << a << '+' << b << '\t' << pieces[a].size() << '+' << pieces[b].size() << '\t'
                      << i << '+' << j << '\t' << smooth;
                tVioss joined;
                fPathCutGetTwo(two, {{i}, {j}}, sm, joined);
                survey(where.str(), "Pa_Cut", two, {{0, {i}}, {1, {j}}}, joined, smooth);
                const tVioss sel{{pieces[a].at(static_cast<std::size_t>(i))},
                                 {pieces[b].at(static_cast<std::size_t>(j))}};
                survey(where.str(), "Pa_Connect", two, {{0, {i}}, {1, {j}}}, fGetConnectedOutlines(two, sel, sm),
                       smooth);
              }
            }
          }
        }
      }
      out.flush();
    }
  }
  std::printf("%ld runs considered, %ld run through the stand-in\n", considered, ran);
}

struct SurveyRow {
  std::string key, tool, outcome, thinnest;
};

std::map<std::string, SurveyRow> fReadRecord(const std::string& file) {
  std::map<std::string, SurveyRow> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream s(line);
    std::string x;
    while (std::getline(s, x, '\t')) f.push_back(x);
    if (f.size() != 10) continue;
    SurveyRow r;
    r.key =
        f[0] + " " + f[1] + " piece " + f[2] + " (" + f[3] + "v) at " + f[4] + (f[5] == "1" ? " smooth " : " ") + f[6];
    r.tool = f[6];
    r.outcome = f[7];
    r.thinnest = f[8] + " (width over size " + f[9] + ")";
    rows[r.key] = r;
  }
  return rows;
}

std::string fKind(const std::string& outcome) {
  if (outcome == "written") return "written";
  if (outcome.rfind("refused: a closed path keeps an area", 0) == 0) return "refused (area)";
  if (outcome.rfind("refused", 0) == 0) return "refused (other)";
  return "nothing";
}

TEST(PieceToolsSurveyRecord, Compare) {
  const char* file = std::getenv("SV_PIECE_SURVEY");
  const char* baseFile = std::getenv("SV_PIECE_SURVEY_BASE");
  if (!file || !baseFile) GTEST_SKIP() << "SV_PIECE_SURVEY and SV_PIECE_SURVEY_BASE name the records to compare";
  const std::map<std::string, SurveyRow> now = fReadRecord(file), base = fReadRecord(baseFile);
  ASSERT_FALSE(now.empty());
  std::map<std::string, std::map<std::string, long>> countsNow, countsBase;
  std::map<std::string, long> changed;
  long missing = 0;
  for (const auto& [key, r] : now) countsNow[r.tool][fKind(r.outcome)]++;
  for (const auto& [key, r] : base) countsBase[r.tool][fKind(r.outcome)]++;
  for (const auto& [key, r] : now) {
    const auto b = base.find(key);
    if (b == base.end()) {
      ++missing;
      continue;
    }
    if (b->second.outcome == r.outcome) continue;
    changed[r.tool + ": " + fKind(b->second.outcome) + " -> " + fKind(r.outcome)]++;
    std::printf("  %s: %s -> %s; thinnest piece: %s\n", key.c_str(), b->second.outcome.c_str(),
                r.outcome.c_str(), r.thinnest.c_str());
  }
  std::printf("%zu runs now, %zu in the base, %ld not in the base\n", now.size(), base.size(), missing);
  for (const auto& [tool, kinds] : countsNow) {
    for (const auto& [kind, n] : kinds) {
      std::printf("  %-12s %-16s base %8ld  now %8ld\n", tool.c_str(), kind.c_str(), countsBase[tool][kind], n);
    }
  }
  for (const auto& [what, n] : changed) std::printf("  changed %s: %ld\n", what.c_str(), n);
}

}  // namespace
