// A picture of the active composition at its current time: its background
// colour, then every visible path in composition space.
#pragma once
#include <string>

#include "host/model/Project.h"

namespace host {

struct SvgOptions {
  // Every path (masks aside) drawn on its own in a colour of its own, half
  // transparent and outlined, so that the pieces of a cut can be told apart;
  // holes are drawn as pieces too.
  bool colourPerPath = false;
};

std::string renderSvg(const Project& project, const SvgOptions& options = {});

}  // namespace host
