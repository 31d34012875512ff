// A picture of the active composition at its current time: every visible
// path in composition space.
#pragma once
#include <string>

#include "host/model/Project.h"

namespace host {

std::string renderSvg(const Project& project);

}  // namespace host
