// Handles given to the plug-in name a stand-in object by its id; the object
// is looked up again on every call, so a handle never points into memory.
#pragma once
#include <cstdint>

namespace host {

template <class H>
H toHandle(std::uint64_t id) {
  return reinterpret_cast<H>(static_cast<std::uintptr_t>(id));
}

template <class H>
std::uint64_t handleId(H handle) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace host
