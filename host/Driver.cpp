#include "host/Driver.h"

#include <algorithm>
#include <map>

#include "host/Host.h"
#include "host/suites/Registry.h"

namespace host {

// Built on first use, so a registration made before any other code runs still finds the map
// constructed.
static std::map<AEGP_Command, HostCommand>& hostCommands() {
  static std::map<AEGP_Command, HostCommand> commands;
  return commands;
}

void registerHostCommand(AEGP_Command id, HostCommand fn) { hostCommands()[id] = std::move(fn); }

bool isHostCommand(AEGP_Command id) { return hostCommands().count(id) > 0; }

void resetHostCommands() {
  hostCommands().clear();
  installHostCommands();
}

// Runs a call into the plug-in. No exception may cross back into the host,
// and when the outermost call returns the plug-in must hold no suite and no
// handle any more; both are counted for the tests.
template <class F>
static A_Err callPlugin(F&& f) {
  Host& h = theHost();
  // Depth counts nested calls, so the leak check below runs only when the outermost call returns,
  // not when an inner one does.
  ++h.hookDepth;
  A_Err err = A_Err_NONE;
  try {
    err = f();
  } catch (...) {
    ++theHost().hookEscapes;
    err = A_Err_GENERIC;
  }
  Host& after = theHost();
  if (--after.hookDepth == 0 && (after.suitesStillHeld() != 0 || after.handlesStillHeld() != 0)) {
    ++after.hookLeaks;
  }
  return err;
}

A_Err startPlugin(AEGP_EntryPointFunc entry, AEGP_PluginID plugin) {
  if (!entry) return A_Err_PARAMETER;
  AEGP_GlobalRefcon refcon = nullptr;
  // The refcon the entry point wrote is kept even when the entry point fails.
  A_Err err = callPlugin([&] { return entry(basicSuite(), 1, 0, plugin, &refcon); });
  theHost().hooks.globalRefcon = refcon;
  return err;
}

A_Err invokeCommand(AEGP_Command command) {
  const Hooks hooks = theHost().hooks;
  A_Boolean handled = 0;
  // A filter of 0 sends every command to the hook; otherwise only the filtered id reaches it.
  if (hooks.command && (hooks.commandFilter == 0 || hooks.commandFilter == command)) {
    A_Err err = callPlugin([&] {
      return hooks.command(hooks.globalRefcon, hooks.commandRefcon, command, hooks.commandPriority,
                           0, &handled);
    });
    // A hook error ends the call, and the host's own command is not tried.
    if (err != A_Err_NONE) return err;
  }
  if (handled) return A_Err_NONE;
  auto it = hostCommands().find(command);
  if (it != hostCommands().end()) return it->second();
  for (const MenuItem& item : theHost().menu) {
    // An unknown id gives A_Err_PARAMETER; a plug-in's own item gives A_Err_NONE.
    if (item.command == command) return A_Err_NONE;  // a plug-in's item nobody handled
  }
  return A_Err_PARAMETER;
}

A_Err runIdle() {
  const Hooks hooks = theHost().hooks;
  if (!hooks.idle) return A_Err_NONE;
  // The hook may write a sleep time here, but the value is not read after the call.
  A_long maxSleep = 100;
  return callPlugin([&] { return hooks.idle(hooks.globalRefcon, hooks.idleRefcon, &maxSleep); });
}

A_Err updateMenus() {
  const Hooks hooks = theHost().hooks;
  if (!hooks.updateMenu) return A_Err_NONE;
  return callPlugin(
      [&] { return hooks.updateMenu(hooks.globalRefcon, hooks.updateMenuRefcon, 0); });
}

AEGP_Command findMenuCommand(const std::string& name) {
  for (const MenuItem& item : theHost().menu) {
    if (item.name == name) return item.command;
  }
  return 0;
}

const std::vector<std::string>& panelCommands() {
  static const std::vector<std::string> names = {
      "None",         "Gl_Writeon",  "Gl_SelectPaths",    "Gl_Replace",        "An_Make",
      "An_Start",     "An_Lock",     "An_End",            "An_Mute",           "An_Remove",
      "Se_Sequence",  "Se_AdjustKeys", "An_Restore",      "An_Reverse",        "An_SeparateOverlappingPoints",
      "Se_TipsOn",    "Se_Off",      "Se_FxCopy",         "Se_Paste",          "Ex_MakeTrail",
      "Ex_RemoveEx",  "Ex_Refresh",  "Ex_AnimateOut",     "Ex_Remove",         "Ex_AdjustDelay",
      "Ex_AdjustDuration", "Ex_Precomp", "Ex_Decomp",     "Pa_Hide",           "Pa_Reveal",
      "Pa_Cut",       "Pa_T",        "Pa_R",              "Pa_B",              "Pa_L",
      "Pa_Reap",      "Pa_Merge",    "Pa_Patch",          "Pa_Connect",        "La_Divide",
      "La_Unify",     "La_Extract",  "Te_MaskstoShapes",  "Te_Split",          "Te_TexttoCharacters",
      "Te_Rename",    "Gl_Repair",
  };
  return names;
}

bool isPanelCommand(const std::string& command) {
  const std::vector<std::string>& names = panelCommands();
  return std::find(names.begin(), names.end(), command) != names.end();
}

A_Err runPanelCommand(const std::string& command) {
  theHost().preferences["Settings_Scriveline"]["CommandType"] = command;
  // The menu update comes first because the item's enabled flag is read right after it.
  A_Err err = updateMenus();
  if (err) return err;
  const AEGP_Command item = findMenuCommand("Scriveline");
  bool enabled = false;
  for (const MenuItem& m : theHost().menu) enabled |= m.command == item && m.enabled;
  if (item == 0 || !enabled) return A_Err_PARAMETER;
  err = invokeCommand(item);
  // Idle runs only when the command returned A_Err_NONE.
  return err ? err : runIdle();
}

}  // namespace host
