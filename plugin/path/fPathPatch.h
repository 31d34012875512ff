// Patch: outlines stitched back together where they share coincident
// vertices, undoing a division into pieces. The outlines are opened at their
// shared vertices, the open pieces chained end to start through coincident
// vertices of other pieces into closed outlines, degenerate results (the two
// copies of a shared cut edge) dropped, and the new outlines replace the
// outlines that took part.
//
// Outlines are closed user paths of one contents group, in that group's
// space: open paths and the write-on's own paths never take part. An outline
// whose pieces cannot all be chained into closed outlines stays as it was.
// Stitched at the current time, a keyed path (keys or an expression) would
// lose what moves it: where one would be replaced, the outlines of that group
// stay as they were and it is named.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "path/fPathKeyed.h"

struct tSt;

// One outline's measures; `outline` indexes the list it was measured from.
struct tPatchShpDt {
  int outline = -1;
  double area = 0.0;
  std::uint8_t ccw = 0;
  std::uint8_t active = 1;
  std::vector<tPt> polygon;  // in-handle end, point, out-handle end per vertex
  tPt center;                // mean of the polygon; new outlines only
};

// A vertex of a touched outline: which outline, which position in it.
struct tPatchRef {
  int outline = -1;
  int pos = -1;
};
inline bool operator==(const tPatchRef& a, const tPatchRef& b) { return a.outline == b.outline && a.pos == b.pos; }

// A run of one outline's vertices from one shared position forward to the next.
struct tPatchPiece {
  int outline = -1;
  std::vector<int> positions;
};

// One line while chaining: the pieces it is made of (indices into the piece
// list), its first and last vertex.
struct tPatchLnPDt {
  tPatchRef first;
  tPatchRef last;
  std::uint8_t closed = 0;
  std::uint8_t active = 1;
  std::vector<int> pieces;
};

// Command wrapper of "Pa_Patch" (undo group "SV_Path_Patch"): the manual
// patch when vertices are selected, else the automatic one. Failures are
// thrown.
[[nodiscard]] A_Err fPathPatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// Manual: only vertices coinciding with a selected vertex are shared; the
// outlines are the sibling paths of the first selected path. Nothing to
// stitch, or paths in several groups: said, naming the chosen paths. counts,
// found and number are not used. Errors are thrown.
void fPathPatchManual(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                      std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                      double number);
// Automatic, on every selected shape layer, each contents group on its own:
// every vertex coinciding with another is shared. The layers are selected
// again. Errors are thrown. Also the last step of repair.
void fPathPatchAuto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// ---- the geometry, host-free

// Points coincide when both coordinates differ by less than the tolerance
// (fGetIsAlmostEqualPt).

// The positions of each outline's vertices that coincide with a patch point, ascending.
std::vector<std::vector<int>> fGetSelEqIdxss(const std::vector<std::vector<tVio>>& outlines,
                                             const std::vector<tPt>& patchPts);
// Every vertex that coincides with another one (of any outline, its own
// included): the positions per outline, ascending, and the points once each.
void fGetAllEqIdxss(const std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<int>>& shared,
                    std::vector<tPt>& patchPts);
// The pieces of an outline cut at its shared positions (ascending, at least
// two): from each one forward to the next, the last round to the first.
// A position outside the outline is std::out_of_range.
std::vector<std::vector<int>> fGetPatchDivOneLnVioPss(const std::vector<tVio>& outline, const std::vector<int>& shared);
// The stitching itself: `touched` receives the outlines that are replaced,
// `made` the outlines replacing them (both empty when nothing changes).
void fGetPatchedOutlines(const std::vector<tPt>& patchPts, const std::vector<std::vector<tVio>>& outlines,
                         const std::vector<std::vector<int>>& shared, std::vector<int>& touched,
                         std::vector<std::vector<tVio>>& made);

// The stitching core of both forms: paths (of `layer`) and outlines run in
// parallel. The made outlines take the place of the first touched path, named
// like it, and are selected. Nothing changes where a made outline would have
// no area while the touched ones had one (the touched paths are added to
// `flat` by name), or where a touched path is keyed (the keyed ones are added
// to `keyed`). False when there is nothing to stitch. Host errors are thrown.
bool fPathPatchAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                    const A_Time& time, const std::vector<tPt>& patchPts, std::vector<tSt>& paths,
                    const std::vector<std::vector<tVio>>& outlines, const std::vector<std::vector<int>>& shared,
                    std::vector<tPathPlace>& flat, std::vector<tPathPlace>& keyed);
