// Whether what places a layer or shapes its content may show another value at
// another time: a command that works at the current time alone must leave
// such a layer be, or carry its change to every time.
#pragma once
#include <functional>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// One of the layer's transform streams. Host errors are thrown.
tSt fGetLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which);

// The stream has a key or an expression switched on. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream);

// The same for one of the layer's transform streams. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which);

// None of the streams that place the layer (anchor, position, scale, the
// rotations, orientation) is animated, nor, with `parents`, those of any
// layer above it. Host errors are thrown.
bool fGetIsPlacedStatic(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool parents);

// Something the layer shows beside its write-on may change over time: one
// of its own placing streams or its opacity is animated (a parent's keys
// run in the parent's time and are not asked), or a stream of its contents,
// masks or effects other than the write-on's own items (named "SV_" and
// more; the outline SV_Original is the user's). Moved in time, such a layer
// takes that change along. Host errors are thrown.
bool fGetIsAnimatedBesideWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// The layers of the composition that other layers are parented to: moving
// or deleting one of them moves those too. Host errors are thrown.
std::vector<AEGP_LayerH> fGetParentLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp);

// How two streams of one kind change against each other over time, by
// their keys or values before any expression. Same: they hold the same at
// every time. Shifted: they differ by one fixed offset. Not: otherwise.
enum class tAlike { Not, Shifted, Same };

// Two streams of one kind: both without key (Same when their values are
// equal within the tolerance), or keyed alike, key by key: the same times in
// composition time, interpolation and eases, and values equal or all off by
// one offset. `spatial` streams (positions, anchors) and colours ease as one
// dimension; streams of other kinds (paths, texts) are never alike.
// A separated leader is not asked: its dimensions are. Host errors are
// thrown.
// With `mapA`, each value of `a` (its dimensions) is first taken through it:
// Same then tells that a's values, so mapped, are b's at every key.
tAlike fGetAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& a, tSt& b, bool spatial,
                 const A_Time& time, const std::function<void(double*)>& mapA = nullptr);

// Position, then, with its dimensions separated, one follower per
// dimension: those then hold its values and keys. Host errors are thrown.
std::vector<tSt> fGetPosStrms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
