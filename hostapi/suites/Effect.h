// What an effect working on pixel buffers asks of the host: its pixel types,
// the world (pixel buffer) it is given, the pixel format of a world, and the
// effect's own parameters as streams.
#pragma once
#include "AE_Types.h"
#include "SPBasic.h"

// One pixel of an 8-bit, 16-bit or float world, alpha first.
struct PF_Pixel {
  uint8_t alpha, red, green, blue;
};
struct PF_Pixel16 {
  A_u_short alpha, red, green, blue;
};
struct PF_PixelFloat {
  float alpha, red, green, blue;
};

// The pixel formats, as four-character codes.
constexpr A_long fPixelFormatCode(char a, char b, char c, char d) {
  return static_cast<A_long>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                             (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                             (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                             static_cast<uint32_t>(static_cast<uint8_t>(d)));
}
enum PF_PixelFormat : A_long {
  PF_PixelFormat_ARGB32 = fPixelFormatCode('a', 'r', 'g', 'b'),   // PF_Pixel
  PF_PixelFormat_ARGB64 = fPixelFormatCode('a', 'e', '1', '6'),   // PF_Pixel16
  PF_PixelFormat_ARGB128 = fPixelFormatCode('a', 'e', '3', '2'),  // PF_PixelFloat
};

// A world: rows of pixels, each row rowbytes long (at least width pixels).
struct PF_LayerDef {
  void* data;
  A_long rowbytes;
  A_long width;
  A_long height;
};

// Whole-pixel rectangle; right and bottom lie just outside it.
struct PF_LRect {
  A_long left, top, right, bottom;
};

// 3x3 matrix for row vectors (x, y, 1): the third row is the translation.
struct PF_FloatMatrix {
  A_FpLong mat[3][3];
};

// The running effect instance, as the host names it to the effect.
typedef struct _PF_ProgPtr* PF_ProgPtr;

// What the host hands an effect on every call, as far as it is used here.
struct PF_InData {
  const SPBasicSuite* pica_basicP;  // acquire the effect's suites through this
};

struct PF_WorldSuite2 {
  static constexpr const char* kName = "PF World Suite";
  static constexpr A_long kVersion = 2;

  // The pixel format of a world the host made; a world it does not know fails.
  A_Err (*PF_GetPixelFormat)(const PF_LayerDef* worldP, PF_PixelFormat* pixel_formatP);
};

struct AEGP_PFInterfaceSuite1 {
  static constexpr const char* kName = "AEGP PF Interface Suite";
  static constexpr A_long kVersion = 1;

  // A new reference to the effect instance as it sits on its layer; dispose
  // of it with AEGP_DisposeEffect.
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                      AEGP_EffectRefH* effectPH);
};

struct AEGP_EffectSuite4 {
  static constexpr const char* kName = "AEGP Effect Suite";
  static constexpr A_long kVersion = 4;

  // Releases a reference to an effect.
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effectH);
};
