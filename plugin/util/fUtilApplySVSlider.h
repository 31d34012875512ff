// The keyed slider that drives a write-on: SV_Value runs 0 to 100, its out
// form SV_Value_Out 100 to 0.
#pragma once
#include <cstdint>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "suites/Keyframe.h"

// The temporal eases an eased write-on's keys get, [key][in, out]: the host
// reads influence in percent: a third of the span leaving the first key, all
// of it arriving at the second, so the stroke slows down to its end.
constexpr AEGP_KeyframeEase SV_WRITE_ON_EASES[2][2] = {{{0.0, 0.0}, {0.0, 33.3333}}, {{0.0, 100.0}, {0.0, 0.0}}};

// Adds the slider to the layer's effects with a key at the start and one
// durationFrames later (fGetWriteOnEndTm: at least a frame later). The start
// is `time` (composition time) with keyAtIndicator, else the layer's in
// point, each moved by startFrames. With easeOut both keys get Bezier
// interpolation and a soft ease. The effect is moved to effectIndex unless it
// is -1 (a failed move is ignored). Host failures are thrown.
void fApplySVSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                    const A_Time& time, uint8_t keyAtIndicator, double startFrames, double durationFrames,
                    uint8_t easeOut, int effectIndex, uint8_t outMode);

// The time of a write-on slider's second key, durationFrames after its first
// at startS seconds (composition time), in the frame duration's scale. A
// length that lands on the first key's frame would replace that key (SV_Value
// left one key of 100, the stroke drawn whole at every time; SV_Value_Out one
// of 0, the stroke gone), and one of less than a frame would end between
// frames: the second key then lies exactly a frame after the first, the
// shortest a write-on or an out-animation can be.
A_Time fGetWriteOnEndTm(double startS, double durationFrames, const A_Time& frame);
