// What a picture places in composition space besides the outlines: each
// gradient's ends and each layer's clipping masks, read from the SVG, so a
// test can see a ramp or a mask slide under content that stays; and how
// many outlines it draws.
#pragma once
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "host/model/Project.h"
#include "host/scene/Svg.h"

namespace svtest {

struct tPictureMarks {
  std::set<std::string> gradients;  // "linear x1=.. y1=.. x2=.. y2=.." and the like, each once
  std::set<std::string> masks;      // the path data of each layer's clipping masks, each once
};

inline tPictureMarks pictureMarks(const std::string& svg) {
  tPictureMarks out;
  for (const char* kind : {"linear", "radial"}) {
    const std::string open = std::string("<") + kind + "Gradient id=\"";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
      const std::size_t from = svg.find("\" ", at + open.size());
      const std::size_t to = svg.find('>', at);
      if (from == std::string::npos || to == std::string::npos || from > to) continue;
      out.gradients.insert(std::string(kind) + svg.substr(from + 1, to - from - 1));
    }
  }
  const std::string open = "<mask id=\"clip";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    const std::size_t from = svg.find('>', at);
    const std::size_t to = svg.find("</mask>", at);
    if (from == std::string::npos || to == std::string::npos || from > to) continue;
    out.masks.insert(svg.substr(from + 1, to - from - 1));
  }
  return out;
}

// The outlines the picture draws: the subpaths of every drawn path,
// whichever layer draws them (a shape drawn twice counts twice).
inline int drawnOutlines(const std::string& svg) {
  int n = 0;
  const std::string open = "<path d=\"";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    const std::size_t end = svg.find('"', at + open.size());
    n += static_cast<int>(std::count(svg.begin() + static_cast<std::ptrdiff_t>(at + open.size()),
                                     svg.begin() + static_cast<std::ptrdiff_t>(end), 'M'));
  }
  return n;
}

// The marks of the active composition's picture at composition time `t`.
inline tPictureMarks pictureMarksAt(const host::Project& p, host::Id comp, const host::Time& t) {
  host::Project at = p;
  host::findComp(at, comp)->currentTime = t;
  return pictureMarks(host::renderSvg(at));
}

}  // namespace svtest
