// layers.precompose(numbers, name, true): the layers move, with everything
// they carry and their ids, into a new composition of the same size, frame
// rate and duration, kept in their stacking order; one layer of the new
// composition takes the place of the topmost of them.
#include <algorithm>

#include "host/model/Edit.h"
#include "host/scripts/Scripts.h"

namespace host {

Id precompose(Project& p, Id comp, const std::vector<int>& layerNumbers, const std::u16string& name) {
  Item* source = findItem(p, comp);
  if (!source || source->kind != ItemKind::Composition || layerNumbers.empty()) return kNoId;
  std::vector<int> indices;
  for (int n : layerNumbers) {
    if (n < 1 || static_cast<size_t>(n) > source->comp.layers.size()) return kNoId;
    indices.push_back(n - 1);
  }
  std::sort(indices.begin(), indices.end());
  if (std::adjacent_find(indices.begin(), indices.end()) != indices.end()) return kNoId;

  const Composition from = source->comp;  // a copy: the maps grow below
  std::vector<Id> moved;
  for (int i : indices) moved.push_back(from.layers.at(static_cast<size_t>(i)));
  auto isMoved = [&](Id l) { return std::find(moved.begin(), moved.end(), l) != moved.end(); };

  const Id made = addComposition(p, source->parentFolder, name, from.width, from.height, from.frameDuration,
                                 from.duration);
  if (made == kNoId) return kNoId;
  Composition& inner = findItem(p, made)->comp;
  inner.pixelAspect = from.pixelAspect;
  inner.currentTime = from.currentTime;
  inner.layers = moved;

  Composition& outer = findItem(p, comp)->comp;
  outer.layers.erase(std::remove_if(outer.layers.begin(), outer.layers.end(), isMoved), outer.layers.end());
  // Parent links do not cross compositions.
  std::vector<Id> touched;
  for (const auto& [id, layer] : p.layers) {
    if (layer.comp == comp && (isMoved(id) || isMoved(layer.parent))) touched.push_back(id);
  }
  for (Id id : touched) {
    Layer& layer = p.layers.at(id);
    if (isMoved(id)) {
      layer.comp = made;
      if (!isMoved(layer.parent)) layer.parent = kNoId;
    } else if (isMoved(layer.parent)) {
      layer.parent = kNoId;
    }
  }

  const Id added = addAVLayer(p, comp, made);
  if (added == kNoId) return kNoId;
  reorderLayer(p, added, indices.front());
  SelectionEntry only;
  only.layer = added;
  setSelection(p, comp, {only});
  return made;
}

}  // namespace host
