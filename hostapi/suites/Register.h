// Register Suite: how the plug-in hooks itself into the host's menu handling
// and idle loop. A hook stays registered for the rest of the session.
#pragma once
#include "AE_Types.h"

typedef struct _AEGP_CommandRefcon* AEGP_CommandRefcon;
typedef struct _AEGP_UpdateMenuRefcon* AEGP_UpdateMenuRefcon;
typedef struct _AEGP_IdleRefcon* AEGP_IdleRefcon;

typedef A_u_long AEGP_HookPriority;
enum : AEGP_HookPriority {
  AEGP_HP_BeforeAE = 1,
  AEGP_HP_AfterAE = 2,
};

typedef A_long AEGP_WindowType;

// Called for every menu command the host runs (also those run through
// AEGP_DoCommand). Setting *handledPB stops the host's own handling.
typedef A_Err (*AEGP_CommandHook)(AEGP_GlobalRefcon plugin_refconP, AEGP_CommandRefcon refconP,
                                  AEGP_Command command, AEGP_HookPriority hook_priority,
                                  A_Boolean already_handledB, A_Boolean* handledPB);
// Called before the host shows its menus, so commands can be enabled or disabled.
typedef A_Err (*AEGP_UpdateMenuHook)(AEGP_GlobalRefcon plugin_refconP, AEGP_UpdateMenuRefcon refconP,
                                     AEGP_WindowType active_window);
// Called whenever the host is idle; *max_sleepPL may be lowered to be called sooner.
typedef A_Err (*AEGP_IdleHook)(AEGP_GlobalRefcon plugin_refconP, AEGP_IdleRefcon refconP,
                               A_long* max_sleepPL);

struct AEGP_RegisterSuite6 {
  static constexpr const char* kName = "AEGP Register Suite";
  static constexpr A_long kVersion = 6;

  // command 0 asks for every command.
  A_Err (*AEGP_RegisterCommandHook)(AEGP_PluginID aegp_plugin_id, AEGP_HookPriority hook_priority,
                                    AEGP_Command command, AEGP_CommandHook command_hook_func,
                                    AEGP_CommandRefcon refconP);
  A_Err (*AEGP_RegisterUpdateMenuHook)(AEGP_PluginID aegp_plugin_id,
                                       AEGP_UpdateMenuHook update_menu_hook_func,
                                       AEGP_UpdateMenuRefcon refconP);
  A_Err (*AEGP_RegisterIdleHook)(AEGP_PluginID aegp_plugin_id, AEGP_IdleHook idle_func,
                                 AEGP_IdleRefcon refconP);
};
