/*
 * Turns scene JSON into the host's state and runs its host steps. readScene checks the top level
 * and its nesting depth, accepts either a plain scene or the runner's own output (its project
 * under "project"), and loads the project, preferences and "commands" before it touches `host`.
 * applyScene and loadScene reword every failure through sceneRefusal, so it starts with "scene: "
 * once. applyHostStep then performs one {"undo"}, {"time"} or {"select"} step; time and select act
 * on the active composition as the project stands at that step.
 */
#include "host/scene/Scene.h"

#include <fstream>
#include <stdexcept>

#include "host/Driver.h"
#include "host/model/Edit.h"
#include "host/model/Utf.h"
#include "host/scene/ProjectLoader.h"

namespace host {

// Each section must be an object whose values are all strings no longer than kMaxPrefValue; the
// first bad section or entry throws, naming its key.
static Preferences readPreferences(const nlohmann::json& prefs) {
  Preferences out;
  if (!prefs.is_object()) throw std::runtime_error("scene: \"preferences\" must be an object of sections");
  for (const auto& section : prefs.items()) {
    if (!section.value().is_object()) {
      throw std::runtime_error("scene: preference section \"" + section.key() + "\" must be an object");
    }
    for (const auto& entry : section.value().items()) {
      if (!entry.value().is_string()) {
        throw std::runtime_error("scene: preference \"" + entry.key() + "\" must be a string");
      }
      const std::string value = entry.value().get<std::string>();
      if (value.size() > kMaxPrefValue) {
        throw std::runtime_error("scene: preference \"" + entry.key() + "\" is longer than 255 bytes");
      }
      out[section.key()][entry.key()] = value;
    }
  }
  return out;
}

namespace {

// A host step's time, within the composition when one is given; a refusal
// starts with "time: ".
Time stepTime(const Json& t, const Composition* c, const std::u16string& name) {
  try {
    // Without a composition the time is checked with a scale of 1, only so that a negative time is
    // refused while the scene loads; the real time is taken against the composition when the step
    // runs.
    return c ? compositionTime(t, *c, name) : sceneTime(t, 1);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("time: ") + e.what());
  }
}

Scene readScene(const nlohmann::json& scene, Host& host) {
  if (!scene.is_object()) throw std::runtime_error("scene: the top level must be a JSON object");
  refuseDeepNesting(scene);
  // The runner's own output is a scene too: its project and preferences (the
  // history and the dialogs it reports are results, not state to restore).
  const Json all(scene);
  const bool output = all.contains("project");
  if (output) onlyKeys(all, {"project", "undo", "preferences", "dialogs", "commands"}, "the runner's output");
  Project loaded = projectFromJson(output ? all.at("project") : all);
  Preferences preferences = scene.contains("preferences") ? readPreferences(scene.at("preferences")) : Preferences{};
  Scene out;
  if (scene.contains("commands")) {
    if (!scene.at("commands").is_array()) throw std::runtime_error("scene: \"commands\" must be an array");
    for (const auto& c : scene.at("commands")) {
      SceneStep step;
      if (c.is_string()) {
        step.command = c.get<std::string>();
        // `commands` keeps only the plug-in command names, while `steps` gets every entry, host
        // steps included, in order.
        out.commands.push_back(step.command);
      } else if (c.is_object() && c.size() == 1 &&
                 (c.contains("select") || c.contains("undo") || c.contains("time"))) {
        step.hostStep = Json(c);
        // A negative time refuses the scene, as `--frame` refuses it.
        if (c.contains("time")) stepTime(step.hostStep.at("time"), nullptr, u"");
      } else {
        throw std::runtime_error(
            "scene: \"commands\" holds command names and host steps ({\"select\": ...}, {\"undo\": n}, {\"time\": t}), "
            "not " + shortText(Json(c)));
      }
      out.steps.push_back(step);
    }
  }
  // Nothing of a refused scene reaches the host.
  host.project = std::move(loaded);
  host.preferences = std::move(preferences);
  return out;
}

}  // namespace

Scene applyScene(const nlohmann::json& scene, Host& host) {
  try {
    return readScene(scene, host);
  } catch (const std::exception& e) {
    throw std::runtime_error(sceneRefusal(e.what()));
  }
}

void applyHostStep(const Json& step, Host& host) {
  Project& p = host.project;
  if (step.contains("undo")) {
    const Json& n = step.at("undo");
    // true counts as 1 and false as 0; a number must be a whole count from 0 to 1000. The first
    // Undo that fails stops the step, and earlier ones stay done.
    const int times = n.is_boolean() ? (n.get<bool>() ? 1 : 0) : static_cast<int>(wholeNumber(n, 0, 1000, "undo: a count"));
    for (int i = 0; i < times; ++i) {
      if (invokeCommand(16) != A_Err_NONE) throw std::runtime_error("undo: there is nothing to undo");
    }
    return;
  }
  // Undo is handled above because it needs no active composition; time and select both do.
  const Id comp = activeItem(p);
  Composition* c = findComp(p, comp);
  if (!c) throw std::runtime_error("no active composition for " + step.dump());
  if (step.contains("time")) {
    c->currentTime = stepTime(step.at("time"), c, findItem(p, comp)->name);
    return;
  }
  std::vector<SelectionEntry> entries;
  for (const Json& s : step.at("select")) {
    SelectionEntry e;
    if (s.contains("property")) {
      std::vector<int> path;
      // Each index is checked to be a whole number from -1 to 2^30; the path is then resolved and
      // must name an existing property.
      for (const Json& i : s.at("property")) path.push_back(static_cast<int>(wholeNumber(i, -1, 1 << 30, "select: an index")));
      e.property = propFromIndexPath(p, comp, path);
      if (!findProp(p, e.property)) throw std::runtime_error("select: no property " + s.at("property").dump());
      for (const Json& v : s.value("vertices", Json::array())) {
        e.vertices.insert(static_cast<int>(wholeNumber(v, 0, INT32_MAX, "select: a vertex index")));
      }
    } else {
      e.layer = layerAt(p, comp, static_cast<int>(wholeNumber(s.at("layer"), -1, 1 << 30, "select: a layer index")));
      if (e.layer == kNoId) throw std::runtime_error("select: no layer " + s.at("layer").dump());
    }
    entries.push_back(e);
  }
  // Duplicates are refused before setSelection, which is only reached with distinct entries.
  if (selectedTwice(entries)) throw std::runtime_error("select: " + step.dump() + " names one layer or property twice");
  if (!setSelection(p, comp, entries)) throw std::runtime_error("select: " + step.dump() + " names nothing here");
}

Scene loadScene(const std::string& path, Host& host) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open scene " + path);
  nlohmann::json j;
  try {
    j = parseSceneJson<nlohmann::json>(in);
  } catch (const std::exception& e) {  // no JSON, or no file to read (a directory)
    // sceneRefusal's result begins with "scene: " (7 characters), which substr(7) drops so the
    // path sits after a single prefix: "scene: x" becomes "scene: <path>: x".
    throw std::runtime_error(sceneRefusal(path + ": " + sceneRefusal(e.what()).substr(7)));
  }
  return applyScene(j, host);
}

}  // namespace host
