#include "host/scene/Svg.h"

namespace host {

std::string renderSvg(const Project&) {
  // No compositions yet: an empty picture.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>\n";
}

}  // namespace host
