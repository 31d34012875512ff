// Owning stream and value records and the memory protocol for host texts.
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"

#include <cstring>

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "suites/Keyframe.h"
#include "suites/Stream.h"

tSt::~tSt() {
  // Disposing needs both a reference and the suite; a default-made record has no suite and
  // releases nothing.
  if (stream && streamSuite) streamSuite->AEGP_DisposeStream(stream);
  stream = nullptr;
}

void tSt::fMove(tSt&& other) noexcept {
  // A handler or suite this record already holds is kept; other's are used only to fill a gap, so
  // a default-made record can take on a moved record's release path.
  if (!suites) suites = other.suites;
  if (!streamSuite) streamSuite = other.streamSuite;
  // The reference this record held is disposed before it is overwritten, so it is not leaked.
  if (stream && streamSuite) streamSuite->AEGP_DisposeStream(stream);
  stream = other.stream;
  other.stream = nullptr;
}

tStVal::~tStVal() { fRelease(); }

void tStVal::fRelease() noexcept {
  // Only values from a get-new call are disposed; held 0 marks a value the record does not own.
  if (held == 1 && streamSuite) streamSuite->AEGP_DisposeStreamValue(&value);
  held = 0;
}

// A record is meant to be read into once; should a caller read again, the
// value it held is released first rather than lost.
void tStVal::fGetVal(AEGP_PluginID pluginId, tSt* stream, const A_Time& time, A_Boolean preExpression) {
  fRelease();
  // The value is zeroed before each read, so a failed call leaves no stale data behind.
  std::memset(&value, 0, sizeof value);
  A_Err err = streamSuite->AEGP_GetNewStreamValue(
      pluginId, stream ? stream->stream : nullptr, AEGP_LTimeMode_CompTime, &time, preExpression, &value);
  fThrowIf(err);
  held = 1;
}

void tStVal::fGetLyrVal(AEGP_LayerH& layer, int layerStream, const A_Time& time, A_Boolean preExpression) {
  fRelease();
  std::memset(&value, 0, sizeof value);
  A_Err err = streamSuite->AEGP_GetLayerStreamValue(
      layer, static_cast<AEGP_LayerStream>(layerStream), AEGP_LTimeMode_CompTime, &time, preExpression,
      &value.val, nullptr);
  fThrowIf(err);
  // held stays 0, so the record will not dispose this value.
  held = 0;
}

void tStVal::fGetKeyVal(AEGP_PluginID pluginId, tSt* stream, int keyIndex) {
  fRelease();
  std::memset(&value, 0, sizeof value);
  A_Err err = suites->Get<AEGP_KeyframeSuite5>()->AEGP_GetNewKeyframeValue(
      pluginId, stream ? stream->stream : nullptr, keyIndex, &value);
  fThrowIf(err);
  held = 1;
}

namespace {

template <class Ch, class Str>
[[nodiscard]] A_Err fGetMemStr(tMemH& mem, Str& text) {
  text.clear();
  void* ptr = nullptr;
  A_Err err = mem.fLock(ptr);
  // The copy stops at the first zero unit; a null pointer leaves text empty.
  if (!err && ptr) {
    for (const Ch* p = static_cast<const Ch*>(ptr); *p; ++p) text.push_back(static_cast<typename Str::value_type>(*p));
  }
  // The handle is released even after a failed lock; a lock error takes precedence over a release
  // error.
  const A_Err released = mem.fRelease();
  if (!err) err = released;
  if (err) text.clear();
  return err;
}

}  // namespace

A_Err fGetMemStr16(tMemH& mem, std::u16string& text) { return fGetMemStr<A_UTF16Char>(mem, text); }

A_Err fGetMemStr8(tMemH& mem, std::string& text) { return fGetMemStr<A_char>(mem, text); }

A_Err fGetMemTxt16(tMemH& mem, std::u16string& text) {
  text.clear();
  A_u_long bytes = 0;
  void* ptr = nullptr;
  A_Err err = mem.fSize(bytes);
  if (!err) err = mem.fLock(ptr);
  if (!err && ptr) {
    const A_UTF16Char* p = static_cast<const A_UTF16Char*>(ptr);
    // The length comes from the handle size, not from a terminator: a 10-byte handle gives 5
    // units, and trailing zero units are stripped afterwards.
    text.assign(p, p + bytes / sizeof(A_UTF16Char));
    while (!text.empty() && text.back() == 0) text.pop_back();
  }
  const A_Err released = mem.fRelease();
  if (!err) err = released;
  if (err) text.clear();
  return err;
}

std::vector<A_UTF16Char> fToHost16(const std::u16string& text) {
  std::vector<A_UTF16Char> out(text.begin(), text.end());
  // The trailing zero makes data() a terminated string for the host; the vector must outlive the
  // call it is passed to.
  out.push_back(0);
  return out;
}
