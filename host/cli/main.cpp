// scriveline-host: loads a scene and the plug-in, runs commands the way the
// script panel does, prints the dialogs and writes the resulting project.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Driver.h"
#include "host/Host.h"
#include "host/Loader.h"
#include "host/scene/Scene.h"
#include "host/scene/Svg.h"

namespace {

struct Options {
  std::string plugin, scene, out, svg;
  bool svgPieces = false;
  std::vector<std::string> run;
  std::vector<std::pair<double, std::string>> frames;  // seconds, picture file
};

int usage(const std::string& why) {
  std::cerr << "scriveline-host: " << why << "\n"
            << "usage: scriveline-host --plugin PATH --scene FILE [--out FILE.json] "
               "[--svg FILE.svg [--svg-pieces]] [--run COMMAND]... [--frame SECONDS FILE.svg]...\n";
  return 2;
}

// Empty when the arguments make sense, else what is wrong with them.
std::string parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--svg-pieces") {
      o.svgPieces = true;
      continue;
    }
    if (a == "--frame") {
      if (i + 2 >= argc) return "--frame needs a time and a file";
      // A number in the scene files' form (JSON), so no locale can change it.
      const nlohmann::json seconds = nlohmann::json::parse(argv[i + 1], nullptr, false);
      if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) || seconds.get<double>() < 0) {
        return std::string("--frame needs a time of seconds >= 0, not ") + argv[i + 1];
      }
      o.frames.emplace_back(seconds.get<double>(), argv[i + 2]);
      i += 2;
      continue;
    }
    std::string* one = a == "--plugin" ? &o.plugin : a == "--scene" ? &o.scene : a == "--out" ? &o.out
                       : a == "--svg"  ? &o.svg
                                       : nullptr;
    if (!one && a != "--run") return "unknown option " + a;
    // An empty value or the next option in its place: the value is missing.
    if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string(argv[i + 1]).rfind("--", 0) == 0) {
      return a + " needs a value";
    }
    const std::string v = argv[++i];
    if (one && !one->empty()) return a + " given twice";
    if (one) *one = v;
    else o.run.push_back(v);
  }
  if (o.plugin.empty()) return "no --plugin given";
  if (o.scene.empty()) return "no --scene given";
  return "";
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

// Prints what was shown since `from`; returns whether anything was.
bool printShown(std::size_t dialogsFrom, std::size_t errorsFrom) {
  const host::Host& h = host::theHost();
  bool any = false;
  for (std::size_t i = dialogsFrom; i < h.dialogs.size(); ++i) {
    std::cout << "dialog: " << h.dialogs[i].text << "\n";
    any = true;
  }
  for (std::size_t i = errorsFrom; i < h.hostErrors.size(); ++i) {
    std::cout << "host error: " << h.hostErrors[i].call << " returned " << h.hostErrors[i].code
              << "\n";
  }
  return any;
}

// A command that left no undo entry and showed nothing changed nothing, so say so
// (a name the panel does not know never gets here: main refuses the scene).
bool runCommand(const std::string& name) {
  host::Host& h = host::theHost();
  const std::size_t dialogs = h.dialogs.size(), errors = h.hostErrors.size();
  const std::vector<std::string> history = h.undo.names();
  const A_Err err = host::runPanelCommand(name);
  const bool shown = printShown(dialogs, errors);
  const bool changed = h.undo.names() != history;
  std::cout << "command " << name << ": " << (err || shown ? "failed" : changed ? "done" : "nothing changed");
  if (err) std::cout << " (code " << err << ")";
  std::cout << "\n";
  return !err && !shown;
}

bool runHostStep(const host::Json& step) {
  try {
    host::applyHostStep(step, host::theHost());
  } catch (const std::exception& e) {
    std::cout << "host step " << step.dump() << ": failed: " << e.what() << "\n";
    return false;
  }
  std::cout << "host step " << step.dump() << ": done\n";
  return true;
}

nlohmann::ordered_json dump() {
  const host::Host& h = host::theHost();
  nlohmann::ordered_json j;
  j["project"] = nlohmann::ordered_json::parse(host::dumpProject(h.project));
  j["undo"] = h.undo.names();
  j["preferences"] = h.preferences;
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  for (const host::Dialog& d : h.dialogs) dialogs.push_back(d.text);
  j["dialogs"] = dialogs;
  return j;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::string why = parse(argc, argv, o); !why.empty()) return usage(why);
  host::resetHost();
  host::Scene scene;
  try {
    scene = host::loadScene(o.scene, host::theHost());
  } catch (const std::exception& e) {
    std::cerr << "scriveline-host: " << e.what() << "\n";
    return 2;
  }
  // A name no button of the panel writes would run nothing: refused before anything runs.
  std::vector<std::string> names = scene.commands;
  names.insert(names.end(), o.run.begin(), o.run.end());
  for (const std::string& name : names) {
    if (!host::isPanelCommand(name)) {
      std::cerr << "scriveline-host: unknown command \"" << name << "\"\n";
      return 2;
    }
  }
  std::string why;
  const A_Err loaded = host::loadPlugin(o.plugin, &why);
  const bool startupShown = printShown(0, 0);
  if (loaded) {
    std::cerr << "scriveline-host: the plug-in did not load (code " << loaded << ")"
              << (why.empty() ? "" : ": " + why) << "\n";
    return 1;
  }
  for (const host::MenuItem& item : host::theHost().menu) {
    std::cout << "menu item \"" << item.name << "\" in menu " << item.menu << " at position "
              << item.position << "\n";
  }
  const AEGP_Command item = host::findMenuCommand("Scriveline");
  bool ok = !startupShown;
  std::vector<host::SceneStep> steps = scene.steps;
  for (const std::string& name : o.run) steps.push_back(host::SceneStep{name, {}});
  if ((!scene.commands.empty() || !o.run.empty()) && item == 0) {
    std::cerr << "scriveline-host: the plug-in registered no menu item \"Scriveline\"\n";
    return 1;
  }
  for (const host::SceneStep& step : steps) {
    ok = (step.command.empty() ? runHostStep(step.hostStep) : runCommand(step.command)) && ok;
  }
  if (!o.out.empty() && !writeFile(o.out, dump().dump(1) + "\n")) {
    std::cerr << "scriveline-host: cannot write " << o.out << "\n";
    return 2;
  }
  if (!o.svg.empty() && !writeFile(o.svg, host::renderSvg(host::theHost().project, host::SvgOptions{o.svgPieces}))) {
    std::cerr << "scriveline-host: cannot write " << o.svg << "\n";
    return 2;
  }
  // Frames: the composition at other times, after everything else.
  for (const auto& [seconds, file] : o.frames) {
    if (!runHostStep(host::Json{{"time", seconds}})) return 1;
    if (!writeFile(file, host::renderSvg(host::theHost().project, host::SvgOptions{o.svgPieces}))) {
      std::cerr << "scriveline-host: cannot write " << file << "\n";
      return 2;
    }
  }
  return ok ? 0 : 1;
}
