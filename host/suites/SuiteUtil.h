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

// The project for an edit: every lookup through it tells the undo journal,
// which keeps the object reached before it is written.
inline Project& proj() { return theHost().project; }
// The project for reads: a lookup through it keeps nothing, so a call that
// only reads makes the journal keep nothing (a composition kept at every
// mark would copy its whole layer list).
inline const Project& readProj() { return theHost().project; }

inline void need(bool ok, A_Err code) {
  if (!ok) throw code;
}

template <class T>
T* out(T* p) {
  need(p != nullptr, kBadArg);
  return p;
}

// Each kind below resolves a handle to its object read-only; the edit* form
// gives it for writing (and so is kept by the journal).
inline Id propId(AEGP_StreamRefH ref) {
  const Id id = streamProp(ref);
  need(id != kNoId, kGone);
  return id;
}
inline const Property& prop(AEGP_StreamRefH ref) { return *findProp(readProj(), propId(ref)); }
inline Property& editProp(AEGP_StreamRefH ref) { return *findProp(proj(), propId(ref)); }

inline Id layerId(AEGP_LayerH layer) {
  const Id id = static_cast<Id>(handleId(layer));
  need(findLayer(readProj(), id) != nullptr, kGone);
  return id;
}
inline const Layer& layer(AEGP_LayerH h) { return *findLayer(readProj(), layerId(h)); }
inline Layer& editLayer(AEGP_LayerH h) { return *findLayer(proj(), layerId(h)); }

inline Id itemId(AEGP_ItemH item) {
  const Id id = static_cast<Id>(handleId(item));
  need(findItem(readProj(), id) != nullptr, kGone);
  return id;
}
inline const Item& item(AEGP_ItemH h) { return *findItem(readProj(), itemId(h)); }
inline Item& editItem(AEGP_ItemH h) { return *findItem(proj(), itemId(h)); }

inline Id compId(AEGP_CompH comp) {
  const Id id = static_cast<Id>(handleId(comp));
  need(findComp(readProj(), id) != nullptr, kGone);
  return id;
}
inline const Composition& comp(AEGP_CompH h) { return *findComp(readProj(), compId(h)); }
inline Composition& editComp(AEGP_CompH h) { return *findComp(proj(), compId(h)); }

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
