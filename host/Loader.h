// Loads the plug-in module as the host does: dlopen, find EntryPointFunc, call it.
#pragma once
#include <string>

#include "AE_Types.h"

namespace host {

// Returns the entry point's code; a module that cannot be loaded or has no
// EntryPointFunc gives A_Err_GENERIC and the reason in *error.
A_Err loadPlugin(const std::string& path, std::string* error = nullptr);
// Forgets the hooks and closes the module (also done by resetHost()).
void unloadPlugin();

}  // namespace host
