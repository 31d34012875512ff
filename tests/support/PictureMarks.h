// What a picture places in composition space besides the outlines: each
// gradient's ends and each layer's clipping masks, read from the SVG, so a
// test can see a ramp or a mask slide under content that stays.
#pragma once
#include <regex>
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
  static const std::regex gradient("<(linear|radial)Gradient id=\"[^\"]*\" gradientUnits=\"userSpaceOnUse\" ([^>]*)>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), gradient); it != std::sregex_iterator(); ++it) {
    out.gradients.insert((*it)[1].str() + " " + (*it)[2].str());
  }
  static const std::regex mask("<mask id=\"clip[0-9]+\"[^>]*>(.*?)</mask>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), mask); it != std::sregex_iterator(); ++it) {
    out.masks.insert((*it)[1].str());
  }
  return out;
}

// The marks of the active composition's picture at composition time `t`.
inline tPictureMarks pictureMarksAt(const host::Project& p, host::Id comp, const host::Time& t) {
  host::Project at = p;
  host::findComp(at, comp)->currentTime = t;
  return pictureMarks(host::renderSvg(at));
}

}  // namespace svtest
