/*
 * Loads the plug-in module with dlopen, looks up EntryPointFunc, and starts it under kPluginId.
 * The module is held in one static slot, which unloadPlugin empties after clearing the hooks.
 */
#include "host/Loader.h"

#include <dlfcn.h>

#include "host/Driver.h"
#include "host/Host.h"

namespace host {

static void*& loadedModule() {
  static void* module = nullptr;
  return module;
}

A_Err loadPlugin(const std::string& path, std::string* error) {
  // Closes any module already loaded, so at most one is open at a time.
  unloadPlugin();
  // RTLD_NOW resolves every symbol here, so unresolved symbols fail at load rather than at a later
  // call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    if (error) *error = dlerror();
    return A_Err_GENERIC;
  }
  auto entry = reinterpret_cast<AEGP_EntryPointFunc>(dlsym(module, "EntryPointFunc"));
  if (!entry) {
    if (error) *error = "no EntryPointFunc in " + path;
    dlclose(module);
    return A_Err_GENERIC;
  }
  // Kept even when the entry point then returns an error; only unloadPlugin closes it.
  loadedModule() = module;
  return startPlugin(entry, kPluginId);
}

void unloadPlugin() {
  theHost().hooks = Hooks{};
  if (loadedModule()) {
    dlclose(loadedModule());
    loadedModule() = nullptr;
  }
}

}  // namespace host
