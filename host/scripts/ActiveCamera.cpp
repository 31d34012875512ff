// activeCamera: the camera the active composition is seen through, and what
// the plug-in's script reads of it.
#include "host/model/Values.h"
#include "host/scripts/Scripts.h"

namespace host {

// Walks the composition's layers in their stored order and returns the first camera that
// layerShowsAt accepts at the composition's current time; kNoId when the composition is missing or
// no camera qualifies.
Id activeCamera(const Project& p, Id comp) {
  const Composition* c = findComp(p, comp);
  if (!c) return kNoId;
  for (Id id : c->layers) {
    const Layer* l = findLayer(p, id);
    if (l && l->kind == LayerKind::Camera && layerShowsAt(p, id, c->currentTime)) return id;
  }
  return kNoId;
}

std::string cameraAnswer(const Project& p, Id camera) {
  const Layer& l = p.layers.at(camera);
  const Time now = findComp(p, l.comp)->currentTime;
  const Id tfm = childByMatchName(p, l.root, "ADBE Transform Group");
  const Id options = childByMatchName(p, l.root, "ADBE Camera Options Group");
  std::string out;
  auto add = [&](double v) { out += (out.empty() ? "" : ",") + scriptNumber(v); };
  auto read = [&](Id group, const char* mn, int dimensions) {
    // A property without a value gives an empty Value, and v.num.at then throws if there are fewer
    // numbers than dimensions.
    const Value v = valueAtCompTime(p, childByMatchName(p, group, mn), now).value_or(Value{});
    for (int i = 0; i < dimensions; ++i) add(v.num.at(static_cast<size_t>(i)));
  };
  // The reads follow the order of the camera template's array, which the plug-in splits by comma.
  read(tfm, "ADBE Anchor Point", 3);
  read(tfm, "ADBE Position", 3);
  read(tfm, "ADBE Orientation", 3);
  read(tfm, "ADBE Rotate X", 1);
  read(tfm, "ADBE Rotate Y", 1);
  read(tfm, "ADBE Rotate Z", 1);
  read(options, "ADBE Camera Zoom", 1);
  add((l.flags & LayerFlag::LookAtPoi) ? 1 : 0);
  // layerIndex is 0-based and the script's parent.index 1-based, so index 2 is written as 3; no
  // parent gives 0.
  add(findLayer(p, l.parent) ? layerIndex(p, l.parent) + 1 : 0);
  return out;
}

}  // namespace host
