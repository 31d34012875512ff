#include <nlohmann/json.hpp>

#include "host/model/Project.h"

namespace host {

std::string dumpProject(const Project& project, const DumpOptions&) {
  nlohmann::ordered_json j;
  j["bitDepth"] = project.bitDepth;
  return j.dump(1);
}

}  // namespace host
