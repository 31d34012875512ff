// Random and degenerate outlines from a fixed seed, for the randomised runs
// of the geometry. The generator is written out (not the standard
// distributions) so that a seed gives the same outlines with every library.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "host/model/Project.h"
#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_String1.h"

namespace randgeo {

// splitmix64: small, fast, and every seed is a good one.
struct tRng {
  std::uint64_t state;
  explicit tRng(std::uint64_t seed) : state(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
  // In [0, n); 0 when n is 0.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(double p) { return uni() < p; }
};

// The generator of case `index` of a run: cases do not depend on each other,
// so one case replays alone.
inline tRng fCaseRng(std::uint64_t seed, int index) {
  tRng mix(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
  return tRng(mix.next());
}

// The run's seed and size: SV_RANDOM_SEED and SV_RANDOM_RUNS, else the fixed
// defaults; SV_RANDOM_CASE runs one case of the run only (a replay).
inline std::uint64_t fSeed() {
  const char* s = std::getenv("SV_RANDOM_SEED");
  return s && *s ? std::strtoull(s, nullptr, 10) : 20261214ull;
}
inline int fRuns(int byDefault) {
  const char* s = std::getenv("SV_RANDOM_RUNS");
  const long n = s && *s ? std::strtol(s, nullptr, 10) : byDefault;
  return n > 0 ? static_cast<int>(n) : byDefault;
}
inline int fOnlyCase() {
  const char* s = std::getenv("SV_RANDOM_CASE");
  return s && *s ? static_cast<int>(std::strtol(s, nullptr, 10)) : -1;
}

inline host::Vertex fVtx(double x, double y) {
  host::Vertex v;
  v.x = x, v.y = y;
  return v;
}

// One outline and what was done to it, for the report of a failing case.
struct tOutline {
  host::PathShape shape;
  std::string how;
};

inline void fAdd(std::string& how, const std::string& what) { how += how.empty() ? what : "+" + what; }

// A simple polygon: points at sorted angles round a centre.
inline host::PathShape fStar(tRng& r, int n) {
  host::PathShape s;
  std::vector<double> angles;
  for (int i = 0; i < n; ++i) angles.push_back(r.range(0.0, 6.283185307179586));
  std::sort(angles.begin(), angles.end());
  for (double a : angles) {
    const double rad = r.range(20.0, 200.0);
    s.vertices.push_back(fVtx(rad * std::cos(a), rad * std::sin(a)));
  }
  return s;
}

// Points anywhere: mostly self-crossing.
inline host::PathShape fScatter(tRng& r, int n) {
  host::PathShape s;
  for (int i = 0; i < n; ++i) s.vertices.push_back(fVtx(r.range(-200.0, 200.0), r.range(-200.0, 200.0)));
  return s;
}

// The outlines of a DejaVu Sans glyph, about 100 units tall.
inline std::vector<host::PathShape> fGlyph(char16_t ch) {
  std::vector<host::PathShape> out;
  for (const host::GlyphChar& c : host::glyphOutlines(std::u16string(1, ch))) {
    for (const host::GlyphOutline& o : c.outlines) {
      host::PathShape s;
      for (const host::GlyphVertex& g : o.vertices) {
        host::Vertex v;
        v.x = g.x, v.y = g.y, v.inX = g.inX, v.inY = g.inY, v.outX = g.outX, v.outY = g.outY;
        s.vertices.push_back(v);
      }
      out.push_back(s);
    }
  }
  return out;
}

inline const char16_t* fGlyphChars() { return u"lIoOAB8gWxkM%&@e"; }

// Degenerate changes, each with its own chance; some on every call.
inline void fMutate(tRng& r, tOutline& o, double strength) {
  std::vector<host::Vertex>& v = o.shape.vertices;
  auto at = [&](int i) -> host::Vertex& { return v.at(static_cast<std::size_t>(i)); };
  const int rounds = 1 + r.below(3);
  for (int k = 0; k < rounds; ++k) {
    if (!r.chance(strength)) continue;
    const int n = static_cast<int>(v.size());
    switch (r.below(9)) {
      case 0:  // coincident neighbours: a zero-length segment
        if (n > 0) {
          const int i = r.below(n);
          v.insert(v.begin() + i, at(i));
          fAdd(o.how, "coincident");
        }
        break;
      case 1:  // a collinear run on one segment
        if (n > 1) {
          const int i = r.below(n - 1);
          const host::Vertex a = at(i), b = at(i + 1);
          const int m = 1 + r.below(4);
          for (int j = m; j >= 1; --j) {
            const double t = static_cast<double>(j) / (m + 1);
            v.insert(v.begin() + i + 1, fVtx(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
          }
          fAdd(o.how, "collinear");
        }
        break;
      case 2:  // a spike out and back to the same point
        if (n > 0) {
          const int i = r.below(n);
          const host::Vertex p = at(i);
          v.insert(v.begin() + i + 1, {fVtx(p.x + r.range(-300.0, 300.0), p.y + r.range(-300.0, 300.0)), p});
          fAdd(o.how, "spike");
        }
        break;
      case 3:  // curved: random handles, sometimes long ones
        for (host::Vertex& x : v) {
          const double len = r.chance(0.2) ? 400.0 : 40.0;
          x.inX = r.range(-len, len), x.inY = r.range(-len, len);
          x.outX = r.chance(0.5) ? -x.inX : r.range(-len, len), x.outY = r.chance(0.5) ? -x.inY : r.range(-len, len);
        }
        fAdd(o.how, "curved");
        break;
      case 4:  // every point on one line
        for (host::Vertex& x : v) x.y = 0.5 * x.x + 3.0;
        fAdd(o.how, "flat");
        break;
      case 5:  // every point in one place
        for (host::Vertex& x : v) x = fVtx(7.0, 7.0);
        fAdd(o.how, "point");
        break;
      case 6:  // two vertices swapped: a self-crossing
        if (n > 3) {
          std::swap(at(r.below(n)), at(r.below(n)));
          fAdd(o.how, "crossed");
        }
        break;
      case 7:  // the outline doubled back on itself
        if (n > 1) {
          const std::vector<host::Vertex> back(v.rbegin(), v.rend());
          v.insert(v.end(), back.begin() + 1, back.end());
          fAdd(o.how, "doubled");
        }
        break;
      default:  // a vertex removed
        if (n > 0) {
          v.erase(v.begin() + r.below(n));
          fAdd(o.how, "dropped");
        }
        break;
    }
  }
}

// Scale and place: tiny, ordinary or huge, around the composition's middle.
inline void fPlace(tOutline& o, double scale, double dx, double dy) {
  for (host::Vertex& v : o.shape.vertices) {
    v.x = v.x * scale + dx, v.y = v.y * scale + dy;
    v.inX *= scale, v.inY *= scale, v.outX *= scale, v.outY *= scale;
  }
}

inline double fScale(tRng& r, std::string& how) {
  switch (r.below(8)) {
    case 0: fAdd(how, "tiny"); return 1e-6;
    case 1: fAdd(how, "small"); return 1e-3;
    case 2: fAdd(how, "huge"); return 1e6;
    case 3: fAdd(how, "enormous"); return 1e12;
    default: return r.range(0.5, 3.0);
  }
}

// A value the scene loader refuses, put straight into the model.
inline void fPoison(tRng& r, tOutline& o) {
  if (o.shape.vertices.empty()) return;
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e308};
  const int which = r.below(4);
  host::Vertex& v = o.shape.vertices.at(static_cast<std::size_t>(r.below(static_cast<int>(o.shape.vertices.size()))));
  double* fields[] = {&v.x, &v.y, &v.inX, &v.inY, &v.outX, &v.outY};
  *fields[r.below(6)] = bad[which];
  const char* names[] = {"nan", "inf", "-inf", "1e308"};
  fAdd(o.how, names[which]);
}

struct tGenOpts {
  int maxOutlines = 1;
  double openChance = 0.1;
  double poisonChance = 0.08;
  double mutateStrength = 0.5;
};

// The outlines of one case: all placed alike, so that holes stay in their fills.
inline std::vector<tOutline> fOutlines(tRng& r, const tGenOpts& opts) {
  std::vector<tOutline> out;
  const int kind = r.below(opts.maxOutlines > 1 ? 12 : 10);
  if (kind >= 10) {
    // One outline cut in two along a chord: the pieces share its ends, as
    // the cuts leave them (what patch, reap and connect work on).
    const host::PathShape whole = kind == 10 ? fStar(r, 4 + r.below(10)) : fGlyph(fGlyphChars()[r.below(16)]).at(0);
    const int n = static_cast<int>(whole.vertices.size());
    const int i = r.below(n), j = (i + 2 + r.below(std::max(1, n - 3))) % n;
    host::PathShape a, b;
    for (int k = i;; k = (k + 1) % n) {
      a.vertices.push_back(whole.vertices.at(static_cast<std::size_t>(k)));
      if (k == j) break;
    }
    for (int k = j;; k = (k + 1) % n) {
      b.vertices.push_back(whole.vertices.at(static_cast<std::size_t>(k)));
      if (k == i) break;
    }
    a.vertices.front().inX = a.vertices.front().inY = a.vertices.back().outX = a.vertices.back().outY = 0.0;
    b.vertices.front().inX = b.vertices.front().inY = b.vertices.back().outX = b.vertices.back().outY = 0.0;
    out.push_back({a, kind == 10 ? "star piece" : "glyph piece"});
    out.push_back({b, kind == 10 ? "star piece" : "glyph piece"});
  } else if (kind < 4) {
    const char16_t ch = fGlyphChars()[r.below(16)];
    for (const host::PathShape& s : fGlyph(ch)) {
      out.push_back({s, std::string("glyph ") + static_cast<char>(ch)});
      if (static_cast<int>(out.size()) == opts.maxOutlines) break;
    }
  } else {
    const int count = 1 + r.below(opts.maxOutlines);
    for (int i = 0; i < count; ++i) {
      if (kind < 7) {
        out.push_back({fStar(r, 3 + r.below(10)), "star"});
      } else if (kind < 9) {
        out.push_back({fScatter(r, 3 + r.below(8)), "scatter"});
      } else {
        const int n = 1 + r.below(2);
        out.push_back({fScatter(r, n), n == 1 ? "one vertex" : "two vertices"});
      }
      if (i > 0 && r.chance(0.5)) {  // a hole inside the first
        for (host::Vertex& v : out.back().shape.vertices) {
          v.x *= 0.3, v.y *= 0.3;
        }
        fAdd(out.back().how, "inner");
      }
    }
  }
  std::string how;
  const double scale = fScale(r, how);
  const double dx = r.chance(0.1) ? 1e7 : 500.0, dy = 500.0;
  if (dx > 1e6) fAdd(how, "far");
  for (tOutline& o : out) {
    fMutate(r, o, opts.mutateStrength);
    fPlace(o, scale, dx, dy);
    if (!how.empty()) fAdd(o.how, how);
    if (r.chance(opts.openChance)) {
      o.shape.open = true;
      fAdd(o.how, "open");
    }
    if (r.chance(opts.poisonChance)) fPoison(r, o);
  }
  return out;
}

inline std::string fDescribe(const std::vector<tOutline>& outlines) {
  std::string s;
  for (const tOutline& o : outlines) {
    s += (s.empty() ? "" : "; ") + o.how + " (" + fItoS(static_cast<long long>(o.shape.vertices.size())) + " vertices)";
  }
  return s;
}

}  // namespace randgeo
