#include "host/scene/Scene.h"

#include <fstream>
#include <stdexcept>

#include "host/Driver.h"
#include "host/model/Edit.h"
#include "host/scene/ProjectLoader.h"

namespace host {

static Preferences readPreferences(const nlohmann::json& prefs) {
  Preferences out;
  if (!prefs.is_object()) throw std::runtime_error("\"preferences\" must be an object of sections");
  for (const auto& section : prefs.items()) {
    if (!section.value().is_object()) {
      throw std::runtime_error("preference section \"" + section.key() + "\" must be an object");
    }
    for (const auto& entry : section.value().items()) {
      if (!entry.value().is_string()) {
        throw std::runtime_error("preference \"" + entry.key() + "\" must be a string");
      }
      const std::string value = entry.value().get<std::string>();
      if (value.size() > kMaxPrefValue) {
        throw std::runtime_error("preference \"" + entry.key() + "\" is longer than 255 bytes");
      }
      out[section.key()][entry.key()] = value;
    }
  }
  return out;
}

Scene applyScene(const nlohmann::json& scene, Host& host) {
  if (!scene.is_object()) throw std::runtime_error("a scene must be a JSON object");
  // The runner's own output is a scene too: its project and preferences (the
  // history and the dialogs it reports are results, not state to restore).
  const bool output = scene.contains("project");
  Json project = output ? Json(scene.at("project")) : Json(scene);
  if (output) {
    for (const auto& [key, value] : scene.items()) {
      if (key != "project" && key != "undo" && key != "preferences" && key != "dialogs" && key != "commands") {
        throw std::runtime_error("scene: unknown key \"" + key + "\" beside \"project\"");
      }
    }
  }
  Project loaded = projectFromJson(project);
  Preferences preferences = scene.contains("preferences") ? readPreferences(scene.at("preferences")) : Preferences{};
  Scene out;
  if (scene.contains("commands")) {
    for (const auto& c : scene.at("commands")) {
      SceneStep step;
      if (c.is_string()) {
        step.command = c.get<std::string>();
        out.commands.push_back(step.command);
      } else if (c.is_object() && c.size() == 1 &&
                 (c.contains("select") || c.contains("undo") || c.contains("time"))) {
        step.hostStep = Json(c);
      } else {
        throw std::runtime_error(
            "\"commands\" holds command names and host steps ({\"select\": ...}, {\"undo\": n}, {\"time\": t}), "
            "not " + c.dump());
      }
      out.steps.push_back(step);
    }
  }
  // Nothing of a refused scene reaches the host.
  host.project = std::move(loaded);
  host.preferences = std::move(preferences);
  return out;
}

void applyHostStep(const Json& step, Host& host) {
  Project& p = host.project;
  if (step.contains("undo")) {
    const Json& n = step.at("undo");
    const int times = n.is_boolean() ? (n.get<bool>() ? 1 : 0) : n.get<int>();
    for (int i = 0; i < times; ++i) {
      if (invokeCommand(16) != A_Err_NONE) throw std::runtime_error("undo: there is nothing to undo");
    }
    return;
  }
  const Id comp = activeItem(p);
  Composition* c = findComp(p, comp);
  if (!c) throw std::runtime_error("no active composition for " + step.dump());
  if (step.contains("time")) {
    c->currentTime = timeFromJson(step.at("time"), c->frameDuration.scale);
    return;
  }
  std::vector<SelectionEntry> entries;
  for (const Json& s : step.at("select")) {
    SelectionEntry e;
    if (s.contains("property")) {
      e.property = propFromIndexPath(p, comp, s.at("property").get<std::vector<int>>());
      if (!findProp(p, e.property)) throw std::runtime_error("select: no property " + s.at("property").dump());
      for (int v : s.value("vertices", std::vector<int>{})) {
        if (v < 0) throw std::runtime_error("select: a vertex index must not be negative");
        e.vertices.insert(v);
      }
    } else {
      e.layer = layerAt(p, comp, s.at("layer").get<int>());
      if (e.layer == kNoId) throw std::runtime_error("select: no layer " + s.at("layer").dump());
    }
    entries.push_back(e);
  }
  if (!setSelection(p, comp, entries)) throw std::runtime_error("select: " + step.dump() + " names nothing here");
}

Scene loadScene(const std::string& path, Host& host) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open scene " + path);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  return applyScene(j, host);
}

}  // namespace host
