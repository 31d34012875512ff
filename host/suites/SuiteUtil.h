// Shared by the suites that work on the project model: resolving handles on
// every call. A missing object throws kGone, which the call frame returns as
// the call's error code.
#pragma once
#include <string>

#include "AE_Types.h"
#include "host/Handles.h"
#include "host/Host.h"
#include "host/model/Project.h"
#include "host/suites/HandleTables.h"

namespace host {

constexpr A_Err kGone = A_Err_STRUCT;        // the handle names an object that no longer exists
constexpr A_Err kBadArg = A_Err_PARAMETER;   // a null out-parameter, an index out of range
constexpr A_Err kRefused = A_Err_GENERIC;    // an edit the host does not make

inline Project& proj() { return theHost().project; }
// For reads: a lookup through proj() counts as a write for the undo journal,
// which then keeps the object (a composition with its whole layer list) at
// every mark.
inline const Project& readProj() { return theHost().project; }

inline void need(bool ok, A_Err code) {
  if (!ok) throw code;
}

template <class T>
T* out(T* p) {
  need(p != nullptr, kBadArg);
  return p;
}

inline Id propId(AEGP_StreamRefH ref) {
  const Id id = streamProp(ref);
  need(id != kNoId, kGone);
  return id;
}
inline Property& prop(AEGP_StreamRefH ref) { return *findProp(proj(), propId(ref)); }

inline Id layerId(AEGP_LayerH layer) {
  const Id id = static_cast<Id>(handleId(layer));
  need(findLayer(readProj(), id) != nullptr, kGone);
  return id;
}
inline Layer& layer(AEGP_LayerH h) { return *findLayer(proj(), layerId(h)); }

inline Id itemId(AEGP_ItemH item) {
  const Id id = static_cast<Id>(handleId(item));
  need(findItem(readProj(), id) != nullptr, kGone);
  return id;
}
inline Item& item(AEGP_ItemH h) { return *findItem(proj(), itemId(h)); }
inline const Item& readItem(AEGP_ItemH h) { return *findItem(readProj(), itemId(h)); }

inline Id compId(AEGP_CompH comp) {
  const Id id = static_cast<Id>(handleId(comp));
  need(findComp(readProj(), id) != nullptr, kGone);
  return id;
}
inline Composition& comp(AEGP_CompH h) { return *findComp(proj(), compId(h)); }
inline const Composition& readComp(AEGP_CompH h) { return *findComp(readProj(), compId(h)); }

// A zero-terminated host UTF-16 text; null reads as empty.
inline std::u16string text16(const A_UTF16Char* z) {
  std::u16string s;
  for (const A_UTF16Char* p = z; p && *p; ++p) s.push_back(static_cast<char16_t>(*p));
  return s;
}

inline std::string idText(const void* handle) {
  return std::to_string(static_cast<unsigned long long>(handleId(handle)));
}

}  // namespace host
