// The stand-in's project: a value type, so that the undo history can keep a
// whole copy of it per entry and restore it exactly.
#pragma once
#include <string>

namespace host {

struct Project {
  int bitDepth = 8;  // 8, 16 or 32
};

// Canonical JSON text of the whole project; two equal projects give the same text.
std::string dumpProject(const Project& project);

}  // namespace host
