/*
 * Asks the host two things an effect may need. The first is the byte size of one pixel of a world,
 * through the world suite, which is acquired and released around a single query. The second is the
 * index of one of the effect's parameters by name, found by walking its parameter streams through
 * an effect reference that a local holder disposes of when the search ends.
 */
#include "kwLib/host/kwLib_FX1_Host.h"

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "suites/Stream.h"

A_Err fGetOglPixByte(PF_InData* inData, PF_LayerDef* world, int& bytes) {
  bytes = 0;
  const SPBasicSuite* basic = inData ? inData->pica_basicP : nullptr;
  const void* table = nullptr;
  // A failed acquire throws before anything needs releasing, so the release below pairs only with
  // a successful acquire.
  if (!basic || basic->AcquireSuite(PF_WorldSuite2::kName, PF_WorldSuite2::kVersion, &table) != A_Err_NONE ||
      !table) {
    fThrowIf(SV_ERR_NO_WORLD_SUITE);
  }
  PF_PixelFormat format = PF_PixelFormat_ARGB32;
  const A_Err err = static_cast<const PF_WorldSuite2*>(table)->PF_GetPixelFormat(world, &format);
  // Released before the error check, so the suite goes back on the failing path too; there bytes
  // stays 0.
  basic->ReleaseSuite(PF_WorldSuite2::kName, PF_WorldSuite2::kVersion);
  if (err) return err;
  switch (format) {
    case PF_PixelFormat_ARGB32: bytes = 4; break;
    case PF_PixelFormat_ARGB64: bytes = 8; break;
    case PF_PixelFormat_ARGB128: bytes = 16; break;
    default: bytes = 0; break;
  }
  return A_Err_NONE;
}

namespace {

// A reference to an effect, released on every path.
class tEffectRef {
 public:
  explicit tEffectRef(AEGP_SuiteHandler& suites) : effects_(suites.Get<AEGP_EffectSuite4>()) {}
  // Copies are deleted so that the one reference is disposed of only once.
  tEffectRef(const tEffectRef&) = delete;
  tEffectRef& operator=(const tEffectRef&) = delete;
  ~tEffectRef() {
    if (effect) effects_->AEGP_DisposeEffect(effect);
  }
  AEGP_EffectRefH effect = nullptr;

 private:
  const AEGP_EffectSuite4* effects_;
};

}  // namespace

A_Err fGetParamStrmIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, PF_ProgPtr effectRef,
                       const std::u16string& name, int& index) {
  index = -1;
  tEffectRef ref(suites);
  A_Err err = suites.Get<AEGP_PFInterfaceSuite1>()->AEGP_GetNewEffectForEffect(pluginId, effectRef, &ref.effect);
  if (err) return err;
  const AEGP_StreamSuite11* streams = suites.Get<AEGP_StreamSuite11>();
  A_long count = 0;
  err = streams->AEGP_GetEffectNumParamStreams(ref.effect, &count);
  // Starts at 1, so stream 0 is never compared; the first exact match ends the search and later
  // duplicates are not seen.
  for (A_long i = 1; !err && i < count; ++i) {
    tSt param(suites);
    if ((err = streams->AEGP_GetNewEffectStreamByIndex(pluginId, ref.effect, i, &param.stream))) break;
    std::u16string own;
    if ((err = fGetStrmNm(suites, pluginId, param, own))) break;
    if (own == name) {
      index = static_cast<int>(i);
      break;
    }
  }
  return err;
}
