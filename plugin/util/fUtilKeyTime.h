// Keyframe times as sequencing, key adjustment and animate-out read and move them.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// The time of keyframe `index` of the stream, in composition time and seconds.
double fGetKeyTmS(AEGP_SuiteHandler& suites, tSt& stream, int index);
// Whether keyframe `index` of the stream lies exactly at `time` (composition time).
bool fGetIsKeyAt(AEGP_SuiteHandler& suites, tSt& stream, int index, const A_Time& time);
// Moves every key of a one-dimensional stream (a write-on slider) by `shift`
// seconds, onto the scale of `frame`, with its value, ease and
// interpolation. Host errors are thrown.
void fMoveKeysBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, double shift, const A_Time& frame);
// Moves the layer's write-on (every key of its `slider`) and its in-point by
// `shift` seconds, onto the scale of `frame`. Its start time stays, and with
// it all else the layer shows over time, and its out-point. False, with
// nothing moved, when the layer would end before its new in-point. Host
// errors are thrown.
bool fMoveWriteOnBy(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& slider, double shift,
                    const A_Time& frame);
