// Keyed paths and the path tools. The tools change a path at one time: on a
// keyed path a merge would tear the shape between its keys, and a cut (which
// writes new path groups) would drop its keys. A path driven by an expression
// moves as a keyed one does, and a new path group would come back without it.
// Such a path ("keyed" here: keys or an expression) is left as it was and
// named; a path a command does not change keeps its keys and expression.
// Likewise a tool never leaves a closed path without area where its paths
// had one (a cut along a straight edge, a ray doubling back along one).
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"

struct tSt;

// Where a path stands, for a message: its layer, then the groups from the
// layer's contents down and the path itself, each with its name and its
// place among its siblings (1-based, as the host lists them).
struct tPathPlace {
  struct tStep {
    std::string name;
    int item = 0;
  };
  std::string layer;
  int layerItem = 0;  // 0: not known
  std::vector<tStep> steps;
};

// True when the path of the path group has keyframes or an expression
// switched on (fGetIsAnimated). Host errors are thrown.
bool fGetIsKeyedPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup);

// Appends the place of the path group (of `layer`; null: the layer is found
// from the path, its place among the layers left out). Host errors are thrown.
void fAddPathLabel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& pathGroup,
                   std::vector<tPathPlace>& places);

// The places of paths chosen on layers of the composition that are not known
// (no layer is active), in the order of `paths`: each path's layer is looked
// for among the layers of its name that hold a path group of its name at its
// place; where exactly as many layers hold one as there are such paths
// (alike in name and place), those layers are theirs, in stack order (the
// list names them all either way). Where more hold one, those the host's
// script engine says hold chosen path groups are theirs when they are as
// many; else the layer's place stays unknown. Host errors are thrown.
std::vector<tPathPlace> fGetPathPlacesInComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                                             std::vector<tSt>& paths);

// The places as a user finds them, joined by ", ": "layer / path"; where two
// of them read alike, the groups between ("Hi / H / Path 1"), and where that
// is not enough either, each one's place among its siblings. A layer whose
// name another listed layer also has is named with its place in the stack,
// as the layer tools name it ("A (layer 2) / Path 1").
std::string fJoinPathPlaces(const std::vector<tPathPlace>& places);

// What the user is told: "Not <done>, left as it was (<why>): <places>"
// ("they were" for several paths).
std::string fGetLeftMsg(const std::string& done, const std::string& why, const std::vector<tPathPlace>& places);

// The message that names keyed paths: "Not <done>, left as ... (...): <places>".
std::string fGetKeyedLeftMsg(const std::string& done, const std::vector<tPathPlace>& places);

// The keyed paths among `paths` (of `layer`); empty when none is. Host errors
// are thrown.
std::vector<tPathPlace> fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                            std::vector<tSt>& paths);
std::vector<tPathPlace> fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                            const std::vector<tSt*>& paths);

// The message that names paths a result would leave without area, with what
// to choose instead: "Not <done>, left as ... (...): <places>".
std::string fGetFlatLeftMsg(const std::string& done, const std::vector<tPathPlace>& places);

// A tool that can do nothing with the chosen paths says why, naming `paths`
// of `layer` (fGetLeftMsg; `places` when known already). Host errors are
// thrown.
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<tPathPlace>& places,
                 const std::string& done, const std::string& why);
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done, const std::string& why);
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
                 const std::string& done, const std::string& why);

// Shows the message that names `paths` (of `layer`) as left without area
// (fGetFlatLeftMsg). Host errors are thrown.
void fReportFlat(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done);

// The one question every tool that replaces paths asks before it writes:
// when `result` would leave a closed path without area where `sources` (the
// outlines of `paths`, of `layer`) had one, names all of `paths`; else when
// any of them is keyed, names those. The message is shown (with `done`, as
// "cut") and true returned: the caller changes nothing. Host errors are
// thrown.
bool fRefuseLossyChange(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                        const std::vector<tSt*>& paths, const std::vector<std::vector<tVio>>& sources,
                        const std::vector<std::vector<tVio>>& result, const std::string& done);

// When any of `paths` (of `layer`) is keyed, shows the message that names
// them (with `done`, as "cut") and returns true: the caller changes nothing.
// Host errors are thrown.
bool fRefuseKeyedPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths, const std::string& done);
