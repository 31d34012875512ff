// What a composition shows at several times, for commands that must keep
// moving layers in place at every time and not only at the current one:
// every visible outline (shape paths, text glyphs) in composition space.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "host/model/Project.h"
#include "host/model/Shapes.h"
#include "host/model/Values.h"

namespace svtest {

// A key, a time between keys and a time after the last key of
// `keyMoving`'s Position: 0 s, 1.3 s and 4.2 s.
inline std::vector<host::Time> seenTimes() { return {host::Time{0, 10}, host::Time{13, 10}, host::Time{42, 10}}; }

// The layer's transform stream `matchName` keyed from `from` at 0 s to `to` at 4 s.
inline void keyTransform(host::Project& p, host::Id layer, const char* matchName, std::vector<double> from,
                         std::vector<double> to) {
  const host::Id tg = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Transform Group");
  const host::Id stream = host::childByMatchName(p, tg, matchName);
  from.resize(3, 0.0);
  to.resize(3, 0.0);
  for (const auto& [t, v] : {std::make_pair(host::Time{0, 1}, from), std::make_pair(host::Time{4, 1}, to)}) {
    const int k = host::insertKey(p, stream, t);
    host::Value value;
    value.num = {{v[0], v[1], v[2]}};
    ASSERT_GE(k, 0);
    ASSERT_TRUE(host::setKeyValue(p, stream, k, value));
  }
}

// The layer's Position keyed from `from` at 0 s to `to` at 4 s.
inline void keyMoving(host::Project& p, host::Id layer, std::vector<double> from, std::vector<double> to) {
  keyTransform(p, layer, "ADBE Position", std::move(from), std::move(to));
}

// One outline as its vertices and handle ends in composition space, sorted,
// so that outlines run the other way or split into layers differently
// still compare.
using tSeenOutline = std::vector<std::pair<double, double>>;

// Points are ordered on a thousandth of a pixel, so that rounding noise does
// not reorder them.
inline std::pair<long long, long long> seenKey(const std::pair<double, double>& a) {
  return {std::llround(a.first * 1000), std::llround(a.second * 1000)};
}

// Every outline the layers show at composition time `t` (video on, within
// their time), each moved by (dx, dy); outlines sorted.
inline std::vector<tSeenOutline> seenAt(const host::Project& p, host::Id comp, const host::Time& t, double dx = 0,
                                        double dy = 0) {
  std::vector<tSeenOutline> out;
  for (host::Id l : host::findComp(p, comp)->layers) {
    if (!host::layerShowsAt(p, l, t)) continue;
    const host::Time lt = host::toLayerTime(p, l, t);
    const host::Affine m = host::layerToComp(p, l, t);
    std::vector<host::LayerPath> paths = host::visiblePaths(p, l, lt);
    for (const host::LayerPath& lp : host::textPaths(p, l, lt)) paths.push_back(lp);
    for (const host::LayerPath& lp : paths) {
      tSeenOutline o;
      for (const host::Vertex& v : lp.shape.vertices) {
        const host::Vertex w = host::apply(m, v);
        o.emplace_back(w.x + dx, w.y + dy);
        o.emplace_back(w.x + w.inX + dx, w.y + w.inY + dy);
        o.emplace_back(w.x + w.outX + dx, w.y + w.outY + dy);
      }
      std::sort(o.begin(), o.end(), [](const auto& a, const auto& b) { return seenKey(a) < seenKey(b); });
      out.push_back(std::move(o));
    }
  }
  std::sort(out.begin(), out.end(), [](const tSeenOutline& a, const tSeenOutline& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const auto& x, const auto& y) { return seenKey(x) < seenKey(y); });
  });
  return out;
}

// The same outlines within `tol` pixels.
inline ::testing::AssertionResult sameSeen(const std::vector<tSeenOutline>& got, const std::vector<tSeenOutline>& want,
                                           double tol = 1e-3) {
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << got.size() << " outlines, want " << want.size();
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].size() != want[i].size()) {
      return ::testing::AssertionFailure() << "outline " << i << ": " << got[i].size() << " points, want "
                                           << want[i].size();
    }
    for (std::size_t j = 0; j < got[i].size(); ++j) {
      const double off = std::hypot(got[i][j].first - want[i][j].first, got[i][j].second - want[i][j].second);
      if (off > tol) {
        return ::testing::AssertionFailure() << "outline " << i << " point " << j << " is " << off
                                             << " px from where it was (" << want[i][j].first << ", "
                                             << want[i][j].second << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// What the composition shows at each of seenTimes().
inline std::vector<std::vector<tSeenOutline>> seenAtTimes(const host::Project& p, host::Id comp) {
  std::vector<std::vector<tSeenOutline>> out;
  for (const host::Time& t : seenTimes()) out.push_back(seenAt(p, comp, t));
  return out;
}

// Nothing moved at any of seenTimes().
inline ::testing::AssertionResult sameSeenAtTimes(const std::vector<std::vector<tSeenOutline>>& got,
                                                  const std::vector<std::vector<tSeenOutline>>& want) {
  const std::vector<host::Time> times = seenTimes();
  for (std::size_t i = 0; i < times.size() && i < got.size() && i < want.size(); ++i) {
    ::testing::AssertionResult r = sameSeen(got[i], want[i]);
    if (!r) return ::testing::AssertionFailure() << "at " << host::seconds(times[i]) << " s: " << r.message();
  }
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "not every time seen";
  return ::testing::AssertionSuccess();
}

}  // namespace svtest
