// What the suites hand out that the plug-in must give back: stream
// references, stream values (with the paths and text documents they own),
// memory handles and collections. Each handle is a number never reused; the
// tables map it to the model's ids, so a handle is resolved on every call and
// one naming a deleted object fails the call instead of touching memory.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AE_Types.h"
#include "suites/Collection.h"
#include "suites/Stream.h"
#include "host/model/Project.h"

namespace host {

struct CollectionEntry {
  AEGP_CollectionItemType type = AEGP_CollectionItemType_NONE;
  Id layer = kNoId;
  std::uint64_t streamRef = 0;  // owned by the collection; 0 for layer entries
};

struct MemBlock {
  std::vector<char> bytes;  // always ends with a zero unit
  int locks = 0;
};

// A value handed out by a get-new call and what it owns.
struct HeldValue {
  std::uint64_t mask = 0;  // path handle, or 0
  std::uint64_t text = 0;  // text document handle, or 0
};

struct StreamRefEntry {
  Id prop = kNoId;
  bool pluginOwned = true;  // false while a collection owns it
};

struct HandleTables {
  std::uint64_t next = 1;
  std::map<std::uint64_t, StreamRefEntry> streams;
  std::map<std::uint64_t, HeldValue> values;
  std::map<std::uint64_t, PathShape> paths;          // AEGP_MaskOutlineValH
  std::map<std::uint64_t, TextDocument> texts;       // AEGP_TextDocumentH
  std::map<std::uint64_t, MemBlock> memory;          // AEGP_MemHandle
  std::map<std::uint64_t, std::vector<CollectionEntry>> collections;
  bool scriptingAvailable = true;
};

HandleTables& handleTables();
// Forgets every handle (a fresh host); counts held elsewhere are not touched.
void resetHandleTables();

// ---- stream references
AEGP_StreamRefH newStreamRef(Id prop, bool pluginOwned = true);
// Ownership of a reference passes between the plug-in and a collection.
bool setStreamRefOwner(AEGP_StreamRefH ref, bool pluginOwned);
// The property a reference names; kNoId for an unknown reference or a
// property that no longer exists.
Id streamProp(AEGP_StreamRefH ref);
bool knownStreamRef(AEGP_StreamRefH ref);
bool disposeStreamRef(AEGP_StreamRefH ref);

// ---- memory handles (zero-terminated UTF-8 or UTF-16 texts)
AEGP_MemHandle newMemText(const std::string& utf8);
AEGP_MemHandle newMemText(const std::u16string& utf16);
MemBlock* findMem(AEGP_MemHandle mem);
bool freeMem(AEGP_MemHandle mem);

// ---- collections
AEGP_Collection2H newCollection();
std::vector<CollectionEntry>* findCollection(AEGP_Collection2H coll);
// Releases the collection and the stream references it owns.
bool disposeCollection(AEGP_Collection2H coll);

// ---- stream values: the value's streamH names the held value
// Fills the union from a model value of that type, creating the path or text
// document handle it owns, and registers the value.
void giveValue(ValueType type, const Value& value, AEGP_StreamValue2& out);
// Reads a value the plug-in passes in (its path or text document must exist).
bool takeValue(ValueType type, const AEGP_StreamVal2& in, Value& out);
bool disposeValue(AEGP_StreamValue2& value);

// The path of a path value handle (mask outline), null when gone.
PathShape* findPath(AEGP_MaskOutlineValH mask);
TextDocument* findText(AEGP_TextDocumentH doc);

// ---- conversions
// A time of scale 0 throws A_Err_PARAMETER (inside a call: the call fails).
Time fromATime(const A_Time& t);
A_Time toATime(const Time& t);
std::string describe(const A_Time* t);

// Number of handles of each kind the plug-in still holds.
long heldStreamRefs();
long heldValues();
long heldMemory();
long heldCollections();

}  // namespace host
