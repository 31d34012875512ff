// A survey rather than a check: the automatic cut of every glyph of the
// DejaVu faces (A-Z, a-z, 0-9, the letters of Latin-1 and the Greek letters:
// 176 characters in 22 faces), each on a layer turned by the four right
// angles and six other angles and standing at four places, one row per cut
// (154,880 cuts). A build's record is compared with another build's to see,
// and explain, every glyph a change of the automatic cut reaches.
//
//   SV_GLYPH_SURVEY=new.tsv build/dev/sv_slow_tests --gtest_filter=GlyphSurvey.Record
//     writes the record (SV_GLYPH_SURVEY_SHARD=k/n: only every n-th face from
//     the k-th, so that n processes share the work; join their files after);
//   SV_GLYPH_SURVEY=new.tsv [SV_GLYPH_SURVEY_BASE=old.tsv] build/dev/sv_slow_tests
//       --gtest_filter=GlyphSurveyRecord.Compare
//     reads a record and prints the cases that come apart when turned (not
//     as many pieces as upright at the same place), the glyph-angle cases
//     cut into other pieces than upright (in piece count, and in any way),
//     the cases moved apart (other pieces, in layer space, than at the first
//     place) and the pieces that run as holes run; with a base record,
//     every case whose pieces differ between the two builds: one by one,
//     except turned cases now cut into the upright layer's very pieces,
//     which are told by character, angle and face.
// Without SV_GLYPH_SURVEY both are skipped: the whole survey runs for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/text/Glyphs.h"
#include "path/PathCmdFixture.h"
#include "path/PathGeoFixture.h"
#include "support/DejaVuSurvey.h"

namespace {

const double kAngles[] = {0.0, 90.0, 180.0, 270.0, 30.0, 44.0, 100.0, 150.0, 225.0, 300.0};
const double kPlaces[][2] = {{0, 0}, {123.4, 567.8}, {-20000, 45000}, {437.25, 61.5}};

std::string fHex(char16_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
  return b;
}

// One piece: its vertex count, area and first vertex, in layer space.
struct Piece {
  std::size_t n = 0;
  double area = 0.0, x = 0.0, y = 0.0;
};

struct Row {
  std::string face, ch;
  int angle = 0, place = 0;
  std::vector<Piece> pieces;
  std::string dialog;
};

std::string fFormat(const Row& r) {
  std::ostringstream o;
  o.precision(17);
  o << r.face << '\t' << r.ch << '\t' << r.angle << '\t' << r.place << '\t' << r.pieces.size() << '\t';
  for (std::size_t k = 0; k < r.pieces.size(); ++k) {
    const Piece& p = r.pieces[k];
    o << (k ? ";" : "") << p.n << ':' << p.area << ':' << p.x << ',' << p.y;
  }
  o << '\t' << (r.dialog.empty() ? "-" : "dialog");
  return o.str();
}

bool fParse(const std::string& line, Row& r) {
  std::istringstream in(line);
  std::string angle, place, count, pieces;
  if (!std::getline(in, r.face, '\t') || !std::getline(in, r.ch, '\t') || !std::getline(in, angle, '\t') ||
      !std::getline(in, place, '\t') || !std::getline(in, count, '\t') || !std::getline(in, pieces, '\t') ||
      !std::getline(in, r.dialog)) {
    return false;
  }
  r.angle = std::stoi(angle);
  r.place = std::stoi(place);
  if (r.dialog == "-") r.dialog.clear();
  std::istringstream ps(pieces);
  std::string one;
  while (std::getline(ps, one, ';')) {
    Piece p;
    if (std::sscanf(one.c_str(), "%zu:%lf:%lf,%lf", &p.n, &p.area, &p.x, &p.y) != 4) return false;
    r.pieces.push_back(p);
  }
  return r.pieces.size() == std::stoul(count);
}

// The same pieces, beyond what rounding reaches: vertex counts equal, areas
// and first vertices within a hundredth.
bool fSamePieces(const std::vector<Piece>& a, const std::vector<Piece>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].n != b[k].n || std::fabs(a[k].area - b[k].area) > 0.01 || std::fabs(a[k].x - b[k].x) > 0.01 ||
        std::fabs(a[k].y - b[k].y) > 0.01) {
      return false;
    }
  }
  return true;
}

std::string fShort(const std::vector<Piece>& ps) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(2);
  o << ps.size() << " [";
  for (std::size_t k = 0; k < ps.size(); ++k) {
    o << (k ? " " : "") << ps[k].n << "v " << ps[k].area << " @(" << ps[k].x << "," << ps[k].y << ")";
  }
  o << "]";
  return o.str();
}

using Key = std::string;  // face, character, angle, place
Key fKey(const std::string& face, const std::string& ch, int angle, int place) {
  return face + " " + ch + " " + std::to_string(angle) + " " + std::to_string(place);
}

std::map<Key, Row> fRead(const std::string& file) {
  std::map<Key, Row> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    Row r;
    if (fParse(line, r)) rows[fKey(r.face, r.ch, r.angle, r.place)] = r;
  }
  return rows;
}

// The cases of a record that come apart when turned: keys of those whose
// piece count differs from the upright one at the same place.
std::vector<Key> fTurnedApart(const std::map<Key, Row>& rows) {
  std::vector<Key> out;
  for (const auto& [key, r] : rows) {
    if (r.angle == 0) continue;
    const auto up = rows.find(fKey(r.face, r.ch, 0, r.place));
    if (up != rows.end() && up->second.pieces.size() != r.pieces.size()) out.push_back(key);
  }
  return out;
}

// Glyph-angle cases (face, character, angle) cut into other pieces, in layer
// space, than the upright layer at the same place, at some place; `right`:
// the right angles, else the others; `count`: only another piece count.
std::vector<std::string> fTurnedOther(const std::map<Key, Row>& rows, bool right, bool count) {
  std::vector<std::string> out;
  for (const auto& [key, r] : rows) {
    if (r.angle == 0 || (r.angle % 90 == 0) != right) continue;
    const auto up = rows.find(fKey(r.face, r.ch, 0, r.place));
    if (up == rows.end()) continue;
    if (count ? up->second.pieces.size() == r.pieces.size() : fSamePieces(up->second.pieces, r.pieces)) continue;
    const std::string c = r.face + " " + r.ch + " " + std::to_string(r.angle);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// The pieces running as holes run (against the largest piece of their cut):
// "face character angle place" once per piece.
std::vector<Key> fHoles(const std::map<Key, Row>& rows) {
  std::vector<Key> out;
  for (const auto& [key, r] : rows) {
    std::size_t big = 0;
    for (std::size_t k = 0; k < r.pieces.size(); ++k) {
      if (std::fabs(r.pieces[k].area) > std::fabs(r.pieces[big].area)) big = k;
    }
    for (const Piece& p : r.pieces) {
      if ((p.area > 0.0) != (r.pieces[big].area > 0.0)) out.push_back(key);
    }
  }
  return out;
}

void fPrintSummary(const char* what, const std::map<Key, Row>& rows, bool list) {
  const std::vector<std::string> right = fTurnedOther(rows, true, false), other = fTurnedOther(rows, false, false);
  const std::vector<std::string> rightCount = fTurnedOther(rows, true, true),
                                 otherCount = fTurnedOther(rows, false, true);
  const std::vector<Key> holes = fHoles(rows);
  std::size_t holesUpright = 0;
  for (const Key& k : holes) holesUpright += rows.at(k).angle == 0;
  std::printf("%s: glyph-angle cases cut into other pieces than upright: %zu at right angles (%zu of them in "
              "count), %zu at other angles (%zu in count); %zu pieces run as holes run (%zu of them upright)\n",
              what, right.size(), rightCount.size(), other.size(), otherCount.size(), holes.size(), holesUpright);
  if (!list) return;
  for (const Key& k : holes) std::printf("  runs as holes run: %s  %s\n", k.c_str(), fShort(rows.at(k).pieces).c_str());
  for (const std::string& c : rightCount) std::printf("  another piece count than upright: %s\n", c.c_str());
  for (const std::string& c : otherCount) std::printf("  another piece count than upright: %s\n", c.c_str());
  for (const std::string& c : right) std::printf("  other pieces than upright: %s\n", c.c_str());
  for (const std::string& c : other) std::printf("  other pieces than upright: %s\n", c.c_str());
}

// Cases whose pieces differ from those at the first place, same angle.
std::vector<Key> fMovedApart(const std::map<Key, Row>& rows) {
  std::vector<Key> out;
  for (const auto& [key, r] : rows) {
    if (r.place == 0) continue;
    const auto first = rows.find(fKey(r.face, r.ch, r.angle, 0));
    if (first != rows.end() && !fSamePieces(first->second.pieces, r.pieces)) out.push_back(key);
  }
  return out;
}

struct GlyphSurvey : pathcmd::PathCmdFixture {};

TEST_F(GlyphSurvey, Record) {
  const char* file = std::getenv("SV_GLYPH_SURVEY");
  if (!file) GTEST_SKIP() << "SV_GLYPH_SURVEY names the record to write";
  int shard = 0, shards = 1;
  if (const char* s = std::getenv("SV_GLYPH_SURVEY_SHARD")) {
    ASSERT_EQ(std::sscanf(s, "%d/%d", &shard, &shards), 2);
  }
  std::ofstream out(file);
  ASSERT_TRUE(out.good());
  const std::u16string chars = svtest::fSurveyChars();
  ASSERT_EQ(chars.size(), 176u);
  int face = -1;
  for (const char* font : svtest::kDejaVuFaces) {
    if (++face % shards != shard) continue;
    for (const char16_t ch : chars) {
      // One project per glyph: its forty layers, cut in one run.
      nextCase();
      std::vector<host::Id> layers;
      for (const double angle : kAngles) {
        for (const auto& place : kPlaces) {
          const host::Id layer = addGlyphLayerOf(std::u16string(1, ch), u"G", font, 100, true);
          setNum(lyrTfm(layer, "ADBE Rotate Z"), angle);
          setNum(lyrTfm(layer, "ADBE Position"), place[0], place[1], 0);
          layers.push_back(layer);
        }
      }
      select(layers);
      run("Pa_Cut");
      const std::string dialog = dialogs().empty() ? "" : dialogs().front();
      std::size_t k = 0;
      for (const double angle : kAngles) {
        for (int place = 0; place < static_cast<int>(std::size(kPlaces)); ++place) {
          Row r;
          r.face = font;
          r.ch = fHex(ch);
          r.angle = static_cast<int>(angle);
          r.place = place;
          r.dialog = dialog;
          const host::Id layer = layers.at(k++);
          if (children(contentsOf(layer)).empty()) continue;
          for (host::Id p : pathGroups(glyphContents(layer))) {
            const std::vector<host::Vertex> v = vertices(p);
            Piece piece;
            piece.n = v.size();
            piece.area = path_fixture::SignedArea(v);
            if (!v.empty()) piece.x = v.front().x, piece.y = v.front().y;
            r.pieces.push_back(piece);
          }
          out << fFormat(r) << '\n';
        }
      }
    }
  }
}

TEST(GlyphSurveyRecord, Compare) {
  const char* file = std::getenv("SV_GLYPH_SURVEY");
  if (!file) GTEST_SKIP() << "SV_GLYPH_SURVEY names the record to read";
  const std::map<Key, Row> rows = fRead(file);
  ASSERT_FALSE(rows.empty());
  const std::vector<Key> turned = fTurnedApart(rows), moved = fMovedApart(rows);
  std::printf("%zu cuts; %zu turned cases not as many pieces as upright, %zu moved cases other pieces\n",
              rows.size(), turned.size(), moved.size());
  for (const Key& k : turned) std::printf("  turned: %s  %s\n", k.c_str(), fShort(rows.at(k).pieces).c_str());
  for (const Key& k : moved) std::printf("  moved: %s  %s\n", k.c_str(), fShort(rows.at(k).pieces).c_str());
  fPrintSummary("this record", rows, true);
  const char* baseFile = std::getenv("SV_GLYPH_SURVEY_BASE");
  if (!baseFile) return;
  const std::map<Key, Row> base = fRead(baseFile);
  ASSERT_FALSE(base.empty());
  const std::vector<Key> baseTurned = fTurnedApart(base), baseMoved = fMovedApart(base);
  std::printf("base: %zu cuts; %zu turned apart, %zu moved apart\n", base.size(), baseTurned.size(),
              baseMoved.size());
  fPrintSummary("base", base, false);
  // Every case whose pieces differ: upright ones one by one; turned ones one
  // by one unless now cut into the very pieces of the upright layer at the
  // same place, which are counted (and told by character, face and angle).
  std::size_t differ = 0, asUpright = 0;
  std::map<std::string, std::string> asUprightBy;
  for (const auto& [key, r] : rows) {
    const auto b = base.find(key);
    if (b == base.end()) continue;
    if (fSamePieces(b->second.pieces, r.pieces) && b->second.dialog == r.dialog) continue;
    ++differ;
    const auto up = rows.find(fKey(r.face, r.ch, 0, r.place));
    if (r.angle != 0 && up != rows.end() && fSamePieces(up->second.pieces, r.pieces) && r.dialog.empty()) {
      ++asUpright;
      std::string& faces = asUprightBy[r.ch + " " + std::to_string(r.angle) + (b->second.pieces.size() ==
                                       up->second.pieces.size() ? "" : " (count was not upright's)")];
      if (faces.find(r.face + " ") == std::string::npos) faces += r.face + " ";
      continue;
    }
    std::printf("  differs: %s\n    base %s%s\n    now  %s%s\n", key.c_str(), fShort(b->second.pieces).c_str(),
                b->second.dialog.empty() ? "" : " dialog", fShort(r.pieces).c_str(), r.dialog.empty() ? "" : " dialog");
  }
  std::printf("%zu cuts differ from the base; %zu of them turned and now the upright layer's pieces:\n", differ,
              asUpright);
  for (const auto& [what, faces] : asUprightBy) std::printf("  %s: %s\n", what.c_str(), faces.c_str());
  // Turned cases right in the base that come apart now.
  for (const Key& k : turned) {
    if (std::find(baseTurned.begin(), baseTurned.end(), k) == baseTurned.end()) {
      std::printf("  turned apart now, not in the base: %s\n", k.c_str());
    }
  }
}

}  // namespace
