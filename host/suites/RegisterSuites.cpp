// Register Suite 6: the plug-in's hooks.
#include "suites/Register.h"

#include "host/Host.h"
#include "host/suites/Registry.h"

namespace host {

// Implements Register Suite 6 by storing each hook function and its refcon in the single Hooks
// record of theHost(). A null function is rejected before anything is stored, so a failed call
// leaves earlier hooks in place. Each hook kind has one slot.
static A_Err RegisterCommandHook(AEGP_PluginID aegp_plugin_id, AEGP_HookPriority hook_priority,
                                 AEGP_Command command, AEGP_CommandHook command_hook_func,
                                 AEGP_CommandRefcon refconP) {
  return hostCall("AEGP_RegisterCommandHook", std::to_string(command), [&]() -> A_Err {
    if (!command_hook_func) return A_Err_PARAMETER;
    Hooks& hooks = theHost().hooks;
    // Every registration overwrites this, so the id kept belongs to the latest call of any kind.
    hooks.plugin = aegp_plugin_id;
    hooks.command = command_hook_func;
    hooks.commandRefcon = refconP;
    hooks.commandPriority = hook_priority;
    // A second command hook, for any command, replaces the first together with its priority and
    // refcon.
    hooks.commandFilter = command;
    return A_Err_NONE;
  });
}

static A_Err RegisterUpdateMenuHook(AEGP_PluginID aegp_plugin_id,
                                    AEGP_UpdateMenuHook update_menu_hook_func,
                                    AEGP_UpdateMenuRefcon refconP) {
  return hostCall("AEGP_RegisterUpdateMenuHook", [&]() -> A_Err {
    if (!update_menu_hook_func) return A_Err_PARAMETER;
    Hooks& hooks = theHost().hooks;
    hooks.plugin = aegp_plugin_id;
    hooks.updateMenu = update_menu_hook_func;
    hooks.updateMenuRefcon = refconP;
    return A_Err_NONE;
  });
}

static A_Err RegisterIdleHook(AEGP_PluginID aegp_plugin_id, AEGP_IdleHook idle_func,
                              AEGP_IdleRefcon refconP) {
  return hostCall("AEGP_RegisterIdleHook", [&]() -> A_Err {
    if (!idle_func) return A_Err_PARAMETER;
    Hooks& hooks = theHost().hooks;
    hooks.plugin = aegp_plugin_id;
    hooks.idle = idle_func;
    hooks.idleRefcon = refconP;
    return A_Err_NONE;
  });
}

void addRegisterSuites(SuiteList& out) {
  static const AEGP_RegisterSuite6 suite6{RegisterCommandHook, RegisterUpdateMenuHook,
                                          RegisterIdleHook};
  out.push_back(suiteEntry(suite6));
}

}  // namespace host
