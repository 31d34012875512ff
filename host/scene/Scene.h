// Scene files: a project, its selection and the preferences, as JSON. The
// project's form is described in ProjectLoader.h; beside it a scene holds
// "preferences" ({section: {key: text}}) and "commands".
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "host/model/Json.h"

namespace host {

// One entry of a scene's "commands": a plug-in command run as the panel runs
// it (a string), or a step of the host's own, what a user does between two
// commands (an object with one key):
//   {"select": [{"layer": 0}, {"property": [0, 1, 0, 1], "vertices": [0, 1]}]}
//       the active composition's whole selection; layers by index, properties
//       by index path, both in the project as it is at that step
//   {"undo": n}    the host's Undo, n times (1 when n is omitted as {"undo": true})
//   {"time": t}    the active composition's current time: seconds or [value, scale],
//                  from 0 up to its last frame (a negative time refuses the
//                  scene; one at or past the composition's duration lies past
//                  its end and fails the step)
struct SceneStep {
  std::string command;  // empty for a host step
  Json hostStep;        // the object, for a host step
};

// What a scene asks of a run besides the project it describes.
struct Scene {
  std::vector<std::string> commands;  // the plug-in commands, in order
  std::vector<SceneStep> steps;       // every entry, host steps included, in order
};

// Performs one host step on `host`'s project (Undo through the host's Undo
// command). Throws std::runtime_error naming the problem: a reference to
// nothing, no active composition, an Undo with nothing to undo, a time
// outside the composition (naming it).
void applyHostStep(const Json& step, Host& host);

// Puts the scene's project and preferences into `host` (replacing them) and
// returns the rest. Throws std::runtime_error naming what is wrong.
Scene applyScene(const nlohmann::json& scene, Host& host);
Scene loadScene(const std::string& path, Host& host);

}  // namespace host
