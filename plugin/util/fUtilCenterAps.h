// Anchor centring: a shape layer's anchor point moves to the origin of its
// layer space, its position to where the centre of its content is shown, and
// its paths are rewritten so that nothing moves on screen, at any time.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// Whether a new anchor can be carried to every time by one offset of the
// layer's Position: Anchor Point, Scale, Rotation, X and Y Rotation and
// Orientation hold no key and no expression, and Position (each separated
// dimension too) no expression. Otherwise the offset that keeps the content
// in place at one time moves it at others. Host failures are thrown.
bool fGetIsApMovable(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// The layer's Anchor Point becomes `anchor`, and its Position moves by one
// offset, at every key (each separated dimension at its own keys) or as its
// static value, so that at `time` (the composition's current time) the
// Position stands where the layer point `shown` (layer space as it was) is
// shown. With `shown` equal to `anchor` nothing moves on screen; otherwise
// the content moves by `anchor` - `shown` in layer space, which the caller
// undoes. Only for a layer fGetIsApMovable accepts. Host failures are thrown.
void fMoveAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH& comp,
             const A_Time& time, const tPt3& shown, const tPt3& anchor);

// The layer's Anchor Point moves by `by` (layer space) at every key, or as
// its static value, and Position stays: content that moved by `by` in layer
// space is shown where it was at every time, however the rest of the
// transform changes. Host failures are thrown.
void fShiftAp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time,
              const tPt3& by);

// Every layer of the list, in order, at the composition's current time `time`.
// Each path is carried through its own groups' transforms, so paths in
// several groups stay in place too, and so does every other point the layer
// holds in its own or a group's space: its masks, gradient fills' and
// strokes' start and end points, rectangles' centres, at every key. Layers
// without shape paths stay as they are, and so do layers whose content would
// move at another time: the anchor not movable (fGetIsApMovable), a path
// keyed or driven by an expression, a carried point driven by one, or either
// held in a group whose scale, skew or rotation is; and
// layers other layers are parented to, which would carry them along. Host
// failures are thrown, leaving the layers before the failing one changed
// (the caller's undo group takes them back).
void fCenterAps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                AEGP_CompH& comp, const A_Time& time);

// fCenterAps with each layer's paths already known: `paths` (null: read
// them) lists all shape paths of each layer of the list, in tree order;
// `carried` (null: read them) what fGetApCarried gives for each.
void fCenterApsOf(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& layers,
                  std::vector<std::vector<tSt>>* paths, std::vector<std::vector<tSt>>* carried, AEGP_CompH& comp,
                  const A_Time& time);

// What of a layer other than its paths anchor centring keeps in place: the
// shape items holding points (gradient fills and strokes, rectangles), in
// tree order, then the masks. Host failures are thrown.
std::vector<tSt> fGetApCarried(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);

// How each command that makes or changes shape layers ends: the layers'
// anchors centred, then the layers made the composition's whole selection.
// Host failures are thrown as integer codes.
void fCenterApsAndSelect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                         AEGP_CompH& comp, const A_Time& time);
