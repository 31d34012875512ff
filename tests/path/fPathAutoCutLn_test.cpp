// The cut-line search on real glyphs and the candidate rules at their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathAutoChainRun.h"
#include "path/fPathAutoCutLn.h"
#include "support/PathsFixture.h"

namespace {

using Outlines = std::vector<std::vector<tVio>>;

// A corner where the glyph turns inwards (a stem meeting a bar): the outline
// turns against its own orientation. Fills run clockwise on screen and holes
// the other way, so for both it is a left turn on screen.
std::vector<tPt> concaveCorners(const Outlines& os) {
  std::vector<tPt> out;
  for (const auto& o : os) {
    for (std::size_t i = 0; i < o.size(); ++i) {
      const tPt p = o[(i + o.size() - 1) % o.size()].pt, v = o[i].pt, n = o[(i + 1) % o.size()].pt;
      if (fGetCrsZ(v - p, n - v) < -1e-9) out.push_back(v);
    }
  }
  return out;
}

bool samePt(tPt a, tPt b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }
bool isAmong(tPt p, const std::vector<tPt>& pts) {
  return std::any_of(pts.begin(), pts.end(), [&](tPt q) { return samePt(p, q); });
}
bool onOutline(tPt p, const std::vector<tVio>& o) {
  return std::any_of(o.begin(), o.end(), [&](const tVio& v) { return samePt(p, v.pt); });
}

struct Found {
  Outlines os;  // the glyph's one group: fill, then holes
  std::vector<tChainSeg> segs;
  std::vector<tChain> chains;
};

struct PathAutoCutLn : svtest::PathsFixture {
  Found find(const std::u16string& ch) {
    Found f;
    f.os = geo_fixture::Glyphs(ch).at(0);
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), pluginId(), f.os, A_Time{0, 1}, false, nullptr, dts);
    const auto groups = fGetFHPdvss(fGetPdvs(f.os.size(), false), dts);
    EXPECT_EQ(groups.size(), 1u);
    f.segs = fGetChainSegs(groups.at(0), dts, f.os);
    f.chains = fGetChains(f.segs);
    return f;
  }
};

bool vertical(const tChainSeg& s) { return std::fabs(s.p0.pt.x - s.p1.pt.x) < 1e-9; }
bool horizontal(const tChainSeg& s) { return std::fabs(s.p0.pt.y - s.p1.pt.y) < 1e-9; }

}  // namespace

// Worked out from the rules: a cut line needs two corners that turn inwards
// and face each other across a stroke. Every cut line runs inside the glyph,
// crosses no edge, and ends at vertices that are no outward corner.
TEST_F(PathAutoCutLn, CutLinesOfGlyphs) {
  struct Case {
    std::u16string ch;
    std::size_t lines;
    std::vector<std::size_t> chainSizes;  // sorted
    int rings;
    std::function<void(const Found&)> where;
  };
  const std::vector<Case> cases{
      // The stem's two top corners, straight across under the bar.
      {u"T", 1, {1}, 0,
       [](const Found& f) {
         const tChainSeg& s = f.segs.at(0);
         EXPECT_TRUE(horizontal(s));
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 2u);
         EXPECT_TRUE(isAmong(s.p0.pt, cc) && isAmong(s.p1.pt, cc));
       }},
      // Both stems closed off from the bar, across the bar's height at each stem's inner edge.
      {u"H", 2, {1, 1}, 0,
       [](const Found& f) {
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 4u);
         for (const tChainSeg& s : f.segs) {
           EXPECT_TRUE(vertical(s));
           EXPECT_TRUE(isAmong(s.p0.pt, cc) && isAmong(s.p1.pt, cc));
         }
         EXPECT_NE(f.segs.at(0).p0.pt.x, f.segs.at(1).p0.pt.x);
       }},
      // One inward corner only: nothing to pair it with.
      {u"L", 0, {}, 0, nullptr},
      // The four inward corners around the crossing, linked into one ring.
      {u"x", 4, {4}, 1,
       [](const Found& f) {
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 4u);
         const auto pts = fGetPtsFromChain(f.segs, f.chains.at(0), 0, 3, true);
         ASSERT_EQ(pts.size(), 4u);
         for (tPt p : pts) EXPECT_TRUE(isAmong(p, cc));
         for (const tChainSeg& s : f.segs) EXPECT_TRUE(s.crsSegs.empty());
       }},
      {u"+", 4, {4}, 1,
       [](const Found& f) {
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 4u);
         for (tPt p : fGetPtsFromChain(f.segs, f.chains.at(0), 0, 3, true)) EXPECT_TRUE(isAmong(p, cc));
         int straight = 0;
         for (const tChainSeg& s : f.segs) straight += vertical(s) || horizontal(s);
         EXPECT_EQ(straight, 4);
       }},
      // Each leg closed off under the crossbar: from the bar's lower inner
      // corner up to the hole's corner on that side.
      {u"A", 2, {1, 1}, 0,
       [](const Found& f) {
         const auto cc = concaveCorners({f.os.at(0)});
         ASSERT_EQ(cc.size(), 2u);
         for (const tChainSeg& s : f.segs) {
           EXPECT_TRUE(isAmong(s.p0.pt, cc));
           EXPECT_TRUE(onOutline(s.p1.pt, f.os.at(1)));
         }
       }},
      // The stem closed off from both arms along its edge; the crotch between
      // the arms has no partner.
      {u"k", 1, {1}, 0,
       [](const Found& f) {
         const tChainSeg& s = f.segs.at(0);
         EXPECT_TRUE(vertical(s));
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 3u);
         EXPECT_TRUE(isAmong(s.p0.pt, cc) && isAmong(s.p1.pt, cc));
       }},
      // Only the middle bar: its two corners face each other across the bar.
      // The corners under the top bar and over the bottom bar lie farther than
      // a quarter of the glyph from the middle bar's and meet them square.
      {u"E", 1, {1}, 0,
       [](const Found& f) {
         const tChainSeg& s = f.segs.at(0);
         EXPECT_TRUE(vertical(s));
         const auto cc = concaveCorners(f.os);
         ASSERT_EQ(cc.size(), 4u);
         double shortest = 1e9;
         for (tPt a : cc) {
           for (tPt b : cc) {
             if (!samePt(a, b)) shortest = std::min(shortest, fGetLen(b - a));
           }
         }
         EXPECT_NEAR(s.len, shortest, 1e-9);
       }},
      {u"O", 0, {}, 0, nullptr},
      {u"S", 0, {}, 0, nullptr},
      {u"l", 0, {}, 0, nullptr},
      {u"C", 0, {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ch.begin(), c.ch.end()));
    const Found f = find(c.ch);
    ASSERT_EQ(f.segs.size(), c.lines);
    std::vector<std::size_t> sizes;
    int rings = 0;
    for (const tChain& ch : f.chains) {
      sizes.push_back(ch.segs.size());
      rings += fGetIsRing(f.segs, ch);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, c.chainSizes);
    EXPECT_EQ(rings, c.rings);
    for (const tChainSeg& s : f.segs) {
      const tPt mid = fGetMidPt(s.p0.pt, s.p1.pt);
      EXPECT_TRUE(fGetIsInsideShape(mid, fGetVtxs(f.os.at(0))));
      for (std::size_t h = 1; h < f.os.size(); ++h) EXPECT_FALSE(fGetIsInsideShape(mid, fGetVtxs(f.os[h])));
      for (const auto& o : f.os) {
        for (std::size_t i = 0; i < o.size(); ++i) {
          EXPECT_FALSE(fGetIsCrsSegs(s.p0.pt, s.p1.pt, o[i].pt, o[(i + 1) % o.size()].pt, false));
        }
      }
      EXPECT_EQ(s.active, 1);
    }
    if (c.where) c.where(f);
  }
}

namespace {

// The outline with `extra` vertices added on its first edge, evenly and on the
// straight line, so every other vertex moves past that many positions.
std::vector<tVio> padded(const std::vector<tVio>& o, int extra) {
  std::vector<tVio> out{o.at(0)};
  const tPt a = o.at(0).pt, b = o.at(1).pt;
  for (int k = 1; k <= extra; ++k) out.push_back(tVio{a + (b - a) * (k / (extra + 1.0)), {}, {}, 0});
  out.insert(out.end(), o.begin() + 1, o.end());
  for (std::size_t i = 0; i < out.size(); ++i) out[i].idx = static_cast<int32_t>(i);
  return out;
}

}  // namespace

// Outlines past 1000 vertices give the same cut lines: pairs are told apart by
// their whole (outline, vertex, outline, vertex) identity.
TEST_F(PathAutoCutLn, LargeOutlinesGiveTheSameCutLines) {
  for (const std::u16string ch : {u"T", u"A"}) {
    SCOPED_TRACE(std::string(ch.begin(), ch.end()));
    const Found plain = find(ch);
    Outlines big = plain.os;
    big.at(0) = padded(big.at(0), 1001);
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), pluginId(), big, A_Time{0, 1}, false, nullptr, dts);
    const auto groups = fGetFHPdvss(fGetPdvs(big.size(), false), dts);
    const std::vector<tChainSeg> segs = fGetChainSegs(groups.at(0), dts, big);
    ASSERT_EQ(segs.size(), plain.segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
      EXPECT_TRUE(samePt(segs[i].p0.pt, plain.segs[i].p0.pt));
      EXPECT_TRUE(samePt(segs[i].p1.pt, plain.segs[i].p1.pt));
      EXPECT_EQ(segs[i].kind, plain.segs[i].kind);
    }
  }
}

// The whole analysis over every letter and digit of two fonts, every group of
// each: cut lines end on the group's vertices, chains are linked end to end,
// crossing lists are mutual, and dividing chains never runs past a list.
TEST_F(PathAutoCutLn, WholeAnalysisOverTwoFonts) {
  std::u16string all;
  for (char16_t c = u'A'; c <= u'Z'; ++c) all += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) all += c;
  for (char16_t c = u'0'; c <= u'9'; ++c) all += c;
  for (const std::string font : {"", "DejaVuSerif"}) {
    for (const host::GlyphChar& ch : host::glyphOutlines(all, font)) {
      SCOPED_TRACE(font + " " + std::string(ch.ch.begin(), ch.ch.end()));
      Outlines os;
      for (const host::GlyphOutline& o : ch.outlines) os.push_back(geo_fixture::ToVios(o));
      double best = -1;
      bool ccwMain = false;
      for (const auto& o : os) {
        double a = 0;
        bool c = false;
        fGetAreaAndIsCcw(fGetVtxs(o), a, c);
        if (a > best) best = a, ccwMain = c;
      }
      std::vector<tPathDt> dts;
      fGetPathDts(suites(), pluginId(), os, A_Time{0, 1}, ccwMain, nullptr, dts);
      for (const auto& group : fGetFHPdvss(fGetPdvs(os.size(), false), dts)) {
        if (!group.at(0).isValid) continue;
        std::vector<tChainSeg> segs;
        std::vector<tChain> chains;
        ASSERT_NO_THROW(segs = fGetChainSegs(group, dts, os));
        ASSERT_NO_THROW(chains = fGetChains(segs));
        std::vector<tPt> vertices;
        for (const tPdv& p : group) {
          for (const tVio& v : os.at(p.vios)) vertices.push_back(v.pt);
        }
        for (std::size_t s = 0; s < segs.size(); ++s) {
          EXPECT_TRUE(isAmong(segs[s].p0.pt, vertices) && isAmong(segs[s].p1.pt, vertices));
          for (int c : segs[s].crsSegs) {
            const auto& back = segs.at(static_cast<std::size_t>(c)).crsSegs;
            EXPECT_NE(std::find(back.begin(), back.end(), static_cast<int>(s)), back.end());
          }
        }
        for (std::size_t c = 0; c < chains.size(); ++c) {
          const tChain& chain = chains[c];
          for (int s : chain.segs) EXPECT_EQ(segs.at(static_cast<std::size_t>(s)).chain, static_cast<int>(c));
          const bool ring = fGetIsRing(segs, chain);
          EXPECT_TRUE(!ring || chain.segs.size() == 4);
          const int n = static_cast<int>(chain.segs.size());
          std::vector<tPt> pts;
          ASSERT_NO_THROW(pts = fGetPtsFromChain(segs, chain, 0, n - 1, ring));
          EXPECT_EQ(pts.size(), static_cast<std::size_t>(n == 1 ? 2 : (ring ? n : n + 1)));
        }
        // Take every chain's shortest pair (or single line) as a square would.
        for (std::size_t c = 0; c < chains.size() && c < segs.size(); ++c) {
          if (!chains[c].active || chains[c].segs.empty()) continue;
          const int k = chains[c].segs.size() >= 2 ? 2 : 1;
          const auto runs = fGetSegPsDts(segs, chains[c], k);
          ASSERT_FALSE(runs.empty());
          std::vector<tDcdChainDt> reqs{{static_cast<int>(c), {{runs[0].firstIdx, runs[0].lastIdx}}}};
          ASSERT_NO_THROW(fDivAndAddCrsChains(segs, chains, reqs));
          EXPECT_LE(chains.size(), segs.size());
        }
      }
    }
  }
}
