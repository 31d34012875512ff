// What a command must never write: a number that is not finite.
#pragma once
#include <cmath>

#include "host/model/Project.h"

namespace svtest {

// How many numbers of the project's values and keys are not finite.
inline int nonFiniteNumbers(const host::Project& p) {
  int n = 0;
  auto count = [&n](const host::Value& v) {
    for (double d : v.num) n += !std::isfinite(d);
    for (const host::Vertex& x : v.path.vertices) {
      for (double d : {x.x, x.y, x.inX, x.inY, x.outX, x.outY}) n += !std::isfinite(d);
    }
  };
  for (const auto& [id, prop] : p.props) {
    count(prop.value);
    for (const host::Keyframe& k : prop.keys) count(k.value);
  }
  return n;
}

}  // namespace svtest
