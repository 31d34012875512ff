// Whether what places a layer or shapes its content may show another value at
// another time: a command that works at the current time alone must leave
// such a layer be, or carry its change to every time.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// The stream has a key or an expression switched on. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream);

// The same for one of the layer's transform streams. Host errors are thrown.
bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which);

// None of the streams that place the layer (anchor, position, scale, the
// rotations, orientation) is animated, nor, with `parents`, those of any
// layer above it. Host errors are thrown.
bool fGetIsPlacedStatic(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool parents);

// The layers of the composition that other layers are parented to: moving
// or deleting one of them moves those too. Host errors are thrown.
std::vector<AEGP_LayerH> fGetParentLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp);

// How two streams of one kind, or two layers, change against each other over
// time. Same: they show the same at every time. Shifted: they differ by one
// fixed offset (streams) or one fixed transform (layers) at every time. Not:
// they may differ otherwise, or an expression drives one of them.
enum class tAlike { Not, Shifted, Same };

// Two streams of one kind: both without key (Same when their values are
// equal within the tolerance), or keyed alike, key by key: the same times in
// composition time, interpolation and eases, and values equal or all off by
// one offset. `spatial` streams (positions, anchors) ease as one dimension.
// Host errors are thrown.
tAlike fGetAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& a, tSt& b, bool spatial,
                 const A_Time& time);

// Position, then, with its dimensions separated, one follower per
// dimension: those then hold its values and keys. Host errors are thrown.
std::vector<tSt> fGetPosStrms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// How content of layer `from`, carried into layer `to` by the transform
// between them at one time, shows at other times. Same: both are placed
// alike at every time (one parent, every placing stream Same), so the
// transform is always the identity. Shifted: the transform never changes
// (both placed without animation, parents included; or one parent, and
// beside Position nothing of either animated, the Positions Shifted). Not:
// it may change, and the content would move. Host errors are thrown.
tAlike fGetMovesAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH from, AEGP_LayerH to,
                      const A_Time& time);
