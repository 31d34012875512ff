// Drives a loaded plug-in the way the host's application does: the entry
// point, menu commands through the command hook, idle calls, menu updates;
// and the host's own menu commands.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "AE_Types.h"
#include "SPBasic.h"
#include "host/Host.h"

namespace host {

// Calls the plug-in's entry point with the basic suite, plug-in id and a global refcon.
A_Err startPlugin(AEGP_EntryPointFunc entry, AEGP_PluginID plugin = kPluginId);

// Runs menu command `command`: the registered command hook first, then the
// host's own command when it is one and the hook did not handle it.
A_Err invokeCommand(AEGP_Command command);
A_Err runIdle();
A_Err updateMenus();

// The command id of the menu item named `name`, 0 when there is none.
AEGP_Command findMenuCommand(const std::string& name);

// What the script panel does: writes `command` into "CommandType" of
// "Settings_Scriveline", updates the menus, chooses the menu item
// "Scriveline" and lets the host go idle. Returns the first non-zero code;
// a missing or disabled menu item gives A_Err_PARAMETER.
A_Err runPanelCommand(const std::string& command);

// The names the panel's buttons write into "CommandType" ("None" included):
// a name outside them is no command the panel can ask for.
const std::vector<std::string>& panelCommands();
bool isPanelCommand(const std::string& command);

// The host's own menu commands (Undo 16, ...), by id. A command reads and
// changes theHost() and returns its error code.
using HostCommand = std::function<A_Err()>;
void registerHostCommand(AEGP_Command id, HostCommand fn);
bool isHostCommand(AEGP_Command id);
// Installs every command the stand-in knows (host/commands/HostCommands.cpp).
void installHostCommands();
// Forgets commands registered since and installs the stand-in's own again.
void resetHostCommands();

}  // namespace host
