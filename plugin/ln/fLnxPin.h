// Pins in the project: the group SV_Pins beside a glyph outline, holding the
// groups Start, End, Lock and Mute, each a list of small squares named by
// the vertex index they sit on, then one fill of the type's colour.
//
// Every function throws host failures (fThrowIf).
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "ln/fLnEnd.h"
#include "util/fUtilPinDt.h"

// The contents of the child of `parent` named for the type, made when missing;
// true when it was made. With `empty` (a `parent` made just now) there is
// nothing to look for and it is made at once. A type outside 0..4 is
// std::out_of_range.
bool fGetOrMakePinGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& parent, tPinType type, tSt& out,
                        bool empty = false);
// Moves the group owning `contents` to `index`; `contents` then names the moved group's contents.
void fReOrderGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& contents, int index);
// Whether the selected path is the layer's outline, which pins and separation
// may name SV_Original: SV_Original itself, or a path of the user's beside
// which no SV_Original stands. Never a path of the write-on (SV_Stroke,
// SV_Tip, SV_Bone, SV_Information, ...). `name` gets the path's name.
bool fGetIsOutlinePath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, std::u16string& name);
// Shows why the path named `name` cannot take pins.
void fReportNotOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::u16string& name);
// Names the outline SV_Original and makes or finds SV_Pins right after it,
// holding Start, End, Lock, Mute first; gives SV_Pins' contents.
void fGetOrMakeRefGpCtt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, tSt& pinsCtt);
// The squares of one type, in group order.
void fGetTypePins(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                  std::vector<tSt>& pins);
// The vertex indices the squares of one type name; names not read as a number are skipped.
void fGetPinIdxs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                 std::vector<int>& idxs);
void fDeleteAllPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type);
// The same in a type's own contents, already found.
void fDeleteAllPinIn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& typeCtt);
// Deletes the squares of one type that sit on any of the vertices; Lock
// squares go in whole pairs, paired from the last square.
void fDeleteIdxPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, tPinType type,
                   const std::vector<int>& idxs);
// One square per vertex index, then the type's fill placed last and coloured.
void fApplyPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsCtt, const std::vector<int>& idxs,
               AEGP_CompH comp, double size, tPinType type);
void fApplyPinIn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& typeCtt, const std::vector<int>& idxs,
                 AEGP_CompH comp, double size, tPinType type);

// The pins as ring indices of the outline the make command works on (n
// vertices), from the outline's SV_Pins (as fGetGpSrcRectDt finds it);
// switches SV_Pins off. The squares name vertices of the stored outline:
// stored vertex k is vertex toOutline[k] of the outline worked on (which
// merged coincident neighbours), so a pin on a merged-away vertex goes to
// the vertex it merged into. Without SV_Pins the record stays empty and not
// valid.
void fGetManualPinDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pinsGp, const std::vector<int>& toOutline,
                      int n, tPinDt& out);
// After the outline of n vertices worked on was reversed (vertex k becomes
// n - 1 - k), renumbers the record, and renames the squares in SV_Pins
// (none: the record only) for the outline as written back: stored vertex k
// is now vertex renamed[k].
void fRevPinDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, int n, const std::vector<int>& renamed, tSt& pinsGp,
                tPinDt& pins);
// Each square of one type named k (a stored vertex) is named renamed[k]
// (Start and End squares take their new names in ascending order); a name
// that is not such a vertex stays. A Start, End or Mute square that would
// name a vertex an earlier square of its type names is deleted.
void fRevPinNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tPinType type, const std::vector<int>& renamed,
               tSt& pinsCtt);
// Kept for callers of the pin library that reverse pins themselves; it
// changes nothing and returns 0.
[[nodiscard]] A_Err fRevPins(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                             const A_Time& time, bool flag0, bool flag1, bool flag2, double value, int index);
// Writes automatically found stroke ends as the Start and End pins.
void fApplyAutoFLPin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_CompH comp, double pinSize,
                     const tFLsDt& ends);

// The commands An_Start, An_End, An_Lock and An_Mute: the vertex selection is
// read, then the action runs in its own undo group (with no vertex chosen the
// run only says what to choose, as the path tools do); non-zero results are
// thrown.
[[nodiscard]] A_Err fLnxPutPinStt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fLnxPutPinEnd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fLnxPutPinLock(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fLnxPutPinMute(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Puts pins of the type `type` (1..4) on the vertices selected on one path of
// the active layer. A selection the type does not accept (vertices on more
// than one path, a count the type does not take) is said and changes nothing.
void fLnxPutPinAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                  std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                  double type);
// The command An_Remove.
[[nodiscard]] A_Err fLnxDeletePin(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Deletes every pin on the vertices selected on one path (`type` -1); vertices
// on more than one path, or none carrying a pin, are said and change nothing.
void fLnxDeletePinAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                     std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                     double type);
