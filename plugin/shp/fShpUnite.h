// Layer unify: runs of neighbouring selected shape layers with equal names
// become one layer again, the paths moved into the run's first layer
// without moving on screen.
#pragma once
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"

// What unify needs of one layer's paths: those directly in the contents
// group of its first path, that group, the enclosing shape group, the
// contents' index path and, for a target, where copies go.
struct tShpUnifyDt {
  std::vector<tSt> paths;
  tSt contents;
  tSt group;
  std::vector<int> contentsId;
  int insertIdx = -1;
  bool hasPaths = true;
};

// Fills dt for the layer; host errors are thrown as integer codes.
void fGetShpDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool isTarget, tShpUnifyDt& dt);

// Merges the runs, centres and selects the remaining layers. A layer
// holding a write-on joins no run and stays as it is; when it would have
// joined one it is named in one message. A layer whose content, joined,
// would not show as before at every time (util/fUtilCarry: the transform
// between the two, opacity, time span, switches, blending, masks, effects,
// the fills, strokes and other items that draw its paths, an expression it
// does not share), or that other layers are parented to, opens a run of its
// own; one whose paths lie where the run's first layer has no group stays
// unmerged in the run. Each is named with its place in
// the stack, in one message per reason. Returns 0; host errors are thrown
// as integer codes.
[[nodiscard]] A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The same after a repair removed the write-on of the layers in `unwritten`:
// between two of them the in and out points, which the write-on's
// sequencing staggered, are not compared.
[[nodiscard]] A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                                const std::vector<AEGP_LayerH>& unwritten);
// Command wrapper of "La_Unify" (undo group "SV_Layer_Unify").
[[nodiscard]] A_Err fShpUnite(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
