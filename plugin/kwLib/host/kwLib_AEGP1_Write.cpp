/*
 * Setters for layer and stream properties that read the current state first and write only when it
 * differs, so setting an unchanged value costs the host no write. Each returns the host's code,
 * and a read error stops before any write. fGetIsSameTime compares times by cross-multiplying, so
 * 1/2 and 15/30 count as equal.
 */
#include "kwLib/host/kwLib_AEGP1_Write.h"

#include <cstdint>

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

bool fGetIsSameTime(const A_Time& a, const A_Time& b) {
  // A value is 32 bits and a scale below 2^32: the cross products fit 64 bits.
  return static_cast<std::int64_t>(a.value) * static_cast<std::int64_t>(b.scale) ==
         static_cast<std::int64_t>(b.value) * static_cast<std::int64_t>(a.scale);
}

A_Err fSetEyeball(AEGP_SuiteHandler& suites, tSt& prop, bool on) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  AEGP_DynStreamFlags flags = 0;
  A_Err err = ds->AEGP_GetDynamicStreamFlags(prop.stream, &flags);
  // If the eyeball already matches on, it returns early; otherwise it changes only that flag.
  if (err || ((flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) != 0) == on) return err;
  return ds->AEGP_SetDynamicStreamFlag(prop.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, on ? 1 : 0);
}

A_Err fSetLyrNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::u16string& name) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  tMemH own(suites), src(suites);
  // Only the layer's own name is compared; the source name is released without being read.
  A_Err err = ls->AEGP_GetLayerName(pluginId, layer, &own.mem, &src.mem);
  std::u16string now;
  if (!err && own.mem) err = fGetMemStr16(own, now);
  const A_Err srcErr = src.fRelease();
  // A read error is returned first, then an error from releasing the source name; equal names need
  // no write.
  if (err || (err = srcErr) || now == name) return err;
  return ls->AEGP_SetLayerName(layer, fToHost16(name).data());
}

A_Err fSetStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, const std::u16string& name) {
  std::u16string now;
  A_Err err = fGetStrmNm(suites, pluginId, prop, now);
  if (err || now == name) return err;
  return suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_SetStreamName(prop.stream, fToHost16(name).data());
}

A_Err fSetLyrIdx(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_long index) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long now = -1;
  A_Err err = ls->AEGP_GetLayerIndex(layer, &now);
  if (err || now == index) return err;
  return ls->AEGP_ReorderLayer(layer, index);
}

A_Err fSetLyrOffset(AEGP_SuiteHandler& suites, AEGP_LayerH layer, const A_Time& offset) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_Time now{0, 1};
  A_Err err = ls->AEGP_GetLayerOffset(layer, &now);
  // Offsets are compared as rational times, so 1/24 and 2/48 count as unchanged.
  if (err || fGetIsSameTime(now, offset)) return err;
  return ls->AEGP_SetLayerOffset(layer, &offset);
}

A_Err fSetExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, const std::u16string& text) {
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  std::u16string now;
  A_Err err = fGetExpression(suites, pluginId, prop, now);
  if (err) return err;
  if (now == text) {
    A_Boolean on = 0;
    // The same text still needs a write when the expression is switched off; an empty text equal
    // to the current one is left alone.
    if (text.empty() || (err = ss->AEGP_GetExpressionState(pluginId, prop.stream, &on)) || on) return err;
  }
  return ss->AEGP_SetExpression(pluginId, prop.stream, fToHost16(text).data());
}

A_Err fSetStaticOneD(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, double value) {
  tStVal now(suites);
  const A_Time zero{0, 1};
  // The current value is read at time 0 before expressions; only an exact double match skips the
  // write.
  A_Err err = fCodeOf([&] { now.fGetVal(pluginId, &prop, zero, 1); });
  if (err || now.value.val.one_d == value) return err;
  AEGP_StreamValue2 v{};
  v.val.one_d = value;
  return suites.Get<AEGP_StreamSuite11>()->AEGP_SetStreamValue(pluginId, prop.stream, &v);
}
