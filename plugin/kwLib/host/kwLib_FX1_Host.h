// What an effect working on pixel buffers asks the host: the pixel size of
// a world, and the index of one of its own parameters. No command of the
// plug-in uses them.
#pragma once
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "suites/Effect.h"

// What fGetOglPixByte throws when the host gives no world suite.
constexpr A_Err SV_ERR_NO_WORLD_SUITE = 13;

// Bytes per pixel of the world: 4 for 8-bit, 8 for 16-bit, 16 for float
// pixels, otherwise 0. Returns the host's code; a world suite the host does
// not give throws SV_ERR_NO_WORLD_SUITE.
[[nodiscard]] A_Err fGetOglPixByte(PF_InData* inData, PF_LayerDef* world, int& bytes);

// The index (1 upwards) of the effect's first parameter named `name`; -1
// when none is. Returns the first host error.
[[nodiscard]] A_Err fGetParamStrmIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, PF_ProgPtr effectRef,
                                     const std::u16string& name, int& index);
