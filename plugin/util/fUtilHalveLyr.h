// One layer per item of a layer holding several (character groups, paths):
// the layer is halved between itself and one copy, again and again, so that
// each item is copied and deleted about log2(count) times instead of once
// per item, as copying the whole layer for every item would.
#pragma once
#include <functional>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// Deletes from `layer`, which holds the items `held` (ascending, in the
// layer's own order), the items at the positions `drop` of that list
// (ascending). Host failures are thrown.
using tDropItemsFn =
    std::function<void(AEGP_LayerH layer, const std::vector<int>& held, const std::vector<int>& drop)>;

// Which copy ends with which item. A copy stands right below the layer it
// is made from.
enum class tHalveOdr {
  // The copies stand in item order below the layer (the layers need no
  // re-stacking); the order in which they are made follows the halving.
  stacked,
  // The copies are made from the last item's to the second's, as copying the
  // whole layer once per item would make them; how they stand is left to a
  // re-stacking.
  madeFromLast,
};

// The layer holding `count` items made into one layer per item: `layers`
// gets the layer itself (holding item 0), then the layers of items 1, 2, ...
// Host failures are thrown.
void fHalveLyr(AEGP_SuiteHandler& suites, AEGP_LayerH layer, int count, tHalveOdr order, const tDropItemsFn& drop,
               std::vector<AEGP_LayerH>& layers);
