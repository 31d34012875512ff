// Scene files: a project, its selection and the preferences, as JSON. The
// project's form is described in ProjectLoader.h; beside it a scene holds
// "preferences" ({section: {key: text}}) and "commands".
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Host.h"

namespace host {

// What a scene asks of a run besides the project it describes.
struct Scene {
  std::vector<std::string> commands;  // run in order, as the panel would
};

// Puts the scene's project and preferences into `host` (replacing them) and
// returns the rest. Throws std::runtime_error naming what is wrong.
Scene applyScene(const nlohmann::json& scene, Host& host);
Scene loadScene(const std::string& path, Host& host);

}  // namespace host
