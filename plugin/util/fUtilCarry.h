// Whether content of one layer, carried into another layer by the transform
// between them at the current time, shows exactly as before at every time:
// what a command that gathers layers (unify) must know before it deletes
// the layer the content came from.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "util/fUtilLayerFreeExpr.h"

// What carrying would do. Shows: the same at every time. Moves: the
// transform from one layer's group to the other's changes over time (parents
// and enclosing groups included), or does not take the one's plane onto the
// other's. ShowsOtherwise: placed alike, but something else that decides
// what a layer shows differs (opacity, in or out point, switches, blending;
// for fGetDrawnAlike, what draws the paths). Expression: an expression on a
// stream that enters the question gives a value that cannot be read here
// and that the other layer does not share. Masked: one of them holds masks
// or effects, which are not carried. Matte: one of them uses a track matte
// or is one. Together: what draws the paths acts on them together (merges,
// trims one after another, repeats) or paints them once where they overlap
// otherwise than twice (an even-odd rule, a translucent paint, a blend mode).
enum class tCarry { Shows, Moves, ShowsOtherwise, Expression, Masked, Matte, Together };

// Content in `fromGroup` of layer `from`, carried into `toGroup` of layer
// `to` at time `now`: sampled at `now` and at every frame of the
// composition while the layers show, each time through the matrices from
// group to layer to world (only the parts of the parent chains the two do
// not share). `probe` are points of the content in `fromGroup`'s space (the
// corners of its box); they must land where they land at `now`, in
// `toGroup`'s plane (z 0: the copy keeps x and y), whatever angle an
// auto-oriented layer of the chains takes. Host errors are thrown.
// With `spanFree` the two layers' in and out points are not compared (the
// frames of both spans are sampled): for layers whose spans only a removed
// write-on's sequencing staggered. `why` names, in plain words, the one
// property that differs when the result is ShowsOtherwise ("their opacity
// differs"); else it is left empty.
tCarry fGetCarry(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH from,
                 tSt& fromGroup, AEGP_LayerH to, tSt& toGroup, const std::vector<tPt3>& probe, const A_Time& now,
                 bool spanFree, std::string& why);

// Whether paths carried from `fromContents` (the contents group of one layer
// that holds them, at the indices `fromAt`) into `toContents` of another
// (inserted together at index `toAt`) are drawn there as they were. What
// draws them: the items of that contents group other than paths and groups
// (fills, strokes, trims, merges, repeaters...) and those of each enclosing
// group's contents up to the layer's, the enclosing groups' blend modes and
// switches. Both sides must hold the same such items in the same order, each
// switched alike, with the same values, keys and expressions, dimension by
// dimension, and the paths must lie after as many of them at every level.
// Shows, ShowsOtherwise, Together, or Expression: a stream driven by an
// expression the other side does not share as a layer-free text over the
// same keys.
// Host errors are thrown.
// `paint` is filled with what the items that draw the carried paths do
// with several paths: with `together` (a merge, a trim of several shapes one
// after another, a repeater, any other such item) the result is Together,
// unless something plainly differs.
// `carry` takes the carried paths from their group into the other (as they
// are copied): a gradient's start and end points must land where the other
// side's lie, so that its ramp stays where it showed.
// `why` names the one property that differs (ShowsOtherwise: "their stroke
// differs") or the item that acts on the paths together (Together: "merged
// as one by Merge Paths"); else it is left empty.

// One fill or stroke that paints the carried paths.
struct tDrawer {
  bool stroke = false;
  bool evenOdd = false;
  double width = 0.0;  // a stroke's; infinite when keyed
};
struct tPaint {
  bool together = false;  // an item acts on the paths together
  bool soft = false;  // a paint or group is translucent or blends (or may, over time)
  bool evenOdd = false;  // a fill uses the even-odd rule (or may)
  bool fill = false;  // a fill in the contents the paths go into
  bool outerFill = false;  // a fill of an enclosing group's contents
  double strokeWidth = 0.0;  // the widest stroke; infinite when keyed
  bool gradient = false;  // a gradient fill or stroke
  std::string softBy;  // what makes it soft, in plain words ("a translucent fill")
  std::string togetherBy;  // how an item acts on them together ("merged as one by Merge Paths")
  std::vector<tDrawer> drawers;  // front first: those of the paths' own group, then those around it
};
tCarry fGetDrawnAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& fromContents,
                      const std::vector<A_long>& fromAt, tSt& toContents, A_long toAt, const A_Time& now,
                      const A_Matrix4& carry, tPaint& paint, std::string& why);
