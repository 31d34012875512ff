// Owning stream and value records and the memory protocol for host texts.
#include <cstring>

#include "kwLib/kwLib_AEGP1.h"

// The stream reference is disposed only when both the handle and the suite handler are set; a
// record without a suite handler cannot release its handle.
tSt::~tSt() {
  if (!stream || !suites) return;
  try {
    suites->Get<AEGP_StreamSuite11>()->AEGP_DisposeStream(stream);
  } catch (...) {
    // A release must never leave a destructor; the host keeps its own count.
  }
  stream = nullptr;
}

void tSt::fMove(tSt&& other) noexcept {
  if (!suites) suites = other.suites;
  // The handle held so far is disposed before the other's is taken, so replacing a reference leaks
  // nothing. When the other record is empty, this one ends empty, and nulling the source leaves
  // one record to dispose the handle.
  if (stream) {
    try {
      if (suites) suites->Get<AEGP_StreamSuite11>()->AEGP_DisposeStream(stream);
    } catch (...) {
    }
    stream = nullptr;
  }
  if (other.stream) {
    stream = other.stream;
    other.stream = nullptr;
  }
}

tStVal::~tStVal() { fRelease(); }

void tStVal::fRelease() noexcept {
  // held is 1 only after fGetVal or fGetKeyVal succeeded. fGetLyrVal sets it to 0, so a value read
  // that way is never handed to AEGP_DisposeStreamValue.
  if (held != 1 || !suites) return;
  try {
    suites->Get<AEGP_StreamSuite11>()->AEGP_DisposeStreamValue(&value);
  } catch (...) {
  }
  held = 0;
}

// A record is meant to be read into once; should a caller read again, the
// value it held is released first rather than lost.
void tStVal::fGetVal(AEGP_PluginID pluginId, tSt* stream, const A_Time& time, A_Boolean preExpression) {
  fRelease();
  std::memset(&value, 0, sizeof value);
  A_Err err = suites->Get<AEGP_StreamSuite11>()->AEGP_GetNewStreamValue(
      pluginId, stream ? stream->stream : nullptr, AEGP_LTimeMode_CompTime, &time, preExpression, &value);
  // held stays 0 after a failed read, because fRelease already ran, so the destructor disposes
  // nothing.
  if (err) throw static_cast<int>(err);
  held = 1;
}

void tStVal::fGetLyrVal(AEGP_LayerH& layer, int layerStream, const A_Time& time, A_Boolean preExpression) {
  fRelease();
  std::memset(&value, 0, sizeof value);
  A_Err err = suites->Get<AEGP_StreamSuite11>()->AEGP_GetLayerStreamValue(
      layer, static_cast<AEGP_LayerStream>(layerStream), AEGP_LTimeMode_CompTime, &time, preExpression,
      &value.val, nullptr);
  if (err) throw static_cast<int>(err);
  held = 0;
}

void tStVal::fGetKeyVal(AEGP_PluginID pluginId, tSt* stream, int keyIndex) {
  fRelease();
  std::memset(&value, 0, sizeof value);
  A_Err err = suites->Get<AEGP_KeyframeSuite5>()->AEGP_GetNewKeyframeValue(
      pluginId, stream ? stream->stream : nullptr, keyIndex, &value);
  if (err) throw static_cast<int>(err);
  held = 1;
}

namespace {

template <class Ch, class Str>
A_Err fGetMemStr(AEGP_SuiteHandler& suites, AEGP_MemHandle mem, Str& text) {
  const AEGP_MemorySuite1* ms = suites.Get<AEGP_MemorySuite1>();
  void* ptr = nullptr;
  // Any failing step returns its code at once and skips the later steps. On success the handle is
  // unlocked and freed, so the caller must not use mem afterwards.
  A_Err err = ms->AEGP_LockMemHandle(mem, &ptr);
  if (err) return err;
  if (ptr) {
    // Copies up to the first zero character; a null pointer from the lock gives an empty text.
    for (const Ch* p = static_cast<const Ch*>(ptr); *p; ++p) text.push_back(static_cast<typename Str::value_type>(*p));
  }
  err = ms->AEGP_UnlockMemHandle(mem);
  if (err) return err;
  return ms->AEGP_FreeMemHandle(mem);
}

}  // namespace

A_Err fGetMemStr16(AEGP_SuiteHandler& suites, AEGP_MemHandle mem, std::u16string& text) {
  text.clear();
  return fGetMemStr<A_UTF16Char>(suites, mem, text);
}

A_Err fGetMemStr8(AEGP_SuiteHandler& suites, AEGP_MemHandle mem, std::string& text) {
  text.clear();
  return fGetMemStr<A_char>(suites, mem, text);
}

std::vector<A_UTF16Char> fToHost16(const std::u16string& text) {
  std::vector<A_UTF16Char> out(text.begin(), text.end());
  // The trailing zero makes the size one more than the text, so "ab" becomes three elements.
  out.push_back(0);
  return out;
}
