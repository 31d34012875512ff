// Which vertices the user selected: the host does not tell, so they are found by
// letting the host's Clear delete them inside a throw-away undo group, comparing
// each selected path before and after, and taking the deletion back with Undo.
// One no-op undo entry "GetSelectedIndexes" stays in the history.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "AEGP_SuiteHandler.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

// Returns the first host error (0 = success). The lists are valid only when
// `found` is set; `counts` (may be null) receives each path's vertex count.
// Whatever fails, the project is left as it was and no undo group stays open.
[[nodiscard]] A_Err fGetSelIdxss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<std::vector<int>>& indexLists,
                   std::vector<tSt>& paths, std::vector<int>* counts, bool& sameParent, bool& found);

// The child counts of the layer's indexed groups, its root contents included,
// reversed; empty for a layer that is not a shape layer.
[[nodiscard]] A_Err fGetAllNums(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<int>& nums);

// The indices of the `before` vertices that have no partner in `after`, matched
// greedily in order; all indices when none vanished.
std::vector<int> fGetVanishedIdxs(const std::vector<PF_PathVertex>& before, const std::vector<PF_PathVertex>& after);
