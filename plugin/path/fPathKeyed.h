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

// True when the path of the path group has keyframes or an expression
// switched on (fGetIsAnimated). Host errors are thrown.
bool fGetIsKeyedPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup);

// Appends "layer / path" to a list of such names, after ", " when the list
// is not empty. Host errors are thrown.
void fAddPathLabel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& pathGroup,
                   std::string& labels);

// What the user is told: "Not <done>, left as they were (...): <labels>".
std::string fGetKeyedLeftMsg(const std::string& done, const std::string& labels);

// The keyed paths among `paths` (of `layer`), by name; empty when none is.
// Host errors are thrown.
std::string fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                std::vector<tSt>& paths);
std::string fGetKeyedPathLabels(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                                const std::vector<tSt*>& paths);

// What the user is told when a result would hold a closed path without
// area: "Not <done>, left as they were (...): <labels>".
std::string fGetFlatLeftMsg(const std::string& done, const std::string& labels);

// A tool that can do nothing with the chosen paths says why: "Not <done>,
// left as it was (<why>): <labels>" ("they were" for several paths), naming
// `paths` of `layer`. Host errors are thrown.
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const std::vector<tSt*>& paths,
                 const std::string& done, const std::string& why);
void fReportLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, std::vector<tSt>& paths,
                 const std::string& done, const std::string& why);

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
