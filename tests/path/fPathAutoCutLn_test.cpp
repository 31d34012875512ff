// The cut-line search on real glyphs and the candidate rules at their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/GlyphFixture.h"
#include "kwLib/kwLib_Math1.h"
#include "path/fPathAutoCutLn.h"
#include "paths/PathsFixture.h"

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
