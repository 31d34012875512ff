// Command Suite: the plug-in's menu command, and running the host's own
// menu commands by number.
#pragma once
#include "AE_Types.h"

typedef A_long AEGP_MenuID;
enum : AEGP_MenuID {
  AEGP_Menu_ANIMATION = 14,
};

enum : A_long {
  AEGP_MENU_INSERT_SORTED = -2,  // position: keep the menu sorted by name
};

// The host's own commands that the plug-in runs.
enum : AEGP_Command {
  SV_HOST_CMD_UNDO = 16,
  SV_HOST_CMD_COPY = 19,
  SV_HOST_CMD_PASTE = 20,
  SV_HOST_CMD_CLEAR = 21,
  SV_HOST_CMD_SHAPES_FROM_TEXT = 3781,
};

struct AEGP_CommandSuite1 {
  static constexpr const char* kName = "AEGP Command Suite";
  static constexpr A_long kVersion = 1;

  // A command id no other command uses; 0 means the host has none to give.
  A_Err (*AEGP_GetUniqueCommand)(AEGP_Command* unique_commandP);
  A_Err (*AEGP_InsertMenuCommand)(AEGP_Command command, const A_char* nameZ, AEGP_MenuID menu_id,
                                  A_long after_itemL);
  A_Err (*AEGP_EnableCommand)(AEGP_Command command);
  A_Err (*AEGP_DisableCommand)(AEGP_Command command);
  // Runs a menu command as if chosen by the user: registered command hooks
  // see it first; when none handles it the host performs its own command.
  A_Err (*AEGP_DoCommand)(AEGP_Command command);
};
