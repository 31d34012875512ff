/*
 * Keeps every handle the host gives plug-ins in one static set of tables. Each handle is a number
 * drawn from a single counter, turned into the SDK handle type by toHandle and mapped to its data
 * in a per-kind map. Each creation calls holdHandle with a kind label and each disposal a plug-in
 * can make calls releaseHandle, and the held-count functions near the end report how many entries
 * remain. Stream refs carry an ownership flag: plug-in owned refs are counted and can be disposed
 * by the plug-in, while refs owned by a collection go away with that collection. The file also
 * converts times between A_Time and Time and allocates pixel buffers for effect worlds.
 */
#include "host/suites/HandleTables.h"

#include <cstring>
#include <limits>

#include "host/Handles.h"
#include "host/Host.h"

namespace host {

namespace {

// Kind labels passed to holdHandle and releaseHandle.
constexpr const char* kStreamRef = "stream ref";
constexpr const char* kStreamValue = "stream value";
constexpr const char* kMemory = "memory handle";
constexpr const char* kCollection = "collection";
constexpr const char* kEffectRef = "effect ref";

// One counter serves every kind, so a number is never reused for another handle, even across
// resetHandleTables.
std::uint64_t fresh() { return handleTables().next++; }

template <class M>
typename M::mapped_type* lookup(M& map, std::uint64_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

HandleTables& handleTables() {
  static HandleTables tables;
  return tables;
}

void resetHandleTables() {
  const std::uint64_t next = handleTables().next;  // numbers stay unique across resets
  // Replacing the tables wholesale makes no releaseHandle calls.
  handleTables() = HandleTables{};
  handleTables().next = next;
}

AEGP_StreamRefH newStreamRef(Id prop, bool pluginOwned) {
  const std::uint64_t id = fresh();
  // Only plug-in owned refs are held; a collection-owned ref is stored but not counted.
  handleTables().streams[id] = StreamRefEntry{prop, pluginOwned};
  if (pluginOwned) holdHandle(kStreamRef);
  return toHandle<AEGP_StreamRefH>(id);
}

bool setStreamRefOwner(AEGP_StreamRefH ref, bool pluginOwned) {
  StreamRefEntry* e = lookup(handleTables().streams, handleId(ref));
  // An unknown ref, or a request that would not change the owner, returns false. A ref can
  // therefore move to a collection only once, and the held count stays equal to the number of
  // plug-in owned refs.
  if (!e || e->pluginOwned == pluginOwned) return false;
  e->pluginOwned = pluginOwned;
  if (pluginOwned) {
    holdHandle(kStreamRef);
  } else {
    releaseHandle(kStreamRef);
  }
  return true;
}

Id streamProp(AEGP_StreamRefH ref) {
  const StreamRefEntry* e = lookup(handleTables().streams, handleId(ref));
  // kNoId covers both an unknown ref and a ref whose property was deleted. The const cast selects
  // the read-only findProp.
  if (!e || !findProp(static_cast<const Project&>(theHost().project), e->prop)) return kNoId;
  return e->prop;
}

bool knownStreamRef(AEGP_StreamRefH ref) { return lookup(handleTables().streams, handleId(ref)) != nullptr; }

bool disposeStreamRef(AEGP_StreamRefH ref) {
  auto& streams = handleTables().streams;
  auto it = streams.find(handleId(ref));
  // Collection-owned refs are refused here; they go away with their collection.
  if (it == streams.end() || !it->second.pluginOwned) return false;
  streams.erase(it);
  releaseHandle(kStreamRef);
  return true;
}

namespace {
AEGP_MemHandle newMem(const void* data, std::size_t bytes, std::size_t unit) {
  const std::uint64_t id = fresh();
  MemBlock& b = handleTables().memory[id];
  // unit extra zero bytes end the block with a terminator of the text's width: "abc" gives 4
  // bytes, u"ab" gives 6, and empty text gives only the terminator.
  b.bytes.assign(bytes + unit, 0);
  if (bytes) std::memcpy(b.bytes.data(), data, bytes);
  holdHandle(kMemory);
  return toHandle<AEGP_MemHandle>(id);
}
}  // namespace

AEGP_MemHandle newMemText(const std::string& utf8) { return newMem(utf8.data(), utf8.size(), 1); }

AEGP_MemHandle newMemText(const std::u16string& utf16) {
  // The text is copied into A_UTF16Char units so the block holds the SDK's character type.
  std::vector<A_UTF16Char> units(utf16.begin(), utf16.end());
  return newMem(units.data(), units.size() * sizeof(A_UTF16Char), sizeof(A_UTF16Char));
}

MemBlock* findMem(AEGP_MemHandle mem) { return lookup(handleTables().memory, handleId(mem)); }

bool freeMem(AEGP_MemHandle mem) {
  if (!handleTables().memory.erase(handleId(mem))) return false;
  releaseHandle(kMemory);
  return true;
}

AEGP_Collection2H newCollection() {
  const std::uint64_t id = fresh();
  // operator[] inserts the empty entry list.
  handleTables().collections[id];
  holdHandle(kCollection);
  return toHandle<AEGP_Collection2H>(id);
}

std::vector<CollectionEntry>* findCollection(AEGP_Collection2H coll) {
  return lookup(handleTables().collections, handleId(coll));
}

bool disposeCollection(AEGP_Collection2H coll) {
  auto& colls = handleTables().collections;
  auto it = colls.find(handleId(coll));
  if (it == colls.end()) return false;
  for (const CollectionEntry& e : it->second) {
    // Entry refs are collection-owned and not counted, so they are erased without releaseHandle.
    // Entries with a zero ref have no ref to erase.
    if (e.streamRef) handleTables().streams.erase(e.streamRef);
  }
  colls.erase(it);
  releaseHandle(kCollection);
  return true;
}

void giveValue(ValueType type, const Value& value, AEGP_StreamValue2& out) {
  // The output is zeroed so members the type does not use read as zero.
  std::memset(&out, 0, sizeof out);
  HeldValue held;
  switch (type) {
    case ValueType::OneD:
      out.val.one_d = value.num[0];
      break;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial:
      out.val.two_d = AEGP_TwoDVal{value.num[0], value.num[1]};
      break;
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial:
      out.val.three_d = AEGP_ThreeDVal{value.num[0], value.num[1], value.num[2]};
      break;
    case ValueType::Color:
      out.val.color = AEGP_ColorVal{value.color.a, value.color.r, value.color.g, value.color.b};
      break;
    case ValueType::Path:
      // Paths and text documents are copied into tables of their own, and their ids are recorded
      // in the value entry so disposeValue can remove them.
      held.mask = fresh();
      handleTables().paths[held.mask] = value.path;
      out.val.mask = toHandle<AEGP_MaskOutlineValH>(held.mask);
      break;
    case ValueType::TextDocument:
      held.text = fresh();
      handleTables().texts[held.text] = value.text;
      out.val.text_documentH = toHandle<AEGP_TextDocumentH>(held.text);
      break;
    default:
      break;
  }
  const std::uint64_t id = fresh();
  handleTables().values[id] = held;
  // streamH carries the value-table id, not a stream-ref id. An entry is made for every type,
  // including unhandled ones, so each giveValue needs a matching disposeValue.
  out.streamH = toHandle<AEGP_StreamRefH>(id);
  holdHandle(kStreamValue);
}

// Reverse of giveValue. Unused numeric components are set to 0, and paths and text are copied from
// handles giveValue issued. An unknown handle or type returns false.
bool takeValue(ValueType type, const AEGP_StreamVal2& in, Value& out) {
  switch (type) {
    case ValueType::OneD:
      out.num = {in.one_d, 0, 0};
      return true;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial:
      out.num = {in.two_d.x, in.two_d.y, 0};
      return true;
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial:
      out.num = {in.three_d.x, in.three_d.y, in.three_d.z};
      return true;
    case ValueType::Color:
      out.color = Color{in.color.alphaF, in.color.redF, in.color.greenF, in.color.blueF};
      return true;
    case ValueType::Path: {
      const PathShape* path = findPath(in.mask);
      if (!path) return false;
      out.path = *path;
      return true;
    }
    case ValueType::TextDocument: {
      const TextDocument* doc = findText(in.text_documentH);
      if (!doc) return false;
      out.text = *doc;
      return true;
    }
    default:
      return false;
  }
}

bool disposeValue(AEGP_StreamValue2& value) {
  auto& values = handleTables().values;
  auto it = values.find(handleId(value.streamH));
  if (it == values.end()) return false;
  // Erasing the held path and text ids does nothing when no such entry exists.
  handleTables().paths.erase(it->second.mask);
  handleTables().texts.erase(it->second.text);
  values.erase(it);
  releaseHandle(kStreamValue);
  return true;
}

PathShape* findPath(AEGP_MaskOutlineValH mask) { return lookup(handleTables().paths, handleId(mask)); }

TextDocument* findText(AEGP_TextDocumentH doc) { return lookup(handleTables().texts, handleId(doc)); }

Time fromATime(const A_Time& t) {
  if (t.scale == 0) throw A_Err{A_Err_PARAMETER};  // no time at all: refused, never guessed
  return Time{t.value, static_cast<std::int64_t>(t.scale)};
}

A_Time toATime(const Time& t) {
  Time r = t;
  // A_Time holds 32 bits; scale down while either part does not fit.
  while ((r.scale > std::numeric_limits<A_u_long>::max() || r.value > std::numeric_limits<A_long>::max() ||
          r.value < std::numeric_limits<A_long>::min()) && r.scale > 1) {
    // Halving value and scale together keeps their ratio close: Time{1001, 6000000000} becomes
    // value 500, scale 3000000000. The loop stops once scale reaches 1.
    r.value /= 2;
    r.scale /= 2;
  }
  return A_Time{static_cast<A_long>(r.value), static_cast<A_u_long>(r.scale)};
}

std::string describe(const A_Time* t) {
  // A null time prints as "null"; otherwise the result is value/scale, for example 1/30.
  if (!t) return "null";
  return std::to_string(t->value) + "/" + std::to_string(t->scale);
}

long heldStreamRefs() {
  long n = 0;
  // Counts only plug-in owned refs, matching the holdHandle calls made for stream refs.
  for (const auto& [id, e] : handleTables().streams) n += e.pluginOwned;
  return n;
}
long heldValues() { return static_cast<long>(handleTables().values.size()); }
long heldMemory() { return static_cast<long>(handleTables().memory.size()); }
long heldCollections() { return static_cast<long>(handleTables().collections.size()); }
long heldEffectRefs() { return static_cast<long>(handleTables().effects.size()); }

// An effect instance handle is the effect property's id itself.
PF_ProgPtr effectInstance(Id effect) { return toHandle<PF_ProgPtr>(effect); }

Id effectOfInstance(PF_ProgPtr instance) {
  const Project& p = theHost().project;
  const Id id = static_cast<Id>(handleId(instance));
  const Property* effect = findProp(p, id);
  const Property* parade = effect ? findProp(p, effect->parent) : nullptr;
  // Only a live property whose parent is the effect parade counts as an effect; anything else
  // gives kNoId.
  return parade && parade->matchName == "ADBE Effect Parade" ? id : kNoId;
}

AEGP_EffectRefH newEffectRef(Id effect) {
  const std::uint64_t id = fresh();
  handleTables().effects[id] = effect;
  holdHandle(kEffectRef);
  return toHandle<AEGP_EffectRefH>(id);
}

Id effectRefProp(AEGP_EffectRefH ref) {
  const Id* e = lookup(handleTables().effects, handleId(ref));
  // Each lookup re-checks the effect, so a ref whose effect was deleted gives kNoId while its
  // entry stays until disposed.
  return e ? effectOfInstance(effectInstance(*e)) : kNoId;
}

bool knownEffectRef(AEGP_EffectRefH ref) { return lookup(handleTables().effects, handleId(ref)) != nullptr; }

bool disposeEffectRef(AEGP_EffectRefH ref) {
  if (handleTables().effects.erase(handleId(ref)) == 0) return false;
  releaseHandle(kEffectRef);
  return true;
}

A_long pixelBytes(PF_PixelFormat format) {
  switch (format) {
    case PF_PixelFormat_ARGB32: return static_cast<A_long>(sizeof(PF_Pixel));
    case PF_PixelFormat_ARGB64: return static_cast<A_long>(sizeof(PF_Pixel16));
    case PF_PixelFormat_ARGB128: return static_cast<A_long>(sizeof(PF_PixelFloat));
  }
  // Unknown formats give 0, which newEffectWorld treats as a refusal.
  return 0;
}

PF_LayerDef* newEffectWorld(PF_PixelFormat format, A_long width, A_long height) {
  if (pixelBytes(format) == 0 || width < 0 || height < 0) return nullptr;
  EffectWorld& w = handleTables().worlds[fresh()];
  w.format = format;
  // Rows are padded up to a multiple of 16 bytes: width 5 at 4 bytes per pixel is 20 bytes, padded
  // to 32.
  const A_long rowbytes = (width * pixelBytes(format) + 15) / 16 * 16;
  // One spare byte keeps the buffer non-empty, so even a zero-sized world has its own data pointer
  // for findEffectWorld to match.
  w.pixels.assign(static_cast<std::size_t>(rowbytes) * static_cast<std::size_t>(height) + 1, 0);
  w.def = PF_LayerDef{w.pixels.data(), rowbytes, width, height};
  // The returned def lives inside the table entry.
  return &w.def;
}

const EffectWorld* findEffectWorld(const PF_LayerDef* world) {
  if (!world) return nullptr;
  for (const auto& [id, w] : handleTables().worlds) {
    // Matches by pixel pointer rather than by the def's address, so a copied PF_LayerDef still
    // resolves. The search is linear over all worlds.
    if (w.def.data == world->data) return &w;
  }
  return nullptr;
}

}  // namespace host
