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
#include "suites/Effect.h"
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

// A pixel buffer the host made for an effect; def.data points into pixels.
struct EffectWorld {
  PF_PixelFormat format = PF_PixelFormat_ARGB32;
  std::vector<unsigned char> pixels;
  PF_LayerDef def{};
};

struct HandleTables {
  std::uint64_t next = 1;
  std::map<std::uint64_t, StreamRefEntry> streams;
  std::map<std::uint64_t, HeldValue> values;
  std::map<std::uint64_t, PathShape> paths;          // AEGP_MaskOutlineValH
  std::map<std::uint64_t, TextDocument> texts;       // AEGP_TextDocumentH
  std::map<std::uint64_t, MemBlock> memory;          // AEGP_MemHandle
  std::map<std::uint64_t, std::vector<CollectionEntry>> collections;
  std::map<std::uint64_t, Id> effects;            // AEGP_EffectRefH -> the effect's property
  std::map<std::uint64_t, EffectWorld> worlds;    // never moved: the plug-in holds &def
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

// ---- effects (an effect is its property under "ADBE Effect Parade")
// What the host names the running instance of that effect when it calls it.
PF_ProgPtr effectInstance(Id effect);
// The effect an instance or a reference names; kNoId when it is no effect (any more).
Id effectOfInstance(PF_ProgPtr instance);
AEGP_EffectRefH newEffectRef(Id effect);
Id effectRefProp(AEGP_EffectRefH ref);
bool knownEffectRef(AEGP_EffectRefH ref);
bool disposeEffectRef(AEGP_EffectRefH ref);

// ---- effect worlds: a buffer of width x height pixels of the format, rows
// padded to a multiple of 16 bytes, all zero. Lives until the host is reset.
PF_LayerDef* newEffectWorld(PF_PixelFormat format, A_long width, A_long height);
// The world whose pixels a world record points at; null for one the host did not make.
const EffectWorld* findEffectWorld(const PF_LayerDef* world);
// Bytes of one pixel of the format; 0 for an unknown one.
A_long pixelBytes(PF_PixelFormat format);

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
long heldEffectRefs();

}  // namespace host
