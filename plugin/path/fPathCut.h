// The cut command "Pa_Cut": with chosen vertices it cuts by hand, the kind
// of cut following from how many vertices are chosen on how many paths:
//   4 on any paths       X cut          every chosen path replaced
//   3 on 2 paths         traverse cut   both paths replaced
//   2 on 1 path          divide         the path replaced
//   1 on each of 2 paths join           both paths replaced
// anything else changes nothing and says why, naming the paths. The new
// closed outlines go where the first replaced path was, under its name, and
// become the selection.
#pragma once
#include <cstdint>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "path/fPathCutGet.h"
#include "path/fPathSel.h"

// The command wrapper (undo group "SV_Path_Cut"). Failures are thrown.
[[nodiscard]] A_Err fPathCut(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);

// The manual action: counts and number are not used. Host errors are thrown
// as integer codes.
void fPathCutManual(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>* counts, A_Boolean sameParent, A_Boolean found,
                    double number);

// One kind of cut each, computed and written in the env's layer,
// composition and time; an empty result writes nothing (said, naming the
// paths), and a result that would leave a closed path without area where the
// replaced paths had one, or replace a keyed path, is shown by name and not
// written. Missing outlines or paths: std::out_of_range.
void fPathCutOne(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
                 const std::vector<std::vector<int>>& idxss, std::vector<tSt>& paths, std::uint8_t smooth);
void fPathCutTwo(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
                 const std::vector<std::vector<int>>& idxss, std::vector<tSt>& paths, std::uint8_t smooth);
void fPathCutTraverse(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env,
                      const tVioss& outlines, const tVioss& selected, std::vector<tSt>& paths, std::uint8_t smooth);
void fPathCutX(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tPathVtxEnv& env, const tVioss& outlines,
               const tVioss& selected, std::vector<tSt>& paths, std::uint8_t smooth);
