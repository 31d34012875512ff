#include "util/fUtilHalveLyr.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "suites/Layer.h"

namespace {

struct tHalving {
  AEGP_SuiteHandler& suites;
  tHalveOdr order;
  const tDropItemsFn& drop;
  std::vector<AEGP_LayerH>& layers;

  // `layer` holds the items `held`; it ends with held[0], or with the last of
  // them when `keepLast`; the copies made from it take the others.
  void fRun(AEGP_LayerH layer, const std::vector<int>& held, bool keepLast) {
    const std::size_t n = held.size();
    if (n < 2) {
      if (n == 1) layers.at(static_cast<std::size_t>(held.at(0))) = layer;
      return;
    }
    // The copy takes the positions [from, to); the layer keeps the rest.
    std::size_t from = n / 2, to = n;
    if (order == tHalveOdr::madeFromLast) {
      // The copy is made before every other copy of this layer's items, so
      // it ends with the highest of the items the layer does not keep (a
      // copy's descendants are made after it and end with lower items).
      const std::size_t others = n - 1, first = keepLast ? 0 : 1;
      from = first + others / 2;
      to = first + others;
    }
    AEGP_LayerH copy = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DuplicateLayer(layer, &copy));
    std::vector<int> kept, taken, keptPos, takenPos;
    for (std::size_t i = 0; i < n; ++i) {
      const bool inCopy = i >= from && i < to;
      (inCopy ? taken : kept).push_back(held.at(i));
      (inCopy ? takenPos : keptPos).push_back(static_cast<int>(i));
    }
    drop(layer, held, takenPos);
    drop(copy, held, keptPos);
    if (order == tHalveOdr::stacked) {
      fRun(layer, kept, keepLast);
      fRun(copy, taken, false);
    } else {
      fRun(copy, taken, true);
      fRun(layer, kept, keepLast);
    }
  }
};

}  // namespace

void fHalveLyr(AEGP_SuiteHandler& suites, AEGP_LayerH layer, int count, tHalveOdr order, const tDropItemsFn& drop,
               std::vector<AEGP_LayerH>& layers) {
  layers.assign(count > 0 ? static_cast<std::size_t>(count) : 1u, nullptr);
  layers.at(0) = layer;
  std::vector<int> held;
  for (int i = 0; i < count; ++i) held.push_back(i);
  tHalving{suites, order, drop, layers}.fRun(layer, held, false);
}
