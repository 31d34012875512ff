// The plug-in's face towards the host: the entry point, its three hooks and
// the command dispatcher.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "SPBasic.h"

extern "C" A_Err EntryPointFunc(const SPBasicSuite* pica_basicP, A_long major_versionL,
                                A_long minor_versionL, AEGP_PluginID aegp_plugin_id,
                                AEGP_GlobalRefcon* global_refconP);

// A command wrapper: returns the runner's code (0 = success); may also throw a
// host code (A_Err) or a standard exception, which the hooks report.
using tSvWrapper = A_Err (*)(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

struct tSvCmd {
  std::string name;  // as the panel writes it into "CommandType"
  tSvWrapper wrapper;
};

// The dispatcher's table, in order of comparison.
std::vector<tSvCmd>& fSvCmds();

// Runs the wrapper of the first command named `name`, throwing its non-zero
// result; any other name does nothing.
void fDoSVs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& name);
