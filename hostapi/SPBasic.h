// The basic suite: the one table the host hands the plug-in at load, through
// which every other suite is acquired by name and version.
#pragma once
#include "AE_Types.h"

struct SPBasicSuite {
  // Fills *suite with the host's table for (name, version). Returns non-zero
  // when the host offers no such suite; *suite is then left null.
  A_Err (*AcquireSuite)(const char* name, A_long version, const void** suite);
  // Matches one AcquireSuite of the same name and version.
  A_Err (*ReleaseSuite)(const char* name, A_long version);
};

// The plug-in's exported entry point, called once when the host loads it.
typedef A_Err (*AEGP_EntryPointFunc)(const SPBasicSuite* pica_basicP, A_long major_version,
                                     A_long minor_version, AEGP_PluginID aegp_plugin_id,
                                     AEGP_GlobalRefcon* global_refconP);
