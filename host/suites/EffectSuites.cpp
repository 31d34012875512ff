// "PF World Suite" 2, "AEGP PF Interface Suite" 1 and "AEGP Effect Suite" 4:
// what an effect asks about its pixel buffers and about itself.
#include "suites/Effect.h"

#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"

namespace host {

namespace {

A_Err GetPixelFormat(const PF_LayerDef* worldP, PF_PixelFormat* pixel_formatP) {
  return hostCall("PF_GetPixelFormat", [&]() -> A_Err {
    *out(pixel_formatP) = PF_PixelFormat_ARGB32;
    // The world is found by its pixel pointer, so only worlds made by newEffectWorld are
    // recognised.
    const EffectWorld* w = findEffectWorld(worldP);
    need(w != nullptr, kBadArg);
    *pixel_formatP = w->format;
    return A_Err_NONE;
  });
}

A_Err GetNewEffectForEffect(AEGP_PluginID, PF_ProgPtr effect_ref, AEGP_EffectRefH* effectPH) {
  return hostCall("AEGP_GetNewEffectForEffect", idText(effect_ref), [&]() -> A_Err {
    *out(effectPH) = nullptr;
    // The effect reference is accepted only while it names a property directly under the effect
    // parade; otherwise the call gives kGone.
    const Id effect = effectOfInstance(effect_ref);
    need(effect != kNoId, kGone);
    *effectPH = newEffectRef(effect);
    return A_Err_NONE;
  });
}

A_Err DisposeEffect(AEGP_EffectRefH effectH) {
  return hostCall("AEGP_DisposeEffect", idText(effectH), [&]() -> A_Err {
    // An unknown or already disposed effect ref gives kBadArg.
    need(disposeEffectRef(effectH), kBadArg);
    return A_Err_NONE;
  });
}

}  // namespace

void addEffectSuites(SuiteList& out) {
  static const PF_WorldSuite2 world{GetPixelFormat};
  static const AEGP_PFInterfaceSuite1 pfInterface{GetNewEffectForEffect};
  static const AEGP_EffectSuite4 effect{DisposeEffect};
  out.push_back(suiteEntry(world));
  out.push_back(suiteEntry(pfInterface));
  out.push_back(suiteEntry(effect));
}

}  // namespace host
