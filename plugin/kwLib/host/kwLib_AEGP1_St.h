// Owning, move-only records of host streams and stream values.
#pragma once
#include <cstdint>
#include <utility>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "suites/Stream.h"

// Owning, move-only reference to one host stream. Empty when stream is null.
// The suite its release needs is fetched when the record is made, before a
// reference is taken, so a reference is never kept for want of a suite.
struct tSt {
  AEGP_SuiteHandler* suites = nullptr;  // not owned; null only if never given one
  AEGP_StreamRefH stream = nullptr;
  const AEGP_StreamSuite11* streamSuite = nullptr;

  tSt() = default;
  explicit tSt(AEGP_SuiteHandler& s) : suites(&s), streamSuite(s.Get<AEGP_StreamSuite11>()) {}
  tSt(tSt&& other) noexcept { fMove(std::move(other)); }
  tSt& operator=(tSt&& other) noexcept {
    if (this != &other) fMove(std::move(other));
    return *this;
  }
  tSt(const tSt&) = delete;
  tSt& operator=(const tSt&) = delete;
  ~tSt();

  // Takes over what other owns (and its handler when this has none),
  // releasing what this owned before; other ends empty.
  void fMove(tSt&& other) noexcept;
};

// One stream value. held: the value came from a get-new call and is released
// with the record.
struct tStVal {
  AEGP_SuiteHandler* suites = nullptr;
  AEGP_StreamValue2 value{};
  std::uint8_t held = 0;
  const AEGP_StreamSuite11* streamSuite = nullptr;  // fetched before a value is held

  explicit tStVal(AEGP_SuiteHandler& s) : suites(&s), streamSuite(s.Get<AEGP_StreamSuite11>()) {}
  tStVal(const tStVal&) = delete;
  tStVal& operator=(const tStVal&) = delete;
  ~tStVal();

  // The stream's value at a composition time; held afterwards. Throws the code.
  void fGetVal(AEGP_PluginID pluginId, tSt* stream, const A_Time& time, A_Boolean preExpression);
  // A layer transform stream's value at a composition time; owns nothing.
  void fGetLyrVal(AEGP_LayerH& layer, int layerStream, const A_Time& time, A_Boolean preExpression);
  // The value of keyframe keyIndex; held afterwards. Throws the code.
  void fGetKeyVal(AEGP_PluginID pluginId, tSt* stream, int keyIndex);

 private:
  void fRelease() noexcept;
};
