#include "host/scene/Scene.h"

#include <fstream>
#include <stdexcept>

#include "host/scene/ProjectLoader.h"

namespace host {

static void readPreferences(const nlohmann::json& prefs, Host& host) {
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
      host.preferences[section.key()][entry.key()] = value;
    }
  }
}

Scene applyScene(const nlohmann::json& scene, Host& host) {
  if (!scene.is_object()) throw std::runtime_error("a scene must be a JSON object");
  host.project = projectFromJson(Json(scene));
  host.preferences.clear();
  Scene out;
  if (scene.contains("preferences")) readPreferences(scene.at("preferences"), host);
  if (scene.contains("commands")) {
    for (const auto& c : scene.at("commands")) {
      if (!c.is_string()) throw std::runtime_error("\"commands\" must be a list of names");
      out.commands.push_back(c.get<std::string>());
    }
  }
  return out;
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
