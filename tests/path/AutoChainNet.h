// Hand-made cut lines and chains for the chain tests.
#pragma once
#include <cmath>
#include <vector>

#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathAutoChain.h"

namespace svtest_autocut {

struct Net {
  std::vector<tChainSeg> segs;
  std::vector<tChain> chains;
};

struct Line {
  tPt a, b;
  int kind = 0;
};

inline std::vector<tChainSeg> makeSegs(const std::vector<Line>& lines) {
  std::vector<tChainSeg> segs;
  for (const Line& l : lines) {
    segs.push_back(fMakeChainSeg(static_cast<int>(segs.size()), l.a, l.b, fGetLen(l.b - l.a), l.kind));
  }
  return segs;
}

// A chain through the points in order (closed: back to the first), linked by
// hand; lens overrides the lengths when given.
inline Net polyChain(const std::vector<tPt>& pts, bool closed, const std::vector<double>& lens = {}) {
  Net n;
  if (closed && pts.size() == 2) {
    // Two cut lines between the same two vertices run the same way, as the
    // search orders every pair; so their first ends meet and their second ends.
    n.segs = makeSegs({{pts[0], pts[1], 0}, {pts[0], pts[1], 0}});
    for (std::size_t i = 0; i < lens.size(); ++i) n.segs[i].len = lens[i];
    n.segs[0].p0.buddy = 2, n.segs[1].p0.buddy = 0;
    n.segs[0].p1.buddy = 3, n.segs[1].p1.buddy = 1;
    n.segs[0].chain = n.segs[1].chain = 0;
    n.chains.push_back(tChain{{0, 1}, 1});
    return n;
  }
  const std::size_t count = closed ? pts.size() : pts.size() - 1;
  std::vector<Line> lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back({pts[i], pts[(i + 1) % pts.size()], 0});
  n.segs = makeSegs(lines);
  for (std::size_t i = 0; i < lens.size(); ++i) n.segs[i].len = lens[i];
  for (std::size_t i = 0; i + 1 < count; ++i) {
    n.segs[i].p1.buddy = static_cast<int>(2 * (i + 1));
    n.segs[i + 1].p0.buddy = static_cast<int>(2 * i + 1);
  }
  if (closed) {
    n.segs[count - 1].p1.buddy = 0;
    n.segs[0].p0.buddy = static_cast<int>(2 * (count - 1) + 1);
  }
  tChain c;
  for (std::size_t i = 0; i < count; ++i) {
    c.segs.push_back(static_cast<int>(i));
    n.segs[i].chain = 0;
  }
  n.chains.push_back(c);
  return n;
}

// Appends the chain of `more` to `net` as a chain of its own (segments renumbered).
inline void addChain(Net& net, const Net& more) {
  const int base = static_cast<int>(net.segs.size());
  const int chainIdx = static_cast<int>(net.chains.size());
  for (tChainSeg s : more.segs) {
    auto shift = [&](tChainSegPt& p) {
      p.other += 2 * base;
      if (p.buddy >= 0) p.buddy += 2 * base;
      p.seg += base;
    };
    shift(s.p0);
    shift(s.p1);
    s.chain = chainIdx;
    net.segs.push_back(s);
  }
  tChain c;
  for (int s : more.chains.at(0).segs) c.segs.push_back(s + base);
  net.chains.push_back(c);
}

inline void cross(Net& n, int a, int b) {
  n.segs.at(a).crsSegs.push_back(b);
  n.segs.at(b).crsSegs.push_back(a);
}

inline std::vector<tPt> circle(int k) {
  std::vector<tPt> pts;
  for (int i = 0; i < k; ++i) pts.push_back({100 * std::cos(i * 6.283185307179586 / k), 100 * std::sin(i * 6.283185307179586 / k)});
  return pts;
}

}  // namespace svtest_autocut
