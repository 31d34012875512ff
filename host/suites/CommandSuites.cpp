// Command Suite 1: the plug-in's menu items and running menu commands.
#include "suites/Command.h"

#include "host/Driver.h"
#include "host/Host.h"
#include "host/suites/Registry.h"

namespace host {

// Linear scan that returns the first item with that command, or null. InsertMenuCommand keeps
// commands unique, so at most one can match.
static MenuItem* findItem(AEGP_Command command) {
  for (MenuItem& item : theHost().menu) {
    if (item.command == command) return &item;
  }
  return nullptr;
}

static A_Err GetUniqueCommand(AEGP_Command* unique_commandP) {
  return hostCall("AEGP_GetUniqueCommand", [&]() -> A_Err {
    if (!unique_commandP) return A_Err_PARAMETER;
    Host& h = theHost();
    *unique_commandP = h.nextCommand;
    if (h.nextCommand != 0) ++h.nextCommand;
    return A_Err_NONE;
  });
}

static A_Err InsertMenuCommand(AEGP_Command command, const A_char* nameZ, AEGP_MenuID menu_id,
                               A_long after_itemL) {
  return hostCall("AEGP_InsertMenuCommand", nameZ ? nameZ : "", [&]() -> A_Err {
    // A null name, command 0, or a command already in the menu gives A_Err_PARAMETER. New items
    // start enabled and keep after_itemL exactly as given.
    if (!nameZ || command == 0 || findItem(command)) return A_Err_PARAMETER;
    theHost().menu.push_back(MenuItem{command, nameZ, menu_id, after_itemL, true});
    return A_Err_NONE;
  });
}

// Shared by enable and disable, with call naming the hostCall. An unknown command gives
// A_Err_PARAMETER.
static A_Err setEnabled(const char* call, AEGP_Command command, bool enabled) {
  return hostCall(call, std::to_string(command), [&]() -> A_Err {
    MenuItem* item = findItem(command);
    if (!item) return A_Err_PARAMETER;
    item->enabled = enabled;
    return A_Err_NONE;
  });
}

static A_Err EnableCommand(AEGP_Command command) {
  return setEnabled("AEGP_EnableCommand", command, true);
}

static A_Err DisableCommand(AEGP_Command command) {
  return setEnabled("AEGP_DisableCommand", command, false);
}

static A_Err DoCommand(AEGP_Command command) {
  return hostCall("AEGP_DoCommand", std::to_string(command),
                  [&]() -> A_Err { return invokeCommand(command); });
}

void addCommandSuites(SuiteList& out) {
  static const AEGP_CommandSuite1 suite1{GetUniqueCommand, InsertMenuCommand, EnableCommand,
                                         DisableCommand, DoCommand};
  out.push_back(suiteEntry(suite1));
}

}  // namespace host
